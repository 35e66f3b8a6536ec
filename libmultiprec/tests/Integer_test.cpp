#include <Kern/Num/Integer.hpp>

#include <algorithm>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "IntegerModel.hpp"

namespace {

using namespace Kern::Num;
using Kind = Integer::Kind;
using model::I;
using model::sameAs;
using model::Z;

constexpr std::uint64_t two63 = std::uint64_t(1) << 63;

using model::limbs;

// The constructor and its field, not only the value.
void expectForm(const Integer& x, Kind k, std::initializer_list<std::uint64_t> ls) {
  ASSERT_EQ(x.kind(), k);
  ASSERT_TRUE(integerCheck(x));
  if (k == Kind::IS) {
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_EQ(std::uint64_t(x.smallValue()), *ls.begin());
  } else {
    std::vector<std::uint64_t> want(ls);
    std::vector<std::uint64_t> got(x.magnitude().limbs(), x.magnitude().limbs() + x.magnitude().size());
    EXPECT_EQ(got, want);
  }
}

TEST(IntegerRepresentation, IsSixteenBytesAndOneWordValuesAreIS) {
  static_assert(sizeof(Integer) == 16);
  expectForm(Integer(INT64_MIN), Kind::IS, {two63});
  expectForm(Integer(std::uint64_t(INT64_MAX)), Kind::IS, {std::uint64_t(INT64_MAX)});
  expectForm(Integer(two63), Kind::IP, {two63});
  expectForm(Integer(~std::uint64_t(0)), Kind::IP, {~std::uint64_t(0)});
  expectForm(Integer(), Kind::IS, {0});
}

TEST(IntegerRepresentation, CopyMoveAndAssignmentKeepValuesAndShareArrays) {
  Integer big = I("-123456789012345678901234567890");
  Integer copy = big;
  EXPECT_TRUE(Kern::ptrEq(copy.magnitude(), big.magnitude()));
  Integer moved = std::move(copy);
  EXPECT_EQ(moved, big);
  EXPECT_TRUE(integerIsZero(copy));  // a moved-from value is a valid zero
  Integer x = 5;
  x = big;
  EXPECT_EQ(x, big);
  const Integer& self = x;
  x = self;
  EXPECT_EQ(x, big);
  x = Integer(7);
  expectForm(x, Kind::IS, {7});
  x += I("18446744073709551616");
  EXPECT_TRUE(sameAs(x, "18446744073709551623"));
}

TEST(IntegerCheck, DetectsValuesOutsideTheNormalForm) {
  struct Case {
    Integer x;
    bool valid;
  };
  Case cases[] = {
      {Integer::IS(INT64_MIN), true},          {Integer::IS(5), true},
      {Integer::IP(limbs({5})), false},        {Integer::IP(limbs({INT64_MAX})), false},
      {Integer::IP(limbs({two63})), true},     {Integer::IN(limbs({two63})), false},
      {Integer::IN(limbs({two63 + 1})), true}, {Integer::IP(bigNatZero()), false},
      {Integer::IN(bigNatZero()), false},      {Integer::IN(limbs({0, 1})), true},
  };
  for (const Case& c : cases) EXPECT_EQ(integerCheck(c.x), c.valid) << model::toZ(c.x).str();
  // A non-normal IP is unequal to the IS of the same value: the forms are
  // what the operations rely on.
  EXPECT_NE(Integer::IP(limbs({5})), Integer(5));
}

TEST(IntegerConstruction, FromBigNatNormalises) {
  expectForm(integerFromBigNatRaw(bigNatZero()), Kind::IS, {0});
  expectForm(integerFromBigNatRaw(limbs({INT64_MAX})), Kind::IS, {std::uint64_t(INT64_MAX)});
  expectForm(integerFromBigNatRaw(limbs({two63})), Kind::IP, {two63});
  expectForm(integerFromBigNatNegRaw(limbs({two63})), Kind::IS, {two63});
  expectForm(integerFromBigNatNegRaw(limbs({two63 + 1})), Kind::IN, {two63 + 1});
  expectForm(integerFromBigNatNegRaw(bigNatZero()), Kind::IS, {0});
  expectForm(integerFromBigNatSignRaw(1, limbs({3})), Kind::IS, {std::uint64_t(-3)});
  expectForm(integerFromBigNatSignRaw(0, limbs({0, 1})), Kind::IP, {0, 1});
  // The limb array is taken over, not copied.
  BigNat m = limbs({1, 2});
  Integer x = integerFromBigNatRaw(m);
  EXPECT_TRUE(Kern::ptrEq(x.magnitude(), m));
}

TEST(IntegerConstruction, FromNaturalAndWordList) {
  expectForm(integerFromNatural(Natural::NS(two63 - 1)), Kind::IS, {two63 - 1});
  expectForm(integerFromNatural(Natural::NS(two63)), Kind::IP, {two63});
  Natural nb = Natural::NB(limbs({0, 1}));
  Integer x = integerFromNatural(nb);
  expectForm(x, Kind::IP, {0, 1});
  EXPECT_TRUE(Kern::ptrEq(x.magnitude(), nb.bigNat()));
  std::uint64_t w2[] = {two63};
  expectForm(integerFromWordList(true, w2), Kind::IS, {two63});
  std::uint64_t zeros[] = {0, 0};
  expectForm(integerFromWordList(true, zeros), Kind::IS, {0});
  std::uint64_t ws[] = {0, 7, 0};
  expectForm(integerFromWordList(true, ws), Kind::IN, {0, 7});
}

// Results and their forms, including every overflow of the one-word paths.
TEST(IntegerArithmetic, OneWordOverflowBuildsTheLimbForms) {
  const std::int64_t mn = INT64_MIN, mx = INT64_MAX;
  expectForm(integerAdd(mx, 1), Kind::IP, {two63});
  expectForm(integerAdd(mn, -1), Kind::IN, {two63 + 1});
  expectForm(integerAdd(mn, mn), Kind::IN, {0, 1});
  expectForm(integerAdd(mx, mx), Kind::IP, {~std::uint64_t(0) - 1});
  expectForm(integerSub(mn, 1), Kind::IN, {two63 + 1});
  expectForm(integerSub(0, mn), Kind::IP, {two63});
  expectForm(integerSub(mx, mn), Kind::IP, {~std::uint64_t(0)});
  expectForm(integerSub(mn, mx), Kind::IN, {~std::uint64_t(0)});
  expectForm(integerMul(mn, -1), Kind::IP, {two63});
  expectForm(integerMul(std::int64_t(1) << 32, std::int64_t(1) << 31), Kind::IP, {two63});
  expectForm(integerMul(-(std::int64_t(1) << 32), std::int64_t(1) << 31), Kind::IS, {two63});
  expectForm(integerMul(std::int64_t(1) << 32, std::int64_t(1) << 32), Kind::IP, {0, 1});
  expectForm(integerMul(-3, std::int64_t(1) << 62), Kind::IN, {3 * (std::uint64_t(1) << 62)});
  expectForm(integerMul(mn, mn), Kind::IP, {0, std::uint64_t(1) << 62});
  expectForm(integerMul(mn, mx), Kind::IN, {two63, (std::uint64_t(1) << 62) - 1});
}

TEST(IntegerArithmetic, LimbFormsCrossingBackToOneWord) {
  Integer p63 = Integer(two63);
  expectForm(integerAdd(p63, -1), Kind::IS, {two63 - 1});
  expectForm(integerAdd(p63, integerFromWordNegRaw(two63 + 1)), Kind::IS, {std::uint64_t(-1)});
  Integer m = I("98765432109876543210987654321");
  expectForm(integerAdd(m, integerNegate(m)), Kind::IS, {0});
  expectForm(integerSub(0, p63), Kind::IS, {two63});
  expectForm(integerSub(m, m), Kind::IS, {0});
  expectForm(integerNegate(Integer(INT64_MIN)), Kind::IP, {two63});
  expectForm(integerNegate(p63), Kind::IS, {two63});
  expectForm(integerNegate(0), Kind::IS, {0});
  expectForm(integerAbs(INT64_MIN), Kind::IP, {two63});
  expectForm(integerAbs(integerFromWordNegRaw(two63 + 1)), Kind::IP, {two63 + 1});
}

TEST(IntegerArithmetic, IdentitiesShareTheArgument) {
  Integer m = I("-98765432109876543210987654321");
  EXPECT_TRUE(Kern::ptrEq(integerAdd(m, 0).magnitude(), m.magnitude()));
  EXPECT_TRUE(Kern::ptrEq(integerAdd(0, m).magnitude(), m.magnitude()));
  EXPECT_TRUE(Kern::ptrEq(integerSub(m, 0).magnitude(), m.magnitude()));
  EXPECT_TRUE(Kern::ptrEq(integerMul(m, 1).magnitude(), m.magnitude()));
  EXPECT_TRUE(Kern::ptrEq(integerMul(1, m).magnitude(), m.magnitude()));
  EXPECT_TRUE(Kern::ptrEq(integerMul(m, -1).magnitude(), m.magnitude()));
  EXPECT_TRUE(Kern::ptrEq(integerNegate(m).magnitude(), m.magnitude()));
  EXPECT_TRUE(Kern::ptrEq(integerAbs(m).magnitude(), m.magnitude()));
  expectForm(integerMul(m, 0), Kind::IS, {0});
}

TEST(IntegerArithmetic, SignAndPredicates) {
  Integer hugeNeg = I("-1000000000000000000000000");
  expectForm(integerSignum(hugeNeg), Kind::IS, {std::uint64_t(-1)});
  expectForm(integerSignum(I("1000000000000000000000000")), Kind::IS, {1});
  expectForm(integerSignum(0), Kind::IS, {0});
  EXPECT_EQ(integerSignumRaw(-7), -1);
  EXPECT_FALSE(integerIsNegativeRaw(0));
  EXPECT_TRUE(integerIsNegative(hugeNeg));
  EXPECT_TRUE(integerIsZero(0));
  EXPECT_TRUE(integerIsOne(1));
  EXPECT_FALSE(integerIsOne(Integer(-1)));
}

TEST(IntegerComparison, OrdersAcrossConstructors) {
  using Kern::Ordering;
  EXPECT_EQ(integerCompare(I("-18446744073709551616"), INT64_MIN), Ordering::LT);
  EXPECT_EQ(integerCompare(Integer(two63), INT64_MAX), Ordering::GT);
  EXPECT_EQ(integerCompare(I("-18446744073709551617"), I("-18446744073709551616")), Ordering::LT);
  EXPECT_EQ(integerCompare(I("18446744073709551617"), I("18446744073709551616")), Ordering::GT);
  EXPECT_EQ(integerCompare(I("-5"), I("-5")), Ordering::EQ);
  EXPECT_TRUE(integerLt(-3, 2));
  EXPECT_TRUE(integerGe(I("1"
                          "000000000000000000000"),
                        5));
  EXPECT_TRUE(Integer(3) < Integer(two63));
  // max and min keep the tie rules: max gives the second, min the first.
  Integer a = I("-98765432109876543210987654321"), b = a;
  EXPECT_EQ(&max(a, b), &b);
  EXPECT_EQ(&min(a, b), &a);
}

// Against GMP on operands of 0 to 200 limbs and the one-word edges.
TEST(IntegerModel, AddSubMulCompareNegateAbsAgreeWithGmp) {
  for (auto& [za, zb] : model::operandPairs(101, 3000)) {
    Integer a = model::fromZ(za), b = model::fromZ(zb);
    ASSERT_TRUE(integerCheck(a) && integerCheck(b));
    Z want;
    mpz_add(want, za, zb);
    ASSERT_TRUE(sameAs(a + b, want)) << za.str() << " + " << zb.str();
    mpz_sub(want, za, zb);
    ASSERT_TRUE(sameAs(a - b, want)) << za.str() << " - " << zb.str();
    mpz_mul(want, za, zb);
    ASSERT_TRUE(sameAs(a * b, want)) << za.str() << " * " << zb.str();
    mpz_mul(want, za, za);
    ASSERT_TRUE(sameAs(integerSqr(a), want));
    int c = mpz_cmp(za, zb);
    ASSERT_EQ(a <=> b, c < 0   ? std::strong_ordering::less
                       : c > 0 ? std::strong_ordering::greater
                               : std::strong_ordering::equal);
    ASSERT_EQ(a == b, c == 0);
    mpz_neg(want, za);
    ASSERT_TRUE(sameAs(-a, want));
    mpz_abs(want, za);
    ASSERT_TRUE(sameAs(integerAbs(a), want));
    ASSERT_EQ(integerSignumRaw(a), za.sgn());
  }
}

// Running sums and differences through += and -=, against GMP after every
// step: the accumulator crosses between one word and limbs, and once it
// holds a limb array alone with room to spare the step works in that array.
TEST(IntegerModel, CompoundAssignmentAgreesWithGmp) {
  std::mt19937_64 g(211);
  for (int run = 0; run < 60; ++run) {
    Integer acc;
    Z want;
    for (int step = 0; step < 80; ++step) {
      Z zv = model::randomZ(g, 5);
      if (g() % 4 == 0) mpz_set_si(zv, std::int64_t(g()));
      Integer v = model::fromZ(zv);
      if (g() % 2) {
        acc += v;
        mpz_add(want, want, zv);
      } else {
        acc -= v;
        mpz_sub(want, want, zv);
      }
      ASSERT_TRUE(sameAs(acc, want)) << "run " << run << " step " << step;
    }
  }
}

// A limb array another handle shares is never written; one held alone is.
TEST(IntegerModel, CompoundAssignmentNeverWritesASharedArray) {
  const Integer big = I("340282366920938463463374607431768211457");  // 2^128 + 1
  Integer s = big + big;                                             // a fresh array, held by s alone, room for a carry
  Integer t = s;                                                     // now shared
  s += big;
  EXPECT_TRUE(sameAs(t, "680564733841876926926749214863536422914"));
  EXPECT_TRUE(sameAs(s, "1020847100762815390390123822295304634371"));
  EXPECT_FALSE(Kern::ptrEq(s.magnitude(), t.magnitude()));
  // Held alone now: further steps, some in place, some not.
  s += Integer(5);
  s -= -big;
  s += s - t;
  EXPECT_TRUE(sameAs(t, "680564733841876926926749214863536422914"));
  Z want("1020847100762815390390123822295304634371");
  mpz_add_ui(want, want, 5);
  mpz_add(want, want, Z("340282366920938463463374607431768211457"));
  Z twice;
  mpz_mul_2exp(twice, want, 1);
  mpz_sub(want, twice, Z("680564733841876926926749214863536422914"));
  EXPECT_TRUE(sameAs(s, want));
  // A sum of the same sign into an array held alone stays in that array.
  Integer u = big + big;
  const WordArrayBuffer* ub = u.magnitude().buffer();
  u += big;
  EXPECT_EQ(u.magnitude().buffer(), ub);
  // x += x reads its operand before letting go of it.
  Integer w = big;
  w += w;
  EXPECT_TRUE(sameAs(w, "680564733841876926926749214863536422914"));
  EXPECT_TRUE(sameAs(big, "340282366920938463463374607431768211457"));
}

// +=, -= and *= (by limb forms and by words of every edge) at sizes on both
// sides of the short carry loops, against GMP after every step. Now and then
// a copy shares the accumulator's array: it must keep its value while the
// accumulator goes on.
TEST(IntegerModel, CompoundOperatorsAtEverySizeAgreeWithGmp) {
  std::mt19937_64 g(907);
  const std::int64_t words[] = {0, 1, -1, 2, -2, 3, 1000003, -999999937, INT64_MAX, INT64_MIN, INT64_MIN + 1};
  for (int run = 0; run < 40; ++run) {
    Z want = model::randomZ(g, 1 + run % 12);
    Integer acc = model::fromZ(want);
    for (int step = 0; step < 60; ++step) {
      std::optional<Integer> copy;
      Z copyWant;
      if (g() % 5 == 0) {
        copy = acc;
        mpz_set(copyWant, want);
      }
      switch (g() % 4) {
        case 0: {
          const Z zv = model::randomZ(g, 1 + g() % 30);
          acc += model::fromZ(zv);
          mpz_add(want, want, zv);
          break;
        }
        case 1: {
          const Z zv = model::randomZ(g, 1 + g() % 30);
          acc -= model::fromZ(zv);
          mpz_sub(want, want, zv);
          break;
        }
        case 2: {
          const std::int64_t w = g() % 2 ? words[g() % std::size(words)] : std::int64_t(g());
          acc *= w;
          mpz_mul_si(want, want, long(w));
          break;
        }
        default: {
          const Z zv = model::randomZ(g, 1 + g() % 3);
          acc *= model::fromZ(zv);
          mpz_mul(want, want, zv);
        }
      }
      ASSERT_TRUE(sameAs(acc, want)) << "run " << run << " step " << step;
      if (copy) {
        ASSERT_TRUE(sameAs(*copy, copyWant)) << "run " << run << " step " << step;
      }
      // Keep the values within a few dozen limbs.
      if (mpz_sizeinbase(want, 2) > 64 * 40) {
        mpz_tdiv_q_2exp(want, want, 64 * 30);
        acc = model::fromZ(want);
      }
    }
  }
}

// A product by words grows one array in place (geometrically, so it is
// replaced a few times only) and gives GMP's 2000!; a running Fibonacci sum
// does the same through +=.
TEST(IntegerModel, CompoundOperatorsGrowOneArray) {
  Integer f = 1;
  Z want(1L);
  std::size_t arrays = 0;
  const WordArrayBuffer* last = nullptr;
  for (long i = 2; i <= 2000; ++i) {
    f *= i;
    mpz_mul_si(want, want, i);
    if (!f.isIS() && f.magnitude().buffer() != last) {
      last = f.magnitude().buffer();
      ++arrays;
    }
  }
  EXPECT_TRUE(sameAs(f, want));
  EXPECT_LT(arrays, 20u);  // 2000! has 299 limbs
  Integer a = 0, b = 1;
  Z za(0L), zb(1L);
  for (int i = 0; i < 3000; ++i) {
    a += b;
    mpz_add(za, za, zb);
    std::swap(a, b);
    mpz_swap(za, zb);
  }
  EXPECT_TRUE(sameAs(a, za));
  EXPECT_TRUE(sameAs(b, zb));
}

// assignSum and assignProduct give the operators' values for every pair of
// edge values and random operands, whatever s held before: a value of one
// word, an array of its own (small or roomy), an array it shares with
// another handle, or one of the operands themselves.
TEST(IntegerModel, AssignIntoAgreesWithTheOperators) {
  std::mt19937_64 g(419);
  for (const auto& [za, zb] : model::operandPairs(421, 300, 12)) {
    const Integer a = model::fromZ(za), b = model::fromZ(zb);
    Z sum, product;
    mpz_add(sum, za, zb);
    mpz_mul(product, za, zb);
    for (int target = 0; target < 5; ++target) {
      auto start = [&]() -> Integer {
        switch (target) {
          case 0: return Integer(7);
          case 1: return model::fromZ(model::randomZ(g, 2));
          case 2: return model::fromZ(model::randomZ(g, 30));
          default: return a;
        }
      };
      Integer s = start(), p = start();
      const Integer sharedS = s, sharedP = p;  // target 3 and 4 share; the others keep a copy too
      if (target == 4) {
        s = model::fromZ(model::randomZ(g, 30));
        p = s;
      }
      const Z before = model::toZ(p);
      Kern::Num::assignSum(s, a, b);
      ASSERT_TRUE(sameAs(s, sum)) << za.str() << " + " << zb.str() << " into target " << target;
      if (target == 4) {
        ASSERT_TRUE(sameAs(p, before));
      }
      Kern::Num::assignProduct(p, a, b);
      ASSERT_TRUE(sameAs(p, product)) << za.str() << " * " << zb.str() << " into target " << target;
      ASSERT_TRUE(sameAs(a, za));
      ASSERT_TRUE(sameAs(b, zb));
      ASSERT_TRUE(sameAs(sharedS, model::toZ(sharedS)));
    }
    // Into an operand itself.
    Integer x = a;
    Kern::Num::assignSum(x, x, b);
    ASSERT_TRUE(sameAs(x, sum));
    Integer y = b;
    Kern::Num::assignProduct(y, a, y);
    ASSERT_TRUE(sameAs(y, product));
  }
}

// A variable that holds a roomy array of its own writes the sum or product
// there.
TEST(IntegerModel, AssignIntoReusesTheArrayItHolds) {
  const Integer a = I("340282366920938463463374607431768211457");  // 2^128 + 1
  const Integer b = I("-18446744073709551617");                    // -(2^64 + 1)
  Integer s = a * a;                                               // five limbs, held alone
  const WordArrayBuffer* mine = s.magnitude().buffer();
  Kern::Num::assignSum(s, a, a);
  EXPECT_EQ(s.magnitude().buffer(), mine);
  EXPECT_TRUE(sameAs(s, "680564733841876926926749214863536422914"));
  Kern::Num::assignProduct(s, a, b);
  EXPECT_EQ(s.magnitude().buffer(), mine);
  EXPECT_TRUE(sameAs(s, "-6277101735386680764176071790128604879584176795969512275969"));
  Kern::Num::assignProduct(s, a, Integer(-3));
  EXPECT_EQ(s.magnitude().buffer(), mine);
  EXPECT_TRUE(sameAs(s, "-1020847100762815390390123822295304634371"));
  // 2^63 made negative is one word again.
  Integer t = a * a;
  Kern::Num::assignProduct(t, I("9223372036854775808"), Integer(-1));
  EXPECT_TRUE(t.isIS());
  EXPECT_EQ(t.smallValue(), INT64_MIN);
}

// The short operands that the inline paths sum and multiply: one to four
// limbs each, limbs all ones (a carry through every limb), only the top bit
// set (the smallest magnitude of that size) or random, of either sign. Into
// an array held alone with room, both forms write there; into an array
// another handle shares, or into an operand, they leave the other values as
// they were; the operators' fresh results (sums, differences, products)
// agree as well, assigned over any of those targets.
TEST(IntegerModel, ShortOperandsSumAndMultiplyIntoTheirTarget) {
  std::mt19937_64 g(433);
  std::vector<Z> values;
  for (std::size_t n = 1; n <= 4; ++n)
    for (int pattern = 0; pattern < 3; ++pattern) {
      Z m;
      if (pattern == 0) {
        mpz_ui_pow_ui(m, 2, 64 * n);
        mpz_sub_ui(m, m, 1);
      } else if (pattern == 1) {
        mpz_ui_pow_ui(m, 2, 64 * n - 1);
      } else {
        m = model::randomZ(g, n, false);
        mpz_setbit(m, 64 * n - 1);
      }
      values.push_back(m);
      mpz_neg(m, m);
      values.push_back(m);
    }
  // Nine limbs: room for every sum and product of these operands.
  auto roomy = [&g] {
    Z t = model::randomZ(g, 9, false);
    mpz_setbit(t, 64 * 9 - 1);
    return model::fromZ(t);
  };
  for (const Z& za : values)
    for (const Z& zb : values) {
      const Integer a = model::fromZ(za), b = model::fromZ(zb);
      Z sum, product;
      mpz_add(sum, za, zb);
      mpz_mul(product, za, zb);
      const std::string what = za.str() + ", " + zb.str();
      ASSERT_TRUE(sameAs(a + b, sum)) << what;
      ASSERT_TRUE(sameAs(a * b, product)) << what;

      Integer s = roomy(), p = roomy();  // held alone
      const WordArrayBuffer *mineS = s.magnitude().buffer(), *mineP = p.magnitude().buffer();
      Kern::Num::assignSum(s, a, b);
      ASSERT_TRUE(sameAs(s, sum)) << what;
      const bool limbForms = !a.isIS() && !b.isIS();  // -2^63 is one word
      if (limbForms && a.kind() == b.kind()) {
        EXPECT_EQ(s.magnitude().buffer(), mineS) << what;
      }
      Kern::Num::assignProduct(p, a, b);
      ASSERT_TRUE(sameAs(p, product)) << what;
      if (limbForms) {
        EXPECT_EQ(p.magnitude().buffer(), mineP) << what;
      }

      Integer shared = roomy();
      Integer other = shared;
      const Z otherWas = model::toZ(other);
      Kern::Num::assignSum(shared, a, b);
      ASSERT_TRUE(sameAs(shared, sum)) << what;
      ASSERT_TRUE(sameAs(other, otherWas)) << what;
      shared = other;
      Kern::Num::assignProduct(shared, a, b);
      ASSERT_TRUE(sameAs(shared, product)) << what;
      ASSERT_TRUE(sameAs(other, otherWas)) << what;

      Integer x = a, y = b;
      Kern::Num::assignSum(x, x, y);
      ASSERT_TRUE(sameAs(x, sum)) << what;
      x = a;
      Kern::Num::assignProduct(y, x, y);
      ASSERT_TRUE(sameAs(y, product)) << what;
      Kern::Num::assignProduct(x, x, x);
      Z square;
      mpz_mul(square, za, za);
      ASSERT_TRUE(sameAs(x, square)) << what;

      // The operators assigned over a variable's old value, which is let go
      // inline: held alone, shared with another handle, or an operand's.
      Z difference;
      mpz_sub(difference, za, zb);
      Integer u = roomy();
      const Integer uShared = u;
      const Z uWas = model::toZ(u);
      u = a + b;
      ASSERT_TRUE(sameAs(u, sum)) << what;
      u = a - b;
      ASSERT_TRUE(sameAs(u, difference)) << what;
      u = a * b;
      ASSERT_TRUE(sameAs(u, product)) << what;
      ASSERT_TRUE(sameAs(uShared, uWas)) << what;
      Integer v = a;
      v = v + b;
      ASSERT_TRUE(sameAs(v, sum)) << what;
      v = b;
      v = a - v;
      ASSERT_TRUE(sameAs(v, difference)) << what;
      v = a;
      v = v * v;
      ASSERT_TRUE(sameAs(v, square)) << what;
      ASSERT_TRUE(sameAs(a, za));
      ASSERT_TRUE(sameAs(b, zb));
    }
}

// Sums of opposite signs (and differences of one sign) around the limb
// boundaries, against GMP: magnitudes of one to six limbs near a common
// value (so that top limbs cancel, to zero, to fewer limbs, to exactly 2^63
// and to one word), with a small top limb (the borrow runs through every
// limb and takes the top one away), all ones and powers of 2^64, of every
// sign. assignSum writes a limb-form result into the array its target
// holds alone whenever that has room for the longer operand, and lets the
// array go when the result is one word; shared targets and operands keep
// their values.
TEST(IntegerModel, DifferencesOfLimbFormsCancelBorrowAndShrink) {
  std::mt19937_64 g(443);
  std::vector<Z> magnitudes;
  auto power = [](std::size_t bits) {
    Z p;
    mpz_ui_pow_ui(p, 2, bits);
    return p;
  };
  const Z two63 = power(63), two64 = power(64);
  for (std::size_t n = 1; n <= 6; ++n) {
    Z random = model::randomZ(g, n, false);
    mpz_setbit(random, 64 * n - 1);
    Z smallTop = power(64 * (n - 1));
    mpz_mul_ui(smallTop, smallTop, 2);
    for (const Z& base : {random, smallTop}) {
      std::vector<Z> offsets{Z(0L), Z(1L), Z(-1L), two63, two64};
      for (std::size_t i = 0, k = offsets.size(); i < k; ++i) {
        Z neg;
        mpz_neg(neg, offsets[i]);
        offsets.push_back(neg);
      }
      Z above = two63;
      mpz_add_ui(above, above, 1);
      offsets.push_back(above);
      for (const Z& d : offsets) {
        Z m;
        mpz_add(m, base, d);
        if (mpz_cmp(m, two63) >= 0) magnitudes.push_back(m);
      }
    }
    Z ones = power(64 * n);
    mpz_sub_ui(ones, ones, 1);
    magnitudes.push_back(ones);
    magnitudes.push_back(power(64 * n));
  }
  std::vector<Z> values;
  for (const Z& m : magnitudes) {
    values.push_back(m);
    Z neg;
    mpz_neg(neg, m);
    values.push_back(neg);
  }
  for (const Z& za : values)
    for (const Z& zb : values) {
      const Integer a = model::fromZ(za), b = model::fromZ(zb);
      Z sum, difference, reversed;
      mpz_add(sum, za, zb);
      mpz_sub(difference, za, zb);
      mpz_sub(reversed, zb, za);
      const std::string what = za.str() + ", " + zb.str();
      ASSERT_TRUE(sameAs(a + b, sum)) << what;
      ASSERT_TRUE(sameAs(a - b, difference)) << what;
      ASSERT_TRUE(sameAs(b - a, reversed)) << what;

      const bool cancels = !a.isIS() && !b.isIS() && a.kind() != b.kind();
      const std::size_t longer = a.isIS() || b.isIS() ? 0 : std::max(a.magnitude().size(), b.magnitude().size());
      // Held alone, with room for exactly the longer operand or for more.
      for (const std::size_t spare : {std::size_t(0), std::size_t(3)}) {
        Z zs = power(64 * (std::max<std::size_t>(longer, 1) + spare) - 1);
        Integer s = model::fromZ(zs);
        const WordArrayBuffer* mine = s.magnitude().buffer();
        const bool room = mine->capacity >= longer;
        Kern::Num::assignSum(s, a, b);
        ASSERT_TRUE(sameAs(s, sum)) << what << " spare " << spare;
        if (cancels && room && !s.isIS()) {
          EXPECT_EQ(s.magnitude().buffer(), mine) << what << " spare " << spare;
        }
      }
      // One word, shared with another handle, an operand.
      Integer w = 7;
      Kern::Num::assignSum(w, a, b);
      ASSERT_TRUE(sameAs(w, sum)) << what;
      Integer shared = model::fromZ(power(64 * 7 - 1));
      const Integer other = shared;
      Kern::Num::assignSum(shared, a, b);
      ASSERT_TRUE(sameAs(shared, sum)) << what;
      ASSERT_TRUE(sameAs(other, power(64 * 7 - 1))) << what;
      Integer x = a, y = b;
      Kern::Num::assignSum(x, x, b);
      ASSERT_TRUE(sameAs(x, sum)) << what;
      Kern::Num::assignSum(y, a, y);
      ASSERT_TRUE(sameAs(y, sum)) << what;
      x = a;
      x += b;
      ASSERT_TRUE(sameAs(x, sum)) << what;
      x = a;
      x -= b;
      ASSERT_TRUE(sameAs(x, difference)) << what;
      ASSERT_TRUE(sameAs(a, za));
      ASSERT_TRUE(sameAs(b, zb));
    }
}

}  // namespace

namespace {

// Limb forms of one to four limbs against each other: magnitudes of equal
// length that differ in one limb only (each limb in turn, up or down, so
// that every limb below the top is read), of different lengths, and every
// sign; the order agrees with GMP's.
TEST(IntegerModel, ShortLimbFormsCompareAsGmpDoes) {
  std::mt19937_64 g(439);
  std::vector<Z> values;
  for (std::size_t n = 1; n <= 4; ++n) {
    Z base = model::randomZ(g, n, false);
    mpz_setbit(base, 64 * n - 1);
    values.push_back(base);
    for (std::size_t limb = 0; limb < n; ++limb)
      for (int up = 0; up < 2; ++up) {
        Z v;
        Z step;
        mpz_ui_pow_ui(step, 2, 64 * limb);
        (up ? mpz_add : mpz_sub)(v, base, step);
        values.push_back(v);
      }
  }
  const std::size_t positives = values.size();
  for (std::size_t i = 0; i < positives; ++i) {
    Z neg;
    mpz_neg(neg, values[i]);
    values.push_back(neg);
  }
  values.emplace_back(0L);
  values.emplace_back(long(INT64_MIN));
  for (const Z& za : values)
    for (const Z& zb : values) {
      const Integer a = model::fromZ(za), b = model::fromZ(zb);
      const int c = mpz_cmp(za, zb);
      const auto want = c < 0 ? Kern::Ordering::LT : c > 0 ? Kern::Ordering::GT : Kern::Ordering::EQ;
      ASSERT_EQ(integerCompare(a, b), want) << za.str() << " <=> " << zb.str();
      ASSERT_EQ(a < b, c < 0) << za.str() << " < " << zb.str();
      ASSERT_EQ(a <= b, c <= 0) << za.str() << " <= " << zb.str();
    }
}

// A value let go after its thread's buffer lists were emptied at thread
// exit is freed, not kept in a list nobody will empty again: the thread's
// last destructor finds every list empty.
TEST(IntegerRepresentation, ValuesReleasedAfterTheThreadsListsAreEmptiedAreFreed) {
  static bool listsEmptyAtTheEnd = false;
  struct CheckLists {
    ~CheckLists() {
      const auto& f = Kern::Num::detail::freeBuffers;
      listsEmptyAtTheEnd = std::all_of(std::begin(f.head), std::end(f.head), [](auto* p) { return p == nullptr; });
    }
  };
  std::thread([] {
    thread_local CheckLists check;             // constructed first, destroyed last
    thread_local std::optional<Integer> held;  // constructed before the lists' drain
    (void)&check;
    const Integer a = I("340282366920938463463374607431768211457");
    for (int i = 0; i < 4; ++i) {
      Integer t = a * a + a;  // fills the lists (and registers their drain)
      t += a;
    }
    held = a * a;  // released after the drain has run
  }).join();
  EXPECT_TRUE(listsEmptyAtTheEnd);
}

}  // namespace

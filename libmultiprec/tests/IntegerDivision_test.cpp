/*
 * Checks Integer division in its truncating and floored forms, gcd, lcm, extended gcd, and modular
 * powers and inverses. Tables of small cases fix the sign rules and the answers for zero, and
 * separate cases cover INT64_MIN, whose magnitude 2^63 no longer fits a signed word. The model
 * tests then run the same functions on large operands and compare them with GMP, or with the
 * defining identity where several answers are correct. Operations that may have no answer return
 * an empty optional, while division by zero raises an ArithException.
 */
#include <Kern/Num/Backend/GMPInteger.hpp>
#include <Kern/Num/Integer.hpp>

#include <gtest/gtest.h>

#include "IntegerModel.hpp"

namespace {

using namespace Kern::Num;
using model::I;
using model::sameAs;
using model::Z;

constexpr std::uint64_t two63 = std::uint64_t(1) << 63;

bool isDivZero(const Kern::ArithException& e) { return e.kind() == Kern::ArithException::Kind::DivideByZero; }

// Fails both when nothing is raised and when the ArithException has another kind, which
// EXPECT_THROW would let pass. An exception of another type is not caught here and fails the test
// through gtest. The do-while makes the macro a single statement.
#define EXPECT_DIV_ZERO(expr)                     \
  do {                                            \
    try {                                         \
      (void)(expr);                               \
      ADD_FAILURE() << #expr << " did not raise"; \
    } catch (const Kern::ArithException& e) {     \
      EXPECT_TRUE(isDivZero(e)) << #expr;         \
    }                                             \
  } while (0)

TEST(IntegerDivision, SignsOfTruncatingAndFlooredForms) {
  struct Case {
    // Both pairs satisfy n = q * d + r. quot and rem truncate, so rem takes the sign of n; div and
    // mod floor, so mod takes the sign of d. They differ only when the signs differ and the
    // division is inexact: -7 by 2 gives -3 and -1, but -4 and 1.
    std::int64_t n, d, quot, rem, div, mod;
  };
  const Case cases[] = {
      {-7, 2, -3, -1, -4, 1}, {7, -2, -3, 1, -4, -1}, {-7, -2, 3, -1, 3, -1},
      {7, 2, 3, 1, 3, 1},     {-6, 3, -2, 0, -2, 0},  {0, -5, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(integerQuot(c.n, c.d), Integer(c.quot)) << c.n << " " << c.d;
    EXPECT_EQ(integerRem(c.n, c.d), Integer(c.rem)) << c.n << " " << c.d;
    EXPECT_EQ(integerDiv(c.n, c.d), Integer(c.div)) << c.n << " " << c.d;
    EXPECT_EQ(integerMod(c.n, c.d), Integer(c.mod)) << c.n << " " << c.d;
    auto [q, r] = integerQuotRemRaw(c.n, c.d);
    EXPECT_EQ(q, Integer(c.quot));
    EXPECT_EQ(r, Integer(c.rem));
    auto [dq, dm] = integerDivModRaw(c.n, c.d);
    EXPECT_EQ(dq, Integer(c.div));
    EXPECT_EQ(dm, Integer(c.mod));
    EXPECT_EQ(Integer(c.n) / Integer(c.d), Integer(c.n / c.d));  // C++'s truncation
    EXPECT_EQ(Integer(c.n) % Integer(c.d), Integer(c.n % c.d));
  }
}

TEST(IntegerDivision, EdgesOfTheOneWordForm) {
  Integer p63(two63);
  // The one quotient of two one-word values that leaves the one-word range: 2^63 must come back as
  // IP, where a plain int64_t division would overflow.
  auto [q, r] = integerQuotRemRaw(INT64_MIN, -1);
  EXPECT_TRUE(sameAs(q, "9223372036854775808"));
  EXPECT_EQ(q.kind(), Integer::Kind::IP);
  EXPECT_TRUE(integerIsZero(r));
  EXPECT_TRUE(sameAs(integerQuot(INT64_MIN, -1), "9223372036854775808"));
  EXPECT_TRUE(integerIsZero(integerRem(INT64_MIN, -1)));
  // A one-word dividend is smaller in magnitude than a limb divisor, giving quotient 0 and itself
  // as remainder, except here: INT64_MIN and 2^63 have equal magnitude, so the quotient is -1.
  auto [q2, r2] = integerQuotRemRaw(INT64_MIN, p63);
  EXPECT_EQ(q2, Integer(-1));
  EXPECT_TRUE(integerIsZero(r2));
  auto [q3, r3] = integerQuotRemRaw(INT64_MAX, p63);
  EXPECT_TRUE(integerIsZero(q3));
  EXPECT_EQ(r3, Integer(INT64_MAX));
  auto [q4, r4] = integerQuotRemRaw(-5, I("-18446744073709551616"));
  EXPECT_TRUE(integerIsZero(q4));
  EXPECT_EQ(r4, Integer(-5));
  EXPECT_EQ(integerRem(I("-100000000000000000000007"), 10), Integer(-7));
  EXPECT_EQ(integerRem(I("18446744073709551616"), -3), Integer(1));
  EXPECT_EQ(integerDiv(INT64_MIN, p63), Integer(-1));
  // The dividend is -(2^63 - 1); flooring takes the quotient down to -1, which leaves -(2^63 - 1)
  // + 2^63 = 1.
  EXPECT_EQ(integerMod(INT64_MIN + 1, p63), Integer(1));
}

TEST(IntegerDivision, EveryFormRaisesDivideByZeroForZeroDivisor) {
  // The dividends cover zero, both signs and a limb form, so a shortcut for a zero or small
  // dividend cannot skip the divisor check.
  for (const Integer& n : {Integer(0), Integer(5), Integer(-5), I("-98765432109876543210987654321")}) {
    EXPECT_DIV_ZERO(integerQuotRemRaw(n, 0));
    EXPECT_DIV_ZERO(integerQuot(n, 0));
    EXPECT_DIV_ZERO(integerRem(n, 0));
    EXPECT_DIV_ZERO(integerDivModRaw(n, 0));
    EXPECT_DIV_ZERO(integerDiv(n, 0));
    EXPECT_DIV_ZERO(integerMod(n, 0));
    EXPECT_DIV_ZERO(n / Integer(0));
  }
}

TEST(IntegerGcd, EdgeCases) {
  EXPECT_EQ(integerGcd(0, 0), Integer(0));
  EXPECT_EQ(integerGcd(0, -5), Integer(5));
  // The gcd is never negative, so for INT64_MIN it is 2^63, which needs the limb form.
  EXPECT_TRUE(sameAs(integerGcd(INT64_MIN, INT64_MIN), "9223372036854775808"));
  EXPECT_EQ(integerGcd(-4, 6), Integer(2));
  EXPECT_EQ(integerGcd(I("-18446744073709551616"), 12), Integer(4));
  EXPECT_EQ(integerLcm(0, I("123456789012345678901234567890")), Integer(0));
  EXPECT_EQ(integerLcm(-4, 6), Integer(12));
  EXPECT_EQ(integerLcm(-1, -7), Integer(7));
  EXPECT_TRUE(sameAs(integerLcm(INT64_MIN, 3), "27670116110564327424"));
}

TEST(IntegerGcde, FixedCasesOfTheTable) {
  struct Case {
    std::int64_t a, b, g, x, y;
  };
  // Many x and y satisfy a * x + b * y = g, so the table pins the pair chosen when an operand is
  // zero or the magnitudes are equal. For equal magnitudes b carries the coefficient: 4 * 0 + -4 *
  // -1 = 4.
  const Case cases[] = {
      {0, 0, 0, 0, 0}, {0, -5, 5, 0, -1}, {0, 5, 5, 0, 1},  {-3, 0, 3, -1, 0},
      {3, 0, 3, 1, 0}, {4, -4, 4, 0, -1}, {-4, 4, 4, 0, 1},
  };
  for (const Case& c : cases) {
    auto [g, x, y] = integerGcdeRaw(c.a, c.b);
    EXPECT_EQ(g, Integer(c.g)) << c.a << " " << c.b;
    EXPECT_EQ(x, Integer(c.x)) << c.a << " " << c.b;
    EXPECT_EQ(y, Integer(c.y)) << c.a << " " << c.b;
  }
  auto [g, x, y] = integerGcdeRaw(INT64_MIN, 0);
  EXPECT_TRUE(sameAs(g, "9223372036854775808"));
  EXPECT_EQ(x, Integer(-1));
}

TEST(IntegerBackend, WholeValueOperations) {
  namespace B = Kern::Num::Backend::GMP;
  auto [g, x, y] = B::integer_gcde(240, -46);
  EXPECT_EQ(g, Integer(2));
  // The coefficients themselves are left open here; any pair that combines to the gcd passes.
  EXPECT_EQ(integerAdd(integerMul(240, x), integerMul(-46, y)), Integer(2));
  EXPECT_EQ(B::integer_recip_mod(3, Natural(7)), Natural(5));
  EXPECT_EQ(B::integer_recip_mod(6, Natural(9)), std::nullopt);
  EXPECT_EQ(B::integer_recip_mod(-1, Natural(5)), Natural(4));
  EXPECT_EQ(B::integer_powmod(-2, Natural(3), Natural(5)), Natural(2));
  EXPECT_EQ(B::integer_powmod(2, Natural(10), Natural(1000)), Natural(24));
}

TEST(IntegerPowMod, TableOfCases) {
  struct Case {
    Integer b, e;
    Natural m;
    std::optional<Natural> want;
  };
  // A negative exponent inverts the base first: for 3^-2 mod 7 the inverse of 3 is 5, and 25 mod 7
  // is 4. Without an inverse, as for 2 mod 4, there is no result, and modulus 0 has none for any
  // exponent.
  const Case cases[] = {
      {5, 3, Natural(0), std::nullopt},
      {0, 3, Natural(1), Natural(0)},
      {0, 0, Natural(7), Natural(1)},
      {0, 5, Natural(7), Natural(0)},
      {1, -9, Natural(7), Natural(1)},
      {3, -1, Natural(7), Natural(5)},
      {3, -2, Natural(7), Natural(4)},
      {2, -1, Natural(4), std::nullopt},
      {7, -1, Natural(7), std::nullopt},
      {-2, 3, Natural(5), Natural(2)},
      {-2, -3, Natural(5), Natural(3)},
      // Zero has no inverse, so no negative power of it exists.
      {0, -1, Natural(7), std::nullopt},
      {0, I("-18446744073709551616"), Natural(7), std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(integerPowModRaw(c.b, c.e, c.m), c.want)
        << model::toZ(c.b).str() << "^" << model::toZ(c.e).str() << " mod " << model::toZ(c.m).str();
}

TEST(IntegerRecipMod, TableOfCases) {
  EXPECT_EQ(integerRecipModRaw(0, Natural(7)), std::nullopt);
  EXPECT_EQ(integerRecipModRaw(0, Natural(0)), std::nullopt);
  // Modulus 1 counts as having no inverse, unlike integerPowModRaw, which the model below expects
  // to give 0 for modulus 1 even with a negative exponent.
  EXPECT_EQ(integerRecipModRaw(5, Natural(1)), std::nullopt);
  EXPECT_EQ(integerRecipModRaw(5, Natural(0)), std::nullopt);
  EXPECT_EQ(integerRecipModRaw(-1, Natural(5)), Natural(4));
  EXPECT_EQ(integerRecipModRaw(6, Natural(9)), std::nullopt);
}

// Against GMP on operands of 0 to 200 limbs and the one-word edges.
TEST(IntegerDivisionModel, QuotRemDivModGcdLcmGcdeAgreeWithGmp) {
  for (auto& [za, zb] : model::operandPairs(303, 2500)) {
    Integer a = model::fromZ(za), b = model::fromZ(zb);
    Z want, w2;
    // GMP's division aborts on a zero divisor, so these pairs skip it; gcd, lcm and gcde below
    // still get them.
    if (zb.sgn() != 0) {
      mpz_tdiv_qr(want, w2, za, zb);
      auto [q, r] = integerQuotRemRaw(a, b);
      ASSERT_TRUE(sameAs(q, want)) << za.str() << " quot " << zb.str();
      ASSERT_TRUE(sameAs(r, w2)) << za.str() << " rem " << zb.str();
      ASSERT_TRUE(sameAs(integerQuot(a, b), want));
      ASSERT_TRUE(sameAs(integerRem(a, b), w2));
      mpz_fdiv_qr(want, w2, za, zb);
      auto [dq, dm] = integerDivModRaw(a, b);
      ASSERT_TRUE(sameAs(dq, want)) << za.str() << " div " << zb.str();
      ASSERT_TRUE(sameAs(dm, w2)) << za.str() << " mod " << zb.str();
      ASSERT_TRUE(sameAs(integerDiv(a, b), want));
      ASSERT_TRUE(sameAs(integerMod(a, b), w2));
    }
    mpz_gcd(want, za, zb);
    ASSERT_TRUE(sameAs(integerGcd(a, b), want)) << za.str() << " gcd " << zb.str();
    mpz_lcm(want, za, zb);
    ASSERT_TRUE(sameAs(integerLcm(a, b), want)) << za.str() << " lcm " << zb.str();
    auto [g, x, y] = integerGcdeRaw(a, b);
    mpz_gcd(want, za, zb);
    ASSERT_TRUE(sameAs(g, want));
    ASSERT_TRUE(integerCheck(x) && integerCheck(y));
    // GMP may choose other coefficients, so x and y are checked for valid form and through the
    // identity, not against mpz_gcdext.
    ASSERT_EQ(integerAdd(integerMul(a, x), integerMul(b, y)), g) << za.str() << " gcde " << zb.str();
  }
}

TEST(IntegerDivisionModel, PowModAndRecipModAgreeWithGmp) {
  std::mt19937_64 gen(17);
  for (int k = 0; k < 1500; ++k) {
    Z b = model::randomZ(gen, 200), e = model::randomZ(gen, 2), m = model::randomZ(gen, 200, false);
    // Every third round takes an exponent from -10 to 10, so zero and small negative exponents
    // turn up often.
    if (k % 3 == 0) mpz_set_si(e, long(gen() % 21) - 10);
    Natural nm = model::natFromZ(m);
    Integer ib = model::fromZ(b), ie = model::fromZ(e);
    std::optional<Natural> got = integerPowModRaw(ib, ie, nm);
    // The model: no answer for modulus 0, nor for a negative power of a
    // value without an inverse.
    bool present = m.sgn() != 0;
    Z want;
    // Must come before the zero-exponent case: modulo 1 every power is 0, including b^0, which the
    // next branch would set to 1.
    if (present && mpz_cmp_ui(m.v, 1) == 0) {
      mpz_set_ui(want, 0);
    } else if (present && e.sgn() == 0) {
      mpz_set_ui(want, 1);
    } else if (present && e.sgn() < 0) {
      Z inv;
      // Inverting first lets a missing inverse clear present; mpz_powm given the negative exponent
      // directly would raise a division by zero instead.
      present = mpz_invert(inv, b, m) != 0;
      if (present) {
        Z ne;
        mpz_neg(ne, e);
        mpz_powm(want, inv, ne, m);
      }
    } else if (present) {
      mpz_powm(want, b, e, m);
    }
    ASSERT_EQ(got.has_value(), present) << b.str() << "^" << e.str() << " mod " << m.str();
    if (present) {
      ASSERT_TRUE(sameAs(*got, want)) << b.str() << "^" << e.str() << " mod " << m.str();
    }

    std::optional<Natural> inv = integerRecipModRaw(ib, nm);
    Z zi;
    // The tests run left to right, so mpz_invert is not called for modulus 0, where it is
    // undefined, and modulus 1 and a zero base count as having no inverse whatever GMP would say.
    bool has = mpz_cmp_ui(m.v, 1) > 0 && b.sgn() != 0 && mpz_invert(zi, b, m) != 0;
    ASSERT_EQ(inv.has_value(), has) << b.str() << " inverse mod " << m.str();
    if (has) {
      ASSERT_TRUE(sameAs(*inv, zi));
    }
  }
}

}  // namespace

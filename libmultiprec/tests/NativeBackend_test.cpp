// The portable backend checked against the GMP backend on the same operands,
// plus its own fixed results.
#include <Kern/Num/Backend/Native.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/Num/Backend/Contract.hpp>
#include <Kern/Num/Backend/GMP.hpp>
#include <Kern/Num/Backend/GMPInteger.hpp>
#include <Kern/Num/BigNat.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Natural.hpp>

#include "ArithCheck.hpp"

using namespace Kern::Num;
namespace N = Kern::Num::Backend::Native;
namespace G = Kern::Num::Backend::GMP;
using Limbs = std::vector<std::uint64_t>;

namespace {

constexpr std::uint64_t MAXW = ~std::uint64_t(0);

KERN_NUM_BACKEND_CONTRACT(N)

// And the integer-level operations that the native backend adds.
namespace contract {
using Kern::Num::Backend::contract::has;
// Taking the address inside decltype works only while the name stands for one function, so an
// overload added to integer_gcde would stop this from compiling even if the signature asked for
// here stayed.
static_assert(has<decltype(&N::integer_gcde), std::tuple<Integer, Integer, Integer>(const Integer&, const Integer&)>);
static_assert(has<decltype(&N::integer_recip_mod), std::optional<Natural>(const Integer&, const Natural&)>);
static_assert(has<decltype(&N::integer_powmod), Natural(const Integer&, const Natural&, const Natural&)>);
}  // namespace contract

// Limbs go in as given, least significant first, with no trimming: arr({0}) is one zero limb and
// arr({}) is an array of length zero. The tests need both, so this must not normalise its input.
WordArray arr(const Limbs& ls) {
  MutableWordArray m(ls.size());
  for (std::size_t i = 0; i < ls.size(); ++i) m[i] = ls[i];
  return std::move(m).unsafeFreeze();
}

// A fresh result array of k limbs, filled with a pattern so that a limb the
// operation should have written but did not shows up.
MutableWordArray fresh(std::size_t k) {
  MutableWordArray m(k);
  for (std::size_t i = 0; i < k; ++i) m[i] = 0xA5A5A5A5A5A5A5A5ull;
  return m;
}
// Trims m itself and not a copy, so m.size() can be smaller afterwards. Two results compare equal
// when they are the same number, however many zero limbs were left on top. A pattern limb that was
// never written is non-zero, so it survives the trim and makes the comparison fail.
Limbs trimmedOf(MutableWordArray& m) {
  mwaTrimZeroesRaw(m);
  return Limbs(m.limbs(), m.limbs() + m.size());
}

// Random operands in normal form: limbs drawn from the edges (0, 1, 2^64-1,
// 2^63) and from the whole range, the top limb non-zero.
struct Gen {
  // The seed is fixed, so each new Gen repeats the same sequence and a failing round can be
  // reproduced.
  std::mt19937_64 rng{20261218};
  std::uint64_t limb() {
    // Each of the four edge values comes up about once in six draws and a full-range word about
    // once in three, so long runs of carries and borrows are common instead of vanishingly rare.
    switch (rng() % 6) {
      case 0:
        return 0;
      case 1:
        return 1;
      case 2:
        return MAXW;
      case 3:
        return std::uint64_t(1) << 63;
      default:
        return rng();
    }
  }
  std::uint64_t nonZero() {
    std::uint64_t w;
    // Draws again until the word is non-zero; about one draw in six is zero, so this ends quickly.
    do w = limb();
    while (w == 0);
    return w;
  }
  // Both ends are included: size(0, 4) gives 0 to 4. hi must not be below lo, since the unsigned
  // difference would wrap.
  std::size_t size(std::size_t lo, std::size_t hi) { return lo + std::size_t(rng() % (hi - lo + 1)); }
  Limbs limbs(std::size_t n) {
    Limbs v(n);
    for (auto& x : v) x = limb();
    // Zero is the empty vector, which has no top limb to fix. For any other length the top limb is
    // redrawn as non-zero to keep the normal form.
    if (n) v.back() = nonZero();
    return v;
  }
  // Sizes 0..200, often small, often equal or one limb apart.
  std::pair<Limbs, Limbs> pair(std::size_t minB = 0) {
    // One time in three the first length is at most 4, where the one-limb and empty cases lie; a
    // uniform draw up to 200 would seldom reach them.
    std::size_t na = rng() % 3 == 0 ? size(0, 4) : size(0, 200);
    std::size_t nb;
    switch (rng() % 4) {
      case 0:
        nb = na;
        break;
      case 1:
        nb = na ? na - 1 : 0;
        break;
      case 2:
        // One limb longer than the first operand, so this length can reach 201.
        nb = na + 1;
        break;
      default:
        nb = size(0, 200);
    }
    // The minimum is applied to both lengths, and only after they were related to each other, so
    // pair(1) never returns an empty operand. Lengths 1 and 0 then become 1 and 1.
    na = std::max(na, minB);
    nb = std::max(nb, minB);
    return {limbs(na), limbs(nb)};
  }
};

constexpr int kRounds = 400;

using BinOp = std::function<void(MutableWordArray&, const WordArray&, const WordArray&)>;

// One row of the table: the same operation in both backends and the rule for its result length.
// Both get a result array of the same length, so a difference can only come from what they write
// into it.
struct BinCase {
  const char* name;
  BinOp native, gmp;
  // Result limbs to allocate, or -1 when the operands are outside the contract.
  std::function<long(std::size_t, std::size_t)> alloc;
};

TEST(NativeBackend, BinaryArrayOperationsMatchGmp) {
  // The shape that sub, mul, quot and rem require: the longer operand first and the second not
  // empty.
  auto longerFirst = [](std::size_t na, std::size_t nb) { return na >= nb && nb >= 1; };
  const std::vector<BinCase> cases = {
      {"add", N::bignat_add, G::bignat_add,
       [](std::size_t na, std::size_t nb) { return na && nb ? long(std::max(na, nb) + 1) : -1; }},
      {"sub", [](auto& m, auto& a, auto& b) { N::bignat_sub(m, a, b); },
       [](auto& m, auto& a, auto& b) { G::bignat_sub(m, a, b); },
       [&](std::size_t na, std::size_t nb) { return longerFirst(na, nb) ? long(na) : -1; }},
      {"mul", N::bignat_mul, G::bignat_mul,
       [&](std::size_t na, std::size_t nb) { return longerFirst(na, nb) ? long(na + nb) : -1; }},
      {"or", N::bignat_or, G::bignat_or, [](std::size_t na, std::size_t nb) { return long(std::max(na, nb)); }},
      {"xor", N::bignat_xor, G::bignat_xor, [](std::size_t na, std::size_t nb) { return long(std::max(na, nb)); }},
      {"and", N::bignat_and, G::bignat_and, [](std::size_t na, std::size_t nb) { return long(std::min(na, nb)); }},
      {"and_not", N::bignat_and_not, G::bignat_and_not, [](std::size_t na, std::size_t) { return long(na); }},
      {"quot", N::bignat_quot, G::bignat_quot,
       [&](std::size_t na, std::size_t nb) { return longerFirst(na, nb) ? long(na - nb + 1) : -1; }},
      {"rem", N::bignat_rem, G::bignat_rem,
       [&](std::size_t na, std::size_t nb) { return longerFirst(na, nb) ? long(nb) : -1; }},
  };
  for (const auto& c : cases) {
    // A new generator for each operation gives all of them the same operand sequence, and adding a
    // row to the table does not change what the other rows see.
    Gen g;
    int ran = 0;
    for (int round = 0; round < kRounds; ++round) {
      auto [la, lb] = g.pair();
      // Division also wants the cases where the dividend is just above the divisor.
      if (std::string(c.name) == "quot" || std::string(c.name) == "rem") {
        // Without the swap, rounds with a shorter dividend would be skipped. After it only an
        // empty divisor is.
        if (la.size() < lb.size()) std::swap(la, lb);
        // Copies the divisor, flips its lowest bit and sets its highest. If the top bit was set
        // already, the two differ by one: divisor 2^63 gives dividend 2^63 + 1, quotient 1 and
        // remainder 1, while divisor 2^64-1 gives dividend 2^64-2 and quotient 0. The divisor must
        // have a limb for la[0] to exist.
        if (round % 5 == 0 && !lb.empty()) la = lb, la[0] ^= 1, la.back() |= std::uint64_t(1) << 63;
      }
      if (std::string(c.name) == "sub" && la.size() < lb.size()) std::swap(la, lb);
      long k = c.alloc(la.size(), lb.size());
      if (k < 0) continue;
      ++ran;
      WordArray a = arr(la), b = arr(lb);
      MutableWordArray mn = fresh(std::size_t(k)), mg = fresh(std::size_t(k));
      c.native(mn, a, b);
      c.gmp(mg, a, b);
      ASSERT_EQ(trimmedOf(mn), trimmedOf(mg)) << c.name << " na=" << la.size() << " nb=" << lb.size();
    }
    // Skipped rounds prove nothing, so more than 100 of the 400 must really have run. This catches
    // an alloc rule that turns away nearly everything.
    EXPECT_GT(ran, kRounds / 4) << c.name;
  }
}

TEST(NativeBackend, SubtractionReportsBorrowLikeGmp) {
  Gen g;
  for (int round = 0; round < kRounds; ++round) {
    auto [la, lb] = g.pair(1);
    if (la.size() < lb.size()) std::swap(la, lb);
    WordArray a = arr(la), b = arr(lb);
    MutableWordArray mn = fresh(la.size()), mg = fresh(la.size());
    // With equal lengths the first operand can still be the smaller number, so some of these
    // subtractions underflow. The returned value and the limbs left behind must agree in that case
    // too.
    ASSERT_EQ(N::bignat_sub(mn, a, b), G::bignat_sub(mg, a, b));
    ASSERT_EQ(trimmedOf(mn), trimmedOf(mg));
    // May be zero, and may be larger than a one-limb a, which makes the word form underflow as
    // well.
    std::uint64_t w = g.limb();
    MutableWordArray wn = fresh(la.size()), wg = fresh(la.size());
    ASSERT_EQ(N::bignat_sub_word(wn, a, w), G::bignat_sub_word(wg, a, w));
    ASSERT_EQ(trimmedOf(wn), trimmedOf(wg));
  }
}

TEST(NativeBackend, CompareGivesExactSigns) {
  Gen g;
  for (int round = 0; round < kRounds; ++round) {
    Limbs la = g.limbs(g.size(0, 200)), lb = la;
    // Every third round keeps the exact copy, so equality is tested. In the others a single limb
    // is replaced at a random place, which makes the comparison look past equal limbs to find it.
    // The lengths stay equal, as bignat_compare requires.
    if (!lb.empty() && round % 3) lb[g.rng() % lb.size()] = g.limb();
    WordArray a = arr(la), b = arr(lb);
    std::int64_t n = N::bignat_compare(a, b), m = G::bignat_compare(a, b);
    ASSERT_TRUE(n == -1 || n == 0 || n == 1) << n;
    // Only the sign of the GMP result is relied on, so it is reduced to -1, 0 or 1 first: 5 gives
    // 1 - 0 = 1 and -3 gives 0 - 1 = -1.
    ASSERT_EQ(n, (m > 0) - (m < 0));
  }
}

TEST(NativeBackend, WordOperandOperationsMatchGmp) {
  Gen g;
  for (int round = 0; round < kRounds; ++round) {
    Limbs la = g.limbs(round % 4 == 0 ? g.size(0, 3) : g.size(0, 200));
    // Every seventh round takes a tiny word from 1 to 3: round 7 gives 2, round 14 gives 3, round
    // 21 gives 1. The word is never zero because it is also used as a divisor.
    std::uint64_t w = round % 7 == 0 ? std::uint64_t(round % 3) + 1 : g.nonZero();
    WordArray a = arr(la);
    const std::size_t na = la.size();
    SCOPED_TRACE("na=" + std::to_string(na) + " w=" + std::to_string(w));
    // Addition, multiplication and gcd with a word are compared for non-empty arrays only; the
    // division, remainder and popcount calls further down also run with a length of zero.
    if (na) {
      MutableWordArray an = fresh(na + 1), ag = fresh(na + 1);
      N::bignat_add_word(an, a, w);
      G::bignat_add_word(ag, a, w);
      ASSERT_EQ(trimmedOf(an), trimmedOf(ag));
      MutableWordArray mn = fresh(na + 1), mg = fresh(na + 1);
      N::bignat_mul_word(mn, a, w);
      G::bignat_mul_word(mg, a, w);
      ASSERT_EQ(trimmedOf(mn), trimmedOf(mg));
      ASSERT_EQ(N::bignat_gcd_word(a, w), G::bignat_gcd_word(a, w));
    }
    MutableWordArray qn = fresh(na), qg = fresh(na);
    ASSERT_EQ(N::bignat_quotrem_word(qn, a, w), G::bignat_quotrem_word(qg, a, w));
    ASSERT_EQ(trimmedOf(qn), trimmedOf(qg));
    MutableWordArray pn = fresh(na), pg = fresh(na);
    N::bignat_quot_word(pn, a, w);
    G::bignat_quot_word(pg, a, w);
    ASSERT_EQ(trimmedOf(pn), trimmedOf(pg));
    ASSERT_EQ(N::bignat_rem_word(a, w), G::bignat_rem_word(a, w));
    ASSERT_EQ(N::bignat_popcount(a), G::bignat_popcount(a));
    // Unlike w these two may be zero, one or both, which the gcd of two words has to accept.
    std::uint64_t v = g.limb(), u = g.limb();
    ASSERT_EQ(N::bignat_gcd_word_word(v, u), G::bignat_gcd_word_word(v, u)) << v << " " << u;
  }
}

TEST(NativeBackend, ShiftsMatchGmp) {
  Gen g;
  for (int round = 0; round < kRounds; ++round) {
    Limbs la = g.limbs(g.size(1, 200));
    const std::size_t na = la.size();
    WordArray a = arr(la);
    // Bit counts at, around and between limb boundaries.
    static constexpr std::uint64_t bits[] = {0, 1, 63, 17, 32};
    // The whole-limb part runs from 0 to na + 1, so some shifts move by more than the length of
    // the number.
    std::uint64_t k = g.rng() % (na + 2), c = bits[g.rng() % 5];
    std::uint64_t n = k * 64 + c;
    // A shift by zero is left out; with it the n - 1 used below would wrap to 2^64-1.
    if (n == 0) n = 1;
    SCOPED_TRACE("na=" + std::to_string(na) + " n=" + std::to_string(n));
    // One extra limb is needed only when bits spill over a boundary: 3 limbs shifted by 64 need 4,
    // shifted by 65 they need 5.
    std::size_t l = na + std::size_t(n / 64) + (n % 64 ? 1 : 0);
    MutableWordArray ln = fresh(l), lg = fresh(l);
    N::bignat_shiftl(ln, a, n);
    G::bignat_shiftl(lg, a, n);
    ASSERT_EQ(trimmedOf(ln), trimmedOf(lg));
    // A right shift by na limbs or more leaves no result limb, and the unsigned lengths below
    // would be zero or wrap, so such rounds test the left shift only.
    if (n / 64 >= na) continue;
    MutableWordArray rn = fresh(na - n / 64), rg = fresh(na - n / 64);
    N::bignat_shiftr(rn, a, n);
    G::bignat_shiftr(rg, a, n);
    ASSERT_EQ(trimmedOf(rn), trimmedOf(rg));
    // This shift rounds up, and at a multiple of 64 the rounding can carry into a new limb: two
    // all-ones limbs shifted by 64 give 2^64, which takes two limbs where the plain shift takes
    // one. Dividing n - 1 keeps that limb. At other shifts the top limb has a free bit, and both
    // lengths are the same.
    std::size_t r2 = na - std::size_t((n - 1) / 64);
    MutableWordArray sn = fresh(r2), sg = fresh(r2);
    N::bignat_shiftr_neg(sn, a, n);
    G::bignat_shiftr_neg(sg, a, n);
    ASSERT_EQ(trimmedOf(sn), trimmedOf(sg));
  }
}

TEST(NativeBackend, QuotRemMatchesGmp) {
  Gen g;
  for (int round = 0; round < kRounds; ++round) {
    auto [la, lb] = g.pair(1);
    if (la.size() < lb.size()) std::swap(la, lb);
    // Divisors whose top limb has few bits, and dividends equal to a multiple
    // of the divisor plus or minus one, stress the digit correction.
    if (round % 4 == 1) lb.back() = 1 + g.rng() % 3;
    // All-ones top limbs on both sides put the leading digits level, the other extreme from the
    // tiny top limb above.
    if (round % 4 == 2) lb.back() = MAXW, la.back() = MAXW;
    WordArray a = arr(la), b = arr(lb);
    // Equal lengths still leave one quotient limb, which is zero when the dividend is the smaller
    // number.
    const std::size_t qn = la.size() - lb.size() + 1, rn = lb.size();
    MutableWordArray qN = fresh(qn), rN = fresh(rn), qG = fresh(qn), rG = fresh(rn);
    N::bignat_quotrem(qN, rN, a, b);
    G::bignat_quotrem(qG, rG, a, b);
    ASSERT_EQ(trimmedOf(qN), trimmedOf(qG)) << "na=" << la.size() << " nb=" << lb.size();
    ASSERT_EQ(trimmedOf(rN), trimmedOf(rG)) << "na=" << la.size() << " nb=" << lb.size();
  }
}

BigNat big(const Limbs& ls) { return bigNatFromWordArrayRaw(arr(ls), ls.size()); }

TEST(NativeBackend, GcdMatchesGmp) {
  Gen g;
  for (int round = 0; round < 150; ++round) {
    auto [lx, ly] = g.pair(1);
    // A shared factor, so that the gcd is not almost always 1.
    BigNat f = big(g.limbs(g.size(1, 30)));
    BigNat a = bigNatMul(big(lx), f), b = bigNatMul(big(ly), f);
    // The longer operand goes first, and the result gets the length of the second: the gcd divides
    // b, which is not zero here, so it cannot need more limbs than b has.
    if (a.size() < b.size()) std::swap(a, b);
    MutableWordArray mn = fresh(b.size()), mg = fresh(b.size());
    N::bignat_gcd(mn, a.unBigNat(), b.unBigNat());
    G::bignat_gcd(mg, a.unBigNat(), b.unBigNat());
    ASSERT_EQ(trimmedOf(mn), trimmedOf(mg)) << "na=" << a.size() << " nb=" << b.size();
  }
}

TEST(NativeBackend, PowModMatchesGmp) {
  Gen g;
  for (int round = 0; round < 120; ++round) {
    // The base may be empty and may be far longer than the modulus, so it has to be reduced first.
    // Exponent and modulus have at least one limb with a non-zero top, so neither is zero.
    Limbs lb = g.limbs(g.size(0, 40)), le = g.limbs(g.size(1, 2)), lm = g.limbs(g.size(1, 20));
    WordArray b = arr(lb), e = arr(le), m = arr(lm);
    // The result is below the modulus, so the modulus length is always enough.
    MutableWordArray rn = fresh(lm.size()), rg = fresh(lm.size());
    N::bignat_powmod(rn, b, e, m);
    G::bignat_powmod(rg, b, e, m);
    ASSERT_EQ(trimmedOf(rn), trimmedOf(rg)) << "nb=" << lb.size() << " nm=" << lm.size();
    // The edge values 0 and 1 are raised to 2 for this form; the three-word form below also gets a
    // modulus of 1.
    std::uint64_t w = std::max<std::uint64_t>(2, g.limb());
    ASSERT_EQ(N::bignat_powmod_word(b, e, w), G::bignat_powmod_word(b, e, w));
    std::uint64_t x = g.limb(), y = g.limb(), z = std::max<std::uint64_t>(1, g.limb());
    ASSERT_EQ(N::bignat_powmod_words(x, y, z), G::bignat_powmod_words(x, y, z)) << x << " " << y << " " << z;
  }
}

TEST(NativeBackend, EncodeDoubleIsCloseToGmpAndExactForSmallValues) {
  Gen g;
  for (int round = 0; round < kRounds; ++round) {
    Limbs la = g.limbs(g.size(0, 20));
    std::int64_t e = std::int64_t(g.rng() % 2000) - 1000;
    WordArray a = arr(la);
    double n = N::bignat_encode_double(a, e), m = G::bignat_encode_double(a, e);
    // A relative bound means nothing here: infinity minus infinity is not a number, and a
    // subnormal has too few bits left. These results must match exactly.
    if (std::isinf(m) || m == 0 || std::fpclassify(m) == FP_SUBNORMAL)
      EXPECT_EQ(n, m);
    else
      EXPECT_LE(std::fabs(n - m), std::fabs(m) * 0x1p-50) << n << " " << m;
  }
  // These values fit the 53-bit significand, and scaling by a power of two changes only the
  // exponent, so there is nothing to round and the results must be equal.
  for (std::uint64_t w : {std::uint64_t(0), std::uint64_t(1), std::uint64_t(12345), (std::uint64_t(1) << 53) - 1}) {
    WordArray a = arr(w ? Limbs{w} : Limbs{});
    for (std::int64_t e : {std::int64_t(0), std::int64_t(-7), std::int64_t(100)})
      EXPECT_EQ(N::bignat_encode_double(a, e), G::bignat_encode_double(a, e)) << w << " " << e;
  }
  // 2^64 + 1 has a second limb, so its weight of 64 bits added to the largest exponent would
  // overflow a signed word. The result must still end at infinity, and at zero for the smallest
  // exponent.
  WordArray one = arr({1, 1});
  EXPECT_EQ(N::bignat_encode_double(one, std::numeric_limits<std::int64_t>::max()), HUGE_VAL);
  EXPECT_EQ(N::bignat_encode_double(one, std::numeric_limits<std::int64_t>::min()), 0.0);
}

Integer integerOfLimbs(const Limbs& ls, bool negative) { return integerFromBigNatSignRaw(negative, big(ls)); }

TEST(NativeBackend, WholeValueOperationsAgreeWithGmp) {
  Gen g;
  for (int round = 0; round < 150; ++round) {
    Integer a = integerOfLimbs(g.limbs(g.size(1, 12)), g.rng() & 1);
    Integer b = integerOfLimbs(g.limbs(g.size(1, 12)), g.rng() & 1);
    auto [gn, x, y] = N::integer_gcde(a, b);
    auto [gg, xg, yg] = G::integer_gcde(a, b);
    ASSERT_EQ(gn, gg);
    // The coefficients are not compared with the GMP ones, because they are not unique: adding b/g
    // to x and taking a/g from y gives another valid pair. What must hold is a*x + b*y = g.
    ASSERT_EQ(integerAdd(integerMul(a, x), integerMul(b, y)), gn);

    Natural m = naturalFromBigNatRaw(big(g.limbs(g.size(1, 8))));
    // The top limb is non-zero, so this skips only a modulus of 1.
    if (m <= Natural(1)) continue;
    // When a and m share a factor there is no inverse, and both sides must then return an empty
    // optional.
    ASSERT_EQ(N::integer_recip_mod(a, m), G::integer_recip_mod(a, m));
    Natural e = naturalFromBigNatRaw(big(g.limbs(g.size(1, 2))));
    ASSERT_EQ(N::integer_powmod(a, e, m), G::integer_powmod(a, e, m));
  }
}

TEST(NativeBackend, FixedResults) {
  EXPECT_EQ(N::backendName(), "native");

  // The classical extended Euclid's own coefficients.
  struct Gcde {
    std::int64_t a, b, g, x, y;
  };
  // Here the exact coefficients are fixed, not just the identity: 240 * -9 + 46 * 47 = -2160 +
  // 2162 = 2. The gcd stays positive for negative input, so 0 and -5 give 5 with y = -1.
  for (const Gcde& c : {Gcde{240, 46, 2, -9, 47}, Gcde{0, -5, 5, 0, -1}, Gcde{-240, 46, 2, 9, 47}}) {
    auto [g, x, y] = N::integer_gcde(c.a, c.b);
    EXPECT_EQ(std::tuple(g, x, y), std::tuple(Integer(c.g), Integer(c.x), Integer(c.y))) << c.a << " " << c.b;
  }
  {
    auto [g, x, y] = N::integer_gcde(240, -46);
    EXPECT_EQ(g, Integer(2));
    EXPECT_EQ(integerAdd(integerMul(240, x), integerMul(-46, y)), Integer(2));
  }
  // 3 * 5 = 15 = 2 * 7 + 1. Negative input is brought into the range 0 to m - 1: -1 is 4 modulo 5
  // and 4 * 4 = 16 leaves 1. 6 and 9 share the factor 3, so no inverse exists.
  EXPECT_EQ(N::integer_recip_mod(3, Natural(7)), Natural(5));
  EXPECT_EQ(N::integer_recip_mod(-1, Natural(5)), Natural(4));
  EXPECT_EQ(N::integer_recip_mod(6, Natural(9)), std::nullopt);
  // (-2)^3 = -8, and -8 + 10 = 2.
  EXPECT_EQ(N::integer_powmod(-2, Natural(3), Natural(5)), Natural(2));
  EXPECT_EQ(N::integer_powmod(-5, Natural(3), Natural(5)), Natural(0));

  // 2^128 / (2^64 + 1).
  MutableWordArray q = fresh(2), r = fresh(2);
  // (2^64 - 1) * (2^64 + 1) = 2^128 - 1, so the quotient is one all-ones limb and the remainder 1.
  N::bignat_quotrem(q, r, arr({0, 0, 1}), arr({1, 1}));
  EXPECT_EQ(trimmedOf(q), Limbs{MAXW});
  EXPECT_EQ(trimmedOf(r), Limbs{1});

  struct Shift {
    Limbs a;
    std::uint64_t n;
    Limbs out;
  };
  // Any bit shifted out rounds the result up, as an arithmetic shift of the negated number does:
  // -3 >> 1 is -2. So {0, 5} by 64 is exact and gives 5, while {1, 5} loses a 1 and gives 6. In
  // the last case (2^128 - 1) / 2 rounds up to 2^127.
  for (const Shift& s : {Shift{{0, 5}, 64, {5}}, Shift{{1, 5}, 64, {6}}, Shift{{3}, 1, {2}},
                         Shift{{MAXW, MAXW}, 1, {0, std::uint64_t(1) << 63}}}) {
    MutableWordArray m = fresh(s.a.size() - std::size_t((s.n - 1) / 64));
    N::bignat_shiftr_neg(m, arr(s.a), s.n);
    EXPECT_EQ(trimmedOf(m), s.out) << s.n;
  }
  MutableWordArray l = fresh(2);
  N::bignat_shiftl(l, arr({1}), 64);
  EXPECT_EQ(l.size(), 2u);
  EXPECT_EQ(trimmedOf(l), (Limbs{0, 1}));

  EXPECT_EQ(N::bignat_compare(arr({1, 2}), arr({1, 2})), 0);
  EXPECT_EQ(N::bignat_gcd_word_word(0, 0), 0u);
  EXPECT_EQ(N::bignat_gcd_word_word(0, 7), 7u);
  EXPECT_EQ(N::bignat_gcd_word(arr({12}), 18), 6u);
  EXPECT_EQ(N::bignat_gcd_word(arr({}), 18), 18u);
  EXPECT_EQ(N::bignat_powmod_words(2, 10, 1000), 24u);
  EXPECT_EQ(N::bignat_powmod_words(3, 0, 7), 1u);
  EXPECT_EQ(N::bignat_powmod_words(3, 4, 1), 0u);
  EXPECT_EQ(N::bignat_powmod_words(3, 0, 1), 0u);  // 1 reduced modulo 1
  // 130 = 2 * 64 + 2: whole limbs first, then the bits left over.
  EXPECT_EQ(N::count_words_bits(130), std::pair(std::uint64_t(2), std::uint64_t(2)));
  EXPECT_EQ(N::count_words_bits_int(64), std::pair(std::int64_t(1), std::int64_t(0)));

  // The exported steps: one multiply-accumulate row, and division by a divisor
  // with its top bit set.
  MutableWordArray acc(4);
  // The row is added to what acc already holds, so it starts from known limbs and not from the
  // fill pattern. Limb 1 is all ones to force a carry: there 2^64-1 plus 3 * (2^64-1) is 4 * 2^64
  // - 4, which leaves 2^64-4 and carries 3, and limb 2 becomes 2 * 3 + 3 = 9.
  for (std::size_t i = 0; i < 4; ++i) acc[i] = i == 1 ? MAXW : 0;
  N::bignat_mul_mul(acc, arr({MAXW, 2}), 3, 1, 0, 0);  // + (2^64*2 + 2^64-1) * 3 * 2^64
  EXPECT_EQ(trimmedOf(acc), (Limbs{0, MAXW - 3, 9}));
  MutableWordArray A(3), Q = fresh(2);
  A[0] = 5, A[1] = 0, A[2] = 1;  // 2^128 + 5
  // Divides in place: A goes in as the dividend and comes out as the remainder. (2^128 + 5) / 2^63
  // is 2^65, limbs {0, 2}, with 5 left over.
  N::bignat_quotrem_normalized(Q, A, arr({std::uint64_t(1) << 63}));
  EXPECT_EQ(trimmedOf(Q), (Limbs{0, 2}));
  EXPECT_EQ(trimmedOf(A), Limbs{5});
}

TEST(NativeBackend, RaisesInsteadOfLeavingItsArrays) {
  auto divZero = [](auto f) { return support::raisesArith(f, Kern::ArithException::Kind::DivideByZero); };
  WordArray a = arr({7, 1});
  MutableWordArray m = fresh(2);
  EXPECT_TRUE(divZero([&] { N::bignat_gcd_word(a, 0); }));
  EXPECT_TRUE(divZero([&] { N::bignat_rem_word(a, 0); }));
  EXPECT_TRUE(divZero([&] { N::bignat_quotrem_word(m, a, 0); }));
  EXPECT_TRUE(divZero([&] { N::bignat_powmod_words(2, 3, 0); }));
  // The divisor has length one but value zero, so checking for an empty array would not be enough.
  EXPECT_TRUE(divZero([&] { N::bignat_rem(m, a, arr({0})); }));

  // Sizes outside what the callers guarantee are refused before any access.
  MutableWordArray small = fresh(1);
  EXPECT_THROW(N::bignat_compare(a, arr({1})), Kern::ErrorCall);
  EXPECT_THROW(N::bignat_add(small, a, a), Kern::ErrorCall);
  EXPECT_THROW(N::bignat_sub(m, arr({1}), a), Kern::ErrorCall);
  // Two limbs by two need four result limbs, and m has two.
  EXPECT_THROW(N::bignat_mul(m, a, a), Kern::ErrorCall);
  // 128 bits are both limbs of a, so no result limb would remain.
  EXPECT_THROW(N::bignat_shiftr(m, a, 128), Kern::ErrorCall);
  EXPECT_THROW(N::bignat_shiftl(small, a, 1), Kern::ErrorCall);
  EXPECT_THROW(N::bignat_quot(m, arr({1}), a), Kern::ErrorCall);
  // The top bit of this divisor is clear, which the normalized form does not accept.
  EXPECT_THROW(N::bignat_quotrem_normalized(m, small, arr({1})), Kern::ErrorCall);
}

}  // namespace

/*
 * Checks natural-number operations first on fixed examples, then on random operands against GMP. A
 * number is stored as one word (NS) or as a limb array (NB), and NB is valid only from 2^64 up, so
 * each value has exactly one form. The fixed tests go through expectForm, which checks the form as
 * well as the value, because an operation that crosses 2^64 in either direction must switch forms.
 * The model tests build both operands from GMP integers, run the same operation on each side and
 * compare the two results.
 */
#include <Kern/Num/Natural.hpp>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "IntegerModel.hpp"

namespace {

using namespace Kern::Num;
using Kind = Natural::Kind;
using model::N;
using model::sameAs;
using model::Z;

constexpr std::uint64_t ones = ~std::uint64_t(0);
constexpr std::uint64_t two63 = std::uint64_t(1) << 63;

using model::limbs;

// The kind is asserted first because it decides which accessor may be read below. Limbs are listed
// least significant first and compared untrimmed, so a zero limb left on top fails. A failed
// ASSERT leaves only this helper; the calling test goes on.
void expectForm(const Natural& x, Kind k, std::initializer_list<std::uint64_t> ls) {
  ASSERT_EQ(x.kind(), k);
  ASSERT_TRUE(naturalCheck(x));
  if (k == Kind::NS) {
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_EQ(x.word(), *ls.begin());
  } else {
    std::vector<std::uint64_t> want(ls);
    std::vector<std::uint64_t> got(x.bigNat().limbs(), x.bigNat().limbs() + x.bigNat().size());
    EXPECT_EQ(got, want);
  }
}

// The smallest number that needs the limb form. Taking 1 away, or shifting right by one bit, must
// bring it back to a single word.
const Natural two64 = Natural::NB(limbs({0, 1}));

TEST(NaturalRepresentation, NormalFormAndCheck) {
  static_assert(sizeof(Natural) == 16);
  expectForm(Natural(), Kind::NS, {0});
  expectForm(Natural(ones), Kind::NS, {ones});
  EXPECT_THROW((void)Natural(-1), Kern::ArithException);
  // Natural::NB stores what it is given, so it can build a value that breaks the rule: 5 fits a
  // word, and zero has no limbs at all. naturalCheck must reject both, while naturalFromBigNatRaw
  // below turns such input into the word form.
  EXPECT_FALSE(naturalCheck(Natural::NB(limbs({5}))));
  EXPECT_FALSE(naturalCheck(Natural::NB(bigNatZero())));
  EXPECT_TRUE(naturalCheck(two64));
  expectForm(naturalFromBigNatRaw(bigNatZero()), Kind::NS, {0});
  expectForm(naturalFromBigNatRaw(limbs({9})), Kind::NS, {9});
  BigNat m = limbs({1, 2});
  Natural n = naturalFromBigNatRaw(m);
  // A number that stays in limb form keeps the same storage; the limbs are not copied.
  EXPECT_TRUE(Kern::ptrEq(n.bigNat(), m));
  expectForm(naturalFromWord2Raw(0, 0), Kind::NS, {0});
  // The high word comes first: (1, 0) is 2^64 and (0, 7) is 7, which drops back to one word.
  expectForm(naturalFromWord2Raw(1, 0), Kind::NB, {0, 1});
  expectForm(naturalFromWord2Raw(0, 7), Kind::NS, {7});
  EXPECT_EQ(naturalToBigNatRaw(Natural(0)).size(), 0u);
  EXPECT_EQ(naturalToBigNatRaw(Natural(5)).size(), 1u);
  EXPECT_TRUE(Kern::ptrEq(naturalToBigNatRaw(two64), two64.bigNat()));
}

TEST(NaturalConversion, WordsAndDoubles) {
  Natural big = Natural::NB(limbs({5, 7}));
  // Three answers to a number too large for a word: 7 * 2^64 + 5 is cut to its low limb 5, clamped
  // to 2^64-1, or reported as no value.
  EXPECT_EQ(naturalToWordRaw(big), 5u);
  EXPECT_EQ(naturalToWordClampRaw(big), ones);
  EXPECT_EQ(naturalToWordClampRaw(Natural(9)), 9u);
  EXPECT_EQ(naturalToWordMaybeRaw(big), std::nullopt);
  EXPECT_EQ(naturalToWordMaybeRaw(Natural(9)), 9u);
  EXPECT_EQ(naturalEncodeDoubleRaw(Natural(3), 0), 3.0);
  EXPECT_EQ(naturalEncodeDoubleRaw(Natural(3), -1), 1.5);
  EXPECT_EQ(naturalEncodeDoubleRaw(two64, -64), 1.0);
  // 2^24 + 1 is the first whole number a float cannot hold, so it comes out as 2^24.
  EXPECT_EQ(naturalEncodeFloatRaw(Natural((1u << 24) + 1), 0), 16777216.0f);
  EXPECT_EQ(naturalIsPowerOf2Raw(two64), 64u);
  EXPECT_EQ(naturalIsPowerOf2Raw(Natural(6)), std::nullopt);
  EXPECT_EQ(naturalIsPowerOf2Raw(Natural(0)), std::nullopt);
  expectForm(naturalSignum(big), Kind::NS, {1});
  // Zero is the only natural number whose negation is natural; any other raises.
  expectForm(naturalNegate(Natural(0)), Kind::NS, {0});
  EXPECT_THROW((void)naturalNegate(Natural(1)), Kern::ArithException);
}

TEST(NaturalComparison, EveryNSIsBelowEveryNB) {
  using Kern::Ordering;
  // Between different forms the kind alone settles the order, which is right only while both
  // values are in normal form.
  EXPECT_EQ(naturalCompare(Natural(ones), two64), Ordering::LT);
  EXPECT_EQ(naturalCompare(two64, Natural(0)), Ordering::GT);
  EXPECT_EQ(naturalCompare(Natural::NB(limbs({1, 1})), two64), Ordering::GT);
  EXPECT_TRUE(naturalEq(two64, Natural::NB(limbs({0, 1}))));
  EXPECT_TRUE(naturalNe(Natural(1), two64));
  // max keeps the second on ties, min the first.
  Natural a = two64, b = Natural::NB(limbs({0, 1}));
  // The two are equal in value, so only their addresses show which one was returned.
  EXPECT_EQ(&max(a, b), &b);
  EXPECT_EQ(&min(a, b), &a);
}

TEST(NaturalArithmetic, CarriesBorrowsAndTheirForms) {
  expectForm(naturalAdd(Natural(ones), Natural(1)), Kind::NB, {0, 1});
  expectForm(naturalAdd(Natural(2), Natural(3)), Kind::NS, {5});
  EXPECT_EQ(naturalSub(Natural(3), Natural(5)), std::nullopt);
  EXPECT_EQ(naturalSub(Natural(3), two64), std::nullopt);
  // The result fits a word again and must not stay a one-limb array.
  expectForm(*naturalSub(two64, Natural(1)), Kind::NS, {ones});
  EXPECT_THROW((void)naturalSubThrow(Natural(3), Natural(5)), Kern::ArithException);
  EXPECT_THROW((void)naturalSubThrow(two64, Natural::NB(limbs({1, 1}))), Kern::ArithException);
  expectForm(naturalSubThrow(two64, Natural(1)), Kind::NS, {ones});
  // The unchecked form has no error to report: between words it wraps, 3 - 5 = 2^64 - 2, and when
  // a limb-form second operand is the larger the result is zero.
  expectForm(naturalSubUnsafe(Natural(3), Natural(5)), Kind::NS, {ones - 1});
  expectForm(naturalSubUnsafe(Natural(3), two64), Kind::NS, {0});
  expectForm(naturalSubUnsafe(two64, Natural::NB(limbs({1, 1}))), Kind::NS, {0});
  expectForm(naturalMul(Natural(1ull << 32), Natural(1ull << 32)), Kind::NB, {0, 1});
  expectForm(naturalMul(Natural(0), two64), Kind::NS, {0});
  // Multiplying by one, from either side, hands back the storage of the other operand instead of a
  // new product.
  EXPECT_TRUE(Kern::ptrEq(naturalMul(Natural(1), two64).bigNat(), two64.bigNat()));
  EXPECT_TRUE(Kern::ptrEq(naturalMul(two64, Natural(1)).bigNat(), two64.bigNat()));
  expectForm(naturalMul(two64, Natural(0)), Kind::NS, {0});
  // (2^63)^2 = 2^126 = 2^62 * 2^64, so the low limb is zero and the high limb 2^62.
  expectForm(naturalSqr(Natural(two63)), Kind::NB, {0, 1ull << 62});
  expectForm(Natural(7) - Natural(2), Kind::NS, {5});
}

TEST(NaturalDivision, QuotientsRemaindersAndZeroDivisors) {
  auto [q, r] = naturalQuotRemRaw(Natural(7), Natural(2));
  expectForm(q, Kind::NS, {3});
  expectForm(r, Kind::NS, {1});
  auto [q2, r2] = naturalQuotRem(Natural(5), two64);
  expectForm(q2, Kind::NS, {0});
  expectForm(r2, Kind::NS, {5});
  // 2^64 + 5 = 2 * 2^63 + 5: a limb-form dividend whose quotient and remainder both fit a word.
  auto [q3, r3] = naturalQuotRemRaw(Natural::NB(limbs({5, 1})), Natural(two63));
  expectForm(q3, Kind::NS, {2});
  expectForm(r3, Kind::NS, {5});
  expectForm(naturalQuot(Natural(5), two64), Kind::NS, {0});
  expectForm(naturalRem(Natural(5), two64), Kind::NS, {5});
  expectForm(naturalRem(Natural::NB(limbs({5, 1})), Natural(two63)), Kind::NS, {5});
  // A zero divisor raises divide by zero for every form of the dividend,
  // one-word dividends included (the machine division would trap).
  for (const Natural& a : {Natural(0), Natural(7), two64}) {
    EXPECT_THROW((void)naturalQuot(a, Natural(0)), Kern::ArithException);
    EXPECT_THROW((void)naturalRem(a, Natural(0)), Kern::ArithException);
    EXPECT_THROW((void)naturalQuotRemRaw(a, Natural(0)), Kern::ArithException);
    EXPECT_THROW((void)(a / Natural(0)), Kern::ArithException);
  }
  // The loop above shows that this call raises; here the kind is read, to tell division by zero
  // from other arithmetic errors.
  try {
    (void)naturalRem(Natural(7), Natural(0));
  } catch (const Kern::ArithException& e) {
    EXPECT_EQ(e.kind(), Kern::ArithException::Kind::DivideByZero);
  }
}

TEST(NaturalNumberTheory, GcdLcmPowModEdges) {
  expectForm(naturalGcd(Natural(0), two64), Kind::NB, {0, 1});
  expectForm(naturalGcd(two64, Natural(0)), Kind::NB, {0, 1});
  expectForm(naturalGcd(Natural(1), two64), Kind::NS, {1});
  expectForm(naturalGcd(Natural(12), Natural(18)), Kind::NS, {6});
  expectForm(naturalLcm(Natural(0), two64), Kind::NS, {0});
  // 3 * 2^63 = 2^64 + 2^63: two words whose least common multiple needs the limb form.
  expectForm(naturalLcm(Natural(two63), Natural(3)), Kind::NB, {two63, 1});
  // 0^0 counts as 1. Modulo 1 everything is 0, however large the base.
  expectForm(naturalPowMod(Natural(0), Natural(0), Natural(7)), Kind::NS, {1});
  expectForm(naturalPowMod(two64, Natural(5), Natural(1)), Kind::NS, {0});
  expectForm(naturalPowMod(Natural(2), Natural(10), Natural(1000)), Kind::NS, {24});
  EXPECT_THROW((void)naturalPowMod(Natural(2), Natural(3), Natural(0)), Kern::ArithException);
}

TEST(NaturalBits, TableOfForms) {
  Natural p64p5 = Natural::NB(limbs({5, 1}));
  expectForm(naturalAndNot(p64p5, Natural(1)), Kind::NB, {4, 1});
  expectForm(naturalAnd(p64p5, Natural(7)), Kind::NS, {5});
  Natural x = naturalXor(p64p5, Natural(0));
  expectForm(x, Kind::NB, {5, 1});
  expectForm(naturalOr(Natural(1), two64), Kind::NB, {1, 1});
  // All limbs cancel, so the result must shrink to the word zero and not keep an array of zero
  // limbs.
  expectForm(naturalXor(two64, two64), Kind::NS, {0});
  expectForm(naturalShiftLRaw(Natural(1), 63), Kind::NS, {two63});
  expectForm(naturalShiftLRaw(Natural(1), 64), Kind::NB, {0, 1});
  expectForm(naturalShiftLRaw(Natural(0), 1000), Kind::NS, {0});
  // A machine shift by 64 or more is undefined in C++, so a word shifted that far needs its own
  // answer, zero.
  expectForm(naturalShiftRRaw(Natural(ones), 64), Kind::NS, {0});
  expectForm(naturalShiftRRaw(Natural(ones), 1000), Kind::NS, {0});
  expectForm(naturalShiftRRaw(two64, 1), Kind::NS, {two63});
  expectForm(naturalBitRaw(63), Kind::NS, {two63});
  expectForm(naturalBitRaw(64), Kind::NB, {0, 1});
  expectForm(naturalSetBitRaw(Natural(0), 64), Kind::NB, {0, 1});
  // Clearing the only bit in the upper limb takes the value back to word form. Clearing a bit
  // beyond the length, as in the next line, changes nothing.
  expectForm(naturalClearBitRaw(two64, 64), Kind::NS, {0});
  expectForm(naturalClearBitRaw(Natural(5), 200), Kind::NS, {5});
  expectForm(naturalComplementBitRaw(Natural(1), 64), Kind::NB, {1, 1});
  expectForm(naturalComplementBitRaw(Natural(1), 0), Kind::NS, {0});
  EXPECT_TRUE(naturalTestBitRaw(two64, 64));
  EXPECT_FALSE(naturalTestBitRaw(Natural(ones), 64));
  EXPECT_EQ(naturalPopCountRaw(p64p5), 3u);
}

TEST(NaturalLogarithms, WordAndLimbForms) {
  // Zero has no logarithm; it gives the all-ones word instead of raising, so callers have to test
  // for it.
  EXPECT_EQ(naturalLog2Raw(Natural(0)), ones);
  EXPECT_EQ(naturalLog2Raw(Natural(1)), 0u);
  EXPECT_EQ(naturalLog2Raw(two64), 64u);
  // The logarithm is rounded down: 10^2 <= 999 < 10^3 gives 2, and 1000 is the first value to give
  // 3.
  EXPECT_EQ(naturalLogBaseWordRaw(10, Natural(999)), 2u);
  EXPECT_EQ(naturalLogBaseWordRaw(10, Natural(1000)), 3u);
  EXPECT_EQ(naturalLogBaseRaw(two64, Natural(ones)), 0u);
  EXPECT_EQ(naturalLogBaseRaw(Natural(2), two64), 64u);
  // 2^128 is the square of 2^64, so the base may itself be in limb form.
  EXPECT_EQ(naturalLogBaseRaw(two64, Natural::NB(limbs({0, 0, 1}))), 2u);
  EXPECT_THROW((void)naturalLogBaseWordRaw(1, Natural(5)), Kern::ArithException);
  // Zero has no digits in any base, so even base 1 is accepted for it, while base 1 raises for 5
  // below.
  EXPECT_EQ(naturalSizeInBaseRaw(1, Natural(0)), 0u);
  EXPECT_EQ(naturalSizeInBaseRaw(10, Natural(1000)), 4u);
  // 2^64 = 256^8, a one followed by eight zeros: nine digits.
  EXPECT_EQ(naturalSizeInBaseRaw(256, two64), 9u);
  EXPECT_THROW((void)naturalSizeInBaseRaw(1, Natural(5)), Kern::ArithException);
}

TEST(NaturalBytes, ExportAndImportBothOrders) {
  unsigned char buf[32];
  // true puts the most significant byte first, false the least significant. The return value is
  // the number of bytes written, and zero writes none.
  EXPECT_EQ(naturalToAddrRaw(Natural(0x0102), buf, true), 2u);
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(buf[1], 2);
  EXPECT_EQ(naturalToAddrRaw(Natural(0x0102), buf, false), 2u);
  EXPECT_EQ(buf[0], 2);
  EXPECT_EQ(naturalToAddrRaw(Natural(0), buf, true), 0u);
  // Writing starts at offset 3, so the nine bytes of 2^64 fill buf[3] to buf[11], with the 1 in
  // front.
  EXPECT_EQ(naturalToMutableByteArrayRaw(two64, buf, 3, true), 9u);
  EXPECT_EQ(buf[3], 1);
  EXPECT_EQ(buf[11], 0);
  unsigned char be[] = {0, 0, 1};
  // Leading zero bytes do not count towards the value. Read in the other order, the same bytes
  // give 1 * 256^2 = 65536.
  expectForm(naturalFromAddrRaw(3, be, true), Kind::NS, {1});
  expectForm(naturalFromAddrRaw(3, be, false), Kind::NS, {65536});
  // The other eight bytes are zero, so most significant first this is 256^8 = 2^64.
  unsigned char nine[9] = {1};
  expectForm(naturalFromByteArrayRaw(9, nine, 0, true), Kind::NB, {0, 1});
  expectForm(naturalFromAddrRaw(0, nine, true), Kind::NS, {0});
}

// Against GMP on naturals of 0 to 200 limbs.
TEST(NaturalModel, ArithmeticAndBitsAgreeWithGmp) {
  // Supplies only the shift and bit numbers used below; the seed is fixed, so a failure can be
  // repeated.
  std::mt19937_64 g(7);
  for (auto& [za, zb] : model::operandPairs(202, 2000, 200, false)) {
    Natural a = model::natFromZ(za), b = model::natFromZ(zb);
    ASSERT_TRUE(naturalCheck(a) && naturalCheck(b));
    Z want;
    mpz_add(want, za, zb);
    ASSERT_TRUE(sameAs(a + b, want));
    mpz_mul(want, za, zb);
    ASSERT_TRUE(sameAs(a * b, want));
    // GMP would give a negative difference, which has no natural counterpart; in that case
    // naturalSub must return no value.
    if (mpz_cmp(za, zb) >= 0) {
      mpz_sub(want, za, zb);
      ASSERT_TRUE(sameAs(naturalSubThrow(a, b), want));
    } else {
      ASSERT_EQ(naturalSub(a, b), std::nullopt);
    }
    int c = mpz_cmp(za, zb);
    ASSERT_EQ(naturalCompare(a, b), c < 0 ? Kern::Ordering::LT : c > 0 ? Kern::Ordering::GT : Kern::Ordering::EQ);
    // GMP cannot divide by zero either, so the division checks are skipped for a zero divisor.
    if (zb.sgn() != 0) {
      Z q, r;
      mpz_tdiv_qr(q, r, za, zb);
      auto [nq, nr] = naturalQuotRemRaw(a, b);
      ASSERT_TRUE(sameAs(nq, q));
      ASSERT_TRUE(sameAs(nr, r));
      ASSERT_TRUE(sameAs(naturalQuot(a, b), q));
      ASSERT_TRUE(sameAs(naturalRem(a, b), r));
    }
    mpz_gcd(want, za, zb);
    ASSERT_TRUE(sameAs(naturalGcd(a, b), want));
    mpz_lcm(want, za, zb);
    ASSERT_TRUE(sameAs(naturalLcm(a, b), want));
    mpz_and(want, za, zb);
    ASSERT_TRUE(sameAs(naturalAnd(a, b), want));
    mpz_ior(want, za, zb);
    ASSERT_TRUE(sameAs(naturalOr(a, b), want));
    mpz_xor(want, za, zb);
    ASSERT_TRUE(sameAs(naturalXor(a, b), want));
    Z nb;
    // mpz_com gives -b - 1, and GMP treats negative numbers as endless two's complement, so the
    // AND is a with the bits of b cleared: for a = 7 and b = 5, 7 & -6 = 2.
    mpz_com(nb, zb);
    mpz_and(want, za, nb);
    ASSERT_TRUE(sameAs(naturalAndNot(a, b), want));
    // Up to 299 bits, which passes several limb boundaries and the whole length of the shorter
    // operands.
    std::uint64_t s = g() % 300;
    mpz_mul_2exp(want, za, s);
    ASSERT_TRUE(sameAs(naturalShiftLRaw(a, s), want));
    mpz_fdiv_q_2exp(want, za, s);
    ASSERT_TRUE(sameAs(naturalShiftRRaw(a, s), want));
    ASSERT_EQ(naturalTestBitRaw(a, s), mpz_tstbit(za, s) != 0);
    mpz_set(want, za);
    mpz_setbit(want, s);
    ASSERT_TRUE(sameAs(naturalSetBitRaw(a, s), want));
    // want still has bit s set from the step above, so clearing it here matches clearing the set
    // value. Doing it in this order means there is always a set bit to clear.
    mpz_clrbit(want, s);
    ASSERT_TRUE(sameAs(naturalClearBitRaw(naturalSetBitRaw(a, s), s), want));
    mpz_set(want, za);
    mpz_combit(want, s);
    ASSERT_TRUE(sameAs(naturalComplementBitRaw(a, s), want));
    ASSERT_EQ(naturalPopCountRaw(a), mpz_popcount(za));
    // naturalLog2Raw gives the all-ones word for zero, while GMP reports a size of 1, so the two
    // can be compared only for non-zero values.
    if (za.sgn() != 0) {
      ASSERT_EQ(naturalLog2Raw(a), mpz_sizeinbase(za, 2) - 1);
    }
  }
}

TEST(NaturalModel, PowModAgreesWithGmp) {
  std::mt19937_64 g(11);
  for (int k = 0; k < 400; ++k) {
    Z b = model::randomZ(g, 6, false), e = model::randomZ(g, 3, false), m = model::randomZ(g, 6, false);
    // A zero modulus would make mpz_powm divide by zero.
    if (m.sgn() == 0) continue;
    Z want;
    mpz_powm(want, b, e, m);
    ASSERT_TRUE(sameAs(naturalPowMod(model::natFromZ(b), model::natFromZ(e), model::natFromZ(m)), want))
        << b.str() << "^" << e.str() << " mod " << m.str();
  }
}

}  // namespace

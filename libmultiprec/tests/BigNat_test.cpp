/*
 * Checks BigNat arithmetic in two ways: fixed examples with known limbs, then random operands
 * compared with GMP's mpz functions. Operands are built as limb vectors and trimmed into BigNat
 * values; Mpz copies them into GMP, and same() compares each BigNat result with the GMP one.
 * Pointer comparisons check something values cannot show, namely that a result reuses an argument
 * or a shared constant. The random tests seed their generators with fixed numbers, so a failure
 * comes back with the same operands on the next run.
 */
#include <Kern/Num/BigNat.hpp>

#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <Kern/Exception.hpp>

#include "ArithCheck.hpp"

using namespace Kern::Num;
using Kern::ArithException;
using Kern::Ordering;

namespace {

// All 64 bits are set, so adding 1 carries into a new limb.
constexpr std::uint64_t MAXW = ~std::uint64_t(0);

// Limbs least significant first, trimmed into normal form.
BigNat limbs(std::vector<std::uint64_t> ls) {
  MutableWordArray m(ls.size());
  for (std::size_t i = 0; i < ls.size(); ++i) m[i] = ls[i];
  // The full vector length is passed on purpose, because bigNatFromWordArrayRaw lowers the count
  // past zero top limbs: {5, 0} becomes the one-limb value 5, and an empty vector becomes zero.
  return bigNatFromWordArrayRaw(std::move(m).unsafeFreeze(), ls.size());
}

// Copies the limbs out so that results can be compared and printed as vectors. Zero gives an empty
// vector, and an untrimmed result would show up as an extra trailing 0.
std::vector<std::uint64_t> limbsOf(const BigNat& a) { return {a.limbs(), a.limbs() + a.size()}; }

// Owns one GMP integer: each usable constructor initialises z, and the destructor clears it
// exactly once.
struct Mpz {
  mpz_t z;
  Mpz() { mpz_init(z); }
  explicit Mpz(const BigNat& a) {
    mpz_init(z);
    // The arguments after the count mean least significant word first, 8 bytes per word, native
    // byte order and no unused bits, which matches the BigNat limb layout. A count of 0 leaves the
    // value zero.
    mpz_import(z, a.size(), -1, 8, 0, 0, a.limbs());
  }
  // A memberwise copy would duplicate the limb pointer inside mpz_t, and both destructors would
  // then free the same block.
  Mpz(const Mpz&) = delete;
  ~Mpz() { mpz_clear(z); }
  // These conversions let an Mpz be passed straight to mpz functions, as a destination or as a
  // source.
  operator mpz_ptr() { return z; }
  operator mpz_srcptr() const { return z; }
};

BigNat fromMpz(mpz_srcptr z) {
  // Rounds the bit length up to whole limbs: 2^64 has 65 bits, so (65 + 63) / 64 = 2. GMP reports
  // one bit for zero, so the buffer has one limb there, but the export sets n to 0 and the resize
  // empties it.
  std::vector<std::uint64_t> ls((mpz_sizeinbase(z, 2) + 63) / 64);
  std::size_t n = 0;
  mpz_export(ls.data(), &n, -1, 8, 0, 0, z);
  ls.resize(n);
  return limbs(ls);
}

std::string str(mpz_srcptr z, int base) {
  // With a null buffer GMP allocates the string through its own allocator, so it has to be
  // released through the matching free function, which also wants the block size including the
  // terminating null.
  char* s = mpz_get_str(nullptr, base, z);
  std::string r(s);
  void (*freefn)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &freefn);
  freefn(s, r.size() + 1);
  return r;
}
std::string hex(mpz_srcptr z) { return str(z, 16); }

// The result has normal form and the value of the model.
::testing::AssertionResult same(const BigNat& r, mpz_srcptr want) {
  // This has to be checked separately, because the import into GMP drops zero top limbs and the
  // value comparison would accept an untrimmed result.
  if (!bigNatCheck(r)) return ::testing::AssertionFailure() << "not in normal form";
  Mpz got(r);
  if (mpz_cmp(got, want) != 0) return ::testing::AssertionFailure() << "got " << hex(got) << ", want " << hex(want);
  return ::testing::AssertionSuccess();
}

using support::expectArith;

}  // namespace

TEST(BigNatConstruction, WordsAndLists) {
  EXPECT_EQ(bigNatFromWordRaw(0).size(), 0u);
  EXPECT_TRUE(Kern::ptrEq(bigNatFromWordRaw(0), bigNatZero()));
  // The magnitude 2^63 does not fit in a signed 64-bit integer, but it does fit in one limb.
  EXPECT_EQ(limbsOf(bigNatFromAbsIntRaw(INT64_MIN)), (std::vector<std::uint64_t>{std::uint64_t(1) << 63}));
  EXPECT_EQ(limbsOf(bigNatFromAbsIntRaw(-5)), (std::vector<std::uint64_t>{5}));
  EXPECT_EQ(limbsOf(bigNatFromWord2Raw(0, 5)), (std::vector<std::uint64_t>{5}));
  // The high word is the first argument, so (1, 0) is 2^64, stored as limbs 0 then 1.
  EXPECT_EQ(limbsOf(bigNatFromWord2Raw(1, 0)), (std::vector<std::uint64_t>{0, 1}));
  EXPECT_TRUE(Kern::ptrEq(bigNatFromWord2Raw(0, 0), bigNatZero()));
  // Word lists run from most to least significant, the reverse of limb order. The two leading
  // zeros are dropped and 7, 0 remains, which is 7 * 2^64.
  std::vector<std::uint64_t> list{0, 0, 7, 0};
  EXPECT_EQ(limbsOf(bigNatFromWordList(list)), (std::vector<std::uint64_t>{0, 7}));
  EXPECT_TRUE(Kern::ptrEq(bigNatFromWordList(std::vector<std::uint64_t>{}), bigNatZero()));
  EXPECT_TRUE(Kern::ptrEq(bigNatFromWordList(std::vector<std::uint64_t>{0, 0}), bigNatZero()));
  EXPECT_EQ(bigNatToWordList(limbs({5, 7})), (std::vector<std::uint64_t>{7, 5}));
  EXPECT_TRUE(bigNatToWordList(bigNatZero()).empty());
}

TEST(BigNatConstruction, FromWordArrayLowersTheCountAndSharesWholeArrays) {
  WordArray w = wordArrayFromWord2Raw(0, 9);  // limbs (9, 0)
  BigNat one = bigNatFromWordArrayRaw(w, 2);
  EXPECT_EQ(limbsOf(one), (std::vector<std::uint64_t>{9}));
  // Dropping the zero top limb changes the length, so the result cannot be the two-limb array it
  // came from. An array that is already in normal form is taken over as it is.
  EXPECT_FALSE(Kern::ptrEq(one.unBigNat(), w));
  WordArray full = wordArrayFromWord2Raw(3, 9);
  EXPECT_TRUE(Kern::ptrEq(bigNatFromWordArrayRaw(full, 2).unBigNat(), full));
  // A count of 0 gives the shared zero even though the array holds non-zero limbs.
  EXPECT_TRUE(Kern::ptrEq(bigNatFromWordArrayRaw(full, 0), bigNatZero()));
  EXPECT_TRUE(Kern::ptrEq(bigNatFromWordArrayRaw(wordArrayFromWordRaw(0), 1), bigNatZero()));
}

TEST(BigNatQueries, ConversionsAndChecks) {
  EXPECT_EQ(bigNatToWordMaybeRaw(bigNatZero()), std::optional<std::uint64_t>(0));
  EXPECT_EQ(bigNatToWordMaybeRaw(limbs({7})), std::optional<std::uint64_t>(7));
  EXPECT_EQ(bigNatToWordMaybeRaw(limbs({7, 1})), std::nullopt);
  // The conversion reinterprets the low word as signed, so 2^63 turns into INT64_MIN.
  EXPECT_EQ(bigNatToIntRaw(limbs({std::uint64_t(1) << 63})), INT64_MIN);
  // Only the lowest limb is kept and the 9 is dropped, unlike the Maybe form, which gives nullopt
  // for two limbs.
  EXPECT_EQ(bigNatToWordRaw(limbs({3, 9})), 3u);
  EXPECT_TRUE(bigNatIsOne(bigNatOne()));
  EXPECT_TRUE(bigNatIsTwo(limbs({2})));
  EXPECT_FALSE(bigNatIsTwo(limbs({2, 1})));
  EXPECT_EQ(bigNatEncodeDoubleRaw(bigNatZero(), 1000), 0.0);
  EXPECT_EQ(bigNatEncodeDoubleRaw(limbs({3}), 2), 12.0);
  // The second argument is a power-of-two exponent: 2^64 * 2^-64 = 1, just as 3 * 2^2 = 12 above.
  EXPECT_EQ(bigNatEncodeDoubleRaw(limbs({0, 1}), -64), 1.0);
  // A limb array with a zero top limb fails the check.
  MutableWordArray m(2);
  // The array is filled by hand because limbs() would trim the zero top limb away.
  m[0] = 1;
  m[1] = 0;
  EXPECT_FALSE(bigNatCheck(BigNat(std::move(m).unsafeFreeze())));
  EXPECT_TRUE(bigNatCheck(bigNatZero()));
}

TEST(BigNatCompare, ByCountThenLimbs) {
  // The limb count decides first: 2^64 has two limbs and beats the largest one-limb value,
  // although its low limb is 0.
  EXPECT_EQ(bigNatCompare(limbs({0, 1}), limbs({MAXW})), Ordering::GT);
  EXPECT_EQ(bigNatCompare(limbs({5, 1}), limbs({6, 1})), Ordering::LT);
  EXPECT_EQ(bigNatCompare(bigNatZero(), bigNatZero()), Ordering::EQ);
  EXPECT_EQ(bigNatCompareWordRaw(bigNatZero(), 0), Ordering::EQ);
  // Zero has no limbs, so a comparison with a word cannot simply read the first one.
  EXPECT_EQ(bigNatCompareWordRaw(bigNatZero(), 1), Ordering::LT);
  EXPECT_EQ(bigNatCompareWordRaw(limbs({0, 1}), MAXW), Ordering::GT);
  EXPECT_TRUE(bigNatEqWordRaw(bigNatZero(), 0));
  EXPECT_FALSE(bigNatGtWordRaw(bigNatZero(), 0));
  EXPECT_TRUE(bigNatLeWordRaw(limbs({4}), 4));
  EXPECT_TRUE(limbs({1, 2}) == limbs({1, 2}));
  EXPECT_TRUE(limbs({1, 2}) > limbs({9}));
  // max keeps the second of two equal values, min the first.
  BigNat x = limbs({4}), y = limbs({4});
  EXPECT_TRUE(Kern::ptrEq(max(x, y), y));
  EXPECT_TRUE(Kern::ptrEq(min(x, y), x));
}

TEST(BigNatArith, Examples) {
  EXPECT_EQ(limbsOf(bigNatAdd(limbs({MAXW}), limbs({1}))), (std::vector<std::uint64_t>{0, 1}));
  BigNat five = bigNatAdd(limbs({2}), limbs({3}));
  EXPECT_EQ(limbsOf(five), (std::vector<std::uint64_t>{5}));
  BigNat a = limbs({9, 4});
  EXPECT_TRUE(bigNatSub(a, a).value().size() == 0);
  EXPECT_EQ(bigNatSub(limbs({1}), limbs({0, 1})), std::nullopt);
  EXPECT_EQ(bigNatSub(limbs({5}), limbs({7})), std::nullopt);
  expectArith([] { (void)bigNatSubUnsafe(limbs({5}), limbs({7})); }, ArithException::Kind::Underflow);
  // Underflow is raised whether the operands have the same number of limbs, as in the line before,
  // or the second has more.
  expectArith([] { (void)bigNatSubUnsafe(limbs({5}), limbs({7, 1})); }, ArithException::Kind::Underflow);
  // The borrow clears the top limb, so 2^64 - 1 has to come back with one limb instead of two.
  EXPECT_EQ(limbsOf(bigNatSubWordUnsafeRaw(limbs({0, 1}), 1)), (std::vector<std::uint64_t>{MAXW}));
  EXPECT_EQ(bigNatSubWordRaw(bigNatZero(), 1), std::nullopt);
  EXPECT_EQ(limbsOf(bigNatMulWordRaw(limbs({std::uint64_t(1) << 63}), 2)), (std::vector<std::uint64_t>{0, 1}));
  EXPECT_EQ(limbsOf(bigNatMulWordRaw(bigNatOne(), 77)), (std::vector<std::uint64_t>{77}));
  EXPECT_TRUE(Kern::ptrEq(bigNatQuot(limbs({3}), limbs({4})), bigNatZero()));
  // The divisor is a separately built equal value, so the shared one must come from comparing
  // limbs and not pointers.
  EXPECT_TRUE(Kern::ptrEq(bigNatQuot(a, limbs({9, 4})), bigNatOne()));
  auto [q1, r1] = bigNatQuotRemWordRaw(limbs({7}), 7);
  EXPECT_TRUE(Kern::ptrEq(q1, bigNatOne()));
  EXPECT_EQ(r1, 0u);
  auto [q2, r2] = bigNatQuotRemWordRaw(limbs({5}), 7);
  EXPECT_TRUE(Kern::ptrEq(q2, bigNatZero()));
  EXPECT_EQ(r2, 5u);
  auto [q3, r3] = bigNatQuotRemWordRaw(bigNatZero(), 3);
  EXPECT_EQ(q3.size(), 0u);
  EXPECT_EQ(r3, 0u);
  EXPECT_EQ(bigNatRemWordRaw(a, 1), 0u);
}

TEST(BigNatArith, EveryDivisionRaisesOnZeroDivisor) {
  // The zero dividend matters because 0 / 0 has equal operands, and equal operands otherwise give
  // a quotient of one. The zero divisor has to be caught before that shortcut.
  const std::array<BigNat, 3> dividends{bigNatZero(), limbs({5}), limbs({1, 2, 3})};
  for (const BigNat& a : dividends) {
    expectArith([&] { (void)bigNatQuot(a, bigNatZero()); }, ArithException::Kind::DivideByZero);
    expectArith([&] { (void)bigNatRem(a, bigNatZero()); }, ArithException::Kind::DivideByZero);
    expectArith([&] { (void)bigNatQuotRemRaw(a, bigNatZero()); }, ArithException::Kind::DivideByZero);
    expectArith([&] { (void)bigNatQuotWordRaw(a, 0); }, ArithException::Kind::DivideByZero);
    expectArith([&] { (void)bigNatRemWordRaw(a, 0); }, ArithException::Kind::DivideByZero);
    expectArith([&] { (void)bigNatQuotRemWordRaw(a, 0); }, ArithException::Kind::DivideByZero);
    expectArith([&] { (void)bigNatPowMod(a, limbs({3}), bigNatZero()); }, ArithException::Kind::DivideByZero);
    expectArith([&] { (void)bigNatPowModWordRaw(a, limbs({3}), 0); }, ArithException::Kind::DivideByZero);
  }
  expectArith([] { raiseDivZero_BigNat(); }, ArithException::Kind::DivideByZero);
  // Outside the modular power's contract, but raised rather than aborting.
  expectArith([] { (void)powModWordRaw(2, 3, 0); }, ArithException::Kind::DivideByZero);
}

TEST(BigNatSharing, ResultsEqualToAnArgumentOrConstantAreNotCopied) {
  // The low limb 1 has bit 0 set and bit 1 clear, so setting the first and clearing the second
  // change nothing. Bit 500 lies beyond the 192 bits of the three limbs.
  BigNat a = limbs({1, 2, 3});
  BigNat one = bigNatOne();
  BigNat zero = bigNatZero();
  // Each row pairs a result with the object it must share storage with. Building the vector from a
  // braced list copies the BigNat values, so the check relies on a copy keeping the same limb
  // array.
  const std::vector<std::pair<BigNat, const BigNat*>> cases = {
      {bigNatAdd(a, zero), &a},
      {bigNatAdd(zero, a), &a},
      {bigNatAddWordRaw(a, 0), &a},
      {*bigNatSub(a, zero), &a},
      {bigNatSubUnsafe(a, zero), &a},
      {*bigNatSubWordRaw(a, 0), &a},
      {bigNatSubWordUnsafeRaw(a, 0), &a},
      {bigNatMul(a, one), &a},
      {bigNatMul(one, a), &a},
      {bigNatMulWordRaw(a, 1), &a},
      {bigNatMul(a, zero), &zero},
      {bigNatQuot(a, one), &a},
      {bigNatQuotWordRaw(a, 1), &a},
      {bigNatRem(limbs({1}), a), nullptr},
      {bigNatAnd(a, zero), &zero},
      {bigNatAndNot(a, zero), &a},
      {bigNatOr(a, zero), &a},
      {bigNatXor(zero, a), &a},
      {bigNatOrWordRaw(a, 0), &a},
      {bigNatXorWordRaw(a, 0), &a},
      {bigNatShiftLRaw(a, 0), &a},
      {bigNatShiftRRaw(a, 0), &a},
      {bigNatShiftRNegRaw(a, 0), &a},
      {bigNatSetBitRaw(a, 0), &a},
      {bigNatClearBitRaw(a, 1), &a},
      {bigNatClearBitRaw(a, 500), &a},
      {bigNatGcd(a, zero), &a},
      {bigNatGcd(a, a), &a},
      {bigNatLcm(a, one), &a},
      {bigNatQuot(a, a), &one},
      {bigNatBitRaw(0), &one},
      {bigNatPowMod(a, zero, limbs({0, 1})), &one},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // A null row has no named object to compare with, since its argument was a temporary. The same
    // case is tested after the loop with the named value small.
    if (!cases[i].second) continue;
    EXPECT_TRUE(Kern::ptrEq(cases[i].first, *cases[i].second)) << "case " << i;
  }
  BigNat small = limbs({1});
  EXPECT_TRUE(Kern::ptrEq(bigNatRem(small, a), small));
  auto [q, r] = bigNatQuotRemRaw(small, a);
  EXPECT_TRUE(Kern::ptrEq(q, zero));
  EXPECT_TRUE(Kern::ptrEq(r, small));
}

TEST(BigNatBits, Examples) {
  EXPECT_TRUE(Kern::ptrEq(bigNatShiftRRaw(limbs({1, 2}), 128), bigNatZero()));
  EXPECT_EQ(limbsOf(bigNatShiftLRaw(bigNatOne(), 64)), (std::vector<std::uint64_t>{0, 1}));
  // One case of the negated right shift: limbs a, shift count n and the expected limbs.
  struct Neg {
    std::vector<std::uint64_t> a;
    std::uint64_t n;
    std::vector<std::uint64_t> want;
  };
  // The quotient is rounded up, so 5 shifted by 1 gives 3, and {1, 5} shifted by 64 gives 6
  // because a set bit is lost. A shift that covers all the limbs gives zero instead, as for 7 by
  // 64.
  const Neg negs[] = {{{1}, 1, {1}}, {{5}, 1, {3}},     {{4}, 2, {1}},     {{0, 1}, 64, {1}},
                      {{7}, 64, {}}, {{1, 5}, 64, {6}}, {{0, 5}, 64, {5}}, {{3}, 1, {2}}};
  for (const auto& c : negs) EXPECT_EQ(limbsOf(bigNatShiftRNegRaw(limbs(c.a), c.n)), c.want) << c.n;

  EXPECT_TRUE(Kern::ptrEq(bigNatBitRaw(0), bigNatOne()));
  EXPECT_EQ(limbsOf(bigNatBitRaw(63)), (std::vector<std::uint64_t>{std::uint64_t(1) << 63}));
  EXPECT_EQ(limbsOf(bigNatBitRaw(64)), (std::vector<std::uint64_t>{0, 1}));
  // Bit 70 is bit 6 of limb 1, since 70 = 64 + 6, so that limb becomes 2^6 = 64 and the limb below
  // it is filled with 0.
  EXPECT_EQ(limbsOf(bigNatSetBitRaw(bigNatZero(), 70)), (std::vector<std::uint64_t>{0, 64}));
  EXPECT_TRUE(Kern::ptrEq(bigNatClearBitRaw(limbs({0, 1}), 64), bigNatZero()));
  EXPECT_EQ(limbsOf(bigNatClearBitRaw(limbs({1, 1}), 64)), (std::vector<std::uint64_t>{1}));
  // Clearing the only bit of the top limb uncovers another zero limb, so trimming has to go on
  // down to the 5 and not stop after one limb.
  EXPECT_EQ(limbsOf(bigNatClearBitRaw(limbs({5, 0, 1}), 128)), (std::vector<std::uint64_t>{5}));
  EXPECT_TRUE(bigNatComplementBitRaw(bigNatOne(), 0).size() == 0);
  EXPECT_EQ(limbsOf(bigNatComplementBitRaw(bigNatOne(), 64)), (std::vector<std::uint64_t>{1, 1}));
  EXPECT_EQ(bigNatXorWordRaw(limbs({5}), 5).size(), 0u);
  EXPECT_EQ(bigNatAndNotWordRaw(limbs({5}), 7).size(), 0u);
  EXPECT_EQ(bigNatAndIntRaw(limbs({1}), -2).size(), 0u);
  // The signed word acts as if sign-extended without end: -2 clears bit 0 and keeps the upper
  // limb. For the one-limb value 1 nothing is left.
  EXPECT_EQ(limbsOf(bigNatAndIntRaw(limbs({1, 1}), -2)), (std::vector<std::uint64_t>{0, 1}));
  EXPECT_EQ(bigNatAnd(limbs({0, 1}), limbs({1})).size(), 0u);
  EXPECT_EQ(bigNatOr(limbs({1}), limbs({0, 1})).size(), 2u);
  EXPECT_EQ(bigNatIsPowerOf2Raw(limbs({0, 1})), std::optional<std::uint64_t>(64));
  EXPECT_EQ(bigNatIsPowerOf2Raw(limbs({3})), std::nullopt);
  EXPECT_EQ(bigNatIsPowerOf2Raw(bigNatZero()), std::nullopt);
  EXPECT_EQ(bigNatIsPowerOf2Raw(limbs({1, 1})), std::nullopt);
  // Zero has no logarithm; by convention the result is 0, the same as for one, so callers who care
  // must test for zero first.
  EXPECT_EQ(bigNatLog2Raw(bigNatZero()), 0u);
  EXPECT_EQ(bigNatLog2Raw(bigNatOne()), 0u);
  EXPECT_EQ(bigNatLog2Raw(limbs({0, 1})), 64u);
  // The low limb contributes 64 zero bits and 8 = 2^3 adds three, which makes 67. The word form
  // counts only the whole zero limbs.
  EXPECT_EQ(bigNatCtzRaw(limbs({0, 8})), 67u);
  EXPECT_EQ(bigNatCtzWordRaw(limbs({0, 8})), 1u);
  EXPECT_EQ(bigNatCtzRaw(bigNatZero()), 0u);
}

TEST(BigNatBits, ShiftsTooLargeToAllocateRaiseOverflow) {
  // A result with bit 2^64 - 1 set would need 2^58 limbs, or 2^61 bytes. The right shift and the
  // bit test at the end take the same count but have nothing large to build, so they return
  // normally.
  expectArith([] { (void)bigNatShiftLRaw(bigNatOne(), MAXW); }, ArithException::Kind::Overflow);
  expectArith([] { (void)bigNatBitRaw(MAXW); }, ArithException::Kind::Overflow);
  expectArith([] { (void)bigNatSetBitRaw(bigNatOne(), MAXW - 5); }, ArithException::Kind::Overflow);
  EXPECT_TRUE(Kern::ptrEq(bigNatShiftRRaw(limbs({1}), MAXW), bigNatZero()));
  EXPECT_FALSE(bigNatTestBitRaw(limbs({1}), MAXW));
}

TEST(BigNatLogs, BasesAndDigitCounts) {
  BigNat n999 = limbs({999}), n1000 = limbs({1000});
  EXPECT_EQ(bigNatLogBaseWordRaw(10, n999), 2u);
  EXPECT_EQ(bigNatLogBaseWordRaw(10, n1000), 3u);
  EXPECT_EQ(bigNatLogBaseWordRaw(10, bigNatZero()), 0u);
  // The digit count is the floor of the logarithm plus one: 1000 has logarithm 3 and four digits.
  // Zero is the exception, with logarithm 0 and no digits.
  EXPECT_EQ(bigNatSizeInBaseRaw(10, n1000), 4u);
  EXPECT_EQ(bigNatSizeInBaseRaw(256, limbs({0, 1})), 9u);
  EXPECT_EQ(bigNatSizeInBaseRaw(10, bigNatZero()), 0u);
  EXPECT_EQ(bigNatLogBaseRaw(limbs({0, 1}), limbs({0, 0, 1})), 2u);
  // The value is 2^128 - 1, just below the square of the base 2^64, so the floor is 1.
  EXPECT_EQ(bigNatLogBaseRaw(limbs({0, 1}), limbs({MAXW, MAXW})), 1u);
  // No logarithm exists for bases 0 and 1. Two of the calls pass the value zero, so the base has
  // to be rejected before zero gets its quick answer.
  for (std::uint64_t bad : {0, 1}) {
    expectArith([&] { (void)bigNatLogBaseWordRaw(bad, n1000); }, ArithException::Kind::Overflow);
    expectArith([&] { (void)bigNatSizeInBaseRaw(bad, bigNatZero()); }, ArithException::Kind::Overflow);
    expectArith([&] { (void)bigNatLogBaseRaw(bigNatFromWordRaw(bad), bigNatZero()); }, ArithException::Kind::Overflow);
  }
  // Against GMP's digit count over many magnitudes and bases.
  Mpz z;
  for (unsigned base : {3u, 7u, 10u, 16u, 255u, 1000u}) {
    mpz_set_ui(z, 1);
    for (int i = 0; i < 60; ++i) {
      mpz_mul_ui(z, z, base);
      // An estimate that is off by one shows up right next to a power: for base 10 and i = 2 the
      // values 999, 1000 and 1001 must give 2, 3 and 3.
      for (int d = -1; d <= 1; ++d) {
        Mpz v;
        if (d < 0)
          mpz_sub_ui(v, z, 1);
        else
          mpz_add_ui(v, z, std::uint64_t(d));
        // floor(log_base v): i + 1 for z and z + 1, i for z - 1.
        std::uint64_t want = std::uint64_t(i) + (d >= 0 ? 1 : 0);
        EXPECT_EQ(bigNatLogBaseWordRaw(base, fromMpz(v)), want) << base << "^" << i + 1 << "+" << d;
      }
    }
  }
}

TEST(BigNatGcd, ZeroOperandsGiveTheOther) {
  EXPECT_EQ(bigNatGcdWordRaw(bigNatZero(), 5), 5u);
  EXPECT_EQ(bigNatGcdWordRaw(limbs({12}), 0), 12u);
  EXPECT_EQ(bigNatGcdWordRaw(bigNatZero(), 0), 0u);
  // gcd(a, 0) = a, which does not fit a word for a of two limbs.
  expectArith([] { (void)bigNatGcdWordRaw(limbs({1, 1}), 0); }, ArithException::Kind::Overflow);
  EXPECT_EQ(gcdWordRaw(0, 5), 5u);
  EXPECT_EQ(gcdWordRaw(0, 0), 0u);
  // The gcd is 2^63, which is one too large for a signed 64-bit integer and comes back as
  // INT64_MIN.
  EXPECT_EQ(gcdIntRaw(INT64_MIN, INT64_MIN), INT64_MIN);
  EXPECT_EQ(gcdIntRaw(-12, 18), 6);
  BigNat b = limbs({6, 9});
  EXPECT_TRUE(Kern::ptrEq(bigNatGcd(bigNatZero(), b), b));
  // The operands are coprime, so the result is their product: 3 * 2^63 = 2^64 + 2^63, which needs
  // a second limb.
  EXPECT_EQ(limbsOf(bigNatLcmWordWordRaw(std::uint64_t(1) << 63, 3)),
            (std::vector<std::uint64_t>{std::uint64_t(1) << 63, 1}));
  EXPECT_TRUE(Kern::ptrEq(bigNatLcmWordWordRaw(0, 3), bigNatZero()));
}

TEST(BigNatPowMod, Examples) {
  // Modulo one each residue is 0, so the shared zero is returned.
  EXPECT_TRUE(Kern::ptrEq(bigNatPowMod(limbs({5}), limbs({3}), bigNatOne()), bigNatZero()));
  EXPECT_TRUE(Kern::ptrEq(bigNatPowMod(limbs({5}), bigNatZero(), limbs({0, 1})), bigNatOne()));
  // Zero to the power zero counts as one, the same convention as mpz_powm.
  EXPECT_EQ(bigNatPowModWordRaw(bigNatZero(), bigNatZero(), 7), 1u);
  EXPECT_EQ(powModWordRaw(2, 10, 1000), 24u);
  EXPECT_EQ(limbsOf(bigNatPowMod(limbs({2}), limbs({10}), limbs({1000}))), (std::vector<std::uint64_t>{24}));
}

TEST(BigNatBytes, Examples) {
  std::uint8_t buf[16] = {};
  // 258 is 0x0102, so the most significant byte order writes 1, 2 and the other order writes 2, 1.
  EXPECT_EQ(bigNatToAddrBERaw(limbs({258}), buf), 2u);
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(buf[1], 2);
  EXPECT_EQ(bigNatToAddrLERaw(limbs({258}), buf), 2u);
  EXPECT_EQ(buf[0], 2);
  EXPECT_EQ(buf[1], 1);
  std::uint8_t big[16];
  // The filler makes a write past the reported count visible: 2^64 takes 9 bytes, so big[9] must
  // still be 0xEE.
  std::memset(big, 0xEE, sizeof big);
  EXPECT_EQ(bigNatToAddrRaw(limbs({0, 1}), big, true), 9u);
  EXPECT_EQ(big[0], 1);
  for (int i = 1; i < 9; ++i) EXPECT_EQ(big[i], 0);
  EXPECT_EQ(big[9], 0xEE);
  EXPECT_EQ(bigNatToAddrRaw(bigNatZero(), big, true), 0u);
  // Writing zero touches no byte, so the 1 from the previous call is still there.
  EXPECT_EQ(big[0], 1);

  const std::uint8_t one[] = {0, 0, 1};
  EXPECT_EQ(limbsOf(bigNatFromAddrBERaw(3, one)), (std::vector<std::uint64_t>{1}));
  const std::uint8_t two64[] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(limbsOf(bigNatFromAddrRaw(9, two64, true)), (std::vector<std::uint64_t>{0, 1}));
  EXPECT_TRUE(Kern::ptrEq(bigNatFromAddrLERaw(0, two64), bigNatZero()));
  // Offsets into a byte array.
  const std::uint8_t arr[] = {0xFF, 0x34, 0x12, 0xFF};
  EXPECT_EQ(limbsOf(bigNatFromByteArrayRaw(2, arr, 1, false)), (std::vector<std::uint64_t>{0x1234}));
  std::uint8_t out[6] = {};
  EXPECT_EQ(bigNatToMutableByteArrayRaw(limbs({0x1234}), out, 3, true), 2u);
  EXPECT_EQ(out[3], 0x12);
  EXPECT_EQ(out[4], 0x34);
}

// ---- against GMP on random operands ----

namespace {

// Random source for the model tests, weighted towards limbs and sizes at which carries, borrows
// and trimming happen.
class Gen {
 public:
  explicit Gen(unsigned seed) : rng_(seed) {}
  std::uint64_t limb() {
    // Half of the draws take one of the four special cases; uniform limbs alone would hardly ever
    // be 0, 1, all ones or a single bit.
    switch (rng_() % 8) {
      case 0:
        return 0;
      case 1:
        return MAXW;
      case 2:
        return 1;
      case 3:
        return std::uint64_t(1) << (rng_() % 64);
      default:
        return rng_();
    }
  }
  BigNat of(std::size_t n) {
    std::vector<std::uint64_t> ls(n);
    for (auto& l : ls) l = limb();
    // Redraws the top limb until it is non-zero, so the result has exactly n limbs and limbs()
    // trims nothing.
    if (n)
      while (ls[n - 1] == 0) ls[n - 1] = limb();
    return limbs(ls);
  }
  std::size_t size() {
    static const std::size_t sizes[] = {0, 1, 1, 2, 2, 3, 4, 7, 16, 33, 64, 120, 199, 200};
    return sizes[rng_() % (sizeof sizes / sizeof *sizes)];
  }
  // A quarter of the draws are 0 to 3, so the zero and one shortcuts of the word operations are
  // reached often.
  std::uint64_t word() { return rng_() % 4 == 0 ? rng_() % 4 : limb(); }
  // Gives a value from 0 to n - 1; n must not be zero, because it is used as a modulus.
  std::uint64_t below(std::uint64_t n) { return rng_() % n; }

 private:
  std::mt19937_64 rng_;
};

}  // namespace

TEST(BigNatModel, BinaryOperationsMatchGmp) {
  Gen g(20261218);
  for (int iter = 0; iter < 600; ++iter) {
    std::size_t na = g.size();
    // Sizes one limb apart and equal sizes come up often.
    std::size_t nb = iter % 3 == 0 ? na : iter % 3 == 1 ? na + 1 : g.size();
    if (iter % 7 == 0 && na > 0) nb = na - 1;
    BigNat a = g.of(na), b = g.of(nb);
    // After this both names refer to the same limbs, which exercises the equal-operand paths.
    if (iter % 11 == 0) b = a;
    Mpz za(a), zb(b), want;
    SCOPED_TRACE(::testing::Message() << "a=" << hex(za) << " b=" << hex(zb));

    mpz_add(want, za, zb);
    EXPECT_TRUE(same(bigNatAdd(a, b), want));
    mpz_mul(want, za, zb);
    EXPECT_TRUE(same(bigNatMul(a, b), want));
    // One comparison settles three expectations: the ordering, equality, and whether subtraction
    // has a result.
    int c = mpz_cmp(za, zb);
    EXPECT_EQ(bigNatCompare(a, b), c < 0 ? Ordering::LT : c > 0 ? Ordering::GT : Ordering::EQ);
    EXPECT_EQ(bigNatEq(a, b), c == 0);
    auto d = bigNatSub(a, b);
    EXPECT_EQ(d.has_value(), c >= 0);
    if (c >= 0) {
      mpz_sub(want, za, zb);
      EXPECT_TRUE(same(*d, want));
      EXPECT_TRUE(same(bigNatSubUnsafe(a, b), want));
    } else {
      expectArith([&] { (void)bigNatSubUnsafe(a, b); }, ArithException::Kind::Underflow);
    }
    // GMP stops the program on a zero divisor, so the division checks are left out for b = 0.
    if (b.size() > 0) {
      Mpz q, r;
      mpz_tdiv_qr(q, r, za, zb);
      EXPECT_TRUE(same(bigNatQuot(a, b), q));
      EXPECT_TRUE(same(bigNatRem(a, b), r));
      auto [bq, br] = bigNatQuotRemRaw(a, b);
      EXPECT_TRUE(same(bq, q));
      EXPECT_TRUE(same(br, r));
    }
    mpz_and(want, za, zb);
    EXPECT_TRUE(same(bigNatAnd(a, b), want));
    mpz_ior(want, za, zb);
    EXPECT_TRUE(same(bigNatOr(a, b), want));
    mpz_xor(want, za, zb);
    EXPECT_TRUE(same(bigNatXor(a, b), want));
    {
      Mpz nb_;
      // mpz_com yields -b - 1, which GMP treats as an endless two's complement pattern, so the AND
      // clears exactly the bits of b: for a = 7 and b = 5 it is 7 & -6 = 2.
      mpz_com(nb_, zb);
      mpz_and(want, za, nb_);
      EXPECT_TRUE(same(bigNatAndNot(a, b), want));
    }
    mpz_gcd(want, za, zb);
    EXPECT_TRUE(same(bigNatGcd(a, b), want));
    if (a.size() <= 40 && b.size() <= 40) {
      mpz_lcm(want, za, zb);
      EXPECT_TRUE(same(bigNatLcm(a, b), want));
    }
  }
}

TEST(BigNatModel, WordOperationsMatchGmp) {
  Gen g(7);
  for (int iter = 0; iter < 800; ++iter) {
    BigNat a = g.of(g.size());
    std::uint64_t w = g.word();
    Mpz za(a), zw, want;
    mpz_import(zw, 1, -1, 8, 0, 0, &w);
    SCOPED_TRACE(::testing::Message() << "a=" << hex(za) << " w=" << w);

    mpz_add(want, za, zw);
    EXPECT_TRUE(same(bigNatAddWordRaw(a, w), want));
    mpz_mul(want, za, zw);
    EXPECT_TRUE(same(bigNatMulWordRaw(a, w), want));
    int c = mpz_cmp(za, zw);
    EXPECT_EQ(bigNatCompareWordRaw(a, w), c < 0 ? Ordering::LT : c > 0 ? Ordering::GT : Ordering::EQ);
    EXPECT_EQ(bigNatEqWordRaw(a, w), c == 0);
    EXPECT_EQ(bigNatGtWordRaw(a, w), c > 0);
    auto d = bigNatSubWordRaw(a, w);
    EXPECT_EQ(d.has_value(), c >= 0);
    if (c >= 0) {
      mpz_sub(want, za, zw);
      EXPECT_TRUE(same(*d, want));
      EXPECT_TRUE(same(bigNatSubWordUnsafeRaw(a, w), want));
    }
    if (w != 0) {
      Mpz q, r;
      mpz_tdiv_qr(q, r, za, zw);
      EXPECT_TRUE(same(bigNatQuotWordRaw(a, w), q));
      EXPECT_EQ(bigNatRemWordRaw(a, w), mpz_get_ui(r));
      auto [bq, br] = bigNatQuotRemWordRaw(a, w);
      EXPECT_TRUE(same(bq, q));
      EXPECT_EQ(br, mpz_get_ui(r));
      mpz_lcm(want, za, zw);
      EXPECT_TRUE(same(bigNatLcmWordRaw(a, w), want));
    }
    // For w = 0 the gcd is a itself, which fits the returned word only when a has at most one
    // limb.
    if (w != 0 || a.size() <= 1) {
      mpz_gcd(want, za, zw);
      EXPECT_EQ(bigNatGcdWordRaw(a, w), mpz_get_ui(want));
    }
    mpz_and(want, za, zw);
    EXPECT_TRUE(same(bigNatAndWordRaw(a, w), want));
    mpz_ior(want, za, zw);
    EXPECT_TRUE(same(bigNatOrWordRaw(a, w), want));
    mpz_xor(want, za, zw);
    EXPECT_TRUE(same(bigNatXorWordRaw(a, w), want));
    {
      Mpz nw;
      mpz_com(nw, zw);
      mpz_and(want, za, nw);
      EXPECT_TRUE(same(bigNatAndNotWordRaw(a, w), want));
    }
    {
      // The same bits are read as signed, so a word with its top bit set becomes negative, and the
      // AND must then keep the upper limbs of a.
      std::int64_t i = std::int64_t(w);
      Mpz zi;
      mpz_set_si(zi, i);
      mpz_and(want, za, zi);
      EXPECT_TRUE(same(bigNatAndIntRaw(a, i), want));
    }
  }
}

TEST(BigNatModel, UnaryOperationsMatchGmp) {
  Gen g(99);
  for (int iter = 0; iter < 500; ++iter) {
    BigNat a = g.of(g.size());
    Mpz za(a), want;
    std::size_t na = a.size();
    // The count runs up to two limbs past the top of a, so shifts and bit operations also reach
    // positions outside the stored limbs.
    std::uint64_t n = g.below(64 * (na + 2) + 1);
    // Whole multiples of 64 move limbs without shifting bits inside them, and a random count would
    // seldom land on one.
    if (iter % 5 == 0) n = 64 * g.below(na + 2);
    SCOPED_TRACE(::testing::Message() << "a=" << hex(za) << " n=" << n);

    mpz_mul_2exp(want, za, n);
    EXPECT_TRUE(same(bigNatShiftLRaw(a, n), want));
    mpz_fdiv_q_2exp(want, za, n);
    EXPECT_TRUE(same(bigNatShiftRRaw(a, n), want));
    // A shift past the last limb is expected to give zero, while GMP's rounding up would give 1
    // for a non-zero a, so that case is set by hand.
    if (n / 64 >= na)
      mpz_set_ui(want, 0);
    else
      mpz_cdiv_q_2exp(want, za, n);
    if (n == 0) mpz_set(want, za);
    EXPECT_TRUE(same(bigNatShiftRNegRaw(a, n), want));

    EXPECT_EQ(bigNatTestBitRaw(a, n), mpz_tstbit(za, n) != 0);
    // The mpz bit functions change their argument in place, so want is reloaded from za before
    // each of them.
    mpz_set(want, za);
    mpz_setbit(want, n);
    EXPECT_TRUE(same(bigNatSetBitRaw(a, n), want));
    mpz_set(want, za);
    mpz_clrbit(want, n);
    EXPECT_TRUE(same(bigNatClearBitRaw(a, n), want));
    mpz_set(want, za);
    mpz_combit(want, n);
    EXPECT_TRUE(same(bigNatComplementBitRaw(a, n), want));
    mpz_ui_pow_ui(want, 2, n);
    EXPECT_TRUE(same(bigNatBitRaw(n), want));

    EXPECT_EQ(bigNatPopCountRaw(a), na ? mpz_popcount(za) : 0u);
    // GMP answers differently for zero: it reports a size of one bit and prints one digit, where
    // BigNat gives logarithm 0 and no digits.
    if (na) {
      EXPECT_EQ(bigNatLog2Raw(a), mpz_sizeinbase(za, 2) - 1);
      EXPECT_EQ(bigNatCtzRaw(a), mpz_scan1(za, 0));
      // Counts the characters actually printed, because mpz_sizeinbase may be one too large for a
      // base that is not a power of two.
      EXPECT_EQ(bigNatSizeInBaseRaw(10, a), str(za, 10).size());
      bool pow2 = mpz_popcount(za) == 1;
      EXPECT_EQ(bigNatIsPowerOf2Raw(a).has_value(), pow2);
    }
    EXPECT_EQ(bigNatToWordList(a), [&] {
      std::vector<std::uint64_t> r(a.limbs(), a.limbs() + na);
      std::reverse(r.begin(), r.end());
      return r;
    }());
    // At most 15 limbs means a value below 2^960, well inside the range of a double, so scaling it
    // by 2^-7 is exact.
    if (na && na < 16) {
      EXPECT_EQ(bigNatEncodeDoubleRaw(a, -7), std::ldexp(mpz_get_d(za), -7));
    }
  }
}

TEST(BigNatModel, PowModMatchesGmp) {
  Gen g(5);
  for (int iter = 0; iter < 120; ++iter) {
    // The remainders turn the size table into at most 19 limbs for base and modulus and at most 3
    // for the exponent. Some of them are 0, which is why a zero modulus is skipped below.
    BigNat b = g.of(g.size() % 20), e = g.of(g.size() % 4), m = g.of(g.size() % 20);
    Mpz zb(b), ze(e), zm(m), want;
    SCOPED_TRACE(::testing::Message() << "b=" << hex(zb) << " e=" << hex(ze) << " m=" << hex(zm));
    if (m.size() == 0) continue;
    mpz_powm(want, zb, ze, zm);
    EXPECT_TRUE(same(bigNatPowMod(b, e, m), want));
    std::uint64_t w = g.word();
    if (w == 0) continue;
    Mpz zw;
    mpz_import(zw, 1, -1, 8, 0, 0, &w);
    mpz_powm(want, zb, ze, zw);
    EXPECT_EQ(bigNatPowModWordRaw(b, e, w), mpz_get_ui(want));
  }
}

TEST(BigNatModel, BytesRoundTripInBothOrders) {
  Gen g(3);
  // The largest operand has 200 limbs, or 1600 bytes. The spare 16 bytes cover the start offset of
  // 3 and the guard byte after the number.
  std::vector<std::uint8_t> buf(8 * 200 + 16);
  for (int iter = 0; iter < 300; ++iter) {
    BigNat a = g.of(g.size());
    Mpz za(a);
    for (bool msbf : {false, true}) {
      std::fill(buf.begin(), buf.end(), 0xA5);
      std::uint64_t n = bigNatToAddrRaw(a, buf.data() + 3, msbf);
      // No leading zero byte, and nothing beyond the count written.
      std::size_t want = a.size() ? (mpz_sizeinbase(za, 2) + 7) / 8 : 0;
      ASSERT_EQ(n, want);
      if (n) {
        // The most significant byte comes first in one order and last in the other.
        EXPECT_NE(buf[3 + (msbf ? 0 : n - 1)], 0);
      }
      EXPECT_EQ(buf[3 + n], 0xA5);
      // The extra byte keeps the buffer non-empty when a is zero and nothing is exported.
      std::vector<std::uint8_t> gm(n + 1);
      std::size_t cnt = 0;
      mpz_export(gm.data(), &cnt, msbf ? 1 : -1, 1, 0, 0, za);
      EXPECT_TRUE(std::equal(gm.begin(), gm.begin() + cnt, buf.begin() + 3));
      EXPECT_TRUE(same(bigNatFromByteArrayRaw(n, buf.data(), 3, msbf), za));
      // Leading zero bytes of the input vanish.
      std::vector<std::uint8_t> padded(n + 5, 0);
      // The five zero bytes go at the most significant end, which is in front of the number when
      // msbf is true and after it otherwise.
      std::copy(buf.begin() + 3, buf.begin() + 3 + n, padded.begin() + (msbf ? 5 : 0));
      EXPECT_TRUE(same(bigNatFromAddrRaw(padded.size(), padded.data(), msbf), za));
    }
  }
}

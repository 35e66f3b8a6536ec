/*
 * Checks the table of primes with precomputed multipliers and shifts, and the remainder computed
 * from them without division. The first tests pin selected rows, the growth between neighbouring
 * primes, and how a request is mapped to a row or fails past the last one. The later tests compare
 * fastRem with the built-in % for each row, over boundary values and random non-negative numbers.
 */
#include <Data/Vector/Rorariruzi/Internal.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

namespace I = Data::Vector::Rorariruzi::Internal;
using Int = std::int64_t;

namespace {

constexpr Int kMax = std::numeric_limits<Int>::max();

TEST(PrimeTable, RowsMatchTheTellingRowsAndAreAscendingPrimes) {
  const auto& t = I::primesWithFastRem();
  // The multiplier is 2^(64 + shift) / p rounded up: for 5 with shift 1, 2^65 / 5 is
  // 7378697629483820646.4, which gives the 7378697629483820647 below.
  struct Row {
    int row;
    Int p, m, s;
  } rows[] = {{0, 5, 7378697629483820647, 1},    {1, 7, 5270498306774157605, 1},
              {2, 11, 3353953467947191203, 1},   {3, 17, 8680820740569200761, 3},
              {23, 1597, 739255867700320165, 6}, {218, 4582061541565277261, 1160375506725157187, 58}};
  for (const auto& r : rows) {
    EXPECT_EQ(t.primes[r.row], r.p) << r.row;
    EXPECT_EQ(t.mulHi[r.row], r.m) << r.row;
    EXPECT_EQ(t.shift[r.row], r.s) << r.row;
  }
  for (int i = 0; i < I::kPrimeRows; ++i) {
    if (i > 0) {
      EXPECT_LT(t.primes[i - 1], t.primes[i]);
      // The bounds keep growth steady: 7 / 5 is 1.4 and 11 / 7 is about 1.57, both inside them.
      const double ratio = static_cast<double>(t.primes[i]) / static_cast<double>(t.primes[i - 1]);
      EXPECT_GE(ratio, 1.2) << i;
      EXPECT_LE(ratio, 1.706) << i;
    }
    EXPECT_GT(t.mulHi[i], 0);
    EXPECT_GE(t.shift[i], 1);
    EXPECT_LE(t.shift[i], 60);
  }
}

TEST(PrimeTable, GetFastRemPicksTheFirstPrimeAtLeastTheRequest) {
  const struct {
    Int n, p;
  } cases[] = {{-1, 5},
               {0, 5},
               {1, 5},
               {5, 5},
               {6, 7},
               {7, 7},
               {8, 11},
               {10, 11},
               {11, 11},
               {12, 17},
               {std::numeric_limits<Int>::min(), 5},
               {4582061541565277261, 4582061541565277261}};
  for (const auto& c : cases) EXPECT_EQ(I::getFastRem(c.n).frmPrime, c.p) << c.n;
  const auto last = I::getFastRem(4582061541565277261);
  EXPECT_EQ(last._frmMulHi, 1160375506725157187);
  EXPECT_EQ(last._frmShift, 58);
  // A request equal to a prime must select that prime's own row, not the next one.
  for (int i = 0; i < I::kPrimeRows; ++i)
    EXPECT_EQ(I::getFastRem(I::primesWithFastRem().primes[i]).frmPrime, I::primesWithFastRem().primes[i]);
}

TEST(PrimeTable, RequestBeyondTheLastPrimeRaisesTheFromJustFailure) {
  // The first request is just one more than the last prime, the smallest that no row can serve.
  for (Int n : {Int{4582061541565277262}, kMax}) {
    try {
      (void)I::getFastRem(n);
      FAIL() << n;
    } catch (const Kern::ErrorCall& e) {
      // These checks are fatal because front() on a missing or empty call stack would be
      // undefined.
      ASSERT_TRUE(e.callStack().has_value());
      ASSERT_EQ(e.callStack()->size(), 1u);
      const auto& site = e.callStack()->front();
      EXPECT_EQ(site.function, "fromJust");
      EXPECT_EQ(site.loc.file, "src/Data/Vector/Rorariruzi/Internal");
      EXPECT_EQ(site.loc.module, "Data.Vector.Rorariruzi.Internal");
      EXPECT_EQ(site.loc.startLine, 980);
      EXPECT_EQ(site.loc.startCol, 35);
      EXPECT_EQ(site.loc.endCol, 43);
    }
  }
}

TEST(FastRem, EqualsRemainderForEveryPrimeOnExtremesAndRandomHashes) {
  std::mt19937_64 g(12345);
  const auto& t = I::primesWithFastRem();
  for (int row = 0; row < I::kPrimeRows; ++row) {
    // Built straight from the row, so a mismatch here cannot come from the row selection in
    // getFastRem.
    const I::FastRem r{t.primes[row], t.mulHi[row], t.shift[row]};
    const Int p = r.frmPrime;
    // Values around multiples of p are where a quotient off by one would show. Even for the
    // largest prime 2 * p stays below kMax, and kMax / p * p is the largest multiple that fits.
    const Int edge[] = {0,
                        1,
                        2,
                        p - 1,
                        p,
                        p + 1,
                        2 * p - 1,
                        2 * p,
                        kMax,
                        kMax - 1,
                        kMax - p,
                        kMax / p * p,
                        kMax / p * p - 1,
                        (Int{1} << 62),
                        (Int{1} << 32) - 1};
    for (Int n : edge) {
      if (n >= 0) {
        ASSERT_EQ(I::fastRem(n, r), n % p) << "p=" << p << " n=" << n;
      }
    }
    for (int k = 0; k < 20000; ++k) {
      // Dropping one bit of the 64 keeps the number non-negative after the cast.
      const Int n = static_cast<Int>(g() >> 1);
      ASSERT_EQ(I::fastRem(n, r), n % p) << "p=" << p << " n=" << n;
      // The shift runs from 1 to 62, leaving between 63 and 2 random bits.
      const Int m = static_cast<Int>(g() >> (1 + k % 62));  // small and mid-sized values too
      ASSERT_EQ(I::fastRem(m, r), m % p) << "p=" << p << " n=" << m;
    }
  }
}

TEST(FastRem, GivenValuesOfTheLargestHash) {
  // 2^63 leaves 3 when divided by 5, so kMax, one less, leaves 2.
  EXPECT_EQ(I::fastRem(kMax, I::getFastRem(5)), 2);
  EXPECT_EQ(I::fastRem(kMax, I::getFastRem(7)), 0);
  EXPECT_EQ(I::fastRem(kMax, I::getFastRem(11)), 7);
  // The largest prime fits twice into kMax, so the remainder is what is left after subtracting it
  // twice.
  EXPECT_EQ(I::fastRem(kMax, I::getFastRem(4582061541565277261)), kMax - 2 * 4582061541565277261);
  EXPECT_EQ(I::fastRem(kMax, I::getFastRem(4582061541565277261)), 59248953724221285);
}

}  // namespace

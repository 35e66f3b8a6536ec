/*
 * Checks the conversions between Scientific and Rational, and the division built on exact
 * decimals. Fractions go out to digits with an optional repetend index and come back through
 * toRationalRepetend or toRational, so that the two directions test each other. Results are mostly
 * compared as text made from the stored coefficient and exponent, which pins the representation as
 * well as the value. Failures are compared by arithmetic exception kind or by message text.
 */
#include <Data/Scientific.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <random>

#include "KernTest.hpp"
#include "support/Exact.hpp"

namespace S = Data::Scientific;
using Kern::Num::Integer;
using Kern::Num::Rational;
using S::Scientific;

namespace {

// Cases that need an unreduced fraction, a negative denominator or a zero one call
// Rational::fromReduced instead.
Rational q(std::int64_t n, std::int64_t d) { return Rational::ratio(Integer(n), Integer(d)); }
// Prints the fields unnormalized, so 10e0 and 1e1 give different texts though they are the same
// number.
std::string fields(const Scientific& s) {
  return Kern::Num::integerToString(s.coefficient()) + "e" + std::to_string(s.base10Exponent());
}
// The index counts digits after the decimal point from 0: 1/6 is 0.1666..., written 16e-2 with
// index 1, since the 6 repeats and the 1 does not.
std::string shownRepetend(const S::Repetend& r) {
  return fields(r.first) + (r.second ? " Just " + std::to_string(*r.second) : " Nothing");
}
// A Left holds the digits produced before the limit and the remainder still to be expanded; the
// two add up to the input. For 1/4 at limit 2 that is 20e-2 and 1/20, or 0.20 + 0.05.
std::string shownLimited(const S::LimitedRepetend& r) {
  if (r.isRight()) return "Right " + shownRepetend(r.fromRight());
  const Rational& rest = r.fromLeft().second;
  return "Left " + fields(r.fromLeft().first) + " " + Kern::Num::integerToString(rest.numerator()) + "/" +
         Kern::Num::integerToString(rest.denominator());
}
// True only for an ArithException of kind k. An exception of an unrelated type is not caught here
// and fails the calling test.
template <class F>
bool raisesArith(F f, Kern::ArithException::Kind k) {
  try {
    f();
  } catch (const Kern::ArithException& e) {
    return e.kind() == k;
  }
  return false;
}

TEST(ScientificRepetend, UnlimitedAndLimited) {
  struct U {
    std::int64_t n, d;
    const char* out;
  };
  // 1/12 is 0.08333..., so the digits 0, 8, 3 give 83e-3 and the repeat starts at index 2. 10/1
  // stays 10e0: the result is not normalized.
  const U unlimited[] = {{0, 5, "0e0 Nothing"},   {7, 2, "35e-1 Nothing"}, {10, 1, "10e0 Nothing"},
                         {1, 3, "3e-1 Just 0"},    {1, 6, "16e-2 Just 1"},  {1, 12, "83e-3 Just 2"},
                         {-1, 3, "-3e-1 Just 0"},  {1, 7, "142857e-6 Just 0"}};
  for (const U& u : unlimited)
    EXPECT_EQ(shownRepetend(S::fromRationalRepetendUnlimited(q(u.n, u.d))), u.out) << u.n << "/" << u.d;
  struct L {
    std::int64_t limit, n, d;
    const char* out;
  };
  // 1/4 needs limit 3 to finish as 25e-2, and 1/3 needs limit 2 before its single digit is
  // recognized as repeating.
  const L limited[] = {{0, 5, 1, "Left 0e0 5/1"},         {1, 5, 1, "Right 5e0 Nothing"},
                       {1, 1, 4, "Left 0e-1 1/4"},        {2, 1, 4, "Left 20e-2 1/20"},
                       {3, 1, 4, "Right 25e-2 Nothing"},  {1, 1, 3, "Left 0e-1 1/3"},
                       {2, 1, 3, "Right 3e-1 Just 0"},    {2, 1, 7, "Left 10e-2 3/70"},
                       {2, -1, 7, "Left -10e-2 -3/70"},   {5, 0, 1, "Right 0e0 Nothing"},
                       {-4, 2, 3, "Left 0e0 2/3"},
                       // Every negative limit stops at once, the most negative too.
                       {INT64_MIN, 2, 3, "Left 0e0 2/3"},
                       {INT64_MIN + 1, 1, 999999999989, "Left 0e0 1/999999999989"},
                       {INT64_MIN, 1, 999999999989, "Left 0e0 1/999999999989"}};
  // The general function with a limit must agree with the limited one on each row.
  for (const L& l : limited) {
    EXPECT_EQ(shownLimited(S::fromRationalRepetendLimited(l.limit, q(l.n, l.d))), l.out) << l.limit << " " << l.n;
    EXPECT_EQ(shownLimited(S::fromRationalRepetend(l.limit, q(l.n, l.d))), l.out);
  }
  // Without a limit the general function gives the unlimited result, wrapped as a Right.
  EXPECT_EQ(shownLimited(S::fromRationalRepetend(std::nullopt, q(1, 12))), "Right 83e-3 Just 2");
  // Stored fields are read as they are: an unreduced fraction, a negative
  // denominator; a zero denominator is divide by zero.
  EXPECT_EQ(shownRepetend(S::fromRationalRepetendUnlimited(Rational::fromReduced(Integer(10), Integer(4)))),
            "25e-1 Nothing");
  EXPECT_EQ(shownRepetend(S::fromRationalRepetendUnlimited(Rational::fromReduced(Integer(1), Integer(-4)))),
            "-25e-2 Nothing");
  EXPECT_TRUE(raisesArith([] { (void)S::fromRationalRepetendUnlimited(Rational::fromReduced(Integer(1), Integer(0))); },
                          Kern::ArithException::Kind::DivideByZero));
  EXPECT_TRUE(raisesArith([] { (void)S::fromRational(Rational::fromReduced(Integer(1), Integer(0))); },
                          Kern::ArithException::Kind::DivideByZero));
}

TEST(ScientificRepetend, UnlimitedPeriodsAreBounded) {
  // 1/7919 repeats after 3959 digits: within the bound, exact.
  const S::Repetend r = S::fromRationalRepetendUnlimited(q(1, 7919));
  EXPECT_EQ(r.second, std::optional<std::int64_t>(0));
  // One stored digit per place of the period, so the exponent is minus the period length.
  EXPECT_EQ(r.first.base10Exponent(), -3959);
  EXPECT_EQ(S::toRationalRepetend(r.first, 0), q(1, 7919));
  // 1/999983 would need 999982 digits and a map as long: refused at the bound.
  const std::string msg = KernTest::errorText([] { (void)S::fromRationalRepetendUnlimited(q(1, 999983)); });
  // Only the start of the message is compared, which leaves the exponent it reports free to
  // change.
  EXPECT_NE(msg.find("Data.Scientific.fromRationalRepetendUnlimited: scaling by 10^"), std::string::npos) << msg;
  // The limited form stops at its own limit.
  EXPECT_TRUE(S::fromRationalRepetendLimited(10, q(1, 999983)).isLeft());
}

TEST(ScientificRepetend, BackToRationals) {
  // 0.1 stays fixed and the 6 repeats: 1/10 + 6/90 = 1/6.
  EXPECT_EQ(S::toRationalRepetend(Scientific(16, -2), 1), q(1, 6));
  EXPECT_EQ(S::toRationalRepetend(Scientific(3, -1), 0), q(1, 3));
  EXPECT_EQ(S::toRationalRepetend(Scientific(83, -3), 2), q(1, 12));
  EXPECT_EQ(S::toRationalRepetend(Scientific(-3, -1), 0), q(-1, 3));
  // Here the repeated digit is the 0 after the point, so 3.000... comes back as the whole number
  // 3.
  EXPECT_EQ(S::toRationalRepetend(Scientific(30, -1), 0), q(3, 1));
  const std::string past = "toRationalRepetend: Repetend index >= than number of digits in the fractional part!";
  // 16e-2 has two fractional digits, at indexes 0 and 1, so 2 is already too far.
  EXPECT_EQ(KernTest::errorText([] { (void)S::toRationalRepetend(Scientific(16, -2), 2); }), past);
  EXPECT_EQ(KernTest::errorText([] { (void)S::toRationalRepetend(Scientific(16, -2), -1); }),
            "toRationalRepetend: Negative repetend index!");
  // 5e0 has no fractional digits at all, so even index 0 is refused.
  for (std::int64_t r : {0, 1, 5})
    EXPECT_EQ(KernTest::errorText([&] { (void)S::toRationalRepetend(Scientific(5, 0), r); }), past);
  // The digit count is the negated exponent, and INT64_MIN has no 64-bit negation; some error must
  // come out.
  EXPECT_NE(KernTest::errorText([] { (void)S::toRationalRepetend(Scientific(5, INT64_MIN), 0); }), "");
  // Round trip over random fractions.
  std::mt19937_64 g(2);
  for (int i = 0; i < 300; ++i) {
    // Numerators run from -10000 to 10000 and denominators from 1 to 997, so zero, negative,
    // terminating and repeating inputs can all occur.
    const Rational x = q(std::int64_t(g() % 20001) - 10000, std::int64_t(g() % 997 + 1));
    const S::Repetend r = S::fromRationalRepetendUnlimited(x);
    // A terminating fraction has no index to pass on, so it goes back through plain toRational.
    if (r.second) EXPECT_EQ(S::toRationalRepetend(r.first, *r.second), x);
    else EXPECT_EQ(S::toRational(r.first), x);
  }
}

TEST(ScientificDivision, ExactOrRefused) {
  EXPECT_EQ(S::toRational(Scientific(15, -1)), q(3, 2));
  EXPECT_EQ(S::toRational(Scientific(-2, 3)), q(-2000, 1));
  EXPECT_EQ(fields(Scientific(1, 0) / Scientific(4, 0)), "25e-2");
  EXPECT_EQ(fields(Scientific(10, 0) / Scientific(2, 0)), "5e0");
  EXPECT_EQ(fields(Scientific(1, 3) / Scientific(1, 0)), "1000e0");
  // A zero dividend gives 0e0 and the exponents drop out.
  EXPECT_EQ(fields(Scientific(0, 9) / Scientific(7, -100)), "0e0");
  EXPECT_EQ(fields(S::recip(Scientific(5, -1))), "2e0");
  EXPECT_EQ(fields(S::recip(Scientific(4, 0))), "25e-2");
  EXPECT_EQ(fields(S::recip(Scientific(-4, 0))), "-25e-2");
  EXPECT_EQ(fields(S::fromRational(q(7, 2))), "35e-1");
  EXPECT_EQ(fields(S::unsafeFromRational(q(-1, 8))), "-125e-3");
  EXPECT_EQ(fields(S::fromRational(Rational::fromReduced(Integer(10), Integer(4)))), "25e-1");
  const std::string rep = S::repeatingDecimalMessage;
  EXPECT_EQ(KernTest::errorText([] { (void)(Scientific(1, 0) / Scientific(3, 0)); }), rep);
  EXPECT_EQ(KernTest::errorText([] { (void)S::recip(Scientific(3, 0)); }), rep);
  EXPECT_EQ(KernTest::errorText([] { (void)S::unsafeFromRational(q(1, 3)); }), rep);
  // Division and recip report a zero divisor as RatioZeroDenominator, while fromRational on a
  // stored zero denominator reports DivideByZero.
  EXPECT_TRUE(raisesArith([] { (void)(Scientific(1, 0) / Scientific(0, 0)); },
                          Kern::ArithException::Kind::RatioZeroDenominator));
  EXPECT_TRUE(raisesArith([] { (void)S::recip(Scientific(0, 5)); }, Kern::ArithException::Kind::RatioZeroDenominator));
  // A repeating value with a huge denominator is refused at once, not after
  // its whole period.
  const Integer p = DecimalTest::big("170141183460469231731687303715884105727");  // 2^127 - 1, prime
  // The denominator has no factor 2 or 5, so the expansion cannot end.
  EXPECT_EQ(KernTest::errorText([&] { (void)S::fromRational(Rational::ratio(Integer(1), p)); }), rep);
  // A terminating one with a long expansion is exact.
  const Scientific tiny = S::fromRational(Rational::ratio(Integer(1), Integer(1) << 200));
  // 1/2^200 equals 5^200/10^200, which needs exactly 200 decimal places.
  EXPECT_EQ(tiny.base10Exponent(), -200);
  EXPECT_EQ(S::toRational(tiny), Rational::ratio(Integer(1), Integer(1) << 200));
  // Exponents alone may not ask for huge powers.
  EXPECT_NE(KernTest::errorText([] { (void)S::toRational(Scientific(1, 1'000'000'000)); }), "");
  EXPECT_NE(KernTest::errorText([] { (void)S::toRational(Scientific(1, INT64_MIN)); }), "");
  // Each operand is tiny to store, but the quotient is 10^2000000000.
  EXPECT_NE(KernTest::errorText([] { (void)(Scientific(1, 1'000'000'000) / Scientific(1, -1'000'000'000)); }), "");
  // Zero must be answered before the exponent is looked at, or this would be refused like the
  // cases above.
  EXPECT_EQ(S::toRational(Scientific(0, INT64_MIN)), Rational());
}

TEST(ScientificDivision, QuotientsAgreeWithRationals) {
  std::mt19937_64 g(9);
  for (int i = 0; i < 500; ++i) {
    const Scientific a(std::int64_t(g() % 100001) - 50000, std::int64_t(g() % 41) - 20);
    // The divisor's coefficient is built from factors 2 and 5 alone, so the quotient terminates
    // and the division is not refused as repeating.
    const std::int64_t pow2 = std::int64_t(1) << (g() % 20);
    const std::int64_t pow5[] = {1, 5, 25, 125, 625};
    const Scientific b(pow2 * pow5[g() % 5] * ((g() & 1) ? 1 : -1), std::int64_t(g() % 41) - 20);
    const Scientific c = a / b;
    EXPECT_EQ(S::toRational(c), S::toRational(a) / S::toRational(b)) << fields(a) << " " << fields(b);
  }
}

}  // namespace

// A denominator with a huge power of ten is taken apart in near-linear time:
// ten times the exponent must cost far less than a hundred times the time
// (about 20 times here; the quadratic way took 95).
TEST(ScientificDivision, HugePowersOfTenInNearLinearTime) {
  EXPECT_EQ(fields(S::recip(Scientific(1, 100000))), "1e-100000");
  // 1/8 is 125e-3, and the divisor's exponent moves that down by another 100000.
  EXPECT_EQ(fields(S::recip(Scientific(8, 100000))), "125e-100003");
  EXPECT_EQ(KernTest::errorText([] { (void)S::recip(Scientific(3, 100000)); }), S::repeatingDecimalMessage);
  // The thread's own processor time, best of five: other work on the machine
  // does not count.
  const auto best = [](std::int64_t e) {
    const auto cpu = [] {
      timespec t;
      ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
      return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    // Starts far above a plausible run time, so the first measurement replaces it.
    double t = 1e9;
    for (int i = 0; i < 5; ++i) {
      const double t0 = cpu();
      (void)S::recip(Scientific(1, e));
      t = std::min(t, cpu() - t0);
    }
    return t;
  };
  const double small = best(10000), large = best(100000);
  // For ten times the exponent, linear work grows about 10 times and quadratic about 100; the
  // bound of 50 lies between, with room for noise.
  EXPECT_LT(large, 50 * small) << small << " s against " << large << " s";
}

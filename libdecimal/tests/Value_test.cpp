/*
 * Checks Scientific as a number: its powers of ten, normal form, order, hash and arithmetic. One
 * value can have many coefficient and exponent pairs, so the tests keep two questions apart. Plain
 * equality asks whether the values agree, while expectFields asks whether the stored pair is
 * exactly the expected one. Expected results come from tables, from powers built out of text, or
 * from exact rationals. Several tests go to the ends of the 64-bit exponent, where some operations
 * wrap and comparison must not.
 */
#include <Data/Scientific.hpp>

#include <gtest/gtest.h>

#include <random>
#include <unordered_set>

#include "KernTest.hpp"
#include "support/Exact.hpp"

namespace S = Data::Scientific;
using Kern::Num::Integer;
using S::Scientific;

namespace {

using DecimalTest::big;
using DecimalTest::pow10;
// Same fields, not merely the same value.
void expectFields(const Scientific& s, const Integer& c, std::int64_t e) {
  EXPECT_EQ(s.coefficient(), c) << KernTest::shown(s);
  EXPECT_EQ(s.base10Exponent(), e) << KernTest::shown(s);
}

TEST(ScientificPowers, TableAndComputedPowers) {
  EXPECT_EQ(S::maxExpt, 324);
  // The exponents include maxExpt itself, its neighbours on both sides and values well beyond it.
  for (std::int64_t k : {0, 1, 2, 5, 161, 322, 323, 324, 325, 400, 1000}) EXPECT_EQ(S::magnitude(k), pow10(k)) << k;
  // Machine integers wrap as their own arithmetic does.
  EXPECT_EQ(S::magnitude<std::uint64_t>(19), 10000000000000000000ull);
  // 10^20 does not fit in 64 bits, so the expected value is the exact power cut to one word and
  // read as signed.
  EXPECT_EQ(S::magnitude<std::int64_t>(20), std::int64_t(std::uint64_t(Kern::Num::integerToWord(pow10(20)))));
  EXPECT_EQ(S::magnitude<std::uint8_t>(3), std::uint8_t(1000 % 256));
  EXPECT_EQ(S::i2d(0), U'0');
  EXPECT_EQ(S::i2d(9), U'9');
  for (std::int64_t x : {0, -2, 4}) EXPECT_TRUE(S::isEven(x));
  // The -1 matters because the remainder of a negative odd number is -1 in C++, not 1.
  for (std::int64_t x : {-1, 1, 3}) EXPECT_FALSE(S::isEven(x));
}

TEST(ScientificValue, Normalize) {
  struct Case {
    std::int64_t c, e, nc, ne;
  };
  // Each zero taken off the coefficient adds one to the exponent, so 1200e-1 becomes 12e1. Zero
  // becomes 0e0 whatever its exponent was, and 7e-4 has nothing to take off.
  const Case cases[] = {{0, 7, 0, 0},     {0, -7, 0, 0},  {1200, -1, 12, 1}, {-1200, 3, -12, 5},
                        {-10, 0, -1, 1},  {7, -4, 7, -4}, {10, 0, 1, 1},     {INT64_MIN, 0, INT64_MIN / 1, 0}};
  for (const Case& k : cases) {
    const Scientific n = S::normalize(Scientific(k.c, k.e));
    if (k.c == INT64_MIN) {
      // -2^63 has no trailing decimal zero.
      expectFields(n, Integer(INT64_MIN), 0);
      continue;
    }
    expectFields(n, Integer(k.nc), k.ne);
  }
  // Many trailing zeros come off in few divisions, and the count is exact.
  expectFields(S::normalize(Scientific(Integer(7) * pow10(5000), -3)), Integer(7), 4997);
  expectFields(S::normalize(Scientific(-(big("123") * pow10(777)), 0)), Integer(-123), 777);
  // The exponent wraps instead of overflowing.
  expectFields(S::normalize(Scientific(100, INT64_MAX)), Integer(1), INT64_MIN + 1);
  // Construction keeps the fields.
  expectFields(S::scientific(1200, -1), Integer(1200), -1);
}

TEST(ScientificValue, EqualityOrderAndHashIgnoreTheRepresentation) {
  EXPECT_EQ(Scientific(1, 1), Scientific(10, 0));
  EXPECT_EQ(Scientific(10, 0), Scientific(100, -1));
  EXPECT_EQ(Scientific(0, 5), Scientific(0, -3));
  EXPECT_NE(Scientific(1, 0), Scientific(-1, 0));
  struct Case {
    std::int64_t c1, e1, c2, e2;
    Kern::Ordering o;
  };
  using O = Kern::Ordering;
  // Some pairs differ in size at once, others only in later digits: 123 against 123.4, with the
  // order reversed for the negatives. For 1e1000000000 against 999e-1000000000, bringing both to
  // one exponent would take a power of about two billion digits, so the order has to come from the
  // sizes. Near the top, 99e(INT64_MAX - 1) is 9.9e(INT64_MAX) and beats 1e(INT64_MAX), while
  // 9e(INT64_MAX - 1) does not.
  const Case cases[] = {{15, 0, 2, 1, O::LT},      {25, 0, 2, 1, O::GT},      {2, 1, 20, 0, O::EQ},
                        {-15, 0, -2, 1, O::GT},    {-1, 0, 0, 9, O::LT},      {0, 3, -5, -100, O::GT},
                        {1, 1000000000, 999, -1000000000, O::GT},            {123, 0, 1234, -1, O::LT},
                        {1234, -1, 123, 0, O::GT}, {-123, 0, -1234, -1, O::GT}, {5, INT64_MAX, 5, INT64_MIN, O::GT},
                        {99, INT64_MAX - 1, 1, INT64_MAX, O::GT}, {9, INT64_MAX - 1, 1, INT64_MAX, O::LT}};
  for (const Case& k : cases) {
    const Scientific a(k.c1, k.e1), b(k.c2, k.e2);
    // Each pair is also compared the other way round, so an answer that depends on argument order
    // fails.
    const O flipped = k.o == O::LT ? O::GT : k.o == O::GT ? O::LT : O::EQ;
    EXPECT_EQ(int(S::compare(a, b)), int(k.o)) << k.c1 << "e" << k.e1 << " " << k.c2 << "e" << k.e2;
    EXPECT_EQ(int(S::compare(b, a)), int(flipped)) << k.c1 << "e" << k.e1 << " " << k.c2 << "e" << k.e2;
  }
  EXPECT_TRUE(Scientific(1, 0) < Scientific(11, -1));
  EXPECT_TRUE(Scientific(10, -1) <= Scientific(1, 0));
  // Ties: max gives the second argument, min the first, unchanged.
  expectFields(S::max(Scientific(1, 1), Scientific(10, 0)), Integer(10), 0);
  expectFields(S::min(Scientific(1, 1), Scientific(10, 0)), Integer(1), 1);
  // Equal values must hash alike whatever their fields, or hashed containers would hold the same
  // number twice.
  EXPECT_EQ(Kern::hash(Scientific(1, 1)), Kern::hash(Scientific(10, 0)));
  EXPECT_EQ(Kern::hash(Scientific(1, 1)), Kern::hash(Scientific(100, -1)));
  EXPECT_EQ(Kern::hashWithSalt(9, Scientific(0, 4)), Kern::hashWithSalt(9, Scientific(0, -4)));
  // Unequal values are in general free to collide; this holds for this particular pair.
  EXPECT_NE(Kern::hash(Scientific(1, 1)), Kern::hash(Scientific(1, 2)));
  std::unordered_set<Scientific> set{Scientific(5, 0), Scientific(50, -1)};
  // 5e0 and 50e-1 are one key, so the second insertion adds nothing.
  EXPECT_EQ(set.size(), 1u);
  // The sign of the exponent does not decide: 150e-1 is the integer 15, 15e-1 is 1.5, and zero is
  // an integer at any exponent.
  for (auto [c, e, yes] : {std::tuple{150, -1, true}, {15, -1, false}, {0, -5, true}, {7, 3, true}}) {
    EXPECT_EQ(S::isInteger(Scientific(c, e)), yes) << c << " " << e;
    EXPECT_EQ(S::isFloating(Scientific(c, e)), !yes);
  }
}

// At the ends of the exponent range the normal form's exponent can leave 64
// bits (10e(2^63-1) is 1e2^63): order and equality stay exact there, for
// values made from fields and read from text alike.
TEST(ScientificValue, OrderIsExactAtTheEndsOfTheExponentRange) {
  using O = Kern::Ordering;
  constexpr std::int64_t hi = INT64_MAX, lo = INT64_MIN;
  // A wrapped normal form would go wrong here. 10e(INT64_MAX) is 1e(2^63), and wrapping that
  // exponent gives INT64_MIN, so the huge value would look equal to 1e(INT64_MIN) instead of
  // greater. 100e(INT64_MAX) against 1e(INT64_MIN + 1) is the same trap one step on. Zero still
  // equals zero across the whole range.
  const struct {
    Scientific a, b;
    O o;
  } cases[] = {
      {Scientific("1.0e9223372036854775808"), Scientific("1.0e-9223372036854775808"), O::GT},
      {Scientific("1.0e9223372036854775808"), Scientific(1, 0), O::GT},
      {Scientific("-1.0e9223372036854775808"), Scientific(-1, 0), O::LT},
      {Scientific("10e9223372036854775807"), Scientific("1e9223372036854775807"), O::GT},
      {Scientific(10, hi), Scientific(1, lo), O::GT},
      {Scientific(100, hi), Scientific(1, lo + 1), O::GT},
      {Scientific(-10, hi), Scientific(-1, lo), O::LT},
      {Scientific(10, hi), Scientific(100, hi - 1), O::EQ},
      {Scientific(1000, hi - 1), Scientific(10, hi), O::GT},
      {Scientific(1, lo), Scientific(1, lo + 1), O::LT},
      {Scientific(12345, lo), Scientific(1, lo + 4), O::GT},
      {Scientific("1e-9223372036854775808"), Scientific(10, lo), O::LT},
      {Scientific(0, hi), Scientific(0, lo), O::EQ},
      {Scientific(10, hi), Scientific(0, lo), O::GT},
  };
  for (const auto& c : cases) {
    const std::string what = KernTest::shown(c.a) + " " + KernTest::shown(c.b);
    const O flipped = c.o == O::LT ? O::GT : c.o == O::GT ? O::LT : O::EQ;
    EXPECT_EQ(int(S::compare(c.a, c.b)), int(c.o)) << what;
    EXPECT_EQ(int(S::compare(c.b, c.a)), int(flipped)) << what;
    // The operators are checked beside compare so that they cannot disagree with it at these
    // extremes.
    EXPECT_EQ(c.a == c.b, c.o == O::EQ) << what;
    EXPECT_EQ(c.a < c.b, c.o == O::LT) << what;
    EXPECT_EQ(c.a > c.b, c.o == O::GT) << what;
    // Hashes are compared only for equal pairs, since unequal values may share one.
    if (c.o == O::EQ) {
      EXPECT_EQ(Kern::hash(c.a), Kern::hash(c.b)) << what;
    }
  }
}

// A moved-from Scientific is zero, a value like any other.
TEST(ScientificValue, MovedFromIsZero) {
  Scientific x("-1.5e400"), y("2");
  {
    const Scientific z = std::move(x);
    EXPECT_EQ(z, Scientific("-1.5e400"));
  }
  // The source must be a usable zero after the move: it compares, hashes and adds like a freshly
  // made one.
  EXPECT_EQ(x, Scientific());
  EXPECT_EQ(Kern::hash(x), Kern::hash(Scientific()));
  EXPECT_EQ(x + y, y);
  // Here the source has already been moved from, so assigning from it hands over a zero and y
  // loses its 2.
  y = std::move(x);
  EXPECT_EQ(y, Scientific());
  x = Scientific("7");
  EXPECT_EQ(x * Scientific("2"), Scientific("14"));
}

TEST(ScientificValue, OrderAgreesWithExactRationals) {
  std::mt19937_64 g(8);
  // Coefficients near powers of ten, where digit counts change.
  const std::int64_t cs[] = {1, 9, 10, 11, 99, 100, 101, 999, 1000, 123, 1234, 12345, 999999999999999999};
  for (int i = 0; i < 4000; ++i) {
    // The factor of 1 to 3 varies the leading digit on one side only, and even three times the
    // largest entry fits in 64 bits. Exponents from -4 to 4 let different fields meet at the same
    // value, so ties occur too.
    const Scientific a(cs[g() % std::size(cs)] * ((g() & 1) ? 1 : -1) * std::int64_t(g() % 3 + 1),
                       std::int64_t(g() % 9) - 4);
    const Scientific b(cs[g() % std::size(cs)] * ((g() & 1) ? 1 : -1), std::int64_t(g() % 9) - 4);
    // Exact fractions give a reference that needs no digit counts or exponent shortcuts.
    const auto want = S::toRational(a) <=> S::toRational(b);
    const Kern::Ordering got = S::compare(a, b);
    EXPECT_EQ(int(got), int(want < 0 ? Kern::Ordering::LT : want > 0 ? Kern::Ordering::GT : Kern::Ordering::EQ))
        << KernTest::shown(a) << " " << KernTest::shown(b);
    EXPECT_EQ(a == b, want == 0);
  }
}

TEST(ScientificArithmetic, ExactAndNotNormalised) {
  // The sum takes the smaller exponent: 1e0 is rewritten as 100e-2 before 1e-2 is added, which
  // gives 101e-2.
  expectFields(Scientific(1, 0) + Scientific(1, -2), Integer(101), -2);
  expectFields(Scientific(1, 2) + Scientific(1, 0), Integer(101), 0);
  expectFields(Scientific(3, 1) - Scientific(4, 1), Integer(-1), 1);
  // A zero result keeps the common exponent instead of becoming 0e0.
  expectFields(Scientific(5, 3) - Scientific(5, 3), Integer(0), 3);
  // Coefficients multiply and exponents add, and the result stays 10e2 rather than being reduced
  // to 1e3.
  expectFields(Scientific(2, 3) * Scientific(5, -1), Integer(10), 2);
  expectFields(Scientific(0, 7) * Scientific(9, 2), Integer(0), 9);
  expectFields(-Scientific(7, -2), Integer(-7), -2);
  expectFields(S::abs(Scientific(-7, -2)), Integer(7), -2);
  // The signum results drop the exponent of the argument, here 9, and carry exponent 0.
  expectFields(S::signum(Scientific(0, 9)), Integer(0), 0);
  expectFields(S::signum(Scientific(123, -50)), Integer(1), 0);
  expectFields(S::signum(Scientific(-700, 5)), Integer(-1), 0);
  expectFields(S::fromInteger(4200), Integer(4200), 0);
  // The exponent sum wraps.
  expectFields(Scientific(1, INT64_MAX) * Scientific(1, 1), Integer(1), INT64_MIN);
}

TEST(ScientificArithmetic, ScalingIsBoundedByTheOperands) {
  // A gap of a million digits between two one-digit numbers is refused.
  const std::string msg = KernTest::errorText([] { (void)(Scientific(1, -1000000) + Scientific(1, 0)); });
  EXPECT_NE(msg.find("Data.Scientific.+: scaling by 10^1000000 is beyond the limit"), std::string::npos) << msg;
  // The gap between these exponents is 2^64 - 1, which no signed 64-bit difference can hold; it
  // still has to be refused.
  EXPECT_NE(KernTest::errorText([] { (void)(Scientific(1, INT64_MAX) - Scientific(1, INT64_MIN)); }), "");
  // Up to the limit results are exact.
  const Scientific near = Scientific(1, 0) + Scientific(1, -S::scaleLimit);
  expectFields(near, pow10(S::scaleLimit) + Integer(1), -S::scaleLimit);
  // A coefficient as long as the gap makes the gap allowed.
  const Integer longC = pow10(200000) + Integer(3);
  // The first coefficient has 200001 digits, which is enough to permit a gap of 250000, where the
  // one-digit operands above were refused a gap of a million.
  expectFields(Scientific(longC, -250000) + Scientific(2, 0), longC + Integer(2) * pow10(250000), -250000);
  // Zero needs no power at all, whatever the gap.
  expectFields(Scientific(0, INT64_MAX) + Scientific(4, INT64_MIN), Integer(4), INT64_MIN);
}

}  // namespace

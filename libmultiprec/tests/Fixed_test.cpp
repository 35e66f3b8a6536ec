/*
 * Checks fixed-point numbers held as an integer count of their smallest step: writing and reading
 * text, arithmetic, rounding to integers, changing resolution and hashing. Many cases build a
 * value straight from its raw count with ps and compare it with another raw count, so an error of
 * a single last digit shows. Negative values matter here because flooring and truncation differ
 * only for them. The reading test feeds the two text forms back to readMaybe, so it relies on the
 * output that the first test pins.
 */
#include <random>
#include <sstream>

#include <Kern/Num/Fixed.hpp>
#include <Kern/Num/Fixed/Read.hpp>

#include "ArithCheck.hpp"
#include "IntegerModel.hpp"
#include "KernTest.hpp"

using Kern::Num::Centi;
using Kern::Num::Fixed;
using Kern::Num::Integer;
using Kern::Num::Pico;
using Kern::Num::ratio;
using Kern::Num::Rational;
using Kern::Num::Uni;
using model::I;

namespace {
// n is a count of 10^-12 steps, not a whole number: ps(1500000000000) is 1.5, while Pico(10) is
// ten.
Pico ps(long n) { return Pico::MkFixed(Integer(n)); }
std::string chopped(const Pico& x) { return KernTest::utf8(Kern::Num::showFixed(true, x)); }
}  // namespace

TEST(Fixed, TextForms) {
  struct Case {
    Pico x;
    const char* full;
    const char* chop;
  } cases[] = {
      {Pico::MkFixed(Integer(5500000000000)), "5.500000000000", "5.5"},
      {Pico(10), "10.000000000000", "10"},
      {ps(1), "0.000000000001", "0.000000000001"},
      {ps(-250000000000), "-0.250000000000", "-0.25"},
      {Pico(), "0.000000000000", "0"},
      {Pico::MkFixed(I("1000000000000000000000000000000000000")), "1000000000000000000000000.000000000000",
       "1000000000000000000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KernTest::shown(c.x), c.full);
    EXPECT_EQ(chopped(c.x), c.chop);
  }
  // A negative number is put in parentheses at precedence 7 but not at 6, the level of binary
  // minus.
  EXPECT_EQ(KernTest::showAt(7, ps(-1)), "(-0.000000000001)");
  EXPECT_EQ(KernTest::showAt(6, ps(-1)), "-0.000000000001");
  EXPECT_EQ(KernTest::shown(Uni(5)), "5.0");
  EXPECT_EQ(KernTest::shown(Centi::MkFixed(Integer(125))), "1.25");
  EXPECT_EQ(KernTest::shown(Fixed<3>::MkFixed(Integer(1))), "0.4");  // a third, in one decimal rounded up
  std::ostringstream os;
  // The whole part of -0.05 is zero, so the minus sign cannot be taken from the digits before the
  // point.
  os << Centi::MkFixed(Integer(-5));
  EXPECT_EQ(os.str(), "-0.05");
}

TEST(Fixed, ArithmeticRoundsOnceTowardNegativeInfinity) {
  // The exact product is -10^-24, far less than one step. Flooring moves it down to a whole step
  // below zero, while the positive twin on the next line falls to 0.
  EXPECT_EQ(ps(-1) * ps(1), ps(-1));
  EXPECT_EQ(ps(1) * ps(1), ps(0));
  EXPECT_EQ(Pico(1) / Pico(3), ps(333333333333));
  EXPECT_EQ(Pico(-1) / Pico(3), ps(-333333333334));
  EXPECT_EQ(Kern::Num::fixedRecip(Pico(3)), ps(333333333333));
  EXPECT_EQ(ps(1500000000000) * ps(1500000000000), ps(2250000000000));
  // This is half a step below zero, and flooring makes it -1; half a step above zero becomes 0.
  EXPECT_EQ(Pico::fromRational(ratio(Integer(-1), Integer(2000000000000))), ps(-1));
  EXPECT_EQ(Pico::fromRational(ratio(Integer(1), Integer(2000000000000))), ps(0));
  // The sign comes back as the number 1, whose raw count is 10^12, not as a raw count of 1.
  EXPECT_EQ(Kern::Num::fixedSignum(ps(3)), Pico(1));
  EXPECT_EQ(Kern::Num::fixedSignum(Pico::fromInteger(I("-1000000000000000000000000000000"))), Pico(-1));
  EXPECT_EQ(Kern::Num::fixedAbs(ps(-7)), ps(7));
  EXPECT_EQ(ps(1500000000000).toRational(), ratio(Integer(3), Integer(2)));
  // Products beyond one word stay exact.
  Pico big = Pico::fromInteger(I("10000000000"));
  EXPECT_EQ((big * big).raw(), I("100000000000000000000000000000000"));
  using K = Kern::ArithException::Kind;
  support::expectArith([] { (void)(Pico(1) / Pico()); }, K::DivideByZero);
  support::expectArith([] { (void)Kern::Num::fixedRecip(Pico()); }, K::DivideByZero);
}

TEST(Fixed, RoundingToIntegers) {
  struct Case {
    // Ties in round go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    long raw, floor, ceiling, truncate, round;
  } cases[] = {
      {-1500000000000, -2, -1, -1, -2}, {2500000000000, 2, 3, 2, 2}, {3500000000000, 3, 4, 3, 4},
      {-2500000000000, -3, -2, -2, -2}, {1, 0, 1, 0, 0},             {-1, -1, 0, 0, 0},
      {4000000000000, 4, 4, 4, 4},
  };
  for (const Case& c : cases) {
    Pico x = ps(c.raw);
    EXPECT_EQ(Kern::Num::fixedFloor(x), Integer(c.floor)) << c.raw;
    EXPECT_EQ(Kern::Num::fixedCeiling(x), Integer(c.ceiling)) << c.raw;
    EXPECT_EQ(Kern::Num::fixedTruncate(x), Integer(c.truncate)) << c.raw;
    EXPECT_EQ(Kern::Num::fixedRound(x), Integer(c.round)) << c.raw;
    EXPECT_EQ(Kern::Num::fixedRound(x), Kern::Num::rationalRound(x.toRational())) << c.raw;
  }
  // The whole part is cut toward zero and the rest keeps the sign: -1.5 splits into -1 and -0.5.
  auto [i, r] = Kern::Num::fixedProperFraction(ps(-1500000000000));
  EXPECT_EQ(i, Integer(-1));
  EXPECT_EQ(r, ps(-500000000000));
  // The quotient is floored, so the remainder takes the divisor's sign: -7 / 2.5 is -2.8, which
  // gives -3, and -7 + 7.5 leaves 0.5.
  auto [q, m] = Kern::Num::fixedDivModPrime(Pico(-7), ps(2500000000000));
  EXPECT_EQ(q, Integer(-3));
  EXPECT_EQ(m, ps(500000000000));
  EXPECT_EQ(Kern::Num::fixedDivPrime(Pico(7), ps(2500000000000)), Integer(2));
  EXPECT_EQ(Kern::Num::fixedModPrime(Pico(7), ps(2500000000000)), ps(2000000000000));
}

TEST(Fixed, ConversionsBetweenResolutionsAndDoubles) {
  using Kern::Num::E14;
  using Kern::Num::E16;
  Pico x = ps(-1);
  EXPECT_EQ(Kern::Num::fixedConvert<E14>(x).raw(), Integer(-100));
  EXPECT_EQ(Kern::Num::fixedConvert<E16>(x).raw(), Integer(-10000));
  EXPECT_EQ(Kern::Num::fixedConvert<Kern::Num::E2>(x), Centi::MkFixed(Integer(-1)));  // floored
  // 50 hundredths are 1.5 thirds, floored to 1.
  EXPECT_EQ(Kern::Num::fixedConvert<3>(Centi::MkFixed(Integer(50))), Fixed<3>::MkFixed(Integer(1)));
  // A binary 0.3 lies just below 0.3.
  EXPECT_EQ(Kern::Num::fixedFromDouble<Kern::Num::E12>(0.3), ps(299999999999));
  EXPECT_EQ(Kern::Num::fixedToDouble(ps(1500000000000)), 1.5);
}

TEST(Fixed, ReadingTakesTheFractionToTheResolution) {
  struct Case {
    const char* text;
    // An empty raw marks a text that must be refused. Digits past the twelfth place are cut toward
    // zero: -0.0000000000019 reads as -1, where flooring would give -2.
    std::optional<long> raw;
  } cases[] = {
      {"1.5", 1500000000000},
      {"0.0000000000019", 1},
      {"-0.0000000000019", -1},
      {"(-2)", -2000000000000},
      {" 7", 7000000000000},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"1.5s", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<Pico> got = Kern::readMaybe<Pico>(std::string_view(c.text));
    if (c.raw)
      EXPECT_EQ(got, ps(*c.raw)) << c.text;
    else
      EXPECT_EQ(got, std::nullopt) << c.text;
  }
  EXPECT_EQ(Kern::readMaybe<Centi>(std::string_view("1.259")), Centi::MkFixed(Integer(125)));
  EXPECT_EQ(Kern::readMaybe<Uni>(std::string_view("5.9")), Uni(5));
  // Every text written reads back.
  std::mt19937_64 g(3);
  for (int i = 0; i < 300; ++i) {
    Pico v = Pico::MkFixed(model::fromZ(model::randomZ(g, 1 + i % 2)));
    EXPECT_EQ(Kern::readMaybe<Pico>(std::string_view(KernTest::shown(v))), v);
    EXPECT_EQ(Kern::readMaybe<Pico>(std::string_view(chopped(v))), v);
  }
}

TEST(Fixed, HashIsTheRawCount) {
  EXPECT_EQ(Kern::hash(ps(125)), Kern::hash(Integer(125)));
  // Equal counts hash alike across resolutions, although 125 steps are 1.25 in Centi and far less
  // in Pico.
  EXPECT_EQ(Kern::hash(ps(125)), Kern::hash(Centi::MkFixed(Integer(125))));
  EXPECT_EQ(std::hash<Pico>{}(Pico(1)), std::hash<Integer>{}(Integer(1000000000000)));
}

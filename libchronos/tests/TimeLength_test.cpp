/*
 * Checks lengths of time held as a whole number of picoseconds of unlimited size, for both
 * DiffTime and NominalDiffTime. Expected values are mostly written as raw picosecond counts, so
 * text, arithmetic, rounding and enumeration are each compared with the exact stored number.
 * Results that fall between two picoseconds are the main concern: arithmetic rounds them down,
 * while reading cuts off the extra digits.
 */
#include <ranges>

#include <Data/Time/Clock.hpp>
#include <Data/Time/Clock/Read.hpp>

#include "KernTest.hpp"

using namespace Data::Time;
using Kern::Num::Integer;
using Kern::Num::ratio;

static_assert(std::ranges::forward_range<Enumeration<DiffTime>>);
// The two kinds of length must not mix by accident; changing one into the other takes a named call
// such as toNominalDiffTime.
static_assert(!std::is_convertible_v<DiffTime, NominalDiffTime>);

namespace {
// Gives the exact stored count, whereas DiffTime(n) means n whole seconds: ps(1500000000000) is
// 1.5 s.
DiffTime ps(std::int64_t n) { return DiffTime::fromPicoseconds(Integer(n)); }
}  // namespace

// Trailing zeros of the fraction are dropped, and the point too when nothing follows it. The last
// row, 2 to the 70th seconds, is beyond 64 bits, so it would expose a narrower integer anywhere on
// the way.
TEST(TimeLength, TextForms) {
  struct Case {
    DiffTime x;
    const char* text;
  } cases[] = {{DiffTime(), "0s"},
               {ps(1500000000000), "1.5s"},
               {ps(1), "0.000000000001s"},
               {ps(-250000000000), "-0.25s"},
               {DiffTime(86400), "86400s"},
               {ps(1000000000001), "1.000000000001s"},
               {ps(1100000000000), "1.1s"},
               {ps(-1), "-0.000000000001s"},
               {DiffTime(Kern::Num::integerShiftL(Integer(1), 70)), "1180591620717411303424s"}};
  for (const Case& c : cases) {
    EXPECT_EQ(KernTest::shown(c.x), c.text);
    // Negative lengths get no parentheses even at precedence 11.
    EXPECT_EQ(KernTest::showAt(11, c.x), c.text);
    EXPECT_EQ(Kern::readMaybe<DiffTime>(std::string_view(c.text)), c.x) << c.text;
  }
  EXPECT_EQ(KernTest::shown(std::vector<DiffTime>{DiffTime(1), DiffTime(-2)}), "[1s,-2s]");
  EXPECT_EQ(KernTest::shown(nominalDay()), "86400s");
}

TEST(TimeLength, Reading) {
  struct Case {
    const char* text;
    // Empty when the text must not read. Digits past the twelfth are dropped, so 1.9 ps reads as
    // 1. The number may be in parentheses, but the s must follow it directly and appear once.
    std::optional<std::int64_t> ps;
  } cases[] = {{"1.5s", 1500000000000}, {"0.0000000000019s", 1}, {" 2s", 2000000000000}, {"(-3)s", -3000000000000},
               {"1.5 s", std::nullopt}, {"1.5", std::nullopt},    {"1.5ss", std::nullopt}, {"s", std::nullopt}};
  for (const Case& c : cases) {
    std::optional<NominalDiffTime> got = Kern::readMaybe<NominalDiffTime>(std::string_view(c.text));
    if (c.ps)
      EXPECT_EQ(got, NominalDiffTime::fromPicoseconds(Integer(*c.ps))) << c.text;
    else
      EXPECT_EQ(got, std::nullopt) << c.text;
  }
  EXPECT_EQ(Kern::readMaybe<std::vector<DiffTime>>(std::string_view("[1s,-2s]")),
            (std::vector<DiffTime>{DiffTime(1), DiffTime(-2)}));
}

TEST(TimeLength, ArithmeticRoundsTowardNegativeInfinity) {
  // The exact product is a tiny negative fraction of a picosecond, and rounding down makes it -1;
  // the positive one below becomes 0.
  EXPECT_EQ(ps(-1) * ps(1), ps(-1));
  EXPECT_EQ(ps(1) * ps(1), ps(0));
  EXPECT_EQ(DiffTime(1) / DiffTime(3), ps(333333333333));
  // One third of a second ends in an endless row of 3s, so the negative quotient goes down to
  // ...334 while the positive one stays at ...333.
  EXPECT_EQ(DiffTime(-1) / DiffTime(3), ps(-333333333334));
  EXPECT_EQ(ps(1500000000000) * ps(1500000000000), ps(2250000000000));
  EXPECT_EQ(recip(DiffTime(3)), ps(333333333333));
  // Half a picosecond below zero rounds down to -1, not to 0.
  EXPECT_EQ(DiffTime::fromRational(ratio(Integer(-1), Integer(2000000000000))), ps(-1));
  EXPECT_EQ(DiffTime::fromRational(ratio(Integer(1), Integer(2000000000000))), ps(0));
  // The double nearest to 0.3 is slightly less than 0.3, so rounding down loses a whole
  // picosecond.
  EXPECT_EQ(DiffTime::fromDouble(0.3), ps(299999999999));
  // The sign comes back as a length of one second, not as one picosecond.
  EXPECT_EQ(signum(ps(3)), DiffTime(1));
  EXPECT_EQ(signum(DiffTime(-Kern::Num::integerShiftL(Integer(1), 100))), DiffTime(-1));
  EXPECT_EQ(signum(DiffTime()), DiffTime());
  EXPECT_EQ(abs(ps(-5)), ps(5));
  EXPECT_EQ(ps(1500000000000).toRational(), ratio(Integer(3), Integer(2)));
  EXPECT_EQ(KernTest::errorText([] { (void)(DiffTime(1) / DiffTime()); }), "divide by zero");
  EXPECT_EQ(KernTest::errorText([] { (void)recip(DiffTime()); }), "divide by zero");
  EXPECT_EQ(secondsToNominalDiffTime(Kern::Num::Pico(2)), NominalDiffTime(2));
  EXPECT_EQ(nominalDiffTimeToSeconds(nominalDay()), Kern::Num::Pico(86400));
  EXPECT_EQ(diffTimeToPicoseconds(secondsToDiffTime(Integer(2))), Integer(2000000000000));
  EXPECT_EQ(toNominalDiffTime(ps(7)).picoseconds(), Integer(7));
  EXPECT_EQ(toDiffTime(nominalDay()), DiffTime(86400));
}

TEST(TimeLength, RoundingAndEnumeration) {
  // round takes halves to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. truncate
  // and floor differ only for negative lengths, as with -1.5 giving -1 and -2.
  struct Case {
    std::int64_t ps, truncate, floor, ceiling, round;
  } cases[] = {{-1500000000000, -1, -2, -1, -2}, {2500000000000, 2, 2, 3, 2}, {3500000000000, 3, 3, 4, 4},
               {-2500000000000, -2, -3, -2, -2}, {1, 0, 0, 1, 0}};
  for (const Case& c : cases) {
    DiffTime x = ps(c.ps);
    EXPECT_EQ(truncate(x), Integer(c.truncate)) << c.ps;
    EXPECT_EQ(floor(x), Integer(c.floor)) << c.ps;
    EXPECT_EQ(ceiling(x), Integer(c.ceiling)) << c.ps;
    EXPECT_EQ(round(x), Integer(c.round)) << c.ps;
  }
  // The whole part is cut toward zero and the rest keeps the sign, so the two add up again: -1 s
  // and -0.5 s.
  EXPECT_EQ(properFraction(ps(-1500000000000)), std::pair(Integer(-1), ps(-500000000000)));
  // Enumeration goes by picoseconds, not seconds, so the successor of 1 s is one picosecond later.
  EXPECT_EQ(succ(DiffTime(1)), ps(1000000000001));
  EXPECT_EQ(toEnum<DiffTime>(5), ps(5));
  EXPECT_EQ(fromEnum(DiffTime(1)), 1000000000000);
  EXPECT_EQ(enumFromThenTo(ps(0), ps(2), ps(5)).toVector(), (std::vector<DiffTime>{ps(0), ps(2), ps(4)}));
  // The divisor comes first: 7.5 s holds 2 s three times and leaves 1.5 s.
  auto [q, r] = quotRemBy(DiffTime(2), ps(7500000000000));
  EXPECT_EQ(q, Integer(3));
  EXPECT_EQ(r, ps(1500000000000));
  // The seconds as a reduced fraction: 5 ps is 1/200000000000 s.
  EXPECT_EQ(Kern::hash(ps(5)), Kern::hashWithSalt(Kern::hash(Integer(1)), Integer(200000000000)));
}

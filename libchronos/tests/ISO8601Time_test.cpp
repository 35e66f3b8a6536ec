// The ISO 8601 time-of-day forms over their fields, and the rounding and
// 24:00 rules they rest on.
#include <Data/Time/Format/ISO8601.hpp>

#include <gtest/gtest.h>

#include "FormatTest.hpp"
#include "KernTest.hpp"

using namespace Data::Time::Format;
using FormatTest::shown;
using KernTest::utf8;

namespace {

// Picoseconds in one second, the scale of the raw second field.
const std::int64_t S = 1000000000000;

// Builds the fields unchecked, so tests can form a negative hour or a second such as 60.5. The sum
// is made in Integer, with pico added to the whole seconds.
Hms hms(std::int64_t h, std::int64_t m, std::int64_t s, std::int64_t pico = 0) {
  return Hms{h, m, Pico::MkFixed(Integer(s) * Integer(S) + Integer(pico))};
}

// Flattens the result to hour:minute:picoseconds, or "absent" for a failed parse. The raw count
// keeps a difference of one picosecond visible.
std::string read(const Format<Hms>& f, const char32_t* s) {
  auto r = formatParseM(f, s);
  if (r.isLeft()) return "absent";
  const Hms& t = r.fromRight();
  return std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + Kern::Num::integerToString(t.second.raw());
}

// Writes the expected value in the layout of read, so the two must change together: at(12, 0, 5)
// gives 12:0:5000000000000.
std::string at(std::int64_t h, std::int64_t m, std::int64_t s, std::int64_t pico = 0) {
  return std::to_string(h) + ":" + std::to_string(m) + ":" + Kern::Num::integerToString(Integer(s) * Integer(S) + Integer(pico));
}

}  // namespace

TEST(ISO8601Time, RoundingAndTheEndOfTheDay) {
  using Kern::Num::Rational;
  // Takes n/d in picoseconds and passes it on as seconds, n / (d * S).
  auto ps = [](std::int64_t n, std::int64_t d) { return fromRationalRoundPicos(Rational::ratio(Integer(n), Integer(d) * Integer(S))); };
  // Ties go to the even neighbour: 1/2 becomes 0 and 3/2 becomes 2.
  EXPECT_EQ(ps(1, 2), Integer(0));
  EXPECT_EQ(ps(3, 2), Integer(2));
  // 0.9999999999996 s is 999999999999.6 ps, which rounds up to a full second. The reading of
  // truncated fractions further down rests on this.
  EXPECT_EQ(fromRationalRoundPicos(Rational::ratio(Integer(std::int64_t(9999999999996)), Integer(std::int64_t(10000000000000)))),
            Integer(S));
  // Hour 24 is valid as the exact end of the day, so one picosecond or one minute more fails.
  EXPECT_TRUE(isoMakeHmsValid(24, 0, Pico(0)));
  EXPECT_FALSE(isoMakeHmsValid(24, 0, Pico::MkFixed(Integer(1))));
  EXPECT_FALSE(isoMakeHmsValid(24, 1, Pico(0)));
  // Seconds may pass 60 to leave room for a leap second. Minutes have no such allowance.
  EXPECT_TRUE(isoMakeHmsValid(23, 59, Pico::MkFixed(Integer(60 * S + S / 2))));
  EXPECT_FALSE(isoMakeHmsValid(23, 60, Pico(0)));
}

TEST(ISO8601Time, HoursMinutesSeconds) {
  const auto f = timeOfDayParts(FormatExtension::ExtendedFormat);
  EXPECT_EQ(shown(f, hms(0, 0, 0)), "00:00:00");
  EXPECT_EQ(shown(f, hms(12, 0, 5)), "12:00:05");
  EXPECT_EQ(shown(f, hms(13, 5, 7, S / 4)), "13:05:07.25");
  EXPECT_EQ(shown(timeOfDayParts(FormatExtension::BasicFormat), hms(13, 5, 7, S / 4)), "130507.25");
  EXPECT_EQ(shown(f, hms(1, 2, 3, 1)), "01:02:03.000000000001");
  EXPECT_EQ(shown(f, hms(-1, 0, 0)), "<declined>");
  EXPECT_EQ(read(f, U"23:59:60.5"), at(23, 59, 60, S / 2));
  EXPECT_EQ(read(f, U"24:00:00"), at(24, 0, 0));
  // These cover values past 24:00:00, fields out of range, a mark without digits, fields of one
  // digit, and the basic form given to the extended reader.
  for (auto bad : {U"24:00:01", U"24:01:00", U"12:60:00", U"12:00:61", U"25:00:00", U"12:00:00.", U"12:00:5",
                   U"12:0:05", U"120005"})
    EXPECT_EQ(read(f, bad), "absent") << utf8(bad);
  EXPECT_EQ(read(f, U"12:00:00,5"), at(12, 0, 0, S / 2));
  EXPECT_EQ(read(f, U"12:00:05.000000000000"), at(12, 0, 5));
  EXPECT_EQ(read(timeOfDayParts(FormatExtension::BasicFormat), U"120005"), at(12, 0, 5));
}

TEST(ISO8601Time, FractionalMinutesAndHours) {
  const auto hm = hourMinuteParts(FormatExtension::ExtendedFormat);
  // 7.25 s / 60 = 0.1208333... min, cut after 14 decimals.
  EXPECT_EQ(shown(hm, hms(13, 5, 7, S / 4)), "13:05.12083333333333");
  EXPECT_EQ(shown(hourMinuteParts(FormatExtension::BasicFormat), hms(13, 5, 7, S / 4)), "1305.12083333333333");
  EXPECT_EQ(shown(hm, hms(9, 30, 0)), "09:30");
  // 1/60 is cut, not rounded, so the last digit stays 6. Reading gives 0.9999999999996 s, which
  // rounds back to exactly 1 s.
  EXPECT_EQ(shown(hm, hms(0, 0, 1)), "00:00.01666666666666");
  EXPECT_EQ(read(hm, U"00:00.01666666666666"), at(0, 0, 1));
  EXPECT_EQ(read(hm, U"24:00"), at(24, 0, 0));
  // The minute field is added to the hour before any range check: 23 * 60 + 60 = 1440 min, exactly
  // 24:00. In the same way 99.5 min becomes 1:39:30.
  EXPECT_EQ(read(hm, U"23:60"), at(24, 0, 0));
  EXPECT_EQ(read(hm, U"12:60"), at(13, 0, 0));
  EXPECT_EQ(read(hm, U"00:99.5"), at(1, 39, 30));
  EXPECT_EQ(read(hm, U"12:30,25"), at(12, 30, 15));
  EXPECT_EQ(read(hm, U"24:00.5"), "absent");
  EXPECT_EQ(read(hm, U"25:00"), "absent");
  // A leap second doesn't survive this form: 60.5 s is 1.00833... min, so it runs into minute 1
  // and reads back as 12:01:00.5.
  EXPECT_EQ(shown(hm, hms(12, 0, 60, S / 2)), "12:01.00833333333333");
  EXPECT_EQ(read(hm, U"12:01.00833333333333"), at(12, 1, 0, S / 2));
  // At the end of the day the same carry passes 24:00, so the text that was shown can't be read
  // back.
  EXPECT_EQ(shown(hm, hms(23, 59, 60, S / 2)), "24:00.00833333333333");
  EXPECT_EQ(read(hm, U"24:00.00833333333333"), "absent");

  const auto& h = hourParts();
  // 5 min 7.25 s is 307.25 s, and 307.25 / 3600 = 0.0853472222... h, cut after 16 decimals.
  EXPECT_EQ(shown(h, hms(13, 5, 7, S / 4)), "13.0853472222222222");
  EXPECT_EQ(shown(h, hms(9, 30, 0)), "09.5");
  EXPECT_EQ(shown(h, hms(0, 0, 0)), "00");
  EXPECT_EQ(shown(h, hms(24, 0, 0)), "24");
  EXPECT_EQ(shown(h, hms(0, 0, 1)), "00.0002777777777777");
  EXPECT_EQ(read(h, U"00.0002777777777777"), at(0, 0, 1));
  EXPECT_EQ(read(h, U"24"), at(24, 0, 0));
  EXPECT_EQ(read(h, U"24.5"), "absent");
  EXPECT_EQ(read(h, U"12.5"), at(12, 30, 0));
  EXPECT_EQ(read(h, U"12,5"), at(12, 30, 0));
  EXPECT_EQ(shown(h, hms(23, 59, 60, S / 2)), "24.0001388888888888");
  EXPECT_EQ(read(h, U"24.0001388888888888"), "absent");
}

// The cut decimals are just fine enough. One unit of the 14th decimal of a minute is 0.6 ps, and a
// whole picosecond count loses at most two thirds of it, 0.4 ps. The 16th decimal of an hour is
// 0.36 ps. Both losses stay under half a picosecond, so rounding restores the value.
TEST(ISO8601Time, EveryShownTimeReadsBack) {
  // Times across the day with picosecond fractions: every form reads back
  // exactly what it showed.
  std::uint64_t seed = 12345;
  // A linear congruential step. Unsigned overflow wraps modulo 2^64 by definition, and the shift
  // drops the low bits, which repeat soonest in such a generator.
  auto next = [&] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return seed >> 11;
  };
  const Format<Hms> forms[] = {timeOfDayParts(FormatExtension::ExtendedFormat),
                               timeOfDayParts(FormatExtension::BasicFormat),
                               hourMinuteParts(FormatExtension::ExtendedFormat),
                               hourMinuteParts(FormatExtension::BasicFormat), hourParts()};
  for (int i = 0; i < 300; ++i) {
    // Seconds stay below 60 because a leap second would not return unchanged from the forms with
    // fractional minutes or hours.
    const Hms t = hms(std::int64_t(next() % 24), std::int64_t(next() % 60), std::int64_t(next() % 60),
                      std::int64_t(next() % std::uint64_t(S)));
    for (const auto& f : forms) {
      const String text = formatShow(f, t);
      auto back = formatParseM(f, text);
      // Stops the test on a failed parse, since the next line takes the right side.
      ASSERT_TRUE(back.isRight()) << utf8(text);
      EXPECT_EQ(back.fromRight(), t) << utf8(text);
    }
  }
}

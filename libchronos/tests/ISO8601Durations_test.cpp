// The ISO 8601 offset form and the duration forms over their numbers.
#include <Data/Time/Format/ISO8601.hpp>

#include <gtest/gtest.h>

#include "FormatTest.hpp"
#include "KernTest.hpp"

using namespace Data::Time::Format;
using FormatTest::shown;
using KernTest::utf8;

namespace {

// Picoseconds in one second, so 90061 * S + S / 2 is 90061.5 s. The largest product here, (10 *
// 86400 + 9000) * S, is about 8.7e17 and fits in 64 bits.
const std::int64_t S = 1000000000000;

// Sets the offset and the summer flag and leaves timeZoneName at its default, since the offset
// form shows minutes alone.
TimeZone zone(std::int64_t m) {
  TimeZone z;
  z.timeZoneMinutes = m;
  z.timeZoneSummerOnly = false;
  return z;
}

// Turns a failed parse into nullopt, so accepted and refused texts are compared the same way. The
// left case returns first because fromRight needs a successful parse. A successful read must also
// leave the name empty, as an offset text carries none.
std::optional<std::int64_t> offsetRead(FormatExtension fe, const char32_t* s) {
  auto r = formatParseM(timeOffsetFormat(fe), s);
  if (r.isLeft()) return std::nullopt;
  EXPECT_TRUE(r.fromRight().timeZoneName.empty());
  return r.fromRight().timeZoneMinutes;
}

// Months stay apart from the smaller unit in both pairs because a month has no fixed length: 14
// months and 10 days never merge into one number.
MonthsPicos mp(std::int64_t months, std::int64_t picos) { return {Integer(months), Integer(picos)}; }
MonthsDays md(std::int64_t months, std::int64_t days) { return {Integer(months), Integer(days)}; }

}  // namespace

TEST(ISO8601Offsets, RenderAndRead) {
  const auto ext = FormatExtension::ExtendedFormat, basic = FormatExtension::BasicFormat;
  EXPECT_EQ(shown(timeOffsetFormat(ext), zone(0)), "+00:00");
  EXPECT_EQ(shown(timeOffsetFormat(basic), zone(0)), "+0000");
  // The sign is split off before the division: 330 = 5 * 60 + 30, giving -05:30 and not a floored
  // -06:30.
  EXPECT_EQ(shown(timeOffsetFormat(ext), zone(-330)), "-05:30");
  // Two digits are the least width of the hour, not a limit: 6000 / 60 = 100 hours.
  EXPECT_EQ(shown(timeOffsetFormat(ext), zone(6000)), "+100:00");
  EXPECT_EQ(shown(timeOffsetFormat(ext), zone(375)), "+06:15");
  EXPECT_EQ(offsetRead(ext, U"+05:30"), 330);
  EXPECT_EQ(offsetRead(ext, U"+05"), 300);
  EXPECT_EQ(offsetRead(basic, U"+0530"), 330);
  EXPECT_EQ(offsetRead(basic, U"+05"), 300);
  // The extensions don't mix on reading: the basic form has no place for the colon.
  EXPECT_EQ(offsetRead(basic, U"+05:30"), std::nullopt);
  EXPECT_EQ(offsetRead(ext, U"05:30"), std::nullopt);
  EXPECT_EQ(offsetRead(ext, U"Z"), std::nullopt);
  EXPECT_EQ(offsetRead(ext, U"-00:00"), 0);
  // Minutes aren't held below 60 on reading: 5 * 60 + 75 = 375, which is shown as +06:15 above.
  // Hours are just as free, so +99 gives 99 * 60 = 5940.
  EXPECT_EQ(offsetRead(ext, U"+05:75"), 375);
  EXPECT_EQ(offsetRead(ext, U"+99"), 5940);
  EXPECT_EQ(offsetRead(ext, U"-08:00"), -480);
}

TEST(ISO8601Durations, DesignatorForms) {
  const auto& days = durationDaysParts();
  EXPECT_EQ(shown(days, md(14, 10)), "P1Y2M10D");
  EXPECT_EQ(shown(days, md(12, 0)), "P1Y");
  // Showing uses no weeks, though reading takes them: 14 days stay P14D, while P1W below reads as
  // 7 days.
  EXPECT_EQ(shown(days, md(0, 14)), "P14D");
  // Zero parts are left out, so an empty duration needs 0D to avoid a bare P. The reader still
  // takes the bare P as zero.
  EXPECT_EQ(shown(days, md(0, 0)), "P0D");
  EXPECT_EQ(shown(days, md(-1, 0)), "<declined>");
  EXPECT_EQ(shown(days, md(0, -1)), "<declined>");
  for (auto zero : {U"P0D", U"P", U"P0Y0M0W0D"}) EXPECT_EQ(formatParseM(days, zero).fromRight(), md(0, 0)) << utf8(zero);
  EXPECT_EQ(formatParseM(days, U"P1W").fromRight(), md(0, 7));
  EXPECT_EQ(formatParseM(days, U"P1Y2M10D").fromRight(), md(14, 10));
  EXPECT_TRUE(formatParseM(days, U"PT").isLeft());
  // Designators must come in falling order of size, so days before months is refused.
  EXPECT_TRUE(formatParseM(days, U"P1D2M").isLeft());
  EXPECT_TRUE(formatParseM(days, U"P-1D").isLeft());

  const auto& time = durationTimeParts();
  // 90061.5 s = 86400 + 3600 + 60 + 1.5, one of each unit. The T appears just when a time part
  // follows.
  EXPECT_EQ(shown(time, mp(0, 90061 * S + S / 2)), "P1DT1H1M1.5S");
  EXPECT_EQ(shown(time, mp(1, 3600 * S)), "P1MT1H");
  EXPECT_EQ(shown(time, mp(0, S / 4)), "PT0.25S");
  EXPECT_EQ(shown(time, mp(14, 10 * 86400 * S)), "P1Y2M10D");
  EXPECT_EQ(shown(time, mp(0, 0)), "P0D");
  EXPECT_EQ(shown(time, mp(0, -S)), "<declined>");
  // The value holds picoseconds, not the units it was written in, so 36 hours come back as P1DT12H
  // and the text isn't preserved.
  EXPECT_EQ(formatParseM(time, U"PT36H").fromRight(), mp(0, 36 * 3600 * S));
  EXPECT_EQ(shown(time, mp(0, 36 * 3600 * S)), "P1DT12H");
  EXPECT_EQ(formatParseM(time, U"PT1,5S").fromRight(), mp(0, S + S / 2));
  EXPECT_EQ(formatParseM(time, U"PT1.5S").fromRight(), mp(0, S + S / 2));
  for (auto zero : {U"P0D", U"P", U"PT", U"P0Y0M0W0D"}) EXPECT_EQ(formatParseM(time, zero).fromRight(), mp(0, 0)) << utf8(zero);
  EXPECT_EQ(formatParseM(time, U"P1Y2M10DT2H30M").fromRight(), mp(14, (10 * 86400 + 9000) * S));
}

TEST(ISO8601Durations, AlternativeForms) {
  const auto ext = FormatExtension::ExtendedFormat, basic = FormatExtension::BasicFormat;
  EXPECT_EQ(shown(alternativeDurationDaysParts(ext), md(14, 10)), "P0001-02-10");
  EXPECT_EQ(shown(alternativeDurationDaysParts(basic), md(14, 10)), "P00010210");
  EXPECT_EQ(shown(alternativeDurationDaysParts(ext), md(0, 0)), "P0000-00-00");
  // Fixed-width fields can't hold every duration. 31 days are declined, and 120000 months make
  // 10000 years, one digit too many.
  EXPECT_EQ(shown(alternativeDurationDaysParts(ext), md(0, 31)), "<declined>");
  EXPECT_EQ(shown(alternativeDurationDaysParts(ext), md(120000, 0)), "<declined>");
  EXPECT_TRUE(formatParseM(alternativeDurationDaysParts(ext), U"P0001-02-10").isRight());
  EXPECT_TRUE(formatParseM(alternativeDurationDaysParts(basic), U"P0001-02-10").isLeft());
  EXPECT_TRUE(formatParseM(alternativeDurationDaysParts(ext), U"P1-02-10").isLeft());
  // Reading allows month 12: 0 * 12 + 12 = 12 months.
  EXPECT_EQ(formatParseM(alternativeDurationDaysParts(ext), U"P0000-12-30").fromRight(), md(12, 30));
  // A minus before the year is parsed, but a negative result is refused: -0 years is still zero,
  // -1 year is not.
  EXPECT_EQ(formatParseM(alternativeDurationDaysParts(ext), U"P-0000-00-00").fromRight(), md(0, 0));
  EXPECT_TRUE(formatParseM(alternativeDurationDaysParts(ext), U"P-0001-00-00").isLeft());

  // 10 days, 2 h, 30 min and 5.5 s, that is 873005.5 s.
  const std::int64_t t = (10 * 86400 + 2 * 3600 + 30 * 60 + 5) * S + S / 2;
  EXPECT_EQ(shown(alternativeDurationTimeParts(ext), mp(14, t)), "P0001-02-10T02:30:05.5");
  EXPECT_EQ(shown(alternativeDurationTimeParts(basic), mp(14, t)), "P00010210T023005.5");
  EXPECT_EQ(shown(alternativeDurationTimeParts(ext), mp(0, 0)), "P0000-00-00T00:00:00");
  // Hour 24 is accepted on reading. Its 86400 s are a whole day, so showing the value again
  // carries them into the day field.
  auto r = formatParseM(alternativeDurationTimeParts(ext), U"P0000-00-00T24:00:00");
  ASSERT_TRUE(r.isRight());
  EXPECT_EQ(shown(alternativeDurationTimeParts(ext), r.fromRight()), "P0000-00-01T00:00:00");
  // The second limit of 60 is inclusive, but a fraction beyond it is refused.
  EXPECT_TRUE(formatParseM(alternativeDurationTimeParts(ext), U"P0000-00-00T00:00:60").isRight());
  for (auto bad : {U"P0000-00-00T00:00:60.5", U"P0000-00-00T00:61:00", U"P0000-00-00T25:00:00"})
    EXPECT_TRUE(formatParseM(alternativeDurationTimeParts(ext), bad).isLeft()) << utf8(bad);
}

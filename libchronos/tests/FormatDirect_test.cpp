// The letters written straight into the output (plain %Y %m %d %e %H %k %I
// %l %M %S and literal text) give the text of the general walk over the
// letter tables, and the UTC view of a UTC time is the general conversion's.
#include <Data/Time/Format/TimeInstances.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "KernTest.hpp"

using namespace Data::Time::Format;
using KernTest::utf8;

namespace {

const std::int64_t S = 1000000000000;

// A value whose table only forwards to T's: formatting it takes the general
// walk, letter by letter.
template <class T>
struct General {
  T v;
};

}  // namespace

namespace Data::Time::Format {
template <class T>
struct FormatTime<General<T>> {
  static bool formatCharacter(bool e, Char c, const FormatOptions& o, const General<T>& x, String& out) {
    return FormatTime<T>::formatCharacter(e, c, o, x.v, out);
  }
};
}  // namespace Data::Time::Format

namespace {

TimeOfDay tod(std::int64_t h, std::int64_t m, std::int64_t s, std::int64_t pico = 0) {
  return TimeOfDay{h, m, Kern::Num::Pico::MkFixed(Integer(s) * Integer(S) + Integer(pico))};
}
Day ymd(std::int64_t y, std::int64_t m, std::int64_t d) { return Data::Time::fromGregorian(Integer(y), m, d); }

String repeated(StringView s, int n) {
  String r;
  for (int i = 0; i < n; ++i) r.append(s);
  return r;
}

// Plain letters alone and among modified ones, letters a type lacks, '%' at
// the end and runs longer than one buffered chunk (a letter on its edge).
std::vector<String> formats() {
  std::vector<String> fs = {U"%Y-%m-%dT%H:%M:%S",
                            U"%Y%m%d%H%M%S",
                            U"%e|%k|%l|%I|%H",
                            U"[%Y] %-d %_m %0H %^a %S%%%",
                            U"%A %Y %p %S %Z %s",
                            U"%x %X %c %T %D %F",
                            U"%",
                            U"plain text only",
                            U"",
                            repeated(U"%Y%-m", 40)};
  fs.push_back(repeated(U"%Y-%m-%d ", 20));
  fs.back().append(U"%H");
  String edge(63, U'x');
  edge.append(U"%Y");
  edge.append(64, U'y');
  edge.append(U"%S%");
  fs.push_back(std::move(edge));
  return fs;
}

template <class T>
void expectSame(const T& x) {
  const TimeLocale& l = defaultTimeLocale();
  for (const String& f : formats())
    EXPECT_EQ(utf8(formatTime(l, f, x)), utf8(formatTime(l, f, General<T>{x}))) << utf8(f);
}

std::vector<Day> days() {
  std::vector<Day> ds = {ymd(2024, 2, 29), ymd(1, 1, 1),   ymd(0, 12, 31),  ymd(5, 6, 7),  ymd(999, 1, 9),
                         ymd(9999, 12, 31), ymd(10000, 1, 1), ymd(-1, 3, 4), ymd(-44, 3, 15),
                         Data::Time::ModifiedJulianDay(Integer(INT64_MAX) * Integer(1000))};
  std::uint64_t s = 7;
  for (int i = 0; i < 40; ++i) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    ds.push_back(Data::Time::ModifiedJulianDay(Integer(std::int64_t(s >> 40) % 4000000 - 1000000)));
  }
  return ds;
}

// Hours past 23 and minutes past 59 come only from a caller's own value;
// the direct writer leaves what does not fit two digits to the tables.
std::vector<TimeOfDay> times() {
  return {tod(0, 0, 0), tod(9, 5, 1, S / 2), tod(12, 0, 0), tod(13, 7, 9), tod(23, 59, 60, S / 4),
          tod(24, 0, 0), tod(123, 100, 0), tod(-1, -5, 0), tod(7, 8, 100), tod(INT64_MIN, 0, 0), tod(INT64_MAX, 0, 0)};
}

}  // namespace

TEST(FormatDirect, SameTextAsTheGeneralWalk) {
  const auto ds = days();
  const auto ts = times();
  for (const Day& d : ds) expectSame(d);
  for (const TimeOfDay& t : ts) expectSame(t);
  for (std::size_t i = 0; i < ds.size(); ++i) {
    const LocalTime lt{ds[i], ts[i % ts.size()]};
    expectSame(lt);
    expectSame(ZonedTime{lt, TimeZone{-330, false, U"X"}});
    expectSame(Data::Time::localTimeToUTC(Data::Time::utc(), lt));
  }
  // A few texts in full, so that both paths cannot drift together.
  const LocalTime lt{ymd(5, 6, 7), tod(13, 7, 9)};
  EXPECT_EQ(utf8(formatTime(defaultTimeLocale(), U"%Y-%m-%dT%H:%M:%S|%e|%k|%l|%I", lt)), "5-06-07T13:07:09| 7|13| 1|01");
  EXPECT_EQ(utf8(formatTime(defaultTimeLocale(), U"%Y/%H", LocalTime{ymd(-44, 3, 15), tod(123, 0, 0)})), "-44/123");
}

// The 12-hour clock at the extremes of the hour: no step may overflow.
TEST(FormatDirect, TwelveHourClockOfExtremeHours) {
  const TimeLocale& l = defaultTimeLocale();
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "12"}, {1, "1"}, {12, "12"}, {13, "1"}, {-1, "11"}, {INT64_MIN, "4"}, {INT64_MAX, "7"}};
  for (const auto& [h, want] : cases) {
    EXPECT_EQ(utf8(formatTime(l, U"%-I", tod(h, 0, 0))), want) << h;
    EXPECT_EQ(utf8(formatTime(l, U"%-l", General<TimeOfDay>{tod(h, 0, 0)})), want) << h;
  }
}

TEST(FormatDirect, UTCViewIsTheGeneralConversion) {
  const TimeZone utc = Data::Time::utc();
  const std::int64_t day = 86400 * S;
  std::vector<Integer> picos = {Integer(0),          Integer(1),         Integer(day - 1), Integer(day),
                                Integer(day + S / 2), Integer(-1),        Integer(-day),    Integer(3 * day + 5),
                                Integer(INT64_MAX) * Integer(10)};
  std::uint64_t s = 11;
  for (int i = 0; i < 50; ++i) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    picos.push_back(Integer(std::int64_t((s >> 8) % std::uint64_t(day))));
  }
  for (const Integer& p : picos) {
    const UTCTime u{Data::Time::ModifiedJulianDay(Integer(60000)), DiffTime::fromPicoseconds(p)};
    const ZonedTime z = access::utcZoned(u);
    EXPECT_EQ(z.zonedTimeToLocalTime, Data::Time::utcToLocalTime(utc, u)) << KernTest::shown(p);
    EXPECT_EQ(z.zonedTimeZone, utc);
  }
}

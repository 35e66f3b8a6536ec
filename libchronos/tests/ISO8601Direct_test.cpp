// The plain extended forms are read straight from the text; every text,
// plain or not, valid or not, parses (or fails, with its message) as under
// the general parser of the form. The default forms written straight out
// are the general format's texts.
#include <Data/Time/Format/ISO8601.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "KernTest.hpp"

using namespace Data::Time::Format;
using KernTest::utf8;

namespace {

template <class T>
bool same(const T& a, const T& b) {
  return a == b;
}
bool same(const ZonedTime& a, const ZonedTime& b) {
  return a.zonedTimeToLocalTime == b.zonedTimeToLocalTime && a.zonedTimeZone == b.zonedTimeZone;
}

template <class T>
void expectSameParse(const Parsed<T>& fast, const Parsed<T>& general, const std::string& text, const char* how) {
  ASSERT_EQ(fast.isLeft(), general.isLeft()) << how << " " << text;
  if (fast.isLeft())
    EXPECT_EQ(fast.fromLeft(), general.fromLeft()) << how << " " << text;
  else
    EXPECT_TRUE(same(fast.fromRight(), general.fromRight())) << how << " " << text;
}

// iso8601ParseM of UTF-8 bytes (std::string, its view, a C string) against
// the general parser of the decoded text.
template <class T>
void expectGeneralBytes(const std::string& bytes) {
  const Parsed<T> general = formatParseM(ISO8601<T>::iso8601Format(), Kern::fromUtf8(bytes));
  expectSameParse(iso8601ParseM<T>(bytes), general, bytes, "std::string");
  expectSameParse(iso8601ParseM<T>(std::string_view(bytes)), general, bytes, "std::string_view");
  if (bytes.find('\0') == std::string::npos) expectSameParse(iso8601ParseM<T>(bytes.c_str()), general, bytes, "char*");
}

// iso8601ParseM of s, as characters and as UTF-8, against the general
// parser of the default form; the direct readers of characters and of
// bytes take the same texts.
template <class T>
void expectGeneral(const String& s) {
  const Parsed<T> general = formatParseM(ISO8601<T>::iso8601Format(), s);
  const std::string bytes = utf8(s);
  expectSameParse(iso8601ParseM<T>(s), general, bytes, "String");
  expectGeneralBytes<T>(bytes);
  EXPECT_EQ(detail::PlainISO8601<T>::scan(std::string_view(bytes)).has_value(),
            detail::PlainISO8601<T>::scan(StringView(s)).has_value())
      << bytes;
}

// f(std::type_identity<T>{}) for each type with a direct reader.
template <class F>
void forEachPlainType(F&& f) {
  f(std::type_identity<Day>{});
  f(std::type_identity<TimeOfDay>{});
  f(std::type_identity<TimeZone>{});
  f(std::type_identity<LocalTime>{});
  f(std::type_identity<ZonedTime>{});
  f(std::type_identity<UTCTime>{});
}

void expectGeneralAll(const String& s) {
  forEachPlainType([&](auto t) { expectGeneral<typename decltype(t)::type>(s); });
}

struct Rng {
  std::uint64_t s;
  std::uint64_t next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return s >> 33;
  }
  std::uint64_t below(std::uint64_t n) { return next() % n; }
};

std::string two(std::uint64_t v) { return std::string(1, char('0' + v / 10 % 10)) + char('0' + v % 10); }

// A date-time of the plain shape, its fields drawn a little past their
// ranges so that invalid dates and times come up.
std::string randomPlain(Rng& r) {
  std::string y = std::to_string(r.below(10000));
  y = std::string(4 - y.size(), '0') + y;
  std::string t = (r.below(8) == 0 ? "-" : "") + y + "-" + two(r.below(14)) + "-" + two(r.below(33)) + "T" +
                  two(r.below(26)) + ":" + two(r.below(62)) + ":" + two(r.below(63));
  if (r.below(2) == 0) {
    t += r.below(2) == 0 ? '.' : ',';
    for (std::uint64_t n = r.below(20); n-- > 0;) t += char('0' + r.below(10));
  }
  switch (r.below(4)) {
    case 0: t += "Z"; break;
    case 1: t += (r.below(2) ? "+" : "-") + two(r.below(25)); break;
    case 2: t += (r.below(2) ? "+" : "-") + two(r.below(25)) + ":" + two(r.below(80)); break;
    default: break;
  }
  return t;
}

// Up to three edits: a character replaced, dropped or added.
std::string mutate(Rng& r, std::string t) {
  static const std::string alphabet = "0123456789-+:TZ.,x ";
  for (std::uint64_t n = r.below(4); n-- > 0 && !t.empty();) {
    const std::size_t at = r.below(t.size());
    const char c = alphabet[r.below(alphabet.size())];
    switch (r.below(3)) {
      case 0: t[at] = c; break;
      case 1: t.erase(at, 1); break;
      default: t.insert(at, 1, c); break;
    }
  }
  return t;
}

// iso8601Show of x against the general format: the same text, or the same
// refusal.
template <class T>
void expectGeneralShow(const T& x) {
  const std::optional<String> general = formatShowText(ISO8601<T>::iso8601Format(), x);
  if (general)
    EXPECT_EQ(utf8(iso8601Show(x)), utf8(*general));
  else
    EXPECT_EQ(KernTest::errorText([&] { (void)iso8601Show(x); }), "formatShow: bad value");
}

const std::int64_t S = 1000000000000;

TimeOfDay tod(std::int64_t h, std::int64_t m, std::int64_t picos) {
  return TimeOfDay{h, m, Kern::Num::Pico::MkFixed(Integer(picos))};
}

}  // namespace

TEST(ISO8601Direct, ShowsAsTheGeneralFormat) {
  std::vector<Day> days = {Data::Time::fromGregorian(Integer(0), 1, 1), Data::Time::fromGregorian(Integer(9999), 12, 31),
                           Data::Time::fromGregorian(Integer(10000), 1, 1), Data::Time::fromGregorian(Integer(-1), 12, 31),
                           Data::Time::fromGregorian(Integer(-44), 3, 15), Data::Time::fromGregorian(Integer(7), 2, 3),
                           Data::Time::ModifiedJulianDay(Integer(INT64_MAX) * Integer(1000))};
  std::vector<TimeOfDay> times = {tod(0, 0, 0),         tod(23, 59, 60 * S + S / 4), tod(24, 0, 0),
                                  tod(9, 5, 1),         tod(12, 30, 59 * S + 999999999999), tod(1, 2, 100 * S),
                                  tod(123, 0, 0),       tod(-1, 0, 0), tod(3, -4, 0), tod(5, 6, -1),
                                  tod(7, 8, 99 * S + 10)};
  std::vector<TimeZone> zones = {TimeZone{0, false, U""}, TimeZone{-330, true, U"X"}, TimeZone{375, false, U""},
                                 TimeZone{99 * 60 + 59, false, U""}, TimeZone{100 * 60, false, U""},
                                 TimeZone{-100 * 60, false, U""}, TimeZone{INT64_MIN, false, U""}};
  Rng r{5};
  for (int i = 0; i < 200; ++i) {
    days.push_back(Data::Time::ModifiedJulianDay(Integer(std::int64_t(r.below(4000000)) - 700000)));
    times.push_back(tod(std::int64_t(r.below(24)), std::int64_t(r.below(60)),
                        std::int64_t(r.below(61)) * S + (r.below(2) ? std::int64_t(r.next() % std::uint64_t(S)) : 0)));
  }
  for (const TimeZone& z : zones) expectGeneralShow(z);
  for (const TimeOfDay& t : times) expectGeneralShow(t);
  for (std::size_t i = 0; i < days.size(); ++i) {
    const LocalTime lt{days[i], times[i % times.size()]};
    expectGeneralShow(days[i]);
    expectGeneralShow(lt);
    expectGeneralShow(ZonedTime{lt, zones[i % zones.size()]});
    const Integer picos = Data::Time::timeOfDayToTime(lt.localTimeOfDay).picoseconds();
    expectGeneralShow(UTCTime{days[i], DiffTime::fromPicoseconds(picos)});
  }
  EXPECT_EQ(utf8(iso8601Show(UTCTime{Data::Time::fromGregorian(Integer(7), 2, 3), DiffTime::fromPicoseconds(Integer(S / 2))})),
            "0007-02-03T00:00:00.5Z");
}

TEST(ISO8601Direct, EdgeTextsAsTheGeneralParser) {
  const std::vector<std::string> texts = {
      "2024-02-29", "2023-02-29", "0000-01-01", "-0044-03-15", "-0000-01-01", "+12345-01-01", "12345-01-01",
      "2024-1-01", "2024-13-01", "2024-00-10", "2024-04-31",
      "23:59:59", "24:00:00", "24:00:01", "23:60", "23:60:00", "23:59:60.5", "23:59:61", "00:00:00,25",
      "00:00:00.", "00:00:00.1234567890123456789", "12:00:00Z", "12:00",
      "+05:75", "+05", "-00:00", "+0530", "Z", "+5:30", "-23:59",
      "2024-03-05T14:30:00Z", "2024-03-05T14:30:00", "2024-03-05T14:30:00+01", "2024-03-05T14:30:00+01:00",
      "2024-03-05T14:30:00-05:75", "2024-03-05t14:30:00", "2024-03-05 14:30:00", "2024-03-05T24:00:00Z",
      "2024-12-31T23:59:60.999999999999999Z", "-0001-12-31T23:59:59.5-00:30", "2024-03-05T14:30:00ZZ",
      "2024-03-05T14:30:00+01:", "2024-03-05T14:30:00+01:0", "", "T", "-"};
  for (const auto& t : texts) expectGeneralAll(Kern::fromUtf8(t));
  // Fractions at the digit-run limit and past it.
  const std::string limit(Data::Format::detail::maxDigitRun, '7');
  expectGeneralAll(Kern::fromUtf8("10:11:12." + limit));
  expectGeneralAll(Kern::fromUtf8("10:11:12." + limit + "7"));
  expectGeneralAll(Kern::fromUtf8("2024-03-05T10:11:12," + limit + "Z"));
  expectGeneralAll(Kern::fromUtf8("2024-03-05T10:11:12," + limit + "7Z"));
}

TEST(ISO8601Direct, EdgeDatesAsTheGeneralParserAndTheCalendar) {
  // Leap years by 4, 100 and 400 on both sides of year 0, the four-digit
  // limits and the years past them (which only the general parser reads),
  // each month's limits and the months and days beyond them.
  const std::vector<std::int64_t> years = {-100000, -10000, -9999, -2001, -2000, -401, -400, -101, -100, -5, -4,
                                           -1,      0,      1,     4,     100,   400,  1582, 1900, 2000, 2023, 2024,
                                           2100,    9996,   9999,  10000, 12345, 99999, 123456789};
  const std::vector<std::int64_t> days = {0, 1, 27, 28, 29, 30, 31, 32, 99};
  for (const std::int64_t y : years) {
    std::string year = std::to_string(y < 0 ? -y : y);
    year = (y < 0 ? "-" : "") + std::string(year.size() < 4 ? 4 - year.size() : 0, '0') + year;
    for (std::int64_t m = 0; m <= 13; ++m)
      for (const std::int64_t d : days) {
        const std::string text = year + "-" + two(std::uint64_t(m)) + "-" + two(std::uint64_t(d));
        expectGeneral<Day>(Kern::fromUtf8(text));
        // The default form's years have four digits; the expanded forms
        // take the longer ones.
        const auto want = y >= -9999 && y <= 9999 ? Data::Time::fromGregorianValid(Integer(y), m, d) : std::nullopt;
        const auto got = iso8601ParseM<Day>(text);
        ASSERT_EQ(got.isRight(), want.has_value()) << text;
        if (want) {
          EXPECT_EQ(got.fromRight(), *want) << text;
        }
        // The date at the day's ends, in UTC and at offsets (February and
        // December hold the month limits that matter).
        if (m != 2 && m != 12) continue;
        for (const char* rest : {"T00:00:00Z", "T23:59:60.999999999999Z", "T24:00:00Z", "T12:34:56.5+14:00",
                                 "T00:00:00-23:59", "T23:59:59,000000000001-00:00"}) {
          expectGeneral<UTCTime>(Kern::fromUtf8(text + rest));
          expectGeneral<ZonedTime>(Kern::fromUtf8(text + rest));
        }
      }
  }
  // -0000 is year 0; a leading '+' is not a plain form.
  EXPECT_EQ(iso8601ParseM<Day>("-0000-03-01").fromRight(), iso8601ParseM<Day>("0000-03-01").fromRight());
  EXPECT_EQ(iso8601ParseM<Day>("0000-02-29").fromRight(), Data::Time::fromGregorian(Integer(0), 2, 29));
  EXPECT_TRUE(iso8601ParseM<Day>("+2024-01-01").isLeft());
  // 24:00 is the next day's start, across a year's end.
  EXPECT_EQ(iso8601ParseM<UTCTime>("2024-12-31T24:00:00Z").fromRight(),
            iso8601ParseM<UTCTime>("2025-01-01T00:00:00Z").fromRight());
  EXPECT_EQ(KernTest::shown(iso8601ParseM<UTCTime>(std::string("2024-02-29T23:59:60.000000000001Z")).fromRight()),
            "2024-02-29 23:59:60.000000000001 UTC");
}

TEST(ISO8601Direct, NonAsciiBytesAsTheGeneralParser) {
  // Bytes of multi-byte characters, ill-formed UTF-8 and NUL: never a
  // plain form; the messages are those of the decoded text.
  const std::vector<std::string> texts = {
      "2024-03-05T14:30:00Z\xC3\xA9", "\xC3\xA9" "2024-03-05", "2024-03-05\xE2\x80\x83" "14:30:00",
      "\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x94-01-01", "2024-01-01\xE2", "2024-01-0\xB1",
      "23:59:5\xD9\xA9", "+05\xC2\xA0:30", "2024-01-01T00:00:00\x80Z", std::string("2024-01-01\0", 11),
      "\xF4\x90\x80\x80"};
  for (const std::string& t : texts) {
    forEachPlainType([&](auto type) {
      using T = typename decltype(type)::type;
      expectGeneralBytes<T>(t);
      EXPECT_FALSE(detail::PlainISO8601<T>::scan(std::string_view(t)).has_value()) << t;
    });
  }
  EXPECT_EQ(iso8601ParseM<Day>(std::string("2024-01-01\xC3\xA9")).fromLeft(),
            iso8601ParseM<Day>(U"2024-01-01\u00e9").fromLeft());
}

TEST(ISO8601Direct, RandomTextsAsTheGeneralParser) {
  Rng r{42};
  for (int i = 0; i < 3000; ++i) {
    std::string t = randomPlain(r);
    if (i % 2 == 1) t = mutate(r, t);
    // The date, the time and the offset alone, and the whole.
    const std::size_t tAt = t.find('T');
    expectGeneralAll(Kern::fromUtf8(t));
    if (tAt != std::string::npos) {
      expectGeneral<Day>(Kern::fromUtf8(t.substr(0, tAt)));
      expectGeneral<TimeOfDay>(Kern::fromUtf8(t.substr(tAt + 1)));
      expectGeneral<TimeOfDay>(Kern::fromUtf8(t.substr(tAt + 1, 8)));
      if (t.size() > tAt + 9) expectGeneral<TimeZone>(Kern::fromUtf8(t.substr(tAt + 9)));
    }
  }
}

TEST(ISO8601Direct, PlainTextsAreReadDirectly) {
  // The texts the direct reader serves, and those it leaves to the parser.
  EXPECT_TRUE(detail::PlainISO8601<UTCTime>::scan(U"2024-03-05T14:30:00.5Z").has_value());
  EXPECT_TRUE(detail::PlainISO8601<ZonedTime>::scan(U"-0044-03-15T00:00:00,25-05:75").has_value());
  EXPECT_TRUE(detail::PlainISO8601<TimeOfDay>::scan(U"24:00:00").has_value());
  EXPECT_EQ(detail::PlainISO8601<TimeZone>::scan(U"+05:75")->timeZoneMinutes, 375);
  EXPECT_TRUE(detail::PlainISO8601<UTCTime>::scan(std::string_view("2024-03-05T14:30:00.5Z")).has_value());
  EXPECT_TRUE(detail::PlainISO8601<ZonedTime>::scan(std::string_view("-0044-03-15T00:00:00,25-05:75")).has_value());
  EXPECT_FALSE(detail::PlainISO8601<TimeOfDay>::scan(U"23:60:00").has_value());
  EXPECT_FALSE(detail::PlainISO8601<Day>::scan(U"+12345-01-01").has_value());
  EXPECT_EQ(iso8601ParseM<TimeOfDay>(U"23:60:00").fromLeft(), "no parse of \"23:60:00\"");
  EXPECT_EQ(KernTest::shown(iso8601ParseM<UTCTime>(U"2024-12-31T23:59:60.25Z").fromRight()), "2024-12-31 23:59:60.25 UTC");
  // A type without a direct reader parses as before.
  EXPECT_EQ(utf8(iso8601Show(iso8601ParseM<CalendarDiffDays>(U"P1Y2M10D").fromRight())), "P1Y2M10D");
}

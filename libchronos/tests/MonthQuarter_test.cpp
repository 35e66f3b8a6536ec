/*
 * Checks months and quarters as plain integer counts, and quarters of the year as a four-value
 * cycle. Raw counts are compared with values built from a year plus a month or quarter, then split
 * back, turned into days, stepped, subtracted, shown and read again. Out-of-range parts are the
 * recurring theme: some calls clip them, some count on into the neighbouring period, and the Valid
 * variants give nullopt. The tests share no state, so they can run in any order.
 */
#include <ranges>

#include <Data/Time/Calendar/Month.hpp>
#include <Data/Time/Calendar/Quarter.hpp>
#include <Data/Time/Calendar/Read.hpp>

#include "ChronosTest.hpp"
#include "KernTest.hpp"

using namespace Data::Time;
using enum Data::Time::QuarterOfYear;
using ChronosTest::mjd;
using ChronosTest::ymd;
using Kern::Num::Integer;

// Checked at compile time: a forward range can be walked more than once, which a single-pass input
// range does not promise.
static_assert(std::ranges::forward_range<Enumeration<Month>>);

namespace {
// Builds a month straight from its count, without going through YearMonth, so the expected values
// below do not depend on the conversion being tested.
Month M(std::int64_t n) { return Month(Integer(n)); }
Quarter Q(std::int64_t n) { return Quarter(Integer(n)); }
}  // namespace

// A month's number is year * 12 + (month - 1), so 0000-01 is 0 and 2024-12 is 24288 + 11 = 24299.
TEST(Month, NumbersAndPatterns) {
  // YearMonth clips the month into 1..12: 13 gives December and 0 gives January. The Valid form
  // refuses both.
  EXPECT_EQ(YearMonth(Integer(2024), 13), M(24299));
  EXPECT_EQ(YearMonth(Integer(2024), 0), M(24288));
  EXPECT_EQ(YearMonth(Integer(0), 1), M(0));
  EXPECT_EQ(YearMonth(Integer(-1), 12), M(-1));
  EXPECT_EQ(fromYearMonthValid(Integer(2024), 13), std::nullopt);
  EXPECT_EQ(fromYearMonthValid(Integer(2024), 0), std::nullopt);
  EXPECT_EQ(fromYearMonthValid(Integer(2024), 12), M(24299));
  using YM = std::pair<Integer, std::int64_t>;
  // Splitting has to round the year down, not toward zero: -1 = -1 * 12 + 11, which is month 12 of
  // year -1. Truncating division would put it in year 0.
  EXPECT_EQ(monthYearMonth(M(-1)), YM(Integer(-1), 12));
  EXPECT_EQ(monthYearMonth(M(-12)), YM(Integer(-1), 1));
  EXPECT_EQ(monthYearMonth(M(24290)), YM(Integer(2024), 3));
  Month feb24 = YearMonth(Integer(2024), 2);
  // Unlike the month above, a day outside the month is not clipped but counted on from its first
  // day: February 2024 has 29 days, so day 30 is 1 March and day 0 is 31 January.
  EXPECT_EQ(MonthDay(feb24, 30), ymd(2024, 3, 1));
  EXPECT_EQ(MonthDay(feb24, 0), ymd(2024, 1, 31));
  EXPECT_EQ(fromMonthDayValid(feb24, 30), std::nullopt);
  EXPECT_EQ(fromMonthDayValid(feb24, 29), ymd(2024, 2, 29));
  // Day 0 of the Modified Julian count is 1858-11-17, and 1858 * 12 + 10 = 22306.
  EXPECT_EQ(dayMonthDay(mjd(0)), std::pair(M(22306), std::int64_t(17)));
  EXPECT_EQ(matchMonthDay(mjd(0), [](const Month& m, std::int64_t d) { return m == M(22306) && d == 17; }), true);
  Month feb23 = YearMonth(Integer(2023), 2);
  EXPECT_EQ(periodFirstDay(feb23), ymd(2023, 2, 1));
  EXPECT_EQ(periodLastDay(feb23), ymd(2023, 2, 28));
  EXPECT_EQ(periodLength(feb24), 29);
  EXPECT_EQ(addMonths(Integer(1), YearMonth(Integer(2023), 12)), YearMonth(Integer(2024), 1));
  // Thirteen months back from January 2024 crosses two year ends: 24288 - 13 = 24275, which is
  // December 2022.
  EXPECT_EQ(addMonths(Integer(-13), YearMonth(Integer(2024), 1)), YearMonth(Integer(2022), 12));
  EXPECT_EQ(diffMonths(YearMonth(Integer(2024), 3), YearMonth(Integer(2023), 12)), Integer(3));
  EXPECT_EQ(diffMonths(YearMonth(Integer(2023), 12), YearMonth(Integer(2024), 3)), Integer(-3));
}

TEST(Month, EnumerationAndIndex) {
  Month a = YearMonth(Integer(2023), 11), b = YearMonth(Integer(2024), 2);
  std::vector<Month> four = enumFromTo(a, b).toVector();
  // Stops the test here on a wrong size, because four[2] below would otherwise read past the end.
  ASSERT_EQ(four.size(), 4u);
  EXPECT_EQ(four[2], YearMonth(Integer(2024), 1));
  EXPECT_EQ(Kern::Ix<Month>::range({a, b}), four);
  EXPECT_EQ(Kern::Ix<Month>::index({a, b}, b), 3);
  EXPECT_EQ(succ(YearMonth(Integer(2023), 12)), YearMonth(Integer(2024), 1));
  // The error text names Integer and the raw counts, not months: 2023-11 is 24286 and 2024-02 is
  // 24289.
  EXPECT_EQ(KernTest::errorText([&] { (void)Kern::Ix<Month>::index({a, b}, M(0)); }),
            "Ix{Integer}.index: Index (0) out of range ((24286,24289))");
}

TEST(Month, TextAndReading) {
  struct Case {
    std::int64_t n;
    const char* text;
  } cases[] = {{24290, "2024-03"}, {0, "0000-01"}, {-1, "-0001-12"}, {12345 * 12, "12345-01"}};
  // Each text is checked both ways. Precedence 11 is where a negative number would normally get
  // parentheses, yet -0001-12 is shown bare. Years are padded to four digits but may be longer, as
  // in 12345-01.
  for (const Case& c : cases) {
    EXPECT_EQ(KernTest::showAt(11, M(c.n)), c.text);
    EXPECT_EQ(Kern::readMaybe<Month>(std::string_view(c.text)), M(c.n)) << c.text;
  }
  struct Read {
    const char* text;
    // nullopt means the text must not read at all. A month out of range still reads and is
    // clipped, and one digit is enough, but a space before the dash, another separator or a
    // lacking month is refused.
    std::optional<Month> want;
  } reads[] = {{"2024-13", YearMonth(Integer(2024), 12)},
               {"2024-0", YearMonth(Integer(2024), 1)},
               {"2024-3", YearMonth(Integer(2024), 3)},
               {"2024 -03", std::nullopt},
               {"2024/03", std::nullopt},
               {"2024-", std::nullopt}};
  for (const Read& r : reads) EXPECT_EQ(Kern::readMaybe<Month>(std::string_view(r.text)), r.want) << r.text;
  EXPECT_EQ(KernTest::shown(std::vector<Month>{M(0), M(-1)}), "[0000-01,-0001-12]");
}

// Quarters count like months but by four: year * 4 + (quarter - 1), so 2024-Q1 is 8096 and
// -0001-Q4 is -4 + 3 = -1.
TEST(Quarter, NumbersPatternsAndPeriods) {
  EXPECT_EQ(YearQuarter(Integer(2024), Q1), Q(8096));
  EXPECT_EQ(YearQuarter(Integer(2024), Q4), Q(8099));
  EXPECT_EQ(YearQuarter(Integer(-1), Q4), Q(-1));
  EXPECT_EQ(YearQuarter(Integer(0), Q1), Q(0));
  using YQ = std::pair<Integer, QuarterOfYear>;
  EXPECT_EQ(quarterYearQuarter(Q(-1)), YQ(Integer(-1), Q4));
  EXPECT_EQ(quarterYearQuarter(Q(-4)), YQ(Integer(-1), Q1));
  EXPECT_EQ(quarterYearQuarter(Q(8098)), YQ(Integer(2024), Q3));
  // Month numbers outside 1..12 land on the nearest end: 0 counts as January and 13 as December.
  EXPECT_EQ(monthOfYearQuarter(0), Q1);
  EXPECT_EQ(monthOfYearQuarter(4), Q2);
  EXPECT_EQ(monthOfYearQuarter(13), Q4);
  EXPECT_EQ(monthQuarter(YearMonth(Integer(2024), 5)), YearQuarter(Integer(2024), Q2));
  EXPECT_EQ(dayQuarter(ymd(2024, 4, 1)), YearQuarter(Integer(2024), Q2));
  Quarter q2 = YearQuarter(Integer(2024), Q2);
  EXPECT_EQ(periodFirstDay(q2), ymd(2024, 4, 1));
  EXPECT_EQ(periodLastDay(q2), ymd(2024, 6, 30));
  // In a leap year 31 + 29 + 31 = 91 days; in 2023 February has one less.
  EXPECT_EQ(periodLength(YearQuarter(Integer(2024), Q1)), 91);
  EXPECT_EQ(periodLength(YearQuarter(Integer(2023), Q1)), 90);
  Quarter q1 = YearQuarter(Integer(2024), Q1);
  // Day 92 is one past the 91 days of the quarter, so it runs on into 1 April, and day 0 is the
  // day before the quarter starts.
  EXPECT_EQ(QuarterDay(q1, 92), ymd(2024, 4, 1));
  EXPECT_EQ(QuarterDay(q1, 0), ymd(2023, 12, 31));
  EXPECT_EQ(dayQuarterDay(ymd(2024, 4, 1)), std::pair(q2, std::int64_t(1)));
  EXPECT_EQ(addQuarters(Integer(1), YearQuarter(Integer(2024), Q4)), YearQuarter(Integer(2025), Q1));
  EXPECT_EQ(diffQuarters(YearQuarter(Integer(2025), Q1), q2), Integer(3));
}

TEST(QuarterOfYear, WrappingAndPlainEnumerations) {
  using Qs = std::vector<QuarterOfYear>;
  // toEnum takes the number modulo 4, with Q4 standing at 0: 5 leaves 1, and -1 leaves 3.
  EXPECT_EQ(toEnum<QuarterOfYear>(0), Q4);
  EXPECT_EQ(toEnum<QuarterOfYear>(5), Q1);
  EXPECT_EQ(toEnum<QuarterOfYear>(-1), Q3);
  EXPECT_EQ(succ(Q4), Q1);
  EXPECT_EQ(pred(Q1), Q4);
  // Only open-ended enumerations wrap. With an upper limit the quarters are ordered plainly as
  // 1..4, so Q3 to Q1 is empty.
  EXPECT_TRUE(enumFromTo(Q3, Q1).empty());
  // The sequence runs on past Q4 to Q1, so a caller has to bound it, here with take.
  EXPECT_EQ(enumFrom(Q3).take(5), (Qs{Q3, Q4, Q1, Q2, Q3}));
  EXPECT_EQ(enumFromThen(Q1, Q3).take(4), (Qs{Q1, Q3, Q1, Q3}));
  // The step is 2 - 4 = -2; after Q2 the next value would be 0, below the limit Q1, so it stops.
  EXPECT_EQ(enumFromThenTo(Q4, Q2, Q1).toVector(), (Qs{Q4, Q2}));
  // A step of zero never passes the limit and repeats Q1 without end, so toVector would not return
  // here.
  EXPECT_EQ(enumFromThenTo(Q1, Q1, Q2).take(3), (Qs{Q1, Q1, Q1}));
  EXPECT_EQ(enumFromTo(Q2, Q4).toVector(), (Qs{Q2, Q3, Q4}));
  EXPECT_TRUE(Kern::Ix<QuarterOfYear>::range({Q3, Q1}).empty());
  EXPECT_EQ(Kern::Ix<QuarterOfYear>::index({Q1, Q4}, Q3), 2);
  EXPECT_EQ(minBoundQuarterOfYear, Q1);
  EXPECT_EQ(maxBoundQuarterOfYear, Q4);
}

TEST(Quarter, TextAndReading) {
  EXPECT_EQ(KernTest::shown(Q(8096)), "2024-Q1");
  EXPECT_EQ(KernTest::shown(Q(0)), "0000-Q1");
  EXPECT_EQ(KernTest::showAt(11, Q(-1)), "-0001-Q4");
  struct Read {
    const char* text;
    // The part after the dash reads with the freedom of a QuarterOfYear on its own, so spaces and
    // parentheses are allowed there. A space before the dash, a small q or a fifth quarter gives
    // no reading.
    std::optional<Quarter> want;
  } reads[] = {{"2024-Q3", Q(8098)},   {"2024- Q3", Q(8098)},      {"2024-(Q3)", Q(8098)}, {"-0001-Q4", Q(-1)},
               {"2024 -Q3", std::nullopt}, {"2024-q3", std::nullopt}, {"2024-Q5", std::nullopt}};
  for (const Read& r : reads) EXPECT_EQ(Kern::readMaybe<Quarter>(std::string_view(r.text)), r.want) << r.text;
  EXPECT_EQ(Kern::readMaybe<QuarterOfYear>(std::string_view(" (Q2) ")), Q2);
}

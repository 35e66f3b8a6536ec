#include <Data/Time/Calendar/Month/Compat.hpp>
#include <Data/Time/Calendar/Quarter/Compat.hpp>
#include <Data/Time/Format/Compat.hpp>
#include <Data/Time/Calendar/Gregorian.hpp>
#include <Data/Time/Format/DateInstances.hpp>

#include <gtest/gtest.h>

#include "KernTest.hpp"

namespace MC = Data::Time::Calendar::Month::Compat;
namespace QC = Data::Time::Calendar::Quarter::Compat;
namespace FC = Data::Time::Format::Compat;
namespace DT = Data::Time;
using Kern::Num::Integer;

namespace {

TEST(Compat, MonthsAndDaysOfMonths) {
  EXPECT_EQ(MC::fromYearMonth(Integer(2024), 0), MC::fromYearMonth(Integer(2024), 1));
  EXPECT_EQ(MC::fromYearMonth(Integer(2024), 1).number(), Integer(2024 * 12));
  EXPECT_EQ(MC::fromYearMonth(Integer(2024), 12).number(), Integer(2024 * 12 + 11));
  EXPECT_EQ(MC::fromYearMonth(Integer(2024), 13), MC::fromYearMonth(Integer(2024), 12));
  EXPECT_EQ(MC::toYearMonth(MC::fromYearMonth(Integer(-1), 12)), (std::pair<Integer, std::int64_t>(Integer(-1), 12)));
  EXPECT_EQ(MC::toYearMonth(DT::Month(Integer(-1))), (std::pair<Integer, std::int64_t>(Integer(-1), 12)));
  // No clipping of the day: 31 February 2023 is 3 March.
  const DT::Day d = MC::fromMonthDay(MC::fromYearMonth(Integer(2023), 2), 31);
  EXPECT_EQ(d, DT::fromGregorian(Integer(2023), 3, 3));
  EXPECT_EQ(MC::toMonthDay(d), (std::pair<DT::Month, std::int64_t>(MC::fromYearMonth(Integer(2023), 3), 3)));
  EXPECT_EQ(MC::fromMonthDay(MC::fromYearMonth(Integer(2023), 3), 0), DT::fromGregorian(Integer(2023), 2, 28));
}

TEST(Compat, Quarters) {
  const DT::Quarter q = QC::fromYearQuarter(Integer(2020), DT::QuarterOfYear::Q3);
  EXPECT_EQ(q.number(), Integer(2020 * 4 + 2));
  EXPECT_EQ(QC::toYearQuarter(q), (std::pair<Integer, DT::QuarterOfYear>(Integer(2020), DT::QuarterOfYear::Q3)));
  EXPECT_EQ(QC::toYearQuarter(DT::Quarter(Integer(-1))),
            (std::pair<Integer, DT::QuarterOfYear>(Integer(-1), DT::QuarterOfYear::Q4)));
}

TEST(Compat, OlderParsingEntryPoints) {
  const auto& l = DT::Format::defaultTimeLocale();
  const DT::Day want = DT::fromGregorian(Integer(2024), 2, 29);
  // The white-space flag is set: spaces around the input are allowed.
  EXPECT_EQ(FC::parseTime<DT::Day>(l, "%Y-%m-%d", "  2024-02-29 "), want);
  EXPECT_EQ(FC::parseTime<DT::Day>(l, "%Y-%m-%d", "2024/02/29"), std::nullopt);
  EXPECT_EQ(FC::readTime<DT::Day>(l, "%Y-%m-%d", " 2024-02-29"), want);
  EXPECT_EQ(KernTest::errorText([&] { (void)FC::readTime<DT::Day>(l, "%Y-%m-%d", "2024/02/29"); }),
            "parseTimeOrError: no parse of \"2024/02/29\"");
  const auto reads = FC::readsTime<DT::Day>(l, "%Y-%m-%d");
  const auto r = reads(U"2024-02-29 rest");
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r.front().first, want);
  EXPECT_TRUE(reads(U"no").empty());
}

}  // namespace

// The text readers of the time types.
#include <Data/Time/Format/Read.hpp>

#include <gtest/gtest.h>

#include <sstream>

#include "KernTest.hpp"

using namespace Data::Time;

namespace {

Day ymd(std::int64_t y, std::int64_t m, std::int64_t d) { return fromGregorian(Integer(y), m, d); }

}  // namespace

TEST(FormatRead, DaysInParentheses) {
  for (auto text : {U"2023-04-05", U"(2023-04-05)", U" ( 2023-04-05 ) ", U"((2023-04-05))", U" 2023-04-05 "})
    EXPECT_EQ(Kern::readMaybe<Day>(Kern::StringView(text)), ymd(2023, 4, 5)) << KernTest::utf8(text);
  EXPECT_EQ(Kern::readMaybe<Day>(Kern::StringView(U"(2023-04-05")), std::nullopt);
  EXPECT_EQ(Kern::readMaybe<Day>(Kern::StringView(U"2023-02-30")), std::nullopt);
  EXPECT_EQ(Kern::readMaybe<std::vector<Day>>(Kern::StringView(U"[2023-04-05,(2024-01-01)]")),
            (std::vector<Day>{ymd(2023, 4, 5), ymd(2024, 1, 1)}));
  std::istringstream is("2023-04-05 rest");
  Day d = ymd(1, 1, 1);
  is >> d;
  EXPECT_EQ(d, ymd(2023, 4, 5));
}

// A child forked while another thread makes the first use of a value the
// library makes lazily (the default locale, its formats and readers)
// makes that use too, and finishes.
#include <Data/Time/Format/DateInstances.hpp>
#include <Data/Time/Format/ISO8601.hpp>
#include <Data/Time/Format/Parse.hpp>
#include <Data/Time/Format/Read.hpp>

#include <gtest/gtest.h>

#include "FirstUseFork.hpp"

using namespace Data::Time::Format;

namespace {

Day day() { return Data::Time::fromGregorian(Integer(2024), 3, 5); }

TEST(ForkFirstUse, AChildForkedAmidAnotherThreadsFirstUseFinishesIt) {
  EXPECT_EQ(KernTest::failedFirstUses({
                {"defaultTimeLocale", [] { (void)defaultTimeLocale(); }},
                {"formatTime", [] { (void)formatTime(defaultTimeLocale(), U"%Y-%m-%d %A", day()); }},
                {"iso8601Format<ZonedTime>", [] { (void)ISO8601<Data::Time::ZonedTime>::iso8601Format(); }},
                {"parseTimeM", [] { (void)parseTimeM<Day>(false, defaultTimeLocale(), U"%Y-%m-%d", U"2024-03-05"); }},
                {"readMaybe<Day>", [] { (void)Kern::readMaybe<Day>(Kern::StringView(U"2024-03-05")); }},
            }),
            "");
}

}  // namespace

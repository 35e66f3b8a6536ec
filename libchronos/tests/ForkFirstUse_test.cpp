// A child forked while another thread makes the first use of a value the
// library makes lazily (the default locale, its formats and readers)
// makes that use too, and finishes.
#include <Data/Time/Format/DateInstances.hpp>
#include <Data/Time/Format/ISO8601.hpp>
#include <Data/Time/Format/Parse.hpp>
#include <Data/Time/Format/Read.hpp>

#include <Data/Time/Clock.hpp>

#include <gtest/gtest.h>
#include <time.h>

#include "FirstUseFork.hpp"

// The clock's resolution asked slowly (300 ms) once by a thread that asks
// for it, holding open the window in which a fork finds it being made.
namespace {
thread_local bool slowResolution = false;
}  // namespace
extern "C" int clock_getres(clockid_t c, struct timespec* ts) noexcept {
  using Real = int (*)(clockid_t, struct timespec*);
  static constinit std::atomic<Real> real{nullptr};
  if (!real.load()) real.store(reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "clock_getres")));
  if (slowResolution) {
    slowResolution = false;
    KernTest::firstUse::holding.store(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  return real.load()(c, ts);
}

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

// The resolution is asked once per process and kept: a child forked while
// another thread waits for the answer asks itself and finishes.
TEST(ForkFirstUse, AChildForkedWhileAnotherThreadAsksTheResolutionFinishes) {
  EXPECT_EQ(KernTest::failedFirstUses({{"getTime_resolution", [] {
                                          KernTest::firstUse::slow = false;
                                          slowResolution = true;
                                          (void)Data::Time::getTime_resolution();
                                        }}}),
            "");
}

}  // namespace

// A child forked while another thread of its parent asks for the local time
// zone asks for it too: the C library's time-zone lock is never left taken
// by a thread the child does not have.
#include <Data/Time/Clock/POSIX.hpp>
#include <Data/Time/LocalTime.hpp>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>

#include "ForkRace.hpp"

namespace {

namespace T = Data::Time;

TEST(ForkLocks, AChildAsksForTheLocalZoneWhileAnotherThreadDoes) {
  const T::UTCTime now = T::getCurrentTime();
  const struct {
    const char* name;
    std::function<void()> call;
  } calls[] = {
      {"getZonedTime", [] { (void)T::getZonedTime(); }},
      {"getCurrentTimeZone", [] { (void)T::getCurrentTimeZone(); }},
      {"getTimeZone", [&] { (void)T::getTimeZone(now); }},
      {"utcToLocalZonedTime", [&] { (void)T::utcToLocalZonedTime(now); }},
  };
  // Unset, the zone is read again from /etc/localtime at every query; named,
  // the C library keeps it.
  for (const char* zone : {static_cast<const char*>(nullptr), "Europe/Paris"}) {
    if (zone)
      ::setenv("TZ", zone, 1);
    else
      ::unsetenv("TZ");
    for (const auto& c : calls)
      EXPECT_EQ(KernTest::childrenForkedAmidCalls(c.call, 50), "") << c.name << ", TZ " << (zone ? zone : "unset");
  }
  ::unsetenv("TZ");
}

}  // namespace

// Calendar conversions over 10^6 consecutive days, the clock and the local
// time of a fixed zone: the family beside Howard Hinnant's date,
// std::chrono's civil calendar, a direct clock_gettime and localtime_r.
#include <Data/Time/Calendar/Gregorian.hpp>
#include <Data/Time/Calendar/Week.hpp>
#include <Data/Time/Clock/POSIX.hpp>
#include <Data/Time/LocalTime.hpp>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <vector>

#if FAMILY_HAVE_HH_DATE
#include <date/date.h>
#endif

#include "ratio.hpp"

namespace T = Data::Time;
using Kern::Num::Integer;

namespace {

constexpr std::int64_t kDays = 1'000'000;
// Gives Modified Julian Days -459413 to 540586, which is January 601 to December 3338. The range
// therefore covers negative day numbers, while every year stays positive and fits the 16-bit years
// of the peers.
constexpr std::int64_t kFirst = 40587 - kDays / 2;  // around 1970
// The family counts days from the Modified Julian epoch and the peers from 1970-01-01. Subtracting
// this shift turns the first into the second: day 40587 becomes 0.
constexpr std::int64_t kEpochShift = 40587;         // MJD of 1970-01-01

// Wide fields shared by all contenders; each benchmark narrows them to the types its library
// takes.
struct Ymd {
  std::int64_t y, m, d;
};
// Computed once with the family's own toGregorian, then shared by every fromGregorian benchmark so
// that all convert the same dates. Callers fetch it before their timed loop, which keeps this work
// out of the measurement.
const std::vector<Ymd>& dates() {
  static const std::vector<Ymd> v = [] {
    std::vector<Ymd> out;
    out.reserve(kDays);
    for (std::int64_t i = 0; i < kDays; ++i) {
      auto [y, m, d] = T::toGregorian(T::Day(Integer(kFirst + i)));
      out.push_back({y.smallValue(), m, d});
    }
    return out;
  }();
  return v;
}

// Adding year, month and day into a sum that is then handed to DoNotOptimize makes all three
// fields count, so the compiler cannot drop part of the conversion.
void family_toGregorian(benchmark::State& st) {
  for (auto _ : st) {
    std::int64_t sum = 0;
    for (std::int64_t i = 0; i < kDays; ++i) {
      auto [y, m, d] = T::toGregorian(T::Day(Integer::IS(kFirst + i)));
      sum += y.smallValue() + m + d;
    }
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kDays);
}
void chrono_toGregorian(benchmark::State& st) {
  for (auto _ : st) {
    std::int64_t sum = 0;
    for (std::int64_t i = 0; i < kDays; ++i) {
      // With i = 500000 the shifted count is 0, which gives 1970-01-01 and adds 1970 + 1 + 1 =
      // 1972 to the sum.
      std::chrono::year_month_day c{std::chrono::sys_days{std::chrono::days{kFirst + i - kEpochShift}}};
      // The mixed int and unsigned addition is done in unsigned, so it relies on the years being
      // positive, as they are over this range.
      sum += int(c.year()) + unsigned(c.month()) + unsigned(c.day());
    }
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kDays);
}

void family_fromGregorian(benchmark::State& st) {
  const std::vector<Ymd>& v = dates();
  for (auto _ : st) {
    std::int64_t sum = 0;
    // Sums Modified Julian Days, while the peers sum days since 1970. The totals thus differ by
    // 40587 per date; they exist to keep the work alive and are not compared.
    for (const Ymd& x : v) sum += T::fromGregorian(Integer::IS(x.y), x.m, x.d).toModifiedJulianDay().smallValue();
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kDays);
}
void chrono_fromGregorian(benchmark::State& st) {
  const std::vector<Ymd>& v = dates();
  for (auto _ : st) {
    std::int64_t sum = 0;
    for (const Ymd& x : v) {
      std::chrono::year_month_day c{std::chrono::year(int(x.y)), std::chrono::month(unsigned(x.m)),
                                    std::chrono::day(unsigned(x.d))};
      // Converting to sys_days does the calendar arithmetic; year_month_day by itself only stores
      // the three fields.
      sum += std::chrono::sys_days(c).time_since_epoch().count();
    }
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kDays);
}

void family_dayOfWeek(benchmark::State& st) {
  for (auto _ : st) {
    std::int64_t sum = 0;
    for (std::int64_t i = 0; i < kDays; ++i) sum += T::fromEnum(T::dayOfWeek(T::Day(Integer::IS(kFirst + i))));
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kDays);
}
// iso_encoding numbers Monday as 1 through Sunday as 7, which turns the weekday into something
// that can be summed.
void chrono_dayOfWeek(benchmark::State& st) {
  for (auto _ : st) {
    std::int64_t sum = 0;
    for (std::int64_t i = 0; i < kDays; ++i)
      sum += std::chrono::weekday(std::chrono::sys_days{std::chrono::days{kFirst + i - kEpochShift}}).iso_encoding();
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kDays);
}

#if FAMILY_HAVE_HH_DATE
// Same loop and same epoch shift as chrono_toGregorian, with the types of the date library. This
// group is compiled only when FAMILY_HAVE_HH_DATE is non-zero, and so are its registrations below.
void hhdate_toGregorian(benchmark::State& st) {
  for (auto _ : st) {
    std::int64_t sum = 0;
    for (std::int64_t i = 0; i < kDays; ++i) {
      date::year_month_day c{date::sys_days{date::days{kFirst + i - kEpochShift}}};
      sum += int(c.year()) + unsigned(c.month()) + unsigned(c.day());
    }
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kDays);
}
void hhdate_fromGregorian(benchmark::State& st) {
  const std::vector<Ymd>& v = dates();
  for (auto _ : st) {
    std::int64_t sum = 0;
    for (const Ymd& x : v) {
      date::year_month_day c{date::year(int(x.y)), date::month(unsigned(x.m)), date::day(unsigned(x.d))};
      sum += date::sys_days(c).time_since_epoch().count();
    }
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kDays);
}
void hhdate_dayOfWeek(benchmark::State& st) {
  for (auto _ : st) {
    std::int64_t sum = 0;
    for (std::int64_t i = 0; i < kDays; ++i)
      sum += date::weekday(date::sys_days{date::days{kFirst + i - kEpochShift}}).iso_encoding();
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kDays);
}
#endif

// Clock reads per benchmark iteration. The item count is scaled by the same constant, so the
// reported rate is per read.
constexpr std::int64_t kReads = 1'000'000;

// No sum is kept here, so each result goes to DoNotOptimize on its own.
void family_getCurrentTime(benchmark::State& st) {
  for (auto _ : st) {
    for (std::int64_t i = 0; i < kReads; ++i) {
      T::UTCTime u = T::getCurrentTime();
      benchmark::DoNotOptimize(u);
    }
  }
  st.SetItemsProcessed(st.iterations() * kReads);
}
// The baseline stops at raw seconds and nanoseconds; it does not split them into a day and a time
// of day.
void clock_gettime_getCurrentTime(benchmark::State& st) {
  for (auto _ : st) {
    for (std::int64_t i = 0; i < kReads; ++i) {
      struct timespec ts;
      ::clock_gettime(CLOCK_REALTIME, &ts);
      benchmark::DoNotOptimize(ts);
    }
  }
  st.SetItemsProcessed(st.iterations() * kReads);
}

constexpr std::int64_t kLocal = 1'000'000;
// 2023-11-14 22:13:20 UTC. Steps of 7 seconds over kLocal items span about 81 days, so the
// instants cross many midnights and one year end.
constexpr std::int64_t kStartSecond = 1'700'000'000;

void family_utcToLocalTime(benchmark::State& st) {
  // An offset of -300 minutes is five hours behind UTC, the same zone as the EST5 used by the
  // localtime_r benchmark.
  const T::TimeZone zone = T::minutesToTimeZone(-300);
  for (auto _ : st) {
    std::int64_t sum = 0;
    for (std::int64_t i = 0; i < kLocal; ++i) {
      std::int64_t s = kStartSecond + i * 7;
      // For the first instant the division gives day 19675 and remainder 80000, that is Modified
      // Julian Day 60262 at 22:13:20. Local time is then 17:13:20 on the same day, so 17 + 60262
      // is added. The split needs s to be non-negative, since / and % round towards zero.
      T::UTCTime u{T::Day(Integer::IS(kEpochShift + s / 86400)), T::DiffTime(s % 86400)};
      T::LocalTime l = T::utcToLocalTime(zone, u);
      sum += l.localTimeOfDay.todHour + l.localDay.toModifiedJulianDay().smallValue();
    }
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kLocal);
}
// POSIX counts offsets west of Greenwich as positive, so EST5 means UTC-5, and with no second name
// there is no daylight saving. tzset is called explicitly because localtime_r need not reread TZ
// itself. The setting applies to the whole process, not just to this function.
void localtime_r_utcToLocalTime(benchmark::State& st) {
  ::setenv("TZ", "EST5", 1);
  ::tzset();
  for (auto _ : st) {
    std::int64_t sum = 0;
    for (std::int64_t i = 0; i < kLocal; ++i) {
      time_t s = time_t(kStartSecond + i * 7);
      struct tm tm;
      ::localtime_r(&s, &tm);
      // Hour and day of the year serve only to use the result; the total is not meant to equal the
      // family's sum.
      sum += tm.tm_hour + tm.tm_yday;
    }
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kLocal);
}

}  // namespace

// UseRealTime bases the timing and the item rate on wall-clock time instead of CPU time.
BENCHMARK(family_toGregorian)->Name("family:toGregorian/1e6_days")->UseRealTime();
#if FAMILY_HAVE_HH_DATE
BENCHMARK(hhdate_toGregorian)->Name("hhdate:toGregorian/1e6_days")->UseRealTime();
#endif
BENCHMARK(chrono_toGregorian)->Name("std_chrono:toGregorian/1e6_days")->UseRealTime();
BENCHMARK(family_fromGregorian)->Name("family:fromGregorian/1e6_days")->UseRealTime();
#if FAMILY_HAVE_HH_DATE
BENCHMARK(hhdate_fromGregorian)->Name("hhdate:fromGregorian/1e6_days")->UseRealTime();
#endif
BENCHMARK(chrono_fromGregorian)->Name("std_chrono:fromGregorian/1e6_days")->UseRealTime();
BENCHMARK(family_dayOfWeek)->Name("family:dayOfWeek/1e6_days")->UseRealTime();
#if FAMILY_HAVE_HH_DATE
BENCHMARK(hhdate_dayOfWeek)->Name("hhdate:dayOfWeek/1e6_days")->UseRealTime();
#endif
BENCHMARK(chrono_dayOfWeek)->Name("std_chrono:dayOfWeek/1e6_days")->UseRealTime();
BENCHMARK(family_getCurrentTime)->Name("family:getCurrentTime")->UseRealTime();
BENCHMARK(clock_gettime_getCurrentTime)->Name("clock_gettime:getCurrentTime")->UseRealTime();
BENCHMARK(family_utcToLocalTime)->Name("family:utcToLocalTime/fixed_zone")->UseRealTime();
BENCHMARK(localtime_r_utcToLocalTime)->Name("localtime_r:utcToLocalTime/fixed_zone")->UseRealTime();

FAMILY_BENCH_MAIN();

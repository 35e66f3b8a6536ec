// Formatting and parsing date-times: formatTime "%Y-%m-%dT%H:%M:%S" against
// the C library's strftime and date::format; the ISO 8601 show and parse of
// a UTC time against date::format / date::parse and strptime.
#include <Data/Time/Format/ISO8601.hpp>
#include <Data/Time/Format/TimeInstances.hpp>

// date::parse, inlined at -O3, trips a false stringop-overflow report of g++ 12
// inside the peer's header.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
#include <date/date.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "instants.hpp"
#include "ratio.hpp"

namespace {

namespace F = Data::Time::Format;
using Data::Time::UTCTime;
using Kern::Num::Integer;

// Number of instants handled in one benchmark iteration; the item counts below multiply by it, so
// rates are per date-time.
constexpr int kTimes = 1000;

std::vector<std::int64_t> instants() { return bench::instants(kTimes); }

// Turns the same epoch seconds the peers use into UTCTime values, so both sides format identical
// moments. For t = 90061 the split is day 1 and second 3661, giving Modified Julian Day 40588 and
// 01:01:01. The split assumes t is not negative, because a negative remainder would be no time of
// day.
std::vector<UTCTime> utcTimes() {
  std::vector<UTCTime> r;
  for (std::int64_t t : instants()) {
    const std::int64_t day = t / 86400, sec = t % 86400;
    r.push_back(UTCTime{Data::Time::ModifiedJulianDay(Integer(day + 40587)),
                        Data::Time::DiffTime::fromPicoseconds(Integer(sec) * Integer(std::int64_t(1000000000000)))});
  }
  return r;
}

// One output string is reused and cleared before each call, so a result never carries over into
// the next one. Times and locale are fetched before timing starts.
void family_format(benchmark::State& st) {
  const auto ts = utcTimes();
  const F::TimeLocale& l = F::defaultTimeLocale();
  Kern::String out;
  for (auto _ : st) {
    for (const auto& t : ts) {
      out.clear();
      // The pattern is a char32_t literal, unlike the narrow patterns given to the peers.
      F::formatTimeTo(l, U"%Y-%m-%dT%H:%M:%S", t, out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  st.SetItemsProcessed(st.iterations() * kTimes);
}

// The timed work includes gmtime_r, since strftime needs broken-down fields and cannot start from
// epoch seconds. The text takes 19 characters plus the terminator for a four-digit year, well
// within buf.
void strftime_format(benchmark::State& st) {
  const auto ts = instants();
  char buf[64];
  for (auto _ : st) {
    for (std::int64_t t : ts) {
      const std::time_t tt = std::time_t(t);
      std::tm tm;
      gmtime_r(&tt, &tm);
      benchmark::DoNotOptimize(std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm));
    }
  }
  st.SetItemsProcessed(st.iterations() * kTimes);
}

void date_format(benchmark::State& st) {
  const auto ts = instants();
  for (auto _ : st) {
    for (std::int64_t t : ts) {
      // Whole-second precision matters: with a finer time point, date's %S would also print a
      // fraction.
      const date::sys_seconds s{std::chrono::seconds(t)};
      auto text = date::format("%Y-%m-%dT%H:%M:%S", s);
      benchmark::DoNotOptimize(text.data());
    }
  }
  st.SetItemsProcessed(st.iterations() * kTimes);
}

// Each call returns a fresh string, so creating the result is part of the time here, as it is in
// date_iso_show.
void family_iso_show(benchmark::State& st) {
  const auto ts = utcTimes();
  for (auto _ : st) {
    for (const auto& t : ts) {
      auto text = F::iso8601Show(t);
      benchmark::DoNotOptimize(text.data());
    }
  }
  st.SetItemsProcessed(st.iterations() * kTimes);
}

void date_iso_show(benchmark::State& st) {
  const auto ts = instants();
  for (auto _ : st) {
    for (std::int64_t t : ts) {
      const date::sys_seconds s{std::chrono::seconds(t)};
      // %F stands for %Y-%m-%d and %T for %H:%M:%S; the final Z is a literal character. An instant
      // of 90061 prints as 1970-01-02T01:01:01Z.
      auto text = date::format("%FT%TZ", s);
      benchmark::DoNotOptimize(text.data());
    }
  }
  st.SetItemsProcessed(st.iterations() * kTimes);
}

// All the parsing benchmarks take their input from here, so every parser sees the same texts.
std::vector<std::string> isoTexts() {
  std::vector<std::string> r;
  for (std::int64_t t : instants()) r.push_back(date::format("%FT%TZ", date::sys_seconds{std::chrono::seconds(t)}));
  return r;
}

// The conversion from UTF-8 to Kern::String happens before the loop, so only parsing is timed.
void family_iso_parse(benchmark::State& st) {
  std::vector<Kern::String> texts;
  for (const auto& s : isoTexts()) texts.push_back(Kern::fromUtf8(s));
  for (auto _ : st) {
    for (const auto& s : texts) {
      auto r = F::iso8601ParseM<UTCTime>(s);
      benchmark::DoNotOptimize(r.isRight());
    }
  }
  st.SetItemsProcessed(st.iterations() * kTimes);
}

// The same texts as they come from a file, UTF-8, read without decoding.
void family_iso_parse_utf8(benchmark::State& st) {
  const auto texts = isoTexts();
  for (auto _ : st) {
    for (const auto& s : texts) {
      // The argument is a std::string here, where family_iso_parse passes the already decoded
      // Kern::String.
      auto r = F::iso8601ParseM<UTCTime>(s);
      benchmark::DoNotOptimize(r.isRight());
    }
  }
  st.SetItemsProcessed(st.iterations() * kTimes);
}

void strptime_parse(benchmark::State& st) {
  const auto texts = isoTexts();
  for (auto _ : st) {
    for (const auto& s : texts) {
      // Zeroed for every text because strptime sets only the fields its pattern names, and timegm
      // would otherwise read leftover values.
      std::tm tm{};
      benchmark::DoNotOptimize(strptime(s.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm));
      // strptime yields only broken-down fields; timegm, which reads them as UTC, completes the
      // step to an instant so that the work compares with the other parsers.
      benchmark::DoNotOptimize(timegm(&tm));
    }
  }
  st.SetItemsProcessed(st.iterations() * kTimes);
}

void date_parse(benchmark::State& st) {
  const auto texts = isoTexts();
  for (auto _ : st) {
    for (const auto& s : texts) {
      // date::parse reads from a stream, so building one per text belongs to the cost of this
      // route and stays inside the loop.
      std::istringstream is(s);
      date::sys_seconds t;
      is >> date::parse("%FT%TZ", t);
      benchmark::DoNotOptimize(t);
    }
  }
  st.SetItemsProcessed(st.iterations() * kTimes);
}

BENCHMARK(family_format)->Name("family:format_ymdhms")->UseRealTime();
BENCHMARK(strftime_format)->Name("strftime:format_ymdhms")->UseRealTime();
BENCHMARK(date_format)->Name("date:format_ymdhms")->UseRealTime();
BENCHMARK(family_iso_show)->Name("family:iso8601_show_utc")->UseRealTime();
BENCHMARK(date_iso_show)->Name("date:iso8601_show_utc")->UseRealTime();
BENCHMARK(family_iso_parse)->Name("family:iso8601_parse_utc")->UseRealTime();
BENCHMARK(strptime_parse)->Name("strptime:iso8601_parse_utc")->UseRealTime();
BENCHMARK(date_parse)->Name("date:iso8601_parse_utc")->UseRealTime();
BENCHMARK(family_iso_parse_utf8)->Name("family:iso8601_parse_utc_utf8")->UseRealTime();
// strptime_parse and date_parse already read narrow strings, so the same functions are registered
// again under the utf8 names as counterparts of family_iso_parse_utf8.
BENCHMARK(strptime_parse)->Name("strptime:iso8601_parse_utc_utf8")->UseRealTime();
BENCHMARK(date_parse)->Name("date:iso8601_parse_utc_utf8")->UseRealTime();

}  // namespace

FAMILY_BENCH_MAIN();

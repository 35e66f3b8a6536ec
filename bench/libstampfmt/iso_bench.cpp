// parseUTCTime against absl::ParseTime (RFC 3339), strptime + timegm and
// libchronos's iso8601ParseM; buildUTCTime against absl::FormatTime and
// strftime + gmtime_r. The same 10^5 timestamps for every reader: seconds
// resolution, "Z" or an offset, which every peer reads.
#include <Data/Time/FromText.hpp>
#include <Data/Time/ToText.hpp>
#include <Data/Time/Format/ISO8601.hpp>

#include <absl/time/time.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "instants.hpp"
#include "ratio.hpp"

namespace {

namespace FT = Data::Time::FromText;
namespace TT = Data::Time::ToText;
using Data::Time::UTCTime;
using Kern::Num::Integer;

// Number of timestamps in a pass, and the factor that turns passes into items per second.
constexpr int kTimes = 100000;

std::vector<std::int64_t> instants() { return bench::instants(kTimes); }

// Every fourth one in a zone east or west of UTC.
std::vector<std::string> texts() {
  std::vector<std::string> r;
  // Half of the texts end in "Z" and a quarter in each offset, in a fixed cycle.
  const char* const zones[] = {"Z", "+05:30", "Z", "-08:00"};
  int i = 0;
  for (std::int64_t t : instants()) {
    const std::time_t tt = std::time_t(t);
    std::tm tm;
    gmtime_r(&tt, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    // The digits are the UTC fields of t with the zone merely appended, so a text with an offset
    // names a different instant from t. For t = 0, "1970-01-01T00:00:00+05:30" means 18:30 UTC on
    // the day before.
    r.push_back(std::string(buf) + zones[i++ % 4]);
  }
  return r;
}

std::vector<UTCTime> utcTimes() {
  std::vector<UTCTime> r;
  // Splits the seconds into a day number and a time of day, 40587 being the Modified Julian Day of
  // 1970-01-01. For t = 90000 that is day 40588 and 3600 s, or 3600 * 10^12 picoseconds. Division
  // truncates towards zero, so the split needs t >= 0: -1 would give day 40587 with a negative
  // time.
  for (std::int64_t t : instants())
    r.push_back(UTCTime{Data::Time::ModifiedJulianDay(Integer(t / 86400 + 40587)),
                        Data::Time::DiffTime::fromPicoseconds(Integer(t % 86400) * Integer(1000000000000))});
  return r;
}

void family_parse(benchmark::State& st) {
  std::vector<Data::Text::Text> ts;
  // Converted before the loop, so the parser's own input type is ready and the conversion is not
  // timed.
  for (const auto& s : texts()) ts.emplace_back(s);
  for (auto _ : st)
    for (const auto& t : ts) {
      auto r = FT::parseUTCTime(t);
      benchmark::DoNotOptimize(r.fromRight());
    }
  st.SetItemsProcessed(st.iterations() * kTimes);
}

void absl_parse(benchmark::State& st) {
  const auto ts = texts();
  // An untimed pass that confirms the peer can read each text, since the timed loop does not look
  // at the status.
  for (const auto& t : ts) {
    absl::Time out;
    std::string err;
    if (!absl::ParseTime(absl::RFC3339_full, t, &out, &err)) st.SkipWithError(("absl cannot read " + t).c_str());
  }
  for (auto _ : st)
    for (const auto& t : ts) {
      absl::Time out;
      std::string err;
      benchmark::DoNotOptimize(absl::ParseTime(absl::RFC3339_full, t, &out, &err));
      benchmark::DoNotOptimize(out);
    }
  st.SetItemsProcessed(st.iterations() * kTimes);
}

void strptime_parse(benchmark::State& st) {
  const auto ts = texts();
  for (const auto& t : ts) {
    // Cleared first because strptime sets just the fields its format names and leaves the others
    // as they were.
    std::tm tm{};
    const char* end = strptime(t.c_str(), "%Y-%m-%dT%H:%M:%S%z", &tm);
    // strptime returns null on a mismatch and otherwise a pointer to the first character it did
    // not read. Requiring the terminator there also catches a zone that was read only in part.
    if (end == nullptr || *end != 0) st.SkipWithError(("strptime cannot read " + t).c_str());
  }
  for (auto _ : st)
    for (const auto& t : ts) {
      std::tm tm{};
      benchmark::DoNotOptimize(strptime(t.c_str(), "%Y-%m-%dT%H:%M:%S%z", &tm));
      benchmark::DoNotOptimize(timegm(&tm) - tm.tm_gmtoff);
    }
  st.SetItemsProcessed(st.iterations() * kTimes);
}

// libchronos reads "Z" as a UTC time and an offset as a zoned time, which
// it then moves to UTC.
void chronos_parse(benchmark::State& st) {
  namespace TF = Data::Time::Format;
  std::vector<Kern::String> ts;
  // Decoded to characters ahead of the loop, so the UTF-8 conversion stays out of the figure.
  for (const auto& s : texts()) ts.push_back(Kern::fromUtf8(s));
  for (auto _ : st)
    for (const auto& t : ts) {
      // The last character picks the target type. The test is repeated for each text and is timed,
      // but it is small next to a parse.
      if (t.back() == U'Z') {
        auto r = TF::iso8601ParseM<UTCTime>(t);
        benchmark::DoNotOptimize(r.fromRight());
      } else {
        auto r = TF::iso8601ParseM<Data::Time::ZonedTime>(t);
        benchmark::DoNotOptimize(Data::Time::zonedTimeToUTC(r.fromRight()));
      }
    }
  st.SetItemsProcessed(st.iterations() * kTimes);
}

void family_build(benchmark::State& st) {
  const auto ts = utcTimes();
  for (auto _ : st)
    for (const auto& t : ts) {
      // Turning the builder into strict text is part of the timed work, so the figure covers the
      // finished string and not just the building steps.
      auto text = Data::Text::Lazy::Builder::toStrictText(TT::buildUTCTime(t));
      benchmark::DoNotOptimize(text.data());
    }
  st.SetItemsProcessed(st.iterations() * kTimes);
}

void absl_format(benchmark::State& st) {
  std::vector<absl::Time> ts;
  for (std::int64_t t : instants()) ts.push_back(absl::FromUnixSeconds(t));
  // Fetched once, so obtaining the zone is not timed. With this format absl writes UTC as
  // "+00:00", where strftime below writes "Z".
  const absl::TimeZone utc = absl::UTCTimeZone();
  for (auto _ : st)
    for (const auto& t : ts) {
      auto text = absl::FormatTime(absl::RFC3339_full, t, utc);
      benchmark::DoNotOptimize(text.data());
    }
  st.SetItemsProcessed(st.iterations() * kTimes);
}

void strftime_format(benchmark::State& st) {
  const auto ts = instants();
  for (auto _ : st)
    for (std::int64_t t : ts) {
      const std::time_t tt = std::time_t(t);
      std::tm tm;
      // Splitting the instant into calendar fields is timed here, as the absl row also starts from
      // a plain instant.
      gmtime_r(&tt, &tm);
      char buf[64];
      // The Z is a literal in the format, which is right because gmtime_r yields UTC fields. The
      // 20 characters of a four-digit year and the terminator fit easily into 64 bytes.
      benchmark::DoNotOptimize(std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm));
      // Copies the buffer into an owned string, so this row too ends with a string object like its
      // peers.
      std::string text(buf);
      benchmark::DoNotOptimize(text.data());
    }
  st.SetItemsProcessed(st.iterations() * kTimes);
}

// The suffix is shared by the four parsing rows and, as build_utc, by the three formatting rows. A
// pass handles the complete list, so the time shown is for 10^5 timestamps and the item rate is
// per timestamp.
BENCHMARK(family_parse)->Name("family:parse_utc/100000")->UseRealTime();
BENCHMARK(absl_parse)->Name("absl:parse_utc/100000")->UseRealTime();
BENCHMARK(strptime_parse)->Name("strptime:parse_utc/100000")->UseRealTime();
BENCHMARK(chronos_parse)->Name("chronos:parse_utc/100000")->UseRealTime();
BENCHMARK(family_build)->Name("family:build_utc/100000")->UseRealTime();
BENCHMARK(absl_format)->Name("absl:build_utc/100000")->UseRealTime();
BENCHMARK(strftime_format)->Name("strftime:build_utc/100000")->UseRealTime();

}  // namespace

FAMILY_BENCH_MAIN();

// Random doubles rendered and parsed: the family's Scientific (shortest
// digits, then the text; text, then the correctly rounded double, by the
// generic reader and by the text constructor) against double-conversion,
// and fast_float for parsing.
#include <Data/Scientific.hpp>
#include <Data/Scientific/Read.hpp>

#include <double-conversion/double-conversion.h>
#include <fast_float/fast_float.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ratio.hpp"

namespace S = Data::Scientific;
namespace DC = double_conversion;

namespace {

constexpr std::int64_t kCount = 10'000;

// Draws random bit patterns rather than values from an interval, so signs and exponents of every
// size appear. The fixed seed repeats the same set on each run, and the vector is built once.
const std::vector<double>& doubles() {
  static const std::vector<double> xs = [] {
    std::mt19937_64 g(17);
    std::vector<double> v;
    // Loops on the size reached, not on the number of draws, because patterns that are infinities
    // or NaNs (about 1 in 2048) are thrown away.
    while (v.size() < std::size_t(kCount)) {
      const std::uint64_t bits = g();
      double x;
      // Copying the bytes is the well-defined way to view an integer's bits as a double.
      std::memcpy(&x, &bits, sizeof x);
      if (std::isfinite(x)) v.push_back(x);
    }
    return v;
  }();
  return xs;
}

// The texts to parse: the family's own rendering of each double.
const std::vector<std::string>& texts() {
  static const std::vector<std::string> ts = [] {
    std::vector<std::string> v;
    for (double x : doubles()) v.push_back(S::formatScientific(S::FormatStyle::Generic, std::nullopt, S::fromFloatDigits(x)));
    return v;
  }();
  return ts;
}
const std::vector<Kern::String>& wideTexts() {
  static const std::vector<Kern::String> ts = [] {
    std::vector<Kern::String> v;
    // Widens each char to one element without decoding, which is right only because rendered
    // numbers are plain ASCII.
    for (const std::string& t : texts()) v.emplace_back(t.begin(), t.end());
    return v;
  }();
  return ts;
}

// Each call does both steps: fromFloatDigits finds the digits and formatScientific lays them out
// as text.
void family_render(benchmark::State& st) {
  for (auto _ : st)
    for (double x : doubles())
      benchmark::DoNotOptimize(S::formatScientific(S::FormatStyle::Generic, std::nullopt, S::fromFloatDigits(x)));
  st.SetItemsProcessed(st.iterations() * kCount);
}

void dc_render(benchmark::State& st) {
  const DC::DoubleToStringConverter& conv = DC::DoubleToStringConverter::EcmaScriptConverter();
  // A shortest rendering has at most 17 significant digits plus sign, point and exponent, so 64
  // bytes leave ample room.
  char buf[64];
  for (auto _ : st)
    for (double x : doubles()) {
      DC::StringBuilder sb(buf, sizeof buf);
      conv.ToShortest(x, &sb);
      // Finalize terminates the text in buf; copying it to a std::string makes this side produce
      // an owned string like family_render does.
      benchmark::DoNotOptimize(std::string(sb.Finalize()));
    }
  st.SetItemsProcessed(st.iterations() * kCount);
}

void family_parse(benchmark::State& st) {
  for (auto _ : st)
    for (const Kern::String& t : wideTexts()) {
      // A fresh result list per text, so back() refers to this parse. It needs at least one
      // result, which holds as long as the reader accepts what formatScientific wrote.
      Kern::ReadResults<S::Scientific> rs;
      S::scientificP().run(t, 0, rs);
      benchmark::DoNotOptimize(S::toRealFloat<double>(rs.back().first));
    }
  st.SetItemsProcessed(st.iterations() * kCount);
}

// The same texts through the standard-type door: UTF-8 in, a double out.
void family_parse_text(benchmark::State& st) {
  // Shares texts() with the double-conversion and fast_float benchmarks, so all of them parse the
  // same bytes.
  for (auto _ : st)
    for (const std::string& t : texts()) benchmark::DoNotOptimize(static_cast<double>(S::Scientific(std::string_view(t))));
  st.SetItemsProcessed(st.iterations() * kCount);
}

void dc_parse(benchmark::State& st) {
  // With NO_FLAGS the converter accepts no surrounding spaces or trailing junk. The two 0.0
  // arguments are the results for empty and for unparsable input, so a rejected text would show up
  // as zero and not as an error.
  const DC::StringToDoubleConverter conv(DC::StringToDoubleConverter::NO_FLAGS, 0.0, 0.0, "inf", "nan");
  for (auto _ : st)
    for (const std::string& t : texts()) {
      int used = 0;
      benchmark::DoNotOptimize(conv.StringToDouble(t.data(), int(t.size()), &used));
    }
  st.SetItemsProcessed(st.iterations() * kCount);
}

// Works on a pointer range and writes straight into x, so it needs neither a terminator nor an
// allocation.
void ff_parse(benchmark::State& st) {
  for (auto _ : st)
    for (const std::string& t : texts()) {
      double x;
      fast_float::from_chars(t.data(), t.data() + t.size(), x);
      benchmark::DoNotOptimize(x);
    }
  st.SetItemsProcessed(st.iterations() * kCount);
}

}  // namespace

BENCHMARK(family_render)->Name("family:render_double/10000")->UseRealTime();
BENCHMARK(dc_render)->Name("double-conversion:render_double/10000")->UseRealTime();
BENCHMARK(family_parse)->Name("family:parse_double/10000")->UseRealTime();
BENCHMARK(dc_parse)->Name("double-conversion:parse_double/10000")->UseRealTime();
BENCHMARK(ff_parse)->Name("fast_float:parse_double/10000")->UseRealTime();
BENCHMARK(family_parse_text)->Name("family:parse_text_double/10000")->UseRealTime();
// The peers have just one text route, so dc_parse and ff_parse are registered a second time under
// the parse_text name to stand beside family_parse_text.
BENCHMARK(dc_parse)->Name("double-conversion:parse_text_double/10000")->UseRealTime();
BENCHMARK(ff_parse)->Name("fast_float:parse_text_double/10000")->UseRealTime();

FAMILY_BENCH_MAIN();

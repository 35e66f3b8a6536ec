// Full case folding of 1 MB of UTF-8 text, ASCII and a mix of Latin, Greek
// and Cyrillic, against utf8proc (UTF8PROC_CASEFOLD) and ICU's u_strFoldCase
// with the conversions to and from UTF-16 that it needs.
#include <Data/CaseInsensitive.hpp>

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <utf8proc.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ratio.hpp"

namespace {
constexpr std::size_t kSize = 1 << 20;

// The fixed seed gives the same text on each run. Size is counted in bytes and whole words are
// appended, so the text ends with the first word that reaches kSize. Both tables need eight
// entries to match the modulus.
std::string make(bool mixed) {
  std::mt19937 g(5);
  static const char* const ascii[] = {"The ", "Quick ", "brown ", "FOX ", "jumps ", "over ", "LAZY ", "dogs. "};
  static const char* const mix[] = {"Straße ", "ÀÉÎÕÜ ", "ΑΒΓΔΣ ", "λόγος ", "ПРИВЕТ ", "мир ", "Ǆemal ", "Hello "};
  std::string out;
  while (out.size() < kSize) out += (mixed ? mix : ascii)[g() % 8];
  return out;
}
const Data::Text::Text& text(bool mixed) {
  // Both texts are built on the first call, whichever is asked for; callers fetch theirs before
  // the timed loop.
  static const Data::Text::Text a(make(false)), m(make(true));
  return mixed ? m : a;
}

void family(benchmark::State& st, bool mixed) {
  const auto& t = text(mixed);
  for (auto _ : st) benchmark::DoNotOptimize(Data::CaseInsensitive::foldCase(t).size());
  // Throughput counts input bytes in all three benchmarks, so a folding that changes the length
  // does not skew the comparison.
  st.SetBytesProcessed(st.iterations() * std::int64_t(t.size()));
}
void utf8proc(benchmark::State& st, bool mixed) {
  const auto& t = text(mixed);
  for (auto _ : st) {
    utf8proc_uint8_t* out = nullptr;
    const auto n = utf8proc_map(t.data(), utf8proc_ssize_t(t.size()), &out, UTF8PROC_CASEFOLD);
    benchmark::DoNotOptimize(n);
    // utf8proc_map allocates the result with malloc and leaves it to the caller, so it is freed in
    // every round and both costs are timed.
    std::free(out);
  }
  st.SetBytesProcessed(st.iterations() * std::int64_t(t.size()));
}
void icu_fold(benchmark::State& st, bool mixed) {
  const auto& t = text(mixed);
  // A UTF-8 byte gives at most one UTF-16 unit, and folding may lengthen the text, hence the
  // larger second buffer. All buffers are reused across rounds, so their allocation is not timed.
  std::vector<UChar> u16(t.size() + 16), folded(3 * t.size() + 16);
  std::string back(4 * t.size() + 16, '\0');
  for (auto _ : st) {
    // The three calls share e, and ICU functions return at once when it already holds a failure.
    // Each length feeds the next call: n, then m, then k.
    UErrorCode e = U_ZERO_ERROR;
    int32_t n = 0, m = 0, k = 0;
    u_strFromUTF8(u16.data(), int32_t(u16.size()), &n, reinterpret_cast<const char*>(t.data()), int32_t(t.size()), &e);
    m = u_strFoldCase(folded.data(), int32_t(folded.size()), u16.data(), n, U_FOLD_CASE_DEFAULT, &e);
    u_strToUTF8(back.data(), int32_t(back.size()), &k, folded.data(), m, &e);
    benchmark::DoNotOptimize(k);
  }
  st.SetBytesProcessed(st.iterations() * std::int64_t(t.size()));
}
}  // namespace

BENCHMARK_CAPTURE(family, ascii, false)->Name("family:fold_ascii/1MB")->UseRealTime();
BENCHMARK_CAPTURE(utf8proc, ascii, false)->Name("utf8proc:fold_ascii/1MB")->UseRealTime();
BENCHMARK_CAPTURE(icu_fold, ascii, false)->Name("icu:fold_ascii/1MB")->UseRealTime();
BENCHMARK_CAPTURE(family, mixed, true)->Name("family:fold_latin_greek_cyrillic/1MB")->UseRealTime();
BENCHMARK_CAPTURE(utf8proc, mixed, true)->Name("utf8proc:fold_latin_greek_cyrillic/1MB")->UseRealTime();
BENCHMARK_CAPTURE(icu_fold, mixed, true)->Name("icu:fold_latin_greek_cyrillic/1MB")->UseRealTime();

FAMILY_BENCH_MAIN();

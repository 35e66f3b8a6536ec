// Edit distances side by side. Default costs: the public levenshteinDistance
// against edlib's edlibAlign (global mode, distance only) on the same bytes,
// random pairs at 8 to 5000 characters and similar pairs (a few edits apart)
// at 500 and 5000. Weighted costs: the row form with VariableCost functions
// against a hand-written two-row loop calling the same std::function costs.
#include <Text/EditDistance.hpp>
#include <Text/EditDistance/STUArray.hpp>

#include <edlib.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ratio.hpp"

namespace {

namespace E = Text::EditDistance;
using E::Int;

// Times edit distances on generated words, drawn from the 20 letters a to t: the default-cost form
// against edlib, and the row form with cost functions against twoRows. pairs and weightedPair seed
// their generators from the case, so both sides of a comparison get the same words. Before timing,
// the two peer cases check that both sides agree on the distance and report an error if not.
// registerAll adds the cases in loops over the lengths.
std::string randomWord(std::mt19937_64& g, std::size_t n) {
  std::string s(n, 'a');
  for (char& c : s) c = static_cast<char>('a' + g() % 20);
  return s;
}

std::string mutate(std::mt19937_64& g, std::string s, std::size_t edits) {
  for (std::size_t k = 0; k < edits; ++k) {
    // s must not be empty here. The similar cases start at 500 characters with 10 edits, so
    // erasing cannot use the word up. A substitution may draw the letter already there, so edits
    // is an upper bound on the distance.
    const std::size_t i = g() % s.size();
    switch (g() % 3) {
      case 0:
        s[i] = static_cast<char>('a' + g() % 20);
        break;
      case 1:
        s.erase(i, 1);
        break;
      default:
        s.insert(i, 1, static_cast<char>('a' + g() % 20));
    }
  }
  return s;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Enough pairs that one iteration does about the same work at every length.
const Pairs& pairs(std::size_t n, bool similar) {
  static std::map<std::pair<std::size_t, bool>, Pairs> cache;
  Pairs& p = cache[{n, similar}];
  if (p.empty()) {
    std::mt19937_64 g(n * 2 + similar);
    // Gives 64 pairs at length 8, 8 at 64 and 1 at 500 or 5000. The minimum of 1 also means that
    // an empty cache entry is one not yet built.
    const std::size_t count = std::max<std::size_t>(1, 512 / n);
    for (std::size_t k = 0; k < count; ++k) {
      std::string a = randomWord(g, n);
      std::string b = similar ? mutate(g, a, std::max<std::size_t>(1, n / 50)) : randomWord(g, n);
      p.emplace_back(std::move(a), std::move(b));
    }
  }
  return p;
}

void family_default(benchmark::State& st, std::size_t n, bool similar) {
  const Pairs& ps = pairs(n, similar);
  for (auto _ : st)
    for (const auto& [a, b] : ps) benchmark::DoNotOptimize(E::levenshteinDistance(E::defaultEditCosts(), a, b));
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations() * ps.size()));
}

int edlibDistance(const std::string& a, const std::string& b) {
  // The -1 sets no upper limit on the distance, so a result is found however far apart the strings
  // are. The distance is copied out before the result's memory is released.
  const EdlibAlignResult r = edlibAlign(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                        edlibNewAlignConfig(-1, EDLIB_MODE_NW, EDLIB_TASK_DISTANCE, nullptr, 0));
  const int d = r.editDistance;
  edlibFreeAlignResult(r);
  return d;
}

void edlib_default(benchmark::State& st, std::size_t n, bool similar) {
  const Pairs& ps = pairs(n, similar);
  // This check is not timed. SkipWithError before the loop keeps the loop body from running, so a
  // mismatch shows as an error instead of a time.
  for (const auto& [a, b] : ps)
    if (edlibDistance(a, b) != E::levenshteinDistance(E::defaultEditCosts(), a, b)) st.SkipWithError("disagree");
  for (auto _ : st)
    for (const auto& [a, b] : ps) benchmark::DoNotOptimize(edlibDistance(a, b));
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations() * ps.size()));
}

// Weighted costs: vowels are cheap to delete, substitutions within a case cost less.
using CharCost = std::function<Int(Kern::Char)>;
using PairCost = std::function<Int(const E::CharPair&)>;
const CharCost& deletion() {
  static const CharCost f = [](Kern::Char c) -> Int { return c == U'a' || c == U'e' ? 1 : 2; };
  return f;
}
const CharCost& insertion() {
  static const CharCost f = [](Kern::Char c) -> Int { return c < U'k' ? 2 : 3; };
  return f;
}
const PairCost& substitution() {
  // Only the lowest bit of the two codes decides: a and c agree in it and cost 1, a and b differ
  // in it and cost 2.
  static const PairCost f = [](const E::CharPair& p) -> Int { return (p.first ^ p.second) & 1 ? 2 : 1; };
  return f;
}

const E::EditCosts& weighted() {
  // twoRows has no step for the fourth cost, so the check in loop_rows relies on that cost not
  // affecting the row form's result.
  static const E::EditCosts c(E::VariableCost{deletion()}, E::VariableCost{insertion()},
                              E::VariableCost{substitution()}, E::ConstantCost{1});
  return c;
}

// The loop a caller would write: two rows, the same recurrence and cost calls.
Int twoRows(const Kern::String& a, const Kern::String& b) {
  // After row j, prev[i] is the lowest cost of turning the first i characters of a into the first
  // j of b. For "ab" and "b" the rows are 0 1 3 and then 2 2 1, so the result is 1, the cost of
  // deleting the a.
  std::vector<Int> prev(a.size() + 1), cur(a.size() + 1);
  for (std::size_t i = 1; i <= a.size(); ++i) prev[i] = prev[i - 1] + deletion()(a[i - 1]);
  Int ins = 0;
  for (std::size_t j = 1; j <= b.size(); ++j) {
    ins += insertion()(b[j - 1]);
    cur[0] = ins;
    for (std::size_t i = 1; i <= a.size(); ++i) {
      const Int d = cur[i - 1] + deletion()(a[i - 1]);
      const Int in = prev[i] + insertion()(b[j - 1]);
      const Int s = prev[i - 1] + (a[i - 1] == b[j - 1] ? 0 : substitution()({a[i - 1], b[j - 1]}));
      cur[i] = std::min(std::min(d, in), s);
    }
    // The finished row becomes prev, which is also why the result is read from there; with an
    // empty b it is the sum of the deletions. The old row is overwritten from index 0 up before it
    // is read again.
    std::swap(prev, cur);
  }
  return prev[a.size()];
}

std::pair<Kern::String, Kern::String> weightedPair(std::size_t n) {
  std::mt19937_64 g(n);
  const std::string a = randomWord(g, n), b = randomWord(g, n);
  return {Kern::String(a.begin(), a.end()), Kern::String(b.begin(), b.end())};
}

void family_rows(benchmark::State& st, std::size_t n) {
  const auto [a, b] = weightedPair(n);
  for (auto _ : st) benchmark::DoNotOptimize(E::STUArray::levenshteinDistance(weighted(), a, b));
}

void loop_rows(benchmark::State& st, std::size_t n) {
  const auto [a, b] = weightedPair(n);
  if (twoRows(a, b) != E::STUArray::levenshteinDistance(weighted(), a, b)) st.SkipWithError("disagree");
  for (auto _ : st) benchmark::DoNotOptimize(twoRows(a, b));
}

void registerAll() {
  for (std::size_t n : {8, 32, 64, 500, 5000})
    for (bool similar : {false, true}) {
      if (similar && n < 500) continue;
      const std::string name = std::string(similar ? "default/similar/" : "default/random/") + std::to_string(n);
      benchmark::RegisterBenchmark(("family:" + name).c_str(), family_default, n, similar)->UseRealTime();
      benchmark::RegisterBenchmark(("edlib:" + name).c_str(), edlib_default, n, similar)->UseRealTime();
    }
  for (std::size_t n : {100, 1000}) {
    const std::string name = "rows/variable_costs/" + std::to_string(n);
    benchmark::RegisterBenchmark(("family:" + name).c_str(), family_rows, n)->UseRealTime();
    benchmark::RegisterBenchmark(("two_row_loop:" + name).c_str(), loop_rows, n)->UseRealTime();
  }
}

// Initialising this constant runs registerAll before main, so the cases exist when the runner
// starts. The comma discards the void result and yields 0.
const int registered = (registerAll(), 0);

}  // namespace

FAMILY_BENCH_MAIN();

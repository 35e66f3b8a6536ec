// The ordered map's <.> (the keys in both maps, the first map's functions
// applied to the second's values) of two maps of 10^5 entries sharing half
// of their keys, against a merge walk of two std::maps that builds the
// result into a std::map by hinted insertion at the end.
#include <Data/Functor/Bind/Containers.hpp>

#include <cstdint>
#include <map>

#include "ratio.hpp"

namespace {

namespace C = Data::Functor::Bind::Class;
constexpr std::int64_t kN = 100000;

struct AddK {
  std::int64_t k;
  std::int64_t operator()(std::int64_t v) const { return v + k; }
};

struct Fixture {
  Data::Map::Map<std::int64_t, AddK> famF;
  Data::Map::Map<std::int64_t, std::int64_t> famB;
  std::map<std::int64_t, AddK> stdF;
  std::map<std::int64_t, std::int64_t> stdB;
  Fixture() {
    std::vector<std::pair<std::int64_t, AddK>> fs;
    std::vector<std::pair<std::int64_t, std::int64_t>> bs;
    for (std::int64_t i = 0; i < kN; ++i) {
      fs.emplace_back(2 * i, AddK{i});
      bs.emplace_back(2 * i + kN, i);
    }
    famF = Data::Map::fromList(fs);
    famB = Data::Map::fromList(bs);
    stdF.insert(fs.begin(), fs.end());
    stdB.insert(bs.begin(), bs.end());
  }
};
const Fixture& fixture() {
  static const Fixture f;
  return f;
}

std::map<std::int64_t, std::int64_t> mergeApply(const std::map<std::int64_t, AddK>& fs,
                                                const std::map<std::int64_t, std::int64_t>& as) {
  std::map<std::int64_t, std::int64_t> out;
  auto i = fs.begin();
  auto j = as.begin();
  while (i != fs.end() && j != as.end()) {
    if (i->first < j->first) {
      ++i;
    } else if (j->first < i->first) {
      ++j;
    } else {
      out.emplace_hint(out.end(), i->first, i->second(j->second));
      ++i;
      ++j;
    }
  }
  return out;
}

void family_apply(benchmark::State& st) {
  const auto& f = fixture();
  for (auto _ : st) benchmark::DoNotOptimize(C::apF(f.famF, f.famB));
}
void std_apply(benchmark::State& st) {
  const auto& f = fixture();
  for (auto _ : st) benchmark::DoNotOptimize(mergeApply(f.stdF, f.stdB));
}

}  // namespace

BENCHMARK(family_apply)->Name("family:map_apply/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(std_apply)->Name("std_map_merge:map_apply/100000")->UseRealTime()->Unit(benchmark::kMillisecond);

FAMILY_BENCH_MAIN();

// Instants for the time benchmarks: n seconds since the epoch spread over
// 1970 .. 2100 by a fixed linear congruential sequence, the same every run.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

inline std::vector<std::int64_t> instants(int n) {
  std::vector<std::int64_t> r;
  std::uint64_t s = 0x9e3779b97f4a7c15ull;
  for (int i = 0; i < n; ++i) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    r.push_back(std::int64_t((s >> 20) % 4102444800ull));
  }
  return r;
}

}  // namespace bench

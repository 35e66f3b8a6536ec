// Maps whose nodes come from kern's node pool, for the pool's tests of
// threads that come and go.
#pragma once

#include <Data/Map.hpp>
#include <Kern/NodePool.hpp>

namespace KernTest {

using PoolMap = Data::Map::Map<int, int>;

// first .. first + n - 1, each mapped to itself, built one insertion at a
// time (so the garbage of each step goes through the pool too).
inline PoolMap mapOf(int first, int n) {
  PoolMap m;
  for (int i = first; i < first + n; ++i) m = m.insert(i, i);
  return m;
}

}  // namespace KernTest

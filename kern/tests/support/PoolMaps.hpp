// Maps whose nodes come from kern's node pool, for the pool's tests of
// threads that come and go.
#pragma once

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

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

// Threads that each keep a map of `kept` entries and have built and
// dropped one of `dropped` (leaving free blocks in their lists), then stay
// blocked, writing nothing, until this goes: the other threads of a
// process that forks.
class HoldingThreads {
 public:
  HoldingThreads(int n, int kept, int dropped) {
    for (int i = 0; i < n; ++i)
      threads_.emplace_back([this, i, kept, dropped] {
        const PoolMap mine = mapOf(i * 10000, kept);
        { const PoolMap gone = mapOf(i * 10000, dropped); }
        ++ready_;
        ready_.notify_all();
        done_.wait(false);
        if (mine.size() != static_cast<std::size_t>(kept)) std::abort();
      });
    for (int r; (r = ready_.load()) != n;) ready_.wait(r);
  }
  HoldingThreads(const HoldingThreads&) = delete;
  HoldingThreads& operator=(const HoldingThreads&) = delete;
  ~HoldingThreads() {
    done_ = true;
    done_.notify_all();
    for (auto& t : threads_) t.join();
  }

 private:
  std::atomic<int> ready_{0};
  std::atomic<bool> done_{false};
  std::vector<std::thread> threads_;
};

}  // namespace KernTest

// The cost of holds does not grow with the threads taking them: a thread's
// own lock, or a hold, taken on 8 threads at once costs each about what it
// costs one thread alone (no line is written by them all).
#include <gtest/gtest.h>
#include <time.h>

#include <Kern/ForkSafe.hpp>
#include <algorithm>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define FORK_SAFE_COST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FORK_SAFE_COST_SANITIZED 1
#endif

namespace {

struct alignas(64) OwnLock {
  Kern::ForkSafeMutex m;
};

double threadCpuNanos() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// CPU time per operation on each of `threads` threads at once, the median
// of the threads' figures; op(i) is thread i's operation.
double nanosPerOp(int threads, const std::function<void(int)>& op) {
  constexpr int count = 200000;
  std::vector<double> each(static_cast<std::size_t>(threads));
  std::atomic<int> ready{0};
  std::vector<std::thread> ts;
  for (int i = 0; i < threads; ++i)
    ts.emplace_back([&, i] {
      ready.fetch_add(1);
      while (ready.load() < threads) std::this_thread::yield();
      const double t0 = threadCpuNanos();
      for (int n = 0; n < count; ++n) op(i);
      each[static_cast<std::size_t>(i)] = (threadCpuNanos() - t0) / count;
    });
  for (std::thread& t : ts) t.join();
  std::nth_element(each.begin(), each.begin() + threads / 2, each.end());
  return each[static_cast<std::size_t>(threads / 2)];
}

// The ratio of 8 threads' cost to one's, the median of 5 rounds.
double ratioOnEightThreads(const std::function<void(int)>& op) {
  std::vector<double> ratios;
  for (int round = 0; round < 5; ++round) ratios.push_back(nanosPerOp(8, op) / nanosPerOp(1, op));
  std::nth_element(ratios.begin(), ratios.begin() + 2, ratios.end());
  return ratios[2];
}

TEST(ForkSafeCost, LocksOfTheirOwnAndHoldsOnEightThreadsCostAboutWhatOneThreadsDo) {
#ifdef FORK_SAFE_COST_SANITIZED
  GTEST_SKIP() << "costs under a sanitizer say nothing";
#endif
  if (std::thread::hardware_concurrency() < 8) GTEST_SKIP() << "fewer than 8 processors";
  std::vector<OwnLock> locks(8);
  // Loose bounds for a shared machine: a line written by every thread costs
  // ten times and more.
  EXPECT_LT(ratioOnEightThreads([&](int i) {
              std::lock_guard g(locks[static_cast<std::size_t>(i)].m);
            }),
            3.0);
  EXPECT_LT(ratioOnEightThreads([](int) { const Kern::ForkHold hold; }), 3.0);
}

}  // namespace

// Threads drawing from one transactional handle: every committed draw steps
// on from the generator the one before it left, so together they are the
// first draws of the sequence, each exactly once.
#include <System/Random/Stateful.hpp>

#include <algorithm>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace R = System::Random;
namespace T = Kern::STM;

TEST(TransactionalHandle, ConcurrentDrawsNeverReuseAState) {
  constexpr int threads = 4, perThread = 500;
  const R::StdGen g = R::mkStdGen(2024);
  auto h = R::newTGenMIO(g);
  std::vector<std::vector<std::uint64_t>> got(threads);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      for (int i = 0; i < perThread; ++i)
        got[t].push_back(T::atomically([&](T::Tx& tx) {
          auto bound = h.in(tx);
          return R::uniformWord64(bound);
        }));
    });
  for (auto& th : pool) th.join();

  std::vector<std::uint64_t> all, want;
  for (auto& v : got) all.insert(all.end(), v.begin(), v.end());
  R::StdGen s = g;
  for (int i = 0; i < threads * perThread; ++i) {
    auto [x, next] = R::genWord64(s);
    want.push_back(x);
    s = next;
  }
  std::sort(all.begin(), all.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(all, want);
  EXPECT_EQ(T::readTVarIO(h.unTGenM()), s);
}

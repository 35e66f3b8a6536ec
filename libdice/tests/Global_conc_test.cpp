/*
 * Checks the process-wide generator behind setStdGen, getStdGen and newStdGen against the pure
 * functions, first on one thread and then on six. The tests share that one state, so each stores a
 * known generator before comparing it and does not depend on what ran earlier. Expected values
 * come from applying split, randomR or genWord64 to a copy of the stored state.
 */
#include <System/Random.hpp>
#include <System/Random/Stateful.hpp>

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace R = System::Random;
namespace S = System::Random::SplitMix;

namespace {

R::StdGen std(std::uint64_t seed, std::uint64_t gamma) { return R::StdGen{S::SMGen{seed, gamma}}; }

TEST(Global, SetGetAndNew) {
  const R::StdGen fresh = R::initStdGen();
  EXPECT_NE(fresh, R::initStdGen());
  R::setStdGen(std(0, 1));
  EXPECT_EQ(R::getStdGen(), std(0, 1));
  EXPECT_EQ(R::getStdGen(), R::getStdGen());
  const R::StdGen got = R::newStdGen();
  EXPECT_EQ(got, R::split(std(0, 1)).second);
  // newStdGen returns the second half of the split and stores the first, which is the old state
  // moved on by two gammas: seed 0 becomes 2, then 4. From ~0 the seed wraps modulo 2^64 to 1.
  EXPECT_EQ(R::getStdGen(), std(2, 1));
  (void)R::newStdGen();
  EXPECT_EQ(R::getStdGen(), std(4, 1));
  R::setStdGen(std(~0ull, 1));
  (void)R::newStdGen();
  EXPECT_EQ(R::getStdGen(), std(1, 1));
  (void)R::initStdGen();
  EXPECT_EQ(R::getStdGen(), std(1, 1));
}

TEST(Global, DrawsThroughTheSharedGenerator) {
  const R::StdGen g = R::mkStdGen(42);
  R::setStdGen(g);
  EXPECT_EQ(R::randomRIO<int>(1, 6), R::randomR<int>(1, 6, g).first);
  EXPECT_EQ(R::getStdGen(), R::randomR<int>(1, 6, g).second);
  R::setStdGen(g);
  EXPECT_EQ(R::randomIO<double>(), R::random<double>(g).first);
  R::setStdGen(g);
  EXPECT_EQ(R::getStdRandom([](R::StdGen h) { return std::pair(7, h); }), 7);
  EXPECT_EQ(R::getStdGen(), g);
  auto global = R::globalStdGen();
  EXPECT_EQ(R::uniformWord64(global), R::genWord64(g).first);
  EXPECT_EQ(R::getStdGen(), R::genWord64(g).second);
}

// Concurrent draws and splits never start from the same state.
TEST(Global, ConcurrentUpdatesAreSerialised) {
  const R::StdGen start = std(12345, 0x9e3779b97f4a7c15ull);
  R::setStdGen(start);
  constexpr int threads = 6, each = 1000;
  std::vector<std::vector<std::uint64_t>> got(threads);
  std::vector<std::thread> ts;
  for (int t = 0; t < threads; ++t)
    ts.emplace_back([&, t] {
      auto h = R::globalStdGen();
      for (int i = 0; i < each; ++i) {
        // A split's second half has as its seed the very word a draw from the same state would
        // give. Draws and split seeds can therefore go into one set, where a state used twice
        // shows up as a missing element.
        if (i % 2 == 0)
          got[t].push_back(R::uniformWord64(h));
        else
          got[t].push_back(R::newStdGen().unStdGen.seed);
      }
    });
  for (auto& t : ts) t.join();
  std::set<std::uint64_t> seen;
  for (auto& v : got) seen.insert(v.begin(), v.end());
  EXPECT_EQ(seen.size(), std::size_t(threads * each));
  // Each draw moved it one step, each split two.
  const R::StdGen end = R::getStdGen();
  EXPECT_EQ(end.unStdGen.seed, start.unStdGen.seed + std::uint64_t(threads * each / 2 * 3) * start.unStdGen.gamma);
}

}  // namespace

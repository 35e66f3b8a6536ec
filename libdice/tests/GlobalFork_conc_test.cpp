// The process-wide generators in a child forked while other threads draw:
// the child's first draw must not wait for a lock that a thread it does not
// have held at the fork.
#include <System/Random.hpp>
#include <System/Random/SplitMix.hpp>
#include <System/Random/SplitMix32.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "ForkChild.hpp"

namespace R = System::Random;

namespace {

TEST(GlobalFork, ChildDrawsWhileParentThreadsDraw) {
  const struct {
    const char* name;
    void (*draw)();
  } cases[] = {
      {"randomIO", [] { (void)R::randomIO<std::uint64_t>(); }},
      {"newStdGen", [] { (void)R::newStdGen(); }},
      {"SplitMix newSMGen", [] { (void)R::SplitMix::newSMGen(); }},
      {"SplitMix32 newSMGen", [] { (void)R::SplitMix32::newSMGen(); }},
  };
  for (const auto& c : cases) {
    c.draw();
    std::atomic<bool> stop{false};
    std::vector<std::thread> drawers;
    for (int i = 0; i < 8; ++i)
      drawers.emplace_back([&] {
        while (!stop.load(std::memory_order_relaxed)) c.draw();
      });
    std::string how;
    for (int round = 0; round < 40 && how.empty(); ++round)
      how = KernTest::runInChild(
          [&] {
            c.draw();
            c.draw();
            return 0;
          },
          std::chrono::seconds(5));
    stop = true;
    for (auto& t : drawers) t.join();
    EXPECT_EQ(how, "") << c.name;
  }
}

// A child continues from the generator as the parent left it at the fork.
TEST(GlobalFork, ChildContinuesTheParentsStream) {
  const R::StdGen g{R::SplitMix::SMGen{42, 7}};
  R::setStdGen(g);
  const std::string how = KernTest::runInChild(
      [g] { return R::getStdGen() == g && R::newStdGen() == R::split(g).second ? 0 : 1; }, std::chrono::seconds(5));
  EXPECT_EQ(how, "");
}

}  // namespace

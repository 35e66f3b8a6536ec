// The process-wide generators in a child forked while other threads draw:
// the child's first draw must not wait for a lock that a thread it does not
// have held at the fork.
#include <System/Random.hpp>
#include <System/Random/SplitMix.hpp>
#include <System/Random/SplitMix32.hpp>

#include <gtest/gtest.h>

#include <spawn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iterator>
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

// The draws whose first use, in a fresh process, meets a fork.
struct FirstDraw {
  const char* name;
  void (*draw)();
};
constexpr FirstDraw firstDraws[] = {
    {"newStdGen", [] { (void)R::newStdGen(); }},
    {"SplitMix newSMGen", [] { (void)R::SplitMix::newSMGen(); }},
    {"SplitMix32 newSMGen", [] { (void)R::SplitMix32::newSMGen(); }},
};
static_assert(std::size(firstDraws) <= 10, "a case is named by one digit");

// Run in a fresh copy of this program, where no generator has been drawn
// from: threads make their first draws while this one forks, and the child
// draws. 0 when it could; the threads neither end nor allocate before the
// child is done (a sanitizer's allocator may be left locked in the child).
int firstDrawsAmidAFork(const FirstDraw& d) {
  std::atomic<bool> go{false}, done{false};
  std::vector<std::thread> drawers;
  for (int i = 0; i < 8; ++i)
    drawers.emplace_back([&] {
      while (!go.load()) {
      }
      d.draw();
      while (!done.load()) std::this_thread::yield();
    });
  go = true;
  const std::string how = KernTest::runInChild(
      [&] {
        d.draw();
        return 0;
      },
      std::chrono::seconds(5));
  done = true;
  for (auto& t : drawers) t.join();
  return how.empty() ? 0 : 1;
}
constexpr const char* freshVariable = "DICE_GLOBALFORK_TEST_FIRST_DRAW";
[[maybe_unused]] const int freshRun = [] {
  if (const char* which = std::getenv(freshVariable)) std::_Exit(firstDrawsAmidAFork(firstDraws[std::atoi(which)]));
  return 0;
}();

// Each round a fresh process (see firstDrawsAmidAFork): a fork while other
// threads initialise a process-wide generator would leave the child waiting
// for good on that initialisation.
TEST(GlobalFork, ChildDrawsAfterAForkAmidTheFirstDraws) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.emplace_back();
  for (std::size_t c = 0; c < std::size(firstDraws); ++c) {
    (env.back() = freshVariable) += "=0";
    env.back().back() = static_cast<char>('0' + c);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char name[] = "dice_GlobalFork_conc_test";
    char* const argv[] = {name, nullptr};
    std::string how;
    for (int round = 0; round < 10 && how.empty(); ++round) {
      pid_t fresh = -1;
      ASSERT_EQ(::posix_spawn(&fresh, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);
      how = KernTest::waitChild(fresh, std::chrono::seconds(30));
    }
    EXPECT_EQ(how, "") << firstDraws[c].name;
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

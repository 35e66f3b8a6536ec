// A fork by one thread while another draws from a process-wide generator
// with a step of its own: the step may take a first hold of the fork gate
// (a family call that does, or a fork-safe lock), which waits for the fork,
// so the fork must not wait for the step.
#include <System/Random.hpp>
#include <System/Random/Stateful.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>

#include <Kern/ForkSafe.hpp>

#include "ForkRace.hpp"

namespace R = System::Random;

namespace {

constinit Kern::ForkSafeMutex stepLock;

TEST(GlobalForkParent, AForkReturnsWhileADrawsStepTakesAFirstHold) {
  const struct {
    const char* name;
    std::function<void()> draw;
  } cases[] = {
      {"getStdRandom, a ForkHold", [] {
         (void)R::getStdRandom([](const R::StdGen& g) {
           Kern::ForkHold hold;
           return R::random<std::uint64_t>(g);
         });
       }},
      {"getStdRandom, a fork-safe lock", [] {
         (void)R::getStdRandom([](const R::StdGen& g) {
           std::lock_guard lock(stepLock);
           return R::random<std::uint64_t>(g);
         });
       }},
      {"globalStdGen, a ForkHold", [] {
         (void)R::globalStdGen().apply([](const R::StdGen& g) {
           Kern::ForkHold hold;
           return R::random<std::uint64_t>(g);
         });
       }},
      // The other way round: the generator's locks nested in a hold.
      {"setStdGen and newStdGen inside a ForkHold", [] {
         Kern::ForkHold hold;
         R::setStdGen(R::newStdGen());
       }},
  };
  for (const auto& c : cases) EXPECT_EQ(KernTest::forksAmidCalls(c.draw), "") << c.name;
}

}  // namespace

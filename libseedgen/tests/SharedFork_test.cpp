// A fork by one thread while another splits a process-wide generator with a
// step of its own that takes a first hold of the fork gate, which waits for
// the fork: the fork must not wait for the step.
#include <System/Random/SplitMix.hpp>
#include <System/Random/SplitMix32.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <Kern/ForkSafe.hpp>

#include "ForkRace.hpp"

namespace R = System::Random;

namespace {

template <class SMGen>
std::pair<SMGen, SMGen> splitInsideAHold(SMGen g) {
  Kern::ForkHold hold;
  return splitSMGen(g);  // its namespace's, found by argument
}

TEST(SharedFork, AForkReturnsWhileAModifyStepTakesAFirstHold) {
  const struct {
    const char* name;
    std::function<void()> modify;
  } cases[] = {
      {"SplitMix", [] { (void)R::SplitMix::theSMGen().modify(splitInsideAHold<R::SplitMix::SMGen>); }},
      {"SplitMix32", [] { (void)R::SplitMix32::theSMGen().modify(splitInsideAHold<R::SplitMix32::SMGen>); }},
      {"newSMGen inside a ForkHold", [] {
         Kern::ForkHold hold;
         (void)R::SplitMix::newSMGen();
       }},
  };
  for (const auto& c : cases) EXPECT_EQ(KernTest::forksAmidCalls(c.modify), "") << c.name;
}

}  // namespace

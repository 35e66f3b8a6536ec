// A child forked while another thread of its parent makes and drops queue
// nodes makes nodes too: the shared list of freed node blocks is never left
// locked by a thread the child does not have.
#include <Control/Concurrent/STM/List.hpp>

#include <gtest/gtest.h>

#include <array>

#include "ForkRace.hpp"

namespace {

using Cache = Control::Concurrent::STM::detail::NodeCache<48>;

// More blocks than a thread keeps, so that each round hands batches to the
// shared list and takes them back.
void takeAndGiveBack() {
  std::array<void*, 300> blocks{};
  for (void*& b : blocks) b = Cache::take();
  for (void* b : blocks) Cache::give(b);
}

TEST(ForkLocks, AChildMakesNodesWhileAnotherThreadMakesAndDropsThem) {
  EXPECT_EQ(KernTest::childrenForkedAmidCalls(takeAndGiveBack, 200), "");
}

}  // namespace

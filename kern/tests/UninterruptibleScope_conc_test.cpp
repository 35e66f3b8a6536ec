// The mask scope of destructors: it holds what is thrown to the thread while
// it lives and ends without delivering, in every state it is entered from.
#include <gtest/gtest.h>

#include <thread>

#include "ConcTest.hpp"
#include <Kern/Conc.hpp>

namespace {

using namespace Kern::Conc;
using namespace ConcTest;

struct Thrown {};

// A destructor that stays in the scope until an exception thrown to its
// thread waits for delivery. The destructor is noexcept: a delivery in it
// would end the program.
struct WaitsForAThrow {
  MaskingState& inside;
  ThreadId self = myThreadId();
  ~WaitsForAThrow() {
    const UninterruptibleScope held;
    inside = getMaskingState();
    EXPECT_TRUE(eventually([&] { return detail::pendingExceptions(self) == 1; }));
    threadDelay(1000);  // not a delivery point, masked uninterruptibly
  }
};

TEST(UninterruptibleScope, EndsWithoutDeliveringAndLeavesItPending) {
  for (const MaskingState outer :
       {MaskingState::Unmasked, MaskingState::MaskedInterruptible, MaskingState::MaskedUninterruptible}) {
    const ThreadId self = myThreadId();
    std::thread thrower([&] { throwTo(self, Thrown{}); });
    bool caught = false;
    MaskingState inside = MaskingState::Unmasked;
    try {
      const Restore inOuter(outer);
      inOuter([&] {
        { const WaitsForAThrow w{inside}; }
        EXPECT_EQ(inside, MaskingState::MaskedUninterruptible);
        EXPECT_EQ(getMaskingState(), outer);
        EXPECT_EQ(detail::pendingExceptions(self), 1U);
        // Raised here when unmasked, else where the mask is left.
        checkInterrupts();
        EXPECT_NE(outer, MaskingState::Unmasked);
      });
    } catch (const Thrown&) {
      caught = true;
    }
    thrower.join();
    EXPECT_TRUE(caught) << static_cast<int>(outer);
    EXPECT_EQ(getMaskingState(), MaskingState::Unmasked);
  }
}

}  // namespace

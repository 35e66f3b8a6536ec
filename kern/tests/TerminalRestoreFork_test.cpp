// A child forked while another thread of its parent arms and disarms a
// terminal restorer arms one too: the restorer's lock is never left taken by
// a thread the child does not have.
#include <System/Signals/TerminalRestore.hpp>
#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

#include "ForkRace.hpp"

namespace {

namespace Sig = System::Signals;

TEST(TerminalRestoreFork, AChildArmsWhileAnotherThreadArmsAndDisarms) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  // The first arms install the six handlers, the last disarms take them out.
  const auto armOnce = [slave] {
    Sig::TerminalRestore r(slave, slave);
    r.arm();
  };
  EXPECT_EQ(KernTest::childrenForkedAmidCalls(armOnce, 80), "");
  // With one armed all along, the others only take and give back slots.
  Sig::TerminalRestore outer(slave, slave);
  outer.arm();
  EXPECT_EQ(KernTest::childrenForkedAmidCalls(armOnce, 40), "");
  ::close(slave);
  ::close(master);
}

}  // namespace

// A child forked while another thread of its parent arms and disarms a
// terminal restorer arms one too: the restorer's lock is never left taken by
// a thread the child does not have.
#include <System/Signals/TerminalRestore.hpp>
#include <gtest/gtest.h>

#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include <System/IO.hpp>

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

// A child forked while another thread of its parent changes a terminal's
// modes: the change it finds under way is its parent's, so its own
// restorer's handler does not wait for it.
TEST(TerminalRestoreFork, AChildsHandlerWaitsForNoChangeOfItsParent) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const System::IO::Handle h = System::IO::Handle::fromFd(::dup(slave), "pty");
  bool echo = false;
  const auto change = [&] { System::IO::hSetEcho(h, echo = !echo); };
  const auto handled = [slave] {
    Sig::TerminalRestore r(slave, slave);
    r.arm();
    const auto start = std::chrono::steady_clock::now();
    ::raise(SIGCONT);
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(100))
      throw std::runtime_error("the handler waited");
  };
  EXPECT_EQ(KernTest::childrenForkedAmidCalls(change, handled, 40), "");
  ::close(slave);
  ::close(master);
}

}  // namespace

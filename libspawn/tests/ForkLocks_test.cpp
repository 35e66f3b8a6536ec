// A worker forked (without exec) while another thread starts a child as a
// given user starts one as a user too: the C library's user and group
// look-ups, made for such a start, are never left amid a look-up by a thread
// the worker does not have.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <stdexcept>

#include <System/Process.hpp>

#include "ForkRace.hpp"
#include "SlowUserLookups.hpp"

using namespace System::Process;

namespace {

void startAsUser() {
  CreateProcess cp = proc("true", {});
  cp.child_user = ::getuid();
  const ProcessHandle h = std::get<3>(createProcess(cp));
  if (waitForProcess(h) != ExitSuccess()) throw std::runtime_error("the child failed");
}

TEST(ForkLocks, AWorkerStartsAChildAsAUserWhileAnotherThreadDoes) {
  if (::geteuid() != 0) GTEST_SKIP() << "a start as a given user needs root";
  EXPECT_EQ(KernTest::childrenForkedAmidCalls(
                [] {
                  KernTest::slowUserLookupsMicros = 1000;
                  startAsUser();
                },
                startAsUser, 60),
            "");
}

}  // namespace

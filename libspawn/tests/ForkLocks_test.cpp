// A worker forked (without exec) while another thread starts a child as a
// given user starts one as a user too: the C library's user and group
// look-ups, made for such a start, are never left amid a look-up by a thread
// the worker does not have, and a slow look-up holds a fork up only a while.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include <Kern/Exception.hpp>
#include <System/Process.hpp>

#include "ForkChild.hpp"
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

// A start as a user whose look-up takes 2 s (a networked directory's) holds
// a fork up only a short while; a start in the child, forked past that
// look-up, fails at once rather than waiting for the lock its parent's
// thread has.
TEST(ForkLocks, AChildForkedPastASlowLookUpFailsToStartAsAUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "a start as a given user needs root";
  using Clock = std::chrono::steady_clock;
  std::thread slow([] {
    KernTest::slowUserLookupsMicros = 2'000'000;
    startAsUser();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    try {
      startAsUser();
      ::_exit(2);
    } catch (const Kern::IOError& e) {
      ::_exit(std::string(e.location()).find("getpwuid") != std::string::npos ? 0 : 3);
    }
  }
  const auto forkTook = Clock::now() - start;
  ASSERT_GT(pid, 0);
  EXPECT_EQ(KernTest::waitChild(pid, std::chrono::seconds(5)), "");
  EXPECT_LT(forkTook, std::chrono::seconds(1));
  slow.join();
}

}  // namespace

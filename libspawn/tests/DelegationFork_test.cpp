// A worker forked (without exec) while a delegation of Ctrl-C runs.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <System/IO.hpp>
#include <System/Process.hpp>
#include <System/Signals.hpp>

using namespace System::Process;
namespace Sig = System::Signals;

namespace {

bool caughtInForce(int signal) {
  struct sigaction sa {};
  ::sigaction(signal, nullptr, &sa);
  return sa.sa_handler != SIG_DFL && sa.sa_handler != SIG_IGN;
}
bool ignoredInForce(int signal) {
  struct sigaction sa {};
  ::sigaction(signal, nullptr, &sa);
  return sa.sa_handler == SIG_IGN;
}

// What the worker checks, in order; its exit code is the first that fails.
int workerDuringADelegation(int caught) {
  if (detail::delegationCount() != std::nullopt) return 1;
  if (!caughtInForce(SIGINT) || ignoredInForce(SIGQUIT)) return 2;
  for (int i = 0; i < 3; ++i) ::raise(SIGINT);
  for (int i = 0; i < 3; ++i) {
    char c = 0;
    if (!System::IO::awaitFdFor(caught, POLLIN, 5000) || ::read(caught, &c, 1) != 1) return 3;
  }
  // A delegation of its own holds and ends as in any program.
  const ProcessHandle own = std::get<3>(createProcess([] {
    CreateProcess cp = proc("sleep", {"30"});
    cp.delegate_ctlc = true;
    return cp;
  }()));
  const bool held = ignoredInForce(SIGINT) && ignoredInForce(SIGQUIT) && detail::delegationCount() == 1;
  terminateProcess(own);
  (void)waitForProcess(own);
  if (!held) return 4;
  if (!caughtInForce(SIGINT) || detail::delegationCount() != std::nullopt) return 5;
  return 0;
}

// The worker starts with no delegation (its count at zero) and the
// program's dispositions in force: its catching SIGINT handler runs its
// action for each SIGINT it sends itself.
TEST(DelegationFork, AWorkerForkedDuringADelegationStartsWithoutIt) {
  int caught[2];
  ASSERT_EQ(::pipe(caught), 0);
  const int w = caught[1];
  const Sig::Handler before = Sig::installHandler(SIGINT, Sig::Handler::catching([w] { (void)!::write(w, "c", 1); }));
  CreateProcess cp = proc("sleep", {"30"});
  cp.delegate_ctlc = true;
  const ProcessHandle sleeper = std::get<3>(createProcess(cp));
  ASSERT_EQ(detail::delegationCount(), 1);
  const pid_t worker = ::fork();
  if (worker == 0) std::_Exit(workerDuringADelegation(caught[0]));
  int status = 0;
  ASSERT_EQ(::waitpid(worker, &status, 0), worker);
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(detail::delegationCount(), 1);
  terminateProcess(sleeper);
  (void)waitForProcess(sleeper);
  EXPECT_EQ(detail::delegationCount(), std::nullopt);
  (void)Sig::installHandler(SIGINT, before);
  ::close(caught[0]);
  ::close(caught[1]);
}

}  // namespace

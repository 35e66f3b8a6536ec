// Workers forked (without exec) while another thread starts children: each
// worker starts children of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <System/Process.hpp>

using namespace System::Process;

namespace {

// What the worker does; its exit code tells what went wrong.
int startsOfItsOwn() {
  try {
    if (readProcess("echo", {"hi"}, "") != "hi\n") return 1;
    const ProcessHandle h = std::get<3>(createProcess(proc("true", {})));
    return waitForProcess(h) == ExitSuccess() ? 0 : 2;
  } catch (...) {
    return 3;
  }
}

// A fork lands anywhere in the other thread's starts, the creation lock
// taken among them: no worker waits for a thread it does not have.
TEST(ForkedStart, AWorkerForkedWhileAnotherThreadStartsAChildStartsItsOwn) {
  std::atomic<bool> stop{false};
  std::atomic<long> started{0};
  std::thread starter([&] {
    while (!stop.load()) {
      const ProcessHandle h = std::get<3>(createProcess(proc("true", {})));
      (void)waitForProcess(h);
      started.fetch_add(1);
    }
  });
  while (started.load() == 0) std::this_thread::yield();
  std::vector<pid_t> workers;
  for (int i = 0; i < 40; ++i) {
    const pid_t w = ::fork();
    if (w == 0) std::_Exit(startsOfItsOwn());
    ASSERT_GT(w, 0);
    workers.push_back(w);
    ::usleep(3000 + 500 * (i % 7));
  }
  stop.store(true);
  starter.join();
  // Each has until the deadline; one still running then hangs.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int hung = 0;
  for (const pid_t w : workers) {
    int status = 0;
    pid_t got = 0;
    while ((got = ::waitpid(w, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) ::usleep(10000);
    if (got == 0) {
      ++hung;
      ::kill(w, SIGKILL);
      ::waitpid(w, &status, 0);
      continue;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  EXPECT_EQ(hung, 0) << "workers that never ended, of " << workers.size();
}

}  // namespace

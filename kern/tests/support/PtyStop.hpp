// Holding a terminal's owner at a given step: a child stopped and continued
// from here, a child stopped over and over by a thread of its own amid its
// owner's work, and a pseudo-terminal whose output is full.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace KernTest {

// Runs body in a child of its own process group (so that its stop is not
// discarded) which stops itself; once it is stopped whileStopped runs here,
// then the child is continued and its body's result is its exit status.
template <class Body, class Check>
void stopAndContinue(const std::string& what, Body body, Check whileStopped) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0) << what;
  if (pid == 0) {
    ::setpgid(0, 0);
    std::_Exit(body());
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid) << what;
  ASSERT_TRUE(WIFSTOPPED(status)) << what;
  whileStopped();
  ::kill(pid, SIGCONT);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid) << what;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what;
}

// Runs body in a child of its own process group while a watcher thread of
// the child, one that touches no terminal, stops the child `stops` times
// (SIGTSTP raised on itself, a few microseconds to a few hundred apart, so
// that the stops land all over body's work). While the child is stopped,
// whileStopped(n) runs here and says what is wrong ("" when nothing), then
// the child is continued. The stops begin once body sets `begun`; body runs
// until `done` is set, after the last stop, and returns the child's exit
// status. "" when every stop
// came and passed its check and the child exited with 0 within `limit`,
// else what went wrong first.
inline std::string stopsAmidWork(
    int stops, const std::function<int(std::atomic<bool>& begun, const std::atomic<bool>& done)>& body,
    const std::function<std::string(int)>& whileStopped, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const pid_t pid = ::fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    ::setpgid(0, 0);
    std::atomic<bool> begun{false}, done{false};
    std::thread watcher([&] {
      while (!begun.load()) std::this_thread::yield();
      unsigned seed = 12345;
      for (int n = 0; n < stops; ++n) {
        seed = seed * 1103515245U + 12345U;
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds((seed >> 16) % 300);
        while (std::chrono::steady_clock::now() < until) {
        }
        ::raise(SIGTSTP);
      }
      done.store(true);
    });
    const int status = body(begun, done);
    begun.store(true);
    watcher.join();
    std::_Exit(status);
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string wrong;
  int seen = 0, failed = 0;
  for (;;) {
    int status = 0;
    const pid_t w = ::waitpid(pid, &status, WUNTRACED | WNOHANG);
    if (w == 0) {
      if (std::chrono::steady_clock::now() < deadline) {
        ::usleep(100);
        continue;
      }
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return "no stop or end came within the limit after " + std::to_string(seen) + " stops";
    }
    if (w != pid) return "waitpid failed";
    if (WIFSTOPPED(status)) {
      std::string why = whileStopped(seen);
      if (!why.empty() && failed++ == 0) wrong = "stop " + std::to_string(seen) + ": " + why;
      ++seen;
      ::kill(pid, SIGCONT);
      continue;
    }
    if (failed != 0) return std::to_string(failed) + " of " + std::to_string(seen) + " stops wrong, first " + wrong;
    if (!WIFEXITED(status)) return "the child ended by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0) return "the child exited with " + std::to_string(WEXITSTATUS(status));
    if (seen != stops) return std::to_string(seen) + " stops seen of " + std::to_string(stops);
    return "";
  }
}

// Fills the output of the pseudo-terminal whose master is given, so that
// the next write to its slave waits until the master is read.
inline void fillOutput(int master) {
  const int filler = ::open(::ptsname(master), O_WRONLY | O_NONBLOCK | O_NOCTTY);
  ASSERT_GE(filler, 0);
  const std::string block(4096, 'f');
  // Filled again after a moment, as the terminal moves what it holds to the
  // master's side in the background and so makes room again.
  for (bool wrote = true; wrote; ::usleep(5000)) {
    wrote = false;
    while (::write(filler, block.data(), block.size()) > 0) wrote = true;
  }
  ::close(filler);
}

}  // namespace KernTest

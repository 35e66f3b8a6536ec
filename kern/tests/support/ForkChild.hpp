// A forked child waited for within a time limit, for tests of what a child
// of a busy process can still do.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace KernTest {

// Waits for the child until the limit (then kills it) and tells how it
// ended: "" when it exited with 0, else what happened.
inline std::string waitChild(pid_t pid, std::chrono::milliseconds limit) {
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  pid_t done = 0;
  while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (done == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return "the child hung";
  }
  if (done < 0) return "waitpid failed";
  if (WIFSIGNALED(status)) return "the child died of signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) != 0) return "the child exited with " + std::to_string(WEXITSTATUS(status));
  return "";
}

// Runs body() in a forked child, its result the child's exit status, and
// waits for it as waitChild does.
template <class Body>
std::string runInChild(Body body, std::chrono::milliseconds limit) {
  const pid_t pid = ::fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) ::_exit(body());
  return waitChild(pid, limit);
}

}  // namespace KernTest

// A forked child waited for within a time limit, for tests of what a child
// of a busy process can still do.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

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

// Runs this test program again on the one test `test` ("Suite.Name"), in a
// process of its own with `variable`=1 set (and LD_PRELOAD=`preload`, in
// place of the caller's, when given), and waits for it as waitChild does.
inline std::string runTestAfresh(const char* test, const char* variable, std::chrono::milliseconds limit,
                                 const char* preload = nullptr) {
  // Appended rather than concatenated: g++ 12 warns of bounds it imagines
  // in `std::string(x) + "..."` when inlined.
  std::string fresh(variable);
  fresh.append("=1");
  std::string preloaded("LD_PRELOAD=");
  if (preload) preloaded.append(preload);
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    if (!preload || std::strncmp(*e, "LD_PRELOAD=", 11) != 0) env.push_back(*e);
  if (preload) env.push_back(preloaded.data());
  env.push_back(fresh.data());
  env.push_back(nullptr);
  std::string self = "/proc/self/exe";
  std::string filter("--gtest_filter=");
  filter.append(test);
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, env.data()) != 0) return "posix_spawn failed";
  return waitChild(pid, limit);
}

}  // namespace KernTest

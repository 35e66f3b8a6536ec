// What may stand where the editor expects its own files (a FIFO, a link to
// an endless device, a directory, a sparse file past a size limit), and a
// check run in a child process with a deadline, so that a read that blocks
// or fills memory fails the test instead of hanging or exhausting it.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.hpp"

namespace promptkit_test {

// Files named "fifo", "zero" (-> /dev/zero), "urandom" (-> /dev/urandom),
// "dir", "tofifo" (-> fifo) and, with a limit, "huge" (a sparse regular
// file one byte past it) in the directory.
inline std::vector<std::string> makeOddFiles(const TempDir& d, std::size_t limit = 0) {
  std::vector<std::string> names{"fifo", "zero", "urandom", "dir", "tofifo"};
  (void)::mkfifo(d.file("fifo").c_str(), 0600);
  (void)::symlink("/dev/zero", d.file("zero").c_str());
  (void)::symlink("/dev/urandom", d.file("urandom").c_str());
  (void)::mkdir(d.file("dir").c_str(), 0700);
  (void)::symlink(d.file("fifo").c_str(), d.file("tofifo").c_str());
  if (limit > 0) {
    d.write("huge", "");
    if (::truncate(d.file("huge").c_str(), static_cast<off_t>(limit + 1)) == 0) names.push_back("huge");
  }
  return names;
}

// Runs check() in a child with at most 2 GiB of address space (not under
// the sanitizers, which reserve far more): "ok" when it gives true, "wrong"
// when false, "timed out" past the deadline, "died" when it ends otherwise.
template <class Check>
std::string inChild(Check&& check, std::chrono::milliseconds deadline = std::chrono::milliseconds(3000)) {
  const pid_t child = ::fork();
  if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#if defined(__has_feature)
#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)
    const rlimit as{rlim_t(2) << 30, rlim_t(2) << 30};
    (void)::setrlimit(RLIMIT_AS, &as);
#endif
#else
    const rlimit as{rlim_t(2) << 30, rlim_t(2) << 30};
    (void)::setrlimit(RLIMIT_AS, &as);
#endif
#endif
    bool right = false;
    try {
      right = check();
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(right ? 0 : 1);
  }
  const auto end = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return "timed out";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "ok";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 1) return "wrong";
  return "died";
}

}  // namespace promptkit_test

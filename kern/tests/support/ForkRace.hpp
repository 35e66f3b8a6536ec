// A call that a forked child must still be able to make while another thread
// of its parent is inside the same call: a lock that the other thread holds
// at the fork, its own or another library's, stays taken in the child for
// good, and the child's call waits for ever.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ForkChild.hpp"

namespace KernTest {

// `loopers` threads loop inParent() while this thread forks `children`
// children 1 to 3 ms apart; each runs inChild() once and _exits (0, or 2 when it raised).
// A child still running `limit` after its fork has hung and is killed. ""
// when every child ended well, else how many did not and how the first did.
inline std::string childrenForkedAmidCalls(const std::function<void()>& inParent,
                                           const std::function<void()>& inChild, int children = 100,
                                           std::chrono::milliseconds limit = std::chrono::seconds(5),
                                           int loopers = 1) {
  std::atomic<bool> stop{false}, started{false};
  std::vector<std::thread> loops;
  for (int i = 0; i < loopers; ++i)
    loops.emplace_back([&] {
      while (!stop.load(std::memory_order_relaxed)) {
        inParent();
        started.store(true, std::memory_order_relaxed);
      }
    });
  while (!started.load(std::memory_order_relaxed)) std::this_thread::yield();
  struct Forked {
    pid_t pid;
    std::chrono::steady_clock::time_point at;
  };
  std::vector<Forked> forked;
  std::minstd_rand gaps(12345);
  for (int i = 0; i < children; ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(1000 + gaps() % 2000));
    const pid_t pid = ::fork();
    if (pid == 0) {
      try {
        inChild();
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(0);
    }
    if (pid > 0) forked.push_back({pid, std::chrono::steady_clock::now()});
  }
  stop = true;
  for (std::thread& t : loops) t.join();
  int bad = static_cast<int>(children - forked.size());
  std::string first = bad > 0 ? "fork failed" : "";
  for (const Forked& f : forked) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(f.at + limit - std::chrono::steady_clock::now());
    const std::string how = waitChild(f.pid, std::max(left, std::chrono::milliseconds(0)));
    if (how.empty()) continue;
    if (bad++ == 0) first = how;
  }
  return bad == 0 ? "" : std::to_string(bad) + " of " + std::to_string(children) + " children: " + first;
}

// The parent's side: `looper` runs in a loop on a second thread while the
// first forks `forks` children one after another, each ending at once. A
// fork that waits for the looper for good would hang the test, so all of it
// runs in a child of this process, killed after `limit`. "" when every fork
// returned, else how the child ended.
inline std::string forksAmidCalls(const std::function<void()>& looper, int forks = 200,
                                  std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  return runInChild(
      [&] {
        std::atomic<bool> stop{false}, started{false};
        std::thread loop([&] {
          while (!stop.load(std::memory_order_relaxed)) {
            looper();
            started.store(true, std::memory_order_relaxed);
          }
        });
        while (!started.load(std::memory_order_relaxed)) std::this_thread::yield();
        int failed = 0;
        for (int i = 0; i < forks; ++i) {
          const pid_t pid = ::fork();
          if (pid == 0) ::_exit(0);
          int status = 0;
          if (pid < 0 || ::waitpid(pid, &status, 0) != pid) ++failed;
        }
        stop = true;
        loop.join();
        return failed == 0 ? 0 : 3;
      },
      limit);
}

// The same call in parent and child.
inline std::string childrenForkedAmidCalls(const std::function<void()>& call, int children = 100, int loopers = 1) {
  return childrenForkedAmidCalls(call, call, children, std::chrono::seconds(5), loopers);
}

}  // namespace KernTest

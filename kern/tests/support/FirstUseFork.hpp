// A child forked while another thread makes a value's first use, with the
// window held open: the thread's first claim of a first initialisation (the
// C++ guard of a function-local static, or a Kern::Once) waits 300 ms
// holding it. Include in one source of a test program only: it interposes
// __cxa_guard_acquire and Kern::detail::onceBegin for the whole program.
#pragma once

#include <cxxabi.h>
#include <dlfcn.h>
#include <unistd.h>

#include <Kern/Once.hpp>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ForkChild.hpp"

namespace KernTest::firstUse {
inline thread_local bool slow = false;
inline std::atomic<bool> holding{false};

inline void holdIfSlowed() {
  if (!slow) return;
  slow = false;
  holding.store(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}
}  // namespace KernTest::firstUse

namespace __cxxabiv1 {
extern "C" int __cxa_guard_acquire(__guard* g) {
  using Real = int (*)(__guard*);
  // Not a guarded static: that would come back here.
  static constinit std::atomic<Real> real{nullptr};
  if (!real.load()) real.store(reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "__cxa_guard_acquire")));
  const int first = real.load()(g);
  if (first) KernTest::firstUse::holdIfSlowed();
  return first;
}
}  // namespace __cxxabiv1

namespace Kern::detail {
bool onceBegin(std::atomic<std::uint32_t>& state, OnceFrame& frame) {
  using Real = bool (*)(std::atomic<std::uint32_t>&, OnceFrame&);
  static constinit std::atomic<Real> real{nullptr};
  if (!real.load())
    real.store(reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "_ZN4Kern6detail9onceBeginERSt6atomicIjERNS0_9OnceFrameE")));
  const bool first = real.load()(state, frame);
  if (first) KernTest::firstUse::holdIfSlowed();
  return first;
}
}  // namespace Kern::detail

namespace KernTest {

// In a fresh process: thread B makes the first use while the main thread
// forks a child that makes it too. "" when the child finished, else what
// went wrong. use() must not have run in the calling process.
inline std::string forkDuringFirstUse(const std::function<void()>& use) {
  const std::string scene = runInChild(
      [&]() -> int {
        std::thread b([&] {
          firstUse::slow = true;
          use();
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!firstUse::holding.load() && std::chrono::steady_clock::now() < deadline)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!firstUse::holding.load()) {
          b.join();
          return 3;  // no first initialisation on the use's path
        }
        const std::string child = runInChild(
            [&] {
              use();
              return 0;
            },
            std::chrono::seconds(5));
        b.join();
        return child.empty() ? 0 : 4;
      },
      std::chrono::seconds(20));
  if (scene == "the child exited with 3") return "no first initialisation on the use's path";
  if (scene == "the child exited with 4") return "the forked child did not finish the use";
  return scene;
}

struct FirstUse {
  const char* name;
  std::function<void()> use;
};

// Each use, twice, as forkDuringFirstUse makes it: "" when every child
// finished, else "name: what went wrong" for each that did not.
inline std::string failedFirstUses(const std::vector<FirstUse>& uses) {
  std::string failed;
  for (const FirstUse& u : uses)
    for (int round = 0; round < 2; ++round)
      if (std::string why = forkDuringFirstUse(u.use); !why.empty()) failed += std::string(u.name) + ": " + why + "\n";
  return failed;
}

}  // namespace KernTest

// The window of a first use whose slow step is an exception's making: the
// first exception object a thread allocates after asking for it waits
// 300 ms before it is made, marked as a held first use for
// FirstUseFork.hpp's forkDuringFirstUse. Include in one source of a test
// program only: it interposes __cxa_allocate_exception for the whole program.
#pragma once

#include <cxxabi.h>
#include <dlfcn.h>

#include <chrono>
#include <cstddef>
#include <thread>

#include "FirstUseFork.hpp"

namespace KernTest::firstThrow {
inline thread_local bool slow = false;

// Runs use() with its first exception's making slowed instead of its first
// claim of a first initialisation.
template <class F>
void slowed(F&& use) {
  firstUse::slow = false;
  slow = true;
  use();
  slow = false;
}
}  // namespace KernTest::firstThrow

namespace __cxxabiv1 {
extern "C" void* __cxa_allocate_exception(std::size_t n) noexcept {
  using Real = void* (*)(std::size_t);
  static constinit std::atomic<Real> real{nullptr};
  if (!real.load()) real.store(reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "__cxa_allocate_exception")));
  if (KernTest::firstThrow::slow) {
    KernTest::firstThrow::slow = false;
    KernTest::firstUse::holding.store(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  return real.load()(n);
}
}  // namespace __cxxabiv1

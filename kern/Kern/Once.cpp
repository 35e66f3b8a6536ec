#include "Kern/Once.hpp"

#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <climits>

namespace Kern::detail {

// Raised in every child of fork(); a state "in progress" carries the
// generation of its maker.
constinit std::atomic<std::uint32_t> forkGenerationCount{0};

namespace {

constinit thread_local OnceFrame* making = nullptr;

constexpr std::uint32_t inProgress(std::uint32_t g) noexcept { return (g << 1) + 2; }

void wait(std::atomic<std::uint32_t>& state, std::uint32_t seen) noexcept {
  // Timed, so that a waiter that began before this process's generation was
  // raised (a thread a child's earlier fork handler started) looks again.
  const timespec limit{0, 10'000'000};
  (void)::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&state), FUTEX_WAIT_PRIVATE, seen, &limit, nullptr, 0);
}

void wakeAll(std::atomic<std::uint32_t>& state) noexcept {
  (void)::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&state), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr,
                  0);
}

// In the child, on the thread that forked: the values it was making are the
// child's to finish.
void inChild() noexcept {
  const std::uint32_t g = forkGenerationCount.load(std::memory_order_relaxed) + 1;
  forkGenerationCount.store(g, std::memory_order_relaxed);
  for (OnceFrame* f = making; f != nullptr; f = f->outer) f->state->store(inProgress(g), std::memory_order_relaxed);
}

// Before every C++ initialiser of libkern, so that the first child handler
// run in a child is this one.
[[gnu::constructor(101)]] void registerForkHandler() noexcept { (void)::pthread_atfork(nullptr, nullptr, inChild); }

}  // namespace


bool onceBegin(std::atomic<std::uint32_t>& state, OnceFrame& frame) {
  for (;;) {
    std::uint32_t s = state.load(std::memory_order_acquire);
    if (s == onceDone) return false;
    const std::uint32_t mine = inProgress(forkGenerationCount.load(std::memory_order_relaxed));
    if (s != mine) {
      // Unset, or in progress by a thread of a parent process.
      if (state.compare_exchange_weak(s, mine, std::memory_order_acquire, std::memory_order_acquire)) {
        frame.state = &state;
        frame.outer = making;
        making = &frame;
        return true;
      }
      continue;
    }
    wait(state, s);
  }
}

void onceEnd(OnceFrame& frame, bool made) noexcept {
  making = frame.outer;
  frame.state->store(made ? onceDone : 0, std::memory_order_release);
  wakeAll(*frame.state);
}

}  // namespace Kern::detail

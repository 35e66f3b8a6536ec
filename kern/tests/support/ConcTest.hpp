// Helpers for tests that fork threads of the concurrency layer and wait for
// what they do.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <thread>
#include <utility>

#include <Kern/Conc.hpp>

namespace ConcTest {

// Polls a condition that another thread makes true; false after the limit.
template <class P>
bool eventually(P p, std::chrono::steady_clock::duration limit = std::chrono::seconds(30)) {
  using namespace std::chrono_literals;
  auto end = std::chrono::steady_clock::now() + limit;
  while (!p()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// A forked thread whose end (and escaping exception) can be waited for.
struct Child {
  Kern::Conc::ThreadId id;
  Kern::Conc::MVar<std::exception_ptr> end;
  std::exception_ptr join() const { return Kern::Conc::takeMVar(end); }
};

// f runs in the caller's masking state. The thread starts masked and takes
// that state only inside its catch, so a kill landing before it has run is
// caught there too and its end is still put.
template <class F>
Child spawn(F f) {
  auto end = Kern::Conc::newEmptyMVar<std::exception_ptr>();
  const Kern::Conc::Restore callers(Kern::Conc::getMaskingState());
  const Kern::Conc::UninterruptibleScope held;
  Kern::Conc::ThreadId id = Kern::Conc::forkIO([f = std::move(f), end, callers]() mutable {
    std::exception_ptr e;
    try {
      callers([&] { f(); });
    } catch (...) {
      e = std::current_exception();
    }
    Kern::Conc::putMVar(end, e);
  });
  return Child{id, end};
}

// Forks f and returns once it is blocked in a wait of the layer.
template <class F>
Child spawnBlocked(F f) {
  Child c = spawn(std::move(f));
  EXPECT_TRUE(eventually([&] { return Kern::Conc::detail::isBlocked(c.id); }));
  return c;
}

// Whether e holds an exception of type E.
template <class E>
bool raised(const std::exception_ptr& e) {
  if (!e) return false;
  try {
    std::rethrow_exception(e);
  } catch (const E&) {
    return true;
  } catch (...) {
    return false;
  }
}

// Has a forked thread demand v, which fails, and send the failure to the
// calling thread with throwTo; returns once the calling thread has caught
// it. The object v keeps is then one this thread was once delivered.
template <class L>
void failureSentHere(const L& v) {
  const Kern::Conc::ThreadId me = Kern::Conc::myThreadId();
  Child worker = spawn([v, me] {
    try {
      (void)v.value();
    } catch (...) {
      Kern::Conc::throwTo(me, std::current_exception());
    }
  });
  bool caught = false;
  try {
    Kern::Conc::threadDelay(30'000'000);
  } catch (...) {
    caught = true;
  }
  EXPECT_TRUE(caught);
  EXPECT_EQ(worker.join(), nullptr);
}

}  // namespace ConcTest

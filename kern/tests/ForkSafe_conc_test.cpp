// The fork-safe locks and holds: a fork waits for another thread's hold and
// the child finds every lock free; the forking thread keeps its own holds in
// the child; holders never wait for a fork, nor does a fork for a thread
// waiting to take a lock or for another fork from inside a hold; the locks
// exclude as they should.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <Kern/ForkSafe.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/ForkChild.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constinit Kern::ForkSafeMutex plain;
constinit Kern::ForkSafeRecursiveMutex recursive;
constinit Kern::ForkSafeSharedMutex shared;

static_assert(std::is_trivially_destructible_v<Kern::ForkSafeMutex>);
static_assert(std::is_trivially_destructible_v<Kern::ForkSafeRecursiveMutex>);
static_assert(std::is_trivially_destructible_v<Kern::ForkSafeSharedMutex>);

// A child's end. Straight to the kernel: the thread sanitizer's _exit would
// report the parent's threads, which the child does not have, as leaked.
[[noreturn]] void childExit(int code) {
  ::syscall(SYS_exit_group, code);
  ::_exit(code);
}

// One way of holding: take() and give() on one thread.
struct Kind {
  const char* name;
  std::function<void()> take;
  std::function<void()> give;
};

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all{
      {"mutex", [] { plain.lock(); }, [] { plain.unlock(); }},
      {"recursive mutex, twice",
       [] {
         recursive.lock();
         recursive.lock();
       },
       [] {
         recursive.unlock();
         recursive.unlock();
       }},
      {"shared mutex, exclusive", [] { shared.lock(); }, [] { shared.unlock(); }},
      {"shared mutex, shared", [] { shared.lock_shared(); }, [] { shared.unlock_shared(); }},
      {"hold", [] { Kern::detail::forkHoldEnter(); }, [] { Kern::detail::forkHoldLeave(); }},
  };
  return all;
}

// Every lock taken once and let go: what a child does to show none is stuck.
void takeEveryLock() {
  for (const Kind& k : kinds()) {
    k.take();
    k.give();
  }
  std::shared_lock reader(shared);
}

TEST(ForkSafe, AForkWaitsForAnotherThreadsHoldAndTheChildFindsTheLockFree) {
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(k.name);
    std::atomic<bool> held{false};
    std::thread b([&] {
      k.take();
      held = true;
      std::this_thread::sleep_for(100ms);
      k.give();
    });
    while (!held) std::this_thread::yield();
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
      takeEveryLock();
      childExit(0);
    }
    const auto waited = Clock::now() - start;
    b.join();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(KernTest::waitChild(pid, 5s), "");
    EXPECT_GE(waited, 50ms);
  }
}

// The forking thread's holds, nested and of every kind, are its own in the
// child, which lets go of them and takes them again; the parent goes on.
TEST(ForkSafe, AForkFromInsideNestedHoldsKeepsThemInTheChild) {
  std::scoped_lock both(plain, recursive);
  recursive.lock();
  Kern::ForkHold hold;
  shared.lock();
  {
    Kern::ForkHold inner;
    const pid_t pid = ::fork();
    if (pid == 0) {
      shared.unlock();
      recursive.unlock();
      plain.unlock();
      recursive.unlock();
      // Another thread of the child's takes them all, so none is held.
      std::thread t(takeEveryLock);
      t.join();
      plain.lock();
      childExit(0);
    }
    ASSERT_GT(pid, 0);
    EXPECT_EQ(KernTest::waitChild(pid, 5s), "");
  }
  shared.unlock();
  recursive.unlock();
}

// The body of a test run in a forked child, so that a fork that hangs ends
// as a hung child: 0 when it went well.
template <class Body>
std::string inChild(Body body) {
  const pid_t pid = ::fork();
  if (pid == 0) childExit(body());
  return pid < 0 ? "fork failed" : KernTest::waitChild(pid, 10s);
}

// Forks and waits for the child, which runs body(): "" when it exited 0.
template <class Body>
std::string forkAndWait(Body body) {
  const pid_t pid = ::fork();
  if (pid == 0) childExit(body() ? 0 : 1);
  return pid < 0 ? "fork failed" : KernTest::waitChild(pid, 5s);
}

// A thread waiting to take a lock is no holder while it waits: a fork from
// inside the owner's hold goes on, and its child, whose thread owns the
// lock, lets go of it and takes it again. Then the waiter gets the lock.
TEST(ForkSafe, AForkFromInsideAHoldDoesNotWaitForAThreadWaitingForTheLock) {
  struct Case {
    const char* name;
    std::function<void()> take, give, waiterTake, waiterGive;
  };
  const std::vector<Case> cases{
      {"mutex", [] { plain.lock(); }, [] { plain.unlock(); }, [] { plain.lock(); }, [] { plain.unlock(); }},
      {"recursive mutex", [] { recursive.lock(); }, [] { recursive.unlock(); }, [] { recursive.lock(); },
       [] { recursive.unlock(); }},
      {"shared mutex, a writer waiting", [] { shared.lock(); }, [] { shared.unlock(); }, [] { shared.lock(); },
       [] { shared.unlock(); }},
      {"shared mutex, a reader waiting", [] { shared.lock(); }, [] { shared.unlock(); },
       [] { shared.lock_shared(); }, [] { shared.unlock_shared(); }},
      {"shared mutex, a writer waiting for a reader", [] { shared.lock_shared(); }, [] { shared.unlock_shared(); },
       [] { shared.lock(); }, [] { shared.unlock(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(inChild([&] {
                c.take();
                std::atomic<bool> got{false};
                std::thread waiter([&] {
                  c.waiterTake();
                  got = true;
                  c.waiterGive();
                });
                std::this_thread::sleep_for(30ms);
                const std::string how = forkAndWait([&] {
                  c.give();
                  c.take();
                  c.give();
                  return true;
                });
                const bool waited = !got.load();
                c.give();
                waiter.join();
                return how.empty() && waited ? 0 : 1;
              }),
              "");
  }
}

// Two threads fork at once, each from inside a hold of its own: neither
// waits for the other's, and each child has its own thread's lock.
TEST(ForkSafe, TwoThreadsForkingFromInsideHoldsDoNotWaitForEachOther) {
  EXPECT_EQ(inChild([] {
              std::atomic<int> ready{0};
              std::string how[2];
              auto forker = [&](int i, const Kind& k) {
                k.take();
                ready.fetch_add(1);
                while (ready.load() < 2) std::this_thread::yield();
                how[i] = forkAndWait([&] {
                  k.give();
                  k.take();
                  return true;
                });
                k.give();
              };
              std::thread a(forker, 0, kinds()[0]);
              std::thread b(forker, 1, kinds()[2]);
              a.join();
              b.join();
              return how[0].empty() && how[1].empty() ? 0 : 1;
            }),
            "");
}

// A fork handler that runs after the gate is shut, in the forking thread,
// takes holds and locks of its first: they do not wait for its own fork.
std::atomic<bool> handlerArmed{false};
std::atomic<bool> handlerHeld{false};

TEST(ForkSafe, TheForkingThreadsFirstHoldsInItsForkHandlersDoNotWait) {
  EXPECT_EQ(inChild([] {
              (void)::pthread_atfork(
                  [] {
                    if (!handlerArmed.exchange(false)) return;
                    // As a handler of the family's shuts the gate before
                    // the program's runs.
                    Kern::detail::forkGateShut();
                    {
                      Kern::ForkHold hold;
                      std::lock_guard g(plain);
                      std::shared_lock r(shared);
                    }
                    handlerHeld = true;
                  },
                  nullptr, nullptr);
              handlerArmed = true;
              const std::string how = forkAndWait([] {
                takeEveryLock();
                return true;
              });
              return how.empty() && handlerHeld.load() ? 0 : 1;
            }),
            "");
}

// Threads take and give every kind, nested, while the main thread forks
// children 1 to 3 ms apart; each child takes every lock once. A count kept
// under each lock shows the exclusion holds meanwhile.
TEST(ForkSafe, ChildrenForkedAmidChurningHoldsAllFinish) {
  std::atomic<bool> stop{false};
  long underPlain = 0, underRecursive = 0, underShared = 0;
  std::vector<std::thread> churn;
  for (int i = 0; i < 6; ++i)
    churn.emplace_back([&, i] {
      long mine = 0;
      while (!stop.load(std::memory_order_relaxed)) {
        switch ((mine++ + i) % 4) {
          case 0: {
            std::lock_guard g(plain);
            Kern::ForkHold nested;
            ++underPlain;
            break;
          }
          case 1: {
            std::lock_guard g(recursive);
            std::lock_guard again(recursive);
            ++underRecursive;
            break;
          }
          case 2: {
            std::unique_lock g(shared);
            std::lock_guard inner(plain);
            ++underShared;
            break;
          }
          default: {
            std::shared_lock g(shared);
            std::shared_lock again(shared);
            Kern::ForkHold nested;
          }
        }
      }
    });
  std::vector<pid_t> children;
  for (int n = 0; n < 60; ++n) {
    std::this_thread::sleep_for(std::chrono::microseconds(1000 + 1000 * (n % 3)));
    const pid_t pid = ::fork();
    if (pid == 0) {
      takeEveryLock();
      childExit(0);
    }
    ASSERT_GT(pid, 0);
    children.push_back(pid);
  }
  stop = true;
  for (std::thread& t : churn) t.join();
  int hung = 0;
  for (pid_t pid : children) hung += KernTest::waitChild(pid, 5s).empty() ? 0 : 1;
  EXPECT_EQ(hung, 0);
  std::lock_guard g(plain);
  EXPECT_GT(underPlain + underRecursive + underShared, 0);
}

// Exclusion itself: readers together, a writer alone, try_lock refused while
// held elsewhere, a recursive lock another thread cannot take, and
// condition_variable_any over the plain mutex.
TEST(ForkSafe, TheLocksExcludeAsTheStandardOnesDo) {
  auto fromAnotherThread = [](auto f) {
    bool r = false;
    std::thread([&] { r = f(); }).join();
    return r;
  };
  {
    std::shared_lock r1(shared);
    EXPECT_TRUE(fromAnotherThread([] {
      const bool ok = shared.try_lock_shared();
      if (ok) shared.unlock_shared();
      return ok;
    }));
    EXPECT_FALSE(fromAnotherThread([] { return shared.try_lock(); }));
  }
  {
    std::unique_lock w(shared);
    EXPECT_FALSE(fromAnotherThread([] { return shared.try_lock_shared(); }));
    EXPECT_FALSE(fromAnotherThread([] { return shared.try_lock(); }));
  }
  {
    std::lock_guard r(recursive);
    EXPECT_TRUE(recursive.try_lock());
    recursive.unlock();
    EXPECT_FALSE(fromAnotherThread([] { return recursive.try_lock(); }));
  }
  {
    std::lock_guard p(plain);
    EXPECT_FALSE(fromAnotherThread([] { return plain.try_lock(); }));
  }
  EXPECT_TRUE(fromAnotherThread([] {
    const bool ok = plain.try_lock() && shared.try_lock() && recursive.try_lock();
    recursive.unlock();
    shared.unlock();
    plain.unlock();
    return ok;
  }));

  // A writer waiting behind readers goes in once they leave; a waiter on a
  // condition lets go of the lock (and its hold, so a fork meanwhile runs).
  std::condition_variable_any cv;
  bool ready = false;
  std::thread setter([&] {
    std::this_thread::sleep_for(20ms);
    const pid_t pid = ::fork();
    if (pid == 0) childExit(0);
    (void)KernTest::waitChild(pid, 5s);
    std::lock_guard g(plain);
    ready = true;
    cv.notify_all();
  });
  {
    std::unique_lock g(plain);
    cv.wait(g, [&] { return ready; });
  }
  setter.join();

  long total = 0;
  std::vector<std::thread> writers;
  for (int i = 0; i < 4; ++i)
    writers.emplace_back([&] {
      for (int j = 0; j < 20000; ++j) {
        if (j % 3 == 0) {
          std::shared_lock r(shared);
          (void)total;
        } else {
          std::unique_lock w(shared);
          ++total;
        }
      }
    });
  for (std::thread& t : writers) t.join();
  EXPECT_EQ(total, 4 * (20000 - 6667));
}

// The gate's handler is in place before anything can hold: a thread whose
// first hold of the process comes while a fork's handlers run (here, at the
// test's own prepare handler, which runs before kern's) is still waited for.
// Run in a process of its own, where nothing has held yet.
constexpr const char* freshVariable = "KERN_FORKSAFE_FRESH";
std::atomic<bool> firstHoldWanted{false}, firstHoldTaken{false}, forkArmed{false};

int forkAmidTheFirstHold() {
  std::thread holder([] {
    while (!firstHoldWanted.load()) std::this_thread::sleep_for(100us);
    plain.lock();
    firstHoldTaken = true;
    std::this_thread::sleep_for(50ms);
    plain.unlock();
  });
  (void)::pthread_atfork(
      [] {
        if (!forkArmed.exchange(false)) return;
        firstHoldWanted = true;
        while (!firstHoldTaken.load()) std::this_thread::sleep_for(100us);
      },
      nullptr, nullptr);
  forkArmed = true;
  const pid_t pid = ::fork();
  if (pid == 0) {
    plain.lock();
    plain.unlock();
    childExit(0);
  }
  const std::string how = pid < 0 ? "fork failed" : KernTest::waitChild(pid, 5s);
  holder.join();
  if (how.empty()) return 0;
  std::fprintf(stderr, "%s\n", how.c_str());
  return 1;
}

TEST(ForkSafe, AFirstHoldTakenAsAForkBeginsIsWaitedFor) {
  if (std::getenv(freshVariable)) {
    EXPECT_EQ(forkAmidTheFirstHold(), 0);
    return;
  }
  EXPECT_EQ(KernTest::runTestAfresh("ForkSafe.AFirstHoldTakenAsAForkBeginsIsWaitedFor", freshVariable, 30s), "");
}

}  // namespace

/*
 * Checks threads, masking states, asynchronous exceptions and the bracket family by running real
 * threads against each other. A typical test spawns a child, waits until a probe shows it blocked
 * or shows an exception queued for it, acts, then joins and looks at what the child recorded.
 * Those waits fix the order of events; acting earlier would test a different interleaving. The
 * thread running the tests has a masking state too, and each test must leave it unmasked for the
 * next.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "ConcTest.hpp"
#include <Kern/Conc.hpp>

namespace {

using namespace Kern::Conc;
using namespace ConcTest;
using namespace std::chrono_literals;
using Kern::ErrorCall;
using Kern::ThreadKilled;

// A null pointer means the thread ended without an exception, so it is handled before describe is
// called.
std::string messageOf(const std::exception_ptr& e) { return e ? Kern::describe(e) : "<none>"; }

// Short names keep the table of masking transitions below readable.
constexpr MaskingState U = MaskingState::Unmasked;
constexpr MaskingState MI = MaskingState::MaskedInterruptible;
constexpr MaskingState MU = MaskingState::MaskedUninterruptible;

// Runs f in the given masking state.
template <class F>
void inState(MaskingState s, F f) {
  // Unmasked has no wrapper: f is called directly, so this branch gives the asked-for state only
  // if the caller is itself unmasked.
  if (s == U)
    f();
  else if (s == MI)
    mask_(f);
  else
    uninterruptibleMask_(f);
}

TEST(ThreadId, NamesTheThreadAndShowsItsNumber) {
  ThreadId main1 = myThreadId();
  EXPECT_EQ(main1, myThreadId());
  EXPECT_EQ(main1.show(), "ThreadId " + std::to_string(main1.number()));

  // The child captures the MVar by value yet its put is seen here, so copies refer to one
  // variable. takeMVar empties it again, which lets the second child reuse it.
  auto seen = newEmptyMVar<ThreadId>();
  ThreadId a = forkIO([seen] { putMVar(seen, myThreadId()); });
  EXPECT_EQ(takeMVar(seen), a);
  ThreadId b = forkIO([seen] { putMVar(seen, myThreadId()); });
  EXPECT_EQ(takeMVar(seen), b);

  EXPECT_NE(a, main1);
  EXPECT_NE(a, b);
  EXPECT_LT(a, b);  // numbered in order of creation
  // The id a is inserted twice, so three distinct ids remain. This needs hash and equality to
  // agree.
  std::unordered_set<ThreadId> set{main1, a, b, a};
  EXPECT_EQ(set.size(), 3u);
  ThreadId copy = a;
  EXPECT_EQ(Kern::Hashable<ThreadId>::hash(copy), Kern::Hashable<ThreadId>::hash(a));
  EXPECT_NE(Kern::Hashable<ThreadId>::hash(a), Kern::Hashable<ThreadId>::hash(b));

  const Kern::String n = Kern::show(a.number());
  EXPECT_EQ(Kern::show(a), U"ThreadId " + n);
  Kern::String at11;
  // At precedence 11, that of a function argument, the two-word form needs parentheses.
  Kern::Show<ThreadId>::showsPrec(11, a, at11);
  EXPECT_EQ(at11, U"(ThreadId " + n + U")");

  // A thread not made by forkIO gets an identity of its own too.
  std::optional<ThreadId> other;
  // The join comes before other is read, so the temporary thread has finished writing it.
  std::thread([&] { other = myThreadId(); }).join();
  EXPECT_NE(*other, main1);
  EXPECT_NE(*other, b);
}

TEST(Masking, MaskAndUninterruptibleMaskFollowTheTable) {
  struct Row {
    const char* op;
    // The state before the call, inside its body, and inside the restore action handed to that
    // body. Restoring returns to the entry state and not simply to unmasked: mask entered from
    // MaskedInterruptible restores to MaskedInterruptible.
    MaskingState entry, body, restored;
  };
  const Row rows[] = {
      {"mask", U, MI, U},
      {"mask", MI, MI, MI},
      {"mask", MU, MU, MU},
      {"uninterruptibleMask", U, MU, U},
      {"uninterruptibleMask", MI, MU, MI},
      {"uninterruptibleMask", MU, MU, MU},
      {"interruptible", U, U, U},
      {"interruptible", MI, U, MI},
      {"interruptible", MU, MU, MU},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.op) + " from state " + std::to_string(int(r.entry)));
    inState(r.entry, [&] {
      ASSERT_EQ(getMaskingState(), r.entry);
      std::string op = r.op;
      MaskingState body{}, inRestore{};
      // Shared by both mask forms. It records the state in the body and then under restore, and
      // its result of 1 shows that the body's value is passed through.
      auto record = [&](const Restore& restore) {
        body = getMaskingState();
        restore([&] { inRestore = getMaskingState(); });
        return 1;
      };
      if (op == "mask") {
        EXPECT_EQ(mask(record), 1);
      } else if (op == "uninterruptibleMask") {
        EXPECT_EQ(uninterruptibleMask(record), 1);
      } else {
        interruptible([&] { body = getMaskingState(); });
        // interruptible hands its body no restore action, so the expected value is filled in to
        // satisfy the common check below.
        inRestore = r.restored;
      }
      EXPECT_EQ(body, r.body);
      EXPECT_EQ(inRestore, r.restored);
      // Whatever happened inside, the operation must put the entry state back before it returns.
      EXPECT_EQ(getMaskingState(), r.entry);
    });
  }
  EXPECT_EQ(getMaskingState(), U);
}

TEST(Masking, StateIsPutBackWhenTheBodyRaises) {
  // The exception crosses two nested masks, and each has to undo its own change on the way out.
  EXPECT_THROW(mask_([] { uninterruptibleMask_([] { throw ErrorCall("inner"); }); }), ErrorCall);
  EXPECT_EQ(getMaskingState(), U);
  mask([](const Restore& restore) {
    // Here the change goes the other way: restore unmasks for its body, and the exception must
    // bring the masked state back while mask is still running.
    EXPECT_THROW(restore([] { throw ErrorCall("restored"); }), ErrorCall);
    EXPECT_EQ(getMaskingState(), MI);
  });
  EXPECT_EQ(getMaskingState(), U);
}

TEST(Masking, ForkedThreadStartsInTheParentsState) {
  for (MaskingState s : {U, MI, MU}) {
    auto seen = newEmptyMVar<MaskingState>();
    // The fork happens inside the chosen state, and the child reports the state it finds at its
    // start.
    inState(s, [&] { forkIO([seen] { putMVar(seen, getMaskingState()); }); });
    EXPECT_EQ(takeMVar(seen), s);
  }
}

// The tests' own helper: the body runs in the caller's state, and a kill
// that lands before the thread has run still ends its join, with the kill.
TEST(Spawn, RunsInTheCallersStateAndAKillBeforeItRunsStillEndsItsJoin) {
  for (MaskingState s : {U, MI, MU}) {
    auto seen = newEmptyMVar<MaskingState>();
    // Optional because the child is assigned inside the lambda but joined after inState has
    // returned.
    std::optional<Child> c;
    inState(s, [&] { c = spawn([seen] { putMVar(seen, getMaskingState()); }); });
    EXPECT_EQ(takeMVar(seen), s);
    EXPECT_EQ(c->join(), nullptr);
  }
  // The kill may land before the child starts or during its delay, and the repeated rounds give
  // both a chance. The delay is 60 seconds in microseconds, far beyond the 5-second wait, so a
  // child that missed the kill would fail the round.
  for (int round = 0; round < 100; ++round) {
    Child c = spawn([] { threadDelay(60'000'000); });
    killThread(c.id);
    std::optional<std::exception_ptr> end;
    ASSERT_TRUE(eventually([&] { return (end = tryTakeMVar(c.end)).has_value(); }, 5s)) << "round " << round;
    EXPECT_TRUE(raised<ThreadKilled>(*end));
  }
}

// A throw to the calling thread acts like an ordinary throw, even under uninterruptibleMask, so
// the statement after it must not run. If it were queued instead, after would become true.
TEST(ThrowTo, ToOneselfRaisesAtOnceInEveryState) {
  for (MaskingState s : {U, MI, MU}) {
    bool after = false;
    inState(s, [&] {
      try {
        throwTo(myThreadId(), ErrorCall("self"));
        after = true;
      } catch (const ErrorCall& e) {
        EXPECT_STREQ(e.what(), "self");
      }
    });
    EXPECT_FALSE(after);
  }
}

TEST(ThrowTo, WaitsUntilAMaskedTargetUnmasksAndReceivesIt) {
  std::atomic<bool> release{false}, returned{false};
  // The target's progress: 1 inside the mask, 2 at its end, 3 once unmasked code runs. The handler
  // copies it to show where the exception arrived.
  std::atomic<int> phase{0};
  // A plain int is enough, as the target writes it and the test reads it only after the join. The
  // start value -1 would show that nothing was caught.
  int caughtIn = -1;
  Child target = spawn([&] {
    try {
      mask_([&] {
        phase = 1;
        while (!release) yield();  // not a delivery point while masked
        phase = 2;
      });
      phase = 3;
    } catch (const ErrorCall&) {
      caughtIn = phase;
    }
  });
  ASSERT_TRUE(eventually([&] { return phase == 1; }));
  Child thrower = spawn([&] {
    throwTo(target.id, ErrorCall("late"));
    returned = true;
  });
  // Waiting for the exception to be queued shows that the thrower has reached its throw; only then
  // does it mean something that returned is still false.
  ASSERT_TRUE(eventually([&] { return detail::pendingExceptions(target.id) == 1; }));
  // Gives a throwTo that wrongly returns early the time to set the flag.
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(returned);
  EXPECT_EQ(phase, 1);
  release = true;
  EXPECT_EQ(thrower.join(), nullptr);
  EXPECT_TRUE(returned);
  EXPECT_EQ(target.join(), nullptr);
  EXPECT_EQ(caughtIn, 2);  // raised on leaving the mask, before the unmasked code ran
}

// A mask that is interruptible still lets an exception in while the thread is blocked, here on an
// MVar that is never filled.
TEST(ThrowTo, MaskedThreadIsInterruptedInABlockingWait) {
  auto never = newEmptyMVar<int>();
  MaskingState stateInHandler{};
  Child target = spawn([&] {
    mask_([&] {
      try {
        takeMVar(never);
      } catch (const ThreadKilled&) {
        stateInHandler = getMaskingState();
        // Raised again so that the child's join reports it.
        throw;
      }
    });
  });
  // The target must be inside takeMVar first; a kill before that could arrive before the handler
  // was in place.
  ASSERT_TRUE(eventually([&] { return detail::isBlocked(target.id); }));
  killThread(target.id);  // returns once delivered
  EXPECT_TRUE(raised<ThreadKilled>(target.join()));
  // The handler is inside the mask, so it still runs masked after the delivery.
  EXPECT_EQ(stateInHandler, MI);
  EXPECT_TRUE(isEmptyMVar(never));
}

TEST(ThrowTo, NeverArrivesInsideUninterruptibleMask) {
  auto go = newEmptyMVar<int>();
  auto never = newEmptyMVar<int>();
  std::atomic<int> phase{0};
  int caughtIn = -1;
  Child target = spawn([&] {
    try {
      mask_([&] {
        uninterruptibleMask_([&] {
          // This blocks without being a delivery point: the outer mask alone would let the kill in
          // here, but the inner one holds it back.
          takeMVar(go);
          phase = 1;
          threadDelay(10'000);  // not interruptible here either
          phase = 2;
        });
        phase = 3;  // back to interruptible masking: no delivery yet
        takeMVar(never);
        phase = 4;
      });
    } catch (const ThreadKilled&) {
      caughtIn = phase;
    }
  });
  ASSERT_TRUE(eventually([&] { return detail::isBlocked(target.id); }));
  // The kill runs in a thread of its own because killThread waits for delivery, which cannot
  // happen until this test fills go.
  Child killer = spawn([&] { killThread(target.id); });
  ASSERT_TRUE(eventually([&] { return detail::pendingExceptions(target.id) == 1; }));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(phase, 0);
  // With the kill queued for 20 ms, the target is still waiting and phase is still 0.
  EXPECT_TRUE(detail::isBlocked(target.id));
  putMVar(go, 1);
  EXPECT_EQ(killer.join(), nullptr);
  EXPECT_EQ(target.join(), nullptr);
  // Phase 3 was reached, so the kill passed over both uninterruptible waits and landed in
  // takeMVar(never), the first interruptible wait after them.
  EXPECT_EQ(caughtIn, 3);
}

TEST(ThrowTo, ThreadNotMadeByForkIOCanBeKilled) {
  auto never = newEmptyMVar<int>();
  auto id = newEmptyMVar<ThreadId>();
  std::atomic<bool> killed{false};
  std::thread t([&] {
    // A std::thread offers no ThreadId from outside, so the thread reports its own before it
    // blocks.
    putMVar(id, myThreadId());
    try {
      // The kill is caught here because an exception that left a std::thread's function would
      // terminate the program.
      takeMVar(never);
    } catch (const ThreadKilled&) {
      killed = true;
    }
  });
  ThreadId tid = takeMVar(id);
  ASSERT_TRUE(eventually([&] { return detail::isBlocked(tid); }));
  killThread(tid);
  t.join();
  EXPECT_TRUE(killed);
}

// A thread that first meets the layer through a mask gets its record there;
// an exception thrown while it is masked is delivered as it leaves the mask.
TEST(ThrowTo, PlainThreadWhoseFirstStepIsAMask) {
  auto id = newEmptyMVar<ThreadId>();
  std::atomic<bool> pending{false};
  // Each variable starts with a value other than the expected one, so an assignment that never ran
  // would fail the checks.
  MaskingState before = MU, inside = U, after = MU;
  bool caught = false;
  std::thread t([&] {
    before = getMaskingState();
    // Nothing can be pending yet, as no other thread has this thread's id; the call just has to
    // return.
    checkInterrupts();
    try {
      mask_([&] {
        inside = getMaskingState();
        putMVar(id, myThreadId());
        while (!pending) checkInterrupts();
      });
    } catch (const ErrorCall&) {
      caught = true;
    }
    after = getMaskingState();
  });
  ThreadId tid = takeMVar(id);
  Child thrower = spawn([&] { throwTo(tid, ErrorCall("x")); });
  // Only when the exception is queued may the loop end, so that leaving the mask is what delivers
  // it.
  ASSERT_TRUE(eventually([&] { return detail::pendingExceptions(tid) == 1; }));
  pending = true;
  EXPECT_EQ(thrower.join(), nullptr);
  t.join();
  EXPECT_EQ(before, U);
  EXPECT_EQ(inside, MI);
  EXPECT_TRUE(caught);
  // The delivery unwinds through the mask, and the thread must come out unmasked.
  EXPECT_EQ(after, U);
}

TEST(ThrowTo, ReturnsAtOnceForAFinishedThread) {
  Child done = spawn([] {});
  EXPECT_EQ(done.join(), nullptr);
  // Whether or not it has quite ended yet, it never looks at exceptions again.
  killThread(done.id);
  killThread(done.id);
  // Neither kill may stay queued, as nobody is left to receive it.
  EXPECT_EQ(detail::pendingExceptions(done.id), 0u);
}

TEST(ThrowTo, InterruptedThrowerWithdrawsItsException) {
  std::atomic<bool> release{false}, started{false};
  Child target = spawn([&] {
    mask_([&] {
      started = true;
      while (!release) yield();
    });
  });
  ASSERT_TRUE(eventually([&] { return started.load(); }));
  Child thrower = spawn([&] { throwTo(target.id, ErrorCall("withdrawn")); });
  ASSERT_TRUE(eventually([&] { return detail::pendingExceptions(target.id) == 1; }));
  // The thrower is blocked inside throwTo because its target stays masked. That wait is
  // interruptible, so the kill ends it.
  killThread(thrower.id);
  EXPECT_TRUE(raised<ThreadKilled>(thrower.join()));
  // Checked before release is set: the target is still masked, so a zero count comes from the
  // withdrawal and not from a delivery.
  EXPECT_EQ(detail::pendingExceptions(target.id), 0u);
  release = true;
  EXPECT_EQ(target.join(), nullptr) << messageOf(target.join());
}

// The thread a throw waits on stops the thrower itself, masked so that it
// cannot take the throw: once its throwTo returns, the withdrawn exception
// is no longer queued for it, so nothing is left to raise when it unmasks.
TEST(ThrowTo, AThrowerStoppedByItsTargetHasWithdrawnBeforeTheStopReturns) {
  const ThreadId self = myThreadId();
  for (int round = 0; round < 300; ++round) {
    std::atomic<bool> go{false};
    Child thrower = spawn([&] {
      while (!go) std::this_thread::yield();
      throwTo(self, ErrorCall("withdrawn"));
    });
    uninterruptibleMask_([&] {
      go = true;
      while (detail::pendingExceptions(self) == 0) std::this_thread::yield();
      throwTo(thrower.id, ThreadKilled());
      EXPECT_EQ(detail::pendingExceptions(self), 0u) << "round " << round;
    });
    EXPECT_TRUE(raised<ThreadKilled>(thrower.join()));
    // Stops after the first bad round rather than repeating the same failure up to 300 times.
    if (HasFailure()) return;
  }
}

TEST(ThrowTo, TwoThreadsThrowingAtEachOtherBothFinish) {
  for (int round = 0; round < 200; ++round) {
    auto ids = newEmptyMVar<ThreadId>();
    auto go = newEmptyMVar<int>();
    // Atomic because both children may count a hit at the same time.
    std::atomic<int> hits{0};
    auto body = [&] {
      ThreadId other = takeMVar(ids);
      // Both children wait here, so their throws start close together and can collide.
      readMVar(go);
      try {
        throwTo(other, ErrorCall("hit"));
      } catch (const ErrorCall&) {
        ++hits;
      }
    };
    Child a = spawn(body);
    Child b = spawn(body);
    // Both must be running first: thrown to before it starts, a thread ends at once.
    ASSERT_TRUE(eventually([&] { return detail::isBlocked(a.id) && detail::isBlocked(b.id); }));
    // Filled only after both children are seen blocked. The second put may have to wait until the
    // first id has been taken.
    putMVar(ids, b.id);
    putMVar(ids, a.id);
    putMVar(go, 1);
    std::exception_ptr ea = a.join(), eb = b.join();
    // A hit that lands after the victim's own throwTo has returned escapes.
    hits += raised<ErrorCall>(ea) + raised<ErrorCall>(eb);
    // One hit is enough: a thread struck before its own throw has gone out need not strike back.
    // What matters is that both joins return and nothing stays queued.
    ASSERT_GE(hits.load(), 1) << "round " << round;
    ASSERT_EQ(detail::pendingExceptions(a.id) + detail::pendingExceptions(b.id), 0u);
  }
}

TEST(ThreadDelay, SleepsAtLeastTheTimeGiven) {
  auto t0 = std::chrono::steady_clock::now();
  threadDelay(20'000);
  EXPECT_GE(std::chrono::steady_clock::now() - t0, 20ms);
  // Zero and negative delays only have to return.
  threadDelay(0);
  threadDelay(-5);
}

TEST(ThreadDelay, IsInterruptibleUnderMask) {
  Child sleeper = spawn([] { mask_([] { threadDelay(60'000'000); }); });
  ASSERT_TRUE(eventually([&] { return detail::isBlocked(sleeper.id); }));
  auto t0 = std::chrono::steady_clock::now();
  killThread(sleeper.id);
  EXPECT_TRUE(raised<ThreadKilled>(sleeper.join()));
  // The bound is far below the 60-second delay, so only an interrupted sleep can meet it, with
  // room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 10s);
}

TEST(CheckInterrupts, DeliversOnlyWhenUnmasked) {
  std::atomic<bool> release{false}, started{false};
  std::atomic<int> phase{0};
  int caughtIn = -1;
  Child target = spawn([&] {
    try {
      mask_([&] {
        started = true;
        while (!release) checkInterrupts();
        // Set after the last checkInterrupts call. Catching in phase 1 shows that the calls under
        // the mask let nothing through; an earlier delivery would have been caught in phase 0.
        phase = 1;
      });
    } catch (const ErrorCall&) {
      caughtIn = phase;
    }
  });
  ASSERT_TRUE(eventually([&] { return started.load(); }));
  Child thrower = spawn([&] { throwTo(target.id, ErrorCall("x")); });
  ASSERT_TRUE(eventually([&] { return detail::pendingExceptions(target.id) == 1; }));
  release = true;
  EXPECT_EQ(thrower.join(), nullptr);
  EXPECT_EQ(target.join(), nullptr);
  EXPECT_EQ(caughtIn, 1);
}

// A facility of its own: a flag under a mutex, waited for through the layer.
TEST(InterruptibleWait, WakesOnNotifyAndRaisesWithTheLockHeldWhenThrownTo) {
  std::mutex m;
  std::condition_variable_any cv;
  // Guarded by m: waiters read it in their predicate with the lock held, and the test changes it
  // under the same lock.
  bool ready = false;
  std::atomic<int> woken{0}, killedWithLock{0};
  auto waiter = [&] {
    std::unique_lock lk(m);
    try {
      interruptibleWait(lk, cv, [&] { return ready; });
      ++woken;
    } catch (const ThreadKilled&) {
      // The wait must hold the lock again before it raises, otherwise this read of ready would be
      // a race.
      if (lk.owns_lock() && !ready) ++killedWithLock;
      throw;
    }
  };
  Child a = spawn(waiter);
  Child b = spawn(waiter);
  ASSERT_TRUE(eventually([&] { return detail::isBlocked(a.id) && detail::isBlocked(b.id); }));
  killThread(a.id);
  EXPECT_TRUE(raised<ThreadKilled>(a.join()));
  EXPECT_EQ(killedWithLock, 1);
  {
    // Changing the flag under the mutex keeps a waiter from testing it just before the change and
    // then sleeping through the notification.
    std::lock_guard g(m);
    ready = true;
  }
  cv.notify_all();
  EXPECT_EQ(b.join(), nullptr);
  EXPECT_EQ(woken, 1);

  // The timed form gives up at the deadline with the predicate's value.
  std::unique_lock lk(m);
  ready = false;
  auto t0 = std::chrono::steady_clock::now();
  // Nobody sets ready or notifies now, so the wait can end only by its deadline and returns false.
  EXPECT_FALSE(interruptibleWaitUntil(lk, cv, t0 + 10ms, [&] { return ready; }));
  EXPECT_GE(std::chrono::steady_clock::now() - t0, 10ms);
}

TEST(ForkIO, ReportsUncaughtExceptionsButNotThreadKilled) {
  struct Case {
    std::function<void()> body;
    std::string report;
  };
  // The report starts with the program's short name, which glibc provides, so the expected text is
  // built at run time.
  const std::string prog = program_invocation_short_name;
  const Case cases[] = {
      {[] { throw ErrorCall("boom"); }, prog + ": boom\n"},
      {[] { throw Kern::userError("bad input"); }, prog + ": user error (bad input)\n"},
      {[] { throw ThreadKilled(); }, ""},
      {[] {}, ""},
  };
  for (const Case& c : cases) {
    // Signalled when the thread's callable is destroyed, after any report.
    struct Signal {
      MVar<int> done;
      Signal(MVar<int> d) : done(std::move(d)) {}
      // The callable may be moved on its way into the thread. Each move disarms the source, so
      // just the last holder signals.
      Signal(Signal&& o) noexcept : done(o.done), armed(std::exchange(o.armed, false)) {}
      ~Signal() {
        // Without the flag, a moved-from copy would fill the MVar early and the test could read
        // stderr before the report was written.
        if (armed) putMVar(done, 1);
      }
      bool armed = true;
    };
    auto done = newEmptyMVar<int>();
    // Capture starts before the fork and ends after the signal, so the report falls in between.
    testing::internal::CaptureStderr();
    // The body is copied into the callable and does not refer to the table row.
    forkIO([body = c.body, s = Signal(done)] { body(); });
    takeMVar(done);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report);
  }
}

TEST(Bracket, ReleasesOnceAndKeepsUsesException) {
  int released = 0;
  MaskingState inAcquire{}, inUse{}, inRelease{};
  try {
    bracket(
        [&] {
          inAcquire = getMaskingState();
          return 7;
        },
        [&](int r) {
          EXPECT_EQ(r, 7);
          inRelease = getMaskingState();
          ++released;
        },
        [&](int) -> int {
          inUse = getMaskingState();
          // The release action must run on this path too, once, and the exception must still reach
          // the caller.
          throw ErrorCall("use");
        });
    ADD_FAILURE() << "no exception";
  } catch (const ErrorCall& e) {
    EXPECT_STREQ(e.what(), "use");
  }
  EXPECT_EQ(released, 1);
  // Acquire and release run masked, while use runs in the caller's state, so a kill can reach a
  // long use but not fall between acquiring and the protection of release.
  EXPECT_EQ(inAcquire, MI);
  EXPECT_EQ(inUse, U);
  EXPECT_EQ(inRelease, MI);

  // Release's exception replaces use's.
  try {
    bracket([] { return 0; }, [](int) { throw ErrorCall("release"); }, [](int) { throw ErrorCall("use"); });
    ADD_FAILURE() << "no exception";
  } catch (const ErrorCall& e) {
    EXPECT_STREQ(e.what(), "release");
  }

  // A failing acquire runs nothing else.
  bool ran = false;
  // With no resource there is nothing to release, so neither of the other two actions may set the
  // flag.
  EXPECT_THROW(bracket([]() -> int { throw ErrorCall("acquire"); }, [&](int) { ran = true; }, [&](int) { ran = true; }),
               ErrorCall);
  EXPECT_FALSE(ran);
}

TEST(Bracket, FinallyAndOnException) {
  int runs = 0;
  EXPECT_EQ(finally([] { return 5; }, [&] { ++runs; }), 5);
  EXPECT_THROW(finally([]() -> int { throw ErrorCall("a"); }, [&] { ++runs; }), ErrorCall);
  // One run after the normal return and one after the exception: finally's second action does not
  // depend on how the first ended.
  EXPECT_EQ(runs, 2);

  int handled = 0;
  EXPECT_EQ(onException([] { return 3; }, [&] { ++handled; }), 3);
  // Unlike finally, the handler is skipped when the body succeeds.
  EXPECT_EQ(handled, 0);
  try {
    onException([] { throw ErrorCall("first"); },
                [&] {
                  ++handled;
                  EXPECT_EQ(getMaskingState(), MI);
                });
  } catch (const ErrorCall& e) {
    EXPECT_STREQ(e.what(), "first");
  }
  EXPECT_EQ(handled, 1);
}

TEST(Bracket, ReleaseRunsWhenUseIsKilled) {
  std::atomic<int> released{0};
  Child worker =
      spawn([&] { bracket([] { return 1; }, [&](int) { ++released; }, [](int) { threadDelay(60'000'000); }); });
  // The only blocking step is the delay in use, so a blocked worker has already acquired its
  // resource.
  ASSERT_TRUE(eventually([&] { return detail::isBlocked(worker.id); }));
  killThread(worker.id);
  EXPECT_TRUE(raised<ThreadKilled>(worker.join()));
  EXPECT_EQ(released, 1);
}

}  // namespace

namespace {
// The resource lives in bracket's frame (withMVar's value in its own): a use
// that answers with a reference into it gets a copy made before release.
TEST(Brackets, ReturnValuesNotReferencesIntoTheResource) {
  using Strings = std::vector<std::string>;
  // Each string is 100 characters, so that a reference kept past release would most likely read
  // changed or freed storage.
  const auto acquire = [] { return Strings(32, std::string(100, 'r')); };
  // The return type is spelled out because a lambda would otherwise drop the reference and the
  // case would not be tested.
  const auto first = [](const Strings& v) -> const std::string& { return v.front(); };
  static_assert(std::is_same_v<decltype(Kern::Conc::bracket(acquire, [](Strings&) {}, first)), std::string>);
  // Release overwrites every string with x, so a result of r characters must have been copied
  // before release ran.
  EXPECT_EQ(Kern::Conc::bracket(acquire, [](Strings& v) { v.assign(32, std::string(100, 'x')); }, first),
            std::string(100, 'r'));
  struct Flags {
    bool on = true;
  };
  const auto flag = [](Flags& f) -> bool& { return f.on; };
  static_assert(std::is_same_v<decltype(Kern::Conc::bracket([] { return Flags{}; }, [](Flags&) {}, flag)), bool>);
  // The same with a bool: release clears the flag, and true can come only from a copy made
  // earlier.
  EXPECT_TRUE(Kern::Conc::bracket([] { return Flags{}; }, [](Flags& f) { f.on = false; }, flag));
  std::string outside = "kept";
  // The result is a value even when the referenced object outlives the call.
  static_assert(std::is_same_v<decltype(Kern::Conc::finally([&]() -> std::string& { return outside; }, [] {})),
                               std::string>);
  EXPECT_EQ(Kern::Conc::finally([&]() -> std::string& { return outside; }, [] {}), "kept");
  const Kern::Conc::MVar<std::string> m = Kern::Conc::newMVar(std::string(100, 'm'));
  const auto same = [](const std::string& s) -> const std::string& { return s; };
  static_assert(std::is_same_v<decltype(Kern::Conc::withMVar(m, same)), std::string>);
  EXPECT_EQ(Kern::Conc::withMVar(m, same), std::string(100, 'm'));
}
}  // namespace

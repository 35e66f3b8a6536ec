#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ForkChild.hpp"
#include "ForkRace.hpp"
#include "KernTest.hpp"
#include <Kern/Lazy.hpp>
#include <Kern/STM.hpp>

namespace {

using namespace Kern::STM;
using KernTest::errorText;

struct Boom : std::runtime_error {
  Boom() : std::runtime_error("boom") {}
};
struct Other : std::runtime_error {
  Other() : std::runtime_error("other") {}
};

TEST(STM, ReadsWritesAndIdentity) {
  TVar<int> a = newTVarIO(1);
  TVar<std::string> s = newTVarIO(std::string("x"));
  int seen = atomically([&](Tx& tx) {
    int v = readTVar(tx, a);
    writeTVar(tx, a, v + 10);
    writeTVar(tx, s, readTVar(tx, s) + "y");
    return readTVar(tx, a);  // its own write
  });
  EXPECT_EQ(seen, 11);
  EXPECT_EQ(readTVarIO(a), 11);
  EXPECT_EQ(readTVarIO(s), "xy");

  TVar<int> made = atomically([](Tx& tx) { return newTVar(tx, 5); });
  EXPECT_EQ(readTVarIO(made), 5);

  // Identity, never content.
  TVar<int> copy = a;
  TVar<int> twin = newTVarIO(11);
  EXPECT_TRUE(copy == a);
  EXPECT_FALSE(twin == a);
  EXPECT_TRUE(Kern::ptrEq(copy, a));
  EXPECT_EQ(Kern::hash(copy), Kern::hash(a));
  EXPECT_EQ(std::hash<TVar<int>>()(copy), std::hash<TVar<int>>()(a));

  // Move-only values can be written (reading copies).
  auto p = newTVarIO(std::make_unique<int>(3));
  atomically([&](Tx& tx) { writeTVar(tx, p, std::make_unique<int>(4)); });
  EXPECT_EQ(*p.node()->value, 4);
}

TEST(STM, AnExceptionLeavesEveryVariableUnchanged) {
  std::vector<TVar<int>> vs;
  for (int i = 0; i < 100; ++i) vs.push_back(newTVarIO(i));  // past the sizes where the logs are indexed and counted
  for (std::size_t touched : {1u, 3u, 40u, 100u}) {
    EXPECT_EQ(errorText([&] {
                atomically([&](Tx& tx) {
                  for (std::size_t i = 0; i < touched; ++i) writeTVar(tx, vs[i], readTVar(tx, vs[i]) + 100);
                  throwSTM(tx, Boom());
                });
              }),
              "boom");
    for (int i = 0; i < 100; ++i) EXPECT_EQ(readTVarIO(vs[i]), i);
  }
  // A plain throw counts the same; an exception pointer is raised as is.
  EXPECT_THROW(atomically([&](Tx& tx) {
                 writeTVar(tx, vs[0], 9);
                 throw Other();
               }),
               Other);
  EXPECT_THROW(atomically([&](Tx& tx) {
                 writeTVar(tx, vs[0], 9);
                 throwSTM(tx, std::make_exception_ptr(Boom()));
               }),
               Boom);
  EXPECT_EQ(readTVarIO(vs[0]), 0);
}

TEST(STM, CatchUndoesOnlyTheProtectedWrites) {
  auto a = newTVarIO(0), b = newTVarIO(0), c = newTVarIO(0);
  int r = atomically([&](Tx& tx) {
    writeTVar(tx, a, 1);
    return catchSTM<Boom>(
        tx,
        [&](Tx& t) -> int {
          writeTVar(t, a, 2);
          writeTVar(t, b, 2);
          throwSTM(t, Boom());
        },
        [&](Tx& t, const Boom& e) {
          EXPECT_STREQ(e.what(), "boom");
          EXPECT_EQ(readTVar(t, a), 1);
          EXPECT_EQ(readTVar(t, b), 0);
          writeTVar(t, c, 3);
          return 7;
        });
  });
  EXPECT_EQ(r, 7);
  EXPECT_EQ(readTVarIO(a), 1);
  EXPECT_EQ(readTVarIO(b), 0);
  EXPECT_EQ(readTVarIO(c), 3);

  // A protected step that returns keeps its writes, and a later failure of
  // the transaction undoes them with the rest.
  EXPECT_THROW(atomically([&](Tx& tx) {
                 catchSTM<Boom>(
                     tx, [&](Tx& t) { writeTVar(t, a, 5); }, [](Tx&, const Boom&) {});
                 EXPECT_EQ(readTVar(tx, a), 5);
                 throwSTM(tx, Other());
               }),
               Other);
  EXPECT_EQ(readTVarIO(a), 1);

  // Another exception type passes the handler; everything is undone.
  EXPECT_THROW(atomically([&](Tx& tx) {
                 writeTVar(tx, a, 8);
                 catchSTM<Boom>(
                     tx,
                     [&](Tx& t) {
                       writeTVar(t, b, 8);
                       throwSTM(t, Other());
                     },
                     [](Tx&, const Boom&) { ADD_FAILURE(); });
               }),
               Other);
  EXPECT_EQ(readTVarIO(a), 1);
  EXPECT_EQ(readTVarIO(b), 0);

  // Nested handlers: the inner one's undo stops at its own step.
  atomically([&](Tx& tx) {
    writeTVar(tx, a, 10);
    catchSTM<Other>(
        tx,
        [&](Tx& t) {
          writeTVar(t, a, 11);
          catchSTM<Boom>(
              t,
              [&](Tx& u) {
                writeTVar(u, a, 12);
                throwSTM(u, Boom());
              },
              [&](Tx& u, const Boom&) { EXPECT_EQ(readTVar(u, a), 11); });
          writeTVar(t, b, 11);
          throwSTM(t, Other());
        },
        [&](Tx& t, const Other&) {
          EXPECT_EQ(readTVar(t, a), 10);
          EXPECT_EQ(readTVar(t, b), 0);
        });
  });
  EXPECT_EQ(readTVarIO(a), 10);
  EXPECT_EQ(readTVarIO(b), 0);
}

TEST(STM, OrElseUndoesARetryingBranch) {
  auto a = newTVarIO(0), b = newTVarIO(0);
  std::string path = atomically([&](Tx& tx) {
    return orElse(
        tx,
        [&](Tx& t) -> std::string {
          writeTVar(t, a, 1);
          writeTVar(t, b, 1);
          retry(t);
        },
        [&](Tx& t) {
          EXPECT_EQ(readTVar(t, a), 0);
          writeTVar(t, b, 2);
          return std::string("second");
        });
  });
  EXPECT_EQ(path, "second");
  EXPECT_EQ(readTVarIO(a), 0);
  EXPECT_EQ(readTVarIO(b), 2);

  // A first branch that returns wins and keeps its writes.
  int won = atomically([&](Tx& tx) {
    return orElse(
        tx,
        [&](Tx& t) {
          writeTVar(t, a, 5);
          return 1;
        },
        [](Tx&) { return 2; });
  });
  EXPECT_EQ(won, 1);
  EXPECT_EQ(readTVarIO(a), 5);

  // A retry is no exception to a handler: it passes catchSTM to the orElse.
  int through = atomically([&](Tx& tx) {
    return orElse(
        tx,
        [&](Tx& t) {
          return catchSTM<std::exception>(
              t,
              [&](Tx& u) -> int {
                writeTVar(u, a, 6);
                retry(u);
              },
              [](Tx&, const std::exception&) { return 0; });
        },
        [&](Tx& t) { return readTVar(t, a); });
  });
  EXPECT_EQ(through, 5);

  // Overwrites of an enclosing step's write are restored; nesting composes.
  atomically([&](Tx& tx) {
    writeTVar(tx, a, 6);
    orElse(
        tx,
        [&](Tx& t) {
          writeTVar(t, a, 7);
          orElse(
              t,
              [&](Tx& u) {
                writeTVar(u, a, 8);
                writeTVar(u, a, 9);
                retry(u);
              },
              [&](Tx& u) { EXPECT_EQ(readTVar(u, a), 7); });
          EXPECT_EQ(readTVar(t, a), 7);
          retry(t);
        },
        [&](Tx& t) { EXPECT_EQ(readTVar(t, a), 6); });
  });
  EXPECT_EQ(readTVarIO(a), 6);

  // The same with enough variables that the logs are indexed.
  std::vector<TVar<int>> vs;
  for (int i = 0; i < 30; ++i) vs.push_back(newTVarIO(0));
  atomically([&](Tx& tx) {
    for (int i = 0; i < 10; ++i) writeTVar(tx, vs[i], 1);
    orElse(
        tx,
        [&](Tx& t) {
          for (auto& v : vs) writeTVar(t, v, 2);
          retry(t);
        },
        [&](Tx& t) {
          for (int i = 0; i < 30; ++i) EXPECT_EQ(readTVar(t, vs[i]), i < 10 ? 1 : 0);
          writeTVar(t, vs[29], 3);
        });
  });
  for (int i = 0; i < 30; ++i) EXPECT_EQ(readTVarIO(vs[i]), i < 10 ? 1 : i == 29 ? 3 : 0);
}

TEST(STM, LazyValuesAreStoredUnforced) {
  auto v = newTVarIO(Kern::Lazy<int>(1));
  int runs = 0;
  atomically([&](Tx& tx) {
    writeTVar(tx, v, Kern::Lazy<int>::defer([&]() -> int {
                ++runs;
                throw Boom();
              }));
  });
  EXPECT_EQ(runs, 0);
  Kern::Lazy<int> stored = readTVarIO(v);
  EXPECT_FALSE(stored.isEvaluated());
  EXPECT_THROW(stored.value(), Boom);
  EXPECT_EQ(runs, 1);
}

TEST(STM, MisuseIsReported) {
  auto v = newTVarIO(0);
  EXPECT_EQ(errorText([&] { atomically([&](Tx&) { atomically([&](Tx& t) { return readTVar(t, v); }); }); }),
            "Control.Concurrent.STM.atomically was nested");
  // Nothing read, so nothing could ever wake it.
  EXPECT_THROW(atomically([](Tx& tx) { retry(tx); }), Kern::BlockedIndefinitelyOnSTM);
  // The layer is usable again afterwards.
  EXPECT_EQ(atomically([&](Tx& tx) { return readTVar(tx, v) + 1; }), 1);
}

TEST(STM, WeakReferencesAndFinalisers) {
  int finalised = 0;
  std::optional<Kern::Weak<TVar<int>>> w;
  {
    auto v = newTVarIO(4);
    w.emplace(mkWeak(v, [&] { ++finalised; }));
    auto back = w->deRefWeak();
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == v);
  }
  EXPECT_EQ(finalised, 1);
  EXPECT_FALSE(w->deRefWeak().has_value());
  w->finalize();
  EXPECT_EQ(finalised, 1);

  // finalize() runs it early, once; two weak references each run their own.
  int a = 0, b = 0;
  {
    auto v = newTVarIO(0);
    auto wa = mkWeak(v, [&] { ++a; });
    auto wb = mkWeak(v, [&] { ++b; });
    wa.finalize();
    wa.finalize();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(wa.deRefWeak().has_value());  // the key still lives
  }
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);

  // A key that dies inside a transaction is finalised after it, and the
  // finaliser may run a transaction of its own; one that raises is reported.
  auto holder = newTVarIO(std::optional<TVar<int>>(newTVarIO(1)));
  auto log = newTVarIO(0);
  auto key = *readTVarIO(holder);
  auto wk = mkWeak(key, [&] { atomically([&](Tx& tx) { writeTVar(tx, log, readTVar(tx, log) + 1); }); });
  auto wr = mkWeak(key, [] { throw Boom(); });
  key = newTVarIO(0);
  testing::internal::CaptureStderr();
  atomically([&](Tx& tx) { writeTVar(tx, holder, std::optional<TVar<int>>()); });
  EXPECT_NE(testing::internal::GetCapturedStderr().find("boom"), std::string::npos);
  EXPECT_EQ(readTVarIO(log), 1);
  EXPECT_FALSE(wk.deRefWeak().has_value());
}

// A child forked while another thread's transaction runs: that run never
// ends in the child, which still frees the variables it drops, on a thread
// of its own (whose end does not wait for the run) and on its main thread.
TEST(STM, AChildFreesWhatItDropsThoughAParentThreadWasInATransaction) {
  using namespace std::chrono_literals;
  auto v = newTVarIO(0);
  std::atomic<bool> inside{false}, leave{false};
  std::thread t([&] {
    atomically([&](Tx& tx) {
      const int x = readTVar(tx, v);
      inside = true;
      while (!leave.load()) std::this_thread::yield();
      return x;
    });
  });
  while (!inside.load()) std::this_thread::yield();
  const std::string how = KernTest::runInChild(
      [] {
        auto dropSome = [] {
          std::vector<std::weak_ptr<int>> held;
          for (int i = 0; i < 10; ++i) {
            auto w = newTVarIO(std::make_shared<int>(i));
            atomically([&](Tx& tx) { writeTVar(tx, w, std::make_shared<int>(i)); });
            held.push_back(atomically([&](Tx& tx) { return std::weak_ptr<int>(readTVar(tx, w)); }));
          }
          atomically([](Tx& tx) { (void)newTVar(tx, 0); });
          for (const auto& h : held)
            if (!h.expired()) return false;
          return true;
        };
        bool onThread = false;
        std::thread([&] { onThread = dropSome(); }).join();
        if (!onThread) return 1;
        return dropSome() ? 0 : 2;
      },
      5s);
  leave = true;
  t.join();
  EXPECT_EQ(how, "");
}

// Another thread that commits a write to a variable whenever asked, so
// that a transaction which reads the variable again after asking conflicts,
// as often as it likes.
class Bumper {
 public:
  Bumper()
      : t_([this] {
          while (!stop_.load()) {
            if (asked_.load() == done_.load()) {
              std::this_thread::yield();
              continue;
            }
            const TVar<int> v = *target_.load();
            atomically([&](Tx& tx) { writeTVar(tx, v, readTVar(tx, v) + 1); });
            ++done_;
          }
        }) {}
  Bumper(const Bumper&) = delete;
  Bumper& operator=(const Bumper&) = delete;
  ~Bumper() {
    stop_ = true;
    t_.join();
  }
  void bump(const TVar<int>& v) {
    target_ = &v;
    const int n = ++asked_;
    while (done_.load() < n) std::this_thread::yield();
  }

 private:
  std::atomic<const TVar<int>*> target_{nullptr};
  std::atomic<int> asked_{0}, done_{0};
  std::atomic<bool> stop_{false};
  std::thread t_;
};

// A transaction over `read` whose first runs conflict (`bumper` writes
// read[0] between two reads of it) until it runs with precedence, holding
// every variable in `read`; that run calls `inside` and gives its result.
// `runs` counts the runs.
int underPrecedence(Bumper& bumper, const std::vector<TVar<int>>& read, const std::function<int(Tx&)>& inside,
                    int& runs) {
  runs = 0;
  return atomically([&](Tx& tx) {
    for (const TVar<int>& v : read) (void)readTVar(tx, v);
    if (runs++ < 3) {
      bumper.bump(read[0]);
      (void)readTVar(tx, read[0]);
      ADD_FAILURE() << "no conflict";
    }
    return inside(tx);
  });
}

// A child forked while one parent thread runs with precedence (inside its
// run, its writes buffered) and another waits for its turn: the child reads
// the old values, commits to the held variables, and gets precedence of
// its own, and wakes a variable that a third thread sleeps on; the forking
// thread's own run with precedence goes on in its child.
TEST(STM, AChildGoesOnPastItsParentsRunsWithPrecedence) {
  using namespace std::chrono_literals;
  auto a = newTVarIO(0), b = newTVarIO(0), c = newTVarIO(0), woken = newTVarIO(0);
  const auto childWork = [a, b, woken]() -> int {
    if (readTVarIO(a) != 3 || readTVarIO(b) != 0) return 1;  // the held run's writes stay unseen
    atomically([&](Tx& tx) {
      writeTVar(tx, a, readTVar(tx, a) + 10);
      writeTVar(tx, b, readTVar(tx, b) + 10);
    });
    if (atomically([&](Tx& tx) { return readTVar(tx, a) + readTVar(tx, b); }) != 23) return 2;
    Bumper bumper;
    int runs = 0;
    underPrecedence(
        bumper, {a, b},
        [&](Tx& tx) {
          writeTVar(tx, b, 100);
          return 0;
        },
        runs);
    if (runs != 4 || readTVarIO(b) != 100) return 3;
    atomically([&](Tx& tx) { writeTVar(tx, woken, 1); });
    return 0;
  };

  std::atomic<bool> inside{false}, leave{false};
  std::atomic<int> waitingRuns{0};
  Bumper bumpA, bumpC;
  std::thread held([&] {
    int runs = 0;
    underPrecedence(
        bumpA, {a, b},
        [&](Tx& tx) {
          writeTVar(tx, a, 1000);
          writeTVar(tx, b, 1000);
          inside = true;
          while (!leave.load()) std::this_thread::yield();
          return 0;
        },
        runs);
  });
  while (!inside.load()) std::this_thread::yield();
  std::thread sleeping([&] {
    atomically([&](Tx& tx) {
      if (readTVar(tx, woken) == 0) retry(tx);
    });
  });
  std::thread waiting([&] {
    int runs = 0;
    underPrecedence(
        bumpC, {c}, [&](Tx&) { return ++waitingRuns; }, runs);
  });
  // Its third run has failed: it waits for its turn.
  while (readTVarIO(c) < 3) std::this_thread::yield();
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(KernTest::runInChild(childWork, 10s), "");
  leave = true;
  held.join();
  waiting.join();
  atomically([&](Tx& tx) { writeTVar(tx, woken, 1); });
  sleeping.join();
  EXPECT_EQ(readTVarIO(a), 1000);
  EXPECT_EQ(waitingRuns.load(), 1);

  // The forking thread's own run with precedence: the child finishes it
  // and serves the next.
  const auto d = newTVarIO(0);
  int runs = 0;
  pid_t pid = -1;
  underPrecedence(
      bumpA, {d},
      [&](Tx& tx) {
        writeTVar(tx, d, 50);
        if (pid == -1) pid = ::fork();
        return 0;
      },
      runs);
  if (pid == 0) {
    // The child finished that run and committed it.
    Bumper bumper;
    int again = 0;
    underPrecedence(
        bumper, {d}, [](Tx&) { return 0; }, again);
    ::_exit(again == 4 && readTVarIO(d) == 53 ? 0 : 1);
  }
  EXPECT_EQ(KernTest::waitChild(pid, 10s), "");

  // Nor does a fork in the parent wait for a run with precedence.
  const auto e = newTVarIO(0);
  std::unique_ptr<Bumper> bumpE;  // made where the loop runs
  EXPECT_EQ(KernTest::forksAmidCalls(
                [&] {
                  if (!bumpE) bumpE = std::make_unique<Bumper>();
                  int n = 0;
                  underPrecedence(
                      *bumpE, {e}, [](Tx&) { return 0; }, n);
                },
                100),
            "");
  EXPECT_EQ(readTVarIO(d), 50);
}

// Children forked amid other threads' commits to variables written together,
// commits of one word value, and reads of a variable whose value is copied
// under its lock word: none hangs, and none sees half a commit.
TEST(STM, ChildrenForkedAmidCommitsFindThemWhole) {
  using namespace std::chrono_literals;
  auto x = newTVarIO(0), y = newTVarIO(0), z = newTVarIO(0);
  auto s = newTVarIO(std::string(40, '0')), t = newTVarIO(std::string(40, '0'));
  std::atomic<int> next{0};
  const auto commitOrRead = [&] {
    const int n = ++next;
    if (n % 3 == 0) {
      (void)readTVarIO(s);
      return;
    }
    atomically([&](Tx& tx) {
      writeTVar(tx, x, n);
      writeTVar(tx, y, n);
      writeTVar(tx, s, std::string(40, static_cast<char>('0' + n % 10)));
      writeTVar(tx, t, std::string(40, static_cast<char>('0' + n % 10)));
    });
  };
  const auto inChild = [&] {
    const bool whole =
        atomically([&](Tx& tx) { return readTVar(tx, x) == readTVar(tx, y) && readTVar(tx, s) == readTVar(tx, t); });
    if (!whole) ::_exit(1);
    atomically([&](Tx& tx) {
      writeTVar(tx, x, -1);
      writeTVar(tx, y, -1);
      writeTVar(tx, s, std::string("child"));
    });
    atomically([&](Tx& tx) { writeTVar(tx, z, -1); });
    if (readTVarIO(x) != -1 || readTVarIO(s) != "child") ::_exit(3);
  };
  // Commits of one word value take no fork hold, so a fork's wait for the
  // holds does not stop them.
  std::atomic<bool> stop{false};
  std::vector<std::thread> words;
  for (int i = 0; i < 3; ++i)
    words.emplace_back([&] {
      while (!stop.load()) atomically([&](Tx& tx) { writeTVar(tx, z, readTVar(tx, z) + 1); });
    });
  EXPECT_EQ(KernTest::childrenForkedAmidCalls(commitOrRead, inChild, 100, 10s, 4), "");
  stop = true;
  for (std::thread& w : words) w.join();
}

}  // namespace

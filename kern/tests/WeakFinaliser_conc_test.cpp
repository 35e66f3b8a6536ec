// Asynchronous exceptions that land in a weak reference's finaliser.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ConcTest.hpp"
#include <Kern/Conc.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/STM.hpp>
#include <Kern/Weak.hpp>

namespace {

using namespace Kern::Conc;
using namespace ConcTest;
using Kern::STM::mkWeak;
using Kern::STM::newTVarIO;

struct Plain {};

// A thread whose key has two finalisers, the first waiting, thrown an
// exception while it waits: the key dropped, or finalize() called. The
// exception ends the thread (from finalize(), or at the first delivery
// point after the key's destruction), the second finaliser still runs
// once, the thread's later steps never run and nothing is reported.
TEST(WeakFinaliser, AnExceptionThrownDuringAFinaliserEndsTheThread) {
  for (const bool early : {false, true})
    for (const bool plain : {false, true}) {
      SCOPED_TRACE(::testing::Message() << (early ? "finalize()" : "key dropped")
                                        << (plain ? ", a plain struct" : ", ThreadKilled"));
      std::atomic<bool> waiting{false};
      std::atomic<int> second{0}, stepsAfter{0};
      testing::internal::CaptureStderr();
      Child c = spawn([&, early] {
        std::optional<Kern::Weak<Kern::STM::TVar<int>>> w;
        {
          auto key = newTVarIO(0);
          w.emplace(mkWeak(key, [&] {
            waiting = true;
            threadDelay(60'000'000);
          }));
          auto w2 = mkWeak(key, [&] { ++second; });
          if (early) w->finalize();
        }
        for (int i = 0; i < 5; ++i) {
          threadDelay(1000);
          ++stepsAfter;
        }
      });
      ASSERT_TRUE(eventually([&] { return waiting && detail::isBlocked(c.id); }));
      if (plain)
        throwTo(c.id, Plain{});
      else
        killThread(c.id);
      const std::exception_ptr end = c.join();
      const std::string err = testing::internal::GetCapturedStderr();
      EXPECT_TRUE(plain ? raised<Plain>(end) : raised<Kern::ThreadKilled>(end));
      EXPECT_EQ(stepsAfter, 0);
      EXPECT_EQ(second, 1);
      EXPECT_EQ(err, "");
    }
}

// A finaliser's own failure is still reported and dropped: the thread goes
// on. So is a failure kept by a value that a worker once sent to this
// thread by throwTo, met again from the value.
TEST(WeakFinaliser, AFinalisersOwnFailureIsReportedAndDropped) {
  const Kern::Lazy<int> sent = Kern::delay([]() -> int { throw std::runtime_error("kept failure"); });
  failureSentHere(sent);
  struct Case {
    const char* name;
    std::function<void()> finaliser;
    const char* report;
  };
  const Case cases[] = {
      {"its own throw", [] { throw std::runtime_error("finaliser failed"); }, "finaliser failed"},
      {"a kept failure once thrown to the thread", [sent] { (void)sent.value(); }, "kept failure"},
  };
  for (const auto& [name, finaliser, report] : cases)
    for (const bool early : {false, true}) {
      SCOPED_TRACE(::testing::Message() << name << (early ? ", finalize()" : ", key dropped"));
      testing::internal::CaptureStderr();
      int after = 0;
      try {
        {
          auto key = newTVarIO(0);
          auto w = mkWeak(key, finaliser);
          if (early) w.finalize();
        }
        checkInterrupts();
        ++after;
      } catch (...) {
        ADD_FAILURE() << "raised: " << Kern::describe(std::current_exception());
      }
      EXPECT_NE(testing::internal::GetCapturedStderr().find(report), std::string::npos);
      EXPECT_EQ(after, 1);
    }
}

// A shared value's computation holding keys whose finalisers wait, and a
// second exception thrown while the first unwinds it: every finaliser is
// interrupted by the second, which each raises again later. However many
// keys, the first stays asynchronous to the end: the value is not left
// with it as its failure, and a later demand computes the value.
TEST(WeakFinaliser, ExceptionsRaisedAgainByFinalisersLeaveTheFirstAsynchronous) {
  struct First {};
  struct Second {};
  for (const int keys : {1, 4, 9}) {
    SCOPED_TRACE(::testing::Message() << keys << " keys");
    std::atomic<int> runs{0}, waits{0};
    const Kern::Lazy<int> x = Kern::delay([&runs, &waits, keys] {
      if (runs++ > 0) return 7;
      std::vector<Kern::STM::TVar<int>> held;
      for (int k = 0; k < keys; ++k) {
        held.push_back(newTVarIO(k));
        (void)mkWeak(held.back(), [&waits] {
          ++waits;
          threadDelay(60'000'000);
        });
      }
      threadDelay(60'000'000);
      return 0;
    });
    std::atomic<bool> gotFirst{false}, gotSecond{false};
    Child c = spawnBlocked([&, x] {
      try {
        (void)x.value();
      } catch (const First&) {
        gotFirst = true;
      }
      try {
        checkInterrupts();
      } catch (const Second&) {
        gotSecond = true;
      }
    });
    throwTo(c.id, First{});
    ASSERT_TRUE(eventually([&] { return waits > 0 && detail::isBlocked(c.id); }));
    throwTo(c.id, Second{});
    EXPECT_EQ(c.join(), nullptr);
    EXPECT_TRUE(gotFirst);
    EXPECT_TRUE(gotSecond);
    EXPECT_EQ(waits, keys);
    EXPECT_FALSE(x.isEvaluated());
    EXPECT_EQ(x.value(), 7);
  }
}

}  // namespace

// Asynchronous exceptions that land in a weak reference's finaliser.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>

#include "ConcTest.hpp"
#include <Kern/Conc.hpp>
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

// A finaliser's own failure is still reported and dropped: the thread goes on.
TEST(WeakFinaliser, AFinalisersOwnFailureIsReportedAndDropped) {
  for (const bool early : {false, true}) {
    testing::internal::CaptureStderr();
    int after = 0;
    {
      auto key = newTVarIO(0);
      auto w = mkWeak(key, [] { throw std::runtime_error("finaliser failed"); });
      if (early) w.finalize();
    }
    checkInterrupts();
    ++after;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("finaliser failed"), std::string::npos);
    EXPECT_EQ(after, 1);
  }
}

}  // namespace

// A child forked while another thread makes the first use of a value kern
// makes lazily makes that use too, and finishes.
#include <gtest/gtest.h>

#include <Data/Text/CaseFold.hpp>
#include <Kern/Once.hpp>
#include <Kern/Read.hpp>
#include <Kern/TextCodec.hpp>
#include <Kern/TypeRep.hpp>
#include <System/IO.hpp>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "FirstUseFork.hpp"

namespace {

TEST(ForkFirstUse, AChildForkedAmidAnotherThreadsFirstUseFinishesIt) {
  EXPECT_EQ(KernTest::failedFirstUses({
                {"stdoutHandle", [] { (void)System::IO::stdoutHandle(); }},
                {"readMaybe<double>", [] { (void)Kern::readMaybe<double>("1.5"); }},
                {"readMaybe<long>", [] { (void)Kern::readMaybe<long>("15"); }},
                {"caseFoldPacked", [] { (void)Data::Text::caseFoldPacked(U'A'); }},
                {"readMaybe<std::string>", [] { (void)Kern::readMaybe<std::string>("\"s\""); }},
                {"utf8", [] { (void)Kern::TextCodec::utf8(); }},
                {"typeRep<std::vector<int>>", [] { (void)Kern::Type::typeRep<std::vector<int>>(); }},
            }),
            "");
}

// The holder itself: a maker that another process's thread was in, a maker
// that raises, a thread that forks while it makes.
TEST(ForkFirstUse, OnceTakesOverAMakingLeftByTheParent) {
  static constinit Kern::Once<const std::string> value;
  EXPECT_EQ(KernTest::forkDuringFirstUse([] { (void)value.get([] { return std::string(40, 'x'); }); }), "");
}

TEST(ForkFirstUse, OnceTriesAgainAfterAMakerRaises) {
  static constinit Kern::Once<int> value;
  int calls = 0;
  EXPECT_THROW(value.get([&]() -> int {
    ++calls;
    throw std::runtime_error("no");
  }),
               std::runtime_error);
  EXPECT_EQ(value.get([&] { return ++calls; }), 2);
  EXPECT_EQ(value.get([&] { return ++calls; }), 2);
}

TEST(ForkFirstUse, AMakerThatForksFinishesInTheChildWhileAnotherThreadWaits) {
  static constinit Kern::Once<int> value;
  pid_t pid = -1;
  std::thread waiter;
  int seen = 0;
  const int v = value.get([&] {
    pid = ::fork();
    if (pid == 0) {
      // The child's thread waits for this making instead of starting its own.
      waiter = std::thread([&] { seen = value.get([] { return 2; }); });
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 1;
  });
  if (pid == 0) {
    waiter.join();
    ::_exit(v == 1 && seen == 1 ? 0 : 1);
  }
  ASSERT_GT(pid, 0);
  EXPECT_EQ(KernTest::waitChild(pid, std::chrono::seconds(10)), "");
  EXPECT_EQ(v, 1);
}

}  // namespace

// A child forked while another thread is inside a call that takes a
// process-wide lock (kern's own, or the C or Unicode library's) makes the
// same call and finishes: the lock was not left taken by a thread the child
// does not have; a fork waits for a slow user look-up only a while.
#include <gtest/gtest.h>
#include <unistd.h>

#include <Data/Text/CaseFold.hpp>
#include <Kern/Exception.hpp>
#include <Kern/ForkSafe.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Region.hpp>
#include <Kern/TextCodec.hpp>
#include <System/Directory.hpp>
#include <System/Environment.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/ForkChild.hpp"
#include "support/ForkRace.hpp"
#include "support/SlowUserLookups.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FORK_LOCKS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FORK_LOCKS_ASAN 1
#endif

namespace {

using namespace std::chrono_literals;

// Waits for the children until 5 s from now: how many did not finish.
int unfinished(const std::vector<pid_t>& pids) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  int n = 0;
  for (pid_t pid : pids) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    n += KernTest::waitChild(pid, std::max(left, 1ms)).empty() ? 0 : 1;
  }
  return n;
}

struct Call {
  const char* name;
  std::function<void()> call;
  // Starts threads and allocates throughout: under the address sanitizer,
  // whose allocator keeps its locks through a fork, its children would hang
  // there instead.
  bool manyAllocations = false;
};

TEST(ForkLocks, AChildForkedAmidAnotherThreadsCallMakesItToo) {
  ::setenv("FORK_LOCKS_TEST", "a value", 1);
  const std::vector<Call> calls{
      // the file-system encoding, read by every environment look-up
      {"lookupEnv", [] { (void)System::Environment::lookupEnv("FORK_LOCKS_TEST"); }},
      {"getFileSystemEncoding", [] { (void)Kern::TextCodec::getFileSystemEncoding(); }},
      // the region registry, written for every block and every region dropped
      {"a region of 8 blocks",
       [] {
         auto r = Kern::Region::Region::create(4096);
         for (int i = 0; i < 8; ++i) {
           Kern::Region::Offset where{};
           (void)r->allocate(3000, 8, where);
         }
       }},
      // the wait stripes of lazy values: a thread forces values another
      // evaluates, each waking it through the value's stripe
      {"lazy values waited for",
       [] {
         std::vector<Kern::Lazy<int>> xs;
         for (int i = 0; i < 32; ++i)
           xs.push_back(Kern::delay([] {
             const auto until = std::chrono::steady_clock::now() + 20us;
             while (std::chrono::steady_clock::now() < until) {
             }
             return 1;
           }));
         std::thread t([&] {
           for (const auto& x : xs) (void)x.force();
         });
         for (const auto& x : xs) (void)x.force();
         t.join();
       },
       true},
      // the C library's locale, made anew at each call
      {"localeEncoding", [] { (void)Kern::TextCodec::localeEncoding(); }},
      // without HOME, the user database
      {"getHomeDirectory without HOME",
       [] {
         KernTest::slowUserLookupsMicros = 200;
         (void)System::Directory::getHomeDirectory();
       }},
  };
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::unsetenv("HOME");
  for (const Call& c : calls) {
#ifdef FORK_LOCKS_ASAN
    if (c.manyAllocations) continue;
#endif
    EXPECT_EQ(KernTest::childrenForkedAmidCalls(c.call, 80, 3), "") << c.name;
  }
  if (!home.empty()) ::setenv("HOME", home.c_str(), 1);
}

// A look-up in the user database that takes 2 s (a networked directory's)
// holds a fork up only a short while, and so another thread's first holds
// meanwhile; the child, forked past the look-up, gets an error from its own
// rather than waiting for the lock its parent's thread has.
TEST(ForkLocks, AForkWaitsForASlowUserLookUpOnlyAWhile) {
  using Clock = std::chrono::steady_clock;
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::unsetenv("HOME");
  std::atomic<bool> found{false};
  std::thread slow([&] {
    KernTest::slowUserLookupsMicros = 2'000'000;
    found = !System::Directory::getHomeDirectory().empty();
  });
  std::this_thread::sleep_for(100ms);
  std::atomic<bool> stop{false};
  std::atomic<Clock::duration::rep> longest{0};
  std::thread other([&] {
    while (!stop.load()) {
      const auto t0 = Clock::now();
      { const Kern::ForkHold hold; }
      const auto took = (Clock::now() - t0).count();
      if (took > longest.load()) longest = took;
    }
  });
  std::this_thread::sleep_for(5ms);
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    try {
      (void)System::Directory::getHomeDirectory();
      ::_exit(2);
    } catch (const Kern::IOError& e) {
      ::_exit(e.kind() == Kern::IOError::Kind::ResourceBusy ? 0 : 3);
    }
  }
  const auto forkTook = Clock::now() - start;
  stop = true;
  other.join();
  ASSERT_GT(pid, 0);
  EXPECT_EQ(KernTest::waitChild(pid, 5s), "");
  EXPECT_LT(forkTook, 1s);
  EXPECT_LT(Clock::duration(longest.load()), 1s);
  slow.join();
  EXPECT_TRUE(found);
  if (!home.empty()) ::setenv("HOME", home.c_str(), 1);
}

// Case folding's table is made once per process, its first making asking
// the Unicode library for properties whose data that library makes on first
// use, under its own lock: each round is a fresh process whose children are
// forked while another thread makes the first fold.
TEST(ForkLocks, AChildForkedAmidTheFirstCaseFoldFoldsToo) {
#ifdef FORK_LOCKS_ASAN
  // The making allocates throughout (see Call::manyAllocations).
  GTEST_SKIP() << "the address sanitizer's allocator is not fork-safe";
#endif
  int hung = 0;
  for (int round = 0; round < 40; ++round) {
    const std::string how = KernTest::runInChild(
        [] {
          std::atomic<bool> done{false};
          std::thread b([&] {
            (void)Data::Text::caseFoldPacked(U'A');
            done = true;
          });
          std::vector<pid_t> pids;
          for (int n = 0; n < 200 && !done.load(); ++n) {
            const pid_t pid = ::fork();
            if (pid == 0) {
              (void)Data::Text::caseFoldPacked(U'B');
              ::_exit(0);
            }
            if (pid > 0) pids.push_back(pid);
          }
          b.join();
          return unfinished(pids) == 0 ? 0 : 1;
        },
        60s);
    hung += how.empty() ? 0 : 1;
  }
  EXPECT_EQ(hung, 0);
}

}  // namespace

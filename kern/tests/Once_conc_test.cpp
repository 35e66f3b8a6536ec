// Kern::Once under racing first uses: made once, seen whole by every thread.
#include <gtest/gtest.h>

#include <Kern/Once.hpp>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(OnceConc, RacingFirstUsesMakeTheValueOnceAndSeeItWhole) {
  // constinit makes the cell ready before main, so no thread can meet it half constructed; being
  // static, it also needs no capture by the threads.
  static constinit Kern::Once<const std::string> value;
  std::atomic<int> makes{0};
  // Threads spin on this until all eight exist; without it the first could finish the value before
  // the last one started.
  std::atomic<bool> go{false};
  std::vector<std::thread> ts;
  // Sized before any thread starts, so each writes an element of its own and needs no lock; the
  // joins make the writes visible to the checks below.
  std::vector<const std::string*> seen(8);
  for (int i = 0; i < 8; ++i)
    ts.emplace_back([&, i] {
      while (!go.load()) std::this_thread::yield();
      seen[i] = &value.get([&] {
        ++makes;
        // Holds the maker inside for 30 ms so that the others arrive while the value is still
        // being made.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return std::string(100, 'v');
      });
    });
  go = true;
  for (auto& t : ts) t.join();
  EXPECT_EQ(makes.load(), 1);
  for (const std::string* s : seen) {
    // One address for all: get hands out a reference to the stored string, not a copy.
    ASSERT_EQ(s, seen[0]);
    EXPECT_EQ(*s, std::string(100, 'v'));
  }
}

TEST(OnceConc, AWaiterMakesTheValueWhenTheMakerRaises) {
  static constinit Kern::Once<int> value;
  std::atomic<int> tries{0};
  std::vector<std::thread> ts;
  std::atomic<int> raised{0}, got{0};
  for (int i = 0; i < 4; ++i)
    ts.emplace_back([&] {
      try {
        got += value.get([&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
          // Only the first run sees 0 and throws; the next sees 1 and returns 7, so the cell must
          // stay empty after a throw.
          if (tries++ == 0) throw std::runtime_error("first");
          return 7;
        });
      } catch (const std::runtime_error&) {
        ++raised;
      }
    });
  for (auto& t : ts) t.join();
  EXPECT_EQ(raised.load(), 1);
  // Four threads less the one that got the exception: three receive 7 each, 21 in all, from just
  // two runs of the function.
  EXPECT_EQ(got.load(), 3 * 7);
  EXPECT_EQ(tries.load(), 2);
}

}  // namespace

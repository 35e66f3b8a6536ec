// Threads adding to one region while others measure it and test membership,
// and a thread killed while it waits for a region's lock.
#include <Kern/Compact.hpp>
#include <Kern/Compact/Serialized.hpp>

#include <atomic>
#include <string>
#include <vector>

#include "ConcTest.hpp"

namespace {

namespace C = Kern::Compact;
using Kern::Conc::MVar;

TEST(CompactConc, AddersMeasurersAndMembershipTogether) {
  const auto c = C::compact(std::string("root"));
  constexpr int kAdders = 8, kPerAdder = 200;
  std::atomic<bool> stop{false};
  std::vector<ConcTest::Child> adders, askers;
  // Sized before any thread starts, and each adder appends only to its own row, so the rows need
  // no lock. They are read again only after the adders are joined.
  std::vector<std::vector<C::Compact<std::vector<std::string>>>> made(kAdders);
  for (int t = 0; t < kAdders; ++t)
    adders.push_back(ConcTest::spawn([&, t] {
      for (int i = 0; i < kPerAdder; ++i) {
        // The lengths run from 1 to 199 * 7 + 1 = 1394, so a mixed-up result shows in its length
        // as well as in its thread number.
        const std::vector<std::string> v{std::to_string(t), std::string(static_cast<std::size_t>(i * 7 + 1), 'a')};
        made[t].push_back(i % 2 ? C::compactAdd(c, v) : C::compactAddWithSharing(c, v));
      }
    }));
  const std::string outside = "outside";
  for (int t = 0; t < 4; ++t)
    askers.push_back(ConcTest::spawn([&] {
      // Kept per asker: additions only make the region larger, so the sizes one thread reads in
      // turn may not fall.
      C::Word last = 0;
      while (!stop.load()) {
        const C::Word now = C::compactSize(c);
        EXPECT_GE(now, last);
        last = now;
        EXPECT_TRUE(C::inCompact(c, C::getCompact(c)));
        EXPECT_TRUE(C::isCompact(C::getCompact(c)));
        EXPECT_FALSE(C::isCompact(outside));
      }
    }));
  for (auto& a : adders) EXPECT_EQ(a.join(), nullptr);
  // Set only once the adders have ended, so the askers keep measuring throughout; it must come
  // before their join, which would otherwise wait forever.
  stop = true;
  for (auto& a : askers) EXPECT_EQ(a.join(), nullptr);
  for (int t = 0; t < kAdders; ++t)
    for (int i = 0; i < kPerAdder; ++i) {
      const auto v = C::getCompact(made[t][i]);
      EXPECT_EQ(v[0], std::to_string(t));
      EXPECT_EQ(v[1].size(), static_cast<std::size_t>(i * 7 + 1));
      EXPECT_TRUE(C::inCompact(c, v[1]));
    }
}

TEST(CompactConc, KillingAThreadThatWaitsForTheLock) {
  const auto c = C::compact(std::int64_t{1});
  const auto inside = Kern::Conc::newEmptyMVar<int>();
  const auto release = Kern::Conc::newEmptyMVar<int>();
  ConcTest::Child holder = ConcTest::spawn([&] {
    C::withSerializedCompact(c, [&](const auto&) {
      // Put from inside the callback, so the main thread's take returns only when the region's
      // lock is held.
      Kern::Conc::putMVar(inside, 1);
      (void)Kern::Conc::takeMVar(release);
    });
  });
  (void)Kern::Conc::takeMVar(inside);
  // This addition needs the lock that the holder keeps until release is filled, so the kill finds
  // it waiting.
  ConcTest::Child waiter = ConcTest::spawnBlocked([&] { (void)C::compactAdd(c, std::int64_t{2}); });
  Kern::Conc::killThread(waiter.id);
  EXPECT_TRUE(ConcTest::raised<Kern::ThreadKilled>(waiter.join()));
  // The lock is still the holder's; once given back, an addition proceeds.
  Kern::Conc::putMVar(release, 1);
  EXPECT_EQ(holder.join(), nullptr);
  EXPECT_EQ(C::getCompact(C::compactAdd(c, std::int64_t{3})), 3);
}

}  // namespace

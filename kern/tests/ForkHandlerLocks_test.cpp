// The fork handlers that take a lock of their own (the node pool's, the
// write gate's) while another thread goes through that lock, with and
// without holds of the fork gate around it: the fork must never wait for
// good. A first hold under such a lock would wait for the fork while the
// handler waits for the lock, so nothing but the library's own work runs
// under them, and the handlers shut the gate before they take them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include <Kern/ForkSafe.hpp>
#include <Kern/NodePool.hpp>
#include <System/ReplaceFile.hpp>

#include "support/ForkRace.hpp"
#include "support/PoolMaps.hpp"
#include "support/TempDirectory.hpp"

namespace {

namespace Pool = Kern::NodePool;
namespace RF = System::ReplaceFile;

TEST(ForkHandlerLocks, AForkReturnsWhileAnotherThreadGoesThroughThePoolsLock) {
  if (!Pool::enabled) GTEST_SKIP() << "nodes come from operator new in this build";
  const struct {
    const char* name;
    std::function<void()> loop;
  } cases[] = {
      {"stats", [] { (void)Pool::stats(); }},
      {"stats inside a hold", [] {
         Kern::ForkHold hold;
         (void)Pool::stats();
       }},
      // Enrolment and retirement take the lock.
      {"a thread that enrols and ends", [] {
         std::thread t([] { const KernTest::PoolMap m = KernTest::mapOf(0, 200); });
         t.join();
       }},
  };
  for (const auto& c : cases) EXPECT_EQ(KernTest::forksAmidCalls(c.loop), "") << c.name;
}

TEST(ForkHandlerLocks, AForkReturnsWhileAnotherThreadWritesFilesWhole) {
  const KernTest::TempDirectory dir;
  const std::string renamed = dir.file("renamed"), inPlace = dir.file("in-place");
  RF::replaceFile(inPlace, std::vector<std::string_view>{"old"});
  ASSERT_EQ(::link(inPlace.c_str(), dir.file("second link").c_str()), 0);  // so it is written in place
  const struct {
    const char* name;
    std::function<void()> loop;
  } cases[] = {
      {"a rename", [&] { RF::replaceFile(renamed, std::vector<std::string_view>{"new contents"}); }},
      {"a write in place", [&] { RF::replaceFile(inPlace, std::vector<std::string_view>{"new contents"}); }},
      {"a rename inside a hold", [&] {
         Kern::ForkHold hold;
         RF::replaceFile(renamed, std::vector<std::string_view>{"new contents"});
       }},
      {"a write in place whose producer takes a hold", [&] {
         RF::replaceFileWith(inPlace, [](const RF::Write& write) {
           Kern::ForkHold hold;
           write("new contents");
         });
       }},
  };
  for (const auto& c : cases) EXPECT_EQ(KernTest::forksAmidCalls(c.loop), "") << c.name;
}

}  // namespace

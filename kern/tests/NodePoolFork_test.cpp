// A child forked while other threads use the pool: one amid the process's
// first enrolment must not wait for good.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <spawn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ForkChild.hpp"
#include "PoolMaps.hpp"

#include <Kern/NodePool.hpp>

extern char** environ;

namespace {

using M = KernTest::PoolMap;
using KernTest::mapOf;
namespace Pool = Kern::NodePool;
using namespace std::chrono_literals;

constexpr const char* freshVariable = "KERN_TEST_POOL_FRESH";

// In a process whose main thread never used the pool: another thread makes
// the first enrolment, and the main thread forks while that thread is inside
// pthread_key_create (held there 300 ms by the preloaded shim, when the
// enrolment makes a key at all); the child builds a map of its own.
int forkAmidFirstEnrolment() {
  using Entered = int (*)();
  const auto entered = reinterpret_cast<Entered>(::dlsym(RTLD_DEFAULT, "kern_test_key_create_entered"));
  if (!entered) return 10;
  std::atomic<bool> built{false};
  std::thread first([&] {
    const M m = mapOf(0, 100);
    built = m.size() == 100;
  });
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!entered() && !built.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  const std::string how = KernTest::runInChild([] { return mapOf(7, 100).size() == 100 ? 0 : 3; }, 10s);
  first.join();
  if (!how.empty()) {
    std::fprintf(stderr, "%s (the other thread %s in pthread_key_create at the fork)\n", how.c_str(),
                 entered() ? "was" : "was not");
    return 11;
  }
  return built.load() ? 0 : 12;
}

TEST(NodePoolFork, AChildForkedAmidTheFirstEnrolment) {
  if (!Pool::enabled) GTEST_SKIP() << "nodes come from operator new in this build";
  if (std::getenv(freshVariable)) {
    EXPECT_EQ(forkAmidFirstEnrolment(), 0);
    return;
  }
  // The case needs a process of its own: in this one the pool is in use.
  std::string preload = std::string("LD_PRELOAD=") + KERN_TEST_SLOW_KEY_CREATE;
  std::string fresh = std::string(freshVariable) + "=1";
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0) env.push_back(*e);
  env.push_back(preload.data());
  env.push_back(fresh.data());
  env.push_back(nullptr);
  std::string self = "/proc/self/exe";
  std::string filter = "--gtest_filter=NodePoolFork.AChildForkedAmidTheFirstEnrolment";
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, env.data()), 0);
  EXPECT_EQ(KernTest::waitChild(pid, 30s), "");
}

}  // namespace

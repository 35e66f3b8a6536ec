#include <System/Random/SplitMix.hpp>
#include <System/Random/SplitMix/Init.hpp>
#include <System/Random/SplitMix32.hpp>

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace S = System::Random::SplitMix;
namespace S32 = System::Random::SplitMix32;

namespace {

TEST(Seeding, DeviceReadsDiffer) {
  EXPECT_NE(System::Random::SplitMix::Init::initialSeed(), System::Random::SplitMix::Init::initialSeed());
  const S::SMGen a = S::initSMGen(), b = S::initSMGen();
  EXPECT_TRUE(a.seed != b.seed || a.gamma != b.gamma);
}

// A device that opens but gives nothing, or one that is missing, must not
// yield a fixed seed: each falls back to the mix of time, ids and an address.
TEST(Seeding, FailedReadsDoNotGiveAConstant) {
  for (const char* path : {"/dev/null", "/nonexistent/device"}) {
    const std::uint64_t s = splitmix_init_from(path);
    EXPECT_NE(s, 0xfeed1000u) << path;
    // The process id sits in bits 32 and up, with the address mixed in.
    EXPECT_NE(s >> 32, 0u) << path;
  }
}

TEST(Seeding, NewGeneratorsSplitTheSharedOne) {
  const S::SMGen before = S::theSMGen().read();
  EXPECT_EQ(&S::theSMGen(), &S::theSMGen());
  const S::SMGen x = S::newSMGen();
  const S::SMGen y = S::newSMGen();
  EXPECT_EQ(x.seed, S::detail::outputMix64(before.seed + before.gamma));
  EXPECT_EQ(x.gamma, S::detail::gammaMix64(before.seed + 2 * before.gamma));
  EXPECT_TRUE(x.seed != y.seed || x.gamma != y.gamma);
  const S::SMGen after = S::theSMGen().read();
  EXPECT_EQ(after.seed, before.seed + 4 * before.gamma);
  EXPECT_EQ(after.gamma, before.gamma);

  const S32::SMGen b32 = S32::theSMGen().read();
  const S32::SMGen x32 = S32::newSMGen();
  EXPECT_EQ(x32.seed, S32::detail::outputMix32(b32.seed + b32.gamma));
  EXPECT_EQ(S32::theSMGen().read().seed, std::uint32_t(b32.seed + 2 * b32.gamma));
}

TEST(Seeding, ConcurrentSplitsAreDistinct) {
  constexpr int threads = 6, each = 2000;
  std::vector<std::vector<S::SMGen>> got(threads);
  std::vector<std::thread> ts;
  for (int t = 0; t < threads; ++t)
    ts.emplace_back([&, t] {
      for (int i = 0; i < each; ++i) got[t].push_back(S::newSMGen());
    });
  for (auto& t : ts) t.join();
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
  for (auto& v : got)
    for (auto& g : v) seen.insert({g.seed, g.gamma});
  EXPECT_EQ(seen.size(), std::size_t(threads * each));
}

}  // namespace

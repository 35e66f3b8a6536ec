/*
 * Pins the pure generators to exact known outputs and step counts, so that a change in the stream
 * cannot go unnoticed. StdGen yields a 64-bit word per step and the SplitMix32 generator a 32-bit
 * one, which decides how many steps each kind of draw costs. The helpers measure that cost by
 * walking the seed forward one gamma at a time. The StateGen tests then show that draws through a
 * handle thread the same generator as the pure calls.
 */
#include <System/Random/Internal.hpp>

#include <gtest/gtest.h>

#include <sstream>

#include "KernTest.hpp"

namespace R = System::Random;
namespace S = System::Random::SplitMix;
namespace S32 = System::Random::SplitMix32;

namespace {

// The function may share its name with the namespace: lookup of a name before :: ignores
// functions, so std::uint64_t still resolves.
R::StdGen std(std::uint64_t seed, std::uint64_t gamma) { return R::StdGen{S::SMGen{seed, gamma}}; }

// Steps of one stream between two generators.
int steps(R::StdGen from, R::StdGen to) {
  // The comparison includes gamma, which the walk never changes, so a generator from another
  // stream gives -1, as does one 100 or more steps away.
  for (int n = 0; n < 100; ++n, from.unStdGen.seed += from.unStdGen.gamma)
    if (from == to) return n;
  return -1;
}

TEST(StdGen, FromFortyTwo) {
  const R::StdGen g = R::mkStdGen(42);
  EXPECT_EQ(g, std(0x810879608e4259ccull, 0xbdd732262feb6e95ull));
  EXPECT_EQ(KernTest::showAt(0, g), "StdGen {unStdGen = SMGen 9297814886316923340 13679457532755275413}");
  EXPECT_EQ(KernTest::showAt(11, g), "(StdGen {unStdGen = SMGen 9297814886316923340 13679457532755275413})");
  std::ostringstream os;
  os << g;
  EXPECT_EQ(os.str(), KernTest::showAt(0, g));
  // Narrow draws are the low bits of the one 64-bit word 0x11b3a82dc43ce230: 0x30, then 0xe230,
  // then 0xc43ce230.
  EXPECT_EQ(R::genWord8(g).first, 0x30);
  EXPECT_EQ(R::genWord16(g).first, 0xe230);
  EXPECT_EQ(R::genWord32(g).first, 0xc43ce230u);
  EXPECT_EQ(R::genWord64(g).first, 0x11b3a82dc43ce230ull);
  EXPECT_EQ(R::next(g).first, std::int64_t(0x11b3a82dc43ce230ull));
  // The 32-bit bound scales the word: 0xc43ce230 is about 0.767 of 2^32, times 10 gives 7. The
  // 64-bit bound masks it instead: with 9 the mask is 15 and the low four bits are 0; with 1000 it
  // is 1023 and 0x230 is 560.
  EXPECT_EQ(R::genWord32R(9, g).first, 7u);
  EXPECT_EQ(R::genWord64R(9, g).first, 0u);
  EXPECT_EQ(R::genWord64R(1000, g).first, 560u);
  for (R::StdGen after : {R::genWord8(g).second, R::genWord16(g).second, R::genWord32(g).second,
                          R::genWord32R(9, g).second, R::genWord64R(9, g).second, R::genWord64R(1000, g).second})
    EXPECT_EQ(steps(g, after), 1);
  EXPECT_EQ(R::genWord32R(0xFFFFFFFFu, g), R::genWord32(g));
  EXPECT_EQ(R::genWord64R(~0ull, g), R::genWord64(g));
  EXPECT_EQ(R::genWord32R(0, g).first, 0u);
  // A zero bound still costs a step here, although only one result is possible.
  EXPECT_EQ(steps(g, R::genWord32R(0, g).second), 1);
  auto [b3, g3] = R::genShortByteString(3, g);
  EXPECT_EQ(b3, (R::ShortByteString{0x30, 0xe2, 0x3c}));
  EXPECT_EQ(steps(g, g3), 1);
  auto [b10, g10] = R::genShortByteString(10, g);
  // The first eight bytes are the first word, lowest byte first. The last two are the low bytes of
  // a second word, hence two steps.
  EXPECT_EQ(b10, (R::ShortByteString{0x30, 0xe2, 0x3c, 0xc4, 0x2d, 0xa8, 0xb3, 0x11, 0x97, 0xc2}));
  EXPECT_EQ(steps(g, g10), 2);
  for (std::int64_t n : {0, -3}) {
    auto [e, ge] = R::genShortByteString(n, g);
    EXPECT_TRUE(e.empty());
    EXPECT_EQ(ge, g);
  }
  EXPECT_EQ(R::genRange(g), std::pair(INT64_MIN, INT64_MAX));
  auto [l, r] = R::split(g);
  // The left half is g two steps on with its gamma kept. The right half takes g's next word as its
  // seed and has a new gamma.
  EXPECT_EQ(l, std(0xfcb6ddacee1936f6ull, 0xbdd732262feb6e95ull));
  EXPECT_EQ(r, std(0x11b3a82dc43ce230ull, 0x91eaf22bbaf0ca29ull));
  EXPECT_EQ(R::mkStdGen(-1), R::StdGen{S::mkSMGen(~0ull)});
  EXPECT_NE(std(1, 3), std(1, 5));
}

TEST(StdGen, ZeroBoundDrawsUntilEven) {
  const R::StdGen g = R::mkStdGen(42);
  int n = 0;
  R::StdGen h = g;
  for (;;) {
    auto [w, h1] = R::genWord64(h);
    h = h1;
    ++n;
    if ((w & 1) == 0) break;
  }
  // The smallest mask is 1, so a zero bound accepts a word only when its low bit is clear. For
  // seed 42 the first word ends in 0x30, so one step is enough.
  auto [z, gz] = R::genWord64R(0, g);
  EXPECT_EQ(z, 0u);
  EXPECT_EQ(steps(g, gz), n);
}

TEST(SplitMix32Gen, DrawCounts) {
  const S32::SMGen g = S32::mkSMGen(42);
  auto count = [&](S32::SMGen after) {
    S32::SMGen h = g;
    // Only seeds are compared here, unlike in steps, so a changed gamma would not be noticed.
    for (int n = 0; n < 100; ++n, h.seed += h.gamma)
      if (h.seed == after.seed) return n;
    return -1;
  };
  // The first 32-bit step supplies the high half, 0x4d47c79f, and the second the low half,
  // 0x8a0ac671.
  EXPECT_EQ(R::next(g).first, std::int64_t(0x4d47c79f8a0ac671ull));
  EXPECT_EQ(count(R::next(g).second), 2);
  EXPECT_EQ(count(R::genWord64(g).second), 2);
  EXPECT_EQ(count(R::genWord32(g).second), 1);
  EXPECT_EQ(R::genWord8(g).first, 0x9f);
  auto [b8, g8] = R::genShortByteString(8, g);
  // The second step's output first, then the first's.
  EXPECT_EQ(b8, (R::ShortByteString{0x71, 0xc6, 0x0a, 0x8a, 0x9f, 0xc7, 0x47, 0x4d}));
  EXPECT_EQ(count(g8), 2);
  EXPECT_EQ(R::genWord32R(0xFFFFFFFFu, g).first, 0x4d47c79fu);
  EXPECT_EQ(R::genWord64R(~0ull, g).first, 0x4d47c79f8a0ac671ull);
}

TEST(StateGen, HandleDrawsArePureDraws) {
  const R::StdGen g = R::mkStdGen(42);
  auto none = R::runStateGen(g, [](R::StateGenM<R::StdGen>&) { return 5; });
  EXPECT_EQ(none.first, 5);
  EXPECT_EQ(none.second, g);
  auto one = R::runStateGen(g, [](auto& h) { return R::uniformWord64(h); });
  EXPECT_EQ(one, R::genWord64(g));
  auto two = R::runStateGen(g, [](auto& h) {
    // Two statements fix the order of the draws; as arguments of one call they could be evaluated
    // either way round.
    const std::uint32_t a = R::uniformWord32(h);
    const std::uint32_t b = R::uniformWord32(h);
    return std::pair(a, b);
  });
  auto [a, g1] = R::genWord32(g);
  auto [b, g2] = R::genWord32(g1);
  EXPECT_EQ(two.first, std::pair(a, b));
  EXPECT_EQ(two.second, g2);
  // The bounded draws are the generator's own, not the handle defaults.
  EXPECT_EQ(R::runStateGen_(g, [](auto& h) { return R::uniformWord32R(9, h); }), 7u);
  auto s = R::runStateGen(g, [](auto& h) { return R::splitGen(h); });
  EXPECT_EQ(s.first, R::split(g).first);
  EXPECT_EQ(s.second, R::split(g).second);
  auto thawed = R::runStateGen(g, [](auto& h) {
    const auto frozen = R::freezeGen(h);
    (void)R::uniformWord64(h);
    // This form of thawGen puts the snapshot back into the existing handle, undoing the draw
    // above, so the run ends with g.
    R::thawGen(frozen, h);
    return frozen;
  });
  EXPECT_EQ(thawed.second, g);
  EXPECT_EQ(thawed.first.unStateGen, g);
}

TEST(StateGen, SnapshotsForward) {
  const R::StateGen<R::StdGen> s{R::mkStdGen(42)};
  EXPECT_EQ(R::genWord64(s).first, R::genWord64(s.unStateGen).first);
  EXPECT_EQ(R::split(s).second.unStateGen, R::split(s.unStateGen).second);
  const std::string inner = "StdGen {unStdGen = SMGen 9297814886316923340 13679457532755275413}";
  EXPECT_EQ(KernTest::showAt(10, s), "StateGen {unStateGen = " + inner + "}");
  EXPECT_EQ(KernTest::showAt(11, s), "(StateGen {unStateGen = " + inner + "})");
  const R::StateGen<std::int64_t> neg{-3};
  EXPECT_EQ(KernTest::showAt(0, neg), "StateGen {unStateGen = -3}");
  EXPECT_TRUE((R::StateGen<int>{1} < R::StateGen<int>{2}));
}

}  // namespace

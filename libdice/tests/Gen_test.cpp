#include <System/Random/Internal.hpp>

#include <gtest/gtest.h>

#include <sstream>

#include "KernTest.hpp"
#include "Script.hpp"

namespace R = System::Random;
using DiceTest::Replay32;
using DiceTest::Replay64;
using DiceTest::ReplayNext;
using Kern::Num::Integer;

namespace {

struct SplitOnly {};
struct Next32Only {};

}  // namespace

template <>
struct System::Random::RandomGenImpl<SplitOnly> {
  static std::pair<SplitOnly, SplitOnly> split(const SplitOnly&) { return {}; }
};

namespace {

// A generator with split alone would have defaults that call each other.
static_assert(!R::RandomGen<SplitOnly>);
static_assert(R::RandomGen<ReplayNext> && R::RandomGen<Replay32> && R::RandomGen<Replay64>);
static_assert(R::RandomGen<R::StdGen> && R::RandomGen<R::SplitMix::SMGen> && R::RandomGen<R::SplitMix32::SMGen>);
static_assert(R::StatefulGen<DiceTest::Script> && R::StatefulGen<DiceTest::Script32>);
static_assert(!R::StatefulGen<SplitOnly>);

TEST(Defaults, NextOverTheRange) {
  // The default next over the full range: the drawn word with its top bit flipped.
  auto [x, g1] = R::next(Replay64::of({0x8000000000000005ull}));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(g1.pos, 1u);
  // Over a genRange of its own, (10, 3): values in [3, 10] with mask 7.
  Replay64 r = Replay64::of({9});
  r.lo = 10;
  r.hi = 3;
  EXPECT_EQ(R::next(r).first, 4);
  // A range of one value: that value, nothing drawn.
  Replay64 one = Replay64::of({});
  one.lo = one.hi = 7;
  auto [seven, g7] = R::next(one);
  EXPECT_EQ(seven, 7);
  EXPECT_EQ(g7.pos, 0u);
}

TEST(Defaults, WordsFromOtherWidths) {
  // genWord64 from two genWord32: the first is the low half.
  auto [w, g2] = R::genWord64(Replay32::of({0x11111111, 0x22222222}));
  EXPECT_EQ(w, 0x2222222211111111ull);
  EXPECT_EQ(g2.pos, 2u);
  // genWord32 from next: one draw for the 2^32 values, the low bits of the flipped word.
  auto [v, g1] = R::genWord32(ReplayNext::of({0x0123456789abcdefull}));
  EXPECT_EQ(v, 0x89abcdefu);
  EXPECT_EQ(g1.pos, 1u);
  // genWord32 from genWord64 goes through next.
  EXPECT_EQ(R::genWord32(Replay64::of({0xdeadbeefcafef00dull})).first, 0xcafef00du);
  EXPECT_EQ(R::genWord8(Replay32::of({0x12345678})).first, 0x78);
  EXPECT_EQ(R::genWord16(Replay32::of({0x12345678})).first, 0x5678);
}

TEST(Defaults, BoundedDraws) {
  // genWord32R 0xFFFFFFFF is genWord32; 0 is 0 after one draw.
  EXPECT_EQ(R::genWord32R(0xFFFFFFFFu, Replay32::of({0xabcdef01})).first, 0xabcdef01u);
  auto [z, gz] = R::genWord32R(0, Replay32::of({0xFFFFFFFF, 5}));
  EXPECT_EQ(z, 0u);
  EXPECT_EQ(gz.pos, 1u);
  // Multiply and reject: (0, 2) rejects the draw 0, then 0xFFFFFFFF gives 2.
  auto [two, g2] = R::genWord32R(2, Replay32::of({0, 0xFFFFFFFF}));
  EXPECT_EQ(two, 2u);
  EXPECT_EQ(g2.pos, 2u);
  // genWord64R 0 draws until an even word.
  auto [z64, g64] = R::genWord64R(0, Replay64::of({1, 3, 4}));
  EXPECT_EQ(z64, 0u);
  EXPECT_EQ(g64.pos, 3u);
}

TEST(Defaults, Bytes) {
  const Replay64 g = Replay64::of({0x0807060504030201ull, 0x1817161514131211ull});
  for (std::int64_t n : {0, -5}) {
    auto [s, g0] = R::genShortByteString(n, g);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(g0.pos, 0u);
  }
  auto [s8, g8] = R::genShortByteString(8, g);
  EXPECT_EQ(s8, (R::ShortByteString{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(g8.pos, 1u);
  auto [s9, g9] = R::genShortByteString(9, g);
  EXPECT_EQ(s9.back(), 0x11);
  EXPECT_EQ(g9.pos, 2u);
  DiceTest::Script h{{0x0807060504030201ull, 0xAAull}};
  EXPECT_EQ(R::uniformShortByteString(10, h), (R::ShortByteString{1, 2, 3, 4, 5, 6, 7, 8, 0xAA, 0}));
  EXPECT_EQ(h.pos, 2u);
  int calls = 0;
  const auto word = [&] { return ++calls == 1 ? 0x0807060504030201ull : 0xFFull; };
  EXPECT_EQ(R::genShortByteStringIO(3, word), (R::ShortByteString{1, 2, 3}));
  EXPECT_TRUE(R::genShortByteStringIO(-1, word).empty());
  EXPECT_EQ(calls, 1);
}

TEST(Defaults, RandomIvalInteger) {
  const ReplayNext g = ReplayNext::of({std::int64_t(42), 7});
  auto a = R::randomIvalInteger<Integer>(Integer(5), Integer(1), g);
  auto b = R::randomIvalInteger<Integer>(Integer(1), Integer(5), g);
  EXPECT_EQ(a.first, b.first);
  const Integer v = Integer(42) - Integer(INT64_MIN);
  EXPECT_EQ(a.first, Integer(1) + Kern::Num::integerMod(v, Integer(5)));
  EXPECT_EQ(a.second.pos, 1u);
  // A narrow genRange needs several draws: b = 4 (range 0..3), k = 10, target 10000.
  ReplayNext n = ReplayNext::of({1, 2, 3, 0, 1, 2, 3});
  n.lo = 0;
  n.hi = 3;
  auto [x, gx] = R::randomIvalInteger<Integer>(Integer(0), Integer(9), n);
  EXPECT_EQ(gx.pos, 7u);             // 4^7 = 16384 is the first power >= 10000
  EXPECT_EQ(x, Integer(6939 % 10));  // the digits 1,2,3,0,1,2,3 in base 4 make 6939
}

TEST(Defaults, OneValueRangeRaisesInsteadOfLooping) {
  ReplayNext g = ReplayNext::of({1, 2, 3});
  g.lo = g.hi = 7;
  EXPECT_NE(KernTest::errorText([&] { (void)R::genWord32(g); }), "");
}

TEST(Handles, DefaultsFromOneWidth) {
  DiceTest::Script32 h{{0x11111111, 0x22222222, 0xABCD1234}};
  EXPECT_EQ(R::uniformWord64(h), 0x2222222211111111ull);
  EXPECT_EQ(R::uniformWord8(h), 0x34);
  // uniformWord32 of a 64-bit handle is the low half of one draw.
  DiceTest::Script s{{0x1234567890abcdefull}};
  struct Only64 {
    DiceTest::Script* s;
    std::uint64_t uniformWord64() { return s->take(); }
  } o{&s};
  EXPECT_EQ(R::uniformWord32(o), 0x90abcdefu);
  // The mask-and-reject bounded defaults: 0 draws until the low bit is clear.
  DiceTest::Script z{{1, 3, 6}};
  EXPECT_EQ(R::uniformWord32R(0, z), 0u);
  EXPECT_EQ(z.pos, 3u);
  DiceTest::Script m{{0x3FF, 0x12345}};
  EXPECT_EQ(R::uniformWord64R(1000, m), 837u);
  EXPECT_EQ(m.pos, 2u);
}

}  // namespace

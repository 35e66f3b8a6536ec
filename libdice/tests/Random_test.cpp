/*
 * Checks the pure random and randomR draws, the endless sequences and the byte strings. Scripted
 * generators feed chosen words, so a test can fix both the value and, through pos, how many words
 * were taken. With a real StdGen the tests compare whole (value, next generator) pairs, which also
 * catches a draw that returns the right value but takes the wrong number of steps.
 */
#include <System/Random.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <ranges>

#include "Script.hpp"

namespace R = System::Random;
using DiceTest::Replay32;
using DiceTest::Replay64;
using Kern::Num::Integer;

namespace {

using Seq = decltype(R::randoms<int>(R::mkStdGen(1)));
static_assert(std::ranges::input_range<Seq> && std::ranges::view<Seq>);
static_assert(std::input_iterator<std::ranges::iterator_t<Seq>>);

TEST(Random, FloatingBoolAndChar) {
  // random runs downwards for floating types: a zero word gives 1.0 and all ones gives 0.0, the
  // reverse of uniformDouble01M and uniformFloat01M.
  EXPECT_EQ(R::random<double>(Replay64::of({0})).first, 1.0);
  EXPECT_EQ(R::random<double>(Replay64::of({~0ull})).first, 0.0);
  EXPECT_EQ(R::random<float>(Replay32::of({0})).first, 1.0f);
  EXPECT_EQ(R::random<float>(Replay32::of({0xFFFFFFFF})).first, 0.0f);
  EXPECT_EQ(R::random<R::CDouble>(Replay64::of({0})).first, R::CDouble{1.0});
  const R::StdGen g = R::mkStdGen(42);
  const double inf = std::numeric_limits<double>::infinity();
  auto [same, gs] = R::randomR<double>(2.5, 2.5, g);
  EXPECT_EQ(same, 2.5);
  // Equal bounds, and an infinite bound below, return the generator untouched, so no word is
  // spent.
  EXPECT_EQ(gs, g);
  EXPECT_EQ(R::randomR<double>(-inf, 5.0, g), std::pair(-inf, g));
  EXPECT_TRUE(std::isnan(R::randomR<double>(-inf, inf, g).first));
  // The range draw is the uniform one, over the pure generator.
  EXPECT_EQ(R::randomR<double>(-1.0, 3.0, g), R::uniformR<double>(-1.0, 3.0, g));
  EXPECT_EQ(R::randomR<bool>(true, true, g), std::pair(true, g));
  EXPECT_EQ(R::randomR<bool>(true, false, g), R::randomR<bool>(false, true, g));
  EXPECT_EQ(R::random<bool>(g), R::uniform<bool>(g));
  auto [a, ga] = R::randomR<Kern::Char>(U'a', U'a', g);
  EXPECT_EQ(a, U'a');
  // Characters differ from doubles here: equal bounds still use up one 32-bit word.
  EXPECT_EQ(ga, R::genWord32(g).second);
  EXPECT_EQ(R::randomR<Kern::Char>(U'z', U'a', g), R::randomR<Kern::Char>(U'a', U'z', g));
  EXPECT_EQ(R::random<Kern::Char>(Replay32::of({0x00010000, 0xFFFFFFFF})).first, Kern::Char(0x10FFFF));
}

TEST(Random, Integrals) {
  // The word is multiplied by the number of values and the high 32 bits are kept: 0xFFFFFFFF * 3
  // has 2 on top, 0x80000000 * 3 has 1. A zero word leaves a low half of 0, below 2^32 mod 3 = 1,
  // so it is rejected and a second word is read.
  EXPECT_EQ(R::randomR<std::uint32_t>(0, 2, Replay32::of({0xFFFFFFFF})).first, 2u);
  EXPECT_EQ(R::randomR<std::uint32_t>(0, 2, Replay32::of({0x80000000})).first, 1u);
  EXPECT_EQ(R::randomR<std::uint32_t>(0, 2, Replay32::of({0, 0x80000000})).second.pos, 2u);
  // The range draw keeps the top byte of the word, while the whole-type draw below keeps the
  // lowest.
  EXPECT_EQ(R::randomR<std::uint8_t>(0, 255, Replay32::of({0xAB123456})).first, 0xAB);
  EXPECT_EQ(R::random<std::uint8_t>(Replay32::of({0xAB123456})).first, 0x56);
  // With equal bounds a signed type reads nothing, but an unsigned type of this width still takes
  // one word.
  EXPECT_EQ(R::randomR<std::int8_t>(7, 7, Replay32::of({})).second.pos, 0u);
  EXPECT_EQ(R::randomR<std::uint8_t>(7, 7, Replay32::of({5})).second.pos, 1u);
  EXPECT_EQ(R::random<std::int8_t>(Replay32::of({0x80})).first, -128);
  // The word is an offset from the lower bound, so 0x80 gives -128 + 128 = 0. The whole-type draw
  // above reads the same bits as the value itself, -128.
  EXPECT_EQ(R::randomR<std::int8_t>(-128, 127, Replay32::of({0x80})).first, 0);
  EXPECT_EQ(R::random<Integer>(Replay64::of({~0ull})).first, Integer(-1));
  EXPECT_EQ(R::random<R::CBool>(Replay32::of({0xFE})).first, R::CBool{0xFE});
  const R::StdGen g = R::mkStdGen(9);
  EXPECT_EQ(R::randomR<std::int64_t>(40, -3, g), R::randomR<std::int64_t>(-3, 40, g));
  EXPECT_EQ(R::randomR<Integer>(Integer(-3), Integer(1) << 70, g),
            R::uniformR<Integer>(Integer(-3), Integer(1) << 70, g));
}

TEST(Random, TuplesDrawInOrder) {
  const R::StdGen g = R::mkStdGen(3);
  auto [t, gt] = R::random<std::tuple<std::uint8_t, bool, std::int64_t>>(g);
  auto [a, g1] = R::random<std::uint8_t>(g);
  auto [b, g2] = R::random<bool>(g1);
  auto [c, g3] = R::random<std::int64_t>(g2);
  EXPECT_EQ(t, std::tuple(a, b, c));
  EXPECT_EQ(gt, g3);
  auto [p, gp] = R::randomR<std::pair<int, char32_t>>({1, U'a'}, {6, U'f'}, g);
  auto [x, h1] = R::randomR<int>(1, 6, g);
  auto [y, h2] = R::randomR<char32_t>(U'a', U'f', h1);
  EXPECT_EQ(p, std::pair(x, y));
  EXPECT_EQ(gp, h2);
}

TEST(Random, EndlessSequencesThreadOneGenerator) {
  const R::StdGen g = R::mkStdGen(42);
  auto seq = R::randoms<std::uint64_t>(g);
  auto it = seq.begin();
  auto [first, g1] = R::random<std::uint64_t>(g);
  auto [second, g2] = R::random<std::uint64_t>(g1);
  EXPECT_EQ(*it, first);
  ++it;
  EXPECT_EQ(*it, second);
  std::vector<int> five;
  // The sequence has no end, so the loop has to break out by itself.
  for (int v : R::randomRs<int>(1, 6, g)) {
    five.push_back(v);
    if (five.size() == 5) break;
  }
  R::StdGen h = g;
  for (int v : five) {
    auto [w, h1] = R::randomR<int>(1, 6, h);
    EXPECT_EQ(v, w);
    h = h1;
  }
  // Nothing is drawn until the sequence is started, and equal bounds never draw.
  auto same = R::randomRs<std::int8_t>(7, 7, Replay32::of({}));
  auto s = same.begin();
  for (int i = 0; i < 100; ++i, ++s) ASSERT_EQ(*s, 7);
}

TEST(Random, ByteStrings) {
  const R::StdGen g = R::mkStdGen(42);
  auto [b, g1] = R::genByteString(3, g);
  EXPECT_EQ(b, (Data::ByteString::ByteString{0x30, 0xe2, 0x3c}));
  EXPECT_EQ(g1, R::genWord64(g).second);
  auto [e, g0] = R::genByteString(0, g);
  EXPECT_EQ(e.size(), 0u);
  EXPECT_EQ(g0, g);
  // Bytes leave each word lowest first. Eight come from the first word, and the ninth is the low
  // byte of a second word, whose remaining bytes are dropped.
  DiceTest::Script h{{0x0807060504030201ull, 0x0Aull}};
  EXPECT_EQ(R::uniformByteStringM(9, h), (Data::ByteString::ByteString{1, 2, 3, 4, 5, 6, 7, 8, 10}));
  EXPECT_EQ(h.pos, 2u);
}

}  // namespace

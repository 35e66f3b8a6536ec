/*
 * Checks the 64-bit and 32-bit generators against fixed numbers and against relations between
 * their functions. Generators are plain values here: a draw returns its result with the next
 * generator and leaves its argument as it was, so many tests draw repeatedly from one g and
 * compare the answers. The two helpers below serve both widths, one to compare states and one to
 * count how many steps a draw consumed. The later tests cover errors for zero bounds, Integer
 * ranges, and the text forms in both directions.
 */
#include <System/Random/SplitMix.hpp>
#include <System/Random/SplitMix/Read.hpp>
#include <System/Random/SplitMix32.hpp>

#include <gtest/gtest.h>

#include <sstream>

#include <Kern/Exception.hpp>

#include "KernTest.hpp"

namespace S = System::Random::SplitMix;
namespace S32 = System::Random::SplitMix32;
using Kern::Num::Integer;

namespace {

using P = std::pair<std::uint64_t, std::uint64_t>;

// The 32-bit fields widen to 64 bits here, so expected states of either generator can be written
// as P.
template <class G>
P fields(const G& g) {
  return {g.seed, g.gamma};
}

// A number of steps between two generators of one stream.
template <class G>
int stepsBetween(G from, G to) {
  // A step adds gamma to the seed and leaves gamma alone, so the distance is found by repeating
  // that addition. After 1000 comparisons the answer is -1, and since -1 % 2 is -1, the checks for
  // an even distance fail on it too.
  for (int n = 0; n < 1000; ++n) {
    if (from.seed == to.seed && from.gamma == to.gamma) return n;
    from.seed += from.gamma;
  }
  return -1;
}

TEST(SplitMix64, StatesOutputsAndSplit) {
  // Seed 0 passes through the mixing as 0, and the gamma is the value that gammaMix64 gives
  // further down for 0x9e3779b97f4a7c15.
  EXPECT_EQ(fields(S::mkSMGen(0)), P(0ull, 0xe220a8397b1dcdafull));
  EXPECT_EQ(S::nextWord64(S::mkSMGen(0)).first, 0x9474f0eb06d79fd8ull);
  S::SMGen g = S::mkSMGen(42);
  EXPECT_EQ(fields(g), P(0x810879608e4259ccull, 0xbdd732262feb6e95ull));
  const std::uint64_t want[] = {0x11b3a82dc43ce230ull, 0x9091b75f0deac297ull, 0x1d51e2d69c70605full};
  S::SMGen h = g;
  for (std::uint64_t w : want) {
    auto [x, h1] = S::nextWord64(h);
    EXPECT_EQ(x, w);
    h = h1;
  }
  // The left half keeps the gamma and moves two steps on: 0x810879608e4259cc + 2 *
  // 0xbdd732262feb6e95 is 0xfcb6ddacee1936f6 modulo 2^64. The right half's seed is the first
  // output, want[0], and its gamma is new.
  auto [a, b] = S::splitSMGen(g);
  EXPECT_EQ(fields(a), P(0xfcb6ddacee1936f6ull, 0xbdd732262feb6e95ull));
  EXPECT_EQ(fields(b), P(0x11b3a82dc43ce230ull, 0x91eaf22bbaf0ca29ull));
  // Even an input of zero must give an odd gamma: the last hex digit is b.
  EXPECT_EQ(S::detail::gammaMix64(0), 0xaaaaaaaaaaaaaaabull);
  EXPECT_EQ(S::detail::gammaMix64(0x9e3779b97f4a7c15ull), 0xe220a8397b1dcdafull);
  // A split tree: the halves of the halves.
  auto [aa, ab] = S::splitSMGen(a);
  auto [ba, bb] = S::splitSMGen(b);
  EXPECT_EQ(fields(aa), P(a.seed + 2 * a.gamma, a.gamma));
  EXPECT_EQ(ab.seed, S::nextWord64(a).first);
  EXPECT_EQ(fields(ba), P(b.seed + 2 * b.gamma, b.gamma));
  EXPECT_EQ(bb.gamma, S::detail::gammaMix64(b.seed + 2 * b.gamma));
  // The gamma of g is odd already, so taking the state apart and putting it together changes
  // nothing.
  EXPECT_EQ(fields(S::seedSMGenPrime(S::unseedSMGen(g))), fields(g));
}

TEST(SplitMix64, RawDrawsTakeOneStepEach) {
  const S::SMGen g = S::mkSMGen(42);
  const S::SMGen next = S::nextWord64(g).second;
  const std::uint64_t w = S::nextWord64(g).first;
  // With w = 0x11b3a82dc43ce230 the 32-bit draw is the low half, 0xc43ce230, and the high half is
  // 0x11b3a82d.
  EXPECT_EQ(S::nextWord32(g).first, std::uint32_t(w));
  auto [hi, lo, g3] = S::nextTwoWord32(g);
  EXPECT_EQ(hi, std::uint32_t(w >> 32));
  EXPECT_EQ(lo, std::uint32_t(w));
  EXPECT_EQ(S::nextInt(g).first, std::int64_t(w));
  // The shift leaves 53 bits, which a double holds exactly, so the result is below 1. The float
  // form does the same with the top 24 bits of the low half.
  EXPECT_EQ(S::nextDouble(g).first, double(w >> 11) * 0x1p-53);
  EXPECT_EQ(S::nextFloat(g).first, float(std::uint32_t(w) >> 8) * 0x1p-24f);
  for (S::SMGen after :
       {S::nextWord32(g).second, g3, S::nextInt(g).second, S::nextDouble(g).second, S::nextFloat(g).second})
    EXPECT_EQ(fields(after), fields(next));
  // The largest outputs: a seed whose next step outputs all ones is hard to
  // build, so check the conversions on the words themselves.
  EXPECT_EQ(double(~0ull >> 11) * 0x1p-53, 1 - 0x1p-53);
  // 0xFFFFFFFF >> 8 is 2^24 - 1, exact in a float. Converted unshifted, the word would round up to
  // 2^32 and the scaled result could reach 1.
  EXPECT_EQ(float(0xFFFFFFFFu >> 8) * 0x1p-24f, 1 - 0x1p-24f);
}

TEST(SplitMix64, BoundedDraws) {
  const S::SMGen g = S::mkSMGen(42);
  // n = 0: one step for the 64-bit form, steps until an even output for the 32-bit one.
  auto [z64, g64] = S::bitmaskWithRejection64Prime(0, g);
  EXPECT_EQ(z64, 0u);
  EXPECT_EQ(stepsBetween(g, g64), 1);
  // Finds the first even output of g's stream independently of the function under test. For this g
  // the first output ends in 0, so evenAt is 1.
  int evenAt = 0;
  for (S::SMGen h = g;;) {
    auto [w, h1] = S::nextWord64(h);
    h = h1;
    ++evenAt;
    if ((w & 1) == 0) break;
  }
  auto [z32, g32] = S::bitmaskWithRejection32Prime(0, g);
  EXPECT_EQ(z32, 0u);
  EXPECT_EQ(stepsBetween(g, g32), evenAt);
  // The unprimed forms exclude their bound and the primed ones include it, so a bound of 1 here
  // must take the same steps as 0 above.
  EXPECT_EQ(stepsBetween(g, S::bitmaskWithRejection32(1, g).second), evenAt);
  EXPECT_EQ(stepsBetween(g, S::bitmaskWithRejection64(1, g).second), 1);
  // With a bound of all ones nothing is rejected, and the draw is the raw word.
  EXPECT_EQ(S::bitmaskWithRejection32Prime(0xFFFFFFFFu, g).first, S::nextWord32(g).first);
  EXPECT_EQ(S::bitmaskWithRejection64Prime(~0ull, g).first, S::nextWord64(g).first);
  // From mkSMGen 42 the first output's low bits: 0x...230 & 0xF = 0 <= 9.
  EXPECT_EQ(S::bitmaskWithRejection64Prime(9, g).first, 0u);
  // 0x...e230 & 0x3FF is 0x230 = 560, which is at most 1000, so the first attempt is accepted.
  EXPECT_EQ(S::bitmaskWithRejection64Prime(1000, g).first, 560u);
  S::SMGen h = g;
  for (int i = 0; i < 2000; ++i) {
    auto [v, h1] = S::bitmaskWithRejection64(7, h);
    h = h1;
    ASSERT_LT(v, 7u);
  }
}

TEST(SplitMix, ZeroBoundsRaise) {
  const auto site = [](int line, const char* module, const char* file) {
    return Kern::CallStack{Kern::CallSite{"error", Kern::SrcLoc{"seedgen", module, file, line, 28, line, 33}}};
  };
  // Gives an empty stack when f throws nothing or the error carries no stack. Neither can equal
  // the one-entry stack from site, so both fail the comparison.
  const auto stackOf = [](auto f) -> Kern::CallStack {
    try {
      f();
    } catch (const Kern::ErrorCall& e) {
      return e.callStack().value_or(Kern::CallStack{});
    }
    return {};
  };
  const S::SMGen g = S::mkSMGen(1);
  const S32::SMGen h = S32::mkSMGen(1);
  EXPECT_EQ(KernTest::errorText([&] { (void)S::bitmaskWithRejection32(0, g); }), "bitmaskWithRejection32 0");
  EXPECT_EQ(KernTest::errorText([&] { (void)S::bitmaskWithRejection64(0, g); }), "bitmaskWithRejection64 0");
  EXPECT_EQ(KernTest::errorText([&] { (void)S32::bitmaskWithRejection32(0, h); }), "bitmaskWithRejection32 0");
  EXPECT_EQ(KernTest::errorText([&] { (void)S32::bitmaskWithRejection64(0, h); }), "bitmaskWithRejection64 0");
  const char* m64 = "System.Random.SplitMix";
  const char* f64 = "src/System/Random/SplitMix";
  const char* m32 = "System.Random.SplitMix32";
  const char* f32 = "src/System/Random/SplitMix32";
  // Both modules use the same message texts, so only the module, file and line here tell their
  // errors apart. These numbers must change together with the positions that the library attaches.
  EXPECT_EQ(stackOf([&] { (void)S::bitmaskWithRejection32(0, g); }), site(294, m64, f64));
  EXPECT_EQ(stackOf([&] { (void)S::bitmaskWithRejection64(0, g); }), site(308, m64, f64));
  EXPECT_EQ(stackOf([&] { (void)S32::bitmaskWithRejection32(0, h); }), site(276, m32, f32));
  EXPECT_EQ(stackOf([&] { (void)S32::bitmaskWithRejection64(0, h); }), site(289, m32, f32));
}

TEST(SplitMix, IntegerRanges) {
  const S::SMGen g = S::mkSMGen(42);
  auto [five, g5] = S::nextInteger(Integer(5), Integer(5), g);
  EXPECT_EQ(five, Integer(5));
  // Equal ends leave nothing to choose, so no step is taken. Reversed ends, just below, must give
  // the same value and state as ordered ones.
  EXPECT_EQ(stepsBetween(g, g5), 0);
  auto [x, gx] = S::nextInteger(Integer(10), Integer(0), g);
  auto [y, gy] = S::nextInteger(Integer(0), Integer(10), g);
  EXPECT_EQ(x, y);
  EXPECT_EQ(fields(gx), fields(gy));
  // (0, 2^64): two steps per attempt, the first contributing one bit.
  const Integer two64 = Kern::Num::integerShiftL(Integer(1), 64);
  auto [big, gb] = S::nextInteger(Integer(0), two64, g);
  EXPECT_LE(big, two64);
  EXPECT_EQ(stepsBetween(g, gb) % 2, 0);
  // The first word supplies the 65th bit. When that bit is 0 the attempt is within range whatever
  // the second word is, so the result must be the second word itself. That holds for this g, whose
  // first output is even.
  const std::uint64_t first = S::nextWord64(g).first, second = S::nextWord64(S::nextWord64(g).second).first;
  if ((first & 1) == 0) {
    EXPECT_EQ(big, Kern::Num::integerFromWord64Raw(second));
  }
  // A small range reaches both ends and nothing outside.
  bool seen[4] = {};
  S::SMGen h = g;
  for (int i = 0; i < 200; ++i) {
    auto [v, h1] = S::nextInteger(Integer(-1), Integer(2), h);
    h = h1;
    ASSERT_GE(v, Integer(-1));
    ASSERT_LE(v, Integer(2));
    // Adding 1 maps -1..2 to indexes 0..3. The two assertions before it must stay fatal, since
    // they keep the index inside the array.
    seen[Kern::Num::integerToInt(v) + 1] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
  // The 32-bit generator: (0, 2^32) takes two 32-bit steps per attempt.
  const S32::SMGen k = S32::mkSMGen(42);
  auto [v32, k1] = S32::nextInteger(Integer(0), Kern::Num::integerShiftL(Integer(1), 32), k);
  EXPECT_LE(v32, Kern::Num::integerShiftL(Integer(1), 32));
  EXPECT_EQ(stepsBetween(k, k1) % 2, 0);
}

TEST(SplitMix, TextForms) {
  using KernTest::showAt;
  EXPECT_EQ(showAt(0, S::mkSMGen(42)), "SMGen 9297814886316923340 13679457532755275413");
  // seedSMGen makes the gamma odd: 2 becomes 3.
  EXPECT_EQ(showAt(0, S::seedSMGen(1, 2)), "SMGen 1 3");
  EXPECT_EQ(showAt(11, S::seedSMGen(1, 2)), "(SMGen 1 3)");
  EXPECT_EQ(showAt(0, S::SMGen{~0ull, 1}), "SMGen 18446744073709551615 1");
  EXPECT_EQ(showAt(0, S32::mkSMGen(42)), "SMGen 142593372 1604540297");
  EXPECT_EQ(showAt(11, S32::SMGen{0xFFFFFFFFu, 3}), "(SMGen 4294967295 3)");
  std::vector<S::SMGen> two{S::seedSMGen(1, 3), S::seedSMGen(2, 5)};
  Kern::String out;
  Kern::showList(two, out);
  EXPECT_EQ(KernTest::utf8(out), "[SMGen 1 3,SMGen 2 5]");
  std::ostringstream os;
  os << S::seedSMGen(7, 9);
  EXPECT_EQ(os.str(), "SMGen 7 9");
}

TEST(SplitMix, Reading) {
  struct Case {
    const char32_t* text;
    int d;
    bool parses;
    std::uint64_t seed, gamma;
  };
  // An even gamma is no reading, and a bare -1 needs parentheses. Numbers wrap modulo 2^64:
  // 18446744073709551617 is 2^64 + 1 and reads as 1, while (-1) reads as all ones.
  const Case cases[] = {
      {U"SMGen 1 3", 0, true, 1, 3},     {U"SMGen 1 2", 0, false, 0, 0},
      {U"SMGen 1 3", 11, false, 0, 0},   {U"(SMGen 1 3)", 11, true, 1, 3},
      {U"((SMGen 1 3))", 0, true, 1, 3}, {U"SMGen 18446744073709551617 5", 0, true, 1, 5},
      {U"SMGen -1 3", 0, false, 0, 0},   {U"SMGen (-1) 3", 0, true, ~0ull, 3},
  };
  for (const Case& c : cases) {
    auto rs = Kern::readsPrec<S::SMGen>(c.d, c.text);
    // A reading may leave text over, so only those that used the whole text count.
    std::vector<std::pair<S::SMGen, Kern::String>> whole;
    for (auto& r : rs)
      if (r.second.empty()) whole.push_back(r);
    ASSERT_EQ(whole.size(), c.parses ? 1u : 0u) << KernTest::utf8(c.text) << " at " << c.d;
    if (c.parses) {
      EXPECT_EQ(fields(whole[0].first), P(c.seed, c.gamma));
    }
  }
  // The gamma wraps to 32 bits before its oddness is judged: 2^32 + 1 becomes 1 and is accepted,
  // 2^32 becomes 0 and is refused.
  auto r32 = Kern::readsPrec<S32::SMGen>(0, U"SMGen 7 4294967297");
  ASSERT_EQ(r32.size(), 1u);
  EXPECT_EQ(fields(r32[0].first), P(7ull, 1ull));
  EXPECT_TRUE(Kern::readsPrec<S32::SMGen>(0, U"SMGen 7 4294967296").empty());
  auto list = Kern::readList<S::SMGen>(U"[SMGen 1 3,SMGen 2 5]");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].first.size(), 2u);
  std::istringstream is("SMGen 4 5 rest");
  // Starts with values that differ from the expected ones, so a read that stored nothing would be
  // noticed.
  S::SMGen got{0, 1};
  is >> got;
  EXPECT_TRUE(is);
  EXPECT_EQ(fields(got), P(4ull, 5ull));
}

TEST(SplitMix32, StatesOutputsAndSplit) {
  EXPECT_EQ(fields(S32::mkSMGen(0)), P(0ull, 0x7452d6d9ull));
  const std::uint32_t want0[] = {0xa937c296u, 0xbc48f3b1u, 0x3c59d639u};
  const std::uint32_t want42[] = {0x4d47c79fu, 0x8a0ac671u, 0x2ebf95c6u};
  // Inside std::pair the arrays decay to pointers and lose their length, so the loop below has to
  // repeat the 3.
  for (auto [seed, want] : {std::pair{0u, want0}, std::pair{42u, want42}}) {
    S32::SMGen h = S32::mkSMGen(seed);
    for (int i = 0; i < 3; ++i) {
      auto [w, h1] = S32::nextWord32(h);
      EXPECT_EQ(w, want[i]);
      h = h1;
    }
  }
  const S32::SMGen g = S32::mkSMGen(42);
  EXPECT_EQ(fields(g), P(0x087fcd5cull, 0x5fa35789ull));
  auto [w64, g2] = S32::nextWord64(g);
  // The first 32-bit output becomes the high half, the second the low half.
  EXPECT_EQ(w64, 0x4d47c79f8a0ac671ull);
  EXPECT_EQ(stepsBetween(g, g2), 2);
  auto [a, b, g3] = S32::nextTwoWord32(g);
  EXPECT_EQ(a, 0x4d47c79fu);
  EXPECT_EQ(b, 0x8a0ac671u);
  EXPECT_EQ(stepsBetween(g, g3), 2);
  EXPECT_EQ(S32::nextInt(g).first, std::int64_t(0x4d47c79f8a0ac671ull));
  EXPECT_EQ(S32::nextDouble(g).first, double(0x4d47c79f8a0ac671ull >> 11) * 0x1p-53);
  EXPECT_EQ(S32::nextFloat(g).first, float(0x4d47c79fu >> 8) * 0x1p-24f);
  EXPECT_EQ(stepsBetween(g, S32::nextFloat(g).second), 1);
  auto [l, r] = S32::splitSMGen(g);
  EXPECT_EQ(fields(l), P(0xc7c67c6eull, 0x5fa35789ull));
  EXPECT_EQ(fields(r), P(0x4d47c79full, 0x1241ac8full));
  // n = 0 repeats by pairs of steps until the word is even.
  auto [z, gz] = S32::bitmaskWithRejection64Prime(0, g);
  EXPECT_EQ(z, 0u);
  EXPECT_EQ(stepsBetween(g, gz) % 2, 0);
  EXPECT_EQ(S32::bitmaskWithRejection32Prime(0xFFFFFFFFu, g).first, 0x4d47c79fu);
}

TEST(SplitMix, SeedsMixedAsTheSystemWouldGiveThem) {
  // The generators made from one seed: initSMGen mixes it through mkSMGen,
  // the 32-bit one after folding the halves.
  EXPECT_EQ(fields(S::mkSMGen(0xfeed1000)), P(0xb58ea970092fcec2ull, 0x4d9d55f7b6775ce1ull));
  // The upper half of 0xfeed1000 is zero, so folding leaves the seed unchanged. The last check
  // folds a value with both halves set: 0x89abcdef ^ 0x01234567.
  EXPECT_EQ(fields(S32::mkSMGen(0xfeed1000u ^ 0u)), P(0xc161c57cull, 0x3c04d6ddull));
  const std::uint64_t v = 0x0123456789abcdefull;
  EXPECT_EQ(std::uint32_t(v) ^ std::uint32_t(v >> 32), 0x88888888u);
}

}  // namespace

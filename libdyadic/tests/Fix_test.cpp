/*
 * Checks the Fix wrapper, which ties a two-argument structure's first side back to itself. Over
 * Either it gives finite chains, built from the bottom by the helpers here; over pairs it gives
 * endless streams, which work because the next level is computed on demand. A final test repeats
 * the operations on a very deep chain.
 */
#include <Data/Bifunctor/Fix.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace FX = Data::Bifunctor::Fix;
using V = std::vector<int>;
// Chains of Left levels ending in one Right element.
using Chain = FX::Fix<Kern::Either2F, int>;
using Level = Kern::Either<Chain, int>;
// Every level a next level and one element: endless.
using Stream = FX::Fix<Kern::Pair2F, int>;

Chain bottom(int v) { return FX::In(Level::right(v)); }
// Adds one level on top; the chain is moved in, so nothing below is copied.
Chain up(Chain c) { return FX::In(Level::left(std::move(c))); }
Chain chain(int depth, int v) {
  Chain c = bottom(v);
  for (int i = 0; i < depth; ++i) c = up(std::move(c));
  return c;
}

TEST(Fix, ChainsMapFoldAndTraverseTheirOneElement) {
  const Chain v = up(bottom(5));
  EXPECT_EQ(Kern::fmap([](int x) { return x * 2; }, v), up(bottom(10)));
  EXPECT_EQ(Kern::toList(v), V{5});
  EXPECT_EQ(Kern::length(v), 1u);
  EXPECT_EQ(Kern::sum(v), 5);
  EXPECT_FALSE(Kern::null(v));
  int runs = 0;
  const auto action = [&runs](int x) {
    ++runs;
    return std::optional<int>(x + 1);
  };
  EXPECT_EQ(Kern::traverse(action, chain(3, 5)), std::optional(chain(3, 6)));
  // Three levels are crossed, but the action runs once, for the single element.
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(chain(2, 1), chain(2, 1));
  // The same element at different depths does not make chains equal.
  EXPECT_NE(chain(2, 1), chain(3, 1));
  EXPECT_LT(chain(2, 1), chain(2, 2));
}

TEST(Fix, ShowsInRecordFormAtEveryLevel) {
  EXPECT_EQ(KernTest::shown(bottom(5)), "In {out = Right 5}");
  EXPECT_EQ(KernTest::shown(up(bottom(5))), "In {out = Left (In {out = Right 5})}");
  EXPECT_EQ(KernTest::showAt(11, bottom(-5)), "(In {out = Right (-5)})");
}

TEST(Fix, EndlessValuesAreBuiltOnlyAsFarAsDemanded) {
  const Stream s = Kern::pure<FX::FixF<Kern::Pair2F>>(7);
  EXPECT_EQ(s.held().second, 7);
  // Must come before the deeper access on the next line, which evaluates this level.
  EXPECT_FALSE(s.held().first.out.isEvaluated());
  EXPECT_EQ(s.held().first.held().first.held().second, 7);
  const Stream m = Kern::fmap([](int x) { return x + 1; }, s);
  EXPECT_EQ(m.held().first.held().second, 8);
  using IntFn = std::function<int(int)>;
  const FX::Fix<Kern::Pair2F, IntFn> fs = Kern::pure<FX::FixF<Kern::Pair2F>>(IntFn([](int x) { return x * 3; }));
  const Stream applied = Kern::ap(fs, s);
  // Functions and values meet level by level, 3 * 7 at each, without walking either endless
  // stream.
  EXPECT_EQ(applied.held().second, 21);
  EXPECT_EQ(applied.held().first.held().first.held().second, 21);
}

constexpr int kDepth = static_cast<int>(KernTest::stackDepth(1'000'000, 100'000));

TEST(Fix, AMillionLevelsFoldCompareShowAndFreeWithoutOverflow) {
  const int depth = kDepth;
  {
    const Chain c = chain(depth, 4);
    EXPECT_EQ(Kern::sum(c), 4);
    EXPECT_EQ(Kern::length(c), 1u);
    EXPECT_EQ(c, chain(depth, 4));
    const std::string text = KernTest::shown(c);
    // Twenty characters are one level's 16-character opening and the first four of the next.
    EXPECT_EQ(text.substr(0, 20), "In {out = Left (In {");
    // "In {out = Left (" and ")}" per level, "In {out = Right 4}" at the bottom.
    EXPECT_EQ(text.size(), std::size_t(depth) * 18 + 18);
  }
  // Reached only once the block has ended and c, with all its levels, has been destroyed.
  SUCCEED();
}

}  // namespace

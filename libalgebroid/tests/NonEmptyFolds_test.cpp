// The non-empty folds that run effects without a unit, with a logging
// Apply (a pair whose first component is the log).
#include <Data/Semigroup/Bifoldable.hpp>
#include <Data/Semigroup/Foldable.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace SF = Data::Semigroup::Foldable;
namespace SB = Data::Semigroup::Bifoldable;
using Log = std::vector<int>;
using Unit = Kern::Layers::Unit;

// The logged number and the value differ (3 logs 3 and carries 30), so the two cannot be confused.
// The folds ending in an underscore drop the value and keep the log.
auto logged = [](int x) { return std::pair<Log, int>(Log{x}, x * 10); };

TEST(NonEmptyFolds, TraversalsLogEachElementInOrder) {
  const Kern::NonEmpty<int> xs{1, {2, 3}};
  const auto r = SF::traverse1_(logged, xs);
  EXPECT_EQ(r.first, (Log{1, 2, 3}));
  // The element results are discarded by type as well: what is left beside the log is the unit.
  static_assert(std::is_same_v<std::remove_cvref_t<decltype(r.second)>, Unit>);
  EXPECT_EQ(SF::for1_(xs, logged).first, r.first);
  // These effects are pairs already built, so the fold only has to join their logs.
  const Kern::NonEmpty<std::pair<Log, int>> effects{logged(4), {logged(5)}};
  EXPECT_EQ(SF::sequenceA1_(effects).first, (Log{4, 5}));
  // The tree in preorder.
  const Kern::Tree<int> t{1, {{2, {{3, {}}}}, {4, {}}}};
  // Node 3 is a child of 2, so it is logged before 2's sibling 4.
  EXPECT_EQ(SF::traverse1_(logged, t).first, (Log{1, 2, 3, 4}));
  // An optional effect stops at the first absent one.
  auto positive = [](int x) { return x > 0 ? std::optional<int>(x) : std::nullopt; };
  EXPECT_TRUE(SF::traverse1_(positive, xs).has_value());
  // One absent effect makes the whole result absent, although 1 and 3 on either side of it pass.
  EXPECT_FALSE(SF::traverse1_(positive, Kern::NonEmpty<int>{1, {-2, 3}}).has_value());
}

TEST(NonEmptyFolds, ChoiceAndSeparators) {
  const Kern::NonEmpty<std::optional<int>> xs{std::nullopt, {7, 8}};
  // Skips the leading absent value and takes 7, the first one present; 8 is not considered.
  EXPECT_EQ(SF::asum1(xs), std::optional<int>(7));
  EXPECT_EQ(SF::asum1(Kern::NonEmpty<std::optional<int>>{5, {}}), std::optional<int>(5));
  const Kern::NonEmpty<std::string> words{"a", {"bc", "d"}};
  EXPECT_EQ(SF::intercalate1(std::string(","), words), "a,bc,d");
  // A single element gets no separator, since separators go between elements.
  EXPECT_EQ(SF::intercalate1(std::string(","), Kern::NonEmpty<std::string>{"solo", {}}), "solo");
  EXPECT_EQ(SF::intercalateMap1(std::string("-"), [](int x) { return std::to_string(x); }, Kern::NonEmpty<int>{1, {2}}),
            "1-2");
}

TEST(NonEmptyFolds, BothSides) {
  const std::pair<int, int> p{1, 2};
  auto onLeft = [](int x) { return std::pair<Log, int>(Log{x}, x); };
  // Adding 100 marks entries from the right side, so the log {1, 102} shows both which function
  // ran on which component and that the left came first.
  auto onRight = [](int x) { return std::pair<Log, int>(Log{100 + x}, x); };
  EXPECT_EQ(SB::bitraverse1_(onLeft, onRight, p).first, (Log{1, 102}));
  EXPECT_EQ(SB::bifor1_(p, onLeft, onRight).first, (Log{1, 102}));
  // An Either holds one side, so a single effect is there to run: 100 + 5 = 105.
  const Kern::Either<std::pair<Log, int>, std::pair<Log, int>> e = Kern::Right(onRight(5));
  EXPECT_EQ(SB::bisequenceA1_(e).first, (Log{105}));
}

}  // namespace

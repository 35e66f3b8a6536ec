/*
 * Checks that Join gives both sides of a two-sided type one element type, so that mapping,
 * folding, traversing and applying run over the two slots alike. The pair cases show both slots
 * being used, the first before the second, and the Either case shows a value that fills only one.
 * Each test builds its own values and none depends on another.
 */
#include <Data/Bifunctor/Join.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace JN = Data::Bifunctor::Join;
using V = std::vector<int>;
template <class A>
using PJ = JN::Join<Kern::Pair2F, A>;
using EJ = JN::Join<Kern::Either2F, int>;

const auto inc = [](int v) { return v + 1; };

TEST(Join, OneFunctionForBothSides) {
  EXPECT_EQ(Kern::fmap(inc, PJ<int>{{1, 2}}), (PJ<int>{{2, 3}}));
  EXPECT_EQ(Kern::fmap([](int v) { return std::to_string(v); }, PJ<int>{{1, 2}}), (PJ<std::string>{{"1", "2"}}));
  EXPECT_EQ(Kern::mapConst('c', PJ<int>{{1, 2}}), (PJ<char>{{'c', 'c'}}));
  EXPECT_EQ(Kern::fmap(inc, EJ{Kern::Either<int, int>::right(4)}), (EJ{Kern::Either<int, int>::right(5)}));
  EXPECT_EQ(Kern::toList(PJ<int>{{1, 2}}), (V{1, 2}));
  EXPECT_EQ(Kern::length(PJ<int>{{1, 2}}), 2u);
  EXPECT_EQ(Kern::foldMap([](int v) { return std::to_string(v); }, PJ<int>{{1, 2}}), "12");
  EXPECT_EQ(Kern::maximum(PJ<int>{{4, 3}}), 4);
}

TEST(Join, TraversesInPsOrder) {
  V log;
  const auto logged = [&log](int v) {
    log.push_back(v);
    return std::optional<int>(-v);
  };
  // The results are negated but the log keeps the inputs, so the log shows the order of the calls
  // apart from what they returned.
  EXPECT_EQ(Kern::traverse(logged, PJ<int>{{1, 2}}), std::optional(PJ<int>{{-1, -2}}));
  EXPECT_EQ(log, (V{1, 2}));
}

TEST(Join, ApplicativeThroughPsBiapplicative) {
  EXPECT_EQ(Kern::pure<JN::JoinF<Kern::Pair2F>>(3), (PJ<int>{{3, 3}}));
  using IntFn = std::function<int(int)>;
  // Functions and arguments meet slot by slot, not in every combination: 1 + 1 = 2 and 2 * 10 =
  // 20.
  EXPECT_EQ(Kern::ap(PJ<IntFn>{{inc, [](int v) { return v * 10; }}}, PJ<int>{{1, 2}}), (PJ<int>{{2, 20}}));
  const PJ<int> j{{1, 2}}, k{{10, 20}};
  EXPECT_EQ(Kern::liftA2(std::minus<>{}, j, k), (PJ<int>{{-9, -18}}));
  EXPECT_EQ(Kern::apRight(j, k), k);
  EXPECT_EQ(Kern::apLeft(j, k), j);
}

TEST(Join, ShowsInRecordForm) {
  EXPECT_EQ(KernTest::showAt(0, PJ<int>{{1, 2}}), "Join {runJoin = (1,2)}");
  // Parentheses appear once the surrounding precedence is above 10, that of function application.
  EXPECT_EQ(KernTest::showAt(11, PJ<int>{{1, 2}}), "(Join {runJoin = (1,2)})");
  EXPECT_LT((PJ<int>{{1, 2}}), (PJ<int>{{1, 3}}));
}

}  // namespace

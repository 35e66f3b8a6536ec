// Order-blind comparisons of collision buckets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Data/HashMap/Internal/List.hpp>

namespace {

namespace L = Data::HashMap::Internal::List;
using Kern::Ordering;
using V = std::vector<int>;

auto eq = [](int a, int b) { return a == b; };
auto cmp = [](int a, int b) { return Kern::compare(a, b); };

TEST(List, DeleteByRemovesOnlyTheFirstMatch) {
  EXPECT_EQ(L::deleteBy(eq, 2, V{}), std::nullopt);
  EXPECT_EQ(L::deleteBy(eq, 2, V{1, 2, 3, 2}), V({1, 3, 2}));
  EXPECT_EQ(L::deleteBy(eq, 9, V{1, 2}), std::nullopt);
  // The sought element is the predicate's first argument.
  std::vector<std::pair<int, int>> calls;
  auto rec = [&](int x, int y) {
    calls.emplace_back(x, y);
    return y > x;
  };
  EXPECT_EQ(L::deleteBy(rec, 5, V{1, 7, 9}), V({1, 9}));
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{5, 1}, {5, 7}}));
}

TEST(List, IsPermutationByPairsGreedily) {
  struct Case {
    V xs, ys;
    bool want;
  };
  const std::vector<Case> cases = {
      {{}, {}, true},
      {{}, {1}, false},
      {{1}, {}, false},
      {{1, 2, 3}, {3, 1, 2}, true},
      {{1, 1, 2}, {1, 2, 2}, false},
      {{1, 2}, {1, 2, 2}, false},
      {{1, 2, 2}, {1, 2}, false},
      {{3, 3, 1}, {1, 3, 3}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(L::isPermutationBy(eq, c.xs, c.ys), c.want) << ::testing::PrintToString(c.xs);
}

TEST(List, IsPermutationByGivesTheFirstSequenceFirst) {
  // Pairs of different types: only the argument order makes this compile and hold.
  const std::vector<std::string> xs{"a", "bb", "ccc"};
  const V ys{3, 1, 2};
  EXPECT_TRUE(
      L::isPermutationBy([](const std::string& s, int n) { return s.size() == static_cast<std::size_t>(n); }, xs, ys));
  // The greedy walk never backtracks: a relation that could pair these
  // off is still refused when the first choice blocks the rest.
  auto le = [](int a, int b) { return a <= b; };
  EXPECT_FALSE(L::isPermutationBy(le, V{1, 2}, V{2, 1}));
}

TEST(List, UnorderedCompare) {
  struct Case {
    V as, bs;
    Ordering want;
  };
  const std::vector<Case> cases = {
      {{}, {}, Ordering::EQ},
      {{}, {1}, Ordering::LT},
      {{1}, {}, Ordering::GT},
      {{1, 2}, {2, 1}, Ordering::EQ},
      {{1}, {2}, Ordering::LT},
      {{3, 1}, {2}, Ordering::LT},
      {{2}, {3, 1}, Ordering::GT},
      {{1, 2, 3}, {3, 2, 1}, Ordering::EQ},
      {{1, 2}, {1, 2, 0}, Ordering::GT},
      {{5, 4}, {4, 6}, Ordering::LT},
  };
  for (const auto& c : cases)
    EXPECT_EQ(L::unorderedCompare(cmp, c.as, c.bs), c.want)
        << ::testing::PrintToString(c.as) << " vs " << ::testing::PrintToString(c.bs);
}

TEST(List, UnorderedCompareArgumentOrder) {
  std::vector<std::pair<std::string, int>> calls;
  auto c = [&](const std::string& a, int b) {
    calls.emplace_back(a, b);
    return Kern::compare(static_cast<int>(a.size()), b);
  };
  const std::vector<std::string> as{"aaa", "a"};
  EXPECT_EQ(L::unorderedCompare(c, as, V{2}), Ordering::LT);
  ASSERT_FALSE(calls.empty());
  // The decisive comparison: the smallest of as against the only b.
  EXPECT_EQ(calls.back(), (std::pair<std::string, int>{"a", 2}));
}

}  // namespace

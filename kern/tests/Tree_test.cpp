#include <Kern/Tree.hpp>
#include <gtest/gtest.h>

#include "KernTest.hpp"

#include <optional>
#include <ranges>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Kern::Tree;
using T = Tree<int>;

static_assert(std::ranges::forward_range<T>);

// 1 with children 2 (child 4) and 3.
const T sample{1, {{2, {{4, {}}}}, {3, {}}}};

TEST(Tree, WalksArePreorder) {
  EXPECT_EQ(Kern::flatten(sample), (std::vector<int>{1, 2, 4, 3}));
  EXPECT_EQ(std::vector<int>(sample.begin(), sample.end()), (std::vector<int>{1, 2, 4, 3}));
  EXPECT_EQ(Kern::levels(sample), (std::vector<std::vector<int>>{{1}, {2, 3}, {4}}));
  EXPECT_EQ(Kern::foldr([](int x, std::string acc) { return std::to_string(x) + acc; }, std::string(), sample),
            "1243");
  EXPECT_EQ(Kern::length(sample), 4u);
  std::vector<int> seen;
  const auto doubled = Kern::fmap([&](int x) { return seen.push_back(x), x * 2; }, sample);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 4, 3}));
  EXPECT_EQ(doubled, (T{2, {{4, {{8, {}}}}, {6, {}}}}));
  // Traversal logs in preorder and keeps the shape; Nothing stops it.
  std::vector<int> logged;
  auto t = Kern::traverse([&](int x) { return logged.push_back(x), std::optional<int>(x + 1); }, sample);
  EXPECT_EQ(logged, (std::vector<int>{1, 2, 4, 3}));
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, (T{2, {{3, {{5, {}}}}, {4, {}}}}));
  EXPECT_FALSE(Kern::traverse([](int x) { return x == 4 ? std::nullopt : std::optional<int>(x); }, sample));
  EXPECT_EQ(Kern::foldTree<int>([](int x, std::vector<int> rs) { return x + 10 * static_cast<int>(rs.size()); },
                                sample),
            1 + 20);
  EXPECT_EQ(Kern::unfoldTree([](int n) { return std::pair(n, n < 3 ? std::vector<int>{n + 1} : std::vector<int>{}); },
                             1),
            (T{1, {{2, {{3, {}}}}}}));
}

TEST(Tree, ApplicativeAndMonadFollowThePlatform) {
  // Node f [fs] <*> t: f mapped over t's subtrees, then each of fs applied to t.
  const T x{1, {{2, {}}}}, y{10, {{20, {}}}};
  EXPECT_EQ(Kern::liftA2([](int a, int b) { return a + b; }, x, y), (T{11, {{21, {}}, {12, {{22, {}}}}}}));
  EXPECT_EQ(Kern::pure<Kern::TreeF>(5), (T{5, {}}));
  // t >>= f: f(root)'s own subtrees first, then the bound subtrees.
  EXPECT_EQ(Kern::bind(x, [](int a) { return T{a, {{-a, {}}}}; }), (T{1, {{-1, {}}, {2, {{-2, {}}}}}}));
}

TEST(Tree, TextFormComparisonAndHashing) {
  EXPECT_EQ(KernTest::showAt(0, T{1, {{2, {}}}}), "Node {rootLabel = 1, subForest = [Node {rootLabel = 2, subForest = []}]}");
  EXPECT_EQ(KernTest::showAt(11, T{-1, {}}), "(Node {rootLabel = -1, subForest = []})");
  std::ostringstream os;
  os << T{3, {{4, {}}, {5, {}}}};
  EXPECT_EQ(os.str(),
            "Node {rootLabel = 3, subForest = [Node {rootLabel = 4, subForest = []},Node {rootLabel = 5, subForest = []}]}");
  struct Case {
    T a, b;
    std::strong_ordering want;
  };
  for (const Case& c : {Case{T{1, {}}, T{2, {}}, std::strong_ordering::less},
                        Case{T{1, {}}, T{1, {{0, {}}}}, std::strong_ordering::less},  // a prefix of the forest
                        Case{T{1, {{5, {}}}}, T{1, {{4, {{9, {}}}}}}, std::strong_ordering::greater},
                        Case{T{1, {{4, {}}, {1, {}}}}, T{1, {{4, {{0, {}}}}}}, std::strong_ordering::less},
                        Case{sample, sample, std::strong_ordering::equal}}) {
    EXPECT_EQ(c.a <=> c.b, c.want) << KernTest::showAt(0, c.a) << " vs " << KernTest::showAt(0, c.b);
    EXPECT_EQ(c.a == c.b, c.want == 0);
  }
  EXPECT_EQ(Kern::hash(sample), Kern::hash(T{1, {{2, {{4, {}}}}, {3, {}}}}));
  // The same labels in preorder, another shape.
  EXPECT_NE(Kern::hash(sample), Kern::hash(T{1, {{2, {{4, {}}, {3, {}}}}}}));
  EXPECT_EQ(std::hash<T>{}(sample), std::hash<T>{}(sample));
}

TEST(Tree, AMillionDeepPathWalksInBoundedStack) {
  const long n = KernTest::stackDepth(1000000, 100000);
  T path{0, {}};
  T* tip = &path;
  for (long i = 1; i < n; ++i) {
    tip->subForest.push_back(T{static_cast<int>(i), {}});
    tip = &tip->subForest.back();
  }
  const auto mapped = Kern::fmap([](int x) { return x + 1; }, path);
  EXPECT_EQ(Kern::foldl([](long acc, int x) { return acc + x; }, 0L, mapped), n * (n + 1) / 2);
  EXPECT_EQ(mapped <=> mapped, std::strong_ordering::equal);
  EXPECT_FALSE(mapped == path);
  EXPECT_EQ(Kern::hash(mapped), Kern::hash(Kern::fmap([](int x) { return x + 1; }, path)));
  auto t = Kern::traverse([](int x) { return std::optional<int>(x); }, path);
  EXPECT_TRUE(t && *t == path);
  EXPECT_EQ(Kern::levels(path).size(), static_cast<std::size_t>(n));
  auto bound = Kern::bind(path, [](int x) { return T{x, {}}; });
  EXPECT_EQ(bound, path);
  EXPECT_EQ(Kern::liftA2([](int a, int) { return a; }, path, T{0, {}}), path);
  EXPECT_EQ(KernTest::showAt(0, Kern::fmap([](int) { return 0; }, path)).size(), static_cast<std::size_t>(n) * 36);
}

}  // namespace

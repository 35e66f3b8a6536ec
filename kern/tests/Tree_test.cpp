/*
 * Checks the tree type, a label with a forest of children, in two forms: forests held as vectors
 * and forests made on demand from lazy lists. A small sample tree and its on-demand twin go
 * through the same folds, maps, traversals, comparisons and hashes and must agree. Endless trees
 * show that a walk goes no further than it is asked to. Paths of great depth show that walking,
 * copying, comparing and freeing do not use a stack frame per level.
 */
#include <Kern/Tree.hpp>
#include <gtest/gtest.h>

#include "KernTest.hpp"

#include <Kern/Foldable1.hpp>
#include <Kern/MonoidWrappers.hpp>
#include <Kern/ZipList.hpp>

#include <optional>
#include <ranges>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Kern::Tree;
using T = Tree<int>;

// Iterators must allow repeated passes: a copy can walk on independently of the one it came from.
static_assert(std::ranges::forward_range<T>);

// 1 with children 2 (child 4) and 3.
const T sample{1, {{2, {{4, {}}}}, {3, {}}}};

TEST(Tree, WalksArePreorder) {
  // The sample tells the orders apart: preorder reaches 4 before 3, while the grouping by level
  // puts 3 before 4.
  EXPECT_EQ(Kern::flatten(sample), (std::vector<int>{1, 2, 4, 3}));
  EXPECT_EQ(std::vector<int>(sample.begin(), sample.end()), (std::vector<int>{1, 2, 4, 3}));
  EXPECT_EQ(Kern::levels(sample), (std::vector<std::vector<int>>{{1}, {2, 3}, {4}}));
  // A right fold starts from the last label: "3", "43", "243", "1243".
  EXPECT_EQ(Kern::foldr([](int x, std::string acc) { return std::to_string(x) + acc; }, std::string(), sample),
            "1243");
  EXPECT_EQ(Kern::length(sample), 4u);
  std::vector<int> seen;
  // The comma operator records the label and then yields the doubled value, so seen shows the
  // order of the calls and not only the shape of the result.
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
  // Each node returns its label plus ten for each child result it receives. The root has two
  // children, so the total is 21 whatever the children returned.
  EXPECT_EQ(Kern::foldTree<int>([](int x, std::vector<int> rs) { return x + 10 * static_cast<int>(rs.size()); },
                                sample),
            1 + 20);
  // Each seed gives a label and the seeds of its children: 1 leads to 2 and 2 to 3, where the list
  // is empty and growth stops.
  EXPECT_EQ(Kern::unfoldTree([](int n) { return std::pair(n, n < 3 ? std::vector<int>{n + 1} : std::vector<int>{}); },
                             1),
            (T{1, {{2, {{3, {}}}}}}));
}

TEST(Tree, ApplicativeAndMonadFollowThePlatform) {
  // Node f [fs] <*> t: f mapped over t's subtrees, then each of fs applied to t.
  const T x{1, {{2, {}}}}, y{10, {{20, {}}}};
  // The root is 1 + 10 = 11. Adding 1 to y's only child gives the leaf 21, and then the child 2
  // combined with all of y gives 12 above 22.
  EXPECT_EQ(Kern::liftA2([](int a, int b) { return a + b; }, x, y), (T{11, {{21, {}}, {12, {{22, {}}}}}}));
  EXPECT_EQ(Kern::pure<Kern::TreeF>(5), (T{5, {}}));
  // t >>= f: f(root)'s own subtrees first, then the bound subtrees.
  EXPECT_EQ(Kern::bind(x, [](int a) { return T{a, {{-a, {}}}}; }), (T{1, {{-1, {}}, {2, {{-2, {}}}}}}));
}

TEST(Tree, TextFormComparisonAndHashing) {
  EXPECT_EQ(KernTest::showAt(0, T{1, {{2, {}}}}), "Node {rootLabel = 1, subForest = [Node {rootLabel = 2, subForest = []}]}");
  // At precedence 11 the record form needs parentheses, while a negative number inside a field
  // does not.
  EXPECT_EQ(KernTest::showAt(11, T{-1, {}}), "(Node {rootLabel = -1, subForest = []})");
  std::ostringstream os;
  os << T{3, {{4, {}}, {5, {}}}};
  EXPECT_EQ(os.str(),
            "Node {rootLabel = 3, subForest = [Node {rootLabel = 4, subForest = []},Node {rootLabel = 5, subForest = []}]}");
  struct Case {
    T a, b;
    std::strong_ordering want;
  };
  // Labels are compared first, then the forests child by child. In the third case the children 5
  // and 4 decide before the 9 is reached. In the fourth the first children decide, 4 being less
  // than 4 with a child, although the left forest is longer.
  for (const Case& c : {Case{T{1, {}}, T{2, {}}, std::strong_ordering::less},
                        Case{T{1, {}}, T{1, {{0, {}}}}, std::strong_ordering::less},  // a prefix of the forest
                        Case{T{1, {{5, {}}}}, T{1, {{4, {{9, {}}}}}}, std::strong_ordering::greater},
                        Case{T{1, {{4, {}}, {1, {}}}}, T{1, {{4, {{0, {}}}}}}, std::strong_ordering::less},
                        Case{sample, sample, std::strong_ordering::equal}}) {
    EXPECT_EQ(c.a <=> c.b, c.want) << KernTest::showAt(0, c.a) << " vs " << KernTest::showAt(0, c.b);
    // Equality must agree with the ordering in each case.
    EXPECT_EQ(c.a == c.b, c.want == 0);
  }
  EXPECT_EQ(Kern::hash(sample), Kern::hash(T{1, {{2, {{4, {}}}}, {3, {}}}}));
  // The same labels in preorder, another shape.
  EXPECT_NE(Kern::hash(sample), Kern::hash(T{1, {{2, {{4, {}}, {3, {}}}}}}));
  EXPECT_EQ(std::hash<T>{}(sample), std::hash<T>{}(sample));
}

TEST(Tree, AMillionDeepPathWalksInBoundedStack) {
  // The depth is taken from the helper, so the expected values below are written in terms of n.
  const long n = KernTest::stackDepth(1000000, 100000);
  T path{0, {}};
  T* tip = &path;
  for (long i = 1; i < n; ++i) {
    tip->subForest.push_back(T{static_cast<int>(i), {}});
    // The pointer stays valid because each forest gets exactly one child; a second push_back into
    // the same vector could move the node it points to.
    tip = &tip->subForest.back();
  }
  const auto mapped = Kern::fmap([](int x) { return x + 1; }, path);
  // The mapped labels run from 1 to n. For a million their sum is 500000500000, too large for a
  // 32-bit int, so the accumulator starts as a long.
  EXPECT_EQ(Kern::foldl([](long acc, int x) { return acc + x; }, 0L, mapped), n * (n + 1) / 2);
  EXPECT_EQ(mapped <=> mapped, std::strong_ordering::equal);
  T copy = path;
  EXPECT_EQ(copy, path);
  // Assignment also has to release the deep tree that copy held before.
  copy = mapped;
  EXPECT_EQ(copy, mapped);
  EXPECT_FALSE(mapped == path);
  EXPECT_EQ(Kern::hash(mapped), Kern::hash(Kern::fmap([](int x) { return x + 1; }, path)));
  auto t = Kern::traverse([](int x) { return std::optional<int>(x); }, path);
  EXPECT_TRUE(t && *t == path);
  EXPECT_EQ(Kern::levels(path).size(), static_cast<std::size_t>(n));
  // Binding with a function that returns a lone node must give the same tree back. The liftA2
  // check below does the same by pairing with a single node.
  auto bound = Kern::bind(path, [](int x) { return T{x, {}}; });
  EXPECT_EQ(bound, path);
  EXPECT_EQ(Kern::liftA2([](int a, int) { return a; }, path, T{0, {}}), path);
  // With the label 0, the text "Node {rootLabel = 0, subForest = []}" has 36 characters. Nesting
  // adds none, since a lone child has no comma, so the total is 36 per node. The labels are set to
  // 0 to keep each at one digit.
  EXPECT_EQ(KernTest::showAt(0, Kern::fmap([](int) { return 0; }, path)).size(), static_cast<std::size_t>(n) * 36);
}

// The same tree with every forest on demand, each made when first looked at.
T onDemand(const T& t) {
  // The closure captures its own copy of the tree, because it may run long after the argument is
  // gone.
  return T{t.rootLabel, Kern::Forest<int>::defer([t] {
             std::vector<T> kids;
             for (const T& c : t.subForest) kids.push_back(onDemand(c));
             return Kern::fromVectorList(kids);
           })};
}
Kern::LazyList<T> one(T t) { return Kern::LazyList<T>::cons(std::move(t), Kern::LazyList<T>::nil()); }
// k above k + 1 above ..., down to n - 1 (endless for n < 0), a level made when reached.
T chain(long k, long n) {
  return T{static_cast<int>(k), Kern::Forest<int>::defer([k, n] {
             // The list ends when k + 1 reaches n. Starting from 0 with n = -1 the two never meet,
             // which makes the chain endless.
             return k + 1 == n ? Kern::LazyList<T>::nil() : one(chain(k + 1, n));
           })};
}
// The leaves k, k + 1, ... without end.
Kern::LazyList<T> leavesFrom(int k) {
  // The recursive call sits inside the deferred function and itself returns a deferred list, so
  // only one cell is made at a time.
  return Kern::LazyList<T>::defer([k] { return Kern::LazyList<T>::cons(T{k, {}}, leavesFrom(k + 1)); });
}
std::vector<int> firstLabels(const T& t, std::size_t n) {
  std::vector<int> out;
  // The count is tested before the end, so an endless tree stops here. The increment still runs
  // after the last wanted label, so the walk steps one node beyond n.
  for (auto it = t.begin(); out.size() < n && it != t.end(); ++it) out.push_back(*it);
  return out;
}

TEST(Tree, OnDemandForestsReadAsVectorsDo) {
  const T lazy = onDemand(sample);
  EXPECT_TRUE(lazy.subForest.onDemand());
  EXPECT_EQ(Kern::flatten(lazy), (std::vector<int>{1, 2, 4, 3}));
  EXPECT_EQ(Kern::levels(lazy), Kern::levels(sample));
  EXPECT_EQ(lazy.subForest.size(), 2u);
  EXPECT_EQ(lazy.subForest[1].rootLabel, 3);
  EXPECT_EQ(lazy.subForest.back().rootLabel, 3);
  EXPECT_EQ(KernTest::showAt(0, lazy), KernTest::showAt(0, sample));
  EXPECT_EQ(Kern::hash(lazy), Kern::hash(sample));
  EXPECT_EQ(Kern::foldTree<int>([](int x, std::vector<int> rs) { return x + 10 * static_cast<int>(rs.size()); }, lazy),
            21);
  // Takes the largest label, 4, which lies below the first child and is neither first nor last in
  // preorder.
  EXPECT_EQ(Kern::foldMap1([](int a) { return Kern::Max<int>{a}; }, lazy).value, 4);
  auto t = Kern::traverse([](int x) { return std::optional<int>(x + 1); }, lazy);
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, (T{2, {{3, {{5, {}}}}, {4, {}}}}));
  // fmap keeps the forests on demand.
  const auto doubled = Kern::fmap([](int x) { return x * 2; }, lazy);
  EXPECT_TRUE(doubled.subForest.onDemand());
  EXPECT_EQ(doubled, (T{2, {{4, {{8, {}}}}, {6, {}}}}));
  // Comparison across the two forms, either side on demand.
  struct Case {
    T a, b;
    std::strong_ordering want;
  };
  for (const Case& c : {Case{T{1, {}}, T{1, {{0, {}}}}, std::strong_ordering::less},
                        Case{T{1, {{5, {}}}}, T{1, {{4, {{9, {}}}}}}, std::strong_ordering::greater},
                        Case{T{1, {{4, {}}, {1, {}}}}, T{1, {{4, {{0, {}}}}}}, std::strong_ordering::less},
                        Case{sample, sample, std::strong_ordering::equal}}) {
    // Each case runs twice, with the on-demand tree first on the left and then on the right.
    for (const auto& [a, b] : {std::pair(onDemand(c.a), c.b), std::pair(c.a, onDemand(c.b))}) {
      EXPECT_EQ(a <=> b, c.want) << KernTest::showAt(0, a) << " vs " << KernTest::showAt(0, b);
      EXPECT_EQ(a == b, c.want == 0);
    }
  }
  // Changing a copy forces its forest into a vector; the original is untouched.
  T changed = lazy;
  changed.subForest.push_back(T{9, {}});
  EXPECT_FALSE(changed.subForest.onDemand());
  EXPECT_EQ(changed, (T{1, {{2, {{4, {}}}}, {3, {}}, {9, {}}}}));
  EXPECT_EQ(lazy, sample);
}

TEST(Tree, EndlessTreesAreWalkedOnlyAsFarAsAsked) {
  const T deep = chain(0, -1);
  EXPECT_EQ(firstLabels(deep, 5), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(firstLabels(Kern::fmap([](int x) { return x * 2; }, deep), 4), (std::vector<int>{0, 2, 4, 6}));
  const T wide{0, Kern::Forest<int>(leavesFrom(1))};
  // The leaves start at 1, so the child at index i carries i + 1.
  EXPECT_EQ(wide.subForest[1000].rootLabel, 1001);
  EXPECT_EQ(Kern::fmap([](int x) { return -x; }, wide).subForest[10].rootLabel, -11);
  EXPECT_NE(wide, (T{0, {{1, {}}, {2, {}}}}));  // decided at the third child
  // Changing an endless forest reaches only as far as the change.
  T changed = wide;
  // Index 3 holds the label 4, which becomes 99. The forest must stay on demand, since an endless
  // one cannot be turned into a vector.
  changed.subForest[3].rootLabel = 99;
  EXPECT_TRUE(changed.subForest.onDemand());
  EXPECT_EQ(firstLabels(changed, 6), (std::vector<int>{0, 1, 2, 3, 99, 5}));
  // The const access reads beyond the change, where the rest of the list still supplies its own
  // labels.
  EXPECT_EQ(std::as_const(changed).subForest[6].rootLabel, 7);
  EXPECT_EQ(wide.subForest[3].rootLabel, 4);
  // A failing cell fails when the walk reaches it, not before.
  const T broken{1, Kern::Forest<int>::defer([] {
                   // The return type is written out because the body returns nothing from which it
                   // could be deduced.
                   return Kern::LazyList<T>::cons(T{2, {}}, Kern::LazyList<T>::defer([]() -> Kern::LazyList<T> {
                                                    Kern::error("boom");
                                                  }));
                 })};
  auto it = broken.begin();
  ++it;
  EXPECT_EQ(*it, 2);
  // Node 2 has no children, so the next step asks for its sibling and reaches the failing cell.
  EXPECT_THROW(++it, Kern::ErrorCall);
  // Mapping alone does not raise the error: the first child can still be read, and only showing
  // the whole tree reaches the failing cell.
  const auto mapped = Kern::fmap([](int x) { return x + 1; }, broken);
  EXPECT_EQ(mapped.subForest.front().rootLabel, 3);
  EXPECT_THROW((void)KernTest::showAt(0, mapped), Kern::ErrorCall);
}

TEST(Tree, AMillionDeepOnDemandPathWalksAndFreesInBoundedStack) {
  const long n = KernTest::stackDepth(1000000, 100000);
  const T path = chain(0, n);
  const auto mapped = Kern::fmap([](int x) { return x + 1; }, path);
  EXPECT_EQ(Kern::foldl([](long acc, int x) { return acc + x; }, 0L, mapped), n * (n + 1) / 2);
  EXPECT_EQ(Kern::length(path), static_cast<std::size_t>(n));
  EXPECT_FALSE(mapped == path);
  EXPECT_EQ(Kern::hash(mapped), Kern::hash(Kern::fmap([](int x) { return x + 1; }, path)));
  // The leaf counts 1 and each node above adds one to its only child's result, so the fold
  // measures the depth, n.
  EXPECT_EQ(Kern::foldTree<long>([](int, std::vector<long> rs) { return rs.empty() ? 1L : rs[0] + 1; }, path), n);
}

}  // namespace

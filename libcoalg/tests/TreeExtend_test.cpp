// A tree's extend: one walk over the subtrees where they are, however deep
// the tree; forests made on demand stay on demand; user code that throws and
// allocations that fail leave nothing behind.
#include <Control/Comonad.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "FailingAllocation.hpp"
#include "FaultInjection.hpp"
#include "ForkChild.hpp"

namespace {

namespace FI = FaultInjection;
using namespace Control::Comonad;
using Kern::Forest;
using Kern::Tree;

// The path 0 -> 1 -> ... -> n - 1, built from its end by moves.
template <class A>
Tree<A> path(int n, A (*label)(int)) {
  Tree<A> t{label(n - 1), {}};
  for (int i = n - 2; i >= 0; --i) {
    Tree<A> up{label(i), {}};
    up.subForest.push_back(std::move(t));
    t = std::move(up);
  }
  return t;
}
int asInt(int i) { return i; }

// The allocations op makes, counted and none failing.
long allocations(const std::function<void()>& op) {
  FI::Ledger::reset();
  FI::Ledger::arm(0, FI::Alloc);
  op();
  const long n = FI::Ledger::calls();
  FI::Ledger::arm(0);
  FI::Ledger::reset();
  return n;
}

TEST(TreeExtend, EachContextIsTheSubtreeInPlace) {
  using T = Tree<int>;
  const T t{1, {T{2, {T{3, {}}, T{4, {}}}}, T{5, {}}}};
  // f sees every node of t itself, in preorder, and nothing else.
  std::vector<const T*> seen;
  const auto sizes = extend(
      [&seen](const T& s) {
        seen.push_back(&s);
        return static_cast<int>(Kern::flatten(s).size());
      },
      t);
  EXPECT_EQ(sizes, (T{5, {T{3, {T{1, {}}, T{1, {}}}}, T{1, {}}}}));
  EXPECT_EQ(seen, (std::vector<const T*>{&t, &t.subForest[0], &t.subForest[0].subForest[0],
                                         &t.subForest[0].subForest[1], &t.subForest[1]}));
  // The labels users reach for, bool and strings among them, and the other
  // library's row, which is this walk.
  const Tree<bool> b{true, {Tree<bool>{false, {}}, Tree<bool>{true, {Tree<bool>{true, {}}}}}};
  const auto leaves = extend([](const Tree<bool>& s) { return s.rootLabel && s.subForest.empty(); }, b);
  EXPECT_EQ(leaves, (Tree<bool>{false, {Tree<bool>{false, {}}, Tree<bool>{false, {Tree<bool>{true, {}}}}}}));
  using S = Tree<std::string>;
  const S words{"a", {S{"b", {S{"c", {}}}}}};
  const auto joined = extend(
      [](const S& s) {
        std::string all;
        for (const std::string& w : s) all += w;
        return all;
      },
      words);
  EXPECT_EQ(joined, (S{"abc", {S{"bc", {S{"c", {}}}}}}));
  EXPECT_EQ(duplicate(words), Kern::fmap([](const S& s) { return s; }, duplicate(words)));
  EXPECT_EQ(duplicate(words).subForest[0].rootLabel, words.subForest[0]);
}

// A function reading only the focus costs the same for every node: 4 times
// the depth, about 4 times the allocations (a copy of every subtree per
// context made it 16 times, and a path a million deep out of reach).
TEST(TreeExtend, APathCostsItsLengthAMillionDeep) {
  auto cost = [](int n) {
    const Tree<int> t = path(n, asInt);
    return allocations([&] { (void)extend([](const Tree<int>& s) { return s.rootLabel + 1; }, t); });
  };
  const long small = cost(500), large = cost(2000);
  ASSERT_LT(large, 6 * small) << small << " allocations for 500 nodes, " << large << " for 2000";

  const int n = 1000000;
  const Tree<int> t = path(n, asInt);
  // Each context reads its focus and the one below it.
  const Tree<long long> r = extend(
      [](const Tree<int>& s) {
        return static_cast<long long>(s.rootLabel) * n + (s.subForest.empty() ? -1 : s.subForest[0].rootLabel);
      },
      t);
  const Tree<long long>* at = &r;
  int depth = 0;
  bool right = true;
  for (;; ++depth) {
    right = right && at->rootLabel == static_cast<long long>(depth) * n + (depth + 1 < n ? depth + 1 : -1);
    if (at->subForest.empty()) break;
    at = &at->subForest[0];
  }
  EXPECT_EQ(depth + 1, n);
  EXPECT_TRUE(right);
}

// The endless binary tree, each forest made when it is first looked at; a
// node at depth k is labelled 2k on the left and 2k + 1 on the right.
Tree<long> endless(long label) {
  return Tree<long>{label, Forest<long>::defer([below = 2 * (label / 2 + 1)] {
                      using L = Kern::LazyList<Tree<long>>;
                      return L::cons(endless(below), L::cons(endless(below + 1), L::nil()));
                    })};
}

TEST(TreeExtend, AnEndlessTreeAsFarAsItIsRead) {
  // In a child, so that a walk that never ends fails the test.
  const std::string how = KernTest::runInChild(
      [] {
        const Tree<long> t = endless(0);
        const auto sums =
            extend([](const Tree<long>& s) { return s.rootLabel + s.subForest[0].rootLabel; }, t);
        const auto contexts = duplicate(t);
        // Down the left edge.
        const Tree<long>* at = &sums;
        const Tree<Tree<long>>* ctx = &contexts;
        for (long k = 0; k < 2000; ++k) {
          if (at->rootLabel != 2 * k + 2 * (k + 1)) return 1;
          if (ctx->rootLabel.rootLabel != 2 * k || ctx->rootLabel.subForest[1].rootLabel != 2 * (k + 1) + 1) return 2;
          at = &at->subForest[0];
          ctx = &ctx->subForest[0];
        }
        return sums.subForest[1].subForest[0].rootLabel == 4 + 6 ? 0 : 3;
      },
      std::chrono::seconds(60));
  EXPECT_EQ(how, "");
}

// Labels whose copies throw at the N-th call, then the N-th allocation
// failing: the tree is kept and what was made is freed.
TEST(TreeExtend, ThrowingCopiesAndFailingAllocations) {
  using T = Tree<FI::Tricky>;
  const T t{1, {T{2, {T{3, {}}}}, T{4, {T{5, {}}, T{6, {}}}}}};
  const std::function<void()> ops[] = {
      [&] { (void)extend([](const T& s) { return s.rootLabel; }, t); },
      [&] { (void)extend([](const T& s) { return Kern::flatten(s); }, t); },
      [&] { (void)duplicate(t); },
  };
  for (const unsigned kinds : FI::sweptKinds)
    for (std::size_t i = 0; i < std::size(ops); ++i)
      EXPECT_EQ(FI::sweepStrong(ops[i], [&] { return t; }, kinds), "") << "operation " << i << FI::noteFor(kinds);
}

}  // namespace

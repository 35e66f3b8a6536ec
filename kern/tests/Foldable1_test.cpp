/*
 * Checks folds over structures that hold at least one element, along with two-sided folds,
 * swapping and re-association, and the choice and repetition operations on optionals and vectors.
 * The main fold case gives a NonEmpty and a Tree the same elements and runs one set of
 * expectations on both, so a wrong order shows up as a different string or number. The cases share
 * only a stateless formatting lambda and do not depend on running in sequence. The deep-tree case
 * also takes its own input apart step by step.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Kern/Alternative.hpp>
#include <Kern/Foldable1.hpp>
#include <Kern/MonoidWrappers.hpp>
#include <Kern/Swap.hpp>

#include "KernTest.hpp"

namespace {

using Kern::Either;
using Kern::NonEmpty;
using Kern::Tree;

auto str = [](int a) { return std::to_string(a); };

// Every derived slot goes through foldMap1 in the structure's order; a
// string concatenation and non-commutative step functions show that order.
TEST(Foldable1, DerivedSlotsFollowTheElementOrder) {
  const NonEmpty<int> xs{1, {2, 3, 4}};
  // Read root first and then child by child, this tree gives 1, 2, 3, 4 like xs: 3 hangs below 2,
  // and 4 is the root's second child.
  const Tree<int> t{1, {Tree<int>{2, {Tree<int>{3, {}}}}, Tree<int>{4, {}}}};
  const auto check = [](const auto& x) {
    EXPECT_EQ(Kern::foldMap1(str, x), "1234");
    EXPECT_EQ(Kern::foldMap1Prime(str, x), "1234");
    EXPECT_EQ(Kern::toNonEmpty(x), (NonEmpty<int>{1, {2, 3, 4}}));
    EXPECT_EQ(Kern::head1(x), 1);
    EXPECT_EQ(Kern::last1(x), 4);
    // m x1 (m x2 (m x3 (k x4))) and m (m (m (k x1) x2) x3) x4.
    const auto right = Kern::foldrMap1([](int a) { return "k" + str(a); },
                                       [](int a, std::string acc) { return "(" + str(a) + " " + acc + ")"; }, x);
    const auto left = Kern::foldlMap1([](int a) { return "k" + str(a); },
                                      [](std::string acc, int a) { return "(" + acc + " " + str(a) + ")"; }, x);
    EXPECT_EQ(right, "(1 (2 (3 k4)))");
    EXPECT_EQ(left, "(((k1 2) 3) 4)");
    // Subtraction is not associative, so the bracketing shows in the value: the right fold gives
    // -2 and the left fold gives -8.
    EXPECT_EQ(Kern::foldrMap1Prime([](int a) { return a; }, [](int a, int acc) { return a - acc; }, x), 1 - (2 - (3 - 4)));
    EXPECT_EQ(Kern::foldlMap1Prime([](int a) { return a; }, [](int acc, int a) { return acc - a; }, x), ((1 - 2) - 3) - 4);
  };
  check(xs);
  check(t);
  EXPECT_EQ(Kern::fold1(NonEmpty<std::string>{"a", {"b", "c"}}), "abc");
  EXPECT_EQ(Kern::foldMap1(str, Kern::Identity<int>{7}), "7");
  EXPECT_EQ(Kern::foldMap1(str, std::pair<char, int>('x', 5)), "5");
  // With one element there is nothing to combine, so the result is the mapped element alone and
  // the step function contributes nothing.
  EXPECT_EQ(Kern::foldrMap1(str, [](int, std::string acc) { return acc; }, NonEmpty<int>{9, {}}), "9");
}

// Arg compares by key alone, so ties are visible: maximum keeps the later
// of equal elements, minimum the earlier.
TEST(Foldable1, MaximumAndMinimumOnTies) {
  using A = Kern::Arg<int, char>;
  // Both extremes are tied here: 'a' and 'b' share the largest key, 'z' and 'y' the smallest.
  const NonEmpty<A> xs{A{1, 'a'}, {A{0, 'z'}, A{1, 'b'}, A{0, 'y'}}};
  EXPECT_EQ(Kern::maximum1(xs).value, 'b');
  EXPECT_EQ(Kern::minimum1(xs).value, 'z');
  EXPECT_EQ(Kern::maximum1(NonEmpty<int>{3, {9, 2}}), 9);
  EXPECT_EQ(Kern::minimum1(NonEmpty<int>{3, {9, 2}}), 2);
}

// A path of 10^6 nodes: folding and gathering the elements use no recursion.
TEST(Foldable1, DeepTreeInBoundedStack) {
  const int n = static_cast<int>(KernTest::stackDepth(1000000, 200000));
  Tree<int> t{n - 1, {}};
  // Built from the leaf up by moving the path so far into a new parent; the root ends up holding 0
  // and the deepest node n - 1.
  for (int i = n - 2; i >= 0; --i) {
    Tree<int> node{i, {}};
    node.subForest.push_back(std::move(t));
    t = std::move(node);
  }
  EXPECT_EQ(Kern::last1(t), n - 1);
  EXPECT_EQ(Kern::foldMap1([](int a) { return Kern::Max<int>{a}; }, t).value, n - 1);
  // The accumulator is long long because the sum for 10^6 nodes, 499999500000, does not fit a
  // 32-bit int.
  EXPECT_EQ(Kern::foldlMap1Prime([](int a) { return static_cast<long long>(a); },
                                 [](long long acc, int a) { return acc + a; }, t),
            static_cast<long long>(n) * (n - 1) / 2);
  // Free the path without recursing either.
  std::vector<Tree<int>> parts;
  parts.push_back(std::move(t));
  while (!parts.back().subForest.empty()) {
    // The child must be moved out before clear() destroys the vector that holds it. When the loop
    // ends, the nodes in parts have no children left, so destroying them meets no nesting.
    Tree<int> next = std::move(parts.back().subForest.front());
    parts.back().subForest.clear();
    parts.push_back(std::move(next));
  }
}

TEST(Bifoldable1, PairsEitherAndArg) {
  EXPECT_EQ(Kern::bifoldMap1(str, [](char c) { return std::string(1, c); }, std::pair<int, char>(1, 'x')), "1x");
  const auto e = [](Either<int, char> x) {
    return Kern::bifoldMap1(str, [](char c) { return std::string(1, c); }, x);
  };
  EXPECT_EQ(e(Kern::Left(4)), "4");
  EXPECT_EQ(e(Kern::Right('q')), "q");
  EXPECT_EQ(Kern::bifold1(Kern::Arg<std::string, std::string>{"k", "v"}), "kv");
  EXPECT_EQ(Kern::bifold1(std::pair<std::string, std::string>("a", "b")), "ab");
}

TEST(SwapAssoc, PairsAndEither) {
  EXPECT_EQ(Kern::swap(std::pair<int, char>(1, 'c')), (std::pair<char, int>('c', 1)));
  using E = Either<int, char>;
  EXPECT_EQ(Kern::swap(E(Kern::Left(3))), (Either<char, int>(Kern::Right(3))));
  EXPECT_EQ(Kern::swap(E(Kern::Right('d'))), (Either<char, int>(Kern::Left('d'))));

  const std::pair<std::pair<int, char>, bool> p{{1, 'c'}, true};
  const auto a = Kern::assoc(p);
  EXPECT_EQ(a, (std::pair<int, std::pair<char, bool>>(1, {'c', true})));
  EXPECT_EQ(Kern::unassoc(a), p);

  using In = Either<Either<int, char>, bool>;
  using Out = Either<int, Either<char, bool>>;
  // One case for each place a value can sit in the nested Either. Left(Right('x')) becomes
  // Right(Left('x')), for example, as the middle type moves from the left group to the right one.
  const std::vector<std::pair<In, Out>> cases{
      {In(Kern::Left(Either<int, char>(Kern::Left(1)))), Out(Kern::Left(1))},
      {In(Kern::Left(Either<int, char>(Kern::Right('x')))), Out(Kern::Right(Either<char, bool>(Kern::Left('x'))))},
      {In(Kern::Right(true)), Out(Kern::Right(Either<char, bool>(Kern::Right(true))))},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(Kern::assoc(in), out);
    EXPECT_EQ(Kern::unassoc(out), in);
  }
}

TEST(Alternative, MaybeAndVectors) {
  using M = std::optional<int>;
  EXPECT_EQ(Kern::orElse(M(), M(2)), M(2));
  EXPECT_EQ(Kern::orElse(M(1), M(2)), M(1));
  EXPECT_EQ((Kern::empty<Kern::MaybeF, int>()), M());
  EXPECT_EQ(Kern::mplus(M(), M()), M());
  EXPECT_EQ((Kern::mzero<Kern::VectorF, int>()), std::vector<int>{});
  // For vectors the choice keeps the results of both sides, unlike optional, where the first
  // present value wins.
  EXPECT_EQ(Kern::orElse(std::vector<int>{1, 2}, std::vector<int>{3}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ((Kern::fail<Kern::MaybeF, int>(Kern::String(U"no match"))), M());
  EXPECT_EQ((Kern::fail<Kern::VectorF, int>(Kern::String(U"no match"))), std::vector<int>{});

  // Nothing repeated: no result, or the empty list; a value repeated for ever has no end.
  EXPECT_EQ(Kern::some(M()), std::nullopt);
  // Zero repetitions are a success for many, giving a present but empty list, whereas some needs
  // at least one and so has no result. The vector lines below show the same split: one empty list
  // against no lists.
  EXPECT_EQ(Kern::many(M()), std::optional<std::vector<int>>(std::vector<int>{}));
  EXPECT_THROW((void)Kern::some(M(1)), Kern::NonTermination);
  EXPECT_THROW((void)Kern::many(M(1)), Kern::NonTermination);
  EXPECT_EQ(Kern::many(std::vector<int>{}), std::vector<std::vector<int>>{std::vector<int>{}});
  EXPECT_EQ(Kern::some(std::vector<int>{}), std::vector<std::vector<int>>{});
  EXPECT_THROW((void)Kern::many(std::vector<int>{1}), Kern::NonTermination);
}

}  // namespace

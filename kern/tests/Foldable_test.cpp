/*
 * Checks folds over possibly empty structures and over pairs and Either taken from both sides. A
 * shared template compares the folds of a sample with a hand-written element list, and the
 * remaining cases cover what such a list cannot show: tie-breaking, early stopping, error texts
 * and monoid order. Most expectations build strings or subtract, so that a wrong order or
 * bracketing changes the result. The cases share no mutable state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Kern/Bifoldable.hpp>
#include <Kern/Foldable.hpp>

#include "KernTest.hpp"

namespace {

using Kern::Either;
using Kern::Identity;
using Kern::NonEmpty;
using EI = Either<std::string, int>;

// Not associative, so foldr1 and foldl1 give different answers on the same elements.
auto minus = [](int a, int b) { return a - b; };

// foldr and foldl against the element list, on a sample of every instance.
template <class X>
void expectFoldsAgreeWithToList(const X& x, const std::vector<int>& elems) {
  // elems is the reference for everything below, so toList is checked against it first.
  EXPECT_EQ(Kern::toList(x), elems);
  EXPECT_EQ(Kern::length(x), elems.size());
  EXPECT_EQ(Kern::null(x), elems.empty());
  std::string r = Kern::foldr([](int a, std::string acc) { return std::to_string(a) + acc; }, std::string("z"), x);
  std::string l = Kern::foldl([](std::string acc, int a) { return acc + std::to_string(a); }, std::string("z"), x);
  // The "z" marks where the starting value lands: for {1, 2, 3} the right fold gives "123z" and
  // the left fold "z123".
  std::string wantR = "z", wantL = "z";
  for (auto it = elems.rbegin(); it != elems.rend(); ++it) wantR = std::to_string(*it) + wantR;
  for (int e : elems) wantL += std::to_string(e);
  EXPECT_EQ(r, wantR);
  EXPECT_EQ(l, wantL);
  // These starting values are also what sum and product must return for an empty sample: 0 and 1.
  int s = 0, p = 1;
  for (int e : elems) s += e, p *= e;
  EXPECT_EQ(Kern::sum(x), s);
  EXPECT_EQ(Kern::product(x), p);
  for (int e : elems) EXPECT_TRUE(Kern::elem(e, x));
  // Relies on no sample containing -100.
  EXPECT_FALSE(Kern::elem(-100, x));
  EXPECT_EQ(Kern::foldMap([](int a) { return std::vector<int>{a, a}; }, x).size(), 2 * elems.size());
}

TEST(Foldable, EveryInstanceFoldsItsElementsInOrder) {
  expectFoldsAgreeWithToList(std::optional<int>(), {});
  expectFoldsAgreeWithToList(std::optional<int>(4), {4});
  expectFoldsAgreeWithToList(std::vector<int>{}, {});
  expectFoldsAgreeWithToList(std::vector<int>{1, 2, 3}, {1, 2, 3});
  // A Left holds no elements, whatever its value, and the pair below counts only its second
  // component, so 9 is not among its elements.
  expectFoldsAgreeWithToList(EI(Kern::Left(std::string("e"))), {});
  expectFoldsAgreeWithToList(EI(Kern::Right(5)), {5});
  expectFoldsAgreeWithToList(std::pair<int, int>(9, 6), {6});
  expectFoldsAgreeWithToList(NonEmpty<int>{1, {2, 3}}, {1, 2, 3});
  expectFoldsAgreeWithToList(NonEmpty<int>{7, {}}, {7});
  expectFoldsAgreeWithToList(Identity<int>{8}, {8});
}

TEST(Foldable, FoldsWithoutAStartingValue) {
  // 1 - (2 - 3) is 2, while (1 - 2) - 3 is -4.
  EXPECT_EQ(Kern::foldr1(minus, std::vector<int>{1, 2, 3}), 2);
  EXPECT_EQ(Kern::foldl1(minus, std::vector<int>{1, 2, 3}), -4);
  EXPECT_EQ(Kern::foldr1(minus, NonEmpty<int>{1, {2, 3}}), 2);
  EXPECT_EQ(Kern::foldl1(minus, NonEmpty<int>{1, {2, 3}}), -4);
  EXPECT_EQ(Kern::foldr1(minus, std::vector<int>{5}), 5);
  EXPECT_EQ(Kern::maximum(std::vector<int>{3, 9, 2}), 9);
  EXPECT_EQ(Kern::minimum(std::vector<int>{3, 9, 2}), 2);
  EXPECT_EQ(Kern::maximum(std::optional<int>(1)), 1);
}

TEST(Foldable, EmptyStructuresRaiseTheCoreTexts) {
  const std::vector<int> none;
  const std::optional<int> absent;
  using KernTest::errorText;
  // The text begins with the name of the function called, so an error raised under another fold's
  // name would fail here.
  EXPECT_EQ(errorText([&] { Kern::foldr1(minus, none); }), "foldr1: empty structure");
  EXPECT_EQ(errorText([&] { Kern::foldl1(minus, none); }), "foldl1: empty structure");
  EXPECT_EQ(errorText([&] { Kern::maximum(none); }), "maximum: empty structure");
  EXPECT_EQ(errorText([&] { Kern::minimum(absent); }), "minimum: empty structure");
  EXPECT_EQ(errorText([&] { Kern::maximum(EI(Kern::Left(std::string("x")))); }), "maximum: empty structure");
}

// Ties: maximum keeps the later element, minimum the earlier.
TEST(Foldable, MaximumAndMinimumTieRules) {
  // The order looks at key alone while equality also compares tag, so two values can tie and still
  // be told apart. With keys 1, 5, 5, 1 the tag tells which of the tied elements was kept.
  struct P {
    int key, tag;
    bool operator<=(const P& o) const { return key <= o.key; }
    bool operator==(const P&) const = default;
  };
  std::vector<P> xs{{1, 0}, {5, 1}, {5, 2}, {1, 3}};
  EXPECT_EQ(Kern::maximum(xs).tag, 2);
  EXPECT_EQ(Kern::minimum(xs).tag, 0);
}

TEST(Foldable, AnyStopsAtTheFirstHit) {
  int calls = 0;
  // Counts through a reference, so calls made on a copy of the lambda are counted too.
  auto big = [&calls](int x) {
    ++calls;
    return x > 2;
  };
  EXPECT_TRUE(Kern::any(big, std::vector<int>{1, 3, 5, 7}));
  // 1 misses and 3 hits, so 5 and 7 must not be looked at.
  EXPECT_EQ(calls, 2);
  calls = 0;
  EXPECT_TRUE(Kern::any(big, NonEmpty<int>{3, {5, 7}}));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Kern::all(big, std::vector<int>{3, 1, 5}));
  // No element can fail the test in an empty structure, so the answer is true.
  EXPECT_TRUE(Kern::all(big, std::vector<int>{}));
  EXPECT_EQ(Kern::find(big, std::vector<int>{1, 4, 6}), std::optional<int>(4));
  EXPECT_EQ(Kern::find(big, std::vector<int>{1, 2}), std::optional<int>());
}

TEST(Foldable, MonoidFolds) {
  EXPECT_EQ(Kern::fold(std::vector<std::string>{"a", "b", "c"}), "abc");
  EXPECT_EQ(Kern::fold(std::vector<std::string>{}), "");
  EXPECT_EQ(Kern::foldMap([](int x) { return std::to_string(x); }, NonEmpty<int>{1, {2, 3}}), "123");
  // The Ordering monoid: the first non-EQ decides.
  auto cmp = [](std::pair<int, int> p) { return Kern::compare(p.first, p.second); };
  std::vector<std::pair<int, int>> ps{{1, 1}, {2, 3}, {5, 4}};
  // The pairs compare as EQ, LT, GT: EQ is passed over, LT decides and the later GT changes
  // nothing. With no pairs at all the result is the identity, EQ.
  EXPECT_EQ(Kern::foldMap(cmp, ps), Kern::Ordering::LT);
  EXPECT_EQ(Kern::foldMap(cmp, std::vector<std::pair<int, int>>{}), Kern::Ordering::EQ);
}

TEST(Bifoldable, FoldsBothSidesFirstBeforeSecond) {
  auto f = [](int a, std::string acc) { return "f" + std::to_string(a) + acc; };
  auto g = [](int b, std::string acc) { return "g" + std::to_string(b) + acc; };
  // Works out as f(1, g(2, ".")): the second component meets the starting value first, yet the
  // first component comes out in front.
  EXPECT_EQ(Kern::bifoldr(f, g, std::string("."), std::pair<int, int>(1, 2)), "f1g2.");
  EXPECT_EQ(Kern::bifoldr(f, g, std::string("."), Either<int, int>(Kern::Left(1))), "f1.");
  EXPECT_EQ(Kern::bifoldr(f, g, std::string("."), Either<int, int>(Kern::Right(2))), "g2.");
  auto fl = [](std::string acc, int a) { return acc + "f" + std::to_string(a); };
  auto gl = [](std::string acc, int b) { return acc + "g" + std::to_string(b); };
  // The left fold runs the other way, gl(fl(".", 1), 2), so the starting value stays in front.
  EXPECT_EQ(Kern::bifoldl(fl, gl, std::string("."), std::pair<int, int>(1, 2)), ".f1g2");
  EXPECT_EQ(Kern::bifoldl(fl, gl, std::string("."), Either<int, int>(Kern::Right(2))), ".g2");
  auto s = [](int x) { return std::to_string(x); };
  auto t = [](int x) { return "<" + std::to_string(x) + ">"; };
  EXPECT_EQ(Kern::bifoldMap(s, t, std::pair<int, int>(1, 2)), "1<2>");
  EXPECT_EQ(Kern::bifoldMap(s, t, Either<int, int>(Kern::Right(2))), "<2>");
}

}  // namespace

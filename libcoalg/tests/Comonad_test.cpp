/*
 * Checks extract, duplicate, extend and the apply operations on the comonads in use here: lists,
 * trees, pairs, functions out of a monoid, sums and identity wrappers. Fixed cases pin the order
 * and shape of results, while one shared checker runs the comonad laws over random values. For
 * lazy lists, counters and endless input show that work happens only when an element is looked at.
 * The last test covers fixed points, where a value is built from itself, and the composition of
 * functions that read a whole context.
 */
#include <Control/Comonad.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "KernTest.hpp"

namespace {

using namespace Control::Comonad;
using Kern::Identity;
using Kern::LazyNonEmpty;
using Kern::NonEmpty;
using Kern::Tree;
using NE = NonEmpty<int>;

// Reads the whole list rather than the head, so under extend each position gets a different sum
// and a wrong suffix shows up.
int sumNE(const NE& w) {
  int s = 0;
  for (int x : w) s += x;
  return s;
}

TEST(Comonad, NonEmptySuffixesLongestFirst) {
  EXPECT_EQ(duplicate(NE{1, {2, 3}}), (NonEmpty<NE>{NE{1, {2, 3}}, {NE{2, {3}}, NE{3, {}}}}));
  EXPECT_EQ(duplicate(NE{7, {}}), (NonEmpty<NE>{NE{7, {}}, {}}));
  // The suffixes of 1, 2, 3 sum to 6, 5 and 3; the length of the list is kept.
  EXPECT_EQ(extend(&sumNE, NE{1, {2, 3}}), (NE{6, {5, 3}}));
  EXPECT_EQ(extract(NE{4, {5}}), 4);
  EXPECT_EQ(liftW([](int x) { return x * 2; }, NE{1, {2}}), (NE{2, {4}}));
}

// 0 :| [1, 2, ...], each cell made when reached.
LazyNonEmpty<int> naturals() {
  // The function needs to call itself later, so it lives in a shared pointer and captures only a
  // weak one. A strong capture would make it own itself and never be freed.
  auto fromPtr = std::make_shared<std::function<Kern::LazyList<int>(int)>>();
  *fromPtr = [w = std::weak_ptr(fromPtr)](int k) {
    // The lock succeeds because callers hold the function: naturals through fromPtr, later cells
    // through self. Each deferred cell keeps that strong pointer, so the list still works after
    // naturals has returned.
    auto self = w.lock();
    return Kern::LazyList<int>::defer([self, k] { return Kern::LazyList<int>::cons(k, (*self)(k + 1)); });
  };
  // This makes only the deferred cell for 1 and forces nothing; the cell for k + 1 is made when
  // the cell for k is forced.
  return LazyNonEmpty<int>{Kern::Lazy<int>(0), (*fromPtr)(1)};
}

TEST(Comonad, ExtendOverAnEndlessListRunsOncePerElementLookedAt) {
  int calls = 0;
  const auto sums = extend(
      [&calls](const LazyNonEmpty<int>& w) {
        ++calls;
        const auto xs = w.take(2);
        return xs[0] + xs[1];
      },
      naturals());
  // Building the extended list must not call the function, or it would never finish over endless
  // input.
  EXPECT_EQ(calls, 0);
  // The first three suffixes give 0 + 1, 1 + 2 and 2 + 3. Reading them again below leaves the
  // count at 3, so results are kept and not worked out afresh.
  EXPECT_EQ(sums.take(3), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(sums.take(3), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(calls, 3);
  const auto d = duplicate(LazyNonEmpty<int>::fromVector({1, 2, 3}));
  const auto suffixes = d.take(5);
  // Asking for five yields three, since take stops at the end of the list. The assert guards the
  // indexing below.
  ASSERT_EQ(suffixes.size(), 3u);
  EXPECT_EQ(suffixes[1].take(5), (std::vector<int>{2, 3}));
  EXPECT_EQ(suffixes[2].take(5), (std::vector<int>{3}));
}

TEST(Comonad, LazyListApAppliesEveryFunctionToEveryArgument) {
  using F = std::function<int(int)>;
  const auto fs = LazyNonEmpty<F>::fromVector({[](int x) { return x + 10; }, [](int x) { return x * 100; }});
  // The functions form the outer loop: the first gives 11 and 12 before the second gives 100 and
  // 200. apRight below keeps that shape, repeating the arguments once per function.
  EXPECT_EQ(ap(fs, LazyNonEmpty<int>::fromVector({1, 2})).take(9), (std::vector<int>{11, 12, 100, 200}));
  EXPECT_EQ(apRight(fs, LazyNonEmpty<int>::fromVector({1, 2})).take(9), (std::vector<int>{1, 2, 1, 2}));
  // Over an endless argument list only the first function's results are
  // reached, each made when looked at.
  int calls = 0;
  const LazyNonEmpty<F> counted{Kern::Lazy<F>(F([&calls](int x) {
                                  ++calls;
                                  return x;
                                })),
                                Kern::LazyList<F>::nil()};
  const auto r = ap(counted, naturals());
  EXPECT_EQ(calls, 0);
  // Four elements looked at cost four calls. The first function never runs out of arguments, so
  // the end of the function list is not reached.
  EXPECT_EQ(r.take(4), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(calls, 4);
}

TEST(Comonad, TreeDuplicateHoldsEverySubtree) {
  using T = Tree<int>;
  const T t{1, {T{2, {}}}};
  // The result has the shape of t, with each label replaced by the subtree rooted there.
  EXPECT_EQ(duplicate(t), (Tree<T>{t, {Tree<T>{T{2, {}}, {}}}}));
  // The root gives 1 + 1 child = 2, and the leaf gives 2 + 0 = 2.
  EXPECT_EQ(extend([](const T& s) { return s.rootLabel + static_cast<int>(s.subForest.size()); }, t),
            (T{2, {T{2, {}}}}));
}

TEST(Comonad, PairsArgAndIdentityCarryTheirContext) {
  // The first component is carried, not looked at.
  using E = Kern::Lazy<int>;
  // The first component throws when forced, so reading 5 through duplicate proves that it is only
  // passed along.
  const std::pair<E, int> p(E::failing(std::runtime_error("first")), 5);
  const auto d = duplicate(p);
  EXPECT_EQ(extract(d).second, 5);
  // The function sees both halves, 3 + 4 = 7, but its result replaces only the second.
  EXPECT_EQ(extend([](const std::pair<int, int>& w) { return w.first + w.second; }, std::pair<int, int>(3, 4)),
            (std::pair<int, int>(3, 7)));
  // The key stays outside while the whole Arg becomes the new value, hence the two steps to reach
  // 2.
  const auto a = duplicate(Kern::Arg<char, int>{'k', 2});
  EXPECT_EQ(a.key, 'k');
  EXPECT_EQ(a.value.value, 2);
  EXPECT_EQ(extend([](const Identity<int>& v) { return v.value + 1; }, Identity<int>{1}).value, 2);
  EXPECT_EQ(extract(Kern::Tagged<char, int>{9}), 9);
}

TEST(Comonad, FunctionsOutOfAMonoidShiftByTheirArgument) {
  using L = std::vector<int>;
  // The last element counts as well as the size, so the order in which arguments are joined is
  // visible. The empty check is needed because back() has no meaning on an empty vector; extract
  // passes exactly that and gets 0.
  const std::function<std::size_t(L)> w = [](const L& m) { return m.size() * 10 + (m.empty() ? 0 : m.back()); };
  EXPECT_EQ(extract(w), 0u);
  // The outer argument goes in front: {1, 2, 3} gives 33, while {2, 3, 1} would give 31.
  EXPECT_EQ(duplicate(w)(L{1})(L{2, 3}), w(L{1, 2, 3}));
  // At {1} the function sees w shifted by {1} and asks it at {9}, so w runs on {1, 9} and gives
  // 29. The other order would give 21.
  const auto e = extend([](const std::function<std::size_t(L)>& v) { return v(L{9}); }, w);
  EXPECT_EQ(e(L{1}), w(L{1, 9}));
}

TEST(Comonad, SumPicksTheBranchsComonad) {
  using S = Kern::FunctorSum<Kern::IdentityF, Kern::NonEmptyF, int>;
  EXPECT_EQ(extract(S::inL({4})), 4);
  // extend works inside the branch that is present: the suffix heads 1 and 2 are doubled and the
  // value stays on the right.
  const auto r = extend([](const S& s) { return extract(s) * 2; }, S::inR(NE{1, {2}}));
  ASSERT_FALSE(r.isInL());
  EXPECT_EQ(r.fromInR(), (NE{2, {4}}));
  using IT = Kern::IdentityT<Kern::NonEmptyF, int>;
  EXPECT_EQ(extend([](const IT& v) { return sumNE(v.runIdentityT); }, IT{NE{1, {2}}}).runIdentityT, (NE{3, {2}}));
  EXPECT_EQ(extract(IT{NE{8, {}}}), 8);
}

// The laws, over random values of every comonad that compares.
template <class X, class Fn>
void checkLaws(const X& w, Fn f) {
  // The first three checks are the comonad laws: duplicating and then extracting, outside or
  // inside, gives back w, and duplicating twice nests the same either way. The fourth ties extend
  // to duplicate, so a type that implements the two separately must keep them in step. X and f's
  // result inside it must compare with ==.
  EXPECT_EQ(extract(duplicate(w)), w);
  EXPECT_EQ(Kern::fmap([](const X& v) { return extract(v); }, duplicate(w)), w);
  EXPECT_EQ(duplicate(duplicate(w)), Kern::fmap([](const X& v) { return duplicate(v); }, duplicate(w)));
  EXPECT_EQ(extend(f, w), Kern::fmap(f, duplicate(w)));
}

TEST(Comonad, LawsHoldForRandomValues) {
  // The fixed seed repeats the same number sequence on each run, so a failure can be reproduced.
  std::mt19937 gen(101);
  auto num = [&gen] { return static_cast<int>(gen() % 50); };
  // The lambda calls itself through the named std::function, which it captures by reference, so it
  // must be used while that variable lives. Each node has at most two children and depth falls by
  // one per level: depth 3 gives at most 1 + 2 + 4 + 8 = 15 nodes.
  std::function<Tree<int>(int)> tree = [&](int depth) {
    Tree<int> t{num(), {}};
    if (depth > 0)
      for (unsigned i = gen() % 3; i > 0; --i) t.subForest.push_back(tree(depth - 1));
    return t;
  };
  for (int round = 0; round < 30; ++round) {
    NE ne{num(), {}};
    // The tail has 0 to 5 elements, so one-element lists turn up as well.
    for (unsigned i = gen() % 6; i > 0; --i) ne.tail.push_back(num());
    checkLaws(ne, &sumNE);
    checkLaws(tree(3), [](const Tree<int>& t) { return t.rootLabel * 2; });
    checkLaws(std::pair<int, int>(num(), num()), [](const std::pair<int, int>& p) { return p.first - p.second; });
    checkLaws(Identity<int>{num()}, [](const Identity<int>& v) { return v.value + 1; });
    using IT = Kern::IdentityT<Kern::NonEmptyF, int>;
    checkLaws(IT{ne}, [](const IT& v) { return sumNE(v.runIdentityT); });
    // The lazy list, compared through its elements.
    const auto lne = LazyNonEmpty<int>::fromVector(ne.toList());
    const auto back = Kern::fmap([](const LazyNonEmpty<int>& v) { return extract(v); }, duplicate(lne));
    // At most six elements exist, so taking 100 reads the list to its end and would also show
    // surplus ones.
    EXPECT_EQ(back.take(100), ne.toList());
    EXPECT_EQ(extract(duplicate(lne)).take(100), ne.toList());
  }
}

TEST(ComonadApply, PairsListsTreesAndFunctions) {
  using L = std::vector<int>;
  const auto r =
      ap(std::pair<L, std::function<int(int)>>(L{1}, [](int x) { return x + 100; }), std::pair<L, int>(L{2}, 3));
  // The first halves are joined in argument order, {1} then {2}, while the function meets the 3.
  // apRight and apLeft below drop one value but still join both first halves.
  EXPECT_EQ(r, (std::pair<L, int>(L{1, 2}, 103)));
  EXPECT_EQ(apRight(std::pair<L, int>(L{1}, 5), std::pair<L, int>(L{2}, 6)), (std::pair<L, int>(L{1, 2}, 6)));
  EXPECT_EQ(apLeft(std::pair<L, int>(L{1}, 5), std::pair<L, int>(L{2}, 6)), (std::pair<L, int>(L{1, 2}, 5)));
  EXPECT_EQ(liftW2([](int a, int b) { return a + b; }, std::pair<L, int>(L{1}, 5), std::pair<L, int>(L{2}, 6)),
            (std::pair<L, int>(L{1, 2}, 11)));
  using Fn = std::function<int(int)>;
  const NonEmpty<Fn> fs{[](int x) { return x + 10; }, {[](int x) { return x * 100; }}};
  EXPECT_EQ(ap(fs, NE{1, {2}}), (NE{11, {12, 100, 200}}));
  // Each element of the left list repeats the whole right list, giving 3, 4, 3, 4; apLeft below
  // instead repeats each left element once per right element.
  EXPECT_EQ(apRight(NE{1, {2}}, NE{3, {4}}), (NE{3, {4, 3, 4}}));
  EXPECT_EQ(apLeft(NE{1, {2}}, NE{3, {4}}), (NE{1, {1, 2, 2}}));
  EXPECT_EQ(apFlipped(Identity<int>{2}, Identity<Fn>{[](int x) { return 2 * x; }}).value, 4);
  EXPECT_EQ(
      liftW3([](int a, int b, int c) { return a * b + c; }, Identity<int>{2}, Identity<int>{3}, Identity<int>{4}).value,
      10);
  const Tree<Fn> tf{[](int x) { return x + 1; }, {Tree<Fn>{[](int x) { return -x; }, {}}}};
  // The root function maps the whole argument tree to 6 over 7. The function's subtree is then
  // applied to the whole argument tree too, giving -5 over -6, and comes after the mapped
  // children.
  EXPECT_EQ(ap(tf, Tree<int>{5, {Tree<int>{6, {}}}}),
            (Tree<int>{6, {Tree<int>{7, {}}, Tree<int>{-5, {Tree<int>{-6, {}}}}}}));
  using S = std::vector<int>;
  const std::function<Fn(S)> gf = [](const S& m) {
    return Fn([n = m.size()](int x) { return x + static_cast<int>(n); });
  };
  const std::function<int(S)> gx = [](const S& m) { return static_cast<int>(m.size()) * 10; };
  // Both functions get the same {1, 2}: gf gives a function that adds 2, gx gives 20, so the
  // result is 22.
  EXPECT_EQ(ap(gf, gx)(S{1, 2}), 22);
  // The apply table holds the comonad table, which holds the functor table, so a single constant
  // reaches all three levels of operations.
  constexpr auto t = comonadApplyTable<Kern::IdentityF>();
  EXPECT_EQ(t.comonad.extract(Identity<int>{3}), 3);
  EXPECT_EQ(t.comonad.functor.fmap([](int x) { return x + 1; }, Identity<int>{3}).value, 4);
}

TEST(Comonad, KnotsAndComposition) {
  using LL = Kern::LazyList<int>;
  using Ctx = Kern::Lazy<Identity<LL>>;
  // wfix: the endless list of ones, one cell per element read.
  const std::function<LL(const Ctx&)> ones = [](const Ctx& v) {
    // The tail must be deferred: v is the value still being made, and reading it here at once
    // would demand it before it exists.
    return LL::cons(1, LL::defer([v] { return v.value().value; }));
  };
  EXPECT_EQ(Kern::take(4, wfix<LL>(Identity<std::function<LL(const Ctx&)>>{ones})), (std::vector<int>{1, 1, 1, 1}));
  // cfix and kfix: the focus is f of the knot itself.
  const auto c = cfix<int>([](const Kern::Lazy<Identity<int>>&) { return 42; });
  EXPECT_EQ(extract(c.value()), 42);
  const auto k =
      kfix<int>(Identity<std::function<int(const Kern::Lazy<Identity<int>>&)>>{[](const auto&) { return 7; }});
  EXPECT_EQ(k.value().value, 7);
  // Demanding the knot before it is made is kern's <<loop>>.
  const auto loop = cfix<int>([](const Kern::Lazy<Identity<int>>& self) { return self.value().value + 1; });
  // Making loop is harmless because it is lazy; the error comes when value() is asked for, as the
  // function then reads itself.
  EXPECT_EQ(KernTest::errorText([&] { (void)loop.value(); }), "<<loop>>");
  // (f =>= g)(w) is g(extend(f, w)); (f =<= g)(w) is f(extend(g, w)).
  const auto f = [](const NE& w) { return w.head * 10; };
  // f over the suffixes gives {10, 20}, and sumNE adds them to 30. In the next line the sums {3,
  // 2} come first, and f takes ten times the head 3.
  EXPECT_EQ(cokleisliThen(f, &sumNE)(NE{1, {2}}), 30);
  EXPECT_EQ(cokleisliCompose(f, &sumNE)(NE{1, {2}}), 30);
  EXPECT_EQ(cokleisliCompose(&sumNE, f)(NE{1, {2}}), 30);
  EXPECT_EQ(extendFlipped(NE{1, {2}}, f), (NE{10, {20}}));
}

}  // namespace

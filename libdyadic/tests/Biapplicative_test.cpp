#include <Data/Biapplicative.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <Kern/Lazy.hpp>

#include "KernTest.hpp"

namespace {

namespace B = Data::Biapplicative;
using V = std::vector<int>;
using IntFn = std::function<int(int)>;

const auto plus = [](int a, int b) { return a + b; };
const auto times = [](int a, int b) { return a * b; };
// A function that must never be called.
const auto never = [](int, int) -> int { throw std::logic_error("called"); };

TEST(Biapplicative, PairsLiftAndCombinePositionByPosition) {
  EXPECT_EQ(B::bipure<Kern::Pair2F>(1, 2), std::pair(1, 2));
  const std::pair<IntFn, IntFn> fs{[](int x) { return x + 1; }, [](int x) { return x * 10; }};
  EXPECT_EQ(B::biap(fs, std::pair(1, 2)), std::pair(2, 20));
  EXPECT_EQ(B::biliftA2(plus, times, std::pair(1, 2), std::pair(10, 20)), std::pair(11, 40));
  EXPECT_EQ(B::biapRight(std::pair(1, 2), std::pair('a', 'b')), std::pair('a', 'b'));
  EXPECT_EQ(B::biapLeft(std::pair(1, 2), std::pair('a', 'b')), std::pair(1, 2));
  // Three structures at once.
  const auto f3 = [](int a, int b, int c) { return a + b + c; };
  const auto g3 = [](int a, int b, int c) { return a * b * c; };
  EXPECT_EQ(B::biliftA3(f3, g3, std::pair(1, 2), std::pair(3, 4), std::pair(5, 6)), std::pair(9, 48));
  EXPECT_EQ(B::biapply([](auto p) { return p.first; }, std::pair(7, 8)), 7);
}

// *>> on a pair never looks at its left argument, nor <<* at its right one.
TEST(Biapplicative, PairsKeepOnlyTheKeptArgument) {
  using L = Kern::Lazy<int>;
  const L bottom = L::failing(std::runtime_error("forced"));
  const std::pair<L, L> failing{bottom, bottom};
  const auto kept = B::biapRight(failing, std::pair(L(3), L(4)));
  EXPECT_EQ(kept.first.value() + kept.second.value(), 7);
  const auto left = B::biapLeft(std::pair(L(5), L(6)), failing);
  EXPECT_EQ(left.first.value(), 5);
}

TEST(Biapplicative, TuplesJoinTheirLeadingPartsLeftFirst) {
  using T3 = std::tuple<V, int, int>;
  EXPECT_EQ(B::bipure<Kern::TupleF<V>>(1, 2), T3(V{}, 1, 2));
  const std::tuple<V, IntFn, IntFn> fs{V{1}, [](int x) { return x + 1; }, [](int x) { return x * 2; }};
  EXPECT_EQ(B::biap(fs, T3(V{2}, 3, 4)), T3(V{1, 2}, 4, 8));
  EXPECT_EQ(B::biapRight(T3(V{1}, 5, 6), T3(V{2}, 7, 8)), T3(V({1, 2}), 7, 8));
  EXPECT_EQ(B::biapLeft(T3(V{1}, 5, 6), T3(V{2}, 7, 8)), T3(V({1, 2}), 5, 6));
  // <<**>>: the value structure's part still comes first.
  EXPECT_EQ(B::biapFlipped(T3(V{1}, 3, 4), fs), T3(V({1, 1}), 4, 8));
  const std::tuple<V, IntFn, IntFn> gs{V{2}, [](int x) { return x + 1; }, [](int x) { return x * 2; }};
  EXPECT_EQ(B::biapFlipped(T3(V{1}, 3, 4), gs), T3(V({1, 2}), 4, 8));
}

TEST(Biapplicative, SevenTuplesTakeAMonoidForEachLeadingComponent) {
  using S = std::string;
  using T7 = std::tuple<S, V, S, V, S, int, int>;
  EXPECT_EQ((B::bipure<Kern::TupleF<S, V, S, V, S>>(1, 2)), T7("", {}, "", {}, "", 1, 2));
  const T7 x{"a", {1}, "b", {2}, "c", 3, 4};
  const T7 y{"d", {5}, "e", {6}, "f", 7, 8};
  EXPECT_EQ(B::biliftA2(plus, times, x, y), T7("ad", {1, 5}, "be", {2, 6}, "cf", 10, 32));
  using T5 = std::tuple<S, S, S, int, int>;
  EXPECT_EQ(B::biapRight(T5("a", "b", "c", 1, 2), T5("x", "y", "z", 3, 4)), T5("ax", "by", "cz", 3, 4));
  using T4 = std::tuple<S, S, int, int>;
  using T6 = std::tuple<S, S, S, S, int, int>;
  EXPECT_EQ(B::biapLeft(T4("a", "b", 1, 2), T4("c", "d", 3, 4)), T4("ac", "bd", 1, 2));
  EXPECT_EQ((B::bipure<Kern::TupleF<S, S, S, S>>('p', 'q')),
            (std::tuple<S, S, S, S, char, char>{"", "", "", "", 'p', 'q'}));
  EXPECT_EQ(std::get<5>(B::biliftA2(plus, plus, T6("", "", "", "", 1, 2), T6("", "", "", "", 3, 4))), 6);
}

TEST(Biapplicative, ArgCombinesKeysAndValues) {
  const auto a = B::biliftA2(plus, times, Kern::Arg<int, int>{1, 2}, Kern::Arg<int, int>{3, 4});
  EXPECT_EQ(a.key, 4);
  EXPECT_EQ(a.value, 8);
  const auto p = B::bipure<Kern::Arg2F>('k', 5);
  EXPECT_EQ(p.key, 'k');
  EXPECT_EQ(p.value, 5);
  const Kern::Arg<IntFn, IntFn> fs{[](int x) { return -x; }, [](int x) { return x + 100; }};
  const auto r = B::biap(fs, Kern::Arg<int, int>{1, 2});
  EXPECT_EQ(r.key, -1);
  EXPECT_EQ(r.value, 102);
  EXPECT_EQ(B::biapRight(Kern::Arg<int, int>{1, 2}, Kern::Arg<int, int>{3, 4}).value, 4);
  EXPECT_EQ(B::biapLeft(Kern::Arg<int, int>{1, 2}, Kern::Arg<int, int>{3, 4}).value, 2);
}

// Const has only a first side and Tagged only a second: the other function
// is never called.
TEST(Biapplicative, ConstAndTaggedUseOneSideOnly) {
  EXPECT_EQ(B::biliftA2(plus, never, Kern::Const<int, int>{1}, Kern::Const<int, int>{2}).value, 3);
  EXPECT_EQ(B::biliftA2(never, plus, Kern::Tagged<int, int>{1}, Kern::Tagged<int, int>{2}).value, 3);
  EXPECT_EQ((B::bipure<Kern::Const2F>(1, 'x')), (Kern::Const<int, char>{1}));
  EXPECT_EQ((B::bipure<Kern::Tagged2F>(1, 'x')), (Kern::Tagged<int, char>{'x'}));
  const Kern::Const<IntFn, IntFn> cf{[](int x) { return x * 3; }};
  EXPECT_EQ(B::biap(cf, Kern::Const<int, int>{5}).value, 15);
  const Kern::Tagged<IntFn, IntFn> tf{[](int x) { return x * 3; }};
  EXPECT_EQ(B::biap(tf, Kern::Tagged<int, int>{5}).value, 15);
  EXPECT_EQ(B::biapRight(Kern::Const<int, int>{1}, Kern::Const<int, int>{2}).value, 2);
  EXPECT_EQ(B::biapLeft(Kern::Tagged<int, int>{1}, Kern::Tagged<int, int>{2}).value, 1);
}

// Two instances that write one of the mutually defined slots each, over a
// pair-shaped bifunctor of their own.
template <class A, class Bv>
struct Two {
  A a;
  Bv b;
  friend bool operator==(const Two&, const Two&) = default;
};
struct TwoByLift {
  template <class A, class Bv>
  using apply = Two<A, Bv>;
};
struct TwoByAp {
  template <class A, class Bv>
  using apply = Two<A, Bv>;
};
template <class Tag>
struct TwoBifunctor : Kern::BifunctorBase<TwoBifunctor<Tag>> {
  template <class Fn, class Gn, class X>
  static auto bimap(Fn&& f, Gn&& g, X&& x) {
    return Two<decltype(f(x.a)), decltype(g(x.b))>{f(x.a), g(x.b)};
  }
};
}  // namespace

template <>
struct Kern::Bifunctor<TwoByLift> : TwoBifunctor<TwoByLift> {};
template <>
struct Kern::Bifunctor<TwoByAp> : TwoBifunctor<TwoByAp> {};

template <>
struct Data::Biapplicative::Biapplicative<TwoByLift>
    : Data::Biapplicative::BiapplicativeBase<Biapplicative<TwoByLift>, TwoByLift> {
  static constexpr Gives gives = Gives::liftA2;
  static inline int lifts = 0;
  template <class A, class Bv>
  static Two<A, Bv> bipure(A a, Bv b) {
    return {a, b};
  }
  template <class Fn, class Gn, class X, class Y>
  static auto biliftA2(Fn f, Gn g, const X& x, const Y& y) {
    ++lifts;
    return Two<decltype(f(x.a, y.a)), decltype(g(x.b, y.b))>{f(x.a, y.a), g(x.b, y.b)};
  }
};
template <>
struct Data::Biapplicative::Biapplicative<TwoByAp>
    : Data::Biapplicative::BiapplicativeBase<Biapplicative<TwoByAp>, TwoByAp> {
  static constexpr Gives gives = Gives::ap;
  template <class A, class Bv>
  static Two<A, Bv> bipure(A a, Bv b) {
    return {a, b};
  }
  template <class Fs, class Xs>
  static auto biap(const Fs& fs, const Xs& xs) {
    return Two<decltype(fs.a(xs.a)), decltype(fs.b(xs.b))>{fs.a(xs.a), fs.b(xs.b)};
  }
};

namespace {

static_assert(Data::Biapplicative::BiapplicativeTag<TwoByLift>);
static_assert(Data::Biapplicative::BiapplicativeTag<Kern::Pair2F>);
static_assert(!Data::Biapplicative::BiapplicativeTag<Kern::Either2F>);

TEST(Biapplicative, DefaultsComeFromTheSlotAnInstanceWrites) {
  using L = Two<int, int>;
  const Two<IntFn, IntFn> fs{[](int x) { return x + 1; }, [](int x) { return x * 2; }};
  // From biliftA2: <<*>>, *>> and <<* each one lift.
  B::Biapplicative<TwoByLift>::lifts = 0;
  EXPECT_EQ(B::Biapplicative<TwoByLift>::biap(fs, L{3, 4}), (L{4, 8}));
  EXPECT_EQ(B::Biapplicative<TwoByLift>::biapRight(L{1, 2}, L{3, 4}), (L{3, 4}));
  EXPECT_EQ(B::Biapplicative<TwoByLift>::biapLeft(L{1, 2}, L{3, 4}), (L{1, 2}));
  EXPECT_EQ(B::Biapplicative<TwoByLift>::lifts, 3);
  // From <<*>>: biliftA2 through bimap, then the others through it.
  EXPECT_EQ(B::Biapplicative<TwoByAp>::biliftA2(plus, times, L{1, 2}, L{3, 4}), (L{4, 8}));
  EXPECT_EQ(B::Biapplicative<TwoByAp>::biapRight(L{1, 2}, L{3, 4}), (L{3, 4}));
  EXPECT_EQ(B::Biapplicative<TwoByAp>::biapLeft(L{1, 2}, L{3, 4}), (L{1, 2}));
}

// Laws over random values: identity (bipure id id <<*>> v = v) and
// interchange (u <<*>> bipure y z = bipure ($ y) ($ z) <<*>> u), on pairs and
// on triples whose leading part is a list.
TEST(Biapplicative, LawsHoldOverRandomValues) {
  std::mt19937 gen(47);
  std::uniform_int_distribution<int> big(-1000, 1000), small(-9, 9);
  for (int i = 0; i < 200; ++i) {
    const int a = big(gen), b = big(gen), k = small(gen);
    const std::pair<IntFn, IntFn> ids{std::identity{}, std::identity{}};
    EXPECT_EQ(B::biap(ids, std::pair(a, b)), std::pair(a, b));
    const std::tuple<V, IntFn, IntFn> u{V{k}, [k](int x) { return x * k; }, [k](int x) { return x - k; }};
    const auto lhs = B::biap(u, B::bipure<Kern::TupleF<V>>(a, b));
    const std::tuple<V, std::function<int(IntFn)>, std::function<int(IntFn)>> at{
        V{}, [a](const IntFn& h) { return h(a); }, [b](const IntFn& h) { return h(b); }};
    EXPECT_EQ(lhs, B::biap(at, u));
    // biliftA2 f g x y = bimap f g x <<*>> y, read through the pair instance.
    EXPECT_EQ(B::biliftA2(plus, times, std::pair(a, b), std::pair(k, a)),
              B::biap(Kern::bimap([](int p) { return IntFn([p](int q) { return p + q; }); },
                                  [](int p) { return IntFn([p](int q) { return p * q; }); }, std::pair(a, b)),
                      std::pair(k, a)));
  }
}

}  // namespace

// Apply and Bind: the defaults, the rows for kern's types with the operands
// they must not force (failing Kern::Lazy cells), MaybeApply and the laws.
#include <Data/Bifunctor/Apply.hpp>
#include <Data/Functor/Apply.hpp>
#include <Data/Functor/Bind.hpp>
#include <Data/Functor/Bind/Class.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace C = Data::Functor::Bind::Class;
using Kern::Lazy;
using V = std::vector<int>;

// Gives an operand that raises "forced" once it is demanded, so a test that passes with one shows
// the operation left that operand alone.
template <class T>
Lazy<T> failing() {
  return Lazy<T>::failing(Kern::ErrorCall("forced"));
}

// A box that writes only join, and one that writes only bind.
template <class A>
struct Box {
  // The defaulted comparison looks at this value, so a Box can be compared wherever its content
  // can.
  A value;
  friend bool operator==(const Box&, const Box&) = default;
};
// This tag and BindOnlyF both map to Box, so a Box does not tell which instance is meant. The
// calls on it therefore name the tag, and results from the two can be compared directly.
struct JoinOnlyF {
  template <class A>
  using apply = Box<A>;
};
struct BindOnlyF {
  template <class A>
  using apply = Box<A>;
};
}  // namespace

// A template can be specialised only in a namespace that encloses it, so the unnamed namespace is
// closed before these specialisations and reopened for the tests.
template <>
struct Kern::Functor<JoinOnlyF> : Kern::FunctorBase<Kern::Functor<JoinOnlyF>> {
  template <class Fn, class X>
  static auto fmap(Fn f, const X& x) {
    return Box<decltype(f(x.value))>{f(x.value)};
  }
};
template <>
struct Kern::Functor<BindOnlyF> : Kern::FunctorBase<Kern::Functor<BindOnlyF>> {
  template <class Fn, class X>
  static auto fmap(Fn f, const X& x) {
    return Box<decltype(f(x.value))>{f(x.value)};
  }
};
// The specialisation passes itself to its base, which lets the base's defaults call back into the
// one operation written here.
template <>
struct C::Apply<JoinOnlyF> : C::ApplyBase<C::Apply<JoinOnlyF>, JoinOnlyF> {
  // Names the operation this instance supplies. It has to match the function below, since the
  // other operations are derived from it.
  static constexpr Gives gives = Gives::ap;
  template <class FF, class FA>
  static auto ap(const FF& ff, const FA& fa) {
    return Box<decltype(ff.value(fa.value))>{ff.value(fa.value)};
  }
};
template <>
struct C::Bind<JoinOnlyF> : C::BindBase<C::Bind<JoinOnlyF>, JoinOnlyF> {
  // Marks join as the written one, so bind comes from the base by mapping k over the box and
  // joining the result.
  static constexpr BindGives bindGives = BindGives::join;
  template <class MM>
  static auto join(const MM& mm) {
    return mm.value;
  }
};
template <>
struct C::Apply<BindOnlyF> : C::ApplyBase<C::Apply<BindOnlyF>, BindOnlyF> {
  // The opposite start to JoinOnlyF: liftF2 is written, and ap is derived by lifting function
  // application.
  static constexpr Gives gives = Gives::liftF2;
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    return Box<decltype(f(fa.value, fb.value))>{f(fa.value, fb.value)};
  }
};
template <>
struct C::Bind<BindOnlyF> : C::BindBase<C::Bind<BindOnlyF>, BindOnlyF> {
  static constexpr BindGives bindGives = BindGives::bind;
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    // k already returns a box, so its result is handed back without another wrapping.
    return k(m.value);
  }
};

namespace {

TEST(ApplyDefaults, EachWrittenSlotGivesTheOthers) {
  // ap written: liftF2, .> and <. from it; liftF2 written: ap from it.
  const Box<int> a{3}, b{4};
  // The function is applied across the boxes in operand order: 3 * 10 + 4 is 34, where swapped
  // operands would give 43.
  EXPECT_EQ(C::liftF2<JoinOnlyF>([](int x, int y) { return x * 10 + y; }, a, b), Box<int>{34});
  EXPECT_EQ(C::apRightF<JoinOnlyF>(a, b), b);
  EXPECT_EQ(C::apLeftF<JoinOnlyF>(a, b), a);
  const Box<std::function<int(int)>> g{[](int x) { return x + 1; }};
  EXPECT_EQ(C::apF<BindOnlyF>(g, a), Box<int>{4});
  // join written gives >>- as join (fmap k m); bind written gives join as >>- id.
  auto k = [](int x) { return Box<int>{x * 2}; };
  // Mapping k over Box 3 gives a Box holding Box 6, and join removes the outer one.
  EXPECT_EQ(C::bindF<JoinOnlyF>(a, k), Box<int>{6});
  EXPECT_EQ(C::join<BindOnlyF>(Box<Box<int>>{{7}}), Box<int>{7});
  // One side binds through the written bind, the other joins k(3) through the written join. Both
  // end at Box 6.
  EXPECT_EQ(C::bindF<BindOnlyF>(a, k), C::join<JoinOnlyF>(Box<Box<int>>{k(3)}));
}

// The first operand is the outer loop, so its element stays put while the second operand runs
// through its elements. The order of the results is part of what is checked.
TEST(ApplyRows, VectorsCombineFirstOperandOuter) {
  const auto pairs = C::liftF2([](int x, char c) { return std::pair(x, c); }, V{1, 2}, std::vector<char>{'x', 'y'});
  const std::vector<std::pair<int, char>> want{{1, 'x'}, {1, 'y'}, {2, 'x'}, {2, 'y'}};
  EXPECT_EQ(pairs, want);
  EXPECT_TRUE(C::liftF2([](int x, int y) { return x + y; }, V{1, 2}, V{}).empty());
  // The first vector's values are dropped but its length still counts: {7, 8} appears once for
  // each of its two elements.
  EXPECT_EQ(C::apRightF(V{1, 2}, V{7, 8}), (V{7, 8, 7, 8}));
  // Here the second vector supplies the count, so each element of the first is repeated twice in
  // place.
  EXPECT_EQ(C::apLeftF(V{1, 2}, V{7, 8}), (V{1, 1, 2, 2}));
  // An empty first vector never looks at the second.
  EXPECT_TRUE(C::apRightF(V{}, failing<V>()).empty());
  EXPECT_EQ(C::join(std::vector<V>{{1}, {}, {2, 3}}), (V{1, 2, 3}));
}

TEST(ApplyRows, NonEmptyThenNeverForcesTheFirstElements) {
  using N = Kern::NonEmpty<Lazy<int>>;
  // Both elements raise when forced, so only the length of two may be used.
  const N xs{failing<int>(), {failing<int>()}};
  const Kern::NonEmpty<int> ys{1, {2}};
  EXPECT_EQ(C::apRightF(xs, ys), (Kern::NonEmpty<int>{1, {2, 1, 2}}));
  const Kern::NonEmpty<int> as{1, {2}};
  // Three elements on the right repeat each left element three times. The first copy becomes the
  // head and the other five form the tail.
  EXPECT_EQ(C::apLeftF(as, Kern::NonEmpty<char>{'a', {'b', 'c'}}), (Kern::NonEmpty<int>{1, {1, 1, 2, 2, 2}}));
  EXPECT_EQ(C::liftF2([](int a, int b) { return a * 10 + b; }, as, Kern::NonEmpty<int>{3, {4}}),
            (Kern::NonEmpty<int>{13, {14, 23, 24}}));
  Kern::NonEmpty<Kern::NonEmpty<int>> nested{as, {}};
  nested.tail.push_back(Kern::NonEmpty<int>{3, {}});
  // The head of the first inner list becomes the head of the result, followed by its tail and then
  // the later lists, giving 1, 2, 3.
  EXPECT_EQ(C::join(nested), (Kern::NonEmpty<int>{1, {2, 3}}));
}

TEST(ApplyRows, EitherStopsAtTheFirstLeft) {
  using E = Kern::Either<std::string, int>;
  using EF = Kern::Either<std::string, std::function<int(int)>>;
  const EF e1 = EF::left("e1");
  // The left is carried over to a result of another type, Either of int in place of Either of a
  // function, without forcing the second operand.
  EXPECT_EQ(C::apF(e1, failing<E>()), E::left("e1"));
  EXPECT_EQ(C::apF(EF::right([](int x) { return x + 1; }), E::left("e2")), E::left("e2"));
  EXPECT_EQ(C::apF(EF::right([](int x) { return x + 1; }), E::right(1)), E::right(2));
  EXPECT_EQ(C::apRightF(E::left("a"), failing<E>()), E::left("a"));
  EXPECT_EQ(C::apRightF(E::right(1), E::right(2)), E::right(2));
  // The second value is dropped by this operation, yet the operand is still examined, because its
  // left has to stop the whole.
  EXPECT_EQ(C::apLeftF(E::right(1), E::left("b")), E::left("b"));
  // The continuation throws if it is called, so a returned left shows that it was skipped.
  EXPECT_EQ(C::bindF(E::left("c"), [](int) -> E { throw Kern::ErrorCall("called"); }), E::left("c"));
  EXPECT_EQ(C::join(Kern::Either<std::string, E>::right(E::right(5))), E::right(5));
}

TEST(ApplyRows, MaybeLooksAtTheSecondOnlyAfterAPresentFirst) {
  using M = std::optional<int>;
  // Without a first value there is nothing to combine, so the failing second operand stays
  // unforced.
  EXPECT_EQ(C::liftF2([](int a, int b) { return a + b; }, M(), failing<M>()), M());
  EXPECT_EQ(C::liftF2([](int a, int b) { return a + b; }, M(1), M(2)), M(3));
  EXPECT_EQ(C::join(std::optional<M>(M(4))), M(4));
  EXPECT_EQ(C::join(std::optional<M>()), M());
}

TEST(ApplyRows, PairsJoinTheirFirstComponents) {
  using P = std::pair<std::string, int>;
  const std::pair<std::string, std::function<int(int)>> g{"w1", [](int a) { return a * 2; }};
  // The strings are joined in operand order, "w1" before "w2", while the function turns 5 into 10.
  EXPECT_EQ(C::apF(g, P{"w2", 5}), (P{"w1w2", 10}));
  // The continuation gets 1 and returns ("b", 2). Its string goes after the first one's, giving
  // "ab".
  EXPECT_EQ(C::bindF(P{"a", 1}, [](int x) { return P{"b", x + 1}; }), (P{"ab", 2}));
  EXPECT_EQ(C::join(std::pair<std::string, P>{"x", {"y", 3}}), (P{"xy", 3}));
}

TEST(ApplyRows, FunctionsShareTheirArgument) {
  const std::function<int(int)> dbl = [](int x) { return 2 * x; };
  const std::function<int(int)> inc = [](int x) { return x + 1; };
  // Both functions receive 5: doubling gives 10 and adding one gives 6, so the result is 10 * 100
  // + 6.
  EXPECT_EQ(C::liftF2([](int a, int b) { return a * 100 + b; }, dbl, inc)(5), 1006);
  auto k = [](int a) { return std::function<int(int)>([a](int x) { return a - x; }); };
  // The argument is used twice: dbl(5) is 10, which picks the function 10 - x, and that is applied
  // to 5 again.
  EXPECT_EQ(C::bindF(dbl, k)(5), 5);
}

TEST(ApplyRows, IOActionsRunInOrder) {
  std::string log;
  auto a = [&log] { log += "a"; return 1; };
  auto b = [&log] { log += "b"; return 2; };
  using IO = Kern::Layers::IO;
  EXPECT_EQ(C::liftF2<IO>([](int x, int y) { return x * 10 + y; }, a, b)(), 12);
  // b's result is discarded but b still runs, which is why each of the three operations adds "ab"
  // to the log.
  EXPECT_EQ(C::apLeftF<IO>(a, b)(), 1);
  EXPECT_EQ(C::apRightF<IO>(a, b)(), 2);
  EXPECT_EQ(log, "ababab");
  auto bound = C::bindF<IO>(a, [&log](int x) { return [&log, x] { log += "k"; return x + 5; }; });
  // Building bound ran nothing, so clearing here removes just the earlier entries. The effects
  // come when it is called.
  log.clear();
  EXPECT_EQ(bound(), 6);
  EXPECT_EQ(log, "ak");
  // Returns the action b without running it. Join first runs outer and then the action it
  // returned, hence "ob".
  auto outer = [&log, b] { log += "o"; return b; };
  log.clear();
  EXPECT_EQ(C::join<IO>(outer)(), 2);
  EXPECT_EQ(log, "ob");
}

TEST(ApplyRows, WrappersAndConstants) {
  // Identity's <. never looks at the second operand.
  EXPECT_EQ(C::apLeftF(Kern::Identity<int>{1}, failing<Kern::Identity<int>>()), Kern::Identity<int>{1});
  EXPECT_EQ(C::bindF(Kern::Identity<int>{2}, [](int x) { return Kern::Identity<int>{x * 3}; }), Kern::Identity<int>{6});
  // Complex: the real part of k re, the imaginary part of k im.
  auto k = [](int x) { return Kern::Complex<int>{x * 10, x * 100}; };
  // k(1) is (10, 100) and k(2) is (20, 200). The real part is taken from the first and the
  // imaginary part from the second.
  EXPECT_EQ(C::bindF(Kern::Complex<int>{1, 2}, k), (Kern::Complex<int>{10, 200}));
  EXPECT_EQ(C::liftF2([](int a, int b) { return a - b; }, Kern::Complex<int>{5, 6}, Kern::Complex<int>{1, 2}),
            (Kern::Complex<int>{4, 4}));
  // Const joins the constants; Proxy looks at nothing.
  using K = Kern::Const<std::string, int>;
  // There is no function or value inside to apply, so just the strings are joined, in operand
  // order.
  EXPECT_EQ(C::apF(Kern::Const<std::string, std::function<int(int)>>{"x"}, K{"y"}).value, "xy");
  EXPECT_EQ(C::apRightF(K{"a"}, K{"b"}).value, "ab");
  EXPECT_EQ(C::apF(failing<Kern::Proxy<std::function<int(int)>>>(), failing<Kern::Proxy<int>>()), Kern::Proxy<int>{});
  // The lifted function combines the held values, so 1 and 2 give the sum 3 and not their minimum.
  EXPECT_EQ(C::liftF2([](int a, int b) { return a + b; }, Kern::Min<int>{1}, Kern::Min<int>{2}).value, 3);
  EXPECT_EQ(C::join(Kern::Tagged<char, Kern::Tagged<char, int>>{{9}}).value, 9);
  // Down combines the values it holds; only its order is turned round.
  using D = Kern::Down<int>;
  // The operands keep their places, 1 * 10 + 2, although the comparison of Down values is
  // reversed.
  EXPECT_EQ(C::liftF2([](int a, int b) { return a * 10 + b; }, D{1}, D{2}), D{12});
  EXPECT_EQ(C::apLeftF(D{1}, failing<D>()), D{1});
  EXPECT_EQ(C::bindF(D{4}, [](int x) { return D{x + 1}; }), D{5});
  EXPECT_TRUE(D{2} < D{1});
}

// A MaybeApply holds either an effect on its left or a plain value on its right. Two plain values
// stay plain, and mixing one with an effect keeps the effect's shape.
TEST(MaybeApply, PureSidesNeverTouchTheEffect) {
  using F = Kern::VectorF;
  using MA = C::MaybeApply<F, int>;
  using MF = C::MaybeApply<F, std::function<int(int)>>;
  const MF g = C::pureMaybeApply<F>(std::function<int(int)>([](int x) { return x + 1; }));
  const MA a = C::pureMaybeApply<F>(1);
  EXPECT_EQ(C::apF(g, a).value.fromRight(), 2);
  const MA fa = C::effect<F, int>(V{1, 2});
  // Right _ .> m is m; Left fa .> Right b keeps fa's shape.
  EXPECT_EQ(C::apRightF(a, fa), fa);
  // The effect has two elements, so the plain 7 replaces each of them and the result stays an
  // effect.
  EXPECT_EQ(C::apRightF(fa, C::pureMaybeApply<F>(7)).value.fromLeft(), (V{7, 7}));
  EXPECT_EQ(C::apLeftF(fa, a), fa);
  EXPECT_EQ(C::apLeftF(C::pureMaybeApply<F>(5), fa).value.fromLeft(), (V{5, 5}));
  EXPECT_EQ(C::apF(C::effect<F, std::function<int(int)>>({[](int x) { return -x; }}), fa).value.fromLeft(), (V{-1, -2}));
  // <.*> and <*.> with a pure side map instead of combining.
  const std::vector<std::function<int(int)>> fs{[](int x) { return x * 2; }, [](int x) { return x * 3; }};
  // The plain 5 is given to each function in turn, so 5 * 2 and 5 * 3 make the result.
  EXPECT_EQ(C::apMaybeApply(fs, C::pureMaybeApply<F>(5)), (V{10, 15}));
  EXPECT_EQ(C::maybeApplyAp(g, V{1, 2}), (V{2, 3}));
  // With an effect on both sides the vectors are fully combined, functions outer: 1 and 2 doubled,
  // then 1 and 2 tripled.
  EXPECT_EQ(C::apMaybeApply(fs, fa), (V{2, 4, 3, 6}));
}

// A vector of effects can be combined without a unit only if it has an element. The empty input
// therefore comes back as a plain empty list on the right side.
TEST(MaybeApply, TraverseWithoutAUnit) {
  auto twice = [](int x) { return V{x, x * 10}; };
  const auto empty = C::traverse1Maybe<Kern::VectorF>(twice, V{});
  // An assertion that stops the test is needed here, since the next line reads the right side.
  ASSERT_TRUE(empty.value.isRight());
  EXPECT_TRUE(empty.value.fromRight().empty());
  const auto full = C::traverse1Maybe<Kern::VectorF>(twice, V{1, 2});
  ASSERT_TRUE(full.value.isLeft());
  // twice(1) offers {1, 10} and twice(2) offers {2, 20}. Each choice for the first element is
  // paired with both for the second, the first varying slowest.
  EXPECT_EQ(full.value.fromLeft(), (std::vector<V>{{1, 2}, {1, 20}, {10, 2}, {10, 20}}));
}

TEST(WrappedApplicative, UsesTheApplicativesOwnOperations) {
  const auto w = C::wrapApplicative<Kern::MaybeF, int>(3);
  const auto h = C::wrapApplicative<Kern::MaybeF, std::function<int(int)>>([](int x) { return x * x; });
  // The wrapped optionals are combined by their own apply, so 3 * 3 is present.
  EXPECT_EQ(C::apF(h, w).value, std::optional<int>(9));
  EXPECT_EQ(C::apRightF(C::wrapApplicative<Kern::MaybeF, int>(std::nullopt), w).value, std::nullopt);
}

TEST(ApplyFunctions, SmallModules) {
  namespace A = Data::Functor::Apply;
  namespace B = Data::Functor::Bind;
  const std::vector<std::function<int(int)>> fs{[](int x) { return x + 1; }, [](int x) { return x * 2; }};
  // The values come first and so form the outer loop: 10 gives 11 and 20, then 20 gives 21 and 40.
  // Functions first would give 11, 21, 20, 40.
  EXPECT_EQ(A::apFlippedF(V{10, 20}, fs), (V{11, 20, 21, 40}));
  EXPECT_EQ(A::liftF3([](int a, int b, int c) { return a * 100 + b * 10 + c; }, V{1}, V{2, 3}, V{4}), (V{124, 134}));
  auto half = [](int x) { return x % 2 ? std::optional<int>() : std::optional<int>(x / 2); };
  // The steps run in sequence: 8 is halved to 4 and then to 2.
  EXPECT_EQ(B::kleisliF(half, half)(8), std::optional<int>(2));
  // 6 is halved to 3, which is odd, so the second step has no result and neither has the whole.
  EXPECT_EQ(B::kleisliBackF(half, half)(6), std::nullopt);
  EXPECT_EQ(B::bindFlippedF(half, std::optional<int>(4)), std::optional<int>(2));
  EXPECT_EQ(C::apDefault(std::optional<std::function<int(int)>>([](int x) { return -x; }), std::optional<int>(3)),
            std::optional<int>(-3));
  EXPECT_EQ(C::returning(V{1, 2}, [](int x) { return x + 1; }), (V{2, 3}));
}

TEST(ApplyTables, SlotsInOrder) {
  constexpr auto t = C::applyTable<Kern::MaybeF>();
  EXPECT_EQ(t.functor.fmap([](int x) { return x + 1; }, std::optional<int>(1)), std::optional<int>(2));
  EXPECT_EQ(t.liftF2([](int a, int b) { return a * b; }, std::optional<int>(3), std::optional<int>(4)),
            std::optional<int>(12));
  EXPECT_EQ(t.apRight(std::optional<int>(1), std::optional<int>(2)), std::optional<int>(2));
  // A table built slot by slot, as another library does.
  const auto own = C::makeApplyTable<Kern::VectorF>(Kern::FunctorTable<Kern::VectorF>{}, C::slots::Ap<Kern::VectorF>{},
                                                      C::slots::ApRight<Kern::VectorF>{}, C::slots::ApLeft<Kern::VectorF>{},
                                                      [](auto f, const V& a, const V& b) {
                                                        return C::Apply<Kern::VectorF>::liftF2(f, b, a);
                                                      });
  // The custom slot swaps its vectors, so x runs over {2, 3} and y is 1. Getting 21 and 31 shows
  // that the table calls the slot it was given.
  EXPECT_EQ(own.liftF2([](int x, int y) { return x * 10 + y; }, V{1}, V{2, 3}), (V{21, 31}));
  constexpr auto b = C::bindTable<Kern::MaybeF>();
  EXPECT_EQ(b.join(std::optional<std::optional<int>>(std::optional<int>(1))), std::optional<int>(1));
}

// The inputs differ in length and order of effects, so these equalities would notice a change in
// the sequence of results as well as in the values.
TEST(ApplyLaws, AssociativityAndBindAgainstJoin) {
  // (u <.> v) <.> w == u <.> (v <.> w) after composing, checked on vectors and
  // optional values; m >>- k == join (fmap k m).
  const std::vector<std::function<int(int)>> u{[](int x) { return x + 1; }, [](int x) { return x * 3; }};
  const std::vector<std::function<int(int)>> v{[](int x) { return x - 2; }, [](int x) { return x * x; }};
  const V w{1, 2, 5};
  // Composition is curried so that mapping it over u gives functions waiting for an element of v,
  // which the inner apply then supplies.
  auto compose = [](const std::function<int(int)>& f) {
    return [f](const std::function<int(int)>& g) { return std::function<int(int)>([f, g](int x) { return f(g(x)); }); };
  };
  const auto left = C::apF(C::apF(Kern::fmap(compose, u), v), w);
  const auto right = C::apF(u, C::apF(v, w));
  EXPECT_EQ(left, right);
  // Gives x % 3 copies of x, so results differ in length: 3 gives none, 4 gives one and 5 gives
  // two. That exercises both the skipping and the joining of inner vectors.
  auto k = [](int x) { return V(static_cast<std::size_t>(x % 3), x); };
  for (const V& m : {V{}, V{1}, V{3, 4, 5}, V{2, 2}})
    EXPECT_EQ(C::bindF(m, k), C::join(Kern::fmap(k, m)));
  // A present 0 is turned into an absent result, which covers a failure coming from the
  // continuation besides the one already in the input.
  auto km = [](int x) { return x > 0 ? std::optional<int>(x - 1) : std::nullopt; };
  for (const auto& m : {std::optional<int>(), std::optional<int>(0), std::optional<int>(3)})
    EXPECT_EQ(C::bindF(m, km), C::join(Kern::fmap(km, m)));
}

}  // namespace

// Semigroupoid, Groupoid and Ob: composition order, what each row leaves
// unread (failing Kern::Lazy cells), Categorical's identities and the
// deferred composition of embedded arrows.
#include <Data/Groupoid.hpp>
#include <Data/Isomorphism.hpp>
#include <Data/Semigroupoid.hpp>
#include <Data/Semigroupoid/Categorical.hpp>
#include <Data/Semigroupoid/Dual.hpp>
#include <Data/Semigroupoid/Ob.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KernTest.hpp"

struct Meters {
  int value;
};
template <>
inline constexpr bool Kern::Coercible<Meters, int> = true;

namespace {

namespace S = Data::Semigroupoid;
using Fn = std::function<int(int)>;
using Kern::Lazy;

template <class T>
Lazy<T> failing(const char* what = "forced") {
  return Lazy<T>::failing(Kern::ErrorCall(what));
}

TEST(SemigroupoidRows, CompositionOrder) {
  const Fn inc = [](int x) { return x + 1; }, dbl = [](int x) { return x * 2; };
  EXPECT_EQ(S::o<Kern::FunctionArrow>(inc, dbl)(5), 11);
  // Pairs: g's first component, f's second; the other two never read.
  const auto p = S::o<Kern::Pair2F>(std::pair(failing<int>(), 'c'), std::pair('a', failing<int>()));
  EXPECT_EQ(p.first, 'a');
  EXPECT_EQ(p.second, 'c');
  // Kleisli: g's effects before f's.
  using K = Kern::Kleisli<Kern::VectorF, int, int>;
  const K plus{[](int x) { return std::vector<int>{x + 10, x + 20}; }};
  EXPECT_EQ(S::o<Kern::KleisliF<Kern::VectorF>>(plus, K{[](int x) { return std::vector<int>{x, -x}; }})(1),
            (std::vector<int>{11, 21, 9, 19}));
  // Op: f's function first, then g's.
  const Kern::Op<std::string, int> g{[](int x) { return std::to_string(x); }};
  const Kern::Op<int, int> f{[](int x) { return x * 3; }};
  EXPECT_EQ(S::o<S::Op2F>(f, g)(4), "12");
  // Const never reads f; Tagged never reads g.
  using C = Kern::Const<std::string, int>;
  EXPECT_EQ(S::o<Kern::Const2F>(failing<C>(), C{"g"}).value, "g");
  using T = Kern::Tagged<int, std::string>;
  EXPECT_EQ(S::o<Kern::Tagged2F>(T{"f"}, failing<T>()).value, "f");
  // Semi is <>, f's value on the left; its Category has mempty and mappend.
  using Sm = S::Semi<std::string, int, int>;
  EXPECT_EQ(S::o<S::SemiF<std::string>>(Sm{"f"}, Sm{"g"}).value, "fg");
  EXPECT_EQ((Kern::Category<S::SemiF<std::string>>::id<int>().value), "");
  // Co-Kleisli: f of g extended.
  using W = Control::Comonad::Cokleisli<Kern::NonEmptyF, int, int>;
  const W sum{[](const Kern::NonEmpty<int>& w) {
    int s = 0;
    for (int x : w) s += x;
    return s;
  }};
  EXPECT_EQ(S::o<Control::Comonad::CokleisliF<Kern::NonEmptyF>>(sum, sum)(Kern::NonEmpty<int>{1, {2, 3}}), 6 + 5 + 3);
}

TEST(SemigroupoidRows, WitnessesReportTheirOperandsInOrder) {
  using E = Data::Type::Equality::Refl<int, int>;
  using H = Data::Type::Equality::HRefl<int, int>;
  EXPECT_EQ(KernTest::errorText([] { (void)S::o<S::TypeEqF>(failing<E>("f"), failing<E>("g")); }), "g");
  EXPECT_EQ(KernTest::errorText([] { (void)S::o<S::HTypeEqF>(failing<H>("f"), failing<H>("g")); }), "f");
  EXPECT_EQ(S::o<S::TypeEqF>(E{}, E{}), E{});
  EXPECT_EQ(Data::Groupoid::inv<S::TypeEqF>(E{}), E{});
  // Coercion: trans looks at g first; evidence chained and turned round
  // needs no declaration of its own.
  using Co = Data::Type::Coercion::Coercion<int, int>;
  EXPECT_EQ(KernTest::errorText([] { (void)S::o<S::CoercionF>(failing<Co>("f"), failing<Co>("g")); }), "g");
  const Data::Type::Coercion::Coercion<Meters, int> m;
  const Data::Type::Coercion::Coercion<int, int> i;
  const Data::Type::Coercion::Coercion<Meters, int> mi = S::o<S::CoercionF>(i, m);
  const Data::Type::Coercion::Coercion<int, Meters> back = Data::Groupoid::inv<S::CoercionF>(mi);
  EXPECT_EQ(Kern::showUtf8(back), "Coercion");
  static_assert(!std::is_default_constructible_v<Data::Type::Coercion::Coercion<int, long>>);
  static_assert(std::is_default_constructible_v<Data::Type::Coercion::Coercion<int, Meters>>);
}

TEST(Groupoids, IsoAndDual) {
  namespace I = Data::Isomorphism;
  using Iso = I::Iso<Kern::FunctionArrow, int, int>;
  const Iso add{[](int x) { return x + 3; }, [](int x) { return x - 3; }};
  const Iso mul{[](int x) { return x * 2; }, [](int x) { return x / 2; }};
  const auto both = S::o<I::IsoF<Kern::FunctionArrow>>(add, mul);
  EXPECT_EQ(both.embed(5), 13);
  EXPECT_EQ(both.project(13), 5);
  const auto back = Data::Groupoid::inv<I::IsoF<Kern::FunctionArrow>>(add);
  EXPECT_EQ(back.embed(10), 7);
  const auto again = Data::Groupoid::inv<I::IsoF<Kern::FunctionArrow>>(back);
  EXPECT_EQ(again.embed(10), 13);
  namespace D = Data::Semigroupoid::Dual;
  using Du = D::Dual<Kern::FunctionArrow, int, int>;
  const Du f{[](int x) { return x + 1; }}, g{[](int x) { return x * 10; }};
  // o (Dual f) (Dual g) = Dual (o g f): f runs first.
  EXPECT_EQ(S::o<D::DualF<Kern::FunctionArrow>>(f, g).value(2), 30);
}

TEST(Categorical, IdentitiesNeverReachTheSemigroupoid) {
  namespace C = Data::Semigroupoid::Categorical;
  using F = C::CategoricalF<Kern::FunctionArrow>;
  using Cat = C::Categorical<Kern::FunctionArrow, int, int>;
  const Cat id = C::Id<Kern::FunctionArrow, int>();
  EXPECT_TRUE(S::o<F>(id, id).isId());
  const Cat x = C::Embed<Kern::FunctionArrow, int, int>(Lazy<Fn>(Fn([](int v) { return v + 1; })));
  const Cat ix = S::o<F>(id, x), xi = S::o<F>(x, id);
  EXPECT_TRUE(Kern::ptrEq(*ix.embedded, *x.embedded));
  EXPECT_TRUE(Kern::ptrEq(*xi.embedded, *x.embedded));
  // Two embedded arrows are composed only when the result's arrow is used.
  const Cat bad = C::Embed<Kern::FunctionArrow, int, int>(failing<Fn>());
  const Cat both = S::o<F>(bad, x);
  EXPECT_FALSE(both.isId());
  EXPECT_EQ(KernTest::errorText([&] { (void)**both.embedded; }), "forced");
  EXPECT_EQ((**S::o<F>(x, x).embedded)(1), 3);
  int used = 0;
  EXPECT_EQ(C::runCategorical([] { return 0; }, [&](const Lazy<Fn>&) { return ++used; }, id), 0);
  EXPECT_EQ(used, 0);
  EXPECT_EQ(C::runCategorical([]() -> int { throw Kern::ErrorCall("r used"); }, [&](const Lazy<Fn>& f) { return (*f)(4); }, x), 5);
}

TEST(Ob, Identities) {
  namespace O = Data::Semigroupoid::Ob;
  // The tables as values, the semigroupoid slot first.
  const auto ob = O::obTable<Kern::FunctionArrow, int>();
  EXPECT_EQ(ob.semigroupoid(Fn([](int x) { return x + 1; }), ob.semiid())(1), 2);
  using Co = Data::Type::Coercion::Coercion<int, int>;
  const auto g = Data::Groupoid::groupoidTable<S::CoercionF>();
  EXPECT_EQ(g.semigroupoid(g.inv(Co{}), Co{}), Co{});
  EXPECT_EQ((O::semiid<Kern::FunctionArrow, int>())(7), 7);
  EXPECT_EQ((O::semiid<Kern::KleisliF<Kern::MaybeF>, int>())(7), std::optional<int>(7));
  EXPECT_EQ((O::semiid<Control::Comonad::CokleisliF<Kern::NonEmptyF>, int>())(Kern::NonEmpty<int>{3, {4}}), 3);
}

}  // namespace

// Apply and Bind of kern's transformers and compositions as values: whose
// effects come first, what Lift does without the base, that Constant never
// makes a value, what the wrappers leave for the base to force, and that
// the monoid Alt wrapper uses each of its base's own operations.
#include <Data/Functor/Bind/Transformers.hpp>
#include <Data/Semigroup/Traversable/Class.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "KernTest.hpp"

// A box that records which of its own operations built it.
template <class A>
struct Marked {
  A value;
  // The mark names an operation, so a result shows which path through the instance produced it.
  std::string via;
};
struct MarkedF {
  template <class A>
  using apply = Marked<A>;
};
// MarkedF maps an element type to Marked; this is the way back, from a Marked value's type to its
// tag and element type.
template <class A>
struct Kern::TyCon<Marked<A>> {
  using type = MarkedF;
  using arg = A;
};
template <>
struct Kern::Functor<MarkedF> : Kern::FunctorBase<Kern::Functor<MarkedF>> {
  template <class Fn, class X>
  static auto fmap(Fn f, const X& x) {
    return Marked<decltype(f(x.value))>{f(x.value), "fmap"};
  }
};
template <>
struct Data::Functor::Bind::Class::Apply<MarkedF>
    : Data::Functor::Bind::Class::ApplyBase<Data::Functor::Bind::Class::Apply<MarkedF>, MarkedF> {
  // Declares that both ap and liftF2 are written out below.
  static constexpr Gives gives = Gives::both;
  template <class FF, class FA>
  static auto ap(const FF& ff, const FA& fa) {
    // The right operand may arrive deferred, so it goes through forced before its value is read;
    // the left one is read directly.
    const auto& a = forced(fa);
    // The operands' own marks are dropped, so the result carries just the mark of this operation.
    return Marked<decltype(ff.value(a.value))>{ff.value(a.value), "ap"};
  }
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    return Marked<decltype(f(fa.value, forced(fb).value))>{f(fa.value, forced(fb).value), "liftF2"};
  }
  template <class FA, class FB>
  static auto apRight(const FA&, const FB& fb) {
    return Marked<decltype(forced(fb).value)>{forced(fb).value, "apRight"};
  }
  // The right operand is never touched here, so a deferred one stays unforced.
  template <class FA, class FB>
  static auto apLeft(const FA& fa, const FB&) {
    return Marked<decltype(fa.value)>{fa.value, "apLeft"};
  }
};
template <>
struct Data::Functor::Bind::Class::Bind<MarkedF>
    : Data::Functor::Bind::Class::BindBase<Data::Functor::Bind::Class::Bind<MarkedF>, MarkedF> {
  // Only bind is written here; join comes from BindBase and runs through this bind, as the "inner
  // after bind" check below shows.
  static constexpr BindGives bindGives = BindGives::bind;
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    auto r = k(m.value);
    // Appending keeps the mark set by k, so a result shows both k's own mark and that bind ran.
    r.via += " after bind";
    return r;
  }
};

namespace {

namespace C = Data::Functor::Bind::Class;
using Kern::Lazy;
using Fn = std::function<int(int)>;
using Log = Kern::PairF<std::string>;  // effects: appending to a log
using V = std::vector<int>;

Fn plus(int n) {
  return [n](int x) { return x + n; };
}

TEST(Transformers, BackwardsRunsTheRightEffectFirstReverseDoesNot) {
  const std::pair<std::string, Fn> f{"a", plus(1)};
  const std::pair<std::string, int> x{"b", 10};
  // The value is 10 + 1 either way; the log alone tells the order apart, "ba" here and "ab" for
  // Reverse.
  const auto back = C::apF(Kern::Backwards<Log, Fn>{f}, Kern::Backwards<Log, int>{x}).forwards;
  EXPECT_EQ(back, (std::pair<std::string, int>("ba", 11)));
  const auto rev = C::apF(Kern::Reverse<Log, Fn>{f}, Kern::Reverse<Log, int>{x}).getReverse;
  EXPECT_EQ(rev, (std::pair<std::string, int>("ab", 11)));
}

TEST(Transformers, LiftCombinesPureValuesWithoutTheBase) {
  using LF = Kern::Lift<Kern::VectorF, Fn>;
  using LI = Kern::Lift<Kern::VectorF, int>;
  const auto pureF = LF::pure(plus(1));
  const auto otherF = LF::other({plus(1), plus(2)});
  // Two pure operands stay pure; as soon as one side is other, the result is other.
  EXPECT_EQ(C::apF(pureF, LI::pure(5)), LI::pure(6));
  EXPECT_EQ(C::apF(pureF, LI::other({1, 2})), LI::other({2, 3}));
  EXPECT_EQ(C::apF(otherF, LI::pure(5)), LI::other({6, 7}));
  // Functions are the outer loop: 10 + 1, 20 + 1, then 10 + 2, 20 + 2.
  EXPECT_EQ(C::apF(otherF, LI::other({10, 20})), LI::other({11, 21, 12, 22}));
  EXPECT_EQ(C::apRightF(LI::pure(1), LI::pure(2)), LI::pure(2));
  // The right values are dropped but their number counts, so 7 appears three times.
  EXPECT_EQ(C::apLeftF(LI::pure(7), LI::other({1, 2, 3})), LI::other({7, 7, 7}));
  EXPECT_EQ(C::liftF2([](int a, int b) { return a * b; }, LI::other({2, 3}), LI::pure(10)), LI::other({20, 30}));
}

TEST(Transformers, ConstantOnlyAppends) {
  using K = Kern::Constant<std::string, int>;
  // Throws if it is ever called, which proves that no int is made.
  auto never = [](int, int) -> int { throw std::logic_error("called"); };
  EXPECT_EQ(C::liftF2(never, K{"a"}, K{"b"}).getConst(), "ab");
  // Dropping the left value does not drop its text: "a" is still appended first.
  EXPECT_EQ(C::apRightF(K{"a"}, K{"b"}).getConst(), "ab");
  EXPECT_EQ(C::apLeftF(K{"a"}, K{"b"}).getConst(), "ab");
}

TEST(Transformers, ReaderTSharesTheEnvironmentAndDefersTheRight) {
  using RF = Kern::ReaderT<int, Kern::MaybeF, Fn>;
  using RI = Kern::ReaderT<int, Kern::MaybeF, int>;
  const RF f{[](int r) { return std::optional<Fn>(plus(r)); }};
  const RI x{[](int r) { return std::optional<int>(r * 10); }};
  // Both sides receive the same 2, giving plus(2) applied to 20.
  EXPECT_EQ(C::apF(f, x).runReaderT(2), std::optional<int>(22));
  const RF none{[](int) { return std::optional<Fn>(); }};
  const RI exploding{[](int) -> std::optional<int> { throw std::logic_error("ran"); }};
  // An absent function ends the run before the right reader is started, so its exception never
  // appears.
  EXPECT_EQ(C::apF(none, exploding).runReaderT(1), std::optional<int>());
  using RR = Kern::ReaderT<int, Kern::MaybeF, RI>;
  const RR mm{[](int r) { return std::optional<RI>(RI{[r](int e) { return std::optional<int>(r * 100 + e); }}); }};
  // The outer reader and the one it returns both get 3: 3 * 100 + 3.
  EXPECT_EQ(C::join(mm).runReaderT(3), std::optional<int>(303));
}

TEST(Transformers, IdentityTLeavesTheDeferredOperandToTheBase) {
  using IF = Kern::IdentityT<Kern::MaybeF, Fn>;
  using II = Kern::IdentityT<Kern::MaybeF, int>;
  const auto failing = Lazy<II>::failing(Kern::ErrorCall("forced"));
  // With no function present the operand is never needed, so its error stays unraised.
  EXPECT_EQ(C::apF(IF{std::nullopt}, failing).runIdentityT, std::optional<int>());
  EXPECT_EQ(C::apF(IF{plus(1)}, Lazy<II>(II{4})).runIdentityT, std::optional<int>(5));
  EXPECT_EQ(C::bindF(II{4}, [](int x) { return II{x * 2}; }).runIdentityT, std::optional<int>(8));
}

TEST(Transformers, ComposeAndProduct) {
  using CF = Kern::Compose<Kern::VectorF, Kern::MaybeF, Fn>;
  using CI = Kern::Compose<Kern::VectorF, Kern::MaybeF, int>;
  using O = std::optional<int>;
  const CF fs{{plus(1), std::nullopt}};
  const CI xs{{O(10), O(20)}};
  // Each outer function meets each outer value, and the absent function yields two absent results
  // rather than shortening the vector.
  EXPECT_EQ(C::apF(fs, xs).getCompose, (std::vector<O>{O(11), O(21), O(), O()}));
  EXPECT_EQ(C::apRightF(fs, xs).getCompose, (std::vector<O>{O(10), O(20), O(), O()}));

  using PF = Kern::Product<Kern::MaybeF, Kern::VectorF, Fn>;
  using PI = Kern::Product<Kern::MaybeF, Kern::VectorF, int>;
  // The two halves are combined separately, each by its own base.
  const auto p = C::apF(PF{plus(1), {plus(1), plus(2)}}, PI{O(5), {10}});
  EXPECT_EQ(p, (PI{O(6), {11, 12}}));
  // Each half binds on its own and keeps its matching half of the returned product. V(n, x) in
  // parentheses makes n copies of x, so 1 and 2 give {1} and {2, 2}; braces would list the two
  // numbers instead.
  const auto bound = C::bindF(PI{O(1), {1, 2}}, [](int x) { return PI{O(x + 1), V(static_cast<std::size_t>(x), x)}; });
  EXPECT_EQ(bound, (PI{O(2), {1, 2, 2}}));
}

TEST(Transformers, AltMonoidTakesEachOperationFromItsBase) {
  using AF = Kern::AltMonoid<MarkedF, Fn>;
  using AI = Kern::AltMonoid<MarkedF, int>;
  // The operands start without a mark, so a mark on a result must come from the operation under
  // test.
  const AF f{{plus(1), ""}};
  const AI x{{4, ""}};
  const AI y{{7, ""}};
  // A default built over the base's <.> would report "ap" for every one.
  EXPECT_EQ(C::apF(f, x).getAlt.via, "ap");
  EXPECT_EQ(C::apRightF(x, y).getAlt.via, "apRight");
  EXPECT_EQ(C::apLeftF(x, y).getAlt.via, "apLeft");
  const auto sum = C::liftF2([](int a, int b) { return a + b; }, x, y).getAlt;
  EXPECT_EQ(sum.value, 11);
  EXPECT_EQ(sum.via, "liftF2");
  // The continuation's own "k" survives with bind's suffix, so the base's bind was used.
  EXPECT_EQ(C::bindF(x, [](int a) { return AI{{a * 3, "k"}}; }).getAlt.via, "k after bind");
  // join hands the inner value through bind, hence the inner mark followed by the suffix.
  EXPECT_EQ(C::join(Kern::AltMonoid<MarkedF, AI>{{AI{{2, "inner"}}, ""}}).getAlt.via, "inner after bind");

  // The second operand reaches the base deferred.
  using E = Kern::Either<std::string, int>;
  using AE = Kern::AltMonoid<Kern::EitherF<std::string>, int>;
  const auto failing = Lazy<AE>::failing(Kern::ErrorCall("forced"));
  // A left value on the left decides the result, so the failing right operand is never forced.
  EXPECT_EQ(C::apRightF(AE{E::left("e")}, failing).getAlt, E::left("e"));
  EXPECT_EQ(C::liftF2([](int a, int b) { return a + b; }, AE{E::left("e")}, failing).getAlt, E::left("e"));
  using AV = Kern::AltMonoid<Kern::VectorF, int>;
  // The left vector is the outer loop: 1 with 3 and 4, then 2 with 3 and 4.
  EXPECT_EQ(C::liftF2([](int a, int b) { return a * 10 + b; }, AV{{1, 2}}, AV{{3, 4}}).getAlt, (V{13, 14, 23, 24}));
  EXPECT_EQ(C::bindF(AV{{1, 2}}, [](int a) { return AV{V(static_cast<std::size_t>(a), a)}; }).getAlt, (V{1, 2, 2}));
}

}  // namespace

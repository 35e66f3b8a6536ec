// The interfaces without units: Apply (an applicative without pure), Bind (a
// monad without return) and Biapply (a biapplicative without bipure), as
// traits on kern's type-constructor tags (Kern/TyCon.hpp).
//
//   Apply<F>    the Functor of F (Kern::Functor<F>), then
//               ap(ff, fa)            <.>: the functions of ff applied to the values of fa
//               apRight(fa, fb)       .>: both effects, fb's values
//               apLeft(fa, fb)        <.: both effects, fa's values
//               liftF2(f, fa, fb)     both effects combined with f
//   Bind<M>     the Apply of M, then bind(m, k) (>>-) and join(mm)
//   Biapply<P>  the Bifunctor of P (Kern::Bifunctor<P>), then
//               biap(fs, xs) (<<.>>), biapRight (.>>), biapLeft (<<.)
//
// An instance writes ap or liftF2 (and says which in `gives`), bind or join
// (`bindGives`); ApplyBase, BindBase and BiapplyBase give the rest from the
// written slots. A second operand may be a Kern::Lazy of the structure: it is
// forced only where the row needs it (`Left e <.> y` never forces y).
//
// Front ends take the tag from the first structure argument, or from an
// explicit first template argument where nothing carries it (IO actions are
// plain callables): apF(ff, fa), apF<Kern::Layers::IO>(mf, mx). The tables in
// slot order (ApplyTable, BindTable, BiapplyTable) are values for code that
// builds or reads tables slot by slot; makeApplyTable takes the five slots in
// their order.
//
// Also here: MaybeApply (an Apply with the unit added), WrappedApplicative
// (any Kern::Applicative as an Apply), apDefault, returning, apMaybeApply
// (<.*>), maybeApplyAp (<*.>) and traverse1Maybe, and the rows for kern's
// types (Data/Functor/Bind/Rows.hpp, included here).
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Kern/Applicative.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/Either.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Data::Functor::Bind::Class {

template <class F>
struct Apply;
template <class M>
struct Bind;
template <class P>
struct Biapply;

// Which of two slots that default to each other an instance writes.
enum class Gives { ap, liftF2, both };
enum class BindGives { bind, join, both };

template <class F>
concept ApplyTag = requires {
  { Apply<F>::gives } -> std::convertible_to<Gives>;
};
template <class M>
concept BindTag = ApplyTag<M> && requires {
  { Bind<M>::bindGives } -> std::convertible_to<BindGives>;
};
template <class P>
concept BiapplyTag = requires {
  sizeof(Biapply<P>);
};

namespace detail {
using Kern::detail::ResultOf;

// The structure a value or a deferred value holds.
template <class X>
using Plain = Kern::Forced<std::remove_cvref_t<X>>;
// The tag: named by the caller, or that of the structure argument.
template <class F, class X>
struct TagOf {
  using type = F;
};
template <class X>
struct TagOf<void, X> {
  using type = Kern::TyConOf<Plain<X>>;
};
template <class F, class X>
using Tag = typename TagOf<F, X>::type;

template <class Self, class Dep>
inline constexpr Gives givesOf = Self::gives;
template <class Self, class Dep>
inline constexpr BindGives bindGivesOf = Self::bindGives;

struct ApplyTo {
  template <class G, class A>
  decltype(auto) operator()(G&& g, A&& a) const {
    return std::invoke(std::forward<G>(g), std::forward<A>(a));
  }
};
struct KeepSecond {
  template <class A, class B>
  std::remove_cvref_t<B> operator()(A&&, B&& b) const {
    return std::forward<B>(b);
  }
};
struct KeepFirst {
  template <class A, class B>
  std::remove_cvref_t<A> operator()(A&& a, B&&) const {
    return std::forward<A>(a);
  }
};
struct Id {
  template <class A>
  std::remove_cvref_t<A> operator()(A&& a) const {
    return std::forward<A>(a);
  }
};
// h(a) as a function waiting for h's second argument. One closure type per
// argument type, however the argument is passed, so a functor that stores
// the result as a std::function of its deduced type can build it.
template <class Fn>
struct Curry {
  Fn h;
  template <class A>
  auto operator()(const A& a) const {
    return [h = h, a](auto&& b) {
      return std::invoke(h, a, std::forward<decltype(b)>(b));
    };
  }
};
template <class Fn>
Curry<std::decay_t<Fn>> curry(Fn&& h) {
  return {std::forward<Fn>(h)};
}
// The function that ignores its argument and gives the identity.
struct ConstId {
  template <class A>
  Id operator()(const A&) const {
    return {};
  }
};
// The function that ignores its argument and gives a.
struct ConstOf {
  template <class A>
  auto operator()(const A& a) const {
    return [a](const auto&) { return a; };
  }
};
}  // namespace detail

// Forces a deferred structure; any other value as it is. A temporary gives
// its value, never a reference into itself.
template <class X>
[[nodiscard]] decltype(auto) forced(const X& x) {
  return Kern::whnf(x);
}
template <class X>
requires(!std::is_reference_v<X>) [[nodiscard]] detail::Plain<X> forced(X&& x) {
  return Kern::whnf(std::move(x));
}

// ---- defaults --------------------------------------------------------------------------

template <class Self, class F>
struct ApplyBase {
  // <.> is liftF2 of application.
  template <class FF, class FA>
  requires(detail::givesOf<Self, FF> == Gives::liftF2) static auto ap(const FF& ff, const FA& fa) {
    return Self::liftF2(detail::ApplyTo{}, ff, fa);
  }
  // liftF2 f a b is (fmap f a) <.> b.
  template <class Fn, class FA, class FB>
  requires(detail::givesOf<Self, Fn> == Gives::ap) static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    return Self::ap(Kern::Functor<F>::fmap(detail::curry(std::move(f)), forced(fa)), fb);
  }
  // a .> b is (fmap (\_ y -> y) a) <.> b.
  template <class FA, class FB>
  static auto apRight(const FA& fa, const FB& fb) {
    return Self::ap(Kern::Functor<F>::fmap(detail::ConstId{}, forced(fa)), fb);
  }
  // a <. b is (fmap const a) <.> b.
  template <class FA, class FB>
  static auto apLeft(const FA& fa, const FB& fb) {
    return Self::ap(Kern::Functor<F>::fmap(detail::ConstOf{}, forced(fa)), fb);
  }
};

template <class Self, class M>
struct BindBase {
  // m >>- k is join (fmap k m).
  template <class MA, class K>
  requires(detail::bindGivesOf<Self, MA> == BindGives::join) static auto bind(const MA& m, K k) {
    return Self::join(Kern::Functor<M>::fmap(std::move(k), forced(m)));
  }
  // join mm is mm >>- id.
  template <class MM>
  requires(detail::bindGivesOf<Self, MM> == BindGives::bind) static auto join(const MM& mm) {
    return Self::bind(mm, detail::Id{});
  }
};

template <class Self, class P>
struct BiapplyBase {
  template <class X, class Y>
  static auto biapRight(const X& x, const Y& y) {
    return Self::biap(Kern::Bifunctor<P>::bimap(detail::ConstId{}, detail::ConstId{}, forced(x)), y);
  }
  template <class X, class Y>
  static auto biapLeft(const X& x, const Y& y) {
    return Self::biap(Kern::Bifunctor<P>::bimap(detail::ConstOf{}, detail::ConstOf{}, forced(x)), y);
  }
};

// ---- front ends ------------------------------------------------------------------------

// ff <.> fa
template <class F = void, class FF, class FA>
[[nodiscard]] auto apF(const FF& ff, const FA& fa) {
  return Apply<detail::Tag<F, FF>>::ap(ff, fa);
}
// fa .> fb
template <class F = void, class FA, class FB>
[[nodiscard]] auto apRightF(const FA& fa, const FB& fb) {
  return Apply<detail::Tag<F, FA>>::apRight(fa, fb);
}
// fa <. fb
template <class F = void, class FA, class FB>
[[nodiscard]] auto apLeftF(const FA& fa, const FB& fb) {
  return Apply<detail::Tag<F, FA>>::apLeft(fa, fb);
}
template <class F = void, class Fn, class FA, class FB>
[[nodiscard]] auto liftF2(Fn f, const FA& fa, const FB& fb) {
  return Apply<detail::Tag<F, FA>>::liftF2(std::move(f), fa, fb);
}
// m >>- k
template <class M = void, class MA, class K>
[[nodiscard]] auto bindF(const MA& m, K k) {
  return Bind<detail::Tag<M, MA>>::bind(m, std::move(k));
}
template <class M = void, class MM>
[[nodiscard]] auto join(const MM& mm) {
  return Bind<detail::Tag<M, MM>>::join(mm);
}
// fs <<.>> xs
template <class P = void, class Fs, class Xs>
[[nodiscard]] auto biapF(const Fs& fs, const Xs& xs) {
  if constexpr (std::is_void_v<P>)
    return Biapply<Kern::TyCon2Of<detail::Plain<Fs>>>::biap(fs, xs);
  else
    return Biapply<P>::biap(fs, xs);
}
// x .>> y
template <class P = void, class X, class Y>
[[nodiscard]] auto biapRightF(const X& x, const Y& y) {
  if constexpr (std::is_void_v<P>)
    return Biapply<Kern::TyCon2Of<detail::Plain<X>>>::biapRight(x, y);
  else
    return Biapply<P>::biapRight(x, y);
}
// x <<. y
template <class P = void, class X, class Y>
[[nodiscard]] auto biapLeftF(const X& x, const Y& y) {
  if constexpr (std::is_void_v<P>)
    return Biapply<Kern::TyCon2Of<detail::Plain<X>>>::biapLeft(x, y);
  else
    return Biapply<P>::biapLeft(x, y);
}

// apDefault: the <.> of a type that has >>-: mf >>- \g -> fmap g mx.
template <class M = void, class MF, class MX>
[[nodiscard]] auto apDefault(const MF& mf, const MX& mx) {
  using T = detail::Tag<M, MF>;
  return Bind<T>::bind(mf, [mx](const auto& g) { return Kern::Functor<T>::fmap(g, forced(mx)); });
}
// returning fa g = fmap g fa.
template <class FA, class G>
[[nodiscard]] auto returning(const FA& fa, G g) {
  return Kern::Functor<Kern::TyConOf<FA>>::fmap(std::move(g), fa);
}

// ---- tables in slot order --------------------------------------------------------------

namespace slots {
template <class F>
struct Ap {
  template <class X, class Y>
  auto operator()(const X& x, const Y& y) const {
    return Apply<F>::ap(x, y);
  }
};
template <class F>
struct ApRight {
  template <class X, class Y>
  auto operator()(const X& x, const Y& y) const {
    return Apply<F>::apRight(x, y);
  }
};
template <class F>
struct ApLeft {
  template <class X, class Y>
  auto operator()(const X& x, const Y& y) const {
    return Apply<F>::apLeft(x, y);
  }
};
template <class F>
struct LiftF2 {
  template <class Fn, class X, class Y>
  auto operator()(Fn f, const X& x, const Y& y) const {
    return Apply<F>::liftF2(std::move(f), x, y);
  }
};
template <class M>
struct BindS {
  template <class X, class K>
  auto operator()(const X& m, K k) const {
    return Bind<M>::bind(m, std::move(k));
  }
};
template <class M>
struct JoinS {
  template <class X>
  auto operator()(const X& mm) const {
    return Bind<M>::join(mm);
  }
};
template <class P>
struct Biap {
  template <class X, class Y>
  auto operator()(const X& x, const Y& y) const {
    return Biapply<P>::biap(x, y);
  }
};
template <class P>
struct BiapRight {
  template <class X, class Y>
  auto operator()(const X& x, const Y& y) const {
    return Biapply<P>::biapRight(x, y);
  }
};
template <class P>
struct BiapLeft {
  template <class X, class Y>
  auto operator()(const X& x, const Y& y) const {
    return Biapply<P>::biapLeft(x, y);
  }
};
template <class P>
struct BifunctorTable {
  template <class Fn, class Gn, class X>
  auto bimap(Fn&& f, Gn&& g, X&& x) const {
    return Kern::Bifunctor<P>::bimap(std::forward<Fn>(f), std::forward<Gn>(g), std::forward<X>(x));
  }
};
}  // namespace slots

// Apply as a value: the five slots in their order.
template <class F, class Fun = Kern::FunctorTable<F>, class Ap = slots::Ap<F>, class ApR = slots::ApRight<F>,
          class ApL = slots::ApLeft<F>, class L2 = slots::LiftF2<F>>
struct ApplyTable {
  Fun functor{};
  Ap ap{};
  ApR apRight{};
  ApL apLeft{};
  L2 liftF2{};
};
// The table constructor: the five slot values in slot order.
template <class F, class Fun, class Ap, class ApR, class ApL, class L2>
[[nodiscard]] constexpr ApplyTable<F, Fun, Ap, ApR, ApL, L2> makeApplyTable(Fun functor, Ap ap, ApR apRight,
                                                                            ApL apLeft, L2 liftF2) {
  return {std::move(functor), std::move(ap), std::move(apRight), std::move(apLeft), std::move(liftF2)};
}
template <ApplyTag F>
[[nodiscard]] constexpr ApplyTable<F> applyTable() {
  return {};
}

template <class M, class Ap = ApplyTable<M>, class Bd = slots::BindS<M>, class Jn = slots::JoinS<M>>
struct BindTable {
  Ap apply{};
  Bd bind{};
  Jn join{};
};
template <class M, class Ap, class Bd, class Jn>
[[nodiscard]] constexpr BindTable<M, Ap, Bd, Jn> makeBindTable(Ap apply, Bd bind, Jn join) {
  return {std::move(apply), std::move(bind), std::move(join)};
}
template <BindTag M>
[[nodiscard]] constexpr BindTable<M> bindTable() {
  return {};
}

template <class P, class Bi = slots::BifunctorTable<P>, class Ap = slots::Biap<P>, class ApR = slots::BiapRight<P>,
          class ApL = slots::BiapLeft<P>>
struct BiapplyTable {
  Bi bifunctor{};
  Ap biap{};
  ApR biapRight{};
  ApL biapLeft{};
};
template <class P, class Bi, class Ap, class ApR, class ApL>
[[nodiscard]] constexpr BiapplyTable<P, Bi, Ap, ApR, ApL> makeBiapplyTable(Bi bifunctor, Ap biap, ApR biapRight,
                                                                          ApL biapLeft) {
  return {std::move(bifunctor), std::move(biap), std::move(biapRight), std::move(biapLeft)};
}
template <BiapplyTag P>
[[nodiscard]] constexpr BiapplyTable<P> biapplyTable() {
  return {};
}

// ---- MaybeApply ------------------------------------------------------------------------

// An effect of F (Left) or a pure value (Right): the unit F lacks.
template <class F, class A>
struct MaybeApply {
  Kern::Either<typename F::template apply<A>, A> value;
  [[nodiscard]] const Kern::Either<typename F::template apply<A>, A>& runMaybeApply() const noexcept { return value; }
  friend bool operator==(const MaybeApply&, const MaybeApply&) = default;
};
template <class F>
struct MaybeApplyF {
  template <class A>
  using apply = MaybeApply<F, A>;
};

template <class F, class A>
[[nodiscard]] MaybeApply<F, A> effect(typename F::template apply<A> fa) {
  return {Kern::Either<typename F::template apply<A>, A>::left(std::move(fa))};
}
template <class F, class A>
[[nodiscard]] MaybeApply<F, std::decay_t<A>> pureMaybeApply(A&& a) {
  using B = std::decay_t<A>;
  return {Kern::Either<typename F::template apply<B>, B>::right(std::forward<A>(a))};
}

// ---- WrappedApplicative ----------------------------------------------------------------

template <class F, class A>
struct WrappedApplicative {
  typename F::template apply<A> value;
  [[nodiscard]] const typename F::template apply<A>& unwrapApplicative() const noexcept { return value; }
  friend bool operator==(const WrappedApplicative&, const WrappedApplicative&) = default;
};
template <class F>
struct WrappedApplicativeF {
  template <class A>
  using apply = WrappedApplicative<F, A>;
};
template <class F, class A>
[[nodiscard]] WrappedApplicative<F, A> wrapApplicative(typename F::template apply<A> fa) {
  return {std::move(fa)};
}

}  // namespace Data::Functor::Bind::Class

namespace Kern {
template <class F, class A>
struct TyCon<::Data::Functor::Bind::Class::MaybeApply<F, A>> {
  using type = ::Data::Functor::Bind::Class::MaybeApplyF<F>;
  using arg = A;
};
template <class F, class A>
struct TyCon<::Data::Functor::Bind::Class::WrappedApplicative<F, A>> {
  using type = ::Data::Functor::Bind::Class::WrappedApplicativeF<F>;
  using arg = A;
};

template <class F>
struct Functor<::Data::Functor::Bind::Class::MaybeApplyF<F>>
    : FunctorBase<Functor<::Data::Functor::Bind::Class::MaybeApplyF<F>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& x) {
    using B = detail::ResultOf<Fn&, const TyConArg<X>&>;
    using R = ::Data::Functor::Bind::Class::MaybeApply<F, B>;
    const auto& e = Kern::whnf(x).value;
    if (e.isLeft()) return R{Either<typename F::template apply<B>, B>::left(Functor<F>::fmap(f, e.fromLeft()))};
    return R{Either<typename F::template apply<B>, B>::right(std::invoke(f, e.fromRight()))};
  }
  template <class B, class X>
  static auto mapConst(const B& b, const X& x) {
    using R = ::Data::Functor::Bind::Class::MaybeApply<F, B>;
    const auto& e = Kern::whnf(x).value;
    if (e.isLeft()) return R{Either<typename F::template apply<B>, B>::left(Functor<F>::mapConst(b, e.fromLeft()))};
    return R{Either<typename F::template apply<B>, B>::right(b)};
  }
};

template <class F>
struct Functor<::Data::Functor::Bind::Class::WrappedApplicativeF<F>>
    : FunctorBase<Functor<::Data::Functor::Bind::Class::WrappedApplicativeF<F>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& x) {
    auto r = Functor<F>::fmap(std::forward<Fn>(f), x.value);
    return ::Data::Functor::Bind::Class::WrappedApplicative<F, TyConArg<decltype(r)>>{std::move(r)};
  }
};
}  // namespace Kern

namespace Data::Functor::Bind::Class {

// MaybeApply's Apply: the pure side never touches F.
template <class F>
struct Apply<MaybeApplyF<F>> : ApplyBase<Apply<MaybeApplyF<F>>, MaybeApplyF<F>> {
  static constexpr Gives gives = Gives::ap;
  template <class FF, class FA>
  static auto ap(const FF& ff, const FA& fa) {
    const auto& l = forced(ff).value;
    const auto& r = forced(fa).value;
    using G = Kern::TyConArg<detail::Plain<FF>>;
    using A = Kern::TyConArg<detail::Plain<FA>>;
    using B = detail::ResultOf<const G&, const A&>;
    using R = MaybeApply<F, B>;
    using E = Kern::Either<typename F::template apply<B>, B>;
    if (l.isLeft()) {
      if (r.isLeft()) return R{E::left(Apply<F>::ap(l.fromLeft(), r.fromLeft()))};
      const A& a = r.fromRight();
      return R{E::left(Kern::Functor<F>::fmap([&a](const G& g) { return std::invoke(g, a); }, l.fromLeft()))};
    }
    if (r.isLeft()) return R{E::left(Kern::Functor<F>::fmap(l.fromRight(), r.fromLeft()))};
    return R{E::right(std::invoke(l.fromRight(), r.fromRight()))};
  }
  // Right _ .> m is m itself; Left fa .> Right b keeps fa's effects.
  template <class FA, class FB>
  static detail::Plain<FB> apRight(const FA& fa, const FB& fb) {
    const auto& l = forced(fa).value;
    if (l.isRight()) return forced(fb);
    const auto& r = forced(fb).value;
    using B = Kern::TyConArg<detail::Plain<FB>>;
    using E = Kern::Either<typename F::template apply<B>, B>;
    if (r.isLeft()) return {E::left(Apply<F>::apRight(l.fromLeft(), r.fromLeft()))};
    return {E::left(Kern::Functor<F>::mapConst(r.fromRight(), l.fromLeft()))};
  }
  // The second operand first: m <. Right _ is m itself.
  template <class FA, class FB>
  static detail::Plain<FA> apLeft(const FA& fa, const FB& fb) {
    const auto& r = forced(fb).value;
    if (r.isRight()) return forced(fa);
    const auto& l = forced(fa).value;
    using A = Kern::TyConArg<detail::Plain<FA>>;
    using E = Kern::Either<typename F::template apply<A>, A>;
    if (l.isLeft()) return {E::left(Apply<F>::apLeft(l.fromLeft(), r.fromLeft()))};
    return {E::left(Kern::Functor<F>::mapConst(l.fromRight(), r.fromLeft()))};
  }
};

// WrappedApplicative's Apply is the applicative's own.
template <class F>
struct Apply<WrappedApplicativeF<F>> : ApplyBase<Apply<WrappedApplicativeF<F>>, WrappedApplicativeF<F>> {
  static constexpr Gives gives = Gives::both;
  template <class FF, class FA>
  static auto ap(const FF& ff, const FA& fa) {
    auto r = Kern::Applicative<F>::ap(forced(ff).value, forced(fa).value);
    return WrappedApplicative<F, Kern::TyConArg<decltype(r)>>{std::move(r)};
  }
  template <class FA, class FB>
  static auto apRight(const FA& fa, const FB& fb) {
    auto r = Kern::Applicative<F>::apRight(forced(fa).value, forced(fb).value);
    return WrappedApplicative<F, Kern::TyConArg<decltype(r)>>{std::move(r)};
  }
  template <class FA, class FB>
  static auto apLeft(const FA& fa, const FB& fb) {
    auto r = Kern::Applicative<F>::apLeft(forced(fa).value, forced(fb).value);
    return WrappedApplicative<F, Kern::TyConArg<decltype(r)>>{std::move(r)};
  }
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    return ap(Kern::Functor<WrappedApplicativeF<F>>::fmap(detail::curry(std::move(f)), forced(fa)), fb);
  }
};

// ff <.*> m: ff <.> fa for an effect, the functions applied to a pure value
// without <.>.
template <class FF, class F, class A>
[[nodiscard]] auto apMaybeApply(const FF& ff, const MaybeApply<F, A>& m) {
  using G = Kern::TyConArg<FF>;
  const auto& e = m.value;
  if (e.isLeft()) return Apply<F>::ap(ff, e.fromLeft());
  const A& a = e.fromRight();
  return Kern::Functor<F>::fmap([&a](const G& g) { return std::invoke(g, a); }, ff);
}
// m <*.> fa: ff <.> fa for an effect, fmap g fa for a pure g.
template <class F, class G, class FA>
[[nodiscard]] auto maybeApplyAp(const MaybeApply<F, G>& m, const FA& fa) {
  const auto& e = m.value;
  if (e.isLeft()) return Apply<F>::ap(e.fromLeft(), fa);
  return Kern::Functor<F>::fmap(e.fromRight(), fa);
}

}  // namespace Data::Functor::Bind::Class

namespace Kern {
// MaybeApply's Applicative: pure is Right, the rest its Apply.
template <class F>
struct Applicative<::Data::Functor::Bind::Class::MaybeApplyF<F>>
    : ApplicativeBase<Applicative<::Data::Functor::Bind::Class::MaybeApplyF<F>>> {
  template <class A>
  static auto pure(A&& a) {
    return ::Data::Functor::Bind::Class::pureMaybeApply<F>(std::forward<A>(a));
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, const FA& fa, MkB&& mkb) {
    namespace C = ::Data::Functor::Bind::Class;
    return C::Apply<C::MaybeApplyF<F>>::liftF2(std::forward<Fn>(f), fa, std::invoke(mkb));
  }
};
// WrappedApplicative's Applicative is the applicative's own.
template <class F>
struct Applicative<::Data::Functor::Bind::Class::WrappedApplicativeF<F>>
    : ApplicativeBase<Applicative<::Data::Functor::Bind::Class::WrappedApplicativeF<F>>> {
  template <class A>
  static auto pure(A&& a) {
    auto r = Applicative<F>::pure(std::forward<A>(a));
    return ::Data::Functor::Bind::Class::WrappedApplicative<F, TyConArg<decltype(r)>>{std::move(r)};
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, const FA& fa, MkB&& mkb) {
    auto r = Applicative<F>::liftA2(std::forward<Fn>(f), fa.value,
                                    [&mkb]() -> decltype(auto) { return Kern::whnf(std::invoke(mkb)).value; });
    return ::Data::Functor::Bind::Class::WrappedApplicative<F, TyConArg<decltype(r)>>{std::move(r)};
  }
};
}  // namespace Kern

namespace Data::Functor::Bind::Class {

// traverse1Maybe g xs: xs traversed with MaybeApply's Applicative over
// g's effects; an empty container comes back Right of the rebuilt one.
template <class F, class G, class Xs>
[[nodiscard]] auto traverse1Maybe(G g, const Xs& xs) {
  return Kern::Traversable<Kern::TyConOf<Xs>>::template traverse<MaybeApplyF<F>>(
      [&g](const auto& a) {
        auto fb = std::invoke(g, a);
        return effect<F, Kern::TyConArg<decltype(fb)>>(std::move(fb));
      },
      xs);
}

}  // namespace Data::Functor::Bind::Class

#include <Data/Functor/Bind/Rows.hpp>

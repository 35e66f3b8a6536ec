// Extend<W>: a comonad without extract. Slots, in order: the Functor of W,
// duplicated(w) (W a -> W (W a)) and extended(h, w) (h: W a -> b, giving
// W b). An instance writes one of the two and says which in `gives`;
// ExtendBase gives the other (extended h = fmap h . duplicated, duplicated
// = extended id).
//
// Rows: vectors (the non-empty suffixes, longest first), NonEmpty, optional
// values, Either (a Left comes back unchanged), pairs (the first component
// kept), std::function out of a Kern::Semigroup (the argument combined on
// the left), the sequence, kern's rose tree, Identity, Tagged and the
// one-value wrappers, Proxy, MaybeApply over an Extend (and its Comonad
// over a comonad), libcoalg's EnvT, StoreT and TracedT, kern's IdentityT,
// the monoid Alt wrapper and the functor Sum, and the generic pieces U1, V1 (raises), K1, Par1, Rec1, M1
// and :+:. gduplicated<T> and gextended<T> go through T's description.
#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Control/Comonad.hpp>
#include <Control/Comonad/Trans/Env.hpp>
#include <Control/Comonad/Trans/Store.hpp>
#include <Control/Comonad/Trans/Traced.hpp>
#include <Data/Sequence.hpp>
#include <Kern/Compose.hpp>
#include <Kern/Either.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Function.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Generic1.hpp>
#include <Kern/Identity.hpp>
#include <Kern/IdentityT.hpp>
#include <Kern/MonoidWrappers.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Proxy.hpp>
#include <Kern/Semigroup.hpp>
#include <Kern/Tree.hpp>

#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Bind/Transformers.hpp>

namespace Data::Functor::Extend {

template <class W>
struct Extend;

enum class Gives { duplicated, extended, both };

template <class W>
concept ExtendTag = requires {
  { Extend<W>::gives } -> std::convertible_to<Gives>;
};

namespace detail {
template <class Self, class Dep>
inline constexpr Gives givesOf = Self::gives;
struct Id {
  template <class A>
  A operator()(const A& a) const {
    return a;
  }
};
}  // namespace detail

template <class Self, class W>
struct ExtendBase {
  template <class X>
  requires(detail::givesOf<Self, X> == Gives::extended) static auto duplicated(const X& w) {
    return Self::extended(detail::Id{}, w);
  }
  template <class H, class X>
  requires(detail::givesOf<Self, H> == Gives::duplicated) static auto extended(H h, const X& w) {
    return Kern::Functor<W>::fmap(std::move(h), Self::duplicated(w));
  }
};

template <class X>
[[nodiscard]] auto duplicated(const X& w) {
  return Extend<Kern::TyConOf<X>>::duplicated(w);
}
template <class H, class X>
[[nodiscard]] auto extended(H h, const X& w) {
  return Extend<Kern::TyConOf<X>>::extended(std::move(h), w);
}

// Extend as a value, its three slots in order.
template <class W>
struct ExtendTable {
  Kern::FunctorTable<W> functor{};
  template <class X>
  [[nodiscard]] auto duplicated(const X& w) const {
    return Extend<W>::duplicated(w);
  }
  template <class H, class X>
  [[nodiscard]] auto extended(H h, const X& w) const {
    return Extend<W>::extended(std::move(h), w);
  }
};
template <ExtendTag W>
[[nodiscard]] constexpr ExtendTable<W> extendTable() {
  return {};
}

// ---- rows ------------------------------------------------------------------------------

template <>
struct Extend<Kern::VectorF> : ExtendBase<Extend<Kern::VectorF>, Kern::VectorF> {
  static constexpr Gives gives = Gives::both;
  template <class A>
  static std::vector<std::vector<A>> duplicated(const std::vector<A>& w) {
    return extended(detail::Id{}, w);
  }
  template <class H, class A>
  static auto extended(H h, const std::vector<A>& w) {
    std::vector<std::remove_cvref_t<std::invoke_result_t<H&, const std::vector<A>&>>> out;
    out.reserve(w.size());
    for (std::size_t i = 0; i < w.size(); ++i) out.push_back(std::invoke(h, std::vector<A>(w.begin() + i, w.end())));
    return out;
  }
};

// The structure, then every non-empty suffix that starts later.
template <>
struct Extend<Kern::NonEmptyF> : ExtendBase<Extend<Kern::NonEmptyF>, Kern::NonEmptyF> {
  static constexpr Gives gives = Gives::both;
  template <class A>
  static auto duplicated(const Kern::NonEmpty<A>& w) {
    return extended(detail::Id{}, w);
  }
  template <class H, class A>
  static auto extended(H h, const Kern::NonEmpty<A>& w) {
    using B = std::remove_cvref_t<std::invoke_result_t<H&, const Kern::NonEmpty<A>&>>;
    Kern::NonEmpty<B> out{std::invoke(h, w), {}};
    out.tail.reserve(w.tail.size());
    for (std::size_t i = 0; i < w.tail.size(); ++i)
      out.tail.push_back(
          std::invoke(h, Kern::NonEmpty<A>{w.tail[i], std::vector<A>(w.tail.begin() + i + 1, w.tail.end())}));
    return out;
  }
};

template <>
struct Extend<Kern::MaybeF> : ExtendBase<Extend<Kern::MaybeF>, Kern::MaybeF> {
  static constexpr Gives gives = Gives::both;
  template <class A>
  static std::optional<std::optional<A>> duplicated(const std::optional<A>& w) {
    if (!w) return std::nullopt;
    return w;
  }
  template <class H, class A>
  static auto extended(H h, const std::optional<A>& w) {
    using B = std::remove_cvref_t<std::invoke_result_t<H&, const std::optional<A>&>>;
    if (!w) return std::optional<B>();
    return std::optional<B>(std::invoke(h, w));
  }
};

template <class E>
struct Extend<Kern::EitherF<E>> : ExtendBase<Extend<Kern::EitherF<E>>, Kern::EitherF<E>> {
  static constexpr Gives gives = Gives::both;
  template <class A>
  static auto duplicated(const Kern::Either<E, A>& w) {
    return extended(detail::Id{}, w);
  }
  template <class H, class A>
  static auto extended(H h, const Kern::Either<E, A>& w) {
    using R = Kern::Either<E, std::remove_cvref_t<std::invoke_result_t<H&, const Kern::Either<E, A>&>>>;
    if (w.isLeft()) return R::left(w.fromLeft());
    return R::right(std::invoke(h, w));
  }
};

template <class P>
struct Extend<Kern::PairF<P>> : ExtendBase<Extend<Kern::PairF<P>>, Kern::PairF<P>> {
  static constexpr Gives gives = Gives::both;
  template <class A>
  static std::pair<P, std::pair<P, A>> duplicated(const std::pair<P, A>& w) {
    return {w.first, w};
  }
  template <class H, class A>
  static auto extended(H h, const std::pair<P, A>& w) {
    return std::pair<P, std::remove_cvref_t<std::invoke_result_t<H&, const std::pair<P, A>&>>>(w.first,
                                                                                              std::invoke(h, w));
  }
};

// Functions out of a semigroup: duplicated w m m2 = w (m <> m2).
template <class M>
requires Kern::SemigroupT<M>
struct Extend<Kern::FunctionF<M>> : ExtendBase<Extend<Kern::FunctionF<M>>, Kern::FunctionF<M>> {
  static constexpr Gives gives = Gives::both;
  template <class A>
  static std::function<std::function<A(M)>(M)> duplicated(const std::function<A(M)>& w) {
    return [w](M m) { return std::function<A(M)>([w, m](M m2) { return w(Kern::Semigroup<M>::sappend(m, m2)); }); };
  }
  template <class H, class A>
  static auto extended(H h, const std::function<A(M)>& w) {
    using B = std::remove_cvref_t<std::invoke_result_t<H&, const std::function<A(M)>&>>;
    return std::function<B(M)>([h = std::move(h), d = duplicated(w)](M m) { return std::invoke(h, d(m)); });
  }
};

// The sequence's non-empty suffixes, longest first.
template <>
struct Extend<::Data::Sequence::SeqF> : ExtendBase<Extend<::Data::Sequence::SeqF>, ::Data::Sequence::SeqF> {
  static constexpr Gives gives = Gives::duplicated;
  template <class A>
  static ::Data::Sequence::Seq<::Data::Sequence::Seq<A>> duplicated(const ::Data::Sequence::Seq<A>& w) {
    return ::Data::Sequence::take(static_cast<std::int64_t>(w.size()), ::Data::Sequence::tails(w));
  }
};

// Node w (map duplicated over w's subtrees); extended h applies h to each
// subtree where it is, without duplicated's copies (libcoalg's comonad).
template <>
struct Extend<Kern::TreeF> : ExtendBase<Extend<Kern::TreeF>, Kern::TreeF> {
  static constexpr Gives gives = Gives::both;
  template <class A>
  static Kern::Tree<Kern::Tree<A>> duplicated(const Kern::Tree<A>& w) {
    return Control::Comonad::Comonad<Kern::TreeF>::duplicate(w);
  }
  template <class H, class A>
  static auto extended(H h, const Kern::Tree<A>& w) {
    return Control::Comonad::Comonad<Kern::TreeF>::extend(std::move(h), w);
  }
};

namespace detail {
// One-value wrappers: duplicated w is the wrapper around w, extended h w
// the wrapper around h w. T is the tag, its field `value`.
template <class T>
struct OneValueExtend : ExtendBase<Extend<T>, T> {
  static constexpr Gives gives = Gives::both;
  template <class X>
  static auto duplicated(const X& w) {
    return typename T::template apply<X>{w};
  }
  template <class H, class X>
  static auto extended(H h, const X& w) {
    return typename T::template apply<std::remove_cvref_t<std::invoke_result_t<H&, const X&>>>{std::invoke(h, w)};
  }
};
}  // namespace detail
template <>
struct Extend<Kern::IdentityF> : detail::OneValueExtend<Kern::IdentityF> {};
template <class S>
struct Extend<Kern::TaggedF<S>> : detail::OneValueExtend<Kern::TaggedF<S>> {};
#define ALGEBROID_ONE_VALUE_EXTEND(Tag) \
  template <>                           \
  struct Extend<Kern::Tag> : detail::OneValueExtend<Kern::Tag> {};
ALGEBROID_ONE_VALUE_EXTEND(DualF)
ALGEBROID_ONE_VALUE_EXTEND(SumMonoidF)
ALGEBROID_ONE_VALUE_EXTEND(ProductMonoidF)
ALGEBROID_ONE_VALUE_EXTEND(MinF)
ALGEBROID_ONE_VALUE_EXTEND(MaxF)
ALGEBROID_ONE_VALUE_EXTEND(FirstF)
ALGEBROID_ONE_VALUE_EXTEND(LastF)
ALGEBROID_ONE_VALUE_EXTEND(GenericRep::Par1F)
#undef ALGEBROID_ONE_VALUE_EXTEND

template <>
struct Extend<Kern::ProxyF> : ExtendBase<Extend<Kern::ProxyF>, Kern::ProxyF> {
  static constexpr Gives gives = Gives::both;
  template <class A>
  static Kern::Proxy<Kern::Proxy<A>> duplicated(const Kern::Proxy<A>&) {
    return {};
  }
  template <class H, class A>
  static auto extended(H, const Kern::Proxy<A>&) {
    return Kern::Proxy<std::remove_cvref_t<std::invoke_result_t<H&, const Kern::Proxy<A>&>>>{};
  }
};

namespace detail {
// MaybeApply's extension through F's (Extend's extended or Comonad's
// extend, ext): a pure value is its own context; an effect is extended with
// MaybeApply wrapped around every context.
template <class F, class H, class A, class Ext>
auto maybeApplyExtended(H h, const ::Data::Functor::Bind::Class::MaybeApply<F, A>& w, Ext ext) {
  namespace C = ::Data::Functor::Bind::Class;
  using MA = C::MaybeApply<F, A>;
  using B = std::remove_cvref_t<std::invoke_result_t<H&, const MA&>>;
  using R = C::MaybeApply<F, B>;
  using E = Kern::Either<typename F::template apply<B>, B>;
  if (w.value.isRight()) return R{E::right(std::invoke(h, w))};
  auto wrapped = ext([](const auto& x) { return C::effect<F, A>(x); }, w.value.fromLeft());
  return R{E::left(Kern::Functor<F>::fmap(std::move(h), wrapped))};
}
}  // namespace detail
template <class F>
struct Extend<::Data::Functor::Bind::Class::MaybeApplyF<F>>
    : ExtendBase<Extend<::Data::Functor::Bind::Class::MaybeApplyF<F>>, ::Data::Functor::Bind::Class::MaybeApplyF<F>> {
  static constexpr Gives gives = Gives::extended;
  template <class H, class A>
  static auto extended(H h, const ::Data::Functor::Bind::Class::MaybeApply<F, A>& w) {
    return detail::maybeApplyExtended(std::move(h), w,
                                      [](auto k, const auto& fa) { return Extend<F>::extended(std::move(k), fa); });
  }
};

// EnvT e w: the environment kept, w extended under it.
template <class E, class W>
struct Extend<Control::Comonad::Trans::Env::EnvTF<E, W>>
    : ExtendBase<Extend<Control::Comonad::Trans::Env::EnvTF<E, W>>, Control::Comonad::Trans::Env::EnvTF<E, W>> {
  static constexpr Gives gives = Gives::both;
  template <class A>
  static auto duplicated(const Control::Comonad::Trans::Env::EnvT<E, W, A>& v) {
    return extended(detail::Id{}, v);
  }
  template <class H, class A>
  static auto extended(H h, const Control::Comonad::Trans::Env::EnvT<E, W, A>& v) {
    using V = Control::Comonad::Trans::Env::EnvT<E, W, A>;
    using B = std::remove_cvref_t<std::invoke_result_t<H&, const V&>>;
    return Control::Comonad::Trans::Env::EnvT<E, W, B>{
        v.env, v.lower.map([e = v.env, h = std::move(h)](const auto& w) {
          return Extend<W>::extended([e, &h](const auto& u) { return std::invoke(h, V{e, Kern::Lazy<typename V::Inner>(u)}); },
                                     w);
        })};
  }
};

// StoreT wf s: the position kept, the accessors extended with StoreT
// rebuilt around each.
template <class S, class W>
struct Extend<Control::Comonad::Trans::Store::StoreTF<S, W>>
    : ExtendBase<Extend<Control::Comonad::Trans::Store::StoreTF<S, W>>, Control::Comonad::Trans::Store::StoreTF<S, W>> {
  static constexpr Gives gives = Gives::both;
  template <class A>
  static auto duplicated(const Control::Comonad::Trans::Store::StoreT<S, W, A>& v) {
    return extended(detail::Id{}, v);
  }
  template <class H, class A>
  static auto extended(H h, const Control::Comonad::Trans::Store::StoreT<S, W, A>& v) {
    using V = Control::Comonad::Trans::Store::StoreT<S, W, A>;
    using B = std::remove_cvref_t<std::invoke_result_t<H&, const V&>>;
    using R = Control::Comonad::Trans::Store::StoreT<S, W, B>;
    return R{v.accessor.map([h = std::move(h)](const auto& wf) {
               return Extend<W>::extended(
                   [&h](const auto& wf2) {
                     return std::function<B(S)>([h, wf2](S s2) {
                       return std::invoke(h, V{Kern::Lazy<typename V::Inner>(wf2), Kern::Lazy<S>(std::move(s2))});
                     });
                   },
                   wf);
             }),
             v.position};
  }
};

// TracedT m w: each trace m handed on is the left operand of <>.
template <class M, class W>
requires Kern::SemigroupT<M>
struct Extend<Control::Comonad::Trans::Traced::TracedTF<M, W>>
    : ExtendBase<Extend<Control::Comonad::Trans::Traced::TracedTF<M, W>>,
                 Control::Comonad::Trans::Traced::TracedTF<M, W>> {
  static constexpr Gives gives = Gives::both;
  template <class A>
  static auto duplicated(const Control::Comonad::Trans::Traced::TracedT<M, W, A>& v) {
    return extended(detail::Id{}, v);
  }
  template <class H, class A>
  static auto extended(H h, const Control::Comonad::Trans::Traced::TracedT<M, W, A>& v) {
    using V = Control::Comonad::Trans::Traced::TracedT<M, W, A>;
    using B = std::remove_cvref_t<std::invoke_result_t<H&, const V&>>;
    using R = Control::Comonad::Trans::Traced::TracedT<M, W, B>;
    auto k = [h = std::move(h)](const auto& wf2) {
      return std::function<B(M)>([h, wf2](M m) {
        auto shifted = Kern::Functor<W>::fmap(
            [m](const std::function<A(M)>& g) {
              return std::function<A(M)>([g, m](M m2) { return g(Kern::Semigroup<M>::sappend(m, m2)); });
            },
            wf2);
        return std::invoke(h, V{std::move(shifted)});
      });
    };
    return R{Extend<W>::extended(k, v.runTracedT)};
  }
};

namespace detail {
// A one-field wrapper T around an F-structure: F's extended, with the
// wrapper put back around each context h (or the identity) receives.
template <class T, class F, class Get>
struct WrapperExtend : ExtendBase<Extend<T>, T> {
  static constexpr Gives gives = Gives::extended;  // duplicated: extended of the identity
  template <class H, class X>
  static auto extended(H h, const X& w) {
    auto r = Extend<F>::extended([&h](const auto& fa) { return std::invoke(h, wrap(fa)); }, Get{}(w));
    return wrap(std::move(r));
  }

 private:
  template <class FA>
  static auto wrap(FA fa) {
    return typename T::template apply<Kern::TyConArg<FA>>{std::move(fa)};
  }
};

// A two-way sum (the generic :+: and the functor Sum both hold a variant v,
// index 0 the left side): the side w holds, extended with that side's
// table, the same constructor around the result and around each context h
// receives.
template <class T, class F, class G>
struct SumExtend : ExtendBase<Extend<T>, T> {
  static constexpr Gives gives = Gives::extended;
  template <class H, class X>
  static auto extended(H h, const X& w) {
    using R = typename T::template apply<std::remove_cvref_t<std::invoke_result_t<H&, const X&>>>;
    if (w.v.index() == 0) return side<R, 0, F>(h, std::get<0>(w.v), [](const auto& x) { return make<X, 0>(x); });
    return side<R, 1, G>(h, std::get<1>(w.v), [](const auto& y) { return make<X, 1>(y); });
  }

 private:
  template <class S, std::size_t I, class Y>
  static S make(Y y) {
    return S{decltype(S::v)(std::in_place_index<I>, std::move(y))};
  }
  template <class R, std::size_t I, class Side, class H, class Y, class Rebuild>
  static R side(H& h, const Y& y, Rebuild rebuild) {
    return make<R, I>(Extend<Side>::extended([&h, &rebuild](const auto& c) { return std::invoke(h, rebuild(c)); }, y));
  }
};
}  // namespace detail

template <class F>
struct Extend<Kern::GenericRep::Rec1F<F>>
    : detail::WrapperExtend<Kern::GenericRep::Rec1F<F>, F, ::Data::Functor::Bind::Class::detail::GetUnRec1> {};
template <class R, class Meta>
struct Extend<Kern::GenericRep::M1F<R, Meta>>
    : detail::WrapperExtend<Kern::GenericRep::M1F<R, Meta>, R, ::Data::Functor::Bind::Class::detail::GetUnM1> {};
template <class F>
struct Extend<Kern::AltMonoidF<F>> : detail::WrapperExtend<Kern::AltMonoidF<F>, F, ::Data::Functor::Bind::Class::detail::GetAlt> {};
template <class W>
struct Extend<Kern::IdentityTF<W>> : detail::WrapperExtend<Kern::IdentityTF<W>, W, ::Data::Functor::Bind::Class::detail::GetIdentityT> {};
template <class R, class S>
struct Extend<Kern::GenericRep::SumF<R, S>>
    : detail::SumExtend<Kern::GenericRep::SumF<R, S>, R, S> {};
template <class F, class G>
struct Extend<Kern::SumF<F, G>> : detail::SumExtend<Kern::SumF<F, G>, F, G> {};

template <>
struct Extend<Kern::GenericRep::U1F> : ExtendBase<Extend<Kern::GenericRep::U1F>, Kern::GenericRep::U1F> {
  static constexpr Gives gives = Gives::both;
  template <class A>
  static Kern::GenericRep::U1of<Kern::GenericRep::U1of<A>> duplicated(const Kern::GenericRep::U1of<A>&) {
    return {};
  }
  template <class H, class A>
  static auto extended(H, const Kern::GenericRep::U1of<A>&) {
    return Kern::GenericRep::U1of<std::remove_cvref_t<std::invoke_result_t<H&, const Kern::GenericRep::U1of<A>&>>>{};
  }
};
// V1 has no values: reaching one is an error.
template <>
struct Extend<Kern::GenericRep::V1F> : ExtendBase<Extend<Kern::GenericRep::V1F>, Kern::GenericRep::V1F> {
  static constexpr Gives gives = Gives::both;
  template <class A>
  [[noreturn]] static Kern::GenericRep::V1of<Kern::GenericRep::V1of<A>> duplicated(const Kern::GenericRep::V1of<A>&) {
    throw Kern::ErrorCall("V1: a value of a type without constructors");
  }
  template <class H, class A>
  [[noreturn]] static Kern::GenericRep::V1of<std::remove_cvref_t<std::invoke_result_t<H&, const Kern::GenericRep::V1of<A>&>>>
  extended(H, const Kern::GenericRep::V1of<A>&) {
    throw Kern::ErrorCall("V1: a value of a type without constructors");
  }
};
// K1 holds no argument: the field comes back retagged, h is never applied.
template <class T>
struct Extend<Kern::GenericRep::K1F<T>> : ExtendBase<Extend<Kern::GenericRep::K1F<T>>, Kern::GenericRep::K1F<T>> {
  static constexpr Gives gives = Gives::both;
  template <class A>
  static Kern::GenericRep::K1of<T, Kern::GenericRep::K1of<T, A>> duplicated(const Kern::GenericRep::K1of<T, A>& w) {
    return {w.unK1};
  }
  template <class H, class A>
  static auto extended(H, const Kern::GenericRep::K1of<T, A>& w) {
    return Kern::GenericRep::K1of<T, std::remove_cvref_t<std::invoke_result_t<H&, const Kern::GenericRep::K1of<T, A>&>>>{
        w.unK1};
  }
};

// The generic front ends, T named: T's description extended and turned
// back. gduplicated is extended to1 rather than fmap to1 over duplicated
// (the same value), so that a description whose pieces have no Functor
// (the :+:) still serves.
template <class T, class X>
[[nodiscard]] auto gduplicated(const X& x) {
  using Rep = typename Kern::Generic1<T>::Rep1;
  auto to1 = [](const auto& r) { return Kern::Generic1<T>::to1(r); };
  return Kern::Generic1<T>::to1(Extend<Rep>::extended(to1, Kern::Generic1<T>::from1(x)));
}
template <class T, class H, class X>
[[nodiscard]] auto gextended(H g, const X& x) {
  using Rep = typename Kern::Generic1<T>::Rep1;
  auto k = [&g](const auto& r) { return std::invoke(g, Kern::Generic1<T>::to1(r)); };
  return Kern::Generic1<T>::to1(Extend<Rep>::extended(k, Kern::Generic1<T>::from1(x)));
}

}  // namespace Data::Functor::Extend

namespace Control::Comonad {
// MaybeApply over a comonad: extract reads the effect's focus or the pure
// value; extend as Extend's extended, with F's extend.
template <class F>
struct Comonad<::Data::Functor::Bind::Class::MaybeApplyF<F>>
    : ComonadBase<Comonad<::Data::Functor::Bind::Class::MaybeApplyF<F>>, ::Data::Functor::Bind::Class::MaybeApplyF<F>> {
  template <class A>
  static A extract(const ::Data::Functor::Bind::Class::MaybeApply<F, A>& w) {
    if (w.value.isRight()) return w.value.fromRight();
    return Comonad<F>::extract(w.value.fromLeft());
  }
  template <class H, class A>
  static auto extend(H h, const ::Data::Functor::Bind::Class::MaybeApply<F, A>& w) {
    return ::Data::Functor::Extend::detail::maybeApplyExtended(
        std::move(h), w, [](auto k, const auto& fa) { return Comonad<F>::extend(std::move(k), fa); });
  }
};
}  // namespace Control::Comonad

// OverBind<M>: any Bind M as a base context of kern's layers, so that the
// layers that only sequence (ReaderT, IdentityT, and the strict, lazy and
// continuation-passing StateT, WriterT and RWST) stack over a type without
// a unit, such as a non-empty list or a map:
//
//   using L = Kern::Layers::StateT<int, OverBind<Kern::NonEmptyF>>;
//   apF<L>(mf, mx)(s0)    a Kern::NonEmpty of (value, state) pairs
//
// An action of OverBind<M> is a nullary callable giving an M structure.
// M has no pure, so the layers' `pure` gives a PureResult (a value with no
// effect of M): sequencing an M structure with a step that ends in one maps
// the structure (M's fmap) instead of binding it, and a PureResult first
// is handed on to the next step. A whole action made of pure steps only
// gives a PureResult. MaybeT and ExceptT need the base's return for their
// failures and do not stack over it.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Kern/Functor.hpp>
#include <Kern/Layers.hpp>
#include <Kern/TyCon.hpp>

#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Bind/Layers.hpp>

namespace Data::Functor::Bind::Class {

template <class M>
struct OverBind {};

// A result with no effect of the base: what the layers' pure gives.
template <class A>
struct PureResult {
  A value;
  friend bool operator==(const PureResult&, const PureResult&) = default;
};

namespace detail {
template <class R>
inline constexpr bool isPureResult = false;
template <class A>
inline constexpr bool isPureResult<PureResult<A>> = true;
}  // namespace detail

}  // namespace Data::Functor::Bind::Class

namespace Kern::Layers {
template <class M>
struct Ctx<::Data::Functor::Bind::Class::OverBind<M>> {
  template <class A>
  using Out = typename M::template apply<A>;
  template <class O>
  using Val = TyConArg<O>;
  template <class A>
  static ::Data::Functor::Bind::Class::PureResult<detail::Plain<A>> ret(A&& a) {
    return {std::forward<A>(a)};
  }
  // m's structure bound with k, or mapped where k ends in a pure result.
  template <class Mv, class K>
  static auto bindRun(Mv&& m, K&& k) {
    namespace C = ::Data::Functor::Bind::Class;
    auto r = detail::callU(m);
    using R = decltype(r);
    if constexpr (C::detail::isPureResult<R>) {
      return k(std::move(r.value));
    } else {
      using A = TyConArg<R>;
      using Next = std::remove_cvref_t<std::invoke_result_t<K&, A&&>>;
      if constexpr (C::detail::isPureResult<Next>)
        return Functor<M>::fmap([&k](const A& a) { return k(A(a)).value; }, r);
      else
        return C::Bind<M>::bind(r, [&k](const A& a) { return k(A(a)); });
    }
  }
};
}  // namespace Kern::Layers

// Const<A, B>: a value of A with a phantom B. As a functor in B (tag
// ConstF<A>) mapping keeps the value; as a bifunctor (tag Const2F) the first
// function maps the value and the second is never called.
#pragma once

#include <compare>
#include <functional>
#include <utility>

#include <Kern/Bifunctor.hpp>
#include <Kern/Functor.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class A, class B>
struct Const {
  A value;
  [[nodiscard]] const A& getConst() const noexcept { return value; }
  friend bool operator==(const Const&, const Const&) = default;
  friend auto operator<=>(const Const&, const Const&) = default;
};

template <class A>
struct ConstF {
  template <class B>
  using apply = Const<A, B>;
};
struct Const2F {
  template <class A, class B>
  using apply = Const<A, B>;
};

template <class A, class B>
struct TyCon<Const<A, B>> {
  using type = ConstF<A>;
  using arg = B;
};
template <class A, class B>
struct TyCon2<Const<A, B>> {
  using type = Const2F;
  using first = A;
  using second = B;
};

template <class A>
struct Functor<ConstF<A>> : FunctorBase<Functor<ConstF<A>>> {
  template <class Fn, class X>
  static auto fmap(Fn&&, X&& x) {
    using B = detail::ResultOf<Fn&, const TyConArg<X>&>;
    return Const<A, B>{detail::fwdLike<X>(x.value)};
  }
};

template <>
struct Bifunctor<Const2F> : BifunctorBase<Bifunctor<Const2F>> {
  template <class Fn, class Gn, class X>
  static auto bimap(Fn&& f, Gn&&, X&& x) {
    using T = TyCon2<std::remove_cvref_t<X>>;
    using C = detail::ResultOf<Fn&, detail::FwdLikeT<X, typename T::first>>;
    using D = detail::ResultOf<Gn&, const typename T::second&>;
    return Const<C, D>{std::invoke(f, detail::fwdLike<X>(x.value))};
  }
};

}  // namespace Kern

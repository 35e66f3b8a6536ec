// Interfaces of type constructors T that turn a bifunctor into a bifunctor.
// A transformation from p to q is a generic callable taking any p a b to
// q a b; the interfaces take and give such callables.
//   BifunctorFunctor<T>   bifmap(f)        a transformation T p -> T q
//   BifunctorMonad<T>     bireturn(x)      p a b -> T p a b
//                         bibind(f)        from f: p -> T q, T p -> T q
//                         bijoin(x)        T (T p) -> T p
//   BifunctorComonad<T>   biextract(x)     T p a b -> p a b
//                         biextend(f)      from f: T p -> q, T p -> T q
//                         biduplicate(x)   T p -> T (T p)
// The single-slot interface has no record: BifunctorFunctor<T>::bifmap is
// its table, and the superclass of the other two is that trait itself.
// A monad writes bireturn and says with `gives` which of bibind and bijoin it
// writes; a comonad likewise for biextend and biduplicate. The others come
// from the bases.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace Data::Bifunctor::Functor {

template <class T>
struct BifunctorFunctor;
template <class T>
struct BifunctorMonad;
template <class T>
struct BifunctorComonad;

enum class MonadGives { bind, join, both };
enum class ComonadGives { extend, duplicate, both };

template <class T>
concept BifunctorFunctorTag = requires {
  sizeof(BifunctorFunctor<T>);
};
template <class T>
concept BifunctorMonadTag = BifunctorFunctorTag<T> && requires {
  { BifunctorMonad<T>::gives } -> std::convertible_to<MonadGives>;
};
template <class T>
concept BifunctorComonadTag = BifunctorFunctorTag<T> && requires {
  { BifunctorComonad<T>::gives } -> std::convertible_to<ComonadGives>;
};

namespace detail {
// Self::gives, read only when a slot is used (Self is still incomplete when
// its base is made); Dep is one of the slot's own parameters.
template <class Self, class Dep>
inline constexpr auto givesOf = Self::gives;
struct Same {
  template <class X>
  std::remove_cvref_t<X> operator()(X&& x) const {
    return std::forward<X>(x);
  }
};
}  // namespace detail

template <class Self, class T>
struct BifunctorMonadBase {
  // bijoin after bifmap f; the mapped transformation is built once.
  template <class Fn>
  requires(detail::givesOf<Self, Fn> == MonadGives::join) static auto bibind(Fn f) {
    return [mapped = BifunctorFunctor<T>::bifmap(std::move(f))](auto&& x) {
      return Self::bijoin(mapped(std::forward<decltype(x)>(x)));
    };
  }
  template <class X>
  requires(detail::givesOf<Self, X> == MonadGives::bind) static auto bijoin(X&& x) {
    return Self::bibind(detail::Same{})(std::forward<X>(x));
  }
};

template <class Self, class T>
struct BifunctorComonadBase {
  // bifmap f after biduplicate; the mapped transformation is built once.
  template <class Fn>
  requires(detail::givesOf<Self, Fn> == ComonadGives::duplicate) static auto biextend(Fn f) {
    return [mapped = BifunctorFunctor<T>::bifmap(std::move(f))](auto&& x) {
      return mapped(Self::biduplicate(std::forward<decltype(x)>(x)));
    };
  }
  template <class X>
  requires(detail::givesOf<Self, X> == ComonadGives::extend) static auto biduplicate(X&& x) {
    return Self::biextend(detail::Same{})(std::forward<X>(x));
  }
};

// ---- front ends (T named) ----------------------------------------------------------

template <class T, class Fn>
[[nodiscard]] auto bifmap(Fn&& f) {
  return BifunctorFunctor<T>::bifmap(std::forward<Fn>(f));
}
template <class T, class X>
[[nodiscard]] auto bireturn(X&& x) {
  return BifunctorMonad<T>::bireturn(std::forward<X>(x));
}
template <class T, class Fn>
[[nodiscard]] auto bibind(Fn&& f) {
  return BifunctorMonad<T>::bibind(std::forward<Fn>(f));
}
template <class T, class X>
[[nodiscard]] auto bijoin(X&& x) {
  return BifunctorMonad<T>::bijoin(std::forward<X>(x));
}
template <class T, class X>
[[nodiscard]] decltype(auto) biextract(X&& x) {
  return BifunctorComonad<T>::biextract(std::forward<X>(x));
}
template <class T, class Fn>
[[nodiscard]] auto biextend(Fn&& f) {
  return BifunctorComonad<T>::biextend(std::forward<Fn>(f));
}
template <class T, class X>
[[nodiscard]] auto biduplicate(X&& x) {
  return BifunctorComonad<T>::biduplicate(std::forward<X>(x));
}

// bibind of f followed by bireturn.
template <class T, class Fn>
[[nodiscard]] auto biliftM(Fn f) {
  return BifunctorMonad<T>::bibind([f = std::move(f)](auto&& x) {
    return BifunctorMonad<T>::bireturn(std::invoke(f, std::forward<decltype(x)>(x)));
  });
}
// biextend of biextract followed by f.
template <class T, class Fn>
[[nodiscard]] auto biliftW(Fn f) {
  return BifunctorComonad<T>::biextend([f = std::move(f)](auto&& x) {
    return std::invoke(f, BifunctorComonad<T>::biextract(std::forward<decltype(x)>(x)));
  });
}

}  // namespace Data::Bifunctor::Functor

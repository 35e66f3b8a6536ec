// Biapplicative<P>: a bifunctor that lifts two plain values into a structure
// and combines two structures position by position, on both sides at once.
// An instance writes
//   bipure(a, b)              a on the first side, b on the second
//   biap(fs, xs)              <<*>>: each function applied at its position
//   biliftA2(f, g, x, y)      f joins the first sides, g the second sides
//   biapRight(x, y)           *>>: both combined, y's values kept
//   biapLeft(x, y)            <<*: both combined, x's values kept
// and says which of biap and biliftA2 it writes with `gives`; the other and
// the last two come from BiapplicativeBase<Self, P>. Where a structure has
// parts of its own (the leading components of a tuple) the left argument's
// part comes first.
//
// Front ends take P from the argument; bipure<P>(a, b) names it.
// Instances: pairs, tuples of 3 to 7 components over a Kern::Monoid for each
// leading component, Kern::Arg, Kern::Const and Kern::Tagged.
#pragma once

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include <Kern/Arg.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/Const.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Proxy.hpp>
#include <Kern/Tuple.hpp>
#include <Kern/TyCon.hpp>

namespace Data::Biapplicative {

template <class P>
struct Biapplicative;

// Which of the two mutually defined slots an instance writes.
enum class Gives { ap, liftA2, both };

template <class P>
concept BiapplicativeTag = requires {
  { Biapplicative<P>::gives } -> std::convertible_to<Gives>;
};

namespace detail {
using Kern::detail::ResultOf;
struct ApplyTo {
  template <class Fn, class A>
  decltype(auto) operator()(Fn&& h, A&& a) const {
    return std::invoke(std::forward<Fn>(h), std::forward<A>(a));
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
// Self::gives, read only when a slot is used (Self is still incomplete when
// its base is made); Dep is one of the slot's own parameters.
template <class Self, class Dep>
inline constexpr Gives givesOf = Self::gives;
// h(a) as a function waiting for h's second argument.
template <class Fn>
struct Curry {
  Fn h;
  template <class A>
  auto operator()(A&& a) const {
    return [h = h, a = std::remove_cvref_t<A>(std::forward<A>(a))](auto&& b) {
      return std::invoke(h, a, std::forward<decltype(b)>(b));
    };
  }
};
// h(a, b) as a function waiting for h's third argument.
template <class Fn>
struct Bind2 {
  Fn h;
  template <class A, class B>
  auto operator()(A&& a, B&& b) const {
    return [h = h, a = std::remove_cvref_t<A>(std::forward<A>(a)), b = std::remove_cvref_t<B>(std::forward<B>(b))](
               auto&& c) { return std::invoke(h, a, b, std::forward<decltype(c)>(c)); };
  }
};
}  // namespace detail

template <class Self, class P>
struct BiapplicativeBase {
  template <class Fs, class Xs>
  requires(detail::givesOf<Self, Fs> == Gives::liftA2) static auto biap(Fs&& fs, Xs&& xs) {
    return Self::biliftA2(detail::ApplyTo{}, detail::ApplyTo{}, std::forward<Fs>(fs), std::forward<Xs>(xs));
  }
  template <class Fn, class Gn, class X, class Y>
  requires(detail::givesOf<Self, Fn> == Gives::ap) static auto biliftA2(Fn f, Gn g, X&& x, Y&& y) {
    return Self::biap(
        Kern::Bifunctor<P>::bimap(detail::Curry<Fn>{std::move(f)}, detail::Curry<Gn>{std::move(g)}, std::forward<X>(x)),
        std::forward<Y>(y));
  }
  template <class X, class Y>
  static auto biapRight(X&& x, Y&& y) {
    return Self::biliftA2(detail::KeepSecond{}, detail::KeepSecond{}, std::forward<X>(x), std::forward<Y>(y));
  }
  template <class X, class Y>
  static auto biapLeft(X&& x, Y&& y) {
    return Self::biliftA2(detail::KeepFirst{}, detail::KeepFirst{}, std::forward<X>(x), std::forward<Y>(y));
  }
};

namespace detail {
// For types whose *>> and <<* keep one argument whole, parts and all: the
// kept argument as it is, the other not looked at.
template <class Self, class P>
struct KeepWhole : BiapplicativeBase<Self, P> {
  template <class X, class Y>
  static std::remove_cvref_t<Y> biapRight(X&&, Y&& y) {
    return std::forward<Y>(y);
  }
  template <class X, class Y>
  static std::remove_cvref_t<X> biapLeft(X&& x, Y&&) {
    return std::forward<X>(x);
  }
};
}  // namespace detail

// ---- front ends --------------------------------------------------------------------

template <class P, class A, class B>
[[nodiscard]] auto bipure(A&& a, B&& b) {
  return Biapplicative<P>::bipure(std::forward<A>(a), std::forward<B>(b));
}
// fs <<*>> xs.
template <class Fs, class Xs>
[[nodiscard]] auto biap(Fs&& fs, Xs&& xs) {
  return Biapplicative<Kern::TyCon2Of<Xs>>::biap(std::forward<Fs>(fs), std::forward<Xs>(xs));
}
template <class Fn, class Gn, class X, class Y>
[[nodiscard]] auto biliftA2(Fn&& f, Gn&& g, X&& x, Y&& y) {
  return Biapplicative<Kern::TyCon2Of<X>>::biliftA2(std::forward<Fn>(f), std::forward<Gn>(g), std::forward<X>(x),
                                                    std::forward<Y>(y));
}
// x *>> y.
template <class X, class Y>
[[nodiscard]] auto biapRight(X&& x, Y&& y) {
  return Biapplicative<Kern::TyCon2Of<X>>::biapRight(std::forward<X>(x), std::forward<Y>(y));
}
// x <<* y.
template <class X, class Y>
[[nodiscard]] auto biapLeft(X&& x, Y&& y) {
  return Biapplicative<Kern::TyCon2Of<X>>::biapLeft(std::forward<X>(x), std::forward<Y>(y));
}
// x <<**>> fs: the functions come second, but x's part is still combined first.
template <class X, class Fs>
[[nodiscard]] auto biapFlipped(X&& x, Fs&& fs) {
  auto flipApply = [](auto&& a, auto&& h) { return std::invoke(h, std::forward<decltype(a)>(a)); };
  return Biapplicative<Kern::TyCon2Of<X>>::biliftA2(flipApply, flipApply, std::forward<X>(x), std::forward<Fs>(fs));
}
template <class Fn, class Gn, class X, class Y, class Z>
[[nodiscard]] auto biliftA3(Fn f, Gn g, X&& x, Y&& y, Z&& z) {
  auto fy = biliftA2(detail::Bind2<Fn>{std::move(f)}, detail::Bind2<Gn>{std::move(g)}, std::forward<X>(x),
                     std::forward<Y>(y));
  return biap(std::move(fy), std::forward<Z>(z));
}
// f <<$>> x: plain application, for writing f <<$>> x <<*>> y.
template <class Fn, class X>
[[nodiscard]] decltype(auto) biapply(Fn&& f, X&& x) {
  return std::invoke(std::forward<Fn>(f), std::forward<X>(x));
}

// ---- instances ---------------------------------------------------------------------

template <>
struct Biapplicative<Kern::Pair2F> : detail::KeepWhole<Biapplicative<Kern::Pair2F>, Kern::Pair2F> {
  static constexpr Gives gives = Gives::liftA2;
  template <class A, class B>
  static std::pair<std::decay_t<A>, std::decay_t<B>> bipure(A&& a, B&& b) {
    return {std::forward<A>(a), std::forward<B>(b)};
  }
  template <class Fn, class Gn, class X, class Y>
  static auto biliftA2(Fn&& f, Gn&& g, X&& x, Y&& y) {
    using Kern::detail::fwdLike;
    using C = std::remove_cvref_t<decltype(std::invoke(f, fwdLike<X>(x.first), fwdLike<Y>(y.first)))>;
    using D = std::remove_cvref_t<decltype(std::invoke(g, fwdLike<X>(x.second), fwdLike<Y>(y.second)))>;
    return std::pair<C, D>{std::invoke(f, fwdLike<X>(x.first), fwdLike<Y>(y.first)),
                           std::invoke(g, fwdLike<X>(x.second), fwdLike<Y>(y.second))};
  }
};

// The leading components are joined with their monoids, x's part first, in
// every slot; only the two sides follow the slot.
template <class... Lead>
requires(Kern::MonoidT<Lead>&&...) struct Biapplicative<Kern::TupleF<Lead...>>
    : BiapplicativeBase<Biapplicative<Kern::TupleF<Lead...>>, Kern::TupleF<Lead...>> {
  static constexpr Gives gives = Gives::liftA2;
  static constexpr std::size_t n = sizeof...(Lead) + 2;
  template <class A, class B>
  static std::tuple<Lead..., std::decay_t<A>, std::decay_t<B>> bipure(A&& a, B&& b) {
    return {Kern::Monoid<Lead>::mempty()..., std::forward<A>(a), std::forward<B>(b)};
  }
  template <class Fn, class Gn, class X, class Y>
  static auto biliftA2(Fn&& f, Gn&& g, X&& x, Y&& y) {
    using Kern::detail::fwdLike;
    using C =
        std::remove_cvref_t<decltype(std::invoke(f, fwdLike<X>(std::get<n - 2>(x)), fwdLike<Y>(std::get<n - 2>(y))))>;
    using D =
        std::remove_cvref_t<decltype(std::invoke(g, fwdLike<X>(std::get<n - 1>(x)), fwdLike<Y>(std::get<n - 1>(y))))>;
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return std::tuple<Lead..., C, D>{Kern::Monoid<Lead>::mappend(fwdLike<X>(std::get<I>(x)), std::get<I>(y))...,
                                       std::invoke(f, fwdLike<X>(std::get<n - 2>(x)), fwdLike<Y>(std::get<n - 2>(y))),
                                       std::invoke(g, fwdLike<X>(std::get<n - 1>(x)), fwdLike<Y>(std::get<n - 1>(y)))};
    }
    (std::make_index_sequence<sizeof...(Lead)>{});
  }
};

template <>
struct Biapplicative<Kern::Arg2F> : detail::KeepWhole<Biapplicative<Kern::Arg2F>, Kern::Arg2F> {
  static constexpr Gives gives = Gives::liftA2;
  template <class A, class B>
  static Kern::Arg<std::decay_t<A>, std::decay_t<B>> bipure(A&& a, B&& b) {
    return {std::forward<A>(a), std::forward<B>(b)};
  }
  template <class Fn, class Gn, class X, class Y>
  static auto biliftA2(Fn&& f, Gn&& g, X&& x, Y&& y) {
    using Kern::detail::fwdLike;
    using C = std::remove_cvref_t<decltype(std::invoke(f, fwdLike<X>(x.key), fwdLike<Y>(y.key)))>;
    using D = std::remove_cvref_t<decltype(std::invoke(g, fwdLike<X>(x.value), fwdLike<Y>(y.value)))>;
    return Kern::Arg<C, D>{std::invoke(f, fwdLike<X>(x.key), fwdLike<Y>(y.key)),
                           std::invoke(g, fwdLike<X>(x.value), fwdLike<Y>(y.value))};
  }
};

// Const holds only its first side: g is never called.
template <>
struct Biapplicative<Kern::Const2F> : detail::KeepWhole<Biapplicative<Kern::Const2F>, Kern::Const2F> {
  static constexpr Gives gives = Gives::liftA2;
  template <class A, class B>
  static Kern::Const<std::decay_t<A>, std::decay_t<B>> bipure(A&& a, B&&) {
    return {std::forward<A>(a)};
  }
  template <class Fn, class Gn, class X, class Y>
  static auto biliftA2(Fn&& f, Gn&&, X&& x, Y&& y) {
    using Kern::detail::fwdLike;
    using C = std::remove_cvref_t<decltype(std::invoke(f, fwdLike<X>(x.value), fwdLike<Y>(y.value)))>;
    using D =
        std::remove_cvref_t<std::invoke_result_t<Gn&, const typename Kern::TyCon2<std::remove_cvref_t<X>>::second&,
                                                 const typename Kern::TyCon2<std::remove_cvref_t<Y>>::second&>>;
    return Kern::Const<C, D>{std::invoke(f, fwdLike<X>(x.value), fwdLike<Y>(y.value))};
  }
};

// Tagged holds only its second side: f is never called.
template <>
struct Biapplicative<Kern::Tagged2F> : detail::KeepWhole<Biapplicative<Kern::Tagged2F>, Kern::Tagged2F> {
  static constexpr Gives gives = Gives::liftA2;
  template <class A, class B>
  static Kern::Tagged<std::decay_t<A>, std::decay_t<B>> bipure(A&&, B&& b) {
    return {std::forward<B>(b)};
  }
  template <class Fn, class Gn, class X, class Y>
  static auto biliftA2(Fn&&, Gn&& g, X&& x, Y&& y) {
    using Kern::detail::fwdLike;
    using C = std::remove_cvref_t<std::invoke_result_t<Fn&, const typename Kern::TyCon2<std::remove_cvref_t<X>>::first&,
                                                       const typename Kern::TyCon2<std::remove_cvref_t<Y>>::first&>>;
    using D = std::remove_cvref_t<decltype(std::invoke(g, fwdLike<X>(x.value), fwdLike<Y>(y.value)))>;
    return Kern::Tagged<C, D>{std::invoke(g, fwdLike<X>(x.value), fwdLike<Y>(y.value))};
  }
};

}  // namespace Data::Biapplicative

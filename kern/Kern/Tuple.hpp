// Tuples of three to seven components as bifunctors over their last two:
// the tag TupleF<Lead...> applies to std::tuple<Lead..., A, B>, and the
// leading components are carried through bimap unchanged.
#pragma once

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include <Kern/Bifunctor.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class... Lead>
struct TupleF {
  template <class A, class B>
  using apply = std::tuple<Lead..., A, B>;
};

namespace detail {
template <class Done, class... Rest>
struct SplitLastTwo;
template <class... Done, class A, class B>
struct SplitLastTwo<std::tuple<Done...>, A, B> {
  using tag = TupleF<Done...>;
  using first = A;
  using second = B;
};
template <class... Done, class X, class Y, class Z, class... Rest>
struct SplitLastTwo<std::tuple<Done...>, X, Y, Z, Rest...> : SplitLastTwo<std::tuple<Done..., X>, Y, Z, Rest...> {};
}  // namespace detail

template <class... Ts>
requires(sizeof...(Ts) >= 3 && sizeof...(Ts) <= 7) struct TyCon2<std::tuple<Ts...>> {
  using Split = detail::SplitLastTwo<std::tuple<>, Ts...>;
  using type = typename Split::tag;
  using first = typename Split::first;
  using second = typename Split::second;
};

template <class... Lead>
struct Bifunctor<TupleF<Lead...>> : BifunctorBase<Bifunctor<TupleF<Lead...>>> {
  static constexpr std::size_t n = sizeof...(Lead) + 2;
  template <class Fn, class Gn, class X>
  static auto bimap(Fn&& f, Gn&& g, X&& x) {
    using T = TyCon2<std::remove_cvref_t<X>>;
    using C = detail::ResultOf<Fn&, detail::FwdLikeT<X, typename T::first>>;
    using D = detail::ResultOf<Gn&, detail::FwdLikeT<X, typename T::second>>;
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      // Braces: f runs before g.
      return std::tuple<Lead..., C, D>{detail::fwdLike<X>(std::get<I>(x))...,
                                       std::invoke(f, detail::fwdLike<X>(std::get<n - 2>(x))),
                                       std::invoke(g, detail::fwdLike<X>(std::get<n - 1>(x)))};
    }
    (std::make_index_sequence<sizeof...(Lead)>{});
  }
};

}  // namespace Kern

// Functions over Bind: bindFlippedF (-<<), kleisliF (->-, left to right) and
// kleisliBackF (-<-, right to left), and the interface's own names.
#pragma once

#include <functional>
#include <utility>

#include <Data/Functor/Bind/Class.hpp>

namespace Data::Functor::Bind {

using ::Data::Functor::Bind::Class::Bind;
using ::Data::Functor::Bind::Class::bindF;
using ::Data::Functor::Bind::Class::join;

// k -<< m = m >>- k.
template <class M = void, class K, class MA>
[[nodiscard]] auto bindFlippedF(K k, const MA& m) {
  return bindF<M>(m, std::move(k));
}
// f ->- g = \a -> f a >>- g.
template <class M = void, class Fn, class Gn>
[[nodiscard]] auto kleisliF(Fn f, Gn g) {
  return [f = std::move(f), g = std::move(g)](const auto& a) { return bindF<M>(std::invoke(f, a), g); };
}
// g -<- f = \a -> f a >>- g.
template <class M = void, class Gn, class Fn>
[[nodiscard]] auto kleisliBackF(Gn g, Fn f) {
  return kleisliF<M>(std::move(f), std::move(g));
}

}  // namespace Data::Functor::Bind

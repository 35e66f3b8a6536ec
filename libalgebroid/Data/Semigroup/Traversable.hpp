// Folds written against Traversable1 and Bitraversable1: foldMap1Default
// (traverse1 with the Apply of Const over a semigroup, each result wrapped
// as Const) and bifoldMap1Default, and the interfaces' own names.
#pragma once

#include <functional>
#include <utility>

#include <Kern/Const.hpp>

#include <Data/Semigroup/Traversable/Class.hpp>

namespace Data::Semigroup::Traversable {

using ::Data::Semigroup::Traversable::Class::bisequence1;
using ::Data::Semigroup::Traversable::Class::bitraverse1;
using ::Data::Semigroup::Traversable::Class::Bitraversable1;
using ::Data::Semigroup::Traversable::Class::sequence1;
using ::Data::Semigroup::Traversable::Class::traverse1;
using ::Data::Semigroup::Traversable::Class::Traversable1;

template <class H, class X>
[[nodiscard]] auto foldMap1Default(H h, const X& x) {
  using A = Kern::TyConArg<X>;
  using M = std::remove_cvref_t<std::invoke_result_t<H&, const A&>>;
  return traverse1<Kern::ConstF<M>>([&h](const A& a) { return Kern::Const<M, A>{std::invoke(h, a)}; }, x).value;
}
template <class H, class K, class X>
[[nodiscard]] auto bifoldMap1Default(H h, K k, const X& x) {
  using P = Kern::TyCon2<std::remove_cvref_t<X>>;
  using M = std::remove_cvref_t<std::invoke_result_t<H&, const typename P::first&>>;
  return bitraverse1<Kern::ConstF<M>>(
             [&h](const typename P::first& a) { return Kern::Const<M, typename P::first>{std::invoke(h, a)}; },
             [&k](const typename P::second& c) { return Kern::Const<M, typename P::second>{std::invoke(k, c)}; }, x)
      .value;
}

}  // namespace Data::Semigroup::Traversable

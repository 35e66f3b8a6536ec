// Folds written against Traversable1 and Bitraversable1: foldMap1Default
// (traverse1 with the Apply of Const over a semigroup, each result wrapped
// as Const) and bifoldMap1Default, the traversals of a type's generic
// description (Kern::Generic1<T>, T named) gtraverse1<T> and gsequence1<T>,
// and the interfaces' own names.
#pragma once

#include <functional>
#include <utility>

#include <Kern/Const.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Generic1.hpp>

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

namespace detail {
// The traversal's result r turned back from T's description.
template <class T, class G, class R>
auto fromRep(const R& r) {
  using E = typename ::Data::Semigroup::Traversable::Class::detail::PickTag<G, R>::type;
  return Kern::Functor<E>::fmap([](const auto& rep) { return Kern::Generic1<T>::to1(rep); }, r);
}
}  // namespace detail

// T's description traversed, the result turned back into T.
template <class T, class G = void, class H, class X>
[[nodiscard]] auto gtraverse1(H h, const X& x) {
  return detail::fromRep<T, G>(traverse1<G>(std::move(h), Kern::Generic1<T>::from1(x)));
}
template <class T, class G = void, class X>
[[nodiscard]] auto gsequence1(const X& x) {
  return detail::fromRep<T, G>(sequence1<G>(Kern::Generic1<T>::from1(x)));
}

}  // namespace Data::Semigroup::Traversable

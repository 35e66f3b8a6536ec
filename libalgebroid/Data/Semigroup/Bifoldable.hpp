// Folds over kern's Bifoldable1 that run effects without a unit: each
// element's effect (either side's), combined with the Apply's .> through
// Act, every result replaced by () before combining; bifoldMapDefault1 (the
// bifoldMap of the structure's Bifoldable, so m's Monoid combines).
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Kern/Bifoldable.hpp>
#include <Kern/Foldable1.hpp>

#include <Data/Semigroup/Foldable.hpp>

namespace Data::Semigroup::Bifoldable {

using ::Data::Semigroup::Foldable::Act;

template <class H, class K, class X>
[[nodiscard]] auto bitraverse1_(H h, K k, const X& xs) {
  using P = Kern::TyCon2<std::remove_cvref_t<X>>;
  using RH = std::remove_cvref_t<std::invoke_result_t<H&, const typename P::first&>>;
  using F = Kern::TyConOf<RH>;
  using U = Kern::Layers::Unit;
  return Kern::Bifoldable1<typename P::type>::bifoldMap1(
             [&h](const auto& a) { return Act<F, U>{Kern::Functor<F>::mapConst(U{}, std::invoke(h, a))}; },
             [&k](const auto& b) { return Act<F, U>{Kern::Functor<F>::mapConst(U{}, std::invoke(k, b))}; }, xs)
      .getAct;
}
template <class X, class H, class K>
[[nodiscard]] auto bifor1_(const X& xs, H h, K k) {
  return bitraverse1_(std::move(h), std::move(k), xs);
}
// A bifoldMap for an implementer of Bifoldable1: the Bifoldable's, with
// mappend.
template <class H, class K, class X>
[[nodiscard]] auto bifoldMapDefault1(H h, K k, const X& xs) {
  using P = Kern::TyCon2<std::remove_cvref_t<X>>;
  return Kern::Bifoldable<typename P::type>::bifoldMap(std::move(h), std::move(k), xs);
}
template <class X>
[[nodiscard]] auto bisequenceA1_(const X& xs) {
  auto same = [](const auto& e) { return e; };
  return bitraverse1_(same, same, xs);
}

}  // namespace Data::Semigroup::Bifoldable

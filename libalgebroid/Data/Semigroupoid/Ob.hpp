// Ob<K, A>: an identity arrow at the object A (semiid). Slots, in order: the
// Semigroupoid of K, semiid. Rows: plain functions (the identity), Kleisli
// arrows over a monad (its pure), co-Kleisli arrows over a comonad (its
// extract). The interface as a value: ObTable<K, A> (obTable<K, A>()).
#pragma once

#include <functional>

#include <Control/Comonad.hpp>
#include <Control/Comonad/Cokleisli.hpp>
#include <Kern/Arrow.hpp>
#include <Kern/Kleisli.hpp>

#include <Data/Semigroupoid.hpp>

namespace Data::Semigroupoid::Ob {

template <class K, class A>
struct Ob;

template <class K, class A>
concept ObTag = requires {
  sizeof(Ob<K, A>);
};

template <class K, class A>
[[nodiscard]] auto semiid() {
  return Ob<K, A>::semiid();
}

// Ob as a value, its two slots in order.
template <class K, class A>
struct ObTable {
  O<K> semigroupoid{};
  [[nodiscard]] auto semiid() const { return Ob<K, A>::semiid(); }
};
template <class K, class A>
requires ObTag<K, A>
[[nodiscard]] constexpr ObTable<K, A> obTable() {
  return {};
}

template <class A>
struct Ob<Kern::FunctionArrow, A> {
  static std::function<A(A)> semiid() {
    return [](A a) { return a; };
  }
};
template <class M, class A>
struct Ob<Kern::KleisliF<M>, A> {
  static Kern::Kleisli<M, A, A> semiid() {
    return Kern::Category<Kern::KleisliF<M>>::template id<A>();
  }
};
template <class W, class A>
struct Ob<Control::Comonad::CokleisliF<W>, A> {
  static Control::Comonad::Cokleisli<W, A, A> semiid() {
    return {[](const typename W::template apply<A>& w) { return Control::Comonad::Comonad<W>::extract(w); }};
  }
};

}  // namespace Data::Semigroupoid::Ob

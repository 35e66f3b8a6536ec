// Dual<K, A, B>: an arrow of K from B to A read the other way; composition
// reversed: o (Dual f) (Dual g) = Dual (o g f).
#pragma once

#include <utility>

#include <Kern/Arrow.hpp>

#include <Data/Semigroupoid.hpp>

namespace Data::Semigroupoid::Dual {

template <class K, class A, class B>
struct Dual {
  typename K::template apply<B, A> value;
  [[nodiscard]] const typename K::template apply<B, A>& getDual() const noexcept { return value; }
};
template <class K>
struct DualF {
  template <class A, class B>
  using apply = Dual<K, A, B>;
};

}  // namespace Data::Semigroupoid::Dual

namespace Data::Semigroupoid {
template <class K>
struct Semigroupoid<Dual::DualF<K>> {
  template <class A, class B, class C>
  static Dual::Dual<K, A, C> o(const Dual::Dual<K, B, C>& f, const Dual::Dual<K, A, B>& g) {
    return {Semigroupoid<K>::o(g.value, f.value)};
  }
};
}  // namespace Data::Semigroupoid

namespace Kern {
template <class K>
struct Category<::Data::Semigroupoid::Dual::DualF<K>> {
  template <class B>
  static ::Data::Semigroupoid::Dual::Dual<K, B, B> id() {
    return {Category<K>::template id<B>()};
  }
  template <class A, class B, class C>
  static ::Data::Semigroupoid::Dual::Dual<K, A, C> compose(const ::Data::Semigroupoid::Dual::Dual<K, B, C>& f,
                                                         const ::Data::Semigroupoid::Dual::Dual<K, A, B>& g) {
    return {Category<K>::compose(g.value, f.value)};
  }
};
}  // namespace Kern

// Groupoid<K>: a semigroupoid whose arrows turn round. Slots, in order: the
// Semigroupoid of K, inv(f). Rows: the type-equality witnesses, the coercion
// witness (sym), Dual over a groupoid, Iso (its two arrows swapped). The
// interface as a value: GroupoidTable<K> (groupoidTable<K>()).
#pragma once

#include <utility>

#include <Data/Isomorphism.hpp>
#include <Data/Semigroupoid.hpp>
#include <Data/Semigroupoid/Dual.hpp>

namespace Data::Groupoid {

using ::Data::Semigroupoid::forced;

template <class K>
struct Groupoid;

template <class K>
concept GroupoidTag = requires {
  sizeof(Groupoid<K>);
};

template <class K, class F>
[[nodiscard]] auto inv(const F& f) {
  return Groupoid<K>::inv(f);
}

// Groupoid as a value, its two slots in order.
template <class K>
struct GroupoidTable {
  ::Data::Semigroupoid::O<K> semigroupoid{};
  template <class F>
  [[nodiscard]] auto inv(const F& f) const {
    return Groupoid<K>::inv(f);
  }
};
template <GroupoidTag K>
[[nodiscard]] constexpr GroupoidTable<K> groupoidTable() {
  return {};
}

template <>
struct Groupoid<::Data::Semigroupoid::TypeEqF> {
  template <class F>
  static auto inv(const F& f) {
    return forced(f);
  }
};
// :~~: looks at its argument before turning it round.
template <>
struct Groupoid<::Data::Semigroupoid::HTypeEqF> {
  template <class F>
  static auto inv(const F& f) {
    return forced(f);
  }
};
template <>
struct Groupoid<::Data::Semigroupoid::CoercionF> {
  template <class F>
  static auto inv(const F& f) {
    return ::Data::Type::Coercion::sym(forced(f));
  }
};
template <class K>
struct Groupoid<::Data::Semigroupoid::Dual::DualF<K>> {
  template <class A, class B>
  static auto inv(const ::Data::Semigroupoid::Dual::Dual<K, A, B>& f) {
    return ::Data::Semigroupoid::Dual::Dual<K, B, A>{Groupoid<K>::inv(f.value)};
  }
};
template <class K>
struct Groupoid<::Data::Isomorphism::IsoF<K>> {
  template <class F>
  static auto inv(const F& fx) {
    const auto& f = forced(fx);
    using I = std::remove_cvref_t<decltype(f)>;
    return ::Data::Isomorphism::Iso<K, typename I::to, typename I::from>{f.project, f.embed};
  }
};

}  // namespace Data::Groupoid

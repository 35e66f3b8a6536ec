// The set's interfaces over type constructors: the tag HashSetF, its
// foldable instance and the lifted hashing (Hashable1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Foldable.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/TyCon.hpp>

#include <Data/HashMap/Classes.hpp>
#include <Data/HashSet/Internal.hpp>

namespace Data::HashSet::Internal {

// The type-constructor tag, for the interfaces over type constructors.
template <class H = void>
struct HashSetF {
  template <class A>
  using apply = HashSet<A, std::conditional_t<std::is_void_v<H>, DefaultHashing<A>, H>>;
};

}  // namespace Data::HashSet::Internal

template <class A, class H>
struct Kern::TyCon<Data::HashSet::Internal::HashSet<A, H>> {
  using type = Data::HashSet::Internal::HashSetF<
      std::conditional_t<std::is_same_v<H, Data::HashMap::Internal::DefaultHashing<A>>, void, H>>;
  using arg = A;
};

template <class H>
struct Kern::Hashable1<Data::HashSet::Internal::HashSetF<H>> {
  template <class HA, class X>
  [[nodiscard]] static std::int64_t liftHashWithSalt(HA&& h, std::int64_t salt, const X& s) {
    return Data::HashSet::Internal::liftHashWithSalt(std::forward<HA>(h), salt, s);
  }
};

// Folds in trie order; the rest (foldr1, maximum, sum, ...) from the base.
template <class H>
struct Kern::Foldable<Data::HashSet::Internal::HashSetF<H>>
    : Kern::FoldableBase<Kern::Foldable<Data::HashSet::Internal::HashSetF<H>>> {
  template <class Fn, class Z, class X>
  [[nodiscard]] static std::decay_t<Z> foldr(Fn&& f, Z&& z, const X& s) {
    return Data::HashSet::Internal::foldr(std::forward<Fn>(f), std::decay_t<Z>(std::forward<Z>(z)), s);
  }
  template <class Fn, class Z, class X>
  [[nodiscard]] static std::decay_t<Z> foldl(Fn&& f, Z&& z, const X& s) {
    return Data::HashSet::Internal::foldl(std::forward<Fn>(f), std::decay_t<Z>(std::forward<Z>(z)), s);
  }
  template <class X>
  [[nodiscard]] static std::size_t length(const X& s) {
    return static_cast<std::size_t>(Data::HashSet::Internal::size(s));
  }
  template <class X>
  [[nodiscard]] static bool null(const X& s) {
    return Data::HashSet::Internal::null(s);
  }
  // Stops at the first element for which p holds.
  template <class P, class X>
  [[nodiscard]] static bool any(P&& p, const X& s) {
    using L = Data::HashMap::Internal::Leaf<typename X::value_type, Data::HashSet::Internal::Unit>;
    auto q = [&p](const L& l) { return static_cast<bool>(std::invoke(p, l.key)); };
    return Data::HashMap::Internal::detail::anyLeaf(s.asMap(), q);
  }
  template <class X>
  [[nodiscard]] static std::vector<typename X::value_type> toList(const X& s) {
    return Data::HashSet::Internal::toList(s);
  }
  // The sought element on the left of ==.
  template <class E, class X>
  [[nodiscard]] static bool elem(const E& x, const X& s) {
    return any([&x](const auto& y) { return x == y; }, s);
  }
};

// The map's interfaces over type constructors: the tags HashMapF (values
// vary) and HashMap2F (keys and values vary), and the functor, foldable,
// bifoldable and traversable instances over them, and the lifted hashing
// (Hashable1, Hashable2).
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Bifoldable.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

#include <Data/HashMap/Internal.hpp>
#include <Data/HashMap/Internal/Instances.hpp>

namespace Data::HashMap::Internal {

// The map with its key type fixed (values vary).
template <class K, class H = DefaultHashing<K>>
struct HashMapF {
  // Changing V keeps K and H, so the result hashes its keys as before.
  template <class V>
  using apply = HashMap<K, V, H>;
};
// Both arguments varying, with the default hashing unless H is given.
template <class H = void>
struct HashMap2F {
  // With void the hashing is chosen anew for each K, so a change of key type also changes to that
  // type's default hashing; a given H is kept for whatever K is applied.
  template <class K, class V>
  using apply = HashMap<K, V, std::conditional_t<std::is_void_v<H>, DefaultHashing<K>, H>>;
};

}  // namespace Data::HashMap::Internal

namespace Kern {

// Splits a map type so that applying the tag to arg gives the same map type back, hashing
// included.
template <class K, class V, class H>
struct TyCon<Data::HashMap::Internal::HashMap<K, V, H>> {
  using type = Data::HashMap::Internal::HashMapF<K, H>;
  using arg = V;
};
// Default hashing is recorded as void, not as DefaultHashing<K>, which would tie the tag to one
// key type. Maps from int and from long with default hashing thus share the tag HashMap2F<void>,
// and applying it to either key type restores the right hashing. Any other H is kept in the tag.
template <class K, class V, class H>
struct TyCon2<Data::HashMap::Internal::HashMap<K, V, H>> {
  using type = Data::HashMap::Internal::HashMap2F<
      std::conditional_t<std::is_same_v<H, Data::HashMap::Internal::DefaultHashing<K>>, void, H>>;
  using first = K;
  using second = V;
};

template <class K, class H>
struct Functor<Data::HashMap::Internal::HashMapF<K, H>>
    : FunctorBase<Functor<Data::HashMap::Internal::HashMapF<K, H>>> {
  // X is deduced from the map itself, so the instance needs no value type; f receives values
  // without their keys.
  template <class Fn, class X>
  [[nodiscard]] static auto fmap(Fn&& f, const X& m) {
    return Data::HashMap::Internal::map(std::forward<Fn>(f), m);
  }
  template <class B, class X>
  [[nodiscard]] static auto mapConst(const B& b, const X& m) {
    return Data::HashMap::Internal::mapConst(b, m);
  }
};

template <class K, class H>
struct Foldable<Data::HashMap::Internal::HashMapF<K, H>>
    : FoldableBase<Foldable<Data::HashMap::Internal::HashMapF<K, H>>> {
  // Z is both the seed's type and the result's, so the type of the seed decides what the fold
  // accumulates in.
  template <class Fn, class Z, class X>
  [[nodiscard]] static Z foldr(Fn&& f, Z z, const X& m) {
    return Data::HashMap::Internal::foldr(std::forward<Fn>(f), std::move(z), m);
  }
  template <class Fn, class Z, class X>
  [[nodiscard]] static Z foldl(Fn&& f, Z z, const X& m) {
    return Data::HashMap::Internal::foldl(std::forward<Fn>(f), std::move(z), m);
  }
  template <class X>
  [[nodiscard]] static std::size_t length(const X& m) {
    return static_cast<std::size_t>(Data::HashMap::Internal::size(m));
  }
  template <class X>
  [[nodiscard]] static bool null(const X& m) {
    // Asks the map directly, so no entry is visited.
    return m.isEmpty();
  }
  template <class P, class X>
  [[nodiscard]] static bool any(P&& p, const X& m) {
    using L = typename X::LeafT;
    // Adapts a test on values to one on leaves. Holding p by reference is enough, as q is used
    // only during this call, and the cast admits results that merely convert to bool.
    auto q = [&p](const L& l) { return static_cast<bool>(std::invoke(p, l.value)); };
    return Data::HashMap::Internal::detail::anyLeaf(m, q);
  }
  template <class X>
  [[nodiscard]] static std::vector<typename X::mapped_type> toList(const X& m) {
    return Data::HashMap::Internal::elems(m);
  }
  // Right-nested, as the map's other monoid folds.
  template <class Fn, class X>
  [[nodiscard]] static auto foldMap(Fn&& f, const X& m) {
    // Drops the key before calling f. f is held by reference and not forwarded, because it is
    // called once per entry and must stay usable.
    return Data::HashMap::Internal::foldMapWithKey([&f](const auto&, const auto& v) { return std::invoke(f, v); }, m);
  }
};

template <class H>
struct Bifoldable<Data::HashMap::Internal::HashMap2F<H>>
    : BifoldableBase<Bifoldable<Data::HashMap::Internal::HashMap2F<H>>> {
  // f k (g v (... z)), entries in trie order.
  template <class Fn, class Gn, class Z, class X>
  [[nodiscard]] static Z bifoldr(Fn&& f, Gn&& g, Z z, const X& m) {
    // For entries (k1, v1), (k2, v2) this gives f k1 (g v1 (f k2 (g v2 z))): within an entry the
    // value is folded in before the key. Converting to Z at each step keeps the accumulator's type
    // fixed even if f returns another type.
    return Data::HashMap::Internal::foldrWithKey(
        [&](const auto& k, const auto& v, Z acc) { return Z(std::invoke(f, k, std::invoke(g, v, std::move(acc)))); },
        std::move(z), m);
  }
  // g (f (... z ...) k) v.
  template <class Fn, class Gn, class Z, class X>
  [[nodiscard]] static Z bifoldl(Fn&& f, Gn&& g, Z z, const X& m) {
    // The mirror order: the key goes in before the value, so two entries give g (f (g (f z k1) v1)
    // k2) v2.
    return Data::HashMap::Internal::foldlWithKey(
        [&](Z acc, const auto& k, const auto& v) { return Z(std::invoke(g, std::invoke(f, std::move(acc), k), v)); },
        std::move(z), m);
  }
  // The monoid is the result type of f on a key, stripped of references and const; the result of g
  // is converted to it, so it must be convertible.
  template <class Fn, class Gn, class X>
  [[nodiscard]] static auto bifoldMap(Fn&& f, Gn&& g, const X& m) {
    using Mo = std::remove_cvref_t<std::invoke_result_t<Fn&, const typename X::key_type&>>;
    // Key before value within an entry, which matters where mappend does not commute: with
    // strings, two entries give f k1, g v1, f k2, g v2 in that order.
    return Data::HashMap::Internal::foldMapWithKey(
        [&](const auto& k, const auto& v) { return Monoid<Mo>::mappend(Mo(std::invoke(f, k)), Mo(std::invoke(g, v))); },
        m);
  }
};

template <class K, class H>
struct Traversable<Data::HashMap::Internal::HashMapF<K, H>>
    : TraversableBase<Traversable<Data::HashMap::Internal::HashMapF<K, H>>> {
  // G appears in no argument, so callers must name it; the other parameters are deduced.
  template <class G, class Fn, class X>
  [[nodiscard]] static auto traverse(Fn&& f, const X& m) {
    return Data::HashMap::Internal::traverse<G>(std::forward<Fn>(f), m);
  }
};

}  // namespace Kern

// Only a hasher for values is passed in, so the keys must be hashable on their own; hence the
// constraint on K.
template <class K, class H>
requires Kern::HashableT<K>
struct Kern::Hashable1<Data::HashMap::Internal::HashMapF<K, H>> {
  template <class HV, class X>
  [[nodiscard]] static std::int64_t liftHashWithSalt(HV&& hV, std::int64_t salt, const X& m) {
    return Data::HashMap::Internal::liftHashWithSalt(std::forward<HV>(hV), salt, m);
  }
};
// No constraint on the key type here, since the caller supplies the hashers of both keys and
// values.
template <class H>
struct Kern::Hashable2<Data::HashMap::Internal::HashMap2F<H>> {
  template <class HK, class HV, class X>
  [[nodiscard]] static std::int64_t liftHashWithSalt2(HK&& hK, HV&& hV, std::int64_t salt, const X& m) {
    return Data::HashMap::Internal::liftHashWithSalt2(std::forward<HK>(hK), std::forward<HV>(hV), salt, m);
  }
};

// The value-lazy module's names for the tags.
namespace Data::HashMap::Lazy {
using Internal::HashMap2F;
using Internal::HashMapF;
}  // namespace Data::HashMap::Lazy

// Alignment of kern's ordered maps (Data::Map::Map) and integer maps
// (Data::IntMap::IntMap) by key.
//
// The ordered merge walks the left map, splits the right one at each key
// and joins with `link`, so a key on both sides keeps the left map's key.
// The integer merge walks both Patricia trees at once and converts a
// subtree only one side holds in one pass; its result has the shape of the
// integer map of the union of the keys. A combined value is deferred when
// either side's values are Kern::Lazy, else computed as the map is built.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include <Data/IntMap.hpp>
#include <Data/Map.hpp>
#include <Data/Semialign/Internal/Classes.hpp>
#include <Data/These/Combinators.hpp>
#include <Kern/Defer.hpp>

namespace Data::Semialign::Internal {

namespace detail {

template <class K, class Cmp, class Fn, class A, class B, class V = AlignedSlot<Fn, A, B>>
::Data::Map::Map<K, V, Cmp> mergeMaps(const Fn& f, const ::Data::Map::Map<K, A, Cmp>& m,
                                      const ::Data::Map::Map<K, B, Cmp>& n) {
  using T = These<A, B>;
  using MA = ::Data::Map::Map<K, A, Cmp>;
  if (n.empty()) return ::Data::Map::mapWithKey([&f](const K&, const A& a) { return alignedValue(f, T::mkThis(a)); }, m);
  if (m.empty()) return ::Data::Map::mapWithKey([&f](const K&, const B& b) { return alignedValue(f, T::mkThat(b)); }, n);
  const auto* r = m.root();
  auto split = ::Data::Map::splitLookup(r->key(), n);
  auto greater = mergeMaps(f, MA::fromNode(r->right), std::get<2>(split));
  auto smaller = mergeMaps(f, MA::fromNode(r->left), std::get<0>(split));
  const std::optional<B>& b = std::get<1>(split);
  V v = b ? alignedValue(f, T(r->value(), *b)) : alignedValue(f, T::mkThis(r->value()));
  return ::Data::Map::link(r->key(), std::move(v), smaller, greater);
}

namespace IM = ::Data::IntMap;

template <class Fn, class A, class B, class V = AlignedSlot<Fn, A, B>>
struct IntMerge {
  using T = These<A, B>;
  const Fn& f;

  IM::IntMap<V> asThis(const IM::IntMap<A>& t) const {
    return IM::mapWithKey([this](IM::Key, const A& a) { return alignedValue(f, T::mkThis(a)); }, t);
  }
  IM::IntMap<V> asThat(const IM::IntMap<B>& t) const {
    return IM::mapWithKey([this](IM::Key, const B& b) { return alignedValue(f, T::mkThat(b)); }, t);
  }
  IM::IntMap<V> linked(const IM::IntMap<A>& m, const IM::IntMap<B>& n) const {
    return IM::link(m.representative(), asThis(m), n.representative(), asThat(n));
  }

  // One side's value alone, and the two values of a key on both sides, the
  // first argument from the side that Left names.
  template <bool Left, class X>
  V alone(const X& x) const {
    if constexpr (Left)
      return alignedValue(f, T::mkThis(x));
    else
      return alignedValue(f, T::mkThat(x));
  }
  template <bool Left, class X, class Y>
  V both(const X& x, const Y& y) const {
    if constexpr (Left)
      return alignedValue(f, T(x, y));
    else
      return alignedValue(f, T(y, x));
  }
  template <bool Left, class Y>
  IM::IntMap<V> asOther(const IM::IntMap<Y>& t) const {
    if constexpr (Left)
      return asThat(t);
    else
      return asThis(t);
  }

  // The lone key k (value x) of one map put into the other map's tree t;
  // Left says k is the left map's. Its entry is made only where it is
  // linked in, never when it meets its own key.
  template <bool Left, class X, class Y>
  IM::IntMap<V> place(IM::Key k, const X& x, const IM::IntMap<Y>& t) const {
    if (t.isTip()) {
      if (t.key() == k) return IM::IntMap<V>::tip(k, both<Left>(x, t.value()));
      return IM::link(t.key(), IM::IntMap<V>::tip(t.key(), alone<!Left>(t.value())), k,
                      IM::IntMap<V>::tip(k, alone<Left>(x)));
    }
    if (!IM::matches(k, t.prefix(), t.mask()))
      return IM::link(k, IM::IntMap<V>::tip(k, alone<Left>(x)), t.prefix(), asOther<Left>(t));
    if (IM::zeroBit(k, t.mask()))
      return IM::IntMap<V>::bin(t.prefix(), t.mask(), place<Left>(k, x, t.left()), asOther<Left>(t.right()));
    return IM::IntMap<V>::bin(t.prefix(), t.mask(), asOther<Left>(t.left()), place<Left>(k, x, t.right()));
  }

  IM::IntMap<V> operator()(const IM::IntMap<A>& m, const IM::IntMap<B>& n) const {
    if (n.isNil()) return asThis(m);
    if (m.isNil()) return asThat(n);
    if (m.isTip()) return place<true>(m.key(), m.value(), n);
    if (n.isTip()) return place<false>(n.key(), n.value(), m);
    const IM::Key p1 = m.prefix(), m1 = m.mask(), p2 = n.prefix(), m2 = n.mask();
    if (IM::shorter(m1, m2)) {
      if (!IM::matches(p2, p1, m1)) return linked(m, n);
      if (IM::zeroBit(p2, m1)) return IM::IntMap<V>::bin(p1, m1, (*this)(m.left(), n), asThis(m.right()));
      return IM::IntMap<V>::bin(p1, m1, asThis(m.left()), (*this)(m.right(), n));
    }
    if (IM::shorter(m2, m1)) {
      if (!IM::matches(p1, p2, m2)) return linked(m, n);
      if (IM::zeroBit(p1, m2)) return IM::IntMap<V>::bin(p2, m2, (*this)(m, n.left()), asThat(n.right()));
      return IM::IntMap<V>::bin(p2, m2, asThat(n.left()), (*this)(m, n.right()));
    }
    if (p1 == p2) return IM::IntMap<V>::bin(p1, m1, (*this)(m.left(), n.left()), (*this)(m.right(), n.right()));
    return linked(m, n);
  }
};

template <class P>
auto firstOf(const P& p) {
  return p.first;
}
template <class P>
auto secondOf(const P& p) {
  return p.second;
}

}  // namespace detail

// ---- ordered maps ---------------------------------------------------------

template <class K, class Cmp>
struct Semialign<::Data::Map::MapF<K, Cmp>> : SemialignBase<::Data::Map::MapF<K, Cmp>, Semialign<::Data::Map::MapF<K, Cmp>>> {
  template <class Fn, class A, class B>
  static auto alignWith(Fn f, const ::Data::Map::Map<K, A, Cmp>& m, const ::Data::Map::Map<K, B, Cmp>& n) {
    return detail::mergeMaps(f, m, n);
  }
};
template <class K, class Cmp>
struct Align<::Data::Map::MapF<K, Cmp>> {
  template <class A>
  static ::Data::Map::Map<K, A, Cmp> nil() {
    return {};
  }
};
template <class K, class Cmp>
struct Unalign<::Data::Map::MapF<K, Cmp>> : UnalignBase<::Data::Map::MapF<K, Cmp>, Unalign<::Data::Map::MapF<K, Cmp>>> {
  template <class A, class B>
  static auto unalign(const ::Data::Map::Map<K, These<A, B>, Cmp>& m) {
    return std::pair(::Data::Map::mapMaybeWithKey([](const K&, const These<A, B>& t) { return ::Data::These::Combinators::justHere(t); }, m),
                     ::Data::Map::mapMaybeWithKey([](const K&, const These<A, B>& t) { return ::Data::These::Combinators::justThere(t); }, m));
  }
};
template <class K, class Cmp>
struct Zip<::Data::Map::MapF<K, Cmp>> : ZipBase<::Data::Map::MapF<K, Cmp>, Zip<::Data::Map::MapF<K, Cmp>>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn f, const ::Data::Map::Map<K, A, Cmp>& m, const ::Data::Map::Map<K, B, Cmp>& n) {
    return ::Data::Map::intersectionWith(std::move(f), m, n);
  }
};
template <class K, class Cmp>
struct Unzip<::Data::Map::MapF<K, Cmp>> : UnzipBase<::Data::Map::MapF<K, Cmp>, Unzip<::Data::Map::MapF<K, Cmp>>> {
  template <class A, class B>
  static auto unzip(const ::Data::Map::Map<K, std::pair<A, B>, Cmp>& m) {
    return std::pair(::Data::Map::map(detail::firstOf<std::pair<A, B>>, m), ::Data::Map::map(detail::secondOf<std::pair<A, B>>, m));
  }
};
template <class K, class Cmp>
struct SemialignWithIndex<::Data::Map::MapF<K, Cmp>> : SemialignWithIndexBase<::Data::Map::MapF<K, Cmp>> {};
template <class K, class Cmp>
struct ZipWithIndex<::Data::Map::MapF<K, Cmp>> {
  template <class Fn, class A, class B>
  static auto izipWith(Fn f, const ::Data::Map::Map<K, A, Cmp>& m, const ::Data::Map::Map<K, B, Cmp>& n) {
    return ::Data::Map::intersectionWithKey(std::move(f), m, n);
  }
};

// ---- integer maps ---------------------------------------------------------

template <>
struct Semialign<::Data::IntMap::IntMapF> : SemialignBase<::Data::IntMap::IntMapF, Semialign<::Data::IntMap::IntMapF>> {
  template <class Fn, class A, class B>
  static auto alignWith(Fn f, const ::Data::IntMap::IntMap<A>& m, const ::Data::IntMap::IntMap<B>& n) {
    return detail::IntMerge<Fn, A, B>{f}(m, n);
  }
};
template <>
struct Align<::Data::IntMap::IntMapF> {
  template <class A>
  static ::Data::IntMap::IntMap<A> nil() {
    return {};
  }
};
template <>
struct Unalign<::Data::IntMap::IntMapF> : UnalignBase<::Data::IntMap::IntMapF, Unalign<::Data::IntMap::IntMapF>> {
  template <class A, class B>
  static auto unalign(const ::Data::IntMap::IntMap<These<A, B>>& m) {
    using Key = ::Data::IntMap::Key;
    return std::pair(::Data::IntMap::mapMaybeWithKey([](Key, const These<A, B>& t) { return ::Data::These::Combinators::justHere(t); }, m),
                     ::Data::IntMap::mapMaybeWithKey([](Key, const These<A, B>& t) { return ::Data::These::Combinators::justThere(t); }, m));
  }
};
template <>
struct Zip<::Data::IntMap::IntMapF> : ZipBase<::Data::IntMap::IntMapF, Zip<::Data::IntMap::IntMapF>> {
  template <class A, class B>
  static auto zip(const ::Data::IntMap::IntMap<A>& m, const ::Data::IntMap::IntMap<B>& n) {
    return ::Data::IntMap::intersectionWithKey([](::Data::IntMap::Key, const A& a, const B& b) { return std::pair<A, B>(a, b); }, m, n);
  }
  template <class Fn, class A, class B>
  static auto zipWith(Fn f, const ::Data::IntMap::IntMap<A>& m, const ::Data::IntMap::IntMap<B>& n) {
    return ::Data::IntMap::intersectionWith(std::move(f), m, n);
  }
};
template <>
struct Unzip<::Data::IntMap::IntMapF> : UnzipBase<::Data::IntMap::IntMapF, Unzip<::Data::IntMap::IntMapF>> {
  template <class A, class B>
  static auto unzip(const ::Data::IntMap::IntMap<std::pair<A, B>>& m) {
    return std::pair(::Data::IntMap::map(detail::firstOf<std::pair<A, B>>, m), ::Data::IntMap::map(detail::secondOf<std::pair<A, B>>, m));
  }
};
template <>
struct SemialignWithIndex<::Data::IntMap::IntMapF> : SemialignWithIndexBase<::Data::IntMap::IntMapF> {};
template <>
struct ZipWithIndex<::Data::IntMap::IntMapF> {
  template <class Fn, class A, class B>
  static auto izipWith(Fn f, const ::Data::IntMap::IntMap<A>& m, const ::Data::IntMap::IntMap<B>& n) {
    return ::Data::IntMap::intersectionWithKey(std::move(f), m, n);
  }
};

}  // namespace Data::Semialign::Internal

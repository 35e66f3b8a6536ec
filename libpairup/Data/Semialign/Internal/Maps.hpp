// Alignment of kern's ordered maps (Data::Map::Map) and integer maps
// (Data::IntMap::IntMap) by key.
//
// The ordered merge walks both maps in key order once, building each
// entry's node as it is met, and links the nodes balanced; a key on both
// sides keeps the left map's key.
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
  auto left = [&f](const K&, const A& a) { return alignedValue(f, T::mkThis(a)); };
  auto right = [&f](const K&, const B& b) { return alignedValue(f, T::mkThat(b)); };
  auto both = [&f](const K&, const A& a, const B& b) { return alignedValue(f, T(a, b)); };
  if (n.empty()) return ::Data::Map::mapWithKey(left, m);
  if (m.empty()) return ::Data::Map::mapWithKey(right, n);
  return ::Data::Map::Map<K, V, Cmp>::fromNode(
      ::Data::Map::detail::mergeBuild<K, V, Cmp, true>(m.rootRef(), n.rootRef(), left, right, both));
}

namespace IM = ::Data::IntMap;

// The walk reads both trees through the child slots of their nodes (no
// handle, so no reference count, per node read) and builds the result's
// nodes directly.
template <class Fn, class A, class B, class V = AlignedSlot<Fn, A, B>>
struct IntMerge {
  using T = These<A, B>;
  template <class X>
  using Tree = IM::detail::Tree<X>;
  const Fn& f;

  template <class X>
  static const IM::BinNode<X>& binOf(const Tree<X>& t) noexcept {
    return IM::detail::bin(t);
  }
  template <class X>
  static const std::pair<const IM::Key, X>& tipOf(const Tree<X>& t) noexcept {
    return IM::detail::tip(t).kv;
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
  // A subtree only one side holds, in its own shape; Left: the left map's.
  template <bool Left, class X>
  Tree<V> as(const Tree<X>& t) const {
    auto g = [this](IM::Key, const X& x) { return alone<Left>(x); };
    return IM::detail::mapWithKey<X, V>(g, t);
  }
  Tree<V> linked(const Tree<A>& m, const Tree<B>& n) const {
    return IM::detail::link<V>(IM::detail::rep(m), as<true>(m), IM::detail::rep(n), as<false>(n));
  }

  // The lone key k (value x) of one map put into the other map's tree t;
  // Left says k is the left map's. Its entry is made only where it is
  // linked in, never when it meets its own key.
  template <bool Left, class X, class Y>
  Tree<V> place(IM::Key k, const X& x, const Tree<Y>& t) const {
    if (!t->isBin) {
      const auto& [tk, tv] = tipOf(t);
      if (tk == k) return IM::detail::mkTip<V>(k, both<Left>(x, tv));
      return IM::detail::link<V>(tk, IM::detail::mkTip<V>(tk, alone<!Left>(tv)), k, IM::detail::mkTip<V>(k, alone<Left>(x)));
    }
    const auto& b = binOf(t);
    if (!IM::matches(k, b.prefix, b.mask))
      return IM::detail::link<V>(k, IM::detail::mkTip<V>(k, alone<Left>(x)), b.prefix, as<!Left>(t));
    if (IM::zeroBit(k, b.mask)) {
      auto l = place<Left>(k, x, b.left);
      return IM::detail::mkBin<V>(b.prefix, b.mask, std::move(l), as<!Left>(b.right));
    }
    auto l = as<!Left>(b.left);
    return IM::detail::mkBin<V>(b.prefix, b.mask, std::move(l), place<Left>(k, x, b.right));
  }

  Tree<V> go(const Tree<A>& m, const Tree<B>& n) const {
    if (!n) return as<true>(m);
    if (!m) return as<false>(n);
    if (!m->isBin) return place<true>(tipOf(m).first, tipOf(m).second, n);
    if (!n->isBin) return place<false>(tipOf(n).first, tipOf(n).second, m);
    const auto& bm = binOf(m);
    const auto& bn = binOf(n);
    const IM::Key p1 = bm.prefix, m1 = bm.mask, p2 = bn.prefix, m2 = bn.mask;
    auto bin = [](IM::Key p, IM::Key k, Tree<V> l, Tree<V> r) { return IM::detail::mkBin<V>(p, k, std::move(l), std::move(r)); };
    if (IM::shorter(m1, m2)) {
      if (!IM::matches(p2, p1, m1)) return linked(m, n);
      if (IM::zeroBit(p2, m1)) {
        auto l = go(bm.left, n);
        return bin(p1, m1, std::move(l), as<true>(bm.right));
      }
      auto l = as<true>(bm.left);
      return bin(p1, m1, std::move(l), go(bm.right, n));
    }
    if (IM::shorter(m2, m1)) {
      if (!IM::matches(p1, p2, m2)) return linked(m, n);
      if (IM::zeroBit(p1, m2)) {
        auto l = go(m, bn.left);
        return bin(p2, m2, std::move(l), as<false>(bn.right));
      }
      auto l = as<false>(bn.left);
      return bin(p2, m2, std::move(l), go(m, bn.right));
    }
    if (p1 == p2) {
      auto l = go(bm.left, bn.left);
      return bin(p1, m1, std::move(l), go(bm.right, bn.right));
    }
    return linked(m, n);
  }

  IM::IntMap<V> operator()(const IM::IntMap<A>& m, const IM::IntMap<B>& n) const {
    return IM::IntMap<V>::fromNode(go(m.rootRef(), n.rootRef()));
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

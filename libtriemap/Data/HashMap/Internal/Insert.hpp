// Lookup and insertion: the descent, single-key insertion and the
// function-driven updates, the bucket edits on leaf arrays, and the in-place
// bulk construction behind the list constructors.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Cpu.hpp>
#include <Kern/Defer.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Lazy.hpp>

#include <Data/HashMap/Internal/Array.hpp>
#include <Data/HashMap/Internal/Errors.hpp>
#include <Data/HashMap/Internal/Node.hpp>

namespace Data::HashMap::Internal {

// ---------------------------------------------------------------------------
// Lookup.

namespace detail {
// The descent: a loop, no allocation. Returns the stored leaf or null, and
// the collision position (-1 for a Leaf node). The query q is the key or a
// view of it that H hashes and compares alike.
template <class K, class V, class H>
struct LeafLookup {
  const Leaf<K, V>* leaf = nullptr;
  std::int64_t index = -1;
};
// From node n down. A Full node's word is the full bitmap, so both kinds of
// branch take one path, and the record mask and node slots are read
// without a branch on which kind it is. Inlined into both clones of the
// lookup, so that the population counts are the instruction where the
// processor has one.
template <class K, class V, class H, class Q>
[[gnu::always_inline]] inline LeafLookup<K, V, H> descend(Hash h, const Q& q, const Node<K, V, H>* n) {
  using NodeT = Node<K, V, H>;
  Shift s = 0;
  for (;;) {
    if (!NodeT::isBranch(n->kind)) [[unlikely]] {
      if (n->word != h || n->kind == Kind::Empty) return {};
      const auto* ls = n->leaves();
      if (n->kind == Kind::Leaf) {
        if (H::equal(q, ls[0].key)) return {&ls[0], -1};
        return {};
      }
      const std::size_t cnt = n->arity();
      for (std::size_t j = 0; j < cnt; ++j)
        if (H::equal(q, ls[j].key)) return {&ls[j], static_cast<std::int64_t>(j)};
      return {};
    }
    const Bitmap b = n->word, bit = mask(h, s);
    if (!(b & bit)) return {};
    const std::uint64_t i = static_cast<std::uint64_t>(std::popcount(b & (bit - 1)));
    // A record held here ends the descent without another node.
    const std::uint64_t rm = n->recordMask();
    const std::uint64_t before = static_cast<std::uint64_t>(std::popcount(rm & ((std::uint64_t{1} << i) - 1)));
    if ((rm >> i) & 1) {
      const auto& r = n->records()[before];
      if (r.hash == h && H::equal(q, r.leaf.key)) return {&r.leaf, -1};
      return {};
    }
    n = n->nodes()[i - before].get();
    if (!n) return {};
    // The header's line is read next; the line after it (the first node
    // slots, or a small node's records) is asked for at the same time, so
    // that a cold node costs one wait instead of two.
    __builtin_prefetch(reinterpret_cast<const char*>(n) + 64);
    s = nextShift(s);
  }
}
template <class K, class V, class H, class Q>
KERN_TARGET_POPCNT LeafLookup<K, V, H> descendPopcnt(Hash h, const Q& q, const Node<K, V, H>* n) {
  return descend(h, q, n);
}
template <class K, class V, class H, class Q>
[[nodiscard]] LeafLookup<K, V, H> lookupLeaf(Hash h, const Q& q, const HashMap<K, V, H>& m) {
  const Node<K, V, H>* n = m.node();
  if (!n) return {};
  if (const auto* r = m.record()) {
    if (r->hash == h && H::equal(q, r->leaf.key)) return {&r->leaf, -1};
    return {};
  }
  if (Kern::Cpu::usePopcntClone()) return descendPopcnt(h, q, n);
  return descend(h, q, n);
}
}  // namespace detail

template <class K, class V, class H>
[[nodiscard]] RecordLookup<V> lookupRecordCollisionRaw(Hash h, const std::type_identity_t<K>& k,
                                                       const HashMap<K, V, H>& m) {
  const auto r = detail::lookupLeaf(h, k, m);
  if (!r.leaf) return {};
  return {&r.leaf->value, r.index};
}

template <class K, class V, class H>
[[nodiscard]] LookupResult<V> lookupRaw(const std::type_identity_t<K>& k, const HashMap<K, V, H>& m) {
  return lookupRecordCollisionRaw(H::hash(k), k, m).value;
}
// With the hash word given.
template <class K, class V, class H>
[[nodiscard]] LookupResult<V> lookupRawH(Hash h, const std::type_identity_t<K>& k, const HashMap<K, V, H>& m) {
  return lookupRecordCollisionRaw(h, k, m).value;
}

template <class K, class V, class H>
[[nodiscard]] LookupRes<V> lookupRecordCollision(Hash h, const std::type_identity_t<K>& k, const HashMap<K, V, H>& m) {
  auto r = lookupRecordCollisionRaw(h, k, m);
  if (!r.present()) return LookupRes<V>::Absent();
  return LookupRes<V>::Present(*r.value, r.index);
}

template <class K, class V, class H>
[[nodiscard]] std::optional<V> lookup(const std::type_identity_t<K>& k, const HashMap<K, V, H>& m) {
  if (const V* v = lookupRaw(k, m)) return *v;
  return std::nullopt;
}
template <class K, class V, class H>
[[nodiscard]] std::optional<V> lookupPrime(Hash h, const std::type_identity_t<K>& k, const HashMap<K, V, H>& m) {
  if (const V* v = lookupRawH(h, k, m)) return *v;
  return std::nullopt;
}
template <class K, class V, class H>
[[nodiscard]] bool member(const std::type_identity_t<K>& k, const HashMap<K, V, H>& m) {
  return lookupRaw(k, m) != nullptr;
}
// !? : the map first.
template <class K, class V, class H>
[[nodiscard]] std::optional<V> lookupMaybe(const HashMap<K, V, H>& m, const std::type_identity_t<K>& k) {
  return lookup(k, m);
}
// The chosen value is the result; the other one is not touched.
template <class K, class V, class H>
V findWithDefault(std::type_identity_t<V> def, const std::type_identity_t<K>& k, const HashMap<K, V, H>& m) {
  if (const V* v = lookupRaw(k, m)) return *v;
  return def;
}
template <class K, class V, class H>
V lookupDefault(std::type_identity_t<V> def, const std::type_identity_t<K>& k, const HashMap<K, V, H>& m) {
  return findWithDefault(std::move(def), k, m);
}

// ! : the caller's call-site record (innermost first) gets one entry pushed
// unless it is frozen.
template <class K, class V, class H>
[[nodiscard]] const V& at(const HashMap<K, V, H>& m, const std::type_identity_t<K>& k, Kern::CallStack callers = {},
                          bool frozen = false) {
  if (const V* v = lookupRaw(k, m)) return *v;
  detail::keyNotFound(std::move(callers), frozen);
}

template <class K, class V, class H>
const V* HashMap<K, V, H>::find(key_arg k) const {
  const auto* l = detail::lookupLeaf(H::hash(k), k, *this).leaf;
  return l ? &l->value : nullptr;
}
template <class K, class V, class H>
const V& HashMap<K, V, H>::at(key_arg k) const {
  if (const V* v = find(k)) return *v;
  detail::keyNotFound({}, false);
}

// ---------------------------------------------------------------------------
// Insertion.

namespace detail {

// Which insertion: replace on an equal key (with the identity short cut), or
// a key known to be absent.
enum class InsertMode { Replace, NewKey };

// Whether c is the position b itself (nothing changed below).
template <class M>
[[nodiscard]] bool samePosition(const M& c, const Borrowed<M>& b) noexcept {
  return c.node() == b.node() && c.record() == b.record();
}

// The descent reads positions without taking a reference (the caller's map
// holds them); only the result is a handle.
template <InsertMode Mode, class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> insertGo(Hash h, K&& k, V&& x, Borrowed<HashMap<K, V, H>> t, Shift s) {
  using M = HashMap<K, V, H>;
  using LeafT = Leaf<K, V>;
  switch (t.kind()) {
    case Kind::Empty:
      return M::Leaf(h, LeafT{std::move(k), std::move(x)});
    case Kind::Leaf: {
      const Hash hy = t.hash();
      if (hy == h) {
        const LeafT& l = t.leaf();
        if constexpr (Mode == InsertMode::Replace) {
          if (H::equal(l.key, k)) {
            if (ptrEq(x, l.value)) return t.own();
            return M::Leaf(h, LeafT{std::move(k), std::move(x)});
          }
        }
        return collision<K, V, H>(h, l, LeafT{std::move(k), std::move(x)});
      }
      return two<K, V, H>(s, h, std::move(k), std::move(x), hy, t.own());
    }
    case Kind::Collision: {
      const Hash hy = t.hash();
      if (hy == h) {
        const auto ls = t.leaves();
        if constexpr (Mode == InsertMode::Replace) {
          for (std::size_t i = 0; i < ls.size(); ++i)
            if (H::equal(k, ls[i].key)) return collisionWith<M>(h, ls, i, LeafT{std::move(k), std::move(x)});
        }
        return collisionSnoc<M>(h, ls, LeafT{std::move(k), std::move(x)});
      }
      // As a one-child branch holding t.
      const Bitmap by = mask(hy, s), m = mask(h, s);
      if (by == m) return wrap(m, insertGo<Mode>(h, std::move(k), std::move(x), t, nextShift(s)));
      M leaf = M::Leaf(h, LeafT{std::move(k), std::move(x)});
      M tt = t.own();
      return M::build(Kind::BitmapIndexed, by | m, 2,
                      [&](void* p, std::size_t i) { ::new (p) M((i == 0) == (m < by) ? leaf : tt); });
    }
    case Kind::BitmapIndexed: {
      const Bitmap b = t.bitmap(), m = mask(h, s);
      const std::size_t i = static_cast<std::size_t>(sparseIndex(b, m));
      if (!(b & m)) {
        M leaf = M::Leaf(h, LeafT{std::move(k), std::move(x)});
        return M::editAt(t.node(), (b | m) == fullBitmap ? Kind::Full : Kind::BitmapIndexed, b | m, M::Edit::Insert, i,
                         &leaf);
      }
      const Borrowed<M> old = t.childAt(i);
      M c = insertGo<Mode>(h, std::move(k), std::move(x), old, nextShift(s));
      if (samePosition(c, old)) return t.own();
      return M::editAt(t.node(), Kind::BitmapIndexed, b, M::Edit::Replace, i, &c);
    }
    case Kind::Full: {
      const std::size_t i = static_cast<std::size_t>(index(h, s));
      const Borrowed<M> old = t.childAt(i);
      M c = insertGo<Mode>(h, std::move(k), std::move(x), old, nextShift(s));
      if (samePosition(c, old)) return t.own();
      return M::editAt(t.node(), Kind::Full, fullBitmap, M::Edit::Replace, i, &c);
    }
  }
  return t.own();
}

}  // namespace detail

// insert' : with the hash word given.
template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> insertPrime(Hash h, std::type_identity_t<K> k, std::type_identity_t<V> x,
                                           const HashMap<K, V, H>& m) {
  Kern::whnf(k);
  return detail::insertGo<detail::InsertMode::Replace>(h, std::move(k), std::move(x), detail::Borrowed(m), 0);
}

template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> insert(std::type_identity_t<K> k, std::type_identity_t<V> x, const HashMap<K, V, H>& m) {
  const Hash h = H::hash(k);
  return insertPrime(h, std::move(k), std::move(x), m);
}

template <class K, class V, class H>
HashMap<K, V, H> HashMap<K, V, H>::insert(K k, V v) const {
  return Internal::insert(std::move(k), std::move(v), *this);
}

// For a key known to be absent: no key comparison, no identity test.
template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> insertNewKey(Hash h, std::type_identity_t<K> k, std::type_identity_t<V> x,
                                            const HashMap<K, V, H>& m) {
  Kern::whnf(k);
  return detail::insertGo<detail::InsertMode::NewKey>(h, std::move(k), std::move(x), detail::Borrowed(m), 0);
}

// For a key known to be present, at the collision position a record lookup
// reported (-1 for a Leaf node). A position that does not fit the node it
// reaches (negative for a Collision, or past its end, or an absent path) is
// a broken precondition and raises instead of corrupting the map.
template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> insertKeyExists(std::int64_t collPos, Hash h, std::type_identity_t<K> k,
                                               std::type_identity_t<V> x, const HashMap<K, V, H>& m);

namespace detail {
template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> insertKeyExistsGo(std::int64_t collPos, Hash hw, K&& k, V&& x,
                                                 const HashMap<K, V, H>& t) {
  using M = HashMap<K, V, H>;
  using LeafT = Leaf<K, V>;
  switch (t.kind()) {
    case Kind::Empty:
      brokenPrecondition("insertKeyExists");
    case Kind::Leaf:
      return M::Leaf(t.hash(), LeafT{std::move(k), std::move(x)});
    case Kind::Collision: {
      if (collPos < 0 || static_cast<std::size_t>(collPos) >= t.arity()) brokenPrecondition("insertKeyExists");
      return collisionWith<M>(t.hash(), t.leaves(), static_cast<std::size_t>(collPos),
                              LeafT{std::move(k), std::move(x)});
    }
    case Kind::BitmapIndexed: {
      const Bitmap b = t.bitmap(), m = Bitmap{1} << (hw & subkeyMask);
      if (!(b & m)) brokenPrecondition("insertKeyExists");
      const std::size_t i = static_cast<std::size_t>(sparseIndex(b, m));
      return withChild(t, i,
                       insertKeyExistsGo(collPos, hw >> bitsPerSubkey, std::move(k), std::move(x), t.children()[i]));
    }
    case Kind::Full: {
      const std::size_t i = hw & subkeyMask;
      return withChild(t, i,
                       insertKeyExistsGo(collPos, hw >> bitsPerSubkey, std::move(k), std::move(x), t.children()[i]));
    }
  }
  return t;
}
}  // namespace detail

template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> insertKeyExists(std::int64_t collPos, Hash h, std::type_identity_t<K> k,
                                               std::type_identity_t<V> x, const HashMap<K, V, H>& m) {
  Kern::whnf(k);
  return detail::insertKeyExistsGo(collPos, h, std::move(k), std::move(x), m);
}

// ---------------------------------------------------------------------------
// Collision-bucket edits on leaf arrays.

namespace detail {
// a with leaf i made (k, v).
template <class K, class V>
[[nodiscard]] A::Array<Leaf<K, V>> leavesWithAt(std::span<const Leaf<K, V>> a, std::size_t i, const K& k, V v) {
  using LeafT = Leaf<K, V>;
  return A::detail::buildArray<LeafT>(a.size(), [&](LeafT* p, std::size_t j) {
    if (j == i)
      ::new (p) LeafT{k, std::move(v)};
    else
      ::new (p) LeafT(a[j]);
  });
}
// a with (k, v) appended.
template <class K, class V>
[[nodiscard]] A::Array<Leaf<K, V>> leavesSnoc(std::span<const Leaf<K, V>> a, const K& k, const V& v) {
  using LeafT = Leaf<K, V>;
  const std::size_t n = a.size();
  return A::detail::buildArray<LeafT>(n + 1, [&](LeafT* p, std::size_t j) {
    if (j < n)
      ::new (p) LeafT(a[j]);
    else
      ::new (p) LeafT{k, v};
  });
}
}  // namespace detail

// The first leaf whose key equals k (k first) becomes (k, f(k, x, old value));
// without one, (k, x) is appended.
template <class H = void, class F, class K, class V>
[[nodiscard]] A::Array<Leaf<K, V>> updateOrSnocWithKey(F&& f, const K& k, const V& x, std::span<const Leaf<K, V>> a) {
  using Hp = detail::HashingOr<H, K>;
  const std::size_t n = a.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Hp::equal(k, a[i].key)) {
      V r = f(k, x, a[i].value);
      return detail::leavesWithAt(a, i, k, std::move(r));
    }
  return detail::leavesSnoc(a, k, x);
}

// The first leaf whose key equals k gets f(old value), unless f returns the
// stored object itself; nullopt stands for "the same array".
template <class H = void, class F, class K, class V>
[[nodiscard]] std::optional<A::Array<Leaf<K, V>>> updateWithRaw(F&& f, const K& k, std::span<const Leaf<K, V>> a) {
  using Hp = detail::HashingOr<H, K>;
  const std::size_t n = a.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Hp::equal(k, a[i].key)) {
      V r = f(a[i].value);
      if (ptrEq(r, a[i].value)) return std::nullopt;
      return detail::leavesWithAt(a, i, k, std::move(r));
    }
  return std::nullopt;
}

// a1's leaves, each matched one (first equal key, a2's key first) becoming
// (k1, f(k1, y1, y2)), then a2's unmatched leaves in order.
template <class H = void, class F, class K, class V>
[[nodiscard]] A::Array<Leaf<K, V>> updateOrConcatWithKey(F&& f, std::span<const Leaf<K, V>> a1,
                                                         std::span<const Leaf<K, V>> a2) {
  using Hp = detail::HashingOr<H, K>;
  using LeafT = Leaf<K, V>;
  const std::size_t c1 = a1.size(), c2 = a2.size();
  std::vector<std::ptrdiff_t> at(c2, -1);
  std::size_t unmatched = 0;
  for (std::size_t j = 0; j < c2; ++j) {
    for (std::size_t i = 0; i < c1; ++i)
      if (Hp::equal(a2[j].key, a1[i].key)) {
        at[j] = static_cast<std::ptrdiff_t>(i);
        break;
      }
    if (at[j] < 0) ++unmatched;
  }
  // Combined values first (f runs in a2's order), then one allocation.
  std::vector<std::optional<V>> combined(c1);
  for (std::size_t j = 0; j < c2; ++j)
    if (at[j] >= 0) {
      const LeafT& l1 = a1[static_cast<std::size_t>(at[j])];
      const V& y1 = combined[static_cast<std::size_t>(at[j])] ? *combined[static_cast<std::size_t>(at[j])] : l1.value;
      combined[static_cast<std::size_t>(at[j])].emplace(f(l1.key, y1, a2[j].value));
    }
  std::size_t next = 0;
  return A::detail::buildArray<LeafT>(c1 + unmatched, [&](LeafT* p, std::size_t j) {
    if (j < c1) {
      if (combined[j])
        ::new (p) LeafT{a1[j].key, std::move(*combined[j])};
      else
        ::new (p) LeafT(a1[j]);
      return;
    }
    while (at[next] >= 0) ++next;
    ::new (p) LeafT(a2[next++]);
  });
}
template <class H = void, class F, class K, class V>
[[nodiscard]] A::Array<Leaf<K, V>> updateOrConcatWithKey(F&& f, const A::Array<Leaf<K, V>>& a1,
                                                         const A::Array<Leaf<K, V>>& a2) {
  return updateOrConcatWithKey<H>(std::forward<F>(f), a1.span(), a2.span());
}

// Exactly 32 slots copied, slot i replaced.
template <class T>
[[nodiscard]] A::Array<T> update32(const A::Array<T>& a, std::int64_t i, T x) {
  const T* s = a.data();
  return A::detail::buildArray<T>(32, [&](T* p, std::size_t j) {
    if (j == static_cast<std::size_t>(i))
      ::new (p) T(std::move(x));
    else
      ::new (p) T(s[j]);
  });
}
template <class T>
[[nodiscard]] A::Array<T> update32M(const A::Array<T>& a, std::int64_t i, T x) {
  return update32(a, i, std::move(x));
}
template <class T, class F>
[[nodiscard]] A::Array<T> update32WithPrime(const A::Array<T>& a, std::int64_t i, F&& f) {
  T x = f(a[static_cast<std::size_t>(i)]);
  Kern::whnf(x);
  return update32(a, i, std::move(x));
}

// ---------------------------------------------------------------------------
// Function-driven single-key updates.

namespace detail {

template <class K, class V, class H, class G>
[[nodiscard]] HashMap<K, V, H> insertModifyingGo(Hash h, const K& k, const V& x, G& g, const HashMap<K, V, H>& t,
                                                 Shift s) {
  using M = HashMap<K, V, H>;
  using LeafT = Leaf<K, V>;
  switch (t.kind()) {
    case Kind::Empty:
      return M::Leaf(h, LeafT{k, x});
    case Kind::Leaf: {
      const Hash hy = t.hash();
      const LeafT& l = t.leaf();
      if (hy == h) {
        if (H::equal(l.key, k)) {
          V y2 = g(l.value);
          if (ptrEq(y2, l.value)) return t;
          return M::Leaf(h, LeafT{k, std::move(y2)});
        }
        return collision<K, V, H>(h, l, LeafT{k, x});
      }
      return two<K, V, H>(s, h, k, x, hy, t);
    }
    case Kind::Collision: {
      const Hash hy = t.hash();
      if (hy == h) {
        const auto ls = t.leaves();
        for (std::size_t i = 0; i < ls.size(); ++i)
          if (H::equal(k, ls[i].key)) {
            V y2 = g(ls[i].value);
            if (ptrEq(y2, ls[i].value)) return t;
            return collisionWith<M>(h, ls, i, LeafT{k, std::move(y2)});
          }
        return collisionSnoc<M>(h, ls, LeafT{k, x});
      }
      const Bitmap by = mask(hy, s), m = mask(h, s);
      if (by == m) return wrap(m, insertModifyingGo(h, k, x, g, t, nextShift(s)));
      M leaf = M::Leaf(h, LeafT{k, x});
      return M::build(Kind::BitmapIndexed, by | m, 2,
                      [&](void* p, std::size_t i) { ::new (p) M((i == 0) == (m < by) ? leaf : t); });
    }
    case Kind::BitmapIndexed: {
      const Bitmap b = t.bitmap(), m = mask(h, s);
      const auto cs = t.children();
      const std::size_t i = static_cast<std::size_t>(sparseIndex(b, m));
      if (!(b & m)) return insertChild<M>(b | m, cs, i, M::Leaf(h, LeafT{k, x}));
      M c = insertModifyingGo(h, k, x, g, cs[i], nextShift(s));
      if (ptrEq(c, cs[i])) return t;
      return withChild(t, i, std::move(c));
    }
    case Kind::Full: {
      const std::size_t i = static_cast<std::size_t>(index(h, s));
      const M& old = t.children()[i];
      M c = insertModifyingGo(h, k, x, g, old, nextShift(s));
      if (ptrEq(c, old)) return t;
      return withChild(t, i, std::move(c));
    }
  }
  return t;
}

// adjust's walk, for the lazy and the strict maps: step(stored value) gives
// the new value. With KeepUnchanged (the lazy map) a node whose value step
// gives back as the very stored object is returned itself; without it every
// node on the searched path is copied.
template <bool KeepUnchanged, class K, class V, class H, class Step>
[[nodiscard]] HashMap<K, V, H> adjustWalk(Hash h, const K& k, Step& step, const HashMap<K, V, H>& t, Shift s) {
  using M = HashMap<K, V, H>;
  using LeafT = Leaf<K, V>;
  auto down = [&](std::size_t i) {
    const M& old = t.children()[i];
    M c = adjustWalk<KeepUnchanged>(h, k, step, old, nextShift(s));
    if constexpr (KeepUnchanged)
      if (ptrEq(c, old)) return t;
    return withChild(t, i, std::move(c));
  };
  switch (t.kind()) {
    case Kind::Empty:
      return t;
    case Kind::Leaf: {
      const LeafT& l = t.leaf();
      if (t.hash() != h || !H::equal(l.key, k)) return t;
      V y2 = step(l.value);
      if constexpr (KeepUnchanged)
        if (ptrEq(y2, l.value)) return t;
      return M::Leaf(h, LeafT{k, std::move(y2)});
    }
    case Kind::Collision: {
      if (t.hash() != h) return t;
      const auto ls = t.leaves();
      for (std::size_t i = 0; i < ls.size(); ++i)
        if (H::equal(k, ls[i].key)) {
          V y2 = step(ls[i].value);
          if constexpr (KeepUnchanged)
            if (ptrEq(y2, ls[i].value)) return t;
          return collisionWith<M>(t.hash(), ls, i, LeafT{k, std::move(y2)});
        }
      if constexpr (KeepUnchanged)
        return t;
      else
        return M::Collision(h, ls);
    }
    case Kind::BitmapIndexed: {
      const Bitmap b = t.bitmap(), m = mask(h, s);
      if (!(b & m)) return t;
      return down(static_cast<std::size_t>(sparseIndex(b, m)));
    }
    case Kind::Full:
      return down(static_cast<std::size_t>(index(h, s)));
  }
  return t;
}

template <class K, class V, class H, class G>
[[nodiscard]] HashMap<K, V, H> adjustGo(Hash h, const K& k, G& g, const HashMap<K, V, H>& t, Shift s) {
  return adjustWalk<true>(h, k, g, t, s);
}

}  // namespace detail

// x when k is absent, else g(stored value) (the map itself when g returns
// the stored object).
template <class K, class V, class H, class G>
[[nodiscard]] HashMap<K, V, H> insertModifying(std::type_identity_t<V> x, G&& g, std::type_identity_t<K> k,
                                               const HashMap<K, V, H>& m) {
  const Hash h = H::hash(k);
  Kern::whnf(k);
  return detail::insertModifyingGo(h, k, x, g, m, 0);
}

// v when k is absent, else f(v, stored value), deferred for deferred values.
template <class K, class V, class H, class F>
[[nodiscard]] HashMap<K, V, H> insertWith(F&& f, std::type_identity_t<K> k, std::type_identity_t<V> v,
                                          const HashMap<K, V, H>& m) {
  auto g = [&f, &v](const V& y) { return Kern::deferTo<V>(f, v, y); };
  return insertModifying(v, g, std::move(k), m);
}

// adjust# : g(stored value) for a present key; the map itself otherwise, or
// when g returns the stored object.
template <class K, class V, class H, class G>
[[nodiscard]] HashMap<K, V, H> adjustRaw(G&& g, const std::type_identity_t<K>& k, const HashMap<K, V, H>& m) {
  const Hash h = H::hash(k);
  return detail::adjustGo(h, k, g, m, 0);
}
template <class K, class V, class H, class F>
[[nodiscard]] HashMap<K, V, H> adjust(F&& f, const std::type_identity_t<K>& k, const HashMap<K, V, H>& m) {
  return adjustRaw([&f](const V& y) { return Kern::deferTo<V>(f, y); }, k, m);
}

// ---------------------------------------------------------------------------
// Bulk construction: insertion in place into a map only the caller holds.
//
// A node is written in place only when the caller's handle is the only
// reference to it and to every node above it; anywhere else the path is
// copied, so a shared map is never changed whatever the caller passes.

namespace detail {

struct NoCombine {};

// Room for a branch node of n children that keeps growing in place: five
// reallocations at most on the way to 32 instead of one per child, and at
// most seven slots unused in the finished map.
[[nodiscard]] inline std::size_t roomFor(std::size_t n) noexcept {
  return n <= 4 ? std::bit_ceil(n) : (n + 7) & ~std::size_t{7};
}

// A node only the caller holds, every child a node of its own, gains child
// c at position i (bitmap b after the insertion). With room left the
// children shift up in place; otherwise a larger node is allocated with
// empty slots, the children move over and the old one is freed empty. No
// count is touched either way, and only the allocation can throw, before
// anything has moved.
template <class M>
void insertChildOwned(M& t, Bitmap b, std::size_t i, M c) {
  using NodeT = typename M::NodeT;
  using NodeRef = typename M::NodeRef;
  NodeT* nd = const_cast<NodeT*>(t.node());
  NodeRef* cs = nd->nodes();
  const std::size_t n = nd->count;
  if (nd->spare > 0) {
    // An empty slot at the end moves down to position i.
    ::new (static_cast<void*>(cs + n)) NodeRef();
    for (std::size_t j = n; j > i; --j) cs[j].swap(cs[j - 1]);
    cs[i] = M::toRef(std::move(c));
    nd->count = static_cast<std::uint16_t>(n + 1);
    --nd->spare;
    nd->word = b;
    if (b == fullBitmap) nd->kind = Kind::Full;
    return;
  }
  const Kind k = b == fullBitmap ? Kind::Full : Kind::BitmapIndexed;
  M r = M::buildWithRoom(k, b, n + 1, roomFor(n + 1),
                         [&](void* p, std::size_t j) { ::new (p) M(j == i ? std::move(c) : M()); });
  NodeRef* rs = const_cast<NodeT*>(r.node())->nodes();
  for (std::size_t j = 0; j < n; ++j) rs[j < i ? j : j + 1].swap(cs[j]);
  t = std::move(r);
}

// two's form for insertion in place (h2's Leaf or Collision node t2 held by
// the caller's slot): every child a node of its own, the new branch with
// room for two more, and t2 moved into its empty slot only once every node
// is allocated, so that a failure leaves t2 in the slot.
template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> twoOwned(Shift s, Hash h1, K& k1, V& x, Hash h2, HashMap<K, V, H>& t2) {
  using M = HashMap<K, V, H>;
  using NodeT = typename M::NodeT;
  Shift d = s;
  while (mask(h1, d) == mask(h2, d)) d = nextShift(d);
  const Bitmap b1 = mask(h1, d), b2 = mask(h2, d);
  M leaf = M::Leaf(h1, Leaf<K, V>{std::move(k1), std::move(x)});
  M t = M::buildWithRoom(Kind::BitmapIndexed, b1 | b2, 2, 4,
                         [&](void* p, std::size_t i) { ::new (p) M((i == 0) == (b1 < b2) ? std::move(leaf) : M()); });
  auto& hole = const_cast<NodeT*>(t.node())->nodes()[b1 < b2 ? 1 : 0];
  M r = wrapDown(s, d, h1, std::move(t));
  hole.swap(M::slotOf(t2));
  return r;
}

// A copy of branch t whose children are all nodes, with room to grow.
template <class M>
[[nodiscard]] M nodesOnly(const M& t) {
  const std::size_t n = t.arity();
  return M::buildWithRoom(t.kind(), t.bitmap(), n, roomFor(n),
                          [&](void* p, std::size_t j) { ::new (p) M(t.childAt(j)); });
}

template <class K, class V, class H, class C>
void unsafeInsertGo(Hash h, K& k, V& x, C& comb, HashMap<K, V, H>& root, bool owned) {
  using M = HashMap<K, V, H>;
  using LeafT = Leaf<K, V>;
  using NodeRef = typename M::NodeRef;
  constexpr bool plain = std::is_same_v<C, NoCombine>;
  // A record named by the root handle becomes a node of its own first.
  if (root.record()) {
    root = M::Leaf(root.hash(), root.leaf());
    owned = true;
  }
  NodeRef* slotp = &M::slotOf(root);
  Shift s = 0;
  for (;;) {
    // The slot's handle is taken out while it is worked on, and put back;
    // also when a copy, the hash or the equality throws, so that the map
    // stays whole (nodes copied on the way hold what they held).
    M slot(std::move(*slotp));
    try {
      switch (slot.kind()) {
        case Kind::Empty:
          *slotp = M::toRef(M::Leaf(h, LeafT{std::move(k), std::move(x)}));
          return;
        case Kind::Leaf: {
          const Hash hy = slot.hash();
          const LeafT& l = slot.leaf();
          if (hy == h) {
            if (H::equal(l.key, k)) {
              if constexpr (plain) {
                if (ptrEq(x, l.value)) {
                  *slotp = M::toRef(std::move(slot));
                  return;
                }
                *slotp = M::toRef(M::Leaf(h, LeafT{std::move(k), std::move(x)}));
              } else {
                V r = comb(k, x, l.value);
                *slotp = M::toRef(M::Leaf(h, LeafT{std::move(k), std::move(r)}));
              }
              return;
            }
            *slotp = M::toRef(collision<K, V, H>(h, l, LeafT{std::move(k), std::move(x)}));
            return;
          }
          *slotp = M::toRef(twoOwned<K, V, H>(s, h, k, x, hy, slot));
          return;
        }
        case Kind::Collision: {
          const Hash hy = slot.hash();
          if (hy == h) {
            const auto ls = slot.leaves();
            M r;
            if constexpr (plain) {
              bool done = false;
              for (std::size_t i = 0; i < ls.size() && !done; ++i)
                if (H::equal(k, ls[i].key)) {
                  r = collisionWith<M>(h, ls, i, LeafT{std::move(k), std::move(x)});
                  done = true;
                }
              if (!done) r = collisionSnoc<M>(h, ls, LeafT{std::move(k), std::move(x)});
            } else {
              r = M::Collision(h, Internal::updateOrSnocWithKey<H>(comb, k, x, ls).span());
            }
            *slotp = M::toRef(std::move(r));
            return;
          }
          // The bucket goes down beside the new leaf, as a Leaf would.
          *slotp = M::toRef(twoOwned<K, V, H>(s, h, k, x, hy, slot));
          return;
        }
        case Kind::BitmapIndexed:
        case Kind::Full: {
          const bool full = slot.kind() == Kind::Full;
          const Bitmap b = slot.bitmap(), m = mask(h, s);
          const std::size_t i =
              full ? static_cast<std::size_t>(index(h, s)) : static_cast<std::size_t>(sparseIndex(b, m));
          // Written in place only while every child is a node of its own.
          if (!owned || slot.node()->recordMask() != 0) {
            slot = nodesOnly(slot);
            owned = true;
          }
          if (!full && !(b & m)) {
            insertChildOwned<M>(slot, b | m, i, M::Leaf(h, LeafT{std::move(k), std::move(x)}));
            *slotp = M::toRef(std::move(slot));
            return;
          }
          const auto* nd = slot.node();
          *slotp = M::toRef(std::move(slot));
          NodeRef& child = nd->nodes()[i];
          // A child shared with another map stays untouched.
          owned = child && child.unique();
          slotp = &child;
          s = nextShift(s);
          continue;
        }
      }
    } catch (...) {
      if (!*slotp && !slot.isEmpty()) *slotp = M::toRef(std::move(slot));
      throw;
    }
  }
}

// The finished form of a map built in place: each branch that only the
// builder holds takes its Leaf children in as records.
template <class M>
void finishInPlace(typename M::NodeRef& slot) {
  using NodeT = typename M::NodeT;
  const NodeT* n = slot.get();
  if (!n || !NodeT::isBranch(n->kind) || !slot.unique()) return;
  const std::size_t nodes = n->count - n->recordCount();
  bool leaves = false;
  for (std::size_t j = 0; j < nodes; ++j) {
    typename M::NodeRef& c = n->nodes()[j];
    finishInPlace<M>(c);
    if (c && c->kind == Kind::Leaf) leaves = true;
  }
  if (!leaves) return;
  M t(std::move(slot));
  slot = M::toRef(M::withLeavesInline(std::move(t)));
}
template <class M>
[[nodiscard]] M finished(M m) {
  if (!m.record()) finishInPlace<M>(M::slotOf(m));
  return m;
}

}  // namespace detail

template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> unsafeInsert(std::type_identity_t<K> k, std::type_identity_t<V> x, HashMap<K, V, H> m) {
  const Hash h = H::hash(k);
  Kern::whnf(k);
  detail::NoCombine none;
  const bool owned = !m.isEmpty() && m.nodeRef().unique();
  detail::unsafeInsertGo(h, k, x, none, m, owned);
  return m;
}

// f(key, new value, stored value) where the key is present, stored as returned.
template <class K, class V, class H, class F>
[[nodiscard]] HashMap<K, V, H> unsafeInsertWithKey(F&& f, std::type_identity_t<K> k, std::type_identity_t<V> x,
                                                   HashMap<K, V, H> m) {
  const Hash h = H::hash(k);
  Kern::whnf(k);
  const bool owned = !m.isEmpty() && m.nodeRef().unique();
  detail::unsafeInsertGo(h, k, x, f, m, owned);
  return m;
}

namespace detail {

// The trie order of hash words as one number: the first level's subkey in
// the top bits, each next level's below it (the last level has four bits).
[[nodiscard]] constexpr std::uint64_t trieOrderKey(Hash h) noexcept {
  std::uint64_t r = 0;
  for (unsigned l = 0; l < 12; ++l) r |= ((h >> (5 * l)) & subkeyMask) << (59 - 5 * l);
  return r | (h >> 60);
}

// A whole map built at once from its records in trie order, each node
// allocated once at its final size with its Leaf children held inside: no
// node is grown, copied or freed on the way, so the pool is left holding
// nothing but the map. Records of one hash word are a bucket in the order
// their keys first came.
template <class M>
[[nodiscard]] M buildSorted(typename M::RecT* rs, std::size_t n, Shift s) {
  using LeafT = typename M::LeafT;
  using Part = typename M::Part;
  const Hash h = rs[0].hash;
  if (rs[n - 1].hash == h) {
    if (n == 1) return M::Leaf(h, std::move(rs[0].leaf));
    return M::build(Kind::Collision, h, n, [&](void* p, std::size_t j) { ::new (p) LeafT(std::move(rs[j].leaf)); });
  }
  // The children in subkey order: runs of equal subkey, as the records are
  // sorted.
  Part parts[maxChildren];
  Scratch<M> nodes;
  Bitmap b = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < n;) {
    const std::uint64_t sub = static_cast<std::uint64_t>(index(rs[i].hash, s));
    std::size_t j = i + 1;
    while (j < n && static_cast<std::uint64_t>(index(rs[j].hash, s)) == sub) ++j;
    b |= Bitmap{1} << sub;
    if (j - i == 1)
      parts[count++] = Part{nullptr, &rs[i], nullptr};
    else
      parts[count++] = Part{nullptr, nullptr, nodes.make(buildSorted<M>(rs + i, j - i, nextShift(s)))};
    i = j;
  }
  const Kind k = b == fullBitmap ? Kind::Full : Kind::BitmapIndexed;
  return M::branchOf(k, b, std::span<const Part>(parts, count));
}

// The later of two pairs with equal keys wins (its key and value), except
// that a lone leaf stays as it is when given its own value object again:
// the survivors of inserting one by one.
struct KeepLater {
  template <class L>
  void operator()(L& stored, bool lone, L&& later) const {
    if (lone && ptrEq(later.value, stored.value)) return;
    stored = std::move(later);
  }
};

// The map of the entries that feed(add) gives, one add(key, value) each in
// their order: hashed, placed in trie order, equal keys made one by
// keep(stored leaf, alone in its bucket so far, later leaf) in the order
// they came, then built at once. `expected` is a hint of how many come.
template <class M, class Feed, class Keep>
[[nodiscard]] M fromEntries(std::size_t expected, Feed&& feed, Keep&& keep) {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  using H = typename M::hashing;
  using LeafT = typename M::LeafT;
  using RecT = typename M::RecT;
  std::vector<RecT> in;
  in.reserve(expected);
  feed([&in](K k, V v) {
    const Hash h = H::hash(k);
    Kern::whnf(k);
    in.push_back(RecT{h, LeafT{std::move(k), std::move(v)}});
  });
  if (in.empty()) return M();
  std::vector<std::pair<std::uint64_t, std::size_t>> order(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) order[i] = {trieOrderKey(in[i].hash), i};
  std::sort(order.begin(), order.end());
  std::vector<RecT> rs;
  rs.reserve(in.size());
  for (std::size_t i = 0; i < order.size();) {
    // One hash word's pairs, in the order they came.
    const std::size_t first = rs.size();
    std::size_t j = i;
    for (; j < order.size() && order[j].first == order[i].first; ++j) {
      RecT& r = in[order[j].second];
      std::size_t at = first;
      while (at < rs.size() && !H::equal(r.leaf.key, rs[at].leaf.key)) ++at;
      if (at == rs.size())
        rs.push_back(std::move(r));
      else
        keep(rs[at].leaf, rs.size() - first == 1, std::move(r.leaf));
    }
    i = j;
  }
  in.clear();
  in.shrink_to_fit();
  return buildSorted<M>(rs.data(), rs.size(), 0);
}

// The same over a range of (key, value) pairs.
template <class M, class R, class Keep>
[[nodiscard]] M fromPairs(R& pairs, Keep&& keep) {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  std::size_t expected = 0;
  if constexpr (requires { std::size(pairs); }) expected = static_cast<std::size_t>(std::size(pairs));
  return fromEntries<M>(
      expected,
      [&pairs](auto&& add) {
        for (auto&& kv : pairs) add(K(std::get<0>(kv)), V(std::get<1>(kv)));
      },
      keep);
}

}  // namespace detail

// From (key, value) pairs; a later pair wins (its key and value), except
// that a lone leaf stays as it is when given its own value object again.
template <class K, class V, class H = DefaultHashing<K>, class R>
[[nodiscard]] HashMap<K, V, H> fromList(R&& pairs) {
  return detail::fromPairs<HashMap<K, V, H>>(pairs, detail::KeepLater{});
}
template <class K, class V, class H = DefaultHashing<K>>
[[nodiscard]] HashMap<K, V, H> fromList(std::initializer_list<std::pair<K, V>> pairs) {
  return fromList<K, V, H, std::initializer_list<std::pair<K, V>>>(std::move(pairs));
}

template <class M, class R>
M detail::buildFromList(R&& pairs) {
  return fromList<typename M::key_type, typename M::mapped_type, typename M::hashing>(std::forward<R>(pairs));
}

// Repeated keys combine as f(key, later value, earlier value), deferred for
// deferred values; the later key is kept.
template <class K, class V, class H = DefaultHashing<K>, class F, class R>
[[nodiscard]] HashMap<K, V, H> fromListWithKey(F&& f, R&& pairs) {
  return detail::fromPairs<HashMap<K, V, H>>(pairs, [&f](Leaf<K, V>& stored, bool, Leaf<K, V>&& later) {
    V r = Kern::deferTo<V>(f, later.key, later.value, stored.value);
    stored = Leaf<K, V>{std::move(later.key), std::move(r)};
  });
}
template <class K, class V, class H = DefaultHashing<K>, class F, class R>
[[nodiscard]] HashMap<K, V, H> fromListWith(F&& f, R&& pairs) {
  return detail::fromPairs<HashMap<K, V, H>>(pairs, [&f](Leaf<K, V>& stored, bool, Leaf<K, V>&& later) {
    V r = Kern::deferTo<V>(f, later.value, stored.value);
    stored = Leaf<K, V>{std::move(later.key), std::move(r)};
  });
}

}  // namespace Data::HashMap::Internal

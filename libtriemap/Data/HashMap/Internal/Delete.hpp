// Deletion and alteration.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include <Kern/Exception.hpp>
#include <Kern/Functor.hpp>
#include <Kern/TyCon.hpp>

#include <Data/HashMap/Internal/Insert.hpp>
#include <Data/HashMap/Internal/Errors.hpp>
#include <Data/HashMap/Internal/Node.hpp>

namespace Data::HashMap::Internal {

// ---------------------------------------------------------------------------
// Deletion.

namespace detail {

// The parent's rebuild after child i came back as c (c not the old child).
template <class M>
M afterChildChange(const M& t, std::size_t i, M c, Bitmap bit) {
  // bit is child i's bit in the parent's bitmap. An empty c means that the child is gone, and the
  // cases below keep a lone leaf or collision from staying under an inner node.
  const auto cs = t.children();
  if (t.kind() == Kind::Full) {
    // With one child less the node is no longer Full: it becomes a 31-child node whose bitmap
    // lacks just this bit.
    if (c.isEmpty()) return removeChild<M>(fullBitmap & ~bit, cs, i);
    return withChild(t, i, std::move(c));
  }
  const Bitmap b = t.bitmap();
  const std::size_t n = cs.size();
  if (c.isEmpty()) {
    // The level above sees this empty result as the loss of its own child and applies the same
    // rules.
    if (n == 1) return M();
    if (n == 2) {
      // With two children, 1 - i is the other one. A leaf or collision keeps its full hash and can
      // move up a level. An inner node cannot, as its bitmap belongs to its depth, so it stays
      // under a one-child node: from b = 0b1001, dropping bit 0 leaves wrap(0b1000, o).
      const M& o = cs[1 - i];
      if (isLeafOrCollision(o)) return o;
      return wrap(b & ~bit, o);
    }
    return removeChild<M>(b & ~bit, cs, i);
  }
  // This folds up chains. If two keys part only at the third level, deleting one yields the
  // other's leaf there, and each one-child node above passes it on until it becomes the root.
  if (n == 1 && isLeafOrCollision(c)) return c;
  return withChild(t, i, std::move(c));
}

// Returns t itself when the key is absent; the inner cases and their ptrEq tests depend on that.
template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> deleteGo(Hash h, const K& k, const HashMap<K, V, H>& t, Shift s) {
  using M = HashMap<K, V, H>;
  switch (t.kind()) {
    case Kind::Empty:
      return t;
    case Kind::Leaf:
      if (t.hash() == h && H::equal(t.leaf().key, k)) return M();
      return t;
    case Kind::Collision: {
      if (t.hash() != h) return t;
      const auto ls = t.leaves();
      for (std::size_t i = 0; i < ls.size(); ++i)
        if (H::equal(k, ls[i].key)) {
          // Two entries minus one is a plain leaf, since a collision node must hold at least two.
          if (ls.size() == 2) return M::Leaf(h, ls[1 - i]);
          return collisionWithout<M>(t.hash(), ls, i);
        }
      return t;
    }
    case Kind::BitmapIndexed: {
      const Bitmap b = t.bitmap(), m = mask(h, s);
      if (!(b & m)) return t;
      const std::size_t i = static_cast<std::size_t>(sparseIndex(b, m));
      const M& old = t.children()[i];
      M c = deleteGo(h, k, old, nextShift(s));
      // The same node back means nothing was deleted. Returning t keeps the whole path shared, and
      // keeps afterChildChange to its condition that c is a new child.
      if (ptrEq(c, old)) return t;
      return afterChildChange(t, i, std::move(c), m);
    }
    case Kind::Full: {
      const std::size_t i = static_cast<std::size_t>(index(h, s));
      const M& old = t.children()[i];
      M c = deleteGo(h, k, old, nextShift(s));
      if (ptrEq(c, old)) return t;
      return afterChildChange(t, i, std::move(c), mask(h, s));
    }
  }
  return t;
}

// Deletes by position, without comparing keys. hw is shifted right at each level so that its low
// bits are the current subkey, where deleteGo keeps h whole and advances a shift. A leaf reached
// this way is removed unconditionally, so the caller must know that the key is present.
template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> deleteKeyExistsGo(std::int64_t collPos, Hash hw, const HashMap<K, V, H>& t) {
  using M = HashMap<K, V, H>;
  switch (t.kind()) {
    case Kind::Empty:
      brokenPrecondition("deleteKeyExists");
    case Kind::Leaf:
      return M();
    case Kind::Collision: {
      const auto ls = t.leaves();
      if (collPos < 0 || static_cast<std::size_t>(collPos) >= ls.size()) brokenPrecondition("deleteKeyExists");
      // t.hash() supplies the full word; hw has by now lost the bits used on the way down.
      if (ls.size() == 2) return M::Leaf(t.hash(), ls[collPos == 0 ? 1 : 0]);
      return collisionWithout<M>(t.hash(), ls, static_cast<std::size_t>(collPos));
    }
    case Kind::BitmapIndexed: {
      const Bitmap b = t.bitmap(), m = Bitmap{1} << (hw & subkeyMask);
      if (!(b & m)) brokenPrecondition("deleteKeyExists");
      const std::size_t i = static_cast<std::size_t>(sparseIndex(b, m));
      return afterChildChange(t, i, deleteKeyExistsGo(collPos, hw >> bitsPerSubkey, t.children()[i]), m);
    }
    case Kind::Full: {
      const std::size_t i = hw & subkeyMask;
      return afterChildChange(t, i, deleteKeyExistsGo(collPos, hw >> bitsPerSubkey, t.children()[i]), Bitmap{1} << i);
    }
  }
  return t;
}

}  // namespace detail

// delete' : with the hash word given.
template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> deletePrime(Hash h, const std::type_identity_t<K>& k, const HashMap<K, V, H>& m) {
  return detail::deleteGo(h, k, m, 0);
}
template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> delete_(const std::type_identity_t<K>& k, const HashMap<K, V, H>& m) {
  return deletePrime(H::hash(k), k, m);
}
template <class K, class V, class H>
HashMap<K, V, H> HashMap<K, V, H>::erase(const K& k) const {
  return delete_(k, *this);
}
// For a key known to be present at the reported collision position.
template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> deleteKeyExists(std::int64_t collPos, Hash h, const std::type_identity_t<K>& /*k*/,
                                               const HashMap<K, V, H>& m) {
  // The key is not consulted: h chooses the path and collPos the entry within a collision node.
  return detail::deleteKeyExistsGo(collPos, h, m);
}

// ---------------------------------------------------------------------------
// Alteration.

template <class K, class V, class H, class F>
[[nodiscard]] HashMap<K, V, H> alter(F&& f, const std::type_identity_t<K>& k, const HashMap<K, V, H>& m) {
  const Hash h = H::hash(k);
  // The lookup's position is reused below, so a present key is not searched for again. r.value is
  // a pointer and is read before any new map is returned.
  const auto r = lookupRecordCollisionRaw(h, k, m);
  if (r.present()) {
    std::optional<V> w = f(std::optional<V>(*r.value));
    if (!w) return deleteKeyExists(r.index, h, k, m);
    // An unchanged value gives back m itself, with no nodes copied.
    if (ptrEq(*w, *r.value)) return m;
    return insertKeyExists(r.index, h, k, std::move(*w), m);
  }
  std::optional<V> w = f(std::optional<V>());
  if (!w) return m;
  // The lookup has just shown the key to be absent, which is what lets the new-key insertion be
  // used.
  return insertNewKey(h, k, std::move(*w), m);
}

template <class K, class V, class H, class F>
[[nodiscard]] HashMap<K, V, H> update(F&& f, const std::type_identity_t<K>& k, const HashMap<K, V, H>& m) {
  return alter(
      [&](std::optional<V> v) -> std::optional<V> {
        // f is not called for an absent key; the empty result makes alter return m unchanged.
        if (!v) return std::nullopt;
        return f(*v);
      },
      k, m);
}

// The lookup happens now; f's result is mapped with G's fmap to the rebuilt
// map, G taken from f's result.
template <class K, class V, class H, class F>
[[nodiscard]] auto alterFEager(F&& f, const std::type_identity_t<K>& k, const HashMap<K, V, H>& m) {
  using M = HashMap<K, V, H>;
  const Hash h = H::hash(k);
  const auto r = lookupRecordCollisionRaw(h, k, m);
  std::optional<V> mv;
  if (r.present()) mv.emplace(*r.value);
  auto fa = f(mv);
  using G = Kern::TyConOf<decltype(fa)>;
  // Everything is captured by value because the functor may run this function later, several times
  // or not at all. A functor with several results gets one map for each, all built from the same
  // m. index has meaning only when mv holds a value.
  return Kern::Functor<G>::fmap(
      [h, k, m, mv, index = r.index](const std::optional<V>& w) -> M {
        if (!w) return mv ? deleteKeyExists(index, h, k, m) : m;
        if (mv) {
          if (ptrEq(*w, *mv)) return m;
          return insertKeyExists(index, h, k, *w, m);
        }
        return insertNewKey(h, k, *w, m);
      },
      std::move(fa));
}

template <class K, class V, class H, class F>
[[nodiscard]] auto alterF(F&& f, const std::type_identity_t<K>& k, const HashMap<K, V, H>& m) {
  using M = HashMap<K, V, H>;
  const Hash h = H::hash(k);
  std::optional<V> mv = lookupPrime(h, k, m);
  auto fa = f(mv);
  using G = Kern::TyConOf<decltype(fa)>;
  // Keeps only whether the key was present, not its position, so the rebuild searches again by
  // hash and key. Unlike alterFEager it does not test for an unchanged value.
  return Kern::Functor<G>::fmap(
      [h, k, m, present = mv.has_value()](const std::optional<V>& w) -> M {
        if (!w) return present ? deletePrime(h, k, m) : m;
        return insertPrime(h, k, *w, m);
      },
      std::move(fa));
}

// The two values before f are never looked at.
template <class FA, class K, class V, class H, class F>
[[nodiscard]] auto alterFWeird(const FA&, const FA&, F&& f, const std::type_identity_t<K>& k,
                               const HashMap<K, V, H>& m) {
  return alterFEager(std::forward<F>(f), k, m);
}

// A constant of any type that never yields a value.
template <class T>
T test_bottom() {
  // The call does not return, so no T is built and T needs no default constructor.
  detail::hitTestBottom();
}

}  // namespace Data::HashMap::Internal

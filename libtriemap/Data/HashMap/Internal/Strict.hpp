// The value-strict interface: the same maps, but every value is evaluated
// (Kern::whnf) before it is stored in a new leaf, and combining functions
// run during the operation with their results evaluated at once. Values an
// operation takes over from an input map are left as they are.
//
// Where the lazy walk is already right the value is evaluated and the lazy
// worker called; where a value is combined or stored inside the walk, the
// walk is repeated here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Lazy.hpp>

#include <Data/HashMap/Internal.hpp>
#include <Data/HashMap/Internal/Array.hpp>
#include <Data/HashMap/Internal/Errors.hpp>
#include <Data/HashMap/Internal/Instances.hpp>

namespace Data::HashMap::Internal::Strict {

namespace HM = ::Data::HashMap::Internal;
namespace A = ::Data::HashMap::Internal::Array;
using HM::Bitmap;
using HM::Hash;
using HM::HashMap;
using HM::Kind;
using HM::Leaf;
using HM::Shift;

namespace detail {

// f(args...) evaluated before anything is built from it.
template <class F, class... A>
[[nodiscard]] auto call(F& f, A&&... a) {
  auto r = f(std::forward<A>(a)...);
  Kern::whnf(r);
  return r;
}

// The evaluated w is the very object v holds. Plain values have no
// identity; a deferred w that evaluated to v's own value is v.
template <class V>
[[nodiscard]] bool sameEvaluated(const V& w, const V& v) {
  if constexpr (Kern::IsLazy<V>::value) {
    if (Kern::ptrEq(w, v)) return true;
    if (!v.isEvaluated()) return false;
    try {
      return &w.value() == &v.value();
    } catch (...) {
      return false;
    }
  } else {
    using HM::ptrEq;  // and a value type's own
    return ptrEq(w, v);
  }
}

// f with its result evaluated, as a combining function handed to the lazy
// workers.
template <class F>
struct Evaluating {
  F& f;
  template <class... A>
  auto operator()(A&&... a) const {
    return call(f, std::forward<A>(a)...);
  }
};

// f(a, b) as a function of (key, a, b).
template <class F>
struct DropKey {
  F& f;
  template <class K, class A, class B>
  auto operator()(const K&, A&& a, B&& b) const {
    return f(std::forward<A>(a), std::forward<B>(b));
  }
};

}  // namespace detail

// ---------------------------------------------------------------------------
// Collision-bucket edits.

// The first leaf whose key equals k (k first) gets f(stored value),
// evaluated, and the given key; without one, a copy of a (the Array form
// gives a itself).
template <class H = void, class F, class K, class V>
[[nodiscard]] A::Array<Leaf<K, V>> updateWith(F&& f, const K& k, std::span<const Leaf<K, V>> a) {
  using Hp = HM::detail::HashingOr<H, K>;
  using LeafT = Leaf<K, V>;
  const std::size_t n = a.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Hp::equal(k, a[i].key)) {
      V r = detail::call(f, a[i].value);
      return HM::detail::leavesWithAt(a, i, k, std::move(r));
    }
  return A::fromList<LeafT>(static_cast<std::int64_t>(n), a);
}
template <class H = void, class F, class K, class V>
[[nodiscard]] A::Array<Leaf<K, V>> updateWith(F&& f, const K& k, const A::Array<Leaf<K, V>>& a) {
  using Hp = HM::detail::HashingOr<H, K>;
  Kern::whnf(k);
  for (const auto& l : a)
    if (Hp::equal(k, l.key)) return Strict::updateWith<H>(std::forward<F>(f), k, a.span());
  return a;
}

// The first leaf whose key equals k (k first) becomes (k, f(k, v, stored
// value)), evaluated; without one, (k, v) with v evaluated is appended.
template <class H = void, class F, class K, class V>
[[nodiscard]] A::Array<Leaf<K, V>> updateOrSnocWithKey(F&& f, const K& k, const V& v, std::span<const Leaf<K, V>> a) {
  using Hp = HM::detail::HashingOr<H, K>;
  const std::size_t n = a.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Hp::equal(k, a[i].key)) {
      V r = detail::call(f, k, v, a[i].value);
      return HM::detail::leavesWithAt(a, i, k, std::move(r));
    }
  Kern::whnf(v);
  return HM::detail::leavesSnoc(a, k, v);
}
template <class H = void, class F, class K, class V>
[[nodiscard]] A::Array<Leaf<K, V>> updateOrSnocWithKey(F&& f, const K& k, const V& v, const A::Array<Leaf<K, V>>& a) {
  Kern::whnf(k);
  return Strict::updateOrSnocWithKey<H>(std::forward<F>(f), k, v, a.span());
}

// ---------------------------------------------------------------------------
// Single-key operations.

template <class K, class V, class H = HM::DefaultHashing<K>>
[[nodiscard]] HashMap<K, V, H> singleton(K k, V v) {
  Kern::whnf(v);
  return HM::singleton<K, V, H>(std::move(k), std::move(v));
}

// The value is evaluated before the key is hashed.
template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> insert(std::type_identity_t<K> k, std::type_identity_t<V> v, const HashMap<K, V, H>& m) {
  Kern::whnf(v);
  const Hash h = H::hash(k);
  return HM::insertPrime(h, std::move(k), std::move(v), m);
}

namespace detail {

// insertWith's walk: f(new, stored) on an equal key, the given key kept;
// x evaluated only where it is stored as a new entry. Every node on the
// path is rebuilt.
template <class K, class V, class H, class F>
[[nodiscard]] HashMap<K, V, H> insertWithGo(Hash h, const K& k, const V& x, F& f, const HashMap<K, V, H>& t, Shift s) {
  using M = HashMap<K, V, H>;
  using LeafT = Leaf<K, V>;
  auto newLeaf = [&] {
    Kern::whnf(x);
    return M::Leaf(h, LeafT{k, x});
  };
  switch (t.kind()) {
    case Kind::Empty:
      return newLeaf();
    case Kind::Leaf: {
      const Hash hy = t.hash();
      const LeafT& l = t.leaf();
      if (hy == h) {
        if (H::equal(l.key, k)) return M::Leaf(h, LeafT{k, call(f, x, l.value)});
        Kern::whnf(x);
        return HM::collision<K, V, H>(h, l, LeafT{k, x});
      }
      Kern::whnf(x);
      return HM::two<K, V, H>(s, h, k, x, hy, t);
    }
    case Kind::BitmapIndexed: {
      const Bitmap b = t.bitmap(), bit = HM::mask(h, s);
      const auto cs = t.children();
      const auto i = static_cast<std::size_t>(HM::sparseIndex(b, bit));
      if (!(b & bit)) return HM::detail::insertChild<M>(b | bit, cs, i, newLeaf());
      return HM::detail::withChild(t, i, insertWithGo(h, k, x, f, cs[i], HM::nextShift(s)));
    }
    case Kind::Full: {
      const auto i = static_cast<std::size_t>(HM::index(h, s));
      return HM::detail::withChild(t, i, insertWithGo(h, k, x, f, t.children()[i], HM::nextShift(s)));
    }
    case Kind::Collision: {
      const Hash hy = t.hash();
      if (hy == h) {
        auto g = [&f](const K&, const V& a, const V& b) { return f(a, b); };
        return M::Collision(h, Strict::updateOrSnocWithKey<H>(g, k, x, t.leaves()));
      }
      // As a one-child branch holding t.
      const Bitmap by = HM::mask(hy, s), bit = HM::mask(h, s);
      if (by == bit) return HM::detail::wrap(bit, insertWithGo(h, k, x, f, t, HM::nextShift(s)));
      M leaf = newLeaf();
      return M::build(Kind::BitmapIndexed, by | bit, 2,
                      [&](void* p, std::size_t i) { ::new (p) M((i == 0) == (bit < by) ? leaf : t); });
    }
  }
  return t;
}

}  // namespace detail

// f(new value, stored value) for a present key, evaluated; x stored
// (evaluated) only for an absent one.
template <class K, class V, class H, class F>
[[nodiscard]] HashMap<K, V, H> insertWith(F&& f, std::type_identity_t<K> k, std::type_identity_t<V> x,
                                          const HashMap<K, V, H>& m) {
  const Hash h = H::hash(k);
  Kern::whnf(k);
  return detail::insertWithGo(h, k, x, f, m, 0);
}

namespace detail {
// m itself updated in place, for a map only the caller holds: f(key, new,
// stored) for a present key, evaluated; x evaluated where it is stored new.
// A failure leaves m holding what it held.
template <class K, class V, class H, class F>
void unsafeInsertWithKeyIn(F& f, K& k, V& x, HashMap<K, V, H>& m) {
  const Hash h = H::hash(k);
  Kern::whnf(k);
  // A lookup first tells whether x will be stored; it allocates nothing.
  if (!HM::lookupRecordCollisionRaw(h, k, m).present()) Kern::whnf(x);
  Evaluating<F> comb{f};
  HM::detail::unsafeInsertGo(h, k, x, comb, m, !m.isEmpty() && m.nodeRef().unique());
}
}  // namespace detail

// In place, for a map only the caller holds.
template <class K, class V, class H, class F>
[[nodiscard]] HashMap<K, V, H> unsafeInsertWithKey(F&& f, std::type_identity_t<K> k, std::type_identity_t<V> x,
                                                   HashMap<K, V, H> m) {
  detail::unsafeInsertWithKeyIn(f, k, x, m);
  return m;
}

// The same on a map the caller gives up (`m = insertWith(f, k, x, std::move(m))`):
// the nodes that no other map shares are updated in place, not copied. A
// failure gives the map back to the caller with what it held.
template <class K, class V, class H, class F>
[[nodiscard]] HashMap<K, V, H> insertWith(F&& f, std::type_identity_t<K> k, std::type_identity_t<V> x,
                                          HashMap<K, V, H>&& m) {
  auto g = [&f](const K&, const V& a, const V& b) { return f(a, b); };
  detail::unsafeInsertWithKeyIn(g, k, x, m);
  return std::move(m);
}

// Each value evaluated before its key is hashed; a later pair wins.
template <class K, class V, class H = HM::DefaultHashing<K>, class R>
[[nodiscard]] HashMap<K, V, H> fromList(R&& pairs) {
  std::size_t expected = 0;
  if constexpr (requires { std::size(pairs); }) expected = static_cast<std::size_t>(std::size(pairs));
  return HM::detail::fromEntries<HashMap<K, V, H>>(
      expected,
      [&pairs](auto&& add) {
        for (auto&& kv : pairs) {
          V v(std::get<1>(kv));
          Kern::whnf(v);
          add(K(std::get<0>(kv)), std::move(v));
        }
      },
      HM::detail::KeepLater{});
}
template <class K, class V, class H = HM::DefaultHashing<K>>
[[nodiscard]] HashMap<K, V, H> fromList(std::initializer_list<std::pair<K, V>> pairs) {
  return fromList<K, V, H, std::initializer_list<std::pair<K, V>>>(std::move(pairs));
}

// f(key of the later pair, later value, value so far), computed and
// evaluated during construction.
template <class K, class V, class H = HM::DefaultHashing<K>, class F, class R>
[[nodiscard]] HashMap<K, V, H> fromListWithKey(F&& f, R&& pairs) {
  HashMap<K, V, H> acc;
  for (auto&& kv : pairs) acc = Strict::unsafeInsertWithKey(f, K(std::get<0>(kv)), V(std::get<1>(kv)), std::move(acc));
  // Leaf children taken into their branches, as every finished build has them.
  return HM::detail::finished(std::move(acc));
}
template <class K, class V, class H = HM::DefaultHashing<K>, class F, class R>
[[nodiscard]] HashMap<K, V, H> fromListWith(F&& f, R&& pairs) {
  detail::DropKey<F> g{f};
  return Strict::fromListWithKey<K, V, H>(g, std::forward<R>(pairs));
}

namespace detail {

// adjust's walk: copies every branch on the searched path, the new value
// evaluated.
template <class K, class V, class H, class F>
[[nodiscard]] HashMap<K, V, H> adjustGo(Hash h, const K& k, F& f, const HashMap<K, V, H>& t, Shift s) {
  auto step = [&f](const V& v) -> V { return call(f, v); };
  return HM::detail::adjustWalk<false>(h, k, step, t, s);
}

}  // namespace detail

// f(stored value) for a present key, evaluated, with the given key.
template <class K, class V, class H, class F>
[[nodiscard]] HashMap<K, V, H> adjust(F&& f, std::type_identity_t<K> k, const HashMap<K, V, H>& m) {
  const Hash h = H::hash(k);
  Kern::whnf(k);
  return detail::adjustGo(h, k, f, m, 0);
}

// f(optional stored value), called once; a returned value is evaluated
// before the identity test and before it is stored.
template <class K, class V, class H, class F>
[[nodiscard]] HashMap<K, V, H> alter(F&& f, std::type_identity_t<K> k, const HashMap<K, V, H>& m) {
  const Hash h = H::hash(k);
  Kern::whnf(k);
  const auto r = HM::lookupRecordCollisionRaw(h, k, m);
  if (r.present()) {
    const V v = *r.value;
    std::optional<V> w = f(std::optional<V>(v));
    if (!w) return HM::deleteKeyExists(r.index, h, k, m);
    Kern::whnf(*w);
    if (detail::sameEvaluated(*w, v)) return m;
    return HM::insertKeyExists(r.index, h, std::move(k), std::move(*w), m);
  }
  std::optional<V> w = f(std::optional<V>());
  if (!w) return m;
  Kern::whnf(*w);
  return HM::insertNewKey(h, std::move(k), std::move(*w), m);
}

// f is not called for an absent key.
template <class K, class V, class H, class F>
[[nodiscard]] HashMap<K, V, H> update(F&& f, std::type_identity_t<K> k, const HashMap<K, V, H>& m) {
  return Strict::alter(
      [&f](const std::optional<V>& v) -> std::optional<V> {
        if (!v) return std::nullopt;
        return f(*v);
      },
      std::move(k), m);
}

// The lookup now; f's result mapped (with the functor of f's result) to the
// rebuilt map, its value evaluated first.
template <class K, class V, class H, class F>
[[nodiscard]] auto alterFEager(F&& f, std::type_identity_t<K> k, const HashMap<K, V, H>& m) {
  using M = HashMap<K, V, H>;
  const Hash h = H::hash(k);
  Kern::whnf(k);
  const auto r = HM::lookupRecordCollisionRaw(h, k, m);
  std::optional<V> mv;
  if (r.present()) mv.emplace(*r.value);
  auto fa = f(mv);
  using G = Kern::TyConOf<decltype(fa)>;
  return Kern::Functor<G>::fmap(
      [h, k, m, mv, index = r.index](const std::optional<V>& w) -> M {
        if (!w) return mv ? HM::deleteKeyExists(index, h, k, m) : m;
        Kern::whnf(*w);
        if (mv) {
          if (detail::sameEvaluated(*w, *mv)) return m;
          return HM::insertKeyExists(index, h, k, *w, m);
        }
        return HM::insertNewKey(h, k, *w, m);
      },
      std::move(fa));
}

// The key and map first, then the hash; a new value evaluated before it is
// inserted.
template <class K, class V, class H, class F>
[[nodiscard]] auto alterF(F&& f, std::type_identity_t<K> k, const HashMap<K, V, H>& m) {
  using M = HashMap<K, V, H>;
  Kern::whnf(k);
  const Hash h = H::hash(k);
  std::optional<V> mv = HM::lookupPrime(h, k, m);
  auto fa = f(mv);
  using G = Kern::TyConOf<decltype(fa)>;
  return Kern::Functor<G>::fmap(
      [h, k, m, present = mv.has_value()](const std::optional<V>& w) -> M {
        if (!w) return present ? HM::deletePrime(h, k, m) : m;
        Kern::whnf(*w);
        return HM::insertPrime(h, k, *w, m);
      },
      std::move(fa));
}

// The two values before f are dropped unexamined.
template <class FA, class K, class V, class H, class F>
[[nodiscard]] auto alterFWeird(const FA&, const FA&, F&& f, std::type_identity_t<K> k, const HashMap<K, V, H>& m) {
  return Strict::alterFEager(std::forward<F>(f), std::move(k), m);
}

// The guard values of the functorial update (guardStack and bogusRaw are in
// Errors.hpp); nothing here uses them.
template <class T>
T test_bottom() {
  detail::hitTestBottom();
}
template <class T>
T impossibleAdjust() {
  detail::hitImpossibleAdjust();
}

// ---------------------------------------------------------------------------
// Whole-map operations.

namespace detail {

// The union walk, its combining rules evaluating what they store. Subtrees
// and leaves taken over from one map are placed by reference.
template <class M, class F>
M unionGo(Shift s, const M& t1, const M& t2, F& f) {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  using H = typename M::hashing;
  using LeafT = Leaf<K, V>;
  if (t2.isEmpty()) return t1;
  if (t1.isEmpty()) return t2;
  const bool leaf1 = HM::isLeafOrCollision(t1), leaf2 = HM::isLeafOrCollision(t2);
  if (leaf1 && leaf2) {
    const Hash h1 = t1.hash(), h2 = t2.hash();
    if (h1 != h2) return HM::detail::joinDistinctHashes(s, h1, h2, t1, t2);
    const Kind k1 = t1.kind(), k2 = t2.kind();
    if (k1 == Kind::Leaf && k2 == Kind::Leaf) {
      const LeafT& l1 = t1.leaf();
      const LeafT& l2 = t2.leaf();
      if (H::equal(l1.key, l2.key)) return M::Leaf(h1, LeafT{l1.key, call(f, l1.key, l1.value, l2.value)});
      return HM::collision<K, V, H>(h1, l1, l2);
    }
    if (k1 == Kind::Leaf) {
      const LeafT& l = t1.leaf();
      return M::Collision(h1, Strict::updateOrSnocWithKey<H>(f, l.key, l.value, t2.leaves()));
    }
    if (k2 == Kind::Leaf) {
      const LeafT& l = t2.leaf();
      auto g = [&f](const K& k, const V& a, const V& b) { return f(k, b, a); };
      return M::Collision(h1, Strict::updateOrSnocWithKey<H>(g, l.key, l.value, t1.leaves()));
    }
    auto g = [&f](const K& k, const V& a, const V& b) { return call(f, k, a, b); };
    return M::Collision(h1, HM::updateOrConcatWithKey<H>(g, t1.leaves(), t2.leaves()));
  }
  if (leaf2) {
    const Hash h2 = t2.hash();
    if (t1.kind() == Kind::Full) {
      const auto i = static_cast<std::size_t>(HM::index(h2, s));
      return HM::detail::withChild(t1, i, unionGo(HM::nextShift(s), t1.children()[i], t2, f));
    }
    const Bitmap b1 = t1.bitmap(), bit = HM::mask(h2, s);
    const auto i = static_cast<std::size_t>(HM::sparseIndex(b1, bit));
    if (!(b1 & bit)) return HM::detail::insertChild<M>(b1 | bit, t1.children(), i, t2);
    return HM::detail::withChild(t1, i, unionGo(HM::nextShift(s), t1.children()[i], t2, f));
  }
  if (leaf1) {
    const Hash h1 = t1.hash();
    if (t2.kind() == Kind::Full) {
      const auto i = static_cast<std::size_t>(HM::index(h1, s));
      return HM::detail::withChild(t2, i, unionGo(HM::nextShift(s), t1, t2.children()[i], f));
    }
    const Bitmap b2 = t2.bitmap(), bit = HM::mask(h1, s);
    const auto i = static_cast<std::size_t>(HM::sparseIndex(b2, bit));
    if (!(b2 & bit)) return HM::detail::insertChild<M>(b2 | bit, t2.children(), i, t1);
    return HM::detail::withChild(t2, i, unionGo(HM::nextShift(s), t1, t2.children()[i], f));
  }
  const Bitmap b1 = t1.bitmap(), b2 = t2.bitmap();
  const bool full = t1.kind() == Kind::Full || t2.kind() == Kind::Full || (b1 | b2) == HM::fullBitmap;
  return HM::detail::mergeChildren<M>(full ? Kind::Full : Kind::BitmapIndexed, b1, t1.children(), b2, t2.children(),
                                      [&](const M& c1, const M& c2) { return unionGo(HM::nextShift(s), c1, c2, f); });
}

}  // namespace detail

// f(key, first value, second value) for a key in both maps, called during
// the union and evaluated.
template <class K, class V, class H, class F>
[[nodiscard]] HashMap<K, V, H> unionWithKey(F&& f, const HashMap<K, V, H>& m1, const HashMap<K, V, H>& m2) {
  return detail::unionGo(0, m1, m2, f);
}
template <class K, class V, class H, class F>
[[nodiscard]] HashMap<K, V, H> unionWith(F&& f, const HashMap<K, V, H>& m1, const HashMap<K, V, H>& m2) {
  auto g = [&f](const K&, const V& a, const V& b) { return f(a, b); };
  return detail::unionGo(0, m1, m2, g);
}

// f(result key, x, y) once per common key, during the walk, evaluated.
template <class K, class V1, class V2, class H, class F>
[[nodiscard]] auto intersectionWithKey(F&& f, const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  return HM::intersectionWithKeyRaw([&f](const K& k, const V1& x, const V2& y) { return detail::call(f, k, x, y); }, m1,
                                    m2);
}
template <class K, class V1, class V2, class H, class F>
[[nodiscard]] auto intersectionWith(F&& f, const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  return HM::intersectionWithKeyRaw([&f](const K&, const V1& x, const V2& y) { return detail::call(f, x, y); }, m1, m2);
}

// Every value of the result evaluated: those kept from m1 too.
template <class K, class V, class W, class H, class F>
[[nodiscard]] HashMap<K, V, H> differenceWith(F&& f, const HashMap<K, V, H>& m1, const HashMap<K, W, H>& m2) {
  HashMap<K, V, H> acc;
  auto step = [&](const Leaf<K, V>& l) {
    if (const W* y = HM::lookupRaw(l.key, m2)) {
      std::optional<V> r = f(l.value, *y);
      if (!r) return;
      Kern::whnf(*r);
      acc = HM::unsafeInsert(l.key, std::move(*r), std::move(acc));
    } else {
      Kern::whnf(l.value);
      acc = HM::unsafeInsert(l.key, l.value, std::move(acc));
    }
  };
  HM::detail::forEachLeaf(m1, step);
  return acc;
}

// The whole result built now, f called once per entry in trie order, its
// result evaluated; the shape is m's.
template <class K, class V, class H, class F>
[[nodiscard]] auto mapWithKey(F&& f, const HashMap<K, V, H>& m) {
  using W = std::remove_cvref_t<std::invoke_result_t<F&, const K&, const V&>>;
  using M2 = HashMap<K, W, H>;
  using L2 = Leaf<K, W>;
  struct Go {
    F& f;
    M2 operator()(const HashMap<K, V, H>& t) const {
      switch (t.kind()) {
        case Kind::Empty:
          return M2();
        case Kind::Leaf:
          return M2::Leaf(t.hash(), L2{t.leaf().key, detail::call(f, t.leaf().key, t.leaf().value)});
        case Kind::Collision: {
          const auto ls = t.leaves();
          return M2::build(Kind::Collision, t.hash(), ls.size(), [&](void* p, std::size_t i) {
            ::new (p) L2{ls[i].key, detail::call(f, ls[i].key, ls[i].value)};
          });
        }
        default: {
          const auto cs = t.children();
          return M2::build(t.kind(), t.node()->word, cs.size(),
                           [&](void* p, std::size_t i) { ::new (p) M2((*this)(cs[i])); });
        }
      }
    }
  };
  return Go{f}(m);
}
template <class K, class V, class H, class F>
[[nodiscard]] auto map(F&& f, const HashMap<K, V, H>& m) {
  return Strict::mapWithKey([&f](const K&, const V& v) { return f(v); }, m);
}

// The value held by f's result evaluated before it is stored.
template <class K, class V, class H, class F>
[[nodiscard]] auto mapMaybeWithKey(F&& f, const HashMap<K, V, H>& m) {
  using W = typename std::remove_cvref_t<std::invoke_result_t<F&, const K&, const V&>>::value_type;
  using M2 = HashMap<K, W, H>;
  return HM::filterMapAux(
      [&](const HashMap<K, V, H>& t) -> std::optional<M2> {
        auto r = f(t.leaf().key, t.leaf().value);
        if (!r) return std::nullopt;
        Kern::whnf(*r);
        return M2::Leaf(t.hash(), Leaf<K, W>{t.leaf().key, std::move(*r)});
      },
      [&](const Leaf<K, V>& l) -> std::optional<Leaf<K, W>> {
        auto r = f(l.key, l.value);
        if (!r) return std::nullopt;
        Kern::whnf(*r);
        return Leaf<K, W>{l.key, std::move(*r)};
      },
      m);
}
template <class K, class V, class H, class F>
[[nodiscard]] auto mapMaybe(F&& f, const HashMap<K, V, H>& m) {
  return Strict::mapMaybeWithKey([&f](const K&, const V& v) { return f(v); }, m);
}

// The value each action delivers is evaluated before it is stored.
template <class G = void, class K, class V, class H, class F>
[[nodiscard]] auto traverseWithKey(F&& f, const HashMap<K, V, H>& m) {
  using R = std::remove_cvref_t<std::invoke_result_t<F&, const K&, const V&>>;
  using G2 = std::conditional_t<std::is_void_v<G>, Kern::TyConOf<R>, G>;
  using W = Kern::TyConArg<R>;
  auto g = [&f](const K& k, const V& v) {
    return Kern::Functor<G2>::fmap(
        [](W u) {
          Kern::whnf(u);
          return u;
        },
        f(k, v));
  };
  return HM::traverseWithKey<G2>(g, m);
}

}  // namespace Data::HashMap::Internal::Strict

#include <Data/HashMap/Internal/Common.hpp>

namespace Data::HashMap::Internal {
TRIEMAP_COMMON_TYPES(TRIEMAP_COMMON_STRICT, extern);
}  // namespace Data::HashMap::Internal

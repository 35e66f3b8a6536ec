// The set algebra of maps: unions (and the monoid of union), intersections,
// differences, key mapping, composition and the submap test.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/Defer.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/NonEmpty.hpp>

#include <Data/HashMap/Internal/Array.hpp>
#include <Data/HashMap/Internal/Errors.hpp>
#include <Data/HashMap/Internal/Insert.hpp>
#include <Data/HashMap/Internal/Node.hpp>

namespace Data::HashMap::Internal {

// ---------------------------------------------------------------------------
// Union.

namespace detail {

// How a key held by both maps is combined: leaf(t1, t2) for two Leaf
// positions, record(t1, t2, fresh) for two records met in a merge (the part
// the branch takes), g(k, a, b) and gSwapped(k, a, b) for the bucket rules.
template <class M>
struct UnionKeep {
  using V = typename M::mapped_type;
  using K = typename M::key_type;
  // The first map's position is turned into an owning handle, so the kept Leaf is shared and not
  // rebuilt.
  M leaf(const Borrowed<M>& t1, const Borrowed<M>&) const { return t1.own(); }
  typename M::Part record(const Borrowed<M>& t1, const Borrowed<M>&, Scratch<typename M::RecT>&) const {
    return t1.part();
  }
  V g(const K&, const V& a, const V&) const { return a; }
  // The bucket helpers pass the lone leaf's value as a and the bucket's as b. When the lone leaf
  // comes from the second map, b is therefore the first map's value, and returning it keeps the
  // union left-biased.
  V gSwapped(const K&, const V&, const V& b) const { return b; }
};
template <class M, class F>
struct UnionWithKey {
  using V = typename M::mapped_type;
  using K = typename M::key_type;
  // Held by reference, so the rule must not outlive the caller's function; unionWithKey makes it
  // as a temporary that lasts for the one walk.
  F& f;
  V comb(const K& k, const V& a, const V& b) const { return Kern::deferTo<V>(f, k, a, b); }
  M leaf(const Borrowed<M>& t1, const Borrowed<M>& t2) const {
    const auto& l1 = t1.leaf();
    // The key is the first map's, so its stored hash can be reused and nothing is hashed again.
    return M::Leaf(t1.hash(), Leaf<K, V>{l1.key, comb(l1.key, l1.value, t2.leaf().value)});
  }
  typename M::Part record(const Borrowed<M>& t1, const Borrowed<M>& t2, Scratch<typename M::RecT>& fresh) const {
    const auto& l1 = t1.leaf();
    // The combined record lives in the caller's scratch space and the Part merely points at it, so
    // fresh has to stay alive until the branch is laid out.
    return typename M::Part{nullptr, fresh.make(t1.hash(), Leaf<K, V>{l1.key, comb(l1.key, l1.value, t2.leaf().value)}),
                            nullptr};
  }
  V g(const K& k, const V& a, const V& b) const { return comb(k, a, b); }
  // Puts the arguments back into first-map, second-map order before f sees them. With 10 in the
  // first map's bucket and 3 in the second map's leaf, this is called as (k, 3, 10) and yields
  // f(k, 10, 3).
  V gSwapped(const K& k, const V& a, const V& b) const { return comb(k, b, a); }
};

// Joins two subtrees whose hashes differ, starting at shift s. While both hashes pick the same
// slot, a one-child branch is wrapped around the join one level down. The hashes must differ at s
// or deeper, since the recursion ends just where their slots part. With five bits a level, hashes
// 1 and 33 share slot 1 at shift 0 and part at the next level, into slots 1 and 0.
template <class M>
M joinDistinctHashes(Shift s, Hash h1, Hash h2, const M& t1, const M& t2) {
  const Bitmap m1 = mask(h1, s), m2 = mask(h2, s);
  if (m1 == m2) return wrap(m1, joinDistinctHashes(nextShift(s), h1, h2, t1, t2));
  // Children are stored in ascending slot order, so the subtree with the smaller mask goes first.
  // The test picks t1 for i = 0 when m1 < m2, and for i = 1 when m1 > m2.
  return M::build(Kind::BitmapIndexed, m1 | m2, 2,
                  [&](void* p, std::size_t i) { ::new (p) M((i == 0) == (m1 < m2) ? t1 : t2); });
}

// Children merged by bitmap, c combining the children both have.
template <class M, class R1, class R2, class C>
M mergeChildren(Kind kind, Bitmap b1, const R1& a1, Bitmap b2, const R2& a2, C&& c) {
  // Both inputs hold their children packed in bit order, so a running index into each is enough.
  // With b1 = 0101 and b2 = 0110 the result has bitmap 0111 and the children a1[0], a2[0] and
  // c(a1[1], a2[1]).
  const Bitmap b = b1 | b2;
  std::size_t i1 = 0, i2 = 0;
  Bitmap rest = b;
  return M::build(kind, b, static_cast<std::size_t>(std::popcount(b)), [&](void* p, std::size_t) {
    // Isolates the lowest set bit. The callback ignores its index and keeps its place in rest, i1
    // and i2, so it depends on being run once per child in ascending order.
    const Bitmap m = rest & (~rest + 1);
    rest &= rest - 1;
    if ((b1 & m) && (b2 & m))
      ::new (p) M(c(a1[i1++], a2[i2++]));
    else if (b1 & m)
      ::new (p) M(a1[i1++]);
    else
      ::new (p) M(a2[i2++]);
  });
}

// The union walk reads both maps without taking references (Borrowed) and
// lays each new branch out once from its parts: a child only one map has
// is its record copied in or its node shared, and a key both maps hold as
// records becomes the kept record, or a fresh one, with no Leaf node built
// on the way.
template <class M>
using Pos = Borrowed<M>;

// The same join as joinDistinctHashes, for borrowed positions: each side is passed on as a Part,
// so an inline record can go into the new branch without a Leaf node of its own. Here too h1 and
// h2 must differ at s or deeper, or the recursion would not end.
template <class M>
M joinDistinct(Shift s, Hash h1, Hash h2, Pos<M> t1, Pos<M> t2) {
  const Bitmap m1 = mask(h1, s), m2 = mask(h2, s);
  if (m1 == m2) return wrap(m1, joinDistinct(nextShift(s), h1, h2, t1, t2));
  using Part = typename M::Part;
  const Part ps[2] = {m1 < m2 ? t1.part() : t2.part(), m1 < m2 ? t2.part() : t1.part()};
  return M::branchOf(Kind::BitmapIndexed, m1 | m2, ps);
}

// Branch t with child i replaced by c.
template <class M>
M withChildAt(Pos<M> t, std::size_t i, M c) {
  // Replacing a child leaves the set of occupied slots alone, so the node's kind and bitmap word
  // are carried over as they are.
  return M::editAt(t.node(), t.kind(), t.node()->word, M::Edit::Replace, i, &c);
}
// Branch t (bitmap b) with c inserted as child i.
template <class M>
M insertChildAt(Bitmap b, Pos<M> t, std::size_t i, M c) {
  // b is the bitmap after the insertion. Once it has all 32 bits the node must become Full,
  // because lookups choose between direct and packed indexing by the kind.
  const Kind k = b == fullBitmap ? Kind::Full : Kind::BitmapIndexed;
  return M::editAt(t.node(), k, b, M::Edit::Insert, i, &c);
}

// Recursive union of two positions at the same shift s. Cases go from cheapest to most general:
// one side empty, both leaf-level, one leaf-level against a branch, then two branches merged slot
// by slot. The argument order is kept through each recursion, even where t2 supplies the branch,
// because the rule depends on which map comes first.
template <class M, class R>
M unionGo(Shift s, Pos<M> t1, Pos<M> t2, const R& rule) {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  using H = typename M::hashing;
  using Part = typename M::Part;
  using RecT = typename M::RecT;
  if (t2.isEmpty()) return t1.own();
  if (t1.isEmpty()) return t2.own();
  const bool leaf1 = isLeafOrCollision(t1), leaf2 = isLeafOrCollision(t2);
  if (leaf1 && leaf2) {
    const Hash h1 = t1.hash(), h2 = t2.hash();
    // Different hashes cannot share a key, so no rule is consulted; the two positions are just
    // placed apart in a new branch.
    if (h1 != h2) return joinDistinct(s, h1, h2, t1, t2);
    const Kind k1 = t1.kind(), k2 = t2.kind();
    if (k1 == Kind::Leaf && k2 == Kind::Leaf) {
      if (H::equal(t1.leaf().key, t2.leaf().key)) return rule.leaf(t1, t2);
      // Equal hashes with unequal keys can never be told apart by going deeper, so both entries go
      // into one Collision node.
      return collision<K, V, H>(h1, t1.leaf(), t2.leaf());
    }
    if (k1 == Kind::Leaf) {
      // The leaf is looked for in the other side's bucket: an equal key is combined in place,
      // otherwise the entry is appended. Either way at least two entries remain, as a Collision
      // node requires.
      const auto& l = t1.leaf();
      return M::Collision(
          h1, updateOrSnocWithKey<H>([&](const K& k, const V& a, const V& b) { return rule.g(k, a, b); }, l.key,
                                     l.value, t2.leaves())
                  .span());
    }
    if (k2 == Kind::Leaf) {
      const auto& l = t2.leaf();
      return M::Collision(
          h1, updateOrSnocWithKey<H>([&](const K& k, const V& a, const V& b) { return rule.gSwapped(k, a, b); }, l.key,
                                     l.value, t1.leaves())
                  .span());
    }
    // Both buckets have the same hash, so the result is a single bucket under that hash, with the
    // keys they share combined through the rule.
    return M::Collision(
        h1, updateOrConcatWithKey<H>([&](const K& k, const V& a, const V& b) { return rule.g(k, a, b); }, t1.leaves(),
                                     t2.leaves())
                .span());
  }
  if (leaf2) {
    // A branch of the first map against a leaf-level node of the second.
    const Hash h2 = t2.hash();
    // A Full node has a child in each slot, so the slot number is the child index and no occupancy
    // test is needed.
    if (t1.kind() == Kind::Full) {
      const std::size_t i = static_cast<std::size_t>(index(h2, s));
      return withChildAt(t1, i, unionGo(nextShift(s), t1.childAt(i), t2, rule));
    }
    const Bitmap b1 = t1.bitmap(), m = mask(h2, s);
    const std::size_t i = static_cast<std::size_t>(sparseIndex(b1, m));
    // The slot is free, so the second map's node goes in unchanged and the rest of the branch is
    // kept. The index is the count of occupied lower slots: with b1 = 1011 and m = 0100 it is 2.
    if (!(b1 & m)) return insertChildAt(b1 | m, t1, i, t2.own());
    return withChildAt(t1, i, unionGo(nextShift(s), t1.childAt(i), t2, rule));
  }
  if (leaf1) {
    const Hash h1 = t1.hash();
    if (t2.kind() == Kind::Full) {
      const std::size_t i = static_cast<std::size_t>(index(h1, s));
      // The mirrored case: t2's branch is the one edited, yet t1 still goes first into the
      // recursion so that its entry wins or is passed first to f.
      return withChildAt(t2, i, unionGo(nextShift(s), t1, t2.childAt(i), rule));
    }
    const Bitmap b2 = t2.bitmap(), m = mask(h1, s);
    const std::size_t i = static_cast<std::size_t>(sparseIndex(b2, m));
    if (!(b2 & m)) return insertChildAt(b2 | m, t2, i, t1.own());
    return withChildAt(t2, i, unionGo(nextShift(s), t1, t2.childAt(i), rule));
  }
  const Bitmap b1 = t1.bitmap(), b2 = t2.bitmap(), b = b1 | b2;
  const bool full = t1.kind() == Kind::Full || t2.kind() == Kind::Full || b == fullBitmap;
  prefetchNodes(t1.node());
  prefetchNodes(t2.node());
  // built owns the subtrees made by the recursion and fresh the newly combined records. The
  // entries of parts point into both, so they are declared in this scope and outlive the branchOf
  // call that reads them.
  Scratch<M> built;
  Scratch<RecT> fresh;
  Part parts[partsMax];
  std::size_t j = 0, i1 = 0, i2 = 0;
  for (Bitmap rest = b; rest; rest &= rest - 1, ++j) {
    const Bitmap m = rest & (~rest + 1);
    const bool in1 = b1 & m, in2 = b2 & m;
    if (in1 && in2) {
      const Pos<M> c1 = t1.childAt(i1), c2 = t2.childAt(i2);
      // Two inline records with the same key are settled here without a recursive call. Records
      // that differ in hash or key go through unionGo, which makes a branch or a Collision node of
      // them.
      if (c1.record() && c2.record() && c1.hash() == c2.hash() && H::equal(c1.leaf().key, c2.leaf().key)) {
        parts[j] = rule.record(c1, c2, fresh);
      } else {
        parts[j] = Part{nullptr, nullptr, built.make(unionGo(nextShift(s), c1, c2, rule))};
      }
    } else {
      parts[j] = (in1 ? t1.childAt(i1) : t2.childAt(i2)).part();
    }
    // Each index moves on only when its own map has the slot, which keeps it equal to the number
    // of that map's children already passed.
    i1 += in1;
    i2 += in2;
  }
  return M::branchOf(full ? Kind::Full : Kind::BitmapIndexed, b, std::span<const Part>(parts, j));
}

}  // namespace detail

// Left-biased: a key in both maps keeps the first map's entry.
template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> union_(const HashMap<K, V, H>& m1, const HashMap<K, V, H>& m2) {
  using M = HashMap<K, V, H>;
  return detail::unionGo<M>(0, detail::Pos<M>(m1), detail::Pos<M>(m2), detail::UnionKeep<M>{});
}
// f(key, first value, second value) for a key in both, deferred for
// deferred values.
template <class K, class V, class H, class F>
[[nodiscard]] HashMap<K, V, H> unionWithKey(F&& f, const HashMap<K, V, H>& m1, const HashMap<K, V, H>& m2) {
  using M = HashMap<K, V, H>;
  return detail::unionGo<M>(0, detail::Pos<M>(m1), detail::Pos<M>(m2), detail::UnionWithKey<M, F>{f});
}
template <class K, class V, class H, class F>
[[nodiscard]] HashMap<K, V, H> unionWith(F&& f, const HashMap<K, V, H>& m1, const HashMap<K, V, H>& m2) {
  // Adapts a two-argument function to the keyed form by ignoring the key. The lambda is mutable so
  // that a function object whose call operator is not const can still be used.
  auto g = [f](const K&, const V& a, const V& b) mutable { return f(a, b); };
  return unionWithKey(g, m1, m2);
}

// A strict left fold of union_, from Empty.
template <class R>
[[nodiscard]] auto unions(const R& maps) {
  using M = std::remove_cvref_t<decltype(*std::begin(maps))>;
  M acc;
  // The accumulator is the first operand, so for a key in several maps the entry of the earliest
  // map in the range stays. An empty range gives the empty map.
  for (const M& m : maps) acc = union_(acc, m);
  return acc;
}

// The child-array merge of two branches, c combining the children both have;
// c's result is evaluated before it is stored.
template <class T, class C>
[[nodiscard]] A::Array<T> unionArrayBy(C&& c, Bitmap b1, Bitmap b2, const A::Array<T>& a1, const A::Array<T>& a2) {
  const Bitmap b = b1 | b2;
  std::size_t i1 = 0, i2 = 0;
  Bitmap rest = b;
  return A::detail::buildArray<T>(static_cast<std::size_t>(std::popcount(b)), [&](T* p, std::size_t) {
    const Bitmap m = rest & (~rest + 1);
    rest &= rest - 1;
    if ((b1 & m) && (b2 & m)) {
      // The combined element is built and forced in a local before it is placed, so an exception
      // from c or from the evaluation happens while the slot is still unconstructed. Elements that
      // just one side has are copied without being forced.
      T x = c(a1[i1++], a2[i2++]);
      Kern::whnf(x);
      ::new (p) T(std::move(x));
    } else if (b1 & m) {
      ::new (p) T(a1[i1++]);
    } else {
      ::new (p) T(a2[i2++]);
    }
  });
}

// The semigroup and monoid of union_.
template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> mappend(const HashMap<K, V, H>& m1, const HashMap<K, V, H>& m2) {
  return union_(m1, m2);
}
// m0 <> (m1 <> (... <> mn)).
template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> sconcat(const Kern::NonEmpty<HashMap<K, V, H>>& ms) {
  const std::size_t n = ms.size();
  // Starts from the last map, which exists because the sequence is non-empty, and works towards
  // the front. Each earlier map is the first operand, so its entries take precedence.
  HashMap<K, V, H> acc = ms[n - 1];
  for (std::size_t i = n - 1; i > 0; --i) acc = union_(ms[i - 1], acc);
  return acc;
}
template <class R>
[[nodiscard]] auto mconcat(const R& maps) {
  using M = std::remove_cvref_t<decltype(*std::begin(maps))>;
  // The handles are gathered in a vector first, so the range needs forward iteration alone
  // although the fold runs from the right.
  std::vector<M> v(std::begin(maps), std::end(maps));
  M acc;
  for (std::size_t i = v.size(); i > 0; --i) acc = union_(v[i - 1], acc);
  return acc;
}
// n copies of m united: m itself for n > 0 (union is idempotent), Empty for 0.
template <class N, class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> stimes(const N& n, const HashMap<K, V, H>& m) {
  // The answer depends just on the sign of n, so no union is computed: a count of 1000 costs the
  // same as 1. A negative count reaches the error call below.
  if (n > N(0)) return m;
  if (n == N(0)) return HashMap<K, V, H>();
  detail::stimesNonPositive();
}

// ---------------------------------------------------------------------------
// Intersection.

namespace detail {

// How a common key is stored. make(key, x, y) gives the value; keepFirst
// keeps the first map's Leaf nodes and records themselves.
template <class V3, bool KeepFirst, class Mk>
struct InterRule {
  // intersectWith instantiates Mk as a reference type, so the function is not copied. With
  // keepFirst set the walk never calls it.
  Mk mk;
  static constexpr bool keepFirst = KeepFirst;
};

// The intersection walk over borrowed positions of both maps. at() dispatches on the two node
// kinds: a Leaf or Collision is looked up along its hash path in the other map, and two branches
// meet slot by slot in children(), which calls at() again. The First flags record which map an
// operand came from, so values reach the rule in first, second order whichever side does the
// looking up.
template <class M1, class M2, class M3, class Rule>
struct Intersect {
  using K = typename M1::key_type;
  using V1 = typename M1::mapped_type;
  using V2 = typename M2::mapped_type;
  using V3 = typename M3::mapped_type;
  using H = typename M1::hashing;
  using L3 = Leaf<K, V3>;
  Rule& rule;

  // A matched entry outside a collision array.
  [[nodiscard]] M3 entry(Hash h, const K& key, const V1& x, const V2& y, const M1* firstLeaf) {
    if constexpr (Rule::keepFirst) {
      // Shares the first map's own Leaf when the caller has one at hand. A null firstLeaf means
      // that the first map's value was found inside a bucket or by a leaf of the second map, and a
      // new Leaf is built. Returning the handle as M3 requires the result to have the first map's
      // type.
      if (firstLeaf) return firstLeaf->own();
      return M3::Leaf(h, L3{key, x});
    } else {
      return M3::Leaf(h, L3{key, rule.mk(key, x, y)});
    }
  }
  [[nodiscard]] L3 record(const Leaf<K, V1>& l1, const V2& y) {
    if constexpr (Rule::keepFirst)
      return l1;
    else
      return L3{l1.key, rule.mk(l1.key, l1.value, y)};
  }

  // Goes down one level along h and moves s on with it. A free slot yields the empty position and
  // leaves s alone, which is harmless because pathEnd stops on Empty.
  template <class MA>
  [[nodiscard]] static MA stepDown(const MA& t, Hash h, Shift& s) {
    if (t.kind() == Kind::Full) {
      MA c = t.childAt(static_cast<std::size_t>(index(h, s)));
      s = nextShift(s);
      return c;
    }
    const Bitmap b = t.bitmap(), m = mask(h, s);
    if (!(b & m)) return MA();
    MA c = t.childAt(static_cast<std::size_t>(sparseIndex(b, m)));
    s = nextShift(s);
    return c;
  }

  // The node where h's path through t from shift s ends: a Leaf or a
  // Collision, or null where it meets an empty slot or an Empty node.
  template <class MA>
  [[nodiscard]] static MA pathEnd(const MA& t0, Hash h, Shift s) {
    MA t = t0;
    for (;;) {
      switch (t.kind()) {
        case Kind::Empty:
          return MA();
        case Kind::BitmapIndexed:
        case Kind::Full:
          // The break leaves the switch and not the loop, so the child is examined next with the
          // shift that stepDown has advanced.
          t = stepDown(t, h, s);
          break;
        case Kind::Leaf:
        case Kind::Collision:
          return t;
      }
    }
  }

  // A Leaf node of one map looked up in the other, from shift s.
  template <bool First, class ML, class MO>
  [[nodiscard]] M3 probeLeaf(const ML& leafNode, Shift s, const MO& other) {
    const Hash h = leafNode.hash();
    const auto& l = leafNode.leaf();
    const MO end = pathEnd(other, h, s);
    const MO* t = end.isEmpty() ? nullptr : &end;
    // Reaching a leaf-level node proves only that the hash bits used on the way agree, so the
    // whole hash has to be compared before any key.
    if (!t || t->hash() != h) return M3();
    if (t->kind() == Kind::Leaf) {
      if (!H::equal(l.key, t->leaf().key)) return M3();
      if constexpr (First)
        return entry(h, l.key, l.value, t->leaf().value, &leafNode);
      else
        return entry(h, l.key, t->leaf().value, l.value, nullptr);
    }
    for (const auto& o : t->leaves())
      if (H::equal(l.key, o.key)) {
        // The probing leaf may come from either map. First decides which of the two values is x
        // and which is y, and whether the probing node itself may be reused.
        if constexpr (First)
          return entry(h, l.key, l.value, o.value, &leafNode);
        else
          return entry(h, l.key, o.value, l.value, nullptr);
      }
    return M3();
  }

  // Intersects two buckets of the same hash by pairwise key comparison, with results in ls1's
  // order. The pointers area[j..] are the entries of ls2 not matched yet. For keys a, b, c against
  // c, a, d: a hits position 1 and c is moved there, b finds nothing, then c hits position 1,
  // giving a, c.
  [[nodiscard]] M3 leafArrays(Hash h, std::span<const Leaf<K, V1>> ls1, std::span<const Leaf<K, V2>> ls2) {
    const std::size_t len1 = ls1.size(), len2 = ls2.size();
    std::vector<const Leaf<K, V2>*> area(len2);
    for (std::size_t i = 0; i < len2; ++i) area[i] = &ls2[i];
    std::vector<L3> out;
    // No more entries can match than the shorter bucket has, and the outer loop stops early once
    // all of ls2 is used up.
    out.reserve(len1 < len2 ? len1 : len2);
    std::size_t j = 0;
    for (std::size_t i = 0; i < len1 && j < len2; ++i) {
      const auto& l1 = ls1[i];
      for (std::size_t p = j; p < len2; ++p)
        if (H::equal(l1.key, area[p]->key)) {
          // The hit is saved before its position is overwritten by the entry at the front, which
          // would otherwise be lost when j moves past it.
          const Leaf<K, V2>* hit = area[p];
          area[p] = area[j];
          out.push_back(record(l1, hit->value));
          ++j;
          break;
        }
    }
    // A Collision node must have at least two entries, so no match becomes the empty map and a
    // single match a plain Leaf.
    if (out.empty()) return M3();
    if (out.size() == 1) return M3::Leaf(h, std::move(out[0]));
    return M3::Collision(h, std::span<const L3>(out));
  }

  // Finds the counterpart of bucket c in the other map, where at() passes a branch. The path may
  // end in a Leaf, which can match at most one entry of the bucket, or in another bucket, which is
  // handed to leafArrays with the first map's entries in front.
  template <bool First, class MC, class MO>
  [[nodiscard]] M3 descendCollision(const MC& c, Shift s, const MO& other) {
    const Hash h = c.hash();
    const MO end = pathEnd(other, h, s);
    const MO* t = end.isEmpty() ? nullptr : &end;
    if (!t || t->hash() != h) return M3();
    if (t->kind() == Kind::Leaf) {
      const auto& lw = t->leaf();
      for (const auto& u : c.leaves())
        if (H::equal(lw.key, u.key)) {
          if constexpr (First)
            return entry(h, lw.key, u.value, lw.value, nullptr);
          else
            return entry(h, lw.key, lw.value, u.value, t);
        }
      return M3();
    }
    if constexpr (First)
      return leafArrays(h, c.leaves(), t->leaves());
    else
      return leafArrays(h, t->leaves(), c.leaves());
  }

  // Two branches: each common child met, the results laid out once. Two
  // records are matched here, the kept or fresh record going straight into
  // the branch.
  [[nodiscard]] M3 children(Shift s, const M1& t1, const M2& t2) {
    using Part = typename M3::Part;
    using R3 = typename M3::RecT;
    // The slots of the result are at most those both maps have. bF starts as that set and loses
    // each slot whose children share no key, so in the end it has exactly n bits, matching the n
    // parts in slot order.
    const Bitmap b1 = t1.bitmap(), b2 = t2.bitmap();
    const Bitmap bI = b1 & b2;
    if (bI == 0) return M3();
    Scratch<M3> buf;
    Part parts[partsMax];
    Scratch<R3> fresh;
    std::size_t n = 0, i1 = 0, i2 = 0;
    Bitmap bF = bI;
    // The loop covers the union of the slots, not just the common ones, because i1 and i2 must
    // also step over unshared children. For b1 = 1011 and b2 = 1110, slot 3 pairs child 2 of both.
    for (Bitmap rest = b1 | b2; rest; rest &= rest - 1) {
      const Bitmap m = rest & (~rest + 1);
      if ((b1 & m) && (b2 & m)) {
        const M1 c1 = t1.childAt(i1++);
        const M2 c2 = t2.childAt(i2++);
        if (c1.record() && c2.record()) {
          const auto& l1 = c1.leaf();
          const auto& l2 = c2.leaf();
          if (c1.hash() != c2.hash() || !H::equal(l1.key, l2.key)) {
            // A record is the whole content of its slot, so two different keys here mean the slot
            // has nothing in common.
            bF &= ~m;
          } else if constexpr (Rule::keepFirst) {
            parts[n++] = c1.part();
          } else {
            parts[n++] = Part{nullptr, fresh.make(c1.hash(), L3{l1.key, rule.mk(l1.key, l1.value, l2.value)}), nullptr};
          }
          continue;
        }
        // Every other pairing is settled one level down. The result is moved into buf, which keeps
        // it alive while its Part refers to it.
        M3 r = at(nextShift(s), c1, c2);
        if (r.isEmpty()) {
          bF &= ~m;
        } else {
          parts[n++] = Part{nullptr, nullptr, buf.make(std::move(r))};
        }
      } else if (b1 & m) {
        ++i1;
      } else {
        ++i2;
      }
    }
    if (n == 0) return M3();
    if (n == 1) {
      // A lone leaf-level result stands for the branch.
      const Part& p = parts[0];
      // A lone result that is itself a branch falls through and stays wrapped in a one-child
      // branch, because its children are indexed by the hash bits of the next level. Lifting it
      // would put them at the wrong shift.
      if (p.own) {
        if (isLeafOrCollision(*p.own)) return std::move(*p.own);
      } else if (p.node) {
        // The kept record lies inline in a node of the first map; the returned handle retains that
        // node instead of copying the entry.
        return M3::retainedAt(p.node, p.rec);
      } else {
        // Neither own nor node is set, so the record was made in fresh during this call. Nothing
        // else reads it afterwards, which is why the const can be cast away and its content moved
        // out.
        auto& r = *const_cast<R3*>(p.rec);
        return M3::Leaf(r.hash, std::move(r.leaf));
      }
    }
    const Kind k = bF == fullBitmap ? Kind::Full : Kind::BitmapIndexed;
    return M3::branchOf(k, bF, std::span<const Part>(parts, n));
  }

  // The order of the tests matters: with Leaf handled first, a Collision can meet only another
  // Collision or a branch below, and children() is reached with two branches.
  [[nodiscard]] M3 at(Shift s, const M1& t1, const M2& t2) {
    if (t2.isEmpty() || t1.isEmpty()) return M3();
    const Kind k1 = t1.kind(), k2 = t2.kind();
    if (k1 == Kind::Leaf) return probeLeaf<true>(t1, s, t2);
    if (k2 == Kind::Leaf) return probeLeaf<false>(t2, s, t1);
    if (k1 == Kind::Collision && k2 == Kind::Collision) {
      // Buckets with different hashes have no key in common. Equal hashes can be compared
      // directly, with no path to follow.
      if (t1.hash() != t2.hash()) return M3();
      return leafArrays(t1.hash(), t1.leaves(), t2.leaves());
    }
    if (k1 == Kind::Collision) return descendCollision<true>(t1, s, t2);
    if (k2 == Kind::Collision) return descendCollision<false>(t2, s, t1);
    return children(s, t1, t2);
  }
};

template <class V3, bool KeepFirst, class K, class V1, class V2, class H, class Mk>
[[nodiscard]] HashMap<K, V3, H> intersectWith(Mk&& mk, const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  using Rule = InterRule<V3, KeepFirst, Mk&>;
  Rule rule{mk};
  using P1 = Borrowed<HashMap<K, V1, H>>;
  using P2 = Borrowed<HashMap<K, V2, H>>;
  // The walk refers to rule, and rule to mk, and the borrowed positions take no references. All of
  // it is valid because the walk finishes within this call, while m1 and m2 are held by the
  // caller.
  Intersect<P1, P2, HashMap<K, V3, H>, Rule> w{rule};
  return w.at(0, P1(m1), P2(m2));
}

}  // namespace detail

// intersectionWithKey# : f(key, x, y) called during the walk, once per
// common key in walk order, its result stored as returned.
template <class K, class V1, class V2, class H, class F>
[[nodiscard]] auto intersectionWithKeyRaw(F&& f, const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  using V3 = std::remove_cvref_t<std::invoke_result_t<F&, const K&, const V1&, const V2&>>;
  return detail::intersectWith<V3, false>(f, m1, m2);
}
// f(key, x, y), deferred when either map's values are deferred.
template <class K, class V1, class V2, class H, class F>
[[nodiscard]] auto intersectionWithKey(F&& f, const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  using V3 = Kern::DeferredIf<Kern::anyLazy<V1, V2>, std::invoke_result_t<F&, const K&, const V1&, const V2&>>;
  auto mk = [&f](const K& k, const V1& x, const V2& y) { return Kern::deferTo<V3>(f, k, x, y); };
  return detail::intersectWith<V3, false>(mk, m1, m2);
}
template <class K, class V1, class V2, class H, class F>
[[nodiscard]] auto intersectionWith(F&& f, const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  using V3 = Kern::DeferredIf<Kern::anyLazy<V1, V2>, std::invoke_result_t<F&, const V1&, const V2&>>;
  auto mk = [&f](const K&, const V1& x, const V2& y) { return Kern::deferTo<V3>(f, x, y); };
  return detail::intersectWith<V3, false>(mk, m1, m2);
}
// The first map's values (and Leaf nodes where one is looked up).
template <class K, class V1, class V2, class H>
[[nodiscard]] HashMap<K, V1, H> intersection(const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  auto mk = [](const K&, const V1& x, const V2&) { return x; };
  return detail::intersectWith<V1, true>(mk, m1, m2);
}

// ---------------------------------------------------------------------------
// Difference, key mapping, composition.

template <class K, class V, class W, class H>
[[nodiscard]] HashMap<K, V, H> difference(const HashMap<K, V, H>& m1, const HashMap<K, W, H>& m2) {
  HashMap<K, V, H> acc;
  auto step = [&](const Leaf<K, V>& l) {
    // The map under construction is moved into the insertion and assigned back, so no second
    // handle to it remains here between steps. Only the presence of the key in m2 counts; its
    // value is not read.
    if (!lookupRaw(l.key, m2)) acc = unsafeInsert(l.key, l.value, std::move(acc));
  };
  detail::forEachLeaf(m1, step);
  return detail::finished(std::move(acc));
}

// f(x, y) for a key in both: nullopt drops it, a value replaces x.
template <class K, class V, class W, class H, class F>
[[nodiscard]] HashMap<K, V, H> differenceWith(F&& f, const HashMap<K, V, H>& m1, const HashMap<K, W, H>& m2) {
  HashMap<K, V, H> acc;
  auto step = [&](const Leaf<K, V>& l) {
    if (const W* y = lookupRaw(l.key, m2)) {
      // f runs only for keys in both maps, in m1's trie order. An entry without a partner in m2 is
      // copied over unchanged.
      std::optional<V> r = f(l.value, *y);
      if (r) acc = unsafeInsert(l.key, std::move(*r), std::move(acc));
    } else {
      acc = unsafeInsert(l.key, l.value, std::move(acc));
    }
  };
  detail::forEachLeaf(m1, step);
  return detail::finished(std::move(acc));
}

// Entries (g(k), v) in trie order into a fresh map: a later entry wins.
template <class H2 = void, class G, class K, class V, class H>
[[nodiscard]] auto mapKeys(G&& g, const HashMap<K, V, H>& m) {
  using K2 = std::remove_cvref_t<std::invoke_result_t<G&, const K&>>;
  using Hp = detail::HashingOr<H2, K2>;
  // The new keys hash differently from the old ones, so no part of m's structure can be reused and
  // the map is built from nothing. H2 can name the hashing policy for the new key type.
  HashMap<K2, V, Hp> acc;
  auto step = [&](const Leaf<K, V>& l) { acc = unsafeInsert(K2(g(l.key)), l.value, std::move(acc)); };
  detail::forEachLeaf(m, step);
  return detail::finished(std::move(acc));
}

// (a, c) for each (a, b) of ab whose b is a key of bc with value c; ab's
// shape and hash words are kept.
template <class B, class C, class HB, class K, class HA>
[[nodiscard]] HashMap<K, C, HA> compose(const HashMap<B, C, HB>& bc, const HashMap<K, B, HA>& ab) {
  using M2 = HashMap<K, C, HA>;
  using L2 = Leaf<K, C>;
  // With no entries in bc every lookup would fail, so the walk over ab is skipped.
  if (bc.isEmpty()) return M2();
  struct Go {
    const HashMap<B, C, HB>& bc;
    M2 operator()(const HashMap<K, B, HA>& t) const {
      switch (t.kind()) {
        case Kind::Empty:
          return M2();
        case Kind::Leaf: {
          const auto& l = t.leaf();
          // The value of ab is the key looked up in bc. The entry's own key does not change, so
          // its hash word is carried over and the entry stays on the same path.
          if (const C* c = lookupRaw(l.value, bc)) return M2::Leaf(t.hash(), L2{l.key, *c});
          return M2();
        }
        case Kind::Collision: {
          std::vector<L2> kept;
          kept.reserve(t.arity());
          for (const auto& l : t.leaves())
            if (const C* c = lookupRaw(l.value, bc)) kept.push_back(L2{l.key, *c});
          // Any number of the bucket's entries may have been dropped, and a Collision needs two,
          // so the node is rebuilt through the helper and not directly.
          return detail::rebuildCollision<M2, HA>(t.hash(), kept);
        }
        default:
          // Passes this same function object for the children, which is how the walk recurses.
          return detail::rebuildBranch<M2>(t, *this);
      }
    }
  };
  return Go{bc}(ab);
}

// ---------------------------------------------------------------------------
// Submap test.

namespace detail {

template <class H, class M1, class M2, class P>
[[nodiscard]] bool submapGo(Shift s, const M1& t1, const M2& t2, P& comp);

template <class ChildTest, class M1, class M2>
[[nodiscard]] bool submapBitmapIndexedGo(ChildTest&& test, Bitmap b1, const M1& a1, Bitmap b2,
                                         const M2& a2) {
  const Bitmap b = b1 | b2;
  // A slot that b1 has and b2 lacks holds keys the second map cannot contain, so the answer is
  // known before any child is visited.
  if (b != b2) return false;
  std::size_t i = 0, j = 0;
  for (Bitmap rest = b; rest; rest &= rest - 1) {
    // From here b equals b2, so j advances at each slot and i only at those of b1. With b1 = 0100
    // and b2 = 0110, slot 1 merely moves j, and slot 2 tests a1[0] against a2[1].
    const Bitmap m = rest & (~rest + 1);
    if (b1 & m) {
      if (!test(a1[i], a2[j])) return false;
      ++i;
      ++j;
    } else {
      ++j;
    }
  }
  return true;
}

template <class H, class M1, class M2, class P>
[[nodiscard]] bool submapGo(Shift s, const M1& t1, const M2& t2, P& comp) {
  // The empty map is a submap of every map, so this test has to come before the one on t2, or two
  // empty maps would give false.
  if (t1.isEmpty()) return true;
  if (t2.isEmpty()) return false;
  const Kind k1 = t1.kind();
  if (k1 == Kind::Leaf || k1 == Kind::Collision) {
    const Hash h = t1.hash();
    M2 cur = t2;
    // t stays pointed at cur, so assigning a child to cur is what moves the loop down; s is
    // advanced with each step to match the new level.
    const M2* t = &cur;
    for (;;) {
      switch (t->kind()) {
        case Kind::Empty:
          return false;
        case Kind::Full:
          cur = cur.childAt(static_cast<std::size_t>(index(h, s)));
          s = nextShift(s);
          break;
        case Kind::BitmapIndexed: {
          const Bitmap b = t->bitmap(), m = mask(h, s);
          if (!(b & m)) return false;
          cur = cur.childAt(static_cast<std::size_t>(sparseIndex(b, m)));
          s = nextShift(s);
          break;
        }
        case Kind::Leaf: {
          // A Collision holds at least two distinct keys and cannot fit in a single Leaf. For two
          // Leaves the full hash is compared first, which spares most key comparisons.
          if (k1 == Kind::Collision || t->hash() != h) return false;
          const auto& l1 = t1.leaf();
          const auto& l2 = t->leaf();
          if (!H::equal(l1.key, l2.key)) return false;
          return static_cast<bool>(comp(l1.value, l2.value));
        }
        case Kind::Collision: {
          if (t->hash() != h) return false;
          if (k1 == Kind::Collision) return subsetArray<H>(comp, t1.leaves(), t->leaves());
          const auto& l1 = t1.leaf();
          for (const auto& l2 : t->leaves())
            if (H::equal(l1.key, l2.key)) return static_cast<bool>(comp(l1.value, l2.value));
          return false;
        }
      }
    }
  }
  const Kind k2 = t2.kind();
  auto test = [&](const M1& c1, const M2& c2) { return submapGo<H>(nextShift(s), c1, c2, comp); };
  if (k1 == Kind::BitmapIndexed) {
    if (k2 == Kind::BitmapIndexed || k2 == Kind::Full)
      return submapBitmapIndexedGo(test, t1.bitmap(), t1.children(), t2.bitmap(), t2.children());
    // t2 is leaf-level here and has a single hash, while a branch spans keys of different hashes,
    // so some key of t1 must be missing.
    return false;
  }
  // Full
  if (k2 == Kind::Full) return submapBitmapIndexedGo(test, fullBitmap, t1.children(), fullBitmap, t2.children());
  // t1 occupies all 32 slots, whereas t2 is a packed branch with a free slot or a leaf-level node,
  // so it cannot hold every key.
  return false;
}

}  // namespace detail

template <class ChildTest, class T1, class T2>
[[nodiscard]] bool submapBitmapIndexed(ChildTest&& test, Bitmap b1, const A::Array<T1>& a1, Bitmap b2,
                                       const A::Array<T2>& a2) {
  return detail::submapBitmapIndexedGo(std::forward<ChildTest>(test), b1, a1.span(), b2, a2.span());
}

// Every key of m1 is in m2, and comp(value in m1, value in m2) holds.
template <class K, class V1, class V2, class H, class P>
[[nodiscard]] bool isSubmapOfBy(P&& comp, const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  // Starts both maps at shift 0. comp is called only for keys found in both, and the first missing
  // key or false result ends the walk.
  return detail::submapGo<H>(0, m1, m2, comp);
}
template <class K, class V, class H>
[[nodiscard]] bool isSubmapOf(const HashMap<K, V, H>& m1, const HashMap<K, V, H>& m2) {
  return isSubmapOfBy([](const V& a, const V& b) { return a == b; }, m1, m2);
}

}  // namespace Data::HashMap::Internal

namespace Kern {

// The monoid of union (the first map's entries win).
template <class K, class V, class H>
struct Monoid<Data::HashMap::Internal::HashMap<K, V, H>> {
  [[nodiscard]] static Data::HashMap::Internal::HashMap<K, V, H> mempty() { return {}; }
  [[nodiscard]] static Data::HashMap::Internal::HashMap<K, V, H> mappend(
      const Data::HashMap::Internal::HashMap<K, V, H>& a, const Data::HashMap::Internal::HashMap<K, V, H>& b) {
    return Data::HashMap::Internal::union_(a, b);
  }
};

}  // namespace Kern

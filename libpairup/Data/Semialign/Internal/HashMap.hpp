// Alignment of libtriemap's hash maps by key, by one walk over both tries.
//
// align tags each map's values (This, That) in a pass that keeps its shape,
// then merges the two tagged tries: a sub-trie only one side holds goes into
// the result as it is, and nodes are built anew only where both sides meet,
// from the stored hashes (no key is hashed). Inside a collision node the
// left map's entries keep their order and the right map's new ones follow.
// For keys equal under == but distinguishable, the left key is kept, except
// where a left collision node meets a right leaf: there the right map's key
// is stored (the union walk does the same, and callers may see it).
//
// unalign projects an aligned map by a filtering walk (a branch left with
// one leaf-level child is replaced by it); zip is libtriemap's strict
// intersection; unzip two value maps of the same shape.
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include <Data/Functor/WithIndex/Instances.hpp>
#include <Data/HashMap/Classes.hpp>
#include <Data/HashMap/Internal.hpp>
#include <Data/HashMap/Internal/Strict.hpp>
#include <Data/Semialign/Internal/Classes.hpp>
#include <Data/Semialign/Internal/Maps.hpp>

namespace Data::Semialign::Internal {

namespace detail {

namespace HM = ::Data::HashMap::Internal;

template <class K, class A, class B, class H>
struct HashAlign {
  using T = These<A, B>;
  using M = HM::HashMap<K, T, H>;
  using LeafT = typename M::LeafT;

  static bool leafLike(HM::Kind k) noexcept { return k == HM::Kind::Leaf || k == HM::Kind::Collision; }
  // The left map's side of l with the right map's of r.
  static T both(const T& l, const T& r) { return T(l.left(), r.right()); }

  static M collisionOf(HM::Hash h, const std::vector<LeafT>& ls) { return M::Collision(h, std::span<const LeafT>(ls)); }

  // Two leaf-like nodes of different hashes, from shift s.
  static M split(HM::Shift s, const M& t1, const M& t2) {
    const HM::Bitmap m1 = HM::mask(t1.hash(), s), m2 = HM::mask(t2.hash(), s);
    if (m1 == m2) {
      const M one[1] = {split(HM::nextShift(s), t1, t2)};
      return M::BitmapIndexed(m1, one);
    }
    const M two[2] = {m1 < m2 ? t1 : t2, m1 < m2 ? t2 : t1};
    return M::BitmapIndexed(m1 | m2, two);
  }

  // The lone leaf l of one side against the other side's collision array
  // (Left: l is the left map's): l's key is compared first and is the one
  // stored; a new key goes last.
  template <bool Left>
  static M meet(HM::Hash h, const LeafT& l, std::span<const LeafT> others) {
    std::vector<LeafT> out(others.begin(), others.end());
    for (LeafT& o : out)
      if (H::equal(l.key, o.key)) {
        o = LeafT{l.key, Left ? both(l.value, o.value) : both(o.value, l.value)};
        return collisionOf(h, out);
      }
    out.push_back(l);
    return collisionOf(h, out);
  }

  static M leaves(const M& t1, const M& t2) {
    const HM::Hash h = t1.hash();
    const bool leaf1 = t1.kind() == HM::Kind::Leaf, leaf2 = t2.kind() == HM::Kind::Leaf;
    if (leaf1 && leaf2) {
      const LeafT &l1 = t1.leaf(), &l2 = t2.leaf();
      if (H::equal(l1.key, l2.key)) return M::Leaf(h, LeafT{l1.key, both(l1.value, l2.value)});
      return collisionOf(h, {l1, l2});
    }
    if (leaf1) return meet<true>(h, t1.leaf(), t2.leaves());
    // Here the right map's key is the one stored.
    if (leaf2) return meet<false>(h, t2.leaf(), t1.leaves());
    std::vector<LeafT> out(t1.leaves().begin(), t1.leaves().end());
    const std::size_t n = out.size();
    for (const LeafT& r : t2.leaves()) {
      std::size_t i = 0;
      while (i < n && !H::equal(r.key, out[i].key)) ++i;
      if (i < n)
        out[i] = LeafT{out[i].key, both(out[i].value, r.value)};
      else
        out.push_back(r);
    }
    return collisionOf(h, out);
  }

  static M go(HM::Shift s, const M& t1, const M& t2) {
    const HM::Kind k1 = t1.kind(), k2 = t2.kind();
    if (k2 == HM::Kind::Empty) return t1;
    if (k1 == HM::Kind::Empty) return t2;
    const bool leafy1 = leafLike(k1), leafy2 = leafLike(k2);
    if (leafy1 && leafy2) return t1.hash() == t2.hash() ? leaves(t1, t2) : split(s, t1, t2);
    if (!leafy1 && !leafy2) {
      const HM::Bitmap b1 = t1.bitmap(), b2 = t2.bitmap(), b = b1 | b2;
      const auto c1 = t1.children(), c2 = t2.children();
      M out[32];
      std::size_t j = 0, i1 = 0, i2 = 0;
      for (HM::Bitmap rest = b; rest; rest &= rest - 1, ++j) {
        const HM::Bitmap m = rest & (~rest + 1);
        const bool in1 = b1 & m, in2 = b2 & m;
        out[j] = in1 && in2 ? go(HM::nextShift(s), c1[i1], c2[i2]) : in1 ? M(c1[i1]) : M(c2[i2]);
        i1 += in1;
        i2 += in2;
      }
      const std::span<const M> cs(out, j);
      return b == HM::fullBitmap ? M::Full(cs) : M::BitmapIndexed(b, cs);
    }
    // A branch against a leaf-like node: its slot is filled or merged.
    const M& branch = leafy1 ? t2 : t1;
    const M& node = leafy1 ? t1 : t2;
    const HM::Bitmap b = branch.bitmap(), m = HM::mask(node.hash(), s);
    const auto i = static_cast<std::size_t>(HM::sparseIndex(b, m));
    const auto cs = branch.children();
    if (!(b & m)) return HM::detail::insertChild(b | m, cs, i, node);
    return HM::detail::withChild(branch, i, leafy1 ? go(HM::nextShift(s), node, cs[i]) : go(HM::nextShift(s), cs[i], node));
  }

  static M align(const HM::HashMap<K, A, H>& m, const HM::HashMap<K, B, H>& n) {
    auto tagL = [](const K&, const A& a) { return T::mkThis(a); };
    auto tagR = [](const K&, const B& b) { return T::mkThat(b); };
    const M t2 = HM::detail::mapShape<T>(tagR, n);
    const M t1 = HM::detail::mapShape<T>(tagL, m);
    return go(0, t1, t2);
  }
};

// One side of an aligned map: the entries whose These has it.
template <bool Left, class K, class A, class B, class H>
struct HashProject {
  using T = These<A, B>;
  using X = std::conditional_t<Left, A, B>;
  using M = HM::HashMap<K, T, H>;
  using M2 = HM::HashMap<K, X, H>;
  using Leaf2 = HM::Leaf<K, X>;

  static bool keeps(const T& t) { return Left ? t.hasLeft() : t.hasRight(); }
  static const X& side(const T& t) {
    if constexpr (Left)
      return t.left();
    else
      return t.right();
  }
  M2 operator()(const M& t) const {
    switch (t.kind()) {
      case HM::Kind::Empty:
        return M2();
      case HM::Kind::Leaf: {
        const auto& l = t.leaf();
        return keeps(l.value) ? M2::Leaf(t.hash(), Leaf2{l.key, side(l.value)}) : M2();
      }
      case HM::Kind::Collision: {
        std::vector<Leaf2> kept;
        for (const auto& l : t.leaves())
          if (keeps(l.value)) kept.push_back(Leaf2{l.key, side(l.value)});
        return HM::detail::rebuildCollision<M2, H>(t.hash(), kept);
      }
      default:
        return HM::detail::rebuildBranch<M2>(t, *this);
    }
  }
};

}  // namespace detail

template <class K, class H>
struct Semialign<::Data::HashMap::Internal::HashMapF<K, H>> {
  template <class A, class B>
  static auto align(const ::Data::HashMap::Internal::HashMap<K, A, H>& m,
                    const ::Data::HashMap::Internal::HashMap<K, B, H>& n) {
    return detail::HashAlign<K, A, B, H>::align(m, n);
  }
  template <class Fn, class A, class B>
  static auto alignWith(Fn f, const ::Data::HashMap::Internal::HashMap<K, A, H>& m,
                        const ::Data::HashMap::Internal::HashMap<K, B, H>& n) {
    auto value = [&f](const K&, const These<A, B>& t) { return detail::alignedValue(f, t); };
    return detail::HM::detail::mapShape<detail::AlignedSlot<Fn, A, B>>(value, align(m, n));
  }
};
template <class K, class H>
struct Align<::Data::HashMap::Internal::HashMapF<K, H>> {
  template <class A>
  static ::Data::HashMap::Internal::HashMap<K, A, H> nil() {
    return {};
  }
};
template <class K, class H>
struct Unalign<::Data::HashMap::Internal::HashMapF<K, H>>
    : UnalignBase<::Data::HashMap::Internal::HashMapF<K, H>, Unalign<::Data::HashMap::Internal::HashMapF<K, H>>> {
  template <class A, class B>
  static auto unalign(const ::Data::HashMap::Internal::HashMap<K, These<A, B>, H>& m) {
    return std::pair(detail::HashProject<true, K, A, B, H>{}(m), detail::HashProject<false, K, A, B, H>{}(m));
  }
};
template <class K, class H>
struct Zip<::Data::HashMap::Internal::HashMapF<K, H>> {
  template <class A, class B>
  static auto zip(const ::Data::HashMap::Internal::HashMap<K, A, H>& m, const ::Data::HashMap::Internal::HashMap<K, B, H>& n) {
    return ::Data::HashMap::Internal::Strict::intersectionWith(detail::MkPair{}, m, n);
  }
  template <class Fn, class A, class B>
  static auto zipWith(Fn f, const ::Data::HashMap::Internal::HashMap<K, A, H>& m,
                      const ::Data::HashMap::Internal::HashMap<K, B, H>& n) {
    return ::Data::HashMap::Internal::Strict::intersectionWith(std::move(f), m, n);
  }
};
template <class K, class H>
struct Unzip<::Data::HashMap::Internal::HashMapF<K, H>>
    : UnzipBase<::Data::HashMap::Internal::HashMapF<K, H>, Unzip<::Data::HashMap::Internal::HashMapF<K, H>>> {
  template <class A, class B>
  static auto unzip(const ::Data::HashMap::Internal::HashMap<K, std::pair<A, B>, H>& m) {
    return std::pair(::Data::HashMap::Internal::map(detail::firstOf<std::pair<A, B>>, m),
                     ::Data::HashMap::Internal::map(detail::secondOf<std::pair<A, B>>, m));
  }
};
template <class K, class H>
struct SemialignWithIndex<::Data::HashMap::Internal::HashMapF<K, H>> {
  template <class Fn, class A, class B>
  static auto ialignWith(Fn f, const ::Data::HashMap::Internal::HashMap<K, A, H>& m,
                         const ::Data::HashMap::Internal::HashMap<K, B, H>& n) {
    using V = Kern::DeferredIf<Kern::anyLazy<A, B>, std::invoke_result_t<const Fn&, const K&, const These<A, B>&>>;
    auto value = [&f](const K& k, const These<A, B>& t) { return Kern::deferTo<V>(f, k, t); };
    return detail::HM::detail::mapShape<V>(value, Semialign<::Data::HashMap::Internal::HashMapF<K, H>>::align(m, n));
  }
};
template <class K, class H>
struct ZipWithIndex<::Data::HashMap::Internal::HashMapF<K, H>> {
  template <class Fn, class A, class B>
  static auto izipWith(Fn f, const ::Data::HashMap::Internal::HashMap<K, A, H>& m,
                       const ::Data::HashMap::Internal::HashMap<K, B, H>& n) {
    return ::Data::HashMap::Internal::Strict::intersectionWithKey(std::move(f), m, n);
  }
};

}  // namespace Data::Semialign::Internal

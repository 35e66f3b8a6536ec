// Alignment of libtriemap's hash maps by key, by one walk over both tries.
//
// align walks both tries at once, reading them without references, and
// tags each map's values (This, That) as it meets them: a sub-trie only one
// side holds is copied in its own shape with its values tagged, and the
// branches where both sides meet are laid out once from their parts, from
// the stored hashes (no key is hashed). Inside a collision node the
// left map's entries keep their order and the right map's new ones follow.
// For keys equal under == but distinguishable, the left key is kept, except
// where a left collision node meets a right leaf: there the right map's key
// is stored (the union walk does the same, and callers may see it).
//
// unalign is libtriemap's filtering walk, mapMaybeWithKey (a branch left
// with one leaf-level child is replaced by it); zip is libtriemap's strict
// intersection; unzip two value maps of the same shape.
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>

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

  // Two leaf-like nodes of one hash, merged by the union's collision edits.
  static M leaves(const M& t1, const M& t2) {
    const HM::Hash h = t1.hash();
    const bool leaf1 = t1.kind() == HM::Kind::Leaf, leaf2 = t2.kind() == HM::Kind::Leaf;
    const auto withLeft = [](const K&, const T& l, const T& r) { return both(l, r); };
    if (leaf1 && leaf2) {
      const LeafT &l1 = t1.leaf(), &l2 = t2.leaf();
      if (H::equal(l1.key, l2.key)) return M::Leaf(h, LeafT{l1.key, both(l1.value, l2.value)});
      return HM::collision<K, T, H>(h, l1, l2);
    }
    if (leaf1) return M::Collision(h, HM::updateOrSnocWithKey<H>(withLeft, t1.leaf().key, t1.leaf().value, t2.leaves()));
    // Here the right map's key is the one stored.
    if (leaf2) {
      const auto withRight = [](const K&, const T& r, const T& l) { return both(l, r); };
      return M::Collision(h, HM::updateOrSnocWithKey<H>(withRight, t2.leaf().key, t2.leaf().value, t1.leaves()));
    }
    return M::Collision(h, HM::updateOrConcatWithKey<H>(withLeft, t1.leaves(), t2.leaves()));
  }

  using MA = HM::HashMap<K, A, H>;
  using MB = HM::HashMap<K, B, H>;
  using PA = HM::detail::Borrowed<MA>;
  using PB = HM::detail::Borrowed<MB>;
  using Part = typename M::Part;
  using RecT = typename M::RecT;

  static T tagL(const K&, const A& a) { return T::mkThis(a); }
  static T tagR(const K&, const B& b) { return T::mkThat(b); }
  // A sub-trie only one side holds, its values tagged in its own shape.
  template <bool Left, class P>
  static M tagged(const P& t) {
    if constexpr (Left) {
      auto f = &HashAlign::tagL;
      return HM::detail::mapShape<T>(f, t);
    } else {
      auto f = &HashAlign::tagR;
      return HM::detail::mapShape<T>(f, t);
    }
  }
  // A child of a branch being built, tagged: a record straight into the
  // branch, a node through its own tagged copy.
  template <bool Left, class P>
  static Part taggedPart(const P& c, HM::detail::Scratch<M>& built, HM::detail::Scratch<RecT>& fresh) {
    if (c.record()) {
      const auto& l = c.leaf();
      if constexpr (Left)
        return Part{nullptr, fresh.make(c.hash(), LeafT{l.key, T::mkThis(l.value)}), nullptr};
      else
        return Part{nullptr, fresh.make(c.hash(), LeafT{l.key, T::mkThat(l.value)}), nullptr};
    }
    return Part{nullptr, nullptr, built.make(tagged<Left>(c))};
  }
  // Two parts of different hashes h1 and h2 (first is the left map's), from
  // shift s: split's shape.
  static M splitParts(HM::Shift s, HM::Hash h1, const Part& p1, HM::Hash h2, const Part& p2) {
    const HM::Bitmap m1 = HM::mask(h1, s), m2 = HM::mask(h2, s);
    if (m1 == m2) return HM::detail::wrap(m1, splitParts(HM::nextShift(s), h1, p1, h2, p2));
    const Part two[2] = {m1 < m2 ? p1 : p2, m1 < m2 ? p2 : p1};
    return M::branchOf(HM::Kind::BitmapIndexed, m1 | m2, two);
  }

  // One walk over both maps, read without references: values are tagged
  // as they are met, so neither map is copied into a tagged one first.
  static M go(HM::Shift s, const PA& t1, const PB& t2) {
    const HM::Kind k1 = t1.kind(), k2 = t2.kind();
    if (k2 == HM::Kind::Empty) return tagged<true>(t1);
    if (k1 == HM::Kind::Empty) return tagged<false>(t2);
    const bool leafy1 = leafLike(k1), leafy2 = leafLike(k2);
    if (leafy1 && leafy2) return t1.hash() == t2.hash() ? leaves(tagged<true>(t1), tagged<false>(t2))
                                          : split(s, tagged<true>(t1), tagged<false>(t2));
    HM::detail::Scratch<M> built;
    HM::detail::Scratch<RecT> fresh;
    Part parts[HM::detail::partsMax];
    if (!leafy1 && !leafy2) {
      const HM::Bitmap b1 = t1.bitmap(), b2 = t2.bitmap(), b = b1 | b2;
      HM::detail::prefetchNodes(t1.node());
      HM::detail::prefetchNodes(t2.node());
      std::size_t j = 0, i1 = 0, i2 = 0;
      for (HM::Bitmap rest = b; rest; rest &= rest - 1, ++j) {
        const HM::Bitmap m = rest & (~rest + 1);
        const bool in1 = b1 & m, in2 = b2 & m;
        if (in1 && in2) {
          const PA c1 = t1.childAt(i1);
          const PB c2 = t2.childAt(i2);
          const HM::Hash h1 = c1.hash(), h2 = c2.hash();
          if (c1.record() && c2.record() && (h1 != h2 || H::equal(c1.leaf().key, c2.leaf().key))) {
            const auto& l1 = c1.leaf();
            const auto& l2 = c2.leaf();
            if (h1 == h2) {
              parts[j] = Part{nullptr, fresh.make(h1, LeafT{l1.key, T(l1.value, l2.value)}), nullptr};
            } else {
              const Part p1{nullptr, fresh.make(h1, LeafT{l1.key, T::mkThis(l1.value)}), nullptr};
              const Part p2{nullptr, fresh.make(h2, LeafT{l2.key, T::mkThat(l2.value)}), nullptr};
              parts[j] = Part{nullptr, nullptr, built.make(splitParts(HM::nextShift(s), h1, p1, h2, p2))};
            }
          } else {
            parts[j] = Part{nullptr, nullptr, built.make(go(HM::nextShift(s), c1, c2))};
          }
        } else {
          parts[j] = in1 ? taggedPart<true>(t1.childAt(i1), built, fresh) : taggedPart<false>(t2.childAt(i2), built, fresh);
        }
        i1 += in1;
        i2 += in2;
      }
      return M::branchOf(b == HM::fullBitmap ? HM::Kind::Full : HM::Kind::BitmapIndexed, b, std::span<const Part>(parts, j));
    }
    // A branch against a leaf-like node: its slot is filled or merged, the
    // branch's other children tagged.
    auto rest = [&](auto nodeIsLeft, const auto& branch, const auto& node) {
      constexpr bool nodeLeft = decltype(nodeIsLeft)::value;
      const HM::Bitmap b = branch.bitmap(), m = HM::mask(node.hash(), s);
      const auto i = static_cast<std::size_t>(HM::sparseIndex(b, m));
      const std::size_t n = branch.count();
      const bool fill = !(b & m);
      const HM::Kind k = fill ? ((b | m) == HM::fullBitmap ? HM::Kind::Full : HM::Kind::BitmapIndexed) : branch.kind();
      auto merged = [&](const auto& c) {
        if constexpr (nodeLeft)
          return go(HM::nextShift(s), node, c);
        else
          return go(HM::nextShift(s), c, node);
      };
      if (n + fill > HM::detail::partsMax) {
        const M whole = tagged<!nodeLeft>(branch);
        if (fill) return HM::detail::insertChild(b | m, whole.children(), i, tagged<nodeLeft>(node));
        return HM::detail::withChild(whole, i, merged(branch.childAt(i)));
      }
      std::size_t j = 0;
      for (std::size_t c = 0; c < n; ++c) {
        if (c == i) {
          if (!fill) {
            parts[j++] = Part{nullptr, nullptr, built.make(merged(branch.childAt(c)))};
            continue;
          }
          parts[j++] = Part{nullptr, nullptr, built.make(tagged<nodeLeft>(node))};
        }
        parts[j++] = taggedPart<!nodeLeft>(branch.childAt(c), built, fresh);
      }
      if (fill && i == n) parts[j++] = Part{nullptr, nullptr, built.make(tagged<nodeLeft>(node))};
      return M::branchOf(k, fill ? b | m : b, std::span<const Part>(parts, j));
    };
    return leafy1 ? rest(std::true_type{}, t2, t1) : rest(std::false_type{}, t1, t2);
  }

  static M align(const HM::HashMap<K, A, H>& m, const HM::HashMap<K, B, H>& n) { return go(0, PA(m), PB(n)); }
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
    using T = These<A, B>;
    return std::pair(
        ::Data::HashMap::Internal::mapMaybeWithKey([](const K&, const T& t) { return ::Data::These::Combinators::justHere(t); }, m),
        ::Data::HashMap::Internal::mapMaybeWithKey([](const K&, const T& t) { return ::Data::These::Combinators::justThere(t); }, m));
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

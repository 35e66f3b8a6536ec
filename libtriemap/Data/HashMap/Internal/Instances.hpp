// The map's equality, ordering, hashing, text form, list form and deep
// evaluation. Reading, the generic data form, quotation and the interfaces
// over type constructors have headers of their own: Data/HashMap/Read.hpp,
// Data/HashMap/Data.hpp, Data/HashMap/Lift.hpp, Data/HashMap/Classes.hpp.
//
// A valid map's shape depends only on its keys' hash words, so equality
// walks both tries in lock step and compares collision buckets as multisets.
// Ordering and the lifted forms walk the Leaf and Collision nodes in trie
// order instead, stopping at the first difference.
#pragma once

#include <algorithm>
#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/DeepSeq.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Show.hpp>

#include <Data/HashMap/Internal.hpp>
#include <Data/HashMap/Internal/Array.hpp>
#include <Data/HashMap/Internal/Errors.hpp>
#include <Data/HashMap/Internal/List.hpp>

namespace Data::HashMap::Internal {

// ---------------------------------------------------------------------------
// Trie order (detail::NodeCursor, Node.hpp).

// m's Leaf and Collision nodes in trie order, followed by tail.
template <class K, class V, class H>
[[nodiscard]] std::vector<HashMap<K, V, H>> leavesAndCollisions(const HashMap<K, V, H>& m,
                                                                std::vector<HashMap<K, V, H>> tail = {}) {
  std::vector<HashMap<K, V, H>> out;
  detail::NodeCursor<HashMap<K, V, H>> c(m);
  while (const auto* t = c.next()) out.push_back(*t);
  out.insert(out.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
  return out;
}

// ---------------------------------------------------------------------------
// Equality.

namespace detail {

// The lock-step walk; rel compares two leaf records whose keys are equal
// under the map's key equality (the keys are compared first).
template <class H, class M1, class M2, class LeafRel>
[[nodiscard]] bool equalGo(const M1& t1, const M2& t2, LeafRel& leafRel) {
  const Kind k1 = t1.kind();
  if (k1 != t2.kind()) return false;
  switch (k1) {
    case Kind::Empty:
      return true;
    case Kind::BitmapIndexed:
      if (t1.bitmap() != t2.bitmap()) return false;
      [[fallthrough]];
    case Kind::Full: {
      const auto a1 = t1.children();
      const auto a2 = t2.children();
      if (a1.size() != a2.size()) return false;
      for (std::size_t i = 0; i < a1.size(); ++i)
        if (!equalGo<H>(a1[i], a2[i], leafRel)) return false;
      return true;
    }
    case Kind::Leaf:
      return t1.hash() == t2.hash() && leafRel(t1.leaf(), t2.leaf());
    case Kind::Collision:
      return t1.hash() == t2.hash() && List::isPermutationBy(leafRel, t1.leaves(), t2.leaves());
  }
  return false;
}

}  // namespace detail

// Same keys, and rel(value of m1, value of m2) for each.
template <class K, class V1, class V2, class H, class Rel>
[[nodiscard]] bool equal1(Rel&& rel, const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  auto leafRel = [&](const Leaf<K, V1>& a, const Leaf<K, V2>& b) {
    return H::equal(a.key, b.key) && static_cast<bool>(rel(a.value, b.value));
  };
  return detail::equalGo<H>(m1, m2, leafRel);
}

// Same keys; values never looked at.
template <class K, class V1, class V2, class H>
[[nodiscard]] bool equalKeys(const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  auto leafRel = [](const Leaf<K, V1>& a, const Leaf<K, V2>& b) { return H::equal(a.key, b.key); };
  return detail::equalGo<H>(m1, m2, leafRel);
}

namespace detail {

// The trie-order walk of both maps; leafRel decides on two leaf records.
template <class M1, class M2, class LeafRel>
[[nodiscard]] bool sequenceEqual(const M1& m1, const M2& m2, LeafRel& leafRel) {
  NodeCursor<M1> c1(m1);
  NodeCursor<M2> c2(m2);
  for (;;) {
    const M1* t1 = c1.next();
    if (!t1) return c2.next() == nullptr;
    const M2* t2 = c2.next();
    if (!t2 || t1->kind() != t2->kind() || t1->hash() != t2->hash()) return false;
    if (t1->kind() == Kind::Leaf) {
      if (!leafRel(t1->leaf(), t2->leaf())) return false;
    } else {
      if (t1->arity() != t2->arity()) return false;
      if (!List::isPermutationBy(leafRel, t1->leaves(), t2->leaves())) return false;
    }
  }
}

}  // namespace detail

// Keys related by relK pairwise in trie order, values ignored.
template <class K1, class V1, class H1, class K2, class V2, class H2, class RelK>
[[nodiscard]] bool equalKeys1(RelK&& relK, const HashMap<K1, V1, H1>& m1, const HashMap<K2, V2, H2>& m2) {
  auto leafRel = [&](const Leaf<K1, V1>& a, const Leaf<K2, V2>& b) { return static_cast<bool>(relK(a.key, b.key)); };
  return detail::sequenceEqual(m1, m2, leafRel);
}

template <class K1, class V1, class H1, class K2, class V2, class H2, class RelK, class RelV>
[[nodiscard]] bool liftEq2(RelK&& relK, RelV&& relV, const HashMap<K1, V1, H1>& m1, const HashMap<K2, V2, H2>& m2) {
  auto leafRel = [&](const Leaf<K1, V1>& a, const Leaf<K2, V2>& b) {
    return static_cast<bool>(relK(a.key, b.key)) && static_cast<bool>(relV(a.value, b.value));
  };
  return detail::sequenceEqual(m1, m2, leafRel);
}
template <class K, class V1, class V2, class H, class Rel>
[[nodiscard]] bool liftEq(Rel&& rel, const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  return equal1(std::forward<Rel>(rel), m1, m2);
}

template <class K, class V, class H>
requires std::equality_comparable<V>
bool operator==(const HashMap<K, V, H>& m1, const HashMap<K, V, H>& m2) {
  return equal1([](const V& a, const V& b) { return a == b; }, m1, m2);
}

template <class K, class V>
requires std::equality_comparable<K> && std::equality_comparable<V>
bool operator==(const Leaf<K, V>& a, const Leaf<K, V>& b) { return a.key == b.key && a.value == b.value; }

// ---------------------------------------------------------------------------
// Ordering: nodes in trie order, hash words first; not an order of keys.

template <class K1, class V1, class H1, class K2, class V2, class H2, class CmpK, class CmpV>
[[nodiscard]] Kern::Ordering cmp(CmpK&& cmpK, CmpV&& cmpV, const HashMap<K1, V1, H1>& m1,
                                 const HashMap<K2, V2, H2>& m2) {
  using Kern::Ordering;
  using M1 = HashMap<K1, V1, H1>;
  using M2 = HashMap<K2, V2, H2>;
  detail::NodeCursor<M2> c2(m2);
  detail::NodeCursor<M1> c1(m1);
  auto word = [](Hash a, Hash b) { return a < b ? Ordering::LT : a > b ? Ordering::GT : Ordering::EQ; };
  auto leafCmp = [&](const Leaf<K1, V1>& a, const Leaf<K2, V2>& b) {
    const Ordering o = cmpK(a.key, b.key);
    if (o != Ordering::EQ) return o;
    return static_cast<Ordering>(cmpV(a.value, b.value));
  };
  for (;;) {
    const M1* t1 = c1.next();
    const M2* t2 = c2.next();
    if (!t1) return t2 ? Ordering::LT : Ordering::EQ;
    if (!t2) return Ordering::GT;
    const Kind k1 = t1->kind(), k2 = t2->kind();
    if (k1 == Kind::Leaf && k2 == Kind::Leaf) {
      if (const Ordering o = word(t1->hash(), t2->hash()); o != Ordering::EQ) return o;
      if (const Ordering o = leafCmp(t1->leaf(), t2->leaf()); o != Ordering::EQ) return o;
    } else if (k1 == Kind::Leaf && k2 == Kind::Collision) {
      return Ordering::LT;
    } else if (k1 == Kind::Collision && k2 == Kind::Leaf) {
      return Ordering::GT;
    } else if (k1 == Kind::Collision && k2 == Kind::Collision) {
      if (const Ordering o = word(t1->hash(), t2->hash()); o != Ordering::EQ) return o;
      if (t1->arity() != t2->arity()) return t1->arity() < t2->arity() ? Ordering::LT : Ordering::GT;
      if (const Ordering o = List::unorderedCompare(leafCmp, t1->leaves(), t2->leaves()); o != Ordering::EQ) return o;
    } else {
      detail::cmpShouldNeverHappen();
    }
  }
}

namespace detail {
// Keys and values with compare: the maps over them are ordered.
template <class T>
concept Comparable = requires(const T& x) {
  { x < x } -> std::convertible_to<bool>;
};
template <class... T>
concept Ordered = (Comparable<T> && ...);

struct CompareOf {
  template <class A>
  Kern::Ordering operator()(const A& a, const A& b) const {
    return Kern::compare(a, b);
  }
};
}  // namespace detail

template <class K, class V1, class V2, class H, class CmpV>
[[nodiscard]] Kern::Ordering liftCompare(CmpV&& cmpV, const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  return cmp(detail::CompareOf{}, std::forward<CmpV>(cmpV), m1, m2);
}
template <class K1, class V1, class H1, class K2, class V2, class H2, class CmpK, class CmpV>
[[nodiscard]] Kern::Ordering liftCompare2(CmpK&& cmpK, CmpV&& cmpV, const HashMap<K1, V1, H1>& m1,
                                          const HashMap<K2, V2, H2>& m2) {
  return cmp(std::forward<CmpK>(cmpK), std::forward<CmpV>(cmpV), m1, m2);
}

template <class K, class V, class H>
[[nodiscard]] Kern::Ordering compare(const HashMap<K, V, H>& x, const HashMap<K, V, H>& y) {
  return cmp(detail::CompareOf{}, detail::CompareOf{}, x, y);
}
// Each relation is one cmp; < and >= swap the operands.
template <class K, class V, class H>
requires detail::Ordered<K, V>
[[nodiscard]] bool operator<(const HashMap<K, V, H>& x, const HashMap<K, V, H>& y) {
  return compare(y, x) == Kern::Ordering::GT;
}
template <class K, class V, class H>
requires detail::Ordered<K, V>
bool operator<=(const HashMap<K, V, H>& x, const HashMap<K, V, H>& y) { return compare(x, y) != Kern::Ordering::GT; }
template <class K, class V, class H>
requires detail::Ordered<K, V>
[[nodiscard]] bool operator>(const HashMap<K, V, H>& x, const HashMap<K, V, H>& y) {
  return compare(x, y) == Kern::Ordering::GT;
}
template <class K, class V, class H>
requires detail::Ordered<K, V>
bool operator>=(const HashMap<K, V, H>& x, const HashMap<K, V, H>& y) { return compare(y, x) != Kern::Ordering::GT; }
// The same order as compare, for the rewritten comparisons and
// std::compare_three_way; the four operators above stay one cmp each.
template <class K, class V, class H>
requires detail::Ordered<K, V> std::weak_ordering operator<=>(const HashMap<K, V, H>& x, const HashMap<K, V, H>& y) {
  return Kern::toStd(compare(x, y));
}
// One of the arguments itself.
template <class K, class V, class H>
[[nodiscard]] const HashMap<K, V, H>& max(const HashMap<K, V, H>& x, const HashMap<K, V, H>& y) {
  return compare(x, y) == Kern::Ordering::GT ? x : y;
}
template <class K, class V, class H>
[[nodiscard]] const HashMap<K, V, H>& min(const HashMap<K, V, H>& x, const HashMap<K, V, H>& y) {
  return compare(x, y) == Kern::Ordering::GT ? y : x;
}

// ---------------------------------------------------------------------------
// Hashing.

namespace detail {

// A bucket's hash: every leaf hashed from the same s1, the leaf hashes
// mixed in ascending order, so the bucket's leaf order does not matter.
template <class Leaves, class HK, class HV>
[[nodiscard]] std::int64_t hashBucket(std::int64_t salt, Hash h, const Leaves& leaves, HK& hK, HV& hV) {
  const std::int64_t s1 = Kern::hashWord(salt, h);
  std::vector<std::int64_t> hs;
  hs.reserve(leaves.size());
  for (const auto& l : leaves) hs.push_back(hV(hK(s1, l.key), l.value));
  std::sort(hs.begin(), hs.end());
  std::int64_t s = s1;
  for (std::int64_t x : hs) s = Kern::hashWord(s, static_cast<std::uint64_t>(x));
  return s;
}

template <class M, class HK, class HV>
[[nodiscard]] std::int64_t hashGo(std::int64_t salt, const M& t, HK& hK, HV& hV) {
  switch (t.kind()) {
    case Kind::Empty:
      return salt;
    case Kind::Leaf:
      return hV(Kern::hashWord(salt, t.hash()), t.leaf().value);
    case Kind::Collision:
      return hashBucket(salt, t.hash(), t.leaves(), hK, hV);
    default:
      for (const auto& c : t.children()) salt = hashGo(salt, c, hK, hV);
      return salt;
  }
}

}  // namespace detail

// hV(hK(salt, k), v) per Leaf in trie order, buckets as hashWithSalt does.
template <class K, class V, class H, class HK, class HV>
[[nodiscard]] std::int64_t liftHashWithSalt2(HK&& hK, HV&& hV, std::int64_t salt, const HashMap<K, V, H>& m) {
  detail::NodeCursor<HashMap<K, V, H>> c(m);
  while (const auto* t = c.next()) {
    if (t->kind() == Kind::Leaf)
      salt = hV(hK(salt, t->leaf().key), t->leaf().value);
    else
      salt = detail::hashBucket(salt, t->hash(), t->leaves(), hK, hV);
  }
  return salt;
}
template <class K, class V, class H, class HV>
[[nodiscard]] std::int64_t liftHashWithSalt(HV&& hV, std::int64_t salt, const HashMap<K, V, H>& m) {
  return liftHashWithSalt2(Kern::HashWithSaltOf<K>{}, std::forward<HV>(hV), salt, m);
}

// ---------------------------------------------------------------------------
// Deep evaluation.

// fK on every key, then fV on its value, in trie order.
template <class K, class V, class H, class FK, class FV>
void liftRnf2(FK&& fK, FV&& fV, const HashMap<K, V, H>& m) {
  auto step = [&](const Leaf<K, V>& l) {
    fK(l.key);
    fV(l.value);
  };
  detail::forEachLeaf(m, step);
}
template <class K, class V, class H, class FV>
void liftRnf(FV&& fV, const HashMap<K, V, H>& m) {
  liftRnf2([](const K& k) { Kern::rnf(k); }, std::forward<FV>(fV), m);
}
// Every key and value evaluated completely: deferred values are forced,
// and whatever they hold in turn.
template <class K, class V, class H>
void rnf(const HashMap<K, V, H>& m) {
  liftRnf2([](const K& k) { Kern::rnf(k); }, [](const V& v) { Kern::rnf(v); }, m);
}
template <class K, class V>
void rnf(const Leaf<K, V>& l) {
  Kern::rnf(l.key);
  Kern::rnf(l.value);
}
template <class K, class FV, class V>
void liftRnf(FV&& fV, const Leaf<K, V>& l) {
  Kern::rnf(l.key);
  fV(l.value);
}
template <class FK, class FV, class K, class V>
void liftRnf2(FK&& fK, FV&& fV, const Leaf<K, V>& l) {
  fK(l.key);
  fV(l.value);
}

// ---------------------------------------------------------------------------
// The list form.

// The count is ignored.
template <class K, class V, class H = DefaultHashing<K>, class R>
[[nodiscard]] HashMap<K, V, H> fromListN(std::int64_t, R&& pairs) {
  return fromList<K, V, H>(std::forward<R>(pairs));
}

// ---------------------------------------------------------------------------
// Text forms.

namespace detail {
// A stored value's text: a deferred value is forced to be shown.
template <class T>
struct ShowOf {
  static void showsPrec(int d, const T& x, Kern::String& out) { Kern::Show<T>::showsPrec(d, x, out); }
};
template <class T>
struct ShowOf<Kern::Lazy<T>> {
  static void showsPrec(int d, const Kern::Lazy<T>& x, Kern::String& out) { ShowOf<T>::showsPrec(d, x.value(), out); }
};
template <class T>
concept ShowableValue = Kern::Showable<Kern::Forced<T>>;

template <class K, class V, class H, class SK, class SV>
void showMapWith(SK& spk, SV& spv, int d, const HashMap<K, V, H>& m, Kern::String& out) {
  Kern::showParen(d > 10, out, [&] {
    Kern::showString("fromList ", out);
    out.push_back(U'[');
    bool first = true;
    auto step = [&](const Leaf<K, V>& l) {
      if (!first) out.push_back(U',');
      first = false;
      out.push_back(U'(');
      spk(0, l.key, out);
      out.push_back(U',');
      spv(0, l.value, out);
      out.push_back(U')');
    };
    forEachLeaf(m, step);
    out.push_back(U']');
  });
}
}  // namespace detail

// The text form with the keys written by spk and the values by spv (both
// at precedence 0); the list writers are not used.
template <class K, class V, class H, class SPK, class SLK, class SPV, class SLV>
void liftShowsPrec2(SPK&& spk, SLK&&, SPV&& spv, SLV&&, int d, const HashMap<K, V, H>& m, Kern::String& out) {
  detail::showMapWith(spk, spv, d, m, out);
}
template <class K, class V, class H, class SPV, class SLV>
requires Kern::Showable<K>
void liftShowsPrec(SPV&& spv, SLV&&, int d, const HashMap<K, V, H>& m, Kern::String& out) {
  auto spk = [](int p, const K& k, Kern::String& o) { Kern::Show<K>::showsPrec(p, k, o); };
  detail::showMapWith(spk, spv, d, m, out);
}
template <class K, class V, class H, class SPK, class SLK, class SPV, class SLV>
void liftShowList2(SPK&& spk, SLK&& slk, SPV&& spv, SLV&& slv, const std::vector<HashMap<K, V, H>>& ms,
                   Kern::String& out) {
  Kern::showListWith([&](const HashMap<K, V, H>& m, Kern::String& o) { liftShowsPrec2(spk, slk, spv, slv, 0, m, o); },
                     ms, out);
}
}  // namespace Data::HashMap::Internal

// ---------------------------------------------------------------------------
// Interface instances.

template <class K, class V, class H>
requires Kern::Showable<K> && Data::HashMap::Internal::detail::ShowableValue<V>
struct Kern::Show<Data::HashMap::Internal::HashMap<K, V, H>>
    : Kern::ShowDefaults<Data::HashMap::Internal::HashMap<K, V, H>> {
  static void showsPrec(int d, const Data::HashMap::Internal::HashMap<K, V, H>& m, Kern::String& out) {
    namespace D = Data::HashMap::Internal::detail;
    auto spk = [](int p, const K& k, Kern::String& o) { D::ShowOf<K>::showsPrec(p, k, o); };
    auto spv = [](int p, const V& v, Kern::String& o) { D::ShowOf<V>::showsPrec(p, v, o); };
    D::showMapWith(spk, spv, d, m, out);
  }
};

namespace Data::HashMap::Internal {
// The text form on a stream, as UTF-8.
template <class K, class V, class H>
requires Kern::Showable<HashMap<K, V, H>> std::ostream& operator<<(std::ostream& os, const HashMap<K, V, H>& m) {
  return Kern::showTo(os, m);
}
}  // namespace Data::HashMap::Internal

#if defined(__cpp_lib_format)
template <class K, class V, class H>
requires Kern::Showable<Data::HashMap::Internal::HashMap<K, V, H>>
struct std::formatter<Data::HashMap::Internal::HashMap<K, V, H>>
    : Kern::ShowFormatter<Data::HashMap::Internal::HashMap<K, V, H>> {
};
#endif

template <class K, class V, class H>
requires Kern::HashableT<K> && Kern::HashableT<V>
struct Kern::Hashable<Data::HashMap::Internal::HashMap<K, V, H>>
    : Kern::HashableBase<Data::HashMap::Internal::HashMap<K, V, H>,
                         Kern::Hashable<Data::HashMap::Internal::HashMap<K, V, H>>> {
  // A Leaf mixes in its stored hash word, not the key; a bucket its leaves
  // in ascending order of their hashes.
  [[nodiscard]] static std::int64_t hashWithSalt(std::int64_t salt,
                                                 const Data::HashMap::Internal::HashMap<K, V, H>& m) {
    Kern::HashWithSaltOf<K> hK;
    Kern::HashWithSaltOf<V> hV;
    return Data::HashMap::Internal::detail::hashGo(salt, m, hK, hV);
  }
};

template <class K, class V, class H>
requires Kern::HashableT<Data::HashMap::Internal::HashMap<K, V, H>>
struct std::hash<Data::HashMap::Internal::HashMap<K, V, H>> : Kern::StdHash<Data::HashMap::Internal::HashMap<K, V, H>> {
};

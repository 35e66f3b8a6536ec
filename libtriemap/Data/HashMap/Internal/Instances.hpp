// The map's equality, ordering, hashing, text forms, reading, list form,
// deep evaluation and quotation.
//
// A valid map's shape depends only on its keys' hash words, so equality
// walks both tries in lock step and compares collision buckets as multisets.
// Ordering and the lifted forms walk the Leaf and Collision nodes in trie
// order instead, stopping at the first difference.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/DeepSeq.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Read.hpp>
#include <Kern/Show.hpp>

#include <Language/Lumen/TH/Syntax.hpp>
#include <Data/Data.hpp>

#include <Data/HashMap/Internal.hpp>
#include <Data/HashMap/Internal/Array.hpp>
#include <Data/HashMap/Internal/List.hpp>

namespace Data::HashMap::Internal {

// ---------------------------------------------------------------------------
// Trie order.

namespace detail {

// The Leaf and Collision nodes of a map in trie order, produced one at a
// time, so a walk that stops early never visits the rest.
template <class M>
class NodeCursor {
 public:
  explicit NodeCursor(const M& m) {
    if (!m.isEmpty()) pending_ = &m;
  }
  // The next Leaf or Collision node, or null at the end.
  const M* next() {
    for (;;) {
      if (pending_) {
        const M* t = pending_;
        pending_ = nullptr;
        if (t->kind() == Kind::Leaf || t->kind() == Kind::Collision) return t;
        if (t->kind() == Kind::Empty) continue;
        stack_.push_back(t->children());
        continue;
      }
      if (stack_.empty()) return nullptr;
      auto& top = stack_.back();
      if (top.empty()) {
        stack_.pop_back();
        continue;
      }
      pending_ = &top.front();
      top = top.subspan(1);
    }
  }

 private:
  const M* pending_ = nullptr;
  std::vector<std::span<const M>> stack_;
};

[[noreturn]] inline void cmpShouldNeverHappen() {
  throw Kern::ErrorCall("cmp: Should never happen, leavesAndCollisions includes non Leaf / Collision");
}

}  // namespace detail

// m's Leaf and Collision nodes in trie order, followed by tail.
template <class K, class V, class H>
std::vector<HashMap<K, V, H>> leavesAndCollisions(const HashMap<K, V, H>& m, std::vector<HashMap<K, V, H>> tail = {}) {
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
bool equalGo(const M1& t1, const M2& t2, LeafRel& leafRel) {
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
bool equal1(Rel&& rel, const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  auto leafRel = [&](const Leaf<K, V1>& a, const Leaf<K, V2>& b) {
    return H::equal(a.key, b.key) && static_cast<bool>(rel(a.value, b.value));
  };
  return detail::equalGo<H>(m1, m2, leafRel);
}

// Same keys; values never looked at.
template <class K, class V1, class V2, class H>
bool equalKeys(const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  auto leafRel = [](const Leaf<K, V1>& a, const Leaf<K, V2>& b) { return H::equal(a.key, b.key); };
  return detail::equalGo<H>(m1, m2, leafRel);
}

namespace detail {

// The trie-order walk of both maps; leafRel decides on two leaf records.
template <class M1, class M2, class LeafRel>
bool sequenceEqual(const M1& m1, const M2& m2, LeafRel& leafRel) {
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
bool equalKeys1(RelK&& relK, const HashMap<K1, V1, H1>& m1, const HashMap<K2, V2, H2>& m2) {
  auto leafRel = [&](const Leaf<K1, V1>& a, const Leaf<K2, V2>& b) { return static_cast<bool>(relK(a.key, b.key)); };
  return detail::sequenceEqual(m1, m2, leafRel);
}

template <class K1, class V1, class H1, class K2, class V2, class H2, class RelK, class RelV>
bool liftEq2(RelK&& relK, RelV&& relV, const HashMap<K1, V1, H1>& m1, const HashMap<K2, V2, H2>& m2) {
  auto leafRel = [&](const Leaf<K1, V1>& a, const Leaf<K2, V2>& b) {
    return static_cast<bool>(relK(a.key, b.key)) && static_cast<bool>(relV(a.value, b.value));
  };
  return detail::sequenceEqual(m1, m2, leafRel);
}
template <class K, class V1, class V2, class H, class Rel>
bool liftEq(Rel&& rel, const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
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
Kern::Ordering cmp(CmpK&& cmpK, CmpV&& cmpV, const HashMap<K1, V1, H1>& m1, const HashMap<K2, V2, H2>& m2) {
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
struct CompareOf {
  template <class A>
  Kern::Ordering operator()(const A& a, const A& b) const {
    return Kern::compare(a, b);
  }
};
}  // namespace detail

template <class K, class V1, class V2, class H, class CmpV>
Kern::Ordering liftCompare(CmpV&& cmpV, const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  return cmp(detail::CompareOf{}, std::forward<CmpV>(cmpV), m1, m2);
}
template <class K1, class V1, class H1, class K2, class V2, class H2, class CmpK, class CmpV>
Kern::Ordering liftCompare2(CmpK&& cmpK, CmpV&& cmpV, const HashMap<K1, V1, H1>& m1, const HashMap<K2, V2, H2>& m2) {
  return cmp(std::forward<CmpK>(cmpK), std::forward<CmpV>(cmpV), m1, m2);
}

template <class K, class V, class H>
Kern::Ordering compare(const HashMap<K, V, H>& x, const HashMap<K, V, H>& y) {
  return cmp(detail::CompareOf{}, detail::CompareOf{}, x, y);
}
// Each relation is one cmp; < and >= swap the operands.
template <class K, class V, class H>
bool operator<(const HashMap<K, V, H>& x, const HashMap<K, V, H>& y) {
  return compare(y, x) == Kern::Ordering::GT;
}
template <class K, class V, class H>
bool operator<=(const HashMap<K, V, H>& x, const HashMap<K, V, H>& y) {
  return compare(x, y) != Kern::Ordering::GT;
}
template <class K, class V, class H>
bool operator>(const HashMap<K, V, H>& x, const HashMap<K, V, H>& y) {
  return compare(x, y) == Kern::Ordering::GT;
}
template <class K, class V, class H>
bool operator>=(const HashMap<K, V, H>& x, const HashMap<K, V, H>& y) {
  return compare(y, x) != Kern::Ordering::GT;
}
// One of the arguments itself.
template <class K, class V, class H>
const HashMap<K, V, H>& max(const HashMap<K, V, H>& x, const HashMap<K, V, H>& y) {
  return compare(x, y) == Kern::Ordering::GT ? x : y;
}
template <class K, class V, class H>
const HashMap<K, V, H>& min(const HashMap<K, V, H>& x, const HashMap<K, V, H>& y) {
  return compare(x, y) == Kern::Ordering::GT ? y : x;
}

// ---------------------------------------------------------------------------
// Hashing.

namespace detail {

// A bucket's hash: every leaf hashed from the same s1, the leaf hashes
// mixed in ascending order, so the bucket's leaf order does not matter.
template <class Leaves, class HK, class HV>
std::int64_t hashBucket(std::int64_t salt, Hash h, const Leaves& leaves, HK& hK, HV& hV) {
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
std::int64_t hashGo(std::int64_t salt, const M& t, HK& hK, HV& hV) {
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
std::int64_t liftHashWithSalt2(HK&& hK, HV&& hV, std::int64_t salt, const HashMap<K, V, H>& m) {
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
std::int64_t liftHashWithSalt(HV&& hV, std::int64_t salt, const HashMap<K, V, H>& m) {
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
HashMap<K, V, H> fromListN(std::int64_t, R&& pairs) {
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

// ---------------------------------------------------------------------------
// Reading.

namespace detail {
template <class T>
struct ReadOf {
  static Kern::ReadPrec<T> readPrec() { return Kern::Read<T>::readPrec(); }
};
// A deferred value is read as its value.
template <class T>
struct ReadOf<Kern::Lazy<T>> {
  static Kern::ReadPrec<Kern::Lazy<T>> readPrec() {
    return ReadOf<T>::readPrec().map([](T x) { return Kern::Lazy<T>(std::move(x)); });
  }
};
template <class T>
concept ReadableValue = Kern::Readable<Kern::Forced<T>>;

template <class K, class V>
Kern::ReadPrec<std::pair<K, V>> pairOf(Kern::ReadPrec<K> rk, Kern::ReadPrec<V> rv) {
  using Kern::Lexeme;
  return Kern::parens(
      Kern::paren(Kern::detail::readSeqSep(Kern::expectP(Lexeme::punc(U",")), std::move(rk), std::move(rv))
                      .map([](std::tuple<K, V> t) {
                        return std::pair<K, V>(std::move(std::get<0>(t)), std::move(std::get<1>(t)));
                      })));
}
}  // namespace detail

// The reader of the lifted form: "fromList" and the pair list at
// precedence 11, the values read by rp; parentheses required above 10.
template <class K, class V, class H = DefaultHashing<K>>
Kern::ReadPrec<HashMap<K, V, H>> liftReadPrec(Kern::ReadPrec<V> rp, Kern::ReadPrec<std::vector<V>> = {}) {
  auto pairs = Kern::list(detail::pairOf(detail::ReadOf<K>::readPrec(), std::move(rp)));
  return Kern::readData(Kern::readUnaryWith(std::move(pairs), U"fromList",
                                            [](std::vector<std::pair<K, V>> ps) { return fromList<K, V, H>(ps); }));
}
template <class K, class V, class H = DefaultHashing<K>>
std::vector<std::pair<HashMap<K, V, H>, Kern::String>> liftReadsPrec(Kern::ReadPrec<V> rp,
                                                                     Kern::ReadPrec<std::vector<V>> rl, int d,
                                                                     Kern::StringView s) {
  return Kern::readPrec_to_S(liftReadPrec<K, V, H>(std::move(rp), std::move(rl)), d, s);
}
// A list of maps in the list form, each read as liftReadPrec reads one.
template <class K, class V, class H = DefaultHashing<K>>
Kern::ReadPrec<std::vector<HashMap<K, V, H>>> liftReadListPrec(Kern::ReadPrec<V> rp,
                                                               Kern::ReadPrec<std::vector<V>> rl = {}) {
  return Kern::list(liftReadPrec<K, V, H>(std::move(rp), std::move(rl)));
}
template <class K, class V, class H = DefaultHashing<K>>
std::vector<std::pair<std::vector<HashMap<K, V, H>>, Kern::String>> liftReadList(Kern::ReadPrec<V> rp,
                                                                                 Kern::ReadPrec<std::vector<V>> rl,
                                                                                 Kern::StringView s) {
  return Kern::readPrec_to_S(liftReadListPrec<K, V, H>(std::move(rp), std::move(rl)), Kern::minPrec, s);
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

// Any number of enclosing parentheses; "fromList" and the pair list, the
// later of two equal keys winning.
template <class K, class V, class H>
requires Kern::Readable<K> && Data::HashMap::Internal::detail::ReadableValue<V>
struct Kern::Read<Data::HashMap::Internal::HashMap<K, V, H>>
    : Kern::ReadDefaults<Data::HashMap::Internal::HashMap<K, V, H>> {
  using M = Data::HashMap::Internal::HashMap<K, V, H>;
  static Kern::ReadPrec<M> readPrec() {
    namespace D = Data::HashMap::Internal::detail;
    static const Kern::ReadPrec<M> p = Kern::parens(Kern::prec(
        10, Kern::expectP(Kern::Lexeme::ident(U"fromList"))
                .then(Kern::list(D::pairOf(D::ReadOf<K>::readPrec(), D::ReadOf<V>::readPrec())))
                .map([](std::vector<std::pair<K, V>> ps) { return Data::HashMap::Internal::fromList<K, V, H>(ps); })));
    return p;
  }
};

template <class K, class V, class H>
requires Kern::HashableT<K> && Kern::HashableT<V>
struct Kern::Hashable<Data::HashMap::Internal::HashMap<K, V, H>>
    : Kern::HashableBase<Data::HashMap::Internal::HashMap<K, V, H>,
                         Kern::Hashable<Data::HashMap::Internal::HashMap<K, V, H>>> {
  // A Leaf mixes in its stored hash word, not the key; a bucket its leaves
  // in ascending order of their hashes.
  static std::int64_t hashWithSalt(std::int64_t salt, const Data::HashMap::Internal::HashMap<K, V, H>& m) {
    Kern::HashWithSaltOf<K> hK;
    Kern::HashWithSaltOf<V> hV;
    return Data::HashMap::Internal::detail::hashGo(salt, m, hK, hV);
  }
};

template <class K, class H>
requires Kern::HashableT<K>
struct Kern::Hashable1<Data::HashMap::Internal::HashMapF<K, H>> {
  template <class HV, class X>
  static std::int64_t liftHashWithSalt(HV&& hV, std::int64_t salt, const X& m) {
    return Data::HashMap::Internal::liftHashWithSalt(std::forward<HV>(hV), salt, m);
  }
};
template <class H>
struct Kern::Hashable2<Data::HashMap::Internal::HashMap2F<H>> {
  template <class HK, class HV, class X>
  static std::int64_t liftHashWithSalt2(HK&& hK, HV&& hV, std::int64_t salt, const X& m) {
    return Data::HashMap::Internal::liftHashWithSalt2(std::forward<HK>(hK), std::forward<HV>(hV), salt, m);
  }
};

template <class K, class V, class H>
requires Kern::HashableT<Data::HashMap::Internal::HashMap<K, V, H>>
struct std::hash<Data::HashMap::Internal::HashMap<K, V, H>> : Kern::StdHash<Data::HashMap::Internal::HashMap<K, V, H>> {
};

// ---------------------------------------------------------------------------
// Quotation: the exact node structure, so that nothing is hashed or
// inserted again when the tree is spliced.

namespace Data::HashMap::Internal::detail {
namespace TH = ::Language::Lumen::TH::Syntax;
inline TH::Exp nodeCon(const char* occ) { return TH::ConE{TH::mkNameG_d("libtriemap", "Data.HashMap.Internal", occ)}; }
inline TH::Exp wordLit(std::uint64_t w) { return TH::LitE{TH::IntegerL(w)}; }
}  // namespace Data::HashMap::Internal::detail

// L k $! v: the value is evaluated before the record is rebuilt.
template <class K, class V>
requires Language::Lumen::TH::Syntax::Liftable<K> && Language::Lumen::TH::Syntax::Liftable<V>
struct Language::Lumen::TH::Syntax::Lift<Data::HashMap::Internal::Leaf<K, V>> {
  static Exp lift(const Data::HashMap::Internal::Leaf<K, V>& l) {
    Exp con = Data::HashMap::Internal::detail::nodeCon("L");
    Exp left = AppE{std::move(con), Lift<K>::lift(l.key)};
    return infixApp(std::move(left), VarE{mkNameG_v("base", "Kern.Base", "$!")}, Lift<V>::lift(l.value));
  }
};

template <class K, class V, class H>
requires Language::Lumen::TH::Syntax::Liftable<K> && Language::Lumen::TH::Syntax::Liftable<V>
struct Language::Lumen::TH::Syntax::Lift<Data::HashMap::Internal::HashMap<K, V, H>> {
  using M = Data::HashMap::Internal::HashMap<K, V, H>;
  static Exp lift(const M& t) {
    namespace D = Data::HashMap::Internal::detail;
    using Data::HashMap::Internal::Kind;
    switch (t.kind()) {
      case Kind::Empty:
        return D::nodeCon("Empty");
      case Kind::BitmapIndexed: {
        Exp con = D::nodeCon("BitmapIndexed");
        Exp f = AppE{std::move(con), D::wordLit(t.bitmap())};
        return AppE{std::move(f), Lift<Data::HashMap::Internal::Array::Array<M>>::lift(t.childArray())};
      }
      case Kind::Leaf: {
        Exp con = D::nodeCon("Leaf");
        Exp f = AppE{std::move(con), D::wordLit(t.hash())};
        return AppE{std::move(f), Lift<Data::HashMap::Internal::Leaf<K, V>>::lift(t.leaf())};
      }
      case Kind::Full: {
        Exp con = D::nodeCon("Full");
        return AppE{std::move(con), Lift<Data::HashMap::Internal::Array::Array<M>>::lift(t.childArray())};
      }
      case Kind::Collision: {
        Exp con = D::nodeCon("Collision");
        Exp f = AppE{std::move(con), D::wordLit(t.hash())};
        return AppE{
            std::move(f),
            Lift<Data::HashMap::Internal::Array::Array<Data::HashMap::Internal::Leaf<K, V>>>::lift(t.leafArray())};
      }
    }
    return D::nodeCon("Empty");
  }
};

// ---------------------------------------------------------------------------
// The generic data form: the constructor fromList applied to one child, the
// list of pairs in trie order.

namespace Data::HashMap::Internal {

// The identity record of a type constructor. A type's representation is the
// C++ type's own identity (std::type_index), which compares equal exactly
// for the same type; no fingerprint is kept beside it.
struct TypeConstructor {
  std::string package;
  std::string module;
  std::string name;
  int arity;  // type arguments taken
};

inline const TypeConstructor& hashMapTyCon() {
  static const TypeConstructor t{"libtriemap", "Data.HashMap.Internal", "HashMap", 2};
  return t;
}
template <class K, class V, class H>
std::type_index typeOf(const HashMap<K, V, H>&) noexcept {
  return std::type_index(typeid(HashMap<K, V, H>));
}

inline const ::Data::Data::DataType& hashMapDataType() {
  static const ::Data::Data::DataType t = ::Data::Data::mkDataType(
      "Data.HashMap.Internal.HashMap", {::Data::Data::mkConstr("fromList", {}, ::Data::Data::Fixity::Prefix)});
  return t;
}
inline const ::Data::Data::Constr& fromListConstr() { return hashMapDataType().constrs[0]; }

namespace detail {
[[noreturn]] inline void gunfoldError() {
  throw Kern::ErrorCall(
      "gunfold", Kern::CallStack{Kern::CallSite{"error", Kern::SrcLoc{"libtriemap", "Data.HashMap.Internal",
                                                                      "./Data/HashMap/Internal", 335, 14, 335, 19}}});
}

// f at the given type arguments when that yields exactly R, the type the
// caller asks for: the cast succeeds exactly when the caller's type
// constructor applied to them is this type.
template <class R, class F, class... Args>
std::optional<R> castAt(F& f) {
  if constexpr (std::is_invocable_v<F&, std::type_identity<Args>...>) {
    if constexpr (std::is_same_v<std::invoke_result_t<F&, std::type_identity<Args>...>, R>)
      return std::optional<R>(f(std::type_identity<Args>{}...));
  }
  return std::nullopt;
}
}  // namespace detail

}  // namespace Data::HashMap::Internal

namespace Data::Data {

template <class K, class V, class H>
requires IsData<K> && IsData<V>
struct Data<::Data::HashMap::Internal::HashMap<K, V, H>>
    : DataBase<Data<::Data::HashMap::Internal::HashMap<K, V, H>>, ::Data::HashMap::Internal::HashMap<K, V, H>> {
  using M = ::Data::HashMap::Internal::HashMap<K, V, H>;
  using Pairs = std::vector<std::pair<K, V>>;

  // The constructor function, with the key type's hashing and equality.
  static auto fromList() {
    return [](const Pairs& ps) { return ::Data::HashMap::Internal::fromList<K, V, H>(ps); };
  }

  template <class Kf, class Z>
  static auto gfoldl(Kf&& k, Z&& z, const M& m) {
    return k(z(fromList()), ::Data::HashMap::Internal::toList(m));
  }
  // Any algebraic constructor of index 1 will do; another index raises
  // "gunfold", one without an index the generic interface's own error.
  template <class Kf, class Z>
  static auto gunfold(Kf&& k, Z&& z, const Constr& c) {
    if (constrIndex(c) != 1) ::Data::HashMap::Internal::detail::gunfoldError();
    return k(z(fromList()), std::type_identity<Pairs>{});
  }
  static const Constr& toConstr(const M&) { return ::Data::HashMap::Internal::fromListConstr(); }
  static const DataType& dataTypeOf(const M&) { return ::Data::HashMap::Internal::hashMapDataType(); }

  // f is called with std::type_identity tags of the type arguments: the
  // value type (the caller's constructor taking one argument), or the key
  // and value types (one taking two).
  template <class R, class F>
  static std::optional<R> dataCast1(F&& f) {
    return ::Data::HashMap::Internal::detail::castAt<R, F, V>(f);
  }
  template <class R, class F>
  static std::optional<R> dataCast2(F&& f) {
    return ::Data::HashMap::Internal::detail::castAt<R, F, K, V>(f);
  }
};

}  // namespace Data::Data

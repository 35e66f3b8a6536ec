// The persistent hash map: a 32-way hash array mapped trie.
//
// Node layout (shared with other libraries that build and walk nodes):
//
//   kind           Empty = 1, BitmapIndexed = 2, Leaf = 3, Full = 4, Collision = 5
//   BitmapIndexed  bitmap (word), children (popcount(bitmap) child handles, inline)
//   Leaf           hash (word), key and value (inline)
//   Full           children (32 child handles, inline)
//   Collision      hash (word), leaves (>= 2 Leaf records, inline)
//
// A map is a handle (`HashMap`) to an immutable, reference-counted node; the
// empty map is the null handle. Nodes are never changed once published:
// every operation copies the path it changes, shares the rest, and returns
// its input handle itself where nothing changed. Values are stored as given:
// with V = Kern::Lazy<T> nothing here forces a value unless it is asked for.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Applicative.hpp>
#include <Kern/Bifoldable.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Ref.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

#include <Data/HashMap/Internal/Array.hpp>

namespace Data::HashMap::Internal {

namespace A = ::Data::HashMap::Internal::Array;

// ---------------------------------------------------------------------------
// Scalars.

using Hash = std::uint64_t;
using Bitmap = std::uint64_t;
using Shift = std::int64_t;

inline constexpr std::int64_t bitsPerSubkey = 5;
inline constexpr std::int64_t maxChildren = 32;
inline constexpr std::uint64_t subkeyMask = 0x1f;
inline constexpr std::uint64_t fullBitmap = 0xFFFFFFFFULL;

constexpr std::int64_t index(Hash h, Shift s) noexcept { return static_cast<std::int64_t>((h >> s) & subkeyMask); }
constexpr Bitmap mask(Hash h, Shift s) noexcept { return Bitmap{1} << index(h, s); }
constexpr std::int64_t sparseIndex(Bitmap b, Bitmap m) noexcept { return std::popcount(b & (m - 1)); }
constexpr Shift nextShift(Shift s) noexcept { return s + bitsPerSubkey; }

// The hashing and equality of keys. The default is the key type's own
// Kern::Hashable hash and ==; a policy with the same two static members may
// take its place (tests plug in weak hashes this way).
template <class K>
struct DefaultHashing {
  static Hash hash(const K& k) { return static_cast<Hash>(Kern::Hashable<K>::hash(k)); }
  static bool equal(const K& a, const K& b) { return a == b; }
};

// ---------------------------------------------------------------------------
// Records.

enum class Kind : std::uint8_t { Empty = 1, BitmapIndexed = 2, Leaf = 3, Full = 4, Collision = 5 };

// The leaf record (constructor L): the key evaluated, the value as given.
template <class K, class V>
struct Leaf {
  K key;
  V value;
};

template <class K, class V>
Leaf<K, V> L(K k, V v) {
  Kern::whnf(k);
  return Leaf<K, V>{std::move(k), std::move(v)};
}

// The result of a record lookup as a value.
template <class V>
struct LookupRes {
  enum class Tag : std::uint8_t { Absent = 1, Present = 2 };
  Tag tag = Tag::Absent;
  std::optional<V> value;  // Present only
  std::int64_t index = 0;  // Present only: position in a Collision node, -1 for a Leaf node

  static LookupRes Absent() { return LookupRes{}; }
  static LookupRes Present(V v, std::int64_t i) { return LookupRes{Tag::Present, std::move(v), i}; }
  bool isPresent() const noexcept { return tag == Tag::Present; }
};

template <class V>
std::optional<V> lookupResToMaybe(const LookupRes<V>& r) {
  return r.value;
}

// The value-lookup result: a pointer to the stored value, or null.
template <class V>
using LookupResult = const V*;

// The record-lookup result: the stored value (null when absent) and its
// position in a Collision node, -1 for a Leaf node.
template <class V>
struct RecordLookup {
  const V* value = nullptr;
  std::int64_t index = -1;
  bool present() const noexcept { return value != nullptr; }
};

// ---------------------------------------------------------------------------
// Identity.

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Kern::Ref<T>> : std::true_type {};

template <class K>
struct DefaultHashing;
template <class K, class V, class H = DefaultHashing<K>>
class HashMap;

template <class T>
struct IsHashMap : std::false_type {};
template <class K, class V, class H>
struct IsHashMap<HashMap<K, V, H>> : std::true_type {};

// Two handles to the same object. Plain C++ values have no identity: they are
// never the same object as another value.
template <class T>
bool ptrEq(const T& a, const T& b) noexcept {
  if constexpr (Kern::IsLazy<T>::value)
    return sameCell(a, b);
  else if constexpr (IsRef<T>::value)
    return a == b;
  else if constexpr (IsHashMap<T>::value)
    return a.node() == b.node();
  else {
    (void)a;
    (void)b;
    return false;
  }
}

// ---------------------------------------------------------------------------
// Nodes.

template <class K, class V, class H>
struct Node final : Kern::RefCounted {
  using Map = HashMap<K, V, H>;
  using LeafT = Leaf<K, V>;

  Kind kind;
  std::uint8_t spare;   // child slots allocated beyond count (branch nodes built in place)
  std::uint32_t count;  // children or leaves held inline (1 for a Leaf node)
  std::uint64_t word;   // bitmap (BitmapIndexed, Full) or hash (Leaf, Collision)

  static constexpr std::size_t payloadAlign() noexcept {
    std::size_t a = alignof(Map) > alignof(LeafT) ? alignof(Map) : alignof(LeafT);
    return a;
  }
  static constexpr std::size_t offset() noexcept {
    constexpr std::size_t a = payloadAlign();
    return (sizeof(Node) + a - 1) / a * a;
  }
  static constexpr bool overAligned() noexcept { return payloadAlign() > alignof(std::max_align_t); }

  void* payload() const noexcept { return const_cast<char*>(reinterpret_cast<const char*>(this)) + offset(); }
  Map* children() const noexcept { return std::launder(static_cast<Map*>(payload())); }
  LeafT* leaves() const noexcept { return std::launder(static_cast<LeafT*>(payload())); }

  bool holdsLeaves() const noexcept { return kind == Kind::Leaf || kind == Kind::Collision; }

  // Levels of a valid trie: one per 5-bit subkey of the hash word, then a
  // Collision node.
  static constexpr unsigned maxDirectDepth = 15;

  // A node of n payload slots, slot i built by init(void* slot, i), with
  // room for cap >= n; a failure while building frees what was built.
  template <class Init>
  static Node* make(Kind k, std::uint64_t w, std::size_t n, Init&& init, std::size_t cap) {
    const bool lv = k == Kind::Leaf || k == Kind::Collision;
    const std::size_t bytes = offset() + cap * (lv ? sizeof(LeafT) : sizeof(Map));
    void* mem = overAligned() ? ::operator new(bytes, std::align_val_t(payloadAlign())) : ::operator new(bytes);
    // A Full node's word is always the full bitmap.
    Node* p = ::new (mem) Node(k, k == Kind::Full ? fullBitmap : w);
    char* base = static_cast<char*>(p->payload());
    const std::size_t step = lv ? sizeof(LeafT) : sizeof(Map);
    try {
      for (std::size_t i = 0; i < n; ++i) {
        init(static_cast<void*>(base + i * step), i);
        p->count = static_cast<std::uint32_t>(i + 1);
      }
    } catch (...) {
      destroy(p);
      throw;
    }
    p->spare = static_cast<std::uint8_t>(cap - n);
    return p;
  }
  template <class Init>
  static Node* make(Kind k, std::uint64_t w, std::size_t n, Init&& init) {
    return make(k, w, n, std::forward<Init>(init), n);
  }

  static void destroy(Node* p) noexcept { destroyAt(p, 0); }

  // Children held only here are freed at once rather than queued, down to
  // the depth a valid trie can have; deeper ones (only hand-built shapes
  // reach there) and what leaves hold go through the queue as usual, so
  // nothing recurses without bound.
  static void destroyAt(Node* p, unsigned depth) noexcept {
    if (p->holdsLeaves()) {
      LeafT* l = p->leaves();
      for (std::size_t i = p->count; i > 0; --i) l[i - 1].~LeafT();
    } else {
      Map* c = p->children();
      // The children are visited next: fetch them all at once rather than
      // waiting for each in turn.
      for (std::size_t i = 0; i < p->count; ++i) __builtin_prefetch(c[i].n_.get(), 1);
      for (std::size_t i = p->count; i > 0; --i) {
        auto& r = c[i - 1].n_;
        const Node* q = r.get();
        if (q && depth < maxDirectDepth && q->refCount() == 1) destroyAt(const_cast<Node*>(r.release()), depth + 1);
        c[i - 1].~Map();
      }
    }
    p->~Node();
    if (overAligned())
      ::operator delete(static_cast<void*>(p), std::align_val_t(payloadAlign()));
    else
      ::operator delete(static_cast<void*>(p));
  }

 private:
  Node(Kind k, std::uint64_t w) noexcept : kind(k), spare(0), count(0), word(w) {}
};

// The map: a handle to its root node, the null handle being Empty.
template <class K, class V, class H>
class HashMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using hashing = H;
  using NodeT = Node<K, V, H>;
  using LeafT = Internal::Leaf<K, V>;
  using NodeRef = Kern::Ref<const NodeT>;

  HashMap() noexcept = default;
  explicit HashMap(NodeRef n) noexcept : n_(std::move(n)) {}

  Kind kind() const noexcept { return n_ ? n_->kind : Kind::Empty; }
  const NodeT* node() const noexcept { return n_.get(); }
  const NodeRef& nodeRef() const noexcept { return n_; }

  // Fields, valid for the kinds named.
  Bitmap bitmap() const noexcept { return n_->word; }             // BitmapIndexed, Full (fullBitmap)
  Hash hash() const noexcept { return n_->word; }                 // Leaf, Collision
  const LeafT& leaf() const noexcept { return n_->leaves()[0]; }  // Leaf
  std::span<const HashMap> children() const noexcept {            // BitmapIndexed, Full
    return {n_->children(), n_->count};
  }
  std::span<const LeafT> leaves() const noexcept {  // Collision
    return {n_->leaves(), n_->count};
  }
  std::size_t arity() const noexcept { return n_ ? n_->count : 0; }

  bool isEmpty() const noexcept { return !n_; }

  // The constructors, taking the fields in declaration order. They check
  // nothing; see the checked builders below for code outside this library.
  static HashMap Empty() noexcept { return HashMap(); }
  static HashMap BitmapIndexed(Bitmap b, std::span<const HashMap> cs) {
    return build(Kind::BitmapIndexed, b, cs.size(), [&](void* p, std::size_t i) { ::new (p) HashMap(cs[i]); });
  }
  static HashMap BitmapIndexed(Bitmap b, const A::Array<HashMap>& cs) { return BitmapIndexed(b, cs.span()); }
  static HashMap Leaf(Hash h, LeafT l) {
    return build(Kind::Leaf, h, 1, [&](void* p, std::size_t) { ::new (p) LeafT(std::move(l)); });
  }
  static HashMap Full(std::span<const HashMap> cs) {
    return build(Kind::Full, fullBitmap, cs.size(), [&](void* p, std::size_t i) { ::new (p) HashMap(cs[i]); });
  }
  static HashMap Full(const A::Array<HashMap>& cs) { return Full(cs.span()); }
  static HashMap Collision(Hash h, std::span<const LeafT> ls) {
    return build(Kind::Collision, h, ls.size(), [&](void* p, std::size_t i) { ::new (p) LeafT(ls[i]); });
  }
  static HashMap Collision(Hash h, const A::Array<LeafT>& ls) { return Collision(h, ls.span()); }

  // A node of n slots filled by init(void* slot, i) in place: no
  // intermediate array.
  template <class Init>
  static HashMap build(Kind k, std::uint64_t w, std::size_t n, Init&& init) {
    return HashMap(NodeRef(NodeT::make(k, w, n, std::forward<Init>(init), n), Kern::adoptRef));
  }
  // The same with room for cap >= n children (bulk construction).
  template <class Init>
  static HashMap buildWithRoom(Kind k, std::uint64_t w, std::size_t n, std::size_t cap, Init&& init) {
    return HashMap(NodeRef(NodeT::make(k, w, n, std::forward<Init>(init), cap), Kern::adoptRef));
  }

  // The node's array as an Array record (a copy of the handles).
  A::Array<HashMap> childArray() const {
    auto cs = children();
    return A::fromList<HashMap>(static_cast<std::int64_t>(cs.size()), cs);
  }
  A::Array<LeafT> leafArray() const {
    auto ls = leaves();
    return A::fromList<LeafT>(static_cast<std::int64_t>(ls.size()), ls);
  }

 private:
  friend NodeT;
  friend void swapHandles(HashMap& a, HashMap& b) noexcept { a.n_.swap(b.n_); }
  NodeRef n_;
};

// ---------------------------------------------------------------------------
// Hashing and the characteristic shapes.

template <class H, class K>
Hash hash(const K& k) {
  return H::hash(k);
}
template <class K>
Hash hash(const K& k) {
  return DefaultHashing<K>::hash(k);
}

template <class K, class V, class H>
bool isLeafOrCollision(const HashMap<K, V, H>& t) noexcept {
  const Kind k = t.kind();
  return k == Kind::Leaf || k == Kind::Collision;
}

template <class K, class V, class H>
HashMap<K, V, H> bitmapIndexedOrFull(Bitmap b, std::span<const HashMap<K, V, H>> cs) {
  using M = HashMap<K, V, H>;
  return b == fullBitmap ? M::Full(cs) : M::BitmapIndexed(b, cs);
}
template <class K, class V, class H>
HashMap<K, V, H> bitmapIndexedOrFull(Bitmap b, const A::Array<HashMap<K, V, H>>& cs) {
  return bitmapIndexedOrFull<K, V, H>(b, cs.span());
}

// The subtree holding the new leaf (h1, k1, x) and the existing Leaf or
// Collision node t2 (hash h2 != h1), from shift s.
template <class K, class V, class H>
HashMap<K, V, H> two(Shift s, Hash h1, K k1, V x, Hash h2, HashMap<K, V, H> t2) {
  using M = HashMap<K, V, H>;
  Kern::whnf(k1);
  // Find the level where the subkeys part, then build bottom up.
  Shift d = s;
  while (mask(h1, d) == mask(h2, d)) d = nextShift(d);
  const Bitmap b1 = mask(h1, d), b2 = mask(h2, d);
  M leaf = M::Leaf(h1, Leaf<K, V>{std::move(k1), std::move(x)});
  M t = b1 < b2 ? M::build(Kind::BitmapIndexed, b1 | b2, 2,
                           [&](void* p, std::size_t i) { ::new (p) M(std::move(i == 0 ? leaf : t2)); })
                : M::build(Kind::BitmapIndexed, b1 | b2, 2,
                           [&](void* p, std::size_t i) { ::new (p) M(std::move(i == 0 ? t2 : leaf)); });
  while (d > s) {
    d -= bitsPerSubkey;
    M child = std::move(t);
    t = M::build(Kind::BitmapIndexed, mask(h1, d), 1, [&](void* p, std::size_t) { ::new (p) M(std::move(child)); });
  }
  return t;
}

template <class K, class V, class H = DefaultHashing<K>>
HashMap<K, V, H> collision(Hash h, Leaf<K, V> l1, Leaf<K, V> l2) {
  using M = HashMap<K, V, H>;
  return M::build(Kind::Collision, h, 2,
                  [&](void* p, std::size_t i) { ::new (p) Leaf<K, V>(i == 0 ? std::move(l1) : std::move(l2)); });
}

template <class K, class V, class H = DefaultHashing<K>>
HashMap<K, V, H> singleton(K k, V v) {
  const Hash h = H::hash(k);
  Kern::whnf(k);
  return HashMap<K, V, H>::Leaf(h, Leaf<K, V>{std::move(k), std::move(v)});
}

template <class K, class V, class H = DefaultHashing<K>>
HashMap<K, V, H> empty() noexcept {
  return HashMap<K, V, H>();
}

template <class K, class V, class H>
bool null(const HashMap<K, V, H>& m) noexcept {
  return m.isEmpty();
}

namespace detail {
template <class K, class V, class H>
void sizeGo(const HashMap<K, V, H>& t, std::int64_t& acc) noexcept {
  switch (t.kind()) {
    case Kind::Empty:
      return;
    case Kind::Leaf:
      ++acc;
      return;
    case Kind::Collision:
      acc += static_cast<std::int64_t>(t.arity());
      return;
    default:
      for (const auto& c : t.children()) sizeGo(c, acc);
  }
}
}  // namespace detail

template <class K, class V, class H>
std::int64_t size(const HashMap<K, V, H>& m) noexcept {
  std::int64_t acc = 0;
  detail::sizeGo(m, acc);
  return acc;
}

// Position of the first leaf whose key equals k (k first), or none.
template <class H = void, class K, class V>
std::optional<std::int64_t> indexOf(const K& k, std::span<const Leaf<K, V>> ls) {
  using Hp = std::conditional_t<std::is_void_v<H>, DefaultHashing<K>, H>;
  for (std::size_t i = 0; i < ls.size(); ++i)
    if (Hp::equal(k, ls[i].key)) return static_cast<std::int64_t>(i);
  return std::nullopt;
}

// Every leaf of ls1 has an equal key in ls2 whose first such leaf's value
// satisfies p(value1, value2).
template <class H = void, class P, class K, class V1, class V2>
bool subsetArray(P&& p, std::span<const Leaf<K, V1>> ls1, std::span<const Leaf<K, V2>> ls2) {
  using Hp = std::conditional_t<std::is_void_v<H>, DefaultHashing<K>, H>;
  if (ls1.size() > ls2.size()) return false;
  for (const auto& l1 : ls1) {
    const Leaf<K, V2>* hit = nullptr;
    for (const auto& l2 : ls2)
      if (Hp::equal(l1.key, l2.key)) {
        hit = &l2;
        break;
      }
    if (!hit || !p(l1.value, hit->value)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Lookup.

// The descent: a loop, no allocation. Returns the stored value or null, and
// the collision position (-1 for a Leaf node).
template <class K, class V, class H>
RecordLookup<V> lookupRecordCollisionRaw(Hash h, const K& k, const HashMap<K, V, H>& m) {
  const Node<K, V, H>* n = m.node();
  if (!n) return {};
  Shift s = 0;
  for (;;) {
    const Kind kind = n->kind;
    if (kind == Kind::BitmapIndexed) [[likely]] {
      const Bitmap b = n->word, bit = mask(h, s);
      if (!(b & bit)) return {};
      n = n->children()[sparseIndex(b, bit)].node();
      s = nextShift(s);
    } else if (kind == Kind::Full) {
      // The slot's address does not wait for the node's header.
      n = n->children()[index(h, s)].node();
      s = nextShift(s);
    } else if (kind == Kind::Leaf) {
      if (n->word != h) return {};
      const auto& l = n->leaves()[0];
      if (H::equal(k, l.key)) return {&l.value, -1};
      return {};
    } else {
      if (n->word != h) return {};
      const auto* ls = n->leaves();
      const std::size_t cnt = n->count;
      for (std::size_t i = 0; i < cnt; ++i)
        if (H::equal(k, ls[i].key)) return {&ls[i].value, static_cast<std::int64_t>(i)};
      return {};
    }
  }
}

template <class K, class V, class H>
LookupResult<V> lookupRaw(const K& k, const HashMap<K, V, H>& m) {
  return lookupRecordCollisionRaw(H::hash(k), k, m).value;
}
// With the hash word given.
template <class K, class V, class H>
LookupResult<V> lookupRawH(Hash h, const K& k, const HashMap<K, V, H>& m) {
  return lookupRecordCollisionRaw(h, k, m).value;
}

template <class K, class V, class H>
LookupRes<V> lookupRecordCollision(Hash h, const K& k, const HashMap<K, V, H>& m) {
  auto r = lookupRecordCollisionRaw(h, k, m);
  if (!r.present()) return LookupRes<V>::Absent();
  return LookupRes<V>::Present(*r.value, r.index);
}

template <class K, class V, class H>
std::optional<V> lookup(const K& k, const HashMap<K, V, H>& m) {
  if (const V* v = lookupRaw(k, m)) return *v;
  return std::nullopt;
}
template <class K, class V, class H>
std::optional<V> lookupPrime(Hash h, const K& k, const HashMap<K, V, H>& m) {
  if (const V* v = lookupRawH(h, k, m)) return *v;
  return std::nullopt;
}
template <class K, class V, class H>
bool member(const K& k, const HashMap<K, V, H>& m) {
  return lookupRaw(k, m) != nullptr;
}
// !? : the map first.
template <class K, class V, class H>
std::optional<V> lookupMaybe(const HashMap<K, V, H>& m, const K& k) {
  return lookup(k, m);
}
// The chosen value is the result; the other one is not touched.
template <class K, class V, class H>
V findWithDefault(V def, const K& k, const HashMap<K, V, H>& m) {
  if (const V* v = lookupRaw(k, m)) return *v;
  return def;
}
template <class K, class V, class H>
V lookupDefault(V def, const K& k, const HashMap<K, V, H>& m) {
  return findWithDefault(std::move(def), k, m);
}

inline Kern::CallSite bangCallSite() {
  return Kern::CallSite{
      "error", Kern::SrcLoc{"libtriemap", "Data.HashMap.Internal", "./Data/HashMap/Internal", 774, 16, 774, 21}};
}

// ! : the caller's call-site record (innermost first) gets one entry pushed
// unless it is frozen.
template <class K, class V, class H>
const V& at(const HashMap<K, V, H>& m, const K& k, Kern::CallStack callers = {}, bool frozen = false) {
  if (const V* v = lookupRaw(k, m)) return *v;
  if (!frozen) callers.insert(callers.begin(), bangCallSite());
  throw Kern::ErrorCall("Data.HashMap.Internal.(!): key not found", std::move(callers));
}

// ---------------------------------------------------------------------------
// Node edits used on the update paths (one allocation each).

namespace detail {

template <class M>
M withChild(const M& t, std::size_t i, M c) {
  const auto cs = t.children();
  return M::build(t.kind(), t.node()->word, cs.size(),
                  [&](void* p, std::size_t j) { ::new (p) M(j == i ? std::move(c) : cs[j]); });
}
template <class M>
M insertChild(Bitmap b, std::span<const M> cs, std::size_t i, M c) {
  const Kind k = b == fullBitmap ? Kind::Full : Kind::BitmapIndexed;
  return M::build(k, b, cs.size() + 1, [&](void* p, std::size_t j) {
    if (j < i)
      ::new (p) M(cs[j]);
    else if (j == i)
      ::new (p) M(std::move(c));
    else
      ::new (p) M(cs[j - 1]);
  });
}
template <class M>
M removeChild(Bitmap b, std::span<const M> cs, std::size_t i) {
  return M::build(Kind::BitmapIndexed, b, cs.size() - 1,
                  [&](void* p, std::size_t j) { ::new (p) M(cs[j < i ? j : j + 1]); });
}

template <class M, class LeafT>
M collisionWith(Hash h, std::span<const LeafT> ls, std::size_t i, LeafT l) {
  return M::build(Kind::Collision, h, ls.size(),
                  [&](void* p, std::size_t j) { ::new (p) LeafT(j == i ? std::move(l) : ls[j]); });
}
template <class M, class LeafT>
M collisionSnoc(Hash h, std::span<const LeafT> ls, LeafT l) {
  const std::size_t n = ls.size();
  return M::build(Kind::Collision, h, n + 1,
                  [&](void* p, std::size_t j) { ::new (p) LeafT(j < n ? ls[j] : std::move(l)); });
}
template <class M, class LeafT>
M collisionWithout(Hash h, std::span<const LeafT> ls, std::size_t i) {
  return M::build(Kind::Collision, h, ls.size() - 1,
                  [&](void* p, std::size_t j) { ::new (p) LeafT(ls[j < i ? j : j + 1]); });
}

// A one-child branch over t at shift s, t's subkey as its bit.
template <class M>
M wrap(Bitmap bit, M t) {
  return M::build(Kind::BitmapIndexed, bit, 1, [&](void* p, std::size_t) { ::new (p) M(std::move(t)); });
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Insertion.

namespace detail {

// Which insertion: replace on an equal key (with the identity short cut), or
// a key known to be absent.
enum class InsertMode { Replace, NewKey };

template <InsertMode Mode, class K, class V, class H>
HashMap<K, V, H> insertGo(Hash h, K&& k, V&& x, const HashMap<K, V, H>& t, Shift s) {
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
            if (ptrEq(x, l.value)) return t;
            return M::Leaf(h, LeafT{std::move(k), std::move(x)});
          }
        }
        return collision<K, V, H>(h, l, LeafT{std::move(k), std::move(x)});
      }
      return two<K, V, H>(s, h, std::move(k), std::move(x), hy, t);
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
      return M::build(Kind::BitmapIndexed, by | m, 2,
                      [&](void* p, std::size_t i) { ::new (p) M((i == 0) == (m < by) ? leaf : t); });
    }
    case Kind::BitmapIndexed: {
      const Bitmap b = t.bitmap(), m = mask(h, s);
      const auto cs = t.children();
      const std::size_t i = static_cast<std::size_t>(sparseIndex(b, m));
      if (!(b & m)) return insertChild<M>(b | m, cs, i, M::Leaf(h, LeafT{std::move(k), std::move(x)}));
      M c = insertGo<Mode>(h, std::move(k), std::move(x), cs[i], nextShift(s));
      if (ptrEq(c, cs[i])) return t;
      return withChild(t, i, std::move(c));
    }
    case Kind::Full: {
      const std::size_t i = static_cast<std::size_t>(index(h, s));
      const auto& old = t.children()[i];
      M c = insertGo<Mode>(h, std::move(k), std::move(x), old, nextShift(s));
      if (ptrEq(c, old)) return t;
      return withChild(t, i, std::move(c));
    }
  }
  return t;
}

}  // namespace detail

// insert' : with the hash word given.
template <class K, class V, class H>
HashMap<K, V, H> insertPrime(Hash h, K k, V x, const HashMap<K, V, H>& m) {
  Kern::whnf(k);
  return detail::insertGo<detail::InsertMode::Replace>(h, std::move(k), std::move(x), m, 0);
}

template <class K, class V, class H>
HashMap<K, V, H> insert(K k, V x, const HashMap<K, V, H>& m) {
  const Hash h = H::hash(k);
  return insertPrime(h, std::move(k), std::move(x), m);
}

// For a key known to be absent: no key comparison, no identity test.
template <class K, class V, class H>
HashMap<K, V, H> insertNewKey(Hash h, K k, V x, const HashMap<K, V, H>& m) {
  Kern::whnf(k);
  return detail::insertGo<detail::InsertMode::NewKey>(h, std::move(k), std::move(x), m, 0);
}

// For a key known to be present, at the collision position a record lookup
// reported (-1 for a Leaf node). A position that does not fit the node it
// reaches (negative for a Collision, or past its end, or an absent path) is
// a broken precondition and raises instead of corrupting the map.
template <class K, class V, class H>
HashMap<K, V, H> insertKeyExists(std::int64_t collPos, Hash h, K k, V x, const HashMap<K, V, H>& m);

namespace detail {
[[noreturn]] inline void brokenPrecondition(const char* op) {
  throw Kern::ErrorCall(std::string("Data.HashMap.Internal.") + op + ": key not present at the given position");
}

template <class K, class V, class H>
HashMap<K, V, H> insertKeyExistsGo(std::int64_t collPos, Hash hw, K&& k, V&& x, const HashMap<K, V, H>& t) {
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
HashMap<K, V, H> insertKeyExists(std::int64_t collPos, Hash h, K k, V x, const HashMap<K, V, H>& m) {
  Kern::whnf(k);
  return detail::insertKeyExistsGo(collPos, h, std::move(k), std::move(x), m);
}

// ---------------------------------------------------------------------------
// Deletion.

namespace detail {

// The parent's rebuild after child i came back as c (c not the old child).
template <class M>
M afterChildChange(const M& t, std::size_t i, M c, Bitmap bit) {
  const auto cs = t.children();
  if (t.kind() == Kind::Full) {
    if (c.isEmpty()) return removeChild<M>(fullBitmap & ~bit, cs, i);
    return withChild(t, i, std::move(c));
  }
  const Bitmap b = t.bitmap();
  const std::size_t n = cs.size();
  if (c.isEmpty()) {
    if (n == 1) return M();
    if (n == 2) {
      const M& o = cs[1 - i];
      if (isLeafOrCollision(o)) return o;
      return wrap(b & ~bit, o);
    }
    return removeChild<M>(b & ~bit, cs, i);
  }
  if (n == 1 && isLeafOrCollision(c)) return c;
  return withChild(t, i, std::move(c));
}

template <class K, class V, class H>
HashMap<K, V, H> deleteGo(Hash h, const K& k, const HashMap<K, V, H>& t, Shift s) {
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

template <class K, class V, class H>
HashMap<K, V, H> deleteKeyExistsGo(std::int64_t collPos, Hash hw, const HashMap<K, V, H>& t) {
  using M = HashMap<K, V, H>;
  switch (t.kind()) {
    case Kind::Empty:
      brokenPrecondition("deleteKeyExists");
    case Kind::Leaf:
      return M();
    case Kind::Collision: {
      const auto ls = t.leaves();
      if (collPos < 0 || static_cast<std::size_t>(collPos) >= ls.size()) brokenPrecondition("deleteKeyExists");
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
HashMap<K, V, H> deletePrime(Hash h, const K& k, const HashMap<K, V, H>& m) {
  return detail::deleteGo(h, k, m, 0);
}
template <class K, class V, class H>
HashMap<K, V, H> delete_(const K& k, const HashMap<K, V, H>& m) {
  return deletePrime(H::hash(k), k, m);
}
// For a key known to be present at the reported collision position.
template <class K, class V, class H>
HashMap<K, V, H> deleteKeyExists(std::int64_t collPos, Hash h, const K& /*k*/, const HashMap<K, V, H>& m) {
  return detail::deleteKeyExistsGo(collPos, h, m);
}

// ---------------------------------------------------------------------------
// Deferred values. A combining function's result is stored deferred when the
// map's values are deferred (Kern::Lazy); with plain values it is computed at
// once, since a plain value has no unevaluated form.

namespace detail {

template <class V>
inline constexpr bool isLazy = Kern::IsLazy<std::remove_cvref_t<V>>::value;

// The stored type of a value computed by fn() for a map whose values are V.
template <class V, class R>
using DeferredOf =
    std::conditional_t<isLazy<V>, Kern::Lazy<Kern::Forced<std::remove_cvref_t<R>>>, std::remove_cvref_t<R>>;

// fn() deferred when `Defer`, else called now.
template <bool Defer, class Fn>
auto deferIf(Fn&& fn) {
  using R = std::remove_cvref_t<std::invoke_result_t<Fn&>>;
  if constexpr (Defer)
    return Kern::Lazy<Kern::Forced<R>>::defer(std::forward<Fn>(fn));
  else
    return fn();
}

// A value of type V from fn(): deferred when V is deferred.
template <class V, class Fn>
V deferTo(Fn&& fn) {
  if constexpr (isLazy<V>)
    return V::defer(std::forward<Fn>(fn));
  else
    return V(fn());
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Collision-bucket edits on leaf arrays.

namespace detail {
template <class H, class K>
using HashingOr = std::conditional_t<std::is_void_v<H>, DefaultHashing<K>, H>;
}  // namespace detail

// The first leaf whose key equals k (k first) becomes (k, f(k, x, old value));
// without one, (k, x) is appended.
template <class H = void, class F, class K, class V>
A::Array<Leaf<K, V>> updateOrSnocWithKey(F&& f, const K& k, const V& x, std::span<const Leaf<K, V>> a) {
  using Hp = detail::HashingOr<H, K>;
  using LeafT = Leaf<K, V>;
  const std::size_t n = a.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Hp::equal(k, a[i].key)) {
      V r = f(k, x, a[i].value);
      return A::detail::buildArray<LeafT>(n, [&](LeafT* p, std::size_t j) {
        if (j == i)
          ::new (p) LeafT{k, std::move(r)};
        else
          ::new (p) LeafT(a[j]);
      });
    }
  return A::detail::buildArray<LeafT>(n + 1, [&](LeafT* p, std::size_t j) {
    if (j < n)
      ::new (p) LeafT(a[j]);
    else
      ::new (p) LeafT{k, x};
  });
}

// The first leaf whose key equals k gets f(old value), unless f returns the
// stored object itself; nullopt stands for "the same array".
template <class H = void, class F, class K, class V>
std::optional<A::Array<Leaf<K, V>>> updateWithRaw(F&& f, const K& k, std::span<const Leaf<K, V>> a) {
  using Hp = detail::HashingOr<H, K>;
  using LeafT = Leaf<K, V>;
  const std::size_t n = a.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Hp::equal(k, a[i].key)) {
      V r = f(a[i].value);
      if (ptrEq(r, a[i].value)) return std::nullopt;
      return A::detail::buildArray<LeafT>(n, [&](LeafT* p, std::size_t j) {
        if (j == i)
          ::new (p) LeafT{k, std::move(r)};
        else
          ::new (p) LeafT(a[j]);
      });
    }
  return std::nullopt;
}

// a1's leaves, each matched one (first equal key, a2's key first) becoming
// (k1, f(k1, y1, y2)), then a2's unmatched leaves in order.
template <class H = void, class F, class K, class V>
A::Array<Leaf<K, V>> updateOrConcatWithKey(F&& f, std::span<const Leaf<K, V>> a1, std::span<const Leaf<K, V>> a2) {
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
A::Array<Leaf<K, V>> updateOrConcatWithKey(F&& f, const A::Array<Leaf<K, V>>& a1, const A::Array<Leaf<K, V>>& a2) {
  return updateOrConcatWithKey<H>(std::forward<F>(f), a1.span(), a2.span());
}

// Exactly 32 slots copied, slot i replaced.
template <class T>
A::Array<T> update32(const A::Array<T>& a, std::int64_t i, T x) {
  const T* s = a.data();
  return A::detail::buildArray<T>(32, [&](T* p, std::size_t j) {
    if (j == static_cast<std::size_t>(i))
      ::new (p) T(std::move(x));
    else
      ::new (p) T(s[j]);
  });
}
template <class T>
A::Array<T> update32M(const A::Array<T>& a, std::int64_t i, T x) {
  return update32(a, i, std::move(x));
}
template <class T, class F>
A::Array<T> update32WithPrime(const A::Array<T>& a, std::int64_t i, F&& f) {
  T x = f(a[static_cast<std::size_t>(i)]);
  Kern::whnf(x);
  return update32(a, i, std::move(x));
}

// ---------------------------------------------------------------------------
// Alteration.

template <class K, class V, class H, class F>
HashMap<K, V, H> alter(F&& f, const K& k, const HashMap<K, V, H>& m) {
  const Hash h = H::hash(k);
  const auto r = lookupRecordCollisionRaw(h, k, m);
  if (r.present()) {
    std::optional<V> w = f(std::optional<V>(*r.value));
    if (!w) return deleteKeyExists(r.index, h, k, m);
    if (ptrEq(*w, *r.value)) return m;
    return insertKeyExists(r.index, h, k, std::move(*w), m);
  }
  std::optional<V> w = f(std::optional<V>());
  if (!w) return m;
  return insertNewKey(h, k, std::move(*w), m);
}

template <class K, class V, class H, class F>
HashMap<K, V, H> update(F&& f, const K& k, const HashMap<K, V, H>& m) {
  return alter(
      [&](std::optional<V> v) -> std::optional<V> {
        if (!v) return std::nullopt;
        return f(*v);
      },
      k, m);
}

// The lookup happens now; f's result is mapped with G's fmap to the rebuilt
// map, G taken from f's result.
template <class K, class V, class H, class F>
auto alterFEager(F&& f, const K& k, const HashMap<K, V, H>& m) {
  using M = HashMap<K, V, H>;
  const Hash h = H::hash(k);
  const auto r = lookupRecordCollisionRaw(h, k, m);
  std::optional<V> mv;
  if (r.present()) mv.emplace(*r.value);
  auto fa = f(mv);
  using G = Kern::TyConOf<decltype(fa)>;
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
auto alterF(F&& f, const K& k, const HashMap<K, V, H>& m) {
  using M = HashMap<K, V, H>;
  const Hash h = H::hash(k);
  std::optional<V> mv = lookupPrime(h, k, m);
  auto fa = f(mv);
  using G = Kern::TyConOf<decltype(fa)>;
  return Kern::Functor<G>::fmap(
      [h, k, m, present = mv.has_value()](const std::optional<V>& w) -> M {
        if (!w) return present ? deletePrime(h, k, m) : m;
        return insertPrime(h, k, *w, m);
      },
      std::move(fa));
}

// The two values before f are never looked at.
template <class FA, class K, class V, class H, class F>
auto alterFWeird(const FA&, const FA&, F&& f, const K& k, const HashMap<K, V, H>& m) {
  return alterFEager(std::forward<F>(f), k, m);
}

inline Kern::CallStack alterFGuardStack(int line, int c1, int c2) {
  return Kern::CallStack{Kern::CallSite{
      "error", Kern::SrcLoc{"libtriemap", "Data.HashMap.Internal", "./Data/HashMap/Internal", line, c1, line, c2}}};
}
// A constant of any type that never yields a value.
template <class T>
T test_bottom() {
  throw Kern::ErrorCall("Data.HashMap.alterF internal error: hit test_bottom", alterFGuardStack(1349, 15, 20));
}
[[noreturn]] inline void bogusRaw() {
  throw Kern::ErrorCall("Data.HashMap.alterF internal error: hit bogus#", alterFGuardStack(1354, 12, 17));
}

// ---------------------------------------------------------------------------
// Function-driven single-key updates.

namespace detail {

template <class K, class V, class H, class G>
HashMap<K, V, H> insertModifyingGo(Hash h, const K& k, const V& x, G& g, const HashMap<K, V, H>& t, Shift s) {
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

template <class K, class V, class H, class G>
HashMap<K, V, H> adjustGo(Hash h, const K& k, G& g, const HashMap<K, V, H>& t, Shift s) {
  using M = HashMap<K, V, H>;
  using LeafT = Leaf<K, V>;
  switch (t.kind()) {
    case Kind::Empty:
      return t;
    case Kind::Leaf: {
      const LeafT& l = t.leaf();
      if (t.hash() != h || !H::equal(l.key, k)) return t;
      V y2 = g(l.value);
      if (ptrEq(y2, l.value)) return t;
      return M::Leaf(h, LeafT{k, std::move(y2)});
    }
    case Kind::Collision: {
      if (t.hash() != h) return t;
      const auto ls = t.leaves();
      for (std::size_t i = 0; i < ls.size(); ++i)
        if (H::equal(k, ls[i].key)) {
          V y2 = g(ls[i].value);
          if (ptrEq(y2, ls[i].value)) return t;
          return collisionWith<M>(t.hash(), ls, i, LeafT{k, std::move(y2)});
        }
      return t;
    }
    case Kind::BitmapIndexed: {
      const Bitmap b = t.bitmap(), m = mask(h, s);
      if (!(b & m)) return t;
      const std::size_t i = static_cast<std::size_t>(sparseIndex(b, m));
      const M& old = t.children()[i];
      M c = adjustGo(h, k, g, old, nextShift(s));
      if (ptrEq(c, old)) return t;
      return withChild(t, i, std::move(c));
    }
    case Kind::Full: {
      const std::size_t i = static_cast<std::size_t>(index(h, s));
      const M& old = t.children()[i];
      M c = adjustGo(h, k, g, old, nextShift(s));
      if (ptrEq(c, old)) return t;
      return withChild(t, i, std::move(c));
    }
  }
  return t;
}

}  // namespace detail

// x when k is absent, else g(stored value) (the map itself when g returns
// the stored object).
template <class K, class V, class H, class G>
HashMap<K, V, H> insertModifying(V x, G&& g, K k, const HashMap<K, V, H>& m) {
  const Hash h = H::hash(k);
  Kern::whnf(k);
  return detail::insertModifyingGo(h, k, x, g, m, 0);
}

// v when k is absent, else f(v, stored value), deferred for deferred values.
template <class K, class V, class H, class F>
HashMap<K, V, H> insertWith(F&& f, K k, V v, const HashMap<K, V, H>& m) {
  auto g = [&f, &v](const V& y) { return detail::deferTo<V>([f, v, y]() mutable { return f(v, y); }); };
  return insertModifying(v, g, std::move(k), m);
}

// adjust# : g(stored value) for a present key; the map itself otherwise, or
// when g returns the stored object.
template <class K, class V, class H, class G>
HashMap<K, V, H> adjustRaw(G&& g, const K& k, const HashMap<K, V, H>& m) {
  const Hash h = H::hash(k);
  return detail::adjustGo(h, k, g, m, 0);
}
template <class K, class V, class H, class F>
HashMap<K, V, H> adjust(F&& f, const K& k, const HashMap<K, V, H>& m) {
  return adjustRaw([&f](const V& y) { return detail::deferTo<V>([f, y]() mutable { return f(y); }); }, k, m);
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
inline std::size_t roomFor(std::size_t n) noexcept { return n <= 4 ? std::bit_ceil(n) : (n + 7) & ~std::size_t{7}; }

// A node only the caller holds gains child c at position i (bitmap b after
// the insertion). With room left the children shift up in place; otherwise
// they move over to a larger node and the old one is freed empty. No count
// is touched either way, and only the allocation can throw, before anything
// has moved.
template <class M>
void insertChildOwned(M& t, Bitmap b, std::size_t i, M c) {
  using NodeT = typename M::NodeT;
  NodeT* nd = const_cast<NodeT*>(t.node());
  M* cs = nd->children();
  const std::size_t n = nd->count;
  if (nd->spare > 0) {
    // An empty slot at the end moves down to position i.
    ::new (static_cast<void*>(cs + n)) M();
    for (std::size_t j = n; j > i; --j) swapHandles(cs[j], cs[j - 1]);
    swapHandles(cs[i], c);
    nd->count = static_cast<std::uint32_t>(n + 1);
    --nd->spare;
    nd->word = b;
    if (b == fullBitmap) nd->kind = Kind::Full;
    return;
  }
  const Kind k = b == fullBitmap ? Kind::Full : Kind::BitmapIndexed;
  M r = M::buildWithRoom(k, b, n + 1, roomFor(n + 1), [&](void* p, std::size_t j) {
    if (j < i)
      ::new (p) M(std::move(cs[j]));
    else if (j == i)
      ::new (p) M(std::move(c));
    else
      ::new (p) M(std::move(cs[j - 1]));
  });
  nd->count = 0;
  t = std::move(r);
}

template <class K, class V, class H, class C>
void unsafeInsertGo(Hash h, K& k, V& x, C& comb, HashMap<K, V, H>& root, bool owned) {
  using M = HashMap<K, V, H>;
  using LeafT = Leaf<K, V>;
  constexpr bool plain = std::is_same_v<C, NoCombine>;
  M* slotp = &root;
  Shift s = 0;
  for (;;) {
    M& slot = *slotp;
    switch (slot.kind()) {
      case Kind::Empty:
        slot = M::Leaf(h, LeafT{std::move(k), std::move(x)});
        return;
      case Kind::Leaf: {
        const Hash hy = slot.hash();
        const LeafT& l = slot.leaf();
        if (hy == h) {
          if (H::equal(l.key, k)) {
            if constexpr (plain) {
              if (ptrEq(x, l.value)) return;
              slot = M::Leaf(h, LeafT{std::move(k), std::move(x)});
            } else {
              V r = comb(k, x, l.value);
              slot = M::Leaf(h, LeafT{std::move(k), std::move(r)});
            }
            return;
          }
          slot = collision<K, V, H>(h, l, LeafT{std::move(k), std::move(x)});
          return;
        }
        slot = two<K, V, H>(s, h, std::move(k), std::move(x), hy, std::move(slot));
        return;
      }
      case Kind::Collision: {
        const Hash hy = slot.hash();
        if (hy == h) {
          const auto ls = slot.leaves();
          if constexpr (plain) {
            for (std::size_t i = 0; i < ls.size(); ++i)
              if (H::equal(k, ls[i].key)) {
                slot = collisionWith<M>(h, ls, i, LeafT{std::move(k), std::move(x)});
                return;
              }
            slot = collisionSnoc<M>(h, ls, LeafT{std::move(k), std::move(x)});
          } else {
            slot = M::Collision(h, Internal::updateOrSnocWithKey<H>(comb, k, x, ls).span());
          }
          return;
        }
        // Pushed down under a fresh one-child node, which is ours.
        slot = wrap(mask(hy, s), std::move(slot));
        owned = true;
        continue;
      }
      case Kind::BitmapIndexed:
      case Kind::Full: {
        const bool full = slot.kind() == Kind::Full;
        const Bitmap b = slot.bitmap(), m = mask(h, s);
        const std::size_t i =
            full ? static_cast<std::size_t>(index(h, s)) : static_cast<std::size_t>(sparseIndex(b, m));
        if (!full && !(b & m)) {
          M leaf = M::Leaf(h, LeafT{std::move(k), std::move(x)});
          if (owned)
            insertChildOwned<M>(slot, b | m, i, std::move(leaf));
          else
            slot = insertChild<M>(b | m, slot.children(), i, std::move(leaf));
          return;
        }
        if (!owned) {
          const auto cs = slot.children();
          slot = M::build(slot.kind(), b, cs.size(), [&](void* p, std::size_t j) { ::new (p) M(cs[j]); });
        }
        M& child = slot.node()->children()[i];
        // A child shared with another map stays untouched.
        owned = !child.isEmpty() && child.nodeRef().unique();
        slotp = &child;
        s = nextShift(s);
        continue;
      }
    }
  }
}

}  // namespace detail

template <class K, class V, class H>
HashMap<K, V, H> unsafeInsert(K k, V x, HashMap<K, V, H> m) {
  const Hash h = H::hash(k);
  Kern::whnf(k);
  detail::NoCombine none;
  const bool owned = !m.isEmpty() && m.nodeRef().unique();
  detail::unsafeInsertGo(h, k, x, none, m, owned);
  return m;
}

// f(key, new value, stored value) where the key is present, stored as returned.
template <class K, class V, class H, class F>
HashMap<K, V, H> unsafeInsertWithKey(F&& f, K k, V x, HashMap<K, V, H> m) {
  const Hash h = H::hash(k);
  Kern::whnf(k);
  const bool owned = !m.isEmpty() && m.nodeRef().unique();
  detail::unsafeInsertGo(h, k, x, f, m, owned);
  return m;
}

// From (key, value) pairs; a later pair wins.
template <class K, class V, class H = DefaultHashing<K>, class R>
HashMap<K, V, H> fromList(R&& pairs) {
  HashMap<K, V, H> acc;
  for (auto&& kv : pairs) acc = unsafeInsert(K(std::get<0>(kv)), V(std::get<1>(kv)), std::move(acc));
  return acc;
}
template <class K, class V, class H = DefaultHashing<K>>
HashMap<K, V, H> fromList(std::initializer_list<std::pair<K, V>> pairs) {
  return fromList<K, V, H, std::initializer_list<std::pair<K, V>>>(std::move(pairs));
}

// Repeated keys combine as f(later value, earlier value), deferred for
// deferred values.
template <class K, class V, class H = DefaultHashing<K>, class F, class R>
HashMap<K, V, H> fromListWithKey(F&& f, R&& pairs) {
  auto comb = [&f](const K& k, const V& x, const V& y) {
    return detail::deferTo<V>([f, k, x, y]() mutable { return f(k, x, y); });
  };
  HashMap<K, V, H> acc;
  for (auto&& kv : pairs) acc = unsafeInsertWithKey(comb, K(std::get<0>(kv)), V(std::get<1>(kv)), std::move(acc));
  return acc;
}
template <class K, class V, class H = DefaultHashing<K>, class F, class R>
HashMap<K, V, H> fromListWith(F&& f, R&& pairs) {
  auto comb = [&f](const K&, const V& x, const V& y) {
    return detail::deferTo<V>([f, x, y]() mutable { return f(x, y); });
  };
  HashMap<K, V, H> acc;
  for (auto&& kv : pairs) acc = unsafeInsertWithKey(comb, K(std::get<0>(kv)), V(std::get<1>(kv)), std::move(acc));
  return acc;
}

// ---------------------------------------------------------------------------
// Union.

namespace detail {

// How a key held by both maps is combined: leaf(h, l1, l2) for two Leaf
// nodes, g(k, a, b) and gSwapped(k, a, b) for the bucket rules.
template <class M>
struct UnionKeep {
  using V = typename M::mapped_type;
  using K = typename M::key_type;
  M leaf(const M& t1, const M&) const { return t1; }
  V g(const K&, const V& a, const V&) const { return a; }
  V gSwapped(const K&, const V&, const V& b) const { return b; }
};
template <class M, class F>
struct UnionWithKey {
  using V = typename M::mapped_type;
  using K = typename M::key_type;
  F& f;
  V comb(const K& k, const V& a, const V& b) const {
    return deferTo<V>([f = f, k, a, b]() mutable { return f(k, a, b); });
  }
  M leaf(const M& t1, const M& t2) const {
    const auto& l1 = t1.leaf();
    return M::Leaf(t1.hash(), Leaf<K, V>{l1.key, comb(l1.key, l1.value, t2.leaf().value)});
  }
  V g(const K& k, const V& a, const V& b) const { return comb(k, a, b); }
  V gSwapped(const K& k, const V& a, const V& b) const { return comb(k, b, a); }
};

template <class M>
M joinDistinctHashes(Shift s, Hash h1, Hash h2, const M& t1, const M& t2) {
  const Bitmap m1 = mask(h1, s), m2 = mask(h2, s);
  if (m1 == m2) return wrap(m1, joinDistinctHashes(nextShift(s), h1, h2, t1, t2));
  return M::build(Kind::BitmapIndexed, m1 | m2, 2,
                  [&](void* p, std::size_t i) { ::new (p) M((i == 0) == (m1 < m2) ? t1 : t2); });
}

// Children merged by bitmap, c combining the children both have.
template <class M, class C>
M mergeChildren(Kind kind, Bitmap b1, std::span<const M> a1, Bitmap b2, std::span<const M> a2, C&& c) {
  const Bitmap b = b1 | b2;
  std::size_t i1 = 0, i2 = 0;
  Bitmap rest = b;
  return M::build(kind, b, static_cast<std::size_t>(std::popcount(b)), [&](void* p, std::size_t) {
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

template <class M, class R>
M unionGo(Shift s, const M& t1, const M& t2, const R& rule) {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  using H = typename M::hashing;
  if (t2.isEmpty()) return t1;
  if (t1.isEmpty()) return t2;
  const bool leaf1 = isLeafOrCollision(t1), leaf2 = isLeafOrCollision(t2);
  if (leaf1 && leaf2) {
    const Hash h1 = t1.hash(), h2 = t2.hash();
    if (h1 != h2) return joinDistinctHashes(s, h1, h2, t1, t2);
    const Kind k1 = t1.kind(), k2 = t2.kind();
    if (k1 == Kind::Leaf && k2 == Kind::Leaf) {
      if (H::equal(t1.leaf().key, t2.leaf().key)) return rule.leaf(t1, t2);
      return collision<K, V, H>(h1, t1.leaf(), t2.leaf());
    }
    if (k1 == Kind::Leaf) {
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
    return M::Collision(
        h1, updateOrConcatWithKey<H>([&](const K& k, const V& a, const V& b) { return rule.g(k, a, b); }, t1.leaves(),
                                     t2.leaves())
                .span());
  }
  if (leaf2) {
    // A branch of the first map against a leaf-level node of the second.
    const Hash h2 = t2.hash();
    if (t1.kind() == Kind::Full) {
      const std::size_t i = static_cast<std::size_t>(index(h2, s));
      return withChild(t1, i, unionGo(nextShift(s), t1.children()[i], t2, rule));
    }
    const Bitmap b1 = t1.bitmap(), m = mask(h2, s);
    const std::size_t i = static_cast<std::size_t>(sparseIndex(b1, m));
    if (!(b1 & m)) return insertChild<M>(b1 | m, t1.children(), i, t2);
    return withChild(t1, i, unionGo(nextShift(s), t1.children()[i], t2, rule));
  }
  if (leaf1) {
    const Hash h1 = t1.hash();
    if (t2.kind() == Kind::Full) {
      const std::size_t i = static_cast<std::size_t>(index(h1, s));
      return withChild(t2, i, unionGo(nextShift(s), t1, t2.children()[i], rule));
    }
    const Bitmap b2 = t2.bitmap(), m = mask(h1, s);
    const std::size_t i = static_cast<std::size_t>(sparseIndex(b2, m));
    if (!(b2 & m)) return insertChild<M>(b2 | m, t2.children(), i, t1);
    return withChild(t2, i, unionGo(nextShift(s), t1, t2.children()[i], rule));
  }
  const Bitmap b1 = t1.bitmap(), b2 = t2.bitmap();
  const bool full = t1.kind() == Kind::Full || t2.kind() == Kind::Full || (b1 | b2) == fullBitmap;
  return mergeChildren<M>(full ? Kind::Full : Kind::BitmapIndexed, b1, t1.children(), b2, t2.children(),
                          [&](const M& c1, const M& c2) { return unionGo(nextShift(s), c1, c2, rule); });
}

}  // namespace detail

// Left-biased: a key in both maps keeps the first map's entry.
template <class K, class V, class H>
HashMap<K, V, H> union_(const HashMap<K, V, H>& m1, const HashMap<K, V, H>& m2) {
  return detail::unionGo(0, m1, m2, detail::UnionKeep<HashMap<K, V, H>>{});
}
// f(key, first value, second value) for a key in both, deferred for
// deferred values.
template <class K, class V, class H, class F>
HashMap<K, V, H> unionWithKey(F&& f, const HashMap<K, V, H>& m1, const HashMap<K, V, H>& m2) {
  return detail::unionGo(0, m1, m2, detail::UnionWithKey<HashMap<K, V, H>, F>{f});
}
template <class K, class V, class H, class F>
HashMap<K, V, H> unionWith(F&& f, const HashMap<K, V, H>& m1, const HashMap<K, V, H>& m2) {
  auto g = [f](const K&, const V& a, const V& b) mutable { return f(a, b); };
  return unionWithKey(g, m1, m2);
}

// A strict left fold of union_, from Empty.
template <class R>
auto unions(const R& maps) {
  using M = std::remove_cvref_t<decltype(*std::begin(maps))>;
  M acc;
  for (const M& m : maps) acc = union_(acc, m);
  return acc;
}

// The child-array merge of two branches, c combining the children both have;
// c's result is evaluated before it is stored.
template <class T, class C>
A::Array<T> unionArrayBy(C&& c, Bitmap b1, Bitmap b2, const A::Array<T>& a1, const A::Array<T>& a2) {
  const Bitmap b = b1 | b2;
  std::size_t i1 = 0, i2 = 0;
  Bitmap rest = b;
  return A::detail::buildArray<T>(static_cast<std::size_t>(std::popcount(b)), [&](T* p, std::size_t) {
    const Bitmap m = rest & (~rest + 1);
    rest &= rest - 1;
    if ((b1 & m) && (b2 & m)) {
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
HashMap<K, V, H> mappend(const HashMap<K, V, H>& m1, const HashMap<K, V, H>& m2) {
  return union_(m1, m2);
}
// m0 <> (m1 <> (... <> mn)).
template <class K, class V, class H>
HashMap<K, V, H> sconcat(const Kern::NonEmpty<HashMap<K, V, H>>& ms) {
  const std::size_t n = ms.size();
  HashMap<K, V, H> acc = ms[n - 1];
  for (std::size_t i = n - 1; i > 0; --i) acc = union_(ms[i - 1], acc);
  return acc;
}
template <class R>
auto mconcat(const R& maps) {
  using M = std::remove_cvref_t<decltype(*std::begin(maps))>;
  std::vector<M> v(std::begin(maps), std::end(maps));
  M acc;
  for (std::size_t i = v.size(); i > 0; --i) acc = union_(v[i - 1], acc);
  return acc;
}
// n copies of m united: m itself for n > 0 (union is idempotent), Empty for 0.
template <class N, class K, class V, class H>
HashMap<K, V, H> stimes(const N& n, const HashMap<K, V, H>& m) {
  if (n > N(0)) return m;
  if (n == N(0)) return HashMap<K, V, H>();
  throw Kern::ErrorCall("stimes: positive multiplier expected");
}

// ---------------------------------------------------------------------------
// Intersection.

namespace detail {

// How a common key is stored. make(key, x, y) gives the value; keepFirst
// keeps the first map's Leaf nodes and records themselves.
template <class V3, bool KeepFirst, class Mk>
struct InterRule {
  Mk mk;
  static constexpr bool keepFirst = KeepFirst;
};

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
  M3 entry(Hash h, const K& key, const V1& x, const V2& y, const M1* firstLeaf) {
    if constexpr (Rule::keepFirst) {
      if (firstLeaf) return *firstLeaf;
      return M3::Leaf(h, L3{key, x});
    } else {
      return M3::Leaf(h, L3{key, rule.mk(key, x, y)});
    }
  }
  L3 record(const Leaf<K, V1>& l1, const V2& y) {
    if constexpr (Rule::keepFirst)
      return l1;
    else
      return L3{l1.key, rule.mk(l1.key, l1.value, y)};
  }

  template <class MA>
  static const MA* stepDown(const MA& t, Hash h, Shift& s) {
    if (t.kind() == Kind::Full) {
      const MA* c = &t.node()->children()[index(h, s)];
      s = nextShift(s);
      return c;
    }
    const Bitmap b = t.bitmap(), m = mask(h, s);
    if (!(b & m)) return nullptr;
    const MA* c = &t.node()->children()[sparseIndex(b, m)];
    s = nextShift(s);
    return c;
  }

  // A Leaf node of one map looked up in the other, from shift s.
  template <bool First, class ML, class MO>
  M3 probeLeaf(const ML& leafNode, Shift s, const MO& other) {
    const Hash h = leafNode.hash();
    const auto& l = leafNode.leaf();
    const MO* t = &other;
    for (;;) {
      switch (t->kind()) {
        case Kind::Empty:
          return M3();
        case Kind::BitmapIndexed:
        case Kind::Full:
          t = stepDown(*t, h, s);
          if (!t) return M3();
          break;
        case Kind::Leaf: {
          if (t->hash() != h || !H::equal(l.key, t->leaf().key)) return M3();
          if constexpr (First)
            return entry(h, l.key, l.value, t->leaf().value, &leafNode);
          else
            return entry(h, l.key, t->leaf().value, l.value, nullptr);
        }
        case Kind::Collision: {
          if (t->hash() != h) return M3();
          for (const auto& o : t->leaves())
            if (H::equal(l.key, o.key)) {
              if constexpr (First)
                return entry(h, l.key, l.value, o.value, &leafNode);
              else
                return entry(h, l.key, o.value, l.value, nullptr);
            }
          return M3();
        }
      }
    }
  }

  M3 leafArrays(Hash h, std::span<const Leaf<K, V1>> ls1, std::span<const Leaf<K, V2>> ls2) {
    const std::size_t len1 = ls1.size(), len2 = ls2.size();
    std::vector<const Leaf<K, V2>*> area(len2);
    for (std::size_t i = 0; i < len2; ++i) area[i] = &ls2[i];
    std::vector<L3> out;
    out.reserve(len1 < len2 ? len1 : len2);
    std::size_t j = 0;
    for (std::size_t i = 0; i < len1 && j < len2; ++i) {
      const auto& l1 = ls1[i];
      for (std::size_t p = j; p < len2; ++p)
        if (H::equal(l1.key, area[p]->key)) {
          const Leaf<K, V2>* hit = area[p];
          area[p] = area[j];
          out.push_back(record(l1, hit->value));
          ++j;
          break;
        }
    }
    if (out.empty()) return M3();
    if (out.size() == 1) return M3::Leaf(h, std::move(out[0]));
    return M3::Collision(h, std::span<const L3>(out));
  }

  template <bool First, class MC, class MO>
  M3 descendCollision(const MC& c, Shift s, const MO& other) {
    const Hash h = c.hash();
    const MO* t = &other;
    for (;;) {
      switch (t->kind()) {
        case Kind::Empty:
          return M3();
        case Kind::BitmapIndexed:
        case Kind::Full:
          t = stepDown(*t, h, s);
          if (!t) return M3();
          break;
        case Kind::Leaf: {
          if (t->hash() != h) return M3();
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
        case Kind::Collision: {
          if (t->hash() != h) return M3();
          if constexpr (First)
            return leafArrays(h, c.leaves(), t->leaves());
          else
            return leafArrays(h, t->leaves(), c.leaves());
        }
      }
    }
  }

  M3 children(Shift s, Bitmap b1, std::span<const M1> a1, Bitmap b2, std::span<const M2> a2) {
    const Bitmap bI = b1 & b2;
    if (bI == 0) return M3();
    M3 buf[32];
    std::size_t n = 0, i1 = 0, i2 = 0;
    Bitmap bF = bI;
    for (Bitmap rest = b1 | b2; rest; rest &= rest - 1) {
      const Bitmap m = rest & (~rest + 1);
      if ((b1 & m) && (b2 & m)) {
        M3 r = at(nextShift(s), a1[i1++], a2[i2++]);
        if (r.isEmpty())
          bF &= ~m;
        else
          buf[n++] = std::move(r);
      } else if (b1 & m) {
        ++i1;
      } else {
        ++i2;
      }
    }
    if (n == 0) return M3();
    if (n == 1 && isLeafOrCollision(buf[0])) return std::move(buf[0]);
    const Kind k = bF == fullBitmap ? Kind::Full : Kind::BitmapIndexed;
    return M3::build(k, bF, n, [&](void* p, std::size_t i) { ::new (p) M3(std::move(buf[i])); });
  }

  M3 at(Shift s, const M1& t1, const M2& t2) {
    if (t2.isEmpty() || t1.isEmpty()) return M3();
    const Kind k1 = t1.kind(), k2 = t2.kind();
    if (k1 == Kind::Leaf) return probeLeaf<true>(t1, s, t2);
    if (k2 == Kind::Leaf) return probeLeaf<false>(t2, s, t1);
    if (k1 == Kind::Collision && k2 == Kind::Collision) {
      if (t1.hash() != t2.hash()) return M3();
      return leafArrays(t1.hash(), t1.leaves(), t2.leaves());
    }
    if (k1 == Kind::Collision) return descendCollision<true>(t1, s, t2);
    if (k2 == Kind::Collision) return descendCollision<false>(t2, s, t1);
    return children(s, t1.bitmap(), t1.children(), t2.bitmap(), t2.children());
  }
};

template <class V3, bool KeepFirst, class K, class V1, class V2, class H, class Mk>
HashMap<K, V3, H> intersectWith(Mk&& mk, const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  using Rule = InterRule<V3, KeepFirst, Mk&>;
  Rule rule{mk};
  Intersect<HashMap<K, V1, H>, HashMap<K, V2, H>, HashMap<K, V3, H>, Rule> w{rule};
  return w.at(0, m1, m2);
}

}  // namespace detail

// intersectionWithKey# : f(key, x, y) called during the walk, once per
// common key in walk order, its result stored as returned.
template <class K, class V1, class V2, class H, class F>
auto intersectionWithKeyRaw(F&& f, const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  using V3 = std::remove_cvref_t<std::invoke_result_t<F&, const K&, const V1&, const V2&>>;
  return detail::intersectWith<V3, false>(f, m1, m2);
}
// f(key, x, y), deferred when either map's values are deferred.
template <class K, class V1, class V2, class H, class F>
auto intersectionWithKey(F&& f, const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  constexpr bool defer = detail::isLazy<V1> || detail::isLazy<V2>;
  using R = std::remove_cvref_t<std::invoke_result_t<F&, const K&, const V1&, const V2&>>;
  using V3 = std::conditional_t<defer, Kern::Lazy<Kern::Forced<R>>, R>;
  auto mk = [&f](const K& k, const V1& x, const V2& y) -> V3 {
    return detail::deferIf<defer>([f, k, x, y]() mutable { return f(k, x, y); });
  };
  return detail::intersectWith<V3, false>(mk, m1, m2);
}
template <class K, class V1, class V2, class H, class F>
auto intersectionWith(F&& f, const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  constexpr bool defer = detail::isLazy<V1> || detail::isLazy<V2>;
  using R = std::remove_cvref_t<std::invoke_result_t<F&, const V1&, const V2&>>;
  using V3 = std::conditional_t<defer, Kern::Lazy<Kern::Forced<R>>, R>;
  auto mk = [&f](const K&, const V1& x, const V2& y) -> V3 {
    return detail::deferIf<defer>([f, x, y]() mutable { return f(x, y); });
  };
  return detail::intersectWith<V3, false>(mk, m1, m2);
}
// The first map's values (and Leaf nodes where one is looked up).
template <class K, class V1, class V2, class H>
HashMap<K, V1, H> intersection(const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  auto mk = [](const K&, const V1& x, const V2&) { return x; };
  return detail::intersectWith<V1, true>(mk, m1, m2);
}

// ---------------------------------------------------------------------------
// Traversal helpers: trie order, depth first.

namespace detail {

template <class M, class F>
void forEachLeaf(const M& t, F& f) {
  switch (t.kind()) {
    case Kind::Empty:
      return;
    case Kind::Leaf:
      f(t.leaf());
      return;
    case Kind::Collision:
      for (const auto& l : t.leaves()) f(l);
      return;
    default:
      for (const auto& c : t.children()) forEachLeaf(c, f);
  }
}
template <class M, class F>
void forEachLeafReverse(const M& t, F& f) {
  switch (t.kind()) {
    case Kind::Empty:
      return;
    case Kind::Leaf:
      f(t.leaf());
      return;
    case Kind::Collision: {
      const auto ls = t.leaves();
      for (std::size_t i = ls.size(); i > 0; --i) f(ls[i - 1]);
      return;
    }
    default: {
      const auto cs = t.children();
      for (std::size_t i = cs.size(); i > 0; --i) forEachLeafReverse(cs[i - 1], f);
    }
  }
}
// Stops at the first leaf for which p is true.
template <class M, class P>
bool anyLeaf(const M& t, P& p) {
  switch (t.kind()) {
    case Kind::Empty:
      return false;
    case Kind::Leaf:
      return static_cast<bool>(p(t.leaf()));
    case Kind::Collision:
      for (const auto& l : t.leaves())
        if (p(l)) return true;
      return false;
    default:
      for (const auto& c : t.children())
        if (anyLeaf(c, p)) return true;
      return false;
  }
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Difference, key mapping, composition.

template <class K, class V, class W, class H>
HashMap<K, V, H> difference(const HashMap<K, V, H>& m1, const HashMap<K, W, H>& m2) {
  HashMap<K, V, H> acc;
  auto step = [&](const Leaf<K, V>& l) {
    if (!lookupRaw(l.key, m2)) acc = unsafeInsert(l.key, l.value, std::move(acc));
  };
  detail::forEachLeaf(m1, step);
  return acc;
}

// f(x, y) for a key in both: nullopt drops it, a value replaces x.
template <class K, class V, class W, class H, class F>
HashMap<K, V, H> differenceWith(F&& f, const HashMap<K, V, H>& m1, const HashMap<K, W, H>& m2) {
  HashMap<K, V, H> acc;
  auto step = [&](const Leaf<K, V>& l) {
    if (const W* y = lookupRaw(l.key, m2)) {
      std::optional<V> r = f(l.value, *y);
      if (r) acc = unsafeInsert(l.key, std::move(*r), std::move(acc));
    } else {
      acc = unsafeInsert(l.key, l.value, std::move(acc));
    }
  };
  detail::forEachLeaf(m1, step);
  return acc;
}

// Entries (g(k), v) in trie order into a fresh map: a later entry wins.
template <class H2 = void, class G, class K, class V, class H>
auto mapKeys(G&& g, const HashMap<K, V, H>& m) {
  using K2 = std::remove_cvref_t<std::invoke_result_t<G&, const K&>>;
  using Hp = detail::HashingOr<H2, K2>;
  HashMap<K2, V, Hp> acc;
  auto step = [&](const Leaf<K, V>& l) { acc = unsafeInsert(K2(g(l.key)), l.value, std::move(acc)); };
  detail::forEachLeaf(m, step);
  return acc;
}

namespace detail {

// Rebuilds a branch from its children's results, dropping empty ones and
// collapsing a lone leaf-level child.
template <class M2, class M, class Fn>
M2 rebuildBranch(const M& t, Fn&& child) {
  const auto cs = t.children();
  M2 buf[32];
  std::size_t j = 0;
  Bitmap b = t.bitmap();
  std::size_t i = 0;
  for (Bitmap rest = b; rest; rest &= rest - 1, ++i) {
    const Bitmap m = rest & (~rest + 1);
    M2 r = child(cs[i]);
    if (r.isEmpty())
      b &= ~m;
    else
      buf[j++] = std::move(r);
  }
  if (j == 0) return M2();
  if (j == 1 && isLeafOrCollision(buf[0])) return std::move(buf[0]);
  const Kind k = j == 32 ? Kind::Full : Kind::BitmapIndexed;
  return M2::build(k, b, j, [&](void* p, std::size_t n) { ::new (p) M2(std::move(buf[n])); });
}

template <class M2, class Hh, class LeafT2>
M2 rebuildCollision(Hash h, std::vector<LeafT2>& kept) {
  if (kept.empty()) return M2();
  if (kept.size() == 1) return M2::Leaf(h, std::move(kept[0]));
  return M2::Collision(h, std::span<const LeafT2>(kept));
}

}  // namespace detail

// (a, c) for each (a, b) of ab whose b is a key of bc with value c; ab's
// shape and hash words are kept.
template <class B, class C, class HB, class K, class HA>
HashMap<K, C, HA> compose(const HashMap<B, C, HB>& bc, const HashMap<K, B, HA>& ab) {
  using M2 = HashMap<K, C, HA>;
  using L2 = Leaf<K, C>;
  if (bc.isEmpty()) return M2();
  struct Go {
    const HashMap<B, C, HB>& bc;
    M2 operator()(const HashMap<K, B, HA>& t) const {
      switch (t.kind()) {
        case Kind::Empty:
          return M2();
        case Kind::Leaf: {
          const auto& l = t.leaf();
          if (const C* c = lookupRaw(l.value, bc)) return M2::Leaf(t.hash(), L2{l.key, *c});
          return M2();
        }
        case Kind::Collision: {
          std::vector<L2> kept;
          kept.reserve(t.arity());
          for (const auto& l : t.leaves())
            if (const C* c = lookupRaw(l.value, bc)) kept.push_back(L2{l.key, *c});
          return detail::rebuildCollision<M2, HA>(t.hash(), kept);
        }
        default:
          return detail::rebuildBranch<M2>(t, *this);
      }
    }
  };
  return Go{bc}(ab);
}

// ---------------------------------------------------------------------------
// Filtering.

// nodeFn(Leaf node) -> optional node, recordFn(leaf record) -> optional
// record; every kept branch and bucket is rebuilt.
template <class K, class V, class H, class NF, class RF>
auto filterMapAux(NF&& nodeFn, RF&& recordFn, const HashMap<K, V, H>& m) {
  using M2 = typename std::remove_cvref_t<std::invoke_result_t<NF&, const HashMap<K, V, H>&>>::value_type;
  using L2 = typename M2::LeafT;
  struct Go {
    NF& nodeFn;
    RF& recordFn;
    M2 operator()(const HashMap<K, V, H>& t) const {
      switch (t.kind()) {
        case Kind::Empty:
          return M2();
        case Kind::Leaf: {
          auto r = nodeFn(t);
          if (!r) return M2();
          return std::move(*r);
        }
        case Kind::Collision: {
          std::vector<L2> kept;
          kept.reserve(t.arity());
          for (const auto& l : t.leaves()) {
            auto r = recordFn(l);
            if (r) kept.push_back(std::move(*r));
          }
          return detail::rebuildCollision<M2, H>(t.hash(), kept);
        }
        default:
          return detail::rebuildBranch<M2>(t, *this);
      }
    }
  };
  return Go{nodeFn, recordFn}(m);
}

template <class K, class V, class H, class P>
HashMap<K, V, H> filterWithKey(P&& p, const HashMap<K, V, H>& m) {
  using M = HashMap<K, V, H>;
  return filterMapAux(
      [&](const M& t) -> std::optional<M> {
        if (p(t.leaf().key, t.leaf().value)) return t;
        return std::nullopt;
      },
      [&](const Leaf<K, V>& l) -> std::optional<Leaf<K, V>> {
        if (p(l.key, l.value)) return l;
        return std::nullopt;
      },
      m);
}
template <class K, class V, class H, class P>
HashMap<K, V, H> filter(P&& p, const HashMap<K, V, H>& m) {
  return filterWithKey([&p](const K&, const V& v) { return p(v); }, m);
}

// f(key, value) -> optional new value; the value kept as f gives it.
template <class K, class V, class H, class F>
auto mapMaybeWithKey(F&& f, const HashMap<K, V, H>& m) {
  using W = typename std::remove_cvref_t<std::invoke_result_t<F&, const K&, const V&>>::value_type;
  using M2 = HashMap<K, W, H>;
  return filterMapAux(
      [&](const HashMap<K, V, H>& t) -> std::optional<M2> {
        auto r = f(t.leaf().key, t.leaf().value);
        if (!r) return std::nullopt;
        return M2::Leaf(t.hash(), Leaf<K, W>{t.leaf().key, std::move(*r)});
      },
      [&](const Leaf<K, V>& l) -> std::optional<Leaf<K, W>> {
        auto r = f(l.key, l.value);
        if (!r) return std::nullopt;
        return Leaf<K, W>{l.key, std::move(*r)};
      },
      m);
}
template <class K, class V, class H, class F>
auto mapMaybe(F&& f, const HashMap<K, V, H>& m) {
  return mapMaybeWithKey([&f](const K&, const V& v) { return f(v); }, m);
}

// ---------------------------------------------------------------------------
// Submap test.

namespace detail {

template <class H, class M1, class M2, class P>
bool submapGo(Shift s, const M1& t1, const M2& t2, P& comp);

template <class ChildTest, class M1, class M2>
bool submapBitmapIndexedGo(ChildTest&& test, Bitmap b1, std::span<const M1> a1, Bitmap b2, std::span<const M2> a2) {
  const Bitmap b = b1 | b2;
  if (b != b2) return false;
  std::size_t i = 0, j = 0;
  for (Bitmap rest = b; rest; rest &= rest - 1) {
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
bool submapGo(Shift s, const M1& t1, const M2& t2, P& comp) {
  if (t1.isEmpty()) return true;
  if (t2.isEmpty()) return false;
  const Kind k1 = t1.kind();
  if (k1 == Kind::Leaf || k1 == Kind::Collision) {
    const Hash h = t1.hash();
    const M2* t = &t2;
    for (;;) {
      switch (t->kind()) {
        case Kind::Empty:
          return false;
        case Kind::Full:
          t = &t->node()->children()[index(h, s)];
          s = nextShift(s);
          break;
        case Kind::BitmapIndexed: {
          const Bitmap b = t->bitmap(), m = mask(h, s);
          if (!(b & m)) return false;
          t = &t->node()->children()[sparseIndex(b, m)];
          s = nextShift(s);
          break;
        }
        case Kind::Leaf: {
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
    return false;
  }
  // Full
  if (k2 == Kind::Full) return submapBitmapIndexedGo(test, fullBitmap, t1.children(), fullBitmap, t2.children());
  return false;
}

}  // namespace detail

template <class ChildTest, class T1, class T2>
bool submapBitmapIndexed(ChildTest&& test, Bitmap b1, const A::Array<T1>& a1, Bitmap b2, const A::Array<T2>& a2) {
  return detail::submapBitmapIndexedGo(std::forward<ChildTest>(test), b1, a1.span(), b2, a2.span());
}

// Every key of m1 is in m2, and comp(value in m1, value in m2) holds.
template <class K, class V1, class V2, class H, class P>
bool isSubmapOfBy(P&& comp, const HashMap<K, V1, H>& m1, const HashMap<K, V2, H>& m2) {
  return detail::submapGo<H>(0, m1, m2, comp);
}
template <class K, class V, class H>
bool isSubmapOf(const HashMap<K, V, H>& m1, const HashMap<K, V, H>& m2) {
  return isSubmapOfBy([](const V& a, const V& b) { return a == b; }, m1, m2);
}

// ---------------------------------------------------------------------------
// Maps and folds.

namespace detail {
// The map of the same shape whose values are value(key, old value), of type W.
template <class W, class K, class V, class H, class Fn>
HashMap<K, W, H> mapShape(Fn& value, const HashMap<K, V, H>& m) {
  using M2 = HashMap<K, W, H>;
  using L2 = Leaf<K, W>;
  struct Go {
    Fn& value;
    M2 operator()(const HashMap<K, V, H>& t) const {
      switch (t.kind()) {
        case Kind::Empty:
          return M2();
        case Kind::Leaf:
          return M2::Leaf(t.hash(), L2{t.leaf().key, value(t.leaf().key, t.leaf().value)});
        case Kind::Collision: {
          const auto ls = t.leaves();
          return M2::build(Kind::Collision, t.hash(), ls.size(), [&](void* p, std::size_t i) {
            ::new (p) L2{ls[i].key, value(ls[i].key, ls[i].value)};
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
  return Go{value}(m);
}
}  // namespace detail

// f(key, value) for every entry, keeping the shape: deferred for deferred
// values (child nodes are built at once).
template <class K, class V, class H, class F>
auto mapWithKey(F&& f, const HashMap<K, V, H>& m) {
  using R = std::invoke_result_t<F&, const K&, const V&>;
  using W = detail::DeferredOf<V, R>;
  auto value = [&f](const K& k, const V& v) -> W {
    if constexpr (detail::isLazy<V>)
      return W::defer([f = f, k, v]() mutable { return f(k, v); });
    else
      return W(f(k, v));
  };
  return detail::mapShape<W>(value, m);
}
template <class K, class V, class H, class F>
auto map(F&& f, const HashMap<K, V, H>& m) {
  return mapWithKey([&f](const K&, const V& v) { return f(v); }, m);
}
// Every value replaced by x itself, whatever the old values were: nothing is
// deferred or wrapped, so with a Lazy x every entry holds x's own cell.
template <class W, class K, class V, class H>
HashMap<K, W, H> mapConst(const W& x, const HashMap<K, V, H>& m) {
  auto value = [&x](const K&, const V&) -> const W& { return x; };
  return detail::mapShape<W>(value, m);
}

// Strict folds, in trie order (the right folds from the last entry back).
template <class K, class V, class H, class F, class Z>
Z foldlWithKeyPrime(F&& f, Z z, const HashMap<K, V, H>& m) {
  auto step = [&](const Leaf<K, V>& l) { z = f(std::move(z), l.key, l.value); };
  detail::forEachLeaf(m, step);
  return z;
}
template <class K, class V, class H, class F, class Z>
Z foldlPrime(F&& f, Z z, const HashMap<K, V, H>& m) {
  auto step = [&](const Leaf<K, V>& l) { z = f(std::move(z), l.value); };
  detail::forEachLeaf(m, step);
  return z;
}
template <class K, class V, class H, class F, class Z>
Z foldrWithKeyPrime(F&& f, Z z, const HashMap<K, V, H>& m) {
  auto step = [&](const Leaf<K, V>& l) { z = f(l.key, l.value, std::move(z)); };
  detail::forEachLeafReverse(m, step);
  return z;
}
template <class K, class V, class H, class F, class Z>
Z foldrPrime(F&& f, Z z, const HashMap<K, V, H>& m) {
  auto step = [&](const Leaf<K, V>& l) { z = f(l.value, std::move(z)); };
  detail::forEachLeafReverse(m, step);
  return z;
}
// C++ is strict: the on-demand folds are the strict ones.
template <class K, class V, class H, class F, class Z>
Z foldlWithKey(F&& f, Z z, const HashMap<K, V, H>& m) {
  return foldlWithKeyPrime(std::forward<F>(f), std::move(z), m);
}
template <class K, class V, class H, class F, class Z>
Z foldl(F&& f, Z z, const HashMap<K, V, H>& m) {
  return foldlPrime(std::forward<F>(f), std::move(z), m);
}
template <class K, class V, class H, class F, class Z>
Z foldrWithKey(F&& f, Z z, const HashMap<K, V, H>& m) {
  return foldrWithKeyPrime(std::forward<F>(f), std::move(z), m);
}
template <class K, class V, class H, class F, class Z>
Z foldr(F&& f, Z z, const HashMap<K, V, H>& m) {
  return foldrPrime(std::forward<F>(f), std::move(z), m);
}

namespace detail {
// Parts combined right-nested, p0 <> (p1 <> (... <> pn-1)), mempty only for
// an empty map.
template <class Mo, class M, class Part>
std::optional<Mo> foldMapGo(const M& t, Part& part) {
  switch (t.kind()) {
    case Kind::Empty:
      return std::nullopt;
    case Kind::Leaf:
      return std::optional<Mo>(part(t.leaf()));
    case Kind::Collision: {
      const auto ls = t.leaves();
      Mo acc = part(ls[ls.size() - 1]);
      for (std::size_t i = ls.size() - 1; i > 0; --i) acc = Kern::Monoid<Mo>::mappend(part(ls[i - 1]), std::move(acc));
      return acc;
    }
    default: {
      const auto cs = t.children();
      std::optional<Mo> acc = foldMapGo<Mo>(cs[cs.size() - 1], part);
      for (std::size_t i = cs.size() - 1; i > 0; --i)
        acc = Kern::Monoid<Mo>::mappend(*foldMapGo<Mo>(cs[i - 1], part), std::move(*acc));
      return acc;
    }
  }
}
}  // namespace detail

template <class K, class V, class H, class F>
auto foldMapWithKey(F&& f, const HashMap<K, V, H>& m) {
  using Mo = std::remove_cvref_t<std::invoke_result_t<F&, const K&, const V&>>;
  auto part = [&f](const Leaf<K, V>& l) { return Mo(f(l.key, l.value)); };
  auto r = detail::foldMapGo<Mo>(m, part);
  return r ? std::move(*r) : Kern::Monoid<Mo>::mempty();
}

template <class K, class V, class H>
std::vector<std::pair<K, V>> toList(const HashMap<K, V, H>& m) {
  std::vector<std::pair<K, V>> out;
  auto step = [&](const Leaf<K, V>& l) { out.emplace_back(l.key, l.value); };
  detail::forEachLeaf(m, step);
  return out;
}
template <class K, class V, class H>
std::vector<K> keys(const HashMap<K, V, H>& m) {
  std::vector<K> out;
  auto step = [&](const Leaf<K, V>& l) { out.push_back(l.key); };
  detail::forEachLeaf(m, step);
  return out;
}
template <class K, class V, class H>
std::vector<V> elems(const HashMap<K, V, H>& m) {
  std::vector<V> out;
  auto step = [&](const Leaf<K, V>& l) { out.push_back(l.value); };
  detail::forEachLeaf(m, step);
  return out;
}

// ---------------------------------------------------------------------------
// Applicative traversals: effects in trie order, the results rebuilt into
// the same shape once every entry has delivered.

namespace detail {

template <class M2, class M, class It>
M2 refill(const M& t, It& it) {
  using L2 = typename M2::LeafT;
  switch (t.kind()) {
    case Kind::Empty:
      return M2();
    case Kind::Leaf:
      return M2::Leaf(t.hash(), L2{t.leaf().key, std::move(*it++)});
    case Kind::Collision: {
      const auto ls = t.leaves();
      return M2::build(Kind::Collision, t.hash(), ls.size(), [&](void* p, std::size_t i) {
        ::new (p) L2{ls[i].key, std::move(*it++)};
      });
    }
    default: {
      const auto cs = t.children();
      return M2::build(t.kind(), t.node()->word, cs.size(),
                       [&](void* p, std::size_t i) { ::new (p) M2(refill<M2>(cs[i], it)); });
    }
  }
}

}  // namespace detail

// f(key, value) in the applicative G (taken from f's result unless named).
template <class G = void, class K, class V, class H, class F>
auto traverseWithKey(F&& f, const HashMap<K, V, H>& m) {
  using R = std::remove_cvref_t<std::invoke_result_t<F&, const K&, const V&>>;
  using G2 = std::conditional_t<std::is_void_v<G>, Kern::TyConOf<R>, G>;
  using W = Kern::TyConArg<R>;
  using M2 = HashMap<K, W, H>;
  using Ap = Kern::Applicative<G2>;
  if (m.isEmpty()) return Ap::pure(M2());
  if (m.kind() == Kind::Leaf) {
    const Hash h = m.hash();
    K k = m.leaf().key;
    return Kern::Functor<G2>::fmap(
        [h, k](W u) {
          return M2::Leaf(h, Leaf<K, W>{k, std::move(u)});
        },
        f(m.leaf().key, m.leaf().value));
  }
  std::vector<const Leaf<K, V>*> entries;
  auto collect = [&](const Leaf<K, V>& l) { entries.push_back(&l); };
  detail::forEachLeaf(m, collect);
  auto acc = Ap::pure(std::vector<W>());
  for (const Leaf<K, V>* l : entries)
    acc = Ap::liftA2(
        [](std::vector<W> v, W b) {
          v.push_back(std::move(b));
          return v;
        },
        std::move(acc), [&]() { return f(l->key, l->value); });
  return Kern::Functor<G2>::fmap(
      [m](std::vector<W> v) {
        auto it = v.begin();
        return detail::refill<M2>(m, it);
      },
      std::move(acc));
}
template <class G = void, class K, class V, class H, class F>
auto traverse(F&& f, const HashMap<K, V, H>& m) {
  return traverseWithKey<G>([&f](const K&, const V& v) { return f(v); }, m);
}

// ---------------------------------------------------------------------------
// Checked builders, for code outside this library that builds nodes: each
// tests the node's own invariants and raises an ErrorCall naming the rule.

namespace checked {
namespace detail {
[[noreturn]] inline void fail(const std::string& what) {
  throw Kern::ErrorCall("Data.HashMap.Internal.checked: " + what);
}
template <class M>
void branchChildren(std::span<const M> cs) {
  for (const auto& c : cs)
    if (c.isEmpty()) fail("a branch holds an Empty child");
}
}  // namespace detail

template <class M>
M BitmapIndexed(Bitmap b, std::span<const M> cs) {
  if (b & ~fullBitmap) detail::fail("bitmap has bits above bit 31");
  if (b == fullBitmap) detail::fail("a full bitmap must be a Full node");
  if (static_cast<std::size_t>(std::popcount(b)) != cs.size()) detail::fail("bitmap and child count differ");
  if (cs.empty()) detail::fail("a BitmapIndexed node needs a child");
  if (cs.size() == 1 && isLeafOrCollision(cs[0]))
    detail::fail("a lone Leaf or Collision child must replace its parent");
  detail::branchChildren(cs);
  return M::BitmapIndexed(b, cs);
}
template <class M>
M BitmapIndexed(Bitmap b, const A::Array<M>& cs) {
  return BitmapIndexed<M>(b, cs.span());
}
template <class M>
M Full(std::span<const M> cs) {
  if (cs.size() != static_cast<std::size_t>(maxChildren)) detail::fail("a Full node needs 32 children");
  detail::branchChildren(cs);
  return M::Full(cs);
}
template <class M>
M Full(const A::Array<M>& cs) {
  return Full<M>(cs.span());
}
template <class M>
M Leaf(typename M::LeafT l) {
  const Hash h = M::hashing::hash(l.key);
  return M::Leaf(h, std::move(l));
}
template <class M>
M Leaf(Hash h, typename M::LeafT l) {
  if (M::hashing::hash(l.key) != h) detail::fail("the hash word is not the key's hash");
  return M::Leaf(h, std::move(l));
}
template <class M>
M Collision(Hash h, std::span<const typename M::LeafT> ls) {
  using H = typename M::hashing;
  if (ls.size() < 2) detail::fail("a Collision node needs two leaves");
  for (std::size_t i = 0; i < ls.size(); ++i) {
    if (H::hash(ls[i].key) != h) detail::fail("a leaf's key does not hash to the bucket's hash word");
    for (std::size_t j = 0; j < i; ++j)
      if (H::equal(ls[j].key, ls[i].key)) detail::fail("a bucket holds a key twice");
  }
  return M::Collision(h, ls);
}
template <class M>
M Collision(Hash h, const A::Array<typename M::LeafT>& ls) {
  return Collision<M>(h, ls.span());
}
}  // namespace checked

}  // namespace Data::HashMap::Internal

// ---------------------------------------------------------------------------
// Interfaces over type constructors.

namespace Data::HashMap::Internal {

// The map with its key type fixed (values vary).
template <class K, class H = DefaultHashing<K>>
struct HashMapF {
  template <class V>
  using apply = HashMap<K, V, H>;
};
// Both arguments varying, with the default hashing unless H is given.
template <class H = void>
struct HashMap2F {
  template <class K, class V>
  using apply = HashMap<K, V, std::conditional_t<std::is_void_v<H>, DefaultHashing<K>, H>>;
};

}  // namespace Data::HashMap::Internal

namespace Kern {

template <class K, class V, class H>
struct TyCon<Data::HashMap::Internal::HashMap<K, V, H>> {
  using type = Data::HashMap::Internal::HashMapF<K, H>;
  using arg = V;
};
template <class K, class V, class H>
struct TyCon2<Data::HashMap::Internal::HashMap<K, V, H>> {
  using type = Data::HashMap::Internal::HashMap2F<
      std::conditional_t<std::is_same_v<H, Data::HashMap::Internal::DefaultHashing<K>>, void, H>>;
  using first = K;
  using second = V;
};

template <class K, class H>
struct Functor<Data::HashMap::Internal::HashMapF<K, H>>
    : FunctorBase<Functor<Data::HashMap::Internal::HashMapF<K, H>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& m) {
    return Data::HashMap::Internal::map(std::forward<Fn>(f), m);
  }
  template <class B, class X>
  static auto mapConst(const B& b, const X& m) {
    return Data::HashMap::Internal::mapConst(b, m);
  }
};

template <class K, class H>
struct Foldable<Data::HashMap::Internal::HashMapF<K, H>>
    : FoldableBase<Foldable<Data::HashMap::Internal::HashMapF<K, H>>> {
  template <class Fn, class Z, class X>
  static Z foldr(Fn&& f, Z z, const X& m) {
    return Data::HashMap::Internal::foldr(std::forward<Fn>(f), std::move(z), m);
  }
  template <class Fn, class Z, class X>
  static Z foldl(Fn&& f, Z z, const X& m) {
    return Data::HashMap::Internal::foldl(std::forward<Fn>(f), std::move(z), m);
  }
  template <class X>
  static std::size_t length(const X& m) {
    return static_cast<std::size_t>(Data::HashMap::Internal::size(m));
  }
  template <class X>
  static bool null(const X& m) {
    return m.isEmpty();
  }
  template <class P, class X>
  static bool any(P&& p, const X& m) {
    using L = typename X::LeafT;
    auto q = [&p](const L& l) { return static_cast<bool>(std::invoke(p, l.value)); };
    return Data::HashMap::Internal::detail::anyLeaf(m, q);
  }
  template <class X>
  static std::vector<typename X::mapped_type> toList(const X& m) {
    return Data::HashMap::Internal::elems(m);
  }
  // Right-nested, as the map's other monoid folds.
  template <class Fn, class X>
  static auto foldMap(Fn&& f, const X& m) {
    return Data::HashMap::Internal::foldMapWithKey([&f](const auto&, const auto& v) { return std::invoke(f, v); }, m);
  }
};

template <class H>
struct Bifoldable<Data::HashMap::Internal::HashMap2F<H>>
    : BifoldableBase<Bifoldable<Data::HashMap::Internal::HashMap2F<H>>> {
  // f k (g v (... z)), entries in trie order.
  template <class Fn, class Gn, class Z, class X>
  static Z bifoldr(Fn&& f, Gn&& g, Z z, const X& m) {
    return Data::HashMap::Internal::foldrWithKey(
        [&](const auto& k, const auto& v, Z acc) { return Z(std::invoke(f, k, std::invoke(g, v, std::move(acc)))); },
        std::move(z), m);
  }
  // g (f (... z ...) k) v.
  template <class Fn, class Gn, class Z, class X>
  static Z bifoldl(Fn&& f, Gn&& g, Z z, const X& m) {
    return Data::HashMap::Internal::foldlWithKey(
        [&](Z acc, const auto& k, const auto& v) { return Z(std::invoke(g, std::invoke(f, std::move(acc), k), v)); },
        std::move(z), m);
  }
  template <class Fn, class Gn, class X>
  static auto bifoldMap(Fn&& f, Gn&& g, const X& m) {
    using Mo = Detail::ResultOf<Fn&, const typename X::key_type&>;
    return Data::HashMap::Internal::foldMapWithKey(
        [&](const auto& k, const auto& v) { return Monoid<Mo>::mappend(Mo(std::invoke(f, k)), Mo(std::invoke(g, v))); },
        m);
  }
};

template <class K, class H>
struct Traversable<Data::HashMap::Internal::HashMapF<K, H>>
    : TraversableBase<Traversable<Data::HashMap::Internal::HashMapF<K, H>>> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, const X& m) {
    return Data::HashMap::Internal::traverse<G>(std::forward<Fn>(f), m);
  }
};

// The monoid of union (the first map's entries win).
template <class K, class V, class H>
struct Monoid<Data::HashMap::Internal::HashMap<K, V, H>> {
  static Data::HashMap::Internal::HashMap<K, V, H> mempty() { return {}; }
  static Data::HashMap::Internal::HashMap<K, V, H> mappend(const Data::HashMap::Internal::HashMap<K, V, H>& a,
                                                           const Data::HashMap::Internal::HashMap<K, V, H>& b) {
    return Data::HashMap::Internal::union_(a, b);
  }
};

}  // namespace Kern

namespace Data::HashMap::Internal {}  // namespace Data::HashMap::Internal

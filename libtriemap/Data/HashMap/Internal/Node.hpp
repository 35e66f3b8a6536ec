// The trie's node layout: kinds, leaf records, nodes and their handle, the
// shapes every operation builds, the walks in trie order and the checked
// builders. Other libraries include this part to build and walk nodes.
//
// Node layout (this library's own: other libraries walk and build nodes
// through the accessors, the cursor, the walks and the builders, see "Node
// contract" in docs/libtriemap.md):
//
//   header         refs (32 bits), kind, spare, count (16 bits), word: 16 bytes
//   kind           Empty = 1, BitmapIndexed = 2, Leaf = 3, Full = 4, Collision = 5
//   BitmapIndexed  bitmap (word), children (popcount(bitmap) child handles, inline)
//   Leaf           hash (word), key and value (inline)
//   Full           children (32 child handles, inline)
//   Collision      hash (word), leaf count (64 bits), leaves (>= 2 Leaf records, inline)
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
#include <initializer_list>
#include <iterator>
#include <new>
#include <stdexcept>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/PtrEq.hpp>
#include <Kern/Ref.hpp>

#include <Data/HashMap/Internal/Array.hpp>
#include <Data/HashMap/Internal/Errors.hpp>
#include <Data/HashMap/Internal/Pool.hpp>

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

[[nodiscard]] constexpr std::int64_t index(Hash h, Shift s) noexcept {
  return static_cast<std::int64_t>((h >> s) & subkeyMask);
}
[[nodiscard]] constexpr Bitmap mask(Hash h, Shift s) noexcept { return Bitmap{1} << index(h, s); }
[[nodiscard]] constexpr std::int64_t sparseIndex(Bitmap b, Bitmap m) noexcept { return std::popcount(b & (m - 1)); }
[[nodiscard]] constexpr Shift nextShift(Shift s) noexcept { return s + bitsPerSubkey; }

// The hashing and equality of keys. The default is the key type's own
// Kern::Hashable hash and ==; a policy with the same two static members may
// take its place (tests plug in weak hashes this way).
template <class K>
struct DefaultHashing {
  [[nodiscard]] static Hash hash(const K& k) { return static_cast<Hash>(Kern::Hashable<K>::hash(k)); }
  [[nodiscard]] static bool equal(const K& a, const K& b) { return a == b; }
};

// A key with a view (Kern::KeyView: std::string_view for std::string) is
// also looked up by it, with the same hash word, so no key is built. A
// policy offers this by naming `key_view` and taking it as the first
// argument of hash and equal.
template <class K>
  requires Kern::HasKeyView<K>
struct DefaultHashing<K> {
  using key_view = typename Kern::KeyView<K>::type;
  [[nodiscard]] static Hash hash(const K& k) { return static_cast<Hash>(Kern::Hashable<K>::hash(k)); }
  [[nodiscard]] static Hash hash(key_view k) { return static_cast<Hash>(Kern::Hashable<key_view>::hash(k)); }
  [[nodiscard]] static bool equal(const K& a, const K& b) { return a == b; }
  [[nodiscard]] static bool equal(key_view a, const K& b) {
    // As K's own ==: the lengths, then one comparison of the characters.
    return a.size() == b.size() && key_view::traits_type::compare(a.data(), b.data(), a.size()) == 0;
  }
};

namespace detail {
// What a lookup member takes for a key: the policy's view when it has one,
// else the key itself.
template <class K, class H>
struct KeyArgOf {
  using type = const K&;
};
template <class K, class H>
  requires requires { typename H::key_view; }
struct KeyArgOf<K, H> {
  using type = typename H::key_view;
};
}  // namespace detail
template <class K, class H>
using KeyArg = typename detail::KeyArgOf<K, H>::type;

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
[[nodiscard]] Leaf<K, V> L(K k, V v) {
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

  [[nodiscard]] static LookupRes Absent() { return LookupRes{}; }
  [[nodiscard]] static LookupRes Present(V v, std::int64_t i) { return LookupRes{Tag::Present, std::move(v), i}; }
  [[nodiscard]] bool isPresent() const noexcept { return tag == Tag::Present; }
};

template <class V>
[[nodiscard]] std::optional<V> lookupResToMaybe(const LookupRes<V>& r) {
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
  [[nodiscard]] bool present() const noexcept { return value != nullptr; }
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

// Two handles to the same object (Kern::PtrEq says what that is per type):
// deferred values the same cell, maps the same node; plain C++ values are
// never the same object as another value.
using Kern::ptrEq;

// ---------------------------------------------------------------------------
// Nodes.

template <class K, class V, class H>
struct Node final {
  using Map = HashMap<K, V, H>;
  using LeafT = Leaf<K, V>;

  // The 16-byte header. The size of the block follows from kind, count and
  // spare, so the allocator needs no record of its own.
  mutable std::uint32_t refs;  // references; pinned at pinnedRefs, never freed
  Kind kind;
  std::uint8_t spare;    // child slots allocated beyond count (branch nodes built in place)
  std::uint16_t count;   // children held inline (1 for a Leaf node; a Collision's is collisionCount)
  std::uint64_t word;    // bitmap (BitmapIndexed, Full) or hash (Leaf, Collision)

  // Kern::Ref's protocol. A count that would pass 2^31 is pinned instead:
  // the node then lives for good rather than being freed while referenced.
  static constexpr std::uint32_t pinnedRefs = 0xFFFFFFFFu;
  [[nodiscard]] std::size_t refCount() const noexcept { return __atomic_load_n(&refs, __ATOMIC_ACQUIRE); }
  void retain() const noexcept {
    if (__atomic_fetch_add(&refs, 1, __ATOMIC_RELAXED) >= 0x80000000u) [[unlikely]]
      __atomic_store_n(&refs, pinnedRefs, __ATOMIC_RELAXED);
  }
  // True when this was the last reference. A sole owner skips the atomic
  // subtraction: nobody else holds a handle that could copy it meanwhile.
  bool releaseRef() const noexcept {
    const std::uint32_t r = __atomic_load_n(&refs, __ATOMIC_ACQUIRE);
    if (r == 1) return true;
    if (r >= 0x80000000u) [[unlikely]] {
      __atomic_store_n(&refs, pinnedRefs, __ATOMIC_RELAXED);
      return false;
    }
    return __atomic_fetch_sub(&refs, 1, __ATOMIC_ACQ_REL) == 1;
  }

  [[nodiscard]] static constexpr std::size_t payloadAlign() noexcept {
    std::size_t a = alignof(Map) > alignof(LeafT) ? alignof(Map) : alignof(LeafT);
    return a < alignof(std::uint64_t) ? alignof(std::uint64_t) : a;
  }
  [[nodiscard]] static constexpr std::size_t offset() noexcept {
    constexpr std::size_t a = payloadAlign();
    return (sizeof(Node) + a - 1) / a * a;
  }
  // A Collision node's leaf count comes first in its payload, so that a
  // bucket is not bounded by the header's 16 bits.
  [[nodiscard]] static constexpr std::size_t collisionPrefix() noexcept {
    constexpr std::size_t a = alignof(LeafT);
    return (sizeof(std::uint64_t) + a - 1) / a * a;
  }
  [[nodiscard]] static constexpr bool overAligned() noexcept { return payloadAlign() > alignof(std::max_align_t); }
  // Nodes up to the pool's largest class come from it, unless their
  // payload needs more than its 8-byte alignment.
  [[nodiscard]] static constexpr bool pooled() noexcept {
    return Pool::enabled && payloadAlign() <= Pool::unitBytes && alignof(Node) <= Pool::unitBytes;
  }
  [[nodiscard]] static constexpr std::size_t bytesFor(Kind k, std::size_t slots) noexcept {
    if (k == Kind::Collision) return offset() + collisionPrefix() + slots * sizeof(LeafT);
    if (k == Kind::Leaf) return offset() + slots * sizeof(LeafT);
    return offset() + slots * sizeof(Map);
  }
  // The pool's size class for a block of that many bytes, 0 for operator new.
  [[nodiscard]] static constexpr std::size_t unitsOf(std::size_t bytes) noexcept {
    return pooled() && Pool::unitsFor(bytes) <= Pool::maxUnits ? Pool::unitsFor(bytes) : 0;
  }

  [[nodiscard]] void* payload() const noexcept {
    return const_cast<char*>(reinterpret_cast<const char*>(this)) + offset();
  }
  [[nodiscard]] std::uint64_t& collisionCount() const noexcept {
    return *std::launder(static_cast<std::uint64_t*>(payload()));
  }
  [[nodiscard]] Map* children() const noexcept { return std::launder(static_cast<Map*>(payload())); }
  [[nodiscard]] LeafT* leaves() const noexcept {
    char* p = static_cast<char*>(payload());
    if (kind == Kind::Collision) p += collisionPrefix();
    return std::launder(reinterpret_cast<LeafT*>(p));
  }
  // Children or leaves held inline.
  [[nodiscard]] std::size_t arity() const noexcept {
    return kind == Kind::Collision ? static_cast<std::size_t>(collisionCount()) : count;
  }

  [[nodiscard]] bool holdsLeaves() const noexcept { return kind == Kind::Leaf || kind == Kind::Collision; }

  // Levels of a valid trie: one per 5-bit subkey of the hash word, then a
  // Collision node.
  static constexpr unsigned maxDirectDepth = 15;

  // A node of n payload slots, slot i built by init(void* slot, i), with
  // room for cap >= n; a failure while building frees what was built.
  template <class Init>
  [[nodiscard]] static Node* make(Kind k, std::uint64_t w, std::size_t n, Init&& init, std::size_t cap) {
    const bool coll = k == Kind::Collision;
    // A branch's (and a Leaf's) count is 16 bits: past it no valid trie goes.
    if (!coll && cap > 0xFFFFu) throw std::length_error("Data.HashMap.Internal: a node of more than 65535 children");
    const bool lv = k == Kind::Leaf || coll;
    const std::size_t bytes = bytesFor(k, cap);
    const std::size_t units = unitsOf(bytes);
    void* mem;
    if (units != 0)
      mem = Pool::allocate(units);
    else
      mem = overAligned() ? ::operator new(bytes, std::align_val_t(payloadAlign())) : ::operator new(bytes);
    // A Full node's word is always the full bitmap.
    Node* p = ::new (mem) Node(k, k == Kind::Full ? fullBitmap : w);
    p->spare = static_cast<std::uint8_t>(coll ? 0 : cap);
    if (coll) ::new (p->payload()) std::uint64_t(0);
    char* base = lv ? reinterpret_cast<char*>(p->leaves()) : static_cast<char*>(p->payload());
    const std::size_t step = lv ? sizeof(LeafT) : sizeof(Map);
    try {
      for (std::size_t i = 0; i < n; ++i) {
        init(static_cast<void*>(base + i * step), i);
        p->setArity(i + 1);
      }
    } catch (...) {
      destroy(p);
      throw;
    }
    return p;
  }
  template <class Init>
  [[nodiscard]] static Node* make(Kind k, std::uint64_t w, std::size_t n, Init&& init) {
    return make(k, w, n, std::forward<Init>(init), n);
  }

  // The slots built so far: for a branch or a Leaf, a slot moves from spare
  // to count, so the block's size stays what it was allocated with.
  void setArity(std::size_t n) noexcept {
    if (kind == Kind::Collision) {
      collisionCount() = n;
      return;
    }
    spare = static_cast<std::uint8_t>(spare - (n - count));
    count = static_cast<std::uint16_t>(n);
  }

  static void destroy(Node* p) noexcept {
    if constexpr (pooled())
      if (destroyAt(p, 0) >= Pool::settleBytes) Pool::settle();
    if constexpr (!pooled()) (void)destroyAt(p, 0);
  }

  // Children held only here are freed at once rather than queued, down to
  // the depth a valid trie can have; deeper ones (only hand-built shapes
  // reach there) and what leaves hold go through the queue as usual, so
  // nothing recurses without bound. Returns the bytes freed.
  static std::size_t destroyAt(Node* p, unsigned depth) noexcept {
    const std::size_t n = p->arity();
    std::size_t freed = 0;
    if (p->holdsLeaves()) {
      LeafT* l = p->leaves();
      for (std::size_t i = n; i > 0; --i) l[i - 1].~LeafT();
    } else {
      Map* c = p->children();
      // The children are visited next: fetch them all at once rather than
      // waiting for each in turn.
      for (std::size_t i = 0; i < n; ++i) __builtin_prefetch(c[i].n_.get(), 1);
      for (std::size_t i = n; i > 0; --i) {
        auto& r = c[i - 1].n_;
        const Node* q = r.get();
        if (q && depth < maxDirectDepth && q->refCount() == 1)
          freed += destroyAt(const_cast<Node*>(r.release()), depth + 1);
        c[i - 1].~Map();
      }
    }
    const std::size_t bytes = bytesFor(p->kind, p->kind == Kind::Collision ? n : n + p->spare);
    const std::size_t units = unitsOf(bytes);
    p->~Node();
    if (units != 0)
      Pool::release(static_cast<void*>(p), units);
    else if (overAligned())
      ::operator delete(static_cast<void*>(p), std::align_val_t(payloadAlign()));
    else
      ::operator delete(static_cast<void*>(p));
    return freed + bytes;
  }

 private:
  Node(Kind k, std::uint64_t w) noexcept : refs(1), kind(k), spare(0), count(0), word(w) {}
};
static_assert(sizeof(Node<int, int, DefaultHashing<int>>) == 16);

namespace detail {
template <class M>
class LeafIterator;
// The list constructor behind HashMap's initializer-list constructor
// (Insert.hpp defines it: fromList).
template <class M, class R>
M buildFromList(R&& pairs);
}  // namespace detail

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
  // Iteration visits the leaf records (key, value) in trie order, the order
  // of the folds and of toList.
  using value_type = LeafT;
  using const_iterator = detail::LeafIterator<HashMap>;
  using iterator = const_iterator;

  HashMap() noexcept = default;
  explicit HashMap(NodeRef n) noexcept : n_(std::move(n)) {}
  // The map of the pairs, as fromList builds it: a later pair wins.
  HashMap(std::initializer_list<std::pair<K, V>> pairs) : HashMap(detail::buildFromList<HashMap>(pairs)) {}

  [[nodiscard]] const_iterator begin() const;
  [[nodiscard]] const_iterator end() const noexcept;

  [[nodiscard]] Kind kind() const noexcept { return n_ ? n_->kind : Kind::Empty; }
  [[nodiscard]] const NodeT* node() const noexcept { return n_.get(); }
  [[nodiscard]] const NodeRef& nodeRef() const noexcept { return n_; }

  // Fields, valid for the kinds named.
  [[nodiscard]] Bitmap bitmap() const noexcept { return n_->word; }             // BitmapIndexed, Full (fullBitmap)
  [[nodiscard]] Hash hash() const noexcept { return n_->word; }                 // Leaf, Collision
  [[nodiscard]] const LeafT& leaf() const noexcept { return n_->leaves()[0]; }  // Leaf
  [[nodiscard]] std::span<const HashMap> children() const noexcept {            // BitmapIndexed, Full
    return {n_->children(), n_->count};
  }
  [[nodiscard]] std::span<const LeafT> leaves() const noexcept {  // Collision
    return {n_->leaves(), n_->arity()};
  }
  [[nodiscard]] std::size_t arity() const noexcept { return n_ ? n_->arity() : 0; }

  [[nodiscard]] bool isEmpty() const noexcept { return !n_; }

  // Member access, as standard containers have it. Lookups take a view of
  // a string key (KeyArg) and build no key; find points at the stored value
  // (null when absent), so nothing is copied and nothing dangles while the
  // map lives. size walks the trie, as the free size does. insert stores the
  // value as given (the lazy face's insert); insert and erase return the
  // new version and leave this one as it was.
  using key_arg = KeyArg<K, H>;
  [[nodiscard]] std::size_t size() const noexcept;
  [[nodiscard]] bool empty() const noexcept { return !n_; }
  [[nodiscard]] const V* find(key_arg k) const;
  [[nodiscard]] bool contains(key_arg k) const { return find(k) != nullptr; }
  // The error of (!) on an absent key.
  [[nodiscard]] const V& at(key_arg k) const;
  [[nodiscard]] HashMap insert(K k, V v) const;
  [[nodiscard]] HashMap erase(const K& k) const;

  // The constructors, taking the fields in declaration order. They check
  // nothing; see the checked builders below for code outside this library.
  [[nodiscard]] static HashMap Empty() noexcept { return HashMap(); }
  [[nodiscard]] static HashMap BitmapIndexed(Bitmap b, std::span<const HashMap> cs) {
    return build(Kind::BitmapIndexed, b, cs.size(), [&](void* p, std::size_t i) { ::new (p) HashMap(cs[i]); });
  }
  [[nodiscard]] static HashMap BitmapIndexed(Bitmap b, const A::Array<HashMap>& cs) {
    return BitmapIndexed(b, cs.span());
  }
  [[nodiscard]] static HashMap Leaf(Hash h, LeafT l) {
    return build(Kind::Leaf, h, 1, [&](void* p, std::size_t) { ::new (p) LeafT(std::move(l)); });
  }
  [[nodiscard]] static HashMap Full(std::span<const HashMap> cs) {
    return build(Kind::Full, fullBitmap, cs.size(), [&](void* p, std::size_t i) { ::new (p) HashMap(cs[i]); });
  }
  [[nodiscard]] static HashMap Full(const A::Array<HashMap>& cs) { return Full(cs.span()); }
  [[nodiscard]] static HashMap Collision(Hash h, std::span<const LeafT> ls) {
    return build(Kind::Collision, h, ls.size(), [&](void* p, std::size_t i) { ::new (p) LeafT(ls[i]); });
  }
  [[nodiscard]] static HashMap Collision(Hash h, const A::Array<LeafT>& ls) { return Collision(h, ls.span()); }

  // A node of n slots filled by init(void* slot, i) in place: no
  // intermediate array.
  template <class Init>
  [[nodiscard]] static HashMap build(Kind k, std::uint64_t w, std::size_t n, Init&& init) {
    return HashMap(NodeRef(NodeT::make(k, w, n, std::forward<Init>(init), n), Kern::adoptRef));
  }
  // The same with room for cap >= n children (bulk construction).
  template <class Init>
  [[nodiscard]] static HashMap buildWithRoom(Kind k, std::uint64_t w, std::size_t n, std::size_t cap, Init&& init) {
    return HashMap(NodeRef(NodeT::make(k, w, n, std::forward<Init>(init), cap), Kern::adoptRef));
  }

  // The node's array as an Array record (a copy of the handles).
  [[nodiscard]] A::Array<HashMap> childArray() const {
    auto cs = children();
    return A::fromList<HashMap>(static_cast<std::int64_t>(cs.size()), cs);
  }
  [[nodiscard]] A::Array<LeafT> leafArray() const {
    auto ls = leaves();
    return A::fromList<LeafT>(static_cast<std::int64_t>(ls.size()), ls);
  }

 private:
  friend NodeT;
  friend void swapHandles(HashMap& a, HashMap& b) noexcept { a.n_.swap(b.n_); }
  NodeRef n_;
};

// ---------------------------------------------------------------------------
// Walking the leaf level in trie order.

namespace detail {

// A walk reads every child's header next: fetch them all at once.
template <class M>
void prefetchNodes(std::span<const M> cs) noexcept {
  for (const M& c : cs) __builtin_prefetch(c.node(), 0);
}

// The Leaf and Collision nodes of a map in trie order, one at a time, so a
// walk that stops early never visits the rest. The path is an explicit
// stack held inline for the depths a valid trie has (13 branch levels over
// a 64-bit hash word); only a deeper hand-built shape spills to the heap.
template <class M>
class NodeCursor {
 public:
  NodeCursor() noexcept = default;
  explicit NodeCursor(const M& m) noexcept {
    if (!m.isEmpty()) pending_ = &m;
  }

  // The next Leaf or Collision node, or null at the end.
  const M* next() {
    for (;;) {
      if (pending_) {
        const M* t = pending_;
        pending_ = nullptr;
        const Kind k = t->kind();
        if (k == Kind::Leaf || k == Kind::Collision) return t;
        if (k != Kind::Empty) push(t->children());
        continue;
      }
      if (depth_ == 0) return nullptr;
      Frame& top = frame(depth_ - 1);
      if (top.next == top.last) {
        pop();
        continue;
      }
      pending_ = top.next++;
    }
  }

 private:
  struct Frame {
    const M* next;
    const M* last;
  };
  static constexpr std::size_t inlineDepth = 16;

  [[nodiscard]] Frame& frame(std::size_t i) noexcept { return i < inlineDepth ? inline_[i] : deep_[i - inlineDepth]; }
  void push(std::span<const M> cs) {
    prefetchNodes(cs);
    const Frame f{cs.data(), cs.data() + cs.size()};
    if (depth_ < inlineDepth)
      inline_[depth_] = f;
    else
      deep_.push_back(f);
    ++depth_;
  }
  void pop() noexcept {
    --depth_;
    if (depth_ >= inlineDepth) deep_.pop_back();
  }

  const M* pending_ = nullptr;
  std::size_t depth_ = 0;
  Frame inline_[inlineDepth]{};
  std::vector<Frame> deep_;
};

// A forward iterator over the leaf records of a map in trie order: *it is
// the stored Leaf{key, value}, so `for (const auto& [k, v] : m)` works.
template <class M>
class LeafIterator {
 public:
  using value_type = typename M::LeafT;
  using reference = const value_type&;
  using pointer = const value_type*;
  using difference_type = std::ptrdiff_t;
  using iterator_category = std::forward_iterator_tag;
  using iterator_concept = std::forward_iterator_tag;

  LeafIterator() noexcept = default;
  explicit LeafIterator(const M& m) : cursor_(m) { nextNode(); }

  reference operator*() const noexcept { return *leaf_; }
  pointer operator->() const noexcept { return leaf_; }
  LeafIterator& operator++() {
    if (++leaf_ == last_) nextNode();
    return *this;
  }
  LeafIterator operator++(int) {
    LeafIterator old = *this;
    ++*this;
    return old;
  }
  // Two iterators of one map are equal at the same record; every end is
  // the null record.
  friend bool operator==(const LeafIterator& a, const LeafIterator& b) noexcept { return a.leaf_ == b.leaf_; }

 private:
  void nextNode() {
    if (const M* t = cursor_.next()) {
      leaf_ = t->node()->leaves();
      last_ = leaf_ + t->arity();
    } else {
      leaf_ = last_ = nullptr;
    }
  }

  NodeCursor<M> cursor_;
  pointer leaf_ = nullptr;
  pointer last_ = nullptr;
};

}  // namespace detail

template <class K, class V, class H>
typename HashMap<K, V, H>::const_iterator HashMap<K, V, H>::begin() const {
  return const_iterator(*this);
}
template <class K, class V, class H>
typename HashMap<K, V, H>::const_iterator HashMap<K, V, H>::end() const noexcept {
  return const_iterator();
}

}  // namespace Data::HashMap::Internal

// Two maps are identical when they name the same node (both Empty included).
template <class K, class V, class H>
struct Kern::PtrEq<Data::HashMap::Internal::HashMap<K, V, H>> {
  [[nodiscard]] static bool same(const Data::HashMap::Internal::HashMap<K, V, H>& a,
                                 const Data::HashMap::Internal::HashMap<K, V, H>& b) noexcept {
    return a.node() == b.node();
  }
};

namespace Data::HashMap::Internal {

// ---------------------------------------------------------------------------
// Hashing and the characteristic shapes.

template <class H, class K>
[[nodiscard]] Hash hash(const K& k) {
  return H::hash(k);
}
template <class K>
[[nodiscard]] Hash hash(const K& k) {
  return DefaultHashing<K>::hash(k);
}

template <class K, class V, class H>
[[nodiscard]] bool isLeafOrCollision(const HashMap<K, V, H>& t) noexcept {
  const Kind k = t.kind();
  return k == Kind::Leaf || k == Kind::Collision;
}

template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> bitmapIndexedOrFull(Bitmap b, std::span<const HashMap<K, V, H>> cs) {
  using M = HashMap<K, V, H>;
  return b == fullBitmap ? M::Full(cs) : M::BitmapIndexed(b, cs);
}
template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> bitmapIndexedOrFull(Bitmap b, const A::Array<HashMap<K, V, H>>& cs) {
  return bitmapIndexedOrFull<K, V, H>(b, cs.span());
}

// The subtree holding the new leaf (h1, k1, x) and the existing Leaf or
// Collision node t2 (hash h2 != h1), from shift s.
template <class K, class V, class H>
[[nodiscard]] HashMap<K, V, H> two(Shift s, Hash h1, K k1, V x, Hash h2, HashMap<K, V, H> t2) {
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
[[nodiscard]] HashMap<K, V, H> collision(Hash h, Leaf<K, V> l1, Leaf<K, V> l2) {
  using M = HashMap<K, V, H>;
  return M::build(Kind::Collision, h, 2,
                  [&](void* p, std::size_t i) { ::new (p) Leaf<K, V>(i == 0 ? std::move(l1) : std::move(l2)); });
}

template <class K, class V, class H = DefaultHashing<K>>
[[nodiscard]] HashMap<K, V, H> singleton(K k, V v) {
  const Hash h = H::hash(k);
  Kern::whnf(k);
  return HashMap<K, V, H>::Leaf(h, Leaf<K, V>{std::move(k), std::move(v)});
}

template <class K, class V, class H = DefaultHashing<K>>
[[nodiscard]] HashMap<K, V, H> empty() noexcept {
  return HashMap<K, V, H>();
}

template <class K, class V, class H>
[[nodiscard]] bool null(const HashMap<K, V, H>& m) noexcept {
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
[[nodiscard]] std::int64_t size(const HashMap<K, V, H>& m) noexcept {
  std::int64_t acc = 0;
  detail::sizeGo(m, acc);
  return acc;
}
template <class K, class V, class H>
std::size_t HashMap<K, V, H>::size() const noexcept {
  return static_cast<std::size_t>(Internal::size(*this));
}

// Position of the first leaf whose key equals k (k first), or none.
template <class H = void, class K, class V>
[[nodiscard]] std::optional<std::int64_t> indexOf(const K& k, std::span<const Leaf<K, V>> ls) {
  using Hp = std::conditional_t<std::is_void_v<H>, DefaultHashing<K>, H>;
  for (std::size_t i = 0; i < ls.size(); ++i)
    if (Hp::equal(k, ls[i].key)) return static_cast<std::int64_t>(i);
  return std::nullopt;
}

// Every leaf of ls1 has an equal key in ls2 whose first such leaf's value
// satisfies p(value1, value2).
template <class H = void, class P, class K, class V1, class V2>
[[nodiscard]] bool subsetArray(P&& p, std::span<const Leaf<K, V1>> ls1, std::span<const Leaf<K, V2>> ls2) {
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
// Node edits used on the update paths (one allocation each).

namespace detail {

// A copied branch takes a reference to each sibling: fetch their counts all
// at once rather than waiting for each atomic increment's miss in turn.
template <class M>
void prefetchCounts(std::span<const M> cs) noexcept {
  for (const M& c : cs) __builtin_prefetch(c.node(), 1);
}

template <class M>
M withChild(const M& t, std::size_t i, M c) {
  const auto cs = t.children();
  prefetchCounts(cs);
  return M::build(t.kind(), t.node()->word, cs.size(),
                  [&](void* p, std::size_t j) { ::new (p) M(j == i ? std::move(c) : cs[j]); });
}
template <class M>
M insertChild(Bitmap b, std::span<const M> cs, std::size_t i, M c) {
  const Kind k = b == fullBitmap ? Kind::Full : Kind::BitmapIndexed;
  prefetchCounts(cs);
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
  prefetchCounts(cs);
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

// The hashing policy a defaulted parameter stands for.
namespace detail {
template <class H, class K>
using HashingOr = std::conditional_t<std::is_void_v<H>, DefaultHashing<K>, H>;
}  // namespace detail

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
    default: {
      const auto cs = t.children();
      prefetchNodes(cs);
      for (const auto& c : cs) forEachLeaf(c, f);
    }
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
      prefetchNodes(cs);
      for (std::size_t i = cs.size(); i > 0; --i) forEachLeafReverse(cs[i - 1], f);
    }
  }
}
// Stops at the first leaf for which p is true.
template <class M, class P>
[[nodiscard]] bool anyLeaf(const M& t, P& p) {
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
// Shape rebuilding.

namespace detail {

// Rebuilds a branch from its children's results, dropping empty ones and
// collapsing a lone leaf-level child.
template <class M2, class M, class Fn>
[[nodiscard]] M2 rebuildBranch(const M& t, Fn&& child) {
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
[[nodiscard]] M2 rebuildCollision(Hash h, std::vector<LeafT2>& kept) {
  if (kept.empty()) return M2();
  if (kept.size() == 1) return M2::Leaf(h, std::move(kept[0]));
  return M2::Collision(h, std::span<const LeafT2>(kept));
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Checked builders, for code outside this library that builds nodes: each
// tests the node's own invariants and raises an ErrorCall naming the rule.

namespace checked {
namespace detail {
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

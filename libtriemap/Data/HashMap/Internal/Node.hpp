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
//   BitmapIndexed  bitmap (word), record mask (64 bits), the children that are
//                  nodes as node references in child order, spare node slots,
//                  then the Leaf children as records {hash, key, value} in
//                  child order
//   Full           the same, bitmap 32 ones
//   Leaf           hash (word), key and value (inline)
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
#include <memory>
#include <cstring>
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

// A leaf record held inline in a branch node: the hash word, then the leaf.
template <class K, class V>
struct Record {
  Hash hash;
  Leaf<K, V> leaf;
};

template <class K, class V, class H>
struct Node final {
  using Map = HashMap<K, V, H>;
  using LeafT = Leaf<K, V>;
  using RecT = Record<K, V>;
  using NodeRef = Kern::Ref<const Node>;

  // The 16-byte header. The size of the block follows from kind, count,
  // spare and (for a branch) its record mask, so the allocator needs no
  // record of its own.
  mutable std::uint32_t refs;  // references; pinned at pinnedRefs, never freed
  Kind kind;
  std::uint8_t spare;    // child node slots allocated beyond count (branch nodes built in place)
  std::uint16_t count;   // children held (1 for a Leaf node; a Collision's is collisionCount)
  std::uint64_t word;    // bitmap (BitmapIndexed, Full) or hash (Leaf, Collision)

  // Kern::Ref's protocol. A count that would pass 2^31 is pinned instead:
  // the node then lives for good rather than being freed while referenced.
  static constexpr std::uint32_t pinnedRefs = 0xFFFFFFFFu;
  [[nodiscard]] std::size_t refCount() const noexcept { return __atomic_load_n(&refs, __ATOMIC_ACQUIRE); }
  // While the process has one thread (Kern::soleThread) the count is
  // changed by a plain load and store: a path copy takes a reference to
  // every sibling node, and a locked increment each was most of its time.
  // Loops over many counts read the flag once and pass it (`sole`).
  [[gnu::always_inline]] void retain(bool sole) const noexcept {
    if (sole) {
      const std::uint32_t r = __atomic_load_n(&refs, __ATOMIC_RELAXED);
      __atomic_store_n(&refs, r >= 0x80000000u ? pinnedRefs : r + 1, __ATOMIC_RELAXED);
      return;
    }
    if (__atomic_fetch_add(&refs, 1, __ATOMIC_RELAXED) >= 0x80000000u) [[unlikely]]
      __atomic_store_n(&refs, pinnedRefs, __ATOMIC_RELAXED);
  }
  void retain() const noexcept { retain(Kern::soleThread()); }
  // True when this was the last reference. A sole owner skips the atomic
  // subtraction: nobody else holds a handle that could copy it meanwhile.
  [[gnu::always_inline]] bool releaseRef(bool sole) const noexcept {
    const std::uint32_t r = __atomic_load_n(&refs, __ATOMIC_ACQUIRE);
    if (r == 1) return true;
    if (r >= 0x80000000u) [[unlikely]] {
      __atomic_store_n(&refs, pinnedRefs, __ATOMIC_RELAXED);
      return false;
    }
    if (sole) {
      __atomic_store_n(&refs, r - 1, __ATOMIC_RELAXED);
      return false;
    }
    return __atomic_fetch_sub(&refs, 1, __ATOMIC_ACQ_REL) == 1;
  }
  bool releaseRef() const noexcept { return releaseRef(Kern::soleThread()); }

  template <class A, class B>
  static constexpr std::size_t maxAlign() noexcept {
    return alignof(A) > alignof(B) ? alignof(A) : alignof(B);
  }
  [[nodiscard]] static constexpr std::size_t payloadAlign() noexcept {
    constexpr std::size_t a = maxAlign<NodeRef, LeafT>(), b = maxAlign<RecT, std::uint64_t>();
    return a > b ? a : b;
  }
  [[nodiscard]] static constexpr std::size_t roundUp(std::size_t n, std::size_t a) noexcept {
    return (n + a - 1) / a * a;
  }
  [[nodiscard]] static constexpr std::size_t offset() noexcept { return roundUp(sizeof(Node), payloadAlign()); }
  // A Collision node's leaf count comes first in its payload, so that a
  // bucket is not bounded by the header's 16 bits.
  [[nodiscard]] static constexpr std::size_t collisionPrefix() noexcept {
    return roundUp(sizeof(std::uint64_t), alignof(LeafT));
  }
  // A branch's payload: its record mask (bit i: child i, of the first 64,
  // is a record held here), the child nodes in child order, the spare node
  // slots, then the records in child order. The descent reads node slots
  // at every level and a record only at its end, so the slots come first,
  // next to the header, and their place needs no count of the records.
  [[nodiscard]] static constexpr std::size_t branchPrefix() noexcept {
    return roundUp(sizeof(std::uint64_t), alignof(NodeRef));
  }
  // Where a branch's records start, after that many node slots.
  [[nodiscard]] static constexpr std::size_t recordsAt(std::size_t nodeSlots) noexcept {
    return roundUp(branchPrefix() + nodeSlots * sizeof(NodeRef), alignof(RecT));
  }
  [[nodiscard]] static constexpr bool overAligned() noexcept { return payloadAlign() > alignof(std::max_align_t); }
  // Nodes up to the pool's largest class come from it, unless their
  // payload needs more than its 8-byte alignment.
  [[nodiscard]] static constexpr bool pooled() noexcept {
    return Pool::enabled && payloadAlign() <= Pool::unitBytes && alignof(Node) <= Pool::unitBytes;
  }
  [[nodiscard]] static constexpr bool isBranch(Kind k) noexcept {
    return k == Kind::BitmapIndexed || k == Kind::Full;
  }
  [[nodiscard]] static constexpr std::size_t bytesFor(Kind k, std::size_t slots) noexcept {
    if (k == Kind::Collision) return offset() + collisionPrefix() + slots * sizeof(LeafT);
    return offset() + slots * sizeof(LeafT);  // Leaf
  }
  [[nodiscard]] static constexpr std::size_t branchBytes(std::size_t records, std::size_t nodeSlots) noexcept {
    return offset() + recordsAt(nodeSlots) + records * sizeof(RecT);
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
  [[nodiscard]] LeafT* leaves() const noexcept {
    char* p = static_cast<char*>(payload());
    if (kind == Kind::Collision) p += collisionPrefix();
    return std::launder(reinterpret_cast<LeafT*>(p));
  }

  // Branch slots.
  [[nodiscard]] std::uint64_t& recordMask() const noexcept {
    return *std::launder(static_cast<std::uint64_t*>(payload()));
  }
  [[nodiscard]] std::size_t recordCount() const noexcept {
    return static_cast<std::size_t>(std::popcount(recordMask()));
  }
  [[nodiscard]] NodeRef* nodes() const noexcept {
    return std::launder(reinterpret_cast<NodeRef*>(static_cast<char*>(payload()) + branchPrefix()));
  }
  // Behind count - records node slots and spare ones: count and spare are
  // set before a branch is filled.
  [[nodiscard]] RecT* records() const noexcept {
    char* p = static_cast<char*>(payload()) + recordsAt(count - recordCount() + spare);
    return std::launder(reinterpret_cast<RecT*>(p));
  }
  [[nodiscard]] static constexpr std::uint64_t below(std::size_t i) noexcept {
    return i >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << i) - 1;
  }
  [[nodiscard]] bool isRecord(std::size_t i) const noexcept { return i < 64 && (recordMask() >> i) & 1; }
  // Child i's place among the records, or among the nodes.
  [[nodiscard]] std::size_t recordIndex(std::size_t i) const noexcept {
    return static_cast<std::size_t>(std::popcount(recordMask() & below(i)));
  }
  [[nodiscard]] std::size_t nodeIndex(std::size_t i) const noexcept { return i - recordIndex(i); }
  [[nodiscard]] const RecT& record(std::size_t i) const noexcept { return records()[recordIndex(i)]; }
  [[nodiscard]] NodeRef& nodeAt(std::size_t i) const noexcept { return nodes()[nodeIndex(i)]; }

  // Children or leaves held.
  [[nodiscard]] std::size_t arity() const noexcept {
    return kind == Kind::Collision ? static_cast<std::size_t>(collisionCount()) : count;
  }

  [[nodiscard]] bool holdsLeaves() const noexcept { return kind == Kind::Leaf || kind == Kind::Collision; }

  // Levels of a valid trie: one per 5-bit subkey of the hash word, then a
  // Collision node.
  static constexpr unsigned maxDirectDepth = 15;

  [[nodiscard]] static void* allocate(std::size_t bytes) {
    const std::size_t units = unitsOf(bytes);
    if (units != 0) return Pool::allocate(units);
    return overAligned() ? ::operator new(bytes, std::align_val_t(payloadAlign())) : ::operator new(bytes);
  }
  static void deallocate(void* p, std::size_t bytes) noexcept {
    const std::size_t units = unitsOf(bytes);
    if (units != 0)
      Pool::release(p, units);
    else if (overAligned())
      ::operator delete(p, std::align_val_t(payloadAlign()));
    else
      ::operator delete(p);
  }

  // A Leaf or Collision node of n leaves, leaf i built by init(void* slot,
  // i); a failure while building frees what was built.
  template <class Init>
  [[nodiscard]] static Node* make(Kind k, std::uint64_t w, std::size_t n, Init&& init) {
    const bool coll = k == Kind::Collision;
    Node* p = ::new (allocate(bytesFor(k, n))) Node(k, w);
    if (coll)
      ::new (p->payload()) std::uint64_t(0);
    else
      p->spare = static_cast<std::uint8_t>(n);
    char* base = reinterpret_cast<char*>(p->leaves());
    std::size_t i = 0;
    try {
      for (; i < n; ++i) {
        init(static_cast<void*>(base + i * sizeof(LeafT)), i);
        p->setArity(i + 1);
      }
    } catch (...) {
      // The block goes back with the size it was allocated with: a
      // bucket's would otherwise follow from the leaves built so far.
      for (; i > 0; --i) reinterpret_cast<LeafT*>(base + (i - 1) * sizeof(LeafT))->~LeafT();
      p->~Node();
      deallocate(static_cast<void*>(p), bytesFor(k, n));
      throw;
    }
    return p;
  }

  // A branch of the n children hs (handles, moved from) with room for
  // `room` more child nodes. With `inlineLeaves`, each Leaf child among the
  // first 32 becomes a record held here; otherwise every child is a node of
  // its own (a record is copied into a Leaf node), as bulk construction
  // writes them in place.
  [[nodiscard]] static Node* makeBranch(Kind k, std::uint64_t w, Map* hs, std::size_t n, std::size_t room,
                                        bool inlineLeaves);

  // A branch of `bytes` bytes for n children and `room` spare node slots,
  // with that record mask and nothing in it yet; and its release when
  // filling it failed after ri records and ni nodes.
  [[nodiscard]] static Node* newBranch(Kind k, std::uint64_t w, std::uint64_t mask, std::size_t bytes, std::size_t n,
                                       std::size_t room = 0) {
    Node* p = ::new (allocate(bytes)) Node(k, w);
    ::new (p->payload()) std::uint64_t(mask);
    p->count = static_cast<std::uint16_t>(n);
    p->spare = static_cast<std::uint8_t>(room);
    return p;
  }
  static void abandonBranch(Node* p, std::size_t ri, std::size_t ni, std::size_t bytes) noexcept {
    RecT* rs = p->records();
    NodeRef* ns = p->nodes();
    for (std::size_t i = ni; i > 0; --i) ns[i - 1].~NodeRef();
    for (std::size_t i = ri; i > 0; --i) rs[i - 1].~RecT();
    p->~Node();
    deallocate(static_cast<void*>(p), bytes);
  }

  // The slots built so far: for a Leaf, a slot moves from spare to count,
  // so the block's size stays what it was allocated with.
  void setArity(std::size_t n) noexcept {
    if (kind == Kind::Collision) {
      collisionCount() = n;
      return;
    }
    spare = static_cast<std::uint8_t>(spare - (n - count));
    count = static_cast<std::uint16_t>(n);
  }

  static void destroy(Node* p) noexcept {
    if constexpr (pooled()) {
      Pool::beginDrop();
      Pool::endDrop(destroyAt(p, 0));
    } else {
      (void)destroyAt(p, 0);
    }
  }

  [[nodiscard]] std::size_t blockBytes() const noexcept {
    if (isBranch(kind)) {
      const std::size_t r = recordCount();
      return branchBytes(r, count - r + spare);
    }
    return bytesFor(kind, kind == Kind::Collision ? arity() : count + spare);
  }

  // Children held only here are freed at once rather than queued, down to
  // the depth a valid trie can have; deeper ones (only hand-built shapes
  // reach there) and what leaves hold go through the queue as usual, so
  // nothing recurses without bound. Returns the bytes freed.
  static std::size_t destroyAt(Node* p, unsigned depth) noexcept {
    const std::size_t n = p->arity();
    const std::size_t bytes = p->blockBytes();
    std::size_t freed = 0;
    if (p->holdsLeaves()) {
      LeafT* l = p->leaves();
      for (std::size_t i = n; i > 0; --i) l[i - 1].~LeafT();
    } else {
      const std::size_t r = p->recordCount();
      NodeRef* c = p->nodes();
      const std::size_t m = n - r;
      // The children are visited next: fetch them all at once rather than
      // waiting for each in turn behind a locked subtraction (plain ones,
      // with one thread, overlap by themselves).
      bool sole = Kern::soleThread();
      if (!sole)
        for (std::size_t i = 0; i < m; ++i) __builtin_prefetch(c[i].get(), 1);
      // One look at each child's count: the last reference frees it here
      // (the slots go with this block, so they are not cleared). Freeing a
      // child runs its values' destructors, which may start a thread: the
      // flag is read again after each.
      for (std::size_t i = m; i > 0; --i)
        if (const Node* q = c[i - 1].get(); q && q->releaseRef(sole)) {
          if (depth < maxDirectDepth)
            freed += destroyAt(const_cast<Node*>(q), depth + 1);
          else
            Kern::detail::reap(const_cast<Node*>(q), &Kern::detail::destroyNode<Node>);
          sole = Kern::soleThread();
        }
      RecT* rs = p->records();
      for (std::size_t i = r; i > 0; --i) rs[i - 1].~RecT();
    }
    p->~Node();
    deallocate(static_cast<void*>(p), bytes);
    return freed + bytes;
  }

 private:
  friend Map;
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

namespace detail {
template <class M>
class Children;
template <class M>
class NodeCursor;
}  // namespace detail

// The map: a handle to its root node, the null handle being Empty. A handle
// may also name a leaf record held inside a branch (a child position that
// is a Leaf), holding a reference to that branch: such a handle reads as a
// Leaf in every respect.
template <class K, class V, class H>
class HashMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using hashing = H;
  using NodeT = Node<K, V, H>;
  using LeafT = Internal::Leaf<K, V>;
  using RecT = Record<K, V>;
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

  [[nodiscard]] Kind kind() const noexcept { return r_ ? Kind::Leaf : n_ ? n_->kind : Kind::Empty; }
  // The node this handle holds: for a record inside a branch, that branch.
  [[nodiscard]] const NodeT* node() const noexcept { return n_.get(); }
  [[nodiscard]] const NodeRef& nodeRef() const noexcept { return n_; }
  // The record inside a branch that this handle names, or null.
  [[nodiscard]] const RecT* record() const noexcept { return r_; }

  // Fields, valid for the kinds named.
  [[nodiscard]] Bitmap bitmap() const noexcept { return n_->word; }                  // BitmapIndexed, Full (fullBitmap)
  [[nodiscard]] Hash hash() const noexcept { return r_ ? r_->hash : n_->word; }      // Leaf, Collision
  [[nodiscard]] const LeafT& leaf() const noexcept { return r_ ? r_->leaf : n_->leaves()[0]; }  // Leaf
  [[nodiscard]] detail::Children<HashMap> children() const noexcept;                // BitmapIndexed, Full
  [[nodiscard]] std::span<const LeafT> leaves() const noexcept {  // Collision (a Leaf: its one record)
    if (r_) return {&r_->leaf, 1};
    return {n_->leaves(), n_->arity()};
  }
  [[nodiscard]] std::size_t arity() const noexcept { return r_ ? 1 : n_ ? n_->arity() : 0; }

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
  template <class R>
  [[nodiscard]] static HashMap BitmapIndexed(Bitmap b, const R& cs) {
    return build(Kind::BitmapIndexed, b, std::size(cs), [&](void* p, std::size_t i) { ::new (p) HashMap(cs[i]); });
  }
  [[nodiscard]] static HashMap BitmapIndexed(Bitmap b, const A::Array<HashMap>& cs) {
    return BitmapIndexed(b, cs.span());
  }
  [[nodiscard]] static HashMap Leaf(Hash h, LeafT l) {
    return HashMap(NodeRef(NodeT::make(Kind::Leaf, h, 1, [&](void* p, std::size_t) { ::new (p) LeafT(std::move(l)); }),
                           Kern::adoptRef));
  }
  template <class R>
  [[nodiscard]] static HashMap Full(const R& cs) {
    return build(Kind::Full, fullBitmap, std::size(cs), [&](void* p, std::size_t i) { ::new (p) HashMap(cs[i]); });
  }
  [[nodiscard]] static HashMap Full(const A::Array<HashMap>& cs) { return Full(cs.span()); }
  [[nodiscard]] static HashMap Collision(Hash h, std::span<const LeafT> ls) {
    return build(Kind::Collision, h, ls.size(), [&](void* p, std::size_t i) { ::new (p) LeafT(ls[i]); });
  }
  [[nodiscard]] static HashMap Collision(Hash h, const A::Array<LeafT>& ls) { return Collision(h, ls.span()); }

  // A node of n slots filled by init(void* slot, i) in place: leaves for a
  // Leaf or Collision node, child handles for a branch (a Leaf child is then
  // held inside the branch as a record).
  template <class Init>
  [[nodiscard]] static HashMap build(Kind k, std::uint64_t w, std::size_t n, Init&& init) {
    if (NodeT::isBranch(k)) return buildBranch(k, w, n, 0, true, init);
    return HashMap(NodeRef(NodeT::make(k, w, n, std::forward<Init>(init)), Kern::adoptRef));
  }
  // A branch with room for cap >= n child nodes, every child a node of its
  // own (bulk construction writes such nodes in place).
  template <class Init>
  [[nodiscard]] static HashMap buildWithRoom(Kind k, std::uint64_t w, std::size_t n, std::size_t cap, Init&& init) {
    return buildBranch(k, w, n, cap - n, false, init);
  }
  // The same branch, which only t holds, with its Leaf children held as
  // records (the finished form of bulk construction): the child nodes move
  // over, and a Leaf node gives up its record.
  [[nodiscard]] static HashMap withLeavesInline(HashMap&& t) {
    const NodeT* n = t.n_.get();
    auto init = [&](void* p, std::size_t i) {
      if (n->isRecord(i))
        ::new (p) HashMap(t.childAt(i));
      else
        ::new (p) HashMap(std::move(n->nodeAt(i)));
    };
    return buildBranch(n->kind, n->word, n->count, n->spare, true, init);
  }

  // The node slot of a handle that names no record (bulk construction
  // writes through it).
  [[nodiscard]] static NodeRef& slotOf(HashMap& m) noexcept { return m.n_; }
  // A handle's node as a slot holds it: a record becomes a Leaf node.
  [[nodiscard]] static NodeRef toRef(HashMap m) {
    if (m.r_) return Leaf(m.r_->hash, m.r_->leaf).n_;
    return std::move(m.n_);
  }
  explicit HashMap(NodeRef&& n, int) noexcept : n_(std::move(n)) {}

  // The node's array as an Array record (a copy of the handles).
  [[nodiscard]] A::Array<HashMap> childArray() const;
  [[nodiscard]] A::Array<LeafT> leafArray() const {
    auto ls = leaves();
    return A::fromList<LeafT>(static_cast<std::int64_t>(ls.size()), ls);
  }

  // Child i of a branch, as a handle (a record inside it: a Leaf handle).
  [[nodiscard]] HashMap childAt(std::size_t i) const noexcept { return childOf(n_.get(), i); }
  [[nodiscard]] static HashMap childOf(const NodeT* n, std::size_t i) noexcept {
    if (n->isRecord(i)) return HashMap(NodeRef::retainRaw(n), &n->record(i));
    return HashMap(n->nodeAt(i));
  }
  // A handle of its own to the position (n, r) read without a reference.
  [[nodiscard]] static HashMap retainedAt(const NodeT* n, const RecT* r) noexcept {
    return n ? HashMap(NodeRef::retainRaw(n), r) : HashMap();
  }

  // One child of a branch built by branchOf: a position read without a
  // reference (node set; its record, or its Leaf node's, is copied in, any
  // other node takes a reference), a handle given up (own; moved in), or a
  // record of the builder's own (only rec; moved in).
  // No member initialisers: the walks keep arrays of 64 parts on the
  // stack and fill only those they use.
  struct Part {
    const NodeT* node;
    const RecT* rec;
    HashMap* own;
    [[nodiscard]] bool isRecord() const noexcept {
      return own ? own->kind() == Kind::Leaf : node ? rec || node->kind == Kind::Leaf : rec != nullptr;
    }
  };
  // A branch of the parts in child order, each laid out once in a block
  // of its final size: no handle per child, and no reference taken for a
  // record copied in.
  [[nodiscard]] static HashMap branchOf(Kind k, Bitmap w, std::span<const Part> parts) {
    const std::size_t n = parts.size();
    std::uint64_t mask = 0;
    for (std::size_t j = 0; j < n && j < 64; ++j)
      if (parts[j].isRecord()) mask |= std::uint64_t{1} << j;
    const std::size_t recs = static_cast<std::size_t>(std::popcount(mask));
    const std::size_t bytes = NodeT::branchBytes(recs, n - recs);
    NodeT* p = NodeT::newBranch(k, k == Kind::Full ? fullBitmap : w, mask, bytes, n);
    return filled(p, bytes, n, [&](RecT* rs, NodeRef* ns, std::size_t& ri, std::size_t& ni) {
      for (std::size_t j = 0; j < n; ++j) {
        const Part& c = parts[j];
        if (j < 64 && ((mask >> j) & 1)) {
          RecT* dst = rs + ri;
          if (c.own)
            placeRecord(dst, *c.own);
          else if (!c.node)
            ::new (static_cast<void*>(dst)) RecT(std::move(*const_cast<RecT*>(c.rec)));
          else if (c.rec)
            ::new (static_cast<void*>(dst)) RecT(*c.rec);
          else
            ::new (static_cast<void*>(dst)) RecT{c.node->word, c.node->leaves()[0]};
          ++ri;
        } else {
          NodeRef* dst = ns + ni;
          if (c.own)
            ::new (static_cast<void*>(dst)) NodeRef(toRef(std::move(*c.own)));
          else if (!c.node)
            ::new (static_cast<void*>(dst)) NodeRef(c.rec ? Leaf(c.rec->hash, c.rec->leaf).n_ : NodeRef());
          else if (c.rec)
            ::new (static_cast<void*>(dst)) NodeRef(Leaf(c.rec->hash, c.rec->leaf).n_);
          else
            ::new (static_cast<void*>(dst)) NodeRef(NodeRef::retainRaw(c.node));
          ++ni;
        }
      }
    });
  }

 private:
  friend NodeT;
  friend class detail::NodeCursor<HashMap>;
  template <class M>
  friend class detail::Children;
  HashMap(NodeRef owner, const RecT* r) noexcept : n_(std::move(owner)), r_(r) {}

  // The record of Leaf handle h, built at dst.
  static void placeRecord(RecT* dst, HashMap& h) {
    if constexpr (std::is_trivially_copyable_v<RecT>) {
      dst->hash = h.hash();
      std::memcpy(static_cast<void*>(&dst->leaf), static_cast<const void*>(&h.leaf()), sizeof(LeafT));
    } else if (!h.r_ && h.n_->refCount() == 1) {
      // A Leaf node that only this handle holds gives its record up.
      ::new (static_cast<void*>(dst)) RecT{h.n_->word, std::move(const_cast<LeafT&>(h.n_->leaves()[0]))};
    } else {
      ::new (static_cast<void*>(dst)) RecT{h.hash(), h.leaf()};
    }
  }

 public:
  // A branch of n children, child j being src's child from(j), or c where
  // from(j) is negative: records are copied (one memcpy each when trivially
  // copyable) and only child nodes take a reference.
  template <class From>
  [[nodiscard]] static HashMap editBranch(const NodeT* src, Kind k, Bitmap w, std::size_t n, From from, HashMap* c) {
    std::uint64_t mask = 0;
    for (std::size_t j = 0; j < n && j < 64; ++j) {
      const std::ptrdiff_t f = from(j);
      if (f < 0 ? c->kind() == Kind::Leaf : src->isRecord(static_cast<std::size_t>(f))) mask |= std::uint64_t{1} << j;
    }
    const std::size_t recs = static_cast<std::size_t>(std::popcount(mask));
    const std::size_t bytes = NodeT::branchBytes(recs, n - recs);
    {
      // The sibling nodes each take a reference next: fetch their counts
      // all at once rather than waiting for each increment's miss in turn.
      const std::size_t m = src->count - src->recordCount();
      const NodeRef* sn = src->nodes();
      for (std::size_t i = 0; i < m; ++i) __builtin_prefetch(sn[i].get(), 1);
    }
    NodeT* p = NodeT::newBranch(k, k == Kind::Full ? fullBitmap : w, mask, bytes, n);
    return filled(p, bytes, n, [&](RecT* rs, NodeRef* ns, std::size_t& ri, std::size_t& ni) {
      // The source children are read in increasing order, so their places
      // among src's records and nodes are counted as the walk goes rather
      // than recounted for each one.
      const RecT* srcRecs = src->records();
      const NodeRef* srcNodes = src->nodes();
      std::size_t sf = 0, sr = 0;
      for (std::size_t j = 0; j < n; ++j) {
        const std::ptrdiff_t f = from(j);
        const bool rec = j < 64 && ((mask >> j) & 1);
        // A record that lands past the 64th child becomes a Leaf node.
        // A slot is counted once it is built, so that a failure releases
        // only what exists.
        if (f < 0) {
          if (rec) {
            placeRecord(rs + ri, *c);
            ++ri;
          } else {
            ::new (static_cast<void*>(ns + ni)) NodeRef(toRef(std::move(*c)));
            ++ni;
          }
          continue;
        }
        for (; sf < static_cast<std::size_t>(f); ++sf) sr += src->isRecord(sf);
        if (rec) {
          ::new (static_cast<void*>(rs + ri)) RecT(srcRecs[sr]);
          ++ri;
        } else if (src->isRecord(sf)) {
          ::new (static_cast<void*>(ns + ni)) NodeRef(Leaf(srcRecs[sr].hash, srcRecs[sr].leaf).n_);
          ++ni;
        } else {
          ::new (static_cast<void*>(ns + ni)) NodeRef(srcNodes[sf - sr]);
          ++ni;
        }
      }
    });
  }

  // The three edits of an update path: child i replaced by c, c inserted
  // as child i, child i removed.
  enum class Edit { Replace, Insert, Remove };
  // Branch src edited at child i, laid out as src is: its records and its
  // nodes each come over as two runs (before and after child i, one memcpy
  // a run when records are trivially copyable), and only the sibling nodes
  // take a reference, in one plain loop. Branches of more than 64 children
  // (hand-built) go through editBranch.
  [[nodiscard]] static HashMap editAt(const NodeT* src, Kind k, Bitmap w, Edit e, std::size_t i, HashMap* c) {
    const std::size_t sn = src->count;
    const std::size_t n = e == Edit::Insert ? sn + 1 : e == Edit::Remove ? sn - 1 : sn;
    if (sn > 64 || n > 64) [[unlikely]]
      return editBranch(
          src, k, w, n,
          [e, i](std::size_t j) {
            if (e == Edit::Remove) return static_cast<std::ptrdiff_t>(j < i ? j : j + 1);
            if (j == i) return std::ptrdiff_t{-1};
            return static_cast<std::ptrdiff_t>(e == Edit::Insert && j > i ? j - 1 : j);
          },
          c);
    const std::uint64_t sm = src->recordMask(), lo = NodeT::below(i);
    const std::size_t sr = static_cast<std::size_t>(std::popcount(sm)), rb = static_cast<std::size_t>(std::popcount(sm & lo));
    const std::size_t nb = i - rb;
    // Whether src's child i is a record (it leaves, unless c is inserted
    // before it), and whether c is one.
    const bool gone = e != Edit::Insert, srcRec = gone && ((sm >> i) & 1), cRec = c && c->kind() == Kind::Leaf;
    const std::uint64_t high = e == Edit::Insert ? (sm & ~lo) << 1 : e == Edit::Remove ? (sm >> 1) & ~lo : sm & ~lo & ~(std::uint64_t{1} << i);
    const std::uint64_t mask = (sm & lo) | high | (e != Edit::Remove && cRec ? std::uint64_t{1} << i : 0);
    const std::size_t recs = sr - srcRec + (e != Edit::Remove && cRec);
    const std::size_t bytes = NodeT::branchBytes(recs, n - recs);
    const RecT* srcRecs = src->records();
    const NodeRef* srcNodes = src->nodes();
    const std::size_t snodes = sn - sr;
    // The sibling nodes each take a reference next: fetch their counts
    // all at once rather than waiting for each one's miss in turn behind a
    // locked increment (plain ones, with one thread, overlap by themselves).
    if (!Kern::soleThread())
      for (std::size_t j = 0; j < snodes; ++j) __builtin_prefetch(srcNodes[j].get(), 1);
    NodeT* p = NodeT::newBranch(k, k == Kind::Full ? fullBitmap : w, mask, bytes, n);
    return filled(p, bytes, n, [&](RecT* rs, NodeRef* ns, std::size_t& ri, std::size_t& ni) {
      const std::size_t ra = rb + srcRec, na = nb + (gone && !srcRec);
      auto copyRecs = [&](std::size_t from, std::size_t to) {
        if constexpr (std::is_trivially_copyable_v<RecT>) {
          if (to > from)
            std::memcpy(static_cast<void*>(rs + ri), static_cast<const void*>(srcRecs + from), (to - from) * sizeof(RecT));
          ri += to - from;
        } else {
          for (std::size_t j = from; j < to; ++j, ++ri) ::new (static_cast<void*>(rs + ri)) RecT(srcRecs[j]);
        }
      };
      // The flag is read after the records are copied: their copies run
      // the values' own code, which may start a thread.
      auto copyNodes = [&](std::size_t from, std::size_t to) {
        const bool sole = Kern::soleThread();
        for (std::size_t j = from; j < to; ++j, ++ni) {
          const NodeT* q = srcNodes[j].get();
          if (q) q->retain(sole);
          ::new (static_cast<void*>(ns + ni)) NodeRef(q, Kern::adoptRef);
        }
      };
      copyRecs(0, rb);
      if (e != Edit::Remove && cRec) {
        placeRecord(rs + ri, *c);  // counted once built: a failure releases only what exists
        ++ri;
      }
      copyRecs(ra, sr);
      copyNodes(0, nb);
      if (e != Edit::Remove && !cRec) ::new (static_cast<void*>(ns + ni++)) NodeRef(std::move(c->n_));
      copyNodes(na, snodes);
    });
  }

 private:
  // Branch p (bytes long) filled with its n children by fill(records,
  // nodes, records placed, nodes placed); released if filling fails.
  template <class Fill>
  [[nodiscard]] static HashMap filled(NodeT* p, std::size_t bytes, std::size_t n, Fill&& fill) {
    std::size_t ri = 0, ni = 0;
    try {
      fill(p->records(), p->nodes(), ri, ni);
    } catch (...) {
      NodeT::abandonBranch(p, ri, ni, bytes);
      throw;
    }
    p->count = static_cast<std::uint16_t>(n);
    return HashMap(NodeRef(p, Kern::adoptRef));
  }

  template <class Init>
  [[nodiscard]] static HashMap buildBranch(Kind k, std::uint64_t w, std::size_t n, std::size_t room, bool inl,
                                           Init& init) {
    // The children are built as handles first, then laid out.
    constexpr std::size_t inlineMax = 32;
    alignas(HashMap) unsigned char local[inlineMax * sizeof(HashMap)];
    std::unique_ptr<unsigned char[]> heap;
    unsigned char* raw = local;
    if (n > inlineMax) {
      heap.reset(new unsigned char[n * sizeof(HashMap)]);
      raw = heap.get();
    }
    HashMap* hs = reinterpret_cast<HashMap*>(raw);
    std::size_t built = 0;
    struct Drop {
      HashMap* hs;
      std::size_t& built;
      ~Drop() {
        for (std::size_t i = built; i > 0; --i) hs[i - 1].~HashMap();
      }
    } drop{hs, built};
    for (; built < n; ++built) init(static_cast<void*>(hs + built), built);
    return HashMap(NodeRef(NodeT::makeBranch(k, k == Kind::Full ? fullBitmap : w, hs, n, room, inl), Kern::adoptRef));
  }

  NodeRef n_;
  const RecT* r_ = nullptr;
};

template <class K, class V, class H>
Node<K, V, H>* Node<K, V, H>::makeBranch(Kind k, std::uint64_t w, Map* hs, std::size_t n, std::size_t room,
                                         bool inlineLeaves) {
  // A branch's count is 16 bits: past it no valid trie goes.
  if (n + room > 0xFFFFu) throw std::length_error("Data.HashMap.Internal: a node of more than 65535 children");
  // Records held by a handle of their own are turned into Leaf nodes first
  // when every child must be a node.
  if (!inlineLeaves)
    for (std::size_t i = 0; i < n; ++i)
      if (const RecT* r = hs[i].record()) hs[i] = Map::Leaf(r->hash, r->leaf);
  std::uint64_t mask = 0;
  if (inlineLeaves)
    for (std::size_t i = 0; i < n && i < 64; ++i)
      if (hs[i].kind() == Kind::Leaf) mask |= std::uint64_t{1} << i;
  const std::size_t recs = static_cast<std::size_t>(std::popcount(mask));
  const std::size_t bytes = branchBytes(recs, n - recs + room);
  Node* p = newBranch(k, w, mask, bytes, n, room);
  RecT* rs = p->records();
  NodeRef* ns = p->nodes();
  std::size_t ri = 0, ni = 0;
  try {
    for (std::size_t i = 0; i < n; ++i) {
      Map& h = hs[i];
      if (i >= 64 || !((mask >> i) & 1)) {
        // A record past the 64th child becomes a Leaf node.
        ::new (static_cast<void*>(ns + ni)) NodeRef(Map::toRef(std::move(h)));
        ++ni;
        continue;
      }
      Map::placeRecord(rs + ri, h);
      ++ri;
    }
  } catch (...) {
    abandonBranch(p, ri, ni, bytes);
    throw;
  }
  p->count = static_cast<std::uint16_t>(n);
  p->spare = static_cast<std::uint8_t>(room);
  return p;
}

namespace detail {
// The children of a branch in bitmap order, each read as a handle.
template <class M>
class Children {
 public:
  class iterator {
   public:
    using value_type = M;
    using reference = M;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::input_iterator_tag;
    iterator() noexcept = default;
    iterator(const typename M::NodeT* t, std::size_t i) noexcept : t_(t), i_(i) {}
    M operator*() const noexcept { return M::childOf(t_, i_); }
    iterator& operator++() noexcept {
      ++i_;
      return *this;
    }
    iterator operator++(int) noexcept {
      iterator o = *this;
      ++i_;
      return o;
    }
    friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.i_ == b.i_; }

   private:
    const typename M::NodeT* t_ = nullptr;
    std::size_t i_ = 0;
  };

  explicit Children(const typename M::NodeT* t) noexcept : t_(t) {}
  [[nodiscard]] std::size_t size() const noexcept { return t_->count; }
  [[nodiscard]] bool empty() const noexcept { return size() == 0; }
  [[nodiscard]] M operator[](std::size_t i) const noexcept { return M::childOf(t_, i); }
  [[nodiscard]] iterator begin() const noexcept { return iterator(t_, 0); }
  [[nodiscard]] iterator end() const noexcept { return iterator(t_, size()); }
  [[nodiscard]] const typename M::NodeT* node() const noexcept { return t_; }

 private:
  const typename M::NodeT* t_;
};
}  // namespace detail

namespace detail {
// The most children a branch built from parts has: one per bit of its
// bitmap word.
inline constexpr std::size_t partsMax = 64;

// Records and handles a walk builds for a branch under construction, in
// storage that lives until the branch has taken them (moved from, then
// destroyed here): only the slots used are constructed and destroyed.
template <class T>
class Scratch {
 public:
  Scratch() noexcept = default;
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch() {
    for (std::size_t i = n_; i > 0; --i) at(i - 1)->~T();
  }
  template <class... Args>
  [[nodiscard]] T* make(Args&&... args) {
    T* p;
    if constexpr (std::is_constructible_v<T, Args&&...>)
      p = ::new (static_cast<void*>(at(n_))) T(std::forward<Args>(args)...);
    else
      p = ::new (static_cast<void*>(at(n_))) T{std::forward<Args>(args)...};
    ++n_;
    return p;
  }

 private:
  [[nodiscard]] T* at(std::size_t i) noexcept { return std::launder(reinterpret_cast<T*>(raw_ + i * sizeof(T))); }
  alignas(T) unsigned char raw_[partsMax * sizeof(T)];
  std::size_t n_ = 0;
};

// A position of a map read without taking a reference, for walks that read
// two maps and build a third: valid while the map it was read from lives.
// It reads as the handle would; own() gives a handle of its own to it.
template <class M>
class Borrowed {
 public:
  using NodeT = typename M::NodeT;
  using RecT = typename M::RecT;
  using LeafT = typename M::LeafT;
  using key_type = typename M::key_type;
  using mapped_type = typename M::mapped_type;
  using hashing = typename M::hashing;
  using Part = typename M::Part;

  Borrowed() noexcept = default;
  explicit Borrowed(const M& m) noexcept : n_(m.node()), r_(m.record()) {}
  Borrowed(const NodeT* n, const RecT* r) noexcept : n_(n), r_(r) {}

  [[nodiscard]] Kind kind() const noexcept { return r_ ? Kind::Leaf : n_ ? n_->kind : Kind::Empty; }
  [[nodiscard]] bool isEmpty() const noexcept { return !n_; }
  [[nodiscard]] const NodeT* node() const noexcept { return n_; }
  [[nodiscard]] const RecT* record() const noexcept { return r_; }
  [[nodiscard]] Bitmap bitmap() const noexcept { return n_->word; }
  [[nodiscard]] Hash hash() const noexcept { return r_ ? r_->hash : n_->word; }
  [[nodiscard]] const LeafT& leaf() const noexcept { return r_ ? r_->leaf : n_->leaves()[0]; }
  [[nodiscard]] std::span<const LeafT> leaves() const noexcept {
    if (r_) return {&r_->leaf, 1};
    return {n_->leaves(), n_->arity()};
  }
  [[nodiscard]] std::size_t count() const noexcept { return n_->count; }
  [[nodiscard]] Borrowed childAt(std::size_t i) const noexcept {
    if (n_->isRecord(i)) return Borrowed(n_, &n_->record(i));
    return Borrowed(n_->nodeAt(i).get(), nullptr);
  }
  [[nodiscard]] M own() const noexcept { return M::retainedAt(n_, r_); }
  // The position as a part of a branch being built.
  [[nodiscard]] Part part() const noexcept { return Part{n_, r_, nullptr}; }

 private:
  const NodeT* n_ = nullptr;
  const RecT* r_ = nullptr;
};
template <class M>
[[nodiscard]] bool isLeafOrCollision(const Borrowed<M>& t) noexcept {
  const Kind k = t.kind();
  return k == Kind::Leaf || k == Kind::Collision;
}
}  // namespace detail

template <class K, class V, class H>
detail::Children<HashMap<K, V, H>> HashMap<K, V, H>::children() const noexcept {
  return detail::Children<HashMap>(n_.get());
}
template <class K, class V, class H>
A::Array<HashMap<K, V, H>> HashMap<K, V, H>::childArray() const {
  std::vector<HashMap> cs(children().begin(), children().end());
  return A::fromList<HashMap>(static_cast<std::int64_t>(cs.size()), cs);
}

// ---------------------------------------------------------------------------
// Walking the leaf level in trie order.

namespace detail {

// A walk reads every child node's header next: fetch them all at once.
template <class NodeT>
void prefetchNodes(const NodeT* n) noexcept {
  const std::size_t m = n->count - n->recordCount();
  const auto* ns = n->nodes();
  for (std::size_t i = 0; i < m; ++i) __builtin_prefetch(ns[i].get(), 0);
}

// The Leaf and Collision positions of a map in trie order, one at a time, so
// a walk that stops early never visits the rest. The path is an explicit
// stack held inline for the depths a valid trie has (13 branch levels over
// a 64-bit hash word); only a deeper hand-built shape spills to the heap.
// The position returned is valid until the next call.
template <class M>
class NodeCursor {
  using NodeT = typename M::NodeT;

 public:
  NodeCursor() noexcept = default;
  explicit NodeCursor(const M& m) noexcept {
    if (!m.isEmpty()) pending_ = &m;
  }
  NodeCursor(const NodeCursor& o) : pending_(o.pending_), depth_(o.depth_), deep_(o.deep_) {
    for (std::size_t i = 0; i < inlineDepth; ++i) inline_[i] = o.inline_[i];
    if (pending_ == &o.cur_) pending_ = nullptr;
    if (o.cur_.n_) setCurrent(o.cur_.n_.get(), o.cur_.r_);
  }
  NodeCursor& operator=(const NodeCursor& o) {
    if (this != &o) {
      dropCurrent();
      pending_ = o.pending_ == &o.cur_ ? nullptr : o.pending_;
      depth_ = o.depth_;
      deep_ = o.deep_;
      for (std::size_t i = 0; i < inlineDepth; ++i) inline_[i] = o.inline_[i];
      if (o.cur_.n_) setCurrent(o.cur_.n_.get(), o.cur_.r_);
    }
    return *this;
  }
  ~NodeCursor() { dropCurrent(); }

  // The next Leaf or Collision position, or null at the end.
  const M* next() {
    if (pending_) {
      const M* t = pending_;
      pending_ = nullptr;
      const Kind k = t->kind();
      if (k == Kind::Leaf || k == Kind::Collision) return t;
      if (k != Kind::Empty) push(t->node());
    }
    for (;;) {
      if (depth_ == 0) return nullptr;
      Frame& top = frame(depth_ - 1);
      if (top.next == top.last) {
        pop();
        continue;
      }
      const NodeT* n = top.node;
      const std::size_t i = top.next++;
      if (n->isRecord(i)) {
        setCurrent(n, &n->record(i));
        return &cur_;
      }
      const NodeT* c = n->nodeAt(i).get();
      if (!c) continue;
      if (c->holdsLeaves()) {
        setCurrent(c, nullptr);
        return &cur_;
      }
      push(c);
    }
  }

 private:
  struct Frame {
    const NodeT* node;
    std::size_t next;
    std::size_t last;
  };
  static constexpr std::size_t inlineDepth = 16;

  // The current position is a handle that borrows its node: it takes no
  // reference, and gives none back.
  void setCurrent(const NodeT* n, const typename M::RecT* r) noexcept {
    dropCurrent();
    cur_.n_ = typename M::NodeRef(n, Kern::adoptRef);
    cur_.r_ = r;
  }
  void dropCurrent() noexcept {
    (void)cur_.n_.release();
    cur_.r_ = nullptr;
  }

  [[nodiscard]] Frame& frame(std::size_t i) noexcept { return i < inlineDepth ? inline_[i] : deep_[i - inlineDepth]; }
  void push(const NodeT* n) {
    prefetchNodes(n);
    const Frame f{n, 0, n->count};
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
  M cur_;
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
      const auto ls = t->leaves();
      leaf_ = ls.data();
      last_ = leaf_ + ls.size();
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

// Two maps are identical when they name the same node, or the same record
// inside one (both Empty included).
template <class K, class V, class H>
struct Kern::PtrEq<Data::HashMap::Internal::HashMap<K, V, H>> {
  [[nodiscard]] static bool same(const Data::HashMap::Internal::HashMap<K, V, H>& a,
                                 const Data::HashMap::Internal::HashMap<K, V, H>& b) noexcept {
    return a.node() == b.node() && a.record() == b.record();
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

// t, a branch at shift d under the path of h, seen from shift s <= d: one
// one-child branch per level between.
template <class M>
[[nodiscard]] M wrapDown(Shift s, Shift d, Hash h, M t) {
  while (d > s) {
    d -= bitsPerSubkey;
    M child = std::move(t);
    t = M::build(Kind::BitmapIndexed, mask(h, d), 1, [&](void* p, std::size_t) { ::new (p) M(std::move(child)); });
  }
  return t;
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
  // The new record goes straight into the branch, without a Leaf node.
  typename M::RecT rec{h1, Leaf<K, V>{std::move(k1), std::move(x)}};
  const typename M::Part mine{nullptr, &rec, nullptr}, theirs{nullptr, nullptr, &t2};
  const typename M::Part ps[2] = {b1 < b2 ? mine : theirs, b1 < b2 ? theirs : mine};
  return wrapDown(s, d, h1, M::branchOf(Kind::BitmapIndexed, b1 | b2, ps));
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
template <bool Reverse, bool Stop, class NodeT, class F>
bool walkLeaves(const NodeT* n, F& f);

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
    default: {
      auto count = [&acc](const auto&) { ++acc; };
      (void)walkLeaves<false, false>(t.node(), count);
    }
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

template <class M>
M withChild(const M& t, std::size_t i, M c) {
  return M::editAt(t.node(), t.kind(), t.node()->word, M::Edit::Replace, i, &c);
}
template <class M>
M insertChild(Bitmap b, const Children<M>& cs, std::size_t i, M c) {
  const Kind k = b == fullBitmap ? Kind::Full : Kind::BitmapIndexed;
  return M::editAt(cs.node(), k, b, M::Edit::Insert, i, &c);
}
template <class M>
M removeChild(Bitmap b, const Children<M>& cs, std::size_t i) {
  return M::editAt(cs.node(), Kind::BitmapIndexed, b, M::Edit::Remove, i, static_cast<M*>(nullptr));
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

// Each leaf record under node n in trie order (or its reverse); stops at
// the first for which f returns true when Stop.
template <bool Reverse, bool Stop, class NodeT, class F>
bool walkLeaves(const NodeT* n, F& f) {
  if (n->holdsLeaves()) {
    const auto* ls = n->leaves();
    const std::size_t c = n->arity();
    for (std::size_t k = 0; k < c; ++k) {
      const auto& l = ls[Reverse ? c - 1 - k : k];
      if constexpr (Stop) {
        if (f(l)) return true;
      } else {
        f(l);
      }
    }
    return false;
  }
  prefetchNodes(n);
  const std::uint64_t mask = n->recordMask();
  const auto* rs = n->records();
  const auto* ns = n->nodes();
  const std::size_t c = n->count;
  std::size_t ri = Reverse ? n->recordCount() : 0, ni = Reverse ? c - ri : 0;
  for (std::size_t k = 0; k < c; ++k) {
    const std::size_t i = Reverse ? c - 1 - k : k;
    if (i < 64 && ((mask >> i) & 1)) {
      const auto& l = rs[Reverse ? --ri : ri++].leaf;
      if constexpr (Stop) {
        if (f(l)) return true;
      } else {
        f(l);
      }
    } else if (const NodeT* m = ns[Reverse ? --ni : ni++].get()) {
      if (walkLeaves<Reverse, Stop>(m, f)) return true;
    }
  }
  return false;
}

// The same from a handle (a record inside a branch included).
template <bool Reverse, bool Stop, class M, class F>
bool walkFrom(const M& t, F& f) {
  if (t.record()) {
    if constexpr (Stop)
      return f(t.leaf());
    else
      f(t.leaf());
    return false;
  }
  return t.node() && walkLeaves<Reverse, Stop>(t.node(), f);
}

template <class M, class F>
void forEachLeaf(const M& t, F& f) {
  (void)walkFrom<false, false>(t, f);
}
template <class M, class F>
void forEachLeafReverse(const M& t, F& f) {
  (void)walkFrom<true, false>(t, f);
}
// Stops at the first leaf for which p is true.
template <class M, class P>
[[nodiscard]] bool anyLeaf(const M& t, P& p) {
  auto q = [&p](const auto& l) { return static_cast<bool>(p(l)); };
  return walkFrom<false, true>(t, q);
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
  const std::size_t n = cs.size();
  // A hand-built branch may hold more children than a trie's 32, and more
  // than its bitmap has bits: every child is read, a bit dropped with it
  // where it has one.
  constexpr auto inlineMax = static_cast<std::size_t>(maxChildren);
  M2 local[inlineMax];
  std::vector<M2> wide;
  if (n > inlineMax) [[unlikely]]
    wide.resize(n);
  M2* buf = wide.empty() ? local : wide.data();
  std::size_t j = 0;
  Bitmap b = t.bitmap(), rest = b;
  for (std::size_t i = 0; i < n; ++i) {
    const Bitmap m = rest & (~rest + 1);
    rest &= rest - 1;
    M2 r = child(cs[i]);
    if (r.isEmpty())
      b &= ~m;
    else
      buf[j++] = std::move(r);
  }
  if (j == 0) return M2();
  if (j == 1 && isLeafOrCollision(buf[0])) return std::move(buf[0]);
  const Kind k = j == 32 ? Kind::Full : Kind::BitmapIndexed;
  return M2::build(k, b, j, [&](void* p, std::size_t at) { ::new (p) M2(std::move(buf[at])); });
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

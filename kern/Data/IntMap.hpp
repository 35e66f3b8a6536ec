// Integer maps: big-endian Patricia trees over signed 64-bit keys.
//
// An IntMap<V> is Nil (the empty map, a null root), Tip (a key and its
// value) or Bin (a prefix, a branching mask, a left and a right subtree).
// The mask is one set bit; every key below a Bin agrees with its prefix
// above that bit, and the prefix has that bit and all below it clear
// (prefix = key & ((-mask) ^ mask)); keys with the bit clear go left, so a
// branch on the sign bit puts the non-negative keys left and the negative
// ones right. Masks compare as unsigned numbers, larger ones nearer the
// root, and Nil never appears below a Bin: the shape is a function of the
// key set alone. The nodes are public (`root()`, `IntMap::tip`,
// `IntMap::bin`, `link`, `matches`, `zeroBit`, `branchMask`) for code that
// merges trees itself; `valid(m)` checks every invariant above.
//
// Folds, iteration, toList and the text form "fromList [(k,v),...]" go in
// ascending key order (the negative half first under a sign-bit root).
// Depth is at most 65, so recursion is bounded; values are stored as given.
#pragma once

#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <Data/Internal/StackWalk.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/NodePool.hpp>
#include <Kern/PtrEq.hpp>
#include <Kern/Ref.hpp>
#include <Kern/ShowMap.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>
#include <Kern/WithIndex.hpp>

namespace Data::IntMap {

using Key = std::int64_t;

template <class V>
class IntMap;

// ---- bits -------------------------------------------------------------------

// k with the mask bit and every bit below it cleared.
[[nodiscard]] constexpr Key maskKey(Key k, Key m) noexcept {
  const auto u = static_cast<std::uint64_t>(m);
  return static_cast<Key>(static_cast<std::uint64_t>(k) & ((0 - u) ^ u));
}
// Whether k lies under a branch of prefix p and mask m.
[[nodiscard]] constexpr bool matches(Key k, Key p, Key m) noexcept { return maskKey(k, m) == p; }
// Whether k goes left at a branch of mask m.
[[nodiscard]] constexpr bool zeroBit(Key k, Key m) noexcept {
  return (static_cast<std::uint64_t>(k) & static_cast<std::uint64_t>(m)) == 0;
}
// The highest bit in which p1 and p2 differ (they must differ).
[[nodiscard]] constexpr Key branchMask(Key p1, Key p2) noexcept {
  const auto x = static_cast<std::uint64_t>(p1) ^ static_cast<std::uint64_t>(p2);
  return static_cast<Key>(std::uint64_t(1) << (63 - std::countl_zero(x)));
}
// m1 branches nearer the root than m2.
[[nodiscard]] constexpr bool shorter(Key m1, Key m2) noexcept {
  return static_cast<std::uint64_t>(m1) > static_cast<std::uint64_t>(m2);
}

// ---- nodes ------------------------------------------------------------------

template <class V>
struct Node : Kern::RefCounted {
  explicit Node(bool b) noexcept : isBin(b) {}
  bool isBin;
  // Ref's release: the subtrees only this node holds are freed at once,
  // without a trip through Ref's queue per node, down to a depth past any
  // valid tree's; below it (hand-built shapes) the queue takes over.
  static void destroy(Node* p) noexcept { destroyAt(p, 0); }

 private:
  static constexpr unsigned directDepth = 80;
  static void destroyAt(Node* p, unsigned depth) noexcept;
};
template <class V>
struct TipNode : Node<V>, Kern::NodePool::Pooled<TipNode<V>> {
  template <class U>
  TipNode(Key k, U&& v) : Node<V>(false), kv(k, std::forward<U>(v)) {}
  std::pair<const Key, V> kv;
};
template <class V>
struct BinNode : Node<V>, Kern::NodePool::Pooled<BinNode<V>> {
  BinNode(Key p, Key m, Kern::Ref<const Node<V>> l, Kern::Ref<const Node<V>> r) noexcept
      : Node<V>(true), prefix(p), mask(m), left(std::move(l)), right(std::move(r)) {}
  Key prefix, mask;
  Kern::Ref<const Node<V>> left, right;
};
template <class V>
void Node<V>::destroyAt(Node* p, unsigned depth) noexcept {
  if (!p->isBin) {
    delete static_cast<TipNode<V>*>(p);
    return;
  }
  auto* b = static_cast<BinNode<V>*>(p);
  if (depth < directDepth) {
    auto free = [depth](Node* q) { destroyAt(q, depth + 1); };
    Kern::releaseInto(b->left, free);
    Kern::releaseInto(b->right, free);
  }
  delete b;
}

namespace detail {

template <class V>
using Tree = Kern::Ref<const Node<V>>;

template <class V>
const TipNode<V>& tip(const Tree<V>& t) noexcept {
  return static_cast<const TipNode<V>&>(*t);
}
template <class V>
const BinNode<V>& bin(const Tree<V>& t) noexcept {
  return static_cast<const BinNode<V>&>(*t);
}
template <class V, class U>
Tree<V> mkTip(Key k, U&& v) {
  return Tree<V>(new TipNode<V>(k, std::forward<U>(v)), Kern::adoptRef);
}
template <class V>
Tree<V> mkBin(Key p, Key m, Tree<V> l, Tree<V> r) {
  return Tree<V>(new BinNode<V>(p, m, std::move(l), std::move(r)), Kern::adoptRef);
}
// A Bin, or the other child when one is Nil.
template <class V>
Tree<V> binCheck(Key p, Key m, Tree<V> l, Tree<V> r) {
  if (!l) return r;
  if (!r) return l;
  return mkBin<V>(p, m, std::move(l), std::move(r));
}
// The representative of a tree: a Bin's prefix, a Tip's key.
template <class V>
Key rep(const Tree<V>& t) noexcept {
  return t->isBin ? bin(t).prefix : tip(t).kv.first;
}
template <class V>
Tree<V> link(Key p1, Tree<V> t1, Key p2, Tree<V> t2) {
  const Key m = branchMask(p1, p2);
  const Key p = maskKey(p1, m);
  if (zeroBit(p1, m)) return mkBin<V>(p, m, std::move(t1), std::move(t2));
  return mkBin<V>(p, m, std::move(t2), std::move(t1));
}

template <class V>
const TipNode<V>* find(Key k, const Node<V>* t) noexcept {
  while (t && t->isBin) {
    const auto& b = static_cast<const BinNode<V>&>(*t);
    if (!matches(k, b.prefix, b.mask)) return nullptr;
    t = (zeroBit(k, b.mask) ? b.left : b.right).get();
  }
  if (!t) return nullptr;
  const auto& x = static_cast<const TipNode<V>&>(*t);
  return x.kv.first == k ? &x : nullptr;
}

// f(k, new, old) where t holds k already; the tree of t with k set.
template <class V, class F, class U>
Tree<V> insertWithKey(F& f, Key k, U&& v, const Tree<V>& t) {
  if (!t) return mkTip<V>(k, std::forward<U>(v));
  if (!t->isBin) {
    const auto& x = tip(t);
    if (x.kv.first == k) return mkTip<V>(k, std::invoke(f, k, std::forward<U>(v), x.kv.second));
    return link<V>(k, mkTip<V>(k, std::forward<U>(v)), x.kv.first, t);
  }
  const auto& b = bin(t);
  if (!matches(k, b.prefix, b.mask)) return link<V>(k, mkTip<V>(k, std::forward<U>(v)), b.prefix, t);
  if (zeroBit(k, b.mask)) return mkBin<V>(b.prefix, b.mask, insertWithKey<V>(f, k, std::forward<U>(v), b.left), b.right);
  return mkBin<V>(b.prefix, b.mask, b.left, insertWithKey<V>(f, k, std::forward<U>(v), b.right));
}

// Null when k is absent.
template <class V>
std::optional<Tree<V>> erase(Key k, const Tree<V>& t) {
  if (!t) return std::nullopt;
  if (!t->isBin) {
    if (tip(t).kv.first != k) return std::nullopt;
    return Tree<V>();
  }
  const auto& b = bin(t);
  if (!matches(k, b.prefix, b.mask)) return std::nullopt;
  if (zeroBit(k, b.mask)) {
    auto l = erase<V>(k, b.left);
    if (!l) return std::nullopt;
    return binCheck<V>(b.prefix, b.mask, std::move(*l), b.right);
  }
  auto r = erase<V>(k, b.right);
  if (!r) return std::nullopt;
  return binCheck<V>(b.prefix, b.mask, b.left, std::move(*r));
}

// f(k, a, b) where both hold k; t1's value first.
template <class V, class F>
Tree<V> unionWithKey(F& f, const Tree<V>& t1, const Tree<V>& t2) {
  if (!t1) return t2;
  if (!t2) return t1;
  if (!t1->isBin) {
    const auto& x = tip(t1);
    auto g = [&f](Key k, const V& a, const V& b) { return std::invoke(f, k, a, b); };
    return insertWithKey<V>(g, x.kv.first, x.kv.second, t2);
  }
  if (!t2->isBin) {
    const auto& y = tip(t2);
    auto g = [&f](Key k, const V& b, const V& a) { return std::invoke(f, k, a, b); };
    return insertWithKey<V>(g, y.kv.first, y.kv.second, t1);
  }
  const auto &a = bin(t1), &b = bin(t2);
  if (shorter(a.mask, b.mask)) {
    if (!matches(b.prefix, a.prefix, a.mask)) return link<V>(a.prefix, t1, b.prefix, t2);
    if (zeroBit(b.prefix, a.mask)) return mkBin<V>(a.prefix, a.mask, unionWithKey<V>(f, a.left, t2), a.right);
    return mkBin<V>(a.prefix, a.mask, a.left, unionWithKey<V>(f, a.right, t2));
  }
  if (shorter(b.mask, a.mask)) {
    if (!matches(a.prefix, b.prefix, b.mask)) return link<V>(a.prefix, t1, b.prefix, t2);
    if (zeroBit(a.prefix, b.mask)) return mkBin<V>(b.prefix, b.mask, unionWithKey<V>(f, t1, b.left), b.right);
    return mkBin<V>(b.prefix, b.mask, b.left, unionWithKey<V>(f, t1, b.right));
  }
  if (a.prefix == b.prefix)
    return mkBin<V>(a.prefix, a.mask, unionWithKey<V>(f, a.left, b.left), unionWithKey<V>(f, a.right, b.right));
  return link<V>(a.prefix, t1, b.prefix, t2);
}

template <class A, class B, class W, class F>
Tree<W> intersectionWithKey(F& f, const Tree<A>& t1, const Tree<B>& t2) {
  if (!t1 || !t2) return {};
  if (!t1->isBin) {
    const auto& x = tip(t1);
    const auto* y = find<B>(x.kv.first, t2.get());
    if (!y) return {};
    return mkTip<W>(x.kv.first, std::invoke(f, x.kv.first, x.kv.second, y->kv.second));
  }
  if (!t2->isBin) {
    const auto& y = tip(t2);
    const auto* x = find<A>(y.kv.first, t1.get());
    if (!x) return {};
    return mkTip<W>(y.kv.first, std::invoke(f, y.kv.first, x->kv.second, y.kv.second));
  }
  const auto& a = bin(t1);
  const auto& b = bin(t2);
  if (shorter(a.mask, b.mask)) {
    if (!matches(b.prefix, a.prefix, a.mask)) return {};
    return intersectionWithKey<A, B, W>(f, zeroBit(b.prefix, a.mask) ? a.left : a.right, t2);
  }
  if (shorter(b.mask, a.mask)) {
    if (!matches(a.prefix, b.prefix, b.mask)) return {};
    return intersectionWithKey<A, B, W>(f, t1, zeroBit(a.prefix, b.mask) ? b.left : b.right);
  }
  if (a.prefix != b.prefix) return {};
  auto l = intersectionWithKey<A, B, W>(f, a.left, b.left);
  return binCheck<W>(a.prefix, a.mask, std::move(l), intersectionWithKey<A, B, W>(f, a.right, b.right));
}

template <class V, class B>
Tree<V> difference(const Tree<V>& t1, const Tree<B>& t2) {
  if (!t1 || !t2) return t1;
  if (!t1->isBin) return find<B>(tip(t1).kv.first, t2.get()) ? Tree<V>() : t1;
  if (!t2->isBin) {
    auto e = erase<V>(tip(t2).kv.first, t1);
    return e ? std::move(*e) : t1;
  }
  const auto& a = bin(t1);
  const auto& b = bin(t2);
  if (shorter(a.mask, b.mask)) {
    if (!matches(b.prefix, a.prefix, a.mask)) return t1;
    if (zeroBit(b.prefix, a.mask)) return binCheck<V>(a.prefix, a.mask, difference<V, B>(a.left, t2), a.right);
    return binCheck<V>(a.prefix, a.mask, a.left, difference<V, B>(a.right, t2));
  }
  if (shorter(b.mask, a.mask)) {
    if (!matches(a.prefix, b.prefix, b.mask)) return t1;
    return difference<V, B>(t1, zeroBit(a.prefix, b.mask) ? b.left : b.right);
  }
  if (a.prefix != b.prefix) return t1;
  return binCheck<V>(a.prefix, a.mask, difference<V, B>(a.left, b.left), difference<V, B>(a.right, b.right));
}

// The children of a Bin in ascending key order: a sign-bit branch (only
// ever at the root) holds the negative keys on its right.
template <class V>
std::pair<const Tree<V>*, const Tree<V>*> ordered(const BinNode<V>& b) noexcept {
  if (b.mask < 0) return {&b.right, &b.left};
  return {&b.left, &b.right};
}

// f(k, v) in ascending key order, the shape kept.
template <class V, class W, class F>
Tree<W> mapWithKey(F& f, const Tree<V>& t) {
  if (!t) return {};
  if (!t->isBin) {
    const auto& x = tip(t);
    return mkTip<W>(x.kv.first, std::invoke(f, x.kv.first, x.kv.second));
  }
  const auto& b = bin(t);
  auto [first, second] = ordered(b);
  auto x = mapWithKey<V, W>(f, *first);
  auto y = mapWithKey<V, W>(f, *second);
  return b.mask < 0 ? mkBin<W>(b.prefix, b.mask, std::move(y), std::move(x))
                    : mkBin<W>(b.prefix, b.mask, std::move(x), std::move(y));
}
template <class V, class W, class F>
Tree<W> mapMaybeWithKey(F& f, const Tree<V>& t) {
  if (!t) return {};
  if (!t->isBin) {
    const auto& x = tip(t);
    std::optional<W> y = std::invoke(f, x.kv.first, x.kv.second);
    return y ? mkTip<W>(x.kv.first, std::move(*y)) : Tree<W>();
  }
  const auto& b = bin(t);
  auto [first, second] = ordered(b);
  auto x = mapMaybeWithKey<V, W>(f, *first);
  auto y = mapMaybeWithKey<V, W>(f, *second);
  return b.mask < 0 ? binCheck<W>(b.prefix, b.mask, std::move(y), std::move(x))
                    : binCheck<W>(b.prefix, b.mask, std::move(x), std::move(y));
}
template <class V, class W, class It>
Tree<W> refill(const Tree<V>& t, It& vals) {
  if (!t) return {};
  if (!t->isBin) {
    auto out = mkTip<W>(tip(t).kv.first, std::move(*vals));
    ++vals;
    return out;
  }
  const auto& b = bin(t);
  auto [first, second] = ordered(b);
  auto x = refill<V, W>(*first, vals);
  auto y = refill<V, W>(*second, vals);
  return b.mask < 0 ? mkBin<W>(b.prefix, b.mask, std::move(y), std::move(x))
                    : mkBin<W>(b.prefix, b.mask, std::move(x), std::move(y));
}

// The nodes still to visit, the current Tip on top; a Bin met on top is
// replaced by its children, the first in key order on top.
template <class V>
struct Ascending {
  static void settle(std::vector<const Node<V>*>& todo) {
    while (!todo.empty() && todo.back()->isBin) {
      const auto& b = static_cast<const BinNode<V>&>(*todo.back());
      todo.pop_back();
      auto [first, second] = ordered(b);
      todo.push_back(second->get());
      todo.push_back(first->get());
    }
  }
  static void start(std::vector<const Node<V>*>& todo, const Node<V>* root) {
    if (root) todo.push_back(root);
    settle(todo);
  }
  static void advance(std::vector<const Node<V>*>& todo) {
    todo.pop_back();
    settle(todo);
  }
  static const std::pair<const Key, V>& at(const Node<V>* n) noexcept { return static_cast<const TipNode<V>*>(n)->kv; }
};
template <class V>
using Iterator = ::Data::Internal::StackWalk<Node<V>, std::pair<const Key, V>, Ascending<V>>;

}  // namespace detail

template <class V>
class IntMap {
  using Tree = detail::Tree<V>;

 public:
  using key_type = Key;
  using mapped_type = V;
  using value_type = std::pair<const Key, V>;
  using iterator = detail::Iterator<V>;
  using const_iterator = iterator;
  using size_type = std::size_t;

  IntMap() noexcept = default;
  IntMap(std::initializer_list<std::pair<Key, V>> xs) {
    for (const auto& kv : xs) *this = insert(kv.first, kv.second);
  }

  // The constructors, unchecked: Bin's children must be non-empty trees
  // under p and m, the left one's keys with the mask bit clear.
  [[nodiscard]] static IntMap nil() noexcept { return {}; }
  [[nodiscard]] static IntMap tip(Key k, V v) { return IntMap(detail::mkTip<V>(k, std::move(v))); }
  [[nodiscard]] static IntMap bin(Key p, Key m, const IntMap& l, const IntMap& r) {
    return IntMap(detail::mkBin<V>(p, m, l.t_, r.t_));
  }
  [[nodiscard]] static IntMap fromNode(Tree t) noexcept { return IntMap(std::move(t)); }
  [[nodiscard]] static IntMap singleton(Key k, V v) { return tip(k, std::move(v)); }

  // The node as it stands.
  [[nodiscard]] const Tree& rootRef() const noexcept { return t_; }
  [[nodiscard]] const Node<V>* root() const noexcept { return t_.get(); }
  [[nodiscard]] bool isNil() const noexcept { return !t_; }
  [[nodiscard]] bool isTip() const noexcept { return t_ && !t_->isBin; }
  [[nodiscard]] bool isBin() const noexcept { return t_ && t_->isBin; }
  // Of a Tip.
  [[nodiscard]] Key key() const noexcept { return detail::tip(t_).kv.first; }
  [[nodiscard]] const V& value() const noexcept { return detail::tip(t_).kv.second; }
  // Of a Bin.
  [[nodiscard]] Key prefix() const noexcept { return detail::bin(t_).prefix; }
  [[nodiscard]] Key mask() const noexcept { return detail::bin(t_).mask; }
  [[nodiscard]] IntMap left() const noexcept { return IntMap(detail::bin(t_).left); }
  [[nodiscard]] IntMap right() const noexcept { return IntMap(detail::bin(t_).right); }
  // A Bin's prefix, a Tip's key.
  [[nodiscard]] Key representative() const noexcept { return detail::rep(t_); }

  // Counts the tips.
  [[nodiscard]] std::size_t size() const {
    std::size_t n = 0;
    for (auto it = begin(); it != end(); ++it) ++n;
    return n;
  }
  [[nodiscard]] bool empty() const noexcept { return !t_; }

  [[nodiscard]] const V* find(Key k) const noexcept {
    const auto* x = detail::find<V>(k, t_.get());
    return x ? &x->kv.second : nullptr;
  }
  [[nodiscard]] std::optional<V> lookup(Key k) const {
    const V* v = find(k);
    return v ? std::optional<V>(*v) : std::nullopt;
  }
  [[nodiscard]] bool member(Key k) const noexcept { return find(k) != nullptr; }
  // The value at k; raises the error of (!) when k is absent.
  [[nodiscard]] const V& at(Key k) const {
    const V* v = find(k);
    if (!v) Kern::errorWithoutStackTrace("IntMap.!: key " + std::to_string(k) + " is not an element of the map");
    return *v;
  }
  [[nodiscard]] bool contains(Key k) const noexcept { return member(k); }

  // k with v, replacing k's value.
  [[nodiscard]] IntMap insert(Key k, V v) const {
    auto keepNew = [](Key, V&& x, const V&) -> V&& { return std::move(x); };
    return IntMap(detail::insertWithKey<V>(keepNew, k, std::move(v), t_));
  }
  // Without k; the map itself when k is absent.
  [[nodiscard]] IntMap erase(Key k) const {
    auto t = detail::erase<V>(k, t_);
    return t ? IntMap(std::move(*t)) : *this;
  }

  [[nodiscard]] iterator begin() const { return iterator(t_.get()); }
  [[nodiscard]] iterator end() const noexcept { return iterator(); }

  friend bool operator==(const IntMap& a, const IntMap& b) {
    auto i = a.begin(), j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j)
      if (i->first != j->first || !(i->second == j->second)) return false;
    return i == a.end() && j == b.end();
  }
  friend auto operator<=>(const IntMap& a, const IntMap& b) requires std::three_way_comparable<V> {
    using R = std::common_comparison_category_t<std::strong_ordering, std::compare_three_way_result_t<V>>;
    auto i = a.begin(), j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j) {
      if (R c = i->first <=> j->first; c != 0) return c;
      if (R c = i->second <=> j->second; c != 0) return c;
    }
    return R((i != a.end()) <=> (j != b.end()));
  }

 private:
  explicit IntMap(Tree t) noexcept : t_(std::move(t)) {}
  Tree t_;
};

// ---- the platform's names ---------------------------------------------------

template <class V>
[[nodiscard]] IntMap<V> empty() {
  return {};
}
template <class V>
[[nodiscard]] IntMap<V> singleton(Key k, V v) {
  return IntMap<V>::tip(k, std::move(v));
}
// A later pair replaces an earlier one with the same key.
template <class V>
[[nodiscard]] IntMap<V> fromList(const std::vector<std::pair<Key, V>>& xs) {
  IntMap<V> m;
  for (const auto& kv : xs) m = m.insert(kv.first, kv.second);
  return m;
}
template <class V>
[[nodiscard]] std::vector<std::pair<Key, V>> toList(const IntMap<V>& m) {
  // Element by element: the walk's step allocates, and where it fails the
  // vector's range constructor leaves the last element copied undestroyed.
  std::vector<std::pair<Key, V>> out;
  out.reserve(m.size());
  for (const auto& kv : m) out.push_back(kv);
  return out;
}
template <class V>
[[nodiscard]] std::vector<Key> keys(const IntMap<V>& m) {
  std::vector<Key> out;
  for (const auto& kv : m) out.push_back(kv.first);
  return out;
}
template <class V>
[[nodiscard]] std::vector<V> elems(const IntMap<V>& m) {
  std::vector<V> out;
  for (const auto& kv : m) out.push_back(kv.second);
  return out;
}
template <class V>
[[nodiscard]] std::size_t size(const IntMap<V>& m) {
  return m.size();
}
template <class V>
[[nodiscard]] bool null(const IntMap<V>& m) noexcept {
  return m.empty();
}
template <class V>
[[nodiscard]] std::optional<V> lookup(Key k, const IntMap<V>& m) {
  return m.lookup(k);
}
template <class V>
[[nodiscard]] bool member(Key k, const IntMap<V>& m) noexcept {
  return m.member(k);
}
template <class V>
[[nodiscard]] IntMap<V> insert(Key k, V v, const IntMap<V>& m) {
  return m.insert(k, std::move(v));
}
template <class V>
[[nodiscard]] IntMap<V> erase(Key k, const IntMap<V>& m) {
  return m.erase(k);
}

// The Bin over two non-empty trees whose representatives p1 and p2 differ:
// the mask is their highest differing bit, the one with it clear goes left.
template <class V>
[[nodiscard]] IntMap<V> link(Key p1, const IntMap<V>& t1, Key p2, const IntMap<V>& t2) {
  return IntMap<V>::fromNode(detail::link<V>(p1, t1.rootRef(), p2, t2.rootRef()));
}

// Left-biased: a key in both keeps the first map's value.
template <class V>
[[nodiscard]] IntMap<V> union_(const IntMap<V>& a, const IntMap<V>& b) {
  auto left = [](Key, const V& x, const V&) -> const V& { return x; };
  return IntMap<V>::fromNode(detail::unionWithKey<V>(left, a.rootRef(), b.rootRef()));
}
template <class F, class V>
[[nodiscard]] IntMap<V> unionWithKey(F&& f, const IntMap<V>& a, const IntMap<V>& b) {
  return IntMap<V>::fromNode(detail::unionWithKey<V>(f, a.rootRef(), b.rootRef()));
}
template <class F, class V>
[[nodiscard]] IntMap<V> unionWith(F&& f, const IntMap<V>& a, const IntMap<V>& b) {
  auto g = [&f](Key, const V& x, const V& y) { return std::invoke(f, x, y); };
  return IntMap<V>::fromNode(detail::unionWithKey<V>(g, a.rootRef(), b.rootRef()));
}
// Keys in both; f(k, a, b) with the first map's value first.
template <class F, class A, class B, class W = Kern::detail::ResultOf<F&, Key, const A&, const B&>>
[[nodiscard]] IntMap<W> intersectionWithKey(F&& f, const IntMap<A>& a, const IntMap<B>& b) {
  return IntMap<W>::fromNode(detail::intersectionWithKey<A, B, W>(f, a.rootRef(), b.rootRef()));
}
template <class F, class A, class B, class W = Kern::detail::ResultOf<F&, const A&, const B&>>
[[nodiscard]] IntMap<W> intersectionWith(F&& f, const IntMap<A>& a, const IntMap<B>& b) {
  auto g = [&f](Key, const A& x, const B& y) -> W { return std::invoke(f, x, y); };
  return IntMap<W>::fromNode(detail::intersectionWithKey<A, B, W>(g, a.rootRef(), b.rootRef()));
}
template <class A, class B>
[[nodiscard]] IntMap<A> intersection(const IntMap<A>& a, const IntMap<B>& b) {
  auto g = [](Key, const A& x, const B&) -> const A& { return x; };
  return IntMap<A>::fromNode(detail::intersectionWithKey<A, B, A>(g, a.rootRef(), b.rootRef()));
}
template <class A, class B>
[[nodiscard]] IntMap<A> difference(const IntMap<A>& a, const IntMap<B>& b) {
  return IntMap<A>::fromNode(detail::difference<A, B>(a.rootRef(), b.rootRef()));
}

template <class F, class V, class W = Kern::detail::ResultOf<F&, Key, const V&>>
[[nodiscard]] IntMap<W> mapWithKey(F&& f, const IntMap<V>& m) {
  return IntMap<W>::fromNode(detail::mapWithKey<V, W>(f, m.rootRef()));
}
template <class F, class V, class W = Kern::detail::ResultOf<F&, const V&>>
[[nodiscard]] IntMap<W> map(F&& f, const IntMap<V>& m) {
  auto g = [&f](Key, const V& v) -> W { return std::invoke(f, v); };
  return IntMap<W>::fromNode(detail::mapWithKey<V, W>(g, m.rootRef()));
}
template <class F, class V, class W = typename Kern::detail::ResultOf<F&, Key, const V&>::value_type>
[[nodiscard]] IntMap<W> mapMaybeWithKey(F&& f, const IntMap<V>& m) {
  return IntMap<W>::fromNode(detail::mapMaybeWithKey<V, W>(f, m.rootRef()));
}
template <class F, class V, class W = typename Kern::detail::ResultOf<F&, const V&>::value_type>
[[nodiscard]] IntMap<W> mapMaybe(F&& f, const IntMap<V>& m) {
  auto g = [&f](Key, const V& v) -> std::optional<W> { return std::invoke(f, v); };
  return IntMap<W>::fromNode(detail::mapMaybeWithKey<V, W>(g, m.rootRef()));
}
template <class P, class V>
[[nodiscard]] IntMap<V> filterWithKey(P&& p, const IntMap<V>& m) {
  auto g = [&p](Key k, const V& v) { return std::invoke(p, k, v) ? std::optional<V>(v) : std::nullopt; };
  return IntMap<V>::fromNode(detail::mapMaybeWithKey<V, V>(g, m.rootRef()));
}
template <class P, class V>
[[nodiscard]] IntMap<V> filter(P&& p, const IntMap<V>& m) {
  auto g = [&p](Key, const V& v) { return std::invoke(p, v) ? std::optional<V>(v) : std::nullopt; };
  return IntMap<V>::fromNode(detail::mapMaybeWithKey<V, V>(g, m.rootRef()));
}

// f(k, v, acc) from the largest key down; f(acc, k, v) from the smallest up.
template <class F, class Z, class V>
[[nodiscard]] std::decay_t<Z> foldrWithKey(F&& f, Z&& z, const IntMap<V>& m) {
  std::vector<const std::pair<const Key, V>*> kvs;
  for (const auto& kv : m) kvs.push_back(&kv);
  std::decay_t<Z> acc(std::forward<Z>(z));
  for (auto i = kvs.rbegin(); i != kvs.rend(); ++i) acc = std::invoke(f, (*i)->first, (*i)->second, std::move(acc));
  return acc;
}
template <class F, class Z, class V>
[[nodiscard]] std::decay_t<Z> foldlWithKey(F&& f, Z&& z, const IntMap<V>& m) {
  std::decay_t<Z> acc(std::forward<Z>(z));
  for (const auto& kv : m) acc = std::invoke(f, std::move(acc), kv.first, kv.second);
  return acc;
}

// Every invariant of the shape: no Nil below a Bin, single-bit masks
// decreasing towards the leaves, prefixes clear at and below their mask,
// every key matching each prefix above it and on the side its bit says.
template <class V>
[[nodiscard]] bool valid(const IntMap<V>& m) {
  struct Walk {
    // lo..: the constraints of the Bins above, as (prefix, mask, side).
    static bool go(const detail::Tree<V>& t, std::vector<std::pair<const BinNode<V>*, bool>>& above) {
      if (!t) return false;
      if (!t->isBin) {
        const Key k = detail::tip(t).kv.first;
        for (auto [b, right] : above)
          if (!matches(k, b->prefix, b->mask) || zeroBit(k, b->mask) == right) return false;
        return true;
      }
      const auto& b = detail::bin(t);
      const auto u = static_cast<std::uint64_t>(b.mask);
      if (!std::has_single_bit(u) || maskKey(b.prefix, b.mask) != b.prefix) return false;
      if (!above.empty() && !shorter(above.back().first->mask, b.mask)) return false;
      for (auto [a, right] : above)
        if (!matches(b.prefix, a->prefix, a->mask) || zeroBit(b.prefix, a->mask) == right) return false;
      above.emplace_back(&b, false);
      bool ok = go(b.left, above);
      above.back().second = true;
      ok = ok && go(b.right, above);
      above.pop_back();
      return ok;
    }
  };
  if (m.isNil()) return true;
  std::vector<std::pair<const BinNode<V>*, bool>> above;
  return Walk::go(m.rootRef(), above);
}

template <class V>
std::ostream& operator<<(std::ostream& os, const IntMap<V>& m) requires Kern::Showable<V> {
  return Kern::showTo(os, m);
}

struct IntMapF {
  template <class A>
  using apply = IntMap<A>;
};

}  // namespace Data::IntMap

namespace Kern {

template <class V>
struct TyCon<::Data::IntMap::IntMap<V>> {
  using type = ::Data::IntMap::IntMapF;
  using arg = V;
};

template <Showable V>
struct Show<::Data::IntMap::IntMap<V>> : ShowDefaults<::Data::IntMap::IntMap<V>> {
  static void showsPrec(int d, const ::Data::IntMap::IntMap<V>& m, String& out) {
    showMapRange<std::int64_t, V>(d, m, out);
  }
};

// Each key, then its value, in key order; then the count.
template <class V>
requires HashableT<V>
struct Hashable<::Data::IntMap::IntMap<V>> : HashableBase<::Data::IntMap::IntMap<V>, Hashable<::Data::IntMap::IntMap<V>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const ::Data::IntMap::IntMap<V>& m) {
    std::uint64_t n = 0;
    for (const auto& kv : m) salt = Hashable<V>::hashWithSalt(hashInt(salt, kv.first), kv.second), ++n;
    return hashWord(salt, n);
  }
};

// The left-biased union, the empty map its unit.
template <class V>
struct Monoid<::Data::IntMap::IntMap<V>> {
  static ::Data::IntMap::IntMap<V> mempty() { return {}; }
  static ::Data::IntMap::IntMap<V> mappend(const ::Data::IntMap::IntMap<V>& a, const ::Data::IntMap::IntMap<V>& b) {
    return ::Data::IntMap::union_(a, b);
  }
};

template <>
struct Functor<::Data::IntMap::IntMapF> : FunctorBase<Functor<::Data::IntMap::IntMapF>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& m) {
    return ::Data::IntMap::map(std::forward<Fn>(f), m);
  }
};

template <>
struct Foldable<::Data::IntMap::IntMapF> : FoldableBase<Foldable<::Data::IntMap::IntMapF>> {
  template <class Fn, class Z, class V>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const ::Data::IntMap::IntMap<V>& m) {
    return ::Data::IntMap::foldrWithKey(
        [&f](std::int64_t, const V& v, auto acc) { return std::invoke(f, v, std::move(acc)); }, std::forward<Z>(z), m);
  }
  template <class Fn, class Z, class V>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const ::Data::IntMap::IntMap<V>& m) {
    std::decay_t<Z> acc(std::forward<Z>(z));
    for (const auto& kv : m) acc = std::invoke(f, std::move(acc), kv.second);
    return acc;
  }
  template <class P, class V>
  static bool any(P&& p, const ::Data::IntMap::IntMap<V>& m) {
    for (const auto& kv : m)
      if (std::invoke(p, kv.second)) return true;
    return false;
  }
};

template <>
struct Traversable<::Data::IntMap::IntMapF> : TraversableBase<Traversable<::Data::IntMap::IntMapF>> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, X&& m) {
    using V = TyConArg<X>;
    using B = TyConArg<detail::ResultOf<Fn&, const V&>>;
    std::vector<V> vals = ::Data::IntMap::elems(m);
    auto shape = m.rootRef();
    return Functor<G>::fmap(
        [shape](std::vector<B> bs) {
          auto it = bs.begin();
          return ::Data::IntMap::IntMap<B>::fromNode(::Data::IntMap::detail::refill<V, B>(shape, it));
        },
        Traversable<VectorF>::template traverse<G>(f, vals));
  }
};

template <>
struct FunctorWithIndex<::Data::IntMap::IntMapF> {
  using Index = std::int64_t;
  template <class Fn, class V>
  static auto imap(Fn&& f, const ::Data::IntMap::IntMap<V>& m) {
    return ::Data::IntMap::mapWithKey(std::forward<Fn>(f), m);
  }
};
template <>
struct FoldableWithIndex<::Data::IntMap::IntMapF> {
  template <class Fn, class Z, class V>
  static std::decay_t<Z> ifoldr(Fn&& f, Z&& z, const ::Data::IntMap::IntMap<V>& m) {
    return ::Data::IntMap::foldrWithKey(std::forward<Fn>(f), std::forward<Z>(z), m);
  }
};
template <>
struct TraversableWithIndex<::Data::IntMap::IntMapF> : TraversableWithIndexThrough<::Data::IntMap::IntMapF> {};

}  // namespace Kern

template <class V>
requires Kern::HashableT<::Data::IntMap::IntMap<V>>
struct std::hash<::Data::IntMap::IntMap<V>> : Kern::StdHash<::Data::IntMap::IntMap<V>> {};

#if defined(__cpp_lib_format)
template <class V>
requires Kern::Showable<::Data::IntMap::IntMap<V>>
struct std::formatter<::Data::IntMap::IntMap<V>> : Kern::ShowFormatter<::Data::IntMap::IntMap<V>> {};
#endif

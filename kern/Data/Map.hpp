// Ordered maps: persistent binary search trees balanced by size.
//
// A Map<K, V, C> is Tip (the empty map, a null root) or Bin: a shared node
// holding the size of its subtree, the key and value (`kv`, a pair), and the
// left and right subtrees, ordered by C (std::less<K> unless given). Every
// operation returns a new map and shares every subtree it did not change;
// values are stored as given (a Kern::Lazy stays unforced). The balance is
// that of weight-balanced trees (delta 3, ratio 2), so depth is logarithmic
// and every recursion below is bounded by it; long maps free through the
// Ref queue.
//
// The nodes are public (`root()`, `Map::bin`, `Map::fromNode`) for code that
// walks or rebuilds trees itself; `valid(m)` checks order, sizes and balance.
// Names: `link(k, v, l, r)` joins a key and value with a map of smaller keys
// and one of greater keys; `merge(l, r)` joins two such maps; `splitLookup`
// cuts at a key. Folds, iteration, toList and the text form
// "fromList [(k,v),...]" go in key order.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <tuple>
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

namespace Data::Map {

template <class K, class V>
struct Node : Kern::RefCounted, Kern::NodePool::Pooled<Node<K, V>> {
  template <class KV>
  Node(std::size_t n, KV&& p, Kern::Ref<const Node> l, Kern::Ref<const Node> r)
      : size(n), kv(std::forward<KV>(p)), left(std::move(l)), right(std::move(r)) {}
  std::size_t size;
  std::pair<const K, V> kv;
  Kern::Ref<const Node> left, right;
  [[nodiscard]] const K& key() const noexcept { return kv.first; }
  [[nodiscard]] const V& value() const noexcept { return kv.second; }

  // Ref's release: the subtrees only this node holds are freed at once,
  // without a trip through Ref's queue per node, down to a depth that no
  // balanced tree of a storable size reaches; below it (only hand-built
  // shapes go there) the queue takes over, so nothing recurses unbounded.
  static void destroy(Node* p) noexcept { destroyAt(p, 0); }

 private:
  static constexpr unsigned directDepth = 160;
  static void destroyAt(Node* p, unsigned depth) noexcept {
    if (depth < directDepth) {
      auto free = [depth](Node* q) { destroyAt(q, depth + 1); };
      Kern::releaseInto(p->left, free);
      Kern::releaseInto(p->right, free);
    }
    delete p;
  }
};

template <class K, class V, class C = std::less<K>>
class Map;

namespace detail {

template <class K, class V>
using Tree = Kern::Ref<const Node<K, V>>;

inline constexpr std::size_t delta = 3, ratio = 2;

template <class K, class V>
std::size_t size(const Tree<K, V>& t) noexcept {
  return t ? t->size : 0;
}

template <class K, class V, class KV>
Tree<K, V> bin(KV&& kv, Tree<K, V> l, Tree<K, V> r) {
  const std::size_t n = size(l) + size(r) + 1;
  return Tree<K, V>(new Node<K, V>(n, std::forward<KV>(kv), std::move(l), std::move(r)), Kern::adoptRef);
}

// A node over l and r after one of them changed by at most one element, or
// after link descended: single and double rotations restore the balance.
template <class K, class V, class KV>
Tree<K, V> balance(KV&& kv, Tree<K, V> l, Tree<K, V> r) {
  const std::size_t sl = size(l), sr = size(r);
  if (sl + sr <= 1) return bin<K, V>(std::forward<KV>(kv), std::move(l), std::move(r));
  if (sr > delta * sl) {
    const auto& rl = r->left;
    const auto& rr = r->right;
    if (size(rl) < ratio * size(rr))
      return bin<K, V>(r->kv, bin<K, V>(std::forward<KV>(kv), std::move(l), rl), rr);
    return bin<K, V>(rl->kv, bin<K, V>(std::forward<KV>(kv), std::move(l), rl->left), bin<K, V>(r->kv, rl->right, rr));
  }
  if (sl > delta * sr) {
    const auto& ll = l->left;
    const auto& lr = l->right;
    if (size(lr) < ratio * size(ll))
      return bin<K, V>(l->kv, ll, bin<K, V>(std::forward<KV>(kv), lr, std::move(r)));
    return bin<K, V>(lr->kv, bin<K, V>(l->kv, ll, lr->left), bin<K, V>(std::forward<KV>(kv), lr->right, std::move(r)));
  }
  return bin<K, V>(std::forward<KV>(kv), std::move(l), std::move(r));
}

template <class K, class V, class KV>
Tree<K, V> insertMin(KV&& kv, const Tree<K, V>& t) {
  if (!t) return bin<K, V>(std::forward<KV>(kv), {}, {});
  return balance<K, V>(t->kv, insertMin<K, V>(std::forward<KV>(kv), t->left), t->right);
}
template <class K, class V, class KV>
Tree<K, V> insertMax(KV&& kv, const Tree<K, V>& t) {
  if (!t) return bin<K, V>(std::forward<KV>(kv), {}, {});
  return balance<K, V>(t->kv, t->left, insertMax<K, V>(std::forward<KV>(kv), t->right));
}

template <class K, class V, class KV>
Tree<K, V> link(KV&& kv, const Tree<K, V>& l, const Tree<K, V>& r) {
  if (!l) return insertMin<K, V>(std::forward<KV>(kv), r);
  if (!r) return insertMax<K, V>(std::forward<KV>(kv), l);
  if (delta * l->size < r->size) return balance<K, V>(r->kv, link<K, V>(std::forward<KV>(kv), l, r->left), r->right);
  if (delta * r->size < l->size) return balance<K, V>(l->kv, l->left, link<K, V>(std::forward<KV>(kv), l->right, r));
  return bin<K, V>(std::forward<KV>(kv), l, r);
}

// The smallest entry of a non-empty tree and the tree without it.
template <class K, class V>
std::pair<const std::pair<const K, V>*, Tree<K, V>> minView(const Tree<K, V>& t) {
  if (!t->left) return {&t->kv, t->right};
  auto [m, l] = minView<K, V>(t->left);
  return {m, balance<K, V>(t->kv, std::move(l), t->right)};
}
template <class K, class V>
std::pair<const std::pair<const K, V>*, Tree<K, V>> maxView(const Tree<K, V>& t) {
  if (!t->right) return {&t->kv, t->left};
  auto [m, r] = maxView<K, V>(t->right);
  return {m, balance<K, V>(t->kv, t->left, std::move(r))};
}

// Two balanced trees, every key of l below every key of r, of sizes within
// the balance of each other.
template <class K, class V>
Tree<K, V> glue(const Tree<K, V>& l, const Tree<K, V>& r) {
  if (!l) return r;
  if (!r) return l;
  if (l->size > r->size) {
    auto [m, l2] = maxView<K, V>(l);
    return balance<K, V>(*m, std::move(l2), r);
  }
  auto [m, r2] = minView<K, V>(r);
  return balance<K, V>(*m, l, std::move(r2));
}

template <class K, class V>
Tree<K, V> merge(const Tree<K, V>& l, const Tree<K, V>& r) {
  if (!l) return r;
  if (!r) return l;
  if (delta * l->size < r->size) return balance<K, V>(r->kv, merge<K, V>(l, r->left), r->right);
  if (delta * r->size < l->size) return balance<K, V>(l->kv, l->left, merge<K, V>(l->right, r));
  return glue<K, V>(l, r);
}

// In key order: the path of left descents, the top the current entry.
template <class K, class V>
struct InOrder {
  static void descend(std::vector<const Node<K, V>*>& path, const Node<K, V>* n) {
    for (; n; n = n->left.get()) path.push_back(n);
  }
  static void start(std::vector<const Node<K, V>*>& path, const Node<K, V>* root) { descend(path, root); }
  static void advance(std::vector<const Node<K, V>*>& path) {
    const Node<K, V>* n = path.back();
    path.pop_back();
    descend(path, n->right.get());
  }
  static const std::pair<const K, V>& at(const Node<K, V>* n) noexcept { return n->kv; }
};
template <class K, class V>
using Iterator = ::Data::Internal::StackWalk<Node<K, V>, std::pair<const K, V>, InOrder<K, V>>;

// A balanced tree of entries already in strictly ascending key order.
template <class K, class V, class It>
Tree<K, V> buildAscending(It first, std::size_t n) {
  if (n == 0) return {};
  const std::size_t half = n / 2;
  auto l = buildAscending<K, V>(first, half);
  It mid = first + static_cast<std::ptrdiff_t>(half);
  auto r = buildAscending<K, V>(mid + 1, n - half - 1);
  return Tree<K, V>(new Node<K, V>(n, std::move(*mid), std::move(l), std::move(r)), Kern::adoptRef);
}

template <class K, class V, class C>
struct Ops {
  static bool lt(const K& a, const K& b) { return C{}(a, b); }

  template <class KV>
  static Tree<K, V> insert(KV&& kv, const Tree<K, V>& t) {
    if (!t) return bin<K, V>(std::forward<KV>(kv), {}, {});
    if (lt(kv.first, t->key())) return balance<K, V>(t->kv, insert(std::forward<KV>(kv), t->left), t->right);
    if (lt(t->key(), kv.first)) return balance<K, V>(t->kv, t->left, insert(std::forward<KV>(kv), t->right));
    return bin<K, V>(std::forward<KV>(kv), t->left, t->right);
  }
  // Null when k is absent, so that the caller returns the map itself.
  static std::optional<Tree<K, V>> erase(const K& k, const Tree<K, V>& t) {
    if (!t) return std::nullopt;
    if (lt(k, t->key())) {
      auto l = erase(k, t->left);
      if (!l) return std::nullopt;
      return balance<K, V>(t->kv, std::move(*l), t->right);
    }
    if (lt(t->key(), k)) {
      auto r = erase(k, t->right);
      if (!r) return std::nullopt;
      return balance<K, V>(t->kv, t->left, std::move(*r));
    }
    return glue<K, V>(t->left, t->right);
  }
  static const Node<K, V>* find(const K& k, const Node<K, V>* t) {
    while (t) {
      if (lt(k, t->key()))
        t = t->left.get();
      else if (lt(t->key(), k))
        t = t->right.get();
      else
        return t;
    }
    return nullptr;
  }
  static std::tuple<Tree<K, V>, const Node<K, V>*, Tree<K, V>> splitLookup(const K& k, const Tree<K, V>& t) {
    if (!t) return {Tree<K, V>(), nullptr, Tree<K, V>()};
    if (lt(k, t->key())) {
      auto [ll, m, lr] = splitLookup(k, t->left);
      return {std::move(ll), m, link<K, V>(t->kv, lr, t->right)};
    }
    if (lt(t->key(), k)) {
      auto [rl, m, rr] = splitLookup(k, t->right);
      return {link<K, V>(t->kv, t->left, rl), m, std::move(rr)};
    }
    return {t->left, t.get(), t->right};
  }
  // Left-biased: an equal key keeps t1's key and value.
  static Tree<K, V> unionL(const Tree<K, V>& t1, const Tree<K, V>& t2) {
    if (!t2) return t1;
    if (!t1) return t2;
    auto [l2, m, r2] = splitLookup(t1->key(), t2);
    (void)m;
    auto l = unionL(t1->left, l2);
    auto r = unionL(t1->right, r2);
    if (Kern::ptrEq(l, t1->left) && Kern::ptrEq(r, t1->right)) return t1;
    return link<K, V>(t1->kv, l, r);
  }
  template <class F>
  static Tree<K, V> unionWith(F& f, const Tree<K, V>& t1, const Tree<K, V>& t2) {
    if (!t2) return t1;
    if (!t1) return t2;
    auto [l2, m, r2] = splitLookup(t1->key(), t2);
    auto l = unionWith(f, t1->left, l2);
    if (!m) return link<K, V>(t1->kv, l, unionWith(f, t1->right, r2));
    std::pair<const K, V> kv(t1->key(), std::invoke(f, t1->key(), t1->value(), m->value()));
    return link<K, V>(std::move(kv), l, unionWith(f, t1->right, r2));
  }
  static Tree<K, V> difference(const Tree<K, V>& t1, const Tree<K, V>& t2) {
    if (!t1 || !t2) return t1;
    auto [l1, m, r1] = splitLookup(t2->key(), t1);
    (void)m;
    auto l = difference(l1, t2->left);
    auto r = difference(r1, t2->right);
    if (size<K, V>(l) + size<K, V>(r) == t1->size) return t1;
    return merge<K, V>(l, r);
  }
};

// Keys present in both, f(k, a, b) on the first map's value before the
// second's, in key order; the first map's key is kept. Maps of comparable
// sizes are merged in one walk of both and built balanced at once; a much
// smaller side is looked up in the other by splitting.
template <class K, class A, class B, class W, class C, class F>
Tree<K, W> intersectionBySplit(F& f, const Tree<K, A>& t1, const Tree<K, B>& t2) {
  if (!t1 || !t2) return {};
  auto [l2, m, r2] = Ops<K, B, C>::splitLookup(t1->key(), t2);
  auto l = intersectionBySplit<K, A, B, W, C>(f, t1->left, l2);
  if (!m) return merge<K, W>(l, intersectionBySplit<K, A, B, W, C>(f, t1->right, r2));
  std::pair<const K, W> kv(t1->key(), std::invoke(f, t1->key(), t1->value(), m->value()));
  return link<K, W>(std::move(kv), l, intersectionBySplit<K, A, B, W, C>(f, t1->right, r2));
}
// Nodes built in key order, childless, linked into the balanced tree that
// buildAscending lays out over a sorted run: the middle one at the root.
template <class K, class V>
Tree<K, V> linkAscending(Node<K, V>* const* ns, std::size_t n) {
  if (n == 0) return {};
  const std::size_t half = n / 2;
  Node<K, V>* root = ns[half];
  root->left = linkAscending<K, V>(ns, half);
  root->right = linkAscending<K, V>(ns + half + 1, n - half - 1);
  root->size = n;
  return Tree<K, V>(root, Kern::adoptRef);
}

// One merge walk of two trees in key order building the nodes of the
// result as keys are met: both(k, a, b) for a key of both (the first tree's
// key kept) and, when Outer, left(k, a) and right(k, b) for a key of one;
// the nodes are then linked balanced. No run of entries is gathered to be
// copied again.
template <class K, class W, class C, bool Outer, class A, class B, class FL, class FR, class FB>
Tree<K, W> mergeBuild(const Tree<K, A>& t1, const Tree<K, B>& t2, FL& left, FR& right, FB& both) {
  const C less{};
  std::vector<Node<K, W>*> ns;
  ns.reserve(Outer ? size(t1) + size(t2) : std::min(size(t1), size(t2)));
  // Nodes not yet linked are freed if a function or an allocation fails.
  struct Drop {
    std::vector<Node<K, W>*>& ns;
    bool linked = false;
    ~Drop() {
      if (!linked)
        for (Node<K, W>* p : ns) delete p;
    }
  } drop{ns};
  auto add = [&ns](const K& k, auto&& w) {
    ns.push_back(new Node<K, W>(1, std::pair<const K, W>(k, std::forward<decltype(w)>(w)), nullptr, nullptr));
  };
  Iterator<K, A> i(t1.get()), ie;
  Iterator<K, B> j(t2.get()), je;
  while (i != ie && j != je) {
    if (less(i->first, j->first)) {
      if constexpr (Outer) add(i->first, std::invoke(left, i->first, i->second));
      ++i;
    } else if (less(j->first, i->first)) {
      if constexpr (Outer) add(j->first, std::invoke(right, j->first, j->second));
      ++j;
    } else {
      add(i->first, std::invoke(both, i->first, i->second, j->second));
      ++i, ++j;
    }
  }
  if constexpr (Outer) {
    for (; i != ie; ++i) add(i->first, std::invoke(left, i->first, i->second));
    for (; j != je; ++j) add(j->first, std::invoke(right, j->first, j->second));
  }
  drop.linked = true;
  return linkAscending<K, W>(ns.data(), ns.size());
}

// The keys of both, f(k, a, b) applied in key order.
template <class K, class A, class B, class W, class C, class F>
Tree<K, W> intersectionMerge(F& f, const Tree<K, A>& t1, const Tree<K, B>& t2) {
  return mergeBuild<K, W, C, false>(t1, t2, f, f, f);
}

template <class K, class A, class B, class W, class C, class F>
Tree<K, W> intersectionWithKey(F& f, const Tree<K, A>& t1, const Tree<K, B>& t2) {
  const std::size_t n1 = size(t1), n2 = size(t2);
  if (n1 == 0 || n2 == 0) return {};
  if (n1 / 16 > n2 || n2 / 16 > n1) return intersectionBySplit<K, A, B, W, C>(f, t1, t2);
  return intersectionMerge<K, A, B, W, C>(f, t1, t2);
}

// The same shape with f(k, v) for every value, applied in key order.
template <class K, class V, class W, class F>
Tree<K, W> mapWithKey(F& f, const Tree<K, V>& t) {
  if (!t) return {};
  auto l = mapWithKey<K, V, W>(f, t->left);
  std::pair<const K, W> kv(t->key(), std::invoke(f, t->key(), t->value()));
  auto r = mapWithKey<K, V, W>(f, t->right);
  return Tree<K, W>(new Node<K, W>(t->size, std::move(kv), std::move(l), std::move(r)), Kern::adoptRef);
}

// f(k, v) giving an optional, in key order; absent results drop the key.
template <class K, class V, class W, class F>
Tree<K, W> mapMaybeWithKey(F& f, const Tree<K, V>& t) {
  if (!t) return {};
  auto l = mapMaybeWithKey<K, V, W>(f, t->left);
  std::optional<W> y = std::invoke(f, t->key(), t->value());
  auto r = mapMaybeWithKey<K, V, W>(f, t->right);
  if (!y) return merge<K, W>(l, r);
  return link<K, W>(std::pair<const K, W>(t->key(), std::move(*y)), l, r);
}

template <class K, class V, class P>
Tree<K, V> filterWithKey(P& p, const Tree<K, V>& t) {
  if (!t) return t;
  auto l = filterWithKey<K, V>(p, t->left);
  const bool keep = std::invoke(p, t->key(), t->value());
  auto r = filterWithKey<K, V>(p, t->right);
  if (!keep) return merge<K, V>(l, r);
  if (Kern::ptrEq(l, t->left) && Kern::ptrEq(r, t->right)) return t;
  return link<K, V>(t->kv, l, r);
}

// The values of `vals` put, in key order, into t's shape.
template <class K, class V, class W, class It>
Tree<K, W> refill(const Tree<K, V>& t, It& vals) {
  if (!t) return {};
  auto l = refill<K, V, W>(t->left, vals);
  std::pair<const K, W> kv(t->key(), std::move(*vals));
  ++vals;
  auto r = refill<K, V, W>(t->right, vals);
  return Tree<K, W>(new Node<K, W>(t->size, std::move(kv), std::move(l), std::move(r)), Kern::adoptRef);
}


}  // namespace detail

template <class K, class V, class C>
class Map {
  using Tree = detail::Tree<K, V>;
  using Ops = detail::Ops<K, V, C>;

 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<const K, V>;
  using key_compare = C;
  using node_type = Node<K, V>;
  using iterator = detail::Iterator<K, V>;
  using const_iterator = iterator;
  using size_type = std::size_t;

  Map() noexcept = default;
  Map(std::initializer_list<std::pair<K, V>> xs) {
    for (const auto& kv : xs) *this = insert(kv.first, kv.second);
  }

  // The tree over a root node (null: Tip), and Bin of a key, a value and
  // two maps whose keys lie below and above it, balanced as they are.
  [[nodiscard]] static Map fromNode(Tree root) noexcept { return Map(std::move(root)); }
  [[nodiscard]] static Map bin(K k, V v, const Map& l, const Map& r) {
    return Map(detail::bin<K, V>(std::pair<const K, V>(std::move(k), std::move(v)), l.t_, r.t_));
  }
  [[nodiscard]] static Map singleton(K k, V v) { return bin(std::move(k), std::move(v), Map(), Map()); }

  [[nodiscard]] const node_type* root() const noexcept { return t_.get(); }
  [[nodiscard]] const Tree& rootRef() const noexcept { return t_; }
  [[nodiscard]] std::size_t size() const noexcept { return detail::size(t_); }
  [[nodiscard]] bool empty() const noexcept { return !t_; }

  [[nodiscard]] const V* find(const K& k) const {
    const node_type* n = Ops::find(k, t_.get());
    return n ? &n->value() : nullptr;
  }
  [[nodiscard]] std::optional<V> lookup(const K& k) const {
    const V* v = find(k);
    return v ? std::optional<V>(*v) : std::nullopt;
  }
  [[nodiscard]] bool member(const K& k) const { return find(k) != nullptr; }
  // The value at k; raises the error of (!) when k is absent.
  [[nodiscard]] const V& at(const K& k) const {
    const V* v = find(k);
    if (!v) Kern::errorWithoutStackTrace("Map.!: given key is not an element in the map");
    return *v;
  }
  [[nodiscard]] bool contains(const K& k) const { return member(k); }

  // k with v, replacing an equal key and its value.
  [[nodiscard]] Map insert(K k, V v) const {
    return Map(Ops::insert(std::pair<const K, V>(std::move(k), std::move(v)), t_));
  }
  // Without k; the map itself when k is absent.
  [[nodiscard]] Map erase(const K& k) const {
    auto t = Ops::erase(k, t_);
    return t ? Map(std::move(*t)) : *this;
  }

  [[nodiscard]] iterator begin() const { return iterator(t_.get()); }
  [[nodiscard]] iterator end() const noexcept { return iterator(); }

  friend bool operator==(const Map& a, const Map& b) {
    if (a.size() != b.size()) return false;
    auto i = b.begin();
    for (const auto& kv : a) {
      if (!(kv.first == i->first) || !(kv.second == i->second)) return false;
      ++i;
    }
    return true;
  }
  // Lexicographic over the entries in key order.
  friend auto operator<=>(const Map& a, const Map& b) requires std::three_way_comparable<K> &&
      std::three_way_comparable<V> {
    using R = std::common_comparison_category_t<std::compare_three_way_result_t<K>,
                                                std::compare_three_way_result_t<V>>;
    auto i = a.begin(), j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j) {
      if (R c = i->first <=> j->first; c != 0) return c;
      if (R c = i->second <=> j->second; c != 0) return c;
    }
    return R(a.size() <=> b.size());
  }

 private:
  explicit Map(Tree t) noexcept : t_(std::move(t)) {}
  Tree t_;
};

// ---- the platform's names ---------------------------------------------------

template <class K, class V, class C = std::less<K>>
[[nodiscard]] Map<K, V, C> empty() {
  return {};
}
template <class K, class V, class C = std::less<K>>
[[nodiscard]] Map<K, V, C> singleton(K k, V v) {
  return Map<K, V, C>::singleton(std::move(k), std::move(v));
}
// A later pair replaces an earlier one with an equal key.
template <class K, class V, class C = std::less<K>>
[[nodiscard]] Map<K, V, C> fromList(const std::vector<std::pair<K, V>>& xs) {
  Map<K, V, C> m;
  for (const auto& kv : xs) m = m.insert(kv.first, kv.second);
  return m;
}
// Pairs whose keys strictly ascend, built balanced in linear time.
template <class K, class V, class C = std::less<K>>
[[nodiscard]] Map<K, V, C> fromDistinctAscList(const std::vector<std::pair<K, V>>& xs) {
  std::vector<std::pair<const K, V>> kvs(xs.begin(), xs.end());
  return Map<K, V, C>::fromNode(detail::buildAscending<K, V>(kvs.begin(), kvs.size()));
}
template <class K, class V, class C>
[[nodiscard]] std::vector<std::pair<K, V>> toList(const Map<K, V, C>& m) {
  std::vector<std::pair<K, V>> out;
  out.reserve(m.size());
  for (const auto& kv : m) out.emplace_back(kv.first, kv.second);
  return out;
}
template <class K, class V, class C>
[[nodiscard]] std::vector<std::pair<K, V>> toAscList(const Map<K, V, C>& m) {
  return toList(m);
}
template <class K, class V, class C>
[[nodiscard]] std::vector<K> keys(const Map<K, V, C>& m) {
  std::vector<K> out;
  out.reserve(m.size());
  for (const auto& kv : m) out.push_back(kv.first);
  return out;
}
template <class K, class V, class C>
[[nodiscard]] std::vector<V> elems(const Map<K, V, C>& m) {
  std::vector<V> out;
  out.reserve(m.size());
  for (const auto& kv : m) out.push_back(kv.second);
  return out;
}
template <class K, class V, class C>
[[nodiscard]] std::size_t size(const Map<K, V, C>& m) noexcept {
  return m.size();
}
template <class K, class V, class C>
[[nodiscard]] bool null(const Map<K, V, C>& m) noexcept {
  return m.empty();
}
template <class K, class V, class C>
[[nodiscard]] std::optional<V> lookup(const K& k, const Map<K, V, C>& m) {
  return m.lookup(k);
}
template <class K, class V, class C>
[[nodiscard]] bool member(const K& k, const Map<K, V, C>& m) {
  return m.member(k);
}
template <class K, class V, class C>
[[nodiscard]] Map<K, V, C> insert(K k, V v, const Map<K, V, C>& m) {
  return m.insert(std::move(k), std::move(v));
}
template <class K, class V, class C>
[[nodiscard]] Map<K, V, C> erase(const K& k, const Map<K, V, C>& m) {
  return m.erase(k);
}
// The smallest and the largest entry.
template <class K, class V, class C>
[[nodiscard]] std::optional<std::pair<K, V>> lookupMin(const Map<K, V, C>& m) {
  const auto* n = m.root();
  if (!n) return std::nullopt;
  while (n->left) n = n->left.get();
  return std::pair<K, V>(n->key(), n->value());
}
template <class K, class V, class C>
[[nodiscard]] std::optional<std::pair<K, V>> lookupMax(const Map<K, V, C>& m) {
  const auto* n = m.root();
  if (!n) return std::nullopt;
  while (n->right) n = n->right.get();
  return std::pair<K, V>(n->key(), n->value());
}

// The keys below k, the value at k if any, the keys above k.
template <class K, class V, class C>
[[nodiscard]] std::tuple<Map<K, V, C>, std::optional<V>, Map<K, V, C>> splitLookup(const K& k,
                                                                                  const Map<K, V, C>& m) {
  auto [l, n, r] = detail::Ops<K, V, C>::splitLookup(k, m.rootRef());
  return {Map<K, V, C>::fromNode(std::move(l)), n ? std::optional<V>(n->value()) : std::nullopt,
          Map<K, V, C>::fromNode(std::move(r))};
}
template <class K, class V, class C>
[[nodiscard]] std::pair<Map<K, V, C>, Map<K, V, C>> split(const K& k, const Map<K, V, C>& m) {
  auto [l, n, r] = detail::Ops<K, V, C>::splitLookup(k, m.rootRef());
  (void)n;
  return {Map<K, V, C>::fromNode(std::move(l)), Map<K, V, C>::fromNode(std::move(r))};
}
// k and v between l (keys below k) and r (keys above k), balanced.
template <class K, class V, class C>
[[nodiscard]] Map<K, V, C> link(K k, V v, const Map<K, V, C>& l, const Map<K, V, C>& r) {
  return Map<K, V, C>::fromNode(
      detail::link<K, V>(std::pair<const K, V>(std::move(k), std::move(v)), l.rootRef(), r.rootRef()));
}
// l and r (every key of l below every key of r), balanced.
template <class K, class V, class C>
[[nodiscard]] Map<K, V, C> merge(const Map<K, V, C>& l, const Map<K, V, C>& r) {
  return Map<K, V, C>::fromNode(detail::merge<K, V>(l.rootRef(), r.rootRef()));
}

// Left-biased: a key in both keeps the first map's key and value.
template <class K, class V, class C>
[[nodiscard]] Map<K, V, C> union_(const Map<K, V, C>& a, const Map<K, V, C>& b) {
  return Map<K, V, C>::fromNode(detail::Ops<K, V, C>::unionL(a.rootRef(), b.rootRef()));
}
// f(k, a, b) where both hold k.
template <class F, class K, class V, class C>
[[nodiscard]] Map<K, V, C> unionWithKey(F&& f, const Map<K, V, C>& a, const Map<K, V, C>& b) {
  return Map<K, V, C>::fromNode(detail::Ops<K, V, C>::unionWith(f, a.rootRef(), b.rootRef()));
}
template <class F, class K, class V, class C>
[[nodiscard]] Map<K, V, C> unionWith(F&& f, const Map<K, V, C>& a, const Map<K, V, C>& b) {
  auto g = [&f](const K&, const V& x, const V& y) { return std::invoke(f, x, y); };
  return unionWithKey(g, a, b);
}
template <class F, class K, class A, class B, class C,
          class W = Kern::detail::ResultOf<F&, const K&, const A&, const B&>>
[[nodiscard]] Map<K, W, C> intersectionWithKey(F&& f, const Map<K, A, C>& a, const Map<K, B, C>& b) {
  return Map<K, W, C>::fromNode(detail::intersectionWithKey<K, A, B, W, C>(f, a.rootRef(), b.rootRef()));
}
template <class F, class K, class A, class B, class C, class W = Kern::detail::ResultOf<F&, const A&, const B&>>
[[nodiscard]] Map<K, W, C> intersectionWith(F&& f, const Map<K, A, C>& a, const Map<K, B, C>& b) {
  auto g = [&f](const K&, const A& x, const B& y) -> W { return std::invoke(f, x, y); };
  return Map<K, W, C>::fromNode(detail::intersectionWithKey<K, A, B, W, C>(g, a.rootRef(), b.rootRef()));
}
// The first map's entries whose keys the second holds.
template <class K, class A, class B, class C>
[[nodiscard]] Map<K, A, C> intersection(const Map<K, A, C>& a, const Map<K, B, C>& b) {
  auto g = [](const K&, const A& x, const B&) -> const A& { return x; };
  return Map<K, A, C>::fromNode(detail::intersectionWithKey<K, A, B, A, C>(g, a.rootRef(), b.rootRef()));
}
// The first map without the keys of the second.
template <class K, class V, class C>
[[nodiscard]] Map<K, V, C> difference(const Map<K, V, C>& a, const Map<K, V, C>& b) {
  return Map<K, V, C>::fromNode(detail::Ops<K, V, C>::difference(a.rootRef(), b.rootRef()));
}

template <class F, class K, class V, class C, class W = Kern::detail::ResultOf<F&, const K&, const V&>>
[[nodiscard]] Map<K, W, C> mapWithKey(F&& f, const Map<K, V, C>& m) {
  return Map<K, W, C>::fromNode(detail::mapWithKey<K, V, W>(f, m.rootRef()));
}
template <class F, class K, class V, class C, class W = Kern::detail::ResultOf<F&, const V&>>
[[nodiscard]] Map<K, W, C> map(F&& f, const Map<K, V, C>& m) {
  auto g = [&f](const K&, const V& v) -> W { return std::invoke(f, v); };
  return Map<K, W, C>::fromNode(detail::mapWithKey<K, V, W>(g, m.rootRef()));
}
template <class F, class K, class V, class C,
          class W = typename Kern::detail::ResultOf<F&, const K&, const V&>::value_type>
[[nodiscard]] Map<K, W, C> mapMaybeWithKey(F&& f, const Map<K, V, C>& m) {
  return Map<K, W, C>::fromNode(detail::mapMaybeWithKey<K, V, W>(f, m.rootRef()));
}
template <class F, class K, class V, class C, class W = typename Kern::detail::ResultOf<F&, const V&>::value_type>
[[nodiscard]] Map<K, W, C> mapMaybe(F&& f, const Map<K, V, C>& m) {
  auto g = [&f](const K&, const V& v) -> std::optional<W> { return std::invoke(f, v); };
  return Map<K, W, C>::fromNode(detail::mapMaybeWithKey<K, V, W>(g, m.rootRef()));
}
template <class P, class K, class V, class C>
[[nodiscard]] Map<K, V, C> filterWithKey(P&& p, const Map<K, V, C>& m) {
  return Map<K, V, C>::fromNode(detail::filterWithKey<K, V>(p, m.rootRef()));
}
template <class P, class K, class V, class C>
[[nodiscard]] Map<K, V, C> filter(P&& p, const Map<K, V, C>& m) {
  auto q = [&p](const K&, const V& v) { return static_cast<bool>(std::invoke(p, v)); };
  return Map<K, V, C>::fromNode(detail::filterWithKey<K, V>(q, m.rootRef()));
}

// f(k, v, acc) from the largest key down; f(acc, k, v) from the smallest up.
template <class F, class Z, class K, class V, class C>
[[nodiscard]] std::decay_t<Z> foldrWithKey(F&& f, Z&& z, const Map<K, V, C>& m) {
  std::decay_t<Z> acc(std::forward<Z>(z));
  std::vector<const std::pair<const K, V>*> kvs;
  kvs.reserve(m.size());
  for (const auto& kv : m) kvs.push_back(&kv);
  for (auto i = kvs.rbegin(); i != kvs.rend(); ++i) acc = std::invoke(f, (*i)->first, (*i)->second, std::move(acc));
  return acc;
}
template <class F, class Z, class K, class V, class C>
[[nodiscard]] std::decay_t<Z> foldlWithKey(F&& f, Z&& z, const Map<K, V, C>& m) {
  std::decay_t<Z> acc(std::forward<Z>(z));
  for (const auto& kv : m) acc = std::invoke(f, std::move(acc), kv.first, kv.second);
  return acc;
}

// Order (C), sizes and balance at every node.
template <class K, class V, class C>
[[nodiscard]] bool valid(const Map<K, V, C>& m) {
  struct Walk {
    static bool go(const Node<K, V>* n, const K* lo, const K* hi) {
      if (!n) return true;
      const std::size_t sl = detail::size(n->left), sr = detail::size(n->right);
      if (n->size != sl + sr + 1) return false;
      if (sl + sr > 1 && (sl > detail::delta * sr || sr > detail::delta * sl)) return false;
      if (lo && !C{}(*lo, n->key())) return false;
      if (hi && !C{}(n->key(), *hi)) return false;
      return go(n->left.get(), lo, &n->key()) && go(n->right.get(), &n->key(), hi);
    }
  };
  return Walk::go(m.root(), nullptr, nullptr);
}

template <class K, class V, class C>
std::ostream& operator<<(std::ostream& os, const Map<K, V, C>& m) requires Kern::Showable<Map<K, V, C>> {
  return Kern::showTo(os, m);
}

// The type constructor over the values.
template <class K, class C = std::less<K>>
struct MapF {
  template <class A>
  using apply = Map<K, A, C>;
};

}  // namespace Data::Map

namespace Kern {

template <class K, class V, class C>
struct TyCon<::Data::Map::Map<K, V, C>> {
  using type = ::Data::Map::MapF<K, C>;
  using arg = V;
};

template <Showable K, Showable V, class C>
struct Show<::Data::Map::Map<K, V, C>> : ShowDefaults<::Data::Map::Map<K, V, C>> {
  static void showsPrec(int d, const ::Data::Map::Map<K, V, C>& m, String& out) { showMapRange<K, V>(d, m, out); }
};

// Each key, then its value, in key order; then the count.
template <class K, class V, class C>
requires HashableT<K> && HashableT<V>
struct Hashable<::Data::Map::Map<K, V, C>> : HashableBase<::Data::Map::Map<K, V, C>, Hashable<::Data::Map::Map<K, V, C>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const ::Data::Map::Map<K, V, C>& m) {
    for (const auto& kv : m) salt = Hashable<V>::hashWithSalt(Hashable<K>::hashWithSalt(salt, kv.first), kv.second);
    return hashWord(salt, static_cast<std::uint64_t>(m.size()));
  }
};

// The left-biased union, the empty map its unit.
template <class K, class V, class C>
struct Monoid<::Data::Map::Map<K, V, C>> {
  static ::Data::Map::Map<K, V, C> mempty() { return {}; }
  static ::Data::Map::Map<K, V, C> mappend(const ::Data::Map::Map<K, V, C>& a, const ::Data::Map::Map<K, V, C>& b) {
    return ::Data::Map::union_(a, b);
  }
};

template <class K, class C>
struct Functor<::Data::Map::MapF<K, C>> : FunctorBase<Functor<::Data::Map::MapF<K, C>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& m) {
    return ::Data::Map::map(std::forward<Fn>(f), m);
  }
};

template <class K, class C>
struct Foldable<::Data::Map::MapF<K, C>> : FoldableBase<Foldable<::Data::Map::MapF<K, C>>> {
  template <class Fn, class Z, class V>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const ::Data::Map::Map<K, V, C>& m) {
    return ::Data::Map::foldrWithKey([&f](const K&, const V& v, auto acc) { return std::invoke(f, v, std::move(acc)); },
                                     std::forward<Z>(z), m);
  }
  template <class Fn, class Z, class V>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const ::Data::Map::Map<K, V, C>& m) {
    std::decay_t<Z> acc(std::forward<Z>(z));
    for (const auto& kv : m) acc = std::invoke(f, std::move(acc), kv.second);
    return acc;
  }
  template <class P, class V>
  static bool any(P&& p, const ::Data::Map::Map<K, V, C>& m) {
    for (const auto& kv : m)
      if (std::invoke(p, kv.second)) return true;
    return false;
  }
  template <class V>
  static std::size_t length(const ::Data::Map::Map<K, V, C>& m) noexcept {
    return m.size();
  }
};

// The values in key order; the result has the map's shape.
template <class K, class C>
struct Traversable<::Data::Map::MapF<K, C>> : TraversableBase<Traversable<::Data::Map::MapF<K, C>>> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, X&& m) {
    using V = TyConArg<X>;
    using B = TyConArg<detail::ResultOf<Fn&, const V&>>;
    std::vector<V> vals = ::Data::Map::elems(m);
    auto shape = m.rootRef();
    return Functor<G>::fmap(
        [shape](std::vector<B> bs) {
          auto it = bs.begin();
          return ::Data::Map::Map<K, B, C>::fromNode(::Data::Map::detail::refill<K, V, B>(shape, it));
        },
        Traversable<VectorF>::template traverse<G>(f, vals));
  }
};

template <class K, class C>
struct FunctorWithIndex<::Data::Map::MapF<K, C>> {
  using Index = K;
  template <class Fn, class V>
  static auto imap(Fn&& f, const ::Data::Map::Map<K, V, C>& m) {
    return ::Data::Map::mapWithKey(std::forward<Fn>(f), m);
  }
};
template <class K, class C>
struct FoldableWithIndex<::Data::Map::MapF<K, C>> {
  template <class Fn, class Z, class V>
  static std::decay_t<Z> ifoldr(Fn&& f, Z&& z, const ::Data::Map::Map<K, V, C>& m) {
    return ::Data::Map::foldrWithKey(std::forward<Fn>(f), std::forward<Z>(z), m);
  }
};
template <class K, class C>
struct TraversableWithIndex<::Data::Map::MapF<K, C>> : TraversableWithIndexThrough<::Data::Map::MapF<K, C>> {};

}  // namespace Kern

template <class K, class V, class C>
requires Kern::HashableT<::Data::Map::Map<K, V, C>>
struct std::hash<::Data::Map::Map<K, V, C>> : Kern::StdHash<::Data::Map::Map<K, V, C>> {};

#if defined(__cpp_lib_format)
template <class K, class V, class C>
requires Kern::Showable<::Data::Map::Map<K, V, C>>
struct std::formatter<::Data::Map::Map<K, V, C>> : Kern::ShowFormatter<::Data::Map::Map<K, V, C>> {};
#endif

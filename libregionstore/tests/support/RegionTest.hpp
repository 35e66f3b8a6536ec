// Values to compact and helpers shared by the region tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <Data/ByteString.hpp>
#include <Kern/Compact.hpp>
#include <Kern/Compact/Serialized.hpp>
#include <Kern/Generic.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Ref.hpp>

namespace RegionTest {

// A record described field by field.
struct Person {
  std::string name;
  std::int64_t age;
  std::vector<std::string> tags;
  friend bool operator==(const Person&, const Person&) = default;
};

// A lazy list: each cell holds the rest behind a deferred link (none at the end).
struct Cell {
  std::int64_t head;
  std::vector<Kern::Lazy<Cell>> tail;
};

// A shared immutable node.
struct Leaf : Kern::RefCounted {
  explicit Leaf(std::string t) : text(std::move(t)) {}
  std::string text;
};

// A shared node linked to further nodes: chains and graphs of Ref nodes.
struct Link : Kern::RefCounted {
  Link(std::int64_t v, std::vector<Kern::Ref<Link>> out) : n(v), next(std::move(out)) {}
  std::int64_t n;
  std::vector<Kern::Ref<Link>> next;
};

// A node with both kinds of link: eager ones (Ref) and deferred ones (Lazy).
struct Knit : Kern::RefCounted {
  Knit(std::int64_t v, std::vector<Kern::Ref<Knit>> e, std::vector<Kern::Lazy<Knit>> l)
      : n(v), now(std::move(e)), later(std::move(l)) {}
  std::int64_t n;
  std::vector<Kern::Ref<Knit>> now;
  std::vector<Kern::Lazy<Knit>> later;
};

}  // namespace RegionTest

template <>
struct Kern::Generic<RegionTest::Knit> {
  using Rep = GenericRep::Prod<GenericRep::K1<std::int64_t>,
                               GenericRep::Prod<GenericRep::K1<std::vector<Kern::Ref<RegionTest::Knit>>>,
                                                GenericRep::K1<std::vector<Kern::Lazy<RegionTest::Knit>>>>>;
  static Rep from(const RegionTest::Knit& k) { return Rep{{k.n}, {{k.now}, {k.later}}}; }
  static RegionTest::Knit to(Rep r) {
    return RegionTest::Knit(r.left.unK1, std::move(r.right.left.unK1), std::move(r.right.right.unK1));
  }
};

namespace RegionTest {

// 1 -eager-> 2 -lazy-> 3 -eager-> 4 -lazy-> 5, the root a lazy link to 1;
// each node k's last eager and last lazy link go to leaves of its own, 10k
// and 10k + 1, so that a link moved away leaves no node met out of order.
inline Kern::Lazy<Knit> knitChain() {
  using Now = std::vector<Kern::Ref<Knit>>;
  using Later = std::vector<Kern::Lazy<Knit>>;
  const auto eagerLeaf = [](std::int64_t k) { return Kern::makeRef<Knit>(10 * k, Now{}, Later{}); };
  const auto lazyLeaf = [](std::int64_t k) { return Kern::Lazy<Knit>(Knit(10 * k + 1, {}, {})); };
  const Kern::Lazy<Knit> k5 = Knit(5, {eagerLeaf(5)}, {lazyLeaf(5)});
  const auto k4 = Kern::makeRef<Knit>(4, Now{eagerLeaf(4)}, Later{k5, lazyLeaf(4)});
  const Kern::Lazy<Knit> k3 = Knit(3, {k4, eagerLeaf(3)}, {lazyLeaf(3)});
  const auto k2 = Kern::makeRef<Knit>(2, Now{eagerLeaf(2)}, Later{k3, lazyLeaf(2)});
  return Knit(1, {k2, eagerLeaf(1)}, {lazyLeaf(1)});
}

// The numbers of up to `steps` nodes reachable from x, breadth first, each
// forced: a cycle that loading cannot finish never comes back from here.
inline std::vector<std::int64_t> visit(const Kern::Lazy<Knit>& x, std::size_t steps) {
  std::vector<std::int64_t> seen;
  std::vector<Kern::Lazy<Knit>> todo{x};
  for (std::size_t i = 0; i < todo.size() && seen.size() < steps; ++i) {
    const Knit& k = todo[i].value();
    seen.push_back(k.n);
    for (const auto& r : k.now) todo.emplace_back(Knit(*r));
    for (const auto& l : k.later) todo.push_back(l);
  }
  return seen;
}

// In the stored bytes of a knit whose root (a Lazy) is at `root`, with
// at(offset) the address of stored bytes: moves node `from`'s last eager or
// last lazy link to node `to`, nodes named by their numbers.
template <class At>
void moveKnitLink(At at, Kern::Region::Offset root, std::int64_t from, bool eager, std::int64_t to) {
  using Node = Kern::Region::StoredOf<Knit>;
  using Span = Kern::Region::detail::StoredSpan;
  using Link = Kern::Region::detail::StoredRef;
  const auto& node = [&](Kern::Region::Offset off) -> Node& { return *reinterpret_cast<Node*>(at(off)); };
  const auto& link = [&](Kern::Region::Offset off) -> Link& { return *reinterpret_cast<Link*>(at(off)); };
  std::map<std::int64_t, Kern::Region::Offset> nodeAt;
  std::vector<Kern::Region::Offset> todo{link(root).off};
  while (!todo.empty()) {
    const Kern::Region::Offset off = todo.back();
    todo.pop_back();
    const Node& n = node(off);
    if (!nodeAt.emplace(n.head, off).second) continue;
    for (const Span* s : {&n.tail.head.head, &n.tail.head.tail.head})
      for (std::uint64_t i = 0; i < s->n; ++i) todo.push_back(link(s->off + i * sizeof(Link)).off);
  }
  const Node& n = node(nodeAt.at(from));
  const Span& s = eager ? n.tail.head.head : n.tail.head.tail.head;
  link(s.off + (s.n - 1) * sizeof(Link)).off = nodeAt.at(to);
}

// n cells 0, 1, ..., n-1, built without recursion.
inline Kern::Lazy<Cell> countUp(std::int64_t n) {
  Kern::Lazy<Cell> rest = Cell{n - 1, {}};
  for (std::int64_t i = n - 2; i >= 0; --i) rest = Cell{i, {rest}};
  return rest;
}

// A cell 7 whose tail is itself, reachable for the whole run: a knot is a
// reference cycle, never freed.
inline const Kern::Lazy<Cell>& knot() {
  static const Kern::Lazy<Cell>& k =
      *new Kern::Lazy<Cell>(Kern::Lazy<Cell>::fix([](Kern::Lazy<Cell> self) { return Cell{7, {self}}; }));
  return k;
}

// Walks a list without recursion: its length and the sum of its heads.
inline std::pair<std::int64_t, std::int64_t> walk(Kern::Lazy<Cell> c) {
  std::int64_t n = 0, sum = 0;
  for (;;) {
    const Cell& x = c.value();
    ++n;
    sum += x.head;
    if (x.tail.empty()) return {n, sum};
    Kern::Lazy<Cell> next = x.tail[0];
    c = std::move(next);
  }
}

// A region's blocks copied out, as an exporter would send them.
template <class T>
struct Exported {
  Kern::Compact::SerializedCompact<T> list;
  std::vector<Data::ByteString::ByteString> blocks;
};
template <class T>
Exported<T> exportBytes(const Kern::Compact::Compact<T>& c) {
  return Kern::Compact::withSerializedCompact(c, [](const Kern::Compact::SerializedCompact<T>& s) {
    Exported<T> e{s, {}};
    for (const auto& [address, size] : s.serializedCompactBlockList)
      e.blocks.emplace_back(std::span<const std::uint8_t>(address, size));
    return e;
  });
}

}  // namespace RegionTest

template <>
struct Kern::Generic<RegionTest::Person> {
  using Rep = GenericRep::Prod<GenericRep::K1<std::string>,
                               GenericRep::Prod<GenericRep::K1<std::int64_t>, GenericRep::K1<std::vector<std::string>>>>;
  static Rep from(const RegionTest::Person& p) { return Rep{{p.name}, {{p.age}, {p.tags}}}; }
  static RegionTest::Person to(Rep r) {
    return {std::move(r.left.unK1), r.right.left.unK1, std::move(r.right.right.unK1)};
  }
};

template <>
struct Kern::Generic<RegionTest::Cell> {
  using Rep = GenericRep::Prod<GenericRep::K1<std::int64_t>, GenericRep::K1<std::vector<Kern::Lazy<RegionTest::Cell>>>>;
  static Rep from(const RegionTest::Cell& c) { return Rep{{c.head}, {c.tail}}; }
  static RegionTest::Cell to(Rep r) { return {r.left.unK1, std::move(r.right.unK1)}; }
};

template <>
struct Kern::Generic<RegionTest::Leaf> {
  using Rep = GenericRep::K1<std::string>;
  static Rep from(const RegionTest::Leaf& l) { return Rep{l.text}; }
  static RegionTest::Leaf to(Rep r) { return RegionTest::Leaf(std::move(r.unK1)); }
};

template <>
struct Kern::Generic<RegionTest::Link> {
  using Rep = GenericRep::Prod<GenericRep::K1<std::int64_t>, GenericRep::K1<std::vector<Kern::Ref<RegionTest::Link>>>>;
  static Rep from(const RegionTest::Link& l) { return Rep{{l.n}, {l.next}}; }
  static RegionTest::Link to(Rep r) { return RegionTest::Link(r.left.unK1, std::move(r.right.unK1)); }
};

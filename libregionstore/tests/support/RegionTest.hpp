// Values to compact and helpers shared by the region tests.
#pragma once

#include <cstdint>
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

// The stored types and the input format of the region import target, shared
// with the program that writes its seeds.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Data/ByteString.hpp>
#include <Data/Text.hpp>
#include <Kern/Compact.hpp>
#include <Kern/Compact/Serialized.hpp>
#include <Kern/Generic.hpp>
#include <Kern/Lazy.hpp>

#include "../libregionstore/tests/support/RegionTest.hpp"

namespace regionfuzz {

using Words = std::vector<std::string>;
using Tagged = std::tuple<bool, std::optional<std::int64_t>, Kern::Either<std::int64_t, std::string>>;
struct Record {
  Data::Text::Text name;
  std::vector<std::vector<double>> rows;
  std::optional<Kern::String> note;
};
// A lazy list, and shared nodes: graphs of eager links, which must have no cycle.
using RegionTest::Cell;
using RegionTest::Link;
using Links = std::vector<Kern::Ref<Link>>;
// Nodes with links of both kinds: the eager ones must have no cycle, the
// deferred ones may.
using RegionTest::Knit;
// The forms none of the types above holds: other strings, byte strings,
// bool runs and arrays, enumerations, a class type that takes any bytes,
// pairs, a generic sum with its descriptions, deferred values that are not
// nodes of a recursive type, and a deferred link to a shared node.
enum class Colour : std::uint8_t { Red, Green, Blue };
struct Point {
  std::int32_t x, y;
};
struct Shape {
  std::variant<std::monostate, double, std::pair<std::u16string, std::int32_t>> v;  // empty, a circle, a label
};
struct Kinds {
  std::tuple<std::u32string, std::u16string, Data::ByteString::ByteString> texts;
  std::tuple<std::vector<bool>, std::vector<std::array<bool, 2>>, std::pair<Colour, std::array<std::int32_t, 3>>,
             std::vector<Point>>
      plain;
  std::vector<Shape> shapes;
  std::pair<std::vector<Kern::Lazy<std::string>>, std::optional<Kern::Lazy<Kern::Ref<Link>>>> later;
};

struct Input {
  std::uint8_t type = 0, flags = 0;
  std::uint32_t rootBlock = 0;
  std::uint64_t rootPos = 0;
  std::vector<std::vector<std::uint8_t>> blocks;
};

// Where block i says it was exported from.
inline std::uint64_t addressOf(std::size_t i) { return (std::uint64_t{i} + 1) << 32; }

inline std::optional<Input> parse(const std::uint8_t* p, std::size_t n) {
  if (n < 8) return std::nullopt;
  Input in;
  in.type = p[0];
  in.flags = p[1];
  in.rootBlock = p[2];
  std::uint32_t pos = 0;
  std::memcpy(&pos, p + 4, 4);
  in.rootPos = pos;
  std::size_t i = 8;
  while (i + 4 <= n && in.blocks.size() < 64) {
    std::uint32_t len = 0;
    std::memcpy(&len, p + i, 4);
    i += 4;
    if (len > n - i) len = static_cast<std::uint32_t>(n - i);
    in.blocks.emplace_back(p + i, p + i + len);
    i += len;
  }
  if (in.rootBlock >= in.blocks.size()) in.rootBlock = 0;
  return in;
}

inline bool operator==(const Input& a, const Input& b) {
  return a.type == b.type && a.flags == b.flags && a.rootBlock == b.rootBlock && a.rootPos == b.rootPos &&
         a.blocks == b.blocks;
}

// The blocks of c as an input of the given type, as an exporter would send
// them: each header names the address addressOf(i), so that an import
// needs no patching (flag bit 0 set).
template <class T>
Input inputOf(const Kern::Compact::Compact<T>& c, std::uint8_t type) {
  return Kern::Compact::withSerializedCompact(c, [&](const Kern::Compact::SerializedCompact<T>& s) {
    Input in;
    in.type = type;
    in.flags = 1;
    const auto root = reinterpret_cast<std::uintptr_t>(s.serializedCompactRoot);
    for (const auto& [address, size] : s.serializedCompactBlockList) {
      const auto start = reinterpret_cast<std::uintptr_t>(address);
      if (root >= start && root - start < size) {
        in.rootBlock = static_cast<std::uint32_t>(in.blocks.size());
        in.rootPos = root - start;
      }
      in.blocks.emplace_back(address, address + size);
      reinterpret_cast<Kern::Region::BlockHeader*>(in.blocks.back().data())->address = addressOf(in.blocks.size() - 1);
    }
    return in;
  });
}

inline std::vector<std::uint8_t> write(const Input& in) {
  std::vector<std::uint8_t> out{in.type, in.flags, static_cast<std::uint8_t>(in.rootBlock), 0, 0, 0, 0, 0};
  const auto pos = static_cast<std::uint32_t>(in.rootPos);
  std::memcpy(out.data() + 4, &pos, 4);
  for (const auto& b : in.blocks) {
    const auto len = static_cast<std::uint32_t>(b.size());
    out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(&len), reinterpret_cast<const std::uint8_t*>(&len) + 4);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

// Whether values of T may hold cycles (through deferred links): such a value
// loads one layer per demand and is only ever walked up to a bound.
template <class T>
inline constexpr bool mayBeCyclic = std::is_same_v<T, Kern::Lazy<Cell>> || std::is_same_v<T, Kern::Lazy<Knit>>;

// Loads a root in full (a lazy list or graph up to a bound: it may be a cycle).
template <class T>
void use(const Kern::Compact::Compact<T>& c) {
  if constexpr (std::is_same_v<T, Kern::Lazy<Cell>>) {
    Kern::Lazy<Cell> x = Kern::Compact::getCompact(c);
    for (int i = 0; i < 10000; ++i) {
      const Cell& cell = x.value();
      if (cell.tail.empty()) return;
      Kern::Lazy<Cell> next = cell.tail[0];
      x = std::move(next);
    }
  } else if constexpr (std::is_same_v<T, Kern::Lazy<Knit>>) {
    (void)RegionTest::visit(Kern::Compact::getCompact(c), 10000);
  } else if constexpr (std::is_same_v<T, Kinds>) {
    const Kinds value = Kinds(Kern::Compact::getCompact(c));
    for (const auto& l : value.later.first) (void)l.value();
    if (value.later.second) (void)value.later.second->value();
  } else {
    const T value = T(Kern::Compact::getCompact(c));
    (void)value;
  }
}

}  // namespace regionfuzz

template <>
struct Kern::Generic<regionfuzz::Record> {
  using Rep = GenericRep::Prod<GenericRep::K1<Data::Text::Text>,
                               GenericRep::Prod<GenericRep::K1<std::vector<std::vector<double>>>,
                                                GenericRep::K1<std::optional<Kern::String>>>>;
  static Rep from(const regionfuzz::Record& r) { return Rep{{r.name}, {{r.rows}, {r.note}}}; }
  static regionfuzz::Record to(Rep r) {
    return {std::move(r.left.unK1), std::move(r.right.left.unK1), std::move(r.right.right.unK1)};
  }
};

template <>
inline constexpr bool Kern::Region::acceptsAnyBytes<regionfuzz::Point> = true;

template <>
struct Kern::Generic<regionfuzz::Shape> {
  using Label = std::pair<std::u16string, std::int32_t>;
  using Right = GenericRep::Sum<GenericRep::M1<GenericRep::K1<double>, GenericRep::MetaCons<"Circle">>,
                                GenericRep::M1<GenericRep::K1<Label>, GenericRep::MetaCons<"Label">>>;
  using Outer = GenericRep::Sum<GenericRep::M1<GenericRep::U1, GenericRep::MetaCons<"Empty">>, Right>;
  using Rep = GenericRep::M1<Outer, GenericRep::MetaData<"Shape", "RegionFuzz">>;
  static Rep from(const regionfuzz::Shape& s) {
    if (s.v.index() == 0) return Rep{Outer::L1({GenericRep::U1{}})};
    if (s.v.index() == 1) return Rep{Outer::R1(Right::L1({{std::get<1>(s.v)}}))};
    return Rep{Outer::R1(Right::R1({{std::get<2>(s.v)}}))};
  }
  static regionfuzz::Shape to(const Rep& r) {
    if (r.unM1.isL1()) return {};
    const Right& right = r.unM1.r1();
    if (right.isL1()) return {right.l1().unM1.unK1};
    return {right.r1().unM1.unK1};
  }
};

template <>
struct Kern::Generic<regionfuzz::Kinds> {
  using Rep = GenericRep::Prod<GenericRep::Prod<GenericRep::K1<decltype(regionfuzz::Kinds::texts)>,
                                                GenericRep::K1<decltype(regionfuzz::Kinds::plain)>>,
                               GenericRep::Prod<GenericRep::K1<decltype(regionfuzz::Kinds::shapes)>,
                                                GenericRep::K1<decltype(regionfuzz::Kinds::later)>>>;
  static Rep from(const regionfuzz::Kinds& k) { return Rep{{{k.texts}, {k.plain}}, {{k.shapes}, {k.later}}}; }
  static regionfuzz::Kinds to(Rep r) {
    return {std::move(r.left.left.unK1), std::move(r.left.right.unK1), std::move(r.right.left.unK1),
            std::move(r.right.right.unK1)};
  }
};

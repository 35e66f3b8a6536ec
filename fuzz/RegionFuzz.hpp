// The stored types and the input format of the region import target, shared
// with the program that writes its seeds.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <string>
#include <tuple>
#include <vector>

#include <Data/Text.hpp>
#include <Kern/Compact.hpp>
#include <Kern/Generic.hpp>
#include <Kern/Lazy.hpp>

namespace regionfuzz {

using Words = std::vector<std::string>;
using Tagged = std::tuple<bool, std::optional<std::int64_t>, Kern::Either<std::int64_t, std::string>>;
struct Record {
  Data::Text::Text name;
  std::vector<std::vector<double>> rows;
  std::optional<Kern::String> note;
};
struct Cell {
  std::int64_t head;
  std::vector<Kern::Lazy<Cell>> tail;
};
// Shared nodes: graphs of eager links, which must have no cycle.
struct Link : Kern::RefCounted {
  Link(std::int64_t v, std::vector<Kern::Ref<Link>> out) : n(v), next(std::move(out)) {}
  std::int64_t n;
  std::vector<Kern::Ref<Link>> next;
};
using Links = std::vector<Kern::Ref<Link>>;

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

// Loads a root in full (a lazy list up to a bound: it may be a cycle).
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
struct Kern::Generic<regionfuzz::Cell> {
  using Rep = GenericRep::Prod<GenericRep::K1<std::int64_t>, GenericRep::K1<std::vector<Kern::Lazy<regionfuzz::Cell>>>>;
  static Rep from(const regionfuzz::Cell& c) { return Rep{{c.head}, {c.tail}}; }
  static regionfuzz::Cell to(Rep r) { return {r.left.unK1, std::move(r.right.unK1)}; }
};

template <>
struct Kern::Generic<regionfuzz::Link> {
  using Rep = GenericRep::Prod<GenericRep::K1<std::int64_t>, GenericRep::K1<regionfuzz::Links>>;
  static Rep from(const regionfuzz::Link& l) { return Rep{{l.n}, {l.next}}; }
  static regionfuzz::Link to(Rep r) { return regionfuzz::Link(r.left.unK1, std::move(r.right.unK1)); }
};

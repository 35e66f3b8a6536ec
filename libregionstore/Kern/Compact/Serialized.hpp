// A region's raw blocks handed out, and a region built again from blocks.
//
// withSerializedCompact lists the blocks (address and size, first block
// first) and the root's address, under the region's lock, and writes the
// root type's fingerprint into the first block's header; the caller copies
// the bytes out meanwhile. Blocks go out whole, their unused room zeroed
// first, so they carry no heap bytes the region did not write. An import allocates one block per listed size,
// has the caller fill each, and then checks them all: the headers, the sizes,
// the root inside a block, the fingerprint, and every stored offset, length
// and tag for the root's type. Blocks that fail give Nothing and are freed;
// so are the blocks allocated before a fill that raises. Bytes from outside
// therefore never become a value whose use reads outside its blocks.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <Data/ByteString.hpp>
#include <Kern/Compact.hpp>

namespace Kern::Compact {

template <class T>
struct SerializedCompact {
  // One pair per block in chain order: its address where the list was made, its size.
  std::vector<std::pair<const std::uint8_t*, Word>> serializedCompactBlockList;
  // The root's address where the list was made.
  const std::uint8_t* serializedCompactRoot = nullptr;
};

// f applied to the serialised form of c, under c's lock, the region kept alive
// while f runs. f must not add to, size or resize the same region (that raises).
template <class T, class F>
decltype(auto) withSerializedCompact(const Compact<T>& c, F&& f) {
  Ref<Region::Region> keep = c.region();
  return detail::underLock(*keep, c.lock(), [&]() -> decltype(auto) {
    keep->markRoot(Region::fingerprint<T>());
    keep->clearUnused();
    SerializedCompact<T> s;
    for (auto b = keep->firstBlock(); b.first; b = keep->nextBlock(b.first)) s.serializedCompactBlockList.push_back(b);
    s.serializedCompactRoot = keep->at(c.root());
    return std::forward<F>(f)(std::as_const(s));
  });
}

// A new region from the blocks that fill(address, size) writes, one call per
// listed block in order; nothing for an empty list (fill is not called) or
// for blocks that fail the check.
template <class T, class Fill>
[[nodiscard]] std::optional<Compact<T>> importCompact(const SerializedCompact<T>& s, Fill&& fill) {
  detail::requireForm<T>();
  if (s.serializedCompactBlockList.empty()) return std::nullopt;
  const auto root = reinterpret_cast<std::uint64_t>(s.serializedCompactRoot);
  Region::Chain chain;
  for (const auto& [address, size] : s.serializedCompactBlockList) {
    std::uint8_t* b = chain.allocateBlock(size);
    fill(b, size);
  }
  auto fixed = Region::fixup<T>(chain, root);
  if (!fixed) return std::nullopt;
  return mkCompact<T>(std::move(fixed->first), fixed->second);
}

// importCompact over byte strings, one per block: nothing, with nothing
// allocated, unless there are as many strings as blocks and each is as long
// as its block.
template <class T>
[[nodiscard]] std::optional<Compact<T>> importCompactByteStrings(const SerializedCompact<T>& s,
                                                                 const std::vector<Data::ByteString::ByteString>& bs) {
  const auto& blocks = s.serializedCompactBlockList;
  if (blocks.size() != bs.size()) return std::nullopt;
  for (std::size_t i = 0; i < blocks.size(); ++i)
    if (blocks[i].second != static_cast<Word>(bs[i].size())) return std::nullopt;
  std::size_t next = 0;
  return importCompact(s, [&](std::uint8_t* address, Word n) {
    const Data::ByteString::ByteString& b = bs[next++];
    if (n != 0) std::memcpy(address, b.data(), n);
  });
}

}  // namespace Kern::Compact

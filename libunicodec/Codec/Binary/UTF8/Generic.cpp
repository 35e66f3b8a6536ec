/*
 * Walks byte lists cell by cell to split, drop, search and build them, and takes the tail of
 * strict strings and lists with an error on empty input.
 */
#include <Codec/Binary/UTF8/Generic.hpp>

#include <Kern/Exception.hpp>

namespace Codec::Binary::UTF8::Generic {

Strict UTF8Bytes<Strict>::tail(const Strict& b) {
  if (b.empty()) Kern::errorWithoutStackTrace("Data.ByteString.tail: empty ByteString");
  return b.slice(1, b.size());
}

// The front is copied and rebuilt, the rest is the list from where the walk stopped. With n = 2,
// [7,8,9] gives [7,8] and [9]; n of zero or less gives an empty front, n past the end an empty
// rest.
std::pair<ByteList, ByteList> UTF8Bytes<ByteList>::bsplit(index n, const ByteList& b) {
  std::vector<std::uint8_t> front;
  ByteList p = b;
  for (; n > 0 && !p.null(); --n) {
    front.push_back(p.head());
    ByteList t = p.tail();
    p = std::move(t);
  }
  return {pack(front), p};
}

ByteList UTF8Bytes<ByteList>::bdrop(index n, const ByteList& b) {
  ByteList p = b;
  for (; n > 0 && !p.null(); --n) {
    ByteList t = p.tail();
    p = std::move(t);
  }
  return p;
}

std::optional<UTF8Bytes<ByteList>::index> UTF8Bytes<ByteList>::elemIndex(std::uint8_t x, const ByteList& b) {
  index i = 0;
  for (std::uint8_t y : b) {
    if (y == x) return i;
    ++i;
  }
  return std::nullopt;
}

ByteList UTF8Bytes<ByteList>::pack(const std::vector<std::uint8_t>& bytes) {
  ByteList out = ByteList::nil();
  // cons adds at the front, so the last byte goes in first.
  for (std::size_t i = bytes.size(); i-- > 0;) out = ByteList::cons(bytes[i], std::move(out));
  return out;
}

ByteList UTF8Bytes<ByteList>::tail(const ByteList& b) {
  if (b.null())
    throw Kern::ErrorCall("Prelude.tail: empty list",
                          Kern::CallStack{Kern::CallSite{"tail", {"libunicodec", "Codec.Binary.UTF8.Generic",
                                                                  "Codec/Binary/UTF8/Generic.cpp", __LINE__, 5,
                                                                  __LINE__, 9}}});
  return b.tail();
}

}  // namespace Codec::Binary::UTF8::Generic

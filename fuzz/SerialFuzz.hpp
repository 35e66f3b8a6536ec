// What the binary decoder's fuzz targets share: the input decoded whole and
// in two chunks, which must agree, and a value read checked against its
// encoding.
#pragma once

#include <Data/Binary.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fuzz::serial {

namespace DB = Data::Binary;

[[noreturn]] inline void broken(const char* what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

template <class T>
struct Result {
  bool ok;
  std::int64_t offset;
  std::string message;
  std::optional<T> value;
};

template <class T>
Result<T> outcome(const DB::Decoder<T>& d) {
  if (d.isDone()) return {true, d.offset(), "", d.value()};
  return {false, d.offset(), d.message(), std::nullopt};
}

inline std::vector<std::uint8_t> bytesOf(const DB::LazyBytes& s) {
  std::vector<std::uint8_t> out;
  for (const auto& c : s.chunks()) out.insert(out.end(), c.begin(), c.end());
  return out;
}

// Decodes the bytes whole and split in two chunks where split says (modulo
// the size); both must end alike, and alike to the value's equality.
template <class T>
Result<T> decodeBothWays(const std::uint8_t* data, std::size_t size, std::size_t split) {
  const DB::Strict all(std::span<const std::uint8_t>(data, size));
  Result<T> whole = outcome(DB::pushEndOfInput(DB::pushChunk(DB::runGetIncremental(DB::get<T>()), all)));
  split = size ? split % (size + 1) : 0;
  auto d = DB::pushChunk(DB::runGetIncremental(DB::get<T>()), all.slice(0, split));
  d = DB::pushEndOfInput(DB::pushChunk(std::move(d), all.slice(split, size)));
  const Result<T> two = outcome(d);
  if (two.ok != whole.ok || two.offset != whole.offset || two.message != whole.message)
    broken("two chunks decode otherwise than the whole input");
  if (whole.ok && !(*two.value == *whole.value)) broken("two chunks decode to another value");
  return whole;
}

// x's encoding reads back, all of it, as x, and encodes again to the same
// bytes (equality may not see every field).
template <class T>
void checkEncoding(const T& x) {
  const DB::LazyBytes bytes = DB::encode(x);
  auto back = DB::decodeOrFail<T>(bytes);
  if (back.isLeft()) broken("an encoding does not decode");
  const auto& [rest, offset, y] = back.fromRight();
  if (!rest.empty() || offset != static_cast<std::int64_t>(bytes.size()))
    broken("an encoding decodes from fewer bytes than it has");
  if (!(y == x)) broken("an encoding decodes to another value");
  if (bytesOf(DB::encode(y)) != bytesOf(bytes)) broken("a value read back encodes otherwise");
}

}  // namespace fuzz::serial

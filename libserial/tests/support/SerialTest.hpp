// Helpers of libserial's tests: byte vectors, and decoding fed in every way.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Data/Binary.hpp>

namespace SerialTest {

namespace DB = Data::Binary;
using Bytes = std::vector<std::uint8_t>;

inline DB::Strict strict(const Bytes& b) { return DB::Strict(b); }
inline DB::LazyBytes lazy(const Bytes& b) { return DB::LazyBytes({DB::Strict(b)}); }
// The bytes of a chunked string.
inline Bytes bytesOf(const DB::LazyBytes& s) {
  Bytes out;
  for (const auto& c : s.chunks()) out.insert(out.end(), c.begin(), c.end());
  return out;
}
inline Bytes bytesOf(const DB::Strict& s) { return Bytes(s.begin(), s.end()); }
template <class T>
Bytes encoded(const T& x) {
  return bytesOf(DB::encode(x));
}
inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// An 8-byte count, big-endian.
inline Bytes count(std::int64_t n) {
  Bytes out;
  for (int i = 7; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(n) >> (8 * i)));
  return out;
}

// What a decoding came to: the value, or the failure's offset and message,
// with the offset of the end and the leftover.
template <class T>
struct Outcome {
  bool ok = false;
  std::optional<T> value;
  std::int64_t offset = 0;
  std::string message;
  Bytes rest;
  friend bool operator==(const Outcome&, const Outcome&) = default;
  friend void PrintTo(const Outcome& o, std::ostream* os) {
    *os << (o.ok ? "Done" : "Fail") << " offset " << o.offset << " \"" << o.message << "\" rest [";
    for (std::uint8_t b : o.rest) *os << ' ' << int(b);
    *os << " ]";
  }
};

template <class T>
Outcome<T> outcome(const DB::Decoder<T>& d) {
  Outcome<T> o;
  o.ok = d.isDone();
  if (o.ok) o.value = d.value();
  o.offset = d.offset();
  o.message = d.message();
  o.rest = bytesOf(d.input());
  return o;
}

// Decodes the bytes fed as the given chunks, then the end of input.
template <class T>
Outcome<T> fed(const DB::Get<T>& g, const std::vector<Bytes>& chunks) {
  DB::Decoder<T> d = DB::runGetIncremental(g);
  for (const Bytes& c : chunks) d = DB::pushChunk(std::move(d), strict(c));
  return outcome(DB::pushEndOfInput(std::move(d)));
}

// The outcome of the whole input in one chunk, which every split into two
// chunks and the input fed byte by byte must give as well; also fed through
// copies of each waiting state, so that resuming one never changes it.
template <class T>
Outcome<T> everySplit(const DB::Get<T>& g, const Bytes& b) {
  const Outcome<T> whole = fed(g, {b});
  for (std::size_t i = 0; i <= b.size(); ++i) {
    const Outcome<T> two = fed(g, {Bytes(b.begin(), b.begin() + i), Bytes(b.begin() + i, b.end())});
    EXPECT_EQ(two, whole) << "split at " << i;
  }
  std::vector<Bytes> ones;
  for (std::uint8_t x : b) ones.push_back({x});
  EXPECT_EQ(fed(g, ones), whole) << "byte by byte";
  // Every waiting state resumed twice (the first resume thrown away).
  DB::Decoder<T> d = DB::runGetIncremental(g);
  for (std::uint8_t x : b) {
    const DB::Decoder<T> keep = d;
    (void)DB::pushChunk(keep, strict({0xEE}));
    d = DB::pushChunk(keep, strict({x}));
  }
  EXPECT_EQ(outcome(DB::pushEndOfInput(d)), whole) << "resumed twice";
  return whole;
}

template <class T>
Outcome<T> everySplit(const Bytes& b) {
  return everySplit(DB::get<T>(), b);
}

// x writes exactly want, and want reads back as x however it is fed.
template <class T>
void roundTrip(const T& x, const Bytes& want) {
  EXPECT_EQ(encoded(x), want);
  const Outcome<T> o = everySplit<T>(want);
  ASSERT_TRUE(o.ok) << o.message;
  EXPECT_TRUE(*o.value == x);
  EXPECT_EQ(o.offset, static_cast<std::int64_t>(want.size()));
}

// in fails to read as a T, with this message at this offset, however it is fed.
template <class T>
void failsWith(const Bytes& in, std::int64_t offset, const std::string& message) {
  const Outcome<T> o = everySplit<T>(in);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.offset, offset);
  EXPECT_EQ(o.message, message);
}

}  // namespace SerialTest

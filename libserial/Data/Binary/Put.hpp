// The encoder: writers are immutable values pairing a result with a builder
// (Data/ByteString/Builder.hpp); sequencing writers appends their builders.
//
// The fixed-width steps (`detail::writeBE` and friends) ask for exactly
// their width of free bytes and write in place; they are what the Binary
// interface's writers call directly, and what the `put...` writers here wrap.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Data/ByteString.hpp>
#include <Data/ByteString/Builder.hpp>
#include <Data/ByteString/Lazy.hpp>
#include <Kern/Char.hpp>

namespace Data::ByteString::Short {
class ShortByteString;
}

namespace Data::Binary {

using Builder = ::Data::ByteString::Builder::Builder;
using BuildState = ::Data::ByteString::Builder::BuildState;
using Unit = std::monostate;
using Strict = ::Data::ByteString::ByteString;
using LazyBytes = ::Data::ByteString::Lazy::ByteString;

// The bit casts: the same bits, no numeric conversion.
[[nodiscard]] inline std::uint32_t floatToWord(float f) noexcept { return std::bit_cast<std::uint32_t>(f); }
[[nodiscard]] inline float wordToFloat(std::uint32_t w) noexcept { return std::bit_cast<float>(w); }
[[nodiscard]] inline std::uint64_t doubleToWord(double d) noexcept { return std::bit_cast<std::uint64_t>(d); }
[[nodiscard]] inline double wordToDouble(std::uint64_t w) noexcept { return std::bit_cast<double>(w); }

namespace detail {

template <class U>
inline void storeBE(std::uint8_t* p, U v) noexcept {
  if constexpr (sizeof(U) == 2) v = static_cast<U>(__builtin_bswap16(static_cast<std::uint16_t>(v)));
  else if constexpr (sizeof(U) == 4) v = static_cast<U>(__builtin_bswap32(static_cast<std::uint32_t>(v)));
  else if constexpr (sizeof(U) == 8) v = static_cast<U>(__builtin_bswap64(static_cast<std::uint64_t>(v)));
  std::memcpy(p, &v, sizeof(U));
}
template <class U>
inline void storeLE(std::uint8_t* p, U v) noexcept {
  std::memcpy(p, &v, sizeof(U));  // x86-64: host order is little-endian
}

// One value in its width, most significant byte first (or least, for LE).
template <class T>
[[gnu::always_inline]] inline void writeBE(BuildState& b, T v) {
  using U = std::make_unsigned_t<T>;
  storeBE(b.ensure(sizeof(T)), static_cast<U>(v));
  b.advance(sizeof(T));
}
template <class T>
[[gnu::always_inline]] inline void writeLE(BuildState& b, T v) {
  using U = std::make_unsigned_t<T>;
  storeLE(b.ensure(sizeof(T)), static_cast<U>(v));
  b.advance(sizeof(T));
}

// UTF-8 of one code point at p (surrogates as three bytes like their
// neighbours); returns the position after it.
[[gnu::always_inline]] inline std::uint8_t* storeUtf8(std::uint8_t* p, char32_t ch) noexcept {
  const auto n = static_cast<std::uint32_t>(ch);
  if (n <= 0x7F) {
    *p++ = static_cast<std::uint8_t>(n);
  } else if (n <= 0x7FF) {
    *p++ = static_cast<std::uint8_t>(0xC0 + (n >> 6));
    *p++ = static_cast<std::uint8_t>(0x80 + (n & 0x3F));
  } else if (n <= 0xFFFF) {
    *p++ = static_cast<std::uint8_t>(0xE0 + (n >> 12));
    *p++ = static_cast<std::uint8_t>(0x80 + ((n >> 6) & 0x3F));
    *p++ = static_cast<std::uint8_t>(0x80 + (n & 0x3F));
  } else {
    *p++ = static_cast<std::uint8_t>(0xF0 + (n >> 18));
    *p++ = static_cast<std::uint8_t>(0x80 + ((n >> 12) & 0x3F));
    *p++ = static_cast<std::uint8_t>(0x80 + ((n >> 6) & 0x3F));
    *p++ = static_cast<std::uint8_t>(0x80 + (n & 0x3F));
  }
  return p;
}
// Four bytes are asked for whatever the character's length.
[[gnu::always_inline]] inline void writeCharUtf8(BuildState& b, char32_t ch) {
  b.setPos(storeUtf8(b.ensure(4), ch));
}
// The characters' UTF-8, each given four free bytes as writeCharUtf8 gives
// it (so chunks end where they would one character at a time), written in
// runs that the buffer holds, without going back to the state in between.
void writeStringUtf8(BuildState& b, std::u32string_view s);

}  // namespace detail

// A writer: its result and its builder.
template <class A>
struct PutM {
  A result;
  Builder builder;
};
using Put = PutM<Unit>;
using PairS = Put;

[[nodiscard]] inline Put putBuilder(Builder b) { return Put{Unit{}, std::move(b)}; }
[[nodiscard]] inline Put tell(Builder b) { return putBuilder(std::move(b)); }
template <class A>
[[nodiscard]] Builder execPut(const PutM<A>& m) {
  return m.builder;
}
template <class A>
[[nodiscard]] const PutM<A>& unPut(const PutM<A>& m) {
  return m;
}
[[nodiscard]] LazyBytes runPut(const Put& m);
template <class A>
[[nodiscard]] std::pair<A, LazyBytes> runPutM(const PutM<A>& m) {
  return {m.result, ::Data::ByteString::Builder::toLazyByteString(m.builder)};
}
// A writer from a build step f(BuildState&).
template <class F>
[[nodiscard]] Put putStep(F f) {
  return putBuilder(Builder::step(std::move(f)));
}

// ---- sequencing (`pure` of a writer is `purePut`: `pure` names the decoder's) ----

template <class A>
[[nodiscard]] PutM<A> purePut(A x) {
  return PutM<A>{std::move(x), Builder()};
}
template <class F, class A>
[[nodiscard]] auto fmap(F f, const PutM<A>& m) -> PutM<std::invoke_result_t<F, const A&>> {
  return {f(m.result), m.builder};
}
// m's bytes, then those of the writer f gives for m's result.
template <class A, class F>
[[nodiscard]] auto bind(const PutM<A>& m, F f) -> decltype(f(m.result)) {
  auto n = f(m.result);
  n.builder = ::Data::ByteString::Builder::append(m.builder, n.builder);
  return n;
}
template <class A, class B>
[[nodiscard]] PutM<B> then(const PutM<A>& m, const PutM<B>& n) {
  return {n.result, ::Data::ByteString::Builder::append(m.builder, n.builder)};
}
template <class A, class B>
[[nodiscard]] PutM<A> thenLeft(const PutM<A>& m, const PutM<B>& n) {
  return {m.result, ::Data::ByteString::Builder::append(m.builder, n.builder)};
}
[[nodiscard]] inline Put mappend(const Put& a, const Put& b) { return then(a, b); }
[[nodiscard]] inline Put operator+(const Put& a, const Put& b) { return then(a, b); }
[[nodiscard]] inline Put mempty() { return Put{}; }
[[nodiscard]] Put mconcat(std::span<const Put> ps);

// ---- writers ----

[[nodiscard]] Put flush();

#define DATA_BINARY_FIXED_PUT(name, T, how) \
  [[nodiscard]] inline Put name(T v) {      \
    return putStep([v](BuildState& b) { detail::how(b, v); }); \
  }
DATA_BINARY_FIXED_PUT(putWord8, std::uint8_t, writeBE)
DATA_BINARY_FIXED_PUT(putInt8, std::int8_t, writeBE)
DATA_BINARY_FIXED_PUT(putWord16be, std::uint16_t, writeBE)
DATA_BINARY_FIXED_PUT(putWord16le, std::uint16_t, writeLE)
DATA_BINARY_FIXED_PUT(putWord16host, std::uint16_t, writeLE)
DATA_BINARY_FIXED_PUT(putWord32be, std::uint32_t, writeBE)
DATA_BINARY_FIXED_PUT(putWord32le, std::uint32_t, writeLE)
DATA_BINARY_FIXED_PUT(putWord32host, std::uint32_t, writeLE)
DATA_BINARY_FIXED_PUT(putWord64be, std::uint64_t, writeBE)
DATA_BINARY_FIXED_PUT(putWord64le, std::uint64_t, writeLE)
DATA_BINARY_FIXED_PUT(putWord64host, std::uint64_t, writeLE)
DATA_BINARY_FIXED_PUT(putInt16be, std::int16_t, writeBE)
DATA_BINARY_FIXED_PUT(putInt16le, std::int16_t, writeLE)
DATA_BINARY_FIXED_PUT(putInt16host, std::int16_t, writeLE)
DATA_BINARY_FIXED_PUT(putInt32be, std::int32_t, writeBE)
DATA_BINARY_FIXED_PUT(putInt32le, std::int32_t, writeLE)
DATA_BINARY_FIXED_PUT(putInt32host, std::int32_t, writeLE)
DATA_BINARY_FIXED_PUT(putInt64be, std::int64_t, writeBE)
DATA_BINARY_FIXED_PUT(putInt64le, std::int64_t, writeLE)
DATA_BINARY_FIXED_PUT(putInt64host, std::int64_t, writeLE)
DATA_BINARY_FIXED_PUT(putWordhost, std::uint64_t, writeLE)
DATA_BINARY_FIXED_PUT(putInthost, std::int64_t, writeLE)
#undef DATA_BINARY_FIXED_PUT

[[nodiscard]] inline Put putFloatbe(float f) { return putWord32be(floatToWord(f)); }
[[nodiscard]] inline Put putFloatle(float f) { return putWord32le(floatToWord(f)); }
[[nodiscard]] inline Put putFloathost(float f) { return putWord32host(floatToWord(f)); }
[[nodiscard]] inline Put putDoublebe(double d) { return putWord64be(doubleToWord(d)); }
[[nodiscard]] inline Put putDoublele(double d) { return putWord64le(doubleToWord(d)); }
[[nodiscard]] inline Put putDoublehost(double d) { return putWord64host(doubleToWord(d)); }

[[nodiscard]] inline Put putCharUtf8(char32_t c) {
  return putStep([c](BuildState& b) { detail::writeCharUtf8(b, c); });
}
[[nodiscard]] Put putStringUtf8(Kern::String s);
[[nodiscard]] Put putByteString(const Strict& s);
[[nodiscard]] Put putLazyByteString(const LazyBytes& s);
[[nodiscard]] Put putShortByteString(const ::Data::ByteString::Short::ShortByteString& s);

}  // namespace Data::Binary

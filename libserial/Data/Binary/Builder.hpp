// The writers' byte layouts as plain builders (Data/ByteString/Builder.hpp),
// for code that composes builders directly. Each gives the bytes of the
// writer of the same name in Data/Binary/Put.hpp.
#pragma once

#include <Data/Binary/Put.hpp>

namespace Data::Binary::BuilderPrims {

using ::Data::ByteString::Builder::append;
using ::Data::ByteString::Builder::empty;

// Defines one function that wraps a writer in a builder step. The value is captured by copy
// because the step may run long after the function has returned, and the writer is named in full
// so that it resolves to the one in detail.
#define DATA_BINARY_PRIM(name, T, how) \
  [[nodiscard]] inline Builder name(T v) { return Builder::step([v](BuildState& b) { ::Data::Binary::detail::how(b, v); }); }
// For a single byte the order makes no difference. In the lines below, the host names use writeLE
// just as the le names do: 0x0102 gives 01 02 from putWord16be and 02 01 from both putWord16le and
// putWord16host.
DATA_BINARY_PRIM(singleton, std::uint8_t, writeBE)
DATA_BINARY_PRIM(putWord16be, std::uint16_t, writeBE)
DATA_BINARY_PRIM(putWord16le, std::uint16_t, writeLE)
DATA_BINARY_PRIM(putWord16host, std::uint16_t, writeLE)
DATA_BINARY_PRIM(putWord32be, std::uint32_t, writeBE)
DATA_BINARY_PRIM(putWord32le, std::uint32_t, writeLE)
DATA_BINARY_PRIM(putWord32host, std::uint32_t, writeLE)
DATA_BINARY_PRIM(putWord64be, std::uint64_t, writeBE)
DATA_BINARY_PRIM(putWord64le, std::uint64_t, writeLE)
DATA_BINARY_PRIM(putWord64host, std::uint64_t, writeLE)
DATA_BINARY_PRIM(putInt16be, std::int16_t, writeBE)
DATA_BINARY_PRIM(putInt16le, std::int16_t, writeLE)
DATA_BINARY_PRIM(putInt16host, std::int16_t, writeLE)
DATA_BINARY_PRIM(putInt32be, std::int32_t, writeBE)
DATA_BINARY_PRIM(putInt32le, std::int32_t, writeLE)
DATA_BINARY_PRIM(putInt32host, std::int32_t, writeLE)
DATA_BINARY_PRIM(putInt64be, std::int64_t, writeBE)
DATA_BINARY_PRIM(putInt64le, std::int64_t, writeLE)
DATA_BINARY_PRIM(putInt64host, std::int64_t, writeLE)
DATA_BINARY_PRIM(putWordhost, std::uint64_t, writeLE)
DATA_BINARY_PRIM(putInthost, std::int64_t, writeLE)
DATA_BINARY_PRIM(putCharUtf8, char32_t, writeCharUtf8)
#undef DATA_BINARY_PRIM

[[nodiscard]] inline Builder putStringUtf8(Kern::String s) {
  // The string moves into the closure, so the builder does not depend on the caller's copy. The
  // lambda is not mutable, so running the step leaves s unchanged.
  return Builder::step([s = std::move(s)](BuildState& b) { ::Data::Binary::detail::writeStringUtf8(b, s); });
}
[[nodiscard]] inline Builder fromByteString(const Strict& s) { return ::Data::ByteString::Builder::byteString(s); }
[[nodiscard]] inline Builder fromLazyByteString(const LazyBytes& s) { return ::Data::ByteString::Builder::lazyByteString(s); }
[[nodiscard]] inline Builder fromShortByteString(const ::Data::ByteString::Short::ShortByteString& s) {
  return ::Data::ByteString::Builder::shortByteString(s);
}

}  // namespace Data::Binary::BuilderPrims

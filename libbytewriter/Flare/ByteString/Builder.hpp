// Running builders: into a chunked byte string with chosen buffer sizes,
// into one strict byte string, into a caller's action buffer by buffer, and
// a single write into a buffer of exactly its bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include <Data/ByteString.hpp>
#include <Data/ByteString/Lazy.hpp>
#include <Flare/ByteString/Builder/Internal/Write.hpp>

namespace Flare::ByteString::Builder {

using Builder = ::Data::ByteString::Builder::Internal::Builder;
using Strict = ::Data::ByteString::ByteString;
using LazyBytes = ::Data::ByteString::Lazy::ByteString;

// The builder's bytes, then k; buffers of first bytes, then of size (each
// at least 8), chunks made as the consumer reaches them. The second size is
// not used.
[[nodiscard]] LazyBytes toLazyByteStringWith(std::int64_t size, std::int64_t unused, std::int64_t first,
                                             const Builder& b, LazyBytes k = {});
// The whole output in one strict string (always a fresh copy).
[[nodiscard]] Strict toByteString(const Builder& b);
// Each filled buffer handed to the action, in order (buffers of size bytes,
// as given); the action may keep what it is handed.
void toByteStringIOWith(std::int64_t size, const std::function<void(const Strict&)>& action, const Builder& b);
inline constexpr std::int64_t defaultIOBufferSize = 32752;
inline void toByteStringIO(const std::function<void(const Strict&)>& action, const Builder& b) {
  toByteStringIOWith(defaultIOBufferSize, action, b);
}
// What the write's poke stores, from a buffer of exactly its bound.
[[nodiscard]] Strict writeToByteString(const Internal::Write::Write& w);
// The chunks one after another from p on.
void copyChunks(const LazyBytes& s, std::uint8_t* p);

}  // namespace Flare::ByteString::Builder

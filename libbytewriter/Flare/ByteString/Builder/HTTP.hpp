// HTTP/1.1 chunked transfer coding of a builder's bytes, framed in the same
// buffers the inner builder fills: each step frames at most one chunk, its
// size in upper-case hexadecimal padded to the digit count of the free room.
// A chunk never exceeds 2^32 - 1 bytes (a longer inserted string is framed
// as several chunks), so a header never lies about its size. The caller
// appends chunkedTransferTerminator after the body.
#pragma once

#include <Flare/ByteString/Builder/Internal/Write.hpp>

namespace Flare::ByteString::Builder::HTTP {

using Builder = ::Data::ByteString::Builder::Internal::Builder;

[[nodiscard]] Builder chunkedTransferEncoding(const Builder& inner);
// The largest chunk a header states; longer data goes out as several chunks.
inline constexpr std::size_t maxChunkSize = 0xFFFFFFFFu;
// The least cap that frames a byte: its header digits, CRLF, the byte, CRLF
// and the room kept for the next inserted piece's header.
inline constexpr std::size_t minChunkCap = 17;
// Internal: the same with a smaller cap, so that the splitting can be seen
// without gigabytes of data. A cap below minChunkCap raises ErrorCall before
// anything runs; one above maxChunkSize is maxChunkSize. A single write that
// needs more room than a chunk under the cap gives (the cap less its header,
// CRLF and 12 bytes) raises ErrorCall naming both sizes when it runs, after
// the chunks before it.
[[nodiscard]] Builder chunkedTransferEncodingCapped(const Builder& inner, std::size_t maxChunk);
// "0\r\n\r\n".
[[nodiscard]] Builder chunkedTransferTerminator();

}  // namespace Flare::ByteString::Builder::HTTP

/*
 * Frames the output of an inner builder as HTTP chunks, directly in the output buffer. Each step
 * leaves a gap for the header, lets the inner builder write behind it, then fills in the length
 * once it is known. Steps that run out of room or meet an inserted string return a continuation
 * carrying the inner step, the outer step k and the cap. The terminating chunk is a separate
 * builder, to be appended after the last encoded body.
 */
#include <Flare/ByteString/Builder/HTTP.hpp>

#include <algorithm>
#include <string>

#include <Kern/Exception.hpp>
#include <Kern/Once.hpp>

namespace Flare::ByteString::Builder::HTTP {

namespace P = ::Data::ByteString::Builder::Internal;

namespace {
constexpr std::size_t minimalBuffer = 23;
constexpr std::size_t roomBehind = 12;
constexpr std::size_t overhead = 22;

int hexDigits(std::uint64_t n) {
  int d = 0;
  while (n) {
    ++d;
    n >>= 4;
  }
  return d == 0 ? 1 : d;
}
// What the inner builder gets of a chunk of cap bytes: the rest holds the
// header, the closing CRLF and the next inserted piece's header.
std::size_t innerRoom(std::size_t cap) {
  // For a cap of 4096 (hex 1000) the framing is 4 + 2 + 12 = 18 bytes, which leaves 4078.
  const std::size_t framing = static_cast<std::size_t>(hexDigits(cap)) + 2 + roomBehind;
  return cap > framing ? cap - framing : 0;
}
void writeHex(std::uint8_t* p, int digits, std::uint64_t n) {
  static constexpr char hex[] = "0123456789ABCDEF";
  // Fills from the right, so a short number gets leading zeros: 5 in four digits is 0005. The
  // digits must suffice for n, or its high part is lost.
  for (int i = digits - 1; i >= 0; --i) {
    p[i] = static_cast<std::uint8_t>(hex[n & 0xF]);
    n >>= 4;
  }
}
std::uint8_t* crlf(std::uint8_t* p) {
  p[0] = '\r';
  p[1] = '\n';
  return p + 2;
}

// Declared ahead because encodingStep and encode refer to each other.
P::BuildSignal encode(const P::BuildStep& inner, const P::BuildStep& k, std::size_t maxChunk, P::BufferRange r);

P::BuildStep encodingStep(P::BuildStep inner, P::BuildStep k, std::size_t maxChunk) {
  return [inner = std::move(inner), k = std::move(k), maxChunk](P::BufferRange r) { return encode(inner, k, maxChunk, r); };
}

// CRLF after an inserted chunk, then the encoding goes on.
P::BuildStep afterInsert(P::BuildStep inner, P::BuildStep k, std::size_t maxChunk) {
  return [inner = std::move(inner), k = std::move(k), maxChunk](P::BufferRange r) -> P::BuildSignal {
    if (r.size() < 2) return P::bufferFull(2, r.op, afterInsert(inner, k, maxChunk));
    return encode(inner, k, maxChunk, P::BufferRange{crlf(r.op), r.ope});
  };
}

// An inserted string longer than a header can state goes out in pieces.
P::BuildSignal insertPieces(::Data::ByteString::ByteString b, std::uint8_t* op, P::BuildStep inner, P::BuildStep k,
                           std::size_t maxChunk) {
  // With a cap of 100, a string of 250 bytes goes out as pieces with the headers 64, 64 and 32.
  // The header is written at op without a check, so callers must have left room for it.
  const std::size_t l = std::min(b.size(), maxChunk);
  const int d = hexDigits(l);
  writeHex(op, d, l);
  std::uint8_t* after = crlf(op + d);
  P::BuildStep next = afterInsert(inner, k, maxChunk);
  if (l < b.size()) {
    ::Data::ByteString::ByteString rest = b.slice(l, b.size() - l);
    // The closing CRLF of this piece and the next header, together.
    struct Next {
      ::Data::ByteString::ByteString rest;
      P::BuildStep inner, k;
      std::size_t maxChunk;
      P::BuildSignal operator()(P::BufferRange r) const {
        // Two bytes for the CRLF and ten for the next header. When they are missing, a copy of
        // this object is the continuation, so nothing is written twice.
        if (r.size() < 2 + 10) return P::bufferFull(12, r.op, *this);
        return insertPieces(rest, crlf(r.op), inner, k, maxChunk);
      }
    };
    next = Next{rest, inner, k, maxChunk};
  }
  return P::insertChunk(after, b.slice(0, l), std::move(next));
}

P::BuildSignal encode(const P::BuildStep& inner, const P::BuildStep& k, std::size_t maxChunk, P::BufferRange r) {
  if (r.size() < minimalBuffer) return P::bufferFull(minimalBuffer, r.op, encodingStep(inner, k, maxChunk));
  // Room past what a header can state is left to the next step.
  const std::size_t room = std::min(r.size(), maxChunk);
  std::uint8_t* op = r.op;
  std::uint8_t* ope = op + room;
  // The digits are counted for the whole room, as the real length is known only after the inner
  // step has run; n can't need more of them.
  const int d = hexDigits(room);
  std::uint8_t* opInner = op + d + 2;
  // The inner step stops roomBehind bytes early, so the closing CRLF and a following insert's
  // header fit without another check. A buffer of 23 bytes leaves it 23 - 4 - 12 = 7.
  P::BuildSignal s = inner(P::BufferRange{opInner, ope - roomBehind});
  const std::size_t n = static_cast<std::size_t>(s.pos - opInner);
  std::uint8_t* next = op;
  // An empty chunk would tell the receiver that the body has ended, so without output the gap is
  // given back and next stays at op.
  if (n > 0) {
    writeHex(op, d, n);
    crlf(op + d);
    next = crlf(s.pos);
  }
  switch (s.kind) {
    case P::BuildSignal::Kind::Done:
      // The outer step gets the real end of the buffer, not the capped one.
      return k(P::BufferRange{next, r.ope});
    case P::BuildSignal::Kind::BufferFull:
      // No chunk under the cap could ever hold that write: asking again
      // would go on for good.
      if (s.minSize > innerRoom(maxChunk))
        throw Kern::ErrorCall("Flare.ByteString.Builder.HTTP.chunkedTransferEncodingCapped: a write of " +
                              std::to_string(s.minSize) + " bytes does not fit in a chunk of at most " +
                              std::to_string(maxChunk) + " bytes (room for " + std::to_string(innerRoom(maxChunk)) +
                              ")");
      // The extra covers the largest header, 10 bytes, and roomBehind, so the repeated inner step
      // finds at least minSize bytes.
      return P::bufferFull(s.minSize + overhead, next, encodingStep(std::move(s.next), k, maxChunk));
    case P::BuildSignal::Kind::InsertChunk:
      // Passed on without a header, since a length of 0 would end the body.
      if (s.chunk.empty()) return P::insertChunk(next, s.chunk, encodingStep(std::move(s.next), k, maxChunk));
      return insertPieces(std::move(s.chunk), next, std::move(s.next), k, maxChunk);
  }
  return k(P::BufferRange{next, r.ope});
}
}  // namespace

Builder chunkedTransferEncodingCapped(const Builder& inner, std::size_t maxChunk) {
  if (maxChunk < minChunkCap)
    throw Kern::ErrorCall("Flare.ByteString.Builder.HTTP.chunkedTransferEncodingCapped: a cap of " +
                          std::to_string(maxChunk) + " bytes cannot frame a byte (the least is " +
                          std::to_string(minChunkCap) + ")");
  // A cap above maxChunkSize is lowered without an error, unlike one that is too small.
  maxChunk = std::min(maxChunk, maxChunkSize);
  return Builder([inner, maxChunk](P::BuildStep k) -> P::BuildStep {
    // The inner builder ends in finalBuildStep, so its Done comes back to encode, which closes the
    // chunk before k runs unframed.
    return encodingStep(inner(P::BuildStep(P::finalBuildStep)), std::move(k), maxChunk);
  });
}

Builder chunkedTransferEncoding(const Builder& inner) { return chunkedTransferEncodingCapped(inner, maxChunkSize); }

// Zero length, then an empty line: this ends the body, so it belongs once, after all the chunks.
Builder chunkedTransferTerminator() {
  static constinit Kern::Once<const ::Data::ByteString::ByteString> termOnce;
  const ::Data::ByteString::ByteString& term =
      termOnce.get([] { return ::Data::ByteString::ByteString(std::string_view("0\r\n\r\n")); });
  return P::byteStringCopyStep(term);
}

}  // namespace Flare::ByteString::Builder::HTTP

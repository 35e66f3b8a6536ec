/*
 * Turns strict and lazy byte strings into builders by handing them to the builder library's copy,
 * insert and threshold steps. The threshold forms choose between the other two by length, with
 * defaultCopyLimit where the caller names no limit. Only writeByteString makes a write, whose
 * bound is the exact length.
 */
#include <Flare/ByteString/Builder/ByteString.hpp>

namespace Flare::ByteString::Builder::ByteString {

namespace P = ::Data::ByteString::Builder::Internal;

Internal::Write::Write writeByteString(const Strict& s) {
  return Internal::Write::exactWrite(static_cast<std::int64_t>(s.size()), [s](std::uint8_t* p) {
    // An empty string may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
  });
}
Builder fromByteString(const Strict& s) { return P::byteStringThreshold(defaultCopyLimit, s); }
Builder fromByteStringWith(std::size_t maxCopy, const Strict& s) { return P::byteStringThreshold(maxCopy, s); }
Builder copyByteString(const Strict& s) { return P::byteStringCopyStep(s); }
Builder insertByteString(const Strict& s) {
  // The chunk goes in at r.op, the current position, so bytes already in the buffer stay ahead of
  // it.
  return P::builder([s](const P::BuildStep& k, P::BufferRange r) { return P::insertChunk(r.op, s, k); });
}
Builder fromLazyByteString(const LazyBytes& s) { return P::lazyByteStringThreshold(defaultCopyLimit, s); }
Builder fromLazyByteStringWith(std::size_t maxCopy, const LazyBytes& s) { return P::lazyByteStringThreshold(maxCopy, s); }
Builder copyLazyByteString(const LazyBytes& s) { return P::lazyByteStringCopy(s); }
Builder insertLazyByteString(const LazyBytes& s) { return P::lazyByteStringInsert(s); }

}  // namespace Flare::ByteString::Builder::ByteString

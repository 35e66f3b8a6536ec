/*
 * Runs a builder lazily, into one strict string, or buffer by buffer into an action, and runs a
 * single write on its own. The strict strings made here share ownership of the buffer they lie in,
 * so a buffer is not written again once part of it has been handed out. Sizes arrive signed and
 * are checked or raised before they become size_t.
 */
#include <Flare/ByteString/Builder.hpp>

#include <algorithm>
#include <cstring>
#include <memory>

#include <Kern/Exception.hpp>

namespace Flare::ByteString::Builder {

namespace P = ::Data::ByteString::Builder::Internal;

namespace {
std::size_t checkedSize(std::int64_t n) {
  if (n < 0) throw Kern::ErrorCall("Foreign.ForeignPtr.mallocForeignPtrBytes: size must be >= 0");
  return static_cast<std::size_t>(n);
}
std::shared_ptr<std::uint8_t[]> alloc(std::size_t n) { return std::shared_ptr<std::uint8_t[]>(new std::uint8_t[n ? n : 1]); }
}  // namespace

LazyBytes toLazyByteStringWith(std::int64_t size, std::int64_t, std::int64_t first, const Builder& b, LazyBytes k) {
  return LazyBytes::defer([=]() {
    // The maximum is taken while the value is still signed, so -1 gives 8 and not a huge size_t.
    const auto big = static_cast<std::size_t>(std::max<std::int64_t>(8, size));
    const auto one = static_cast<std::size_t>(std::max<std::int64_t>(8, first));
    return P::runLazy(b, one, big, k);
  });
}

void copyChunks(const LazyBytes& s, std::uint8_t* p) {
  for (const auto& c : s.chunks()) {
    std::memcpy(p, c.data(), c.size());
    p += c.size();
  }
}

Strict toByteString(const Builder& b) {
  LazyBytes l = P::toLazyByteString(b);
  // Measuring runs the builder to its end, so the chunks and the copy made below are in memory
  // together.
  const std::size_t n = l.size();
  if (n == 0) return Strict();
  auto buf = alloc(n);
  copyChunks(l, buf.get());
  // Read before the move, which leaves buf null.
  const std::uint8_t* p = buf.get();
  return Strict::fromShared(std::shared_ptr<const std::uint8_t[]>(std::move(buf)), p, n);
}

void toByteStringIOWith(std::int64_t size, const std::function<void(const Strict&)>& action, const Builder& b) {
  const std::size_t sz = checkedSize(size);
  auto buf = alloc(sz);
  std::size_t cur = sz;
  P::BufferWriter w = P::runBuilder(b);
  auto part = [&](std::size_t n) {
    return Strict::fromShared(std::shared_ptr<const std::uint8_t[]>(buf), buf.get(), n);
  };
  for (;;) {
    P::WriterResult r = w(buf.get(), cur);
    switch (r.next) {
      case P::WriterResult::Next::Done:
        action(part(r.written));
        return;
      case P::WriterResult::Next::More:
        action(part(r.written));
        // With size 16 and minSize 40 the next buffer has 40 bytes; a later request for 8 brings
        // it back to 16.
        cur = std::max(sz, r.minSize);
        buf = alloc(cur);
        break;
      case P::WriterResult::Next::Chunk:
        // Bytes already written come before the chunk in the output, and the action may keep them,
        // hence the new buffer. With nothing written, the same buffer goes on at its current size.
        if (r.written > 0) {
          action(part(r.written));
          if (!r.chunk.empty()) action(r.chunk);
          cur = sz;
          buf = alloc(cur);
        } else if (!r.chunk.empty()) {
          action(r.chunk);
        }
        break;
    }
    w = std::move(r.writer);
  }
}

Strict writeToByteString(const Internal::Write::Write& w) {
  const std::size_t n = checkedSize(w.bound);
  auto buf = alloc(n);
  std::uint8_t* end = Internal::Write::runChecked(w, buf.get());
  const std::uint8_t* p = buf.get();
  // The length is what the poke stored, not the bound: a write with bound 4 that stores one byte
  // gives a string of length 1.
  return Strict::fromShared(std::shared_ptr<const std::uint8_t[]>(std::move(buf)), p, static_cast<std::size_t>(end - p));
}

}  // namespace Flare::ByteString::Builder

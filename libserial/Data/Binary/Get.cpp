/*
 * Builds the parsers that take lazy byte strings from the input or skip over part of it. Each one
 * wraps a step on a Cursor that finishes at once if the current chunk holds enough. Otherwise the
 * step keeps slices of what it has seen and either hands over to gather or suspends in a frame,
 * which runs the same step again on resuming.
 */
#include <Data/Binary/Get.hpp>

#include <cstring>

#include <Kern/Exception.hpp>

namespace Data::Binary {

// Looks at the first chunk without removing it from s; nullopt means there is none.
std::optional<Strict> takeHeadChunk(const LazyBytes& s) {
  if (const ::Data::ByteString::Lazy::Chunk* c = s.front()) return c->bytes;
  return std::nullopt;
}

namespace detail {

LazyBytes leftover(const Strict& head, const LazyBytes& next) { return LazyBytes::chunk(head, next); }

// Does not return. For "get", 5 and "bad" the error text is "get at position 5: bad".
void raiseAt(const char* who, std::int64_t offset, const std::string& message) {
  throw Kern::ErrorCall(std::string(who) + " at position " + std::to_string(offset) + ": " + message);
}

namespace {

// The pieces of the next n bytes, slices of the chunks (no copy).
struct LazyFin {
  LazyBytes operator()(std::vector<Strict>&& ps) const { return LazyBytes(std::move(ps)); }
};

}  // namespace

bool lazyBytesStep(Cursor& c, std::int64_t n, LazyBytes& out) {
  if (n <= 0) {
    out = LazyBytes();
    return true;
  }
  // The cast relies on the test above: a negative n would turn into a huge size.
  const auto un = static_cast<std::size_t>(n);
  if (c.avail() >= un) {
    out = LazyBytes({Strict::fromShared(c.chunk.buffer(), c.p, un)});
    c.p += un;
    return true;
  }
  return gather(c, un, out, LazyFin{});
}

namespace {

// Gathers chunks until a zero byte; the pieces before it are the value.
struct NulFrame final : Frame<LazyBytes> {
  explicit NulFrame(std::vector<Strict> ps) : pieces(std::move(ps)) {}
  // The pieces are passed on as a copy and the frame stays unchanged.
  bool resume(Cursor& c, LazyBytes& out, bool) const override { return step(c, pieces, out); }
  static bool step(Cursor& c, std::vector<Strict> ps, LazyBytes& out) {
    const void* z = c.avail() ? std::memchr(c.p, 0, c.avail()) : nullptr;
    if (!z) {
      if (c.avail()) ps.push_back(c.rest());
      c.p = c.e;
      if (c.eof) {
        // Puts the bytes gathered so far back as the input before failing; otherwise those from
        // earlier chunks would be missing from what is left over.
        c.setInput(::Data::ByteString::concat(ps));
        return c.fail(notEnoughBytes);
      }
      return c.suspend<LazyBytes>(makeFrame<LazyBytes, NulFrame>(std::move(ps)));
    }
    // The zero byte is consumed but is not part of the value: with 65, 66, 0, 67 the index is 2,
    // the piece is 65, 66, and reading goes on at 67.
    const auto i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(z) - c.p);
    ps.push_back(Strict::fromShared(c.chunk.buffer(), c.p, i));
    c.p += i + 1;
    out = LazyBytes(std::move(ps));
    return true;
  }
  std::vector<Strict> pieces;
};

struct AllFrame final : Frame<LazyBytes> {
  explicit AllFrame(std::vector<Strict> ps) : pieces(std::move(ps)) {}
  bool resume(Cursor& c, LazyBytes& out, bool) const override { return step(c, pieces, out); }
  static bool step(Cursor& c, std::vector<Strict> ps, LazyBytes& out) {
    if (c.avail()) ps.push_back(c.rest());
    c.p = c.e;
    // The end of input is the success case here, unlike in NulFrame. Until it is signalled the
    // step suspends, even if no more bytes will come.
    if (c.eof) {
      out = LazyBytes(std::move(ps));
      return true;
    }
    return c.suspend<LazyBytes>(makeFrame<LazyBytes, AllFrame>(std::move(ps)));
  }
  std::vector<Strict> pieces;
};

}  // namespace
}  // namespace detail

Get<Unit> skip(std::int64_t n) {
  return Get<Unit>::fromStep([n](detail::Cursor& c, Unit& out) {
    if (n <= 0) return true;
    const auto un = static_cast<std::size_t>(n);
    if (c.avail() >= un) {
      c.p += un;
      return true;
    }
    // The same path as lazyBytesStep when the bytes span chunks, except that the pieces are
    // dropped.
    return detail::gather(c, un, out, [](std::vector<Strict>&&) { return Unit{}; });
  });
}

Get<LazyBytes> getLazyByteString(std::int64_t n) {
  return Get<LazyBytes>::fromStep([n](detail::Cursor& c, LazyBytes& out) { return detail::lazyBytesStep(c, n, out); });
}

Get<LazyBytes> getLazyByteStringNul() {
  return Get<LazyBytes>::fromStep([](detail::Cursor& c, LazyBytes& out) { return detail::NulFrame::step(c, {}, out); });
}

Get<LazyBytes> getRemainingLazyByteString() {
  return Get<LazyBytes>::fromStep([](detail::Cursor& c, LazyBytes& out) { return detail::AllFrame::step(c, {}, out); });
}

}  // namespace Data::Binary

/*
 * Implements the readers that look at or move the decoder's input without being templates: byte
 * strings, look-ahead by length, chunk access, end-of-input tests and offsets. Each one first
 * tries to answer from the current chunk; when that is not enough, it suspends with a frame that
 * carries what was gathered. Readers that must not consume join the gathered bytes and make them
 * the current chunk again, which also takes the offset back. The two step functions at the end
 * hold no cursor and only split one chunk for withInputChunks.
 */
#include <Data/Binary/Get/Internal.hpp>

#include <cstring>

namespace Data::Binary {
namespace detail {

std::string isolateShort(std::int64_t consumed, std::int64_t n) {
  return "isolate: the decoder consumed " + std::to_string(consumed) + " bytes which is less than the expected " +
         std::to_string(n) + " bytes";
}

namespace {

struct IsEmptyFrame final : Frame<bool> {
  bool resume(Cursor& c, bool& out, bool) const override {
    // The frame has no state, so it can wait again as itself after an empty chunk.
    if (c.avail() == 0 && !c.eof) return c.suspend<bool>(self<bool>(this));
    // The end of input may come with bytes in an isolated region, so avail() decides and not eof.
    out = c.avail() == 0;
    return true;
  }
};

// Collects all the input that is left, then puts it back as one chunk: after pieces of 3 and 5
// bytes the value is 8 and those 8 bytes are current again.
struct RemainingFrame final : Frame<std::int64_t> {
  explicit RemainingFrame(std::vector<Strict> ps) : pieces(std::move(ps)) {}
  bool resume(Cursor& c, std::int64_t& out, bool owned) const override {
    std::vector<Strict> ps = takeKept(pieces, owned && refCount() == 1);
    if (c.avail() > 0) ps.push_back(c.rest());
    c.p = c.e;
    if (!c.eof) return c.suspend<std::int64_t>(makeFrame<std::int64_t, RemainingFrame>(std::move(ps)));
    c.setInput(::Data::ByteString::concat(ps));
    out = static_cast<std::int64_t>(c.avail());
    return true;
  }
  std::vector<Strict> pieces;
};

}  // namespace
}  // namespace detail

bool getByteStringStep(detail::Cursor& c, std::int64_t n, Strict& out) {
  // Handled first because the cast below would turn a negative n into a huge size.
  if (n <= 0) {
    out = Strict();
    return true;
  }
  const auto un = static_cast<std::size_t>(n);
  if (c.avail() >= un) {
    // The slice shares the chunk's buffer, so the bytes stay alive after the cursor moves to
    // another chunk.
    out = Strict::fromShared(c.chunk.buffer(), c.p, un);
    c.p += un;
    return true;
  }
  return detail::gather(c, un, out, [](std::vector<Strict>&& ps) { return ::Data::ByteString::concat(ps); });
}

Get<Strict> getByteString(std::int64_t n) {
  return Get<Strict>::fromStep([n](detail::Cursor& c, Strict& out) { return getByteStringStep(c, n, out); });
}

Get<Unit> ensureN(std::int64_t n) {
  return Get<Unit>::fromStep([n](detail::Cursor& c, Unit& out) {
    if (n <= 0 || c.avail() >= static_cast<std::size_t>(n)) return true;
    // The gathered bytes become the current chunk, nothing consumed.
    Strict s;
    auto k = [](detail::Cursor& c2, Strict&& got, Unit&, bool) {
      Strict joined = ::Data::ByteString::append(got, c2.rest());
      // With n = 4 and chunks of 3 and 5, the 4 bytes gathered and the 4 left over make a current
      // chunk of 8, and consumed() is back where it was.
      c2.setInput(std::move(joined));
      return true;
    };
    if (getByteStringStep(c, n, s)) return k(c, std::move(s), out, false);
    return detail::afterStop<Strict, Unit>(c, k);
  });
}

Get<Strict> getChunk() {
  return Get<Strict>::fromStep([](detail::Cursor& c, Strict& out) {
    out = c.rest();
    return true;
  });
}

Get<Unit> putChunk(Strict s) {
  return Get<Unit>::fromStep([s](detail::Cursor& c, Unit&) {
    // Offsets go on counting from the bytes delivered, as the chunk says.
    c.setInput(s);
    return true;
  });
}

Get<bool> isEmpty() {
  return Get<bool>::fromStep([](detail::Cursor& c, bool& out) {
    if (c.avail() > 0) {
      out = false;
      return true;
    }
    if (c.eof) {
      out = true;
      return true;
    }
    return c.suspend<bool>(detail::makeFrame<bool, detail::IsEmptyFrame>());
  });
}

Get<std::int64_t> bytesRead() {
  return Get<std::int64_t>::fromStep([](detail::Cursor& c, std::int64_t& out) {
    // base is 0 outside isolate; in a region that began at offset 10, a position of 14 gives 4.
    out = c.consumed() - c.base;
    return true;
  });
}

Get<std::int64_t> remaining() {
  return Get<std::int64_t>::fromStep([](detail::Cursor& c, std::int64_t& out) {
    // At the end of input the current chunk is all there is, so its length is the answer and
    // nothing needs gathering.
    if (c.eof) {
      out = static_cast<std::int64_t>(c.avail());
      return true;
    }
    std::vector<Strict> ps;
    if (c.avail() > 0) ps.push_back(c.rest());
    c.p = c.e;
    (void)out;
    return c.suspend<std::int64_t>(detail::makeFrame<std::int64_t, detail::RemainingFrame>(std::move(ps)));
  });
}

Kern::Either<std::int64_t, std::pair<Strict, Strict>> consumeBytes(std::int64_t n, const Strict& c) {
  using E = Kern::Either<std::int64_t, std::pair<Strict, Strict>>;
  // Left carries the bytes still missing: n = 6 with a chunk of 4 gives 2, and a next chunk of 5
  // is then split into 2 and 3.
  if (static_cast<std::int64_t>(c.size()) < n) return E::left(n - static_cast<std::int64_t>(c.size()));
  return E::right(::Data::ByteString::splitAt(n, c));
}

Kern::Either<Unit, std::pair<Strict, Strict>> consumeUntilNul(Unit, const Strict& c) {
  using E = Kern::Either<Unit, std::pair<Strict, Strict>>;
  // An empty chunk may have a null address, which memchr must not be given.
  const void* z = c.empty() ? nullptr : std::memchr(c.data(), 0, c.size());
  if (!z) return E::left(Unit{});
  const auto i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(z) - c.data());
  // Neither slice holds the zero byte: for the bytes 7, 8, 0, 9 the index is 2, the value gets 7,
  // 8 and the rest is 9.
  return E::right(std::pair{c.slice(0, i), c.slice(i + 1, c.size())});
}

}  // namespace Data::Binary

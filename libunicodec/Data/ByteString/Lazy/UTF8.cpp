/*
 * Cuts, counts and decodes chunked byte strings by character, and packs characters into chunks.
 * Positions are held by a walker: ready() brings it onto a byte, step() reads the character there,
 * and the caller then adds the step's byte count to the offset, in that order. Cuts by character
 * are first turned into a byte count and then left to the byte string's own functions. The list
 * and chunk producers are deferred cells, each holding what is left of its input.
 */
#include <Data/ByteString/Lazy/UTF8.hpp>

#include <algorithm>
#include <memory>

#include <Kern/Exception.hpp>

namespace Data::ByteString::Lazy::UTF8 {

namespace {
namespace U = ::Codec::Binary::UTF8::detail;
namespace BL = ::Data::ByteString::Lazy;

// The byte count of the first n characters (n > 0), or -1 when there are fewer.
std::int64_t bytesOf(std::int64_t n, const LazyBytes& s) {
  detail::Walker w{s};
  std::int64_t a = 0;
  while (n > 0) {
    if (!w.ready()) return -1;
    const Chunk* c = w.cur.front();
    // A run of ASCII inside the chunk, then one step.
    const std::size_t room = c->bytes.size() - w.off;
    // An ASCII byte is one character, so capping the scan at n bytes keeps n from falling below 0.
    const std::size_t k = U::asciiPrefix(c->bytes.data() + w.off, std::min<std::size_t>(room, std::uint64_t(n)));
    w.off += k, a += std::int64_t(k), n -= std::int64_t(k);
    // When k == room the offset is at the chunk's end, and ready() has to move on before a step
    // can be taken.
    if (n == 0 || k == room) continue;
    const std::uint32_t st = w.step().n;
    // The offset may pass the chunk's end, and the next ready() carries it over: with E2 82 in one
    // chunk and AC in the next, offset 3 becomes 1.
    w.off += st, a += st, --n;
  }
  return a;
}

// Searching for the bare byte is enough, since a step never takes 0x0A as a continuation. A final
// 0x0A opens no further line: "a\n" gives one.
Kern::LazyList<LazyBytes> linesFrom(LazyBytes s, bool keep) {
  return Kern::LazyList<LazyBytes>::defer([s = std::move(s), keep]() -> Kern::LazyList<LazyBytes> {
    if (s.empty()) return Kern::LazyList<LazyBytes>::nil();
    const std::optional<std::int64_t> x = BL::elemIndex(0x0A, s);
    if (!x) return Kern::LazyList<LazyBytes>::cons(s, Kern::LazyList<LazyBytes>::nil());
    return Kern::LazyList<LazyBytes>::cons(BL::take(keep ? *x + 1 : *x, s), linesFrom(BL::drop(*x + 1, s), keep));
  });
}

CharList charsFrom(detail::Walker w) {
  // The body moves its walker into the next cell, so it can serve one run only.
  return CharList::defer([w = std::move(w)]() mutable -> CharList {
    if (!w.ready()) return CharList::nil();
    const auto st = w.step();
    w.off += st.n;
    return CharList::cons(st.c, charsFrom(std::move(w)));
  });
}

// Fills one buffer of capacity c from the front of chars; returns the chunk
// and moves chars past the characters written.
Strict fillChunk(std::size_t c, CharList& chars) {
  std::shared_ptr<std::uint8_t[]> buf(new std::uint8_t[c]);
  std::size_t o = 0;
  // Four free bytes hold any character; with c = 32, ASCII text stops at 29 bytes.
  while (o + 4 <= c && !chars.null()) {
    o += U::encodeTo(chars.head(), buf.get() + o);
    CharList t = chars.tail();
    chars = std::move(t);
  }
  const std::uint8_t* p = buf.get();
  return Strict::fromShared(std::move(buf), p, o);
}

// The negative case must come first, as it is also below 4. With less than 4, fillChunk could
// write nothing, and a capacity of 0 would stay 0 when doubled.
void checkCapacity(std::int64_t capacity) {
  if (capacity < 0) Kern::errorWithoutStackTrace("mallocPlainForeignPtrBytes: size must be >= 0");
  if (capacity < 4) Kern::errorWithoutStackTrace("Data.ByteString.Lazy.UTF8.packChunks: capacity below 4");
}

// Doubling gives 32, 64, ... 2048, and then 4080 in place of 4096.
constexpr std::int64_t kFirstCapacity = 32, kMaxCapacity = 4080;

}  // namespace

U::Step detail::Walker::step() const {
  const Chunk* c = cur.front();
  const std::uint8_t* p = c->bytes.data() + off;
  const std::size_t avail = c->bytes.size() - off;
  if (avail >= 4) return U::stepAt(p, avail);
  // The sequence may go on in the next chunks, produced as the step needs them.
  const Chunk* at = c;
  std::size_t pos = off;
  // The offset argument can be ignored because stepBy asks for 1, 2, 3 in order, so each call
  // moves on by one byte. After a -1 it asks no more, so a null chunk is not read.
  return U::stepBy(p[0], [&](std::size_t) -> int {
    if (++pos == at->bytes.size()) {
      at = at->rest.front();
      pos = 0;
      if (!at) return -1;
    }
    return at->bytes[pos];
  });
}

std::optional<Kern::Lazy<Decoded>> decode(const LazyBytes& s) {
  if (s.empty()) return std::nullopt;
  return Kern::Lazy<Decoded>::defer([s]() {
    detail::Walker w{s};
    (void)w.ready();
    const auto st = w.step();
    return Decoded{st.c, st.n};
  });
}

std::optional<std::pair<Char, LazyBytes>> uncons(const LazyBytes& s) {
  detail::Walker w{s};
  if (!w.ready()) return std::nullopt;
  const auto st = w.step();
  return std::pair<Char, LazyBytes>{st.c, BL::drop(st.n, s)};
}

std::pair<LazyBytes, LazyBytes> splitAt(std::int64_t n, const LazyBytes& s) {
  // Handled before bytesOf, so that no chunk is produced.
  if (n <= 0) return {LazyBytes(), s};
  const std::int64_t a = bytesOf(n, s);
  if (a < 0) return {s, LazyBytes()};
  return BL::splitAt(a, s);
}
LazyBytes take(std::int64_t n, const LazyBytes& s) {
  if (n <= 0) return LazyBytes();
  const std::int64_t a = bytesOf(n, s);
  return a < 0 ? s : BL::take(a, s);
}
LazyBytes drop(std::int64_t n, const LazyBytes& s) {
  if (n <= 0) return s;
  const std::int64_t a = bytesOf(n, s);
  return a < 0 ? LazyBytes() : BL::drop(a, s);
}

std::int64_t length(const LazyBytes& s) {
  detail::Walker w{s};
  std::int64_t count = 0;
  while (w.ready()) {
    const Chunk* c = w.cur.front();
    const std::uint8_t* b = c->bytes.data();
    const std::size_t n = c->bytes.size();
    std::size_t i = w.off;
    // countFull moves i and leaves at most three bytes. ASCII among them is counted here; any
    // other byte goes to step(), since its sequence may continue in the next chunk.
    count += std::int64_t(U::countFull(b, n, i));
    while (i < n && b[i] < 0x80) ++i, ++count;
    w.off = i;
    if (i < n) w.off += w.step().n, ++count;
  }
  return count;
}

CharList toString(const LazyBytes& s) { return charsFrom(detail::Walker{s}); }

Kern::LazyList<LazyBytes> lines(const LazyBytes& s) { return linesFrom(s, false); }
Kern::LazyList<LazyBytes> linesPrime(const LazyBytes& s) { return linesFrom(s, true); }

LazyBytes packChunks(std::int64_t capacity, const CharList& chars) {
  // Checked outside the deferred body, so a bad capacity raises at the call.
  checkCapacity(capacity);
  return LazyBytes::defer([capacity, chars]() -> LazyBytes {
    CharList rest = chars;
    Strict chunk = fillChunk(std::size_t(capacity), rest);
    if (rest.null()) return LazyBytes::chunk(std::move(chunk), LazyBytes());
    // A starting capacity above 4080 holds for the first chunk only.
    return LazyBytes::chunk(std::move(chunk), packChunks(std::min(2 * capacity, kMaxCapacity), rest));
  });
}

LazyBytes fromString(const CharList& chars) {
  return LazyBytes::defer([chars]() -> LazyBytes {
    // packChunks makes a chunk even from an empty list, so that case ends here.
    if (chars.null()) return LazyBytes();
    return packChunks(kFirstCapacity, chars);
  });
}

LazyBytes fromString(Kern::StringArg chars) {
  std::vector<Strict> chunks;
  std::size_t i = 0;
  for (std::size_t c = kFirstCapacity; i < chars.size(); c = std::min<std::size_t>(2 * c, kMaxCapacity)) {
    std::shared_ptr<std::uint8_t[]> buf(new std::uint8_t[c]);
    std::size_t o = 0;
    while (o + 4 <= c && i < chars.size()) o += U::encodeTo(chars[i++], buf.get() + o);
    const std::uint8_t* p = buf.get();
    chunks.push_back(Strict::fromShared(std::move(buf), p, o));
  }
  return LazyBytes(std::move(chunks));
}

}  // namespace Data::ByteString::Lazy::UTF8

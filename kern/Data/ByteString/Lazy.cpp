/*
 * Walks chunked byte strings through front(), which produces a cell on demand and keeps it for
 * later walks. Functions that need all the bytes go through the whole chain, whereas take and
 * append return deferred strings that advance a chunk per look. drop works at once, but only as
 * far as the cut. The code relies on chunks never being empty.
 */
#include <Data/ByteString/Lazy.hpp>

#include <algorithm>
#include <cstring>

#include <Kern/Exception.hpp>

namespace Data::ByteString::Lazy {

std::strong_ordering ByteString::compareBytes(const ByteString& a, const ByteString& b) {
  const Chunk* x = a.front();
  const Chunk* y = b.front();
  std::size_t ai = 0, bj = 0;  // offsets in the current chunks
  while (x && y) {
    // Compares the overlap of the two current chunks, at least one byte long. For "ab","c" against
    // "a","bd" the rounds compare a with a, b with b, then c with d, giving less.
    const std::size_t n = std::min(x->bytes.size() - ai, y->bytes.size() - bj);
    if (const int c = std::memcmp(x->bytes.data() + ai, y->bytes.data() + bj, n); c != 0)
      return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    ai += n, bj += n;
    if (ai == x->bytes.size()) x = x->rest.front(), ai = 0;
    if (bj == y->bytes.size()) y = y->rest.front(), bj = 0;
  }
  // Here at least one side has ended with all bytes equal so far, so the side with bytes left is
  // the greater.
  if (x) return std::strong_ordering::greater;
  if (y) return std::strong_ordering::less;
  return std::strong_ordering::equal;
}

std::size_t ByteString::size() const {
  std::size_t n = 0;
  for (const Strict& c : chunks()) n += c.size();
  return n;
}

Strict ByteString::toStrict() const {
  const Chunk* c = front();
  if (!c) return Strict();
  if (!c->rest.front()) return c->bytes;
  std::vector<std::uint8_t> all;
  // size() already produces every chunk; the copy below walks the same kept cells again.
  all.reserve(size());
  for (const Strict& x : chunks()) all.insert(all.end(), x.begin(), x.end());
  return Strict(all);
}

std::size_t ChunkRange::size() const {
  std::size_t n = 0;
  for (iterator i = begin(); i != end(); ++i) ++n;
  return n;
}

const Strict& ChunkRange::operator[](std::size_t i) const {
  iterator p = begin();
  while (i-- > 0) ++p;
  // i must be below the number of chunks, since past the end there is no cell to read. The
  // reference lasts as long as the string's cells.
  return *p;
}

std::vector<Strict> toChunks(const ByteString& s) {
  std::vector<Strict> out;
  for (const Strict& c : s.chunks()) out.push_back(c);
  return out;
}

std::vector<std::uint8_t> unpack(const ByteString& s) {
  std::vector<std::uint8_t> out;
  for (const Strict& c : s.chunks()) out.insert(out.end(), c.begin(), c.end());
  return out;
}

ByteString take(std::int64_t n, const ByteString& s) {
  if (n <= 0) return ByteString();
  return ByteString::defer([n, s]() -> ByteString {
    const Chunk* c = s.front();
    if (!c) return ByteString();
    const auto len = static_cast<std::int64_t>(c->bytes.size());
    if (n < len) return fromStrict(c->bytes.slice(0, static_cast<std::size_t>(n)));
    // Taking 5 from chunks of 3 and 4 bytes keeps the first whole and slices 2 from the second.
    // When n equals len, take(0) returns empty without producing the rest.
    return ByteString::chunk(c->bytes, take(n - len, c->rest));
  });
}

ByteString drop(std::int64_t n, const ByteString& s) {
  ByteString p = s;
  while (n > 0) {
    const Chunk* c = p.front();
    if (!c) return ByteString();
    const auto len = static_cast<std::int64_t>(c->bytes.size());
    if (n < len) return ByteString::chunk(c->bytes.slice(static_cast<std::size_t>(n), c->bytes.size()), c->rest);
    n -= len;
    // p may be the sole owner of the cell holding c->rest, so the rest is copied out before
    // assigning to p releases that cell.
    ByteString next = c->rest;
    p = std::move(next);
  }
  return p;
}

ByteString append(const ByteString& a, const ByteString& b) {
  return ByteString::defer([a, b]() -> ByteString {
    const Chunk* c = a.front();
    if (!c) return b;
    return ByteString::chunk(c->bytes, append(c->rest, b));
  });
}

// take is deferred, but drop runs now and produces the chunks up to the cut.
std::pair<ByteString, ByteString> splitAt(std::int64_t n, const ByteString& s) { return {take(n, s), drop(n, s)}; }

std::optional<std::pair<std::uint8_t, ByteString>> uncons(const ByteString& s) {
  const Chunk* c = s.front();
  if (!c) return std::nullopt;
  return std::pair<std::uint8_t, ByteString>{c->bytes[0], drop(1, s)};
}

ByteString tail(const ByteString& s) {
  if (s.empty()) Kern::errorWithoutStackTrace("Data.ByteString.Lazy.tail: empty ByteString");
  return drop(1, s);
}

std::optional<std::int64_t> elemIndex(std::uint8_t b, const ByteString& s) {
  std::int64_t at = 0;
  for (const Strict& c : s.chunks()) {
    if (const void* q = std::memchr(c.data(), b, c.size()))
      return at + (static_cast<const std::uint8_t*>(q) - c.data());
    // Sums the lengths of the chunks passed: a match at index 1 after a 3-byte chunk is offset 4.
    at += static_cast<std::int64_t>(c.size());
  }
  return std::nullopt;
}

}  // namespace Data::ByteString::Lazy

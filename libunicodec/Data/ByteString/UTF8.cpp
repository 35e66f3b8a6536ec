/*
 * Reads a contiguous byte buffer as UTF-8, and encodes characters into a new one. Each operation
 * finds a byte offset by stepping from the front, and cuts are slices at such offsets. A step
 * needs at least one byte, so the code tests for the end before taking one. Line splitting works
 * on bytes alone, without decoding.
 */
#include <Data/ByteString/UTF8.hpp>

#include <cstring>

#include <algorithm>
#include <memory>

namespace Data::ByteString::UTF8 {

namespace {
namespace U = ::Codec::Binary::UTF8::detail;

// The byte count of the first n characters, or -1 when s has fewer.
std::int64_t bytesOf(std::int64_t n, const Strict& s) noexcept {
  const std::uint8_t* b = s.data();
  const std::size_t len = s.size();
  std::size_t i = 0;
  while (n > 0) {
    if (i == len) return -1;
    // The cap of n bytes keeps the count exact. For C3 A9 61 and n = 2, the prefix is 0, the step
    // takes 2 bytes, and the next prefix of 1 ends at 3.
    const std::size_t a = U::asciiPrefix(b + i, std::min<std::size_t>(len - i, static_cast<std::uint64_t>(n)));
    i += a;
    n -= static_cast<std::int64_t>(a);
    if (n == 0) break;
    // The ASCII run may have used up the buffer, and stepAt reads its first byte unchecked.
    if (i == len) return -1;
    i += U::stepAt(b + i, len - i).n;
    --n;
  }
  return static_cast<std::int64_t>(i);
}

Kern::LazyList<Strict> linesFrom(Strict s, bool keep) {
  return Kern::LazyList<Strict>::defer([s = std::move(s), keep]() -> Kern::LazyList<Strict> {
    // Also ends the list after a final 0x0A, where the remaining slice is empty.
    if (s.empty()) return Kern::LazyList<Strict>::nil();
    const void* q = std::memchr(s.data(), 0x0A, s.size());
    if (!q) return Kern::LazyList<Strict>::cons(s, Kern::LazyList<Strict>::nil());
    const std::size_t i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(q) - s.data());
    return Kern::LazyList<Strict>::cons(s.slice(0, keep ? i + 1 : i), linesFrom(s.slice(i + 1, s.size()), keep));
  });
}

}  // namespace

std::optional<std::pair<Char, std::int64_t>> decode(const Strict& s) noexcept {
  if (s.empty()) return std::nullopt;
  const auto st = U::stepAt(s.data(), s.size());
  return std::pair<Char, std::int64_t>{st.c, st.n};
}

std::optional<std::pair<Char, Strict>> uncons(const Strict& s) {
  if (s.empty()) return std::nullopt;
  const auto st = U::stepAt(s.data(), s.size());
  return std::pair<Char, Strict>{st.c, s.slice(st.n, s.size())};
}

std::pair<Strict, Strict> splitAt(std::int64_t n, const Strict& s) {
  if (n <= 0) return {Strict(), s};
  const std::int64_t k = bytesOf(n, s);
  // A negative count means fewer than n characters, so the whole input is the prefix.
  if (k < 0) return {s, Strict()};
  return {s.slice(0, static_cast<std::size_t>(k)), s.slice(static_cast<std::size_t>(k), s.size())};
}
Strict take(std::int64_t n, const Strict& s) { return UTF8::splitAt(n, s).first; }
Strict drop(std::int64_t n, const Strict& s) { return UTF8::splitAt(n, s).second; }

std::int64_t length(const Strict& s) noexcept {
  const std::uint8_t* b = s.data();
  const std::size_t len = s.size();
  std::size_t i = 0;
  auto count = static_cast<std::int64_t>(U::countFull(b, len, i));
  // Up to three bytes remain, too few for stepFull's four-byte read. For E2 82 AC E2 82, countFull
  // counts one and stops at 3; the cut sequence then counts as one more.
  for (; i < len; ++count) i += U::stepAt(b + i, len - i).n;
  return count;
}

Kern::String toString(const Strict& s) {
  Kern::String out;
  // Each step covers at least one byte, so there are never more characters than bytes.
  out.reserve(s.size());
  const std::uint8_t* b = s.data();
  for (std::size_t i = 0, n = s.size(); i < n;) {
    const auto st = U::stepAt(b + i, n - i);
    out.push_back(st.c);
    i += st.n;
  }
  return out;
}

CharList foldrList(CharList tail, const Strict& s) {
  return CharList::defer([tail = std::move(tail), s]() -> CharList {
    // The given tail is handed over only when the bytes run out, so walking the earlier characters
    // does not touch it.
    if (s.empty()) return tail;
    const auto st = U::stepAt(s.data(), s.size());
    return CharList::cons(st.c, foldrList(tail, s.slice(st.n, s.size())));
  });
}

Strict fromString(Kern::StringArg chars) {
  std::size_t n = 0;
  // This pass must agree with encodeTo for each value, or the second pass would overrun the
  // buffer; both give 3 bytes to a surrogate and to a value above 0x10FFFF.
  for (Char c : chars) n += U::encodedLength(c);
  if (n == 0) return Strict();
  std::shared_ptr<std::uint8_t[]> buf(new std::uint8_t[n]);
  std::size_t o = 0;
  for (Char c : chars) o += U::encodeTo(c, buf.get() + o);
  // Read before buf is moved from, when it still holds the pointer.
  const std::uint8_t* p = buf.get();
  return Strict::fromShared(std::move(buf), p, n);
}
// The view points at the parameter c, which is enough because fromString copies its bytes into a
// new buffer before returning.
Strict fromChar(Char c) { return fromString(std::u32string_view(&c, 1)); }

Kern::LazyList<Strict> lines(const Strict& s) { return linesFrom(s, false); }
Kern::LazyList<Strict> linesPrime(const Strict& s) { return linesFrom(s, true); }

}  // namespace Data::ByteString::UTF8

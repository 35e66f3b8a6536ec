// Lazy (chunked) byte strings read as UTF-8. A character whose bytes run over
// the end of a chunk is read as if they were contiguous, the next chunk
// produced only when the step needs its byte; chunk boundaries never change
// a result. Cuts are made by the byte string's own take and drop, so they
// share the input's chunks. Steps and counts are those of the container
// variant, as for strict byte strings; nothing fails on malformed input.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <Codec/Binary/UTF8/detail/Step.hpp>
#include <Data/ByteString/Lazy.hpp>
#include <Kern/Char.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/LazyList.hpp>

namespace Data::ByteString::Lazy::UTF8 {

using Kern::Char;
using LazyBytes = ::Data::ByteString::Lazy::ByteString;
using CharList = Kern::LazyList<Char>;

inline constexpr Char replacement_char = 0xFFFD;

// The first character and its byte count, absent for the empty string. The
// answer is there once the first chunk is (to tell whether there is one);
// the step runs when the pair is first looked at, and produces only the
// chunks that hold the bytes it reads.
using Decoded = std::pair<Char, std::int64_t>;
[[nodiscard]] std::optional<Kern::Lazy<Decoded>> decode(const LazyBytes& s);
// The first character and the rest (the input without its bytes).
[[nodiscard]] std::optional<std::pair<Char, LazyBytes>> uncons(const LazyBytes& s);

// The bytes of the first n characters, and the rest; n of 0 or less takes
// none and looks at nothing; past the end, the input itself.
[[nodiscard]] std::pair<LazyBytes, LazyBytes> splitAt(std::int64_t n, const LazyBytes& s);
[[nodiscard]] LazyBytes take(std::int64_t n, const LazyBytes& s);
// Without the first n characters: produces only their chunks, so it returns
// on endless input.
[[nodiscard]] LazyBytes drop(std::int64_t n, const LazyBytes& s);
// The number of characters; walks the whole input.
[[nodiscard]] std::int64_t length(const LazyBytes& s);

// The characters, decoded as the list is walked (endless input works).
[[nodiscard]] CharList toString(const LazyBytes& s);
// The lines without their 0x0A, and with it, each found as the list is walked.
[[nodiscard]] Kern::LazyList<LazyBytes> lines(const LazyBytes& s);
[[nodiscard]] Kern::LazyList<LazyBytes> linesPrime(const LazyBytes& s);

// The encoding in chunks of capacity 32, 64, ... up to 4080, each filled
// while 4 bytes are free: the first made when the result is first looked at,
// each later one when a walk reaches it. An endless list gives an endless string.
[[nodiscard]] LazyBytes fromString(const CharList& chars);
// The same chunks, all made now.
[[nodiscard]] LazyBytes fromString(Kern::StringArg chars);
// One chunk of the given capacity over the front of a non-empty list, and
// the rest deferred. A capacity below 0 raises ErrorCall
// "mallocPlainForeignPtrBytes: size must be >= 0"; one of 0 to 3, which
// holds no character, "Data.ByteString.Lazy.UTF8.packChunks: capacity below 4".
[[nodiscard]] LazyBytes packChunks(std::int64_t capacity, const CharList& chars);

namespace detail {

// A position in a chunked string: the string whose first chunk is being
// read, and the offset in it (at most past its end, until the next read).
struct Walker {
  LazyBytes cur;
  std::size_t off = 0;
  // On a byte (moving over the chunks that end before it); false at the end.
  bool ready() {
    const Chunk* c = cur.front();
    while (c && off >= c->bytes.size()) {
      off -= c->bytes.size();
      LazyBytes r = c->rest;
      cur = std::move(r);
      c = cur.front();
    }
    return c != nullptr;
  }
  // The step at a ready position.
  [[nodiscard]] ::Codec::Binary::UTF8::detail::Step step() const;
};

// The byte count of the leading characters that p accepts.
template <class P>
std::int64_t spanBytes(P& p, const LazyBytes& s) {
  Walker w{s};
  std::int64_t a = 0;
  while (w.ready()) {
    const auto st = w.step();
    if (!p(st.c)) break;
    a += st.n;
    w.off += st.n;
  }
  return a;
}

}  // namespace detail

// (the longest prefix whose characters satisfy p, the rest), cut from the
// input once the scan has ended.
template <class P>
[[nodiscard]] std::pair<LazyBytes, LazyBytes> span(P&& p, const LazyBytes& s) {
  const std::int64_t a = detail::spanBytes(p, s);
  if (a <= 0) return {LazyBytes(), s};
  return ::Data::ByteString::Lazy::splitAt(a, s);
}
template <class P>
[[nodiscard]] std::pair<LazyBytes, LazyBytes> break_(P&& p, const LazyBytes& s) {
  return UTF8::span([&p](Char c) { return !p(c); }, s);
}

template <class F, class R>
[[nodiscard]] R foldl(F&& f, R z, const LazyBytes& s) {
  detail::Walker w{s};
  while (w.ready()) {
    const auto st = w.step();
    z = f(std::move(z), st.c);
    w.off += st.n;
  }
  return z;
}
// Right fold, evaluated from the right in constant stack (so it reads the
// whole input); toString is the on-demand right fold with list construction.
template <class F, class R>
[[nodiscard]] R foldr(F&& f, R z, const LazyBytes& s) {
  const std::vector<Char> cs = foldl([](std::vector<Char> v, Char c) { return v.push_back(c), std::move(v); },
                                     std::vector<Char>(), s);
  for (std::size_t i = cs.size(); i-- > 0;) z = f(cs[i], std::move(z));
  return z;
}

}  // namespace Data::ByteString::Lazy::UTF8

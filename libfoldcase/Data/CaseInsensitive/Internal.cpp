/*
 * Folds case for byte strings, strict and lazy text, and character strings. Two loops do the work:
 * one maps Latin-1 bytes, the other decodes UTF-8 and looks up the characters beyond ASCII. The
 * lazy forms run these loops chunk by chunk, and the character forms convert to text, fold and
 * convert back. Each strict fold fills a fresh buffer, which is then wrapped as shared, read-only
 * bytes.
 */
#include <Data/CaseInsensitive/Internal.hpp>

#include <algorithm>
#include <cstring>
#include <memory>

#include <Data/Text/CaseFold.hpp>

namespace Data::CaseInsensitive::Internal {

namespace {
using Bytes = ::Data::ByteString::ByteString;

std::shared_ptr<std::uint8_t[]> newBuffer(std::size_t n) {
  return std::shared_ptr<std::uint8_t[]>(new std::uint8_t[n == 0 ? 1 : n]);
}

Bytes share(std::shared_ptr<std::uint8_t[]> buf, std::size_t n) {
  // Taken before the move below, which leaves buf empty.
  const std::uint8_t* p = buf.get();
  return Bytes::fromShared(std::shared_ptr<const std::uint8_t[]>(std::move(buf)), p, n);
}

// Writes one to four bytes and returns the position after them; the caller must have that room.
// U+03C3 becomes 0xCF 0x83.
inline std::uint8_t* putUtf8(std::uint8_t* w, std::uint32_t c) noexcept {
  if (c < 0x80) {
    *w++ = static_cast<std::uint8_t>(c);
  } else if (c < 0x800) {
    *w++ = static_cast<std::uint8_t>(0xC0 | (c >> 6));
    *w++ = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *w++ = static_cast<std::uint8_t>(0xE0 | (c >> 12));
    *w++ = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
    *w++ = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
  } else {
    *w++ = static_cast<std::uint8_t>(0xF0 | (c >> 18));
    *w++ = static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F));
    *w++ = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
    *w++ = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
  }
  return w;
}
}  // namespace

Bytes foldCaseBS(const Bytes& s) {
  const std::size_t n = s.size();
  if (n == 0) return Bytes();
  auto buf = newBuffer(n);
  const std::uint8_t* in = s.data();
  std::uint8_t* out = buf.get();
  for (std::size_t i = 0; i < n; ++i) out[i] = toLower8(in[i]);
  return share(std::move(buf), n);
}

::Data::Text::Text foldText(const ::Data::Text::Text& t) {
  const std::size_t l = t.size();
  if (l == 0) return ::Data::Text::Text();
  const std::uint8_t* src = t.data();
  // One character folds to at most three code points of four bytes: with 12
  // bytes kept free past the limit a step never writes beyond the buffer.
  std::size_t limit = l;
  auto buf = newBuffer(limit + 12);
  std::size_t r = 0, w = 0;
  while (r < l) {
    if (w + 12 > limit) {
      // Growing by at least 12 guarantees that the next pass has room for a step, so the loop
      // advances.
      const std::size_t grown = limit + std::max<std::size_t>(12, l - r);
      auto bigger = newBuffer(grown + 12);
      std::memcpy(bigger.get(), buf.get(), w);
      buf = std::move(bigger);
      limit = grown;
      continue;
    }
    std::uint8_t* out = buf.get();
    // As many steps as surely fit before the limit, without a check each.
    const std::size_t steps = std::min((limit - w) / 12, l - r);
    // A step reads at least one byte, so at most steps characters are handled before r reaches
    // stop.
    const std::size_t stop = r + steps;
    while (r < stop && r < l) {
      const std::uint8_t b = src[r];
      if (b < 0x80) {
        out[w++] = (b >= 0x41 && b <= 0x5A) ? static_cast<std::uint8_t>(b + 0x20) : b;
        ++r;
        continue;
      }
      std::uint32_t c;
      std::size_t n;
      if ((b & 0xE0) == 0xC0) {
        // Relies on well-formed UTF-8, since continuation bytes are read unchecked: 0xC3 0x9F
        // gives (3 << 6) + 0x1F = 0xDF.
        c = (static_cast<std::uint32_t>(b - 0xC0) << 6) + (src[r + 1] - 0x80u);
        n = 2;
      } else if ((b & 0xF0) == 0xE0) {
        c = (static_cast<std::uint32_t>(b - 0xE0) << 12) + ((src[r + 1] - 0x80u) << 6) + (src[r + 2] - 0x80u);
        n = 3;
      } else {
        c = (static_cast<std::uint32_t>(b - 0xF0) << 18) + ((src[r + 1] - 0x80u) << 12) +
            ((src[r + 2] - 0x80u) << 6) + (src[r + 3] - 0x80u);
        n = 4;
      }
      // Up to three code points of 21 bits each, the first lowest; 0 means the character folds to
      // itself.
      std::uint64_t f = ::Data::Text::caseFoldPacked(c);
      if (f == 0) {
        std::memcpy(out + w, src + r, n);
        w += n;
      } else {
        std::uint8_t* p = out + w;
        while (f != 0) {
          p = putUtf8(p, static_cast<std::uint32_t>(f & 0x1FFFFF));
          f >>= 21;
        }
        w = static_cast<std::size_t>(p - out);
      }
      r += n;
    }
  }
  // The length is w, the bytes written, not the larger capacity.
  return ::Data::Text::Text::trusted(share(std::move(buf), w));
}

::Data::Text::Lazy::Text foldLazyText(const ::Data::Text::Lazy::Text& t) {
  // Folding looks at one character without its neighbours, so chunks can be folded apart.
  return ::Data::Text::Lazy::mapChunks([](const ::Data::Text::Text& c) { return foldText(c); }, t);
}

::Data::ByteString::Lazy::ByteString foldLazyBytes(const ::Data::ByteString::Lazy::ByteString& s) {
  auto walk = [at = s]() mutable -> std::optional<Bytes> {
    const auto* c = at.front();
    if (!c) return std::nullopt;
    // c is reached through at, so the chunk is folded before at moves on.
    Bytes out = foldCaseBS(c->bytes);
    at = c->rest;
    return out;
  };
  return ::Data::ByteString::Lazy::ByteString::generate(std::move(walk));
}

Kern::String foldString(Kern::StringView s) {
  // Text packing turns a surrogate into U+FFFD, as the lazy form does.
  return Kern::String(::Data::Text::unpack(foldText(::Data::Text::pack(s))));
}

Kern::LazyList<Kern::Char> foldCharList(const Kern::LazyList<Kern::Char>& s) {
  return ::Data::Text::Lazy::toCharList(foldLazyText(::Data::Text::Lazy::fromCharList(s)));
}

}  // namespace Data::CaseInsensitive::Internal

#include <Data/Binary/Put.hpp>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <Data/ByteString/Short.hpp>

namespace Data::Binary {

namespace B = ::Data::ByteString::Builder;

namespace detail {

namespace {

#if defined(__SSE2__)
// Whether the four characters of v are all below U+0080.
inline bool oneByteEach(__m128i v) noexcept {
  return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(v, 7), _mm_setzero_si128())) == 0xFFFF;
}
#endif

// The UTF-8 of the k characters at s, at p; returns the position after it.
std::uint8_t* storeRunUtf8(std::uint8_t* p, const char32_t* s, std::size_t k) noexcept {
  const char32_t* const end = s + k;
#if defined(__SSE2__)
  // Runs of one-byte characters narrowed eight, then four at a time.
  while (end - s >= 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4));
    if (oneByteEach(_mm_or_si128(a, b))) {
      const __m128i w = _mm_packs_epi32(a, b);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(w, w));
      p += 8;
      s += 8;
    } else {
      for (const char32_t* const stop = s + 8; s != stop; ++s) p = storeUtf8(p, *s);
    }
  }
  if (end - s >= 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    if (oneByteEach(a)) {
      const __m128i w = _mm_packs_epi32(a, a);
      const int four = _mm_cvtsi128_si32(_mm_packus_epi16(w, w));
      std::memcpy(p, &four, 4);
      p += 4;
      s += 4;
    }
  }
#endif
  while (s != end) p = storeUtf8(p, *s++);
  return p;
}

}  // namespace

void writeStringUtf8(BuildState& b, std::u32string_view s) {
  const char32_t* x = s.data();
  const char32_t* const end = x + s.size();
  while (x != end) {
    // Each of the k characters finds at least its four bytes free.
    std::uint8_t* const p = b.ensure(4);
    const std::size_t k = std::min<std::size_t>(b.free() / 4, static_cast<std::size_t>(end - x));
    b.setPos(storeRunUtf8(p, x, k));
    x += k;
  }
}

}  // namespace detail

LazyBytes runPut(const Put& m) { return B::toLazyByteString(m.builder); }

Put mconcat(std::span<const Put> ps) {
  std::vector<Builder> bs;
  bs.reserve(ps.size());
  for (const Put& p : ps) bs.push_back(p.builder);
  return putBuilder(B::mconcat(bs));
}

Put flush() { return putBuilder(B::flush()); }

Put putStringUtf8(Kern::String s) {
  return putStep([s = std::move(s)](BuildState& b) { detail::writeStringUtf8(b, s); });
}
Put putByteString(const Strict& s) { return putBuilder(B::byteString(s)); }
Put putLazyByteString(const LazyBytes& s) { return putBuilder(B::lazyByteString(s)); }
Put putShortByteString(const ::Data::ByteString::Short::ShortByteString& s) {
  return putBuilder(B::shortByteString(s));
}

}  // namespace Data::Binary

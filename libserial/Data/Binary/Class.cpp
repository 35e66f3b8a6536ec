/*
 * Converts integers, naturals, floating-point numbers, strings and byte lists to and from their
 * binary layouts. Writers append to a BuildState. Readers work on a Cursor over one chunk and
 * return true once the value is stored; false means either a failure or a suspension, in which
 * case a frame or continuation keeps what was read until more input comes. Big numbers share one
 * magnitude form, bytes with the least significant first, and a floating-point number is written
 * as an integer significand followed by an exponent.
 */
#include <Data/Binary/Class.hpp>

#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Data::Binary {

namespace N = Kern::Num;

namespace detail {

std::string negativeCount(std::int64_t n) { return "negative count " + std::to_string(n); }

std::string couldNotMap(unsigned byte, const char* type) {
  return "Could not map value " + std::to_string(byte) + " to " + type;
}

std::string arrayCountMismatch(std::int64_t n, std::size_t size) {
  return "list of " + std::to_string(n) + " elements for a std::array of " + std::to_string(size);
}

namespace {

// The code points of s when it is well-formed UTF-8 (the sequences that
// Kern::fromUtf8 keeps), else nothing.
std::optional<std::size_t> wellFormedLength(std::string_view s) noexcept {
  const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
  const auto* const e = p + s.size();
  std::size_t n = 0;
  while (p < e) {
    // Runs of one-byte characters are counted in one go; the rest of the loop judges a single
    // sequence.
    const std::size_t k = oneByteRun(p, static_cast<std::size_t>(e - p));
    p += k;
    n += k;
    if (p == e) break;
    const unsigned c = *p;
    int len = 1;
    unsigned lo = 0x80, hi = 0xBF;
    // 0x80 to 0xBF cannot start a sequence, 0xC0 and 0xC1 could only start overlong ones, and from
    // 0xF5 up the result would pass 0x10FFFF.
    if (c >= 0xF5 || (c >= 0x80 && c < 0xC2)) return std::nullopt;
    if (c >= 0xF0) {
      len = 4;
      // The range of the second byte depends on the first: after F0 or E0 a low one would be
      // overlong, after ED a high one would be a surrogate, and after F4 a high one would pass
      // 0x10FFFF.
      lo = c == 0xF0 ? 0x90 : 0x80;
      hi = c == 0xF4 ? 0x8F : 0xBF;
    } else if (c >= 0xE0) {
      len = 3;
      lo = c == 0xE0 ? 0xA0 : 0x80;
      hi = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0x80) {
      len = 2;
    }
    // A sequence cut off by the end of the string makes the whole string ill-formed.
    if (e - p < len) return std::nullopt;
    if (len > 1 && (p[1] < lo || p[1] > hi)) return std::nullopt;
    for (int i = 2; i < len; ++i)
      if ((p[i] & 0xC0) != 0x80) return std::nullopt;
    p += len;
    ++n;
  }
  return n;
}

}  // namespace

void writeUtf8String(BuildState& b, std::string_view s) {
  // The layout needs the number of characters before the bytes, hence the counting pass. The two
  // bytes C3 A9 are one character, so the count written is 1, followed by both bytes. An
  // ill-formed string is decoded first, and its count is that of the decoded characters.
  if (const std::optional<std::size_t> n = wellFormedLength(s)) {
    // Well-formed: these very bytes are the characters' UTF-8.
    writeBE(b, static_cast<std::int64_t>(*n));
    b.copyBytes(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    return;
  }
  const Kern::String t = Kern::fromUtf8(s);
  Binary<Kern::String>::write(b, t);
}

void AppendUtf8::operator()(std::string& s, char32_t ch) const {
  Kern::appendToUtf8(Kern::StringView(&ch, 1), s);
}

namespace {

// The code point of a sequence of len bytes (the first one w).
char32_t combine(const std::uint8_t* b, int len) noexcept {
  // The exclusive ors remove the marker bits of each byte. For E2 82 AC that leaves 2, 2 and 0x2C,
  // which combine to 0x20AC.
  const std::uint32_t w = b[0];
  switch (len) {
    case 1:
      return w;
    case 2:
      return ((w ^ 0xC0) << 6) | (b[1] ^ 0x80u);
    case 3:
      return ((((w ^ 0xE0) << 6) | (b[1] ^ 0x80u)) << 6) | (b[2] ^ 0x80u);
    default:
      return ((((((w ^ 0xF0) << 6) | (b[1] ^ 0x80u)) << 6) | (b[2] ^ 0x80u)) << 6) | (b[3] ^ 0x80u);
  }
}

constexpr const char* notCodePoint = "Not a valid Unicode code point!";

// Decided from the first byte alone, and defined for every byte: anything from 0x80 to 0xDF counts
// as the start of two bytes, anything from 0xF0 up as the start of four.
int sequenceLength(std::uint8_t w) noexcept { return w < 0x80 ? 1 : w < 0xE0 ? 2 : w < 0xF0 ? 3 : 4; }

bool finishChar(Cursor& c, const std::uint8_t* b, int len, char32_t& out) {
  const char32_t cp = combine(b, len);
  // Four bytes can go past the limit: F4 90 80 80 combines to 0x110000.
  if (cp > 0x10FFFF) return c.fail(notCodePoint);
  out = cp;
  return true;
}

// A sequence whose bytes are read one at a time across chunks: each byte is
// consumed as it arrives, so the end of input fails where the missing byte
// was to be read.
struct CharFrame final : Frame<char32_t> {
  CharFrame(std::array<std::uint8_t, 4> bs, int h, int l) : b(bs), have(h), len(l) {}
  bool resume(Cursor& c, char32_t& out, bool) const override { return step(c, b, have, len, out); }
  // Works on its own copy of the bytes, since resume is const and must leave the frame as it was.
  // Each suspension makes a new frame with the longer prefix. Completeness is tested before the
  // end of input, so a character that ends exactly there still succeeds.
  static bool step(Cursor& c, std::array<std::uint8_t, 4> b, int have, int len, char32_t& out) {
    while (have < len && c.avail() > 0) b[have++] = *c.p++;
    if (have == len) return finishChar(c, b.data(), len, out);
    if (c.eof) return c.fail(notEnoughBytes);
    return c.suspend<char32_t>(makeFrame<char32_t, CharFrame>(b, have, len));
  }
  std::array<std::uint8_t, 4> b;
  int have, len;
};

// The k one-byte characters at p as characters at d.
void widenRun(char32_t* d, const std::uint8_t* p, std::size_t k) noexcept {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  // Interleaving with zeros twice widens eight bytes to 16 and then 32 bits each.
  auto eight = [zero](char32_t* to, const std::uint8_t* from) {
    const __m128i w = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from)), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi16(w, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4), _mm_unpackhi_epi16(w, zero));
  };
  auto four = [zero](char32_t* to, const std::uint8_t* from) {
    std::int32_t four;
    std::memcpy(&four, from, 4);
    const __m128i w = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi16(w, zero));
  };
  std::size_t j = 0;
  for (; j + 8 <= k; j += 8) eight(d + j, p + j);
  if (j == k) return;
  // The rest as a last group that overlaps the one before (the same values
  // written twice).
  if (k >= 8) {
    // For k = 11 the loop writes 0 to 7 and this group writes 3 to 10. With k = 6 the two groups
    // of four cover 0 to 3 and 2 to 5. No load or store goes beyond k elements.
    eight(d + k - 8, p + k - 8);
  } else if (k >= 4) {
    four(d, p);
    four(d + k - 4, p + k - 4);
  } else {
    for (; j < k; ++j) d[j] = p[j];
  }
#else
  for (std::size_t j = 0; j < k; ++j) d[j] = p[j];
#endif
}

}  // namespace

bool readCharsInChunk(Cursor& c, std::int64_t n, Kern::String& out, std::int64_t& read) {
  // A character takes a byte at least, so the chunk vouches for this room.
  const std::size_t m = std::min<std::size_t>(static_cast<std::size_t>(n), c.avail());
  // Reserved first: resizing an empty string straight away takes a slower way.
  out.reserve(m);
  // The size is provisional: characters of several bytes make fewer than m, and the string is cut
  // to i at the end.
  out.resize(m);
  char32_t* const d = out.data();
  const std::uint8_t* p = c.p;
  const std::uint8_t* const e = c.e;
  std::size_t i = oneByteRun(p, m);
  widenRun(d, p, i);
  p += i;
  // i counts characters and p moves by bytes. With n = 5 and a chunk of 61 C3 A9, m is 3, the loop
  // stops at the chunk's end with i = 2, and the caller learns from read that three characters are
  // still to come.
  while (i < m && p != e) {
    const std::uint8_t b0 = *p;
    if (b0 < 0x80) {
      d[i++] = b0;
      ++p;
      continue;
    }
    const int len = sequenceLength(b0);
    if (e - p < len) break;  // the rest waits for the next chunk
    const char32_t cp = combine(p, len);
    p += len;
    if (cp > 0x10FFFF) {
      // The cursor moves past the bad sequence before failing, so the failure's position lies
      // after it.
      c.p = p;
      return c.fail(notCodePoint);
    }
    d[i++] = cp;
  }
  c.p = p;
  out.resize(i);
  read = static_cast<std::int64_t>(i);
  return true;
}

// The same walk with UTF-8 as the result. n and read still count characters, so read can be
// smaller than the length of out.
bool readCharsInChunk(Cursor& c, std::int64_t n, std::string& out, std::int64_t& read) {
  const std::size_t m = std::min<std::size_t>(static_cast<std::size_t>(n), c.avail());
  const std::uint8_t* p = c.p;
  const std::uint8_t* const e = c.e;
  std::size_t i = oneByteRun(p, m);
  // One-byte characters are their own UTF-8.
  out.assign(reinterpret_cast<const char*>(p), i);
  p += i;
  while (i < m && p != e) {
    const std::uint8_t b0 = *p;
    if (b0 < 0x80) {
      out.push_back(static_cast<char>(b0));
      ++p;
      ++i;
      continue;
    }
    const int len = sequenceLength(b0);
    if (e - p < len) break;
    const char32_t cp = combine(p, len);
    p += len;
    if (cp > 0x10FFFF) {
      c.p = p;
      return c.fail(notCodePoint);
    }
    AppendUtf8{}(out, cp);
    ++i;
  }
  c.p = p;
  read = static_cast<std::int64_t>(i);
  return true;
}

bool readCharSlow(Cursor& c, char32_t& out) {
  if (c.avail() == 0) {
    if (c.eof) return c.fail(notEnoughBytes);
    // With no byte at hand the length of the sequence is unknown, so this frame holds nothing and
    // merely starts the read again. If another empty chunk comes, it suspends with itself instead
    // of making a new frame.
    struct First final : Frame<char32_t> {
      bool resume(Cursor& c2, char32_t& o, bool) const override {
        if (c2.avail() == 0) {
          if (c2.eof) return c2.fail(notEnoughBytes);
          return c2.suspend<char32_t>(self<char32_t>(this));
        }
        return readCharSlow(c2, o);
      }
    };
    return c.suspend<char32_t>(makeFrame<char32_t, First>());
  }
  const int len = sequenceLength(*c.p);
  if (c.avail() >= static_cast<std::size_t>(len)) {
    const std::uint8_t* b = c.p;
    c.p += len;
    return finishChar(c, b, len, out);
  }
  // Starts from zero bytes because step takes them from the cursor itself, including the first one
  // examined above.
  return CharFrame::step(c, {}, 0, len, out);
}

// ---- byte lists ----

namespace {
struct ByteListFrame final : Frame<std::vector<std::uint8_t>> {
  ByteListFrame(std::vector<std::uint8_t> a, std::int64_t m) : acc(std::move(a)), missing(m) {}
  bool resume(Cursor& c, std::vector<std::uint8_t>& out, bool owned) const override {
    // The kept bytes may be taken out of the frame only when this call owns it and nobody else
    // refers to it; another resume of the same frame would still need them.
    std::vector<std::uint8_t> a = takeKept(acc, owned && refCount() == 1);
    return step(c, missing, std::move(a), out);
  }
  // Consumes what the chunk holds of the bytes still missing.
  static bool step(Cursor& c, std::int64_t missing, std::vector<std::uint8_t>&& acc, std::vector<std::uint8_t>& out) {
    if (missing < 0) {
      // A negative count never runs down: every byte there is read, and the
      // end of the input is the failure. Nothing read can be kept, so
      // nothing is.
      c.p += c.avail();
      if (c.eof) return c.fail(notEnoughBytes);
      return c.suspend<std::vector<std::uint8_t>>(makeFrame<std::vector<std::uint8_t>, ByteListFrame>(std::move(acc), missing));
    }
    const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(missing), c.avail());
    acc.insert(acc.end(), c.p, c.p + k);
    c.p += k;
    missing -= static_cast<std::int64_t>(k);
    // Tested before the end of input, so a list that ends exactly there succeeds, and a count of 0
    // succeeds without any input.
    if (missing == 0) {
      out = std::move(acc);
      return true;
    }
    if (c.eof) return c.fail(notEnoughBytes);
    return c.suspend<std::vector<std::uint8_t>>(
        makeFrame<std::vector<std::uint8_t>, ByteListFrame>(std::move(acc), missing));
  }
  std::vector<std::uint8_t> acc;
  std::int64_t missing;
};
}  // namespace

bool getByteListStep(Cursor& c, std::int64_t n, std::vector<std::uint8_t>& out) {
  std::vector<std::uint8_t> acc;
  // The count comes from the input, so the room reserved is limited to the bytes present: a count
  // of a billion with 20 bytes in the chunk reserves 20.
  if (n > 0) acc.reserve(std::min<std::size_t>(static_cast<std::size_t>(n), c.avail()));
  return ByteListFrame::step(c, n, std::move(acc), out);
}

namespace {

void pushWordBytes(std::vector<std::uint8_t>& out, std::uint64_t w) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
}
// Drops the high-order zeros, so that 256 becomes 00 01 and zero becomes an empty list.
void trimZeros(std::vector<std::uint8_t>& v) {
  while (!v.empty() && v.back() == 0) v.pop_back();
}
std::vector<std::uint8_t> limbBytes(const N::BigNat& m) {
  std::vector<std::uint8_t> out;
  out.reserve(m.size() * 8);
  for (std::size_t i = 0; i < m.size(); ++i) pushWordBytes(out, m[i]);
  trimZeros(out);
  return out;
}
std::vector<std::uint8_t> wordBytes(std::uint64_t w) {
  std::vector<std::uint8_t> out;
  pushWordBytes(out, w);
  trimZeros(out);
  return out;
}
// Most significant word first, as the multiprecision builders take them.
std::vector<std::uint64_t> wordsOf(std::span<const std::uint8_t> bytes) {
  // Rounded up to whole words. Byte 0 is the least significant and goes to the bottom of the last
  // word; with nine bytes, byte 8 becomes the low byte of ws[0].
  std::vector<std::uint64_t> ws((bytes.size() + 7) / 8, 0);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    ws[ws.size() - 1 - i / 8] |= std::uint64_t(bytes[i]) << (8 * (i % 8));
  return ws;
}

// The long head (tag, sign, count) and the magnitude bytes.
void writeLongInteger(BuildState& b, bool negative, const std::vector<std::uint8_t>& mag) {
  // One byte of tag, one of sign and eight of count. All ten are filled and advanced over before
  // copyBytes appends to the same state.
  std::uint8_t* p = b.ensure(10);
  p[0] = 1;
  p[1] = negative ? 0xFF : 0x01;
  storeBE(p + 2, static_cast<std::uint64_t>(mag.size()));
  b.advance(10);
  b.copyBytes(mag.data(), mag.size());
}

void writeIntegerWord(BuildState& b, std::int64_t v) {
  // Values of 32 bits take five bytes. 2147483648 is one too large, so it takes the long form with
  // a count of 4 and the magnitude 00 00 00 80.
  if (v >= INT32_MIN && v <= INT32_MAX) {
    std::uint8_t* p = b.ensure(5);
    p[0] = 0;
    storeBE(p + 1, static_cast<std::uint32_t>(static_cast<std::int32_t>(v)));
    b.advance(5);
  } else {
    writeLongInteger(b, v < 0, wordBytes(N::detail::absWord(v)));
  }
}

// m * 2^e, rounded once for a significand of up to 64 bits.
double encodeDouble(const N::Integer& m, std::int64_t e) {
  // The exponent may be any 64-bit number, while ldexp takes an int. Far beyond the clamp's limits
  // the result is zero or infinity anyway.
  const int ee = static_cast<int>(std::clamp<std::int64_t>(e, -200000, 200000));
  if (m.isIS()) return std::ldexp(static_cast<double>(m.smallValue()), ee);
  const N::BigNat& mag = m.magnitude();
  const std::size_t n = mag.size();
  const std::uint64_t hi = mag[n - 1];
  const int shift = std::countl_zero(hi);
  // Gathers the highest 64 bits, the leading one at the top. The case of shift 0 is separate
  // because a shift by 64 is undefined, and because a lone limb, which must then have its top bit
  // set, has no mag[n - 2].
  std::uint64_t top = shift ? (hi << shift) | (mag[n - 2] >> (64 - shift)) : hi;
  bool sticky = shift ? (mag[n - 2] << shift) != 0 : false;
  for (std::size_t i = 0; i + 2 < n && !sticky; ++i) sticky = mag[i] != 0;
  // Records that lower bits were dropped. Without it, 2^63 + 2^10 plus a dropped bit would look
  // like an exact tie between two doubles and round to even, not up.
  if (sticky) top |= 1;
  // Makes up for the bits below top. For 2^64, n is 2 and shift is 63, so scale is 1 and top is
  // 2^63.
  const std::int64_t scale = static_cast<std::int64_t>(n) * 64 - shift - 64;
  const double d = std::ldexp(static_cast<double>(top), static_cast<int>(std::clamp<std::int64_t>(e + scale, -200000, 200000)));
  (void)ee;
  return m.isIN() ? -d : d;
}

}  // namespace
}  // namespace detail

std::vector<std::uint8_t> magnitudeBytes(const N::Integer& x) {
  if (x.isIS()) return detail::wordBytes(N::detail::absWord(x.smallValue()));
  return detail::limbBytes(x.magnitude());
}

std::vector<std::uint8_t> magnitudeBytes(const N::Natural& x) {
  if (x.kind() == N::Natural::Kind::NS) return detail::wordBytes(x.word());
  return detail::limbBytes(x.bigNat());
}

N::Integer roll(std::span<const std::uint8_t> bytes) {
  const std::vector<std::uint64_t> ws = detail::wordsOf(bytes);
  return N::integerFromWordList(false, ws);
}

N::Natural rollNatural(std::span<const std::uint8_t> bytes) {
  const std::vector<std::uint64_t> ws = detail::wordsOf(bytes);
  return N::naturalFromWordList(ws);
}

Get<std::vector<std::uint8_t>> getByteList(std::int64_t n) {
  return Get<std::vector<std::uint8_t>>::fromStep(
      [n](Cursor& c, std::vector<std::uint8_t>& out) { return detail::getByteListStep(c, n, out); });
}

// ---- Integer ----

void Binary<N::Integer>::write(BuildState& b, const N::Integer& x) {
  if (x.isIS())
    detail::writeIntegerWord(b, x.smallValue());
  else
    detail::writeLongInteger(b, x.isIN(), detail::limbBytes(x.magnitude()));
}

namespace {
bool integerLong(Cursor& c, std::uint8_t sign, N::Integer& out) {
  return detail::readThen<std::int64_t>(c, out, [sign](Cursor& c2, std::int64_t&& n, N::Integer& o, bool) {
    // Shared by both paths: called directly when the chunk holds all the bytes, and handed to
    // afterStop when it does not.
    auto fin = [sign](Cursor&, std::vector<std::uint8_t>&& bs, N::Integer& o2, bool) {
      N::Integer m = roll(bs);
      // A sign byte of 1 means positive; any other value negates.
      o2 = sign == 1 ? std::move(m) : N::integerNegate(m);
      return true;
    };
    std::vector<std::uint8_t> bs;
    if (!detail::getByteListStep(c2, n, bs)) return detail::afterStop<std::vector<std::uint8_t>, N::Integer>(c2, fin);
    return fin(c2, std::move(bs), o, false);
  });
}
}  // namespace

bool Binary<N::Integer>::read(Cursor& c, N::Integer& out) {
  return detail::readTag(c, out, [](Cursor& c2, std::uint8_t tag, N::Integer& o) {
    // Tag 0 marks the 32-bit form; every other tag is read as the long form with its sign and
    // count.
    if (tag == 0) {
      std::int32_t v;
      if (detail::readBE(c2, v)) {
        o = N::Integer::IS(v);
        return true;
      }
      return detail::afterStop<std::int32_t, N::Integer>(c2, [](Cursor&, std::int32_t&& x, N::Integer& o2, bool) {
        o2 = N::Integer::IS(x);
        return true;
      });
    }
    return detail::readTag(c2, o, [](Cursor& c3, std::uint8_t sign, N::Integer& o3) { return integerLong(c3, sign, o3); });
  });
}

// ---- Natural ----

void Binary<N::Natural>::write(BuildState& b, const N::Natural& x) {
  // A value of one word takes nine bytes however small it is: 5 is a zero tag, seven zero bytes
  // and 05. The larger form has a count but no sign byte.
  if (x.kind() == N::Natural::Kind::NS) {
    std::uint8_t* p = b.ensure(9);
    p[0] = 0;
    detail::storeBE(p + 1, x.word());
    b.advance(9);
    return;
  }
  const std::vector<std::uint8_t> mag = detail::limbBytes(x.bigNat());
  std::uint8_t* p = b.ensure(9);
  p[0] = 1;
  detail::storeBE(p + 1, static_cast<std::uint64_t>(mag.size()));
  b.advance(9);
  b.copyBytes(mag.data(), mag.size());
}

bool Binary<N::Natural>::read(Cursor& c, N::Natural& out) {
  return detail::readTag(c, out, [](Cursor& c2, std::uint8_t tag, N::Natural& o) {
    if (tag == 0)
      return detail::readThen<std::uint64_t>(c2, o, [](Cursor&, std::uint64_t&& w, N::Natural& o2, bool) {
        o2 = N::Natural(w);
        return true;
      });
    return detail::readThen<std::int64_t>(c2, o, [](Cursor& c3, std::int64_t&& n, N::Natural& o2, bool) {
      auto fin = [](Cursor&, std::vector<std::uint8_t>&& bs, N::Natural& o4, bool) {
        o4 = rollNatural(bs);
        return true;
      };
      std::vector<std::uint8_t> bs;
      if (!detail::getByteListStep(c3, n, bs))
        return detail::afterStop<std::vector<std::uint8_t>, N::Natural>(c3, fin);
      return fin(c3, std::move(bs), o2, false);
    });
  });
}

// ---- floating point ----

namespace {

// The significand and exponent: x = m * 2^e with the full precision of the
// type in m for finite values (zero is (0, 0)); infinities and NaNs by their
// bit fields (they read back as infinities).
template <class F>
std::pair<std::int64_t, std::int64_t> decompose(F x) {
  constexpr int digits = std::numeric_limits<F>::digits;  // 24 or 53
  if (std::isfinite(x)) {
    // Negative zero takes this path as well, so its sign is not kept.
    if (x == 0) return {0, 0};
    int k;
    // f has a magnitude from 0.5 up to 1, so scaling by 2^digits gives an exact integer. For the
    // double 1.0, f is 0.5 and k is 1, which gives 2^52 and -52.
    const F f = std::frexp(x, &k);
    return {static_cast<std::int64_t>(std::ldexp(f, digits)), static_cast<std::int64_t>(k) - digits};
  }
  using W = std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>;
  const W bits = std::bit_cast<W>(x);
  const W mantissa = bits & ((W(1) << (digits - 1)) - 1);
  // Sets the bit above the mantissa field. For an infinite double that gives 2^52 * 2^972 =
  // 2^1024, which overflows to infinity on reading.
  const std::int64_t m = static_cast<std::int64_t>(mantissa | (W(1) << (digits - 1)));
  const std::int64_t e = sizeof(F) == 4 ? 255 - 150 : 2047 - 1075;
  return {std::signbit(x) ? -m : m, e};
}

template <class F>
void writeFloating(BuildState& b, F x) {
  const auto [m, e] = decompose(x);
  // The float 1.0 has the significand 2^23, which fits the five-byte form, so 13 bytes are written
  // in all. The double 1.0 needs the long form.
  detail::writeIntegerWord(b, m);
  detail::writeBE(b, e);
}

template <class F>
bool readFloating(Cursor& c, F& out) {
  auto exponent = [](Cursor& c2, N::Integer&& m, F& o, bool) {
    // m is captured by copy because the exponent may arrive only with a later chunk, after this
    // call has returned.
    return detail::readThen<std::int64_t>(c2, o, [m](Cursor&, std::int64_t&& e, F& o2, bool) {
      o2 = static_cast<F>(detail::encodeDouble(m, e));
      return true;
    });
  };
  return detail::readThen<N::Integer>(c, out, exponent);
}

}  // namespace

void Binary<double>::write(BuildState& b, double x) { writeFloating(b, x); }
bool Binary<double>::read(Cursor& c, double& out) { return readFloating(c, out); }
void Binary<float>::write(BuildState& b, float x) { writeFloating(b, x); }
bool Binary<float>::read(Cursor& c, float& out) { return readFloating(c, out); }

// ---- lazy byte strings ----

bool Binary<LazyBytes>::read(Cursor& c, LazyBytes& out) {
  return detail::readThen<std::int64_t>(
      c, out, [](Cursor& c2, std::int64_t&& n, LazyBytes& o, bool) { return detail::lazyBytesStep(c2, n, o); });
}

}  // namespace Data::Binary

/*
 * Validates, slices, decodes and joins UTF-8 text. Bytes from outside go through validUtf8Prefix,
 * whose result is the offset of the first bad sequence; its callers either raise with that offset
 * or return nothing. Decoding then relies on the bytes being well-formed and tests nothing again.
 * Packing, slicing and appending skip the scan, because encoder output, cuts at character
 * boundaries and joined well-formed texts are well-formed already.
 */
#include <Data/Text.hpp>

#include <cstring>
#include <ostream>
#include <vector>

#include <Kern/Exception.hpp>

namespace Data::Text {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

inline bool isCont(std::uint8_t b) noexcept { return (b & 0xC0) == 0x80; }

[[noreturn]] void raiseInvalid(std::size_t at) {
  throw Kern::ErrorCall("Data.Text: invalid UTF-8 at byte " + std::to_string(at));
}

}  // namespace

std::size_t validUtf8Prefix(std::string_view bytes) noexcept {
  const auto* const s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    while (n - i >= 8) {
      std::uint64_t w;
      std::memcpy(&w, s + i, 8);
      // A set top bit means a non-ASCII byte among these eight, so the byte-wise code below takes
      // over; the wide test resumes after the next character.
      if (w & kHighBits) break;
      i += 8;
    }
    if (i == n) break;
    const std::uint8_t c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    const std::size_t left = n - i;
    // Rejects a stray continuation byte (0x80 to 0xBF) and the leads 0xC0 and 0xC1, which could
    // only begin overlong forms.
    if (c < 0xC2) return i;
    if (c < 0xE0) {
      if (left < 2 || !isCont(s[i + 1])) return i;
      i += 2;
    } else if (c < 0xF0) {
      // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F would
      // encode a surrogate, as ED A0 80 does U+D800.
      const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
      if (left < 3 || s[i + 1] < lo || s[i + 1] > hi || !isCont(s[i + 2])) return i;
      i += 3;
    } else if (c < 0xF5) {
      // These limits keep four-byte forms within U+10000 to U+10FFFF.
      const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
      if (left < 4 || s[i + 1] < lo || s[i + 1] > hi || !isCont(s[i + 2]) || !isCont(s[i + 3])) return i;
      i += 4;
    } else {
      return i;
    }
  }
  return n;
}

Text::Text(std::string_view utf8) {
  const std::size_t ok = validUtf8Prefix(utf8);
  if (ok != utf8.size()) raiseInvalid(ok);
  b_ = ::Data::ByteString::ByteString(utf8);
}

std::optional<Text> Text::fromByteString(const ::Data::ByteString::ByteString& bytes) {
  const std::string_view v(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!isValidUtf8(v)) return std::nullopt;
  return trusted(bytes);
}

std::optional<Text> Text::fromUtf8(std::string_view bytes) {
  if (!isValidUtf8(bytes)) return std::nullopt;
  return trusted(::Data::ByteString::ByteString(bytes));
}

Text Text::slice(std::size_t off, std::size_t n) const {
  if (off >= size() || n == 0) return Text();
  // Compared by subtraction because off + n could overflow; the test above guarantees off <
  // size().
  if (n > size() - off) n = size() - off;
  if (!isBoundary(off) || !isBoundary(off + n))
    throw Kern::ErrorCall("Data.Text.slice: not at a character boundary");
  return trusted(b_.slice(off, n));
}

std::pair<Kern::Char, std::size_t> Text::charAt(std::size_t i) const noexcept {
  const std::uint8_t* p = data() + i;
  const std::size_t k = utf8LengthOfLead(p[0]);
  switch (k) {
    case 1:
      return {p[0], 1};
    case 2:
      return {Kern::Char((p[0] & 0x1F) << 6 | (p[1] & 0x3F)), 2};
    case 3:
      // E2 82 AC gives 0x2000 | 0x80 | 0x2C, which is U+20AC.
      return {Kern::Char((p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F)), 3};
    default:
      return {Kern::Char((p[0] & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F)), 4};
  }
}

std::size_t Text::length() const noexcept {
  std::size_t n = 0;
  // Every character has exactly one byte that isn't a continuation, so counting those needs no
  // decoding, but it does read the whole text.
  for (std::uint8_t b : *this) n += !isCont(b);
  return n;
}

Text pack(Kern::StringView s) {
  std::string bytes;
  Kern::appendToUtf8(s, bytes);
  return Text::trusted(::Data::ByteString::ByteString(bytes));
}

Kern::String unpack(const Text& t) { return Kern::fromUtf8(t.view()); }

Text singleton(Kern::Char c) { return pack(Kern::StringView(&c, 1)); }

Text append(const Text& a, const Text& b) {
  // With one side empty, the other is returned as it is, without joining any bytes.
  if (a.empty()) return b;
  if (b.empty()) return a;
  return Text::trusted(::Data::ByteString::append(a.byteString(), b.byteString()));
}

Text decodeUtf8(const ::Data::ByteString::ByteString& bytes) {
  const std::string_view v(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::size_t ok = validUtf8Prefix(v);
  if (ok != v.size()) raiseInvalid(ok);
  return Text::trusted(bytes);
}

std::ostream& operator<<(std::ostream& os, const Text& t) { return os.write(t.view().data(), std::streamsize(t.size())); }

}  // namespace Data::Text

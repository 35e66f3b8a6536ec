// UTF-8 decoding and encoding against a plain reference written from the
// Unicode tables of well-formed byte sequences: each maximal subpart of an
// ill-formed sequence becomes one U+FFFD; surrogates and values past
// U+10FFFF are encoded as U+FFFD.
#include <cstdint>
#include <string>
#include <string_view>

#include "RoundTrip.hpp"

namespace {

using Kern::String;
constexpr char32_t kReplacement = 0xFFFD;

// The decoding, and whether the bytes were well formed.
std::pair<String, bool> refDecode(std::string_view s) {
  String out;
  bool wellFormed = true;
  const auto byte = [&](std::size_t i) { return std::uint8_t(s[i]); };
  for (std::size_t i = 0; i < s.size();) {
    const std::uint8_t b = byte(i);
    if (b < 0x80) {
      out += char32_t(b);
      ++i;
      continue;
    }
    // The length of the sequence and the range of its second byte.
    std::size_t len = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) len = 2;
    else if (b == 0xE0) len = 3, lo = 0xA0;
    else if (b == 0xED) len = 3, hi = 0x9F;
    else if (b >= 0xE1 && b <= 0xEF) len = 3;
    else if (b == 0xF0) len = 4, lo = 0x90;
    else if (b >= 0xF1 && b <= 0xF3) len = 4;
    else if (b == 0xF4) len = 4, hi = 0x8F;
    std::size_t j = 1;
    char32_t cp = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    if (len > 0 && i + 1 < s.size() && byte(i + 1) >= lo && byte(i + 1) <= hi) {
      cp = cp << 6 | (byte(i + 1) & 0x3F);
      for (j = 2; j < len && i + j < s.size() && byte(i + j) >= 0x80 && byte(i + j) <= 0xBF; ++j)
        cp = cp << 6 | (byte(i + j) & 0x3F);
    }
    if (j == len) {
      out += cp;
    } else {
      out += kReplacement;
      wellFormed = false;
    }
    i += j;
  }
  return {out, wellFormed};
}

char32_t scalar(char32_t c) { return (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ? kReplacement : c; }

std::string refEncode(const String& text) {
  std::string out;
  for (char32_t c : text) {
    c = scalar(c);
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | c >> 6);
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | c >> 12);
      out += char(0x80 | (c >> 6 & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | c >> 18);
      out += char(0x80 | (c >> 12 & 0x3F));
      out += char(0x80 | (c >> 6 & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Encoding any code points (as they come) agrees with the reference and
// decodes back to them, the unencodable ones as U+FFFD.
void checkEncode(const String& text, std::string_view input) {
  const std::string bytes = Kern::toUtf8(text);
  fuzz::check(bytes == refEncode(text), "toUtf8 differs from the reference", input);
  std::string appended = "prefix";
  Kern::appendToUtf8(text, appended);
  fuzz::check(appended == "prefix" + bytes, "appendToUtf8 differs from toUtf8", input);
  String scalars = text;
  for (char32_t& c : scalars) c = scalar(c);
  fuzz::check(Kern::fromUtf8(bytes) == scalars, "encoded text does not decode back", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::asText(data, size);

  const auto [want, wellFormed] = refDecode(bytes);
  const String got = Kern::fromUtf8(bytes);
  fuzz::check(got == want, "fromUtf8 differs from the reference", bytes);
  String appended = U"prefix";
  Kern::appendFromUtf8(bytes, appended);
  fuzz::check(appended == U"prefix" + want, "appendFromUtf8 differs from fromUtf8", bytes);
  if (wellFormed) fuzz::check(Kern::toUtf8(got) == bytes, "well-formed UTF-8 does not encode back", bytes);
  checkEncode(got, bytes);

  // The same bytes as code points, four little-endian bytes each, mostly
  // folded to the range just past U+10FFFF so that surrogates and the first
  // unencodable values come up often.
  String points;
  for (std::size_t i = 0; i + 4 <= size; i += 4) {
    const std::uint32_t v = data[i] | data[i + 1] << 8 | data[i + 2] << 16 | std::uint32_t(data[i + 3]) << 24;
    points += char32_t(data[i + 3] & 0x80 ? v : v % 0x110800);
  }
  checkEncode(points, bytes);
  return 0;
}

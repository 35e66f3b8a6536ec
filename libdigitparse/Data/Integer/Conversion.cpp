/*
 * Turns digit strings into an Integer without validating them. The byte and text forms send pure
 * ASCII digits to the library parser; otherwise short input is folded digit by digit, and long
 * input is cut into limbs that algorithm merges until few remain. The character-list form has only
 * the last two routes. Limbs run most significant first, and the base handed to algorithm must
 * match how they were cut: 100 for pairs, 10 for single characters.
 */
#include <Data/Integer/Conversion.hpp>

#include <algorithm>
#include <optional>

namespace Data::Integer::Conversion {

namespace {

// Serves twice: the input length from which limbs are used, and the limb count at which pairwise
// merging stops.
constexpr std::size_t kThreshold = 40;

[[nodiscard]] Integer digit(std::uint8_t b) noexcept { return Integer::IS(std::int64_t(b) - 48); }

[[nodiscard]] bool allDigits(std::string_view s) noexcept {
  for (char c : s)
    if (unsigned(c) - unsigned('0') > 9) return false;
  return true;
}

// The value of a run of ASCII digits; the limb library's parser, whose
// sign and validation never come into play here.
[[nodiscard]] Integer fromDigits(std::string_view s) {
  if (s.empty()) return Integer();
  std::optional<Integer> v = Kern::Num::integerFromString(s);
  return v ? std::move(*v) : Integer();
}

// One UTF-8 step at i, never past n: the code point and the bytes it took.
struct Step {
  std::uint32_t code;
  std::size_t width;
};
[[nodiscard]] Step decodeAt(const unsigned char* p, std::size_t i, std::size_t n) noexcept {
  const unsigned lead = p[i];
  std::size_t w;
  std::uint32_t c;
  if (lead < 0x80) return {lead, 1};
  if ((lead & 0xE0) == 0xC0) {
    w = 2;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    w = 3;
    c = lead & 0x0F;
  } else {
    w = 4;
    c = lead & 0x07;
  }
  // Clamping keeps p[i + k] inside the buffer; with i < n the width stays at least 1, so callers'
  // loops advance.
  w = std::min(w, n - i);
  for (std::size_t k = 1; k < w; ++k) c = (c << 6) | (p[i + k] & 0x3F);
  return {c, w};
}

// Pairs of bytes from s into limbs, the first byte alone when the length is odd.
[[nodiscard]] Integer bytesLong(const unsigned char* p, std::size_t n) {
  const std::size_t slots = (n + 1) / 2;
  std::vector<Integer> limbs(slots);
  std::size_t r = 0, w = 0;
  // The odd byte must come first so that every later limb is a full pair in base 100: 41 bytes
  // give 1 + 20 limbs.
  if (n % 2 == 1) {
    limbs[0] = digit(p[0]);
    r = 1;
    w = 1;
  }
  for (; r < n; r += 2, ++w) {  // n - r is even here
    const std::int64_t v = 10 * (std::int64_t(p[r]) - 48) + (std::int64_t(p[r + 1]) - 48);
    limbs[w] = Integer::IS(v);
  }
  return algorithm(limbs, std::int64_t(slots), Integer::IS(100));
}

}  // namespace

Integer algorithm(std::vector<Integer>& limbs, std::int64_t count, Integer base) {
  if (count > std::int64_t(limbs.size())) count = std::int64_t(limbs.size());
  while (count > std::int64_t(kThreshold)) {
    // An odd count leaves limb 0 alone and pairs the rest: 45 limbs become 1 + 22 = 23, matching
    // (count + 1) / 2.
    std::int64_t r = count % 2, w = r;
    for (; r < count; r += 2, ++w) {
      Integer a = std::move(limbs[std::size_t(r)]);
      Integer b = std::move(limbs[std::size_t(r + 1)]);
      // Clear before writing: w can equal r, and clearing afterwards would wipe the merged limb.
      limbs[std::size_t(r)] = Integer();
      limbs[std::size_t(r + 1)] = Integer();
      limbs[std::size_t(w)] = a * base + b;
    }
    count = (count + 1) / 2;
    base = base * base;
  }
  Integer acc;
  for (std::int64_t i = 0; i < count; ++i) acc = acc * base + limbs[std::size_t(i)];
  return acc;
}

Integer bytesToInteger(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  if (allDigits(s)) return fromDigits(s);
  if (n < kThreshold) {
    Integer acc;
    for (std::size_t i = 0; i < n; ++i) acc = acc * Integer::IS(10) + digit(p[i]);
    return acc;
  }
  return bytesLong(p, n);
}

Integer byteStringToInteger(const ::Data::ByteString::ByteString& bytes) {
  return bytesToInteger(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Integer textToInteger(std::string_view utf8) {
  // All ASCII digits: one character per byte, so the bytes' value.
  if (allDigits(utf8)) return fromDigits(utf8);
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  if (n < kThreshold) {
    Integer acc;
    for (std::size_t i = 0; i < n;) {
      const Step st = decodeAt(p, i, n);
      acc = acc * Integer::IS(10) + Integer::IS(std::int64_t(st.code) - 48);
      i += st.width;
    }
    return acc;
  }
  // The byte count bounds the character count; only the first count limbs are passed on, since
  // unused ones would scale the result by 10 each.
  std::vector<Integer> limbs(n);
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++count) {
    const Step st = decodeAt(p, i, n);
    limbs[count] = Integer::IS(std::int64_t(st.code) - 48);
    i += st.width;
  }
  return algorithm(limbs, std::int64_t(count), Integer::IS(10));
}

Integer stringToIntegerWithLen(const Kern::String& s, std::int64_t len) {
  // Negative lengths land here too, so the conversion to size_t below sees at least 40.
  if (len < std::int64_t(kThreshold)) {
    Integer acc;
    for (Kern::Char c : s) acc = acc * Integer::IS(10) + fromChar(c);
    return acc;
  }
  const std::size_t slots = std::size_t((len + 1) / 2);
  std::vector<Integer> limbs(slots);
  std::size_t r = 0, w = 0;
  if (len % 2 == 1) {
    if (s.empty()) return algorithm(limbs, std::int64_t(slots), Integer::IS(100));
    limbs[0] = fromChar(s[0]);
    r = 1;
    w = 1;
  }
  for (; w < slots && r + 1 < s.size(); r += 2, ++w)
    limbs[w] = Integer::IS(10 * (std::int64_t(s[r]) - 48) + (std::int64_t(s[r + 1]) - 48));
  // Passing slots, not w, keeps unreached zero limbs as factors of 100: 50 characters with len 60
  // fill 25 of 30 slots, multiplying by 100^5.
  return algorithm(limbs, std::int64_t(slots), Integer::IS(100));
}

Integer stringToInteger(const Kern::String& s) { return stringToIntegerWithLen(s, std::int64_t(s.size())); }

}  // namespace Data::Integer::Conversion

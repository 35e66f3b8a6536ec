// Percent-encoding: arbitrary bytes as a byte string, as text (decoded with
// replacement) and as characters through every operation; decoding the
// encoding gives the text back, the one-pass byte-string encoders equal
// escaping the characters, and nothing fails.
#include <Network/URI/Encode.hpp>

#include <cstdint>

#include "RoundTrip.hpp"

namespace E = Network::URI::Encode;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view what(reinterpret_cast<const char*>(data), size);
  const E::ByteString b(std::span<const std::uint8_t>(data, size));
  const E::Text t = Data::Text::pack(Kern::fromUtf8(what));
  (void)E::decodeByteString(b);
  (void)E::decodeBSToText(b);
  (void)E::decodeText(t);
  // The URI library's decoder takes U+FFFE and U+FFFF for malformed (one
  // U+FFFD each); every other text comes back.
  const Kern::String tc = Data::Text::unpack(t);
  if (tc.find(char32_t(0xFFFE)) == Kern::String::npos && tc.find(char32_t(0xFFFF)) == Kern::String::npos) {
    fuzz::check(E::decodeText(E::encodeText(t)) == t, "text does not round-trip", what);
    fuzz::check(E::decodeByteString(E::encodeByteString(t.byteString())) == t.byteString(),
                "UTF-8 bytes do not round-trip", what);
  }
  const Kern::String chars(std::u32string(b.begin(), b.end()));
  const Kern::String escaped = E::encodeWith(E::isAllowed, chars);
  std::vector<std::uint8_t> low;
  for (char32_t c : escaped) low.push_back(std::uint8_t(c));
  fuzz::check(E::encodeByteStringWith(E::isAllowed, b) == E::ByteString(low), "byte encoder differs from escaping", what);
  fuzz::check(E::decode(escaped) == chars, "characters do not round-trip", what);
  const E::ByteString enc = E::encodeByteString(b);
  for (std::uint8_t x : enc) fuzz::check(x < 0x80, "the encoding is not ASCII", what);
  return 0;
}

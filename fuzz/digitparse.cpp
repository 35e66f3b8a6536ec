// The digit-string conversions on arbitrary input. Every form gives the
// value of the digit-by-digit fold (each character worth its code minus 48)
// whatever the length: the bytes (view and byte string), the characters,
// the UTF-8 text when the input is valid UTF-8, and the characters with the
// caller's length when that length is the string's or shorter (the first
// `len` characters; below 40 the whole string). `algorithm` over limbs and
// a base from the input gives the fold of the limbs it is asked to read.
#include <fuzzer/FuzzedDataProvider.h>

#include <Data/Integer/Conversion.hpp>
#include <Kern/Num/Integer.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "RoundTrip.hpp"

namespace {

namespace C = Data::Integer::Conversion;
using Kern::Num::Integer;

// Nine digits at a time in a machine word (nine characters of at most
// U+10FFFF stay below 2^47), so that long inputs stay quick to check.
template <class It>
Integer fold(It b, It e) {
  Integer acc;
  while (b != e) {
    std::int64_t group = 0, scale = 1;
    for (int k = 0; k < 9 && b != e; ++k, ++b) {
      group = group * 10 + (std::int64_t(*b) - 48);
      scale *= 10;
    }
    acc = acc * Integer::IS(scale) + Integer::IS(group);
  }
  return acc;
}

bool validUtf8(std::string_view s) {
  const Kern::String t = Kern::fromUtf8(s);
  return Kern::toUtf8(t) == s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view all = fuzz::asText(data + 1, size - 1);
  if (data[0] & 1) {
    // Limbs of a base: "algorithm" reads the first count limbs.
    FuzzedDataProvider in(data + 1, size - 1);
    const Integer base = Integer::IS(in.ConsumeIntegralInRange<std::int64_t>(-1000, 1000000));
    const std::int64_t count = in.ConsumeIntegralInRange<std::int64_t>(-2, 200);
    std::vector<Integer> limbs;
    while (in.remaining_bytes() > 0 && limbs.size() < 160) limbs.push_back(Integer::IS(in.ConsumeIntegral<std::int32_t>()));
    std::vector<Integer> kept = limbs;
    Integer want;
    const std::int64_t n = std::min<std::int64_t>(count, std::int64_t(limbs.size()));
    for (std::int64_t i = 0; i < n; ++i) want = want * base + kept[std::size_t(i)];
    fuzz::check(C::algorithm(limbs, count, base) == want, "algorithm differs from the fold of its limbs", all);
    return 0;
  }
  const Integer bytes = fold(reinterpret_cast<const std::uint8_t*>(all.data()),
                             reinterpret_cast<const std::uint8_t*>(all.data()) + all.size());
  fuzz::check(C::bytesToInteger(all) == bytes, "bytesToInteger differs from the fold", all);
  const Data::ByteString::ByteString bs(std::span<const std::uint8_t>(data + 1, size - 1));
  fuzz::check(C::byteStringToInteger(bs) == bytes, "byteStringToInteger differs from the fold", all);
  // Any bytes at all are taken without a read outside them.
  (void)C::textToInteger(all);
  const Kern::String s = Kern::fromUtf8(all);
  const Integer chars = fold(s.begin(), s.end());
  fuzz::check(C::stringToInteger(s) == chars, "stringToInteger differs from the fold", all);
  if (validUtf8(all)) fuzz::check(C::textToInteger(all) == chars, "textToInteger differs from the fold", all);
  const std::int64_t n = std::int64_t(s.size());
  for (std::int64_t len : {n, n - 1, n / 2, std::int64_t(40), std::int64_t(41), std::int64_t(-1), std::int64_t(0)}) {
    if (len > n) continue;
    const Integer want = len < 40 ? chars : fold(s.begin(), s.begin() + len);
    fuzz::check(C::stringToIntegerWithLen(s, len) == want, "stringToIntegerWithLen differs from the fold", all);
  }
  // A length beyond the string reads nothing past it.
  (void)C::stringToIntegerWithLen(s, n + 1);
  (void)C::stringToIntegerWithLen(s, n + 40);
  return 0;
}

// UTF-8 over byte containers: arbitrary bytes, in a chunking the input
// chooses, through every operation. The strict, lazy and generic forms agree
// with one another and with a reference step written from the table; the
// list codec round-trips what the container codec reads; nothing reads
// outside the input (the sanitizers watch every chunk's own buffer).
#include <Codec/Binary/UTF8/Generic.hpp>
#include <Codec/Binary/UTF8/String.hpp>
#include <Data/ByteString/Lazy/UTF8.hpp>
#include <Data/ByteString/UTF8.hpp>
#include <Data/String/UTF8.hpp>

#include <cstdint>
#include <vector>

#include "RoundTrip.hpp"

namespace {

namespace G = Codec::Binary::UTF8::Generic;
namespace S = Codec::Binary::UTF8::String;
namespace BU = Data::ByteString::UTF8;
namespace LU = Data::ByteString::Lazy::UTF8;
using Strict = Data::ByteString::ByteString;
using LazyBytes = Data::ByteString::Lazy::ByteString;

// Each chunk in a buffer of its own, so that a read past a chunk's end is
// caught: the first byte of the input tells the chunk sizes (1 to 8).
LazyBytes chunksOf(const std::uint8_t* p, std::size_t n, unsigned seed) {
  std::vector<Strict> cs;
  for (std::size_t at = 0; at < n;) {
    const std::size_t k = std::min<std::size_t>(n - at, 1 + (seed & 7));
    seed = seed * 1103515245u + 12345u;
    cs.push_back(Strict(std::span<const std::uint8_t>(p + at, k)));
    at += k;
  }
  return LazyBytes(std::move(cs));
}

std::u32string reference(const std::uint8_t* p, std::size_t n) {
  std::u32string out;
  for (std::size_t i = 0; i < n;) {
    const auto st = Codec::Binary::UTF8::detail::stepAt(p + i, n - i);
    out.push_back(st.c);
    i += st.n;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned seed = data[0];
  ++data, --size;
  const Strict s(std::span<const std::uint8_t>(data, size));
  const LazyBytes l = chunksOf(data, size, seed);
  const std::u32string ref = reference(data, size);
  const std::string_view what(reinterpret_cast<const char*>(data), size);

  fuzz::check(std::u32string(BU::toString(s)) == ref, "strict toString differs from the step", what);
  const auto lazyChars = Kern::toVector(LU::toString(l));
  fuzz::check(std::u32string(lazyChars.begin(), lazyChars.end()) == ref, "lazy toString differs", what);
  const auto genChars = Kern::toVector(G::toString(s));
  fuzz::check(std::u32string(genChars.begin(), genChars.end()) == ref, "generic toString differs", what);
  const auto n = std::int64_t(ref.size());
  fuzz::check(BU::length(s) == n && LU::length(l) == n && G::length(l) == n, "lengths differ", what);
  for (std::size_t c : ref) {
    fuzz::check(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF) && c != 0xFFFE && c != 0xFFFF, "a non-scalar came out",
                what);
  }
  // Cuts at every count agree, and put the input back together.
  const std::int64_t k = std::int64_t(seed % (ref.size() + 2));
  const auto [a, b] = BU::splitAt(k, s);
  const auto [la, lb] = LU::splitAt(k, l);
  fuzz::check(LazyBytes({a, b}) == l && LazyBytes{a} == la && LazyBytes{b} == lb, "strict and lazy cuts differ", what);
  fuzz::check(G::splitAt(k, l) == std::pair(la, lb) && G::splitAt(k, s) == std::pair(a, b), "generic cuts differ",
              what);
  fuzz::check(LU::take(k, l) == la && LU::drop(k, l) == lb, "take or drop differs from splitAt", what);
  const auto ascii = [](char32_t c) { return c < 0x80; };
  const auto sp = BU::span(ascii, s);
  fuzz::check(LU::span(ascii, l) == std::pair(LazyBytes{sp.first}, LazyBytes{sp.second}), "spans differ", what);
  fuzz::check(G::span(ascii, l) == LU::span(ascii, l), "generic span differs", what);
  // Lines: strict, lazy and generic agree.
  const auto sl = Kern::toVector(BU::linesPrime(s));
  const auto ll = Kern::toVector(LU::linesPrime(l));
  fuzz::check(sl.size() == ll.size() && Kern::toVector(G::linesPrime(l)) == ll, "line counts differ", what);
  for (std::size_t i = 0; i < sl.size(); ++i) fuzz::check(LazyBytes{sl[i]} == ll[i], "lines differ", what);
  fuzz::check(Kern::toVector(BU::lines(s)).size() == Kern::toVector(LU::lines(l)).size(), "lines differ", what);
  // The list codec: what the container reads, encoded, decodes back the same.
  const std::vector<std::uint8_t> enc = S::encode(Kern::StringArg(std::u32string_view(ref)));
  fuzz::check(std::u32string(S::decode(std::span<const std::uint8_t>(enc))) == ref, "decode of encode differs", what);
  fuzz::check(LU::fromString(Kern::StringArg(std::u32string_view(ref))) == LazyBytes{Strict(enc)},
              "lazy fromString differs from encode", what);
  fuzz::check(S::isUTF8Encoded(Kern::StringArg(std::u32string_view(S::encodeString(ref)))), "encodeString is ill-formed",
              what);
  (void)S::decode(std::span<const std::uint8_t>(data, size));
  return 0;
}

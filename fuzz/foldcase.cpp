// Case folding: arbitrary bytes decoded (with replacement) into text, folded
// as strict text, as lazy text cut at random character boundaries and as a
// character string; the forms agree, folding twice changes nothing, and the
// byte form keeps the length.
#include <Data/CaseInsensitive.hpp>

#include <cstdint>

#include "RoundTrip.hpp"

namespace CI = Data::CaseInsensitive;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view what(reinterpret_cast<const char*>(data), size);
  const Kern::String chars = Kern::fromUtf8(what);
  const Data::Text::Text t = Data::Text::pack(chars);
  const Data::Text::Text f = CI::foldCase(t);
  fuzz::check(Data::Text::isValidUtf8(f.view()), "folded text is not UTF-8", what);
  fuzz::check(CI::foldCase(f) == f, "folding is not idempotent", what);
  fuzz::check(CI::foldCase(chars) == Data::Text::unpack(f), "string and text folding differ", what);
  // Chunks cut where the input's bytes say.
  std::vector<Data::Text::Text> parts;
  std::size_t at = 0, i = 0;
  while (at < t.size()) {
    std::size_t n = 1 + (size ? data[i++ % size] % 7 : 0);
    std::size_t end = std::min(t.size(), at + n);
    while (!t.isBoundary(end)) ++end;
    parts.push_back(t.slice(at, end - at));
    at = end;
  }
  fuzz::check(CI::foldCase(Data::Text::Lazy::Text(parts)).toStrict() == f, "lazy and strict folding differ", what);
  const Data::ByteString::ByteString b(std::span<const std::uint8_t>(data, size));
  fuzz::check(CI::foldCase(b).size() == size, "byte folding changed the length", what);
  fuzz::check(CI::mk(t) == CI::mk(f), "a value and its fold differ as CI", what);
  return 0;
}

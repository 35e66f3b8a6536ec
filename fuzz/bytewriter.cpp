// Builders: the input is a program of builder pieces (words, byte strings
// copied or inserted, UTF-8 and HTML-escaped characters, flushes) and of
// buffer sizes; every runner and every size gives the same bytes, and the
// chunked framing of the program decodes back to them.
#include <Family/bytewriter.hpp>

#include <cstdint>

#include "RoundTrip.hpp"

namespace B = Flare::ByteString::Builder;
using Bytes = Data::ByteString::ByteString;

namespace {
std::string flat(const Data::ByteString::Lazy::ByteString& l) {
  std::string out;
  for (const auto& c : l.chunks()) out.append(reinterpret_cast<const char*>(c.data()), c.size());
  return out;
}
// The body of a chunked message, or nothing when the framing is broken.
std::optional<std::string> dechunk(const std::string& in) {
  std::string out;
  std::size_t i = 0;
  for (;;) {
    std::size_t n = 0, digits = 0;
    while (i < in.size() && std::isxdigit(static_cast<unsigned char>(in[i]))) {
      const char c = in[i++];
      n = n * 16 + static_cast<std::size_t>(c <= '9' ? c - '0' : c - 'A' + 10);
      ++digits;
    }
    if (digits == 0 || in.compare(i, 2, "\r\n") != 0) return std::nullopt;
    i += 2;
    if (n == 0) return in.compare(i, std::string::npos, "\r\n") == 0 ? std::optional(out) : std::nullopt;
    if (i + n + 2 > in.size() || in.compare(i + n, 2, "\r\n") != 0) return std::nullopt;
    out.append(in, i, n);
    i += n + 2;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view what(reinterpret_cast<const char*>(data), size);
  if (size < 3) return 0;
  const std::int64_t first = data[0], next = data[1], io = 23 + data[2];
  B::Builder b;
  for (std::size_t i = 3; i + 1 < size; i += 2) {
    const std::uint8_t op = data[i], arg = data[i + 1];
    switch (op % 7) {
      case 0: b = b + B::Word::fromWord32be(arg * 0x01010101u); break;
      case 1: b = b + B::ByteString::fromByteStringWith(arg % 64, Bytes(std::string(arg, 'c'))); break;
      case 2: b = b + B::ByteString::insertByteString(Bytes(std::string(arg % 50, 'i'))); break;
      case 3: b = b + B::Char::Utf8::fromChar(Kern::Char(arg) * 97); break;
      case 4: b = b + B::Html::Word::fromHtmlEscapedByteString(Bytes(std::string(arg % 20, char(arg)))); break;
      case 5: b = b + Data::ByteString::Builder::Internal::flush(); break;
      default: b = b + B::Int::fromInt16sle({std::int16_t(arg), std::int16_t(-arg)}); break;
    }
  }
  const Bytes whole = B::toByteString(b);
  const std::string want(reinterpret_cast<const char*>(whole.data()), whole.size());
  fuzz::check(flat(B::toLazyByteStringWith(next, 0, first, b)) == want, "buffer sizes change the bytes", what);
  std::string handed;
  B::toByteStringIOWith(io, [&](const Bytes& s) { handed.append(reinterpret_cast<const char*>(s.data()), s.size()); }, b);
  fuzz::check(handed == want, "the IO runner changes the bytes", what);
  const auto framed = flat(B::toLazyByteStringWith(
      next, 0, first, B::HTTP::chunkedTransferEncoding(b) + B::HTTP::chunkedTransferTerminator()));
  fuzz::check(dechunk(framed) == std::optional(want), "the chunked body does not decode to the bytes", what);
  return 0;
}

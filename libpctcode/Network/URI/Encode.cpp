#include <Network/URI/Encode.hpp>

#include <array>
#include <memory>

#include <Codec/Binary/UTF8/detail/Step.hpp>

namespace Network::URI::Encode {

namespace {

namespace U = ::Codec::Binary::UTF8::detail;

// Characters stored as their low 8 bits.
ByteString lowBytes(std::u32string_view cs) {
  if (cs.empty()) return ByteString();
  std::shared_ptr<std::uint8_t[]> buf(new std::uint8_t[cs.size()]);
  for (std::size_t i = 0; i < cs.size(); ++i) buf[i] = std::uint8_t(cs[i]);
  const std::uint8_t* p = buf.get();
  return ByteString::fromShared(std::move(buf), p, cs.size());
}

// Appends c as its low 8 bits when the test leaves it, else as the escapes
// of its UTF-8 bytes.
inline void put(std::uint8_t*& o, Char c, bool leave) {
  if (leave) {
    *o++ = std::uint8_t(c);
    return;
  }
  std::uint8_t b[4];
  const std::size_t n = U::encodeTo(c, b);
  for (std::size_t i = 0; i < n; ++i) {
    o[0] = '%';
    o[1] = std::uint8_t(::Network::URI::detail::hexUpper[b[i] >> 4]);
    o[2] = std::uint8_t(::Network::URI::detail::hexUpper[b[i] & 0xF]);
    o += 3;
  }
}

ByteString finish(std::shared_ptr<std::uint8_t[]> buf, const std::uint8_t* end) {
  const std::uint8_t* p = buf.get();
  const auto n = static_cast<std::size_t>(end - p);
  if (n == 0) return ByteString();
  return ByteString::fromShared(std::move(buf), p, n);
}

// isAllowed as a table.
constexpr auto kUnreserved = [] {
  std::array<bool, 128> t{};
  for (Char c = 0; c < 128; ++c) t[c] = isAllowed(c);
  return t;
}();

}  // namespace

Kern::String encode(Kern::StringArg s) { return ::Network::URI::escapeURIString(isAllowed, Kern::StringView(s)); }
Kern::String decode(Kern::StringArg s) { return ::Network::URI::unEscapeString(Kern::StringView(s)); }

Text encodeText(const Text& s) { return detail::encodeTextWith(&detail::allowed, nullptr, s); }
ByteString encodeTextToBS(const Text& s) { return detail::encodeTextToBSWith(&detail::allowed, nullptr, s); }
Text decodeText(const Text& s) {
  return ::Data::Text::pack(::Network::URI::unEscapeString(Kern::StringView(::Data::Text::unpack(s))));
}

ByteString encodeByteString(const ByteString& s) { return detail::encodeByteStringAs(&detail::allowed, nullptr, s, true); }
// Unescaping never yields a surrogate, so the UTF-8 written is well formed.
Text decodeBSToText(const ByteString& s) { return Text::trusted(decodeByteString(s)); }
ByteString decodeByteString(const ByteString& s) {
  std::string out = ::Network::URI::detail::unEscapeBytesToUtf8(
      std::string_view(reinterpret_cast<const char*>(s.data()), s.size()));
  if (out.empty()) return ByteString();
  auto buf = std::make_shared<std::string>(std::move(out));
  const auto* p = reinterpret_cast<const std::uint8_t*>(buf->data());
  const std::size_t n = buf->size();
  return ByteString::fromShared(std::shared_ptr<const std::uint8_t[]>(buf, p), p, n);
}

namespace detail {

Text encodeTextWith(Test t, const void* p, const Text& s) {
  const Kern::String cs = ::Data::Text::unpack(s);
  return ::Data::Text::pack(::Network::URI::escapeURIString([&](Char c) { return t(c, p); }, Kern::StringView(cs)));
}

ByteString encodeTextToBSWith(Test t, const void* p, const Text& s) {
  const Kern::String cs = ::Data::Text::unpack(s);
  return lowBytes(::Network::URI::escapeURIString([&](Char c) { return t(c, p); }, Kern::StringView(cs)));
}

// One pass over the bytes: each character (a UTF-8 step, or one byte) is
// written out at once, which gives what escaping the decoded string and
// storing its characters' low bytes gives.
ByteString encodeByteStringAs(Test t, const void* p, const ByteString& s, bool utf8) {
  const std::uint8_t* b = s.data();
  const std::size_t n = s.size();
  // A character of k input bytes gives at most 3 * 4 output bytes for k = 1
  // (an invalid byte as the escapes of U+FFFD, or a byte read as a character
  // giving two escapes), less for longer sequences.
  std::shared_ptr<std::uint8_t[]> buf(new std::uint8_t[9 * n + 1]);
  std::uint8_t* o = buf.get();
  for (std::size_t i = 0; i < n;) {
    Char c;
    if (!utf8 || b[i] < 0x80) {
      c = b[i++];
    } else {
      const auto st = U::stepAt(b + i, n - i);
      c = st.c;
      i += st.n;
    }
    put(o, c, t == &allowed ? (c < 0x80 && kUnreserved[c]) : t(c, p));
  }
  return finish(std::move(buf), o);
}

}  // namespace detail

}  // namespace Network::URI::Encode

// The platform string OsString (POSIX bytes on this platform): its
// conversions, each the POSIX operation with the value wrapped in or taken
// out of OsString (the Windows codec arguments are accepted and never looked
// at), its characters, and the literal `_osstr`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <System/OsString/Internal/Types.hpp>
#include <System/OsString/Posix.hpp>

namespace System::OsString {

using Internal::Types::OsChar;
using Internal::Types::OsString;
using OsPath::Encoding::Internal::EncodingException;

[[nodiscard]] Kern::Either<EncodingException, OsString> encodeWith(const Kern::TextCodec::TextEncoding& posix,
                                                                   const Kern::TextCodec::TextEncoding& windows,
                                                                   Kern::StringView s);
[[nodiscard]] Kern::Either<EncodingException, Kern::String> decodeWith(const Kern::TextCodec::TextEncoding& posix,
                                                                      const Kern::TextCodec::TextEncoding& windows,
                                                                      const OsString& s);
template <class M>
[[nodiscard]] auto encodeUtf(Kern::StringView s) {
  const auto& utf8 = Kern::TextCodec::utf8();
  return detail::liftEither<M>(encodeWith(utf8, utf8, s));
}
template <class M>
[[nodiscard]] auto decodeUtf(const OsString& s) {
  return Posix::decodeUtf<M>(s.getOsString());
}
[[nodiscard]] OsString encodeFS(Kern::StringView s);
[[nodiscard]] Kern::String decodeFS(const OsString& s);
template <class M>
[[nodiscard]] auto fromBytes(const ::Data::ByteString::ByteString& b) {
  return detail::liftEither<M>(Kern::Either<EncodingException, OsString>::right(
      OsString(Internal::Types::PosixString(::Data::ByteString::Short::ShortByteString(b.bytes())))));
}
[[nodiscard]] OsString pack(const std::vector<OsChar>& cs);
[[nodiscard]] std::vector<OsChar> unpack(const OsString& s);
[[nodiscard]] constexpr Kern::Char toChar(OsChar c) noexcept { return c.value.value; }
[[nodiscard]] constexpr OsChar unsafeFromChar(Kern::Char c) noexcept { return OsChar(Posix::unsafeFromChar(c)); }

[[nodiscard]] inline std::optional<std::string> osstrMessage(Kern::StringView text) {
  return Posix::pstrMessage(text);
}

// The bytes as they are, both ways.
[[nodiscard]] inline std::string toStdString(const OsString& s) { return Posix::toStdString(s.getOsString()); }
[[nodiscard]] inline OsString fromStdString(std::string_view bytes) { return OsString(Posix::fromStdString(bytes)); }

inline namespace Literals {
template <Literal::FixedString S>
[[nodiscard]] OsString operator""_osstr() {
  return OsString(Posix::operator""_pstr<S>());
}
}  // namespace Literals

}  // namespace System::OsString

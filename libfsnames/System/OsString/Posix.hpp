// Operations on POSIX strings: conversions from and to characters (strict
// UTF-8, a given encoding, the file-system encoding), construction from
// bytes, packing and unpacking, single characters, and the literal `_pstr`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Data/ByteString.hpp>
#include <Kern/TextCodec.hpp>
#include <System/OsPath/Encoding/Internal.hpp>
#include <System/OsString/Internal/Types.hpp>
#include <System/OsString/Literal.hpp>
#include <System/OsString/detail/Lift.hpp>

namespace System::OsString::Posix {

using Internal::Types::PosixChar;
using Internal::Types::PosixString;
using OsPath::Encoding::Internal::EncodingException;

[[nodiscard]] Kern::Either<EncodingException, PosixString> encodeWith(const Kern::TextCodec::TextEncoding& e,
                                                                      Kern::StringView s);
[[nodiscard]] Kern::Either<EncodingException, Kern::String> decodeWith(const Kern::TextCodec::TextEncoding& e,
                                                                      const PosixString& s);
// Strict UTF-8; the failure raised with throwM of the context M.
template <class M>
[[nodiscard]] auto encodeUtf(Kern::StringView s) {
  return detail::liftEither<M>(encodeWith(Kern::TextCodec::utf8(), s));
}
template <class M>
[[nodiscard]] auto decodeUtf(const PosixString& s) {
  return detail::liftEither<M>(decodeWith(Kern::TextCodec::utf8(), s));
}
// The file-system encoding, read now; what it raises passes.
[[nodiscard]] PosixString encodeFS(Kern::StringView s);
[[nodiscard]] Kern::String decodeFS(const PosixString& s);
// A copy of any bytes; never fails.
template <class M>
[[nodiscard]] auto fromBytes(const ::Data::ByteString::ByteString& b) {
  return detail::liftEither<M>(Kern::Either<EncodingException, PosixString>::right(
      PosixString(::Data::ByteString::Short::ShortByteString(b.bytes()))));
}
[[nodiscard]] PosixString pack(const std::vector<PosixChar>& cs);
[[nodiscard]] std::vector<PosixChar> unpack(const PosixString& s);
[[nodiscard]] constexpr PosixChar unsafeFromChar(Kern::Char c) noexcept {
  return PosixChar(static_cast<std::uint8_t>(c & 0xFF));
}
[[nodiscard]] constexpr Kern::Char toChar(PosixChar c) noexcept { return c.value; }

// What `_pstr` refuses a text with: "Cannot decode input: ..." or nothing.
[[nodiscard]] std::optional<std::string> pstrMessage(Kern::StringView text);

// The bytes as they are, both ways: nothing is decoded or checked.
[[nodiscard]] std::string toStdString(const PosixString& s);
[[nodiscard]] PosixString fromStdString(std::string_view bytes);

inline namespace Literals {
// Any text that encodes; no validity check.
template <Literal::FixedString S>
[[nodiscard]] PosixString operator""_pstr() {
  static constexpr auto bytes = Literal::posixBytes<S, false>();
  return PosixString(::Data::ByteString::Short::ShortByteString(std::string_view(bytes.data(), bytes.size())));
}
}  // namespace Literals

}  // namespace System::OsString::Posix

// Operations on Windows strings: conversions from and to characters (strict
// UTF-16LE, a given encoding, the Windows file-system conversion),
// construction from bytes (checked by decoding as UCS-2LE), packing and
// unpacking of units, single characters, and the literal `_pstr`.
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

namespace System::OsString::Windows {

using Internal::Types::WindowsChar;
using Internal::Types::WindowsString;
using OsPath::Encoding::Internal::EncodingException;

[[nodiscard]] Kern::Either<EncodingException, WindowsString> encodeWith(const Kern::TextCodec::TextEncoding& e,
                                                                        Kern::StringView s);
[[nodiscard]] Kern::Either<EncodingException, Kern::String> decodeWith(const Kern::TextCodec::TextEncoding& e,
                                                                      const WindowsString& s);
template <class M>
[[nodiscard]] auto encodeUtf(Kern::StringView s) {
  return detail::liftEither<M>(encodeWith(Kern::TextCodec::utf16le(), s));
}
template <class M>
[[nodiscard]] auto decodeUtf(const WindowsString& s) {
  return detail::liftEither<M>(decodeWith(Kern::TextCodec::utf16le(), s));
}
[[nodiscard]] WindowsString encodeFS(Kern::StringView s);
[[nodiscard]] Kern::String decodeFS(const WindowsString& s);
// A copy of the bytes when they decode as UCS-2LE (an even count).
[[nodiscard]] Kern::Either<EncodingException, WindowsString> fromBytesEither(const ::Data::ByteString::ByteString& b);
template <class M>
[[nodiscard]] auto fromBytes(const ::Data::ByteString::ByteString& b) {
  return detail::liftEither<M>(fromBytesEither(b));
}
[[nodiscard]] WindowsString pack(const std::vector<WindowsChar>& cs);
// An odd byte count raises the unevenness error.
[[nodiscard]] std::vector<WindowsChar> unpack(const WindowsString& s);
[[nodiscard]] constexpr WindowsChar unsafeFromChar(Kern::Char c) noexcept {
  return WindowsChar(static_cast<std::uint16_t>(c & 0xFFFF));
}
[[nodiscard]] constexpr Kern::Char toChar(WindowsChar c) noexcept { return c.value; }

[[nodiscard]] std::optional<std::string> pstrMessage(Kern::StringView text);

// UTF-8 text: the units as decodeFS reads them, written as Kern::toUtf8 does
// (an unpaired surrogate becomes U+FFFD); an odd byte count raises the
// unevenness error.
[[nodiscard]] std::string toStdString(const WindowsString& s);
// The text as Kern::fromUtf8 reads it (each ill-formed sequence one U+FFFD),
// then encodeFS: never fails.
[[nodiscard]] WindowsString fromStdString(std::string_view utf8);

namespace detail {
[[nodiscard]] WindowsString fromUnits(const char16_t* units, std::size_t n);
}

inline namespace Literals {
template <Literal::FixedString S>
[[nodiscard]] WindowsString operator""_pstr() {
  static constexpr auto units = Literal::windowsUnits<S, false>();
  return detail::fromUnits(units.data(), units.size());
}
}  // namespace Literals

}  // namespace System::OsString::Windows

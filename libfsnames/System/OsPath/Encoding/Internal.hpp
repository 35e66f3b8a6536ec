// Encodings of the operating-system strings: the total UTF-16LE codec
// "UTF-16LE_b" and the codec "UCS-2LE", the character and unit
// conversions, encoding and decoding with a given codec (failures as
// values), the file-system paths, and EncodingException.
//
// UTF-16LE_b keeps a high surrogate that ends a buffer for the next one (a
// pair split across a refill decodes as one character); at the true end of
// input its recovery writes the surrogate as it is, so the codec stays total.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <Data/ByteString/Short.hpp>
#include <Kern/Char.hpp>
#include <Kern/Either.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Show.hpp>
#include <Kern/TextCodec.hpp>
#include <System/OsString/Internal/Types.hpp>

namespace System::OsPath::Encoding::Internal {

using ::Data::ByteString::Short::ShortByteString;
using Kern::TextCodec::CodingFailureMode;
using Kern::TextCodec::TextEncoding;
using OsString::Internal::Types::PosixString;
using OsString::Internal::Types::WindowsString;

// The failure of every OS-string conversion; what() is its text form.
class EncodingException : public Kern::SomeException {
 public:
  EncodingException(Kern::String message, std::optional<std::uint8_t> byte);
  [[nodiscard]] const Kern::String& messageText() const noexcept { return message_; }
  [[nodiscard]] const std::optional<std::uint8_t>& byte() const noexcept { return byte_; }
  friend bool operator==(const EncodingException& a, const EncodingException& b) {
    return a.message_ == b.message_ && a.byte_ == b.byte_;
  }

 private:
  Kern::String message_;
  std::optional<std::uint8_t> byte_;
};
[[nodiscard]] inline EncodingException EncodingError(Kern::String message, std::optional<std::uint8_t> byte) {
  return EncodingException(std::move(message), byte);
}
// "Cannot decode input: " and the message, or with a byte b
// "Cannot decode byte '\x" b (lower-case hex) "': " and the message.
[[nodiscard]] Kern::String showEncodingException(const EncodingException& e);
std::ostream& operator<<(std::ostream& os, const EncodingException& e);

inline constexpr std::uint16_t wNUL = 0;

// Characters and units.
[[nodiscard]] std::vector<std::uint16_t> charsToCWchars(Kern::StringView s);
[[nodiscard]] Kern::String cWcharsToChars(std::span<const std::uint16_t> units);
[[nodiscard]] constexpr Kern::Char cWcharsToChars_UCS1(std::uint16_t u) noexcept { return u; }
[[nodiscard]] Kern::String cWcharsToChars_UCS2(std::span<const std::uint16_t> units);

// The codecs.
Kern::TextCodec::CodingProgress utf16le_b_decode(Kern::TextCodec::ByteBuffer& in, Kern::TextCodec::CharBuffer& out);
Kern::TextCodec::CodingProgress utf16le_b_encode(Kern::TextCodec::CharBuffer& in, Kern::TextCodec::ByteBuffer& out);
Kern::TextCodec::CodingProgress ucs2le_decode(Kern::TextCodec::ByteBuffer& in, Kern::TextCodec::CharBuffer& out);
Kern::TextCodec::CodingProgress ucs2le_encode(Kern::TextCodec::CharBuffer& in, Kern::TextCodec::ByteBuffer& out);
[[nodiscard]] Kern::TextCodec::TextDecoder utf16le_b_DF(CodingFailureMode mode);
[[nodiscard]] Kern::TextCodec::TextEncoder utf16le_b_EF(CodingFailureMode mode);
[[nodiscard]] Kern::TextCodec::TextDecoder ucs2le_DF(CodingFailureMode mode);
[[nodiscard]] Kern::TextCodec::TextEncoder ucs2le_EF(CodingFailureMode mode);
[[nodiscard]] TextEncoding mkUTF16le_b(CodingFailureMode mode);
[[nodiscard]] TextEncoding mkUcs2le(CodingFailureMode mode);
[[nodiscard]] const TextEncoding& utf16le_b();
[[nodiscard]] const TextEncoding& ucs2le();

// With a given codec; every failure is the left value.
[[nodiscard]] Kern::Either<EncodingException, ShortByteString> encodeWithTE(const TextEncoding& enc,
                                                                           Kern::StringView s);
[[nodiscard]] Kern::Either<EncodingException, Kern::String> decodeWithTE(const TextEncoding& enc,
                                                                        const ShortByteString& bytes);

// POSIX file-system paths, by the file-system encoding read at the call;
// what its recovery raises reaches the caller.
[[nodiscard]] std::vector<std::uint8_t> encodeFileSystem(Kern::StringView s);
template <class F>
decltype(auto) withFilePathPosix(Kern::StringView s, F&& act) {
  const std::vector<std::uint8_t> bytes = encodeFileSystem(s);
  return act(bytes.data(), bytes.size());
}
template <class F>
decltype(auto) encodeWithBasePosix2(Kern::StringView s, F&& act) {
  return withFilePathPosix(s, std::forward<F>(act));
}
[[nodiscard]] PosixString encodeWithBasePosix(Kern::StringView s);
[[nodiscard]] Kern::String peekFilePathPosix(const std::uint8_t* p, std::size_t n);
[[nodiscard]] inline Kern::String decodeWithBasePosix2(const std::uint8_t* p, std::size_t n) {
  return peekFilePathPosix(p, n);
}
[[nodiscard]] Kern::String decodeWithBasePosix(const PosixString& s);

// Windows paths: UTF-16 with lone surrogates kept; never fails on an even byte count.
template <class F>
decltype(auto) withFilePathWin(Kern::StringView s, F&& act) {
  const std::vector<std::uint16_t> units = charsToCWchars(s);
  return act(static_cast<std::int64_t>(units.size()), units.data());
}
[[nodiscard]] WindowsString encodeWithBaseWindows(Kern::StringView s);
[[nodiscard]] Kern::String peekFilePathWin(const std::uint16_t* p, std::int64_t count);
// An odd byte count raises the unevenness error.
[[nodiscard]] Kern::String decodeWithBaseWindows(const WindowsString& s);

}  // namespace System::OsPath::Encoding::Internal

namespace Kern {
template <>
struct Show<System::OsPath::Encoding::Internal::EncodingException>
    : ShowDefaults<System::OsPath::Encoding::Internal::EncodingException> {
  static void showsPrec(int, const System::OsPath::Encoding::Internal::EncodingException& e, String& out) {
    out += System::OsPath::Encoding::Internal::showEncodingException(e);
  }
};
}  // namespace Kern

// UTF-8 over character and byte lists: encoding, decoding with U+FFFD for
// every malformed part, and the byte-valued strings (characters U+0000 to
// U+00FF standing for bytes).
//
// Each operation has an on-demand form over Kern::LazyList (it yields as it
// is walked and works on endless input) and a form over what a C++ caller
// holds (bytes as a span or std::string_view, text as Kern::StringArg).
//
// This decoder is the list variant: a five- or six-byte form is read whole
// and gives one U+FFFD, and so does an overlong two-byte form (C0 80). The
// byte containers (Generic, the strict and lazy byte strings) step by the
// container variant instead, where those give five and two.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/LazyList.hpp>

namespace Codec::Binary::UTF8::String {

using Kern::Char;
using ByteList = Kern::LazyList<std::uint8_t>;
using CharList = Kern::LazyList<Char>;

inline constexpr Char replacement_char = 0xFFFD;

// Characters from UTF-8 bytes.
[[nodiscard]] CharList decode(const ByteList& bytes);
[[nodiscard]] Kern::String decode(std::span<const std::uint8_t> bytes);
[[nodiscard]] Kern::String decode(std::string_view bytes);

// The UTF-8 bytes of the characters (surrogates encoded as three bytes).
[[nodiscard]] ByteList encode(const CharList& chars);
[[nodiscard]] std::vector<std::uint8_t> encode(Kern::StringArg chars);
[[nodiscard]] std::vector<std::uint8_t> encodeChar(Char c);

// encode, each byte as the character of that code.
[[nodiscard]] CharList encodeString(const CharList& chars);
[[nodiscard]] Kern::String encodeString(Kern::StringArg chars);
// decode of the characters taken as bytes. A character above U+00FF raises
// ErrorCall "Enum.toEnum{Word8}: tag (N) is outside of bounds (0,255)" when
// decoding reaches it: the on-demand form has delivered the characters before.
[[nodiscard]] CharList decodeString(const CharList& chars);
[[nodiscard]] Kern::String decodeString(Kern::StringArg chars);

// Whether the byte-valued characters are well-formed UTF-8. Only bits 6 and 7
// of a continuation are tested, so [U+00C3, U+0180] is well formed.
[[nodiscard]] bool isUTF8Encoded(Kern::StringArg chars);
[[nodiscard]] bool isUTF8Encoded(const CharList& chars);
// The argument when it is well formed, else encodeString of it.
[[nodiscard]] Kern::String utf8Encode(Kern::StringArg chars);

}  // namespace Codec::Binary::UTF8::String

// The compile-time string and path literals.
//
// A literal operator template takes its text as a FixedString (UTF-8, as
// written in the source), decodes it strictly and encodes it as bytes or
// 16-bit units during compilation; a text that does not decode, or a path
// that its rules call invalid, stops compilation at a call of
// `cannot_decode_input` or `filepath_not_valid` (C++ cannot show a computed
// message there). The messages the rules give for a text are returned by
// the `...Message` functions of each module, for tests and tools. A literal
// exists only as an expression; the refusals for the other positions are
// kept as the constants below.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include <System/FilePath/detail/Core.hpp>
#include <System/FilePath/detail/Rules.hpp>

namespace System::OsString::Literal {

inline constexpr std::string_view illegalPattern =
    "illegal QuasiQuote (allowed as expression only, used as a pattern)";
inline constexpr std::string_view illegalType = "illegal QuasiQuote (allowed as expression only, used as a type)";
inline constexpr std::string_view illegalDeclaration =
    "illegal QuasiQuote (allowed as expression only, used as a declaration)";

template <std::size_t N>
struct FixedString {
  char text[N] = {};
  consteval FixedString(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  [[nodiscard]] constexpr std::string_view view() const { return {text, N - 1}; }
};

// Strict UTF-8: the code points, or false for a malformed text.
template <class F>
constexpr bool eachCodePoint(std::string_view s, F&& f) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len = b0 < 0x80 ? 1 : b0 >= 0xC2 && b0 <= 0xDF ? 2 : b0 >= 0xE0 && b0 <= 0xEF ? 3
                                    : b0 >= 0xF0 && b0 <= 0xF4 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    char32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if (b < 0x80 || b > 0xBF) return false;
      c = (c << 6) | (b & 0x3F);
    }
    const char32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : len == 4 ? 0x10000 : 0;
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    f(c);
    i += len;
  }
  return true;
}
constexpr std::size_t unitCount(std::string_view s) {
  std::size_t n = 0;
  eachCodePoint(s, [&](char32_t c) { n += c > 0xFFFF ? 2 : 1; });
  return n;
}
template <class C>
constexpr C asciiUpper(C c) noexcept {
  return c >= C('a') && c <= C('z') ? C(c - 32) : c;
}

// Not constexpr: reaching a call stops compilation.
void cannot_decode_input();
void filepath_not_valid();

// The bytes of a text; Checked: POSIX path validity.
template <FixedString S, bool Checked>
consteval std::array<char, S.view().size()> posixBytes() {
  std::array<char, S.view().size()> out{};
  if (!eachCodePoint(S.view(), [](char32_t) {})) cannot_decode_input();
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = S.view()[i];
  if (Checked && !FilePath::detail::Core<FilePath::detail::PosixConv, char>::valid(
                     std::string_view(out.data(), out.size()), asciiUpper<char>))
    filepath_not_valid();
  return out;
}
// The UTF-16 units of a text; Checked: Windows path validity.
template <FixedString S, bool Checked>
consteval std::array<char16_t, unitCount(S.view())> windowsUnits() {
  std::array<char16_t, unitCount(S.view())> out{};
  std::size_t n = 0;
  if (!eachCodePoint(S.view(), [&](char32_t c) {
        if (c > 0xFFFF) {
          out[n++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
          out[n++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
          out[n++] = static_cast<char16_t>(c);
        }
      }))
    cannot_decode_input();
  if (Checked && !FilePath::detail::Core<FilePath::detail::WindowsConv, char16_t>::valid(
                     std::u16string_view(out.data(), out.size()), asciiUpper<char16_t>))
    filepath_not_valid();
  return out;
}

}  // namespace System::OsString::Literal

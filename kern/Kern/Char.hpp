// Characters and strings: a Char is a code point (surrogates allowed), a
// String a sequence of them. UTF-8 is converted at the edges only.
#pragma once

#include <string>
#include <string_view>

namespace Kern {

using Char = char32_t;
using String = std::u32string;
using StringView = std::u32string_view;

// What stands in for bytes that are not UTF-8 and for code points that UTF-8
// cannot carry.
inline constexpr Char replacementChar = U'\uFFFD';

// Decodes UTF-8. Each maximal ill-formed subsequence (a stray continuation
// byte, a truncated sequence, an overlong form, an encoded surrogate, a value
// above U+10FFFF) becomes one U+FFFD, as Unicode recommends.
[[nodiscard]] String fromUtf8(std::string_view bytes);
void appendFromUtf8(std::string_view bytes, String& out);

// Encodes as UTF-8. Surrogates and values above U+10FFFF, which UTF-8 cannot
// carry, are written as U+FFFD.
[[nodiscard]] std::string toUtf8(StringView text);
void appendToUtf8(StringView text, std::string& out);

}  // namespace Kern

// Characters and strings: a Char is a code point (surrogates allowed), a
// String a sequence of them. UTF-8 is converted at the edges only.
#pragma once

#include <string>
#include <string_view>

namespace Kern {

using Char = char32_t;
using String = std::u32string;
using StringView = std::u32string_view;

}  // namespace Kern

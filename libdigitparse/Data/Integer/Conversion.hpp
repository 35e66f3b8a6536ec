// Decimal digit strings to Integer, below quadratic time for long inputs.
//
// Inputs are not validated: every character contributes its code minus 48,
// so "12a" is 12 * 10 + 49 = 169 and "-5" is -3 * 10 + 5 = -25. Inputs
// shorter than 40 digits are folded digit by digit; longer ones are cut into
// limbs that are combined pairwise, level by level, squaring the base at
// each level. An input whose bytes are all ASCII digits takes the limb
// library's own conversion instead (the same value).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <Data/ByteString.hpp>
#include <Kern/Char.hpp>
#include <Kern/Num/Integer.hpp>

namespace Data::Integer::Conversion {

using Kern::Num::Integer;

// The character's code minus 48.
[[nodiscard]] inline Integer fromChar(Kern::Char c) noexcept { return Integer::IS(std::int64_t(c) - 48); }

// Strict Unicode text as its UTF-8 bytes (a slice of a larger text is a
// view of it; nothing is copied). Each character is one digit. A lead byte
// whose sequence would run past the end takes only the bytes that are there.
[[nodiscard]] Integer textToInteger(std::string_view utf8);
// Each byte is one digit.
[[nodiscard]] Integer byteStringToInteger(const ::Data::ByteString::ByteString& bytes);
// The bytes of a view, each one digit (byteStringToInteger without the copy
// into a byte string).
[[nodiscard]] Integer bytesToInteger(std::string_view bytes);
// Each character is one digit.
[[nodiscard]] Integer stringToInteger(const Kern::String& s);
// With the caller's length: below 40 the length is ignored and the whole
// list read; from 40 on the limb array is sized from it, so slots no
// character reaches stay zero and surplus characters are not read.
[[nodiscard]] Integer stringToIntegerWithLen(const Kern::String& s, std::int64_t len);

// The combining step: count limbs of limbs (most significant first, each
// worth base times the next) to their value. Slots are zeroed as they are
// read; a count above limbs.size() is taken as limbs.size().
[[nodiscard]] Integer algorithm(std::vector<Integer>& limbs, std::int64_t count, Integer base);

}  // namespace Data::Integer::Conversion

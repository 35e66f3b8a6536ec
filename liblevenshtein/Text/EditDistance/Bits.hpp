// Unit-cost Levenshtein and restricted Damerau-Levenshtein distances by bit
// vectors (Myers' algorithm in Hyyro's formulation, with his transposition
// term): one machine word when neither string is longer than 64 characters,
// blocks of 64-bit words with carries between them above that.
//
// The ...WithLengths forms take m and n as the lengths of s1 and s2 and use
// them as given: they choose the pattern (the shorter; s1 on a tie) and the
// form, and fix the starting distance, the mask 2^m - 1, the top bit and
// the result for an empty pattern. The walks over the pattern and the text
// follow the strings themselves, so a wrong length gives a distance without
// meaning but never reads outside a string. A negative length of a non-empty
// pattern raises ErrorCall "Negative exponent"; the length 0 for a non-empty
// pattern against a non-empty text raises the arithmetic-overflow
// ArithException. The state takes m bits (m / 64 blocks of two words, four
// for the restricted distance); a length whose state would pass 2^56 bytes,
// more than any address space, raises std::bad_alloc before anything is
// allocated, as memory that runs out does.
//
// The match masks take memory in proportion to the pattern, whatever its
// alphabet: a table of characters x blocks while that is at most four words
// per position (alphabets of up to about 256 characters), else for each
// character only the blocks it occurs in.
#pragma once

#include <string_view>

#include <Text/EditDistance/detail/Kernels.hpp>

namespace Text::EditDistance::Bits {

[[nodiscard]] Int levenshteinDistanceWithLengths(Int m, Int n, Kern::StringView s1, Kern::StringView s2);
[[nodiscard]] Int restrictedDamerauLevenshteinDistanceWithLengths(Int m, Int n, Kern::StringView s1,
                                                                  Kern::StringView s2);
[[nodiscard]] Int levenshteinDistance(Kern::StringView s1, Kern::StringView s2);
[[nodiscard]] Int restrictedDamerauLevenshteinDistance(Kern::StringView s1, Kern::StringView s2);

// UTF-8 text; lengths count code points.
[[nodiscard]] Int levenshteinDistanceWithLengths(Int m, Int n, std::string_view s1, std::string_view s2);
[[nodiscard]] Int restrictedDamerauLevenshteinDistanceWithLengths(Int m, Int n, std::string_view s1,
                                                                  std::string_view s2);
[[nodiscard]] Int levenshteinDistance(std::string_view s1, std::string_view s2);
[[nodiscard]] Int restrictedDamerauLevenshteinDistance(std::string_view s1, std::string_view s2);

// Other contiguous sequences of code points (std::vector<char32_t>, ...).
template <class A, class B>
requires(detail::CodePoints<A>&& detail::CodePoints<B> && (detail::CharSpan<A> || detail::CharSpan<B>))
[[nodiscard]] Int levenshteinDistance(const A& s1, const B& s2) {
  return Bits::levenshteinDistance(detail::codePoints(s1), detail::codePoints(s2));
}
template <class A, class B>
requires(detail::CodePoints<A>&& detail::CodePoints<B> && (detail::CharSpan<A> || detail::CharSpan<B>))
[[nodiscard]] Int restrictedDamerauLevenshteinDistance(const A& s1, const B& s2) {
  return Bits::restrictedDamerauLevenshteinDistance(detail::codePoints(s1), detail::codePoints(s2));
}

}  // namespace Text::EditDistance::Bits

// Levenshtein and restricted Damerau-Levenshtein distances under any cost
// model by the whole table of prefix distances: one character array per
// string and one (len1 + 1) by (len2 + 1) matrix of 64-bit integers, unboxed
// arrays of one local state thread. Costs are consulted in a fixed order at
// every cell: deletion, insertion, then substitution (only for two different
// characters), then transposition (only when the swapped pair matches).
//
// The ...WithLengths forms hold each length to the array size rules first
// ("Data.Array.Base.safe_scale: Overflow; scale: 4, n: ..." for a character
// array, "...scale: 8, n: ..." for the matrix) and then to its string: a
// length other than the string's raises ErrorCall
// "Text.EditDistance.ArrayUtilities.stringToArray: length n given for a
// string of m characters", before that array is created. A cell count
// (len1 + 1) * (len2 + 1) beyond 64 bits raises ErrorCall
// "Text.EditDistance.SquareSTUArray: (len1 + 1) * (len2 + 1) cells overflow
// 64 bits; len1: a, len2: b".
#pragma once

#include <string_view>

#include <Text/EditDistance/EditCosts.hpp>
#include <Text/EditDistance/detail/Kernels.hpp>

namespace Text::EditDistance::SquareSTUArray {

[[nodiscard]] Int levenshteinDistance(const EditCosts& costs, Kern::StringView s1, Kern::StringView s2);
[[nodiscard]] Int levenshteinDistanceWithLengths(const EditCosts& costs, Int len1, Int len2, Kern::StringView s1,
                                                 Kern::StringView s2);
[[nodiscard]] Int restrictedDamerauLevenshteinDistance(const EditCosts& costs, Kern::StringView s1,
                                                       Kern::StringView s2);
[[nodiscard]] Int restrictedDamerauLevenshteinDistanceWithLengths(const EditCosts& costs, Int len1, Int len2,
                                                                  Kern::StringView s1, Kern::StringView s2);

// UTF-8 text; lengths count code points.
[[nodiscard]] Int levenshteinDistance(const EditCosts& costs, std::string_view s1, std::string_view s2);
[[nodiscard]] Int levenshteinDistanceWithLengths(const EditCosts& costs, Int len1, Int len2, std::string_view s1,
                                                 std::string_view s2);
[[nodiscard]] Int restrictedDamerauLevenshteinDistance(const EditCosts& costs, std::string_view s1,
                                                       std::string_view s2);
[[nodiscard]] Int restrictedDamerauLevenshteinDistanceWithLengths(const EditCosts& costs, Int len1, Int len2,
                                                                  std::string_view s1, std::string_view s2);

// Other contiguous sequences of code points (std::vector<char32_t>, ...).
template <class A, class B>
requires(detail::CodePoints<A>&& detail::CodePoints<B> && (detail::CharSpan<A> || detail::CharSpan<B>))
[[nodiscard]] Int levenshteinDistance(const EditCosts& costs, const A& s1, const B& s2) {
  return SquareSTUArray::levenshteinDistance(costs, detail::codePoints(s1), detail::codePoints(s2));
}
template <class A, class B>
requires(detail::CodePoints<A>&& detail::CodePoints<B> && (detail::CharSpan<A> || detail::CharSpan<B>))
[[nodiscard]] Int restrictedDamerauLevenshteinDistance(const EditCosts& costs, const A& s1, const B& s2) {
  return SquareSTUArray::restrictedDamerauLevenshteinDistance(costs, detail::codePoints(s1), detail::codePoints(s2));
}

}  // namespace Text::EditDistance::SquareSTUArray

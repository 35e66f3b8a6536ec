// The edit distances applications call: the Levenshtein distance and the
// restricted Damerau-Levenshtein distance between two strings under a cost
// model. With the default costs and both strings on the same side of 64
// characters (64 counts as short) the bit vectors compute it; every other
// case takes the full matrix.
#pragma once

#include <string_view>

#include <Text/EditDistance/EditCosts.hpp>
#include <Text/EditDistance/detail/Kernels.hpp>

namespace Text::EditDistance {

namespace detail {
// Whether the public functions take the bit vectors: default costs (the
// test forces the fields in order) and both lengths on the same side of 64.
[[nodiscard]] bool takesBitVectors(const EditCosts& costs, Int len1, Int len2);
}  // namespace detail

// The least total cost of deletions, insertions and substitutions that turn
// s1 into s2. The test for the default costs examines all four fields, the
// transposition one included, in order, stopping at the first other one.
[[nodiscard]] Int levenshteinDistance(const EditCosts& costs, Kern::StringView s1, Kern::StringView s2);
// The same with transpositions of adjacent characters, no substring edited twice.
[[nodiscard]] Int restrictedDamerauLevenshteinDistance(const EditCosts& costs, Kern::StringView s1,
                                                       Kern::StringView s2);

// UTF-8 text.
[[nodiscard]] Int levenshteinDistance(const EditCosts& costs, std::string_view s1, std::string_view s2);
[[nodiscard]] Int restrictedDamerauLevenshteinDistance(const EditCosts& costs, std::string_view s1,
                                                       std::string_view s2);

// Other contiguous sequences of code points (std::vector<char32_t>, ...).
template <class A, class B>
requires(detail::CodePoints<A>&& detail::CodePoints<B> && (detail::CharSpan<A> || detail::CharSpan<B>))
[[nodiscard]] Int levenshteinDistance(const EditCosts& costs, const A& s1, const B& s2) {
  return EditDistance::levenshteinDistance(costs, detail::codePoints(s1), detail::codePoints(s2));
}
template <class A, class B>
requires(detail::CodePoints<A>&& detail::CodePoints<B> && (detail::CharSpan<A> || detail::CharSpan<B>))
[[nodiscard]] Int restrictedDamerauLevenshteinDistance(const EditCosts& costs, const A& s1, const B& s2) {
  return EditDistance::restrictedDamerauLevenshteinDistance(costs, detail::codePoints(s1), detail::codePoints(s2));
}

}  // namespace Text::EditDistance

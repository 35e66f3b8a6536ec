#include <Text/EditDistance.hpp>

namespace Text::EditDistance {

bool detail::takesBitVectors(const EditCosts& costs, Int len1, Int len2) {
  return isDefaultEditCosts(costs) && (len1 <= 64) == (len2 <= 64);
}

namespace {

// The record and its deletion field are evaluated, both lengths measured,
// then the default test; only default costs with both lengths on the same
// side of 64 go to the bit vectors.
template <bool Restricted, class C>
Int distance(const EditCosts& costs, std::basic_string_view<C> s1, std::basic_string_view<C> s2) {
  (void)costs.deletionCosts.value();
  const Int len1 = static_cast<Int>(s1.size()), len2 = static_cast<Int>(s2.size());
  if (detail::takesBitVectors(costs, len1, len2))
    return detail::bitsWithLengths<Restricted>(len1, len2, s1, s2);
  return detail::matrixWithLengths<Restricted>(costs, len1, len2, s1, s2);
}

}  // namespace

Int levenshteinDistance(const EditCosts& costs, Kern::StringView s1, Kern::StringView s2) {
  return distance<false>(costs, s1, s2);
}
Int restrictedDamerauLevenshteinDistance(const EditCosts& costs, Kern::StringView s1, Kern::StringView s2) {
  return distance<true>(costs, s1, s2);
}
Int levenshteinDistance(const EditCosts& costs, std::string_view s1, std::string_view s2) {
  return detail::withUtf8(s1, s2, [&](auto a, auto b) { return distance<false>(costs, a, b); });
}
Int restrictedDamerauLevenshteinDistance(const EditCosts& costs, std::string_view s1, std::string_view s2) {
  return detail::withUtf8(s1, s2, [&](auto a, auto b) { return distance<true>(costs, a, b); });
}

}  // namespace Text::EditDistance

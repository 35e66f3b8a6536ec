// Two arbitrary strings (the input cut at its first NUL byte, each half read
// as UTF-8) through the bit vectors, the full matrix and the rows: the three
// must give the same Levenshtein and restricted Damerau-Levenshtein
// distances, and so must the strings swapped. Both are bounded so that the
// matrix stays small.
#include <Family/levenshtein.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "RoundTrip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace E = Text::EditDistance;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = in.find('\0');
  const std::string_view left = in.substr(0, cut);
  const std::string_view right = cut == std::string_view::npos ? std::string_view() : in.substr(cut + 1);
  const Kern::String a = Kern::fromUtf8(left.substr(0, 600)), b = Kern::fromUtf8(right.substr(0, 600));
  const E::EditCosts& unit = E::defaultEditCosts();
  const E::Int lev = E::Bits::levenshteinDistance(a, b);
  const E::Int rdl = E::Bits::restrictedDamerauLevenshteinDistance(a, b);
  const std::string shown = Kern::toUtf8(a) + " / " + Kern::toUtf8(b);
  fuzz::check(E::SquareSTUArray::levenshteinDistance(unit, a, b) == lev, "matrix Levenshtein differs", shown);
  fuzz::check(E::STUArray::levenshteinDistance(unit, a, b) == lev, "rows Levenshtein differs", shown);
  fuzz::check(E::SquareSTUArray::restrictedDamerauLevenshteinDistance(unit, a, b) == rdl, "matrix restricted differs",
              shown);
  fuzz::check(E::STUArray::restrictedDamerauLevenshteinDistance(unit, a, b) == rdl, "rows restricted differs", shown);
  fuzz::check(E::levenshteinDistance(unit, b, a) == lev, "not symmetric", shown);
  fuzz::check(E::restrictedDamerauLevenshteinDistance(unit, b, a) == rdl, "restricted not symmetric", shown);
  fuzz::check(E::levenshteinDistance(unit, left.substr(0, 600), right.substr(0, 600)) == lev, "UTF-8 form differs",
              shown);
  fuzz::check(rdl <= lev, "restricted above Levenshtein", shown);
  return 0;
}

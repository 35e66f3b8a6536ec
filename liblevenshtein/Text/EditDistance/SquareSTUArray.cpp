/*
 * Computes both edit distances under any cost model by filling the whole table of prefix distances
 * and returning its last cell. Cell (i, j) is the cost of turning the first i characters of s1
 * into the first j of s2. The strings are copied and their lengths checked before the matrix is
 * created. Rows are then filled in order of j, and each from left to right, because a cell reads
 * its left neighbour, the row above and, for a transposition, the row two above.
 */
#include <Text/EditDistance/SquareSTUArray.hpp>

#include <Control/Monad/ST.hpp>
#include <Data/Array/Base.hpp>
#include <Kern/Exception.hpp>
#include <Text/EditDistance/ArrayUtilities.hpp>
#include <Text/EditDistance/detail/Forms.ipp>

namespace Text::EditDistance {

namespace {

[[noreturn]] [[gnu::cold]] void tooManyCells(Int len1, Int len2) {
  Kern::errorWithoutStackTrace("Text.EditDistance.SquareSTUArray: (len1 + 1) * (len2 + 1) cells overflow 64 bits; len1: " +
                               std::to_string(len1) + ", len2: " + std::to_string(len2));
}

}  // namespace

namespace detail {

template <bool Restricted, class C>
Int matrixWithLengths(const EditCosts& costs, Int len1, Int len2, std::basic_string_view<C> s1,
                      std::basic_string_view<C> s2) {
  namespace AU = ArrayUtilities;
  namespace B = ::Data::Array::Base;
  return Control::Monad::ST::runST([&](auto st) -> Int {
    const auto chars1 = AU::stringToArray(st, s1, len1);
    const auto chars2 = AU::stringToArray(st, s2, len2);
    Int cells;
    // Neither len1 + 1 nor len2 + 1 can overflow here, as both lengths have matched a string; the
    // product can, and at() forms its index in 64 bits.
    if (__builtin_mul_overflow(len1 + 1, len2 + 1, &cells)) tooManyCells(len1, len2);
    using Matrix = B::STUArrayOf<decltype(st), std::pair<Int, Int>, Int>;
    const Matrix matrix = B::MArray<Matrix>::newArray_({{0, 0}, {len1, len2}});
    // a[i] and b[j] count from 1; row j of the matrix is contiguous (the
    // computation walks a row at a time), cell (i, j) at j * (len1 + 1) + i.
    CostView<Kern::Char> del(costs.deletionCosts), ins(costs.insertionCosts);
    CostView<CharPair> sub(costs.substitutionCosts), tra(costs.transpositionCosts);
    const Kern::Char* a = reinterpret_cast<const Kern::Char*>(chars1.payload->data()) - 1;
    const Kern::Char* b = reinterpret_cast<const Kern::Char*>(chars2.payload->data()) - 1;
    Int* const cell = reinterpret_cast<Int*>(matrix.payload->data());
    const Int w = len1 + 1;
    auto at = [&](Int i, Int j) -> Int& { return cell[j * w + i]; };
    auto standard = [&](Int i, Int j) {
      // The order of these lookups shows to cost functions with effects and to deferred fields
      // that raise, so it is part of the behaviour.
      const Int d = addCost(at(i - 1, j), del(a[i]));
      const Int in = addCost(at(i, j - 1), ins(b[j]));
      const Int m = d > in ? in : d;
      const Int s = a[i] == b[j] ? at(i - 1, j - 1) : addCost(at(i - 1, j - 1), sub({a[i], b[j]}));
      return m > s ? s : m;
    };
    for (Int i = 1; i <= len1; ++i) at(i, 0) = addCost(at(i - 1, 0), del(a[i]));
    if (len2 < 1) return at(len1, len2);
    if constexpr (!Restricted) {
      for (Int j = 1; j <= len2; ++j) {
        at(0, j) = addCost(at(0, j - 1), ins(b[j]));
        for (Int i = 1; i <= len1; ++i) at(i, j) = standard(i, j);
      }
    } else {
      // Row 1 has no row two above it and no b[j - 1], so it is filled without the transposition
      // test.
      at(0, 1) = ins(b[1]);
      for (Int i = 1; i <= len1; ++i) at(i, 1) = standard(i, 1);
      for (Int j = 2; j <= len2; ++j) {
        at(0, j) = addCost(at(0, j - 1), ins(b[j]));
        if (len1 >= 1) at(1, j) = standard(1, j);
        for (Int i = 2; i <= len1; ++i) {
          Int h = standard(i, j);
          // For xy against yx at (2, 2), the standard rule gives 2, and at(0, 0) plus a
          // transposition cost of 1 gives 1.
          if (a[i] == b[j - 1] && a[i - 1] == b[j]) {
            const Int t = addCost(at(i - 2, j - 2), tra({a[i], b[j]}));
            if (t < h) h = t;
          }
          at(i, j) = h;
        }
      }
    }
    return at(len1, len2);
  });
}

template Int matrixWithLengths<false, char>(const EditCosts&, Int, Int, std::string_view, std::string_view);
template Int matrixWithLengths<true, char>(const EditCosts&, Int, Int, std::string_view, std::string_view);
template Int matrixWithLengths<false, char32_t>(const EditCosts&, Int, Int, Kern::StringView, Kern::StringView);
template Int matrixWithLengths<true, char32_t>(const EditCosts&, Int, Int, Kern::StringView, Kern::StringView);

}  // namespace detail

namespace SquareSTUArray {

LEVENSHTEIN_FORMS(matrixWithLengths)

}  // namespace SquareSTUArray

}  // namespace Text::EditDistance

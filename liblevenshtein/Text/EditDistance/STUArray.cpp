/*
 * Computes both edit distances under any cost model while keeping only the last rows of the table
 * of prefix distances. Row j holds the costs of turning each prefix of s1 into the first j
 * characters of s2. Two rows suffice for Levenshtein; the restricted form needs a third, as a
 * transposition reads the row two back. The strings are copied into arrays first, which also
 * checks the lengths, and finished rows change places by pointer, not by copying.
 */
#include <Text/EditDistance/STUArray.hpp>

#include <utility>

#include <Control/Monad/ST.hpp>
#include <Data/Array/Base.hpp>
#include <Text/EditDistance/ArrayUtilities.hpp>
#include <Text/EditDistance/detail/Forms.ipp>

namespace Text::EditDistance {

namespace detail {

template <bool Restricted, class C>
Int rowsWithLengths(const EditCosts& costs, Int len1, Int len2, std::basic_string_view<C> s1,
                    std::basic_string_view<C> s2) {
  namespace AU = ArrayUtilities;
  namespace B = ::Data::Array::Base;
  return Control::Monad::ST::runST([&](auto st) -> Int {
    const auto chars1 = AU::stringToArray(st, s1, len1);
    const auto chars2 = AU::stringToArray(st, s2, len2);
    using Row = B::STUArrayOf<decltype(st), Int, Int>;
    auto newRow = [&] { return B::MArray<Row>::newArray_({0, len1}); };
    auto data = [](const Row& r) { return reinterpret_cast<Int*>(r.payload->data()); };
    CostView<Kern::Char> del(costs.deletionCosts), ins(costs.insertionCosts);
    CostView<CharPair> sub(costs.substitutionCosts), tra(costs.transpositionCosts);
    const Kern::Char* a = reinterpret_cast<const Kern::Char*>(chars1.payload->data()) - 1;
    const Kern::Char* b = reinterpret_cast<const Kern::Char*>(chars2.payload->data()) - 1;

    const Row first = newRow();
    Int* prev = data(first);
    // The standard rule for cell i of the row being written (cur), the row
    // before it in prev.
    auto standard = [&](const Int* pv, const Int* cur, Int i, Kern::Char bj) {
      // cur[i - 1] must already be written, so a row is filled from left to right.
      const Int d = addCost(cur[i - 1], del(a[i]));
      const Int in = addCost(pv[i], ins(bj));
      const Int m = d > in ? in : d;
      const Int s = a[i] == bj ? pv[i - 1] : addCost(pv[i - 1], sub({a[i], bj}));
      return m > s ? s : m;
    };

    if constexpr (!Restricted) {
      const Row second = newRow();
      Int* cur = data(second);
      // prev[0] is not written here, so row 0 relies on newArray_ giving zeroed cells. With a
      // deletion cost of 3, three characters give 0, 3, 6, 9.
      for (Int i = 1; i <= len1; ++i) prev[i] = addCost(prev[i - 1], del(a[i]));
      if (len2 < 1) return prev[len1];
      Int insertions = 0;
      for (Int j = 1;; ++j) {
        insertions = addCost(insertions, ins(b[j]));
        cur[0] = insertions;
        for (Int i = 1; i <= len1; ++i) cur[i] = standard(prev, cur, i, b[j]);
        if (j == len2) return cur[len1];
        std::swap(prev, cur);
      }
    } else {
      for (Int i = 1; i <= len1; ++i) prev[i] = addCost(prev[i - 1], del(a[i]));
      if (len2 == 0) return prev[len1];
      const Row second = newRow(), third = newRow();
      Int* twoBack = prev;
      prev = data(second);
      Int* cur = data(third);
      Int insertions = ins(b[1]);
      prev[0] = insertions;
      for (Int i = 1; i <= len1; ++i) prev[i] = standard(twoBack, prev, i, b[1]);
      if (len2 < 2) return prev[len1];
      // Cell 1 stands apart from the loop because a transposition needs two characters of s1; with
      // len1 = 0 the row has no cell 1 at all.
      const bool any = len1 > 0;
      for (Int j = 2;; ++j) {
        insertions = addCost(insertions, ins(b[j]));
        cur[0] = insertions;
        if (any) cur[1] = standard(prev, cur, 1, b[j]);
        for (Int i = 2; i <= len1; ++i) {
          Int h = standard(prev, cur, i, b[j]);
          // The swapped pair is paid for as a whole from the cell before it and cannot be edited
          // again, hence ca to abc costs 3 with unit costs.
          if (a[i] == b[j - 1] && a[i - 1] == b[j]) {
            const Int t = addCost(twoBack[i - 2], tra({a[i], b[j]}));
            if (h > t) h = t;
          }
          cur[i] = h;
        }
        if (j == len2) return cur[len1];
        // No later row reads the one two back, so its buffer takes row j + 1, which overwrites
        // each cell before reading it.
        Int* old = twoBack;
        twoBack = prev;
        prev = cur;
        cur = old;
      }
    }
  });
}

template Int rowsWithLengths<false, char>(const EditCosts&, Int, Int, std::string_view, std::string_view);
template Int rowsWithLengths<true, char>(const EditCosts&, Int, Int, std::string_view, std::string_view);
template Int rowsWithLengths<false, char32_t>(const EditCosts&, Int, Int, Kern::StringView, Kern::StringView);
template Int rowsWithLengths<true, char32_t>(const EditCosts&, Int, Int, Kern::StringView, Kern::StringView);

}  // namespace detail

namespace STUArray {
LEVENSHTEIN_FORMS(rowsWithLengths)
}  // namespace STUArray

}  // namespace Text::EditDistance

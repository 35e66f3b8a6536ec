#include <Data/Text/CaseFold.hpp>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uset.h>
#include <unicode/ustring.h>

#include <vector>
#include <Kern/ForkSafe.hpp>
#include <Kern/Once.hpp>

namespace Data::Text::detail {

namespace {
struct Built {
  std::vector<std::uint16_t> blocks = std::vector<std::uint16_t>(0x1100, 0);
  std::vector<std::uint64_t> values = std::vector<std::uint64_t>(256, 0);
  CaseFoldTable table{};
};

std::uint64_t foldOf(UChar32 c) {
  UChar in[2];
  int32_t n = 0;
  U16_APPEND_UNSAFE(in, n, c);
  UChar out[8];
  UErrorCode err = U_ZERO_ERROR;
  const int32_t m = u_strFoldCase(out, 8, in, n, U_FOLD_CASE_DEFAULT, &err);
  if (U_FAILURE(err)) return 0;
  std::uint64_t packed = 0;
  int field = 0;
  for (int32_t i = 0; i < m && field < 3; ++field) {
    UChar32 d;
    U16_NEXT_UNSAFE(out, i, d);
    packed |= static_cast<std::uint64_t>(d) << (21 * field);
  }
  return packed == static_cast<std::uint64_t>(c) ? 0 : packed;
}

Built* build() {
  auto* b = new Built;
  // Changes_When_Casefolded is defined on the canonical decomposition, so it
  // misses a precomposed character whose decomposition already folds to
  // itself although the character does not (U+0390, U+1E96, U+1FBE). Such a
  // character has a decomposition, so the characters that have one are tried
  // as well: a character without one is in the first set exactly when it
  // changes.
  //
  // The Unicode library makes the data behind a property's set on first use,
  // under a lock of its own, which a fork must not find taken: those calls
  // are made under a hold that a fork waits for. The folds themselves read
  // data built into the library.
  UErrorCode err = U_ZERO_ERROR;
  USet* set = uset_openEmpty();
  USet* decomposed = uset_openEmpty();
  {
    Kern::ForkHold hold;
    uset_applyIntPropertyValue(set, UCHAR_CHANGES_WHEN_CASEFOLDED, 1, &err);
    uset_applyIntPropertyValue(decomposed, UCHAR_NFD_QUICK_CHECK, UNORM_NO, &err);
  }
  uset_addAll(set, decomposed);
  uset_close(decomposed);
  const int32_t ranges = U_SUCCESS(err) ? uset_getItemCount(set) : 0;
  for (int32_t r = 0; r < ranges; ++r) {
    UChar32 lo, hi;
    UErrorCode e = U_ZERO_ERROR;
    if (uset_getItem(set, r, &lo, &hi, nullptr, 0, &e) != 0 || U_FAILURE(e)) continue;
    for (UChar32 c = lo; c <= hi; ++c) {
      const std::uint64_t f = foldOf(c);
      if (f == 0) continue;
      std::uint16_t& blk = b->blocks[static_cast<std::size_t>(c) >> 8];
      if (blk == 0) {
        blk = static_cast<std::uint16_t>(b->values.size() / 256);
        b->values.resize(b->values.size() + 256, 0);
      }
      b->values[(static_cast<std::size_t>(blk) << 8) | (c & 0xFF)] = f;
    }
  }
  uset_close(set);
  b->table = CaseFoldTable{b->blocks.data(), b->values.data()};
  return b;
}
}  // namespace

const CaseFoldTable& caseFoldTable() {
  static constinit Kern::Once<const Built*> bOnce;  // shared for the life of the process
  const Built*& b = bOnce.get([] { return build(); });
  return b->table;
}

}  // namespace Data::Text::detail

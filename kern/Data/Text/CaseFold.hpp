// Full Unicode case folding of one code point (the C and F entries of the
// case-folding data), as ICU gives it.
//
// caseFoldPacked(c) is 0 when c folds to itself, otherwise the one to three
// code points of its fold packed in 21-bit fields, the first in the lowest
// bits (U+00DF gives 's' | 's' << 21). The table is built from ICU on first
// use and then shared; a lookup is two loads.
#pragma once

#include <cstdint>

#include <Kern/Char.hpp>
#include <Kern/Once.hpp>

namespace Data::Text {

namespace detail {
struct CaseFoldTable {
  const std::uint16_t* blocks;  // per 256 code points: the index of its block
  const std::uint64_t* values;  // the blocks, 256 entries each; block 0 is all zero
};
[[nodiscard]] const CaseFoldTable& caseFoldTable();
}  // namespace detail

[[nodiscard]] inline std::uint64_t caseFoldPacked(Kern::Char c) noexcept {
  if (c > 0x10FFFF) return 0;
  static constinit Kern::Once<const detail::CaseFoldTable* const> table;
  const detail::CaseFoldTable& t = *table.get([] { return &detail::caseFoldTable(); });
  return t.values[(static_cast<std::uint32_t>(t.blocks[c >> 8]) << 8) | (c & 0xFF)];
}

}  // namespace Data::Text

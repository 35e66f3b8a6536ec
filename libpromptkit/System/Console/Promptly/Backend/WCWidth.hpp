// Column widths of graphemes (their base character alone; control
// characters count 0) and cutting grapheme lists at a column budget.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>

#include <System/Console/Promptly/LineState.hpp>

namespace System::Console::Promptly::Backend::WCWidth {

using LineState::Grapheme;
using LineState::Graphemes;

[[nodiscard]] std::int64_t charWidth(Kern::Char c) noexcept;
[[nodiscard]] inline std::int64_t gWidth(const Grapheme& g) noexcept { return charWidth(g.gBaseChar); }
[[nodiscard]] std::int64_t gsWidth(const Graphemes& gs) noexcept;
// (end, budget left): the graphemes of gs from `from` up to `end` are the
// longest run there that fits the budget n. Copies nothing, so a caller
// cutting a long text into many pieces pays for each piece once.
[[nodiscard]] std::pair<std::size_t, std::int64_t> fitWidth(std::int64_t n, const Graphemes& gs,
                                                            std::size_t from = 0) noexcept;
// (taken, left, budget left): the longest prefix that fits the budget.
[[nodiscard]] std::tuple<Graphemes, Graphemes, std::int64_t> splitAtWidthPrime(std::int64_t n, const Graphemes& gs);
// (taken, left, width taken).
[[nodiscard]] std::tuple<Graphemes, Graphemes, std::int64_t> splitAtWidth(std::int64_t n, const Graphemes& gs);
[[nodiscard]] std::pair<Graphemes, std::int64_t> takeWidth(std::int64_t n, const Graphemes& gs);

}  // namespace System::Console::Promptly::Backend::WCWidth

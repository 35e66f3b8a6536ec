/*
 * Measures grapheme lists in terminal columns and cuts them at a column budget. The C function
 * promptly_mk_wcwidth supplies the width of a character, and one greedy scan, fitWidth, finds the
 * cuts; the splitting and taking functions only copy the pieces and report either the budget left
 * or the width used.
 */
#include <System/Console/Promptly/Backend/WCWidth.hpp>

#include <promptly_wcwidth.h>

namespace System::Console::Promptly::Backend::WCWidth {

std::int64_t charWidth(Kern::Char c) noexcept {
  const int w = promptly_mk_wcwidth(static_cast<int>(c));
  // A negative width passed on would give budget back in fitWidth.
  return w < 0 ? 0 : w;
}

std::int64_t gsWidth(const Graphemes& gs) noexcept {
  std::int64_t total = 0;
  for (const Grapheme& g : gs) total += gWidth(g);
  return total;
}

std::pair<std::size_t, std::int64_t> fitWidth(std::int64_t n, const Graphemes& gs, std::size_t from) noexcept {
  std::size_t i = from;
  for (; i < gs.size(); ++i) {
    const std::int64_t w = gWidth(gs[i]);
    // Budget 5 with widths 2, 2, 2 stops at index 2 with 1 left.
    if (n < w) break;
    n -= w;
  }
  return {i, n};
}

std::tuple<Graphemes, Graphemes, std::int64_t> splitAtWidthPrime(std::int64_t n, const Graphemes& gs) {
  auto [k, left] = fitWidth(n, gs);
  return {Graphemes(gs.begin(), gs.begin() + static_cast<std::ptrdiff_t>(k)),
          Graphemes(gs.begin() + static_cast<std::ptrdiff_t>(k), gs.end()), left};
}

std::tuple<Graphemes, Graphemes, std::int64_t> splitAtWidth(std::int64_t n, const Graphemes& gs) {
  auto [taken, rest, left] = splitAtWidthPrime(n, gs);
  return {std::move(taken), std::move(rest), n - left};
}

std::pair<Graphemes, std::int64_t> takeWidth(std::int64_t n, const Graphemes& gs) {
  auto [k, left] = fitWidth(n, gs);
  return {Graphemes(gs.begin(), gs.begin() + static_cast<std::ptrdiff_t>(k)), n - left};
}

}  // namespace System::Console::Promptly::Backend::WCWidth

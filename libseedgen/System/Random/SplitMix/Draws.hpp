// The parts both SplitMix generators share: the draws derived from a
// generator's nextWord64 and nextWord32 (found beside its SMGen), the split
// over its two mixers and the rejection loop of the bitmask draws.
#pragma once

#include <bit>
#include <cstdint>
#include <tuple>
#include <utility>

namespace System::Random::SplitMixDraws {

// The high half first.
template <class G>
[[nodiscard]] constexpr std::tuple<std::uint32_t, std::uint32_t, G> twoWord32(G g) noexcept {
  auto [w, g1] = nextWord64(g);
  return {static_cast<std::uint32_t>(w >> 32), static_cast<std::uint32_t>(w), g1};
}
template <class G>
[[nodiscard]] constexpr std::pair<std::int64_t, G> int64(G g) noexcept {
  auto [w, g1] = nextWord64(g);
  return {static_cast<std::int64_t>(w), g1};
}
// A multiple of 2^-53 in [0, 1).
template <class G>
[[nodiscard]] constexpr std::pair<double, G> unitDouble(G g) noexcept {
  auto [w, g1] = nextWord64(g);
  return {static_cast<double>(w >> 11) * 0x1p-53, g1};
}
// A multiple of 2^-24 in [0, 1).
template <class G>
[[nodiscard]] constexpr std::pair<float, G> unitFloat(G g) noexcept {
  auto [w, g1] = nextWord32(g);
  return {static_cast<float>(w >> 8) * 0x1p-24f, g1};
}

// The first half continues the stream two steps on; the second starts at the
// parent's next output with a fresh gamma.
template <auto outputMix, auto gammaMix, class G>
[[nodiscard]] constexpr std::pair<G, G> split(G g) noexcept {
  using W = decltype(g.seed);
  const W s1 = g.seed + g.gamma;
  const W s2 = s1 + g.gamma;
  return {G{s2, g.gamma}, G{outputMix(s1), gammaMix(s2)}};
}

// Words of W bits drawn, masked, until one is at most n.
template <class W, class G>
[[nodiscard]] constexpr std::pair<W, G> maskedUpTo(W n, W mask, G g) noexcept {
  for (;;) {
    auto [w, g1] = [&] {
      if constexpr (sizeof(W) == 4)
        return nextWord32(g);
      else
        return nextWord64(g);
    }();
    g = g1;
    const W v = static_cast<W>(w) & mask;
    if (v <= n) return {v, g};
  }
}
// Uniform in [0, n].
template <class G>
[[nodiscard]] constexpr std::pair<std::uint32_t, G> upTo32(std::uint32_t n, G g) noexcept {
  return maskedUpTo(n, 0xFFFFFFFFu >> std::countl_zero(n | 1u), g);
}

}  // namespace System::Random::SplitMixDraws

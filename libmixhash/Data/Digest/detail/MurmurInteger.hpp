// The Integer and Natural steps of both widths; included by their .cpp only.
#pragma once

#include <cstddef>
#include <cstdint>

#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Natural.hpp>

namespace Data::Digest::detail {

// The digits of a magnitude in words of the width, least significant first,
// up to the last non-zero one: one step each.
template <class F>
typename F::Hash addMagnitude(const std::uint64_t* limbs, std::size_t n, typename F::Hash h) noexcept {
  using W = typename F::Word;
  for (std::size_t i = 0; i < n; ++i) {
    h = F::step(static_cast<W>(limbs[i]), h);
    if constexpr (sizeof(W) == 4) {
      const W high = static_cast<W>(limbs[i] >> 32);
      if (i + 1 < n || high != 0) h = F::step(high, h);
    }
  }
  return h;
}

// A one-word value as an Int; a larger one as the Bool (n > 0), then the
// digits of |n|.
template <class F>
typename F::Hash addInteger(const Kern::Num::Integer& n, typename F::Hash h) noexcept {
  if (n.isIS()) return F::addInt(n.smallValue(), h);
  h = F::step(n.isIP() ? 2 : 1, h);
  return addMagnitude<F>(n.magnitude().limbs(), n.magnitude().size(), h);
}

// As the Integer of the same value.
template <class F>
typename F::Hash addNatural(const Kern::Num::Natural& n, typename F::Hash h) noexcept {
  if (n.isNS()) {
    const std::uint64_t w = n.word();
    if (w <= static_cast<std::uint64_t>(INT64_MAX)) return F::addInt(static_cast<std::int64_t>(w), h);
    return addMagnitude<F>(&w, 1, F::step(2, h));
  }
  return addMagnitude<F>(n.bigNat().limbs(), n.bigNat().size(), F::step(2, h));
}

}  // namespace Data::Digest::detail

// The standard generator and the pure-generator implementations of both
// SplitMix generators. The step is repeated inline here, so a loop of draws
// is the plain SplitMix loop.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <utility>

#include <Kern/Show.hpp>
#include <Kern/Face.hpp>
#include <System/Random/Internal/Gen.hpp>
#include <System/Random/SplitMix.hpp>
#include <System/Random/SplitMix32.hpp>

namespace System::Random {

// Holds its SplitMix generator by value, so a copy is an independent generator that goes on to
// give the same draws as the original.
struct StdGen {
  SplitMix::SMGen unStdGen;
  // Seeds first, then gammas.
  friend bool operator==(const StdGen& a, const StdGen& b) noexcept {
    // Both parts count: with equal seeds but different gammas, two generators already hold
    // different seeds after one step.
    return a.unStdGen.seed == b.unStdGen.seed && a.unStdGen.gamma == b.unStdGen.gamma;
  }
};

// The machine integer's bits, mixed by mkSMGen.
[[nodiscard]] constexpr StdGen mkStdGen(std::int64_t n) noexcept { return StdGen{SplitMix::mkSMGen(std::uint64_t(n))}; }

inline void rnf(const StdGen&) noexcept {}

std::ostream& operator<<(std::ostream& os, const StdGen& g);

namespace detail {

// One 64-bit step.
[[nodiscard]] constexpr std::uint64_t step64(SplitMix::SMGen& g) noexcept {
  // The seed moves first and the new seed is mixed, so a draw never shows the mix of the seed it
  // started from. The addition wraps modulo 2^64.
  g.seed += g.gamma;
  return SplitMix::detail::outputMix64(g.seed);
}
[[nodiscard]] constexpr std::uint32_t step32(SplitMix32::SMGen& g) noexcept {
  g.seed += g.gamma;
  return SplitMix32::detail::outputMix32(g.seed);
}
// Two 32-bit steps, the first high.
[[nodiscard]] constexpr std::uint64_t step32x2(SplitMix32::SMGen& g) noexcept {
  // Two statements fix the order of the steps; inside one expression the operands of | could be
  // evaluated either way round, swapping the halves.
  const std::uint64_t hi = step32(g);
  const std::uint64_t lo = step32(g);
  return (hi << 32) | lo;
}

// Uniform in [0, m] by multiply and reject, x32() one 32-bit draw.
template <class Draw>
[[nodiscard]] constexpr std::uint32_t multiply32R(std::uint32_t m, Draw&& x32) {
  // Here m + 1 would wrap to 0 and the remainder below would divide by zero. Every 32-bit word is
  // already in range, so one draw is enough.
  if (m == 0xFFFFFFFFu) return x32();
  const std::uint32_t r = m + 1;
  // This is 2^32 mod r, computed in 32 bits. For m = 5, r is 6 and t is 4; the rejections leave
  // exactly 715827882 words for each of the six results.
  const std::uint32_t t = (0u - r) % r;
  for (;;) {
    const std::uint64_t p = std::uint64_t(x32()) * r;
    // The high half is the result, the low half decides rejection. With m = 5, the word 0x80000000
    // gives low half 0 and is redrawn, while 0x80000001 gives low half 6 and returns 3.
    if (std::uint32_t(p) >= t) return std::uint32_t(p >> 32);
  }
}
// Uniform in [0, m] by mask and reject (m = 0 takes mask 1).
template <class Draw>
[[nodiscard]] constexpr std::uint64_t mask64R(std::uint64_t m, Draw&& x64) {
  // For m = 5 the mask is 7, and masked values 6 and 7 are redrawn. Even m = 0 uses up at least
  // one draw, repeating until the low bit is 0.
  const std::uint64_t mask = mask64(m);
  for (;;) {
    const std::uint64_t v = x64() & mask;
    if (v <= m) return v;
  }
}

// The slots of the 64-bit generator, on any type that holds one.
template <class G, class Get>
struct SplitMix64Slots {
  // Like the other draws here, this steps a copy and returns it beside the value. The caller's g
  // is unchanged, so drawing from it again repeats the same value.
  static std::pair<std::int64_t, G> next(const G& g) {
    G h = g;
    const std::uint64_t w = step64(Get::gen(h));
    return {std::int64_t(w), h};
  }
  static std::pair<std::uint8_t, G> genWord8(const G& g) {
    G h = g;
    // A narrow draw still costs one full 64-bit step and keeps the low bits.
    const std::uint64_t w = step64(Get::gen(h));
    return {std::uint8_t(w), h};
  }
  static std::pair<std::uint16_t, G> genWord16(const G& g) {
    G h = g;
    const std::uint64_t w = step64(Get::gen(h));
    return {std::uint16_t(w), h};
  }
  static std::pair<std::uint32_t, G> genWord32(const G& g) {
    G h = g;
    const std::uint64_t w = step64(Get::gen(h));
    return {std::uint32_t(w), h};
  }
  static std::pair<std::uint64_t, G> genWord64(const G& g) {
    G h = g;
    const std::uint64_t w = step64(Get::gen(h));
    return {w, h};
  }
  static std::pair<std::uint32_t, G> genWord32R(std::uint32_t m, const G& g) {
    G h = g;
    // A reference into h, not a copy: rejected draws advance h too, so the returned generator is
    // past every word used.
    auto& s = Get::gen(h);
    const std::uint32_t v = multiply32R(m, [&] { return std::uint32_t(step64(s)); });
    return {v, h};
  }
  static std::pair<std::uint64_t, G> genWord64R(std::uint64_t m, const G& g) {
    G h = g;
    auto& s = Get::gen(h);
    const std::uint64_t v = mask64R(m, [&] { return step64(s); });
    return {v, h};
  }
  static std::pair<ShortByteString, G> genShortByteString(std::int64_t n, const G& g) {
    G h = g;
    auto& s = Get::gen(h);
    // Filled before the return copies h, which by then has moved past all the words taken.
    ShortByteString b = fillBytes(n, [&] { return step64(s); });
    return {std::move(b), h};
  }
  static std::pair<G, G> split(const G& g);
};

struct GetSelf64 {
  static SplitMix::SMGen& gen(SplitMix::SMGen& g) noexcept { return g; }
};
struct GetStd {
  static SplitMix::SMGen& gen(StdGen& g) noexcept { return g.unStdGen; }
};

}  // namespace detail

template <>
struct RandomGenImpl<SplitMix::SMGen> : detail::SplitMix64Slots<SplitMix::SMGen, detail::GetSelf64> {};
template <>
struct RandomGenImpl<StdGen> : detail::SplitMix64Slots<StdGen, detail::GetStd> {};

// A full specialisation is an ordinary function, so it needs inline to be defined in a header, and
// it must be declared before anything uses this split.
template <>
inline std::pair<SplitMix::SMGen, SplitMix::SMGen> detail::SplitMix64Slots<SplitMix::SMGen, detail::GetSelf64>::split(
    const SplitMix::SMGen& g) {
  return SplitMix::splitSMGen(g);
}
template <>
inline std::pair<StdGen, StdGen> detail::SplitMix64Slots<StdGen, detail::GetStd>::split(const StdGen& g) {
  // The halves come back as bare SplitMix generators and are wrapped again, in the same order.
  auto [a, b] = SplitMix::splitSMGen(g.unStdGen);
  return {StdGen{a}, StdGen{b}};
}

// Draws of up to 32 bits take one step per attempt here, 64-bit ones two.
template <>
struct RandomGenImpl<SplitMix32::SMGen> {
  using G = SplitMix32::SMGen;
  static std::pair<std::int64_t, G> next(const G& g) {
    G h = g;
    const std::uint64_t w = detail::step32x2(h);
    return {std::int64_t(w), h};
  }
  static std::pair<std::uint8_t, G> genWord8(const G& g) {
    G h = g;
    const std::uint32_t w = detail::step32(h);
    return {std::uint8_t(w), h};
  }
  static std::pair<std::uint16_t, G> genWord16(const G& g) {
    G h = g;
    const std::uint32_t w = detail::step32(h);
    return {std::uint16_t(w), h};
  }
  static std::pair<std::uint32_t, G> genWord32(const G& g) { return SplitMix32::nextWord32(g); }
  static std::pair<std::uint64_t, G> genWord64(const G& g) { return SplitMix32::nextWord64(g); }
  static std::pair<std::uint32_t, G> genWord32R(std::uint32_t m, const G& g) {
    G h = g;
    const std::uint32_t v = detail::multiply32R(m, [&] { return detail::step32(h); });
    return {v, h};
  }
  static std::pair<std::uint64_t, G> genWord64R(std::uint64_t m, const G& g) {
    G h = g;
    // Each attempt costs two steps, however small m is, and a rejected one discards both words.
    const std::uint64_t v = detail::mask64R(m, [&] { return detail::step32x2(h); });
    return {v, h};
  }
  static std::pair<ShortByteString, G> genShortByteString(std::int64_t n, const G& g) {
    G h = g;
    ShortByteString b = detail::fillBytes(n, [&] { return detail::step32x2(h); });
    return {std::move(b), h};
  }
  static std::pair<G, G> split(const G& g) { return SplitMix32::splitSMGen(g); }
};

}  // namespace System::Random

namespace Kern {
// "StdGen {unStdGen = SMGen <seed> <gamma>}"
template <>
struct Show<System::Random::StdGen> : ShowDefaults<System::Random::StdGen> {
  static void showsPrec(int d, const System::Random::StdGen& g, String& out);
};
}  // namespace Kern

KERN_STD_FORMATTER(System::Random::StdGen);

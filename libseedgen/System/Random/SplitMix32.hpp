// The 32-bit SplitMix generator: an immutable pair of 32-bit words
// (seed, gamma), with the operations of the 64-bit one. Not fit for secrets.
#pragma once

#include <bit>
#include <cstdint>
#include <iosfwd>
#include <tuple>
#include <utility>

#include <Kern/Num/Integer.hpp>
#include <Kern/Face.hpp>
#include <Kern/Show.hpp>
#include <System/Random/SplitMix/Draws.hpp>
#include <System/Random/SplitMix/Shared.hpp>

namespace System::Random::SplitMix32 {

struct SMGen {
  std::uint32_t seed;
  std::uint32_t gamma;  // odd
};

namespace detail {

[[nodiscard]] constexpr std::uint32_t outputMix32(std::uint32_t z) noexcept {
  z = (z ^ (z >> 16)) * 0x85ebca6bu;
  z = (z ^ (z >> 13)) * 0xc2b2ae35u;
  return z ^ (z >> 16);
}

[[nodiscard]] constexpr std::uint32_t gammaMix32(std::uint32_t z) noexcept {
  z = (z ^ (z >> 16)) * 0x69ad6ccbu;
  z = (z ^ (z >> 13)) * 0xcd9ab5b3u;
  z = (z ^ (z >> 16)) | 1u;
  const int changes = std::popcount(static_cast<std::uint32_t>(z ^ (z >> 1)));
  return changes < 12 ? z ^ 0xaaaaaaaau : z;
}

[[noreturn]] void bitmaskZero(const char* which);

}  // namespace detail

[[nodiscard]] constexpr std::pair<std::uint32_t, SMGen> nextWord32(SMGen g) noexcept {
  const std::uint32_t s = g.seed + g.gamma;
  return {detail::outputMix32(s), SMGen{s, g.gamma}};
}
// Two steps, the first output high.
[[nodiscard]] constexpr std::pair<std::uint64_t, SMGen> nextWord64(SMGen g) noexcept {
  auto [hi, g1] = nextWord32(g);
  auto [lo, g2] = nextWord32(g1);
  return {(std::uint64_t(hi) << 32) | lo, g2};
}
[[nodiscard]] constexpr std::tuple<std::uint32_t, std::uint32_t, SMGen> nextTwoWord32(SMGen g) noexcept {
  return SplitMixDraws::twoWord32(g);
}
[[nodiscard]] constexpr std::pair<std::int64_t, SMGen> nextInt(SMGen g) noexcept { return SplitMixDraws::int64(g); }
[[nodiscard]] constexpr std::pair<double, SMGen> nextDouble(SMGen g) noexcept { return SplitMixDraws::unitDouble(g); }
[[nodiscard]] constexpr std::pair<float, SMGen> nextFloat(SMGen g) noexcept { return SplitMixDraws::unitFloat(g); }

[[nodiscard]] constexpr std::pair<SMGen, SMGen> splitSMGen(SMGen g) noexcept {
  return SplitMixDraws::split<detail::outputMix32, detail::gammaMix32>(g);
}

[[nodiscard]] constexpr SMGen mkSMGen(std::uint32_t s) noexcept {
  return SMGen{detail::outputMix32(s), detail::gammaMix32(s + 0x9e3779b9u)};
}
[[nodiscard]] constexpr SMGen seedSMGen(std::uint32_t seed, std::uint32_t gamma) noexcept {
  return SMGen{seed, gamma | 1u};
}
[[nodiscard]] constexpr SMGen seedSMGenPrime(std::pair<std::uint32_t, std::uint32_t> p) noexcept {
  return seedSMGen(p.first, p.second);
}
[[nodiscard]] constexpr std::pair<std::uint32_t, std::uint32_t> unseedSMGen(SMGen g) noexcept {
  return {g.seed, g.gamma};
}

[[nodiscard]] constexpr std::pair<std::uint32_t, SMGen> bitmaskWithRejection32Prime(std::uint32_t n, SMGen g) noexcept {
  return SplitMixDraws::upTo32(n, g);
}
// Unlike the 64-bit generator's, n = 0 is ored with 1 here too.
[[nodiscard]] constexpr std::pair<std::uint64_t, SMGen> bitmaskWithRejection64Prime(std::uint64_t n, SMGen g) noexcept {
  return SplitMixDraws::maskedUpTo(n, ~std::uint64_t(0) >> std::countl_zero(n | 1u), g);
}
[[nodiscard]] inline std::pair<std::uint32_t, SMGen> bitmaskWithRejection32(std::uint32_t n, SMGen g) {
  if (n == 0) detail::bitmaskZero("bitmaskWithRejection32 0");
  return bitmaskWithRejection32Prime(n - 1, g);
}
[[nodiscard]] inline std::pair<std::uint64_t, SMGen> bitmaskWithRejection64(std::uint64_t n, SMGen g) {
  if (n == 0) detail::bitmaskZero("bitmaskWithRejection64 0");
  return bitmaskWithRejection64Prime(n - 1, g);
}

// Uniform in the closed range between lo and hi, in either order (base 2^32).
[[nodiscard]] std::pair<Kern::Num::Integer, SMGen> nextInteger(const Kern::Num::Integer& lo,
                                                               const Kern::Num::Integer& hi, SMGen g);

// Seeded from the system: the two halves of the 64-bit seed xored.
[[nodiscard]] SMGen initSMGen();
// The process-wide generator, made as the library loads (as the 64-bit one).
[[nodiscard]] Shared<SMGen>& theSMGen();
SMGen newSMGen();

inline void rnf(const SMGen&) noexcept {}

std::ostream& operator<<(std::ostream& os, const SMGen& g);
// Reads "SMGen <seed> <gamma>" through its reader (System/Random/SplitMix/Read.hpp);
// failbit and g unchanged when none reads.
std::istream& operator>>(std::istream& is, SMGen& g);

}  // namespace System::Random::SplitMix32

namespace Kern {
template <>
struct Show<System::Random::SplitMix32::SMGen> : ShowDefaults<System::Random::SplitMix32::SMGen> {
  static void showsPrec(int d, const System::Random::SplitMix32::SMGen& g, String& out);
};
}  // namespace Kern

KERN_STD_FORMATTER(System::Random::SplitMix32::SMGen);

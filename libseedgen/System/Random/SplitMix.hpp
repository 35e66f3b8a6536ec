// The 64-bit SplitMix generator: an immutable pair of words (seed, gamma).
//
// Every draw takes a generator and returns the value with the advanced
// generator; the same generator always yields the same values. Independent
// streams come from splitSMGen. The generator is fast and statistically good,
// but predictable: it is not fit for keys, tokens or any secret.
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

namespace System::Random::SplitMix {

struct SMGen {
  std::uint64_t seed;
  std::uint64_t gamma;  // odd
};

namespace detail {

[[nodiscard]] constexpr std::uint64_t outputMix64(std::uint64_t z) noexcept {
  z = (z ^ (z >> 33)) * 0xff51afd7ed558ccdULL;
  z = (z ^ (z >> 33)) * 0xc4ceb9fe1a85ec53ULL;
  return z ^ (z >> 33);
}

[[nodiscard]] constexpr std::uint64_t gammaMix64(std::uint64_t z) noexcept {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z = (z ^ (z >> 31)) | 1;
  const int changes = std::popcount(z ^ (z >> 1));
  return changes < 24 ? z ^ 0xaaaaaaaaaaaaaaaaULL : z;
}

[[noreturn]] void bitmaskZero(const char* which);

}  // namespace detail

// One step: the output and the advanced generator.
[[nodiscard]] constexpr std::pair<std::uint64_t, SMGen> nextWord64(SMGen g) noexcept {
  const std::uint64_t s = g.seed + g.gamma;
  return {detail::outputMix64(s), SMGen{s, g.gamma}};
}
[[nodiscard]] constexpr std::pair<std::uint32_t, SMGen> nextWord32(SMGen g) noexcept {
  auto [w, g1] = nextWord64(g);
  return {static_cast<std::uint32_t>(w), g1};
}
// The high half first.
[[nodiscard]] constexpr std::tuple<std::uint32_t, std::uint32_t, SMGen> nextTwoWord32(SMGen g) noexcept {
  return SplitMixDraws::twoWord32(g);
}
[[nodiscard]] constexpr std::pair<std::int64_t, SMGen> nextInt(SMGen g) noexcept { return SplitMixDraws::int64(g); }
// A multiple of 2^-53 in [0, 1).
[[nodiscard]] constexpr std::pair<double, SMGen> nextDouble(SMGen g) noexcept { return SplitMixDraws::unitDouble(g); }
// A multiple of 2^-24 in [0, 1).
[[nodiscard]] constexpr std::pair<float, SMGen> nextFloat(SMGen g) noexcept { return SplitMixDraws::unitFloat(g); }

// The first half continues the stream two steps on; the second starts at the
// parent's next output with a fresh gamma.
[[nodiscard]] constexpr std::pair<SMGen, SMGen> splitSMGen(SMGen g) noexcept {
  return SplitMixDraws::split<detail::outputMix64, detail::gammaMix64>(g);
}

[[nodiscard]] constexpr SMGen mkSMGen(std::uint64_t s) noexcept {
  return SMGen{detail::outputMix64(s), detail::gammaMix64(s + 0x9e3779b97f4a7c15ULL)};
}
[[nodiscard]] constexpr SMGen seedSMGen(std::uint64_t seed, std::uint64_t gamma) noexcept {
  return SMGen{seed, gamma | 1};
}
[[nodiscard]] constexpr SMGen seedSMGenPrime(std::pair<std::uint64_t, std::uint64_t> p) noexcept {
  return seedSMGen(p.first, p.second);
}
[[nodiscard]] constexpr std::pair<std::uint64_t, std::uint64_t> unseedSMGen(SMGen g) noexcept {
  return {g.seed, g.gamma};
}

// Uniform in [0, n].
[[nodiscard]] constexpr std::pair<std::uint32_t, SMGen> bitmaskWithRejection32Prime(std::uint32_t n, SMGen g) noexcept {
  return SplitMixDraws::upTo32(n, g);
}
// Uniform in [0, n]; n = 0 takes one step.
[[nodiscard]] constexpr std::pair<std::uint64_t, SMGen> bitmaskWithRejection64Prime(std::uint64_t n, SMGen g) noexcept {
  const int lz = std::countl_zero(n);
  return SplitMixDraws::maskedUpTo(n, lz == 64 ? 0 : ~std::uint64_t(0) >> lz, g);
}
// Uniform in [0, n); n = 0 raises an error.
[[nodiscard]] inline std::pair<std::uint32_t, SMGen> bitmaskWithRejection32(std::uint32_t n, SMGen g) {
  if (n == 0) detail::bitmaskZero("bitmaskWithRejection32 0");
  return bitmaskWithRejection32Prime(n - 1, g);
}
[[nodiscard]] inline std::pair<std::uint64_t, SMGen> bitmaskWithRejection64(std::uint64_t n, SMGen g) {
  if (n == 0) detail::bitmaskZero("bitmaskWithRejection64 0");
  return bitmaskWithRejection64Prime(n - 1, g);
}

// Uniform in the closed range between lo and hi, in either order.
[[nodiscard]] std::pair<Kern::Num::Integer, SMGen> nextInteger(const Kern::Num::Integer& lo,
                                                               const Kern::Num::Integer& hi, SMGen g);

// A fresh generator seeded from the system (mixed by mkSMGen).
[[nodiscard]] SMGen initSMGen();
// The process-wide generator, created and seeded as the library loads, so
// that no fork lands inside its initialisation.
[[nodiscard]] Shared<SMGen>& theSMGen();
// A generator split off the process-wide one, which keeps the first half.
SMGen newSMGen();

// Its fields are plain words.
inline void rnf(const SMGen&) noexcept {}

std::ostream& operator<<(std::ostream& os, const SMGen& g);
// Reads "SMGen <seed> <gamma>" through its reader (System/Random/SplitMix/Read.hpp);
// failbit and g unchanged when none reads.
std::istream& operator>>(std::istream& is, SMGen& g);

}  // namespace System::Random::SplitMix

namespace Kern {
// "SMGen <seed> <gamma>", in parentheses at precedence 11 and above.
template <>
struct Show<System::Random::SplitMix::SMGen> : ShowDefaults<System::Random::SplitMix::SMGen> {
  static void showsPrec(int d, const System::Random::SplitMix::SMGen& g, String& out);
};
}  // namespace Kern

KERN_STD_FORMATTER(System::Random::SplitMix::SMGen);

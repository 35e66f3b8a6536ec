// Helpers on single machine words: truth values, comparisons, two-word
// arithmetic, logarithms, byte order, loads and stores, double encoding and
// the raisers of the arithmetic exceptions. Bool# results are bool.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include <Kern/Exception.hpp>
#include <Kern/Int128.hpp>
#include <Kern/Ordering.hpp>

namespace Kern::Num {

// ---- truth values, signed and unsigned helpers ----

[[nodiscard]] inline bool andB(bool a, bool b) noexcept { return a & b; }  // &&#
[[nodiscard]] inline bool orB(bool a, bool b) noexcept { return a | b; }   // ||#
[[nodiscard]] inline bool notBRaw(bool a) noexcept { return !a; }
// The negation runs in unsigned arithmetic, where wrapping is defined. The smallest value, -2^63,
// has no positive counterpart and comes back unchanged.
[[nodiscard]] inline std::int64_t absIRaw(std::int64_t x) noexcept {
  return x < 0 ? std::int64_t(0 - std::uint64_t(x)) : x;
}
// The two comparisons give 0 or 1 each, so -5 yields 0 - 1 = -1 without a branch.
[[nodiscard]] inline std::int64_t sgnIRaw(std::int64_t x) noexcept { return (x > 0) - (x < 0); }
// A negative x is counted in its two's complement form, so -1 gives 64.
[[nodiscard]] inline std::uint64_t popCntIRaw(std::int64_t x) noexcept {
  return std::uint64_t(std::popcount(std::uint64_t(x)));
}
// Subtracting y from x could overflow, so the sign comes from two comparisons instead.
[[nodiscard]] inline std::int64_t cmpIRaw(std::int64_t x, std::int64_t y) noexcept { return (x > y) - (x < y); }
[[nodiscard]] inline std::int64_t minIRaw(std::int64_t x, std::int64_t y) noexcept { return x < y ? x : y; }
[[nodiscard]] inline std::int64_t maxIRaw(std::int64_t x, std::int64_t y) noexcept { return x > y ? x : y; }
// i must be below 64, since a wider shift is undefined; the same holds for bitWRaw and
// testBitWRaw.
[[nodiscard]] inline bool testBitIRaw(std::int64_t x, std::uint64_t i) noexcept { return (std::uint64_t(x) >> i) & 1; }
[[nodiscard]] inline std::uint64_t andNotRaw(std::uint64_t v, std::uint64_t u) noexcept { return v & ~u; }
[[nodiscard]] inline Kern::Ordering cmpWRaw(std::uint64_t v, std::uint64_t u) noexcept {
  return v < u ? Kern::Ordering::LT : v > u ? Kern::Ordering::GT : Kern::Ordering::EQ;
}
// The result is unsigned, so unlike absIRaw this is exact for -2^63 too, giving 2^63.
[[nodiscard]] inline std::uint64_t wordFromAbsIntRaw(std::int64_t x) noexcept {
  return x < 0 ? 0 - std::uint64_t(x) : std::uint64_t(x);
}
[[nodiscard]] inline std::uint64_t minWRaw(std::uint64_t v, std::uint64_t u) noexcept { return v < u ? v : u; }
[[nodiscard]] inline std::uint64_t maxWRaw(std::uint64_t v, std::uint64_t u) noexcept { return v > u ? v : u; }
[[nodiscard]] inline std::uint64_t bitWRaw(std::uint64_t i) noexcept { return std::uint64_t(1) << i; }
[[nodiscard]] inline bool testBitWRaw(std::uint64_t v, std::uint64_t i) noexcept { return (v >> i) & 1; }
[[nodiscard]] inline std::uint64_t shiftRWRaw(std::uint64_t v, std::uint64_t count) noexcept {
  // C++ leaves a shift by 64 or more undefined, so those counts are answered with 0 before
  // shifting.
  return count >= 64 ? 0 : v >> count;
}

// ---- two-word arithmetic ----

// (high, low) of a1*2^64 + a0 + b modulo 2^128.
[[nodiscard]] inline std::pair<std::uint64_t, std::uint64_t> plusWord12Raw(std::uint64_t a0, std::uint64_t a1,
                                                                           std::uint64_t b) noexcept {
  // An unsigned sum that wrapped is smaller than either operand, which is how the carry is found.
  // With a0 = 2^64 - 1 and b = 2, lo is 1, below b, so a1 grows by one.
  std::uint64_t lo = a0 + b;
  return {a1 + (lo < b ? 1 : 0), lo};
}
// (carry, sum) of three words; the carry is 0, 1 or 2.
[[nodiscard]] inline std::pair<std::uint64_t, std::uint64_t> plusWord3Raw(std::uint64_t a, std::uint64_t b,
                                                                          std::uint64_t c) noexcept {
  // Widening the first operand is enough, as the additions run left to right in 128 bits. Three
  // words of all ones give 3*2^64 - 3, which is carry 2 and sum 2^64 - 3.
  const Kern::Word128 s = Kern::Word128(a) + b + c;
  return {std::uint64_t(s >> 64), std::uint64_t(s)};
}
// The quotient is q1*2^64 + q0, and the remainder r is below the divisor.
struct QuotRemWord3 {
  std::uint64_t q1, q0, r;
  friend bool operator==(const QuotRemWord3&, const QuotRemWord3&) = default;
};
// The 128-bit a1*2^64 + a0 divided by b; a zero b raises divide by zero.
[[nodiscard]] inline QuotRemWord3 quotRemWord3Raw(std::uint64_t a1, std::uint64_t a0, std::uint64_t b) {
  if (b == 0) Kern::raiseDivZero();
  // Long division with one word as a digit. Since t < b, the second quotient n / b fits in one
  // word and its cast loses nothing. For a1 = 7, a0 = 0, b = 2: q1 = 3, t = 1, n = 2^64, so q0 =
  // 2^63 and r = 0.
  std::uint64_t q1 = a1 / b, t = a1 % b;
  const Kern::Word128 n = (Kern::Word128(t) << 64) | a0;
  return {q1, std::uint64_t(n / b), std::uint64_t(n % b)};
}

// ---- logarithms, digit counts, powers of two, reversal ----

// All ones for 0.
[[nodiscard]] inline std::uint64_t wordLog2Raw(std::uint64_t v) noexcept {
  // For 0 countl_zero is 64, and the resulting -1 converts to all ones. For 1000 it is 54, giving
  // 9.
  return std::uint64_t(63 - std::countl_zero(v));
}
// Base 0 or 1 raises overflow.
[[nodiscard]] std::uint64_t wordLogBaseRaw(std::uint64_t base, std::uint64_t v);
[[nodiscard]] inline std::uint64_t wordSizeInBaseRaw(std::uint64_t base, std::uint64_t v) {
  // Zero is answered first, so it has no digits in whatever base, and base 0 or 1 raises only for
  // a nonzero v. For 1000 in base 10 the logarithm is 3 and the count 4.
  return v == 0 ? 0 : wordLogBaseRaw(base, v) + 1;
}
[[nodiscard]] inline std::optional<std::uint64_t> wordIsPowerOf2Raw(std::uint64_t v) noexcept {
  // Exactly one set bit marks a power of two, which also rules out 0; the zeros below that bit are
  // the exponent, so 64 gives 6.
  if (std::popcount(v) != 1) return std::nullopt;
  return std::uint64_t(std::countr_zero(v));
}
[[nodiscard]] inline std::uint64_t wordReverseBytesRaw(std::uint64_t v) noexcept { return __builtin_bswap64(v); }
[[nodiscard]] inline std::uint64_t wordReverseBitsRaw(std::uint64_t v) noexcept {
  // Swaps neighbouring bits, then pairs, then half-bytes, which reverses each byte; the byte swap
  // finishes the word. Input 1 becomes 2, 8, 0x80 and finally 2^63.
  v = ((v >> 1) & 0x5555555555555555ull) | ((v & 0x5555555555555555ull) << 1);
  v = ((v >> 2) & 0x3333333333333333ull) | ((v & 0x3333333333333333ull) << 2);
  v = ((v >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((v & 0x0F0F0F0F0F0F0F0Full) << 4);
  return __builtin_bswap64(v);
}
[[nodiscard]] inline std::uint64_t wordReverseBits32Raw(std::uint64_t v) noexcept {
  std::uint64_t r = wordReverseBitsRaw(v);
  // Swapping the halves back leaves each 32-bit half reversed in its own place: 1 gives 2^31. The
  // upper half of v is not cleared.
  return (r >> 32) | (r << 32);
}

// ---- loads of a word from n bytes (0 to 8) ----

[[nodiscard]] inline std::uint64_t wordFromAddrLERaw(std::uint64_t n, const void* a) noexcept {
  const auto* p = static_cast<const std::uint8_t*>(a);
  // memcpy permits an unaligned address. The copied word agrees with the loop below on a
  // little-endian machine, which the loads and stores here rely on.
  if (n == 8) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
  }
  std::uint64_t v = 0;
  // Bytes 01 02 give 0x0201. n must not exceed 8, or the shift would reach 64; n = 0 reads nothing
  // and gives 0.
  for (std::uint64_t k = 0; k < n; ++k) v |= std::uint64_t(p[k]) << (8 * k);
  return v;
}
[[nodiscard]] inline std::uint64_t wordFromAddrBERaw(std::uint64_t n, const void* a) noexcept {
  const auto* p = static_cast<const std::uint8_t*>(a);
  if (n == 8) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
  }
  std::uint64_t v = 0;
  // Each step moves the earlier bytes up, so bytes 01 02 give 0x0102.
  for (std::uint64_t k = 0; k < n; ++k) v = (v << 8) | p[k];
  return v;
}
// With msbf set, the first byte in memory is the most significant.
[[nodiscard]] inline std::uint64_t wordFromAddrRaw(std::uint64_t n, const void* a, bool msbf) noexcept {
  return msbf ? wordFromAddrBERaw(n, a) : wordFromAddrLERaw(n, a);
}
// A byte array is given by its payload address.
[[nodiscard]] inline std::uint64_t wordFromByteArrayLERaw(std::uint64_t n, const void* ba, std::uint64_t off) noexcept {
  // The offset counts bytes, not words, and may be unaligned.
  return wordFromAddrLERaw(n, static_cast<const std::uint8_t*>(ba) + off);
}
[[nodiscard]] inline std::uint64_t wordFromByteArrayBERaw(std::uint64_t n, const void* ba, std::uint64_t off) noexcept {
  return wordFromAddrBERaw(n, static_cast<const std::uint8_t*>(ba) + off);
}
[[nodiscard]] inline std::uint64_t wordFromByteArrayRaw(std::uint64_t n, const void* ba, std::uint64_t off,
                                                        bool msbf) noexcept {
  return wordFromAddrRaw(n, static_cast<const std::uint8_t*>(ba) + off, msbf);
}

// ---- stores of a word ----

inline void wordWriteAddrLERaw(std::uint64_t v, void* a) noexcept { std::memcpy(a, &v, 8); }
// Writes all eight bytes, leading zeros included, unlike wordToAddrBERaw, which leaves them out.
inline void wordWriteAddrBERaw(std::uint64_t v, void* a) noexcept {
  v = __builtin_bswap64(v);
  std::memcpy(a, &v, 8);
}
inline void wordWriteMutableByteArrayLERaw(std::uint64_t v, void* mba, std::uint64_t off) noexcept {
  wordWriteAddrLERaw(v, static_cast<std::uint8_t*>(mba) + off);
}
inline void wordWriteMutableByteArrayBERaw(std::uint64_t v, void* mba, std::uint64_t off) noexcept {
  wordWriteAddrBERaw(v, static_cast<std::uint8_t*>(mba) + off);
}
// The significant bytes only; returns their count (0 for 0).
inline std::uint64_t wordToAddrLERaw(std::uint64_t v, void* a) noexcept {
  auto* p = static_cast<std::uint8_t*>(a);
  std::uint64_t k = 0;
  // The loop ends once the remaining bytes are zero, so 0x0102 writes 02 01 and returns 2. The
  // target needs room for up to eight bytes.
  for (; v != 0; v >>= 8) p[k++] = std::uint8_t(v);
  return k;
}
inline std::uint64_t wordToAddrBERaw(std::uint64_t v, void* a) noexcept {
  auto* p = static_cast<std::uint8_t*>(a);
  // Rounds the used bits up to whole bytes. 0x0102 has 55 leading zeros, six full bytes of them,
  // so width is 16 and the loop writes 01 02. For 0 the width is 0 and nothing is written.
  unsigned width = 64 - (unsigned(std::countl_zero(v)) / 8) * 8;
  std::uint64_t k = 0;
  for (; width > 0; width -= 8) p[k++] = std::uint8_t(v >> (width - 8));
  return k;
}
inline std::uint64_t wordToAddrRaw(std::uint64_t v, void* a, bool msbf) noexcept {
  return msbf ? wordToAddrBERaw(v, a) : wordToAddrLERaw(v, a);
}
inline std::uint64_t wordToMutableByteArrayLERaw(std::uint64_t v, void* mba, std::uint64_t off) noexcept {
  return wordToAddrLERaw(v, static_cast<std::uint8_t*>(mba) + off);
}
inline std::uint64_t wordToMutableByteArrayBERaw(std::uint64_t v, void* mba, std::uint64_t off) noexcept {
  return wordToAddrBERaw(v, static_cast<std::uint8_t*>(mba) + off);
}
inline std::uint64_t wordToMutableByteArrayRaw(std::uint64_t v, void* mba, std::uint64_t off, bool msbf) noexcept {
  return wordToAddrRaw(v, static_cast<std::uint8_t*>(mba) + off, msbf);
}

// ---- adapters over actions of the I/O context (direct calls here) ----

template <class F>
void ioVoid(F&& f) {
  (void)f();
}
// f runs once, in place, and what it throws passes through; only its result is converted.
template <class F>
std::uint64_t ioWordRaw(F&& f) {
  return std::uint64_t(f());
}
template <class F>
std::int64_t ioIntRaw(F&& f) {
  return std::int64_t(f());
}
template <class F>
bool ioBool(F&& f) {
  return bool(f());
}

// ---- exception raisers ----

[[noreturn]] inline std::uint64_t raiseDivZero_WordRaw() { Kern::raiseDivZero(); }
// No value is ever returned. The return type lets the call stand where a word is expected.
[[noreturn]] inline std::uint64_t raiseUnderflow_WordRaw() { Kern::raiseUnderflow(); }
[[noreturn]] inline std::uint64_t unexpectedValue_WordRaw() { Kern::raiseOverflow(); }
[[noreturn]] inline std::int64_t unexpectedValue_IntRaw() { Kern::raiseOverflow(); }
// The value whose evaluation raises overflow.
[[noreturn]] inline void unexpectedValue() { Kern::raiseOverflow(); }

// ---- conversion to a double ----

// x*2^e; exponents beyond the int range saturate to the same infinity or
// zero the exact product would round to.
[[nodiscard]] double intEncodeDoubleRaw(std::int64_t x, std::int64_t e) noexcept;
// v is taken as unsigned, so values from 2^63 up stay positive. The conversion to double already
// rounds v to 53 bits before the scaling.
[[nodiscard]] double wordEncodeDoubleRaw(std::uint64_t v, std::int64_t e) noexcept;

}  // namespace Kern::Num

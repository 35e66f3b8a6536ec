#include <Data/Scientific/Internal/Nearest.hpp>

#include <algorithm>
#include <bit>
#include <cstring>

#include <Kern/Num/Integer.hpp>
#include <Kern/Once.hpp>

namespace Data::Scientific::detail {

namespace {

using U128 = unsigned __int128;
using Kern::Num::Integer;

// 5^q as (hi * 2^64 + lo) * 2^e with the top bit of hi set, rounded down;
// exact for 0 <= q <= kExactQ, the powers below 2^128.
struct Pow5 {
  std::uint64_t hi, lo;
  std::int32_t e;
};
constexpr int kMinQ = -342, kMaxQ = 308, kExactQ = 55;

// Below 10^-342 a word rounds to zero, above 10^308 to infinity: the table
// covers every exponent whose result needs computing.
struct Pow5Table {
  Pow5 at[kMaxQ - kMinQ + 1];
  Pow5Table() {
    auto put = [this](int q, const Integer& y, std::int64_t e) {
      at[q - kMinQ] = {Kern::Num::integerToWord(Kern::Num::integerShiftR(y, 64)), Kern::Num::integerToWord(y),
                       std::int32_t(e)};
    };
    const Integer five(5);
    Integer p(1);
    for (int q = 0; q <= -kMinQ; ++q, p = p * five) {
      const std::int64_t b = std::int64_t(Kern::Num::integerLogBaseWord(2, p));
      if (q <= kMaxQ)
        put(q, b >= 127 ? Kern::Num::integerShiftR(p, std::uint64_t(b - 127)) : Kern::Num::integerShiftL(p, std::uint64_t(127 - b)),
            b - 127);
      // 2^(b+128) / 5^q lies strictly between 2^127 and 2^128.
      if (q > 0) put(-q, Kern::Num::integerQuot(Kern::Num::integerShiftL(Integer(1), std::uint64_t(b + 128)), p), -(b + 128));
    }
  }
};

const Pow5Table& pow5() {
  static constinit Kern::Once<const Pow5Table> t;
  return t.get([] { return Pow5Table(); });
}

// The IEEE bits nearest w * 10^q for a format of Prec significant bits whose
// smallest unit is 2^MinU and whose exponent field of all ones is Inf.
//
// With m the word shifted to its top bit and P the table entry, the value is
// z * 2^E for a real z in [m * P, m * P + m) (z = m * P when P is exact).
// The answer is z rounded at bit sh, where sh follows from z's top bit and
// the subnormal floor. It is decided when the whole interval lies in one
// half-unit cell; z > m * P strictly for inexact P, so a cell boundary at the
// interval's low end still decides, and only an exact z rounds a tie to even.
template <int Prec, int MinU, std::uint64_t InfField, class Bits>
bool nearest(std::uint64_t w, std::int64_t q, Bits& bits) {
  if (w == 0) {
    bits = 0;
    return true;
  }
  if (q < kMinQ || q > kMaxQ) return false;
  const Pow5& p = pow5().at[q - kMinQ];
  const int lz = std::countl_zero(w);
  const std::uint64_t m = w << lz;
  const U128 a = U128(m) * p.lo, b = U128(m) * p.hi;
  const std::uint64_t low = std::uint64_t(a);
  const std::uint64_t mid = std::uint64_t(a >> 64) + std::uint64_t(b);
  const std::uint64_t hi = std::uint64_t(b >> 64) + (mid < std::uint64_t(b) ? 1 : 0);
  // m * P >= 2^190: its top bit is 190 or 191.
  const std::int64_t E = std::int64_t(p.e) + q - lz;
  const std::int64_t top = 190 + std::int64_t(hi >> 63) + E;
  const std::int64_t u = std::max<std::int64_t>(top - (Prec - 1), MinU);
  const std::int64_t sh = u - E;
  // z < 2^192: below half the smallest unit.
  if (sh >= 193) {
    bits = 0;
    return true;
  }
  if (sh == 192) return false;
  // sh >= 190 - (Prec - 1) > 129: the half-unit bit lies in hi.
  const int s1 = int(sh - 129);
  const std::uint64_t cell = hi >> s1;
  const bool exact = q >= 0 && q <= kExactQ;
  if (!exact) {
    const std::uint64_t low2 = low + m;
    const std::uint64_t mid2 = mid + (low2 < low ? 1 : 0);
    const std::uint64_t hi2 = hi + (mid2 < mid ? 1 : 0);
    if ((hi2 >> s1) != cell) return false;
  }
  // Up from the upper half of a unit; a tie (exact, nothing below) to even.
  // Without branches: the half is a coin toss on random input.
  const std::uint64_t below = (hi & ((std::uint64_t(1) << s1) - 1)) | mid | low;
  const std::uint64_t up = cell & 1 & (std::uint64_t(!exact) | std::uint64_t(below != 0) | (cell >> 1));
  const Bits n = Bits((cell >> 1) + up);
  // Unit 2^u is field k + 1 for a normal result, and the carry of n past
  // 2^Prec moves into the field, as does a subnormal's into the normals.
  const std::uint64_t k = std::uint64_t(u - MinU);
  const Bits inf = Bits(InfField) << (Prec - 1);
  if (k + 1 >= InfField) {
    bits = inf;
    return true;
  }
  bits = (Bits(k) << (Prec - 1)) + n;
  if (bits > inf) bits = inf;
  return true;
}

}  // namespace

bool nearestDouble(std::uint64_t w, std::int64_t q, double& out) {
  std::uint64_t bits;
  if (!nearest<53, -1074, 2047>(w, q, bits)) return false;
  std::memcpy(&out, &bits, sizeof out);
  return true;
}

bool nearestFloat(std::uint64_t w, std::int64_t q, float& out) {
  std::uint32_t bits;
  if (!nearest<24, -149, 255>(w, q, bits)) return false;
  std::memcpy(&out, &bits, sizeof out);
  return true;
}

}  // namespace Data::Scientific::detail

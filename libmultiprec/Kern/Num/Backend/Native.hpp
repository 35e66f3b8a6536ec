// The portable limb backend: the operations of the GMP backend, under the
// same names, arguments and result sizes, computed with plain 64-bit word
// arithmetic (128-bit products and a precomputed reciprocal for division).
// Nothing here calls GMP; it is built and exported but not selected.
//
// Unlike the GMP backend, these operations check the array sizes they are
// handed: arguments outside what the callers guarantee raise an ErrorCall
// naming the operation (a zero word divisor raises divide by zero) instead
// of reading or writing past an array. Argument arrays with zero top limbs
// are accepted where the operation's result does not depend on their size.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include <Kern/Int128.hpp>
#include <Kern/Num/WordArray.hpp>

namespace Kern::Num {
class Integer;
class Natural;
}  // namespace Kern::Num

namespace Kern::Num::Backend::Native {

inline constexpr std::string_view backendName() noexcept { return "native"; }

// A bit count split into whole limbs and the bits left over.
inline std::pair<std::uint64_t, std::uint64_t> count_words_bits(std::uint64_t n) noexcept { return {n / 64, n % 64}; }
inline std::pair<std::int64_t, std::int64_t> count_words_bits_int(std::int64_t n) noexcept {
  return {std::int64_t(std::uint64_t(n) / 64), std::int64_t(std::uint64_t(n) % 64)};
}

namespace detail {

using u64 = std::uint64_t;
using u128 = Kern::Word128;

[[noreturn]] void outsideContract(const char* op);
[[noreturn]] void divideByZero();

inline void need(bool ok, const char* op) {
  if (!ok) [[unlikely]]
    outsideContract(op);
}
// The limb count of a without its zero top limbs.
inline std::size_t trimmed(const u64* a, std::size_t n) noexcept {
  while (n && a[n - 1] == 0) --n;
  return n;
}
inline void copy(u64* r, const u64* a, std::size_t n) noexcept {
  if (n) std::memcpy(r, a, n * 8);
}

// Division by one word through its reciprocal: d is normalised (top bit
// set) and v = floor((2^128 - 1) / d) - 2^64, so each step is two
// multiplications instead of a 128-bit division.
struct WordDivisor {
  u64 d, v;
  unsigned s;  // the normalising shift of the original divisor
  explicit WordDivisor(u64 w) noexcept : s(unsigned(std::countl_zero(w))) {
    d = w << s;
    v = u64(((u128(~d) << 64) | ~u64(0)) / d);
  }
  // (u1*2^64 + u0) divided by d, for u1 < d.
  u64 step(u64 u1, u64 u0, u64& rem) const noexcept {
    u128 q = u128(v) * u1 + ((u128(u1) << 64) | u0);
    u64 q1 = u64(q >> 64) + 1, q0 = u64(q);
    u64 r = u0 - q1 * d;
    if (r > q0) {
      --q1;
      r += d;
    }
    if (r >= d) [[unlikely]] {
      ++q1;
      r -= d;
    }
    rem = r;
    return q1;
  }
};

// Quotient (when q is not null) of a (n limbs) by the divisor; gives the
// remainder. q may be a.
inline u64 divWord(u64* q, const u64* a, std::size_t n, const WordDivisor& dv) noexcept {
  if (n == 0) return 0;
  u64 r = 0;
  if (dv.s == 0) {
    for (std::size_t i = n; i-- > 0;) {
      u64 qi = dv.step(r, a[i], r);
      if (q) q[i] = qi;
    }
    return r;
  }
  const unsigned s = dv.s;
  r = a[n - 1] >> (64 - s);
  for (std::size_t i = n; i-- > 0;) {
    u64 lo = a[i] << s;
    if (i) lo |= a[i - 1] >> (64 - s);
    u64 qi = dv.step(r, lo, r);
    if (q) q[i] = qi;
  }
  return r >> s;
}

// r[0..n) += a[0..n) * d; gives the carry word.
inline u64 addmul1(u64* r, const u64* a, std::size_t n, u64 d, u64 carry = 0) noexcept {
  for (std::size_t i = 0; i < n; ++i) {
    u128 p = u128(a[i]) * d + r[i] + carry;
    r[i] = u64(p);
    carry = u64(p >> 64);
  }
  return carry;
}
// r[0..n) = a[0..n) * d; gives the carry word.
inline u64 mul1(u64* r, const u64* a, std::size_t n, u64 d) noexcept {
  u64 carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    u128 p = u128(a[i]) * d + carry;
    r[i] = u64(p);
    carry = u64(p >> 64);
  }
  return carry;
}
// r[0..n) -= b[0..n); gives the borrow.
inline u64 subn(u64* r, const u64* a, const u64* b, std::size_t n) noexcept {
  unsigned char br = 0;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned long long t;
    // Two statements: the second reads the t the first writes.
    const bool o1 = __builtin_sub_overflow(a[i], b[i], &t);
    const bool o2 = __builtin_sub_overflow(t, (unsigned long long)br, &t);
    br = (unsigned char)(o1 | o2);
    r[i] = t;
  }
  return br;
}
// Sign of a - b over n limbs each: exactly -1, 0 or 1.
inline std::int64_t cmpn(const u64* a, const u64* b, std::size_t n) noexcept {
  for (std::size_t i = n; i-- > 0;)
    if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
  return 0;
}

// Shared with the out-of-line operations (Native.cpp).
void mulLimbs(u64* r, const u64* a, std::size_t na, const u64* b, std::size_t nb) noexcept;
// Limbs needed by divLimbs as scratch.
inline std::size_t divScratch(std::size_t na, std::size_t nb) noexcept { return (na + 1) + nb + (nb + 1); }
// a (na limbs) by b (nb limbs, top limb non-zero), na >= nb >= 1. Writes the
// na - nb + 1 quotient limbs to q and the nb remainder limbs to r, each when
// not null; r may be a.
void divLimbs(u64* q, u64* r, const u64* a, std::size_t na, const u64* b, std::size_t nb, u64* scratch) noexcept;

}  // namespace detail

// ---- comparison, addition, subtraction ----

// Requires na = nb. Exactly -1, 0 or 1.
inline std::int64_t bignat_compare(const WordArray& wa, const WordArray& wb) {
  detail::need(wa.size() == wb.size(), "bignat_compare");
  return detail::cmpn(wa.limbs(), wb.limbs(), wa.size());
}

// mwa: max(na, nb) + 1 limbs, shrunk by one when there is no carry out.
inline void bignat_add(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb) {
  const WordArray& lo = wa.size() >= wb.size() ? wa : wb;
  const WordArray& sh = wa.size() >= wb.size() ? wb : wa;
  const std::size_t nl = lo.size(), ns = sh.size();
  detail::need(mwa.size() >= nl + 1, "bignat_add");
  std::uint64_t* r = mwa.limbs();
  const std::uint64_t *a = lo.limbs(), *b = sh.limbs();
  unsigned char c = 0;
  for (std::size_t i = 0; i < ns; ++i) {
    unsigned long long t;
    const bool o1 = __builtin_add_overflow(a[i], b[i], &t);
    const bool o2 = __builtin_add_overflow(t, (unsigned long long)c, &t);
    c = (unsigned char)(o1 | o2);
    r[i] = t;
  }
  std::size_t i = ns;
  for (; c && i < nl; ++i) {
    r[i] = a[i] + 1;
    c = r[i] == 0;
  }
  detail::copy(r + i, a + i, nl - i);
  mwa.setSize(nl + 1);
  mwaWriteMostSignificant(mwa, c);
}

// mwa: na + 1 limbs, shrunk by one when there is no carry out.
inline void bignat_add_word(MutableWordArray& mwa, const WordArray& wa, std::uint64_t w) {
  detail::need(mwa.size() >= wa.size() + 1, "bignat_add_word");
  mwa.setSize(wa.size() + 1);
  mwaInitArrayPlusWord(mwa, wa, w);
}

// mwa: na limbs; na >= nb. False on a borrow out of the top limb.
inline bool bignat_sub(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb) {
  const std::size_t na = wa.size(), nb = wb.size();
  detail::need(na >= nb && mwa.size() >= na, "bignat_sub");
  std::uint64_t* r = mwa.limbs();
  const std::uint64_t* a = wa.limbs();
  std::uint64_t br = detail::subn(r, a, wb.limbs(), nb);
  std::size_t i = nb;
  for (; br && i < na; ++i) {
    r[i] = a[i] - 1;
    br = a[i] == 0;
  }
  detail::copy(r + i, a + i, na - i);
  return br == 0;
}

// mwa: na limbs. False when w > wa.
inline bool bignat_sub_word(MutableWordArray& mwa, const WordArray& wa, std::uint64_t w) {
  const std::size_t na = wa.size();
  detail::need(mwa.size() >= na, "bignat_sub_word");
  std::uint64_t* r = mwa.limbs();
  const std::uint64_t* a = wa.limbs();
  std::uint64_t b = w;
  std::size_t i = 0;
  for (; b && i < na; ++i) {
    r[i] = a[i] - b;
    b = a[i] < b;
  }
  detail::copy(r + i, a + i, na - i);
  return b == 0;
}

// ---- multiplication ----

// mwa: na + 1 limbs; the carry word on top, or shrunk by one when it is 0.
inline void bignat_mul_word(MutableWordArray& mwa, const WordArray& wa, std::uint64_t w) {
  detail::need(mwa.size() >= wa.size() + 1, "bignat_mul_word");
  mwa.setSize(wa.size() + 1);
  mwaWriteMostSignificant(mwa, detail::mul1(mwa.limbs(), wa.limbs(), wa.size(), w));
}

// mwa: na + nb limbs. Zero limbs at the bottom of either factor and zero
// limbs of the shorter one are skipped; nothing is trimmed.
void bignat_mul(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb);

// Adds wa[i..na) * d, plus carry at limb i + j, into mwa at limb i + j; the
// final carry ripples upward from limb na + j, and mwa must absorb it.
void bignat_mul_mul(MutableWordArray& mwa, const WordArray& wa, std::uint64_t d, std::int64_t j, std::int64_t i,
                    std::uint64_t carry);

// ---- population count, shifts, bitwise operations ----

inline std::uint64_t bignat_popcount(const WordArray& wa) noexcept {
  std::uint64_t c = 0;
  for (std::size_t i = 0; i < wa.size(); ++i) c += std::uint64_t(std::popcount(wa[i]));
  return c;
}

// mwa: na + n/64 limbs, plus one when n%64 != 0 (shrunk by one when the bits
// shifted out of the top are all 0).
inline void bignat_shiftl(MutableWordArray& mwa, const WordArray& wa, std::uint64_t n) {
  const std::size_t na = wa.size(), k = std::size_t(n / 64);
  const unsigned c = unsigned(n % 64);
  detail::need(n / 64 <= maxWordArrayLimbs && mwa.size() >= na + k + (c ? 1 : 0), "bignat_shiftl");
  std::uint64_t* r = mwa.limbs();
  const std::uint64_t* a = wa.limbs();
  for (std::size_t i = 0; i < k; ++i) r[i] = 0;
  if (c == 0) {
    detail::copy(r + k, a, na);
    mwa.setSize(na + k);
    return;
  }
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < na; ++i) {
    r[i + k] = (a[i] << c) | carry;
    carry = a[i] >> (64 - c);
  }
  mwa.setSize(na + k + 1);
  mwaWriteMostSignificant(mwa, carry);
}

// mwa: na - n/64 limbs; n/64 < na.
inline void bignat_shiftr(MutableWordArray& mwa, const WordArray& wa, std::uint64_t n) {
  const std::size_t na = wa.size();
  detail::need(n / 64 < na && mwa.size() >= na - n / 64, "bignat_shiftr");
  const std::size_t k = std::size_t(n / 64), m = na - k;
  const unsigned c = unsigned(n % 64);
  std::uint64_t* r = mwa.limbs();
  const std::uint64_t* a = wa.limbs() + k;
  if (c == 0) {
    detail::copy(r, a, m);
    return;
  }
  std::uint64_t carry = 0;
  for (std::size_t i = m; i-- > 0;) {
    r[i] = (a[i] >> c) | carry;
    carry = a[i] << (64 - c);
  }
}

// mwa: na - (n-1)/64 limbs; wa / 2^n rounded up. n >= 1, n/64 < na.
inline void bignat_shiftr_neg(MutableWordArray& mwa, const WordArray& wa, std::uint64_t n) {
  const std::size_t na = wa.size();
  detail::need(n >= 1 && n / 64 < na && mwa.size() >= na - (n - 1) / 64, "bignat_shiftr_neg");
  const std::size_t k = std::size_t(n / 64), out = na - std::size_t((n - 1) / 64);
  const unsigned c = unsigned(n % 64);
  mwa[out - 1] = 0;
  bignat_shiftr(mwa, wa, n);
  bool lost = c != 0 && (wa[k] << (64 - c)) != 0;
  for (std::size_t i = 0; !lost && i < k; ++i) lost = wa[i] != 0;
  if (lost) mwaAddInplaceWordRaw(mwa, 0, 1);
}

namespace detail {
template <class F>
inline void bitwiseLonger(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb, const char* op, F f) {
  const WordArray& lo = wa.size() >= wb.size() ? wa : wb;
  const WordArray& sh = wa.size() >= wb.size() ? wb : wa;
  need(mwa.size() >= lo.size(), op);
  u64* r = mwa.limbs();
  const u64 *a = lo.limbs(), *b = sh.limbs();
  for (std::size_t i = 0; i < sh.size(); ++i) r[i] = f(a[i], b[i]);
  copy(r + sh.size(), a + sh.size(), lo.size() - sh.size());
}
}  // namespace detail

// mwa: max(na, nb) limbs.
inline void bignat_or(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb) {
  detail::bitwiseLonger(mwa, wa, wb, "bignat_or", [](std::uint64_t x, std::uint64_t y) { return x | y; });
}
inline void bignat_xor(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb) {
  detail::bitwiseLonger(mwa, wa, wb, "bignat_xor", [](std::uint64_t x, std::uint64_t y) { return x ^ y; });
}
// mwa: min(na, nb) limbs.
inline void bignat_and(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb) {
  const std::size_t n = wa.size() < wb.size() ? wa.size() : wb.size();
  detail::need(mwa.size() >= n, "bignat_and");
  std::uint64_t* r = mwa.limbs();
  for (std::size_t i = 0; i < n; ++i) r[i] = wa[i] & wb[i];
}
// mwa: na limbs; limbs of wb beyond nb count as 0.
inline void bignat_and_not(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb) {
  const std::size_t na = wa.size(), n = na < wb.size() ? na : wb.size();
  detail::need(mwa.size() >= na, "bignat_and_not");
  std::uint64_t* r = mwa.limbs();
  for (std::size_t i = 0; i < n; ++i) r[i] = wa[i] & ~wb[i];
  detail::copy(r + n, wa.limbs() + n, na - n);
}

// ---- division ----

// mwq: na limbs; gives the remainder. A zero w raises divide by zero.
inline std::uint64_t bignat_quotrem_word(MutableWordArray& mwq, const WordArray& wa, std::uint64_t w) {
  if (w == 0) detail::divideByZero();
  detail::need(mwq.size() >= wa.size(), "bignat_quotrem_word");
  return detail::divWord(mwq.limbs(), wa.limbs(), wa.size(), detail::WordDivisor(w));
}
inline void bignat_quot_word(MutableWordArray& mwq, const WordArray& wa, std::uint64_t w) {
  if (w == 0) detail::divideByZero();
  detail::need(mwq.size() >= wa.size(), "bignat_quot_word");
  detail::divWord(mwq.limbs(), wa.limbs(), wa.size(), detail::WordDivisor(w));
}
inline std::uint64_t bignat_rem_word(const WordArray& wa, std::uint64_t w) {
  if (w == 0) detail::divideByZero();
  return detail::divWord(nullptr, wa.limbs(), wa.size(), detail::WordDivisor(w));
}

// mwq: na - nb + 1 limbs, mwr: nb limbs; na >= nb >= 1. Both are trimmed.
// A divisor of only zero limbs raises divide by zero.
void bignat_quotrem(MutableWordArray& mwq, MutableWordArray& mwr, const WordArray& wa, const WordArray& wb);
void bignat_quot(MutableWordArray& mwq, const WordArray& wa, const WordArray& wb);
void bignat_rem(MutableWordArray& mwr, const WordArray& wa, const WordArray& wb);
// Division by a divisor B whose top bit is set. With m the limb count of A
// and p = m - nb: A's limbs from p up must be below 2B, and below B when p
// is not below mwq's count; mwq (at least p limbs, p + 1 to hold a top
// digit) receives the quotient and A the remainder.
void bignat_quotrem_normalized(MutableWordArray& mwq, MutableWordArray& A, const WordArray& B);

// ---- gcd ----

inline std::uint64_t bignat_gcd_word_word(std::uint64_t v, std::uint64_t u) noexcept {
  if (v == 0) return u;
  if (u == 0) return v;
  // Binary gcd: the same result as Euclid's, without divisions.
  const int shift = std::countr_zero(v | u);
  v >>= std::countr_zero(v);
  do {
    u >>= std::countr_zero(u);
    if (v > u) std::swap(v, u);
    u -= v;
  } while (u != 0);
  return v << shift;
}
// A zero w raises divide by zero; na = 0 gives w.
std::uint64_t bignat_gcd_word(const WordArray& wa, std::uint64_t w);
// mwa: nb limbs, shrunk to the gcd's count; na >= nb >= 1.
void bignat_gcd(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb);

// ---- conversion to a double ----

// The sum, from limb 0 up, of each limb times 2^(e + 64i), rounded at each
// step.
double bignat_encode_double(const WordArray& wa, std::int64_t e) noexcept;

// ---- modular powers ----

// b^e mod m; m >= 2 (a zero m raises divide by zero, 1 gives 0).
std::uint64_t bignat_powmod_word(const WordArray& wb, const WordArray& we, std::uint64_t m);
// m != 0 (a zero m raises divide by zero).
std::uint64_t bignat_powmod_words(std::uint64_t b, std::uint64_t e, std::uint64_t m);
// mwr: nm limbs, shrunk to the result's count; m != 0.
void bignat_powmod(MutableWordArray& mwr, const WordArray& wb, const WordArray& we, const WordArray& wm);

// ---- whole-value operations ----

// (g, x, y) of the classical extended Euclid: g = gcd(a, b) >= 0 and
// a*x + b*y = g.
std::tuple<Integer, Integer, Integer> integer_gcde(const Integer& a, const Integer& b);
// r with 1 <= r < m and x*r = 1 (mod m); absent when x and m share a factor.
// m >= 2.
std::optional<Natural> integer_recip_mod(const Integer& x, const Natural& m);
// The least non-negative residue of b^e modulo m; m >= 1.
Natural integer_powmod(const Integer& b, const Natural& e, const Natural& m);

}  // namespace Kern::Num::Backend::Native

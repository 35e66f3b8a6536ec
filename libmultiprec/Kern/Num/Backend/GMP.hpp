// The limb backend over GMP: each operation hands the arrays' payloads to
// GMP's low-level functions or to the C adapters of libmultiprec, writing
// into the caller's mutable array. Everything is inline so that a call is
// compiled in place.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <tuple>

#include <gmp.h>

#include <Kern/Num/WordArray.hpp>
#include <gmp_wrappers.h>

namespace Kern::Num {
class Integer;
class Natural;
}  // namespace Kern::Num

namespace Kern::Num::Backend::GMP {

static_assert(sizeof(mp_limb_t) == 8 && sizeof(mp_size_t) == 8, "64-bit limbs and sizes");

namespace detail {
inline mp_limb_t* out(MutableWordArray& m) noexcept { return reinterpret_cast<mp_limb_t*>(m.limbs()); }
inline const mp_limb_t* in(const WordArray& w) noexcept { return reinterpret_cast<const mp_limb_t*>(w.limbs()); }
inline mp_size_t sz(const WordArray& w) noexcept { return mp_size_t(w.size()); }
inline void copyLimbs(MutableWordArray& m, std::size_t at, const WordArray& w, std::size_t from,
                      std::size_t n) noexcept {
  if (n) std::memcpy(m.limbs() + at, w.limbs() + from, n * 8);
}
[[noreturn]] void gmpSizeOverflow();
}  // namespace detail

// GMP's integer records keep sizes in an int: a larger limb count raises
// the overflow exception instead of being cut short.
inline mp_size_t checkedGmpSize(std::int64_t n) {
  if (n > INT_MAX || n < -INT_MAX) detail::gmpSizeOverflow();
  return mp_size_t(n);
}
// A limb count is already a full word.
inline std::int64_t narrowGmpSizeRaw(std::int64_t n) noexcept { return n; }
// The low 32 bits, sign-extended.
inline std::int64_t narrowCIntRaw(std::int64_t n) noexcept { return std::int32_t(std::uint32_t(std::uint64_t(n))); }

inline constexpr std::string_view backendName() noexcept { return "gmp"; }

// ---- the contract ----

// Requires na = nb.
inline std::int64_t bignat_compare(const WordArray& wa, const WordArray& wb) noexcept {
  return mpn_cmp(detail::in(wa), detail::in(wb), detail::sz(wa));
}

// mwa: max(na, nb) + 1 limbs; na, nb >= 1.
inline void bignat_add(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb) noexcept {
  mp_limb_t c = wb.size() > wa.size()
                    ? mpn_add(detail::out(mwa), detail::in(wb), detail::sz(wb), detail::in(wa), detail::sz(wa))
                    : mpn_add(detail::out(mwa), detail::in(wa), detail::sz(wa), detail::in(wb), detail::sz(wb));
  mwaWriteMostSignificant(mwa, c);
}

// mwa: na + 1 limbs; na >= 1.
inline void bignat_add_word(MutableWordArray& mwa, const WordArray& wa, std::uint64_t w) noexcept {
  mwaWriteMostSignificant(mwa, mpn_add_1(detail::out(mwa), detail::in(wa), detail::sz(wa), w));
}

// mwa: na limbs; na >= nb >= 1. False on a borrow out of the top limb.
inline bool bignat_sub(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb) noexcept {
  return mpn_sub(detail::out(mwa), detail::in(wa), detail::sz(wa), detail::in(wb), detail::sz(wb)) == 0;
}

inline bool bignat_sub_word(MutableWordArray& mwa, const WordArray& wa, std::uint64_t w) noexcept {
  return mpn_sub_1(detail::out(mwa), detail::in(wa), detail::sz(wa), w) == 0;
}

// mwa: na + nb limbs; na >= nb >= 1.
inline void bignat_mul(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb) noexcept {
  mpn_mul(detail::out(mwa), detail::in(wa), detail::sz(wa), detail::in(wb), detail::sz(wb));
}

// mwa: na + 1 limbs.
inline void bignat_mul_word(MutableWordArray& mwa, const WordArray& wa, std::uint64_t w) noexcept {
  mwaWriteMostSignificant(mwa, mpn_mul_1(detail::out(mwa), detail::in(wa), detail::sz(wa), w));
}

inline std::uint64_t bignat_popcount(const WordArray& wa) noexcept {
  return wa.size() ? mpn_popcount(detail::in(wa), detail::sz(wa)) : 0;
}

// mwa: na + n/64 (+1 when n%64 != 0) limbs; na >= 1, n >= 1.
inline void bignat_shiftl(MutableWordArray& mwa, const WordArray& wa, std::uint64_t n) noexcept {
  integer_gmp_mpn_lshift(detail::out(mwa), detail::in(wa), detail::sz(wa), n);
}
// mwa: na - n/64 limbs; n/64 < na.
inline void bignat_shiftr(MutableWordArray& mwa, const WordArray& wa, std::uint64_t n) noexcept {
  integer_gmp_mpn_rshift(detail::out(mwa), detail::in(wa), detail::sz(wa), n);
}
// mwa: na - (n-1)/64 limbs; n >= 1, n/64 < na.
inline void bignat_shiftr_neg(MutableWordArray& mwa, const WordArray& wa, std::uint64_t n) noexcept {
  integer_gmp_mpn_rshift_2c(detail::out(mwa), detail::in(wa), detail::sz(wa), n);
}

// mwa: max(na, nb) limbs.
inline void bignat_or(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb) noexcept {
  const WordArray& lo = wa.size() >= wb.size() ? wa : wb;
  const WordArray& sh = wa.size() >= wb.size() ? wb : wa;
  if (sh.size()) integer_gmp_mpn_ior_n(detail::out(mwa), detail::in(lo), detail::in(sh), detail::sz(sh));
  detail::copyLimbs(mwa, sh.size(), lo, sh.size(), lo.size() - sh.size());
}
inline void bignat_xor(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb) noexcept {
  const WordArray& lo = wa.size() >= wb.size() ? wa : wb;
  const WordArray& sh = wa.size() >= wb.size() ? wb : wa;
  if (sh.size()) integer_gmp_mpn_xor_n(detail::out(mwa), detail::in(lo), detail::in(sh), detail::sz(sh));
  detail::copyLimbs(mwa, sh.size(), lo, sh.size(), lo.size() - sh.size());
}
// mwa: min(na, nb) limbs.
inline void bignat_and(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb) noexcept {
  std::size_t n = wa.size() < wb.size() ? wa.size() : wb.size();
  if (n) integer_gmp_mpn_and_n(detail::out(mwa), detail::in(wa), detail::in(wb), mp_size_t(n));
}
// mwa: na limbs.
inline void bignat_and_not(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb) noexcept {
  std::size_t n = wa.size() < wb.size() ? wa.size() : wb.size();
  if (n) integer_gmp_mpn_andn_n(detail::out(mwa), detail::in(wa), detail::in(wb), mp_size_t(n));
  if (wa.size() > n) detail::copyLimbs(mwa, n, wa, n, wa.size() - n);
}

// mwq: na - nb + 1 limbs, mwr: nb limbs; na >= nb >= 1.
inline void bignat_quotrem(MutableWordArray& mwq, MutableWordArray& mwr, const WordArray& wa,
                           const WordArray& wb) noexcept {
  mpn_tdiv_qr(detail::out(mwq), detail::out(mwr), 0, detail::in(wa), detail::sz(wa), detail::in(wb), detail::sz(wb));
}
inline void bignat_quot(MutableWordArray& mwq, const WordArray& wa, const WordArray& wb) noexcept {
  integer_gmp_mpn_tdiv_q(detail::out(mwq), detail::in(wa), detail::sz(wa), detail::in(wb), detail::sz(wb));
}
inline void bignat_rem(MutableWordArray& mwr, const WordArray& wa, const WordArray& wb) noexcept {
  integer_gmp_mpn_tdiv_r(detail::out(mwr), detail::in(wa), detail::sz(wa), detail::in(wb), detail::sz(wb));
}

// mwq: na limbs; w != 0. Gives the remainder.
inline std::uint64_t bignat_quotrem_word(MutableWordArray& mwq, const WordArray& wa, std::uint64_t w) noexcept {
  return wa.size() ? mpn_divrem_1(detail::out(mwq), 0, detail::in(wa), detail::sz(wa), w) : 0;
}
inline void bignat_quot_word(MutableWordArray& mwq, const WordArray& wa, std::uint64_t w) noexcept {
  if (wa.size()) mpn_divrem_1(detail::out(mwq), 0, detail::in(wa), detail::sz(wa), w);
}
inline std::uint64_t bignat_rem_word(const WordArray& wa, std::uint64_t w) noexcept {
  return wa.size() ? mpn_mod_1(detail::in(wa), detail::sz(wa), w) : 0;
}

// mwa: nb limbs, shrunk to the gcd's count; na >= nb >= 1.
inline void bignat_gcd(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb) {
  checkedGmpSize(detail::sz(wa));
  mp_size_t rn = integer_gmp_mpn_gcd(detail::out(mwa), detail::in(wa), detail::sz(wa), detail::in(wb), detail::sz(wb));
  mwa.setSize(std::size_t(rn));
}
// na >= 1, w != 0.
inline std::uint64_t bignat_gcd_word(const WordArray& wa, std::uint64_t w) noexcept {
  return integer_gmp_mpn_gcd_1(detail::in(wa), detail::sz(wa), w);
}
inline std::uint64_t bignat_gcd_word_word(std::uint64_t v, std::uint64_t u) noexcept {
  return integer_gmp_gcd_word(v, u);
}

inline double bignat_encode_double(const WordArray& wa, std::int64_t e) {
  return integer_gmp_mpn_get_d(detail::in(wa), checkedGmpSize(detail::sz(wa)), e);
}

// m >= 2, e >= 1.
inline std::uint64_t bignat_powmod_word(const WordArray& wb, const WordArray& we, std::uint64_t m) {
  return integer_gmp_powm1(detail::in(wb), checkedGmpSize(detail::sz(wb)), detail::in(we),
                           checkedGmpSize(detail::sz(we)), m);
}
// m != 0.
inline std::uint64_t bignat_powmod_words(std::uint64_t b, std::uint64_t e, std::uint64_t m) noexcept {
  return integer_gmp_powm_word(b, e, m);
}
// mwr: nm limbs, shrunk to the result's count; m != 0, e >= 1.
inline void bignat_powmod(MutableWordArray& mwr, const WordArray& wb, const WordArray& we, const WordArray& wm) {
  mp_size_t rn = integer_gmp_powm(detail::out(mwr), detail::in(wb), checkedGmpSize(detail::sz(wb)), detail::in(we),
                                  checkedGmpSize(detail::sz(we)), detail::in(wm), checkedGmpSize(detail::sz(wm)));
  mwr.setSize(std::size_t(rn));
}

// The operations on whole values (defined with Backend/GMPInteger.hpp).
// (g, x, y) with g = gcd(a, b) > 0 and a*x + b*y = g; a != 0, b != 0.
std::tuple<Integer, Integer, Integer> integer_gcde(const Integer& a, const Integer& b);
// r with 1 <= r < m and x*r = 1 (mod m), absent when x and m share a factor;
// x != 0, m >= 2.
std::optional<Natural> integer_recip_mod(const Integer& x, const Natural& m);
// The least non-negative residue of b^e modulo m; m >= 2, e >= 1.
Natural integer_powmod(const Integer& b, const Natural& e, const Natural& m);

}  // namespace Kern::Num::Backend::GMP

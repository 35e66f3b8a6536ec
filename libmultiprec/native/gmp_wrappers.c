/* Adapters from limb arrays to GMP.
 *
 * Inputs are read in place through read-only integer records; results of
 * GMP's integer functions are copied out of records GMP owns, which are
 * released before returning. Every check is compiled in and reports through
 * the C library's assertion failure. */
#include "gmp_wrappers.h"

#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#define SIZEOF_LMWORD 8

/* The C library's assertion failure, which <assert.h> hides under NDEBUG:
 * these checks stay on in every build. */
extern void __assert_fail(const char* assertion, const char* file, unsigned int line, const char* function)
    __attribute__((__noreturn__));

/* The text reported is the expression as written, spaces included, so the
 * checks whose text is spaced unevenly are kept out of the formatter. */
#define check(e) ((e) ? (void)0 : __assert_fail(#e, "gmp_wrappers", __LINE__, __func__))

// Sizes carry the sign of the number, as in GMP, so the limb count is the absolute value. The
// argument is evaluated twice.
#define mp_size_abs(x) ((x) < 0 ? -(x) : (x))
// Zero comes either with no limbs or as a single zero limb with a size of 1 or -1. Longer runs of
// zero limbs are not recognised here.
#define mp_limb_zero_p(p, n) ((n) == 0 || ((n) == 1 && (p)[0] == 0) || ((n) == -1 && (p)[0] == 0))
/* GMP keeps record sizes in an int: a larger count would be cut short. */
#define mp_size_fits_int(n) ((n) >= -(mp_size_t)INT_MAX && (n) <= (mp_size_t)INT_MAX)

/* A read-only record over n limbs at p (n signed). */
static mpz_srcptr view(mpz_ptr z, const mp_limb_t* p, mp_size_t n) {
  check(mp_size_fits_int(n));
  if (mp_limb_zero_p(p, n)) n = 0;
  // The record points into the caller's limbs, which must outlive it. It must not be passed to
  // mpz_clear, which would free memory GMP does not own.
  return mpz_roinit_n(z, p, n);
}

/* ---- shifts ---- */

mp_limb_t integer_gmp_mpn_rshift(mp_limb_t r[], const mp_limb_t s[], mp_size_t sn, mp_bitcnt_t count) {
  // The count splits into whole limbs, skipped by starting at s + k, and bits within a limb: 70
  // gives k = 1 and c = 6. sn must be greater than k, as the top limb of the result is read at the
  // end.
  const mp_size_t k = (mp_size_t)(count / GMP_NUMB_BITS);
  const unsigned c = (unsigned)(count % GMP_NUMB_BITS);
  const mp_size_t rn = sn - k;
  // mpn_rshift does not accept a count of 0, so a shift by whole limbs is a plain copy.
  if (c)
    mpn_rshift(r, s + k, rn, c);
  else
    memcpy(r, s + k, (size_t)rn * sizeof(mp_limb_t));
  return r[rn - 1];
}

// Shifts the magnitude of a negative number so that the result rounds toward minus infinity: if a
// nonzero bit is lost, the magnitude grows by one. For -5 shifted by 1, 5 becomes 2, a 1 is lost,
// and the result is 3, meaning -3.
mp_limb_t integer_gmp_mpn_rshift_2c(mp_limb_t r[], const mp_limb_t s[], mp_size_t sn, mp_bitcnt_t count) {
  const mp_size_t k = (mp_size_t)(count / GMP_NUMB_BITS);
  const unsigned c = (unsigned)(count % GMP_NUMB_BITS);
  mp_size_t rn = sn - k;
  int nz_shift_out = 0;
  if (c) {
    // mpn_rshift returns the bits it pushed out, so a nonzero return means the shift was inexact.
    if (mpn_rshift(r, s + k, rn, c)) nz_shift_out = 1;
  } else {
    // A copied top limb may be all ones, so the increment needs one more limb to carry into, and r
    // must have room for sn - k + 1 limbs. {1, 2^64 - 1} shifted by 64 gives {0, 1}.
    r[rn] = 0;
    memcpy(r, s + k, (size_t)rn * sizeof(mp_limb_t));
    rn++;
  }
  // The skipped low limbs never went through mpn_rshift, so they are searched for lost bits
  // separately.
  for (mp_size_t i = 0; !nz_shift_out && i < k; i++)
    if (s[i]) nz_shift_out = 1;
  if (nz_shift_out) {
    mp_size_t i = 0;
    for (; i < rn; i++)
      if (++r[i]) break;
    // Not reached by a carry: after a bit shift the top limb has a clear high bit, and after a
    // copy the top limb is the added zero.
    if (i == rn) abort();
  }
  return r[rn - 1];
}

// r needs sn + k limbs, and one more when the count is not a multiple of the limb width. That
// extra limb is written even if it is 0: {1} shifted by 65 fills r with {0, 2, 0} and returns 0.
mp_limb_t integer_gmp_mpn_lshift(mp_limb_t r[], const mp_limb_t s[], mp_size_t sn, mp_bitcnt_t count) {
  const mp_size_t k = (mp_size_t)(count / GMP_NUMB_BITS);
  const unsigned c = (unsigned)(count % GMP_NUMB_BITS);
  const mp_size_t rn0 = sn + k;
  if (k) memset(r, 0, (size_t)k * sizeof(mp_limb_t));
  if (c) {
    const mp_limb_t msl = mpn_lshift(r + k, s, sn, c);
    r[rn0] = msl;
    return msl;
  }
  memcpy(r + k, s, (size_t)sn * sizeof(mp_limb_t));
  return r[rn0 - 1];
}

/* ---- conversion to a double ---- */

double integer_gmp_mpn_get_d(const mp_limb_t s[], mp_size_t sn, int64_t exponent) {
  if (mp_limb_zero_p(s, sn)) return 0.0;
  mpz_t z;
  view(z, s, sn);
  if (exponent == 0) return mpz_get_d(z);
  long e = 0;
  // d lies in [0.5, 1) and e is its binary exponent. For the limb 3 and exponent 4, d is 0.75 and
  // e is 2, so the sum is 6 and the result is 48.
  const double d = mpz_get_d_2exp(&e, z);
  /* The binary exponent of any double result lies far inside +-2^20: a sum
   * beyond that saturates, so ldexp gives the infinity or zero it must. */
  int64_t sum;
  if (__builtin_add_overflow((int64_t)e, exponent, &sum)) sum = exponent > 0 ? INT64_MAX : INT64_MIN;
  if (sum > (1 << 20)) sum = 1 << 20;
  if (sum < -(1 << 20)) sum = -(1 << 20);
  return ldexp(d, (int)sum);
}

/* ---- gcd ---- */

mp_limb_t integer_gmp_gcd_word(mp_limb_t x, mp_limb_t y) {
  // mpn_gcd_1 requires nonzero operands, so zeros are settled first; the gcd of 0 and 0 comes out
  // as 0.
  if (x == 0) return y;
  if (y == 0) return x;
  return mpn_gcd_1(&x, 1, y);
}

mp_limb_t integer_gmp_mpn_gcd_1(const mp_limb_t x[], mp_size_t xn, mp_limb_t y) {
  check(xn > 0);
  // Only the one-limb case may contain zeros; a longer x needs a nonzero y.
  if (xn == 1) return integer_gmp_gcd_word(x[0], y);
  check(xn == 1 || y != 0);
  return mpn_gcd_1(x, xn, y);
}

mp_size_t integer_gmp_mpn_gcd(mp_limb_t r[], const mp_limb_t x[], mp_size_t xn, const mp_limb_t y[], mp_size_t yn) {
  const mp_limb_t* y0 = y;
  check(xn >= yn);
  check(yn > 0);
  check(xn == yn || yn > 1 || y0[0] != 0);
  if (yn == 1) {
    // The checks above let a zero y through only beside a one-limb x, and the gcd is then x
    // itself.
    if (y[0]) {
      r[0] = integer_gmp_mpn_gcd_1(x, xn, y[0]);
    } else {
      // clang-format off
      check(xn==yn);
      // clang-format on
      r[0] = x[0];
    }
    return 1;
  }
  mpz_t xz, yz, rz;
  view(xz, x, xn);
  view(yz, y, yn);
  mpz_init(rz);
  mpz_gcd(rz, xz, yz);
  const mp_size_t rn = rz[0]._mp_size;
  check(rn > 0);
  check(rn <= xn);
  memcpy(r, rz[0]._mp_d, (size_t)rn * sizeof(mp_limb_t));
  mpz_clear(rz);
  return rn;
}

// Finds g = x*s + y*t. The limbs written are magnitudes, and the signs of s and t are in *ssn and
// *stn. For x = 6 and y = 4, g is 2, s is 1 and t is -1, so *stn is -1 and t holds the limb 1.
void integer_gmp_gcdext(mp_limb_t s[], int32_t* ssn, mp_limb_t t[], int32_t* stn, mp_limb_t g[], int32_t* gn,
                        const mp_limb_t x[], mp_size_t xn, const mp_limb_t y[], mp_size_t yn) {
  mpz_t xz, yz, gz, sz, tz;
  view(xz, x, xn);
  view(yz, y, yn);
  mpz_init(gz);
  mpz_init(sz);
  mpz_init(tz);
  mpz_gcdext(gz, sz, tz, xz, yz);

  // The gcd divides both operands, so the shorter one bounds its limbs. Each bound is checked
  // before its copy, so g, s and t need room for gn0, |yn| and |xn| limbs.
  const mp_size_t gn0 = mp_size_abs(xn) < mp_size_abs(yn) ? mp_size_abs(xn) : mp_size_abs(yn);
  *gn = gz[0]._mp_size;
  check(0 <= *gn && *gn <= gn0);
  memcpy(g, gz[0]._mp_d, (size_t)*gn * sizeof(mp_limb_t));
  mpz_clear(gz);

  *ssn = sz[0]._mp_size;
  const mp_size_t sn = mp_size_abs(*ssn);
  check(sn <= mp_size_abs(yn));
  memcpy(s, sz[0]._mp_d, (size_t)sn * sizeof(mp_limb_t));
  mpz_clear(sz);

  *stn = tz[0]._mp_size;
  const mp_size_t tn = mp_size_abs(*stn);
  check(tn <= mp_size_abs(xn));
  memcpy(t, tz[0]._mp_d, (size_t)tn * sizeof(mp_limb_t));
  mpz_clear(tz);
}

/* ---- truncating division ---- */

#define SCRATCH_STACK_LIMBS 128

// Returns the caller's array for up to 128 limbs and a heap block beyond that. The caller must
// free the result only when it differs from the array it passed in.
static mp_limb_t* scratch(mp_limb_t* onstack, mp_size_t n) {
  if (n <= SCRATCH_STACK_LIMBS) return onstack;
  mp_limb_t* p = malloc((size_t)n * sizeof(mp_limb_t));
  if (!p) abort();
  return p;
}

// q receives nn - dn + 1 limbs, of which the top one may be zero. The top limb of d must be
// nonzero, as mpn_tdiv_qr requires.
void integer_gmp_mpn_tdiv_q(mp_limb_t q[], const mp_limb_t n[], mp_size_t nn, const mp_limb_t d[], mp_size_t dn) {
  // clang-format off
  check(nn>=dn);
  // clang-format on
  mp_limb_t buf[SCRATCH_STACK_LIMBS];
  // mpn_tdiv_qr writes the remainder as well, so its dn limbs need a place even though they are
  // thrown away.
  mp_limb_t* r = scratch(buf, dn);
  mpn_tdiv_qr(q, r, 0, n, nn, d, dn);
  if (r != buf) free(r);
}

void integer_gmp_mpn_tdiv_r(mp_limb_t r[], const mp_limb_t n[], mp_size_t nn, const mp_limb_t d[], mp_size_t dn) {
  // clang-format off
  check(nn>=dn);
  // clang-format on
  mp_limb_t buf[SCRATCH_STACK_LIMBS];
  // Here the quotient is the part thrown away: 3 limbs divided by 2 need 2 scratch limbs, while r
  // receives dn limbs.
  mp_limb_t* q = scratch(buf, nn - dn + 1);
  mpn_tdiv_qr(q, r, 0, n, nn, d, dn);
  if (q != buf) free(q);
}

/* ---- digit counts ---- */

uint64_t integer_gmp_mpn_sizeinbase(const mp_limb_t s[], mp_size_t sn, uint32_t base) {
  check(2 <= base && base <= 256);
  if (mp_limb_zero_p(s, sn)) return 1;
  mpz_t z;
  view(z, s, sn);
  // Exact when base is a power of two; for other bases the count may be one too high, so it serves
  // as a buffer size rather than a digit count.
  return mpz_sizeinbase(z, (int)base);
}

uint64_t integer_gmp_mpn_sizeinbase1(mp_limb_t s, uint32_t base) {
  return s ? integer_gmp_mpn_sizeinbase(&s, 1, base) : 1;
}

/* ---- base-256 export and import ---- */

uint64_t integer_gmp_mpn_export(const mp_limb_t s[], mp_size_t sn, void* destaddr, uint64_t destofs, int msbf) {
  check(msbf == 0 || msbf == 1);
  if (mp_limb_zero_p(s, sn)) return 0;
  mpz_t z;
  view(z, s, sn);
  size_t count = 0;
  // Units of one byte, most significant first for order 1 and least significant first for -1. The
  // value 258 with msbf set writes the bytes 1 and 2, and count becomes 2. The destination must
  // already have the room.
  mpz_export((char*)destaddr + destofs, &count, msbf ? 1 : -1, 1, 0, 0, z);
  return count;
}

uint64_t integer_gmp_mpn_export1(mp_limb_t s, void* destaddr, uint64_t destofs, int msbf) {
  return integer_gmp_mpn_export(&s, s ? 1 : 0, destaddr, destofs, msbf);
}

mp_limb_t integer_gmp_mpn_import1(const uint8_t* srcaddr, uint64_t srcofs, uint64_t srclen, int msbf) {
  check(msbf == 0 || msbf == 1);
  check(srclen <= SIZEOF_LMWORD);
  const uint8_t* p = srcaddr + srcofs;
  // At most eight bytes come in, so the shifts stay below 64, and no bytes give 0. The bytes 1, 2
  // read as 258 with msbf and as 513 without.
  mp_limb_t v = 0;
  if (msbf)
    for (uint64_t i = 0; i < srclen; i++) v = (v << 8) | p[i];
  else
    for (uint64_t i = 0; i < srclen; i++) v |= (mp_limb_t)p[i] << (8 * i);
  return v;
}

void integer_gmp_mpn_import(mp_limb_t r[], const uint8_t* srcaddr, uint64_t srcofs, uint64_t srclen, int msbf) {
  check(msbf == 0 || msbf == 1);
  const uint8_t* p = srcaddr + srcofs;
  const uint64_t w = srclen / SIZEOF_LMWORD;
  const uint64_t k = srclen % SIZEOF_LMWORD;
  if (msbf) {
    // The odd bytes form the top limb, which in this order comes first in the input. With 10
    // bytes, the first 2 go to r[1] and the next 8 to r[0]. Zero top limbs are kept.
    if (k) {
      r[w] = integer_gmp_mpn_import1(p, 0, k, 1);
      p += k;
    }
    for (uint64_t j = w; j-- > 0; p += SIZEOF_LMWORD) r[j] = integer_gmp_mpn_import1(p, 0, SIZEOF_LMWORD, 1);
  } else {
    for (uint64_t j = 0; j < w; j++, p += SIZEOF_LMWORD) r[j] = integer_gmp_mpn_import1(p, 0, SIZEOF_LMWORD, 0);
    if (k) r[w] = integer_gmp_mpn_import1(p, 0, k, 0);
  }
}

/* ---- byte scans ---- */

uint64_t integer_gmp_scan_nzbyte(const uint8_t* srcaddr, uint64_t srcofs, uint64_t srclen) {
  // The result counts from srcaddr, so it includes srcofs; with no nonzero byte it is the end of
  // the range.
  const uint8_t* p = srcaddr + srcofs;
  for (uint64_t i = 0; i < srclen; i++)
    if (p[i]) return srcofs + i;
  return srcofs + srclen;
}

// Unlike the forward scan, this gives a length within the range, up to and including the last
// nonzero byte. For the bytes 0, 0, 5, 0 at offset 10, the forward scan gives 12 and this one
// gives 3.
uint64_t integer_gmp_rscan_nzbyte(const uint8_t* srcaddr, uint64_t srcofs, uint64_t srclen) {
  const uint8_t* p = srcaddr + srcofs;
  for (uint64_t i = srclen; i > 0; i--)
    if (p[i - 1]) return i;
  return 0;
}

/* ---- primes ---- */

int64_t integer_gmp_test_prime(const mp_limb_t s[], mp_size_t sn, int64_t rep) {
  if (mp_limb_zero_p(s, sn)) return 0;
  mpz_t z;
  view(z, s, sn);
  /* More repetitions than an int holds test nothing further. */
  const int reps = rep > INT_MAX ? INT_MAX : rep < 0 ? 0 : (int)rep;
  // GMP answers 2 for a certain prime, 1 for a probable one and 0 for a composite, so callers
  // should test for nonzero rather than for 1.
  return mpz_probab_prime_p(z, reps);
}

int64_t integer_gmp_test_prime1(mp_limb_t s, int64_t rep) { return s ? integer_gmp_test_prime(&s, 1, rep) : 0; }

// r receives the low sn limbs of the prime, and the limb above them is returned, 0 if there is
// none. With sn = 0 nothing fits in r, so the 2 itself is returned. From the single limb 2^64 - 1
// the next prime is 2^64 + 13: r[0] is 13 and the return is 1.
mp_limb_t integer_gmp_next_prime(mp_limb_t r[], const mp_limb_t s[], mp_size_t sn) {
  // clang-format off
  check(sn>=0);
  // clang-format on
  if (sn == 0) return 2;
  if (sn == 1 && s[0] < 2) {
    r[0] = 2;
    return 0;
  }
  mpz_t sz, rz;
  view(sz, s, sn);
  mpz_init(rz);
  mpz_nextprime(rz, sz);
  const mp_size_t rn = rz[0]._mp_size;
  // clang-format off
  check(rn == sn || rn == sn+1);
  // clang-format on
  memcpy(r, rz[0]._mp_d, (size_t)sn * sizeof(mp_limb_t));
  // Read before mpz_clear, which frees the limbs.
  const mp_limb_t top = rn == sn + 1 ? rz[0]._mp_d[sn] : 0;
  mpz_clear(rz);
  return top;
}

mp_limb_t integer_gmp_next_prime1(mp_limb_t s) {
  if (s < 2) return 2;
  mpz_t sz, rop;
  view(sz, &s, 1);
  mpz_init(rop);
  mpz_nextprime(rop, sz);
  check(rop[0]._mp_size > 0);
  /* A prime beyond the limb (for every s from 2^64 - 59 on) cannot be returned here;
   * 0, never a prime, says so, and integer_gmp_next_prime gives it whole. */
  const mp_limb_t p = rop[0]._mp_size == 1 ? rop[0]._mp_d[0] : 0;
  mpz_clear(rop);
  return p;
}

/* ---- modular power ---- */

/* Copies the non-negative rz, of at most mn limbs, to r and frees it; gives its size. */
static mp_size_t move_result(mp_limb_t r[], mpz_ptr rz, mp_size_t mn) {
  const mp_size_t rn = rz[0]._mp_size;
  // A zero result has size 0: r is left untouched, and only the returned size tells the caller.
  if (rn) {
    check(0 < rn && rn <= mn);
    memcpy(r, rz[0]._mp_d, (size_t)rn * sizeof(mp_limb_t));
  }
  mpz_clear(rz);
  return rn;
}

/* b^e mod m into r; in time independent of e's bits when sec (m odd then). */
static mp_size_t powm_into(mp_limb_t r[], const mp_limb_t b[], mp_size_t bn, const mp_limb_t e[], mp_size_t en,
                           const mp_limb_t m[], mp_size_t mn, int sec) {
  const mp_limb_t* mp = m;
  // clang-format off
  check(!mp_limb_zero_p(mp,mn));
  // clang-format on
  if (sec) check(mp[0] & 1);
  if ((mn == 1 || mn == -1) && m[0] == 1) return 0;
  // Comes after the test for modulus 1, because b^0 is 1 for any larger modulus but 0 modulo 1.
  if (mp_limb_zero_p(e, en)) {
    r[0] = 1;
    return 1;
  }
  // mpz_powm_sec takes positive exponents only; mpz_powm also accepts a negative one if b has an
  // inverse modulo m.
  if (sec) check(en > 0);
  mpz_t bz, ez, mz, rz;
  view(bz, b, bn);
  view(ez, e, en);
  view(mz, m, mn);
  mpz_init(rz);
  if (sec)
    mpz_powm_sec(rz, bz, ez, mz);
  else
    mpz_powm(rz, bz, ez, mz);
  return move_result(r, rz, mn);
}

mp_size_t integer_gmp_powm(mp_limb_t r[], const mp_limb_t b[], mp_size_t bn, const mp_limb_t e[], mp_size_t en,
                           const mp_limb_t m[], mp_size_t mn) {
  return powm_into(r, b, bn, e, en, m, mn, 0);
}

mp_limb_t integer_gmp_powm1(const mp_limb_t b[], mp_size_t bn, const mp_limb_t e[], mp_size_t en, mp_limb_t m0) {
  check(m0);
  if (m0 == 1) return 0;
  if (mp_limb_zero_p(e, en)) return 1;
  mpz_t bz, ez, mz, r;
  view(bz, b, bn);
  view(ez, e, en);
  view(mz, &m0, 1);
  mpz_init(r);
  mpz_powm(r, bz, ez, mz);
  // The result is smaller than the one-limb modulus, so it fits a single limb: 3^5 mod 7 is 5.
  check(r[0]._mp_size == 0 || r[0]._mp_size == 1);
  const mp_limb_t v = r[0]._mp_size ? r[0]._mp_d[0] : 0;
  mpz_clear(r);
  return v;
}

mp_limb_t integer_gmp_powm_word(mp_limb_t b0, mp_limb_t e0, mp_limb_t m0) {
  return integer_gmp_powm1(&b0, b0 ? 1 : 0, &e0, e0 ? 1 : 0, m0);
}

mp_size_t integer_gmp_powm_sec(mp_limb_t r[], const mp_limb_t b[], mp_size_t bn, const mp_limb_t e[], mp_size_t en,
                               const mp_limb_t m[], mp_size_t mn) {
  return powm_into(r, b, bn, e, en, m, mn, 1);
}

/* ---- modular inverse ---- */

mp_size_t integer_gmp_invert(mp_limb_t r[], const mp_limb_t x[], mp_size_t xn, const mp_limb_t m[], mp_size_t mn) {
  // 0 stands for no inverse, which cannot be mistaken for a real one when the modulus is above 1.
  // For 3 modulo 7 the result is 5, as 15 is 2*7 + 1; for 2 modulo 4 it is 0.
  if (mp_limb_zero_p(x, xn) || mn == 0 || (mn == 1 && m[0] <= 1)) return 0;
  mpz_t xz, mz, rz;
  view(xz, x, xn);
  view(mz, m, mn);
  mpz_init(rz);
  // On failure the value of rz is undefined, so it is released without being read.
  if (!mpz_invert(rz, xz, mz)) {
    mpz_clear(rz);
    return 0;
  }
  return move_result(r, rz, mn);
}

mp_limb_t integer_gmp_invert_word(mp_limb_t x, mp_limb_t m) {
  if (m <= 1 || x == 0) return 0;
  if (x == 1) return 1;
  mpz_t xz, mz, r;
  view(xz, &x, 1);
  view(mz, &m, 1);
  mpz_init(r);
  mp_limb_t v = 0;
  if (mpz_invert(r, xz, mz)) {
    const mp_size_t rn = r[0]._mp_size;
    check(rn == 0 || rn == 1);
    v = rn ? r[0]._mp_d[0] : 0;
  }
  mpz_clear(r);
  return v;
}

/* ---- bitwise ---- */

void integer_gmp_mpn_and_n(mp_limb_t r[], const mp_limb_t s1[], const mp_limb_t s2[], mp_size_t n) {
  // GMP's limb-wise functions require n to be at least 1; r may be the same array as s1 or s2.
  mpn_and_n(r, s1, s2, n);
}
void integer_gmp_mpn_andn_n(mp_limb_t r[], const mp_limb_t s1[], const mp_limb_t s2[], mp_size_t n) {
  // Computes s1 and not s2, so the order of the operands matters: 6 and 3 give 4.
  mpn_andn_n(r, s1, s2, n);
}
void integer_gmp_mpn_ior_n(mp_limb_t r[], const mp_limb_t s1[], const mp_limb_t s2[], mp_size_t n) {
  mpn_ior_n(r, s1, s2, n);
}
void integer_gmp_mpn_xor_n(mp_limb_t r[], const mp_limb_t s1[], const mp_limb_t s2[], mp_size_t n) {
  mpn_xor_n(r, s1, s2, n);
}

/* C adapters from limb arrays to GMP, exported by libmultiprec. */
#ifndef LIBMULTIPREC_GMP_WRAPPERS_H
#define LIBMULTIPREC_GMP_WRAPPERS_H

#include <stddef.h>
#include <stdint.h>

#include <gmp.h>

#ifdef __cplusplus
extern "C" {
#endif

/* In C an array parameter is just a pointer, so the callee cannot learn a length from it. Each
   limb array that is read therefore comes with its own count, and the caller provides the storage
   behind r. */
mp_limb_t integer_gmp_mpn_rshift(mp_limb_t r[], const mp_limb_t s[], mp_size_t sn, mp_bitcnt_t count);
mp_limb_t integer_gmp_mpn_rshift_2c(mp_limb_t r[], const mp_limb_t s[], mp_size_t sn, mp_bitcnt_t count);
mp_limb_t integer_gmp_mpn_lshift(mp_limb_t r[], const mp_limb_t s[], mp_size_t sn, mp_bitcnt_t count);

double integer_gmp_mpn_get_d(const mp_limb_t s[], mp_size_t sn, int64_t exponent);

mp_limb_t integer_gmp_gcd_word(mp_limb_t x, mp_limb_t y);
/* The gcd with a non-zero y is at most y, so one returned limb can hold it. With y zero the gcd is
   x itself, which fits a limb only when x has a single significant limb. */
mp_limb_t integer_gmp_mpn_gcd_1(const mp_limb_t x[], mp_size_t xn, mp_limb_t y);
mp_size_t integer_gmp_mpn_gcd(mp_limb_t r[], const mp_limb_t x[], mp_size_t xn, const mp_limb_t y[], mp_size_t yn);
/* Three numbers come back, so each has a caller-owned array and a count written through a pointer.
   Those counts are int32_t, whereas the operand sizes are mp_size_t. */
void integer_gmp_gcdext(mp_limb_t s[], int32_t* ssn, mp_limb_t t[], int32_t* stn, mp_limb_t g[], int32_t* gn,
                        const mp_limb_t x[], mp_size_t xn, const mp_limb_t y[], mp_size_t yn);

/* The void return reports neither a quotient size nor a status, so a caller needing a normalised
   result has to look for zero top limbs in q. */
void integer_gmp_mpn_tdiv_q(mp_limb_t q[], const mp_limb_t n[], mp_size_t nn, const mp_limb_t d[], mp_size_t dn);
void integer_gmp_mpn_tdiv_r(mp_limb_t r[], const mp_limb_t n[], mp_size_t nn, const mp_limb_t d[], mp_size_t dn);

uint64_t integer_gmp_mpn_sizeinbase(const mp_limb_t s[], mp_size_t sn, uint32_t base);
uint64_t integer_gmp_mpn_sizeinbase1(mp_limb_t s, uint32_t base);

uint64_t integer_gmp_mpn_export(const mp_limb_t s[], mp_size_t sn, void* destaddr, uint64_t destofs, int msbf);
uint64_t integer_gmp_mpn_export1(mp_limb_t s, void* destaddr, uint64_t destofs, int msbf);
mp_limb_t integer_gmp_mpn_import1(const uint8_t* srcaddr, uint64_t srcofs, uint64_t srclen, int msbf);
/* No limb count is returned, so the caller derives the room in r from srclen: 9 bytes need two
   64-bit limbs. */
void integer_gmp_mpn_import(mp_limb_t r[], const uint8_t* srcaddr, uint64_t srcofs, uint64_t srclen, int msbf);

uint64_t integer_gmp_scan_nzbyte(const uint8_t* srcaddr, uint64_t srcofs, uint64_t srclen);
uint64_t integer_gmp_rscan_nzbyte(const uint8_t* srcaddr, uint64_t srcofs, uint64_t srclen);

int64_t integer_gmp_test_prime(const mp_limb_t s[], mp_size_t sn, int64_t rep);
int64_t integer_gmp_test_prime1(mp_limb_t s, int64_t rep);
mp_limb_t integer_gmp_next_prime(mp_limb_t r[], const mp_limb_t s[], mp_size_t sn);
/* 0 (never a prime) when the next prime does not fit in one limb. */
mp_limb_t integer_gmp_next_prime1(mp_limb_t s);

mp_size_t integer_gmp_powm(mp_limb_t r[], const mp_limb_t b[], mp_size_t bn, const mp_limb_t e[], mp_size_t en,
                           const mp_limb_t m[], mp_size_t mn);
/* A residue is smaller than the modulus, so with the one-limb modulus m0 it fits the return value
   and needs no output array. */
mp_limb_t integer_gmp_powm1(const mp_limb_t b[], mp_size_t bn, const mp_limb_t e[], mp_size_t en, mp_limb_t m0);
mp_limb_t integer_gmp_powm_word(mp_limb_t b0, mp_limb_t e0, mp_limb_t m0);
mp_size_t integer_gmp_powm_sec(mp_limb_t r[], const mp_limb_t b[], mp_size_t bn, const mp_limb_t e[], mp_size_t en,
                               const mp_limb_t m[], mp_size_t mn);

mp_size_t integer_gmp_invert(mp_limb_t r[], const mp_limb_t x[], mp_size_t xn, const mp_limb_t m[], mp_size_t mn);
mp_limb_t integer_gmp_invert_word(mp_limb_t x, mp_limb_t m);

void integer_gmp_mpn_and_n(mp_limb_t r[], const mp_limb_t s1[], const mp_limb_t s2[], mp_size_t n);
void integer_gmp_mpn_andn_n(mp_limb_t r[], const mp_limb_t s1[], const mp_limb_t s2[], mp_size_t n);
void integer_gmp_mpn_ior_n(mp_limb_t r[], const mp_limb_t s1[], const mp_limb_t s2[], mp_size_t n);
void integer_gmp_mpn_xor_n(mp_limb_t r[], const mp_limb_t s1[], const mp_limb_t s2[], mp_size_t n);

#ifdef __cplusplus
}
#endif

#endif

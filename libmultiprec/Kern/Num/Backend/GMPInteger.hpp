// The limb backend's operations on whole Integer and Natural values, over
// GMP's integer functions: extended gcd, modular inverse and the modular
// power of a signed base. They check nothing that their callers guarantee.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

#include <gmp.h>

#include <Kern/Num/Backend/GMP.hpp>
#include <Kern/Num/BigNat.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Natural.hpp>
#include <Kern/Num/WordArray.hpp>

extern "C" {
// The C adapters used only here (declared as in native/gmp_wrappers.h).
void integer_gmp_gcdext(mp_limb_t s[], int32_t* ssn, mp_limb_t t[], int32_t* stn, mp_limb_t g[], int32_t* gn,
                        const mp_limb_t x[], mp_size_t xn, const mp_limb_t y[], mp_size_t yn);
mp_size_t integer_gmp_invert(mp_limb_t r[], const mp_limb_t x[], mp_size_t xn, const mp_limb_t m[], mp_size_t mn);
}

namespace Kern::Num::Backend::GMP {

// integer_gcde, integer_recip_mod and integer_powmod are declared in
// Backend/GMP.hpp, so that the selection can name them.

// The inverse of a (negated when s != 0) modulo m; zero when there is none.
BigNat sbignat_recip_mod(std::int64_t s, const BigNat& a, const BigNat& m);
// b^e mod m into mwr (nm limbs, shrunk to the result's count); sb is the
// base's signed limb count, negative for a negative base.
void sbignat_powmod(MutableWordArray& mwr, std::int64_t sb, const WordArray& wb, const WordArray& we,
                    const WordArray& wm);

}  // namespace Kern::Num::Backend::GMP

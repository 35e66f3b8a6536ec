// The limb backend contract, and the backend selected for this build.
//
// Every backend is a namespace offering the operations below with exactly
// these signatures. Result arrays are allocated by the caller at the size
// given and may be left with zero top limbs unless said otherwise; argument
// arrays are in normal form. Nothing is checked: the preconditions are the
// caller's.
//
//   bignat_compare(wa, wb) -> sign                       na = nb
//   bignat_add(mwa, wa, wb)          max(na,nb)+1, shrunk by one without carry; na, nb >= 1
//   bignat_add_word(mwa, wa, w)      na+1, shrunk by one without carry; na >= 1
//   bignat_sub(mwa, wa, wb) -> ok    na, wa-wb mod 2^(64na); false on borrow; na >= nb >= 1
//   bignat_sub_word(mwa, wa, w) -> ok
//   bignat_mul(mwa, wa, wb)          na+nb; na >= nb >= 1
//   bignat_mul_word(mwa, wa, w)      na+1, shrunk by one when the carry word is 0
//   bignat_popcount(wa) -> bits
//   bignat_shiftl(mwa, wa, n)        na+n/64 (+1 when n%64 != 0); na >= 1, n >= 1
//   bignat_shiftr(mwa, wa, n)        na-n/64; n/64 < na
//   bignat_shiftr_neg(mwa, wa, n)    na-(n-1)/64, wa/2^n rounded up; n >= 1, n/64 < na
//   bignat_or/xor(mwa, wa, wb)       max(na,nb), the longer operand's limbs copied
//   bignat_and(mwa, wa, wb)          min(na,nb)
//   bignat_and_not(mwa, wa, wb)      na
//   bignat_quotrem(mwq, mwr, wa, wb) na-nb+1 and nb; na >= nb >= 1
//   bignat_quot(mwq, wa, wb), bignat_rem(mwr, wa, wb)
//   bignat_quotrem_word(mwq, wa, w) -> remainder   na; w != 0
//   bignat_quot_word(mwq, wa, w), bignat_rem_word(wa, w) -> remainder
//   bignat_gcd(mwa, wa, wb)          nb, shrunk to the gcd; na >= nb >= 1
//   bignat_gcd_word(wa, w) -> gcd    na >= 1, w != 0
//   bignat_gcd_word_word(v, u) -> gcd, a zero operand giving the other
//   bignat_encode_double(wa, e) -> wa * 2^e
//   bignat_powmod_word(wb, we, m) -> b^e mod m      m >= 2, e >= 1
//   bignat_powmod_words(b, e, m) -> b^e mod m       m != 0
//   bignat_powmod(mwr, wb, we, wm)   nm, shrunk to the result; m != 0, e >= 1
//   backendName() -> the backend's name
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include <Kern/Num/Backend/Contract.hpp>
#include <Kern/Num/Backend/Selected.hpp>
#include <Kern/Num/WordArray.hpp>

namespace Kern::Num::Backend {

KERN_NUM_BACKEND_EXPORTS(::Kern::Num::Backend::Selected)

KERN_NUM_BACKEND_CONTRACT(Selected)

}  // namespace Kern::Num::Backend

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

#include <Kern/Num/Backend/Selected.hpp>
#include <Kern/Num/WordArray.hpp>

namespace Kern::Num::Backend {

using namespace Kern::Num::Backend::Selected;

namespace contract {
using W = const WordArray&;
using M = MutableWordArray&;
using U = std::uint64_t;
template <class F, class Sig>
inline constexpr bool has = std::is_convertible_v<F, Sig*>;

static_assert(has<decltype(&Selected::bignat_compare), std::int64_t(W, W)>);
static_assert(has<decltype(&Selected::bignat_add), void(M, W, W)>);
static_assert(has<decltype(&Selected::bignat_add_word), void(M, W, U)>);
static_assert(has<decltype(&Selected::bignat_sub), bool(M, W, W)>);
static_assert(has<decltype(&Selected::bignat_sub_word), bool(M, W, U)>);
static_assert(has<decltype(&Selected::bignat_mul), void(M, W, W)>);
static_assert(has<decltype(&Selected::bignat_mul_word), void(M, W, U)>);
static_assert(has<decltype(&Selected::bignat_popcount), U(W)>);
static_assert(has<decltype(&Selected::bignat_shiftl), void(M, W, U)>);
static_assert(has<decltype(&Selected::bignat_shiftr), void(M, W, U)>);
static_assert(has<decltype(&Selected::bignat_shiftr_neg), void(M, W, U)>);
static_assert(has<decltype(&Selected::bignat_or), void(M, W, W)>);
static_assert(has<decltype(&Selected::bignat_xor), void(M, W, W)>);
static_assert(has<decltype(&Selected::bignat_and), void(M, W, W)>);
static_assert(has<decltype(&Selected::bignat_and_not), void(M, W, W)>);
static_assert(has<decltype(&Selected::bignat_quotrem), void(M, M, W, W)>);
static_assert(has<decltype(&Selected::bignat_quot), void(M, W, W)>);
static_assert(has<decltype(&Selected::bignat_rem), void(M, W, W)>);
static_assert(has<decltype(&Selected::bignat_quotrem_word), U(M, W, U)>);
static_assert(has<decltype(&Selected::bignat_quot_word), void(M, W, U)>);
static_assert(has<decltype(&Selected::bignat_rem_word), U(W, U)>);
static_assert(has<decltype(&Selected::bignat_gcd), void(M, W, W)>);
static_assert(has<decltype(&Selected::bignat_gcd_word), U(W, U)>);
static_assert(has<decltype(&Selected::bignat_gcd_word_word), U(U, U)>);
static_assert(has<decltype(&Selected::bignat_encode_double), double(W, std::int64_t)>);
static_assert(has<decltype(&Selected::bignat_powmod_word), U(W, W, U)>);
static_assert(has<decltype(&Selected::bignat_powmod_words), U(U, U, U)>);
static_assert(has<decltype(&Selected::bignat_powmod), void(M, W, W, W)>);
static_assert(std::is_convertible_v<decltype(Selected::backendName()), std::string_view>);
}  // namespace contract

}  // namespace Kern::Num::Backend

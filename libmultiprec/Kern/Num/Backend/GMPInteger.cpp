/*
 * Each operation unpacks its arguments into a sign and a magnitude, allocates result arrays from
 * the operand sizes and passes raw limbs to a C adapter over GMP. A sign travels as the sign of a
 * limb count, both into the adapters and back out of the extended gcd. The count an adapter
 * reports must be set on the array before it is frozen and wrapped as a value again.
 */
#include <Kern/Num/Backend/GMPInteger.hpp>

#include <algorithm>

namespace Kern::Num::Backend::GMP {

namespace {

// Takes over the array, so the caller must not use m afterwards; trimming comes first because the
// frozen array can no longer shrink.
inline BigNat freezeTrimmed(MutableWordArray&& m) {
  mwaTrimZeroesRaw(m);
  return BigNat(std::move(m).unsafeFreeze());
}

// A non-zero sign means negative: a negative magnitude of 3 limbs gives -3.
inline std::int64_t signedSize(std::int64_t sign, const BigNat& m) noexcept {
  return sign ? -std::int64_t(m.size()) : std::int64_t(m.size());
}

}  // namespace

std::tuple<Integer, Integer, Integer> integer_gcde(const Integer& a, const Integer& b) {
  auto [sa, ma] = integerToBigNatSignRaw(a);
  auto [sb, mb] = integerToBigNatSignRaw(b);
  std::int64_t sza = bigNatSizeRaw(ma), szb = bigNatSizeRaw(mb);
  MutableWordArray g = newWordArrayRaw(std::min(sza, szb));
  // The sizes cross over: the factor of a is bounded by b, and the factor of b by a.
  MutableWordArray x = newWordArrayRaw(szb);
  MutableWordArray y = newWordArrayRaw(sza);
  std::int32_t counts[3] = {0, 0, 0};
  integer_gmp_gcdext(x.limbs(), &counts[0], y.limbs(), &counts[1], g.limbs(), &counts[2], ma.limbs(),
                     checkedGmpSize(signedSize(sa, ma)), mb.limbs(), checkedGmpSize(signedSize(sb, mb)));
  std::int32_t cx = counts[0], cy = counts[1], cg = counts[2];
  // A negative count marks a negative coefficient: -2 means two limbs, and the sign goes back on
  // when the result is built.
  x.setSize(std::size_t(cx < 0 ? -std::int64_t(cx) : cx));
  y.setSize(std::size_t(cy < 0 ? -std::int64_t(cy) : cy));
  g.setSize(std::size_t(cg));
  return {integerFromBigNatRaw(freezeTrimmed(std::move(g))),
          integerFromBigNatSignRaw(cx < 0, freezeTrimmed(std::move(x))),
          integerFromBigNatSignRaw(cy < 0, freezeTrimmed(std::move(y)))};
}

BigNat sbignat_recip_mod(std::int64_t s, const BigNat& a, const BigNat& m) {
  MutableWordArray r = newWordArrayRaw(bigNatSizeRaw(m));
  mp_size_t rn = integer_gmp_invert(r.limbs(), a.limbs(), checkedGmpSize(signedSize(s, a)), m.limbs(),
                                    checkedGmpSize(bigNatSizeRaw(m)));
  r.setSize(std::size_t(rn));
  return freezeTrimmed(std::move(r));
}

std::optional<Natural> integer_recip_mod(const Integer& x, const Natural& m) {
  BigNat wm = naturalToBigNatRaw(m);
  auto [s, a] = integerToBigNatSignRaw(x);
  BigNat r = sbignat_recip_mod(s, a, wm);
  // Zero cannot be an inverse modulo m >= 2, so it can stand for "no inverse".
  if (bigNatIsZeroRaw(r)) return std::nullopt;
  return naturalFromBigNatRaw(std::move(r));
}

void sbignat_powmod(MutableWordArray& mwr, std::int64_t sb, const WordArray& wb, const WordArray& we,
                    const WordArray& wm) {
  mp_size_t rn =
      integer_gmp_powm(mwr.limbs(), wb.limbs(), checkedGmpSize(sb), we.limbs(), checkedGmpSize(std::int64_t(we.size())),
                       wm.limbs(), checkedGmpSize(std::int64_t(wm.size())));
  mwr.setSize(std::size_t(rn));
}

Natural integer_powmod(const Integer& b, const Natural& e, const Natural& m) {
  auto [s, wb] = integerToBigNatSignRaw(b);
  BigNat we = naturalToBigNatRaw(e);
  BigNat wm = naturalToBigNatRaw(m);
  // A residue is below m, so m's limb count is enough room.
  MutableWordArray r = newWordArrayRaw(bigNatSizeRaw(wm));
  sbignat_powmod(r, signedSize(s, wb), wb.unBigNat(), we.unBigNat(), wm.unBigNat());
  return naturalFromBigNatRaw(freezeTrimmed(std::move(r)));
}

}  // namespace Kern::Num::Backend::GMP

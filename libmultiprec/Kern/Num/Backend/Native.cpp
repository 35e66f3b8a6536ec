/*
 * Implements the longer limb operations on a few shared kernels: schoolbook multiplication, long
 * division by a normalised divisor and binary exponentiation. The public functions check sizes,
 * strip zero top limbs where a kernel needs a non-zero one, and provide scratch space; the kernels
 * check nothing themselves. Division runs from divLimbs, which shifts both operands, into
 * divNormalized, which leaves the remainder in place of the dividend. Gcd and modular power repeat
 * that division inside one scratch block. The whole-value functions at the end work on Integer
 * arithmetic or wrap the limb versions.
 */
#include <Kern/Num/Backend/Native.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include <Kern/Exception.hpp>
#include <Kern/Num/BigNat.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Natural.hpp>
#include <Kern/Num/Primitives.hpp>

namespace Kern::Num::Backend::Native {

namespace detail {

void outsideContract(const char* op) {
  throw Kern::ErrorCall(std::string("Kern.Num.Backend.Native.") + op + ": arguments outside the contract");
}
void divideByZero() { Kern::raiseDivZero(); }

namespace {

// Scratch limbs: on the stack when few, else one heap block.
class Scratch {
 public:
  // The limbs hold no defined values when they come from the stack, so users must write before
  // they read.
  explicit Scratch(std::size_t n) : p_(n <= kInline ? inline_ : (heap_ = std::make_unique<u64[]>(n)).get()) {}
  u64* get() noexcept { return p_; }

 private:
  static constexpr std::size_t kInline = 256;
  u64 inline_[kInline];
  std::unique_ptr<u64[]> heap_;
  // Must stay declared after heap_: members are initialised in declaration order, and p_'s
  // initialiser assigns heap_. In the other order, heap_'s own construction would follow that
  // assignment and lose the block.
  u64* p_;
};

// Division of A (m limbs) by B (nb limbs, top bit set); c has nb + 1 limbs.
// Quotient digits go to q (when not null) at 0 .. p - 1, and at p when p <
// qn; the remainder is left in A.
void divNormalized(u64* q, std::size_t qn, u64* A, std::size_t m, const u64* B, std::size_t nb, u64* c) noexcept {
  // A is already smaller than B, so it is its own remainder and the quotient is zero.
  if (m < nb) {
    if (q) std::fill(q, q + qn, u64(0));
    return;
  }
  const std::size_t p = m - nb;
  if (p < qn) {
    u64 top = 0;
    // B's top bit is set and A's upper part is below 2B, so the top digit is 0 or 1 and one
    // subtraction settles it. From here on the upper nb limbs of A are below B, which the digit
    // loop relies on.
    if (cmpn(A + p, B, nb) >= 0) {
      subn(A + p, A + p, B, nb);
      top = 1;
    }
    if (q) {
      q[p] = top;
      std::fill(q + p + 1, q + qn, u64(0));
    }
  }
  const u64 t = B[nb - 1];
  const WordDivisor dv(t);
  for (std::size_t i = p; i-- > 0;) {
    const u64 h = A[nb + i], l = A[nb + i - 1];
    u64 qh, rem;
    // Estimates the digit from two limbs of A and one of B. step needs h < t; when h equals t the
    // estimate would not fit a word, so the largest digit is used instead.
    qh = h >= t ? ~u64(0) : dv.step(h, l, rem);
    c[nb] = mul1(c, B, nb, qh);
    // With a normalised divisor the estimate is never too small and at most 2 too large, so this
    // runs at most twice. The borrow of the low nb limbs has to come off c's top limb as well.
    while (cmpn(A + i, c, nb + 1) < 0) {
      c[nb] -= subn(c, c, B, nb);
      --qh;
    }
    if (q) q[i] = qh;
    if (qh) subn(A + i, A + i, c, nb + 1);
  }
}

// Needs one factor below the modulus, so that the shifted high word stays below dv.d as step
// requires. The product is shifted like the divisor, and the remainder is shifted back at the end.
// A zero shift is kept apart because shifting a word by 64 is undefined.
inline u64 mulModWord(u64 x, u64 y, const WordDivisor& dv) noexcept {
  u128 p = u128(x) * y;
  u64 hi = u64(p >> 64), lo = u64(p);
  if (dv.s) {
    hi = (hi << dv.s) | (lo >> (64 - dv.s));
    lo <<= dv.s;
  }
  u64 r;
  dv.step(hi, lo, r);
  return r >> dv.s;
}

// b^e mod m over the ne limbs of e, right to left; m >= 2.
u64 powModWord(u64 b, const u64* e, std::size_t ne, u64 m) noexcept {
  // Without zero top limbs, the early exit below falls right after the highest set bit and saves a
  // useless squaring. An exponent of zero leaves no limbs and gives 1, which is reduced because m
  // >= 2.
  ne = trimmed(e, ne);
  const WordDivisor dv(m);
  b %= m;
  u64 r = 1;
  for (std::size_t i = 0; i < ne; ++i) {
    u64 ei = e[i];
    const bool last = i + 1 == ne;
    for (int bit = 0; bit < 64; ++bit) {
      // For e = 5, binary 101, r takes b, b is squared twice to b^4, and r becomes b * b^4 = b^5.
      if (ei & 1) r = mulModWord(r, b, dv);
      ei >>= 1;
      if (last && ei == 0) break;
      b = mulModWord(b, b, dv);
    }
  }
  return r;
}

}  // namespace

// r must not overlap a or b, since it is cleared before they are read.
void mulLimbs(u64* r, const u64* a, std::size_t na, const u64* b, std::size_t nb) noexcept {
  std::fill(r, r + na + nb, u64(0));
  std::size_t za = 0, zb = 0;
  while (za < na && a[za] == 0) ++za;
  while (zb < nb && b[zb] == 0) ++zb;
  if (za == na || zb == nb) return;
  // Row j ends at limb na + j - 1, and earlier rows reached no higher, so the carry is stored at
  // na + j rather than added. With na = 2, row 1 adds into limbs 1 and 2 and stores its carry in
  // limb 3.
  for (std::size_t j = zb; j < nb; ++j)
    if (b[j]) r[na + j] = addmul1(r + j + za, a + za, na - za, b[j]);
}

void divLimbs(u64* q, u64* r, const u64* a, std::size_t na, const u64* b, std::size_t nb, u64* scratch) noexcept {
  if (nb == 1) {
    u64 rem = divWord(q, a, na, WordDivisor(b[0]));
    if (r) r[0] = rem;
    return;
  }
  // Shifting both operands left by s sets the divisor's top bit; the quotient is unchanged and the
  // remainder comes out multiplied by 2^s. Working on shifted copies is also what lets r be a.
  const unsigned s = unsigned(std::countl_zero(b[nb - 1]));
  u64* A = scratch;
  u64* B = A + na + 1;
  u64* c = B + nb;
  // Kept apart because the other branch would shift by 64 - 0 bits, which is undefined.
  if (s == 0) {
    copy(A, a, na);
    A[na] = 0;
    copy(B, b, nb);
  } else {
    u64 carry = 0;
    for (std::size_t i = 0; i < na; ++i) {
      A[i] = (a[i] << s) | carry;
      carry = a[i] >> (64 - s);
    }
    A[na] = carry;
    carry = 0;
    for (std::size_t i = 0; i < nb; ++i) {
      B[i] = (b[i] << s) | carry;
      carry = b[i] >> (64 - s);
    }
  }
  // A zero top limb is dropped, leaving divNormalized a slot for a top digit. Otherwise m - nb
  // equals the quotient's count and no slot is left; none is needed, as the carry is below 2^s and
  // so below B's top limb.
  const std::size_t m = A[na] ? na + 1 : na;
  divNormalized(q, na - nb + 1, A, m, B, nb, c);
  if (!r) return;
  if (s == 0) {
    copy(r, A, nb);
    return;
  }
  // Undoes the scaling: each limb takes its high bits from the next one up, and the top limb has
  // none to take.
  for (std::size_t i = 0; i + 1 < nb; ++i) r[i] = (A[i] >> s) | (A[i + 1] << (64 - s));
  r[nb - 1] = A[nb - 1] >> s;
}

}  // namespace detail

using detail::u64;

// ---- multiplication ----

void bignat_mul(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb) {
  // The shorter factor goes second because mulLimbs makes one pass over the first factor per limb
  // of the second.
  const WordArray& lo = wa.size() >= wb.size() ? wa : wb;
  const WordArray& sh = wa.size() >= wb.size() ? wb : wa;
  detail::need(mwa.size() >= lo.size() + sh.size(), "bignat_mul");
  detail::mulLimbs(mwa.limbs(), lo.limbs(), lo.size(), sh.limbs(), sh.size());
}

void bignat_mul_mul(MutableWordArray& mwa, const WordArray& wa, std::uint64_t d, std::int64_t j, std::int64_t i,
                    std::uint64_t carry) {
  const std::int64_t na = std::int64_t(wa.size());
  // The strict bound guarantees a limb at na + j for the carry. With i = na there is no product,
  // and the given carry is simply added there.
  detail::need(j >= 0 && i >= 0 && i <= na && std::int64_t(mwa.size()) > na + j, "bignat_mul_mul");
  u64* r = mwa.limbs();
  carry = detail::addmul1(r + i + j, wa.limbs() + i, std::size_t(na - i), d, carry);
  // The ripple stops at the top limb: mwa must have room for the sum.
  for (std::size_t k = std::size_t(na + j); carry && k < mwa.size(); ++k) {
    r[k] += carry;
    // The sum wrapped exactly when it is smaller than what was added, so from here the carry is 0
    // or 1.
    carry = r[k] < carry;
  }
}

// ---- division ----

void bignat_quotrem(MutableWordArray& mwq, MutableWordArray& mwr, const WordArray& wa, const WordArray& wb) {
  // divLimbs needs a non-zero top limb, so the divisor is measured without its zero ones. That
  // lengthens the quotient: with na = 4 and a 3-limb wb whose top limb is zero, nb is 2 and mwq
  // needs 3 limbs.
  const std::size_t na = wa.size(), nb = detail::trimmed(wb.limbs(), wb.size());
  if (nb == 0) detail::divideByZero();
  detail::need(na >= wb.size() && mwq.size() >= na - nb + 1 && mwr.size() >= nb, "bignat_quotrem");
  detail::Scratch s(detail::divScratch(na, nb));
  mwq.setSize(na - nb + 1);
  mwr.setSize(nb);
  detail::divLimbs(mwq.limbs(), mwr.limbs(), wa.limbs(), na, wb.limbs(), nb, s.get());
  mwaTrimZeroesRaw(mwq);
  mwaTrimZeroesRaw(mwr);
}

void bignat_quot(MutableWordArray& mwq, const WordArray& wa, const WordArray& wb) {
  const std::size_t na = wa.size(), nb = detail::trimmed(wb.limbs(), wb.size());
  if (nb == 0) detail::divideByZero();
  detail::need(na >= wb.size() && mwq.size() >= na - nb + 1, "bignat_quot");
  detail::Scratch s(detail::divScratch(na, nb));
  mwq.setSize(na - nb + 1);
  // Without a remainder array, divLimbs skips shifting the remainder back.
  detail::divLimbs(mwq.limbs(), nullptr, wa.limbs(), na, wb.limbs(), nb, s.get());
  mwaTrimZeroesRaw(mwq);
}

void bignat_rem(MutableWordArray& mwr, const WordArray& wa, const WordArray& wb) {
  const std::size_t na = wa.size(), nb = detail::trimmed(wb.limbs(), wb.size());
  if (nb == 0) detail::divideByZero();
  detail::need(na >= wb.size() && mwr.size() >= nb, "bignat_rem");
  detail::Scratch s(detail::divScratch(na, nb));
  mwr.setSize(nb);
  detail::divLimbs(nullptr, mwr.limbs(), wa.limbs(), na, wb.limbs(), nb, s.get());
  mwaTrimZeroesRaw(mwr);
}

void bignat_quotrem_normalized(MutableWordArray& mwq, MutableWordArray& A, const WordArray& B) {
  const std::size_t nb = B.size(), m = A.size();
  // The order of the tests matters: nb >= 1 protects the read of B's top limb, and m < nb keeps m
  // - nb from wrapping.
  detail::need(nb >= 1 && (B[nb - 1] >> 63) == 1 && (m < nb || mwq.size() >= m - nb), "bignat_quotrem_normalized");
  detail::Scratch c(nb + 1);
  detail::divNormalized(mwq.limbs(), mwq.size(), A.limbs(), m, B.limbs(), nb, c.get());
}

// ---- gcd ----

std::uint64_t bignat_gcd_word(const WordArray& wa, std::uint64_t w) {
  if (w == 0) detail::divideByZero();
  if (w == 1) return 1;
  if (wa.size() == 0) return w;
  // Uses gcd(wa, w) = gcd(w, wa mod w), so one pass over wa leaves two words.
  return bignat_gcd_word_word(w, bignat_rem_word(wa, w));
}

void bignat_gcd(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb) {
  std::size_t nx = detail::trimmed(wa.limbs(), wa.size()), ny = detail::trimmed(wb.limbs(), wb.size());
  detail::need(wa.size() >= wb.size() && mwa.size() >= ny, "bignat_gcd");
  if (ny == 0) detail::divideByZero();
  // x and y live in one block, followed by the division's scratch.
  const std::size_t n = std::max(nx, ny);
  // x and y trade places in the loop, so both get room for the longer operand, and the division
  // scratch is sized for the worst case.
  detail::Scratch s(2 * n + detail::divScratch(n, n));
  u64* x = s.get();
  u64* y = x + n;
  u64* scratch = y + n;
  detail::copy(x, wa.limbs(), nx);
  detail::copy(y, wb.limbs(), ny);
  while (ny > 1) {
    // When x is the shorter one, this round just swaps, and the next one divides.
    if (nx >= ny) {
      detail::divLimbs(nullptr, x, x, nx, y, ny, scratch);
      nx = detail::trimmed(x, ny);
    }
    std::swap(x, y);
    std::swap(nx, ny);
  }
  // With one limb left in y, a single division brings both numbers down to words. If ny is 0
  // instead, x already holds the gcd.
  if (ny == 1) {
    x[0] = bignat_gcd_word_word(y[0], detail::divWord(nullptr, x, nx, detail::WordDivisor(y[0])));
    nx = 1;
  }
  detail::copy(mwa.limbs(), x, nx);
  mwa.setSize(nx);
}

// ---- conversion to a double ----

double bignat_encode_double(const WordArray& wa, std::int64_t e) noexcept {
  double d = 0.0;
  for (std::size_t i = 0; i < wa.size(); ++i) {
    std::int64_t ei;
    // The added term is not negative, so an overflow can only be upward and the exponent is capped
    // at the maximum.
    if (__builtin_add_overflow(e, std::int64_t(64 * i), &ei)) ei = INT64_MAX;
    d += wordEncodeDoubleRaw(wa[i], ei);
  }
  return d;
}

// ---- modular powers ----

std::uint64_t bignat_powmod_word(const WordArray& wb, const WordArray& we, std::uint64_t m) {
  if (m == 0) detail::divideByZero();
  // Needed because powModWord starts from 1, which is not a residue modulo 1.
  if (m == 1) return 0;
  return detail::powModWord(bignat_rem_word(wb, m), we.limbs(), we.size(), m);
}

std::uint64_t bignat_powmod_words(std::uint64_t b, std::uint64_t e, std::uint64_t m) {
  if (m == 0) detail::divideByZero();
  if (m == 1) return 0;
  return detail::powModWord(b, &e, 1, m);
}

void bignat_powmod(MutableWordArray& mwr, const WordArray& wb, const WordArray& we, const WordArray& wm) {
  const std::size_t nm = detail::trimmed(wm.limbs(), wm.size());
  if (nm == 0) detail::divideByZero();
  detail::need(mwr.size() >= nm, "bignat_powmod");
  const u64* M = wm.limbs();
  if (nm == 1) {
    u64 r = bignat_powmod_word(wb, we, M[0]);
    mwr[0] = r;
    mwr.setSize(r ? 1 : 0);
    return;
  }
  const std::size_t nb = detail::trimmed(wb.limbs(), wb.size());
  const std::size_t ne = detail::trimmed(we.limbs(), we.size());
  // The largest dividend is either the base or a product of two reduced values, which has at most
  // 2 * nm limbs.
  const std::size_t big = std::max(nb, 2 * nm);
  // b and r (nm limbs each), a product (2 nm), the division's scratch.
  detail::Scratch s(2 * nm + 2 * nm + detail::divScratch(big, nm));
  u64* B = s.get();
  u64* R = B + nm;
  u64* T = R + nm;
  u64* scratch = T + 2 * nm;
  std::size_t bn, rn;
  if (nb >= nm) {
    detail::divLimbs(nullptr, B, wb.limbs(), nb, M, nm, scratch);
    bn = detail::trimmed(B, nm);
  } else {
    detail::copy(B, wb.limbs(), nb);
    bn = nb;
  }
  // 1 is already reduced, since a modulus of nm >= 2 limbs is larger. bn and rn count limbs
  // without zero top ones, so a count of 0 means the value zero.
  R[0] = 1;
  rn = 1;
  // x = x * y mod m, x and y reduced.
  auto mulMod = [&](u64* x, std::size_t& xn, const u64* y, std::size_t yn) {
    if (xn == 0 || yn == 0) {
      xn = 0;
      return;
    }
    if (xn >= yn)
      detail::mulLimbs(T, x, xn, y, yn);
    else
      detail::mulLimbs(T, y, yn, x, xn);
    // The product is built in T because x is also an input, and y may be the same array when
    // squaring. Fewer limbs than the modulus means it is already reduced, and divLimbs could not
    // take it anyway.
    std::size_t tn = detail::trimmed(T, xn + yn);
    if (tn < nm) {
      detail::copy(x, T, tn);
      xn = tn;
      return;
    }
    detail::divLimbs(nullptr, x, T, tn, M, nm, scratch);
    xn = detail::trimmed(x, nm);
  };
  for (std::size_t i = 0; i < ne; ++i) {
    u64 ei = we[i];
    const bool last = i + 1 == ne;
    for (int bit = 0; bit < 64; ++bit) {
      if (ei & 1) mulMod(R, rn, B, bn);
      ei >>= 1;
      if (last && ei == 0) break;
      mulMod(B, bn, B, bn);
    }
  }
  detail::copy(mwr.limbs(), R, rn);
  mwr.setSize(rn);
}

// ---- whole-value operations ----

std::tuple<Integer, Integer, Integer> integer_gcde(const Integer& a, const Integer& b) {
  // Each round keeps r0 = a*s0 + b*t0 and r = a*s + b*t. For a = 6 and b = 4, the quotient 1 gives
  // 2 = 6*1 + 4*(-1); the next remainder is 0, so the result is (2, 1, -1).
  Integer r = b, s = Integer::IS(0), t = Integer::IS(1);
  Integer r0 = a, s0 = Integer::IS(1), t0 = Integer::IS(0);
  while (!integerIsZero(r)) {
    auto [q, rem] = integerQuotRem(r0, r);
    Integer s1 = integerSub(s0, integerMul(q, s));
    Integer t1 = integerSub(t0, integerMul(q, t));
    r0 = std::exchange(r, std::move(rem));
    s0 = std::exchange(s, std::move(s1));
    t0 = std::exchange(t, std::move(t1));
  }
  // Negating all three keeps the equation true while making the gcd non-negative.
  if (integerIsNegative(r0)) return {integerNegate(r0), integerNegate(s0), integerNegate(t0)};
  return {std::move(r0), std::move(s0), std::move(t0)};
}

std::optional<Natural> integer_recip_mod(const Integer& x, const Natural& m) {
  Integer mI = integerFromNatural(m);
  auto [g, s, t] = integer_gcde(x, mI);
  if (!(g == Integer::IS(1))) return std::nullopt;
  // The coefficient may be negative and has to be brought into range first: for x = 3 and m = 7 it
  // is -2, which becomes 5, and 3 * 5 = 15 = 1 (mod 7).
  return integerToNatural(integerMod(s, mI));
}

Natural integer_powmod(const Integer& b, const Natural& e, const Natural& m) {
  auto [sign, mag] = integerToBigNatSignRaw(b);
  BigNat we = naturalToBigNatRaw(e);
  BigNat wm = naturalToBigNatRaw(m);
  const std::size_t nm = wm.size();
  MutableWordArray r(nm);
  // Works on the magnitude alone; the base's sign is settled afterwards.
  bignat_powmod(r, mag.unBigNat(), we.unBigNat(), wm.unBigNat());
  // (-b)^e is -(b^e) for an odd e; its least residue is m - r unless r is 0.
  if (sign && we.size() && (we[0] & 1) && r.size()) {
    // For (-2)^3 modulo 5, the magnitude gives 8 mod 5 = 3, and 5 - 3 = 2 is the residue of -8. A
    // zero r must not come here, as m - 0 would not be reduced.
    WordArray ra = std::move(r).unsafeFreeze();
    MutableWordArray d(nm);
    bignat_sub(d, wm.unBigNat(), ra);
    mwaTrimZeroesRaw(d);
    return naturalFromBigNatRaw(BigNat(std::move(d).unsafeFreeze()));
  }
  mwaTrimZeroesRaw(r);
  return naturalFromBigNatRaw(BigNat(std::move(r).unsafeFreeze()));
}

}  // namespace Kern::Num::Backend::Native

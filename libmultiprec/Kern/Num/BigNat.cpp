/*
 * Does arithmetic on unbounded natural numbers by settling the easy operands here (zero, one,
 * equal or single-limb values) and handing the rest to the limb backend aliased as B. An operation
 * that needs new limbs allocates a MutableWordArray with room for the largest possible result and
 * has the backend or a local loop fill it. The array is then trimmed and frozen by finish, or
 * frozen as it stands where the top limb is known to be non-zero. The shortcuts depend on operands
 * having no zero top limb, since that lets the size alone identify zero and order values of
 * different lengths.
 */
#include <Kern/Num/BigNat.hpp>

#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include <Kern/Exception.hpp>
#include <Kern/Num/Backend.hpp>
#include <Kern/Num/Primitives.hpp>
#include <Kern/Once.hpp>

namespace Kern::Num {

namespace B = Kern::Num::Backend::Selected;

namespace {

// Builds the shared constants without going through BigNat(), which itself reads bigNatZero and
// would re-enter its initialisation. Only limb 0 is written, so n is meant to be 0 or 1.
BigNat makeConstant(std::size_t n, std::uint64_t w) {
  MutableWordArray m(n);
  if (n) m[0] = w;
  return BigNat(std::move(m).unsafeFreeze());
}

// Trims the filled array to normal form and freezes it in place; a result
// trimmed to nothing gives the buffer back and is the shared zero.
inline BigNat finish(MutableWordArray& m) {
  // Trimming has to come before the size test, as a result such as 5 - 5 fills one limb with zero
  // and becomes empty only here.
  mwaTrimZeroesRaw(m);
  if (m.size() == 0) return bigNatZero();
  return BigNat(std::move(m).unsafeFreeze());
}

// Requires w != 0, because nothing is trimmed and a zero limb would break normal form. Callers
// test for zero first or pass a value that cannot be zero.
inline BigNat oneLimb(std::uint64_t w) {
  MutableWordArray m(1);
  m[0] = w;
  return BigNat(std::move(m).unsafeFreeze());
}

inline const WordArray& wa(const BigNat& a) noexcept { return a.unBigNat(); }

// Copies n limbs to the same offset they have in a. The test for n keeps memcpy away from the limb
// pointer of an empty array.
inline void copyLimbs(MutableWordArray& m, const BigNat& a, std::size_t from, std::size_t n) noexcept {
  if (n) std::memcpy(m.limbs() + from, a.limbs() + from, n * 8);
}

// A fresh array holding a's limbs, for operations that change a few of them.
inline MutableWordArray copyOf(const BigNat& a, std::size_t limbs) {
  // With limbs below a.size() this keeps just the low limbs, which bigNatClearBitRaw uses to drop
  // a vanished top. With more limbs than a has, the extra ones would be left unwritten.
  MutableWordArray m(limbs);
  copyLimbs(m, a, 0, a.size() < limbs ? a.size() : limbs);
  return m;
}

// Rounds up without computing n + 7, which could wrap for a huge n. For n = 9 it gives 1 + 1 = 2
// limbs.
inline std::size_t limbsForBytes(std::uint64_t n) noexcept { return std::size_t(n / 8 + (n % 8 != 0 ? 1 : 0)); }

}  // namespace

// ---- constants, construction ----

// The constants are never destroyed, so that code running during exit may
// still use them.
const BigNat& bigNatZero() noexcept {
  static constinit Kern::Once<const BigNat> z;
  return z.get([] { return BigNat(makeConstant(0, 0)); });
}
const BigNat& bigNatOne() noexcept {
  static constinit Kern::Once<const BigNat> o;
  return o.get([] { return BigNat(makeConstant(1, 1)); });
}

// Shares the zero constant's array, so default construction allocates nothing once that constant
// exists.
BigNat::BigNat() noexcept : wa_(bigNatZero().wa_) {}

bool BigNat::greater(const BigNat& a, const BigNat& b) noexcept { return bigNatCompare(a, b) == Kern::Ordering::GT; }

// Zero has to be the array of no limbs, so it is caught before oneLimb.
BigNat bigNatFromWordRaw(std::uint64_t w) { return w == 0 ? bigNatZero() : oneLimb(w); }

BigNat bigNatFromAbsIntRaw(std::int64_t i) { return bigNatFromWordRaw(wordFromAbsIntRaw(i)); }

BigNat bigNatFromWord2Raw(std::uint64_t high, std::uint64_t low) {
  // A non-zero high word is already a valid top limb, so the two-limb array is wrapped without
  // trimming. Otherwise the value fits in one word or is zero.
  if (high != 0) return BigNat(wordArrayFromWord2Raw(high, low));
  return bigNatFromWordRaw(low);
}

// Skips leading zero words, which are the most significant ones, so that the unsafe form receives
// a non-zero first word. For {0, 0, 5, 7}, k stops at 2 and the limbs become 7, 5.
BigNat bigNatFromWordList(std::span<const std::uint64_t> ws) {
  std::size_t k = 0;
  while (k < ws.size() && ws[k] == 0) ++k;
  if (k == ws.size()) return bigNatZero();
  return bigNatFromWordListUnsafe(ws.subspan(k));
}

// The first word must be non-zero, since it becomes the top limb and no trimming follows. An empty
// list is accepted and gives zero.
BigNat bigNatFromWordListUnsafe(std::span<const std::uint64_t> ws) {
  if (ws.empty()) return bigNatZero();
  std::size_t n = ws.size();
  MutableWordArray m(n);
  // The list runs from the most significant word down and limbs run from the least significant up,
  // so the order is reversed.
  for (std::size_t j = 0; j < n; ++j) m[n - 1 - j] = ws[j];
  return BigNat(std::move(m).unsafeFreeze());
}

// Reads the low n limbs of w as a number. n is clamped to the array's size, and zero limbs at the
// top of that range are then dropped.
BigNat bigNatFromWordArrayRaw(const WordArray& w, std::uint64_t n) {
  std::size_t k = n < w.size() ? std::size_t(n) : w.size();
  while (k > 0 && w[k - 1] == 0) --k;
  if (k == 0) return bigNatZero();
  // When nothing was cut off, w itself is wrapped rather than copied, which keeps its identity.
  if (k == w.size()) return BigNat(w);
  MutableWordArray m(k);
  std::memcpy(m.limbs(), w.limbs(), k * 8);
  return BigNat(std::move(m).unsafeFreeze());
}

// ---- conversions ----

std::vector<std::uint64_t> bigNatToWordList(const BigNat& a) {
  std::vector<std::uint64_t> r(a.size());
  for (std::size_t j = 0; j < a.size(); ++j) r[j] = a[a.size() - 1 - j];
  return r;
}

double bigNatEncodeDoubleRaw(const BigNat& a, std::int64_t e) {
  // Zero has no limb to encode, so it is answered here whatever e is.
  if (a.size() == 0) return 0.0;
  return B::bignat_encode_double(wa(a), e);
}

namespace {
// The magnitude as m * 2^scale with m of at most bits + 1 bits: its top
// bits rounded to nearest, ties to even, the bits below them sticky.
template <int Bits>
std::pair<std::uint64_t, std::int64_t> nearestTop(const BigNat& a) noexcept {
  // Needs a non-zero a in normal form: a[n - 1] must exist, and a zero top limb would make lz 64,
  // an invalid shift count.
  const std::size_t n = a.size();
  // The top 64 bits of the magnitude, and whether any bit below them is set.
  const std::uint64_t hi = a[n - 1];
  const int lz = std::countl_zero(hi);
  const std::uint64_t next = n >= 2 ? a[n - 2] : 0;
  // Joins the top limb, shifted up until its highest bit is set, with the leading bits of the limb
  // below. The case lz == 0 is split off because next >> 64 is undefined.
  const std::uint64_t top = lz == 0 ? hi : (hi << lz) | (next >> (64 - lz));
  bool sticky = lz != 0 && (next << lz) != 0;
  for (std::size_t i = 0; i + 2 < n && !sticky; ++i) sticky = a[i] != 0;
  constexpr int cut = 64 - Bits;
  // With Bits = 53, cut is 11 and half is 1024, so the mask below picks out the 11 bits (0 to
  // 2047) that m leaves behind.
  constexpr std::uint64_t half = std::uint64_t(1) << (cut - 1);
  std::uint64_t m = top >> cut;
  const std::uint64_t rest = top & ((half << 1) - 1);
  if (rest > half || (rest == half && (sticky || (m & 1)))) ++m;
  // Rounding up may carry m to exactly 2^Bits, which still converts without loss. For a = 1, lz is
  // 63 and m is 2^52, so the scale is 0 - 63 + 11 = -52 and the product is 1 again.
  return {m, std::int64_t(64 * (n - 1)) - lz + cut};
}
}  // namespace

double detail::bigNatToDoubleNearest(const BigNat& a) noexcept {
  if (a.size() == 0) return 0.0;
  // m is at most 2^53, so only the scaling can round, and then to infinity.
  const auto [m, scale] = nearestTop<53>(a);
  // The scale is clamped before it is narrowed to int. As m is at least 2^52, a scale of 2000 is
  // far beyond the range of double and ldexp gives infinity, just as the unclamped value would.
  return std::ldexp(static_cast<double>(m), scale > 2000 ? 2000 : static_cast<int>(scale));
}

float detail::bigNatToFloatNearest(const BigNat& a) noexcept {
  if (a.size() == 0) return 0.0f;
  const auto [m, scale] = nearestTop<24>(a);
  // m is at most 2^24, which a float holds exactly, and at least 2^23, so the clamp at 300 is
  // already deep in the overflow range.
  return std::ldexp(static_cast<float>(m), scale > 300 ? 300 : static_cast<int>(scale));
}

// ---- comparison ----

Kern::Ordering bigNatCompare(const BigNat& a, const BigNat& b) noexcept {
  std::size_t na = a.size(), nb = b.size();
  // In normal form the longer number is the larger one, so limbs are compared only for equal
  // sizes. The backend is not called with empty arrays.
  if (na != nb) return na > nb ? Kern::Ordering::GT : Kern::Ordering::LT;
  if (na == 0) return Kern::Ordering::EQ;
  std::int64_t c = B::bignat_compare(wa(a), wa(b));
  // Only the sign of the backend's result is used, not its size.
  return c < 0 ? Kern::Ordering::LT : c > 0 ? Kern::Ordering::GT : Kern::Ordering::EQ;
}

bool bigNatEqRaw(const BigNat& a, const BigNat& b) noexcept {
  std::size_t n = a.size();
  // Different sizes settle inequality without reading a limb, and two zeros are equal without a
  // backend call.
  return n == b.size() && (n == 0 || B::bignat_compare(wa(a), wa(b)) == 0);
}

// ---- arithmetic ----

BigNat bigNatAdd(const BigNat& a, const BigNat& b) {
  // Adding zero returns the other operand itself, sharing its array instead of copying it.
  if (a.size() == 0) return b;
  if (b.size() == 0) return a;
  // A sum can be one limb longer than the longer operand, as in (2^64 - 1) + 1. When there is no
  // carry, finish removes the spare limb.
  MutableWordArray m((a.size() > b.size() ? a.size() : b.size()) + 1);
  B::bignat_add(m, wa(a), wa(b));
  return finish(m);
}

BigNat bigNatAddWordRaw(const BigNat& a, std::uint64_t w) {
  if (w == 0) return a;
  if (a.size() == 0) return oneLimb(w);
  MutableWordArray m(a.size() + 1);
  B::bignat_add_word(m, wa(a), w);
  return finish(m);
}

std::optional<BigNat> bigNatSub(const BigNat& a, const BigNat& b) {
  if (b.size() == 0) return a;
  // A longer b is certainly larger. For the remaining sizes the backend reports by its result
  // whether b exceeded a, and the half-used array is then dropped.
  if (b.size() > a.size()) return std::nullopt;
  MutableWordArray m(a.size());
  if (!B::bignat_sub(m, wa(a), wa(b))) return std::nullopt;
  return finish(m);
}

// Works like bigNatSub, but both ways of finding b larger raise underflow instead of returning an
// empty optional.
BigNat bigNatSubUnsafe(const BigNat& a, const BigNat& b) {
  if (b.size() == 0) return a;
  if (b.size() > a.size()) Kern::raiseUnderflow();
  MutableWordArray m(a.size());
  if (!B::bignat_sub(m, wa(a), wa(b))) Kern::raiseUnderflow();
  return finish(m);
}

std::optional<BigNat> bigNatSubWordRaw(const BigNat& a, std::uint64_t w) {
  if (w == 0) return a;
  // w is non-zero at this point, so taking it from zero has no natural result.
  if (a.size() == 0) return std::nullopt;
  MutableWordArray m(a.size());
  if (!B::bignat_sub_word(m, wa(a), w)) return std::nullopt;
  return finish(m);
}

// Subtracts in a local loop without reporting underflow: the caller must ensure w <= a, as a
// borrow out of the top limb is not examined.
BigNat bigNatSubWordUnsafeRaw(const BigNat& a, std::uint64_t w) {
  if (w == 0) return a;
  std::size_t n = a.size();
  if (n == 0) return bigNatZero();
  MutableWordArray m(n);
  std::uint64_t borrow = w;
  for (std::size_t i = 0; i < n; ++i) {
    // Once the borrow is used up, the higher limbs are unchanged and can be copied in one go.
    if (borrow == 0) {
      copyLimbs(m, a, i, n - i);
      break;
    }
    std::uint64_t x = a[i];
    // The unsigned difference wraps when x < borrow, and the next limb then pays 1. For limbs {3,
    // 1} and w = 5, limb 0 becomes 2^64 - 2, limb 1 becomes 0, and finish leaves one limb.
    m[i] = x - borrow;
    borrow = x < borrow ? 1 : 0;
  }
  return finish(m);
}

BigNat bigNatMul(const BigNat& a0, const BigNat& b0) {
  // Multiplication commutes, so the operands are ordered to give the backend the longer one first.
  // References are swapped, not values.
  const bool swap = b0.size() > a0.size();
  const BigNat& a = swap ? b0 : a0;  // the longer
  const BigNat& b = swap ? a0 : b0;
  if (a.size() == 0) return a;
  if (b.size() == 0) return b;
  if (bigNatIsOneRaw(a)) return b;
  if (bigNatIsOneRaw(b)) return a;
  // A product never needs more than the sum of the two lengths, but may need one limb less: 3 * 5
  // fills one of two limbs.
  MutableWordArray m(a.size() + b.size());
  B::bignat_mul(m, wa(a), wa(b));
  return finish(m);
}

BigNat bigNatMulWordRaw(const BigNat& a, std::uint64_t w) {
  if (w == 0) return bigNatZero();
  if (w == 1) return a;
  if (a.size() == 0) return bigNatZero();
  // a is one, so the product is w. It is known to be non-zero here, as oneLimb requires.
  if (bigNatIsOneRaw(a)) return oneLimb(w);
  if (a.size() == 1) {
    // Two words multiply exactly in 128 bits, so no backend call is needed. For 2^63 * 2 the high
    // word is 1 and the low word 0, which gives two limbs.
    unsigned __int128 p = (unsigned __int128)a[0] * w;
    return bigNatFromWord2Raw(std::uint64_t(p >> 64), std::uint64_t(p));
  }
  MutableWordArray m(a.size() + 1);
  B::bignat_mul_word(m, wa(a), w);
  return finish(m);
}

BigNat raiseDivZero_BigNat() { Kern::raiseDivZero(); }

BigNat bigNatQuot(const BigNat& a, const BigNat& b) {
  if (b.size() == 0) Kern::raiseDivZero();
  if (a.size() == 0) return bigNatZero();
  if (bigNatIsOneRaw(b)) return a;
  // Comparing first settles a <= b without a division. Past the switch a > b holds, so a.size() >=
  // b.size() and the size computed below cannot wrap.
  switch (bigNatCompare(a, b)) {
    case Kern::Ordering::LT:
      return bigNatZero();
    case Kern::Ordering::EQ:
      return bigNatOne();
    case Kern::Ordering::GT:
      break;
  }
  if (b.size() == 1) return bigNatQuotWordRaw(a, b[0]);
  // The quotient has at most this many limbs: five limbs by three gives room for three, and finish
  // drops the top one if it is zero.
  MutableWordArray m(a.size() - b.size() + 1);
  B::bignat_quot(m, wa(a), wa(b));
  return finish(m);
}

BigNat bigNatRem(const BigNat& a, const BigNat& b) {
  if (b.size() == 0) Kern::raiseDivZero();
  if (a.size() == 0) return bigNatZero();
  if (bigNatIsOneRaw(b)) return bigNatZero();
  switch (bigNatCompare(a, b)) {
    case Kern::Ordering::LT:
      // A dividend smaller than the divisor is its own remainder, so a itself is returned.
      return a;
    case Kern::Ordering::EQ:
      return bigNatZero();
    case Kern::Ordering::GT:
      break;
  }
  if (b.size() == 1) return bigNatFromWordRaw(bigNatRemWordRaw(a, b[0]));
  // The remainder is smaller than b, so b's length is enough.
  MutableWordArray m(b.size());
  B::bignat_rem(m, wa(a), wa(b));
  return finish(m);
}

// Gives quotient and remainder from one division, with the same shortcuts as bigNatQuot and
// bigNatRem.
std::pair<BigNat, BigNat> bigNatQuotRemRaw(const BigNat& a, const BigNat& b) {
  if (b.size() == 0) Kern::raiseDivZero();
  if (a.size() == 0) return {bigNatZero(), bigNatZero()};
  if (bigNatIsOneRaw(b)) return {a, bigNatZero()};
  switch (bigNatCompare(a, b)) {
    case Kern::Ordering::LT:
      return {bigNatZero(), a};
    case Kern::Ordering::EQ:
      return {bigNatOne(), bigNatZero()};
    case Kern::Ordering::GT:
      break;
  }
  if (b.size() == 1) {
    // b is at least 2 here, because zero and one were handled above.
    auto [q, r] = bigNatQuotRemWordRaw(a, b[0]);
    return {std::move(q), bigNatFromWordRaw(r)};
  }
  MutableWordArray q(a.size() - b.size() + 1);
  MutableWordArray r(b.size());
  B::bignat_quotrem(q, r, wa(a), wa(b));
  BigNat qb = finish(q);
  return {std::move(qb), finish(r)};
}

BigNat bigNatQuotWordRaw(const BigNat& a, std::uint64_t w) {
  if (w == 0) Kern::raiseDivZero();
  if (w == 1) return a;
  if (a.size() == 0) return bigNatZero();
  MutableWordArray m(a.size());
  B::bignat_quot_word(m, wa(a), w);
  return finish(m);
}

std::uint64_t bigNatRemWordRaw(const BigNat& a, std::uint64_t w) {
  if (w == 0) Kern::raiseDivZero();
  // Everything is divisible by 1, and zero leaves no remainder. Neither case reaches the backend.
  if (w == 1 || a.size() == 0) return 0;
  return B::bignat_rem_word(wa(a), w);
}

std::pair<BigNat, std::uint64_t> bigNatQuotRemWordRaw(const BigNat& a, std::uint64_t w) {
  if (w == 0) Kern::raiseDivZero();
  if (w == 1) return {a, 0};
  if (a.size() == 0) return {bigNatZero(), 0};
  // A single limb is divided with machine instructions, and no array is made when the quotient is
  // zero or when x equals w.
  if (a.size() == 1) {
    std::uint64_t x = a[0];
    if (x < w) return {bigNatZero(), x};
    if (x == w) return {bigNatOne(), 0};
    return {bigNatFromWordRaw(x / w), x % w};
  }
  MutableWordArray m(a.size());
  std::uint64_t r = B::bignat_quotrem_word(m, wa(a), w);
  return {finish(m), r};
}

// ---- bitwise ----

BigNat bigNatAnd(const BigNat& a, const BigNat& b) {
  if (a.size() == 0) return a;
  if (b.size() == 0) return b;
  // Limbs beyond the shorter operand are ANDed with zero, so they need no room. Common limbs can
  // still cancel, as in 4 & 3, hence the trimming.
  MutableWordArray m(a.size() < b.size() ? a.size() : b.size());
  B::bignat_and(m, wa(a), wa(b));
  return finish(m);
}

BigNat bigNatAndNot(const BigNat& a, const BigNat& b) {
  if (a.size() == 0 || b.size() == 0) return a;
  // Bits of a are only ever cleared, and its limbs above b's length survive, so the result is
  // sized by a alone.
  MutableWordArray m(a.size());
  B::bignat_and_not(m, wa(a), wa(b));
  return finish(m);
}

BigNat bigNatOr(const BigNat& a, const BigNat& b) {
  if (a.size() == 0) return b;
  if (b.size() == 0) return a;
  MutableWordArray m(a.size() > b.size() ? a.size() : b.size());
  B::bignat_or(m, wa(a), wa(b));
  // No trimming is needed: the longer operand's top limb is non-zero, and OR cannot clear it.
  return BigNat(std::move(m).unsafeFreeze());
}

BigNat bigNatXor(const BigNat& a, const BigNat& b) {
  if (a.size() == 0) return b;
  if (b.size() == 0) return a;
  MutableWordArray m(a.size() > b.size() ? a.size() : b.size());
  B::bignat_xor(m, wa(a), wa(b));
  // Operands of equal length can cancel from the top down, and a ^ a cancels entirely, so the
  // result has to be trimmed.
  return finish(m);
}

BigNat bigNatAndWordRaw(const BigNat& a, std::uint64_t w) {
  if (a.size() == 0) return a;
  // A word has no bits above limb 0, so the higher limbs of a drop out of the result.
  return bigNatFromWordRaw(a[0] & w);
}

BigNat bigNatAndNotWordRaw(const BigNat& a, std::uint64_t w) {
  if (a.size() == 0) return a;
  MutableWordArray m = copyOf(a, a.size());
  // The higher limbs stay, as w has no bits there. A single-limb a may become zero, which finish
  // turns into the shared zero.
  m[0] &= ~w;
  return finish(m);
}

BigNat bigNatOrWordRaw(const BigNat& a, std::uint64_t w) {
  if (a.size() == 0) return bigNatFromWordRaw(w);
  if (w == 0) return a;
  MutableWordArray m = copyOf(a, a.size());
  m[0] |= w;
  // ORing into limb 0 cannot turn a non-zero top limb into zero, so the copy is frozen untrimmed.
  return BigNat(std::move(m).unsafeFreeze());
}

BigNat bigNatXorWordRaw(const BigNat& a, std::uint64_t w) {
  if (a.size() == 0) return bigNatFromWordRaw(w);
  if (w == 0) return a;
  MutableWordArray m = copyOf(a, a.size());
  m[0] ^= w;
  return finish(m);
}

BigNat bigNatAndIntRaw(const BigNat& a, std::int64_t i) {
  if (a.size() == 0) return a;
  // A non-negative i has only zero bits above its word, so this is an AND with a plain word.
  if (i >= 0) return bigNatFromWordRaw(a[0] & std::uint64_t(i));
  MutableWordArray m = copyOf(a, a.size());
  // A negative i has endless one bits above its word, so the higher limbs stay as they are. With i
  // = -2 only bit 0 is cleared.
  m[0] &= std::uint64_t(i);
  return finish(m);
}

// ---- shifts and single bits ----

BigNat bigNatShiftLRaw(const BigNat& a, std::uint64_t n) {
  if (n == 0 || a.size() == 0) return a;
  std::uint64_t limbs = n / 64 + (n % 64 != 0 ? 1 : 0);
  // Comparing against the room that is left avoids forming a sum that could wrap, and it happens
  // before the count is narrowed and the array allocated.
  if (limbs > maxWordArrayLimbs - a.size()) Kern::raiseOverflow();
  // For a = 1 and n = 70, limbs is 2 and three limbs are allocated. Bit 70 lies in limb 1, so
  // finish drops the third.
  MutableWordArray m(a.size() + std::size_t(limbs));
  B::bignat_shiftl(m, wa(a), n);
  return finish(m);
}

BigNat bigNatShiftRRaw(const BigNat& a, std::uint64_t n) {
  if (n == 0 || a.size() == 0) return a;
  // Shifting out every limb leaves zero, and ruling this out keeps the subtraction below at one or
  // more.
  if (n / 64 >= a.size()) return bigNatZero();
  MutableWordArray m(a.size() - std::size_t(n / 64));
  B::bignat_shiftr(m, wa(a), n);
  return finish(m);
}

BigNat bigNatShiftRNegRaw(const BigNat& a, std::uint64_t n) {
  if (n == 0 || a.size() == 0) return a;
  if (n / 64 >= a.size()) return bigNatZero();
  // Shifting a negative number rounds its magnitude up, which can carry into a further limb. For a
  // = 2^128 - 1 and n = 64 the magnitude is 2^64, which needs two limbs; (n - 1) / 64 = 0 provides
  // both, where n / 64 would leave one.
  MutableWordArray m(a.size() - std::size_t((n - 1) / 64));
  B::bignat_shiftr_neg(m, wa(a), n);
  return finish(m);
}

BigNat bigNatBitRaw(std::uint64_t i) {
  if (i == 0) return bigNatOne();
  std::uint64_t k = i / 64;
  // The limb count is checked before anything is written, since i may ask for an enormous array.
  // For i = 130, k is 2 and three limbs are needed.
  MutableWordArray m(checkedLimbCount(std::int64_t(k) + 1));
  // Clears the limbs below k, and the next line writes limb k, so no limb of the new array is left
  // unset.
  std::memset(m.limbs(), 0, std::size_t(k) * 8);
  m[std::size_t(k)] = std::uint64_t(1) << (i % 64);
  return BigNat(std::move(m).unsafeFreeze());
}

bool bigNatTestBitRaw(const BigNat& a, std::uint64_t i) noexcept {
  std::uint64_t k = i / 64;
  // Bits above the number read as zero. The size test comes first and guards the limb access.
  return k < a.size() && (a[std::size_t(k)] >> (i % 64)) & 1;
}

namespace {
// a with bit i set, for a bit in or above the top limb's next limbs.
BigNat setBitAbove(const BigNat& a, std::uint64_t i) {
  // Requires k >= a.size(): the gap computed below would wrap otherwise. For a one-limb a and i =
  // 200, k is 3, limbs 1 and 2 are cleared, and limb 3 becomes 1 << 8 as a non-zero top.
  std::uint64_t k = i / 64;
  MutableWordArray m(checkedLimbCount(std::int64_t(k) + 1));
  copyLimbs(m, a, 0, a.size());
  std::memset(m.limbs() + a.size(), 0, (std::size_t(k) - a.size()) * 8);
  m[std::size_t(k)] = std::uint64_t(1) << (i % 64);
  return BigNat(std::move(m).unsafeFreeze());
}
}  // namespace

BigNat bigNatSetBitRaw(const BigNat& a, std::uint64_t i) {
  std::uint64_t k = i / 64;
  std::uint64_t mask = std::uint64_t(1) << (i % 64);
  if (k >= a.size()) return setBitAbove(a, i);
  // If the bit is already set, a itself is returned and its identity is kept.
  if (a[std::size_t(k)] & mask) return a;
  MutableWordArray m = copyOf(a, a.size());
  m[std::size_t(k)] |= mask;
  return BigNat(std::move(m).unsafeFreeze());
}

BigNat bigNatClearBitRaw(const BigNat& a, std::uint64_t i) {
  std::uint64_t k64 = i / 64;
  std::uint64_t mask = std::uint64_t(1) << (i % 64);
  std::size_t na = a.size();
  // A bit that is already clear, or lies above the number, leaves a as it is.
  if (k64 >= na || !(a[std::size_t(k64)] & mask)) return a;
  std::size_t k = std::size_t(k64);
  // If the mask was the only bit, the result is zero; otherwise something remains and oneLimb
  // receives a non-zero word.
  if (na == 1) return a[0] == mask ? bigNatZero() : oneLimb(a[0] & ~mask);
  std::uint64_t c = a[k] & ~mask;
  // Normal form survives if the changed limb is still non-zero or is not the top one, so a plain
  // copy is enough.
  if (c != 0 || k < na - 1) {
    MutableWordArray m = copyOf(a, na);
    m[k] = c;
    return BigNat(std::move(m).unsafeFreeze());
  }
  // The top limb vanishes: keep limbs up to the highest non-zero one below.
  std::size_t j = na - 1;
  while (j > 0 && a[j - 1] == 0) --j;
  if (j == 0) return bigNatZero();
  // Copies only the j limbs that remain, of which the highest is non-zero. For limbs {5, 0, 1}
  // with bit 128 cleared, j falls from 2 to 1 and the result is {5}.
  MutableWordArray m = copyOf(a, j);
  return BigNat(std::move(m).unsafeFreeze());
}

BigNat bigNatComplementBitRaw(const BigNat& a, std::uint64_t i) {
  std::uint64_t k = i / 64;
  // A bit above the number is zero, so flipping it is the same as setting it.
  if (k >= a.size()) return setBitAbove(a, i);
  MutableWordArray m = copyOf(a, a.size());
  m[std::size_t(k)] ^= std::uint64_t(1) << (i % 64);
  // Flipping can clear the last bit of the top limb, so the copy has to be trimmed.
  return finish(m);
}

// ---- counts ----

std::uint64_t bigNatPopCountRaw(const BigNat& a) noexcept { return a.size() == 0 ? 0 : B::bignat_popcount(wa(a)); }

std::uint64_t bigNatCtzRaw(const BigNat& a) noexcept {
  std::size_t n = a.size(), j = 0;
  // Zero gives 0 here. The scan below has no bound of its own and ends because a non-zero number
  // has a non-zero top limb.
  if (n == 0) return 0;
  while (a[j] == 0) ++j;
  // Whole zero limbs count 64 each: limbs {0, 8} give 64 + 3 = 67.
  return std::uint64_t(j) * 64 + std::uint64_t(std::countr_zero(a[j]));
}

std::uint64_t bigNatCtzWordRaw(const BigNat& a) noexcept {
  std::size_t n = a.size(), j = 0;
  if (n == 0) return 0;
  while (a[j] == 0) ++j;
  return j;
}

std::optional<std::uint64_t> bigNatIsPowerOf2Raw(const BigNat& a) noexcept {
  std::size_t n = a.size();
  if (n == 0) return std::nullopt;
  std::uint64_t top = a[n - 1];
  // A power of two has a single bit set, and in normal form it must be in the top limb. The loop
  // then checks that the lower limbs are zero.
  if (std::popcount(top) != 1) return std::nullopt;
  for (std::size_t j = n - 1; j-- > 0;)
    if (a[j] != 0) return std::nullopt;
  // The position of the single bit is the exponent: limbs {0, 4} give 64 + 2 = 66.
  return std::uint64_t(n - 1) * 64 + std::uint64_t(std::countr_zero(top));
}

std::uint64_t bigNatLog2Raw(const BigNat& a) noexcept {
  std::size_t n = a.size();
  // Zero has no logarithm, and 0 is returned for it, the same as for one.
  if (n == 0) return 0;
  return std::uint64_t(n - 1) * 64 + 63 - std::uint64_t(std::countl_zero(a[n - 1]));
}

// ---- logarithms ----

namespace {
// (a div p^e, e) for the largest e with p^e <= a, squaring p on the way down.
std::pair<BigNat, std::uint64_t> logStep(const BigNat& a, const BigNat& p) {
  // Ends the recursion. p must be at least 2, or squaring it would never take it past a.
  if (bigNatCompare(a, p) == Kern::Ordering::LT) return {a, 0};
  // The recursive call divides out powers of p * p, so its exponent counts double and its q is
  // below p * p. At most one more division by p is then needed. For a = 1000 and p = 10, the level
  // p = 100 returns (10, 1), and this level divides once more to give (1, 3).
  auto [q, e] = logStep(a, bigNatMul(p, p));
  if (bigNatCompare(q, p) == Kern::Ordering::LT) return {std::move(q), 2 * e};
  return {bigNatQuot(q, p), 2 * e + 1};
}
}  // namespace

std::uint64_t bigNatLogBaseRaw(const BigNat& base, const BigNat& a) {
  if (base.size() == 0 || bigNatIsOneRaw(base)) Kern::raiseOverflow();
  // For base two the position of the highest bit is the answer, with no division.
  if (bigNatIsTwoRaw(base)) return bigNatLog2Raw(a);
  return logStep(a, base).second;
}

std::uint64_t bigNatLogBaseWordRaw(std::uint64_t base, const BigNat& a) {
  if (base < 2) Kern::raiseOverflow();
  if (base == 2) return bigNatLog2Raw(a);
  // Values of at most one limb use the word routine. Larger ones take the general path, where base
  // is above 2 and so can go to oneLimb.
  if (a.size() <= 1) return wordLogBaseRaw(base, bigNatToWordRaw(a));
  return bigNatLogBaseRaw(oneLimb(base), a);
}

std::uint64_t bigNatSizeInBaseRaw(std::uint64_t base, const BigNat& a) {
  if (base < 2) Kern::raiseOverflow();
  if (a.size() == 0) return 0;
  // The digit count is one more than the rounded-down logarithm: 1000 in base 10 gives 3 + 1 = 4.
  // Zero was given 0 digits above.
  return bigNatLogBaseWordRaw(base, a) + 1;
}

// ---- gcd, lcm ----

std::uint64_t gcdWordRaw(std::uint64_t a, std::uint64_t b) noexcept { return B::bignat_gcd_word_word(a, b); }

std::int64_t gcdIntRaw(std::int64_t a, std::int64_t b) noexcept {
  // Works on magnitudes, so the signs of the operands do not affect the result.
  return std::int64_t(gcdWordRaw(wordFromAbsIntRaw(a), wordFromAbsIntRaw(b)));
}

std::uint64_t bigNatGcdWordRaw(const BigNat& a, std::uint64_t w) {
  // gcd(0, w) = w and gcd(a, 0) = a; an a of two or more limbs cannot be
  // given as a word.
  if (a.size() == 0) return w;
  if (w == 0) {
    if (a.size() > 1) Kern::raiseOverflow();
    return a[0];
  }
  if (bigNatIsOneRaw(a) || w == 1) return 1;
  // Equal values are their own gcd, so the backend is spared the call.
  if (bigNatCompareWordRaw(a, w) == Kern::Ordering::EQ) return w;
  return B::bignat_gcd_word(wa(a), w);
}

BigNat bigNatGcd(const BigNat& a, const BigNat& b) {
  if (a.size() == 0) return b;
  if (b.size() == 0) return a;
  if (bigNatIsOneRaw(a)) return a;
  if (bigNatIsOneRaw(b)) return b;
  // Single-limb operands go to the word routines, so the backend's general gcd only sees two
  // numbers of at least two limbs.
  if (a.size() == 1 && b.size() == 1) return bigNatFromWordRaw(gcdWordRaw(a[0], b[0]));
  if (a.size() == 1) return bigNatFromWordRaw(bigNatGcdWordRaw(b, a[0]));
  if (b.size() == 1) return bigNatFromWordRaw(bigNatGcdWordRaw(a, b[0]));
  Kern::Ordering c = bigNatCompare(a, b);
  if (c == Kern::Ordering::EQ) return a;
  const BigNat& big = c == Kern::Ordering::GT ? a : b;
  const BigNat& small = c == Kern::Ordering::GT ? b : a;
  // The gcd divides the smaller operand, so it fits in that operand's length.
  MutableWordArray m(small.size());
  B::bignat_gcd(m, wa(big), wa(small));
  return finish(m);
}

BigNat bigNatLcmWordWordRaw(std::uint64_t x, std::uint64_t y) {
  if (x == 0 || y == 0) return bigNatZero();
  if (x == 1) return oneLimb(y);
  if (y == 1) return oneLimb(x);
  // Dividing by the gcd first keeps the intermediate value small, and the product of two words
  // fits in 128 bits. For 12 and 18: 12 / 6 * 18 = 36.
  unsigned __int128 p = (unsigned __int128)(x / gcdWordRaw(x, y)) * y;
  return bigNatFromWord2Raw(std::uint64_t(p >> 64), std::uint64_t(p));
}

BigNat bigNatLcmWordRaw(const BigNat& a, std::uint64_t w) {
  if (a.size() == 0 || w == 0) return bigNatZero();
  if (bigNatIsOneRaw(a)) return oneLimb(w);
  if (w == 1) return a;
  if (a.size() == 1) return bigNatLcmWordWordRaw(a[0], w);
  // The division is exact, and doing it before the multiplication avoids building the larger
  // product a * w.
  return bigNatMulWordRaw(bigNatQuotWordRaw(a, bigNatGcdWordRaw(a, w)), w);
}

BigNat bigNatLcm(const BigNat& a, const BigNat& b) {
  if (a.size() == 0 || b.size() == 0) return bigNatZero();
  if (bigNatIsOneRaw(a)) return b;
  if (bigNatIsOneRaw(b)) return a;
  if (a.size() == 1 && b.size() == 1) return bigNatLcmWordWordRaw(a[0], b[0]);
  if (a.size() == 1) return bigNatLcmWordRaw(b, a[0]);
  if (b.size() == 1) return bigNatLcmWordRaw(a, b[0]);
  return bigNatMul(bigNatQuot(a, bigNatGcd(a, b)), b);
}

// ---- modular power ----

std::uint64_t bigNatPowModWordRaw(const BigNat& b, const BigNat& e, std::uint64_t m) {
  if (m == 0) Kern::raiseDivZero();
  // Tested before the exponent, because everything is 0 modulo 1, even a zeroth power.
  if (m == 1) return 0;
  // Tested before the base, so 0 to the power 0 gives 1.
  if (e.size() == 0) return 1;
  if (b.size() == 0) return 0;
  if (bigNatIsOneRaw(b)) return 1;
  return B::bignat_powmod_word(wa(b), wa(e), m);
}

BigNat bigNatPowMod(const BigNat& b, const BigNat& e, const BigNat& m) {
  // Moduli of at most one limb go to the word version, including a zero modulus, for which it
  // raises. Past this line m is at least 2^64, so a result of one is already reduced.
  if (m.size() <= 1) return bigNatFromWordRaw(bigNatPowModWordRaw(b, e, bigNatToWordRaw(m)));
  if (e.size() == 0) return bigNatOne();
  if (b.size() == 0) return bigNatZero();
  if (bigNatIsOneRaw(b)) return bigNatOne();
  MutableWordArray r(m.size());
  B::bignat_powmod(r, wa(b), wa(e), wa(m));
  return finish(r);
}

std::uint64_t powModWordRaw(std::uint64_t b, std::uint64_t e, std::uint64_t m) {
  // The adapter would stop the process on a zero modulus.
  if (m == 0) Kern::raiseDivZero();
  return B::bignat_powmod_words(b, e, m);
}

// ---- base-256 import and export ----

BigNat bigNatFromAddrLERaw(std::uint64_t n, const void* addr) {
  if (n == 0) return bigNatZero();
  const auto* p = static_cast<const std::uint8_t*>(addr);
  std::size_t whole = std::size_t(n / 8);
  MutableWordArray m(limbsForBytes(n));
  // Copies whole limbs as raw bytes, which relies on the host storing words least significant byte
  // first.
  std::memcpy(m.limbs(), p, whole * 8);
  // The last n % 8 bytes form a partial top limb. For n = 10, whole is 1 and bytes 8 and 9 make
  // limb 1.
  if (n % 8) m[whole] = wordFromAddrLERaw(n % 8, p + whole * 8);
  return finish(m);
}

BigNat bigNatFromAddrBERaw(std::uint64_t n, const void* addr) {
  if (n == 0) return bigNatZero();
  const auto* p = static_cast<const std::uint8_t*>(addr);
  std::size_t whole = std::size_t(n / 8), r = std::size_t(n % 8);
  MutableWordArray m(limbsForBytes(n));
  // In this order the odd bytes come first and are the most significant. For n = 10, bytes 0 and 1
  // make limb 1, and bytes 2 to 9 make limb 0.
  if (r) m[whole] = wordFromAddrBERaw(r, p);
  for (std::size_t j = 0; j < whole; ++j) m[j] = wordFromAddrBERaw(8, p + r + 8 * (whole - 1 - j));
  // Leading zero bytes in the input can leave zero limbs at the top, so the size taken from n is
  // only an upper bound.
  return finish(m);
}

BigNat bigNatFromAddrRaw(std::uint64_t n, const void* addr, bool msbf) {
  return msbf ? bigNatFromAddrBERaw(n, addr) : bigNatFromAddrLERaw(n, addr);
}

BigNat bigNatFromByteArrayLERaw(std::uint64_t n, const void* ba, std::uint64_t off) {
  return bigNatFromAddrLERaw(n, static_cast<const std::uint8_t*>(ba) + off);
}
BigNat bigNatFromByteArrayBERaw(std::uint64_t n, const void* ba, std::uint64_t off) {
  return bigNatFromAddrBERaw(n, static_cast<const std::uint8_t*>(ba) + off);
}
BigNat bigNatFromByteArrayRaw(std::uint64_t n, const void* ba, std::uint64_t off, bool msbf) {
  return bigNatFromAddrRaw(n, static_cast<const std::uint8_t*>(ba) + off, msbf);
}

std::uint64_t bigNatToAddrLERaw(const BigNat& a, void* addr) noexcept {
  std::size_t n = a.size();
  // Zero writes no byte at all and reports 0, so a caller that wants a zero digit has to add it.
  if (n == 0) return 0;
  auto* p = static_cast<std::uint8_t*>(addr);
  std::memcpy(p, a.limbs(), (n - 1) * 8);
  // The lower limbs take 8 bytes each, while the top limb adds only the number of bytes its writer
  // reports.
  return 8 * std::uint64_t(n - 1) + wordToAddrLERaw(a[n - 1], p + 8 * (n - 1));
}

std::uint64_t bigNatToAddrBERaw(const BigNat& a, void* addr) noexcept {
  std::size_t n = a.size();
  if (n == 0) return 0;
  auto* p = static_cast<std::uint8_t*>(addr);
  // The top limb goes first, and the count s it reports sets where the full 8-byte limbs begin.
  std::uint64_t s = wordToAddrBERaw(a[n - 1], p);
  for (std::size_t j = n - 1; j-- > 0;) {
    wordWriteAddrBERaw(a[j], p + s);
    s += 8;
  }
  return s;
}

std::uint64_t bigNatToAddrRaw(const BigNat& a, void* addr, bool msbf) noexcept {
  return msbf ? bigNatToAddrBERaw(a, addr) : bigNatToAddrLERaw(a, addr);
}
std::uint64_t bigNatToMutableByteArrayLERaw(const BigNat& a, void* mba, std::uint64_t off) noexcept {
  return bigNatToAddrLERaw(a, static_cast<std::uint8_t*>(mba) + off);
}
std::uint64_t bigNatToMutableByteArrayBERaw(const BigNat& a, void* mba, std::uint64_t off) noexcept {
  return bigNatToAddrBERaw(a, static_cast<std::uint8_t*>(mba) + off);
}
std::uint64_t bigNatToMutableByteArrayRaw(const BigNat& a, void* mba, std::uint64_t off, bool msbf) noexcept {
  return bigNatToAddrRaw(a, static_cast<std::uint8_t*>(mba) + off, msbf);
}

}  // namespace Kern::Num

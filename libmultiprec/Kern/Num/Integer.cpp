/*
 * Implements arbitrary-precision integers in three forms: IS holds a signed 64-bit word, IP and IN
 * hold a positive or negative magnitude in a limb array. Results are brought to one canonical
 * form, in which a value that fits the word is IS, and much of the case analysis relies on that.
 * The Rep functions take bare bits and a kind; for sums, differences and products two limb forms
 * go straight to the array code, while other mixes are borrowed as Integers and passed to the Big
 * functions, which choose by form. The assigning functions write into an existing array when its
 * reference count is one and it has the room, and build a fresh result otherwise.
 */
#include <Kern/Num/Integer.hpp>

#include <bit>
#include <charconv>
#include <cstring>
#include <vector>

#include <gmp.h>

#include <Kern/Num/Backend/GMPInteger.hpp>
#include <Kern/Num/Backend/Selected.hpp>
#include <Kern/Once.hpp>

namespace Kern::Num {

using detail::absWord;
using detail::addShort;
using detail::kShortLimbs;
using detail::mulShort;
using detail::Rep;
// The selected backend's operations on whole values.
namespace Sel = Kern::Num::Backend::Selected;

namespace {

// The boundary of the forms: as a negative magnitude 2^63 is INT64_MIN and fits a word, as a
// positive value it needs a limb.
constexpr std::uint64_t kTwo63 = std::uint64_t(1) << 63;

// The shared limb-form constants, built once on first use.
const Integer& twoTo63() {
  static constinit Kern::Once<const Integer> c;
  return c.get([] { return Integer::IP(bigNatFromWordRaw(kTwo63)); });
}
// The sum INT64_MIN + INT64_MIN. Its low 64 bits are zero, so integerAddBig cannot rebuild it from
// the wrapped word and takes it from here.
const Integer& minusTwoTo64() {
  static constinit Kern::Once<const Integer> c;
  return c.get([] { return Integer::IN(BigNat(wordArrayFromWord2Raw(1, 0))); });
}
inline Integer minusOne() noexcept { return Integer::IS(-1); }

// A zero high word is dropped, so that the array does not end in an empty top limb.
inline BigNat limbs2(std::uint64_t high, std::uint64_t low) {
  return high ? BigNat(wordArrayFromWord2Raw(high, low)) : bigNatFromWordRaw(low);
}
// m must be at least 1. The callers pass the magnitude of an IN value, which canonical form puts
// above 2^63.
inline BigNat minusOneMag(const BigNat& m) { return bigNatSubWordUnsafeRaw(m, 1); }
inline BigNat plusOneMag(const BigNat& m) { return bigNatAddWordRaw(m, 1); }
// The value whose bits are the complement of k, that is -(k + 1).
inline Integer negatedPlusOne(const BigNat& k) { return integerFromBigNatNegRaw(plusOneMag(k)); }


}  // namespace

// ---- the out-of-line entry points ----


namespace {

// A value seen through a Rep without owning it: never destroyed, so the
// reference stays with the caller.
class Borrowed {
 public:
  // Placement new builds v_ over r without raising the reference count, and the empty destructor
  // leaves that count alone in turn.
  explicit Borrowed(Rep r) noexcept { new (&v_) Integer(Integer::fromRep(r)); }
  ~Borrowed() {}
  Borrowed(const Borrowed&) = delete;
  Borrowed& operator=(const Borrowed&) = delete;
  operator const Integer&() const noexcept { return v_; }

 private:
  // A union member is not destroyed automatically; as a plain member, v_ would drop a reference
  // that belongs to the caller.
  union {
    Integer v_;
  };
};

// Moves the result's reference out into the Rep, so that the expiring Integer does not release it.
inline Rep give(Integer&& x) noexcept { return std::move(x).releaseRep(); }

}  // namespace

namespace {

using Kind = Integer::Kind;
inline bool isLimbForm(Kind k) noexcept { return k != Kind::IS; }

// For limb forms only: in an IS value the same bits are the number itself, not an address.
inline WordArrayBuffer* bufferOf(Rep r) noexcept { return reinterpret_cast<WordArrayBuffer*>(std::uintptr_t(r.bits)); }
inline Rep repOf(WordArrayBuffer* p, Kind k) noexcept { return {std::uint64_t(reinterpret_cast<std::uintptr_t>(p)), k}; }
inline mp_limb_t* mp(std::uint64_t* p) noexcept { return reinterpret_cast<mp_limb_t*>(p); }
inline const mp_limb_t* mp(const std::uint64_t* p) noexcept { return reinterpret_cast<const mp_limb_t*>(p); }

// Two limb forms of one sign (or opposite signs for a difference): short
// sums as the header's inline paths build them; the sum of longer
// magnitudes goes straight into a fresh array as well.
[[gnu::noinline]] Rep sumOfLongMagnitudes(const WordArrayBuffer* a, const WordArrayBuffer* b, Kind k) {
  // mpn_add wants the longer operand first.
  if (a->count < b->count) std::swap(a, b);
  const std::size_t n = a->count;
  // The extra limb takes the carry, which is 0 or 1. It is written in either case, but count
  // includes it only when it is 1.
  WordArrayBuffer* r = WordArrayBuffer::allocate(n + 1);
  const mp_limb_t c = mpn_add(mp(r->limbs()), mp(a->limbs()), mp_size_t(n), mp(b->limbs()), mp_size_t(b->count));
  r->limbs()[n] = c;
  r->count = n + c;
  return repOf(r, k);
}
inline Rep sumOfMagnitudes(Rep x, Rep y, Kind k) {
  const WordArrayBuffer *a = bufferOf(x), *b = bufferOf(y);
  if (WordArrayBuffer* r = detail::freshShortSum(a, b)) return repOf(r, k);
  return sumOfLongMagnitudes(a, b, k);
}

// {r, np} = {p, np} - {q, nq} through GMP's borrow loop.
void subLimbs(std::uint64_t* r, const std::uint64_t* p, std::size_t np, const std::uint64_t* q,
              std::size_t nq) noexcept {
  (void)mpn_sub(mp(r), mp(p), mp_size_t(np), mp(q), mp_size_t(nq));
}
// ||a| - |b|| into r as the header's diffShort, at any length.
detail::ShortDiff diffLimbs(std::uint64_t* r, const WordArrayBuffer* a, const WordArrayBuffer* b) noexcept {
  if (detail::bothShort(a, b)) return detail::diffShort(r, a, b);
  return detail::diffMagnitudesWith<subLimbs>(r, a, b);
}
// The difference d written into p, with sign k: p is let go when it fits
// one word.
Rep settledDiff(WordArrayBuffer* p, detail::ShortDiff d, Kind k) noexcept {
  std::int64_t v;
  // Subtraction can fall back into the word range: 2^64 - (2^64 - 5) leaves one limb holding 5.
  // Kept as a limb form, that would break the rule integerCheckRaw tests.
  if (detail::oneWordOf(p->limbs(), d.count, k, v)) {
    WordArrayBuffer::destroy(p);
    return {std::uint64_t(v), Kind::IS};
  }
  p->count = d.count;
  return repOf(p, k);
}
// |x| - |y| of two limb forms, with sign kx, or ky when |y| is the larger:
// short ones as the header's inline paths build them, longer ones into a
// fresh array of the longer's length.
[[gnu::noinline]] Rep differenceOfLongMagnitudes(const WordArrayBuffer* a, const WordArrayBuffer* b, Kind ka, Kind kb) {
  // A difference is no longer than its longer operand, so no carry limb is needed.
  WordArrayBuffer* r = WordArrayBuffer::allocate(a->count > b->count ? a->count : b->count);
  const detail::ShortDiff d = diffLimbs(r->limbs(), a, b);
  // The limbs hold the absolute difference, so the sign follows the larger side: with a = 2^64 and
  // b = 2^65 the second is larger and kb is used.
  return settledDiff(r, d, d.secondLarger ? kb : ka);
}
inline Rep differenceOfMagnitudes(Rep x, Rep y, Kind kx, Kind ky) {
  const WordArrayBuffer *a = bufferOf(x), *b = bufferOf(y);
  if (detail::bothShort(a, b)) return detail::freshShortDiff(a, b, kx, ky);
  return differenceOfLongMagnitudes(a, b, kx, ky);
}

// The product of two limb forms: short ones as the header's inline paths
// build them, longer ones through GMP.
inline Rep productOfMagnitudes(Rep x, Rep y) {
  const WordArrayBuffer *a = bufferOf(x), *b = bufferOf(y);
  const Kind k = x.kind == y.kind ? Kind::IP : Kind::IN;
  if (WordArrayBuffer* r = detail::freshShortProduct(a, b)) return repOf(r, k);
  // mpn_mul wants the longer operand first; the sign was settled above, so the swap does not
  // matter to it.
  if (a->count < b->count) std::swap(a, b);
  const std::size_t n = a->count + b->count;
  WordArrayBuffer* r = WordArrayBuffer::allocate(n);
  const mp_limb_t top =
      mpn_mul(mp(r->limbs()), mp(a->limbs()), mp_size_t(a->count), mp(b->limbs()), mp_size_t(b->count));
  // A product fills the summed length or one limb less: 2^64 * 2^64 = 2^128 takes three of its
  // four limbs. Both magnitudes are at least 2^63, so the result cannot fit a word and needs no
  // such test.
  r->count = n - (top == 0);
  return repOf(r, k);
}

// The steps whose operands mix forms, out of line so that the limb-form
// paths above run without a frame.
[[gnu::noinline]] Rep addMixed(Rep x, Rep y) { return give(detail::integerAddBig(Borrowed(x), Borrowed(y))); }
[[gnu::noinline]] Rep subMixed(Rep x, Rep y) { return give(detail::integerSubBig(Borrowed(x), Borrowed(y))); }
[[gnu::noinline]] Rep mulMixed(Rep x, Rep y) { return give(detail::integerMulBig(Borrowed(x), Borrowed(y))); }

}  // namespace

Rep detail::integerAddRep(Rep x, Rep y) {
  // Like signs add the magnitudes and keep the sign; unlike signs subtract them, and the larger
  // magnitude gives the sign.
  if (isLimbForm(x.kind) && isLimbForm(y.kind))
    return x.kind == y.kind ? sumOfMagnitudes(x, y, x.kind) : differenceOfMagnitudes(x, y, x.kind, y.kind);
  return addMixed(x, y);
}
Rep detail::integerSubRep(Rep x, Rep y) {
  // Here unlike signs add: 2^64 - (-2^64) is 2^65 with x's sign. With like signs the magnitudes
  // are subtracted, and a larger |y| turns the sign round: 2^64 - 2^65 is negative.
  if (isLimbForm(x.kind) && isLimbForm(y.kind))
    return x.kind != y.kind ? sumOfMagnitudes(x, y, x.kind)
                            : differenceOfMagnitudes(x, y, x.kind, detail::negatedKind(x.kind));
  return subMixed(x, y);
}
Rep detail::integerMulRep(Rep x, Rep y) {
  if (isLimbForm(x.kind) && isLimbForm(y.kind)) return productOfMagnitudes(x, y);
  return mulMixed(x, y);
}
namespace {

// A limb array that x alone holds, which an update may therefore write.
inline bool heldAlone(Rep x) noexcept { return isLimbForm(x.kind) && bufferOf(x)->refCount() == 1; }

// A buffer for a result of n limbs that is likely to grow again in place:
// half as much again, so that a run of updates reallocates a logarithmic
// number of times (the count is set to n).
WordArrayBuffer* roomyBuffer(std::size_t n) {
  // The result exceeds n for every n, which guarantees the limb at index n that the callers write
  // their carry to: n = 4 gives room for 7.
  WordArrayBuffer* p = WordArrayBuffer::allocate(n + n / 2 + 1);
  p->count = n;
  return p;
}

// |x| + |y| (both limb forms, or y a word when yn is 1 and yl points at
// it) written over x's array, or into a roomier one that replaces it when
// the sum may not fit. x is held alone and is not y's array.
Rep addMagnitudesInto(Rep x, const std::uint64_t* yl, std::size_t yn) {
  WordArrayBuffer* p = bufferOf(x);
  const std::size_t xn = p->count, n = xn > yn ? xn : yn;
  // The test is capacity > n, not >= n, because r[n] is written even when the carry is zero. The
  // longer operand goes first into addShort.
  if (p->capacity > n && n <= kShortLimbs) {
    std::uint64_t* r = p->limbs();
    const std::uint64_t c = xn >= yn ? addShort(r, r, xn, yl, yn) : addShort(r, yl, yn, r, xn);
    r[n] = c;
    p->count = n + c;
    return x;
  }
  if (p->capacity > n) {
    mp_limb_t* r = mp(p->limbs());
    mp_limb_t c;
    // x's limbs as the second operand: GMP's loop runs about 1.5 times as
    // fast over long arrays with the destination there than as the first.
    if (xn >= yn) {
      c = mpn_add_n(r, mp(yl), r, mp_size_t(yn));
      // The carry out of the shared limbs runs on through the rest of x. With equal lengths there
      // is no rest, and mpn_add_1 must not be called with zero limbs.
      if (xn > yn) c = mpn_add_1(r + yn, r + yn, mp_size_t(xn - yn), c);
    } else {
      c = mpn_add_n(r, mp(yl), r, mp_size_t(xn));
      // The limbs of r from xn up lie past x's count and hold no value yet, so they are filled
      // from y's upper limbs with the carry added.
      c = mpn_add_1(r + xn, mp(yl) + xn, mp_size_t(yn - xn), c);
    }
    r[n] = c;
    p->count = n + c;
    return x;
  }
  // No room for a carry: the sum goes into a new array, and p is destroyed only after its limbs
  // have been read. Destroying it outright is right because x was its one holder.
  WordArrayBuffer* q = roomyBuffer(n);
  const std::uint64_t* xl = p->limbs();
  const mp_limb_t c = xn >= yn ? mpn_add(mp(q->limbs()), mp(xl), mp_size_t(xn), mp(yl), mp_size_t(yn))
                               : mpn_add(mp(q->limbs()), mp(yl), mp_size_t(yn), mp(xl), mp_size_t(xn));
  q->limbs()[n] = c;
  q->count = n + c;
  WordArrayBuffer::destroy(p);
  return repOf(q, x.kind);
}

// |x| * w (w at least 1) over x's array, or into a roomier one; the sign is
// kind's. A magnitude of 2^63 made negative is the one-word INT64_MIN.
Rep mulMagnitudeByWordInto(Rep x, std::uint64_t w, Kind kind) {
  WordArrayBuffer* p = bufferOf(x);
  const std::size_t n = p->count;
  mp_limb_t c;
  if (p->capacity > n) {
    // mpn_mul_1 may write over its own source, so the product can be formed in place.
    c = mpn_mul_1(mp(p->limbs()), mp(p->limbs()), mp_size_t(n), w);
  } else {
    WordArrayBuffer* q = roomyBuffer(n);
    c = mpn_mul_1(mp(q->limbs()), mp(p->limbs()), mp_size_t(n), w);
    WordArrayBuffer::destroy(p);
    p = q;
  }
  p->limbs()[n] = c;
  p->count = n + (c != 0);
  // This happens only for x = 2^63 and w = 1, that is 2^63 * -1: a limb magnitude is at least
  // 2^63, and a larger factor takes it to 2^64 or beyond.
  if (kind == Kind::IN && p->count == 1 && p->limbs()[0] == kTwo63) {
    WordArrayBuffer::destroy(p);
    return {std::uint64_t(INT64_MIN), Kind::IS};
  }
  return repOf(p, kind);
}

using detail::negatedKind;

// The steps that cannot stay in place: a fresh result, x let go after.
[[gnu::noinline]] Rep addAssignFresh(Rep x, Rep y) {
  // Takes over x's reference and holds it until the function returns, so the limbs stay readable
  // while the result is built, even when y names the same array.
  const Integer self = Integer::fromRep(x);
  return detail::integerAddRep(self.rep(), y);
}
[[gnu::noinline]] Rep subAssignFresh(Rep x, Rep y) {
  const Integer self = Integer::fromRep(x);
  return detail::integerSubRep(self.rep(), y);
}
[[gnu::noinline]] Rep mulAssignFresh(Rep x, Rep y) {
  const Integer self = Integer::fromRep(x);
  return detail::integerMulRep(self.rep(), y);
}

// Whether x + y (x - y when negate) adds the magnitudes: the signs agree
// once negate is applied; x is a limb form.
inline bool addsMagnitudes(Rep x, Rep y, bool negate) noexcept {
  if (y.kind == Kind::IS) {
    const auto v = std::int64_t(y.bits);
    // Zero has no sign to compare; it takes the fresh path, where adding or subtracting zero
    // returns x.
    if (v == 0) return false;
    // For x = -2^64, y = 5 and negate set, x is not IP and the effective sign of y is not
    // positive, so the two sides agree: -2^64 - 5 adds magnitudes.
    return (x.kind == Kind::IP) == ((v > 0) != negate);
  }
  return (x.kind == y.kind) != negate;
}
inline Rep addMagnitudesAssign(Rep x, Rep y) {
  if (y.kind == Kind::IS) {
    // addMagnitudesInto reads w through a pointer but does not keep it, so a local is enough.
    const std::uint64_t w = absWord(std::int64_t(y.bits));
    return addMagnitudesInto(x, &w, 1);
  }
  const WordArrayBuffer* q = bufferOf(y);
  return addMagnitudesInto(x, q->limbs(), q->count);
}

}  // namespace

// x += y and x -= y update x's array when x holds it alone and the
// magnitudes add, at every size; the other steps build a fresh result.
Rep detail::integerAddAssignRep(Rep x, Rep y) {
  // Comparing bits rules out x += x, where y is the array about to be overwritten. A word y that
  // happens to equal x's address merely takes the fresh path.
  if (heldAlone(x) && x.bits != y.bits && addsMagnitudes(x, y, false)) return addMagnitudesAssign(x, y);
  return addAssignFresh(x, y);
}
Rep detail::integerSubAssignRep(Rep x, Rep y) {
  // Passing true folds the negation of y into the sign test, so no negated copy of y is made.
  if (heldAlone(x) && x.bits != y.bits && addsMagnitudes(x, y, true)) return addMagnitudesAssign(x, y);
  return subAssignFresh(x, y);
}
// x *= y by a one-word y updates x's array when x holds it alone.
Rep detail::integerMulAssignRep(Rep x, Rep y) {
  if (y.kind == Kind::IS && heldAlone(x)) {
    const auto v = std::int64_t(y.bits);
    // Zero is excluded because the product would be a zero in limb form; the fresh path returns
    // the word 0 instead.
    if (v != 0) return mulMagnitudeByWordInto(x, absWord(v), v < 0 ? negatedKind(x.kind) : x.kind);
  }
  return mulAssignFresh(x, y);
}
// ---- assignment into a variable's own limbs ----

namespace {

// The array s holds alone, when it is none of the operands' and has room
// for `need` limbs.
inline WordArrayBuffer* reusable(Rep s, Rep a, Rep b, std::size_t need) noexcept {
  // An array shared with another value must not change, and one that is also an operand must not
  // be the destination: mpn_mul does not allow its result to overlap its inputs.
  if (!heldAlone(s) || s.bits == a.bits || s.bits == b.bits) return nullptr;
  WordArrayBuffer* p = bufferOf(s);
  return p->capacity >= need ? p : nullptr;
}

// s takes over the result written into the array it held.
inline void settle(Integer& s, WordArrayBuffer* p, Kind k) noexcept {
  (void)std::move(s).releaseRep();
  // s gave up its old Rep without freeing the array, so the single reference passes back
  // unchanged, now with the new kind. Assigning without that release would free p while it is
  // being taken over.
  s = Integer::fromRep(repOf(p, k));
}

}  // namespace

void detail::assignSumBig(Integer& s, const Integer& a, const Integer& b) {
  const Rep ar = a.rep(), br = b.rep();
  if (ar.kind == br.kind && isLimbForm(ar.kind)) {
    const WordArrayBuffer *qa = bufferOf(ar), *qb = bufferOf(br);
    if (qa->count < qb->count) std::swap(qa, qb);
    const std::size_t n = qa->count;
    // Null when s is an operand, shares its array or lacks the room; control then falls through to
    // the plain sum at the end.
    if (WordArrayBuffer* p = reusable(s.rep(), ar, br, n + 1)) {
      const std::uint64_t c =
          n <= kShortLimbs
              ? addShort(p->limbs(), qa->limbs(), n, qb->limbs(), qb->count)
              : mpn_add(mp(p->limbs()), mp(qa->limbs()), mp_size_t(n), mp(qb->limbs()), mp_size_t(qb->count));
      p->limbs()[n] = c;
      p->count = n + c;
      settle(s, p, ar.kind);
      return;
    }
  } else if (isLimbForm(ar.kind) && isLimbForm(br.kind)) {
    const WordArrayBuffer *qa = bufferOf(ar), *qb = bufferOf(br);
    // The longer length is enough, since a difference has no carry limb.
    if (WordArrayBuffer* p = reusable(s.rep(), ar, br, qa->count > qb->count ? qa->count : qb->count)) {
      const detail::ShortDiff d = diffLimbs(p->limbs(), qa, qb);
      (void)std::move(s).releaseRep();
      // s has already let go of p, because settledDiff may destroy it and return a word; s must
      // not still count as its holder then.
      s = Integer::fromRep(settledDiff(p, d, d.secondLarger ? br.kind : ar.kind));
      return;
    }
  }
  s = a + b;
}

void detail::assignProductBig(Integer& s, const Integer& a, const Integer& b) {
  const Rep ar = a.rep(), br = b.rep();
  if (isLimbForm(ar.kind) && isLimbForm(br.kind)) {
    const WordArrayBuffer *qa = bufferOf(ar), *qb = bufferOf(br);
    if (qa->count < qb->count) std::swap(qa, qb);
    const std::size_t n = qa->count + qb->count;
    if (WordArrayBuffer* p = reusable(s.rep(), ar, br, n)) {
      const std::uint64_t top =
          qa->count <= kShortLimbs
              ? mulShort(p->limbs(), qa->limbs(), qa->count, qb->limbs(), qb->count)
              : mpn_mul(mp(p->limbs()), mp(qa->limbs()), mp_size_t(qa->count), mp(qb->limbs()), mp_size_t(qb->count));
      // The top limb of the product may be zero and is then left out of the count.
      p->count = n - (top == 0);
      settle(s, p, ar.kind == br.kind ? Kind::IP : Kind::IN);
      return;
    }
  } else if (isLimbForm(ar.kind) != isLimbForm(br.kind)) {
    const Rep big = isLimbForm(ar.kind) ? ar : br, word = isLimbForm(ar.kind) ? br : ar;
    const auto v = std::int64_t(word.bits);
    const WordArrayBuffer* q = bufferOf(big);
    const std::size_t n = q->count;
    // One limb more than the big operand for the carry. A zero word asks for no array, as its
    // product belongs in the word form.
    if (WordArrayBuffer* p = v != 0 ? reusable(s.rep(), ar, br, n + 1) : nullptr) {
      const mp_limb_t c = mpn_mul_1(mp(p->limbs()), mp(q->limbs()), mp_size_t(n), absWord(v));
      p->limbs()[n] = c;
      p->count = n + (c != 0);
      const Kind k = v < 0 ? negatedKind(big.kind) : big.kind;
      if (k == Kind::IN && p->count == 1 && p->limbs()[0] == kTwo63) {
        // Reached for 2^63 * -1. s still owns p at this point, so the ordinary assignment releases
        // the array and settle must not run.
        s = Integer::IS(INT64_MIN);
        return;
      }
      settle(s, p, k);
      return;
    }
  }
  s = a * b;
}

// In these wrappers Borrowed leaves the operands' references with the caller, while give passes on
// the reference of the new result.
Rep detail::integerNegateRep(Rep x) { return give(integerNegateBig(Borrowed(x))); }
Rep detail::integerQuotRep(Rep n, Rep d) { return give(integerQuotBig(Borrowed(n), Borrowed(d))); }
Rep detail::integerRemRep(Rep n, Rep d) { return give(integerRemBig(Borrowed(n), Borrowed(d))); }
std::pair<Integer, Integer> detail::integerQuotRemRep(Rep n, Rep d) {
  return integerQuotRemBig(Borrowed(n), Borrowed(d));
}
Rep detail::integerDivRep(Rep n, Rep d) { return give(integerDivBig(Borrowed(n), Borrowed(d))); }
Rep detail::integerModRep(Rep n, Rep d) { return give(integerModBig(Borrowed(n), Borrowed(d))); }
Rep detail::integerAndRep(Rep x, Rep y) { return give(integerAndBig(Borrowed(x), Borrowed(y))); }
Rep detail::integerOrRep(Rep x, Rep y) { return give(integerOrBig(Borrowed(x), Borrowed(y))); }
Rep detail::integerXorRep(Rep x, Rep y) { return give(integerXorBig(Borrowed(x), Borrowed(y))); }
Rep detail::integerShiftLRep(Rep x, std::uint64_t n) { return give(integerShiftLBig(Borrowed(x), n)); }
Rep detail::integerShiftRRep(Rep x, std::uint64_t n) { return give(integerShiftRBig(Borrowed(x), n)); }
bool detail::integerTestBitRep(Rep x, std::uint64_t i) noexcept { return integerTestBitBig(Borrowed(x), i); }

// ---- construction ----

Integer detail::integerFromWordBig(std::uint64_t w) { return Integer::IP(bigNatFromWordRaw(w)); }
// Nothing is normalised here: w has to be above 2^63, or the result would be a limb form of a
// value that fits a word.
Integer detail::integerFromWordNegBig(std::uint64_t w) { return Integer::IN(bigNatFromWordRaw(w)); }

// Normalises a non-negative magnitude: no limbs gives 0, a single limb up to 2^63 - 1 becomes a
// word, and the rest stays IP. Functions whose result may shrink return through here or through
// its negative counterpart.
Integer integerFromBigNatRaw(BigNat m) {
  std::size_t n = m.size();
  if (n == 0) return Integer();
  if (n == 1 && m[0] <= std::uint64_t(INT64_MAX)) return Integer::IS(std::int64_t(m[0]));
  return Integer::IP(std::move(m));
}

Integer integerFromBigNatNegRaw(BigNat m) {
  std::size_t n = m.size();
  if (n == 0) return Integer();
  // The negative range reaches one further, to 2^63. The subtraction wraps in unsigned arithmetic,
  // so 5 becomes 2^64 - 5, which reads as -5 when signed, and 2^63 maps to INT64_MIN without
  // overflow.
  if (n == 1 && m[0] <= kTwo63) return Integer::IS(std::int64_t(0 - m[0]));
  return Integer::IN(std::move(m));
}

Integer integerFromNatural(const Natural& n) {
  if (n.isNS()) return integerFromWordRaw(n.word());
  return Integer::IP(n.bigNat());
}

Integer integerFromWordList(bool neg, std::span<const std::uint64_t> ws) {
  BigNat m = bigNatFromWordList(ws);
  return neg ? integerFromBigNatNegRaw(std::move(m)) : integerFromBigNatRaw(std::move(m));
}

// Tests the canonical form: an IP magnitude is at least 2^63, an IN magnitude is above 2^63, and
// smaller values must be words. The unchecked subtractions and quotRemSmallByLimb depend on these
// bounds.
bool integerCheckRaw(const Integer& x) noexcept {
  if (x.isIS()) return true;
  const BigNat& m = x.magnitude();
  if (m.size() == 0 || !bigNatCheckRaw(m)) return false;
  if (m.size() >= 2) return true;
  return x.isIP() ? m[0] > std::uint64_t(INT64_MAX) : m[0] > kTwo63;
}


// ---- addition and subtraction ----

namespace {

// IP m + IN n, that is m - n.
Integer diffMagnitudes(const BigNat& m, const BigNat& n) {
  // The two Reps only lend the buffers for the call; no reference is taken or released.
  return Integer::fromRep(
      differenceOfMagnitudes(repOf(m.buffer(), Kind::IP), repOf(n.buffer(), Kind::IN), Kind::IP, Kind::IN));
}

}  // namespace

Integer detail::integerAddBig(const Integer& x, const Integer& y) {
  if (integerIsZero(y)) return x;
  if (integerIsZero(x)) return y;
  if (x.isIS()) {
    if (y.isIS()) {
      std::int64_t a = x.smallValue(), b = y.smallValue(), rs;
      if (!__builtin_add_overflow(a, b, &rs)) return Integer::IS(rs);
      // After overflow rs is the sum modulo 2^64 with the wrong sign. Two positives leave it
      // negative, and its unsigned bits are the true sum: INT64_MAX + 1 gives 2^63. Two negatives
      // leave it non-negative with magnitude 2^64 - r: INT64_MIN + -1 wraps to 2^63 - 1, so the
      // magnitude is 2^63 + 1. r = 0 means 2^64, which no single word holds.
      std::uint64_t r = std::uint64_t(rs);
      if (r == 0) return minusTwoTo64();
      if (rs > 0) return Integer::IN(bigNatFromWordRaw(0 - r));
      return Integer::IP(bigNatFromWordRaw(r));
    }
    // Swapping once puts the limb form first, so the cases below need not treat a word on the
    // left.
    return integerAddBig(y, x);
  }
  const BigNat& m = x.magnitude();
  if (x.isIP()) {
    if (y.isIS()) {
      std::int64_t b = y.smallValue();
      if (b > 0) return Integer::IP(bigNatAddWordRaw(m, std::uint64_t(b)));
      // m is at least 2^63 and |b| at most 2^63, so this cannot go below zero. It can shrink to a
      // word, down to 0 for 2^63 + INT64_MIN, hence the normalising constructor.
      return integerFromBigNatRaw(bigNatSubWordUnsafeRaw(m, absWord(b)));
    }
    if (y.isIP()) return Integer::IP(bigNatAdd(m, y.magnitude()));
    return diffMagnitudes(m, y.magnitude());
  }
  if (y.isIS()) {
    std::int64_t b = y.smallValue();
    if (b < 0) return Integer::IN(bigNatAddWordRaw(m, absWord(b)));
    return integerFromBigNatNegRaw(bigNatSubWordUnsafeRaw(m, std::uint64_t(b)));
  }
  if (y.isIN()) return Integer::IN(bigNatAdd(m, y.magnitude()));
  // -m + n is n - m, so the operands change places.
  return diffMagnitudes(y.magnitude(), m);
}

Integer detail::integerSubBig(const Integer& x, const Integer& y) {
  if (integerIsZero(y)) return x;
  if (x.isIS()) {
    std::int64_t a = x.smallValue();
    if (y.isIS()) {
      std::int64_t rs;
      if (!__builtin_sub_overflow(a, y.smallValue(), &rs)) return Integer::IS(rs);
      // No zero case is needed as in addition: the extremes are INT64_MAX - INT64_MIN = 2^64 - 1
      // and its negative, which both have a one-word magnitude.
      std::uint64_t r = std::uint64_t(rs);
      if (rs > 0) return Integer::IN(bigNatFromWordRaw(0 - r));
      return Integer::IP(bigNatFromWordRaw(r));
    }
    const BigNat& n = y.magnitude();
    if (y.isIP()) {
      if (a < 0) return Integer::IN(bigNatAddWordRaw(n, absWord(a)));
      // a - n is -(n - a), and n is at least 2^63, above a. INT64_MAX - 2^63 gives magnitude 1 and
      // comes back as the word -1.
      return integerFromBigNatNegRaw(bigNatSubWordUnsafeRaw(n, std::uint64_t(a)));
    }
    if (a >= 0) return Integer::IP(bigNatAddWordRaw(n, std::uint64_t(a)));
    // a + n with a negative: n is above 2^63 and |a| at most 2^63, so at least 1 is left.
    return integerFromBigNatRaw(bigNatSubWordUnsafeRaw(n, absWord(a)));
  }
  const BigNat& m = x.magnitude();
  if (x.isIP()) {
    if (y.isIS()) {
      std::int64_t b = y.smallValue();
      if (b < 0) return Integer::IP(bigNatAddWordRaw(m, absWord(b)));
      return integerFromBigNatRaw(bigNatSubWordUnsafeRaw(m, std::uint64_t(b)));
    }
    if (y.isIP()) return diffMagnitudes(m, y.magnitude());
    return Integer::IP(bigNatAdd(m, y.magnitude()));
  }
  if (y.isIS()) {
    std::int64_t b = y.smallValue();
    if (b < 0) return integerFromBigNatNegRaw(bigNatSubWordUnsafeRaw(m, absWord(b)));
    return Integer::IN(bigNatAddWordRaw(m, std::uint64_t(b)));
  }
  if (y.isIP()) return Integer::IN(bigNatAdd(m, y.magnitude()));
  return diffMagnitudes(y.magnitude(), m);
}

// ---- multiplication, negation, absolute value ----

Integer detail::integerMulBig(const Integer& x, const Integer& y) {
  if (integerIsZero(x) || integerIsZero(y)) return Integer();
  if (integerIsOne(y)) return x;
  if (integerIsOne(x)) return y;
  // -1 goes through negation because 2^63 * -1 has to become the word INT64_MIN. Past these lines
  // both factors are at least 2 in size, so a product with a limb form is at least 2^64 and is
  // wrapped below without a range test.
  if (y.isIS() && y.smallValue() == -1) return integerNegate(x);
  if (x.isIS() && x.smallValue() == -1) return integerNegate(y);
  if (x.isIS()) {
    if (y.isIS()) {
      __int128 p = (__int128)x.smallValue() * y.smallValue();
      std::int64_t h = std::int64_t(p >> 64);
      std::uint64_t l = std::uint64_t(p);
      // The product fits a word when its high half merely repeats the low half's sign bit. For 3 *
      // -2 both sides are -1; for 2^32 * 2^31 = 2^63 the high half is 0 but the low half's top bit
      // is set, so it becomes IP.
      if (h == (std::int64_t(l) >> 63)) return Integer::IS(std::int64_t(l));
      if (h >= 0) return Integer::IP(limbs2(std::uint64_t(h), l));
      // The negation is done unsigned, where it wraps and cannot overflow.
      unsigned __int128 mag = 0 - (unsigned __int128)p;
      return Integer::IN(limbs2(std::uint64_t(mag >> 64), std::uint64_t(mag)));
    }
    return integerMulBig(y, x);
  }
  const BigNat& m = x.magnitude();
  if (y.isIS()) {
    std::int64_t b = y.smallValue();
    BigNat r = bigNatMulWordRaw(m, absWord(b));
    bool neg = x.isIN() != (b < 0);
    return neg ? Integer::IN(std::move(r)) : Integer::IP(std::move(r));
  }
  BigNat r = bigNatMul(m, y.magnitude());
  return x.kind() == y.kind() ? Integer::IP(std::move(r)) : Integer::IN(std::move(r));
}

Integer detail::integerNegateBig(const Integer& x) {
  if (x.isIS()) {
    // -INT64_MIN does not fit a word, and negating it as an int64_t would overflow.
    if (x.smallValue() == INT64_MIN) return twoTo63();
    return Integer::IS(-x.smallValue());
  }
  const BigNat& m = x.magnitude();
  if (x.isIP()) {
    // The one limb form whose negation is a word. In the other direction no test is needed: an IN
    // magnitude is above 2^63, too large for a positive word.
    if (m.size() == 1 && m[0] == kTwo63) return Integer::IS(INT64_MIN);
    return Integer::IN(m);
  }
  return Integer::IP(m);
}

Integer integerAbs(const Integer& x) {
  if (x.isIS()) {
    std::int64_t a = x.smallValue();
    if (a >= 0) return x;
    if (a == INT64_MIN) return twoTo63();
    return Integer::IS(-a);
  }
  if (x.isIP()) return x;
  return Integer::IP(x.magnitude());
}

// ---- conversions ----

Natural integerToNatural(const Integer& x) {
  // The sign is dropped, not checked: -5 gives 5.
  if (x.isIS()) return Natural::NS(absWord(x.smallValue()));
  return naturalFromBigNatRaw(x.magnitude());
}

Natural integerToNaturalClamp(const Integer& x) {
  if (x.isIS()) return Natural::NS(x.smallValue() > 0 ? std::uint64_t(x.smallValue()) : 0);
  if (x.isIP()) return naturalFromBigNatRaw(x.magnitude());
  return naturalZero();
}

Natural integerToNaturalThrow(const Integer& x) {
  // The sign is tested first because the clamping conversion would quietly turn a negative value
  // into 0.
  if (integerIsNegativeRaw(x)) Kern::raiseUnderflow();
  return integerToNaturalClamp(x);
}

std::pair<std::int64_t, BigNat> integerToBigNatSignRaw(const Integer& x) {
  if (x.isIS()) {
    std::int64_t v = x.smallValue();
    return {v < 0 ? 1 : 0, bigNatFromWordRaw(absWord(v))};
  }
  return {x.isIN() ? 1 : 0, x.magnitude()};
}

BigNat integerToBigNatClampRaw(const Integer& x) {
  if (x.isIP()) return x.magnitude();
  if (x.isIS() && x.smallValue() > 0) return bigNatFromWordRaw(std::uint64_t(x.smallValue()));
  return bigNatZero();
}

double integerEncodeDoubleRaw(const Integer& m, std::int64_t e) {
  if (m.isIS()) return e == 0 ? double(m.smallValue()) : intEncodeDoubleRaw(m.smallValue(), e);
  double d = bigNatEncodeDoubleRaw(m.magnitude(), e);
  return m.isIP() ? d : -d;
}

float integerEncodeFloatRaw(const Integer& m, std::int64_t e) { return float(integerEncodeDoubleRaw(m, e)); }

std::pair<Integer, std::int64_t> integerDecodeDoubleRaw(double d) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  bool neg = bits >> 63;
  std::int64_t ex = std::int64_t((bits >> 52) & 0x7ff);
  std::uint64_t frac = bits & ((std::uint64_t(1) << 52) - 1);
  std::int64_t mant, exp;
  if (ex == 0) {
    // Both zeros end here, so the sign of -0.0 is not kept.
    if (frac == 0) return {Integer(), 0};
    mant = std::int64_t(frac);  // subnormal: no hidden bit
    exp = -1074;
  } else {
    mant = std::int64_t(frac | (std::uint64_t(1) << 52));
    // 1075 is the exponent bias 1023 plus the 52 fraction bits, which makes the mantissa an
    // integer: 1.0 has ex = 1023 and decodes to 2^52 and -52. The exponent field 0x7ff has no
    // branch of its own, so infinity decodes to 2^52 and 972.
    exp = ex - 1075;
  }
  return {Integer::IS(neg ? -mant : mant), exp};
}

std::uint64_t integerToAddrRaw(const Integer& x, void* addr, bool msbf) noexcept {
  // The bytes written are those of the magnitude; the sign is not stored. The reading functions
  // below accordingly return non-negative values.
  if (x.isIS()) return wordToAddrRaw(absWord(x.smallValue()), addr, msbf);
  return bigNatToAddrRaw(x.magnitude(), addr, msbf);
}

std::uint64_t integerToMutableByteArrayRaw(const Integer& x, void* mba, std::uint64_t off, bool msbf) noexcept {
  if (x.isIS()) return wordToMutableByteArrayRaw(absWord(x.smallValue()), mba, off, msbf);
  return bigNatToMutableByteArrayRaw(x.magnitude(), mba, off, msbf);
}

Integer integerFromAddrRaw(std::uint64_t n, const void* addr, bool msbf) {
  return integerFromBigNatRaw(bigNatFromAddrRaw(n, addr, msbf));
}

Integer integerFromByteArrayRaw(std::uint64_t n, const void* ba, std::uint64_t off, bool msbf) {
  return integerFromBigNatRaw(bigNatFromByteArrayRaw(n, ba, off, msbf));
}

// ---- division ----

namespace {

// Steps 8 to 10: a limb-form dividend.
std::pair<Integer, Integer> quotRemLimbDividend(const Integer& n, const Integer& d) {
  const BigNat& m = n.magnitude();
  // d is non-zero here, so testing for negative is enough to tell its sign.
  bool sameSign = n.isIP() == !integerIsNegativeRaw(d);
  if (d.isIS()) {
    auto [q, r] = bigNatQuotRemWordRaw(m, absWord(d.smallValue()));
    return {sameSign ? integerFromBigNatRaw(std::move(q)) : integerFromBigNatNegRaw(std::move(q)),
            n.isIP() ? integerFromWordRaw(r) : integerFromWordNegRaw(r)};
  }
  auto [q, r] = bigNatQuotRemRaw(m, d.magnitude());
  // Division truncates toward zero: the quotient's sign depends on both operands, the remainder
  // takes the dividend's. Both may have shrunk to a word, so both are normalised.
  return {sameSign ? integerFromBigNatRaw(std::move(q)) : integerFromBigNatNegRaw(std::move(q)),
          n.isIP() ? integerFromBigNatRaw(std::move(r)) : integerFromBigNatNegRaw(std::move(r))};
}

// A one-word dividend against a limb-form divisor.
std::pair<Integer, Integer> quotRemSmallByLimb(const Integer& n, const Integer& d) {
  std::int64_t a = n.smallValue();
  if (d.isIN()) return {Integer(), n};
  const BigNat& m = d.magnitude();
  // A limb divisor exceeds a word in size, which makes the quotient 0 and the remainder n, with
  // one exception: INT64_MIN by 2^63 has equal magnitudes and gives -1 and 0. An IN divisor is
  // above 2^63 and cannot meet that case.
  if (a > 0 || m.size() >= 2 || m[0] > absWord(a)) return {Integer(), n};
  return {minusOne(), Integer()};
}

}  // namespace

std::pair<Integer, Integer> detail::integerQuotRemBig(const Integer& n, const Integer& d) {
  if (d.isIS()) {
    std::int64_t b = d.smallValue();
    if (b == 0) Kern::raiseDivZero();
    if (b == 1) return {n, Integer()};
    // INT64_MIN / -1 overflows in C++, so -1 must not reach the word division further down;
    // negation gives 2^63.
    if (b == -1) return {integerNegate(n), Integer()};
  }
  // Tested after the divisor, so that 0 by 0 still raises.
  if (integerIsZero(n)) return {Integer(), Integer()};
  if (n.isIS()) {
    if (d.isIS()) return {Integer::IS(n.smallValue() / d.smallValue()), Integer::IS(n.smallValue() % d.smallValue())};
    return quotRemSmallByLimb(n, d);
  }
  return quotRemLimbDividend(n, d);
}

Integer detail::integerQuotBig(const Integer& n, const Integer& d) {
  if (d.isIS()) {
    std::int64_t b = d.smallValue();
    if (b == 0) Kern::raiseDivZero();
    if (b == 1) return n;
    if (b == -1) return integerNegate(n);
  }
  if (integerIsZero(n)) return Integer();
  if (n.isIS()) {
    if (d.isIS()) return Integer::IS(n.smallValue() / d.smallValue());
    return quotRemSmallByLimb(n, d).first;
  }
  const BigNat& m = n.magnitude();
  bool sameSign = n.isIP() == !integerIsNegativeRaw(d);
  BigNat q = d.isIS() ? bigNatQuotWordRaw(m, absWord(d.smallValue())) : bigNatQuot(m, d.magnitude());
  return sameSign ? integerFromBigNatRaw(std::move(q)) : integerFromBigNatNegRaw(std::move(q));
}

Integer detail::integerRemBig(const Integer& n, const Integer& d) {
  if (d.isIS()) {
    std::int64_t b = d.smallValue();
    if (b == 0) Kern::raiseDivZero();
    // The remainder is 0 in both cases, and INT64_MIN % -1 must not reach the machine operator,
    // which is undefined for it.
    if (b == 1 || b == -1) return Integer();
  }
  if (integerIsZero(n)) return Integer();
  if (n.isIS()) {
    if (d.isIS()) return Integer::IS(n.smallValue() % d.smallValue());
    return quotRemSmallByLimb(n, d).second;
  }
  const BigNat& m = n.magnitude();
  if (d.isIS()) {
    std::uint64_t r = bigNatRemWordRaw(m, absWord(d.smallValue()));
    // r is less than |d|, which is at most 2^63, so it fits an int64_t and can be negated.
    return n.isIP() ? integerFromWordRaw(r) : Integer::IS(-std::int64_t(r));
  }
  BigNat r = bigNatRem(m, d.magnitude());
  return n.isIP() ? integerFromBigNatRaw(std::move(r)) : integerFromBigNatNegRaw(std::move(r));
}

std::pair<Integer, Integer> integerDivModRaw(const Integer& n, const Integer& d) {
  auto qr = integerQuotRemRaw(n, d);
  // Turns truncated division into floored division. When a non-zero remainder and d differ in
  // sign, the quotient drops by 1 and the remainder gains d: -7 by 2 truncates to (-3, -1) and
  // becomes (-4, 1).
  if (!integerIsZero(qr.second) && integerSignumRaw(qr.second) == -integerSignumRaw(d))
    return {integerSub(qr.first, integerOne()), integerAdd(qr.second, d)};
  return qr;
}

Integer detail::integerDivBig(const Integer& n, const Integer& d) {
  // With like signs the quotient is not negative, so truncating and flooring agree, and the
  // correction step can be skipped: -7 by -2 is 3 either way.
  if (integerIsNegativeRaw(n) == integerIsNegativeRaw(d)) return integerQuot(n, d);
  return integerDivModRaw(n, d).first;
}

Integer detail::integerModBig(const Integer& n, const Integer& d) {
  // With like signs the truncated remainder already has the divisor's sign: -7 by -2 leaves -1.
  if (integerIsNegativeRaw(n) == integerIsNegativeRaw(d)) return integerRem(n, d);
  return integerDivModRaw(n, d).second;
}

// ---- gcd, lcm, extended gcd ----

namespace {
inline bool isUnit(const Integer& x) noexcept { return x.isIS() && (x.smallValue() == 1 || x.smallValue() == -1); }
}  // namespace

Integer integerGcd(const Integer& x, const Integer& y) {
  // gcd(0, y) is |y|, so two zeros give 0.
  if (integerIsZero(x)) return integerAbs(y);
  if (integerIsZero(y)) return integerAbs(x);
  if (isUnit(x) || isUnit(y)) return integerOne();
  if (x.isIS()) {
    // The word result can be 2^63, for INT64_MIN with itself, so it must go through the checked
    // conversion and not straight into a signed word.
    if (y.isIS()) return integerFromWordRaw(gcdWordRaw(absWord(x.smallValue()), absWord(y.smallValue())));
    return integerGcd(y, x);
  }
  const BigNat& m = x.magnitude();
  if (y.isIS()) return integerFromWordRaw(bigNatGcdWordRaw(m, absWord(y.smallValue())));
  return integerFromBigNatRaw(bigNatGcd(m, y.magnitude()));
}

Integer integerLcm(const Integer& x, const Integer& y) {
  if (isUnit(x)) return integerAbs(y);
  if (integerIsZero(x)) return Integer();
  if (isUnit(y)) return integerAbs(x);
  if (integerIsZero(y)) return Integer();
  Integer a = integerAbs(x), b = integerAbs(y);
  // Dividing first is exact, because the gcd divides a, and keeps the intermediate small: for 4
  // and 6 it is 4 / 2 * 6 = 12.
  return integerMul(integerQuot(a, integerGcd(a, b)), b);
}

// Returns (g, s, t) with a * s + b * t = g and g not negative in the cases settled here. Two zeros
// give three zeros; the backend gets two non-zero values of different magnitude.
std::tuple<Integer, Integer, Integer> integerGcdeRaw(const Integer& a, const Integer& b) {
  bool az = integerIsZero(a), bz = integerIsZero(b);
  if (az && bz) return {Integer(), Integer(), Integer()};
  if (az) {
    if (integerIsNegativeRaw(b)) return {integerNegate(b), Integer(), minusOne()};
    return {b, Integer(), integerOne()};
  }
  if (bz) {
    if (integerIsNegativeRaw(a)) return {integerNegate(a), minusOne(), Integer()};
    return {a, integerOne(), Integer()};
  }
  // Equal magnitudes need only b's sign: a = 5, b = -5 gives (5, 0, -1), as -5 * -1 = 5.
  if (integerEq(integerAbs(a), integerAbs(b)))
    return {integerAbs(b), Integer(), integerIsNegativeRaw(b) ? minusOne() : integerOne()};
  return Sel::integer_gcde(a, b);
}

// ---- modular power and inverse ----

std::optional<Natural> integerPowModRaw(const Integer& b, const Integer& e, const Natural& m) {
  if (naturalIsZero(m)) return std::nullopt;
  // Tested before the exponent, because modulo 1 even a zeroth power is 0, not 1.
  if (naturalIsOne(m)) return naturalZero();
  if (integerIsZero(e)) return naturalOne();
  if (integerIsZero(b)) {
    // Zero has no inverse modulo m >= 2, so a negative power of it has no value.
    if (integerIsNegativeRaw(e)) return std::nullopt;
    return naturalZero();
  }
  if (integerIsOne(b)) return naturalOne();
  if (integerIsNegativeRaw(e)) {
    // A negative power is the positive power of the inverse: 3^-2 modulo 7 takes the inverse 5,
    // and 5^2 = 25 leaves 4. Without an inverse there is no result. The recursive call has a
    // positive exponent, so it does not come back here.
    std::optional<Natural> r = Sel::integer_recip_mod(b, m);
    if (!r) return std::nullopt;
    return integerPowModRaw(integerFromNatural(*r), integerNegate(e), m);
  }
  return Sel::integer_powmod(b, integerToNatural(e), m);
}

std::optional<Natural> integerRecipModRaw(const Integer& x, const Natural& m) {
  if (integerIsZero(x) || naturalIsZero(m) || naturalIsOne(m)) return std::nullopt;
  return Sel::integer_recip_mod(x, m);
}

// ---- bit operations ----
// A negative value -m has the bits of the complement of m - 1; each case
// below works on magnitudes with one decrement or increment.

Integer integerComplement(const Integer& x) {
  if (x.isIS()) return Integer::IS(~x.smallValue());
  // No range tests are needed: an IP magnitude of at least 2^63 plus one is above 2^63, as IN
  // requires, and an IN magnitude above 2^63 less one is at least 2^63, as IP requires.
  if (x.isIP()) return Integer::IN(plusOneMag(x.magnitude()));
  return Integer::IP(minusOneMag(x.magnitude()));
}

namespace {

inline bool isMinusOne(const Integer& x) noexcept { return x.isIS() && x.smallValue() == -1; }

// v is a one-word value other than 0 and -1, y a limb form.
Integer andSmallBig(std::int64_t v, const Integer& y) {
  const BigNat& n = y.magnitude();
  if (y.isIP()) return integerFromBigNatRaw(bigNatAndIntRaw(n, v));
  // The low word of -n is 0 - n[0]. A positive v has no bits above its word, so the higher limbs
  // of y cannot affect the result.
  if (v > 0) return integerFromWordRaw(std::uint64_t(v) & (0 - n[0]));
  // Both are negative: v is the complement of ~v and y of n - 1, so the and is the complement of
  // the or of those two. negatedPlusOne does that last complement.
  return negatedPlusOne(bigNatOrWordRaw(minusOneMag(n), ~std::uint64_t(v)));
}

Integer orSmallBig(std::int64_t v, const Integer& y) {
  const BigNat& n = y.magnitude();
  if (y.isIP()) {
    if (v > 0) return Integer::IP(bigNatOrWordRaw(n, std::uint64_t(v)));
    // v | n is the complement of ~v & ~n, and ~v is a non-negative word here.
    return negatedPlusOne(bigNatAndNot(bigNatFromWordRaw(~std::uint64_t(v)), n));
  }
  if (v > 0) return negatedPlusOne(bigNatAndNotWordRaw(minusOneMag(n), std::uint64_t(v)));
  // The or is the complement of ~v & (n - 1). ~v has just the low word, so the low limb of n - 1
  // is enough, and it is right even when n[0] is 0 and wraps. The masked value is below 2^63, so
  // adding 1 cannot overflow.
  return integerFromWordNegRaw((~std::uint64_t(v) & (n[0] - 1)) + 1);
}

Integer xorSmallBig(std::int64_t v, const Integer& y) {
  const BigNat& n = y.magnitude();
  if (y.isIP()) {
    if (v > 0) return integerFromBigNatRaw(bigNatXorWordRaw(n, std::uint64_t(v)));
    // Complementing one operand of an exclusive or complements the result, so the work is done on
    // ~v and undone at the end.
    return negatedPlusOne(bigNatXorWordRaw(n, ~std::uint64_t(v)));
  }
  if (v > 0) return negatedPlusOne(bigNatXorWordRaw(minusOneMag(n), std::uint64_t(v)));
  // Two complements cancel out, so the result is not negative and needs no final step.
  return integerFromBigNatRaw(bigNatXorWordRaw(minusOneMag(n), ~std::uint64_t(v)));
}

}  // namespace

Integer detail::integerAndBig(const Integer& x, const Integer& y) {
  // These tests are more than shortcuts: they keep 0 and -1 away from andSmallBig, which counts on
  // that.
  if (isMinusOne(x)) return y;
  if (integerIsZero(x)) return Integer();
  if (isMinusOne(y)) return x;
  if (integerIsZero(y)) return Integer();
  if (x.isIS()) {
    if (y.isIS()) return Integer::IS(x.smallValue() & y.smallValue());
    return andSmallBig(x.smallValue(), y);
  }
  if (y.isIS()) return andSmallBig(y.smallValue(), x);
  const BigNat& m = x.magnitude();
  const BigNat& n = y.magnitude();
  if (x.isIP()) {
    if (y.isIP()) return integerFromBigNatRaw(bigNatAnd(m, n));
    // -n is the complement of n - 1, so the and clears the bits of n - 1 from m. That can leave a
    // small value, hence the normalising.
    return integerFromBigNatRaw(bigNatAndNot(m, minusOneMag(n)));
  }
  if (y.isIP()) return integerFromBigNatRaw(bigNatAndNot(n, minusOneMag(m)));
  return negatedPlusOne(bigNatOr(minusOneMag(m), minusOneMag(n)));
}

Integer detail::integerOrBig(const Integer& x, const Integer& y) {
  if (isMinusOne(x)) return minusOne();
  if (integerIsZero(x)) return y;
  if (isMinusOne(y)) return minusOne();
  if (integerIsZero(y)) return x;
  if (x.isIS()) {
    if (y.isIS()) return Integer::IS(x.smallValue() | y.smallValue());
    return orSmallBig(x.smallValue(), y);
  }
  if (y.isIS()) return orSmallBig(y.smallValue(), x);
  const BigNat& m = x.magnitude();
  const BigNat& n = y.magnitude();
  if (x.isIP()) {
    // An or is at least as large as either operand, so it stays outside the word range and needs
    // no normalising.
    if (y.isIP()) return Integer::IP(bigNatOr(m, n));
    // m | ~(n - 1) is the complement of (n - 1) & ~m.
    return negatedPlusOne(bigNatAndNot(minusOneMag(n), m));
  }
  if (y.isIP()) return negatedPlusOne(bigNatAndNot(minusOneMag(m), n));
  return negatedPlusOne(bigNatAnd(minusOneMag(m), minusOneMag(n)));
}

Integer detail::integerXorBig(const Integer& x, const Integer& y) {
  if (isMinusOne(x)) return integerComplement(y);
  if (integerIsZero(x)) return y;
  if (isMinusOne(y)) return integerComplement(x);
  if (integerIsZero(y)) return x;
  if (x.isIS()) {
    if (y.isIS()) return Integer::IS(x.smallValue() ^ y.smallValue());
    return xorSmallBig(x.smallValue(), y);
  }
  if (y.isIS()) return xorSmallBig(y.smallValue(), x);
  const BigNat& m = x.magnitude();
  const BigNat& n = y.magnitude();
  if (x.isIP()) {
    // Equal upper limbs cancel, so two long values can leave a word or 0.
    if (y.isIP()) return integerFromBigNatRaw(bigNatXor(m, n));
    return negatedPlusOne(bigNatXor(m, minusOneMag(n)));
  }
  if (y.isIP()) return negatedPlusOne(bigNatXor(minusOneMag(m), n));
  return integerFromBigNatRaw(bigNatXor(minusOneMag(m), minusOneMag(n)));
}

Integer detail::integerShiftLBig(const Integer& x, std::uint64_t n) {
  if (n == 0) return x;
  if (x.isIS()) {
    std::int64_t v = x.smallValue();
    if (v == 0) return Integer();
    if (v == 1) return integerBitRaw(n);
    // The limits shifted right give the values that survive the shift: for n = 62 these are -2 to
    // 1, as -2 * 2^62 is INT64_MIN while 2 * 2^62 is already 2^63. The shift itself is done
    // unsigned.
    if (n < 63 && v >= (INT64_MIN >> n) && v <= (INT64_MAX >> n))
      return Integer::IS(std::int64_t(std::uint64_t(v) << n));
    BigNat r = bigNatShiftLRaw(bigNatFromWordRaw(absWord(v)), n);
    // -1 shifted by 63 comes this way with magnitude 2^63, and normalising makes it the word
    // INT64_MIN.
    return v > 0 ? integerFromBigNatRaw(std::move(r)) : integerFromBigNatNegRaw(std::move(r));
  }
  BigNat r = bigNatShiftLRaw(x.magnitude(), n);
  return x.isIP() ? Integer::IP(std::move(r)) : Integer::IN(std::move(r));
}

Integer detail::integerShiftRBig(const Integer& x, std::uint64_t n) {
  if (n == 0) return x;
  if (x.isIS()) {
    std::int64_t v = x.smallValue();
    // C++ does not define shifts of 64 or more on a word, so those are answered from the sign: the
    // floor is -1 or 0.
    if (n < 64) return Integer::IS(v >> n);
    return v < 0 ? minusOne() : Integer();
  }
  if (x.isIP()) return integerFromBigNatRaw(bigNatShiftRRaw(x.magnitude(), n));
  BigNat r = bigNatShiftRNegRaw(x.magnitude(), n);
  // A right shift floors, so a negative value ends at -1 and not at 0; a zero magnitude is
  // therefore replaced.
  if (bigNatIsZeroRaw(r)) return minusOne();
  return integerFromBigNatNegRaw(std::move(r));
}

bool detail::integerTestBitBig(const Integer& x, std::uint64_t i) noexcept {
  if (x.isIP()) return bigNatTestBitRaw(x.magnitude(), i);
  if (x.isIS()) {
    std::int64_t v = x.smallValue();
    // Past the word the sign bit repeats without end.
    if (i >= 64) return v < 0;
    return (std::uint64_t(v) >> i) & 1;
  }
  const BigNat& m = x.magnitude();
  std::uint64_t k = i / 64, s = m.size();
  if (k >= s) return true;
  std::uint64_t d = m[k];
  bool lowerNonZero = false;
  for (std::uint64_t j = 0; j < k; ++j)
    if (m[j] != 0) {
      lowerNonZero = true;
      break;
    }
  // -m has the bits of the complement of m - 1, and the borrow of that decrement reaches limb k
  // only when the limbs below it are zero. So the bit is found without building m - 1: for m =
  // 2^64 and i = 64, limb 1 holds 1, limb 0 is zero, w is 0, and the answer is true.
  std::uint64_t w = lowerNonZero ? d : d - 1;
  return !((w >> (i % 64)) & 1);
}

Integer integerBitRaw(std::uint64_t i) {
  // Bit 63 alone is 2^63, already past INT64_MAX.
  if (i < 63) return Integer::IS(std::int64_t(1) << i);
  return Integer::IP(bigNatBitRaw(i));
}

std::int64_t integerPopCountRaw(const Integer& x) noexcept {
  if (x.isIS()) {
    std::int64_t v = x.smallValue();
    std::int64_t c = std::popcount(absWord(v));
    // A negative value gives the negated count of its magnitude's bits, not of its two's
    // complement: -3 gives -2.
    return v < 0 ? -c : c;
  }
  std::int64_t c = std::int64_t(bigNatPopCountRaw(x.magnitude()));
  return x.isIP() ? c : -c;
}

std::uint64_t integerLog2Raw(const Integer& x) noexcept {
  if (x.isIS()) {
    std::int64_t v = x.smallValue();
    // Zero and negative values have no logarithm and give 0, the same answer as 1.
    if (v <= 0) return 0;
    return std::uint64_t(63 - std::countl_zero(std::uint64_t(v)));
  }
  if (x.isIN()) return 0;
  return bigNatLog2Raw(x.magnitude());
}

std::uint64_t integerLogBaseRaw(const Integer& base, const Integer& x) {
  if (integerIsNegativeRaw(x)) return 0;
  return naturalLogBaseRaw(integerToNatural(base), integerToNatural(x));
}

std::uint64_t integerLogBaseWordRaw(std::uint64_t base, const Integer& x) {
  if (integerIsNegativeRaw(x)) return 0;
  return naturalLogBaseWordRaw(base, integerToNatural(x));
}

std::optional<std::uint64_t> integerIsPowerOf2Raw(const Integer& x) noexcept {
  if (x.isIS()) {
    if (x.smallValue() <= 0) return std::nullopt;
    return wordIsPowerOf2Raw(std::uint64_t(x.smallValue()));
  }
  if (x.isIN()) return std::nullopt;
  return bigNatIsPowerOf2Raw(x.magnitude());
}

std::uint64_t integerSizeInBaseRaw(std::uint64_t base, const Integer& x) {
  if (x.isIS()) {
    std::int64_t v = x.smallValue();
    // Zero has size 0, not one digit. Other values take the floored logarithm plus 1: 1000 in base
    // 10 gives 3 + 1 = 4.
    if (v == 0) return 0;
    return wordLogBaseRaw(base, absWord(v)) + 1;
  }
  return bigNatSizeInBaseRaw(base, x.magnitude());
}

// ---- decimal text ----

std::string integerToString(const Integer& x) {
  std::string out;
  if (x.isIS()) {
    std::int64_t v = x.smallValue();
    if (v < 0) out.push_back('-');
    char buf[24];
    // The magnitude of a word has at most 20 digits, which fits buf, so the error code needs no
    // test. Using absWord also covers INT64_MIN.
    auto res = std::to_chars(buf, buf + sizeof buf, absWord(v));
    out.append(buf, res.ptr);
    return out;
  }
  if (x.isIN()) out.push_back('-');
  detail::appendDecimal(x.magnitude(), out);
  return out;
}

Integer detail::integerFromDecimal(std::string_view s) {
  std::optional<Integer> n = integerFromString(s);
  if (!n) raiseNotDecimal("Kern.Num.Integer: not a decimal integer", s);
  return std::move(*n);
}

double detail::integerToDoubleBig(const Integer& x) noexcept {
  // Rounding to nearest is symmetric about zero, so the magnitude can be rounded first and the
  // sign applied after.
  const double d = bigNatToDoubleNearest(x.magnitude());
  return x.isIN() ? -d : d;
}

float detail::integerToFloatBig(const Integer& x) noexcept {
  const float f = bigNatToFloatNearest(x.magnitude());
  return x.isIN() ? -f : f;
}

std::optional<Integer> integerFromString(std::string_view s) {
  bool neg = !s.empty() && s[0] == '-';
  if (neg) s.remove_prefix(1);
  // Up to 19 digits the value is one word: no limb array on the way.
  if (s.size() <= 19) {
    std::optional<std::uint64_t> w = detail::parseShortDecimal(s);
    if (!w) return std::nullopt;
    // Nineteen digits fit an unsigned word but may pass the signed range: 9999999999999999999 is
    // above 2^63 and has to become IP.
    return neg ? integerFromWordNegRaw(*w) : integerFromWordRaw(*w);
  }
  std::optional<BigNat> m = detail::parseDigits(s, 10);
  if (!m) return std::nullopt;
  return neg ? integerFromBigNatNegRaw(std::move(*m)) : integerFromBigNatRaw(std::move(*m));
}

}  // namespace Kern::Num

namespace Kern {

void Show<Num::Integer>::showsPrec(int d, const Num::Integer& x, String& out) {
  if (x.isIS()) {
    showSignedDecimal(d, x.smallValue(), out);
    return;
  }
  std::string digits;
  Num::detail::appendDecimal(x.magnitude(), digits);
  bool paren = x.isIN() && d > 6;
  // Room for the digits plus the two parentheses and the minus sign.
  out.reserve(out.size() + digits.size() + 3);
  if (paren) out.push_back(U'(');
  if (x.isIN()) out.push_back(U'-');
  for (char c : digits) out.push_back(Char(c));
  if (paren) out.push_back(U')');
}

}  // namespace Kern

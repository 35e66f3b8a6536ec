// Natural numbers of unbounded size as normalised limb arrays.
//
// A BigNat is an immutable WordArray with no zero top limb; zero is the
// array of no limbs. Results equal to an argument or to a shared constant
// are that very array (identity is observable with Kern::ptrEq). Machine values
// map as: Word# -> uint64_t, Int# -> int64_t, Bool# -> bool, an unboxed
// optional -> std::optional, an unboxed pair -> std::pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <Kern/Num/WordArray.hpp>
#include <Kern/Ordering.hpp>

namespace Kern::Num {

// An immutable natural number held as one counted reference to a limb array, so copies share
// limbs. The functions below take values by const reference and build new arrays for new results.
// They rely on normal form for correctness: a zero top limb would upset comparison by size and the
// scans for a non-zero limb.
class BigNat {
 public:
  // Zero (the shared constant).
  BigNat() noexcept;
  // Wraps an array as it is: the caller vouches for normal form (BN#).
  explicit BigNat(WordArray wa) noexcept : wa_(std::move(wa)) {}
  // Moves do not touch the reference count; a moved-from value may only be
  // destroyed or assigned to.
  BigNat(const BigNat&) noexcept = default;
  BigNat(BigNat&&) noexcept = default;
  BigNat& operator=(const BigNat&) noexcept = default;
  BigNat& operator=(BigNat&&) noexcept = default;

  [[nodiscard]] std::size_t size() const noexcept { return wa_.size(); }
  // Limbs run from the least significant at index 0 to the most significant at size() - 1. The
  // pointer refers to shared storage and is of use only while some value keeps the array alive.
  [[nodiscard]] const std::uint64_t* limbs() const noexcept { return wa_.limbs(); }
  [[nodiscard]] std::uint64_t operator[](std::size_t i) const noexcept { return wa_[i]; }
  // Gives the array by reference, so passing it on to the backend makes no new reference. It must
  // not outlive this value.
  [[nodiscard]] const WordArray& unBigNat() const noexcept { return wa_; }

  // Raw buffer hand-over, for values that keep the pointer in a tagged word.
  // releaseBuffer gives up this value's reference (the value is left empty
  // and may only be destroyed or assigned); adoptBuffer takes one over;
  // retainBuffer adds one.
  WordArrayBuffer* releaseBuffer() && noexcept { return wa_.release(); }
  // Wraps the buffer without looking at its limbs, so it must already hold a number in normal
  // form, as one from releaseBuffer does.
  [[nodiscard]] static BigNat adoptBuffer(WordArrayBuffer* p) noexcept { return BigNat(WordArray::adopt(p)); }
  [[nodiscard]] static BigNat retainBuffer(WordArrayBuffer* p) noexcept { return BigNat(WordArray::retain(p)); }
  // Leaves this value in place, unlike releaseBuffer. Kern::PtrEq compares these pointers to
  // decide identity.
  [[nodiscard]] WordArrayBuffer* buffer() const noexcept { return wa_.buffer(); }

  // The tie rules of the ordering interface: max gives the second argument
  // unless the first is greater, min the first unless it is greater.
  friend const BigNat& max(const BigNat& a, const BigNat& b) noexcept { return greater(a, b) ? a : b; }
  // Both return a reference to one of their arguments, so a result taken from a temporary must be
  // copied before the full expression ends. As friends defined inside the class, they are found
  // only through a BigNat argument.
  friend const BigNat& min(const BigNat& a, const BigNat& b) noexcept { return greater(a, b) ? b : a; }

 private:
  // Declared here and defined in the source file, because bigNatCompare is declared only after the
  // class.
  static bool greater(const BigNat& a, const BigNat& b) noexcept;
  // The sole data member, which keeps the value as small as a pointer.
  WordArray wa_;
};
// Code that stores a value in a tagged word through the buffer functions counts on it being
// exactly one pointer wide.
static_assert(sizeof(BigNat) == sizeof(void*));

}  // namespace Kern::Num

// Identity: the very same limb array.
template <>
struct Kern::PtrEq<Kern::Num::BigNat> {
  // Compares addresses, not limbs: two equal numbers built separately are not the same here. Use
  // bigNatEq to compare values.
  static bool same(const Num::BigNat& a, const Num::BigNat& b) noexcept { return a.buffer() == b.buffer(); }
};

namespace Kern::Num {

// ---- constants, construction ----

[[nodiscard]] const BigNat& bigNatZero() noexcept;
[[nodiscard]] const BigNat& bigNatOne() noexcept;
// Many operations come in two spellings, with and without Raw. The inline one simply forwards, so
// a change in behaviour belongs in the function it calls.
[[nodiscard]] inline const BigNat& bigNatZeroRaw() noexcept { return bigNatZero(); }
[[nodiscard]] inline const BigNat& bigNatOneRaw() noexcept { return bigNatOne(); }

// Zero gives the shared empty array, and another word gives a new array of one limb.
[[nodiscard]] BigNat bigNatFromWordRaw(std::uint64_t w);
[[nodiscard]] inline BigNat bigNatFromWord(std::uint64_t w) { return bigNatFromWordRaw(w); }
[[nodiscard]] inline BigNat bigNatFromWord64Raw(std::uint64_t w) { return bigNatFromWordRaw(w); }
// Takes the magnitude of i and drops its sign, so -5 and 5 both give 5.
[[nodiscard]] BigNat bigNatFromAbsIntRaw(std::int64_t i);
// The value is high * 2^64 + low. A zero high word is dropped, so the result has two limbs only
// when it needs them.
[[nodiscard]] BigNat bigNatFromWord2Raw(std::uint64_t high, std::uint64_t low);
// Most significant word first.
[[nodiscard]] BigNat bigNatFromWordList(std::span<const std::uint64_t> ws);
[[nodiscard]] inline BigNat bigNatFromWordListRaw(std::span<const std::uint64_t> ws) { return bigNatFromWordList(ws); }
// Also most significant first, but the first word must not be zero: it becomes the top limb
// unchecked. Use bigNatFromWordList when leading zeros are possible.
[[nodiscard]] BigNat bigNatFromWordListUnsafe(std::span<const std::uint64_t> ws);
// Takes the n lowest limbs, or all of them if n exceeds the array's size. High zero limbs are
// dropped, so the input need not be in normal form.
[[nodiscard]] BigNat bigNatFromWordArrayRaw(const WordArray& wa, std::uint64_t n);
[[nodiscard]] inline BigNat bigNatFromWordArray(const WordArray& wa, std::uint64_t n) {
  return bigNatFromWordArrayRaw(wa, n);
}

// ---- size and value queries ----

[[nodiscard]] inline std::int64_t bigNatSizeRaw(const BigNat& a) noexcept { return std::int64_t(a.size()); }
[[nodiscard]] inline std::uint64_t bigNatSize(const BigNat& a) noexcept { return a.size(); }
[[nodiscard]] inline bool bigNatIsZeroRaw(const BigNat& a) noexcept { return a.size() == 0; }
[[nodiscard]] inline bool bigNatIsZero(const BigNat& a) noexcept { return a.size() == 0; }
// Testing one limb is enough: in normal form a longer array is at least 2^64.
[[nodiscard]] inline bool bigNatIsOneRaw(const BigNat& a) noexcept { return a.size() == 1 && a[0] == 1; }
[[nodiscard]] inline bool bigNatIsOne(const BigNat& a) noexcept { return bigNatIsOneRaw(a); }
[[nodiscard]] inline bool bigNatIsTwoRaw(const BigNat& a) noexcept { return a.size() == 1 && a[0] == 2; }
[[nodiscard]] inline bool bigNatIsTwo(const BigNat& a) noexcept { return bigNatIsTwoRaw(a); }
// i counts from the least significant limb and has to lie in 0 to size - 1. A negative i would
// turn into a huge index in the cast.
[[nodiscard]] inline std::uint64_t bigNatIndexRaw(const BigNat& a, std::int64_t i) noexcept {
  return a[std::size_t(i)];
}
[[nodiscard]] inline std::uint64_t bigNatIndex(const BigNat& a, std::int64_t i) noexcept { return a[std::size_t(i)]; }
// Tells whether normal form holds. It is of use after wrapping an array through the explicit
// constructor or bigNatFromWordListUnsafe, neither of which checks.
[[nodiscard]] inline bool bigNatCheckRaw(const BigNat& a) noexcept { return a.size() == 0 || a[a.size() - 1] != 0; }
[[nodiscard]] inline bool bigNatCheck(const BigNat& a) noexcept { return bigNatCheckRaw(a); }

// ---- conversions ----

[[nodiscard]] inline std::uint64_t bigNatToWordRaw(const BigNat& a) noexcept { return a.size() ? a[0] : 0; }
[[nodiscard]] inline std::uint64_t bigNatToWord(const BigNat& a) noexcept { return bigNatToWordRaw(a); }
[[nodiscard]] inline std::uint64_t bigNatToWord64Raw(const BigNat& a) noexcept { return bigNatToWordRaw(a); }
// Reinterprets the low limb as signed, so 2^63 comes out as the smallest int64_t and 2^64 - 1 as
// -1.
[[nodiscard]] inline std::int64_t bigNatToIntRaw(const BigNat& a) noexcept { return std::int64_t(bigNatToWordRaw(a)); }
[[nodiscard]] inline std::int64_t bigNatToInt(const BigNat& a) noexcept { return bigNatToIntRaw(a); }
// The checked form of bigNatToWordRaw: it is empty when the value needs more than one limb. Zero
// is present, as 0.
[[nodiscard]] inline std::optional<std::uint64_t> bigNatToWordMaybeRaw(const BigNat& a) noexcept {
  if (a.size() > 1) return std::nullopt;
  return bigNatToWordRaw(a);
}
// Most significant limb first.
[[nodiscard]] std::vector<std::uint64_t> bigNatToWordList(const BigNat& a);
// The exponent e is passed on to the backend encoder, except for a zero a, which gives 0.0 at
// once.
[[nodiscard]] double bigNatEncodeDoubleRaw(const BigNat& a, std::int64_t e);
namespace detail {
// The nearest double, ties to even (infinity beyond the largest); the
// encoding functions truncate instead.
[[nodiscard]] double bigNatToDoubleNearest(const BigNat& a) noexcept;
// Rounds straight from the limbs to float. Going through double first would round twice and could
// end on a different neighbour.
[[nodiscard]] float bigNatToFloatNearest(const BigNat& a) noexcept;
}  // namespace detail

// ---- comparison ----

[[nodiscard]] Kern::Ordering bigNatCompare(const BigNat& a, const BigNat& b) noexcept;
// Compares values, and costs only a size check when the lengths differ.
[[nodiscard]] bool bigNatEqRaw(const BigNat& a, const BigNat& b) noexcept;
[[nodiscard]] inline bool bigNatNeRaw(const BigNat& a, const BigNat& b) noexcept { return !bigNatEqRaw(a, b); }
[[nodiscard]] inline bool bigNatEq(const BigNat& a, const BigNat& b) noexcept { return bigNatEqRaw(a, b); }
[[nodiscard]] inline bool bigNatNe(const BigNat& a, const BigNat& b) noexcept { return !bigNatEqRaw(a, b); }
// The four order tests derive from bigNatCompare, so they cannot disagree with one another or with
// the operators below.
[[nodiscard]] inline bool bigNatLtRaw(const BigNat& a, const BigNat& b) noexcept {
  return bigNatCompare(a, b) == Kern::Ordering::LT;
}
[[nodiscard]] inline bool bigNatLeRaw(const BigNat& a, const BigNat& b) noexcept {
  return bigNatCompare(a, b) != Kern::Ordering::GT;
}
[[nodiscard]] inline bool bigNatGtRaw(const BigNat& a, const BigNat& b) noexcept {
  return bigNatCompare(a, b) == Kern::Ordering::GT;
}
[[nodiscard]] inline bool bigNatGeRaw(const BigNat& a, const BigNat& b) noexcept {
  return bigNatCompare(a, b) != Kern::Ordering::LT;
}
[[nodiscard]] inline bool bigNatLt(const BigNat& a, const BigNat& b) noexcept { return bigNatLtRaw(a, b); }
[[nodiscard]] inline bool bigNatLe(const BigNat& a, const BigNat& b) noexcept { return bigNatLeRaw(a, b); }
[[nodiscard]] inline bool bigNatGt(const BigNat& a, const BigNat& b) noexcept { return bigNatGtRaw(a, b); }
[[nodiscard]] inline bool bigNatGe(const BigNat& a, const BigNat& b) noexcept { return bigNatGeRaw(a, b); }

// Needs no backend call: more than one limb means at least 2^64 and so above any word, and zero
// has to be handled before a[0] is read.
[[nodiscard]] inline Kern::Ordering bigNatCompareWordRaw(const BigNat& a, std::uint64_t w) noexcept {
  if (a.size() == 0) return w ? Kern::Ordering::LT : Kern::Ordering::EQ;
  if (a.size() > 1) return Kern::Ordering::GT;
  return a[0] < w ? Kern::Ordering::LT : a[0] > w ? Kern::Ordering::GT : Kern::Ordering::EQ;
}
[[nodiscard]] inline Kern::Ordering bigNatCompareWord(const BigNat& a, std::uint64_t w) noexcept {
  return bigNatCompareWordRaw(a, w);
}
// Zero is tested by size because it has no limb to compare with w.
[[nodiscard]] inline bool bigNatEqWordRaw(const BigNat& a, std::uint64_t w) noexcept {
  return w == 0 ? a.size() == 0 : a.size() == 1 && a[0] == w;
}
// Zero fails both tests and so is never greater, even for w = 0.
[[nodiscard]] inline bool bigNatGtWordRaw(const BigNat& a, std::uint64_t w) noexcept {
  return a.size() > 1 || (a.size() == 1 && a[0] > w);
}
[[nodiscard]] inline bool bigNatGtWord(const BigNat& a, std::uint64_t w) noexcept { return bigNatGtWordRaw(a, w); }
// Defined as the negation of the greater test, so exactly one of the two holds for any a and w.
[[nodiscard]] inline bool bigNatLeWordRaw(const BigNat& a, std::uint64_t w) noexcept { return !bigNatGtWordRaw(a, w); }
[[nodiscard]] inline bool bigNatLeWord(const BigNat& a, std::uint64_t w) noexcept { return !bigNatGtWordRaw(a, w); }

[[nodiscard]] inline bool operator==(const BigNat& a, const BigNat& b) noexcept { return bigNatEq(a, b); }
[[nodiscard]] inline bool operator!=(const BigNat& a, const BigNat& b) noexcept { return bigNatNe(a, b); }
[[nodiscard]] inline bool operator<(const BigNat& a, const BigNat& b) noexcept { return bigNatLt(a, b); }
[[nodiscard]] inline bool operator<=(const BigNat& a, const BigNat& b) noexcept { return bigNatLe(a, b); }
[[nodiscard]] inline bool operator>(const BigNat& a, const BigNat& b) noexcept { return bigNatGt(a, b); }
[[nodiscard]] inline bool operator>=(const BigNat& a, const BigNat& b) noexcept { return bigNatGe(a, b); }
// The plain comparison operators above are exact matches and are preferred to rewritten forms of
// this one. It serves direct three-way use, such as ordering a struct with a BigNat member.
[[nodiscard]] inline std::strong_ordering operator<=>(const BigNat& a, const BigNat& b) noexcept {
  return Kern::toStd(bigNatCompare(a, b));
}

// ---- arithmetic ----

[[nodiscard]] BigNat bigNatAdd(const BigNat& a, const BigNat& b);
// Adding 0 returns a itself, so its array is shared.
[[nodiscard]] BigNat bigNatAddWordRaw(const BigNat& a, std::uint64_t w);
[[nodiscard]] inline BigNat bigNatAddWord(const BigNat& a, std::uint64_t w) { return bigNatAddWordRaw(a, w); }
// Absent when b > a.
[[nodiscard]] std::optional<BigNat> bigNatSub(const BigNat& a, const BigNat& b);
// Raises underflow when b > a.
[[nodiscard]] BigNat bigNatSubUnsafe(const BigNat& a, const BigNat& b);
// Empty when w > a, as with bigNatSub. Subtracting 0 gives a itself, even when a is zero.
[[nodiscard]] std::optional<BigNat> bigNatSubWordRaw(const BigNat& a, std::uint64_t w);
// Only for w <= a. Unlike bigNatSubUnsafe it does not raise, so a caller that cannot vouch for
// this should take bigNatSubWordRaw.
[[nodiscard]] BigNat bigNatSubWordUnsafeRaw(const BigNat& a, std::uint64_t w);
[[nodiscard]] inline BigNat bigNatSubWordUnsafe(const BigNat& a, std::uint64_t w) {
  return bigNatSubWordUnsafeRaw(a, w);
}
// Multiplying by zero or one gives back one of the operands without a new array.
[[nodiscard]] BigNat bigNatMul(const BigNat& a, const BigNat& b);
[[nodiscard]] BigNat bigNatMulWordRaw(const BigNat& a, std::uint64_t w);
[[nodiscard]] inline BigNat bigNatMulWord(const BigNat& a, std::uint64_t w) { return bigNatMulWordRaw(a, w); }
// Passes the same object as both operands, so bigNatMul has to keep working when its arguments
// alias.
[[nodiscard]] inline BigNat bigNatSqr(const BigNat& a) { return bigNatMul(a, a); }
// The division forms raise divide by zero for a zero divisor.
[[nodiscard]] BigNat bigNatQuot(const BigNat& a, const BigNat& b);
[[nodiscard]] BigNat bigNatRem(const BigNat& a, const BigNat& b);
// Quotient first, then remainder, with a = q * b + r and r < b. It is cheaper than calling
// bigNatQuot and bigNatRem in turn, which would divide twice.
[[nodiscard]] std::pair<BigNat, BigNat> bigNatQuotRemRaw(const BigNat& a, const BigNat& b);
[[nodiscard]] BigNat bigNatQuotWordRaw(const BigNat& a, std::uint64_t w);
[[nodiscard]] inline BigNat bigNatQuotWord(const BigNat& a, std::uint64_t w) { return bigNatQuotWordRaw(a, w); }
[[nodiscard]] std::uint64_t bigNatRemWordRaw(const BigNat& a, std::uint64_t w);
[[nodiscard]] inline std::uint64_t bigNatRemWord(const BigNat& a, std::uint64_t w) { return bigNatRemWordRaw(a, w); }
// The remainder is below w, so it always fits in a word and needs no array.
[[nodiscard]] std::pair<BigNat, std::uint64_t> bigNatQuotRemWordRaw(const BigNat& a, std::uint64_t w);
// Has a BigNat return type although it never returns, so it can stand where an expression of that
// type is expected.
[[noreturn]] BigNat raiseDivZero_BigNat();

// ---- bitwise ----

[[nodiscard]] BigNat bigNatAnd(const BigNat& a, const BigNat& b);
// Keeps the bits of a that are not set in b. The operands are not interchangeable: 6 and 3 give 4,
// while 3 and 6 give 1.
[[nodiscard]] BigNat bigNatAndNot(const BigNat& a, const BigNat& b);
[[nodiscard]] BigNat bigNatOr(const BigNat& a, const BigNat& b);
[[nodiscard]] BigNat bigNatXor(const BigNat& a, const BigNat& b);
// The result fits in one word, however long a is, because w is zero above bit 63.
[[nodiscard]] BigNat bigNatAndWordRaw(const BigNat& a, std::uint64_t w);
// Clears in a the bits set in w and keeps everything from bit 64 upwards.
[[nodiscard]] BigNat bigNatAndNotWordRaw(const BigNat& a, std::uint64_t w);
[[nodiscard]] BigNat bigNatOrWordRaw(const BigNat& a, std::uint64_t w);
[[nodiscard]] BigNat bigNatXorWordRaw(const BigNat& a, std::uint64_t w);
// i read as an infinite two's-complement integer.
[[nodiscard]] BigNat bigNatAndIntRaw(const BigNat& a, std::int64_t i);

// ---- shifts and single bits ----

[[nodiscard]] BigNat bigNatShiftLRaw(const BigNat& a, std::uint64_t n);
[[nodiscard]] inline BigNat bigNatShiftL(const BigNat& a, std::uint64_t n) { return bigNatShiftLRaw(a, n); }
// Divides by 2^n, rounding down. A shift past the top gives zero, so n has no upper limit.
[[nodiscard]] BigNat bigNatShiftRRaw(const BigNat& a, std::uint64_t n);
[[nodiscard]] inline BigNat bigNatShiftR(const BigNat& a, std::uint64_t n) { return bigNatShiftRRaw(a, n); }
// The magnitude of (-a) shifted right arithmetically, zero when n/64 >= size.
[[nodiscard]] BigNat bigNatShiftRNegRaw(const BigNat& a, std::uint64_t n);
// The number 2^i. Its array grows with i, one limb for every 64 bits, even though a single bit is
// set.
[[nodiscard]] BigNat bigNatBitRaw(std::uint64_t i);
[[nodiscard]] inline BigNat bigNatBit(std::uint64_t i) { return bigNatBitRaw(i); }
// Accepts any i, and a bit above the top limb reads as false.
[[nodiscard]] bool bigNatTestBitRaw(const BigNat& a, std::uint64_t i) noexcept;
[[nodiscard]] inline bool bigNatTestBit(const BigNat& a, std::uint64_t i) noexcept { return bigNatTestBitRaw(a, i); }
// Setting a bit above the top limb extends the number, with zero limbs filling the gap.
[[nodiscard]] BigNat bigNatSetBitRaw(const BigNat& a, std::uint64_t i);
// May shorten the number: clearing the only bit of the top limb also removes the zero limbs
// directly below it.
[[nodiscard]] BigNat bigNatClearBitRaw(const BigNat& a, std::uint64_t i);
// Flips one bit, so it can lengthen the number like setting or shorten it like clearing. Doing it
// twice restores the value.
[[nodiscard]] BigNat bigNatComplementBitRaw(const BigNat& a, std::uint64_t i);

// ---- counts ----

[[nodiscard]] std::uint64_t bigNatPopCountRaw(const BigNat& a) noexcept;
[[nodiscard]] inline std::uint64_t bigNatPopCount(const BigNat& a) noexcept { return bigNatPopCountRaw(a); }
// The index of the lowest set bit. Zero gives 0, just as an odd number does, so callers that care
// must test for zero first.
[[nodiscard]] std::uint64_t bigNatCtzRaw(const BigNat& a) noexcept;
[[nodiscard]] inline std::uint64_t bigNatCtz(const BigNat& a) noexcept { return bigNatCtzRaw(a); }
// Counts whole zero limbs at the low end rather than bits: 2^130 gives 2.
[[nodiscard]] std::uint64_t bigNatCtzWordRaw(const BigNat& a) noexcept;
[[nodiscard]] inline std::uint64_t bigNatCtzWord(const BigNat& a) noexcept { return bigNatCtzWordRaw(a); }
// Gives the exponent when a is a power of two, so 1 gives 0. It is empty for zero and for other
// values.
[[nodiscard]] std::optional<std::uint64_t> bigNatIsPowerOf2Raw(const BigNat& a) noexcept;

// ---- logarithms and sizes ----

[[nodiscard]] std::uint64_t bigNatLog2Raw(const BigNat& a) noexcept;
[[nodiscard]] inline std::uint64_t bigNatLog2(const BigNat& a) noexcept { return bigNatLog2Raw(a); }
// A base below 2 raises overflow.
[[nodiscard]] std::uint64_t bigNatLogBaseRaw(const BigNat& base, const BigNat& a);
[[nodiscard]] inline std::uint64_t bigNatLogBase(const BigNat& base, const BigNat& a) {
  return bigNatLogBaseRaw(base, a);
}
// Rounds down like bigNatLogBaseRaw, but takes the base as a word and avoids big-number division
// when a has at most one limb.
[[nodiscard]] std::uint64_t bigNatLogBaseWordRaw(std::uint64_t base, const BigNat& a);
[[nodiscard]] inline std::uint64_t bigNatLogBaseWord(std::uint64_t base, const BigNat& a) {
  return bigNatLogBaseWordRaw(base, a);
}
// The number of digits a takes in the given base: 255 in base 16 takes 2, and 256 takes 3. Zero
// takes 0 digits, so a printer has to supply its own "0".
[[nodiscard]] std::uint64_t bigNatSizeInBaseRaw(std::uint64_t base, const BigNat& a);
[[nodiscard]] inline std::uint64_t bigNatSizeInBase(std::uint64_t base, const BigNat& a) {
  return bigNatSizeInBaseRaw(base, a);
}

// ---- gcd, lcm, modular power ----

[[nodiscard]] std::uint64_t gcdWordRaw(std::uint64_t a, std::uint64_t b) noexcept;
[[nodiscard]] inline std::uint64_t gcdWord(std::uint64_t a, std::uint64_t b) noexcept { return gcdWordRaw(a, b); }
[[nodiscard]] std::int64_t gcdIntRaw(std::int64_t a, std::int64_t b) noexcept;
[[nodiscard]] inline std::int64_t gcdInt(std::int64_t a, std::int64_t b) noexcept { return gcdIntRaw(a, b); }
// A zero operand gives the other one, so the gcd of zero and zero is zero.
[[nodiscard]] BigNat bigNatGcd(const BigNat& a, const BigNat& b);
// A zero operand gives the other.
[[nodiscard]] std::uint64_t bigNatGcdWordRaw(const BigNat& a, std::uint64_t w);
// Zero if either operand is zero.
[[nodiscard]] BigNat bigNatLcm(const BigNat& a, const BigNat& b);
[[nodiscard]] BigNat bigNatLcmWordRaw(const BigNat& a, std::uint64_t w);
// Returns a BigNat because the lcm of two words may need up to 128 bits.
[[nodiscard]] BigNat bigNatLcmWordWordRaw(std::uint64_t x, std::uint64_t y);
// A zero modulus raises divide by zero.
[[nodiscard]] BigNat bigNatPowMod(const BigNat& b, const BigNat& e, const BigNat& m);
[[nodiscard]] std::uint64_t bigNatPowModWordRaw(const BigNat& b, const BigNat& e, std::uint64_t m);
[[nodiscard]] std::uint64_t powModWordRaw(std::uint64_t b, std::uint64_t e, std::uint64_t m);

// ---- base-256 import and export ----
// A byte array is given by its payload address; offsets count bytes.
// An order flag of false means least significant byte first.

[[nodiscard]] BigNat bigNatFromAddrLERaw(std::uint64_t n, const void* addr);
[[nodiscard]] BigNat bigNatFromAddrBERaw(std::uint64_t n, const void* addr);
// msbf picks the byte order at run time and forwards to one of the two functions above.
[[nodiscard]] BigNat bigNatFromAddrRaw(std::uint64_t n, const void* addr, bool msbf);
[[nodiscard]] BigNat bigNatFromByteArrayLERaw(std::uint64_t n, const void* ba, std::uint64_t off);
[[nodiscard]] BigNat bigNatFromByteArrayBERaw(std::uint64_t n, const void* ba, std::uint64_t off);
[[nodiscard]] BigNat bigNatFromByteArrayRaw(std::uint64_t n, const void* ba, std::uint64_t off, bool msbf);
// Each gives the number of bytes written (at most 8 * size).
std::uint64_t bigNatToAddrLERaw(const BigNat& a, void* addr) noexcept;
std::uint64_t bigNatToAddrBERaw(const BigNat& a, void* addr) noexcept;
std::uint64_t bigNatToAddrRaw(const BigNat& a, void* addr, bool msbf) noexcept;
inline std::uint64_t bigNatToAddr(const BigNat& a, void* addr, bool msbf) noexcept {
  return bigNatToAddrRaw(a, addr, msbf);
}
// The array forms add off to the address and count only the bytes written, so the end of the data
// is off plus the result.
std::uint64_t bigNatToMutableByteArrayLERaw(const BigNat& a, void* mba, std::uint64_t off) noexcept;
std::uint64_t bigNatToMutableByteArrayBERaw(const BigNat& a, void* mba, std::uint64_t off) noexcept;
std::uint64_t bigNatToMutableByteArrayRaw(const BigNat& a, void* mba, std::uint64_t off, bool msbf) noexcept;

}  // namespace Kern::Num

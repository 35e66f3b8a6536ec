// Natural numbers of unbounded size as normalised limb arrays.
//
// A BigNat is an immutable WordArray with no zero top limb; zero is the
// array of no limbs. Results equal to an argument or to a shared constant
// are that very array (identity is observable with sameAs). Machine values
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

  std::size_t size() const noexcept { return wa_.size(); }
  const std::uint64_t* limbs() const noexcept { return wa_.limbs(); }
  std::uint64_t operator[](std::size_t i) const noexcept { return wa_[i]; }
  const WordArray& unBigNat() const noexcept { return wa_; }
  bool sameAs(const BigNat& o) const noexcept { return wa_.sameAs(o.wa_); }

  // Raw buffer hand-over, for values that keep the pointer in a tagged word.
  // releaseBuffer gives up this value's reference (the value is left empty
  // and may only be destroyed or assigned); adoptBuffer takes one over;
  // retainBuffer adds one.
  WordArrayBuffer* releaseBuffer() && noexcept { return wa_.release(); }
  static BigNat adoptBuffer(WordArrayBuffer* p) noexcept { return BigNat(WordArray::adopt(p)); }
  static BigNat retainBuffer(WordArrayBuffer* p) noexcept { return BigNat(WordArray::retain(p)); }
  WordArrayBuffer* buffer() const noexcept { return wa_.buffer(); }

  // The tie rules of the ordering interface: max gives the second argument
  // unless the first is greater, min the first unless it is greater.
  friend const BigNat& max(const BigNat& a, const BigNat& b) noexcept { return greater(a, b) ? a : b; }
  friend const BigNat& min(const BigNat& a, const BigNat& b) noexcept { return greater(a, b) ? b : a; }

 private:
  static bool greater(const BigNat& a, const BigNat& b) noexcept;
  WordArray wa_;
};
static_assert(sizeof(BigNat) == sizeof(void*));

// ---- constants, construction ----

const BigNat& bigNatZero() noexcept;
const BigNat& bigNatOne() noexcept;
inline const BigNat& bigNatZeroRaw() noexcept { return bigNatZero(); }
inline const BigNat& bigNatOneRaw() noexcept { return bigNatOne(); }

BigNat bigNatFromWordRaw(std::uint64_t w);
inline BigNat bigNatFromWord(std::uint64_t w) { return bigNatFromWordRaw(w); }
inline BigNat bigNatFromWord64Raw(std::uint64_t w) { return bigNatFromWordRaw(w); }
BigNat bigNatFromAbsIntRaw(std::int64_t i);
BigNat bigNatFromWord2Raw(std::uint64_t high, std::uint64_t low);
// Most significant word first.
BigNat bigNatFromWordList(std::span<const std::uint64_t> ws);
inline BigNat bigNatFromWordListRaw(std::span<const std::uint64_t> ws) { return bigNatFromWordList(ws); }
BigNat bigNatFromWordListUnsafe(std::span<const std::uint64_t> ws);
BigNat bigNatFromWordArrayRaw(const WordArray& wa, std::uint64_t n);
inline BigNat bigNatFromWordArray(const WordArray& wa, std::uint64_t n) { return bigNatFromWordArrayRaw(wa, n); }

// ---- size and value queries ----

inline std::int64_t bigNatSizeRaw(const BigNat& a) noexcept { return std::int64_t(a.size()); }
inline std::uint64_t bigNatSize(const BigNat& a) noexcept { return a.size(); }
inline bool bigNatIsZeroRaw(const BigNat& a) noexcept { return a.size() == 0; }
inline bool bigNatIsZero(const BigNat& a) noexcept { return a.size() == 0; }
inline bool bigNatIsOneRaw(const BigNat& a) noexcept { return a.size() == 1 && a[0] == 1; }
inline bool bigNatIsOne(const BigNat& a) noexcept { return bigNatIsOneRaw(a); }
inline bool bigNatIsTwoRaw(const BigNat& a) noexcept { return a.size() == 1 && a[0] == 2; }
inline bool bigNatIsTwo(const BigNat& a) noexcept { return bigNatIsTwoRaw(a); }
inline std::uint64_t bigNatIndexRaw(const BigNat& a, std::int64_t i) noexcept { return a[std::size_t(i)]; }
inline std::uint64_t bigNatIndex(const BigNat& a, std::int64_t i) noexcept { return a[std::size_t(i)]; }
inline bool bigNatCheckRaw(const BigNat& a) noexcept { return a.size() == 0 || a[a.size() - 1] != 0; }
inline bool bigNatCheck(const BigNat& a) noexcept { return bigNatCheckRaw(a); }

// ---- conversions ----

inline std::uint64_t bigNatToWordRaw(const BigNat& a) noexcept { return a.size() ? a[0] : 0; }
inline std::uint64_t bigNatToWord(const BigNat& a) noexcept { return bigNatToWordRaw(a); }
inline std::uint64_t bigNatToWord64Raw(const BigNat& a) noexcept { return bigNatToWordRaw(a); }
inline std::int64_t bigNatToIntRaw(const BigNat& a) noexcept { return std::int64_t(bigNatToWordRaw(a)); }
inline std::int64_t bigNatToInt(const BigNat& a) noexcept { return bigNatToIntRaw(a); }
inline std::optional<std::uint64_t> bigNatToWordMaybeRaw(const BigNat& a) noexcept {
  if (a.size() > 1) return std::nullopt;
  return bigNatToWordRaw(a);
}
// Most significant limb first.
std::vector<std::uint64_t> bigNatToWordList(const BigNat& a);
double bigNatEncodeDoubleRaw(const BigNat& a, std::int64_t e);

// ---- comparison ----

Kern::Ordering bigNatCompare(const BigNat& a, const BigNat& b) noexcept;
bool bigNatEqRaw(const BigNat& a, const BigNat& b) noexcept;
inline bool bigNatNeRaw(const BigNat& a, const BigNat& b) noexcept { return !bigNatEqRaw(a, b); }
inline bool bigNatEq(const BigNat& a, const BigNat& b) noexcept { return bigNatEqRaw(a, b); }
inline bool bigNatNe(const BigNat& a, const BigNat& b) noexcept { return !bigNatEqRaw(a, b); }
inline bool bigNatLtRaw(const BigNat& a, const BigNat& b) noexcept { return bigNatCompare(a, b) == Kern::Ordering::LT; }
inline bool bigNatLeRaw(const BigNat& a, const BigNat& b) noexcept { return bigNatCompare(a, b) != Kern::Ordering::GT; }
inline bool bigNatGtRaw(const BigNat& a, const BigNat& b) noexcept { return bigNatCompare(a, b) == Kern::Ordering::GT; }
inline bool bigNatGeRaw(const BigNat& a, const BigNat& b) noexcept { return bigNatCompare(a, b) != Kern::Ordering::LT; }
inline bool bigNatLt(const BigNat& a, const BigNat& b) noexcept { return bigNatLtRaw(a, b); }
inline bool bigNatLe(const BigNat& a, const BigNat& b) noexcept { return bigNatLeRaw(a, b); }
inline bool bigNatGt(const BigNat& a, const BigNat& b) noexcept { return bigNatGtRaw(a, b); }
inline bool bigNatGe(const BigNat& a, const BigNat& b) noexcept { return bigNatGeRaw(a, b); }

inline Kern::Ordering bigNatCompareWordRaw(const BigNat& a, std::uint64_t w) noexcept {
  if (a.size() == 0) return w ? Kern::Ordering::LT : Kern::Ordering::EQ;
  if (a.size() > 1) return Kern::Ordering::GT;
  return a[0] < w ? Kern::Ordering::LT : a[0] > w ? Kern::Ordering::GT : Kern::Ordering::EQ;
}
inline Kern::Ordering bigNatCompareWord(const BigNat& a, std::uint64_t w) noexcept {
  return bigNatCompareWordRaw(a, w);
}
inline bool bigNatEqWordRaw(const BigNat& a, std::uint64_t w) noexcept {
  return w == 0 ? a.size() == 0 : a.size() == 1 && a[0] == w;
}
inline bool bigNatGtWordRaw(const BigNat& a, std::uint64_t w) noexcept {
  return a.size() > 1 || (a.size() == 1 && a[0] > w);
}
inline bool bigNatGtWord(const BigNat& a, std::uint64_t w) noexcept { return bigNatGtWordRaw(a, w); }
inline bool bigNatLeWordRaw(const BigNat& a, std::uint64_t w) noexcept { return !bigNatGtWordRaw(a, w); }
inline bool bigNatLeWord(const BigNat& a, std::uint64_t w) noexcept { return !bigNatGtWordRaw(a, w); }

inline bool operator==(const BigNat& a, const BigNat& b) noexcept { return bigNatEq(a, b); }
inline bool operator!=(const BigNat& a, const BigNat& b) noexcept { return bigNatNe(a, b); }
inline bool operator<(const BigNat& a, const BigNat& b) noexcept { return bigNatLt(a, b); }
inline bool operator<=(const BigNat& a, const BigNat& b) noexcept { return bigNatLe(a, b); }
inline bool operator>(const BigNat& a, const BigNat& b) noexcept { return bigNatGt(a, b); }
inline bool operator>=(const BigNat& a, const BigNat& b) noexcept { return bigNatGe(a, b); }
inline std::strong_ordering operator<=>(const BigNat& a, const BigNat& b) noexcept {
  return Kern::toStd(bigNatCompare(a, b));
}

// ---- arithmetic ----

BigNat bigNatAdd(const BigNat& a, const BigNat& b);
BigNat bigNatAddWordRaw(const BigNat& a, std::uint64_t w);
inline BigNat bigNatAddWord(const BigNat& a, std::uint64_t w) { return bigNatAddWordRaw(a, w); }
// Absent when b > a.
std::optional<BigNat> bigNatSub(const BigNat& a, const BigNat& b);
// Raises underflow when b > a.
BigNat bigNatSubUnsafe(const BigNat& a, const BigNat& b);
std::optional<BigNat> bigNatSubWordRaw(const BigNat& a, std::uint64_t w);
BigNat bigNatSubWordUnsafeRaw(const BigNat& a, std::uint64_t w);
inline BigNat bigNatSubWordUnsafe(const BigNat& a, std::uint64_t w) { return bigNatSubWordUnsafeRaw(a, w); }
BigNat bigNatMul(const BigNat& a, const BigNat& b);
BigNat bigNatMulWordRaw(const BigNat& a, std::uint64_t w);
inline BigNat bigNatMulWord(const BigNat& a, std::uint64_t w) { return bigNatMulWordRaw(a, w); }
inline BigNat bigNatSqr(const BigNat& a) { return bigNatMul(a, a); }
// The division forms raise divide by zero for a zero divisor.
BigNat bigNatQuot(const BigNat& a, const BigNat& b);
BigNat bigNatRem(const BigNat& a, const BigNat& b);
std::pair<BigNat, BigNat> bigNatQuotRemRaw(const BigNat& a, const BigNat& b);
BigNat bigNatQuotWordRaw(const BigNat& a, std::uint64_t w);
inline BigNat bigNatQuotWord(const BigNat& a, std::uint64_t w) { return bigNatQuotWordRaw(a, w); }
std::uint64_t bigNatRemWordRaw(const BigNat& a, std::uint64_t w);
inline std::uint64_t bigNatRemWord(const BigNat& a, std::uint64_t w) { return bigNatRemWordRaw(a, w); }
std::pair<BigNat, std::uint64_t> bigNatQuotRemWordRaw(const BigNat& a, std::uint64_t w);
[[noreturn]] BigNat raiseDivZero_BigNat();

// ---- bitwise ----

BigNat bigNatAnd(const BigNat& a, const BigNat& b);
BigNat bigNatAndNot(const BigNat& a, const BigNat& b);
BigNat bigNatOr(const BigNat& a, const BigNat& b);
BigNat bigNatXor(const BigNat& a, const BigNat& b);
BigNat bigNatAndWordRaw(const BigNat& a, std::uint64_t w);
BigNat bigNatAndNotWordRaw(const BigNat& a, std::uint64_t w);
BigNat bigNatOrWordRaw(const BigNat& a, std::uint64_t w);
BigNat bigNatXorWordRaw(const BigNat& a, std::uint64_t w);
// i read as an infinite two's-complement integer.
BigNat bigNatAndIntRaw(const BigNat& a, std::int64_t i);

// ---- shifts and single bits ----

BigNat bigNatShiftLRaw(const BigNat& a, std::uint64_t n);
inline BigNat bigNatShiftL(const BigNat& a, std::uint64_t n) { return bigNatShiftLRaw(a, n); }
BigNat bigNatShiftRRaw(const BigNat& a, std::uint64_t n);
inline BigNat bigNatShiftR(const BigNat& a, std::uint64_t n) { return bigNatShiftRRaw(a, n); }
// The magnitude of (-a) shifted right arithmetically, zero when n/64 >= size.
BigNat bigNatShiftRNegRaw(const BigNat& a, std::uint64_t n);
BigNat bigNatBitRaw(std::uint64_t i);
inline BigNat bigNatBit(std::uint64_t i) { return bigNatBitRaw(i); }
bool bigNatTestBitRaw(const BigNat& a, std::uint64_t i) noexcept;
inline bool bigNatTestBit(const BigNat& a, std::uint64_t i) noexcept { return bigNatTestBitRaw(a, i); }
BigNat bigNatSetBitRaw(const BigNat& a, std::uint64_t i);
BigNat bigNatClearBitRaw(const BigNat& a, std::uint64_t i);
BigNat bigNatComplementBitRaw(const BigNat& a, std::uint64_t i);

// ---- counts ----

std::uint64_t bigNatPopCountRaw(const BigNat& a) noexcept;
inline std::uint64_t bigNatPopCount(const BigNat& a) noexcept { return bigNatPopCountRaw(a); }
std::uint64_t bigNatCtzRaw(const BigNat& a) noexcept;
inline std::uint64_t bigNatCtz(const BigNat& a) noexcept { return bigNatCtzRaw(a); }
std::uint64_t bigNatCtzWordRaw(const BigNat& a) noexcept;
inline std::uint64_t bigNatCtzWord(const BigNat& a) noexcept { return bigNatCtzWordRaw(a); }
std::optional<std::uint64_t> bigNatIsPowerOf2Raw(const BigNat& a) noexcept;

// ---- logarithms and sizes ----

std::uint64_t bigNatLog2Raw(const BigNat& a) noexcept;
inline std::uint64_t bigNatLog2(const BigNat& a) noexcept { return bigNatLog2Raw(a); }
// A base below 2 raises overflow.
std::uint64_t bigNatLogBaseRaw(const BigNat& base, const BigNat& a);
inline std::uint64_t bigNatLogBase(const BigNat& base, const BigNat& a) { return bigNatLogBaseRaw(base, a); }
std::uint64_t bigNatLogBaseWordRaw(std::uint64_t base, const BigNat& a);
inline std::uint64_t bigNatLogBaseWord(std::uint64_t base, const BigNat& a) { return bigNatLogBaseWordRaw(base, a); }
std::uint64_t bigNatSizeInBaseRaw(std::uint64_t base, const BigNat& a);
inline std::uint64_t bigNatSizeInBase(std::uint64_t base, const BigNat& a) { return bigNatSizeInBaseRaw(base, a); }

// ---- gcd, lcm, modular power ----

std::uint64_t gcdWordRaw(std::uint64_t a, std::uint64_t b) noexcept;
inline std::uint64_t gcdWord(std::uint64_t a, std::uint64_t b) noexcept { return gcdWordRaw(a, b); }
std::int64_t gcdIntRaw(std::int64_t a, std::int64_t b) noexcept;
inline std::int64_t gcdInt(std::int64_t a, std::int64_t b) noexcept { return gcdIntRaw(a, b); }
BigNat bigNatGcd(const BigNat& a, const BigNat& b);
// A zero operand gives the other.
std::uint64_t bigNatGcdWordRaw(const BigNat& a, std::uint64_t w);
BigNat bigNatLcm(const BigNat& a, const BigNat& b);
BigNat bigNatLcmWordRaw(const BigNat& a, std::uint64_t w);
BigNat bigNatLcmWordWordRaw(std::uint64_t x, std::uint64_t y);
// A zero modulus raises divide by zero.
BigNat bigNatPowMod(const BigNat& b, const BigNat& e, const BigNat& m);
std::uint64_t bigNatPowModWordRaw(const BigNat& b, const BigNat& e, std::uint64_t m);
std::uint64_t powModWordRaw(std::uint64_t b, std::uint64_t e, std::uint64_t m);

// ---- base-256 import and export ----
// A byte array is given by its payload address; offsets count bytes.
// An order flag of false means least significant byte first.

BigNat bigNatFromAddrLERaw(std::uint64_t n, const void* addr);
BigNat bigNatFromAddrBERaw(std::uint64_t n, const void* addr);
BigNat bigNatFromAddrRaw(std::uint64_t n, const void* addr, bool msbf);
BigNat bigNatFromByteArrayLERaw(std::uint64_t n, const void* ba, std::uint64_t off);
BigNat bigNatFromByteArrayBERaw(std::uint64_t n, const void* ba, std::uint64_t off);
BigNat bigNatFromByteArrayRaw(std::uint64_t n, const void* ba, std::uint64_t off, bool msbf);
// Each gives the number of bytes written (at most 8 * size).
std::uint64_t bigNatToAddrLERaw(const BigNat& a, void* addr) noexcept;
std::uint64_t bigNatToAddrBERaw(const BigNat& a, void* addr) noexcept;
std::uint64_t bigNatToAddrRaw(const BigNat& a, void* addr, bool msbf) noexcept;
inline std::uint64_t bigNatToAddr(const BigNat& a, void* addr, bool msbf) noexcept {
  return bigNatToAddrRaw(a, addr, msbf);
}
std::uint64_t bigNatToMutableByteArrayLERaw(const BigNat& a, void* mba, std::uint64_t off) noexcept;
std::uint64_t bigNatToMutableByteArrayBERaw(const BigNat& a, void* mba, std::uint64_t off) noexcept;
std::uint64_t bigNatToMutableByteArrayRaw(const BigNat& a, void* mba, std::uint64_t off, bool msbf) noexcept;

}  // namespace Kern::Num

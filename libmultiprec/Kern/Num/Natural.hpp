// Non-negative integers of unbounded size.
//
// A Natural is a 16-byte value: NS holds every value below 2^64 in one
// machine word, NB holds a BigNat of two or more limbs. Every operation keeps
// that normal form, so two naturals are equal exactly when they have the same
// constructor and equal contents. One-word operands take inline paths that
// never allocate; everything else goes to the BigNat layer.
//
// Operators: + and * are naturalAdd and naturalMul, - is naturalSubThrow
// (underflow for a negative difference), / and % are naturalQuot and
// naturalRem (divide by zero for a zero divisor), == and <=> compare values.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Int128.hpp>
#include <Kern/Num/BigNat.hpp>
#include <Kern/Num/Primitives.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Show.hpp>

namespace Kern::Num {

class Natural;
namespace detail {
[[nodiscard]] Natural naturalFromDecimal(std::string_view s);
// Raises ErrorCall "<what>: " and the text as a string literal.
[[noreturn]] void raiseNotDecimal(const char* what, std::string_view text);
}  // namespace detail

class Natural {
 public:
  enum class Kind : std::uint8_t { NS = 0, NB = 1 };

  Natural() noexcept : w_(0), kind_(Kind::NS) {}
  // A machine integer; a negative one raises the underflow exception.
  template <class T>
  requires(std::integral<T> && !std::same_as<T, bool>) Natural(T v) : w_(fromMachine(v)), kind_(Kind::NS) {}

  // Decimal digits, nothing else (naturalFromString); other text raises
  // ErrorCall.
  explicit Natural(std::string_view decimal) : Natural(detail::naturalFromDecimal(decimal)) {}
  // Modulo 2^width, as static_cast between machine integers.
  template <class T>
  requires(std::integral<T> && !std::same_as<T, bool> && sizeof(T) <= 8) explicit operator T() const noexcept {
    return static_cast<T>(kind_ == Kind::NS ? w_ : b_[0]);
  }
  // The nearest double, ties to even; beyond the largest, infinity.
  explicit operator double() const noexcept {
    return kind_ == Kind::NS ? static_cast<double>(w_) : detail::bigNatToDoubleNearest(b_);
  }
  // The nearest float, ties to even (not through double, which could round twice).
  explicit operator float() const noexcept {
    return kind_ == Kind::NS ? static_cast<float>(w_) : detail::bigNatToFloatNearest(b_);
  }

  // The constructors, unchecked: NB must hold two or more limbs in normal
  // form for the operations to be right (naturalCheck tests it).
  [[nodiscard]] static Natural NS(std::uint64_t w) noexcept {
    Natural n;
    n.w_ = w;
    return n;
  }
  [[nodiscard]] static Natural NB(BigNat b) noexcept { return Natural(std::move(b)); }

  Natural(const Natural& o) noexcept : kind_(o.kind_) {
    if (kind_ == Kind::NS)
      w_ = o.w_;
    else
      new (&b_) BigNat(o.b_);
  }
  Natural(Natural&& o) noexcept : kind_(o.kind_) {
    if (kind_ == Kind::NS) {
      w_ = o.w_;
    } else {
      new (&b_) BigNat(std::move(o.b_));
      o.b_.~BigNat();
      o.kind_ = Kind::NS;
      o.w_ = 0;
    }
  }
  Natural& operator=(const Natural& o) noexcept {
    if (this != &o) {
      Natural t(o);
      *this = std::move(t);
    }
    return *this;
  }
  Natural& operator=(Natural&& o) noexcept {
    if (this != &o) {
      this->~Natural();
      new (this) Natural(std::move(o));
    }
    return *this;
  }
  ~Natural() {
    if (kind_ == Kind::NB) b_.~BigNat();
  }

  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  [[nodiscard]] bool isNS() const noexcept { return kind_ == Kind::NS; }
  [[nodiscard]] bool isNB() const noexcept { return kind_ == Kind::NB; }
  // The field of NS.
  [[nodiscard]] std::uint64_t word() const noexcept { return w_; }
  // The field of NB.
  [[nodiscard]] const BigNat& bigNat() const noexcept { return b_; }

 private:
  explicit Natural(BigNat&& b) noexcept : kind_(Kind::NB) { new (&b_) BigNat(std::move(b)); }

  template <class T>
  static std::uint64_t fromMachine(T v) {
    if constexpr (std::is_signed_v<T>) {
      if (v < 0) Kern::raiseUnderflow();
    }
    return std::uint64_t(v);
  }

  union {
    std::uint64_t w_;
    BigNat b_;
  };
  Kind kind_;
};
static_assert(sizeof(Natural) == 16);

namespace detail {
// The out-of-line paths for operands that are not both one word.
[[nodiscard]] Natural naturalAddBig(const Natural& a, const Natural& b);
[[nodiscard]] Natural naturalMulBig(const Natural& a, const Natural& b);
[[nodiscard]] Natural naturalQuotBig(const Natural& a, const Natural& b);
[[nodiscard]] Natural naturalRemBig(const Natural& a, const Natural& b);
[[nodiscard]] std::pair<Natural, Natural> naturalQuotRemBig(const Natural& a, const Natural& b);
[[nodiscard]] Kern::Ordering naturalCompareBig(const Natural& a, const Natural& b) noexcept;
}  // namespace detail

// ---- constants, construction and conversion ----

[[nodiscard]] inline Natural naturalZero() noexcept { return Natural(); }
[[nodiscard]] inline Natural naturalOne() noexcept { return Natural::NS(1); }

[[nodiscard]] inline Natural naturalFromWordRaw(std::uint64_t w) noexcept { return Natural::NS(w); }
[[nodiscard]] inline Natural naturalFromWord(std::uint64_t w) noexcept { return Natural::NS(w); }
// high*2^64 + low.
[[nodiscard]] Natural naturalFromWord2Raw(std::uint64_t high, std::uint64_t low);
// Most significant word first.
[[nodiscard]] Natural naturalFromWordList(std::span<const std::uint64_t> ws);
// No limbs give zero, one limb NS, more NB around the same array.
[[nodiscard]] inline Natural naturalFromBigNatRaw(BigNat b) {
  switch (b.size()) {
    case 0:
      return Natural();
    case 1:
      return Natural::NS(b[0]);
    default:
      return Natural::NB(std::move(b));
  }
}
// NS 0 gives the zero BigNat, another NS a new one-limb array.
[[nodiscard]] BigNat naturalToBigNatRaw(const Natural& a);

[[nodiscard]] inline std::uint64_t naturalToWordRaw(const Natural& a) noexcept {
  return a.isNS() ? a.word() : a.bigNat()[0];
}
[[nodiscard]] inline std::uint64_t naturalToWord(const Natural& a) noexcept { return naturalToWordRaw(a); }
[[nodiscard]] inline std::uint64_t naturalToWordClampRaw(const Natural& a) noexcept {
  return a.isNS() ? a.word() : ~std::uint64_t(0);
}
[[nodiscard]] inline std::uint64_t naturalToWordClamp(const Natural& a) noexcept { return naturalToWordClampRaw(a); }
[[nodiscard]] inline std::optional<std::uint64_t> naturalToWordMaybeRaw(const Natural& a) noexcept {
  if (a.isNS()) return a.word();
  return std::nullopt;
}
// a * 2^e.
[[nodiscard]] double naturalEncodeDoubleRaw(const Natural& a, std::int64_t e);
[[nodiscard]] float naturalEncodeFloatRaw(const Natural& a, std::int64_t e);

[[nodiscard]] bool naturalCheckRaw(const Natural& a) noexcept;
[[nodiscard]] inline bool naturalCheck(const Natural& a) noexcept { return naturalCheckRaw(a); }
[[nodiscard]] inline bool naturalIsZero(const Natural& a) noexcept { return a.isNS() && a.word() == 0; }
[[nodiscard]] inline bool naturalIsOne(const Natural& a) noexcept { return a.isNS() && a.word() == 1; }
[[nodiscard]] inline std::optional<std::uint64_t> naturalIsPowerOf2Raw(const Natural& a) noexcept {
  return a.isNS() ? wordIsPowerOf2Raw(a.word()) : bigNatIsPowerOf2Raw(a.bigNat());
}
[[nodiscard]] inline Natural naturalSignum(const Natural& a) noexcept {
  return naturalIsZero(a) ? naturalZero() : naturalOne();
}
// Zero for zero; any other value raises underflow.
[[nodiscard]] inline Natural naturalNegate(const Natural& a) {
  if (!naturalIsZero(a)) Kern::raiseUnderflow();
  return naturalZero();
}

// ---- comparison ----

[[nodiscard]] inline Kern::Ordering naturalCompare(const Natural& a, const Natural& b) noexcept {
  if (a.isNS() && b.isNS()) return cmpWRaw(a.word(), b.word());
  return detail::naturalCompareBig(a, b);
}
[[nodiscard]] inline bool naturalEqRaw(const Natural& a, const Natural& b) noexcept {
  if (a.kind() != b.kind()) return false;
  return a.isNS() ? a.word() == b.word() : bigNatEqRaw(a.bigNat(), b.bigNat());
}
[[nodiscard]] inline bool naturalNeRaw(const Natural& a, const Natural& b) noexcept { return !naturalEqRaw(a, b); }
[[nodiscard]] inline bool naturalLtRaw(const Natural& a, const Natural& b) noexcept {
  return naturalCompare(a, b) == Kern::Ordering::LT;
}
[[nodiscard]] inline bool naturalLeRaw(const Natural& a, const Natural& b) noexcept {
  return naturalCompare(a, b) != Kern::Ordering::GT;
}
[[nodiscard]] inline bool naturalGtRaw(const Natural& a, const Natural& b) noexcept {
  return naturalCompare(a, b) == Kern::Ordering::GT;
}
[[nodiscard]] inline bool naturalGeRaw(const Natural& a, const Natural& b) noexcept {
  return naturalCompare(a, b) != Kern::Ordering::LT;
}
[[nodiscard]] inline bool naturalEq(const Natural& a, const Natural& b) noexcept { return naturalEqRaw(a, b); }
[[nodiscard]] inline bool naturalNe(const Natural& a, const Natural& b) noexcept { return naturalNeRaw(a, b); }
[[nodiscard]] inline bool naturalLt(const Natural& a, const Natural& b) noexcept { return naturalLtRaw(a, b); }
[[nodiscard]] inline bool naturalLe(const Natural& a, const Natural& b) noexcept { return naturalLeRaw(a, b); }
[[nodiscard]] inline bool naturalGt(const Natural& a, const Natural& b) noexcept { return naturalGtRaw(a, b); }
[[nodiscard]] inline bool naturalGe(const Natural& a, const Natural& b) noexcept { return naturalGeRaw(a, b); }

[[nodiscard]] inline bool operator==(const Natural& a, const Natural& b) noexcept { return naturalEqRaw(a, b); }
[[nodiscard]] inline std::strong_ordering operator<=>(const Natural& a, const Natural& b) noexcept {
  return Kern::toStd(naturalCompare(a, b));
}
// The tie rules of the ordering interface: max gives the second argument
// unless the first is greater, min the first unless it is greater.
[[nodiscard]] inline const Natural& max(const Natural& a, const Natural& b) noexcept { return naturalGt(a, b) ? a : b; }
[[nodiscard]] inline const Natural& min(const Natural& a, const Natural& b) noexcept { return naturalLe(a, b) ? a : b; }

// ---- arithmetic ----

[[nodiscard]] inline Natural naturalAdd(const Natural& a, const Natural& b) {
  if (a.isNS() && b.isNS()) {
    std::uint64_t s;
    if (!__builtin_add_overflow(a.word(), b.word(), &s)) return Natural::NS(s);
  }
  return detail::naturalAddBig(a, b);
}
// Absent when b > a.
[[nodiscard]] std::optional<Natural> naturalSub(const Natural& a, const Natural& b);
// b > a raises underflow.
[[nodiscard]] Natural naturalSubThrow(const Natural& a, const Natural& b);
// For a >= b; otherwise x - y modulo 2^64 for two NS and zero in the other cases.
[[nodiscard]] Natural naturalSubUnsafe(const Natural& a, const Natural& b);

[[nodiscard]] inline Natural naturalMul(const Natural& a, const Natural& b) {
  if (a.isNS() && b.isNS()) {
    const Kern::Word128 p = Kern::Word128(a.word()) * b.word();
    if ((p >> 64) == 0) return Natural::NS(std::uint64_t(p));
  }
  return detail::naturalMulBig(a, b);
}
[[nodiscard]] inline Natural naturalSqr(const Natural& a) { return naturalMul(a, a); }

// Every division by zero raises divide by zero, NS dividends included.
[[nodiscard]] inline Natural naturalQuot(const Natural& a, const Natural& b) {
  if (a.isNS() && b.isNS()) {
    if (b.word() == 0) Kern::raiseDivZero();
    return Natural::NS(a.word() / b.word());
  }
  return detail::naturalQuotBig(a, b);
}
[[nodiscard]] inline Natural naturalRem(const Natural& a, const Natural& b) {
  if (a.isNS() && b.isNS()) {
    if (b.word() == 0) Kern::raiseDivZero();
    return Natural::NS(a.word() % b.word());
  }
  return detail::naturalRemBig(a, b);
}
[[nodiscard]] inline std::pair<Natural, Natural> naturalQuotRemRaw(const Natural& a, const Natural& b) {
  if (a.isNS() && b.isNS()) {
    if (b.word() == 0) Kern::raiseDivZero();
    return {Natural::NS(a.word() / b.word()), Natural::NS(a.word() % b.word())};
  }
  return detail::naturalQuotRemBig(a, b);
}
[[nodiscard]] inline std::pair<Natural, Natural> naturalQuotRem(const Natural& a, const Natural& b) {
  return naturalQuotRemRaw(a, b);
}

[[nodiscard]] Natural naturalGcd(const Natural& a, const Natural& b);
[[nodiscard]] Natural naturalLcm(const Natural& a, const Natural& b);
// A zero modulus raises divide by zero.
[[nodiscard]] Natural naturalPowMod(const Natural& b, const Natural& e, const Natural& m);

[[nodiscard]] inline Natural operator+(const Natural& a, const Natural& b) { return naturalAdd(a, b); }
[[nodiscard]] inline Natural operator-(const Natural& a, const Natural& b) { return naturalSubThrow(a, b); }
[[nodiscard]] inline Natural operator*(const Natural& a, const Natural& b) { return naturalMul(a, b); }
[[nodiscard]] inline Natural operator/(const Natural& a, const Natural& b) { return naturalQuot(a, b); }
[[nodiscard]] inline Natural operator%(const Natural& a, const Natural& b) { return naturalRem(a, b); }

// ---- bits ----

[[nodiscard]] Natural naturalAnd(const Natural& a, const Natural& b);
[[nodiscard]] Natural naturalAndNot(const Natural& a, const Natural& b);
[[nodiscard]] Natural naturalOr(const Natural& a, const Natural& b);
[[nodiscard]] Natural naturalXor(const Natural& a, const Natural& b);

[[nodiscard]] Natural naturalShiftLRaw(const Natural& a, std::uint64_t c);
[[nodiscard]] inline Natural naturalShiftL(const Natural& a, std::uint64_t c) { return naturalShiftLRaw(a, c); }
[[nodiscard]] inline Natural naturalShiftRRaw(const Natural& a, std::uint64_t c) {
  if (a.isNS()) return Natural::NS(c < 64 ? a.word() >> c : 0);
  return naturalFromBigNatRaw(bigNatShiftRRaw(a.bigNat(), c));
}
[[nodiscard]] inline Natural naturalShiftR(const Natural& a, std::uint64_t c) { return naturalShiftRRaw(a, c); }
[[nodiscard]] inline bool naturalTestBitRaw(const Natural& a, std::uint64_t i) noexcept {
  if (a.isNS()) return i < 64 && ((a.word() >> i) & 1);
  return bigNatTestBitRaw(a.bigNat(), i);
}
[[nodiscard]] inline bool naturalTestBit(const Natural& a, std::uint64_t i) noexcept { return naturalTestBitRaw(a, i); }
[[nodiscard]] Natural naturalBitRaw(std::uint64_t i);
[[nodiscard]] inline Natural naturalBit(std::uint64_t i) { return naturalBitRaw(i); }
[[nodiscard]] Natural naturalSetBitRaw(const Natural& a, std::uint64_t i);
[[nodiscard]] inline Natural naturalSetBit(const Natural& a, std::uint64_t i) { return naturalSetBitRaw(a, i); }
[[nodiscard]] Natural naturalClearBitRaw(const Natural& a, std::uint64_t i);
[[nodiscard]] inline Natural naturalClearBit(const Natural& a, std::uint64_t i) { return naturalClearBitRaw(a, i); }
[[nodiscard]] Natural naturalComplementBitRaw(const Natural& a, std::uint64_t i);
[[nodiscard]] inline Natural naturalComplementBit(const Natural& a, std::uint64_t i) {
  return naturalComplementBitRaw(a, i);
}
[[nodiscard]] inline std::uint64_t naturalPopCountRaw(const Natural& a) noexcept {
  return a.isNS() ? std::uint64_t(std::popcount(a.word())) : bigNatPopCountRaw(a.bigNat());
}
[[nodiscard]] inline std::uint64_t naturalPopCount(const Natural& a) noexcept { return naturalPopCountRaw(a); }

// ---- logarithms and sizes (bases below 2 raise overflow) ----

// NS 0 gives 2^64 - 1.
[[nodiscard]] inline std::uint64_t naturalLog2Raw(const Natural& a) noexcept {
  return a.isNS() ? wordLog2Raw(a.word()) : bigNatLog2Raw(a.bigNat());
}
[[nodiscard]] inline std::uint64_t naturalLog2(const Natural& a) noexcept { return naturalLog2Raw(a); }
[[nodiscard]] std::uint64_t naturalLogBaseWordRaw(std::uint64_t base, const Natural& a);
[[nodiscard]] inline std::uint64_t naturalLogBaseWord(std::uint64_t base, const Natural& a) {
  return naturalLogBaseWordRaw(base, a);
}
[[nodiscard]] std::uint64_t naturalLogBaseRaw(const Natural& base, const Natural& a);
[[nodiscard]] inline std::uint64_t naturalLogBase(const Natural& base, const Natural& a) {
  return naturalLogBaseRaw(base, a);
}
// Zero has no digits in any base.
[[nodiscard]] std::uint64_t naturalSizeInBaseRaw(std::uint64_t base, const Natural& a);

// ---- base-256 digits in memory (msbf false: least significant byte first) ----

[[nodiscard]] Natural naturalFromAddrRaw(std::uint64_t n, const void* addr, bool msbf);
[[nodiscard]] inline Natural naturalFromAddr(std::uint64_t n, const void* addr, bool msbf) {
  return naturalFromAddrRaw(n, addr, msbf);
}
[[nodiscard]] Natural naturalFromByteArrayRaw(std::uint64_t n, const void* ba, std::uint64_t off, bool msbf);
// The number of bytes written: no leading zero byte, none for zero.
std::uint64_t naturalToAddrRaw(const Natural& a, void* addr, bool msbf) noexcept;
inline std::uint64_t naturalToAddr(const Natural& a, void* addr, bool msbf) noexcept {
  return naturalToAddrRaw(a, addr, msbf);
}
std::uint64_t naturalToMutableByteArrayRaw(const Natural& a, void* mba, std::uint64_t off, bool msbf) noexcept;

// ---- decimal text ----

[[nodiscard]] std::string naturalToString(const Natural& n);
// One or more decimal digits, nothing else.
[[nodiscard]] std::optional<Natural> naturalFromString(std::string_view s);

namespace detail {
// The decimal digits of a non-zero magnitude, appended.
void appendDecimal(const BigNat& m, std::string& out);
// The value of ASCII digits in base 8, 10 or 16 (lower-case hex); nothing
// when s is empty or holds another character.
[[nodiscard]] std::optional<BigNat> parseDigits(std::string_view s, int base);
// The value of 1 to 19 decimal digits (below 10^19, so one word); nothing
// for any other text.
std::optional<std::uint64_t> parseShortDecimal(std::string_view s) noexcept;
// The hash of a value outside the one-word range: the sign (1 for negative),
// each limb least significant first, then the limb count.
[[nodiscard]] std::int64_t hashLimbsWithSalt(std::int64_t salt, bool negative, const BigNat& m) noexcept;
[[nodiscard]] std::int64_t naturalHashBig(std::int64_t salt, const Natural& x) noexcept;
}  // namespace detail

}  // namespace Kern::Num

namespace Kern {

// Decimal digits.
template <>
struct Show<Num::Natural> : ShowDefaults<Num::Natural> {
  static void showsPrec(int d, const Num::Natural& x, String& out);
};

// A value below 2^63 hashes as that std::int64_t does, a larger one as the
// Integer of the same value (sign, limbs least significant first, count).
template <>
struct Hashable<Num::Natural> : HashableBase<Num::Natural, Hashable<Num::Natural>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Num::Natural& x) noexcept {
    if (x.isNS() && x.word() <= std::uint64_t(INT64_MAX)) [[likely]]
      return hashInt(salt, std::int64_t(x.word()));
    return Num::detail::naturalHashBig(salt, x);
  }
};

}  // namespace Kern

namespace Kern::Num {
// Writes the decimal text form.
inline std::ostream& operator<<(std::ostream& os, const Natural& x) { return Kern::showTo(os, x); }
// Reads a whole-number literal that is not negative (Kern/Num/Natural/Read.hpp);
// failbit and x unchanged when none reads.
std::istream& operator>>(std::istream& is, Natural& x);
}  // namespace Kern::Num

KERN_STD_HASH(Kern::Num::Natural);
KERN_STD_FORMATTER(Kern::Num::Natural);

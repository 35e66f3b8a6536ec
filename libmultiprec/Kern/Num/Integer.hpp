// Signed integers of unbounded size.
//
// An Integer is a 16-byte value with three constructors: IS holds every value
// from -2^63 to 2^63 - 1 in one machine integer and only those, IP holds the
// magnitude of a larger positive value and IN the magnitude of a smaller
// negative one. Every operation returns this normal form, so two integers are
// equal only when they use the same constructor. Magnitudes are immutable
// BigNat arrays shared freely: negation, absolute value and conversion from
// Natural reuse the argument's array.
//
// One-word operands take inline paths that never allocate and never reach
// GMP; an overflowing one-word sum or product is built directly from its
// 128-bit form.
//
// Operators: + - * and unary - are integerAdd, integerSub, integerMul and
// integerNegate; / and % truncate toward zero as C++ does for machine
// integers (integerQuot, integerRem; integerDiv and integerMod floor);
// & | ^ ~ are the two's-complement bit operations; << and >> shift by a
// word count (>> floors); == and <=> compare values.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include <Kern/Exception.hpp>
#include <Kern/Num/BigNat.hpp>
#include <Kern/Num/Natural.hpp>
#include <Kern/Num/Primitives.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Read.hpp>
#include <Kern/Show.hpp>

namespace Kern::Num {

class Integer;
namespace detail {
Integer integerFromWordBig(std::uint64_t w);
}

class Integer {
 public:
  enum class Kind : std::uint8_t { IS = 0, IP = 1, IN = 2 };

  Integer() noexcept : i_(0), kind_(Kind::IS) {}
  // A machine integer of any width; unsigned values above 2^63 - 1 become IP.
  template <class T>
  requires(std::integral<T> && !std::same_as<T, bool>) Integer(T v) : i_(0), kind_(Kind::IS) {
    if constexpr (std::is_signed_v<T>) {
      i_ = std::int64_t(v);
    } else {
      if (std::uint64_t(v) <= std::uint64_t(INT64_MAX))
        i_ = std::int64_t(v);
      else
        *this = detail::integerFromWordBig(std::uint64_t(v));
    }
  }

  // The constructors, unchecked: IP and IN must hold magnitudes outside the
  // IS range for the operations to be right (integerCheck tests it).
  static Integer IS(std::int64_t v) noexcept {
    Integer r;
    r.i_ = v;
    return r;
  }
  static Integer IP(BigNat m) noexcept { return Integer(std::move(m), Kind::IP); }
  static Integer IN(BigNat m) noexcept { return Integer(std::move(m), Kind::IN); }

  Integer(const Integer& o) noexcept : kind_(o.kind_) {
    if (kind_ == Kind::IS)
      i_ = o.i_;
    else
      new (&m_) BigNat(o.m_);
  }
  Integer(Integer&& o) noexcept : kind_(o.kind_) {
    if (kind_ == Kind::IS) {
      i_ = o.i_;
    } else {
      new (&m_) BigNat(std::move(o.m_));
      o.m_.~BigNat();
      o.kind_ = Kind::IS;
      o.i_ = 0;
    }
  }
  Integer& operator=(const Integer& o) noexcept {
    if (this != &o) {
      Integer t(o);
      *this = std::move(t);
    }
    return *this;
  }
  Integer& operator=(Integer&& o) noexcept {
    if (this != &o) {
      this->~Integer();
      new (this) Integer(std::move(o));
    }
    return *this;
  }
  ~Integer() {
    if (kind_ != Kind::IS) m_.~BigNat();
  }

  Kind kind() const noexcept { return kind_; }
  bool isIS() const noexcept { return kind_ == Kind::IS; }
  bool isIP() const noexcept { return kind_ == Kind::IP; }
  bool isIN() const noexcept { return kind_ == Kind::IN; }
  // The field of IS.
  std::int64_t smallValue() const noexcept { return i_; }
  // The field of IP or IN.
  const BigNat& magnitude() const noexcept { return m_; }

  Integer& operator+=(const Integer& o);
  Integer& operator-=(const Integer& o);
  Integer& operator*=(const Integer& o);

 private:
  Integer(BigNat&& m, Kind k) noexcept : kind_(k) { new (&m_) BigNat(std::move(m)); }

  union {
    std::int64_t i_;
    BigNat m_;
  };
  Kind kind_;
};
static_assert(sizeof(Integer) == 16);

namespace detail {
Integer integerAddBig(const Integer& x, const Integer& y);
Integer integerSubBig(const Integer& x, const Integer& y);
Integer integerMulBig(const Integer& x, const Integer& y);
Integer integerNegateBig(const Integer& x);
Kern::Ordering integerCompareBig(const Integer& x, const Integer& y) noexcept;
Integer integerQuotBig(const Integer& n, const Integer& d);
Integer integerRemBig(const Integer& n, const Integer& d);
std::pair<Integer, Integer> integerQuotRemBig(const Integer& n, const Integer& d);
Integer integerDivBig(const Integer& n, const Integer& d);
Integer integerModBig(const Integer& n, const Integer& d);
Integer integerAndBig(const Integer& x, const Integer& y);
Integer integerOrBig(const Integer& x, const Integer& y);
Integer integerXorBig(const Integer& x, const Integer& y);
Integer integerShiftLBig(const Integer& x, std::uint64_t n);
Integer integerShiftRBig(const Integer& x, std::uint64_t n);
bool integerTestBitBig(const Integer& x, std::uint64_t i) noexcept;
Integer integerFromWordNegBig(std::uint64_t w);
// The magnitude |v| of a one-word value as a word (|-2^63| is 2^63).
inline std::uint64_t absWord(std::int64_t v) noexcept { return v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v); }
}  // namespace detail

// ---- constants and construction ----

inline Integer integerZero() noexcept { return Integer(); }
inline Integer integerOne() noexcept { return Integer::IS(1); }

Integer integerFromBigNatRaw(BigNat m);
Integer integerFromBigNatNegRaw(BigNat m);
// Sign 0: the magnitude; any other sign: minus the magnitude.
inline Integer integerFromBigNatSignRaw(std::int64_t sign, BigNat m) {
  return sign == 0 ? integerFromBigNatRaw(std::move(m)) : integerFromBigNatNegRaw(std::move(m));
}
Integer integerFromNatural(const Natural& n);
// Most significant word first; negated when neg is true.
Integer integerFromWordList(bool neg, std::span<const std::uint64_t> ws);

bool integerCheckRaw(const Integer& x) noexcept;
inline bool integerCheck(const Integer& x) noexcept { return integerCheckRaw(x); }

// ---- conversions from and to machine values (the latter wrap modulo 2^64) ----

inline Integer integerFromIntRaw(std::int64_t v) noexcept { return Integer::IS(v); }
inline Integer integerFromInt(std::int64_t v) noexcept { return Integer::IS(v); }
inline Integer integerFromInt64Raw(std::int64_t v) noexcept { return Integer::IS(v); }
inline Integer integerFromWordRaw(std::uint64_t w) {
  if (w <= std::uint64_t(INT64_MAX)) return Integer::IS(std::int64_t(w));
  return detail::integerFromWordBig(w);
}
inline Integer integerFromWord(std::uint64_t w) { return integerFromWordRaw(w); }
inline Integer integerFromWord64Raw(std::uint64_t w) { return integerFromWordRaw(w); }
// -w.
inline Integer integerFromWordNegRaw(std::uint64_t w) {
  if (w <= (std::uint64_t(1) << 63)) return Integer::IS(std::int64_t(0 - w));
  return detail::integerFromWordNegBig(w);
}
inline Integer integerFromWordSignRaw(std::int64_t sign, std::uint64_t w) {
  return sign == 0 ? integerFromWordRaw(w) : integerFromWordNegRaw(w);
}

inline std::uint64_t integerToWordRaw(const Integer& x) noexcept {
  if (x.isIS()) return std::uint64_t(x.smallValue());
  std::uint64_t l = bigNatToWordRaw(x.magnitude());
  return x.isIP() ? l : 0 - l;
}
inline std::uint64_t integerToWord(const Integer& x) noexcept { return integerToWordRaw(x); }
inline std::uint64_t integerToWord64Raw(const Integer& x) noexcept { return integerToWordRaw(x); }
inline std::int64_t integerToIntRaw(const Integer& x) noexcept { return std::int64_t(integerToWordRaw(x)); }
inline std::int64_t integerToInt(const Integer& x) noexcept { return integerToIntRaw(x); }
inline std::int64_t integerToInt64Raw(const Integer& x) noexcept { return integerToIntRaw(x); }

// ---- conversions to Natural and BigNat ----

// The absolute value.
Natural integerToNatural(const Integer& x);
// Negative values give zero.
Natural integerToNaturalClamp(const Integer& x);
// Negative values raise underflow.
Natural integerToNaturalThrow(const Integer& x);
// (1 for a negative value else 0, the magnitude).
std::pair<std::int64_t, BigNat> integerToBigNatSignRaw(const Integer& x);
// Zero for zero and negative values.
BigNat integerToBigNatClampRaw(const Integer& x);

// ---- floating point ----

// m * 2^e.
double integerEncodeDoubleRaw(const Integer& m, std::int64_t e);
inline double integerEncodeDouble(const Integer& m, std::int64_t e) { return integerEncodeDoubleRaw(m, e); }
float integerEncodeFloatRaw(const Integer& m, std::int64_t e);
// (mantissa, exponent) with mantissa * 2^exponent equal to d; for finite
// non-zero d the mantissa has 53 significant bits (fewer for subnormals).
std::pair<Integer, std::int64_t> integerDecodeDoubleRaw(double d);

// ---- base-256 digits of the magnitude in memory (msbf false: least significant first) ----

// The number of bytes written: no leading zero byte, none for zero.
std::uint64_t integerToAddrRaw(const Integer& x, void* addr, bool msbf) noexcept;
inline std::uint64_t integerToAddr(const Integer& x, void* addr, bool msbf) noexcept {
  return integerToAddrRaw(x, addr, msbf);
}
std::uint64_t integerToMutableByteArrayRaw(const Integer& x, void* mba, std::uint64_t off, bool msbf) noexcept;
inline std::uint64_t integerToMutableByteArray(const Integer& x, void* mba, std::uint64_t off, bool msbf) noexcept {
  return integerToMutableByteArrayRaw(x, mba, off, msbf);
}
// The non-negative value of n bytes; leading zero bytes are allowed.
Integer integerFromAddrRaw(std::uint64_t n, const void* addr, bool msbf);
inline Integer integerFromAddr(std::uint64_t n, const void* addr, bool msbf) {
  return integerFromAddrRaw(n, addr, msbf);
}
Integer integerFromByteArrayRaw(std::uint64_t n, const void* ba, std::uint64_t off, bool msbf);
inline Integer integerFromByteArray(std::uint64_t n, const void* ba, std::uint64_t off, bool msbf) {
  return integerFromByteArrayRaw(n, ba, off, msbf);
}

// ---- predicates and comparison ----

inline bool integerIsZero(const Integer& x) noexcept { return x.isIS() && x.smallValue() == 0; }
inline bool integerIsOne(const Integer& x) noexcept { return x.isIS() && x.smallValue() == 1; }
inline bool integerIsNegativeRaw(const Integer& x) noexcept { return x.isIN() || (x.isIS() && x.smallValue() < 0); }
inline bool integerIsNegative(const Integer& x) noexcept { return integerIsNegativeRaw(x); }

inline Kern::Ordering integerCompare(const Integer& x, const Integer& y) noexcept {
  if (x.isIS() && y.isIS()) {
    std::int64_t a = x.smallValue(), b = y.smallValue();
    return a < b ? Kern::Ordering::LT : a > b ? Kern::Ordering::GT : Kern::Ordering::EQ;
  }
  return detail::integerCompareBig(x, y);
}
inline bool integerEqRaw(const Integer& x, const Integer& y) noexcept {
  if (x.kind() != y.kind()) return false;
  return x.isIS() ? x.smallValue() == y.smallValue() : bigNatEqRaw(x.magnitude(), y.magnitude());
}
inline bool integerNeRaw(const Integer& x, const Integer& y) noexcept { return !integerEqRaw(x, y); }
// Two one-word values compare directly, so the result is a flag, not a branch on data.
inline bool integerLtRaw(const Integer& x, const Integer& y) noexcept {
  if (x.isIS() && y.isIS()) return x.smallValue() < y.smallValue();
  return integerCompare(x, y) == Kern::Ordering::LT;
}
inline bool integerLeRaw(const Integer& x, const Integer& y) noexcept {
  if (x.isIS() && y.isIS()) return x.smallValue() <= y.smallValue();
  return integerCompare(x, y) != Kern::Ordering::GT;
}
inline bool integerGtRaw(const Integer& x, const Integer& y) noexcept { return integerLtRaw(y, x); }
inline bool integerGeRaw(const Integer& x, const Integer& y) noexcept { return integerLeRaw(y, x); }
inline bool integerEq(const Integer& x, const Integer& y) noexcept { return integerEqRaw(x, y); }
inline bool integerNe(const Integer& x, const Integer& y) noexcept { return integerNeRaw(x, y); }
inline bool integerLt(const Integer& x, const Integer& y) noexcept { return integerLtRaw(x, y); }
inline bool integerLe(const Integer& x, const Integer& y) noexcept { return integerLeRaw(x, y); }
inline bool integerGt(const Integer& x, const Integer& y) noexcept { return integerGtRaw(x, y); }
inline bool integerGe(const Integer& x, const Integer& y) noexcept { return integerGeRaw(x, y); }

inline bool operator==(const Integer& x, const Integer& y) noexcept { return integerEqRaw(x, y); }
inline std::strong_ordering operator<=>(const Integer& x, const Integer& y) noexcept {
  return Kern::toStd(integerCompare(x, y));
}
inline bool operator<(const Integer& x, const Integer& y) noexcept { return integerLtRaw(x, y); }
inline bool operator<=(const Integer& x, const Integer& y) noexcept { return integerLeRaw(x, y); }
inline bool operator>(const Integer& x, const Integer& y) noexcept { return integerLtRaw(y, x); }
inline bool operator>=(const Integer& x, const Integer& y) noexcept { return integerLeRaw(y, x); }
// max x y is y when x <= y, else x; min x y is x when x <= y, else y.
inline const Integer& max(const Integer& x, const Integer& y) noexcept { return integerLe(x, y) ? y : x; }
inline const Integer& min(const Integer& x, const Integer& y) noexcept { return integerLe(x, y) ? x : y; }

// ---- arithmetic ----

inline Integer integerAdd(const Integer& x, const Integer& y) {
  if (x.isIS() && y.isIS()) {
    std::int64_t r;
    if (!__builtin_add_overflow(x.smallValue(), y.smallValue(), &r)) return Integer::IS(r);
  }
  return detail::integerAddBig(x, y);
}
inline Integer integerSub(const Integer& x, const Integer& y) {
  if (x.isIS() && y.isIS()) {
    std::int64_t r;
    if (!__builtin_sub_overflow(x.smallValue(), y.smallValue(), &r)) return Integer::IS(r);
  }
  return detail::integerSubBig(x, y);
}
inline Integer integerMul(const Integer& x, const Integer& y) {
  if (x.isIS() && y.isIS()) {
    std::int64_t r;
    if (!__builtin_mul_overflow(x.smallValue(), y.smallValue(), &r)) return Integer::IS(r);
  }
  return detail::integerMulBig(x, y);
}
inline Integer integerSqr(const Integer& x) { return integerMul(x, x); }
inline Integer integerNegate(const Integer& x) {
  if (x.isIS() && x.smallValue() != INT64_MIN) return Integer::IS(-x.smallValue());
  return detail::integerNegateBig(x);
}
Integer integerAbs(const Integer& x);
inline std::int64_t integerSignumRaw(const Integer& x) noexcept {
  if (x.isIS()) return (x.smallValue() > 0) - (x.smallValue() < 0);
  return x.isIP() ? 1 : -1;
}
inline Integer integerSignum(const Integer& x) noexcept { return Integer::IS(integerSignumRaw(x)); }

inline Integer operator+(const Integer& x, const Integer& y) { return integerAdd(x, y); }
inline Integer operator-(const Integer& x, const Integer& y) { return integerSub(x, y); }
inline Integer operator*(const Integer& x, const Integer& y) { return integerMul(x, y); }
inline Integer operator-(const Integer& x) { return integerNegate(x); }
inline Integer& Integer::operator+=(const Integer& o) { return *this = integerAdd(*this, o); }
inline Integer& Integer::operator-=(const Integer& o) { return *this = integerSub(*this, o); }
inline Integer& Integer::operator*=(const Integer& o) { return *this = integerMul(*this, o); }

// ---- division (a zero divisor raises divide by zero) ----

// Truncating: the quotient toward zero, the remainder with the dividend's sign.
inline std::pair<Integer, Integer> integerQuotRemRaw(const Integer& n, const Integer& d) {
  if (n.isIS() && d.isIS()) {
    std::int64_t a = n.smallValue(), b = d.smallValue();
    if (b == 0) Kern::raiseDivZero();
    if (b != -1) return {Integer::IS(a / b), Integer::IS(a % b)};
  }
  return detail::integerQuotRemBig(n, d);
}
inline std::pair<Integer, Integer> integerQuotRem(const Integer& n, const Integer& d) {
  return integerQuotRemRaw(n, d);
}
inline Integer integerQuot(const Integer& n, const Integer& d) {
  if (n.isIS() && d.isIS()) {
    std::int64_t b = d.smallValue();
    if (b == 0) Kern::raiseDivZero();
    if (b != -1) return Integer::IS(n.smallValue() / b);
  }
  return detail::integerQuotBig(n, d);
}
inline Integer integerRem(const Integer& n, const Integer& d) {
  if (n.isIS() && d.isIS()) {
    std::int64_t b = d.smallValue();
    if (b == 0) Kern::raiseDivZero();
    if (b == -1) return Integer();
    return Integer::IS(n.smallValue() % b);
  }
  return detail::integerRemBig(n, d);
}
// Floored: the quotient toward minus infinity, the modulus with the divisor's sign.
std::pair<Integer, Integer> integerDivModRaw(const Integer& n, const Integer& d);
inline std::pair<Integer, Integer> integerDivMod(const Integer& n, const Integer& d) { return integerDivModRaw(n, d); }
inline Integer integerDiv(const Integer& n, const Integer& d) {
  if (n.isIS() && d.isIS()) {
    std::int64_t a = n.smallValue(), b = d.smallValue();
    if (b == 0) Kern::raiseDivZero();
    if (b != -1) {
      std::int64_t q = a / b;
      return Integer::IS((a % b != 0 && ((a ^ b) < 0)) ? q - 1 : q);
    }
  }
  return detail::integerDivBig(n, d);
}
inline Integer integerMod(const Integer& n, const Integer& d) {
  if (n.isIS() && d.isIS()) {
    std::int64_t a = n.smallValue(), b = d.smallValue();
    if (b == 0) Kern::raiseDivZero();
    if (b == -1) return Integer();
    std::int64_t r = a % b;
    return Integer::IS((r != 0 && ((r ^ b) < 0)) ? r + b : r);
  }
  return detail::integerModBig(n, d);
}

inline Integer operator/(const Integer& n, const Integer& d) { return integerQuot(n, d); }
inline Integer operator%(const Integer& n, const Integer& d) { return integerRem(n, d); }

// Never negative; gcd 0 0 is 0.
Integer integerGcd(const Integer& x, const Integer& y);
Integer integerLcm(const Integer& x, const Integer& y);
// (g, x, y) with a*x + b*y = g.
std::tuple<Integer, Integer, Integer> integerGcdeRaw(const Integer& a, const Integer& b);
inline std::tuple<Integer, Integer, Integer> integerGcde(const Integer& a, const Integer& b) {
  return integerGcdeRaw(a, b);
}
// b^e mod m, absent for a zero modulus and for a negative exponent when b
// has no inverse modulo m.
std::optional<Natural> integerPowModRaw(const Integer& b, const Integer& e, const Natural& m);
// The inverse of x modulo m in 1 .. m - 1, absent when there is none.
std::optional<Natural> integerRecipModRaw(const Integer& x, const Natural& m);

// ---- bits, as an infinite two's-complement string ----

inline Integer integerAnd(const Integer& x, const Integer& y) {
  if (x.isIS() && y.isIS()) return Integer::IS(x.smallValue() & y.smallValue());
  return detail::integerAndBig(x, y);
}
inline Integer integerOr(const Integer& x, const Integer& y) {
  if (x.isIS() && y.isIS()) return Integer::IS(x.smallValue() | y.smallValue());
  return detail::integerOrBig(x, y);
}
inline Integer integerXor(const Integer& x, const Integer& y) {
  if (x.isIS() && y.isIS()) return Integer::IS(x.smallValue() ^ y.smallValue());
  return detail::integerXorBig(x, y);
}
Integer integerComplement(const Integer& x);
inline Integer integerShiftLRaw(const Integer& x, std::uint64_t n) {
  if (x.isIS() && n < 63) {
    std::int64_t v = x.smallValue();
    if (v >= (INT64_MIN >> n) && v <= (INT64_MAX >> n)) return Integer::IS(std::int64_t(std::uint64_t(v) << n));
  }
  return detail::integerShiftLBig(x, n);
}
inline Integer integerShiftL(const Integer& x, std::uint64_t n) { return integerShiftLRaw(x, n); }
// Floored.
inline Integer integerShiftRRaw(const Integer& x, std::uint64_t n) {
  if (x.isIS()) {
    std::int64_t v = x.smallValue();
    return Integer::IS(n < 64 ? v >> n : v < 0 ? -1 : 0);
  }
  return detail::integerShiftRBig(x, n);
}
inline Integer integerShiftR(const Integer& x, std::uint64_t n) { return integerShiftRRaw(x, n); }
inline bool integerTestBitRaw(const Integer& x, std::uint64_t i) noexcept {
  if (x.isIS()) return i >= 64 ? x.smallValue() < 0 : (std::uint64_t(x.smallValue()) >> i) & 1;
  return detail::integerTestBitBig(x, i);
}
inline bool integerTestBit(const Integer& x, std::uint64_t i) noexcept { return integerTestBitRaw(x, i); }
Integer integerBitRaw(std::uint64_t i);
inline Integer integerBit(std::uint64_t i) { return integerBitRaw(i); }
// The bit count of the magnitude, negated for negative values.
std::int64_t integerPopCountRaw(const Integer& x) noexcept;

inline Integer operator&(const Integer& x, const Integer& y) { return integerAnd(x, y); }
inline Integer operator|(const Integer& x, const Integer& y) { return integerOr(x, y); }
inline Integer operator^(const Integer& x, const Integer& y) { return integerXor(x, y); }
inline Integer operator~(const Integer& x) { return integerComplement(x); }
inline Integer operator<<(const Integer& x, std::uint64_t n) { return integerShiftLRaw(x, n); }
inline Integer operator>>(const Integer& x, std::uint64_t n) { return integerShiftRRaw(x, n); }

// ---- logarithms and digit counts (bases below 2 raise overflow) ----

// 0 for values of at most 0.
std::uint64_t integerLog2Raw(const Integer& x) noexcept;
inline std::uint64_t integerLog2(const Integer& x) noexcept { return integerLog2Raw(x); }
// Negative values give 0; the base's sign is dropped.
std::uint64_t integerLogBaseRaw(const Integer& base, const Integer& x);
inline std::uint64_t integerLogBase(const Integer& base, const Integer& x) { return integerLogBaseRaw(base, x); }
std::uint64_t integerLogBaseWordRaw(std::uint64_t base, const Integer& x);
inline std::uint64_t integerLogBaseWord(std::uint64_t base, const Integer& x) { return integerLogBaseWordRaw(base, x); }
// The exponent when x is a power of two.
std::optional<std::uint64_t> integerIsPowerOf2Raw(const Integer& x) noexcept;
// Digits of |x|; 0 for zero.
std::uint64_t integerSizeInBaseRaw(std::uint64_t base, const Integer& x);

// ---- decimal text ----

// "-" before the digits of negative values.
std::string integerToString(const Integer& x);
// An optional "-" then one or more decimal digits, nothing else.
std::optional<Integer> integerFromString(std::string_view s);

}  // namespace Kern::Num

namespace Kern {

// Decimal; a negative value is parenthesised above precedence 6.
template <>
struct Show<Num::Integer> : ShowDefaults<Num::Integer> {
  static void showsPrec(int d, const Num::Integer& x, String& out);
};

// A whole-number literal (decimal, 0x or 0o), "-" before it allowed at
// precedence 6 and below, in any number of parentheses.
template <>
struct Read<Num::Integer> : ReadDefaults<Num::Integer> {
  static ReadPrec<Num::Integer> readPrec();
};

}  // namespace Kern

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
#include <cstddef>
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
#include <Kern/Face.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Num/BigNat.hpp>
#include <Kern/Num/Natural.hpp>
#include <Kern/Num/Primitives.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Show.hpp>

namespace Kern::Num {

class Integer;
namespace detail {
[[nodiscard]] Integer integerFromWordBig(std::uint64_t w);
[[nodiscard]] Integer integerFromDecimal(std::string_view s);
[[nodiscard]] inline std::uint64_t integerToWordOf(const Integer& x) noexcept;
[[nodiscard]] double integerToDoubleBig(const Integer& x) noexcept;
[[nodiscard]] float integerToFloatBig(const Integer& x) noexcept;
}  // namespace detail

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

  // An optional "-" then decimal digits, nothing else (integerFromString);
  // other text raises ErrorCall.
  explicit Integer(std::string_view decimal) : Integer(detail::integerFromDecimal(decimal)) {}
  // Modulo 2^width, as static_cast between machine integers.
  template <class T>
  requires(std::integral<T> && !std::same_as<T, bool> && sizeof(T) <= 8) explicit operator T() const noexcept {
    return static_cast<T>(detail::integerToWordOf(*this));
  }
  // The nearest double, ties to even; beyond the largest, infinity.
  explicit operator double() const noexcept {
    return kind_ == Kind::IS ? static_cast<double>(i_) : detail::integerToDoubleBig(*this);
  }
  // The nearest float, ties to even (not through double, which could round twice).
  explicit operator float() const noexcept {
    return kind_ == Kind::IS ? static_cast<float>(i_) : detail::integerToFloatBig(*this);
  }

  // The constructors, unchecked: IP and IN must hold magnitudes outside the
  // IS range for the operations to be right (integerCheck tests it).
  [[nodiscard]] static Integer IS(std::int64_t v) noexcept {
    Integer r;
    r.i_ = v;
    return r;
  }
  [[nodiscard]] static Integer IP(BigNat m) noexcept { return Integer(std::move(m), Kind::IP); }
  [[nodiscard]] static Integer IN(BigNat m) noexcept { return Integer(std::move(m), Kind::IN); }

  // Copies and moves go through the word that holds either the one-word
  // value or the limb buffer's address (a BigNat is that one pointer), with
  // no placement construction, so that an Integer variable can live in two
  // registers; only a copy of a limb form touches the reference count.
  Integer(const Integer& o) noexcept : i_(o.i_), kind_(o.kind_) {
    if (kind_ != Kind::IS) [[unlikely]]
      m_.buffer()->retain();
  }
  Integer(Integer&& o) noexcept : i_(o.i_), kind_(o.kind_) {
    o.i_ = 0;
    o.kind_ = Kind::IS;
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
      if (kind_ != Kind::IS) [[unlikely]]
        releaseLimbs(m_.buffer());
      i_ = o.i_;
      kind_ = o.kind_;
      o.i_ = 0;
      o.kind_ = Kind::IS;
    }
    return *this;
  }
  // A limb array held alone goes back to the thread's buffer lists inline
  // (WordArrayBuffer::release): no call into the library when a value is
  // replaced or dropped; a shared one is let go out of line. Inlined even
  // into the cleanups that run when an operation throws: a destructor called
  // there takes the variable's address, which keeps the variable in memory
  // on every path, the one-word loops' included.
  // g++ then also follows it into containers' cleanups of storage it cannot
  // prove was filled (an empty std::optional) and warns of a tag it thinks
  // may be unset; such a destructor never runs.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
  [[gnu::always_inline]] ~Integer() {
    if (kind_ != Kind::IS) [[unlikely]]
      releaseLimbs(m_.buffer());
  }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

  // Both words of the value as a plain pair, for out-of-line code: passed
  // and returned in registers, so that a caller's Integer variables never
  // have their address taken on the one-word path. A Rep of IP or IN holds
  // the limb buffer's address; who owns that reference is said by the
  // function that makes or takes it.
  struct Rep {
    std::uint64_t bits;
    Kind kind;
  };
  // The value's words, the reference staying with this value.
  [[nodiscard]] Rep rep() const noexcept { return {std::uint64_t(i_), kind_}; }
  // Takes over the reference a Rep holds.
  [[nodiscard]] static Integer fromRep(Rep r) noexcept {
    Integer x;
    x.i_ = std::int64_t(r.bits);
    x.kind_ = r.kind;
    return x;
  }
  // Gives the value's reference away; the value is left zero.
  [[nodiscard]] Rep releaseRep() && noexcept {
    Rep r{std::uint64_t(i_), kind_};
    i_ = 0;
    kind_ = Kind::IS;
    return r;
  }

  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  [[nodiscard]] bool isIS() const noexcept { return kind_ == Kind::IS; }
  [[nodiscard]] bool isIP() const noexcept { return kind_ == Kind::IP; }
  [[nodiscard]] bool isIN() const noexcept { return kind_ == Kind::IN; }
  // The field of IS.
  [[nodiscard]] std::int64_t smallValue() const noexcept { return i_; }
  // The field of IP or IN.
  [[nodiscard]] const BigNat& magnitude() const noexcept { return m_; }

  Integer& operator+=(const Integer& o);
  Integer& operator-=(const Integer& o);
  Integer& operator*=(const Integer& o);

 private:
  Integer(BigNat&& m, Kind k) noexcept : kind_(k) { new (&m_) BigNat(std::move(m)); }
  [[gnu::always_inline]] static void releaseLimbs(WordArrayBuffer* p) noexcept { WordArrayBuffer::release(p); }

  union {
    std::int64_t i_;
    BigNat m_;
  };
  Kind kind_;
};
static_assert(sizeof(Integer) == 16);
// The word of a limb form is the BigNat itself: one pointer.
static_assert(sizeof(BigNat) == sizeof(std::int64_t));

namespace detail {
[[nodiscard]] Integer integerAddBig(const Integer& x, const Integer& y);
[[nodiscard]] Integer integerSubBig(const Integer& x, const Integer& y);
[[nodiscard]] Integer integerMulBig(const Integer& x, const Integer& y);
[[nodiscard]] Integer integerNegateBig(const Integer& x);
[[nodiscard]] Integer integerQuotBig(const Integer& n, const Integer& d);
[[nodiscard]] Integer integerRemBig(const Integer& n, const Integer& d);
[[nodiscard]] std::pair<Integer, Integer> integerQuotRemBig(const Integer& n, const Integer& d);
[[nodiscard]] Integer integerDivBig(const Integer& n, const Integer& d);
[[nodiscard]] Integer integerModBig(const Integer& n, const Integer& d);
[[nodiscard]] Integer integerAndBig(const Integer& x, const Integer& y);
[[nodiscard]] Integer integerOrBig(const Integer& x, const Integer& y);
[[nodiscard]] Integer integerXorBig(const Integer& x, const Integer& y);
[[nodiscard]] Integer integerShiftLBig(const Integer& x, std::uint64_t n);
[[nodiscard]] Integer integerShiftRBig(const Integer& x, std::uint64_t n);
[[nodiscard]] bool integerTestBitBig(const Integer& x, std::uint64_t i) noexcept;
[[nodiscard]] Integer integerFromWordNegBig(std::uint64_t w);
// Both operands one word. Two tests of the tags, each against memory where
// the operands are: fewer instructions than combining the tags first.
[[nodiscard]] inline bool bothIS(const Integer& x, const Integer& y) noexcept { return x.isIS() && y.isIS(); }
// The out-of-line paths the inline operations leave by: operands are
// borrowed, the result's reference goes to the caller.
using Rep = Integer::Rep;
[[nodiscard]] Rep integerAddRep(Rep x, Rep y);
[[nodiscard]] Rep integerSubRep(Rep x, Rep y);
[[nodiscard]] Rep integerMulRep(Rep x, Rep y);
[[nodiscard]] Rep integerNegateRep(Rep x);
// x += y and x -= y: x's reference is handed in and the result's handed back.
[[nodiscard]] Rep integerAddAssignRep(Rep x, Rep y);
[[nodiscard]] Rep integerSubAssignRep(Rep x, Rep y);
[[nodiscard]] Rep integerMulAssignRep(Rep x, Rep y);
void assignSumBig(Integer& s, const Integer& x, const Integer& y);
void assignProductBig(Integer& s, const Integer& x, const Integer& y);
[[nodiscard]] Rep integerQuotRep(Rep n, Rep d);
[[nodiscard]] Rep integerRemRep(Rep n, Rep d);
[[nodiscard]] std::pair<Integer, Integer> integerQuotRemRep(Rep n, Rep d);
[[nodiscard]] Rep integerDivRep(Rep n, Rep d);
[[nodiscard]] Rep integerModRep(Rep n, Rep d);
[[nodiscard]] Rep integerAndRep(Rep x, Rep y);
[[nodiscard]] Rep integerOrRep(Rep x, Rep y);
[[nodiscard]] Rep integerXorRep(Rep x, Rep y);
[[nodiscard]] Rep integerShiftLRep(Rep x, std::uint64_t n);
[[nodiscard]] Rep integerShiftRRep(Rep x, std::uint64_t n);
[[nodiscard]] bool integerTestBitRep(Rep x, std::uint64_t i) noexcept;
// The magnitude |v| of a one-word value as a word (|-2^63| is 2^63).
[[nodiscard]] inline std::uint64_t absWord(std::int64_t v) noexcept {
  return v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v);
}
}  // namespace detail

// ---- constants and construction ----

[[nodiscard]] inline Integer integerZero() noexcept { return Integer(); }
[[nodiscard]] inline Integer integerOne() noexcept { return Integer::IS(1); }

[[nodiscard]] Integer integerFromBigNatRaw(BigNat m);
[[nodiscard]] Integer integerFromBigNatNegRaw(BigNat m);
// Sign 0: the magnitude; any other sign: minus the magnitude.
[[nodiscard]] inline Integer integerFromBigNatSignRaw(std::int64_t sign, BigNat m) {
  return sign == 0 ? integerFromBigNatRaw(std::move(m)) : integerFromBigNatNegRaw(std::move(m));
}
[[nodiscard]] Integer integerFromNatural(const Natural& n);
// Most significant word first; negated when neg is true.
[[nodiscard]] Integer integerFromWordList(bool neg, std::span<const std::uint64_t> ws);

[[nodiscard]] bool integerCheckRaw(const Integer& x) noexcept;
[[nodiscard]] inline bool integerCheck(const Integer& x) noexcept { return integerCheckRaw(x); }

// ---- conversions from and to machine values (the latter wrap modulo 2^64) ----

[[nodiscard]] inline Integer integerFromIntRaw(std::int64_t v) noexcept { return Integer::IS(v); }
[[nodiscard]] inline Integer integerFromInt(std::int64_t v) noexcept { return Integer::IS(v); }
[[nodiscard]] inline Integer integerFromInt64Raw(std::int64_t v) noexcept { return Integer::IS(v); }
[[nodiscard]] inline Integer integerFromWordRaw(std::uint64_t w) {
  if (w <= std::uint64_t(INT64_MAX)) return Integer::IS(std::int64_t(w));
  return detail::integerFromWordBig(w);
}
[[nodiscard]] inline Integer integerFromWord(std::uint64_t w) { return integerFromWordRaw(w); }
[[nodiscard]] inline Integer integerFromWord64Raw(std::uint64_t w) { return integerFromWordRaw(w); }
// -w.
[[nodiscard]] inline Integer integerFromWordNegRaw(std::uint64_t w) {
  if (w <= (std::uint64_t(1) << 63)) return Integer::IS(std::int64_t(0 - w));
  return detail::integerFromWordNegBig(w);
}
[[nodiscard]] inline Integer integerFromWordSignRaw(std::int64_t sign, std::uint64_t w) {
  return sign == 0 ? integerFromWordRaw(w) : integerFromWordNegRaw(w);
}

[[nodiscard]] inline std::uint64_t integerToWordRaw(const Integer& x) noexcept {
  if (x.isIS()) return std::uint64_t(x.smallValue());
  std::uint64_t l = bigNatToWordRaw(x.magnitude());
  return x.isIP() ? l : 0 - l;
}
[[nodiscard]] inline std::uint64_t integerToWord(const Integer& x) noexcept { return integerToWordRaw(x); }
[[nodiscard]] inline std::uint64_t integerToWord64Raw(const Integer& x) noexcept { return integerToWordRaw(x); }
[[nodiscard]] inline std::int64_t integerToIntRaw(const Integer& x) noexcept {
  return std::int64_t(integerToWordRaw(x));
}
[[nodiscard]] inline std::int64_t integerToInt(const Integer& x) noexcept { return integerToIntRaw(x); }
[[nodiscard]] inline std::int64_t integerToInt64Raw(const Integer& x) noexcept { return integerToIntRaw(x); }
[[nodiscard]] inline std::uint64_t detail::integerToWordOf(const Integer& x) noexcept { return integerToWordRaw(x); }

// ---- conversions to Natural and BigNat ----

// The absolute value.
[[nodiscard]] Natural integerToNatural(const Integer& x);
// Negative values give zero.
[[nodiscard]] Natural integerToNaturalClamp(const Integer& x);
// Negative values raise underflow.
[[nodiscard]] Natural integerToNaturalThrow(const Integer& x);
// (1 for a negative value else 0, the magnitude).
[[nodiscard]] std::pair<std::int64_t, BigNat> integerToBigNatSignRaw(const Integer& x);
// Zero for zero and negative values.
[[nodiscard]] BigNat integerToBigNatClampRaw(const Integer& x);

// ---- floating point ----

// m * 2^e.
[[nodiscard]] double integerEncodeDoubleRaw(const Integer& m, std::int64_t e);
[[nodiscard]] inline double integerEncodeDouble(const Integer& m, std::int64_t e) {
  return integerEncodeDoubleRaw(m, e);
}
[[nodiscard]] float integerEncodeFloatRaw(const Integer& m, std::int64_t e);
// (mantissa, exponent) with mantissa * 2^exponent equal to d; for finite
// non-zero d the mantissa has 53 significant bits (fewer for subnormals).
[[nodiscard]] std::pair<Integer, std::int64_t> integerDecodeDoubleRaw(double d);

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
[[nodiscard]] Integer integerFromAddrRaw(std::uint64_t n, const void* addr, bool msbf);
[[nodiscard]] inline Integer integerFromAddr(std::uint64_t n, const void* addr, bool msbf) {
  return integerFromAddrRaw(n, addr, msbf);
}
[[nodiscard]] Integer integerFromByteArrayRaw(std::uint64_t n, const void* ba, std::uint64_t off, bool msbf);
[[nodiscard]] inline Integer integerFromByteArray(std::uint64_t n, const void* ba, std::uint64_t off, bool msbf) {
  return integerFromByteArrayRaw(n, ba, off, msbf);
}

// ---- predicates and comparison ----

[[nodiscard]] inline bool integerIsZero(const Integer& x) noexcept { return x.isIS() && x.smallValue() == 0; }
[[nodiscard]] inline bool integerIsOne(const Integer& x) noexcept { return x.isIS() && x.smallValue() == 1; }
[[nodiscard]] inline bool integerIsNegativeRaw(const Integer& x) noexcept {
  return x.isIN() || (x.isIS() && x.smallValue() < 0);
}
[[nodiscard]] inline bool integerIsNegative(const Integer& x) noexcept { return integerIsNegativeRaw(x); }

namespace detail {
// -1, 0 or 1 as the magnitude a is below, equal to or above b: the longer is
// the larger (no zero top limbs), else the first limb from the top that
// differs decides.
// Inlined where a value is known to be one word, g++ follows the limb path
// its tag rules out and warns of a buffer read at the value's address.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
[[nodiscard]] inline int compareMagnitudes(const WordArrayBuffer* a, const WordArrayBuffer* b) noexcept {
  if (a->count != b->count) return a->count > b->count ? 1 : -1;
  const std::uint64_t *p = a->limbs(), *q = b->limbs();
  for (std::size_t i = a->count; i-- > 0;)
    if (p[i] != q[i]) return p[i] > q[i] ? 1 : -1;
  return 0;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
// The order of the constructors, IN < IS < IP, from their tags (IS 0, IP 1, IN 2).
[[nodiscard]] inline int kindRank(Integer::Kind k) noexcept { return (int(k) + 1) % 3; }
}  // namespace detail

// Wholly inline: values of different constructors are ordered by the
// constructor alone (the normal form), and limb forms of one sign by their
// magnitudes, which at a few limbs costs less than a call.
[[nodiscard]] inline Kern::Ordering integerCompare(const Integer& x, const Integer& y) noexcept {
  int c;
  if (detail::bothIS(x, y)) [[likely]] {
    const std::int64_t a = x.smallValue(), b = y.smallValue();
    c = (a > b) - (a < b);
  } else if (x.kind() != y.kind()) {
    c = detail::kindRank(x.kind()) - detail::kindRank(y.kind());
  } else {
    c = detail::compareMagnitudes(x.magnitude().buffer(), y.magnitude().buffer());
    if (x.isIN()) c = -c;
  }
  return c < 0 ? Kern::Ordering::LT : c > 0 ? Kern::Ordering::GT : Kern::Ordering::EQ;
}
[[nodiscard]] inline bool integerEqRaw(const Integer& x, const Integer& y) noexcept {
  if (x.kind() != y.kind()) return false;
  return x.isIS() ? x.smallValue() == y.smallValue() : bigNatEqRaw(x.magnitude(), y.magnitude());
}
[[nodiscard]] inline bool integerNeRaw(const Integer& x, const Integer& y) noexcept { return !integerEqRaw(x, y); }
// Two one-word values compare directly, so the result is a flag, not a branch on data.
[[nodiscard]] inline bool integerLtRaw(const Integer& x, const Integer& y) noexcept {
  if (detail::bothIS(x, y)) [[likely]]
    return x.smallValue() < y.smallValue();
  return integerCompare(x, y) == Kern::Ordering::LT;
}
[[nodiscard]] inline bool integerLeRaw(const Integer& x, const Integer& y) noexcept {
  if (detail::bothIS(x, y)) [[likely]]
    return x.smallValue() <= y.smallValue();
  return integerCompare(x, y) != Kern::Ordering::GT;
}
[[nodiscard]] inline bool integerGtRaw(const Integer& x, const Integer& y) noexcept { return integerLtRaw(y, x); }
[[nodiscard]] inline bool integerGeRaw(const Integer& x, const Integer& y) noexcept { return integerLeRaw(y, x); }
[[nodiscard]] inline bool integerEq(const Integer& x, const Integer& y) noexcept { return integerEqRaw(x, y); }
[[nodiscard]] inline bool integerNe(const Integer& x, const Integer& y) noexcept { return integerNeRaw(x, y); }
[[nodiscard]] inline bool integerLt(const Integer& x, const Integer& y) noexcept { return integerLtRaw(x, y); }
[[nodiscard]] inline bool integerLe(const Integer& x, const Integer& y) noexcept { return integerLeRaw(x, y); }
[[nodiscard]] inline bool integerGt(const Integer& x, const Integer& y) noexcept { return integerGtRaw(x, y); }
[[nodiscard]] inline bool integerGe(const Integer& x, const Integer& y) noexcept { return integerGeRaw(x, y); }

[[nodiscard]] inline bool operator==(const Integer& x, const Integer& y) noexcept { return integerEqRaw(x, y); }
[[nodiscard]] inline std::strong_ordering operator<=>(const Integer& x, const Integer& y) noexcept {
  return Kern::toStd(integerCompare(x, y));
}
[[nodiscard]] inline bool operator<(const Integer& x, const Integer& y) noexcept { return integerLtRaw(x, y); }
[[nodiscard]] inline bool operator<=(const Integer& x, const Integer& y) noexcept { return integerLeRaw(x, y); }
[[nodiscard]] inline bool operator>(const Integer& x, const Integer& y) noexcept { return integerLtRaw(y, x); }
[[nodiscard]] inline bool operator>=(const Integer& x, const Integer& y) noexcept { return integerLeRaw(y, x); }
// max x y is y when x <= y, else x; min x y is x when x <= y, else y.
[[nodiscard]] inline const Integer& max(const Integer& x, const Integer& y) noexcept { return integerLe(x, y) ? y : x; }
[[nodiscard]] inline const Integer& min(const Integer& x, const Integer& y) noexcept { return integerLe(x, y) ? x : y; }

// ---- arithmetic ----

namespace detail {
// Up to this many limbs sums and products run the carry loops below, inline
// in the caller: a call into GMP, or into the library at all, costs about as
// much as the whole work at these sizes.
inline constexpr std::size_t kShortLimbs = 4;

// One limb of a sum with carry in and out: adc on x86-64. The builtin's
// word is unsigned long long; locals of that type stay in registers.
using CarryWord = unsigned long long;
[[nodiscard, gnu::always_inline]] inline unsigned char addCarryTo(unsigned char c, CarryWord x, CarryWord y,
                                                                  CarryWord& out) noexcept {
#if defined(__x86_64__)
  return __builtin_ia32_addcarryx_u64(c, x, y, &out);
#else
  const bool o1 = __builtin_add_overflow(x, y, &out);
  const bool o2 = __builtin_add_overflow(out, CarryWord(c), &out);
  return o1 | o2;
#endif
}
// The same into a limb, written straight there (a word of another name for
// the same type): through a local the cold paths would store it twice.
[[nodiscard, gnu::always_inline]] inline unsigned char addCarry(unsigned char c, std::uint64_t x, std::uint64_t y,
                                                                std::uint64_t* out) noexcept {
  using Word [[gnu::may_alias]] = CarryWord;
  return addCarryTo(c, x, y, *reinterpret_cast<Word*>(out));
}
// One limb of a difference with borrow in and out: sbb on x86-64, written
// straight into the limb as addCarry does.
[[nodiscard, gnu::always_inline]] inline unsigned char subBorrow(unsigned char c, std::uint64_t x, std::uint64_t y,
                                                                 std::uint64_t* out) noexcept {
  using Word [[gnu::may_alias]] = CarryWord;
  Word& o = *reinterpret_cast<Word*>(out);
#if defined(__x86_64__) && defined(__clang__)
  return __builtin_ia32_subborrow_u64(c, x, y, &o);
#elif defined(__x86_64__)
  return __builtin_ia32_sbb_u64(c, x, y, &o);  // g++'s name for the same
#else
  CarryWord t;
  const bool o1 = __builtin_sub_overflow(CarryWord(x), CarryWord(y), &t);
  const bool o2 = __builtin_sub_overflow(t, CarryWord(c), &t);
  o = t;
  return o1 | o2;
#endif
}
// The first NB limbs as one chain of carries (Step is addCarry, or
// subBorrow for a difference), then the carry through the rest of a: with
// the length fixed the compiler emits add, adc, adc, ... (sub, sbb, ...)
// where a loop of variable length rebuilds the carry from the flags at
// every limb.
template <std::size_t NB, auto Step>
[[gnu::always_inline]] inline std::uint64_t carryChainFrom(std::uint64_t* r, const std::uint64_t* a, std::size_t na,
                                                           const std::uint64_t* b) noexcept {
  unsigned char c = 0;
#pragma GCC unroll 4
  for (std::size_t i = 0; i < NB; ++i) c = Step(c, a[i], b[i], &r[i]);
  for (std::size_t i = NB; i < na; ++i) c = Step(c, a[i], 0, &r[i]);
  return c;
}
// Calls f with a count n of 1 to kShortLimbs as a compile-time constant
// (std::integral_constant), so that the fixed-length loops below serve a
// count known only at run time.
template <class F>
[[gnu::always_inline]] inline std::uint64_t withShortCount(std::size_t n, F&& f) {
  static_assert(kShortLimbs == 4);
  switch (n) {
    case 1:
      return f(std::integral_constant<std::size_t, 1>{});
    case 2:
      return f(std::integral_constant<std::size_t, 2>{});
    case 3:
      return f(std::integral_constant<std::size_t, 3>{});
    default:
      return f(std::integral_constant<std::size_t, 4>{});
  }
}

// {r, na} = {a, na} + {b, nb} with kShortLimbs >= na >= nb >= 1, giving the
// carry out; r may be a or b (each limb is read before its place is written).
[[gnu::always_inline]] inline std::uint64_t addShort(std::uint64_t* r, const std::uint64_t* a, std::size_t na,
                                                     const std::uint64_t* b, std::size_t nb) noexcept {
  return withShortCount(
      nb, [&](auto n) __attribute__((always_inline)) { return carryChainFrom<n, addCarry>(r, a, na, b); });
}

// The difference of two magnitudes, for a sum of opposite signs: its limb
// count with no zero top limbs (0 when they are equal) and whether the
// second was the larger (the result then takes the second's sign).
struct ShortDiff {
  std::size_t count;
  bool secondLarger;
};
// {r, na} = {a, na} - {b, nb} with kShortLimbs >= na >= nb >= 1 and a >= b.
[[gnu::always_inline]] inline void subShort(std::uint64_t* r, const std::uint64_t* a, std::size_t na,
                                            const std::uint64_t* b, std::size_t nb) noexcept {
  (void)withShortCount(
      nb, [&](auto n) __attribute__((always_inline)) { return carryChainFrom<n, subBorrow>(r, a, na, b); });
}
// ||a| - |b|| into r, which has room for the longer and is neither;
// Sub(r, p, np, q, nq) writes {p, np} - {q, nq} (np >= nq >= 1, p >= q).
// The equal top limbs of arrays of one length cancel, so both the
// comparison and the borrow chain stop at the first limb from the top that
// differs.
template <auto Sub>
[[nodiscard, gnu::always_inline]] inline ShortDiff diffMagnitudesWith(std::uint64_t* r, const WordArrayBuffer* a,
                                                                      const WordArrayBuffer* b) noexcept {
  std::size_t na = a->count, nb = b->count;
  bool swapped;
  if (na == nb) {
    const std::uint64_t *p = a->limbs(), *q = b->limbs();
    while (na > 0 && p[na - 1] == q[na - 1]) --na;
    if (na == 0) return {0, false};
    nb = na;
    swapped = p[na - 1] < q[na - 1];
  } else {
    swapped = na < nb;
  }
  if (swapped) {
    std::swap(a, b);
    std::swap(na, nb);
  }
  Sub(r, a->limbs(), na, b->limbs(), nb);
  while (r[na - 1] == 0) --na;  // the larger leaves at least one limb
  return {na, swapped};
}
// The same for limb arrays of up to kShortLimbs limbs each, through the
// fixed-length borrow chains.
[[nodiscard, gnu::always_inline]] inline ShortDiff diffShort(std::uint64_t* r, const WordArrayBuffer* a,
                                                             const WordArrayBuffer* b) noexcept {
  return diffMagnitudesWith<subShort>(r, a, b);
}
// Whether the magnitude of `count` limbs at r with sign k (IP or IN) is a
// one-word value, which is then put in v.
[[nodiscard, gnu::always_inline]] inline bool oneWordOf(const std::uint64_t* r, std::size_t count, Integer::Kind k,
                                                        std::int64_t& v) noexcept {
  if (count == 0) {
    v = 0;
    return true;
  }
  if (count > 1) return false;
  const std::uint64_t w = r[0];
  if (k == Integer::Kind::IP ? w > std::uint64_t(INT64_MAX) : w > (std::uint64_t(1) << 63)) return false;
  v = k == Integer::Kind::IP ? std::int64_t(w) : std::int64_t(0 - w);
  return true;
}

// {r, NA + NB} = {a, NA} * {b, NB} column by column: each limb of r is the
// sum of its products in three words (add, adc, adc) and is stored once.
// With the sizes fixed this runs in about half the time of GMP's basecase
// at two to four limbs; r is neither operand.
template <std::size_t NA, std::size_t NB>
[[gnu::always_inline]] inline std::uint64_t mulFixed(std::uint64_t* __restrict r, const std::uint64_t* __restrict a,
                                                     const std::uint64_t* __restrict b) noexcept {
  __extension__ using U128 = unsigned __int128;
  CarryWord c0 = 0, c1 = 0, c2 = 0;
#pragma GCC unroll 8
  for (std::size_t k = 0; k + 1 < NA + NB; ++k) {
#pragma GCC unroll 4
    for (std::size_t i = 0; i < NA; ++i) {
      if (k < i || k - i >= NB) continue;
      const U128 p = U128(a[i]) * b[k - i];
      unsigned char cf = addCarryTo(0, c0, CarryWord(p), c0);
      cf = addCarryTo(cf, c1, CarryWord(p >> 64), c1);
      c2 += cf;
    }
    r[k] = c0;
    c0 = c1;
    c1 = c2;
    c2 = 0;
  }
  r[NA + NB - 1] = c0;
  return c0;
}
// {r, na + nb} = {a, na} * {b, nb} with kShortLimbs >= na >= nb >= 1, giving
// the top limb; r is neither operand. Its callers are the out-of-line
// paths (the cold exits below, assignProduct, the library), each emitted
// once per program: a call here would cost as much as the smallest shapes.
[[gnu::always_inline]] inline std::uint64_t mulShort(std::uint64_t* __restrict r, const std::uint64_t* __restrict a,
                                                     std::size_t na, const std::uint64_t* __restrict b,
                                                     std::size_t nb) noexcept {
  return withShortCount(
      na, [&](auto m) __attribute__((always_inline)) {
        return withShortCount(
            nb, [&](auto n) __attribute__((always_inline)) {
              if constexpr (n <= m)
                return mulFixed<m, n>(r, a, b);
              else
                return std::uint64_t(0);  // never: nb <= na
            });
      });
}

// A fresh array holding |a| + |b| for limb arrays of up to kShortLimbs
// limbs (null when longer): the sum needs no trim since both tops are
// non-zero, and it stays outside the one-word range. Inlined even into the
// cold paths below, which would otherwise call it.
[[nodiscard, gnu::always_inline]] inline WordArrayBuffer* freshShortSum(const WordArrayBuffer* a,
                                                                        const WordArrayBuffer* b) {
  if (a->count < b->count) std::swap(a, b);
  const std::size_t n = a->count;
  if (n > kShortLimbs) return nullptr;
  WordArrayBuffer* r = WordArrayBuffer::allocate(n + 1);
  const std::uint64_t c = addShort(r->limbs(), a->limbs(), n, b->limbs(), b->count);
  r->limbs()[n] = c;
  r->count = n + c;
  return r;
}
// The same for the product |a| * |b|: at least two limbs, since both
// magnitudes are at least 2^63; one fewer than the operands' together at
// most.
[[nodiscard, gnu::always_inline]] inline WordArrayBuffer* freshShortProduct(const WordArrayBuffer* a,
                                                                            const WordArrayBuffer* b) {
  if (a->count < b->count) std::swap(a, b);
  const std::size_t na = a->count, nb = b->count;
  if (na > kShortLimbs) return nullptr;
  WordArrayBuffer* r = WordArrayBuffer::allocate(na + nb);
  const std::uint64_t top = mulShort(r->limbs(), a->limbs(), na, b->limbs(), nb);
  r->count = na + nb - (top == 0);
  return r;
}
[[nodiscard]] inline const WordArrayBuffer* bufferOfBits(std::uint64_t bits) noexcept {
  return reinterpret_cast<const WordArrayBuffer*>(std::uintptr_t(bits));
}
[[nodiscard]] inline std::uint64_t bitsOfBuffer(const WordArrayBuffer* p) noexcept {
  return std::uint64_t(reinterpret_cast<std::uintptr_t>(p));
}

// |a| - |b| with sign ka (b's sign the other) for arrays of one limb each:
// both magnitudes are at least 2^63, so the difference is a one-word value,
// taken without a branch on which is the larger.
[[nodiscard, gnu::always_inline]] inline std::int64_t oneLimbDiff(const WordArrayBuffer* a, const WordArrayBuffer* b,
                                                                  Integer::Kind ka) noexcept {
  const std::uint64_t d = a->limbs()[0] - b->limbs()[0];
  return std::int64_t(ka == Integer::Kind::IP ? d : 0 - d);
}
// |a| - |b| for limb arrays of up to kShortLimbs limbs each (the caller
// checks), with sign ka, or kb when |b| is the larger: worked out on the
// stack, so that a result that fits one word (every one of one-limb
// operands) takes no array; a longer one gets an array of its own length.
[[nodiscard, gnu::always_inline]] inline Rep freshShortDiff(const WordArrayBuffer* a, const WordArrayBuffer* b,
                                                            Integer::Kind ka, Integer::Kind kb) {
  if (a->count == 1 && b->count == 1) return {std::uint64_t(oneLimbDiff(a, b, ka)), Integer::Kind::IS};
  std::uint64_t t[kShortLimbs];
  const ShortDiff d = diffShort(t, a, b);
  const Integer::Kind k = d.secondLarger ? kb : ka;
  std::int64_t v;
  if (oneWordOf(t, d.count, k, v)) return {std::uint64_t(v), Integer::Kind::IS};
  WordArrayBuffer* r = WordArrayBuffer::allocate(d.count);
#pragma GCC unroll 4
  for (std::size_t i = 0; i < kShortLimbs; ++i)
    if (i < d.count) r->limbs()[i] = t[i];
  r->count = d.count;
  return {bitsOfBuffer(r), k};
}
[[nodiscard]] inline bool bothShort(const WordArrayBuffer* a, const WordArrayBuffer* b) noexcept {
  return a->count <= kShortLimbs && b->count <= kShortLimbs;
}
[[nodiscard]] inline Integer::Kind negatedKind(Integer::Kind k) noexcept {
  return k == Integer::Kind::IP ? Integer::Kind::IN : Integer::Kind::IP;
}

// The inline operations' way out of the one-word path: cold, out of line,
// and taking each tag as a whole word, so that the caller builds no Rep in
// a register it must keep across the call and its loop's values (the
// accumulator, the operands' addresses) stay in the registers left. A sum,
// difference or product of short limb forms is built here, its array taken
// from the thread's lists (none for a one-word result): no call into the
// library.
[[gnu::cold, gnu::noinline]] inline Rep leaveAdd(std::uint64_t x, unsigned xk, std::uint64_t y, unsigned yk) {
  if (xk != unsigned(Integer::Kind::IS) && yk != unsigned(Integer::Kind::IS)) {
    const WordArrayBuffer *a = bufferOfBits(x), *b = bufferOfBits(y);
    if (xk == yk) {
      if (const WordArrayBuffer* r = freshShortSum(a, b)) return {bitsOfBuffer(r), Integer::Kind(xk)};
    } else if (bothShort(a, b)) {
      return freshShortDiff(a, b, Integer::Kind(xk), Integer::Kind(yk));
    }
  }
  return integerAddRep({x, Integer::Kind(xk)}, {y, Integer::Kind(yk)});
}
[[gnu::cold, gnu::noinline]] inline Rep leaveSub(std::uint64_t x, unsigned xk, std::uint64_t y, unsigned yk) {
  if (xk != unsigned(Integer::Kind::IS) && yk != unsigned(Integer::Kind::IS)) {
    const WordArrayBuffer *a = bufferOfBits(x), *b = bufferOfBits(y);
    if (xk != yk) {
      if (const WordArrayBuffer* r = freshShortSum(a, b)) return {bitsOfBuffer(r), Integer::Kind(xk)};
    } else if (bothShort(a, b)) {
      return freshShortDiff(a, b, Integer::Kind(xk), negatedKind(Integer::Kind(xk)));
    }
  }
  return integerSubRep({x, Integer::Kind(xk)}, {y, Integer::Kind(yk)});
}
[[gnu::cold, gnu::noinline]] inline Rep leaveMul(std::uint64_t x, unsigned xk, std::uint64_t y, unsigned yk) {
  if (xk != unsigned(Integer::Kind::IS) && yk != unsigned(Integer::Kind::IS))
    if (const WordArrayBuffer* r = freshShortProduct(bufferOfBits(x), bufferOfBits(y)))
      return {bitsOfBuffer(r), xk == yk ? Integer::Kind::IP : Integer::Kind::IN};
  return integerMulRep({x, Integer::Kind(xk)}, {y, Integer::Kind(yk)});
}
}  // namespace detail

[[nodiscard]] inline Integer integerAdd(const Integer& x, const Integer& y) {
  if (detail::bothIS(x, y)) [[likely]] {
    std::int64_t r;
    if (!__builtin_add_overflow(x.smallValue(), y.smallValue(), &r)) return Integer::IS(r);
  }
  return Integer::fromRep(detail::leaveAdd(x.rep().bits, unsigned(x.kind()), y.rep().bits, unsigned(y.kind())));
}
[[nodiscard]] inline Integer integerSub(const Integer& x, const Integer& y) {
  if (detail::bothIS(x, y)) [[likely]] {
    std::int64_t r;
    if (!__builtin_sub_overflow(x.smallValue(), y.smallValue(), &r)) return Integer::IS(r);
  }
  return Integer::fromRep(detail::leaveSub(x.rep().bits, unsigned(x.kind()), y.rep().bits, unsigned(y.kind())));
}
[[nodiscard]] inline Integer integerMul(const Integer& x, const Integer& y) {
  if (detail::bothIS(x, y)) [[likely]] {
    std::int64_t r;
    if (!__builtin_mul_overflow(x.smallValue(), y.smallValue(), &r)) return Integer::IS(r);
  }
  return Integer::fromRep(detail::leaveMul(x.rep().bits, unsigned(x.kind()), y.rep().bits, unsigned(y.kind())));
}
[[nodiscard]] inline Integer integerSqr(const Integer& x) { return integerMul(x, x); }
[[nodiscard]] inline Integer integerNegate(const Integer& x) {
  if (x.isIS() && x.smallValue() != INT64_MIN) return Integer::IS(-x.smallValue());
  return Integer::fromRep(detail::integerNegateRep(x.rep()));
}
[[nodiscard]] Integer integerAbs(const Integer& x);
[[nodiscard]] inline std::int64_t integerSignumRaw(const Integer& x) noexcept {
  if (x.isIS()) return (x.smallValue() > 0) - (x.smallValue() < 0);
  return x.isIP() ? 1 : -1;
}
[[nodiscard]] inline Integer integerSignum(const Integer& x) noexcept { return Integer::IS(integerSignumRaw(x)); }

[[nodiscard]] inline Integer operator+(const Integer& x, const Integer& y) { return integerAdd(x, y); }
[[nodiscard]] inline Integer operator-(const Integer& x, const Integer& y) { return integerSub(x, y); }
[[nodiscard]] inline Integer operator*(const Integer& x, const Integer& y) { return integerMul(x, y); }
[[nodiscard]] inline Integer operator-(const Integer& x) { return integerNegate(x); }
// A limb form held by this variable alone is updated in place at every size
// when the magnitudes add (+=, -=) or the other operand is one word (*=),
// its array grown geometrically when the result outgrows it; a shared one
// is never written.
inline Integer& Integer::operator+=(const Integer& o) {
  if (detail::bothIS(*this, o)) [[likely]] {
    std::int64_t r;
    if (!__builtin_add_overflow(i_, o.i_, &r)) {
      i_ = r;
      return *this;
    }
  }
  const Rep y = o.rep();  // before this value lets go: o may be this very value
  return *this = fromRep(detail::integerAddAssignRep(std::move(*this).releaseRep(), y));
}
inline Integer& Integer::operator-=(const Integer& o) {
  if (detail::bothIS(*this, o)) [[likely]] {
    std::int64_t r;
    if (!__builtin_sub_overflow(i_, o.i_, &r)) {
      i_ = r;
      return *this;
    }
  }
  const Rep y = o.rep();  // before this value lets go: o may be this very value
  return *this = fromRep(detail::integerSubAssignRep(std::move(*this).releaseRep(), y));
}
inline Integer& Integer::operator*=(const Integer& o) {
  if (detail::bothIS(*this, o)) [[likely]] {
    std::int64_t r;
    if (!__builtin_mul_overflow(i_, o.i_, &r)) {
      i_ = r;
      return *this;
    }
  }
  const Rep y = o.rep();  // before this value lets go: o may be this very value
  return *this = fromRep(detail::integerMulAssignRep(std::move(*this).releaseRep(), y));
}

namespace detail {
// The limb array s holds alone, when it has room for `need` limbs and is
// neither operand's; s is a limb form.
[[nodiscard, gnu::always_inline]] inline WordArrayBuffer* ownRoom(const Integer& s, const WordArrayBuffer* a,
                                                                  const WordArrayBuffer* b, std::size_t need) noexcept {
  WordArrayBuffer* p = s.magnitude().buffer();
  if (p->capacity < need || p == a || p == b || p->refCount() != 1) return nullptr;
  return p;
}
// s takes the result written into its own array, with sign k.
[[gnu::always_inline]] inline void settleInto(Integer& s, Integer::Kind k) noexcept {
  const Integer::Rep r = std::move(s).releaseRep();
  s = Integer::fromRep({r.bits, k});
}
// assignSum of limb forms of opposite signs, of up to kShortLimbs limbs
// each: the difference written into the array s holds alone when that has
// room for the longer (the array let go when the result is one word), else
// the operator's fresh result; no call into the library either way. Out of
// line, so that assignSum stays small enough to be inlined.
[[gnu::noinline]] inline void assignShortDifference(Integer& s, const Integer& x, const Integer& y) {
  const WordArrayBuffer *a = x.magnitude().buffer(), *b = y.magnitude().buffer();
  const std::size_t n = a->count > b->count ? a->count : b->count;
  if (n == 1) {
    s = Integer::IS(oneLimbDiff(a, b, x.kind()));
    return;
  }
  if (!s.isIS())
    if (WordArrayBuffer* p = ownRoom(s, a, b, n)) {
      const ShortDiff d = diffShort(p->limbs(), a, b);
      const Integer::Kind k = d.secondLarger ? y.kind() : x.kind();
      std::int64_t v;
      if (oneWordOf(p->limbs(), d.count, k, v)) {
        s = Integer::IS(v);  // lets the array go
      } else {
        p->count = d.count;
        settleInto(s, k);
      }
      return;
    }
  s = Integer::fromRep(freshShortDiff(a, b, x.kind(), y.kind()));
}
}  // namespace detail

// s = x + y and s = x * y, the result written into the limb array that s
// holds alone when it has room and is neither operand's (a sum of two limb
// forms, of one sign or of opposite signs; a product of two limb forms, or
// of a limb form and a non-zero word), where the operator would allocate a
// fresh one. Otherwise exactly the operator's assignment; the value is the
// operator's always. Operands of up to four limbs are summed and multiplied
// here, inline, and their differences in assignShortDifference.
inline void assignSum(Integer& s, const Integer& x, const Integer& y) {
  if (detail::bothIS(x, y)) [[likely]] {
    std::int64_t r;
    if (!__builtin_add_overflow(x.smallValue(), y.smallValue(), &r)) {
      s = Integer::IS(r);
      return;
    }
  } else if (!x.isIS() && !y.isIS()) {
    const WordArrayBuffer *a = x.magnitude().buffer(), *b = y.magnitude().buffer();
    if (detail::bothShort(a, b)) {
      if (x.kind() != y.kind()) {
        detail::assignShortDifference(s, x, y);
        return;
      }
      if (a->count < b->count) std::swap(a, b);
      const std::size_t n = a->count;
      if (!s.isIS())
        if (WordArrayBuffer* p = detail::ownRoom(s, a, b, n + 1)) {
          const std::uint64_t c = detail::addShort(p->limbs(), a->limbs(), n, b->limbs(), b->count);
          p->limbs()[n] = c;
          p->count = n + c;
          detail::settleInto(s, x.kind());
          return;
        }
    }
  }
  detail::assignSumBig(s, x, y);
}
inline void assignProduct(Integer& s, const Integer& x, const Integer& y) {
  if (detail::bothIS(x, y)) [[likely]] {
    std::int64_t r;
    if (!__builtin_mul_overflow(x.smallValue(), y.smallValue(), &r)) {
      s = Integer::IS(r);
      return;
    }
  } else if (!x.isIS() && !y.isIS() && !s.isIS()) {
    const WordArrayBuffer *a = x.magnitude().buffer(), *b = y.magnitude().buffer();
    if (a->count < b->count) std::swap(a, b);
    const std::size_t na = a->count, nb = b->count;
    if (na <= detail::kShortLimbs)
      if (WordArrayBuffer* p = detail::ownRoom(s, a, b, na + nb)) {
        const std::uint64_t top = detail::mulShort(p->limbs(), a->limbs(), na, b->limbs(), nb);
        p->count = na + nb - (top == 0);
        detail::settleInto(s, x.kind() == y.kind() ? Integer::Kind::IP : Integer::Kind::IN);
        return;
      }
  }
  detail::assignProductBig(s, x, y);
}

// ---- division (a zero divisor raises divide by zero) ----

// Truncating: the quotient toward zero, the remainder with the dividend's sign.
[[nodiscard]] inline std::pair<Integer, Integer> integerQuotRemRaw(const Integer& n, const Integer& d) {
  if (detail::bothIS(n, d)) [[likely]] {
    std::int64_t a = n.smallValue(), b = d.smallValue();
    if (b == 0) Kern::raiseDivZero();
    if (b != -1) return {Integer::IS(a / b), Integer::IS(a % b)};
  }
  return detail::integerQuotRemRep(n.rep(), d.rep());
}
[[nodiscard]] inline std::pair<Integer, Integer> integerQuotRem(const Integer& n, const Integer& d) {
  return integerQuotRemRaw(n, d);
}
[[nodiscard]] inline Integer integerQuot(const Integer& n, const Integer& d) {
  if (detail::bothIS(n, d)) [[likely]] {
    std::int64_t b = d.smallValue();
    if (b == 0) Kern::raiseDivZero();
    if (b != -1) return Integer::IS(n.smallValue() / b);
  }
  return Integer::fromRep(detail::integerQuotRep(n.rep(), d.rep()));
}
[[nodiscard]] inline Integer integerRem(const Integer& n, const Integer& d) {
  if (detail::bothIS(n, d)) [[likely]] {
    std::int64_t b = d.smallValue();
    if (b == 0) Kern::raiseDivZero();
    if (b == -1) return Integer();
    return Integer::IS(n.smallValue() % b);
  }
  return Integer::fromRep(detail::integerRemRep(n.rep(), d.rep()));
}
// Floored: the quotient toward minus infinity, the modulus with the divisor's sign.
[[nodiscard]] std::pair<Integer, Integer> integerDivModRaw(const Integer& n, const Integer& d);
[[nodiscard]] inline std::pair<Integer, Integer> integerDivMod(const Integer& n, const Integer& d) {
  return integerDivModRaw(n, d);
}
[[nodiscard]] inline Integer integerDiv(const Integer& n, const Integer& d) {
  if (detail::bothIS(n, d)) [[likely]] {
    std::int64_t a = n.smallValue(), b = d.smallValue();
    if (b == 0) Kern::raiseDivZero();
    if (b != -1) {
      std::int64_t q = a / b;
      return Integer::IS((a % b != 0 && ((a ^ b) < 0)) ? q - 1 : q);
    }
  }
  return Integer::fromRep(detail::integerDivRep(n.rep(), d.rep()));
}
[[nodiscard]] inline Integer integerMod(const Integer& n, const Integer& d) {
  if (detail::bothIS(n, d)) [[likely]] {
    std::int64_t a = n.smallValue(), b = d.smallValue();
    if (b == 0) Kern::raiseDivZero();
    if (b == -1) return Integer();
    std::int64_t r = a % b;
    return Integer::IS((r != 0 && ((r ^ b) < 0)) ? r + b : r);
  }
  return Integer::fromRep(detail::integerModRep(n.rep(), d.rep()));
}

[[nodiscard]] inline Integer operator/(const Integer& n, const Integer& d) { return integerQuot(n, d); }
[[nodiscard]] inline Integer operator%(const Integer& n, const Integer& d) { return integerRem(n, d); }

// Never negative; gcd 0 0 is 0.
[[nodiscard]] Integer integerGcd(const Integer& x, const Integer& y);
[[nodiscard]] Integer integerLcm(const Integer& x, const Integer& y);
// (g, x, y) with a*x + b*y = g.
[[nodiscard]] std::tuple<Integer, Integer, Integer> integerGcdeRaw(const Integer& a, const Integer& b);
[[nodiscard]] inline std::tuple<Integer, Integer, Integer> integerGcde(const Integer& a, const Integer& b) {
  return integerGcdeRaw(a, b);
}
// b^e mod m, absent for a zero modulus and for a negative exponent when b
// has no inverse modulo m.
[[nodiscard]] std::optional<Natural> integerPowModRaw(const Integer& b, const Integer& e, const Natural& m);
// The inverse of x modulo m in 1 .. m - 1, absent when there is none.
[[nodiscard]] std::optional<Natural> integerRecipModRaw(const Integer& x, const Natural& m);

// ---- bits, as an infinite two's-complement string ----

[[nodiscard]] inline Integer integerAnd(const Integer& x, const Integer& y) {
  if (detail::bothIS(x, y)) [[likely]]
    return Integer::IS(x.smallValue() & y.smallValue());
  return Integer::fromRep(detail::integerAndRep(x.rep(), y.rep()));
}
[[nodiscard]] inline Integer integerOr(const Integer& x, const Integer& y) {
  if (detail::bothIS(x, y)) [[likely]]
    return Integer::IS(x.smallValue() | y.smallValue());
  return Integer::fromRep(detail::integerOrRep(x.rep(), y.rep()));
}
[[nodiscard]] inline Integer integerXor(const Integer& x, const Integer& y) {
  if (detail::bothIS(x, y)) [[likely]]
    return Integer::IS(x.smallValue() ^ y.smallValue());
  return Integer::fromRep(detail::integerXorRep(x.rep(), y.rep()));
}
[[nodiscard]] Integer integerComplement(const Integer& x);
[[nodiscard]] inline Integer integerShiftLRaw(const Integer& x, std::uint64_t n) {
  if (x.isIS() && n < 63) {
    std::int64_t v = x.smallValue();
    if (v >= (INT64_MIN >> n) && v <= (INT64_MAX >> n)) return Integer::IS(std::int64_t(std::uint64_t(v) << n));
  }
  return Integer::fromRep(detail::integerShiftLRep(x.rep(), n));
}
[[nodiscard]] inline Integer integerShiftL(const Integer& x, std::uint64_t n) { return integerShiftLRaw(x, n); }
// Floored.
[[nodiscard]] inline Integer integerShiftRRaw(const Integer& x, std::uint64_t n) {
  if (x.isIS()) {
    std::int64_t v = x.smallValue();
    return Integer::IS(n < 64 ? v >> n : v < 0 ? -1 : 0);
  }
  return Integer::fromRep(detail::integerShiftRRep(x.rep(), n));
}
[[nodiscard]] inline Integer integerShiftR(const Integer& x, std::uint64_t n) { return integerShiftRRaw(x, n); }
[[nodiscard]] inline bool integerTestBitRaw(const Integer& x, std::uint64_t i) noexcept {
  if (x.isIS()) return i >= 64 ? x.smallValue() < 0 : (std::uint64_t(x.smallValue()) >> i) & 1;
  return detail::integerTestBitRep(x.rep(), i);
}
[[nodiscard]] inline bool integerTestBit(const Integer& x, std::uint64_t i) noexcept { return integerTestBitRaw(x, i); }
[[nodiscard]] Integer integerBitRaw(std::uint64_t i);
[[nodiscard]] inline Integer integerBit(std::uint64_t i) { return integerBitRaw(i); }
// The bit count of the magnitude, negated for negative values.
[[nodiscard]] std::int64_t integerPopCountRaw(const Integer& x) noexcept;

[[nodiscard]] inline Integer operator&(const Integer& x, const Integer& y) { return integerAnd(x, y); }
[[nodiscard]] inline Integer operator|(const Integer& x, const Integer& y) { return integerOr(x, y); }
[[nodiscard]] inline Integer operator^(const Integer& x, const Integer& y) { return integerXor(x, y); }
[[nodiscard]] inline Integer operator~(const Integer& x) { return integerComplement(x); }
[[nodiscard]] inline Integer operator<<(const Integer& x, std::uint64_t n) { return integerShiftLRaw(x, n); }
[[nodiscard]] inline Integer operator>>(const Integer& x, std::uint64_t n) { return integerShiftRRaw(x, n); }

// ---- logarithms and digit counts (bases below 2 raise overflow) ----

// 0 for values of at most 0.
[[nodiscard]] std::uint64_t integerLog2Raw(const Integer& x) noexcept;
[[nodiscard]] inline std::uint64_t integerLog2(const Integer& x) noexcept { return integerLog2Raw(x); }
// Negative values give 0; the base's sign is dropped.
[[nodiscard]] std::uint64_t integerLogBaseRaw(const Integer& base, const Integer& x);
[[nodiscard]] inline std::uint64_t integerLogBase(const Integer& base, const Integer& x) {
  return integerLogBaseRaw(base, x);
}
[[nodiscard]] std::uint64_t integerLogBaseWordRaw(std::uint64_t base, const Integer& x);
[[nodiscard]] inline std::uint64_t integerLogBaseWord(std::uint64_t base, const Integer& x) {
  return integerLogBaseWordRaw(base, x);
}
// The exponent when x is a power of two.
[[nodiscard]] std::optional<std::uint64_t> integerIsPowerOf2Raw(const Integer& x) noexcept;
// Digits of |x|; 0 for zero.
[[nodiscard]] std::uint64_t integerSizeInBaseRaw(std::uint64_t base, const Integer& x);

// ---- decimal text ----

// "-" before the digits of negative values.
[[nodiscard]] std::string integerToString(const Integer& x);
// An optional "-" then one or more decimal digits, nothing else.
[[nodiscard]] std::optional<Integer> integerFromString(std::string_view s);

}  // namespace Kern::Num

namespace Kern {

// Decimal; a negative value is parenthesised above precedence 6.
template <>
struct Show<Num::Integer> : ShowDefaults<Num::Integer> {
  static void showsPrec(int d, const Num::Integer& x, String& out);
};

// A one-word value hashes as that std::int64_t does (hash(Integer(5)) is
// hash(5L)); a larger one mixes its sign, its limbs least significant first
// and their count.
template <>
struct Hashable<Num::Integer> : HashableBase<Num::Integer, Hashable<Num::Integer>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Num::Integer& x) noexcept {
    if (x.isIS()) [[likely]]
      return hashInt(salt, x.smallValue());
    return Num::detail::hashLimbsWithSalt(salt, x.isIN(), x.magnitude());
  }
};

}  // namespace Kern

namespace Kern::Num {
// Writes the decimal text form.
inline std::ostream& operator<<(std::ostream& os, const Integer& x) { return Kern::showTo(os, x); }
// Reads a whole-number literal through its reader (Kern/Num/Integer/Read.hpp);
// failbit and x unchanged when none reads.
std::istream& operator>>(std::istream& is, Integer& x);
}  // namespace Kern::Num

KERN_STD_HASH(Kern::Num::Integer);
KERN_STD_FORMATTER(Kern::Num::Integer);

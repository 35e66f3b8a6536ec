/*
 * Does arithmetic, division, enumeration and printing for counts held either as a power of two or
 * as a plain integer. Sums, differences and unit steps go through Integer and are rebuilt with
 * fromInteger, while a product or a division with a Shift works on its exponent. Equality looks at
 * the form as well as the number, so it matters which results are normalised and which are built
 * with Card. The header's numbering templates size types with + and * and split indexes with
 * quotRem.
 */
#include <System/Random/GFinite.hpp>

#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>

#include <ostream>
#include <string>

namespace System::Random {

using Kern::Num::Integer;

namespace {
[[noreturn, gnu::cold]] void negativeExponent() { Kern::raiseOverflow(); }
// The n low bits set: n = 3 gives 8 - 1 = 7.
Integer lowMask(std::int64_t n) { return (Integer(1) << std::uint64_t(n)) - Integer(1); }
}  // namespace

void detail::noInhabitants() { Kern::error("GFinite: V1 has no inhabitants"); }

void detail::charIndexOutOfRange(const Integer& i) {
  Kern::String text;
  Kern::showsPrec(0, i, text);
  Kern::errorWithoutStackTrace("Prelude.chr: bad argument: " + Kern::toUtf8(text));
}

// Larger powers of two stay Cards: Shift 1 + Shift 1 gives Card 4, which does not equal Shift 2.
Cardinality Cardinality::fromInteger(const Integer& c) {
  if (c == Integer(1)) return Shift(0);
  if (c == Integer(2)) return Shift(1);
  return Card(c);
}

Integer Cardinality::toInteger() const {
  if (!shift_) return c_;
  // Tested before the cast, which would turn -1 into a shift by 2^64 - 1.
  if (n_ < 0) negativeExponent();
  return Integer(1) << std::uint64_t(n_);
}

Cardinality operator+(const Cardinality& x, const Cardinality& y) {
  return Cardinality::fromInteger(x.toInteger() + y.toInteger());
}
Cardinality operator-(const Cardinality& x, const Cardinality& y) {
  return Cardinality::fromInteger(x.toInteger() - y.toInteger());
}
Cardinality operator*(const Cardinality& x, const Cardinality& y) {
  // The exponents are added as unsigned words, so an overflow wraps instead of being undefined.
  // Signs are not checked here; a negative sum raises once toInteger is called on the result.
  if (x.isShift() && y.isShift())
    return Cardinality::Shift(std::int64_t(std::uint64_t(x.exponent()) + std::uint64_t(y.exponent())));
  if (x.isShift() || y.isShift()) {
    const Cardinality& s = x.isShift() ? x : y;
    const Cardinality& c = x.isShift() ? y : x;
    if (s.exponent() < 0) negativeExponent();
    return Cardinality::Card(c.card() << std::uint64_t(s.exponent()));
  }
  return Cardinality::Card(x.card() * y.card());
}
// This and the next two always give a Card, even for 1 and 2: abs(Shift 1) is Card 2. divMod
// relies on it when it compares signs with ==.
Cardinality negate(const Cardinality& x) { return Cardinality::Card(-x.toInteger()); }
Cardinality abs(const Cardinality& x) { return Cardinality::Card(Kern::Num::integerAbs(x.toInteger())); }
Cardinality signum(const Cardinality& x) { return Cardinality::Card(Kern::Num::integerSignum(x.toInteger())); }
Cardinality succ(const Cardinality& x) { return Cardinality::fromInteger(x.toInteger() + Integer(1)); }
Cardinality pred(const Cardinality& x) { return Cardinality::fromInteger(x.toInteger() - Integer(1)); }
Cardinality toEnum(std::int64_t i) { return Cardinality::fromInteger(Integer(i)); }
std::int64_t fromEnum(const Cardinality& x) { return std::int64_t(Kern::Num::integerToWord64Raw(x.toInteger())); }

std::pair<Cardinality, Cardinality> quotRem(const Cardinality& x, const Cardinality& y) {
  const Integer a = x.toInteger();
  if (y.isShift()) {
    if (y.exponent() < 0) negativeExponent();
    // Dividing 13 by Shift 2 gives 13 >> 2 = 3 and 13 & 3 = 1.
    return {Cardinality::Card(a >> std::uint64_t(y.exponent())), Cardinality::Card(a & lowMask(y.exponent()))};
  }
  if (y.card() == Integer(0)) Kern::raiseDivZero();
  return {Cardinality::Card(Kern::Num::integerQuot(a, y.card())),
          Cardinality::Card(Kern::Num::integerRem(a, y.card()))};
}
std::pair<Cardinality, Cardinality> divMod(const Cardinality& x, const Cardinality& y) {
  auto qr = quotRem(x, y);
  if (y.isShift()) return qr;
  // Moves a truncated quotient down by one when remainder and divisor have opposite signs. For -7
  // by Card 3, quotRem gives -2 and -1, corrected to -3 and 2. The corrected parts are normalised,
  // so that 2 comes back as Shift 1.
  if (signum(qr.second) == negate(signum(y))) return {pred(qr.first), qr.second + y};
  return qr;
}
Cardinality quot(const Cardinality& x, const Cardinality& y) { return quotRem(x, y).first; }
Cardinality rem(const Cardinality& x, const Cardinality& y) {
  if (y.isShift()) return Cardinality::Card(x.toInteger() & lowMask(y.exponent()));
  return quotRem(x, y).second;
}
Cardinality div(const Cardinality& x, const Cardinality& y) { return divMod(x, y).first; }
Cardinality mod(const Cardinality& x, const Cardinality& y) { return divMod(x, y).second; }

std::pair<Integer, Integer> toRational(const Cardinality& x) { return {x.toInteger(), Integer(1)}; }

std::pair<Cardinality, Integer> detail::CountStep::operator()(const Integer& a) const {
  return {Cardinality::fromInteger(a), a + d};
}
CountFrom enumFrom(const Cardinality& x) { return {x.toInteger(), detail::CountStep{Integer(1)}}; }
CountFrom enumFromThen(const Cardinality& x, const Cardinality& y) {
  Integer a = x.toInteger();
  // Must be computed before a is moved into the result.
  Integer d = y.toInteger() - a;
  return {std::move(a), detail::CountStep{std::move(d)}};
}

std::vector<Cardinality> enumFromTo(const Cardinality& x, const Cardinality& z) {
  std::vector<Cardinality> out;
  const Integer end = z.toInteger();
  // Empty when x is above z.
  for (Integer a = x.toInteger(); a <= end; a += Integer(1)) out.push_back(Cardinality::fromInteger(a));
  return out;
}
std::vector<Cardinality> enumFromThenTo(const Cardinality& x, const Cardinality& y, const Cardinality& z) {
  std::vector<Cardinality> out;
  const Integer a0 = x.toInteger(), d = y.toInteger() - a0, end = z.toInteger();
  const bool up = d >= Integer(0);
  // With a step of 0 and a start already above the end, the loop below runs no times and the
  // result is empty, so only a start at or below the end raises.
  if (d == Integer(0) && a0 <= end) Kern::error("enumFromThenTo: a step of 0 never reaches the end");
  // The sign of the step picks the test: 5, 3 down to 0 gives 5, 3, 1.
  for (Integer a = a0; up ? a <= end : a >= end; a += d) out.push_back(Cardinality::fromInteger(a));
  return out;
}

std::ostream& operator<<(std::ostream& os, const Cardinality& c) { return Kern::showTo(os, c); }

}  // namespace System::Random

namespace Kern {
void Show<System::Random::Cardinality>::showsPrec(int d, const System::Random::Cardinality& c, String& out) {
  showParen(d >= 11, out, [&] {
    if (c.isShift()) {
      showString("Shift ", out);
      Kern::showsPrec(11, c.exponent(), out);
    } else {
      showString("Card ", out);
      Kern::showsPrec(11, c.card(), out);
    }
  });
}
}  // namespace Kern

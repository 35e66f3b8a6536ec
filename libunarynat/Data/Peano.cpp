/*
 * Implements order, arithmetic, enumeration, division and indexing for unary numbers that may be
 * endless. A number is a shared handle to a lazy cell: isSucc evaluates the outermost layer,
 * predecessor steps to the next, and the operations are built on these two. Sums, products and
 * quotients produce their outer layer and defer the rest, while comparison, subtraction and
 * counting walk the layers in loops. Enumerations count their arguments into 64-bit integers and
 * turn each element back into a number on demand.
 */
#include <Data/Peano.hpp>

#include <limits>
#include <ostream>

#include <Kern/Exception.hpp>
#include <Kern/Once.hpp>

namespace Data::Peano {

using Kern::Num::Integer;

namespace {

using Cell = detail::Cell;

// Each message is one shared value; the failure is raised where a failing
// number is evaluated.
[[noreturn]] void underflow() { Kern::errorWithoutStackTrace("Data.Peano.(-): underflow (negative)"); }
[[noreturn]] void predZero() { Kern::errorWithoutStackTrace("Data.Peano.pred Zero"); }
[[noreturn]] void negativeInteger() { Kern::errorWithoutStackTrace("fromInteger n | n < 0"); }
[[noreturn]] void zeroByZero() { Kern::errorWithoutStackTrace("Data.Peano.quotRem: zero divided by zero"); }

const Cell& cellOf(const Peano& p) { return p.cell().value(); }

}  // namespace

Peano::Peano() : Peano(zero()) {}
Peano::Peano(std::int64_t n) : Peano(fromInteger(Integer(n))) {}

Peano Peano::zero() {
  // constinit rules out dynamic initialization of the holder, so zero() can be called from static
  // initializers elsewhere. Every caller shares the one Zero cell.
  static constinit Kern::Once<const Peano> z;
  return z.get([] { return Peano(Kern::Lazy<Cell>::pure(Cell{})); });
}
Peano Peano::succ(Peano p) { return Peano(Kern::Lazy<Cell>::pure(Cell{true, std::move(p)})); }
Peano Peano::failing(std::exception_ptr e) { return Peano(Kern::Lazy<Cell>::failing(std::move(e))); }

bool Peano::isSucc() const { return cellOf(*this).succ; }
Peano Peano::predecessor() const {
  const Cell& c = cellOf(*this);
  if (!c.succ) predZero();
  // Returns a copy of the handle, not a reference into the cell, because the loops below write x =
  // x.predecessor(), which may release the cell that x held.
  return *c.field;
}

Peano infinity() {
  // One cell that is its own field: a cycle kept for the life of the process,
  // through a handle that is never destroyed (so it stays reachable at exit).
  static constinit Kern::Once<const Peano* const> infOnce;
  const Peano* const& inf = infOnce.get([] {
    // self is the handle of the cell being built. It is stored unevaluated as the field, which
    // closes the cycle: each step down from infinity arrives at the same cell.
    auto* p = new Peano(Kern::Lazy<Cell>::fix([](const Kern::Lazy<Cell>& self) { return Cell{true, Peano(self)}; }));
    (void)p->isSucc();
    return p;
  });
  return *inf;
}

// ---- order ----

bool operator==(const Peano& a, const Peano& b) {
  Peano x = a, y = b;
  for (;;) {
    // Both numbers lose one layer per round, so the shorter one decides the cost: 3 == 5 ends in
    // the fourth round, and a finite number against infinity ends too.
    const bool xs = x.isSucc(), ys = y.isSucc();
    if (xs != ys) return false;
    if (!xs) return true;
    x = x.predecessor();
    y = y.predecessor();
  }
}

Kern::Ordering compare(const Peano& a, const Peano& b) {
  Peano x = a, y = b;
  for (;;) {
    // Both sides are evaluated before either is tested, so a failing b raises even when a is Zero
    // and the answer is already settled.
    const bool xs = x.isSucc(), ys = y.isSucc();
    if (!xs) return ys ? Kern::Ordering::LT : Kern::Ordering::EQ;
    if (!ys) return Kern::Ordering::GT;
    x = x.predecessor();
    y = y.predecessor();
  }
}

std::strong_ordering operator<=>(const Peano& a, const Peano& b) { return Kern::toStd(compare(a, b)); }

bool operator<(const Peano& a, const Peano& b) {
  Peano x = a, y = b;
  for (;;) {
    const bool xs = x.isSucc(), ys = y.isSucc();
    if (!xs) return ys;
    if (!ys) return false;
    x = x.predecessor();
    y = y.predecessor();
  }
}

Peano max(const Peano& x, const Peano& y) { return y < x ? x : y; }
Peano min(const Peano& x, const Peano& y) { return y < x ? y : x; }

// ---- arithmetic ----

Peano operator+(const Peano& a, const Peano& b) {
  if (!a.isSucc()) {
    (void)b.isSucc();  // the result is b, evaluated
    return b;
  }
  // Takes one layer off a and defers the rest, capturing handles by value because the sum may be
  // evaluated long after this call. 2 + b becomes Succ of 1 + b, then Succ of 0 + b, which is b
  // itself.
  Peano a1 = a.predecessor();
  return Peano::succ(Peano::defer([a1, b] { return a1 + b; }));
}

Peano operator-(const Peano& a, const Peano& b) {
  Peano x = a, y = b;
  // Unlike the sum, this runs to the end of b at the call. 5 - 3 returns the handle to the inner 2
  // of a and builds no cells; 2 - 3 raises in the third round, when x is Zero and y is not.
  for (;;) {
    if (!y.isSucc()) {
      (void)x.isSucc();
      return x;
    }
    if (!x.isSucc()) underflow();
    x = x.predecessor();
    y = y.predecessor();
  }
}

Peano operator*(const Peano& a, const Peano& b) {
  if (!a.isSucc()) return Peano::zero();
  Peano a1 = a.predecessor();
  // a * b is b + (a - 1) * b with the product deferred, so a further layer of a is used up when
  // the layers of b run out: 2 * 3 is 3 + (3 + 0).
  return b + Peano::defer([a1, b] { return a1 * b; });
}

Peano negate(const Peano& x) { return Peano::zero() - x; }

Peano signum(const Peano& x) {
  static constinit Kern::Once<const Peano> oneOnce;
  const Peano& one = oneOnce.get([] { return Peano::succ(Peano::zero()); });
  return x.isSucc() ? one : Peano::zero();
}

namespace {
// The field of the Succ layer for n > 0: fromInteger of n - 1, one deferred
// cell that is the layer itself once evaluated.
Peano fieldBelow(const Integer& n) {
  return Peano::defer([n]() -> Cell {
    // Each evaluation peels off one: for n = 3 the outer Succ is already there, then m = 2 and m =
    // 1 give two more layers and m = 0 gives Zero, three in all.
    const Integer m = n - Integer(1);
    if (Kern::Num::integerIsZero(m)) return Cell{};
    return Cell{true, fieldBelow(m)};
  });
}
}  // namespace

Peano fromInteger(const Integer& n) {
  // A negative n does not raise here but gives a number that raises once evaluated, so it can be
  // stored or passed on unevaluated.
  if (Kern::Num::integerIsNegative(n))
    return Peano::defer([]() -> Peano { negativeInteger(); });
  if (Kern::Num::integerIsZero(n)) return Peano::zero();
  return Peano::succ(fieldBelow(n));
}

// ---- conversions ----

namespace {
// The number of Succ layers, counted in a loop (wrapping past 2^64, which no
// finite number in memory reaches).
std::uint64_t layers(const Peano& x) {
  std::uint64_t n = 0;
  for (Peano p = x; p.isSucc(); p = p.predecessor()) ++n;
  return n;
}
}  // namespace

Integer toInteger(const Peano& x) { return Kern::Num::integerFromWord(layers(x)); }
Kern::Num::Rational toRational(const Peano& x) { return Kern::Num::Rational(toInteger(x)); }
std::int64_t fromEnum(const Peano& x) { return static_cast<std::int64_t>(layers(x)); }
Peano toEnum(std::int64_t i) { return fromInteger(Integer(i)); }

// ---- enumeration ----

Peano pred(const Peano& x) {
  if (!x.isSucc()) predZero();
  // The result is evaluated before it is returned, so a failure hidden one layer down is raised by
  // this call and not by a later user.
  Peano p = x.predecessor();
  (void)p.isSucc();
  return p;
}

namespace {
using List = Kern::LazyList<Peano>;
constexpr std::int64_t maxInt = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t minInt = std::numeric_limits<std::int64_t>::min();

Kern::Lazy<Peano> element(std::int64_t k) {
  // The conversion is deferred per element, so the list can be walked without building its
  // numbers.
  return Kern::Lazy<Peano>::defer([k] { return toEnum(k); });
}

// k, k + d, ... while the last element e is the last when stop(e) holds.
template <class Last>
List stepping(std::int64_t k, std::int64_t d, Last last) {
  return List::defer([k, d, last] {
    // The test for the last element comes before k + d is formed, so a list that ends at the
    // largest integer does not overflow.
    if (last(k)) return List::cons(element(k), List::nil());
    return List::cons(element(k), stepping(k + d, d, last));
  });
}

// i, then j, j + d, ... as enumFromThenTo takes them, to the bound k.
List thenTo(std::int64_t i, std::int64_t j, std::int64_t k) {
  // Signed overflow is undefined, so the difference is taken on unsigned values, where it wraps.
  const std::int64_t d = static_cast<std::int64_t>(static_cast<std::uint64_t>(j) - static_cast<std::uint64_t>(i));
  if (j >= i) {
    if (k < i) return List::nil();
    if (k < j) return List::cons(element(i), List::nil());
    // For 1, 3 up to 8, d is 2 and the limit 6: 3 and 5 pass, and 7 is over the limit and ends the
    // list. With j equal to i, d is 0 and the list repeats i without end.
    const std::int64_t limit = k - d;  // e > k - d is the last: no element passes k, no sum overflows
    return List::cons(element(i), stepping(j, d, [limit](std::int64_t e) { return e > limit; }));
  }
  if (k > i) return List::nil();
  if (k > j) return List::cons(element(i), List::nil());
  // The mirror case: for 9, 7 down to 2, d is -2 and the limit 4, so 3 is the last element.
  const std::int64_t limit = k - d;
  return List::cons(element(i), stepping(j, d, [limit](std::int64_t e) { return e < limit; }));
}
}  // namespace

List enumFrom(const Peano& x) {
  // The count of x waits until the list is looked at, whereas enumFromTo counts both its arguments
  // at the call.
  return List::defer([x] { return stepping(fromEnum(x), 1, [](std::int64_t e) { return e == maxInt; }); });
}
List enumFromTo(const Peano& x, const Peano& y) {
  const std::int64_t i = fromEnum(x), j = fromEnum(y);
  if (j < i) return List::nil();
  return stepping(i, 1, [j](std::int64_t e) { return e == j; });
}
List enumFromThen(const Peano& x, const Peano& y) {
  return List::defer([x, y] {
    const std::int64_t i = fromEnum(x), j = fromEnum(y);
    // With no end given, the direction of the first step chooses the bound; equal i and j count as
    // upward.
    return thenTo(i, j, j >= i ? maxInt : minInt);
  });
}
List enumFromThenTo(const Peano& x, const Peano& y, const Peano& z) {
  const std::int64_t i = fromEnum(x), j = fromEnum(y), k = fromEnum(z);
  return thenTo(i, j, k);
}

// ---- division ----

std::pair<Peano, Peano> quotRem(const Peano& a, const Peano& b) {
  const bool as = a.isSucc(), bs = b.isSucc();
  // A Zero divisor raises only together with a Zero dividend. Otherwise a is never less than b,
  // and the quotient is an endless run of Succ layers.
  if (!as && !bs) zeroByZero();
  if (compare(a, b) == Kern::Ordering::LT) return {Peano::zero(), a};
  // One shared result of the rest, split into its two parts on demand.
  auto rest = Kern::delay([a, b] { return quotRem(a - b, b); });
  // Both parts capture the same delayed rest, so each subtraction is done once, whichever part is
  // asked for first. 7 by 3 goes through 4 by 3 to 1 by 3, giving quotient 2 and remainder 1.
  return {Peano::succ(Peano::defer([rest] { return rest.value().first; })),
          Peano::defer([rest] { return rest.value().second; })};
}
Peano quot(const Peano& a, const Peano& b) {
  Peano q = quotRem(a, b).first;
  (void)q.isSucc();
  return q;
}
Peano rem(const Peano& a, const Peano& b) {
  Peano r = quotRem(a, b).second;
  (void)r.isSucc();
  return r;
}

std::ostream& operator<<(std::ostream& os, const Peano& x) { return Kern::showTo(os, x); }

}  // namespace Data::Peano

namespace Kern {

using P = ::Data::Peano::Peano;

std::vector<P> Ix<P>::range(const Bounds<P>& b) {
  return toVector(::Data::Peano::enumFromTo(b.first, b.second));
}
std::int64_t Ix<P>::index(const Bounds<P>& b, const P& i) { return ::Data::Peano::fromEnum(i - b.first); }
bool Ix<P>::inRange(const Bounds<P>& b, const P& i) {
  if (i < b.first) return false;
  return b.second >= i;
}
std::int64_t Ix<P>::rangeSize(const Bounds<P>& b) {
  // Adding the layer before subtracting lets an empty range count as 0: bounds (3, 2) give 3 - 3.
  return ::Data::Peano::fromEnum(P::succ(b.second) - b.first);
}
// Adds one after the subtraction, so the upper bound must not be below the lower: (3, 2) raises
// here.
std::int64_t Ix<P>::unsafeRangeSize(const Bounds<P>& b) { return ::Data::Peano::fromEnum(b.second - b.first) + 1; }

}  // namespace Kern

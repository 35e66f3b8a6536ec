// Peano naturals: what each operation evaluates, arithmetic, enumeration,
// division and indices, with numbers that raise when evaluated standing for
// what must never be looked at.
#include <Data/Peano.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "KernTest.hpp"

namespace {

using Data::Peano::Peano;
namespace P = Data::Peano;
using Kern::Num::Integer;
using KernTest::errorText;

const std::string underflow = "Data.Peano.(-): underflow (negative)";

Peano n(std::int64_t k) { return Peano(k); }
// A number whose evaluation raises: it must not be looked at.
Peano bottom() { return Peano::defer([]() -> Peano { throw Kern::ErrorCall("bottom was evaluated"); }); }
// Succ of a field that must not be looked at.
Peano succOfBottom() { return Peano::succ(bottom()); }
std::int64_t value(const Peano& p) { return P::fromEnum(p); }
std::vector<std::int64_t> values(const Kern::LazyList<Peano>& xs) {
  std::vector<std::int64_t> out;
  for (const Peano& p : xs) out.push_back(value(p));
  return out;
}

TEST(Peano, OnlyOuterConstructorsAreLookedAt) {
  EXPECT_TRUE(succOfBottom() > Peano::zero());
  EXPECT_TRUE(Peano::zero() < succOfBottom());
  EXPECT_FALSE(succOfBottom() == Peano::zero());
  EXPECT_TRUE((Peano::zero() * bottom()).isZero());
  EXPECT_TRUE((succOfBottom() + bottom()).isSucc());  // Succ at once, b not evaluated
  EXPECT_TRUE(P::succ(bottom()).isSucc());
  EXPECT_EQ(value(P::signum(succOfBottom())), 1);
  // Evaluation order: a first, then b, at every layer.
  EXPECT_EQ(errorText([] { (void)(bottom() == P::infinity()); }), "bottom was evaluated");
  EXPECT_EQ(errorText([] { (void)(P::infinity() - bottom()); }), "bottom was evaluated");
}

TEST(Peano, Infinity) {
  const Peano inf = P::infinity();
  EXPECT_TRUE(inf > n(1000000));
  EXPECT_EQ(P::compare(n(3), inf), Kern::Ordering::LT);
  EXPECT_EQ(value(P::min(inf, n(2))), 2);
  EXPECT_TRUE((inf + n(3)).isSucc());
  EXPECT_EQ(P::compare(n(3) + inf, n(4)), Kern::Ordering::GT);
  EXPECT_TRUE(n(3) * inf > n(100000));
  EXPECT_TRUE(inf - n(7) > n(100000));
  EXPECT_TRUE(Kern::ptrEq(P::pred(inf).cell(), inf.cell()));  // its own predecessor
  EXPECT_TRUE(P::quot(n(3), Peano::zero()) > n(100000));
  EXPECT_TRUE(P::minBound().isZero());
  EXPECT_TRUE(Kern::ptrEq(P::maxBound().cell(), inf.cell()));
}

TEST(Peano, ArithmeticAndItsFailures) {
  EXPECT_EQ(value(n(5) - n(3)), 2);
  EXPECT_EQ(errorText([] { (void)(n(3) - n(5)); }), underflow);
  EXPECT_EQ(value(n(4) + n(3)), 7);
  EXPECT_EQ(value(n(4) * n(3)), 12);
  EXPECT_TRUE(P::negate(Peano::zero()).isZero());
  EXPECT_EQ(errorText([] { (void)P::negate(n(1)); }), underflow);
  EXPECT_EQ(value(P::abs(n(5))), 5);
  EXPECT_EQ(value(P::signum(n(5))), 1);
  EXPECT_EQ(errorText([] { (void)P::pred(Peano::zero()); }), "Data.Peano.pred Zero");
  EXPECT_EQ(value(P::pred(n(3))), 2);
  // A negative number raises only when its result is evaluated.
  const Peano neg = P::fromInteger(Integer(-1));
  EXPECT_EQ(errorText([&] { (void)neg.isSucc(); }), "fromInteger n | n < 0");
  const Peano negEnum = P::toEnum(-1);
  EXPECT_EQ(errorText([&] { (void)negEnum.isSucc(); }), "fromInteger n | n < 0");
  EXPECT_EQ(P::toInteger(n(42)), Integer(42));
  EXPECT_EQ(P::toRational(n(3)), Kern::Num::Rational(3));
  EXPECT_TRUE(n(3) == n(3));
  EXPECT_TRUE(n(3) != n(4));
  EXPECT_EQ(n(2) <=> n(5), std::strong_ordering::less);
}

TEST(Peano, Division) {
  const auto q = P::quotRem(n(7), n(2));
  EXPECT_EQ(value(q.first), 3);
  EXPECT_EQ(value(q.second), 1);
  EXPECT_EQ(value(P::quotRem(n(2), n(7)).first), 0);
  EXPECT_EQ(value(P::quotRem(n(2), n(7)).second), 2);
  EXPECT_EQ(value(P::rem(Peano::zero(), n(5))), 0);
  EXPECT_EQ(errorText([] { (void)P::quotRem(Peano::zero(), Peano::zero()); }),
            "Data.Peano.quotRem: zero divided by zero");
  EXPECT_EQ(errorText([] { (void)P::mod(Peano::zero(), Peano::zero()); }), "Data.Peano.quotRem: zero divided by zero");
  EXPECT_EQ(value(P::div(n(9), n(3))), 3);
}

TEST(Peano, Enumerations) {
  EXPECT_EQ(values(P::enumFromTo(n(2), n(5))), (std::vector<std::int64_t>{2, 3, 4, 5}));
  EXPECT_TRUE(P::enumFromTo(n(5), n(2)).null());
  EXPECT_EQ(values(P::enumFromThenTo(n(1), n(3), n(8))), (std::vector<std::int64_t>{1, 3, 5, 7}));
  EXPECT_TRUE(P::enumFromThenTo(n(5), n(3), n(6)).null());
  EXPECT_EQ(values(P::enumFromThenTo(n(5), n(7), n(6))), (std::vector<std::int64_t>{5}));
  // Descending past zero: the fifth element raises, the cells before it are usable.
  const auto down = P::enumFromThen(n(3), n(2));
  const auto first4 = Kern::take(4, down);
  ASSERT_EQ(first4.size(), 4U);
  EXPECT_EQ(value(first4[3]), 0);
  Kern::LazyList<Peano> rest = down;
  for (int i = 0; i < 4; ++i) rest = rest.tail();
  EXPECT_FALSE(rest.null());
  EXPECT_EQ(errorText([&] { (void)rest.head().isSucc(); }), "fromInteger n | n < 0");
  // Endless upward: only what is taken is built.
  EXPECT_EQ(value(Kern::take(3, P::enumFrom(n(10)))[2]), 12);
  EXPECT_EQ(value(P::succ(n(4))), 5);
}

TEST(Peano, Indices) {
  const Kern::Bounds<Peano> b{n(2), n(5)};
  EXPECT_EQ(Kern::Ix<Peano>::index(b, n(9)), 7);  // no range check
  EXPECT_EQ(errorText([&] { (void)Kern::Ix<Peano>::index(b, n(1)); }), underflow);
  EXPECT_TRUE(Kern::Ix<Peano>::inRange(b, n(5)));
  EXPECT_FALSE(Kern::Ix<Peano>::inRange(b, n(6)));
  EXPECT_EQ(Kern::Ix<Peano>::rangeSize({n(3), n(2)}), 0);
  EXPECT_EQ(errorText([] { (void)Kern::Ix<Peano>::rangeSize({n(4), n(2)}); }), underflow);
  EXPECT_EQ(Kern::Ix<Peano>::unsafeRangeSize({n(2), n(2)}), 1);
  EXPECT_EQ(Kern::Ix<Peano>::range(b).size(), 4U);
}

// Long numbers walk in loops: no stack grows with their length.
TEST(Peano, MachineIntegerCastsAreFromEnumModuloTheWidth) {
  EXPECT_EQ(static_cast<int>(n(300)), 300);
  EXPECT_EQ(static_cast<std::uint8_t>(n(300)), 44);
  EXPECT_EQ(static_cast<std::int8_t>(n(200)), -56);
  EXPECT_EQ(static_cast<std::uint64_t>(Peano()), 0u);
  EXPECT_EQ(static_cast<std::int64_t>(n(12) * n(12)), 144);
  // The whole number is walked, so what raises at its end raises here.
  EXPECT_EQ(errorText([] { (void)static_cast<int>(Peano::succ(bottom())); }), "bottom was evaluated");
  EXPECT_EQ(errorText([] { (void)static_cast<long>(n(-1)); }), "fromInteger n | n < 0");
}

TEST(Peano, LongNumbersTakeNoStack) {
  const Peano big = n(1000000);
  EXPECT_EQ(value(big), 1000000);
  EXPECT_TRUE(big == n(1000000));
  EXPECT_EQ(value(big - n(999999)), 1);
  Peano built = Peano::zero();
  for (int i = 0; i < 1000000; ++i) built = P::succ(built);
  EXPECT_EQ(P::compare(built, big), Kern::Ordering::EQ);
}

}  // namespace

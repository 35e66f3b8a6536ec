// A number moved from (by construction or assignment) is zero, a value like
// any other: equal to zero, hashing and showing as zero, and taking part in
// arithmetic as zero.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include <Kern/Num/Fixed.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Natural.hpp>
#include <Kern/Num/Rational.hpp>

#include "KernTest.hpp"

namespace {

using Kern::Num::Integer;
using Kern::Num::Natural;
using Kern::Num::Rational;

// A value past one machine word (so a move has storage to take) and one.
template <class T>
struct Values;
template <>
struct Values<Integer> {
  static Integer big() { return Integer("123456789012345678901234567890"); }
  static Integer one() { return Integer(1); }
};
template <>
struct Values<Natural> {
  static Natural big() { return Natural("123456789012345678901234567890"); }
  static Natural one() { return Natural(1); }
};
template <>
struct Values<Rational> {
  static Rational big() { return Kern::Num::ratio(Values<Integer>::big(), Integer("98765432109876543210987")); }
  static Rational one() { return Rational(1); }
};
template <>
struct Values<Kern::Num::Pico> {
  static Kern::Num::Pico big() { return Kern::Num::Pico::MkFixed(Values<Integer>::big()); }
  static Kern::Num::Pico one() { return Kern::Num::Pico::fromInteger(Integer(1)); }
};

template <class T>
class MovedFrom : public ::testing::Test {};
// (Ratio over a machine integer is plain data: a move copies it, as it
// copies the integer itself.)
using Numbers = ::testing::Types<Integer, Natural, Rational, Kern::Num::Pico>;
TYPED_TEST_SUITE(MovedFrom, Numbers);

template <class T>
void expectZero(const T& x) {
  const T zero{};
  EXPECT_TRUE(x == zero) << KernTest::showAt(0, x);
  EXPECT_EQ(KernTest::showAt(0, x), KernTest::showAt(0, zero));
  EXPECT_EQ(Kern::hash(x), Kern::hash(zero));
  const T one = Values<T>::one();
  EXPECT_TRUE(x + one == one) << KernTest::showAt(0, x + one);
  EXPECT_TRUE(one + x == one);
  EXPECT_TRUE(x * one == zero);
}

TYPED_TEST(MovedFrom, IsZeroAndUsable) {
  using T = TypeParam;
  T x = Values<T>::big();
  {
    const T y = std::move(x);
    EXPECT_TRUE(y == Values<T>::big());
  }
  expectZero(x);
  T z = Values<T>::one();
  z = std::move(x);
  expectZero(x);
  expectZero(z);
  x = Values<T>::big();
  T w = Values<T>::one();
  w = std::move(x);
  expectZero(x);
  EXPECT_TRUE(w == Values<T>::big());
  x = w;
  EXPECT_TRUE(x == w);
}

}  // namespace

/*
 * Checks the generic view of Integer, Pico and Rational: toConstr takes a value's constructor,
 * gmapQ and gmapT visit its children, and gunfold builds a value again from a constructor. An
 * Integer has no children and travels whole inside its constructor, while Pico and Rational expose
 * Integer children. For rebuilding, gunfold gets a Feed, which hands out children from the front
 * of a vector, and lift, which passes the starting function through unchanged.
 */
#include <Kern/Num/Fixed/Data.hpp>
#include <Kern/Num/Integer/Data.hpp>
#include <Kern/Num/Rational/Data.hpp>
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "KernTest.hpp"

using namespace Data::Data;
using Kern::Num::Integer;
using Kern::Num::Pico;
using Kern::Num::Rational;

namespace {

// Children as text.
struct Text {
  std::string operator()(const Integer& i) const { return Kern::Num::integerToString(i); }
};
// A gunfold step that feeds the children from a list.
struct Feed {
  // Borrowed, and shortened by one element per child, so it must hold enough of them. Null is
  // passed where gunfold should ask for no child.
  std::vector<Integer>* next;
  template <class F, class C>
  auto operator()(F f, C) const {
    // Copied out first, because erase would invalidate a reference to the front element.
    Integer x = next->front();
    next->erase(next->begin());
    return f(std::move(x));
  }
};
const auto lift = [](auto g) { return g; };

TEST(IntegerData, ConstructorsHoldTheValueUpTo128Bits) {
  const Integer big = (Integer(1) << 100) + Integer(7);
  // -2^127 and, in the last case, 2^127 - 1 are the two ends of the signed 128-bit range.
  const Integer lowest = -(Integer(1) << 127);
  const struct {
    Integer value;
    std::string name;
  } cases[] = {{Integer(0), "0"},
               {Integer(-42), "-42"},
               {big, "1267650600228229401496703205383"},
               {-big, "-1267650600228229401496703205383"},
               {lowest, Kern::Num::integerToString(lowest)},
               {(Integer(1) << 127) - Integer(1), Kern::Num::integerToString((Integer(1) << 127) - Integer(1))}};
  for (const auto& c : cases) {
    const Constr k = toConstr(c.value);
    EXPECT_EQ(showConstr(k), c.name);
    EXPECT_EQ(k.typeName, "Prelude.Integer");
    EXPECT_EQ(gunfold<Integer>(Feed{nullptr}, lift, k), c.value) << c.name;
  }
  EXPECT_NE(toConstr(big), toConstr(big + Integer(1)));
  EXPECT_EQ(dataTypeRep(dataTypeOf(Integer(1))), DataRep::IntRep);
  EXPECT_TRUE(gmapQ<int>([](const auto&) { return 0; }, big).empty());
  // Beyond 128 bits no constructor can tell the value from another.
  EXPECT_EQ(KernTest::errorText([] { (void)toConstr(Integer(1) << 127); }),
            "Data.Data.toConstr: Integer 170141183460469231731687303715884105728 is beyond the 128 bits of a "
            "constructor");
  EXPECT_EQ(KernTest::errorText([] { (void)gunfold<Integer>(Feed{nullptr}, lift, mkConstr("X", {}, Fixity::Prefix)); }),
            "Data.Data.gunfold: Constructor X is not of type Integer.");
}

TEST(FixedData, OneConstructorWithTheRawCount) {
  // The raw count is in steps of 10^-12, so this is 1.5, and adding one to the child moves it by a
  // single step.
  const Pico p = Pico::MkFixed(Integer(1500000000000));
  const Constr& c = toConstr(p);
  EXPECT_EQ(showConstr(c), "MkFixed");
  EXPECT_EQ(constrIndex(c), 1);
  EXPECT_TRUE(constrFields(c).empty());
  EXPECT_EQ(dataTypeName(dataTypeOf(p)), "Data.Fixed.Fixed");
  EXPECT_EQ(gmapQ<std::string>(Text{}, p), std::vector<std::string>{"1500000000000"});
  EXPECT_EQ(gmapT([](const Integer& i) { return i + Integer(1); }, p), Pico::MkFixed(Integer(1500000000001)));
  std::vector<Integer> children{Integer(-3)};
  EXPECT_EQ(gunfold<Pico>(Feed{&children}, lift, c), Pico::MkFixed(Integer(-3)));
}

TEST(RationalData, InfixConstructorRebuildsReduced) {
  const Rational q = Kern::Num::ratio(Integer(-3), Integer(4));
  const Constr& c = toConstr(q);
  EXPECT_EQ(showConstr(c), ":%");
  EXPECT_EQ(constrFixity(c), Fixity::Infix);
  EXPECT_EQ(dataTypeName(dataTypeOf(q)), "Kern.Real.Ratio");
  EXPECT_EQ(gmapQ<std::string>(Text{}, q), (std::vector<std::string>{"-3", "4"}));
  EXPECT_EQ(gmapQi<std::string>(1, Text{}, q), "4");
  // Child indices start at 0, so 2 is one past the denominator.
  EXPECT_EQ(KernTest::errorText([&] { (void)gmapQi<std::string>(2, Text{}, q); }), "Maybe.fromJust: Nothing");
  // Doubling both parts goes through ratio and gives the same value.
  EXPECT_EQ(gmapT([](const Integer& i) { return i * Integer(2); }, q), q);
  // The numerator is fed first. 6 over -4 is neither reduced nor positive below, yet comes back as
  // -3 over 2.
  std::vector<Integer> children{Integer(6), Integer(-4)};
  EXPECT_EQ(gunfold<Rational>(Feed{&children}, lift, c), Kern::Num::ratio(Integer(-3), Integer(2)));
  std::vector<Integer> zero{Integer(1), Integer(0)};
  EXPECT_NE(KernTest::errorText([&] { (void)gunfold<Rational>(Feed{&zero}, lift, c); }), "");
  Constr second = c;
  // The rebuild above emptied children, so this refusal has to come before any child is requested.
  second.rep = AlgConstr{2};
  EXPECT_EQ(KernTest::errorText([&] { (void)gunfold<Rational>(Feed{&children}, lift, second); }),
            "Data.Data.gunfold(Ratio)");
}

}  // namespace

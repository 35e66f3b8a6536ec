/*
 * Checks the generic view of a Scientific and its lifting to a syntax tree. The first test walks
 * the two fields through the Data instance with a querying visitor, then rebuilds the same number
 * with gunfold from the constructor that toConstr returned. The second compares lifted expressions
 * with a tree assembled by hand.
 */
#include <Data/Scientific/Data.hpp>
#include <Data/Scientific/Lift.hpp>
#include <Kern/DeepSeq.hpp>

#include <gtest/gtest.h>

#include "KernTest.hpp"

namespace S = Data::Scientific;
namespace DD = Data::Data;
namespace TH = Language::Lumen::TH::Syntax;
using Kern::Num::Integer;
using S::Scientific;

namespace {

// A child as text, whichever field it is.
struct Describe {
  // The overload chosen shows the static type each child arrives with: an Integer prints c=, a
  // 64-bit exponent e=.
  std::string operator()(const Integer& c) const { return "c=" + Kern::Num::integerToString(c); }
  std::string operator()(std::int64_t e) const { return "e=" + std::to_string(e); }
};

TEST(ScientificGeneric, DescriptionAndTraversal) {
  const Scientific s(12, -3);
  using D = DD::Data<Scientific>;
  const DD::Constr& c = D::toConstr(s);
  EXPECT_EQ(DD::showConstr(c), "Scientific");
  EXPECT_EQ(c.fields, (std::vector<std::string>{"coefficient", "base10Exponent"}));
  EXPECT_EQ(D::dataTypeOf(s).name, "Data.Scientific.Scientific");
  EXPECT_EQ(D::gmapQ<std::string>(Describe{}, s), (std::vector<std::string>{"c=12", "e=-3"}));
  EXPECT_EQ(D::gmapQi<std::string>(1, Describe{}, s), "e=-3");
  // Child indexes start at 0, so 2 is the first one past the exponent and must raise an error.
  EXPECT_NE(KernTest::errorText([&] { (void)D::gmapQi<std::string>(2, Describe{}, s); }), "");
  // gunfold asks for the coefficient first, then the exponent.
  std::vector<std::string> asked;
  auto k = [&](auto f, auto child) {
    using C = typename decltype(child)::type;
    // The branch is settled at compile time because f accepts a different child type at each step.
    if constexpr (std::is_same_v<C, Integer>) {
      asked.push_back("coefficient");
      return f(Integer(12));
    } else {
      asked.push_back("exponent");
      return f(std::int64_t(-3));
    }
  };
  // The identity function hands over the bare constructor, and k then feeds it one child per call.
  const Scientific built = D::gunfold(k, [](auto g) { return g; }, c);
  EXPECT_EQ(built.coefficient(), Integer(12));
  EXPECT_EQ(built.base10Exponent(), -3);
  EXPECT_EQ(asked, (std::vector<std::string>{"coefficient", "exponent"}));
  Kern::rnf(s);
}

TEST(ScientificGeneric, LiftBuildsTheConstructorApplication) {
  const TH::Exp e = TH::lift(Scientific(12, -3));
  const TH::Exp want = TH::appE(TH::appE(TH::conE(TH::mkNameG_d("libdecimal", "Data.Scientific", "Scientific")),
                                         TH::litE(TH::integerL(TH::IntegerL(12)))),
                                TH::litE(TH::integerL(TH::IntegerL(-3))));
  EXPECT_EQ(e, want);
  // 2^100 does not fit in 64 bits, so the literal must carry the whole Integer.
  const TH::Exp big = TH::lift(Scientific(Integer(1) << 100, 0));
  EXPECT_NE(KernTest::shown(big).find("1267650600228229401496703205376"), std::string::npos) << KernTest::shown(big);
  EXPECT_EQ(TH::liftTyped(Scientific(12, -3)).unType(), want);
}

}  // namespace

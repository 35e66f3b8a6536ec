/*
 * Checks how bool is described as a data type with the constructors False and True, and how
 * gunfold rebuilds a value from a constructor or reports one that does not fit.
 */
#include <Data/Data/Bool.hpp>
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "KernTest.hpp"

using namespace Data::Data;

namespace {

TEST(DataBool, ConstructorsAndUnfolding) {
  const DataType& t = dataTypeOf(true);
  EXPECT_EQ(dataTypeName(t), "Bool");
  ASSERT_EQ(dataTypeConstrs(t).size(), 2u);
  EXPECT_EQ(showConstr(toConstr(false)), "False");
  EXPECT_EQ(showConstr(toConstr(true)), "True");
  EXPECT_EQ(constrIndex(toConstr(false)), 1);
  EXPECT_EQ(constrIndex(toConstr(true)), 2);
  EXPECT_EQ(toConstr(true).typeName, "Bool");
  EXPECT_TRUE(gmapQ<int>([](const auto&) { return 0; }, true).empty());

  // Bool's constructors have no fields to feed through k. It answers false throughout, so the true
  // expected for index 2 has to come through z.
  const auto k = [](auto, auto) { return false; };
  const auto z = [](bool b) { return b; };
  EXPECT_FALSE(gunfold<bool>(k, z, indexConstr(t, 1)));
  EXPECT_TRUE(gunfold<bool>(k, z, indexConstr(t, 2)));
  // A constructor of another type: by index, or not at all.
  EXPECT_EQ(KernTest::errorText([&] { (void)gunfold<bool>(k, z, mkIntegralConstr(mkIntType("Prelude.Int"), 1)); }),
            "Data.Data.constrIndex is not supported for Prelude.Int, as it is not an algebraic data type.");
  Constr third = mkConstr("Maybe", {}, Fixity::Prefix);
  // An algebraic constructor with index 3 passes the index lookup, so the refusal comes from
  // gunfold itself.
  third.rep = AlgConstr{3};
  EXPECT_EQ(KernTest::errorText([&] { (void)gunfold<bool>(k, z, third); }), "Data.Data.gunfold(Bool)");
}

}  // namespace

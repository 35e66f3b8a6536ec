// Types described in C++ once reify as their declarations do.
#include <gtest/gtest.h>

#include <Kern/Describe.hpp>
#include <Language/Lumen/TH/Datatype.hpp>
#include <Language/Lumen/TH/Describe.hpp>

#include "ReifierTest.hpp"

namespace DescribedTest {
// Ordinary C++ types are given descriptions with the names and constructors they should have as
// declarations, then registered in an environment and reified. The test looks them up by type
// constructor, data constructor and selector, and expects the same DatatypeInfo by each route. The
// C++ member names differ from the described selectors, so a mix-up between them would show.
template <class A, class B>
struct Pair {
  A first;
  B second;
};
struct Leaf {
  long value;
};
struct Node {
  long left;
  long right;
};
// Each alternative stands for one constructor: Leaf is described first and Node second, in the
// order of the variant.
struct Tree : std::variant<Leaf, Node> {
  using variant::variant;
};
struct Age {
  long years;
};
}  // namespace DescribedTest

namespace DTT = DescribedTest;
namespace KD = Kern::Describe;

template <class A, class B>
KERN_DESCRIBE((DTT::Pair<A, B>), KD::Data<"Pair", "Main", KD::Param<A, "a">, KD::Param<B, "b">>,
              KD::Con<DTT::Pair<A, B>, "Pair", KD::Prefix, KD::Field<&DTT::Pair<A, B>::first, "pfst">,
                      KD::Field<&DTT::Pair<A, B>::second, "psnd">>);
// The struct Node is described under the operator name ":^:", so its C++ name does not appear in
// what is reified. Its fields, like that of Leaf, are given without a selector text.
template <>
KERN_DESCRIBE(DTT::Tree, KD::Data<"Tree", "Main">, KD::Con<DTT::Leaf, "Leaf", KD::Prefix, KD::Field<&DTT::Leaf::value>>,
              KD::Con<DTT::Node, ":^:", KD::Infix(KD::Associativity::RightAssociative, 5), KD::Field<&DTT::Node::left>,
                      KD::Field<&DTT::Node::right>>);
template <>
KERN_DESCRIBE(DTT::Age, KD::Newtype<"Age", "Main">, KD::Con<DTT::Age, "Age", KD::Prefix, KD::Field<&DTT::Age::years>>);

namespace {

using namespace Language::Lumen::TH::Datatype;
namespace S = Language::Lumen::TH::Syntax;

// Makes a global name in package main, module Main. Only the first letter of space counts: 't'
// gives a type constructor name, 'd' a data constructor name, and anything else a variable name,
// which is what selectors use.
S::Name g(const char* space, const char* n) {
  if (space[0] == 't') return S::mkNameG_tc("main", "Main", n);
  if (space[0] == 'd') return S::mkNameG_d(std::string_view("main"), "Main", n);
  return S::mkNameG_v(std::string_view("main"), "Main", n);
}

TEST(Described, ReifiesByTypeConstructorAndSelector) {
  S::DecEnv env;
  // Var<0> and Var<1> stand in for the two type arguments, since a template can only be registered
  // as a concrete type. They come back as the variables a and b named in the description.
  S::addDescribed<DTT::Pair<KD::Var<0>, KD::Var<1>>>(env);
  S::addDescribed<DTT::Tree>(env);
  S::addDescribed<DTT::Age>(env);

  const DatatypeInfo pair = S::runQ(env, reifyDatatype(g("tc", "Pair")));
  EXPECT_EQ(pair.datatypeName, g("tc", "Pair"));
  EXPECT_EQ(pair.datatypeVars, (std::vector{S::KindedTV(S::mkName("a"), Unit{}, S::StarT{}),
                                            S::KindedTV(S::mkName("b"), Unit{}, S::StarT{})}));
  EXPECT_EQ(pair.datatypeVariant, DatatypeVariant::Datatype);
  ASSERT_EQ(pair.datatypeCons.size(), 1U);
  const ConstructorInfo& pc = pair.datatypeCons[0];
  EXPECT_EQ(pc.constructorFields, (std::vector<Type>{S::VarT{S::mkName("a")}, S::VarT{S::mkName("b")}}));
  // The selector texts make this a record constructor, and they appear as global names in the
  // variable namespace.
  EXPECT_EQ(pc.constructorVariant, RecordConstructor({g("v", "pfst"), g("v", "psnd")}));
  EXPECT_EQ(pc.constructorStrictness, (std::vector{notStrictAnnot, notStrictAnnot}));
  // A selector or a data constructor leads to the whole datatype that owns it, not to a part of
  // it.
  EXPECT_EQ(S::runQ(env, reifyDatatype(g("v", "psnd"))), pair);
  EXPECT_EQ(S::runQ(env, reifyDatatype(g("d", "Pair"))), pair);
  // The plain and the qualified text find the global names.
  EXPECT_EQ(S::runQ(env, reifyDatatype(S::mkName("Pair"))), pair);
  EXPECT_EQ(S::runQ(env, reifyDatatype(S::mkName("Main.Pair"))), pair);
  EXPECT_EQ(S::runQ(env, reifyDatatype(S::mkName("psnd"))), pair);
  EXPECT_EQ(S::runQ(env, reifyDatatype(S::mkName(":^:"))), S::runQ(env, reifyDatatype(g("tc", "Tree"))));

  const DatatypeInfo tree = S::runQ(env, reifyDatatype(g("d", ":^:")));
  ASSERT_EQ(tree.datatypeCons.size(), 2U);
  // No selector text was given for the field of Leaf, so this is a normal constructor and not a
  // record.
  EXPECT_EQ(tree.datatypeCons[0].constructorVariant, NormalConstructor);
  EXPECT_EQ(tree.datatypeCons[1].constructorVariant, InfixConstructor);
  // The precedence 5 and the right associativity come straight from the Infix part of the
  // description.
  EXPECT_EQ(S::runQ(env, reifyFixityCompat(g("d", ":^:"))), (std::optional(S::Fixity{5, S::FixityDirection::InfixR})));

  EXPECT_EQ(S::runQ(env, reifyDatatype(g("tc", "Age"))).datatypeVariant, DatatypeVariant::Newtype);
}

}  // namespace

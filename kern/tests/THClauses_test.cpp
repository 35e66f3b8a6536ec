// Lambdas, case expressions, patterns, instance and function declarations,
// tuple names and roles: their trees, constructor forms and source text.
#include <Language/Lumen/TH/Ppr.hpp>
#include <Language/Lumen/TH/Quasi.hpp>
#include <Language/Lumen/TH/Syntax/Dec.hpp>

#include <Kern/Unicode.hpp>
#include <gtest/gtest.h>

#include "KernTest.hpp"

namespace {

namespace S = Language::Lumen::TH::Syntax;
using S::Name;

Name n(const char* s) { return S::mkName(s); }
// A template, so that expressions, patterns, declarations and types all go through the same call;
// the result is UTF-8, so the expected source can be a plain string literal.
template <class T>
std::string ppr(const T& x) {
  return Kern::toUtf8(Language::Lumen::TH::Ppr::pprint(x));
}
using KernTest::shown;

TEST(THClauses, LambdasCasesAndPatterns) {
  const S::Exp x = S::varE(n("x"));
  const S::Exp lam = S::lamE({S::varP(n("x")), S::conP(n("Just"), {S::varP(n("y"))})}, S::appE(x, S::varE(n("y"))));
  // The constructor pattern has an argument, so it needs parentheses as a lambda parameter; the
  // bare variable x does not.
  EXPECT_EQ(ppr(lam), "\\x (Just y) -> x y");
  // The empty list after Just is a field of ConP that conP fills in itself; the argument patterns
  // are the list that follows.
  EXPECT_EQ(shown(lam), "LamE [VarP x,ConP Just [] [VarP y]] (AppE (VarE x) (VarE y))");
  // As an argument or operand it is parenthesised.
  EXPECT_EQ(ppr(S::appE(lam, x)), "(\\x (Just y) -> x y) x");
  // The first alternative matches a pair through conP and the tuple's constructor name, so it
  // prints in prefix form as (,) a b. A pattern built by tupP prints as (a, N) instead, as checked
  // further down.
  const S::Exp cs = S::caseE(x, {S::match(S::conP(S::tupleDataName(2), {S::varP(n("a")), S::varP(n("b"))}),
                                          S::normalB(S::varE(n("a")))),
                                 S::match(S::litP(S::integerL(1)), S::normalB(x))});
  EXPECT_EQ(ppr(cs), "case x of {(,) a b -> a; 1 -> x}");
  EXPECT_EQ(shown(cs),
            "CaseE (VarE x) [Match (ConP Kern.Tuple.(,) [] [VarP a,VarP b]) (NormalB (VarE a)) [],Match (LitP "
            "(IntegerL 1)) (NormalB (VarE x)) []]");
  // With no alternatives the braces still appear, and the whole case is parenthesised because it
  // is an argument.
  EXPECT_EQ(ppr(S::appE(S::varE(n("f")), S::caseE(x, {}))), "f (case x of {})");
  EXPECT_EQ(ppr(S::tupP({S::varP(n("a")), S::conP(n("N"), {})})), "(a, N)");
  // appsE folds to the left: f, x, x becomes (f x) x. An empty list has no head to apply, so it
  // throws.
  EXPECT_EQ(S::appsE({S::varE(n("f")), x, x}), S::appE(S::appE(S::varE(n("f")), x), x));
  EXPECT_THROW((void)S::appsE({}), Kern::ErrorCall);
  EXPECT_NE(lam, S::lamE({S::varP(n("x"))}, x));
}

TEST(THClauses, InstancesAndFunctions) {
  // The second clause takes no patterns and carries a local declaration, which is itself a
  // function; its where block is written in braces on the clause's own line.
  const S::Dec f = S::funD(n("f"), {S::clause({S::varP(n("x"))}, S::normalB(S::varE(n("x"))), {}),
                                    S::clause({}, S::normalB(S::varE(n("y"))),
                                              {S::funD(n("y"), {S::clause({}, S::normalB(S::varE(n("z"))), {})})})});
  EXPECT_EQ(ppr(f), "f x = x\nf = y where {y = z}");
  // The arguments are the context, the instance head and the body. T a is parenthesised as the
  // argument of Show, and both lines that f prints are indented by four spaces, so its clauses
  // stay aligned.
  const S::Dec i = S::instanceD({S::AppT{S::ConT{n("Show")}, S::VarT{n("a")}}},
                                S::AppT{S::ConT{n("Show")}, S::AppT{S::ConT{n("T")}, S::VarT{n("a")}}}, {f});
  EXPECT_EQ(ppr(i), "instance Show a => Show (T a) where\n    f x = x\n    f = y where {y = z}");
  // The leading Nothing is the overlap mark, which instanceD leaves unset; the case below builds
  // InstanceD directly to set one.
  EXPECT_EQ(shown(S::instanceD({}, S::ConT{n("C")}, {S::funD(n("g"), {S::clause({}, S::normalB(S::varE(n("g"))), {})})})),
            "InstanceD Nothing [] (ConT C) [FunD g [Clause [] (NormalB (VarE g)) []]]");
  // An empty body drops the word where, and an empty context drops the arrow.
  S::InstanceD o{S::Overlap::Overlapping, {}, S::ConT{n("C")}, {}};
  EXPECT_EQ(ppr(S::Dec(o)), "instance {-# OVERLAPPING #-} C");
  // An operator being defined in prefix position is parenthesised, just as in an expression.
  EXPECT_EQ(ppr(S::funD(n("+"), {S::clause({}, S::normalB(S::varE(n("plus"))), {})})), "(+) = plus");
}

TEST(THClauses, TupleNames) {
  // An arity of three is spelled with two commas.
  EXPECT_EQ(shown(S::tupleDataName(3)), "Kern.Tuple.(,,)");
  EXPECT_EQ(S::tupleDataName(0), S::unitName());
  EXPECT_EQ(S::nameSpace(S::tupleTypeName(2)), S::NameSpace::TcClsName);
  EXPECT_EQ(shown(S::unboxedTupleDataName(2)), "Kern.Prim.(#,#)");
  // Reading the arity back must return the number the name was built from, for data and type names
  // alike. The boxed reader answers nullopt for an unboxed name, so the two families cannot be
  // mixed up.
  for (int k : {0, 1, 2, 5}) {
    EXPECT_EQ(S::tupleNameArity(S::tupleDataName(k)), k);
    EXPECT_EQ(S::tupleNameArity(S::tupleTypeName(k)), k);
    EXPECT_EQ(S::unboxedTupleNameArity(S::unboxedTupleTypeName(k)), k);
    EXPECT_EQ(S::tupleNameArity(S::unboxedTupleTypeName(k)), std::nullopt);
  }
  EXPECT_EQ(S::tupleNameArity(n("(,)")), std::nullopt);  // only the global names
  // A tuple type is written as its constructor.
  EXPECT_EQ(ppr(S::Type(S::AppT{S::AppT{S::ConT{S::tupleTypeName(2)}, S::VarT{n("a")}}, S::VarT{n("b")}})), "(,) a b");
}

TEST(THClauses, RolesOfRegisteredDeclarations) {
  using S::Role;
  // One environment serves the whole test, and the calls on it are ordered: the inferred roles of
  // T must be checked before addRoles replaces them.
  S::DecEnv env;
  auto field = [](S::Type t) { return S::BangType{S::Bang{}, std::move(t)}; };
  // T, U and F share these two parameters, which is why each role list below has two entries.
  const auto bs = std::vector<S::TyVarBndr<S::Unit>>{S::PlainTV(n("a"), S::Unit{}), S::PlainTV(n("b"), S::Unit{})};
  // T a b has the single constructor C a: a occurs in a field and b nowhere, which gives
  // representational and phantom.
  env.add(S::DataD{{}, n("T"), bs, std::nullopt, {S::NormalC{n("C"), {field(S::VarT{n("a")})}}}, {}});
  // A constructor's own binder hides the parameter of the same name.
  env.add(S::DataD{{}, n("U"), bs, std::nullopt,
                   {S::ForallC{{S::PlainTV(n("b"), S::SpecifiedSpec)}, {}, S::NormalC{n("D"), {field(S::VarT{n("b")})}}}},
                   {}});
  // A data family has no constructors to infer from, and both of its parameters come out nominal.
  env.add(S::DataFamilyD{n("F"), bs, std::nullopt});
  // Registered, yet without roles: this separates the "no roles" error from the one for an unknown
  // name.
  env.add(S::TySynD{n("Syn"), {}, S::ConT{n("T")}});
  EXPECT_EQ(env.qReifyRoles(n("T")), (std::vector<Role>{Role::RepresentationalR, Role::PhantomR}));
  EXPECT_EQ(env.qReifyRoles(n("U")), (std::vector<Role>{Role::PhantomR, Role::PhantomR}));
  EXPECT_EQ(env.qReifyRoles(n("F")), (std::vector<Role>{Role::NominalR, Role::NominalR}));
  // Stated roles win over inferred ones: T goes from representational and phantom to nominal
  // twice. The check that follows also takes the route through a reifyRoles action run on the
  // environment.
  env.addRoles(n("T"), {Role::NominalR, Role::NominalR});
  EXPECT_EQ(S::reifyRoles(n("T")).run(env), (std::vector<Role>{Role::NominalR, Role::NominalR}));
  auto fails = [&](const char* name) { return KernTest::errorText([&] { (void)env.qReifyRoles(n(name)); }); };
  EXPECT_EQ(fails("Syn"), "No roles associated with \u2018Syn\u2019");
  EXPECT_EQ(fails("Nope"), "\u2018Nope\u2019 is not in scope at a reifyRoles");
  EXPECT_EQ(shown(Role::PhantomR), "PhantomR");
}

}  // namespace

namespace {

// Maybe (Maybe (... b)), depth applications deep.
S::Type nestedMaybe(int depth) {
  S::Type t = S::varT(n("b"));
  // The type grows from the inside out in a loop, so building it takes no recursion however deep
  // it gets.
  for (int i = 0; i < depth; ++i) t = S::appT(S::conT(n("Maybe")), std::move(t));
  return t;
}

// The text forms recurse, so a type nested past the limit is refused with
// an error naming the walk, and one at the limit is written; the count is
// back after a refusal.
TEST(THTypes, TextFormsRefuseTypesNestedPastTheLimit) {
  // One application fewer than the limit, since the variable b is a level too. With a limit of 4
  // there would be three applications: the loop below adds "Maybe (" twice, then come "Maybe b"
  // and two closing parentheses.
  const S::Type atLimit = nestedMaybe(S::maxNesting - 1);
  std::string text;
  for (int i = 2; i < S::maxNesting; ++i) text += "Maybe (";
  text += "Maybe b" + std::string(S::maxNesting - 2, ')');
  ASSERT_EQ(ppr(atLimit), text);
  EXPECT_EQ(shown(atLimit).substr(0, 26), "AppT (ConT Maybe) (AppT (C");

  // Building so deep a type is allowed; the refusal comes from the walks that write it.
  const S::Type deep = nestedMaybe(100'000);
  const std::string refusal = " a type nested deeper than " + std::to_string(S::maxNesting) + " levels";
  // Each round ends by writing the type at the limit after three refusals. A count left even one
  // level too high by a refused walk would make that last check fail.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(KernTest::errorText([&] { (void)ppr(deep); }), "Language.Lumen.TH.Ppr.pprType:" + refusal);
    EXPECT_EQ(KernTest::errorText([&] { (void)shown(deep); }), "Language.Lumen.TH.Syntax.showsPrec:" + refusal);
    EXPECT_THROW((void)ppr(deep), Kern::ErrorCall);
    EXPECT_EQ(ppr(atLimit), text);
  }
}

}  // namespace

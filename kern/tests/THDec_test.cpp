// Types, declarations, reified information and the declaration environment.
#include <gtest/gtest.h>

#include <Language/Lumen/TH/Quasi.hpp>
#include <Language/Lumen/TH/Syntax/Dec.hpp>

#include "KernTest.hpp"

namespace {

using namespace Language::Lumen::TH::Syntax;
namespace P = Language::Lumen::TH::Ppr;
using KernTest::errorText;
using KernTest::shown;
using KernTest::utf8;

// Both helpers return the general Type, so that their results nest directly in the braces of
// larger types.
Type v(const char* n) { return VarT{mkName(n)}; }
Type c(const char* n) { return ConT{mkName(n)}; }

TEST(THDec, TypesShowAsConstructorsAndPrintAsSource) {
  // Each row gives two renderings of one type: the constructor form, which exposes the nesting,
  // and the source text, which hides it again.
  struct Row {
    Type t;
    const char* shown;
    const char* printed;
  };
  const Name plus = mkName("+");
  // A function type is ArrowT applied twice. The arrow groups to the right, so a function as the
  // first argument is parenthesised, as in (a -> b) -> c. An infix symbol is written bare, a word
  // such as Either goes in backquotes, and a promoted name gets a leading quote.
  const std::vector<Row> rows = {
      {AppT{c("T"), v("a")}, "AppT (ConT T) (VarT a)", "T a"},
      {arrowTo(v("a"), AppT{c("Maybe"), v("a")}), "AppT (AppT ArrowT (VarT a)) (AppT (ConT Maybe) (VarT a))",
       "a -> Maybe a"},
      {arrowTo(arrowTo(v("a"), v("b")), v("c")), "AppT (AppT ArrowT (AppT (AppT ArrowT (VarT a)) (VarT b))) (VarT c)",
       "(a -> b) -> c"},
      {ForallT{{PlainTV(mkName("a"), SpecifiedSpec)}, {AppT{c("Show"), v("a")}}, v("a")},
       "ForallT [PlainTV a SpecifiedSpec] [AppT (ConT Show) (VarT a)] (VarT a)", "forall a . Show a => a"},
      {ForallVisT{{KindedTV(mkName("k"), Unit{}, StarT{})}, v("k")}, "ForallVisT [KindedTV k () StarT] (VarT k)",
       "forall (k :: *) -> k"},
      {SigT{v("a"), StarT{}}, "SigT (VarT a) StarT", "(a :: *)"},
      {AppKindT{c("T"), v("k")}, "AppKindT (ConT T) (VarT k)", "T @k"},
      {UInfixT{v("a"), plus, v("b")}, "UInfixT (VarT a) + (VarT b)", "a + b"},
      {PromotedInfixT{v("a"), mkName(":"), v("b")}, "PromotedInfixT (VarT a) : (VarT b)", "a ': b"},
      {InfixT{v("a"), mkName("Either"), v("b")}, "InfixT (VarT a) Either (VarT b)", "a `Either` b"},
      {ParensT{PromotedT{mkName("True")}}, "ParensT (PromotedT True)", "('True)"},
      {AppT{AppT{EqualityT{}, v("a")}, c("Int")}, "AppT (AppT EqualityT (VarT a)) (ConT Int)", "a ~ Int"},
      {ImplicitParamT{U"x", c("Int")}, "ImplicitParamT \"x\" (ConT Int)", "?x :: Int"},
      {ArrowT{}, "ArrowT", "(->)"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(shown(r.t), r.shown);
    EXPECT_EQ(utf8(P::pprint(r.t)), r.printed);
  }
  // The two sides are built separately, so this compares structure and not identity.
  EXPECT_EQ(Type(AppT{c("T"), v("a")}), Type(AppT{c("T"), v("a")}));
  EXPECT_NE(Type(AppT{c("T"), v("a")}), Type(AppT{c("T"), v("b")}));
}

TEST(THDec, DeclarationsPrint) {
  const Name t = mkName("T");
  // One plain and one record constructor: the strictness mark set on the record field is what
  // prints as the exclamation mark, while the default Bang of the fields of A prints nothing.
  const Dec data = DataD{{}, t, {PlainTV(mkName("a"), Unit{})}, std::nullopt,
                         {Con(NormalC{mkName("A"), {{Bang{}, v("a")}, {Bang{}, c("Int")}}}),
                          Con(RecC{mkName("B"), {{mkName("unB"), Bang{SourceUnpackedness::NoSourceUnpackedness,
                                                                        SourceStrictness::SourceStrict},
                                                  v("a")}}})},
                         {DerivClause{std::nullopt, {c("Show")}}}};
  EXPECT_EQ(utf8(P::pprint(data)), "data T a = A a Int | B { unB :: !a } deriving (Show)");
  EXPECT_EQ(shown(data),
            "DataD [] T [PlainTV a ()] Nothing [NormalC A [(Bang NoSourceUnpackedness NoSourceStrictness,VarT a),"
            "(Bang NoSourceUnpackedness NoSourceStrictness,ConT Int)],RecC B [(unB,Bang NoSourceUnpackedness "
            "SourceStrict,VarT a)]] [DerivClause Nothing [ConT Show]]");
  // With a kind signature and a GADT constructor the layout changes: the kind follows the head,
  // and the constructor goes on its own indented line under where, with its full type.
  const Dec gadt = DataD{{}, t, {}, Kind(arrowTo(StarT{}, StarT{})),
                         {Con(GadtC{{mkName("G")}, {{Bang{}, c("Int")}}, AppT{c("T"), c("Int")}})}, {}};
  EXPECT_EQ(utf8(P::pprint(gadt)), "data T :: * -> * where\n    G :: Int -> T Int");
  EXPECT_EQ(utf8(P::pprint(Dec(TySynD{mkName("S"), {PlainTV(mkName("p"), Unit{})}, AppT{c("M"), v("p")}}))),
            "type S p = M p");
  // The file name is written as a quoted string after the number.
  EXPECT_EQ(utf8(P::pprint(Dec(PragmaD{LineP{3, U"a.x"}}))), "{-# LINE 3 \"a.x\" #-}");
}

TEST(THDec, EnvironmentReifiesWhatItWasGiven) {
  DecEnv env;
  const Name t = mkName("T"), a = mkName("a");
  const Dec data = DataD{{}, t, {PlainTV(a, Unit{})}, std::nullopt,
                         {Con(RecC{mkName("MkT"), {{mkName("field"), Bang{}, v("a")}}})}, {}};
  // Each add returns the environment, so registrations can be chained.
  env.add(data).addFixity(mkName("+"), Fixity{6, FixityDirection::InfixL});

  // The same lookup is reachable as an action run on the environment and as a direct call of
  // qReify; both forms are used here.
  EXPECT_EQ(std::get<TyConI>(runQ(env, reify(t))).dec, data);
  // Nobody registered MkT itself: adding the data declaration also entered its constructor and its
  // field.
  const auto con = std::get<DataConI>(env.qReify(mkName("MkT")));
  EXPECT_EQ(con.parent, t);
  // The constructor's type is put together from the declaration: the field type a goes to the
  // result T a, quantified over the parameter.
  EXPECT_EQ(utf8(P::pprint(con.type)), "forall a . a -> T a");
  const auto sel = std::get<VarI>(env.qReify(mkName("field")));
  // The selector goes the other way, from T a to the field type a.
  EXPECT_EQ(utf8(P::pprint(sel.type)), "forall a . T a -> a");
  EXPECT_EQ(env.qReifyFixity(mkName("+")), (Fixity{6, FixityDirection::InfixL}));
  // A name without a registered fixity gives nullopt; it is neither an error nor a default fixity.
  EXPECT_EQ(env.qReifyFixity(mkName("*")), std::nullopt);

  EXPECT_EQ(errorText([&] { (void)env.qReify(mkName("U")); }), "\u2018U\u2019 is not in scope at a reify");
  // recover runs the handler only when the main computation fails.
  Q<int> failing([](Quasi& q) { return static_cast<int>(q.qReify(mkName("U")).index()); });
  // The handler comes before the main computation in the argument list: the failing lookup yields
  // the handler's 7, while a main computation that succeeds keeps its own 1.
  EXPECT_EQ(qRecover(env, pureQ(7), failing), 7);
  EXPECT_EQ(qRecover(env, pureQ(7), pureQ(1)), 1);
  EXPECT_EQ(errorText([&] { (void)runQ(env, failQ<int>("no such thing")); }), "no such thing");
}

TEST(THDec, FreshNamesAreDistinctWithTheSameBase) {
  DecEnv env;
  // Both names must come from the same environment, which is what tells them apart: the first one
  // shows as x_1.
  const Name x1 = runQ(env, newName(U"x"));
  const Name x2 = runQ(env, newName(U"x"));
  EXPECT_NE(x1, x2);
  // A fresh name also differs from the plain x, although nameBase gives x for both; the added
  // number is seen in the show form only.
  EXPECT_NE(x1, mkName("x"));
  EXPECT_EQ(nameBase(x1), U"x");
  EXPECT_EQ(shown(x1), "x_1");
  EXPECT_EQ(nameModule(x1), std::nullopt);
}

TEST(THDec, DataFamilyInstancesJoinTheirFamily) {
  DecEnv env;
  const Name f = mkName("F");
  env.add(DataFamilyD{f, {PlainTV(mkName("a"), Unit{})}, std::nullopt});
  // The instance head is F applied to Int, so the family it belongs to is found at the head of
  // that application.
  const Dec inst = DataInstD{{}, std::nullopt, AppT{ConT{f}, c("Int")}, std::nullopt,
                             {Con(NormalC{mkName("FInt"), {}})}, {}};
  env.add(inst);
  // Looking up F yields the family together with the instances added so far, each kept as the full
  // declaration.
  const auto fam = std::get<FamilyI>(env.qReify(f));
  ASSERT_EQ(fam.instances.size(), 1u);
  EXPECT_EQ(fam.instances[0], inst);
  // The parent of an instance's constructor is the family name, as for an ordinary data type.
  EXPECT_EQ(std::get<DataConI>(env.qReify(mkName("FInt"))).parent, f);
}

// Types and values are two name spaces: a type and its constructor share a
// name, and a plain name finds a global one of its text.
TEST(THDec, EnvironmentKeepsTypesAndValuesApart) {
  DecEnv env;
  const Name p = mkName("P");
  // data P a b = P a b, all names plain.
  const Dec plain = DataD{{}, p, {PlainTV(mkName("a"), Unit{}), PlainTV(mkName("b"), Unit{})}, std::nullopt,
                          {Con(NormalC{p, {{Bang{}, v("a")}, {Bang{}, v("b")}}})}, {}};
  // data Main.Q = Main.Q Int, all names global; and A.Box, B.Box.
  const Name qt = mkNameG_tc("main", "Main", "Q"), qd = mkNameG_d(std::string_view("main"), "Main", "Q");
  // qt and qd have the same package, module and text and differ only in name space, so a lookup
  // that ignored the space would confuse the type with its constructor.
  const Dec global = DataD{{}, qt, {}, std::nullopt, {Con(NormalC{qd, {{Bang{}, c("Int")}}})}, {}};
  // Two types with one base name in different modules: the plain text Box fits both, a qualified
  // one only its own.
  const Name boxA = mkNameG_tc("main", "A", "Box"), boxB = mkNameG_tc("main", "B", "Box");
  // The same symbol as a type and as a value, to show which space a plain symbol tries first.
  const Name plusT = mkNameG_tc("main", "Main", "+"), plusV = mkNameG_v(std::string_view("main"), "Main", "+");
  env.add(plain).add(global).add(DataD{{}, boxA, {}, std::nullopt, {}, {}}).add(DataD{{}, boxB, {}, std::nullopt, {}, {}});
  // addInfo enters a ready-made answer under a name, with no declaration behind it.
  env.add(OpenTypeFamilyD{plusT, {}, std::nullopt}).addInfo(plusV, VarI{plusV, c("Int"), std::nullopt});
  env.addFixity(mkName(":+:"), Fixity{6, FixityDirection::InfixR})
      .addFixity(mkNameG_d(std::string_view("main"), "Main", ":*"), Fixity{7, FixityDirection::InfixL});

  // The plain P names both the type and its constructor; the capital letter makes the lookup
  // choose the type.
  EXPECT_EQ(std::get<TyConI>(env.qReify(p)).dec, plain);
  EXPECT_EQ(env.qReifyRoles(p), (std::vector{Role::RepresentationalR, Role::RepresentationalR}));
  // A global name leads straight to its own space: qt finds the type and qd the constructor.
  EXPECT_EQ(std::get<TyConI>(env.qReify(qt)).dec, global);
  EXPECT_EQ(std::get<DataConI>(env.qReify(qd)).parent, qt);
  // Plain and qualified text both reach the global declaration, since Q is unique here.
  EXPECT_EQ(std::get<TyConI>(env.qReify(mkName("Q"))).dec, global);
  EXPECT_EQ(std::get<TyConI>(env.qReify(mkName("Main.Q"))).dec, global);
  // The module qualifier settles which of the two Box types is meant.
  EXPECT_EQ(std::get<TyConI>(env.qReify(mkName("B.Box"))).dec, (Dec{DataD{{}, boxB, {}, std::nullopt, {}, {}}}));
  // A constructor-like text names a type first, any other text a value first.
  EXPECT_TRUE(std::holds_alternative<VarI>(env.qReify(mkName("+"))));
  // A global type name carries its space, so the rule that tries values first does not apply to
  // it.
  EXPECT_TRUE(std::holds_alternative<FamilyI>(env.qReify(plusT)));
  // A fixity of a plain name holds in both spaces; a global one is found by its text.
  EXPECT_EQ(env.qReifyFixity(mkNameG_tc("main", "Main", ":+:")), std::nullopt);
  EXPECT_EQ(env.qReifyFixity(mkName(":+:")), (Fixity{6, FixityDirection::InfixR}));
  // Registered under a global name, but found by its plain text.
  EXPECT_EQ(env.qReifyFixity(mkName(":*")), (Fixity{7, FixityDirection::InfixL}));

  // Two candidates are an error that lists both; neither is picked by order of registration.
  EXPECT_EQ(errorText([&] { (void)env.qReify(mkName("Box")); }),
            "\u2018Box\u2019 is ambiguous at a reify: \u2018A.Box\u2019 or \u2018B.Box\u2019");
  // With a qualifier that matches no module the name is simply unknown, not ambiguous.
  EXPECT_EQ(errorText([&] { (void)env.qReify(mkName("C.Box")); }), "\u2018C.Box\u2019 is not in scope at a reify");
  // A global name means one module's entity: it never finds a plain registration.
  EXPECT_EQ(errorText([&] { (void)env.qReify(mkNameG_tc("main", "Main", "P")); }),
            "\u2018Main.P\u2019 is not in scope at a reify");
  // The name is registered, but as a data constructor, so the error speaks of missing roles and
  // not of scope.
  EXPECT_EQ(errorText([&] { (void)env.qReifyRoles(qd); }), "No roles associated with \u2018Main.Q\u2019");
}

}  // namespace

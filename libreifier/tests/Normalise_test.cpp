// Declarations and constructors normalised; reification by type,
// constructor and selector name, with its messages.
#include <gtest/gtest.h>

#include <Language/Lumen/TH/Datatype.hpp>

#include "KernTest.hpp"
#include "ReifierTest.hpp"

namespace {

using namespace Language::Lumen::TH::Datatype;
namespace S = Language::Lumen::TH::Syntax;
using namespace ReifierTest;
using KernTest::errorText;
using KernTest::shown;

const Type star = S::StarT{};
// A default Bang carries no annotation and normalises to notStrictAnnot.
const S::Bang lazy{};
const S::Bang strict{S::SourceUnpackedness::NoSourceUnpackedness, S::SourceStrictness::SourceStrict};
// A binder without a kind, the form expected when a declaration is normalised as written.
TyVarBndrUnit pv(const char* s) { return S::PlainTV(n(s), Unit{}); }

// With reified set, the declaration is treated as one that came from reification: missing kinds
// become * and instance variables are repaired. Failures leave through runQ, so callers can wrap
// this in errorText.
DatatypeInfo norm(S::DecEnv& env, const S::Dec& d, bool reified = false) {
  return S::runQ(env, normalizeDecFor(reified, d));
}

TEST(Normalise, PlainDeclarations) {
  S::DecEnv env;
  const S::Dec t = S::DataD{{}, n("T"), {pv("a"), pv("b")}, std::nullopt,
                            {S::Con(S::NormalC{n("MkT"), {{lazy, c("Int")}, {strict, v("a")}}})}, {}};
  const DatatypeInfo d = norm(env, t);
  // Normalised as written, the binders stay plain and the instance types are the bare variables,
  // in the same order.
  EXPECT_EQ(d.datatypeVars, (std::vector{pv("a"), pv("b")}));
  EXPECT_EQ(d.datatypeInstTypes, (std::vector{v("a"), v("b")}));
  // No kind signature was given, so the return kind falls back to *.
  EXPECT_EQ(d.datatypeReturnKind, star);
  ASSERT_EQ(d.datatypeCons.size(), 1u);
  // One entry for each field, in field order: the lazy Int, then the strict a.
  EXPECT_EQ(d.datatypeCons[0].constructorStrictness, (std::vector{notStrictAnnot, isStrictAnnot}));
  EXPECT_EQ(d.datatypeCons[0].constructorVariant, NormalConstructor);

  // Reified: kinds default to *.
  const DatatypeInfo r = norm(env, t, true);
  EXPECT_EQ(r.datatypeVars[0], S::KindedTV(n("a"), Unit{}, star));
  // The kind is attached in both places, on the binder and as a signature on the matching instance
  // type.
  EXPECT_EQ(r.datatypeInstTypes[0], Type(S::SigT{v("a"), star}));

  // data T a :: * -> *: one extra binder of base x.
  const DatatypeInfo k = norm(env, S::DataD{{}, n("T"), {pv("a")}, S::arrowTo(star, star), {}, {}});
  // The arrow in the kind signature is used up by the extra binder, so the two variables are a and
  // the new one, and only * is left as the return kind.
  ASSERT_EQ(k.datatypeVars.size(), 2u);
  // The new name is made fresh, so only its base can be compared. The next check takes the full
  // name from the binder itself.
  EXPECT_EQ(S::nameBase(k.datatypeVars[1].name), U"x");
  EXPECT_EQ(k.datatypeInstTypes[1], Type(S::SigT{S::VarT{k.datatypeVars[1].name}, star}));
  EXPECT_EQ(k.datatypeReturnKind, star);

  const DatatypeInfo nt = norm(env, S::NewtypeD{{}, n("N"), {}, std::nullopt, S::Con(S::NormalC{n("N"), {}}), {}});
  EXPECT_EQ(nt.datatypeVariant, DatatypeVariant::Newtype);
  // NewtypeD holds its constructor directly, not in a list; normalising wraps it into a list of
  // one.
  EXPECT_EQ(nt.datatypeCons.size(), 1u);
  EXPECT_EQ(norm(env, S::TypeDataD{n("TD"), {}, std::nullopt, {}}).datatypeVariant, DatatypeVariant::TypeData);
}

TEST(Normalise, Instances) {
  S::DecEnv env;
  // No binder list is given, so the variables are collected from the arguments of the head: F Int
  // a has the arguments Int and a, and only a is a variable.
  const DatatypeInfo d = norm(env, S::DataInstD{{}, std::nullopt, app(app(c("F"), c("Int")), v("a")), std::nullopt,
                                                {}, {}});
  EXPECT_EQ(d.datatypeName, n("F"));
  EXPECT_EQ(d.datatypeInstTypes, (std::vector{c("Int"), v("a")}));
  EXPECT_EQ(d.datatypeVars, (std::vector{pv("a")}));
  EXPECT_EQ(d.datatypeVariant, DatatypeVariant::DataInstance);
  const DatatypeInfo k = norm(env, S::DataInstD{{}, std::nullopt, app(S::AppKindT{c("F"), v("k")}, v("a")),
                                                std::nullopt, {}, {}});
  // The kind argument k is dropped, leaving just the type argument.
  EXPECT_EQ(k.datatypeInstTypes, (std::vector{v("a")}));
  // The head must be a constructor once its arguments are taken off; here it is the variable f.
  EXPECT_EQ(errorText([&] { (void)norm(env, S::DataInstD{{}, std::nullopt, app(v("f"), v("a")), std::nullopt, {}, {}}); }),
            "Unexpected data instance head: f a");
  EXPECT_EQ(errorText([&] { (void)norm(env, S::TySynD{n("S"), {}, c("Int")}); }),
            "normalizeDecFor: DataD or NewtypeD required");
}

TEST(Normalise, Constructors) {
  S::DecEnv env;
  // Only :+: gets a fixity, which separates it from :-: in the infix checks below.
  env.addFixity(n(":+:"), {6, FixityDirection::InfixL});
  // Every constructor here is normalised against the same datatype, T with the one parameter a and
  // the return kind *.
  auto con = [&](const S::Con& cn) {
    return S::runQ(env, normalizeCon(n("T"), {pv("a")}, {v("a")}, star, cn));
  };
  // data T = forall a. Show a => MkT a
  const auto ex = con(S::ForallC{{S::PlainTV(n("e"), S::SpecifiedSpec)}, {app(c("Show"), v("e"))},
                                 S::NormalC{n("MkT"), {{lazy, v("e")}}}});
  // e does not occur in the result type, so it stays an existential variable of the constructor,
  // and its predicate stays in the context.
  EXPECT_EQ(ex[0].constructorVars, (std::vector{pv("e")}));
  EXPECT_EQ(ex[0].constructorContext, (std::vector{app(c("Show"), v("e"))}));
  // Nested: inner binders and predicates first.
  const auto nested = con(S::ForallC{{S::PlainTV(n("a1"), S::SpecifiedSpec)}, {c("C1")},
                                     S::ForallC{{S::PlainTV(n("b1"), S::SpecifiedSpec)}, {c("C2")}, S::NormalC{n("K"), {}}}});
  EXPECT_EQ(nested[0].constructorVars, (std::vector{pv("b1"), pv("a1")}));
  EXPECT_EQ(nested[0].constructorContext, (std::vector{c("C2"), c("C1")}));

  // MkT :: b -> T b: b becomes the datatype's a.
  const auto g1 = con(S::GadtC{{n("MkT")}, {{lazy, v("b")}}, app(c("T"), v("b"))});
  EXPECT_TRUE(g1[0].constructorVars.empty());
  // Matching T b against T a maps b to a. The field follows the renaming, and neither a binder nor
  // an equality is left over.
  EXPECT_EQ(g1[0].constructorFields, (std::vector{v("a")}));
  EXPECT_TRUE(g1[0].constructorContext.empty());
  // MkT :: T Int: an equality.
  const auto g2 = con(S::GadtC{{n("MkT")}, {}, app(c("T"), c("Int"))});
  // Int is no variable and cannot be renamed to a, so the result type turns into the predicate a ~
  // Int.
  EXPECT_EQ(g2[0].constructorContext, (std::vector<Type>{app(app(S::EqualityT{}, v("a")), c("Int"))}));
  // forall b c. b -> T b: c stays, under a fresh name.
  const auto g3 = con(S::ForallC{{S::PlainTV(n("b"), S::SpecifiedSpec), S::PlainTV(n("c"), S::SpecifiedSpec)}, {},
                                 S::GadtC{{n("MkT")}, {{lazy, v("b")}}, app(c("T"), v("b"))}});
  // b is absorbed into the datatype's a, so of the two quantified variables one remains.
  ASSERT_EQ(g3[0].constructorVars.size(), 1u);
  EXPECT_EQ(S::nameBase(g3[0].constructorVars[0].name), U"c");
  // Two names, one signature.
  const auto two = con(S::GadtC{{n("A"), n("B")}, {}, app(c("T"), v("a"))});
  // One signature yields one constructor record per name, in the order written.
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].constructorName, n("B"));
  // Operators with a declared fixity and two fields are infix.
  EXPECT_EQ(con(S::GadtC{{n(":+:")}, {{lazy, v("a")}, {lazy, v("a")}}, app(c("T"), v("a"))})[0].constructorVariant,
            InfixConstructor);
  // Same shape as the case before, two fields and an operator name, but without a declared fixity
  // it stays a normal constructor.
  EXPECT_EQ(con(S::GadtC{{n(":-:")}, {{lazy, v("a")}, {lazy, v("a")}}, app(c("T"), v("a"))})[0].constructorVariant,
            NormalConstructor);
  // The result type is headed by U, while the constructor is normalised as one of T.
  EXPECT_EQ(errorText([&] { (void)con(S::GadtC{{n("MkT")}, {}, app(c("U"), v("a"))}); }),
            "normalizeGadtC: Expected type constructor application");
  // The second half of the pair holds the equalities for arguments that could not be matched by
  // renaming.
  EXPECT_EQ(mergeTypeArgs({v("a")}, {c("Int")}).second, (std::vector<Type>{app(app(S::EqualityT{}, v("a")), c("Int"))}));
}

TEST(Reify, EntryPointsAndMessages) {
  S::DecEnv env;
  // One record constructor and one plain one, so T can be reached by its own name, by a
  // constructor and by a selector.
  const S::Dec t = S::DataD{{}, n("T"), {pv("a")}, std::nullopt,
                            {S::Con(S::RecC{n("MkT"), {{n("unT"), lazy, v("a")}}}), S::Con(S::NormalC{n("Other"), {}})},
                            {}};
  env.add(t).add(S::ClassD{{}, n("Cls"), {}, {}}).add(S::DataFamilyD{n("DF"), {pv("a")}, std::nullopt});
  env.add(S::OpenTypeFamilyD{n("TF"), {}, std::nullopt}).add(S::TySynD{n("Syn"), {}, c("Int")});
  // DF gets two instances, so finding the right one depends on the constructor's name.
  env.add(S::DataInstD{{}, std::nullopt, app(c("DF"), c("Int")), std::nullopt, {S::Con(S::NormalC{n("DFInt"), {}})}, {}});
  env.add(S::DataInstD{{}, std::nullopt, app(c("DF"), c("Bool")), std::nullopt, {S::Con(S::NormalC{n("DFBool"), {}})}, {}});
  // These names have no declaration in the environment, so their info is entered directly.
  env.addInfo(n("method"), S::ClassOpI{n("method"), c("Int"), n("Cls")});
  env.addInfo(n("noArg"), S::VarI{n("noArg"), c("Int"), std::nullopt});
  env.addInfo(n("other"), S::VarI{n("other"), S::arrowTo(app(c("T"), v("a")), c("Int")), std::nullopt});
  env.addInfo(n("Prim"), S::PrimTyConI{n("Prim"), 0, true});

  const DatatypeInfo byType = S::runQ(env, reifyDatatype(n("T")));
  EXPECT_EQ(byType.datatypeCons.size(), 2u);
  EXPECT_EQ(S::runQ(env, reifyDatatype(n("Other"))), byType);
  EXPECT_EQ(S::runQ(env, reifyDatatype(n("unT"))), byType);
  // Kept: a function that is no selector gives the type heading its first argument.
  EXPECT_EQ(S::runQ(env, reifyDatatype(n("other"))), byType);
  // DFBool leads to the second instance, not to the first one added for DF.
  EXPECT_EQ(S::runQ(env, reifyDatatype(n("DFBool"))).datatypeInstTypes, (std::vector{c("Bool")}));
  EXPECT_TRUE(S::runQ(env, reifyDatatype(n("Prim"))).datatypeCons.empty());
  EXPECT_EQ(S::runQ(env, reifyConstructor(n("Other"))).force().constructorName, n("Other"));
  EXPECT_EQ(S::runQ(env, reifyRecord(n("unT"))).force().constructorName, n("MkT"));
  // Kept: the lookup is deferred.
  const auto missing = S::runQ(env, reifyConstructor(n("unT")));
  // unT is a selector, so its datatype T is found and the call itself succeeds. The missing
  // constructor shows only when the result is forced.
  EXPECT_EQ(errorText([&] { (void)missing.force(); }), "Datatype T does not have a constructor named unT");
  EXPECT_EQ(errorText([&] { (void)lookupByRecordName(n("zz"), byType); }),
            "Datatype T does not have any constructors with a record selector named zz");
  // The reified instance type is a with a kind signature, and datatypeType strips the signature to
  // give plain T a.
  EXPECT_EQ(datatypeType(S::runQ(env, reifyDatatype(n("T")))), app(c("T"), v("a")));

  struct Row {
    const char* name;
    const char* message;
  };
  // The prefix tells which step refused: Syn passes reifyDatatype and is stopped by
  // normalizeDecFor, and noArg fails because Int has no argument whose head could name a datatype.
  const std::vector<Row> rows = {
      {"Cls", "reifyDatatype: Class not supported"},
      {"DF", "reifyDatatype: Use a value constructor to reify a data family instance"},
      {"TF", "reifyDatatype: Type families not supported"},
      {"method", "reifyDatatype: Expected a type constructor"},
      {"Syn", "normalizeDecFor: DataD or NewtypeD required"},
      {"noArg", "reifyRecordType: Not a record selector type: noArg :: ConT Int"},
  };
  for (const Row& r : rows) EXPECT_EQ(errorText([&] { (void)S::runQ(env, reifyDatatype(n(r.name))); }), r.message);
  // The same refusal as for reifyDatatype, but with the prefix of the entry point used.
  EXPECT_EQ(errorText([&] { (void)S::runQ(env, normalizeInfo(env.qReify(n("Cls")))); }),
            "normalizeInfo: Class not supported");
}

// A type and a constructor of one name: the plain name reifies the type, and a
// constructor's global name reaches its type or family instance through the
// type's name.
TEST(Reify, TypeAndConstructorOfOneName) {
  S::DecEnv env;
  const S::Dec p = S::DataD{{}, n("P"), {pv("a"), pv("b")}, std::nullopt,
                            {S::Con(S::NormalC{n("P"), {{lazy, v("a")}, {lazy, v("b")}}})}, {}};
  env.add(p);
  const DatatypeInfo d = S::runQ(env, reifyDatatype(n("P")));
  // Reifying equals normalising the stored declaration with the reified flag set.
  EXPECT_EQ(d, S::runQ(env, normalizeDecFor(true, p)));
  EXPECT_EQ(d.datatypeName, n("P"));
  ASSERT_EQ(d.datatypeCons.size(), 1u);
  EXPECT_EQ(S::runQ(env, reifyConstructor(n("P"))).force().constructorFields, (std::vector{v("a"), v("b")}));

  // Each pair shares package, module and base and differs only in namespace, type constructor
  // against data constructor, so comparing bases alone would not tell them apart.
  const Name qt = S::mkNameG_tc("main", "Main", "Q"), qd = S::mkNameG_d(std::string_view("main"), "Main", "Q");
  const Name ft = S::mkNameG_tc("main", "Main", "F"), fd = S::mkNameG_d(std::string_view("main"), "Main", "F");
  env.add(S::NewtypeD{{}, qt, {pv("a")}, std::nullopt, S::Con(S::NormalC{qd, {{lazy, v("a")}}}), {}});
  env.add(S::DataFamilyD{ft, {pv("a")}, std::nullopt});
  // The G instance comes first and has another constructor, so a lookup that took the first
  // instance of F would give Int.
  env.add(S::DataInstD{{}, std::nullopt, app(S::ConT{ft}, c("Int")), std::nullopt, {S::Con(S::NormalC{n("G"), {}})}, {}});
  env.add(S::DataInstD{{}, std::nullopt, app(S::ConT{ft}, c("Bool")), std::nullopt, {S::Con(S::NormalC{fd, {}})}, {}});
  const DatatypeInfo q = S::runQ(env, reifyDatatype(qt));
  EXPECT_EQ(q.datatypeVariant, DatatypeVariant::Newtype);
  // The constructor's global name leads to the same newtype as the type's own name.
  EXPECT_EQ(S::runQ(env, reifyDatatype(qd)), q);
  EXPECT_EQ(S::runQ(env, reifyDatatype(n("Q"))), q);
  EXPECT_EQ(S::runQ(env, reifyConstructor(qd)).force().constructorName, qd);
  EXPECT_EQ(S::runQ(env, reifyDatatype(fd)).datatypeInstTypes, (std::vector{c("Bool")}));
  // The plain name F reaches the family, although one of its instances has a constructor of that
  // name.
  EXPECT_EQ(errorText([&] { (void)S::runQ(env, reifyDatatype(n("F"))); }),
            "reifyDatatype: Use a value constructor to reify a data family instance");
}

TEST(Reify, InstanceVariablesRepaired) {
  S::DecEnv env;
  // Two distinct names with the same base a; only their uniques differ.
  const Name a1 = S::Name::U(S::OccName("a"), 101), a2 = S::Name::U(S::OccName("a"), 102);
  const S::Dec inst = S::DataInstD{{}, std::vector{S::PlainTV(a2, Unit{})}, app(c("F"), S::VarT{a2}), std::nullopt,
                                   {S::Con(S::NormalC{n("K"), {{lazy, S::VarT{a1}}}})}, {}};
  const DatatypeInfo d = norm(env, inst, true);
  // The field mentioned a1, which nothing binds. It is matched by its base to the bound a2 and
  // replaced.
  EXPECT_EQ(d.datatypeCons[0].constructorFields, (std::vector<Type>{S::VarT{a2}}));
  const S::Dec bad = S::DataInstD{{}, std::vector{S::PlainTV(a2, Unit{})}, app(c("F"), S::VarT{a2}), std::nullopt,
                                  {S::Con(S::NormalC{n("K"), {{lazy, v("b")}}})}, {}};
  // b shares its base with no bound variable, so there is nothing to repair it to and normalising
  // fails.
  EXPECT_EQ(errorText([&] { (void)norm(env, bad, true); }), "Impossible free variable: b");
}

}  // namespace

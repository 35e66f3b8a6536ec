// The small pieces of the deriving: kind tests, type utilities, lists,
// fresh-name lists and the run-time functions.
#include <Data/Bifunctor/TH/Internal.hpp>

#include <DeriveTest.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Lazy.hpp>
#include <gtest/gtest.h>

namespace {

using namespace DeriveTest;
using namespace Data::Bifunctor::TH::Internal;

// Calls canRealizeKindStar in each of its outcomes: a plain variable or one signed with star gives
// KindStar, a signature that is itself a variable gives IsKindVar with that name, and the other
// shapes tried give NotKindStar.
TEST(THInternal, KindStatusesOfTheDroppedArguments) {
  EXPECT_EQ(canRealizeKindStar(v("a")), StarKindStatus::KindStar());
  EXPECT_EQ(canRealizeKindStar(sig(v("a"), star())), StarKindStatus::KindStar());
  EXPECT_EQ(canRealizeKindStar(sig(v("a"), arrow(star(), star()))), StarKindStatus::NotKindStar());
  // The kind here is the bare variable k, so the status carries its name; k can later be
  // substituted with star.
  EXPECT_EQ(canRealizeKindStar(sig(v("a"), v("k"))), StarKindStatus::IsKindVar(n("k")));
  // Int is refused although its kind is star, because without a signature it is a constructor and
  // not a variable.
  EXPECT_EQ(canRealizeKindStar(c("Int")), StarKindStatus::NotKindStar());
  // The middle KindStar entry carries no name and is dropped, while k and j keep their input
  // order.
  EXPECT_EQ(catKindVarNames({StarKindStatus::IsKindVar(n("k")), StarKindStatus::KindStar(),
                             StarKindStatus::IsKindVar(n("j"))}),
            (std::vector<Name>{n("k"), n("j")}));
  // Unlike canRealizeKindStar, hasKindStar accepts a constructor here, since the signature says
  // star.
  EXPECT_TRUE(hasKindStar(sig(c("Int"), star())));
  EXPECT_FALSE(hasKindStar(sig(v("a"), v("k"))));
  // A type with no signature counts as having kind star, which the zero-argument chain in the next
  // test relies on too.
  EXPECT_EQ(tyKind(v("a")), star());
}

// The number is how many argument kinds must stand before a final star. Success returns the kind
// variables among those arguments, and a mismatch returns no list at all.
TEST(THInternal, KindVariableChains) {
  // One star argument matches but holds no variable, so the result is an empty list, which is
  // different from nullopt.
  EXPECT_EQ(hasKindVarChain(1, sig(v("f"), arrow(star(), star()))), std::vector<Name>{});
  EXPECT_EQ(hasKindVarChain(1, sig(v("f"), arrow(v("k"), star()))), std::vector<Name>{n("k")});
  // Two arguments are found where one was asked for, so a chain that is too long fails just like
  // one that is too short.
  EXPECT_EQ(hasKindVarChain(1, sig(v("f"), arrow(star(), arrow(star(), star())))), std::nullopt);
  EXPECT_EQ(hasKindVarChain(2, sig(v("p"), arrow(v("k1"), arrow(v("k2"), star())))),
            (std::vector<Name>{n("k1"), n("k2")}));
  // An unsigned variable has kind star, a chain of length zero: asking for 0 arguments succeeds
  // and asking for 1 fails.
  EXPECT_EQ(hasKindVarChain(0, v("a")), std::vector<Name>{});
  EXPECT_EQ(hasKindVarChain(1, v("a")), std::nullopt);
}

TEST(THInternal, VariablesUnderSignatures) {
  // Both nested signatures are looked through to reach a, whereas unSigT below removes just the
  // outermost one.
  EXPECT_EQ(varTToName_maybe(sig(sig(v("a"), star()), star())), n("a"));
  EXPECT_EQ(varTToName_maybe(c("T")), std::nullopt);
  EXPECT_TRUE(isTyVar(sig(v("a"), star())));
  EXPECT_EQ(unSigT(sig(sig(v("a"), star()), star())), sig(v("a"), star()));
  try {
    (void)varTToName(c("Int"));
    // Reached when varTToName returns normally; the fatal failure then leaves the test.
    FAIL() << "no error";
  } catch (const Kern::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "Not a type variable!");
    // A fatal assertion, because the next lines dereference the call stack.
    ASSERT_TRUE(e.callStack());
    // The front frame names the function that was called, error, while its location gives the
    // module the call was made from.
    EXPECT_EQ(e.callStack()->front().function, "error");
    EXPECT_EQ(e.callStack()->front().loc.module, "Data.Bifunctor.TH.Internal");
  }
}

// unapplyTy peels applications off down to a head and lists the arguments from left to right;
// uncurryTy does the like for arrows, with the result type last.
TEST(THInternal, TakingApplicationsApart) {
  EXPECT_EQ(unapplyTy(app(c("T"), v("a"), v("b"))), std::pair(c("T"), std::vector<Type>{v("a"), v("b")}));
  const Type infix = S::InfixT{v("a"), n("+"), v("b")};
  // An infix type comes apart like a prefix one: the operator becomes a constructor head and its
  // operands the two arguments.
  EXPECT_EQ(unapplyTy(infix), std::pair(c("+"), std::vector<Type>{v("a"), v("b")}));
  const Type parens = S::ParensT{c("T")};
  // Parentheses around the head stay in the result, as does the signature in the next check, so a
  // caller comparing heads must allow for both.
  EXPECT_EQ(unapplyTy(app(parens, v("a"))), std::pair(parens, std::vector<Type>{v("a")}));
  EXPECT_EQ(unapplyTy(app(sig(c("T"), star()), v("a"))),
            std::pair(sig(c("T"), star()), std::vector<Type>{v("a")}));

  const Type forall = S::ForallT{{}, {app(c("P"), v("a"))}, arrow(v("a"), arrow(v("b"), v("c")))};
  // The forall's context is returned separately, and a -> b -> c flattens to the three types a, b,
  // c.
  EXPECT_EQ(uncurryTy(forall), std::pair(S::Cxt{app(c("P"), v("a"))}, std::vector<Type>{v("a"), v("b"), v("c")}));
  EXPECT_EQ(uncurryKind(arrow(star(), star())), (std::vector<Type>{star(), star()}));
  EXPECT_EQ(applyTyCon(n("T"), {v("a"), v("b")}), app(c("T"), v("a"), v("b")));
  // applyClass turns its second name into a type variable, so it takes a Name where applyTyCon
  // takes finished types.
  EXPECT_EQ(applyClass(n("C"), n("f")), app(c("C"), v("f")));
}

TEST(THInternal, SubstitutionOfKindVariables) {
  // Places k inside an arrow kind in the function part and j as a whole kind in the argument, so
  // the substitution has to reach both.
  const Type t = app(sig(v("f"), arrow(v("k"), star())), sig(v("a"), v("j")));
  EXPECT_EQ(substNamesWithKindStar({n("k"), n("j")}, t),
            app(sig(v("f"), arrow(star(), star())), sig(v("a"), star())));
  EXPECT_EQ(substNameWithKind(n("k"), star(), v("k")), star());
}

TEST(THInternal, MentionsAndEtaReduction) {
  // Here b occurs just in the kind of x, which shows that the kind side of a signature counts as a
  // mention.
  EXPECT_TRUE(mentionsName(app(c("T"), sig(v("x"), v("b"))), {n("b")}));
  // Only applications and signatures are looked through.
  EXPECT_FALSE(mentionsName(S::ForallT{{}, {}, v("b")}, {n("b")}));
  EXPECT_FALSE(mentionsName(S::InfixT{v("b"), n("+"), v("b")}, {n("b")}));

  // Dropping trailing arguments needs them to be distinct type variables that the remaining types
  // do not mention. The three refusals below break one condition each: b twice, b still used in T
  // b, and Int, which is no variable.
  EXPECT_TRUE(canEtaReduce({app(c("T"), v("a"))}, {v("b"), v("c")}));
  EXPECT_FALSE(canEtaReduce({app(c("T"), v("a"))}, {v("b"), v("b")}));
  EXPECT_FALSE(canEtaReduce({app(c("T"), v("b"))}, {v("b"), v("c")}));
  EXPECT_FALSE(canEtaReduce({}, {c("Int"), v("c")}));
}

TEST(THInternal, ListUtilities) {
  // Three flags meet two values: 1 is kept, 2 is dropped, and the last flag has no partner and is
  // ignored.
  EXPECT_EQ(filterByList({true, false, true}, std::vector<int>{1, 2}), std::vector<int>{1});
  // Each flag picks from the first list when true and from the second when false, so position one
  // gives 1 and position two gives 20.
  EXPECT_EQ(filterByLists({true, false}, std::vector<int>{1, 2}, std::vector<int>{10, 20}), (std::vector<int>{1, 20}));
  EXPECT_EQ(partitionByList({true, false, true}, std::vector<char>{'a', 'b', 'c'}),
            std::pair(std::vector<char>{'a', 'c'}, std::vector<char>{'b'}));
  EXPECT_TRUE(allDistinct(std::vector<Name>{n("a"), n("b")}));
  // The two equal names are not neighbours, so comparing adjacent entries would miss them.
  EXPECT_FALSE(allDistinct(std::vector<Name>{n("a"), n("b"), n("a")}));
  EXPECT_EQ(thd3(std::tuple(1, 'x', 2.5)), 2.5);
  // An empty list has no last element, hence nullopt; otherwise the result is the front part
  // paired with the last element.
  EXPECT_EQ(unsnoc(std::vector<int>{}), std::nullopt);
  EXPECT_EQ(unsnoc(std::vector<int>{1, 2, 3}), std::pair(std::vector<int>{1, 2}, 3));
}

TEST(THInternal, FreshNameListsAndTypeFamilies) {
  S::DecEnv env;
  const std::vector<Name> as = newNameList(U"a", 3).run(env);
  // Must be fatal, since the next line indexes three elements.
  ASSERT_EQ(as.size(), 3U);
  // Each name is the prefix plus a position counted from 1; the number after the underscore is the
  // unique drawn from env.
  EXPECT_EQ(ppr(as[0]) + " " + ppr(as[1]) + " " + ppr(as[2]), "a1_1 a2_2 a3_3");
  EXPECT_TRUE(newNameList(U"a", 0).run(env).empty());
  EXPECT_EQ(env.qNewName(U"x").unique(), 4U);  // the empty list made none

  // isInTypeFamilyApp looks the head up in env, so these declarations must be added before the
  // checks that follow.
  env.add(S::OpenTypeFamilyD{n("F"), {tv("x")}, std::nullopt});
  env.add(S::DataFamilyD{n("G"), {tv("x")}, std::nullopt});
  env.add(dataD("T", {tv("x")}, {}));
  EXPECT_TRUE(isInTypeFamilyApp({n("b")}, c("F"), {v("b")}).run(env));
  // Only the family's own parameters count.
  EXPECT_FALSE(isInTypeFamilyApp({n("b")}, c("F"), {c("Int"), v("b")}).run(env));
  // A data family does not count, nor do the ordinary data type and the type variable in the two
  // checks after it.
  EXPECT_FALSE(isInTypeFamilyApp({n("b")}, c("G"), {v("b")}).run(env));
  EXPECT_FALSE(isInTypeFamilyApp({n("b")}, c("T"), {v("b")}).run(env));
  EXPECT_FALSE(isInTypeFamilyApp({n("b")}, v("h"), {v("b")}).run(env));
  // A constructor that env does not know makes the action fail instead of answering false.
  EXPECT_NE(failure(env, isInTypeFamilyApp({n("b")}, c("Unknown"), {v("b")})), "");
}

TEST(THInternal, RunTimeFunctionsReturnTheirFirstArgumentOnly) {
  // Throws as soon as it is forced, so any of the four functions that evaluated an ignored
  // argument would fail the test.
  const auto bottom = Kern::Lazy<int>::defer([]() -> int { throw Kern::ErrorCall("forced"); });
  EXPECT_EQ(bimapConst(1, bottom, bottom, bottom), 1);
  EXPECT_EQ(bifoldrConst(2, bottom, bottom, bottom, bottom), 2);
  EXPECT_EQ(bifoldMapConst(3, bottom, bottom, bottom), 3);
  EXPECT_EQ(bitraverseConst(4, bottom, bottom, bottom), 4);
}

TEST(THInternal, GlobalNamesOfGeneratedCode) {
  // Holds the name by reference. The rows are brace-initialized in place, so even a name returned
  // as a temporary would live as long as the array.
  struct Row {
    const Name& name;
    const char* text;
  };
  // The expected text is the package, a space and the module-qualified name. In the row for
  // composition the first of the two final dots is the separator and the second is the operator
  // itself.
  const Row rows[] = {
      {bimapConstValName(), "libdyadic Data.Bifunctor.TH.Internal.bimapConst"},
      {bitraverseConstValName(), "libdyadic Data.Bifunctor.TH.Internal.bitraverseConst"},
      {coerceValName(), "kern-prim Kern.Prim.coerce"},
      {seqValName(), "kern-prim Kern.Prim.seq"},
      {composeValName(), "base Kern.Base.."},
      {apValName(), "base Kern.Base.<*>"},
      {errorValName(), "base Kern.Err.error"},
      {appEndoValName(), "base Data.Semigroup.Internal.appEndo"},
      {wrapMonadDataName(), "base Control.Applicative.WrapMonad"},
      {traversableTypeName(), "base Data.Traversable.Traversable"},
      {bifunctorTypeName(), "base Data.Bifunctor.Bifunctor"},
  };
  // The package is dereferenced unchecked, so a name added to the table must have one.
  for (const Row& r : rows)
    EXPECT_EQ(Kern::toUtf8(*S::namePackage(r.name)) + " " + Kern::toUtf8(S::showName(r.name)), r.text);
  // The name space is checked apart because the printed text does not show it, and a data
  // constructor and a type may be spelled alike.
  EXPECT_EQ(S::nameSpace(dualDataName()), S::NameSpace::DataName);
  EXPECT_EQ(S::nameSpace(functorTypeName()), S::NameSpace::TcClsName);
  EXPECT_EQ(S::nameSpace(mappendValName()), S::NameSpace::VarName);
}

}  // namespace

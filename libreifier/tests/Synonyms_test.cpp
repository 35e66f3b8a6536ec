// Synonym expansion, application spines, unification.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include <Language/Lumen/TH/Datatype.hpp>

#include "KernTest.hpp"
#include "ReifierTest.hpp"

namespace {

using namespace Language::Lumen::TH::Datatype;
namespace S = Language::Lumen::TH::Syntax;
using namespace ReifierTest;
using KernTest::errorText;
using KernTest::shown;


// M, T data types; S p = M p; Two p q = M p; Nest p = S (S p).
S::DecEnv synonyms() {
  S::DecEnv env;
  env.add(S::DataD{{}, n("M"), {S::PlainTV(n("p"), Unit{})}, std::nullopt, {}, {}});
  // T is declared without parameters, yet the rows below apply it: expansion does not check the
  // arity of a data type.
  env.add(S::DataD{{}, n("T"), {}, std::nullopt, {}, {}});
  env.add(S::TySynD{n("S"), {S::PlainTV(n("p"), Unit{})}, app(c("M"), v("p"))});
  // Saturated only with both arguments, although q is unused on the right: Two x must come back
  // unchanged.
  env.add(S::TySynD{n("Two"), {S::PlainTV(n("p"), Unit{}), S::PlainTV(n("q"), Unit{})}, app(c("M"), v("p"))});
  env.add(S::TySynD{n("Nest"), {S::PlainTV(n("p"), Unit{})}, app(c("S"), app(c("S"), v("p")))});
  return env;
}

TEST(Synonyms, ExpandWhereSaturated) {
  const Type x = v("x"), y = v("y"), k = v("k");
  struct Row {
    Type in;
    Type out;
  };
  // Extra arguments are applied again to the expansion: S x y gives M x y. Parentheses and kind
  // arguments do not count towards saturation and vanish around an expanded synonym, while T keeps
  // its kind argument. Binder kinds and implicit parameter types are expanded too. In the last row
  // Nest p becomes S (S p), then M (M p), and with p = S x the result is M (M (M x)).
  const std::vector<Row> rows = {
      {app(c("S"), x), app(c("M"), x)},
      {app(c("Two"), x), app(c("Two"), x)},
      {app(app(c("S"), x), y), app(app(c("M"), x), y)},
      {app(c("T"), app(c("S"), x)), app(c("T"), app(c("M"), x))},
      {app(c("Unknown"), app(c("S"), x)), app(c("Unknown"), app(c("M"), x))},
      {S::InfixT{app(c("S"), x), n("T"), y}, S::InfixT{app(c("M"), x), n("T"), y}},
      {app(S::AppKindT{c("S"), k}, x), app(c("M"), x)},
      {app(S::AppKindT{c("T"), k}, x), app(S::AppKindT{c("T"), k}, x)},
      {app(S::ParensT{c("S")}, x), app(c("M"), x)},
      {S::ParensT{app(c("S"), x)}, app(c("M"), x)},
      {app(S::ParensT{c("T")}, x), app(c("T"), x)},
      {S::ForallT{{S::KindedTV(n("a"), S::SpecifiedSpec, app(c("S"), x))}, {}, v("a")},
       S::ForallT{{S::KindedTV(n("a"), S::SpecifiedSpec, app(c("M"), x))}, {}, v("a")}},
      {app(S::ForallT{{}, {}, v("a")}, x), S::ForallT{{}, {}, v("a")}},
      {app(S::ImplicitParamT{U"i", app(c("S"), x)}, y), S::ImplicitParamT{U"i", app(c("M"), x)}},
      {app(c("Nest"), app(c("S"), x)), app(c("M"), app(c("M"), app(c("M"), x)))},
  };
  S::DecEnv env = synonyms();
  for (const Row& r : rows) {
    EXPECT_EQ(S::runQ(env, resolveTypeSynonyms(r.in)), r.out) << shown(r.in);
    EXPECT_EQ(S::runQ(env, resolveKindSynonyms(r.in)), r.out);
  }
}

TEST(Synonyms, SpineSplit) {
  // The head loses its parentheses and the arguments come out left to right, kind arguments marked
  // as TyArg. A normal argument keeps its own parentheses.
  auto [h, args] = splitTypeApplication(app(S::AppKindT{S::ParensT{c("T")}, v("k")}, S::ParensT{v("a")}));
  EXPECT_EQ(h, c("T"));
  EXPECT_EQ(args, (std::vector{TyArg(v("k")), TANormal(S::ParensT{v("a")})}));
  EXPECT_EQ(filterTANormals(args), (std::vector<Type>{S::ParensT{v("a")}}));
}

TEST(Unification, Results) {
  const Type T = c("T"), U = c("U");
  struct Row {
    std::vector<Type> ts;
    Substitution out;
  };
  // Of two variables the left one is bound: a with b gives a := b. In a longer list the bindings
  // are carried through, so a, b, T binds a to T and not to b. A signature on a variable or
  // constructor is ignored when matching, but stays in a type that a variable is bound to.
  const std::vector<Row> rows = {
      {{}, {}},
      {{v("a")}, {}},
      {{v("a"), T}, {{n("a"), T}}},
      {{T, v("a")}, {{n("a"), T}}},
      {{v("a"), v("a")}, {}},
      {{v("a"), v("b")}, {{n("a"), v("b")}}},
      {{app(T, v("a")), app(T, U)}, {{n("a"), U}}},
      {{v("a"), v("b"), T}, {{n("a"), T}, {n("b"), T}}},
      {{S::SigT{v("a"), S::StarT{}}, T}, {{n("a"), T}}},
      {{S::SigT{T, v("k")}, T}, {}},
      {{v("a"), S::SigT{v("b"), v("k")}}, {{n("a"), S::SigT{v("b"), v("k")}}}},
      // Synonyms are expanded first.
      {{app(c("S"), v("a")), app(c("M"), T)}, {{n("a"), T}}},
  };
  S::DecEnv env = synonyms();
  for (const Row& r : rows) EXPECT_EQ(S::runQ(env, unifyTypes(r.ts)), r.out);
}

TEST(Unification, Failures) {
  const Type T = c("T"), U = c("U");
  const Type fa = S::ForallT{{S::PlainTV(n("a"), S::SpecifiedSpec)}, {}, v("a")};
  struct Row {
    std::vector<Type> ts;
    const char* message;
  };
  // The first two rows are the occurs check: a cannot equal T a, and the message puts the variable
  // first whichever side it stood on. For applications the message names the innermost parts that
  // differ. Quantified types are compared as written, so renaming the bound variable is enough to
  // make them fail.
  const std::vector<Row> rows = {
      {{v("a"), app(T, v("a"))}, "Unable to unify types (VarT a) and (AppT (ConT T) (VarT a))"},
      {{app(T, v("a")), v("a")}, "Unable to unify types (VarT a) and (AppT (ConT T) (VarT a))"},
      {{T, U}, "Unable to unify types (ConT T) and (ConT U)"},
      {{app(T, T), app(T, U)}, "Unable to unify types (ConT T) and (ConT U)"},
      {{fa, S::ForallT{{S::PlainTV(n("b"), S::SpecifiedSpec)}, {}, v("b")}},
       "Unable to unify types (ForallT [PlainTV a SpecifiedSpec] [] (VarT a)) and (ForallT [PlainTV b SpecifiedSpec] "
       "[] (VarT b))"},
      {{T, U, v("a")}, "Unable to unify types (ConT T) and (ConT U)"},
      {{v("a"), T, S::StarT{}}, "Unable to unify types (ConT T) and StarT"},
  };
  // No declarations are needed: a constructor that the environment does not know is left as it
  // stands.
  S::DecEnv env;
  for (const Row& r : rows) EXPECT_EQ(errorText([&] { (void)S::runQ(env, unifyTypes(r.ts)); }), r.message);
  EXPECT_EQ(S::runQ(env, unifyTypes({fa, fa})), Substitution{});
}

Type randomType(std::mt19937& g, int depth) {
  static const char* vars[] = {"a", "b", "c"};
  static const char* cons[] = {"T", "U"};
  // At depth 0 only a variable or a constructor can be picked, which ends the recursion. Above it
  // picks 2 and 3 both mean an application, so half the draws branch.
  int pick = std::uniform_int_distribution<int>(0, depth > 0 ? 3 : 1)(g);
  if (pick == 0) return v(vars[std::uniform_int_distribution<int>(0, 2)(g)]);
  if (pick == 1) return c(cons[std::uniform_int_distribution<int>(0, 1)(g)]);
  return app(randomType(g, depth - 1), randomType(g, depth - 1));
}

TEST(Unification, AUnifierMakesTheTypesEqual) {
  std::mt19937 g(107);
  S::DecEnv env;
  int unified = 0;
  for (int i = 0; i < 500; ++i) {
    const Type t = randomType(g, 3), u = randomType(g, 3);
    auto r = unify(t, u);
    // Pairs that do not unify say nothing about the property; the count at the end keeps the test
    // from passing on skipped pairs alone.
    if (r.isLeft()) continue;
    ++unified;
    // The substitution is idempotent here only after composing it with itself.
    Substitution s = r.fromRight();
    Substitution full = s;
    // One composition turns a := b, b := T into a := T. With three variables in play, four rounds
    // are enough to follow the longest chain.
    for (int k = 0; k < 4; ++k) full = combineSubstitutions(full, s);
    EXPECT_EQ(applySubstitution(full, t), applySubstitution(full, u)) << shown(t) << " ~ " << shown(u);
  }
  EXPECT_GT(unified, 50);
}

// A synonym whose right-hand side leads back to it, directly or through
// other synonyms or its arguments, is refused; synonyms that merely use
// each other, or themselves in their arguments, still expand.
TEST(Synonyms, ACycleIsRefusedWithItsName) {
  S::DecEnv env = synonyms();
  env.add(S::TySynD{n("Self"), {}, c("Self")});
  env.add(S::TySynD{n("A"), {}, app(c("M"), c("B"))});
  // A and B lead to each other, B through an argument of S, so the cycle is found from either end
  // and named after the synonym where the walk began.
  env.add(S::TySynD{n("B"), {}, app(c("S"), c("A"))});
  env.add(S::TySynD{n("L"), {S::PlainTV(n("p"), Unit{})}, app(c("M"), app(c("L"), v("p")))});
  // Leads into a cycle without being part of it, so the error names Self and not ToSelf.
  env.add(S::TySynD{n("ToSelf"), {}, c("Self")});
  struct Row {
    Type in;
    const char* refused;
  };
  const std::vector<Row> rows = {
      {c("Self"), "Self"},
      {app(c("T"), c("Self")), "Self"},
      {c("A"), "A"},
      {c("B"), "B"},
      {app(c("L"), c("T")), "L"},
      {c("ToSelf"), "Self"},
      {S::ForallT{{S::KindedTV(n("a"), S::SpecifiedSpec, c("Self"))}, {}, v("a")}, "Self"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(errorText([&] { (void)S::runQ(env, resolveTypeSynonyms(r.in)); }),
              std::string("Language.Lumen.TH.Datatype.resolveTypeSynonyms: the type synonym ") + r.refused +
                  " refers to itself")
        << shown(r.in);
  EXPECT_THROW((void)S::runQ(env, resolveTypeSynonyms(c("Self"))), S::QFailure);
  // Used in its own argument, and unsaturated: no cycle.
  EXPECT_EQ(S::runQ(env, resolveTypeSynonyms(app(c("S"), app(c("S"), app(c("Nest"), v("x")))))),
            app(c("M"), app(c("M"), app(c("M"), app(c("M"), v("x"))))));
  // L loops only once it has its argument; bare, it is never expanded and so comes back as it is.
  EXPECT_EQ(S::runQ(env, resolveTypeSynonyms(c("L"))), c("L"));
}

// f (f (... b)), depth applications deep.
Type nestedIn(const char* f, int depth, Type leaf = v("b")) {
  Type t = std::move(leaf);
  // Built from the leaf outwards in a loop, so making a very deep type needs no recursion here.
  for (int i = 0; i < depth; ++i) t = app(c(f), std::move(t));
  return t;
}

// The walks over types recurse: a type nested past the limit is refused
// with an error naming the walk (QFailure from a Q computation, ErrorCall
// from a plain function), one near the limit is walked.
TEST(Synonyms, WalksRefuseTypesNestedPastTheLimit) {
  S::DecEnv env = synonyms();
  // S is a synonym and exercises expansion; M is a data type, for the walks that take no
  // environment.
  const Type deep = nestedIn("S", 100'000);
  const Type deepM = nestedIn("M", 100'000);
  const std::string past = ": a type nested deeper than " + std::to_string(S::maxNesting) + " levels";
  const std::string in = "Language.Lumen.TH.Datatype.";
  struct Row {
    const char* walk;
    std::function<void()> run;
    bool inQ;
  };
  const Substitution toT{{n("b"), c("T")}};
  // The name expected is that of the walk that hits the limit, not of the function called:
  // unifyTypes expands synonyms first and fails there, and freeVariablesWellScoped and
  // quantifyType fail while collecting free variables.
  const std::vector<Row> rows = {
      {"resolveTypeSynonyms", [&] { (void)S::runQ(env, resolveTypeSynonyms(deep)); }, true},
      {"resolveTypeSynonyms", [&] { (void)S::runQ(env, unifyTypes({deep, deep})); }, true},
      {"freeVariables", [&] { (void)freeVariables(deepM); }, false},
      {"freeVariables", [&] { (void)freeVariablesWellScoped({deepM}); }, false},
      {"freeVariables", [&] { (void)quantifyType(deepM); }, false},
      {"applySubstitution", [&] { (void)applySubstitution(toT, deepM); }, false},
      {"unify", [&] { (void)unify(deepM, nestedIn("M", 100'000, c("T"))); }, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.walk);
    // Each closure runs twice, once for its message and once for the type of its exception, so it
    // must not use up what it captures.
    EXPECT_EQ(errorText(r.run), in + r.walk + past);
    if (r.inQ)
      EXPECT_THROW(r.run(), S::QFailure);
    else
      EXPECT_THROW(r.run(), Kern::ErrorCall);
  }

  // Near the limit: every synonym level is two levels of expansion.
  const int near = S::maxNesting - 10;
  // Half the depth is used because a synonym costs two levels; the plain M chain below can use all
  // of it.
  EXPECT_EQ(S::runQ(env, resolveTypeSynonyms(nestedIn("S", near / 2))), nestedIn("M", near / 2));
  const Type nearM = nestedIn("M", near);
  EXPECT_EQ(S::runQ(env, resolveTypeSynonyms(nearM)), nearM);
  EXPECT_EQ(freeVariables(nearM), std::vector<Name>{n("b")});
  EXPECT_EQ(applySubstitution(toT, nearM), nestedIn("M", near, c("T")));
  // The only difference lies at the very bottom, so finding b := T shows that the whole depth was
  // walked.
  EXPECT_EQ(unify(nearM, nestedIn("M", near, c("T"))).fromRight(), toT);
  EXPECT_EQ(quantifyType(nearM), Type(S::ForallT{{S::PlainTV(n("b"), S::SpecifiedSpec)}, {}, nearM}));
}

}  // namespace

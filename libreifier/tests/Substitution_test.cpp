// Substitution without capture, free variables in order, well-scoped
// binders, quantification, composition.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include <Language/Lumen/TH/Datatype.hpp>

#include "KernTest.hpp"
#include "ReifierTest.hpp"

namespace {

using namespace Language::Lumen::TH::Datatype;
namespace S = Language::Lumen::TH::Syntax;
using namespace ReifierTest;
using KernTest::shown;

Type forall(std::vector<S::TyVarBndr<S::Specificity>> bs, Type body) { return S::ForallT{std::move(bs), {}, body}; }
S::TyVarBndr<S::Specificity> plain(const char* s) { return S::PlainTV(n(s), S::SpecifiedSpec); }

TEST(Substitution, TypesAndBinders) {
  const Type T = c("T");
  struct Row {
    Substitution s;
    Type in;
    Type out;
  };
  const std::vector<Row> rows = {
      {{{n("a"), T}}, app(v("a"), v("b")), app(T, v("b"))},
      // An inserted type is not substituted again.
      {{{n("a"), v("b")}, {n("b"), T}}, v("a"), v("b")},
      // A forall that binds a key shadows it.
      {{{n("a"), T}}, forall({plain("a")}, v("a")), forall({plain("a")}, v("a"))},
      // A binder that would capture a free variable of an inserted type is renamed.
      {{{n("b"), v("a")}}, forall({plain("a")}, app(v("a"), v("b"))), forall({plain("fa")}, app(v("fa"), v("a")))},
      {{{n("b"), app(v("a"), v("fa"))}}, forall({plain("a")}, app(v("a"), v("b"))),
       forall({plain("ffa")}, app(v("ffa"), app(v("a"), v("fa"))))},
      // Binder kinds are substituted with the substitution before the binder.
      {{{n("k"), S::StarT{}}}, forall({S::KindedTV(n("a"), S::SpecifiedSpec, v("k"))}, v("a")),
       forall({S::KindedTV(n("a"), S::SpecifiedSpec, S::StarT{})}, v("a"))},
      {{{n("a"), c("X")}, {n("k"), S::StarT{}}}, forall({S::KindedTV(n("a"), S::SpecifiedSpec, v("k"))}, v("a")),
       forall({S::KindedTV(n("a"), S::SpecifiedSpec, S::StarT{})}, v("a"))},
      // Operators are no variables.
      {{{n("a"), T}}, S::InfixT{v("a"), n("a"), v("b")}, S::InfixT{T, n("a"), v("b")}},
  };
  for (const Row& r : rows) EXPECT_EQ(applySubstitution(r.s, r.in), r.out) << shown(r.in);
}

// Mended: renaming only against the inserted types captured a free "fa" of
// the body; the new name now also avoids the body's free names.
TEST(Substitution, RenamedBinderAvoidsTheBodysFreeNames) {
  const Type in = forall({plain("a")}, app(app(v("a"), v("b")), v("fa")));
  const Type out = applySubstitution({{n("b"), v("a")}}, in);
  EXPECT_EQ(out, forall({plain("ffa")}, app(app(v("ffa"), v("a")), v("fa"))));
  EXPECT_EQ(freeVariables(out), (std::vector{n("a"), n("fa")}));
  // An inner binder that shadows a key is renamed too when it would capture.
  EXPECT_EQ(applySubstitution({{n("b"), app(v("a"), v("fa"))}}, forall({plain("fa")}, forall({plain("fa")}, v("b")))),
            forall({plain("ffa")}, forall({plain("ffa")}, app(v("a"), v("fa")))));
}

TEST(Substitution, ConstructorVariablesShadowAndDoNotCapture) {
  ConstructorInfo ci{n("C"),
                     {S::KindedTV(n("e"), Unit{}, v("k"))},
                     {app(c("Show"), v("e"))},
                     {v("e"), v("a")},
                     {notStrictAnnot, notStrictAnnot},
                     NormalConstructor};
  ConstructorInfo shadowed = applySubstitution({{n("e"), c("Int")}, {n("k"), S::StarT{}}}, ci);
  EXPECT_EQ(shadowed.constructorVars, (std::vector{S::KindedTV(n("e"), Unit{}, Type(S::StarT{}))}));
  EXPECT_EQ(shadowed.constructorFields, (std::vector{v("e"), v("a")}));
  // Mended: a ↦ e used to put the field under the constructor's own e.
  ConstructorInfo moved = applySubstitution({{n("a"), v("e")}}, ci);
  EXPECT_EQ(moved.constructorVars, (std::vector{S::KindedTV(n("fe"), Unit{}, v("k"))}));
  EXPECT_EQ(moved.constructorFields, (std::vector{v("fe"), v("e")}));
  EXPECT_EQ(moved.constructorContext, (std::vector{app(c("Show"), v("fe"))}));
  EXPECT_EQ(freeVariables(ci), (std::vector{n("k"), n("a")}));
}

TEST(Substitution, FreeVariablesInOrder) {
  struct Row {
    Type t;
    std::vector<Name> fv;
  };
  const std::vector<Row> rows = {
      {c("T"), {}},
      {S::StarT{}, {}},
      {app(v("b"), app(v("a"), v("b"))), {n("b"), n("a")}},
      {forall({S::KindedTV(n("a"), S::SpecifiedSpec, v("k"))}, app(v("a"), v("c"))), {n("k"), n("c")}},
      {S::InfixT{v("a"), n("n"), v("b")}, {n("a"), n("b")}},
      {S::ForallT{{plain("a")}, {app(c("Eq"), v("c"))}, app(v("a"), v("d"))}, {n("c"), n("d")}},
  };
  for (const Row& r : rows) EXPECT_EQ(freeVariables(r.t), r.fv) << shown(r.t);
  EXPECT_EQ(freeVariables(std::vector{v("b"), v("a"), v("b")}), (std::vector{n("b"), n("a")}));
}

TEST(Substitution, CombiningAndScoping) {
  const Type T = c("T");
  EXPECT_EQ(combineSubstitutions({{n("a"), v("b")}}, {{n("b"), T}}), (Substitution{{n("a"), T}, {n("b"), T}}));
  EXPECT_EQ(combineSubstitutions({{n("a"), v("b")}}, {{n("a"), c("Y")}, {n("b"), T}}),
            (Substitution{{n("a"), T}, {n("b"), T}}));

  EXPECT_EQ(freeVariablesWellScoped({S::SigT{v("a"), v("k")}}),
            (std::vector{S::PlainTV(n("k"), Unit{}), S::KindedTV(n("a"), Unit{}, v("k"))}));
  EXPECT_EQ(freeVariablesWellScoped({S::ParensT{S::SigT{v("a"), S::StarT{}}}}),
            (std::vector{S::PlainTV(n("a"), Unit{})}));
  // b's kind mentions j, a's kind mentions k: each kind variable goes before its first user.
  EXPECT_EQ(freeVariablesWellScoped({app(S::SigT{v("a"), v("k")}, S::SigT{v("b"), v("j")})}),
            (std::vector{S::PlainTV(n("k"), Unit{}), S::KindedTV(n("a"), Unit{}, v("k")), S::PlainTV(n("j"), Unit{}),
                         S::KindedTV(n("b"), Unit{}, v("j"))}));

  const S::Cxt ctx{app(c("Eq"), v("b"))};
  const Type t = S::ForallT{{plain("b")}, ctx, app(v("a"), v("b"))};
  EXPECT_EQ(quantifyType(t), Type(S::ForallT{{plain("a"), plain("b")}, ctx, app(v("a"), v("b"))}));
  EXPECT_EQ(quantifyType(app(T, T)), app(T, T));
  EXPECT_EQ(quantifyType(v("a")), forall({plain("a")}, v("a")));
}

TEST(Substitution, FreshenedVariablesAreNewAndBoundOnesStay) {
  S::DecEnv env;
  const Type t = forall({plain("x")}, app(app(v("b"), v("x")), v("a")));
  const Type out = S::runQ(env, freshenFreeVariables(t));
  const auto fv = freeVariables(out);
  ASSERT_EQ(fv.size(), 2u);
  EXPECT_EQ(S::nameBase(fv[0]), U"b");
  EXPECT_EQ(S::nameBase(fv[1]), U"a");
  EXPECT_NE(fv[0], n("b"));
  // Fresh names are made in name order: a first.
  EXPECT_LT(fv[1].unique(), fv[0].unique());
}

// Random types over a few names: the empty substitution is the identity,
// and substituting a variable that is not free changes nothing.
Type randomType(std::mt19937& g, int depth) {
  static const char* names[] = {"a", "b", "fa", "k"};
  std::uniform_int_distribution<int> pick(0, depth > 0 ? 5 : 1);
  const char* x = names[std::uniform_int_distribution<int>(0, 3)(g)];
  switch (pick(g)) {
    case 0:
      return v(x);
    case 1:
      return c("T");
    case 2:
    case 3:
      return app(randomType(g, depth - 1), randomType(g, depth - 1));
    case 4:
      return forall({plain(x)}, randomType(g, depth - 1));
    default:
      return S::SigT{randomType(g, depth - 1), S::StarT{}};
  }
}

TEST(Substitution, PropertiesOverRandomTypes) {
  std::mt19937 g(46);
  for (int i = 0; i < 300; ++i) {
    const Type t = randomType(g, 5);
    EXPECT_EQ(applySubstitution({}, t), t);
    EXPECT_EQ(applySubstitution({{n("zz"), c("U")}}, t), t);
    // Nothing is captured: the free variables are those of t without b,
    // and a and fa where b was free.
    const Type out = applySubstitution({{n("b"), app(v("a"), v("fa"))}}, t);
    std::set<Name> want;
    bool hadB = false;
    for (const Name& x : freeVariables(t)) {
      if (x == n("b"))
        hadB = true;
      else
        want.insert(x);
    }
    if (hadB) want.insert({n("a"), n("fa")});
    const auto got = freeVariables(out);
    EXPECT_EQ(std::set<Name>(got.begin(), got.end()), want) << shown(t) << " gives " << shown(out);
  }
}

}  // namespace

// Declaration builders and predicate shapes.
#include <gtest/gtest.h>

#include <Language/Lumen/TH/Datatype.hpp>
#include <Language/Lumen/TH/Datatype/Internal.hpp>

#include "KernTest.hpp"
#include "ReifierTest.hpp"

namespace {

using namespace Language::Lumen::TH::Datatype;
namespace S = Language::Lumen::TH::Syntax;
using namespace ReifierTest;

// The Compat builders yield computations, so runQ runs each one against an empty environment and
// the checks look at the finished Dec. The predicate test below needs no environment: it takes
// types apart with asEqualPred and asClassPred, which answer nullopt for a shape they do not
// accept.
TEST(Builders, Declarations) {
  S::DecEnv env;
  const S::Dec none = S::runQ(env, dataDCompat(S::pureQ(Cxt{}), n("T"), {}, {}, {}));
  EXPECT_TRUE(none.get_if<S::DataD>()->deriving.empty());
  const S::Dec two = S::runQ(env, dataDCompat(S::pureQ(Cxt{}), n("T"), {}, {S::pureQ(S::Con(S::NormalC{n("A"), {}}))},
                                              {n("Show"), n("Eq")}));
  // Both class names share one clause that has no strategy. With no names, as in the first
  // declaration, there is no clause at all rather than an empty one.
  EXPECT_EQ(two.get_if<S::DataD>()->deriving, (std::vector{S::DerivClause{std::nullopt, {c("Show"), c("Eq")}}}));
  EXPECT_EQ(KernTest::utf8(Language::Lumen::TH::Ppr::pprint(two)), "data T = A deriving (Show, Eq)");
  const S::Dec inst = S::runQ(env, tySynInstDCompat(n("F"), std::nullopt, {S::pureQ(v("a")), S::pureQ(v("b"))},
                                                    S::pureQ(c("Int"))));
  // The arguments are applied one at a time from the left, so F with a and b becomes (F a) b.
  EXPECT_EQ(inst.get_if<S::TySynInstD>()->eqn.lhs, app(app(c("F"), v("a")), v("b")));
  EXPECT_EQ(S::runQ(env, *pragLineDCompat(7, U"f.x")), S::Dec(S::PragmaD{S::LineP{7, U"f.x"}}));
}

TEST(Builders, Predicates) {
  const Type x = v("x"), y = v("y");
  EXPECT_EQ(classPred(n("C"), {}), c("C"));
  EXPECT_EQ(asEqualPred(equalPred(x, y)), std::pair(x, y));
  // Parentheses around the whole equality stop asEqualPred, while asClassPred looks through
  // parentheses in the head of an application, as checked below.
  EXPECT_EQ(asEqualPred(S::ParensT{equalPred(x, y)}), std::nullopt);
  const Type viaName = app(app(S::ConT{Internal::eqTypeName()}, x), y);
  EXPECT_EQ(asEqualPred(viaName), std::pair(x, y));
  EXPECT_EQ(asClassPred(viaName), std::nullopt);
  EXPECT_EQ(asClassPred(equalPred(x, y)), std::nullopt);
  // Arguments from inside and outside the parentheses join in written order: (C a) b gives C with
  // [a, b].
  EXPECT_EQ(asClassPred(app(S::ParensT{app(c("C"), v("a"))}, v("b"))), std::pair(n("C"), std::vector{v("a"), v("b")}));
  // The kind argument k is dropped from the result; only the type argument a is reported.
  EXPECT_EQ(asClassPred(app(S::AppKindT{c("C"), v("k")}, v("a"))), std::pair(n("C"), std::vector{v("a")}));
  EXPECT_EQ(asClassPred(S::SigT{c("C"), S::StarT{}}), std::nullopt);
  // A plain "~" is not the global one.
  const Type plain = app(app(c("~"), x), y);
  EXPECT_EQ(asEqualPred(plain), std::nullopt);
  EXPECT_EQ(asClassPred(plain), std::pair(n("~"), std::vector{x, y}));
  EXPECT_EQ(arrowKCompat(S::StarT{}, S::StarT{}), S::arrowTo(S::StarT{}, S::StarT{}));
  EXPECT_EQ(KernTest::shown(Internal::starKindName()), "Kern.Prim.*");
}

}  // namespace

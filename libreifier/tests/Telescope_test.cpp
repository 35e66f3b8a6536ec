// Function types taken apart into telescopes and put together again.
#include <gtest/gtest.h>

#include <Language/Lumen/TH/Datatype.hpp>

#include "KernTest.hpp"
#include "ReifierTest.hpp"

namespace {

using namespace Language::Lumen::TH::Datatype;
namespace S = Language::Lumen::TH::Syntax;
using namespace ReifierTest;
using KernTest::errorText;

const Type star = S::StarT{};

TEST(Telescope, SplitAndJoin) {
  auto [a1, r1] = splitFunArgs(S::arrowTo(star, star));
  EXPECT_EQ(a1, (FunArgs{FAAnon{star}}));
  EXPECT_EQ(r1, star);

  const Type poly = S::ForallT{{S::PlainTV(n("k"), S::SpecifiedSpec)}, {}, S::arrowTo(v("k"), star)};
  auto [a2, r2] = splitFunArgs(poly);
  // One ForallT yields two steps, its binders and then its context, even when the context is
  // empty. Joining puts the pair back into a single node.
  EXPECT_EQ(a2, (FunArgs{FAForalls{ForallInvis{{S::PlainTV(n("k"), S::SpecifiedSpec)}}}, FACxt{{}}, FAAnon{v("k")}}));
  EXPECT_EQ(r2, star);
  EXPECT_EQ(joinFunArgs(a2, r2), poly);
  // The binder k and the anonymous argument of type k each give one entry; the empty context gives
  // none.
  EXPECT_EQ(funArgsAsTypes(a2), (std::vector<Type>{v("k"), v("k")}));

  // A context alone and a visible quantifier join as their own nodes.
  const FunArgs mixed{FACxt{{v("c")}}, FAForalls{ForallVis{{S::KindedTV(n("j"), Unit{}, star)}}}};
  EXPECT_EQ(joinFunArgs(mixed, v("j")),
            Type(S::ForallT{{}, {v("c")}, S::ForallVisT{{S::KindedTV(n("j"), Unit{}, star)}, v("j")}}));
  // A binder with a kind is turned into a signature, j :: *, where a plain one becomes just the
  // variable.
  EXPECT_EQ(funArgsAsTypes(mixed), (std::vector<Type>{v("c"), S::SigT{v("j"), star}}));
}

TEST(Telescope, VisibleArgumentsPairedInOrder) {
  const TyVarBndrUnit k = S::PlainTV(n("k"), Unit{}), j = S::PlainTV(n("j"), Unit{});
  const FunArgs dep{FAForalls{ForallVis{{k}}}, FAAnon{v("k")}};
  auto [pairs, rest] = filterVisFunArgsUpTo(std::vector{1, 2}, dep);
  // A visible binder consumes an element just as an anonymous argument does, but is tagged as
  // dependent.
  EXPECT_EQ(pairs, (std::vector<std::pair<int, VisFunArg>>{{1, VisFADep{k}}, {2, VisFAAnon{v("k")}}}));
  EXPECT_TRUE(rest.empty());

  auto [one, left] = filterVisFunArgsUpTo(std::vector{1}, FunArgs{FAForalls{ForallVis{{j, k}}}});
  EXPECT_EQ(one.size(), 1u);
  // A group of binders can be split: 1 takes j, and k stays behind in a group of its own.
  EXPECT_EQ(left, (FunArgs{FAForalls{ForallVis{{k}}}}));

  // Invisible steps are skipped; no elements leave the telescope whole.
  const FunArgs invis{FAForalls{ForallInvis{{}}}, FACxt{{}}, FAAnon{star}};
  EXPECT_EQ(filterVisFunArgsUpTo(std::vector<int>{}, invis).second, invis);
  EXPECT_EQ(filterVisFunArgsUpTo(std::vector{7}, invis).first.size(), 1u);
  // Only the anonymous argument is visible here, so a second element finds nothing to pair with,
  // which is an error.
  EXPECT_EQ(errorText([&] { (void)filterVisFunArgsUpTo(std::vector{1, 2}, invis); }),
            "filterVisFunArgsUpTo.go_fun_args: Too few FunArgs");
}

TEST(Telescope, AnonymousArgumentsGetFreshBinders) {
  S::DecEnv env;
  auto [binders, args] = S::runQ(env, bindAnonFunArgs(splitFunArgs(S::arrowTo(star, S::arrowTo(star, star))).first));
  ASSERT_EQ(binders.size(), 2u);
  EXPECT_NE(binders[0].name, binders[1].name);
  EXPECT_EQ(S::nameBase(binders[0].name), U"x");
  EXPECT_EQ(binders[0].kind, star);
  // Uniques grow from left to right, so the binders are made in argument order. Both have the base
  // name x and differ by unique alone.
  EXPECT_LT(binders[0].name.unique(), binders[1].name.unique());
  // Each anonymous argument becomes a visible quantifier of its own; neighbours are not merged
  // into one group.
  EXPECT_EQ(args, (FunArgs{FAForalls{ForallVis{{binders[0]}}}, FAForalls{ForallVis{{binders[1]}}}}));
}

}  // namespace

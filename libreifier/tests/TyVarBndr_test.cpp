// Binders built with a flag, taken apart, mapped.
#include <gtest/gtest.h>

#include <Language/Lumen/TH/Datatype/TyVarBndr.hpp>

namespace {

using namespace Language::Lumen::TH::Datatype::TyVarBndr;
namespace S = Language::Lumen::TH::Syntax;

TEST(TyVarBndr, PartsOfBothForms) {
  const Name a = S::mkName("a");
  const Type k = S::VarT{S::mkName("k")};
  // A plain binder stores no kind, and its kind is reported as *.
  EXPECT_EQ(tvKind(plainTVReq(a)), Type(S::StarT{}));
  EXPECT_EQ(tvKind(kindedTVReq(a, k)), k);
  EXPECT_EQ(tvName(kindedTVSpecified(a, k)), a);
  EXPECT_EQ(tvFlag(plainTVInferred(a)), InferredSpec);
  // Required and invisible binders both carry a Unit flag, so the two builders give equal values.
  EXPECT_EQ(plainTVReq(a), plainTVInvis(a));
  EXPECT_EQ(plainTVReq(a), S::PlainTV(a, Unit{}));
  EXPECT_EQ(defaultBndrFlag<Specificity>(), SpecifiedSpec);
  EXPECT_TRUE(isBndrReq(bndrReq));
  // With Unit as the flag there is nothing to tell the two apart: the flag always counts as
  // required, even when it was written as bndrInvis.
  EXPECT_FALSE(isBndrInvis(bndrInvis));
}

TEST(TyVarBndr, MapsCallOnlyWhatIsThere) {
  const Name a = S::mkName("a"), b = S::mkName("b");
  const Type k = S::VarT{S::mkName("k")};
  int kindCalls = 0;
  auto toStar = [&](const Type&) {
    ++kindCalls;
    return Type(S::StarT{});
  };
  // The * that tvKind reports for a plain binder is not passed to the function; only a stored kind
  // is. The counter must therefore still be 0 after all three maps.
  EXPECT_EQ(mapTVKind(toStar, plainTVReq(a)), plainTVReq(a));
  auto toStarM = [&](const Type& t) { return std::optional<Type>(toStar(t)); };
  EXPECT_EQ(mapMTVKind(toStarM, plainTVReq(a)), plainTVReq(a));
  EXPECT_EQ(traverseTVKind(toStarM, plainTVReq(a)), plainTVReq(a));
  EXPECT_EQ(kindCalls, 0);
  EXPECT_EQ(mapTVKind(toStar, kindedTVReq(a, k)), kindedTVReq(a, S::StarT{}));
  EXPECT_EQ(traverseTVKind(toStarM, kindedTVReq(a, k)), kindedTVReq(a, S::StarT{}));
  EXPECT_EQ(mapMTVKind(toStarM, kindedTVReq(a, k)), kindedTVReq(a, S::StarT{}));

  // Replacing the flag also changes its type, here from Unit to Specificity, while names, kinds
  // and order are kept.
  EXPECT_EQ(changeTVFlags(SpecifiedSpec, std::vector{plainTVReq(a), kindedTVReq(b, k)}),
            (std::vector{plainTVSpecified(a), kindedTVSpecified(b, k)}));
}

// The traversals run in the context of their functions' results: effects
// name, flag, kind, and nothing after a context stops.
TEST(TyVarBndr, TraversalsRunInTheFunctionsContext) {
  const Name a = S::mkName("a"), b = S::mkName("b");
  const Type k = S::VarT{S::mkName("k")};
  std::string order;
  // Each function notes its letter before it returns, so a call that stops the traversal still
  // shows in the order.
  auto name = [&](const Name& n) { order += 'n'; return std::optional<Name>(n); };
  auto noName = [&](const Name&) { order += 'n'; return std::optional<Name>(); };
  auto flag = [&](Unit) { order += 'f'; return std::optional<Specificity>(SpecifiedSpec); };
  auto noFlag = [&](Unit) { order += 'f'; return std::optional<Specificity>(); };
  auto kind = [&](const Type& t) { order += 'k'; return std::optional<Type>(t); };
  struct Row {
    bool monadic;
    bool nameOk, flagOk, kinded;
    const char* calls;
  };
  // Rows come in pairs, the applicative form and then the monadic one, with the same calls
  // expected. A plain binder leaves out k; a failing name leaves just n, and a failing flag nf.
  for (const Row& r : std::vector<Row>{{false, true, true, true, "nfk"}, {true, true, true, true, "nfk"},
                                       {false, true, true, false, "nf"}, {true, true, true, false, "nf"},
                                       {false, false, true, true, "n"}, {true, false, true, true, "n"},
                                       {false, true, false, true, "nf"}, {true, true, false, true, "nf"}}) {
    order.clear();
    const auto in = r.kinded ? kindedTVReq(a, k) : plainTVReq(a);
    const auto want = r.nameOk && r.flagOk ? std::optional(r.kinded ? kindedTVSpecified(a, k) : plainTVSpecified(a))
                                           : std::nullopt;
    const auto got = [&] {
      // The branches are spelled out because every lambda has a type of its own, so flag and
      // noFlag cannot be chosen by a conditional expression.
      if (r.nameOk && r.flagOk) return r.monadic ? mapMTV(name, flag, kind, in) : traverseTV(name, flag, kind, in);
      if (r.nameOk) return r.monadic ? mapMTV(name, noFlag, kind, in) : traverseTV(name, noFlag, kind, in);
      return r.monadic ? mapMTV(noName, flag, kind, in) : traverseTV(noName, flag, kind, in);
    }();
    EXPECT_EQ(got, want) << r.calls << r.monadic;
    EXPECT_EQ(order, r.calls) << r.monadic;
  }

  // Every combination in the list context.
  auto both = [&](const Name& n) { return std::vector<Name>{n, b}; };
  // Each name the function returns gives one binder, in the order returned, with flag and kind
  // repeated.
  EXPECT_EQ(traverseTVName(both, kindedTVReq(a, k)), (std::vector{kindedTVReq(a, k), kindedTVReq(b, k)}));
  EXPECT_EQ(mapMTVName(both, plainTVReq(a)), (std::vector{plainTVReq(a), plainTVReq(b)}));
  auto flags = [](Unit) { return std::vector<Specificity>{SpecifiedSpec, S::InferredSpec}; };
  EXPECT_EQ(traverseTVFlag(flags, plainTVReq(a)), (std::vector{plainTVSpecified(a), plainTVInferred(a)}));
  EXPECT_EQ(mapMTVFlag(flags, plainTVReq(a)), (std::vector{plainTVSpecified(a), plainTVInferred(a)}));
  // Two names, two flags and one kind give 2 * 2 * 1 = 4 binders.
  EXPECT_EQ(traverseTV(both, flags, [](const Type& t) { return std::vector<Type>{t}; }, kindedTVReq(a, k)).size(), 4U);
}

}  // namespace

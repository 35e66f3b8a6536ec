// Binders built with a flag, taken apart, mapped.
#include <gtest/gtest.h>

#include <Language/Lumen/TH/Datatype/TyVarBndr.hpp>

namespace {

using namespace Language::Lumen::TH::Datatype::TyVarBndr;
namespace S = Language::Lumen::TH::Syntax;

TEST(TyVarBndr, PartsOfBothForms) {
  const Name a = S::mkName("a");
  const Type k = S::VarT{S::mkName("k")};
  EXPECT_EQ(tvKind(plainTVReq(a)), Type(S::StarT{}));
  EXPECT_EQ(tvKind(kindedTVReq(a, k)), k);
  EXPECT_EQ(tvName(kindedTVSpecified(a, k)), a);
  EXPECT_EQ(tvFlag(plainTVInferred(a)), InferredSpec);
  EXPECT_EQ(plainTVReq(a), plainTVInvis(a));
  EXPECT_EQ(plainTVReq(a), S::PlainTV(a, Unit{}));
  EXPECT_EQ(defaultBndrFlag<Specificity>(), SpecifiedSpec);
  EXPECT_TRUE(isBndrReq(bndrReq));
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
  EXPECT_EQ(mapTVKind(toStar, plainTVReq(a)), plainTVReq(a));
  EXPECT_EQ(mapMTVKind(toStar, plainTVReq(a)), plainTVReq(a));
  EXPECT_EQ(kindCalls, 0);
  EXPECT_EQ(mapTVKind(toStar, kindedTVReq(a, k)), kindedTVReq(a, S::StarT{}));

  std::string order;
  auto r = mapMTV([&](const Name& n) { order += 'n'; return n; },
                  [&](Unit) { order += 'f'; return SpecifiedSpec; },
                  [&](const Type& t) { order += 'k'; return t; }, kindedTVReq(a, k));
  EXPECT_EQ(order, "nfk");
  EXPECT_EQ(r, kindedTVSpecified(a, k));

  EXPECT_EQ(changeTVFlags(SpecifiedSpec, std::vector{plainTVReq(a), kindedTVReq(b, k)}),
            (std::vector{plainTVSpecified(a), kindedTVSpecified(b, k)}));
}

}  // namespace

// The public module gives the names it exports: a using-declaration below
// fails to compile when the module stops exporting the name.
#include <Family/shimclasses.hpp>

#include <gtest/gtest.h>

#include "KernTest.hpp"

namespace face {
namespace G = Data::Functor::Classes::Generic::Internal;
using G::c1ShowsPrec;
using G::compareDefault;
using G::compareUAddr;
using G::compareUChar;
using G::compareUDouble;
using G::compareUFloat;
using G::compareUInt;
using G::compareUWord;
using G::ConType;
using G::conType;
using G::defaultOptions;
using G::eqDefault;
using G::eqUAddr;
using G::eqUChar;
using G::eqUDouble;
using G::eqUFloat;
using G::eqUInt;
using G::eqUWord;
using G::FunctorClassesDefault;
using G::FunctorClassesDefaultF;
using G::GEq;
using G::GEq1;
using G::GOrd;
using G::GOrd1;
using G::GRead;
using G::GRead1;
using G::GRead1Con;
using G::GReadCon;
using G::GShow;
using G::GShow1;
using G::GShow1Con;
using G::GShowCon;
using G::isNullaryCon;
using G::isNullaryDataType;
using G::isSymVar;
using G::latestKernOptions;
using G::liftCompareDefault;
using G::liftCompareOptions;
using G::liftEqDefault;
using G::liftEqOptions;
using G::liftReadPrecDefault;
using G::liftReadsPrecDefault;
using G::liftReadsPrecOptions;
using G::liftShowsPrecDefault;
using G::liftShowsPrecOptions;
using G::NonV4;
using G::NonV4Eq1Args;
using G::NonV4Ord1Args;
using G::NonV4Read1Args;
using G::NonV4Show1Args;
using G::Options;
using G::partialCompareDefault;
using G::productShowsPrec;
using G::readPrecDefault;
using G::readsPrecDefault;
using G::s1ShowsPrec;
using G::showsPrecDefault;
using G::showsPrecOptions;
using G::uCharShowsPrec;
using G::uDoubleShowsPrec;
using G::uFloatShowsPrec;
using G::uIntShowsPrec;
using G::uWordShowsPrec;
using G::v1ShowsPrec;
using G::V4;
using G::V4Eq1Args;
using G::V4Ord1Args;
using G::V4Read1Args;
using G::V4Show1Args;
}  // namespace face

namespace {

namespace G = Data::Functor::Classes::Generic::Internal;
namespace GR = Kern::GenericRep;

using Con = GR::M1<GR::Prod<GR::M1<GR::K1<long>, GR::MetaSel<"a">>, GR::M1<GR::K1<long>, GR::MetaSel<"b">>>,
                   GR::MetaCons<"C", GR::Prefix, true>>;

// Calls the interface structs directly on a representation built by hand, so the walks are checked
// without a described type or a conversion in between.
TEST(PublicNames, TheInternalInterfacesSlotBySlot) {
  // From the outside in, the braces are the constructor's M1, the Prod, then an M1 and a K1 for
  // each field, which puts 1 on the left and -2 on the right.
  const Con x{{{{1}}, {{-2}}}};
  EXPECT_TRUE(G::GEq<Con>::geq(x, x));
  EXPECT_EQ(G::GOrd<Con>::gcompare(x, x), Kern::Ordering::EQ);
  // GOrd names the equality that belongs to it as Eq, and it has to agree with the GEq result
  // above.
  EXPECT_TRUE(G::GOrd<Con>::Eq::geq(x, x));
  Kern::String out;
  G::GShow<Con>::gshowsPrec(G::defaultOptions, 11, x, out);
  // The true in MetaCons selects the record form with names and braces. At 11 the whole value gets
  // parentheses, but -2 gets none, since it follows an equals sign.
  EXPECT_EQ(KernTest::utf8(out), "(C {a = 1, b = -2})");
  const auto rs = Kern::readPrec_to_S(G::GRead<Con>::greadPrec(), 0, "C {a = 1, b = -2}");
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].first.unM1.right.unM1.unK1, -2);
  // The show functions append to out, so text left from the earlier call would make the emptiness
  // check fail.
  out.clear();
  // A constructor without fields contributes no text here, not even braces, although the form
  // passed is Rec.
  G::GShowCon<GR::U1>::gshowsPrecCon(G::defaultOptions, G::Rec, 0, GR::U1{}, out);
  EXPECT_TRUE(out.empty());
  // These work on types alone at compile time, which V1 needs, as it stands for a type with no
  // constructors. Con has two fields and so is not nullary.
  static_assert(G::isNullaryCon<GR::M1<GR::U1, GR::MetaCons<"N">>>());
  static_assert(!G::isNullaryCon<Con>());
  static_assert(G::isNullaryDataType<GR::M1<GR::V1, GR::MetaData<"E", "M">>>());
}

}  // namespace

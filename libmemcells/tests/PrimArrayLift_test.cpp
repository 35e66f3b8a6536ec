/*
 * Checks the expression that lift builds for a byte array and for a primitive array. bytesQuoted
 * assembles the expected inner part, a byte count and a byte literal, and fromBytes wraps it in
 * the call that turns bytes back into a primitive array. The tests compare lifted values with
 * these hand-built trees, then look at the name node and the printed text.
 */
#include <Data/Primitive/ByteArray.hpp>
#include <Data/Primitive/PrimArray/Lift.hpp>
#include <Data/Primitive/PrimArray.hpp>
#include <Kern/Char.hpp>
#include <Language/Lumen/TH/Ppr.hpp>
#include <Language/Lumen/TH/Syntax.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Data::Primitive;
namespace TH = Language::Lumen::TH::Syntax;

namespace {

// addrToByteArray n "bytes"#, as the core library rebuilds a byte array.
TH::Exp bytesQuoted(std::vector<std::uint8_t> bytes) {
  // The count is taken in a statement of its own, before the vector is moved into the literal;
  // read after the move it could be zero.
  TH::Exp count = TH::litE(TH::integerL(TH::IntegerL(std::int64_t(bytes.size()))));
  return TH::appE(TH::appE(TH::varE(TH::mkNameG_v("base", "Data.Array.Byte", "addrToByteArray")), count),
                  TH::litE(TH::stringPrimL(std::move(bytes))));
}

TH::Exp fromBytes(TH::Exp arg) {
  return TH::appE(TH::varE(TH::mkNameG_v("libmemcells", "Data.Primitive.PrimArray", "byteArrayToPrimArray")),
                  std::move(arg));
}

TEST(ByteArrayLift, TheContentsWithTheirCount) {
  EXPECT_EQ(TH::lift(byteArrayFromList<std::uint8_t>({1, 0, 255})), bytesQuoted({1, 0, 255}));
  EXPECT_EQ(TH::lift(ByteArray()), bytesQuoted({}));
}

TEST(PrimArrayLift, RebuildsTheArrayFromItsBytes) {
  // Little-endian element bytes, whatever the element type.
  PrimArray<std::int32_t> a = primArrayFromList<std::int32_t>(std::vector<std::int32_t>{1, -2});
  TH::Exp e = TH::lift(a);
  EXPECT_EQ(e, fromBytes(bytesQuoted({1, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff})));
  EXPECT_EQ(TH::liftTyped(a).unType(), e);

  const TH::AppE* app = e.get_if<TH::AppE>();
  ASSERT_NE(app, nullptr);
  const TH::VarE* fn = app->fun.get_if<TH::VarE>();
  ASSERT_NE(fn, nullptr);
  EXPECT_EQ(fn->name.flavour(), TH::Name::Flavour::NameG);
  EXPECT_EQ(fn->name.nameSpace(), TH::NameSpace::VarName);

  // The element type leaves no trace in the expression, so an empty double array is quoted as
  // count 0 with no bytes.
  EXPECT_EQ(TH::lift(PrimArray<double>()), fromBytes(bytesQuoted({})));
  // Bytes that belong to no element are quoted too.
  EXPECT_EQ(TH::lift(byteArrayToPrimArray<std::uint16_t>(byteArrayFromList<std::uint8_t>({7, 8, 9}))),
            fromBytes(bytesQuoted({7, 8, 9})));
  EXPECT_EQ(Kern::toUtf8(Language::Lumen::TH::Ppr::pprint(
                TH::lift(primArrayFromList<std::uint8_t>(std::vector<std::uint8_t>{65, 66})))),
            "Data.Primitive.PrimArray.byteArrayToPrimArray (Data.Array.Byte.addrToByteArray 2 \"AB\"#)");
}

}  // namespace

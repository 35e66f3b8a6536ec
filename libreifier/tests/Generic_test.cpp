// Generic representations: shape and round trip.
#include <gtest/gtest.h>

#include <Language/Lumen/TH/Datatype/Generic.hpp>

#include "ReifierTest.hpp"

namespace {

using namespace Language::Lumen::TH::Datatype;
namespace S = Language::Lumen::TH::Syntax;
using namespace ReifierTest;

template <class T>
T roundTrip(const T& x) {
  return Kern::Generic<T>::to(Kern::Generic<T>::from(x));
}

TEST(Generic, RoundTripsAndShapes) {
  for (auto v : {DatatypeVariant::Datatype, DatatypeVariant::Newtype, DatatypeVariant::DataInstance,
                 DatatypeVariant::NewtypeInstance, DatatypeVariant::TypeData})
    EXPECT_EQ(roundTrip(v), v);
  for (auto s : {Strictness::UnspecifiedStrictness, Strictness::Lazy, Strictness::Strict}) EXPECT_EQ(roundTrip(s), s);
  EXPECT_EQ(roundTrip(Unpackedness::Unpack), Unpackedness::Unpack);
  for (const auto& cv : {NormalConstructor, InfixConstructor, RecordConstructor({n("f")})}) EXPECT_EQ(roundTrip(cv), cv);
  EXPECT_EQ(roundTrip(unpackedAnnot), unpackedAnnot);
  const ConstructorInfo ci{n("C"), {S::PlainTV(n("e"), Unit{})}, {c("Ctx")}, {v("e")}, {isStrictAnnot}, InfixConstructor};
  EXPECT_EQ(roundTrip(ci), ci);
  const DatatypeInfo d{{c("Ctx")}, n("T"), {}, {v("a")}, DatatypeVariant::Newtype, S::StarT{}, {ci}};
  EXPECT_EQ(roundTrip(d), d);
  // NewtypeInstance is the right, right, left injection.
  const auto rep = Kern::Generic<DatatypeVariant>::from(DatatypeVariant::NewtypeInstance);
  EXPECT_FALSE(rep.unM1.isL1());
  EXPECT_FALSE(rep.unM1.r1().isL1());
  EXPECT_TRUE(rep.unM1.r1().r1().isL1());
  // datatypeName sits second in the left half.
  EXPECT_EQ(Kern::Generic<DatatypeInfo>::from(d).unM1.unM1.left.right.left.unM1.unK1, n("T"));
}

}  // namespace

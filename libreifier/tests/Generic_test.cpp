// Generic representations: shape and round trip.
#include <gtest/gtest.h>

#include <Language/Lumen/TH/Datatype/Generic.hpp>

#include "ReifierTest.hpp"

namespace {

using namespace Language::Lumen::TH::Datatype;
namespace S = Language::Lumen::TH::Syntax;
using namespace ReifierTest;

// Turns a value into its generic representation and back. The equality checks on the result show
// that no field or constructor is lost on the way, and the tests after them walk the
// representation itself: its injections, its products and the names attached to its types. Those
// walks depend on sums and products being split in halves, so adding a constructor or a field
// moves the paths.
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
  // Five constructors split into two and three, and the three into one and two. NewtypeInstance,
  // the fourth, is therefore the first of the last pair.
  EXPECT_FALSE(rep.unM1.isL1());
  EXPECT_FALSE(rep.unM1.r1().isL1());
  EXPECT_TRUE(rep.unM1.r1().r1().isL1());
  // datatypeName sits second in the left half.
  EXPECT_EQ(Kern::Generic<DatatypeInfo>::from(d).unM1.unM1.left.right.left.unM1.unK1, n("T"));
}

// Reads the metadata type of a representation node. The reference and const are removed first
// because decltype of a call such as r1() may be a reference, which has no nested types.
template <class R>
using MetaOf = typename std::remove_cvref_t<R>::meta;

TEST(Generic, Metadata) {
  // Datatype names and module, not newtypes.
  using DR = Kern::Generic<DatatypeInfo>::Rep;
  // The metadata is part of the type, so it is checked while compiling and a mismatch stops the
  // build instead of failing a test.
  static_assert(DR::meta::datatypeName == "DatatypeInfo" && DR::meta::moduleName == "Language.Lumen.TH.Datatype" &&
                !DR::meta::isNewtype);
  static_assert(Kern::Generic<Strictness>::Rep::meta::datatypeName == "Strictness");
  static_assert(Kern::Generic<ConstructorVariant>::Rep::meta::datatypeName == "ConstructorVariant");

  // The records with their field names, in prefix form.
  const auto fs = Kern::Generic<FieldStrictness>::from(unpackedAnnot);
  using FC = MetaOf<decltype(fs.unM1)>;
  static_assert(FC::conName == "FieldStrictness" && FC::conIsRecord && FC::conFixity == Kern::GenericRep::Prefix);
  static_assert(MetaOf<decltype(fs.unM1.unM1.left)>::selName == "fieldUnpackedness" &&
                MetaOf<decltype(fs.unM1.unM1.right)>::selName == "fieldStrictness");
  // The empty lists do not matter here: the value only serves to name the types of the nodes
  // through decltype.
  const ConstructorInfo ci{n("C"), {}, {}, {}, {}, NormalConstructor};
  const auto cr = Kern::Generic<ConstructorInfo>::from(ci).unM1;
  static_assert(MetaOf<decltype(cr)>::conIsRecord);
  // Six fields split into three and three, and each three into one and two. The first is thus at
  // left, left and the last at right, right, right.
  static_assert(MetaOf<decltype(cr.unM1.left.left)>::selName == "constructorName" &&
                MetaOf<decltype(cr.unM1.right.right.right)>::selName == "constructorVariant");
  const DatatypeInfo d{{}, n("T"), {}, {}, DatatypeVariant::Datatype, S::StarT{}, {}};
  const auto dr = Kern::Generic<DatatypeInfo>::from(d).unM1;
  // The last four of the seven fields split into two pairs: datatypeVariant is the second of the
  // first pair and datatypeCons the second of the other.
  static_assert(MetaOf<decltype(dr.unM1.right.left.right)>::selName == "datatypeVariant" &&
                MetaOf<decltype(dr.unM1.right.right.right)>::selName == "datatypeCons");

  // Sum constructors: names as declared, prefix, no record; the record
  // constructor's field is unnamed.
  const auto tdata = Kern::Generic<DatatypeVariant>::from(DatatypeVariant::TypeData);
  using TD = MetaOf<decltype(tdata.unM1.r1().r1().r1())>;
  // TypeData is the fifth of five constructors, so it is reached by going right three times.
  static_assert(TD::conName == "TypeData" && !TD::conIsRecord);
  const auto rc = Kern::Generic<ConstructorVariant>::from(RecordConstructor({n("f")}));
  using RC = MetaOf<decltype(rc.unM1.r1().r1())>;
  static_assert(RC::conName == "RecordConstructor" && !RC::conIsRecord && RC::conFixity == Kern::GenericRep::Prefix);
  static_assert(MetaOf<decltype(rc.unM1.r1().r1().unM1)>::selName.empty());
  // The value holds the record constructor, not this one, but decltype does not evaluate l1(), so
  // only the type of that side is read.
  static_assert(MetaOf<decltype(rc.unM1.r1().l1())>::conName == "InfixConstructor");
}

}  // namespace

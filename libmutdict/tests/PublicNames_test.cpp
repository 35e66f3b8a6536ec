// The public module gives the names it exports: a using-declaration below
// fails to compile when the module stops exporting the name.
#include <cstdint>
#include <string>

#include <Data/Primitive/PrimArray/Utils.hpp>
#include <Data/Vector/Rorariruzi.hpp>

namespace face {
using Data::Vector::Rorariruzi::alter;
using Data::Vector::Rorariruzi::alterM;
using Data::Vector::Rorariruzi::at;
using Data::Vector::Rorariruzi::atPrime;
using Data::Vector::Rorariruzi::atWithOrElse;
using Data::Vector::Rorariruzi::clone;
using Data::Vector::Rorariruzi::delete_;
using Data::Vector::Rorariruzi::Dictionary;
using Data::Vector::Rorariruzi::Dictionary_;
using Data::Vector::Rorariruzi::difference;
using Data::Vector::Rorariruzi::differenceWith;
using Data::Vector::Rorariruzi::FastRem;
using Data::Vector::Rorariruzi::findElem;
using Data::Vector::Rorariruzi::findEntry;
using Data::Vector::Rorariruzi::findWithDefault;
using Data::Vector::Rorariruzi::FrozenDictionary;
using Data::Vector::Rorariruzi::fromList;
using Data::Vector::Rorariruzi::initialize;
using Data::Vector::Rorariruzi::insert;
using Data::Vector::Rorariruzi::intersection;
using Data::Vector::Rorariruzi::intersectionWith;
using Data::Vector::Rorariruzi::intersectionWithKey;
using Data::Vector::Rorariruzi::keys;
using Data::Vector::Rorariruzi::length;
using Data::Vector::Rorariruzi::lookup;
using Data::Vector::Rorariruzi::lookupIndex;
using Data::Vector::Rorariruzi::lookupPrime;
using Data::Vector::Rorariruzi::member;
using Data::Vector::Rorariruzi::null;
using Data::Vector::Rorariruzi::size;
using Data::Vector::Rorariruzi::toList;
using Data::Vector::Rorariruzi::union_;
using Data::Vector::Rorariruzi::unionWith;
using Data::Vector::Rorariruzi::unionWithKey;
using Data::Vector::Rorariruzi::unsafeFreeze;
using Data::Vector::Rorariruzi::unsafeThaw;
using Data::Vector::Rorariruzi::upsert;
using Data::Vector::Rorariruzi::values;
using Data::Primitive::PrimArrayUtils::growWith;
using Data::Primitive::PrimArrayUtils::replicate;
}  // namespace face

namespace {

namespace T = Data::Vector::Rorariruzi;
namespace B = Data::Vector::Mutable;
namespace U = Data::Vector::Unboxed::Mutable;

// The using-declarations prove that the names exist. This test also instantiates and runs four of
// the operations, with no help from the shared test support header.
TEST(PublicNames, TableThroughThePublicModule) {
  const Control::Monad::Primitive::IO io;
  // The io token is passed at creation; the calls after it need just the table handle. Keys are
  // boxed strings and values unboxed integers.
  auto t = T::initialize<B::MVector, std::string, U::MVector, std::int64_t>(io, 1);
  // The string literal has to convert to the table's std::string key type.
  T::insert(t, "x", 1);
  // The function receives an optional value. Key "x" holds 1, so 2 is stored; for an absent key it
  // would store 0.
  T::upsert(t, [](auto v) { return v ? *v + 1 : 0; }, "x");
  // value_or turns a missing key into an ordinary mismatch, 0 against 2, without reading an empty
  // optional.
  EXPECT_EQ(T::lookup(t, "x").value_or(0), 2);
  // The upsert replaced the value in place and did not add a second entry.
  EXPECT_EQ(T::size(t), 1);
}

}  // namespace

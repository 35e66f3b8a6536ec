// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <vector>

#include <Data/Array/Base.hpp>
#include <Data/Array/IO.hpp>
#include <Data/Array/ST.hpp>
#include <Data/Array/Storable.hpp>

namespace face {
using Data::Array::Base::Array;
using Data::Array::Base::bounds;
using Data::Array::Base::elems;
using Data::Array::Base::getElems;
using Data::Array::Base::IArray;
using Data::Array::Base::listArray;
using Data::Array::Base::MArray;
using Data::Array::Base::newArray;
using Data::Array::Base::readArray;
using Data::Array::Base::UArray;
using Data::Array::Base::writeArray;
using Data::Array::IO::FdHandle;
using Data::Array::IO::hGetArray;
using Data::Array::IO::hGetBuf;
using Data::Array::IO::hPutArray;
using Data::Array::IO::hPutBuf;
using Data::Array::IO::IOArray;
using Data::Array::IO::IOUArray;
using Data::Array::ST::runSTArray;
using Data::Array::ST::runSTUArray;
using Data::Array::ST::STArray;
using Data::Array::ST::STArrayOf;
using Data::Array::ST::STUArray;
using Data::Array::ST::STUArrayOf;
using Data::Array::Storable::StorableArray;
using Data::Array::Storable::touchStorableArray;
using Data::Array::Storable::withStorableArray;
}  // namespace face

namespace {

namespace A = Data::Array::Base;
using A::Int;

TEST(PublicNames, ArraysThroughThePublicModules) {
  const auto r = Data::Array::ST::runSTUArray([](auto st) {
    // The type of st goes into the array type, so the array belongs to the state that runSTUArray
    // passes in. Bounds are inclusive: {0, 2} makes three elements, all 5, and the write at index
    // 1 turns them into 5, 6, 5.
    auto m = A::newArray<Data::Array::ST::STUArrayOf<decltype(st), Int, Int>>({0, 2}, 5);
    A::writeArray(m, 1, 6);
    // The mutable array itself is returned; runSTUArray hands it back as the array that elems
    // reads below.
    return m;
  });
  EXPECT_EQ(A::elems(r), (std::vector<Int>{5, 6, 5}));
  // These bounds start at 1, so an element's index and its offset in memory differ by one.
  const auto s = A::newArray<Data::Array::Storable::StorableArray<Int, Int>>({1, 3}, 7);
  A::writeArray(s, 2, 8);
  // The callback gets a raw element pointer, which counts from 0 and knows nothing of the bounds:
  // index 2 is offset 2 - 1 = 1.
  EXPECT_EQ(Data::Array::Storable::withStorableArray(s, [](const Int* p) { return p[1]; }), 8);
}

}  // namespace

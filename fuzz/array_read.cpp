// The readers of the boxed and small arrays' text forms. The first byte
// picks the type, the rest is read as UTF-8 text; where it reads, the value
// must survive show then read.
//
//   a Array int64_t   b SmallArray String   c Array (Array int)
//   d bounded unboxed array of Int32 over (Int, Int) bounds
#include <Data/Array/Base.hpp>
#include <Data/Array/Base/Read.hpp>
#include <Data/Primitive/Array.hpp>
#include <Data/Primitive/Array/Read.hpp>
#include <Data/Primitive/SmallArray.hpp>
#include <Data/Primitive/SmallArray/Read.hpp>

#include <cstdint>

#include "RoundTrip.hpp"

namespace {

using Kern::String;
using Data::Primitive::Array;
using Data::Primitive::SmallArray;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkReadOfPickedType<Array<std::int64_t>, SmallArray<String>, Array<Array<int>>,
                              Data::Array::Base::UArray<std::pair<std::int64_t, std::int64_t>, std::int32_t>>(data, size);
  return 0;
}

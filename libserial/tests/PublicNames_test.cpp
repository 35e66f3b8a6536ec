// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <cstdint>
#include <vector>

#include <Data/Binary.hpp>
#include <Data/Binary/Containers.hpp>
#include <Data/Binary/Generic.hpp>
#include <Data/Binary/Numeric.hpp>
#include <Data/Monoid.hpp>
#include <Data/Tree.hpp>
#include <Data/Version.hpp>

namespace face {
using Data::Binary::Binary;
using Data::Binary::decode;
using Data::Binary::decodeFile;
using Data::Binary::decodeFileOrFail;
using Data::Binary::decodeOrFail;
using Data::Binary::Decoder;
using Data::Binary::encode;
using Data::Binary::encodeFile;
using Data::Binary::get;
using Data::Binary::isolate;
using Data::Binary::label;
using Data::Binary::lookAhead;
using Data::Binary::pushChunk;
using Data::Binary::pushEndOfInput;
using Data::Binary::put;
using Data::Binary::putList;
using Data::Binary::runGet;
using Data::Binary::runGetIncremental;
using Data::Binary::runGetOrFail;
using Data::Binary::runPut;
using Data::Monoid::Sum;
using Data::Tree::Tree;
using Data::Version::Version;
}  // namespace face

namespace {

namespace DB = Data::Binary;

// Uses just the public encode and decode, and checks the value rather than the bytes. The list
// takes 24 bytes: the count 2, then 1 and -1 in eight bytes each. Nothing in them names the
// element type, so the caller has to give decode the same type that was encoded; another type
// would read the same bytes in its own way.
TEST(PublicNames, RoundTripThroughThePublicModule) {
  const std::vector<std::int64_t> xs{1, -1};
  const DB::LazyBytes bytes = DB::encode(xs);
  EXPECT_EQ(DB::decode<std::vector<std::int64_t>>(bytes), xs);
}

}  // namespace

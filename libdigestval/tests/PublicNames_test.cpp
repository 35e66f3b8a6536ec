// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Kern/Char.hpp>

#include <Data/Hash.hpp>
#include <Data/Hash/Rolling.hpp>

#include "KernTest.hpp"

namespace face {
using Data::Hash::combine;
using Data::Hash::Hash;
using Data::Hash::hash;
using Data::Hash::hashInt;
using Data::Hash::hashWord64;
using Data::Hash::Rolling::RollingHash;
using Data::Hash::Rolling::rollingHash;
using Data::Hash::Rolling::addAndRoll;
}  // namespace face

namespace {

TEST(PublicNames, HashesThroughThePublicModules) {
  EXPECT_EQ(KernTest::shown(Data::Hash::hash(Kern::String(U"abc"))).rfind("Hash {asWord64 = ", 0), 0u);
  EXPECT_NE(Data::Hash::hash(Kern::String(U"abc")), Data::Hash::hash(Kern::String(U"abd")));
}

}  // namespace

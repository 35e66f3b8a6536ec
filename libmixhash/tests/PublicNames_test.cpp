// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Kern/Char.hpp>

#include <Data/Digest/Murmur32.hpp>
#include <Data/Digest/Murmur64.hpp>

#include "KernTest.hpp"

namespace face {
using Data::Digest::Murmur32::Hash32;
using Data::Digest::Murmur32::hash32;
using Data::Digest::Murmur32::hash32Add;
using Data::Digest::Murmur32::hash32WithSeed;
using Data::Digest::Murmur32::Hashable32;
using Data::Digest::Murmur64::combine;
using Data::Digest::Murmur64::Hash64;
using Data::Digest::Murmur64::hash64;
using Data::Digest::Murmur64::hash64Add;
using Data::Digest::Murmur64::hash64WithSeed;
using Data::Digest::Murmur64::Hashable64;
}  // namespace face

namespace {

TEST(PublicNames, HashesThroughThePublicModules) {
  const Kern::String s = U"abc";
  EXPECT_EQ(KernTest::shown(Data::Digest::Murmur64::hash64(s)).rfind("Hash64 0x", 0), 0u);
  EXPECT_EQ(KernTest::shown(Data::Digest::Murmur32::hash32(s)).rfind("Hash32 0x", 0), 0u);
}

}  // namespace

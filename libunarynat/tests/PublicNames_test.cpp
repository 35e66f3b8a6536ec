// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Data/Peano.hpp>
#include <Data/Peano/Data.hpp>
#include <Data/Peano/Read.hpp>

#include "KernTest.hpp"

namespace face {
using Data::Peano::compare;
using Data::Peano::enumFrom;
using Data::Peano::enumFromTo;
using Data::Peano::fromInteger;
using Data::Peano::infinity;
using Data::Peano::maxBound;
using Data::Peano::minBound;
using Data::Peano::Peano;
using Data::Peano::pred;
using Data::Peano::quotRem;
using Data::Peano::succ;
using Data::Peano::toInteger;
}  // namespace face

namespace {

namespace P = Data::Peano;

TEST(PublicNames, NaturalsThroughThePublicModules) {
  const P::Peano two = P::fromInteger(Kern::Num::Integer(2));
  EXPECT_EQ(KernTest::showAt(0, two), "Succ (Succ Zero)");
  EXPECT_EQ(P::toInteger(P::succ(two)), Kern::Num::Integer(3));
  EXPECT_EQ(Kern::read<P::Peano>(U"Succ Zero"), P::succ(P::minBound()));
}

}  // namespace

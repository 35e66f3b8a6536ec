// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <System/Random.hpp>
#include <System/Random/Stateful.hpp>

namespace face {
using System::Random::genByteString;
using System::Random::getStdGen;
using System::Random::getStdRandom;
using System::Random::initStdGen;
using System::Random::mkStdGen;
using System::Random::newStdGen;
using System::Random::random;
using System::Random::randomIO;
using System::Random::randomR;
using System::Random::randomRIO;
using System::Random::randomRs;
using System::Random::randoms;
using System::Random::setStdGen;
using System::Random::StdGen;
using System::Random::uniform;
using System::Random::uniformR;
// System/Random/Stateful.hpp
using System::Random::AtomicGenM;
using System::Random::globalStdGen;
using System::Random::IOGenM;
using System::Random::newIOGenM;
using System::Random::runSTGen;
using System::Random::STGenM;
using System::Random::uniformListM;
using System::Random::uniformRM;
using System::Random::uniformWord64;
}  // namespace face

namespace {

TEST(PublicNames, DrawsThroughThePublicModules) {
  const System::Random::StdGen g = System::Random::mkStdGen(42);
  const int x = System::Random::randomR<int>(1, 6, g).first;
  EXPECT_GE(x, 1);
  EXPECT_LE(x, 6);
  EXPECT_EQ(System::Random::randomR<int>(1, 6, g).first, x);
}

}  // namespace

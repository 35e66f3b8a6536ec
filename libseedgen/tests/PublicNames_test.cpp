// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <System/Random/SplitMix.hpp>
#include <System/Random/SplitMix32.hpp>

#include "KernTest.hpp"

namespace face {
using System::Random::SplitMix::bitmaskWithRejection64;
using System::Random::SplitMix::initSMGen;
using System::Random::SplitMix::mkSMGen;
using System::Random::SplitMix::newSMGen;
using System::Random::SplitMix::nextDouble;
using System::Random::SplitMix::nextInt;
using System::Random::SplitMix::nextWord32;
using System::Random::SplitMix::nextWord64;
using System::Random::SplitMix::seedSMGen;
using System::Random::SplitMix::SMGen;
using System::Random::SplitMix::splitSMGen;
using System::Random::SplitMix::unseedSMGen;
}  // namespace face
namespace face32 {
using System::Random::SplitMix32::mkSMGen;
using System::Random::SplitMix32::nextWord32;
using System::Random::SplitMix32::SMGen;
using System::Random::SplitMix32::splitSMGen;
}  // namespace face32

namespace {

TEST(PublicNames, GeneratorsThroughThePublicModules) {
  EXPECT_EQ(System::Random::SplitMix::nextWord64(System::Random::SplitMix::mkSMGen(0)).first, 0x9474f0eb06d79fd8ull);
  EXPECT_EQ(KernTest::showAt(11, System::Random::SplitMix32::SMGen{0xFFFFFFFFu, 3}), "(SMGen 4294967295 3)");
}

}  // namespace

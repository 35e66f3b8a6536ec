// Both SplitMix generators read with >> through their main headers alone:
// the readers are compiled in libseedgen.so.
#include <System/Random/SplitMix.hpp>
#include <System/Random/SplitMix32.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace {

namespace S = System::Random::SplitMix;
namespace S32 = System::Random::SplitMix32;

TEST(StreamRead, GeneratorsReadThroughTheirMainHeaders) {
  std::istringstream is("SMGen 1 3 SMGen 5 7 SMGen 1 2");
  S::SMGen g = S::mkSMGen(42);
  S32::SMGen h = S32::mkSMGen(42);
  EXPECT_TRUE(is >> g >> h);
  std::ostringstream os;
  os << g << ' ' << h;
  EXPECT_EQ(os.str(), "SMGen 1 3 SMGen 5 7");
  // An even gamma is no reading.
  is >> g;
  EXPECT_TRUE(is.fail());
  std::ostringstream kept;
  kept << g;
  EXPECT_EQ(kept.str(), "SMGen 1 3");
}

}  // namespace

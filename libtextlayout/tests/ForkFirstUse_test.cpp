// A child forked while another thread makes the first use of a value the
// library makes lazily (the reader of alignments) makes that use too, and finishes.
#include <Text/PrettyPrint/Boxes.hpp>
#include <Text/PrettyPrint/Boxes/Read.hpp>

#include <gtest/gtest.h>

#include "FirstUseFork.hpp"

namespace {

TEST(ForkFirstUse, AChildForkedAmidAnotherThreadsFirstUseFinishesIt) {
  EXPECT_EQ(
      KernTest::failedFirstUses({
          {"readMaybe<Alignment>", [] { (void)Kern::readMaybe<Text::PrettyPrint::Boxes::Alignment>("AlignLast"); }},
      }),
      "");
}

}  // namespace

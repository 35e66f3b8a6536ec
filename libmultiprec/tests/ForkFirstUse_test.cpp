// A child forked while another thread makes the first use of a value the
// library makes lazily (the readers) makes that use too, and finishes.
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Integer/Read.hpp>
#include <Kern/Num/Natural/Read.hpp>
#include <Kern/Read.hpp>

#include <gtest/gtest.h>

#include "FirstUseFork.hpp"

namespace {

TEST(ForkFirstUse, AChildForkedAmidAnotherThreadsFirstUseFinishesIt) {
  EXPECT_EQ(KernTest::failedFirstUses({
                {"readMaybe<Integer>", [] { (void)Kern::readMaybe<Kern::Num::Integer>("-12345678901234567890"); }},
                {"readMaybe<Natural>", [] { (void)Kern::readMaybe<Kern::Num::Natural>("12345678901234567890"); }},
            }),
            "");
}

}  // namespace

// A child forked while another thread makes the first use of a value the
// library makes once (IO's empty alternative) makes that use too, and
// finishes.
#include <Data/Functor/Plus.hpp>

#include <gtest/gtest.h>

#include "FirstThrowHold.hpp"

namespace {

// The shared failing cell: a child forked while another thread makes its
// failure finishes the use and gets the failure.
TEST(ForkFirstUse, AChildForkedAmidTheFirstEmptyAlternativeFinishesIt) {
  using Plus = Data::Functor::Plus::Plus<Kern::Layers::IO>;
  EXPECT_EQ(KernTest::failedFirstUses({{"Plus<IO>::zero<int>", [] {
                                          KernTest::firstThrow::slowed([] {
                                            try {
                                              const auto zero = Plus::zero<int>();
                                              (void)zero.value();
                                              std::abort();
                                            } catch (const Kern::ErrorCall&) {
                                            }
                                          });
                                        }}}),
            "");
}

}  // namespace

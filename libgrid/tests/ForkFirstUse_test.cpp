// A child forked while another thread makes the first use of a value the
// library makes once (the shared cell of undefined lazy elements) makes
// that use too, and finishes.
#include <Data/Array/Base/Boxed.hpp>
#include <Data/Array/Base/Core.hpp>

#include <gtest/gtest.h>

#include <cstdlib>

#include "FirstThrowHold.hpp"

namespace {

template <class Bottom>
void demandBottom(Bottom bottom) {
  KernTest::firstThrow::slowed([&] {
    try {
      (void)bottom().value();
      std::abort();
    } catch (const Kern::ErrorCall&) {
    }
  });
}

// The cells are failing: a child forked while another thread makes the
// failure finishes the use and gets it.
TEST(ForkFirstUse, AChildForkedAmidTheFirstUndefinedElementFinishesIt) {
  namespace B = Data::Array::Base;
  EXPECT_EQ(KernTest::failedFirstUses({
                {"arrEleBottom", [] { demandBottom(B::arrEleBottom<Kern::Lazy<int>>); }},
                {"coreBottom", [] { demandBottom(B::detail::coreBottom<Kern::Lazy<int>>); }},
            }),
            "");
}

}  // namespace

// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Family/coalg.hpp>

#include <gtest/gtest.h>

namespace face {
using Control::Comonad::ap;
using Control::Comonad::apFlipped;
using Control::Comonad::apLeft;
using Control::Comonad::apRight;
using Control::Comonad::cfix;
using Control::Comonad::cokleisliCompose;
using Control::Comonad::cokleisliThen;
using Control::Comonad::Comonad;
using Control::Comonad::ComonadApply;
using Control::Comonad::comonadApplyTable;
using Control::Comonad::ComonadBase;
using Control::Comonad::ComonadTable;
using Control::Comonad::comonadTable;
using Control::Comonad::coproduct;
using Control::Comonad::duplicate;
using Control::Comonad::extend;
using Control::Comonad::extendFlipped;
using Control::Comonad::extract;
using Control::Comonad::kfix;
using Control::Comonad::liftW;
using Control::Comonad::liftW2;
using Control::Comonad::liftW3;
using Control::Comonad::wfix;
}  // namespace face

namespace {

TEST(PublicNames, ComonadsThroughThePublicModules) {
  const Kern::NonEmpty<int> w{1, {2, 3}};
  EXPECT_EQ(Control::Comonad::extend([](const Kern::NonEmpty<int>& v) { return static_cast<int>(v.size()); }, w),
            (Kern::NonEmpty<int>{3, {2, 1}}));
}

}  // namespace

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
using Control::Comonad::Cokleisli;
using Control::Comonad::CokleisliF;
using Control::Comonad::CokleisliResultF;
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
using Control::Comonad::runCokleisli;
using Control::Comonad::liftW2;
using Control::Comonad::liftW3;
using Control::Comonad::wfix;
using Control::Comonad::Env::Class::ask;
using Control::Comonad::Env::Class::asks;
using Control::Comonad::Env::Class::ComonadEnv;
using Control::Comonad::Hoist::Class::cohoist;
using Control::Comonad::Store::Class::ComonadStore;
using Control::Comonad::Store::Class::ComonadStoreBase;
using Control::Comonad::Store::Class::experiment;
using Control::Comonad::Store::Class::lowerPeek;
using Control::Comonad::Store::Class::lowerPos;
using Control::Comonad::Store::Class::peek;
using Control::Comonad::Store::Class::peeks;
using Control::Comonad::Store::Class::pos;
using Control::Comonad::Store::Class::seek;
using Control::Comonad::Store::Class::seeks;
using Control::Comonad::Traced::Class::ComonadTraced;
using Control::Comonad::Traced::Class::trace;
using Control::Comonad::Traced::Class::traces;
using Control::Comonad::Trans::Class::lower;
using Control::Comonad::Trans::Env::env;
using Control::Comonad::Trans::Env::EnvT;
using Control::Comonad::Trans::Env::envT;
using Control::Comonad::Trans::Env::EnvTF;
using Control::Comonad::Trans::Env::local;
using Control::Comonad::Trans::Env::lowerEnvT;
using Control::Comonad::Trans::Env::runEnv;
using Control::Comonad::Trans::Env::runEnvT;
using Control::Comonad::Trans::Store::runStore;
using Control::Comonad::Trans::Store::runStoreT;
using Control::Comonad::Trans::Store::store;
using Control::Comonad::Trans::Store::StoreT;
using Control::Comonad::Trans::Store::StoreTF;
using Control::Comonad::Trans::Traced::censor;
using Control::Comonad::Trans::Traced::listen;
using Control::Comonad::Trans::Traced::listens;
using Control::Comonad::Trans::Traced::runTraced;
using Control::Comonad::Trans::Traced::traced;
using Control::Comonad::Trans::Traced::TracedT;
using Control::Comonad::Trans::Traced::TracedTF;
using Data::Functor::Composition::compose;
using Data::Functor::Composition::ComposeO;
using Data::Functor::Composition::Composition;
using Data::Functor::Composition::decompose;
}  // namespace face

namespace {

// The using-declarations above are settled when the file compiles, so they give nothing to run.
// This test adds one call at run time, by its fully qualified name and with no library header but
// the one included above, so that header must also bring a working instance for NonEmpty and not
// just the name.
TEST(PublicNames, ComonadsThroughThePublicModules) {
  // The first brace member is the head and the second the rest, so this is 1, 2, 3 and has three
  // suffixes: 1 2 3, then 2 3, then 3.
  const Kern::NonEmpty<int> w{1, {2, 3}};
  // extend calls the function once per position with the suffix starting there, and puts the
  // answers in the same shape: sizes 3, 2, 1. Handing over the whole list each time would give 3,
  // 3, 3 instead. The cast makes the result a NonEmpty of int, the type of the expected value.
  // That value stands in parentheses because the preprocessor does not group by braces and would
  // split the macro's arguments at the commas.
  EXPECT_EQ(Control::Comonad::extend([](const Kern::NonEmpty<int>& v) { return static_cast<int>(v.size()); }, w),
            (Kern::NonEmpty<int>{3, {2, 1}}));
}

}  // namespace

// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Family/recursion.hpp>

#include <gtest/gtest.h>

#include "KernTest.hpp"

namespace face {
using Data::Fix::ana;
using Data::Fix::anaM;
using Data::Fix::cata;
using Data::Fix::cataM;
using Data::Fix::Fix;
using Data::Fix::fixToMu;
using Data::Fix::fixToNu;
using Data::Fix::foldFix;
using Data::Fix::foldFixM;
using Data::Fix::foldMu;
using Data::Fix::foldNu;
using Data::Fix::hoistFix;
using Data::Fix::hoistFixPrime;
using Data::Fix::hoistMu;
using Data::Fix::hoistNu;
using Data::Fix::hylo;
using Data::Fix::hyloM;
using Data::Fix::Layer;
using Data::Fix::Mu;
using Data::Fix::muToFix;
using Data::Fix::Nu;
using Data::Fix::nuToFix;
using Data::Fix::refold;
using Data::Fix::refoldM;
using Data::Fix::unFix;
using Data::Fix::unfoldFix;
using Data::Fix::unfoldFixM;
using Data::Fix::unfoldMu;
using Data::Fix::unfoldNu;
using Data::Fix::unwrapFix;
using Data::Fix::unwrapMu;
using Data::Fix::unwrapNu;
using Data::Fix::wrapFix;
using Data::Fix::wrapMu;
using Data::Fix::wrapNu;
}  // namespace face

namespace {

// The using-declarations above only show that the names exist. This test also instantiates a
// reader, a conversion and a text form together.
TEST(PublicNames, FixedPointsThroughThePublicModules) {
  using N = Data::Fix::Fix<Kern::MaybeF>;
  // Reading relies on the Read specialization for Fix, which the public header brings in through
  // Data/Fix/Read.hpp and which no using-declaration could check.
  const N one = Kern::read<N>(U"Fix (Just (Fix Nothing))");
  // The Fix text is now an argument of unfoldMu, so it gains a pair of parentheses that the input
  // did not have.
  EXPECT_EQ(KernTest::shown(Data::Fix::fixToMu(one)), "unfoldMu unFix (Fix (Just (Fix Nothing)))");
}

}  // namespace

// The public module gives the names it exports: a using-declaration below
// fails to compile when the module stops exporting the name.
#include <Family/foldcase.hpp>

#include <gtest/gtest.h>

namespace face {
using Data::CaseInsensitive::CI;
using Data::CaseInsensitive::FoldCase;
using Data::CaseInsensitive::foldCase;
using Data::CaseInsensitive::foldedCase;
using Data::CaseInsensitive::map;
using Data::CaseInsensitive::mk;
using Data::CaseInsensitive::original;
using Data::CaseInsensitive::Internal::foldCaseBS;
using Data::CaseInsensitive::Internal::toLower8;
using Data::CaseInsensitive::Unsafe::unsafeMk;
}  // namespace face

namespace {
TEST(PublicNames, TheModulesThroughTheUmbrella) {
  EXPECT_EQ(Data::CaseInsensitive::mk(Data::Text::Text("AB")).foldedCase(), Data::Text::Text("ab"));
}
}  // namespace

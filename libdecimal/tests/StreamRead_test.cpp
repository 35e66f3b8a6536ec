// Scientific reads with >> through Data/Scientific.hpp alone: the reader is
// compiled in libdecimal.so.
#include <Data/Scientific.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Data::Scientific::Scientific;

TEST(StreamRead, ScientificReadsThroughItsMainHeader) {
  std::istringstream is("  2.5e-1 rest");
  Scientific x;
  EXPECT_TRUE(is >> x);
  EXPECT_EQ(x, Scientific(25, -2));
  std::istringstream bad("e5");
  bad >> x;
  EXPECT_TRUE(bad.fail());
  EXPECT_EQ(x, Scientific(25, -2));
}

}  // namespace

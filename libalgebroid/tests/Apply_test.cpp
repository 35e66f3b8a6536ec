#include <Data/Functor/Bind/Class.hpp>

#include <gtest/gtest.h>

namespace {
namespace C = Data::Functor::Bind::Class;
TEST(ApplyRows, Smoke) {
  std::vector<int> a{1, 2};
  std::vector<char> b{'x', 'y'};
  auto r = C::liftF2([](int x, char c) { return std::pair(x, c); }, a, b);
  ASSERT_EQ(r.size(), 4u);
}
}  // namespace

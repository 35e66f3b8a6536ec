#include <Data/Functor/Bind/HashMap.hpp>
#include <Data/Functor/Plus.hpp>

#include <gtest/gtest.h>

namespace {
namespace A = Data::Functor::Alt;
TEST(AltRows, Smoke) {
  std::optional<int> n;
  auto s = A::some(n);
  EXPECT_FALSE(s.has_value());
  auto m = A::many(n);
  EXPECT_TRUE(m.has_value());
}
}  // namespace

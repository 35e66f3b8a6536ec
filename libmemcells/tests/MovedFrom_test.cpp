// An array handle moved from (by construction or assignment) is the empty
// array, as a standard container is: size 0, nothing to walk, and usable
// again, also after the handle it moved to is gone.
#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <string>
#include <utility>

#include <Data/Primitive/Array.hpp>
#include <Data/Primitive/ByteArray.hpp>
#include <Data/Primitive/PrimArray.hpp>
#include <Data/Primitive/SmallArray.hpp>

namespace {

using namespace Data::Primitive;
using Control::Monad::Primitive::IO;
using Int = std::int64_t;
using S = StateOf<IO>;

// How to make a full one of each kind, and what it holds.
struct Bytes {
  using T = MutableByteArray<S>;
  static T make() { return newByteArray(IO{}, 24); }
};
struct FrozenBytes {
  using T = ByteArray;
  static T make() { return unsafeFreezeByteArray(Bytes::make()); }
};
struct Prims {
  using T = MutablePrimArray<S, Int>;
  static T make() { return newPrimArray<Int>(IO{}, 5); }
};
struct FrozenPrims {
  using T = PrimArray<Int>;
  static T make() { return unsafeFreezePrimArray(Prims::make()); }
};
struct Boxed {
  using T = MutableArray<S, std::string>;
  static T make() { return newArray(IO{}, 3, std::string("an element long enough to live on the heap")); }
};
struct FrozenBoxed {
  using T = Array<std::string>;
  static T make() { return unsafeFreezeArray(Boxed::make()); }
};
struct FrozenBools {
  using T = Array<bool>;
  static T make() { return unsafeFreezeArray(newArray(IO{}, 3, true)); }
};
struct Small {
  using T = SmallArray<std::string>;
  static T make() { return unsafeFreezeSmallArray(newSmallArray(IO{}, 2, std::string("small"))); }
};

template <class K>
class MovedFrom : public ::testing::Test {};
using Kinds = ::testing::Types<Bytes, FrozenBytes, Prims, FrozenPrims, Boxed, FrozenBoxed, FrozenBools, Small>;
TYPED_TEST_SUITE(MovedFrom, Kinds);

template <class T>
void expectEmpty(const T& x) {
  EXPECT_EQ(x.size(), 0);
  EXPECT_TRUE(x.empty());
  if constexpr (requires { x.begin(); }) {
    EXPECT_TRUE(x.begin() == x.end());
  }
}

TYPED_TEST(MovedFrom, IsTheEmptyArrayAndUsable) {
  using T = typename TypeParam::T;
  T x = TypeParam::make();
  const Int n = x.size();
  ASSERT_GT(n, 0);
  {
    T y = std::move(x);  // dropped before x is read
    EXPECT_EQ(y.size(), n);
  }
  expectEmpty(x);
  // Assigned a full one, moved into another and back.
  x = TypeParam::make();
  EXPECT_EQ(x.size(), n);
  T z = TypeParam::make();
  z = std::move(x);
  expectEmpty(x);
  EXPECT_EQ(z.size(), n);
  x = z;
  EXPECT_EQ(x.size(), n);
  // Taking the block out of an array (where a kind offers it) leaves it
  // empty too.
  if constexpr (requires { { std::move(z).block() } -> std::same_as<Internal::BlockRef>; }) {
    const Internal::BlockRef b = std::move(z).block();
    EXPECT_EQ(b->size(), x.block()->size());
    expectEmpty(z);
  }
}

}  // namespace

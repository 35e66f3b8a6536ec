// A table handle moved from (by construction or assignment) is an empty
// table: size 0, nothing to walk, and usable as any table, also after the
// handle it moved to is gone.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "TableSupport.hpp"

using namespace tsupport;

namespace {

template <template <class, class> class KV, class K, template <class, class> class VV, class V>
struct Kind {
  using Table = I::Dictionary<RealWorld, KV, K, VV, V>;
  static Table make() { return I::initialize<KV, K, VV, V>(IO{}, 4); }
};

template <class T>
struct Entries;
template <class V>
struct Entries<Kind<U::MVector, Int, U::MVector, V>> {
  static Int key(int i) { return i; }
  static V value(int i) { return static_cast<V>(i % 2 == 0); }
};
template <class V>
struct Entries<Kind<B::MVector, std::string, B::MVector, V>> {
  static std::string key(int i) { return "a key long enough to live on the heap " + std::to_string(i); }
  static V value(int i) {
    if constexpr (std::is_same_v<V, bool>)
      return i % 2 == 0;
    else
      return std::to_string(i);
  }
};

template <class C>
class MovedFrom : public ::testing::Test {};
using Kinds = ::testing::Types<Kind<U::MVector, Int, U::MVector, Int>, Kind<U::MVector, Int, U::MVector, bool>,
                               Kind<B::MVector, std::string, B::MVector, std::string>,
                               Kind<B::MVector, std::string, B::MVector, bool>>;
TYPED_TEST_SUITE(MovedFrom, Kinds);

template <class C, class T>
void expectEmptyAndUsable(const T& t) {
  using E = Entries<C>;
  EXPECT_EQ(t.size(), 0u);
  EXPECT_EQ(I::length(t), 0);
  EXPECT_TRUE(I::null(t));
  EXPECT_TRUE(t.begin() == t.end());
  EXPECT_TRUE(I::toList(t).empty());
  EXPECT_FALSE(I::member(t, E::key(1)));
  EXPECT_EQ(t.find(E::key(1)), nullptr);
  // Usable as any table: it grows past its first size and deletes.
  for (int i = 0; i < 20; ++i) I::insert(t, E::key(i), E::value(i));
  I::upsert(t, [](auto) { return E::value(3); }, E::key(21));
  I::delete_(t, E::key(0));
  EXPECT_EQ(I::length(t), 20);
  EXPECT_EQ(I::lookup(t, E::key(7)), E::value(7));
  EXPECT_FALSE(I::member(t, E::key(0)));
}

TYPED_TEST(MovedFrom, ConstructionLeavesAnEmptyTable) {
  using C = TypeParam;
  using E = Entries<C>;
  auto t = C::make();
  for (int i = 0; i < 5; ++i) I::insert(t, E::key(i), E::value(i));
  {
    auto u = std::move(t);
    EXPECT_EQ(I::length(u), 5);
  }
  expectEmptyAndUsable<C>(t);
}

TYPED_TEST(MovedFrom, AssignmentLeavesAnEmptyTable) {
  using C = TypeParam;
  using E = Entries<C>;
  auto t = C::make();
  I::insert(t, E::key(1), E::value(1));
  auto u = C::make();
  u = std::move(t);
  EXPECT_EQ(I::length(u), 1);
  expectEmptyAndUsable<C>(t);
  // Assigned a handle again, it is that table.
  t = u;
  I::insert(t, E::key(2), E::value(2));
  EXPECT_EQ(I::length(u), 2);
  EXPECT_TRUE(t == u);
}

}  // namespace

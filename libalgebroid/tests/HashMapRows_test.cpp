// The hash-map rows against a std::map model, with the trie's own checker
// on every result and a weak hash that forces collisions.
#include <Data/Functor/Bind/HashMap.hpp>
#include <Data/HashMap/Internal/Debug.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace {

namespace C = Data::Functor::Bind::Class;
namespace I = Data::HashMap::Internal;

// Four hash words for every key: most keys share their node with others.
struct WeakHashing {
  // Keys 1, 5, 9 and 13 all hash to 1, so the cases below can collide with small keys. The
  // remainder decides the hash word; equal still compares the whole key, so colliding keys stay
  // distinct.
  static std::uint64_t hash(const long& k) { return static_cast<std::uint64_t>(k % 4); }
  static bool equal(const long& a, const long& b) { return a == b; }
};
using HM = I::HashMap<long, long, WeakHashing>;
using Model = std::map<long, long>;

HM fromModel(const Model& m) {
  HM out;
  for (const auto& [k, v] : m) out = I::insert(k, v, out);
  return out;
}
// Copying into a std::map drops the trie's own iteration order, so results compare by key and
// value alone.
template <class Map>
Model toModel(const Map& m) {
  Model out;
  for (const auto& l : m) out[l.key] = l.value;
  return out;
}
// f receives a's value first. It is a plain function pointer, so the lambdas passed here must
// capture nothing.
Model keyedWith(const Model& a, const Model& b, long (*f)(long, long)) {
  Model out;
  for (const auto& [k, v] : a)
    if (auto it = b.find(k); it != b.end()) out[k] = f(v, it->second);
  return out;
}

struct Case {
  Model left, right;
};
// In the third case 1 and 5 are shared, while 9 and 13 have the same hash word but sit on one side
// each. The fourth has two colliding groups, keys with remainder 0 and keys with remainder 3.
const Case cases[] = {
    {{}, {}},
    {{{1, 10}}, {{2, 20}}},
    {{{1, 10}, {2, 20}, {5, 50}, {9, 90}}, {{1, 11}, {5, 55}, {13, 130}}},
    {{{0, 1}, {4, 2}, {8, 3}, {12, 4}, {3, 5}}, {{4, 6}, {8, 7}, {3, 8}, {7, 9}}},
};

TEST(HashMapRows, KeyedIntersectionAndUnionAgainstTheModel) {
  for (const auto& c : cases) {
    const HM a = fromModel(c.left), b = fromModel(c.right);
    // Not symmetric, so swapped operands would show: key 5 of the third case gives 50 * 1000 + 55
    // = 50055.
    const auto sum = C::liftF2([](long x, long y) { return x * 1000 + y; }, a, b);
    EXPECT_TRUE(I::Debug::isValid(sum));
    EXPECT_EQ(toModel(sum), keyedWith(c.left, c.right, [](long x, long y) { return x * 1000 + y; }));
    const auto right = C::apRightF(a, b), left = C::apLeftF(a, b);
    EXPECT_EQ(toModel(right), keyedWith(c.left, c.right, [](long, long y) { return y; }));
    EXPECT_EQ(toModel(left), keyedWith(c.left, c.right, [](long x, long) { return x; }));
    const auto u = Data::Functor::Alt::alt(a, b);
    EXPECT_TRUE(I::Debug::isValid(u));
    // Starting from the right and overwriting with the left makes the left win on shared keys: key
    // 1 of the third case keeps 10, not 11.
    Model um = c.right;
    for (const auto& [k, v] : c.left) um[k] = v;
    EXPECT_EQ(toModel(u), um);
    EXPECT_EQ(toModel(Data::Functor::Alt::alt(a, Data::Functor::Plus::zero<I::HashMapF<long, WeakHashing>, long>())),
              c.left);
  }
}

TEST(HashMapRows, ApplyKeepsCollisionsCollisions) {
  const HM a = fromModel({{1, 1}, {5, 2}});
  // Precondition of the test: keys 1 and 5 share hash word 1 and nothing else is in the map, so
  // the root itself is the collision node.
  ASSERT_EQ(a.kind(), I::Kind::Collision);
  using FM = I::HashMap<long, std::function<long(long)>, WeakHashing>;
  const FM fs = I::insert(5L, std::function<long(long)>([](long x) { return -x; }),
                          I::insert(1L, std::function<long(long)>([](long x) { return x + 1; }), FM()));
  const auto r = C::apF(fs, a);
  EXPECT_EQ(r.kind(), I::Kind::Collision);
  EXPECT_TRUE(I::Debug::isValid(r));
  EXPECT_EQ(toModel(r), (Model{{1, 2}, {5, -2}}));
}

TEST(HashMapRows, BindKeepsAKeyOnlyWhereItsImageHasIt) {
  const HM m = fromModel({{1, 10}, {2, 20}, {3, 30}, {6, 60}});
  // Each value's image holds its own key only for even values / 10.
  auto k = [](long v) {
    // Key 100 is in each image but not in m, so it must not reach the result. Value 20 gives {2:
    // 21, 100: 0}, from which key 2 keeps 21; value 10 gives {100: 0}, so key 1 disappears.
    HM img = fromModel({{100, 0}});
    if ((v / 10) % 2 == 0) img = I::insert(v / 10, v + 1, img);
    return img;
  };
  const auto r = C::bindF(m, k);
  EXPECT_TRUE(I::Debug::isValid(r));
  EXPECT_EQ(toModel(r), (Model{{2, 21}, {6, 61}}));
  EXPECT_EQ(toModel(C::bindF(fromModel({}), k)), Model{});
}

}  // namespace

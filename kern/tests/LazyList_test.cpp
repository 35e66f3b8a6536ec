// On-demand lists: cells and elements built when first looked at.
#include <Kern/LazyList.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "KernTest.hpp"

namespace {

using Kern::LazyList;
using L = LazyList<std::int64_t>;

// The naturals from k on, endless, counting the cells that were built.
L from(std::int64_t k, int& built) {
  return L::defer([k, &built] {
    ++built;
    return L::cons(k, from(k + 1, built));
  });
}

TEST(LazyList, OnlyWhatIsWalkedIsBuilt) {
  int built = 0;
  const L xs = from(0, built);
  EXPECT_EQ(built, 0);
  EXPECT_EQ(Kern::take(3, xs), (std::vector<std::int64_t>{0, 1, 2}));
  EXPECT_EQ(built, 3);
  EXPECT_EQ(Kern::take(2, xs), (std::vector<std::int64_t>{0, 1}));  // shared: built once
  EXPECT_EQ(built, 3);
  static_assert(std::input_iterator<L::iterator>);
}

TEST(LazyList, ElementsAreDeferredToo) {
  const L xs = L::cons(Kern::Lazy<std::int64_t>::defer([]() -> std::int64_t { throw Kern::ErrorCall("looked at"); }),
                       L::cons(7, L::nil()));
  EXPECT_EQ(xs.tail().head(), 7);
  EXPECT_EQ(KernTest::errorText([&] { (void)xs.head(); }), "looked at");
  EXPECT_TRUE(L::nil().null());
  EXPECT_EQ(KernTest::errorText([] { (void)L::nil().head(); }), "Prelude.head: empty list");
  EXPECT_EQ(Kern::toVector(L::cons(1, L::cons(2, L::nil()))), (std::vector<std::int64_t>{1, 2}));
}

// A million cells walked and dropped: no stack grows with the length.
TEST(LazyList, LongListsTakeNoStack) {
  int built = 0;
  std::int64_t sum = 0, seen = 0;
  {
    const L xs = from(1, built);
    for (const std::int64_t x : xs) {
      sum += x;
      if (++seen == 1000000) break;
    }
  }
  EXPECT_EQ(sum, std::int64_t{1000000} * 1000001 / 2);
  L strict = L::nil();
  for (int i = 0; i < 1000000; ++i) strict = L::cons(std::int64_t{i}, strict);
  EXPECT_EQ(strict.head(), 999999);
}

}  // namespace

/*
 * Checks that Down sorts in reverse, hashes as its wrapped value does and keeps its wrapper under
 * Kern::fmap.
 */
#include <Kern/Down.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using Kern::Down;

TEST(Down, OrdersBackwardsAndHashesAsItsValue) {
  std::vector<Down<int>> xs{{2}, {5}, {1}};
  std::sort(xs.begin(), xs.end());
  // Ascending order of Down puts the largest wrapped value first.
  EXPECT_EQ(xs, (std::vector<Down<int>>{{5}, {2}, {1}}));
  EXPECT_EQ(Kern::hash(Down<int>{7}), Kern::hash(7));
  EXPECT_EQ(std::hash<Down<int>>{}(Down<int>{7}), std::hash<Down<int>>{}(Down<int>{7}));
  EXPECT_EQ(Kern::fmap([](int v) { return v * 2; }, Down<int>{4}), Down<int>{8});
}

}  // namespace

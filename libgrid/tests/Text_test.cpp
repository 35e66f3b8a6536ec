#include <gtest/gtest.h>

#include <Data/Array/Base.hpp>
#include <Data/Array/Base/Read.hpp>
#include <Kern/Read.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <ranges>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "KernTest.hpp"

using namespace Data::Array::Base;
using KernTest::errorText;
using KernTest::showAt;

namespace {

using UI = UArray<Int, Int>;

TEST(TextForm, ShowAtBothPrecedences) {
  const auto a = listArray<UI>({1, 3}, {10, 20, 30});
  EXPECT_EQ(showAt(0, a), "array (1,3) [(1,10),(2,20),(3,30)]");
  EXPECT_EQ(showAt(10, a), "array (1,3) [(1,10),(2,20),(3,30)]");
  EXPECT_EQ(showAt(11, a), "(array (1,3) [(1,10),(2,20),(3,30)])");
  EXPECT_EQ(showAt(0, listArray<UI>({1, 0}, {})), "array (1,0) []");
  EXPECT_EQ(showAt(0, listArray<UI>({-1, -1}, {-5})), "array (-1,-1) [(-1,-5)]");
  EXPECT_EQ(showAt(0, std::vector<UI>{listArray<UI>({0, 0}, {1}), listArray<UI>({1, 0}, {})}),
            "[array (0,0) [(0,1)],array (1,0) []]");
  EXPECT_EQ(showAt(0, listArray<Array<Int, bool>>({0, 1}, {true, false})), "array (0,1) [(0,True),(1,False)]");
  std::ostringstream os;
  os << a;
  EXPECT_EQ(os.str(), "array (1,3) [(1,10),(2,20),(3,30)]");
}

TEST(TextForm, ReadsBackTheShownForm) {
  const auto a = listArray<UI>({1, 3}, {10, 20, 30});
  for (int d : {0, 11}) {
    const auto r = Kern::readMaybe<UI>(showAt(d, a));
    ASSERT_TRUE(r) << d;
    EXPECT_TRUE(*r == a);
  }
  EXPECT_TRUE(Kern::readMaybe<UI>(" ( (array  ( 1 , 2 )  [ (1,5) , (2,6) ]) ) "));
  EXPECT_FALSE(Kern::readMaybe<UI>("arrays (1,2) []"));
  EXPECT_FALSE(Kern::readMaybe<UI>("array (1,2)"));
  // As a constructor's field (precedence 11) the bare form does not read; in parentheses it does.
  EXPECT_FALSE(Kern::readMaybe<std::optional<UI>>("Just array (1,1) [(1,1)]"));
  EXPECT_TRUE(Kern::readMaybe<std::optional<UI>>("Just (array (1,1) [(1,1)])"));
  // The read array is built as array builds it: an index outside the
  // bounds fails the build.
  EXPECT_NE(errorText([] { (void)Kern::readMaybe<UI>("array (1,2) [(3,1)]"); }), "");
  // Bounds whose size wraps a machine integer are refused, not trusted.
  using UP = UArray<std::pair<Int, Int>, std::int32_t>;
  EXPECT_EQ(errorText([] {
              (void)Kern::readMaybe<UP>("array ((0,0),(4611686018427387904,3)) [((0,0),1),((0,1),2),((0,2),3),((0,3),4)]");
            }),
            "Ix.rangeSize: range too large for Int");
  EXPECT_EQ(errorText([] { (void)Kern::readMaybe<UI>("array (0,9223372036854775807) []"); }),
            "Ix.rangeSize: range too large for Int");
  std::istringstream is("array (0,1) [(0,4),(1,5)] rest");
  UI got;
  is >> got;
  EXPECT_TRUE(is);
  EXPECT_EQ(elems(got), (std::vector<Int>{4, 5}));
  std::istringstream bad("nothing");
  bad >> got;
  EXPECT_TRUE(bad.fail());
}

// Bounds are taken only as far as the text pays for them: up to 2^20
// positions that no pair names are allowed, and one more per character of
// the text; more are refused before the array is allocated (the first case
// asked for 73 GB).
TEST(TextForm, RefusesBoundsTheTextDoesNotPayFor) {
  using UP = UArray<std::pair<Int, Int>, std::int32_t>;
  EXPECT_EQ(errorText([] {
              (void)Kern::readMaybe<UP>("array ((0,0),(4611686904,3)) [((0,0),1),((0,1),2),((0,2),3),((0,3),4)]");
            }),
            "Data.Array.Base.readIArray: 4 elements for bounds of 18446747620 indices");
  EXPECT_EQ(errorText([] { (void)Kern::readMaybe<UI>("array (1,1048597) []"); }),
            "Data.Array.Base.readIArray: 0 elements for bounds of 1048597 indices");
  EXPECT_EQ(errorText([] { (void)Kern::readMaybe<Array<Int, bool>>("array (0,9999999) [(0,True)]"); }),
            "Data.Array.Base.readIArray: 1 elements for bounds of 10000000 indices");
  // At the limit (2^20 and the 20 characters) the array is built, its
  // unnamed positions as array leaves them.
  const auto atLimit = Kern::readMaybe<UI>("array (1,1048596) []");
  ASSERT_TRUE(atLimit);
  EXPECT_EQ(numElements(*atLimit), (Int(1) << 20) + 20);
  const auto paid = Kern::readMaybe<UArray<Int, bool>>("(array (0,1048577) [(0,True),(1048577,True)])");
  ASSERT_TRUE(paid);
  EXPECT_TRUE(at(*paid, 1048577));
  EXPECT_FALSE(at(*paid, 1));
  // Duplicate pairs pay too: the text holds every one of them.
  EXPECT_TRUE(Kern::readMaybe<UI>("array (1,1048578) [(1,0),(1,0)]"));
}

// One read has one budget for the positions no pair names, shared by every
// array in the value: arrays nested in a list, a tuple or another array
// cannot each take it (256 of these asked for 2 GiB from 5 KB of text).
TEST(TextForm, NestedArraysShareOneBudget) {
  const std::string full = "array (0,1048575) []";  // 2^20 unnamed positions
  const std::string refused = "Data.Array.Base.readIArray: 0 elements for bounds of 1048576 indices";
  const auto readsAs = [](const auto& tag, const std::string& text) {
    using T = std::decay_t<decltype(tag)>;
    return errorText([&] { EXPECT_TRUE(Kern::readMaybe<T>(text)) << text; });
  };
  // One array alone, in any container: its own read's budget, each time.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(readsAs(UI{}, full), "");
  EXPECT_EQ(readsAs(std::vector<UI>{}, "[" + full + "]"), "");
  EXPECT_EQ(readsAs(std::pair<UI, UI>{}, "(((" + full + ")),array (0,-1) [])"), "");
  EXPECT_EQ(readsAs(Array<Int, UI>{}, "array (0,0) [(0," + full + ")]"), "");
  // Two of them in one read: the second passes the budget.
  EXPECT_EQ(readsAs(std::vector<UI>{}, "[" + full + "," + full + "]"), refused);
  EXPECT_EQ(readsAs(std::pair<UI, UI>{}, "(" + full + ",(" + full + "))"), refused);
  EXPECT_EQ(readsAs(Array<Int, UI>{}, "array (0,1) [(0," + full + "),(1," + full + ")]"), refused);
  EXPECT_EQ(readsAs(std::vector<Array<Int, bool>>{}, "[array (0,600000) [],array (0,600000) []]"),
            "Data.Array.Base.readIArray: 0 elements for bounds of 600001 indices");
  EXPECT_EQ(errorText([&] { (void)Kern::reads<std::vector<UI>>(Kern::fromUtf8("[" + full + "," + full + "]")); }),
            refused);
  // Many small arrays that the text pays for together: 1,000 of 1,000.
  std::string many = "[";
  for (int i = 0; i < 1000; ++i) many += (i ? "," : "") + std::string("array (1,1000) []");
  const auto small = Kern::readMaybe<std::vector<UI>>(many + "]");
  ASSERT_TRUE(small);
  ASSERT_EQ(small->size(), 1000u);
  EXPECT_EQ(numElements(small->back()), 1000);
}

TEST(Order, EqualityAndComparisons) {
  const auto e1 = listArray<UI>({1, 0}, {}), e2 = listArray<UI>({5, 2}, {});
  EXPECT_TRUE(e1 == e2);
  EXPECT_EQ(compare(e1, e2), Kern::Ordering::EQ);
  EXPECT_EQ(cmpArray(e1, e2), Kern::Ordering::EQ);
  EXPECT_NE(showAt(0, e1), showAt(0, e2));
  const auto a = listArray<UI>({0, 1}, {1, 2}), b = listArray<UI>({1, 2}, {1, 2});
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a < b);
  const auto prefix = listArray<UI>({0, 0}, {1});
  struct Case {
    UI x, y;
    Kern::Ordering want;
  };
  const Case cases[] = {
      {prefix, a, Kern::Ordering::LT},
      {a, prefix, Kern::Ordering::GT},
      {e1, prefix, Kern::Ordering::LT},
      {a, b, Kern::Ordering::LT},
      {listArray<UI>({0, 1}, {1, 3}), a, Kern::Ordering::GT},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cmpIntArray(c.x, c.y), c.want);
    EXPECT_EQ(cmpArray(c.x, c.y), c.want);  // the general order agrees
  }
  const auto x = listArray<UI>({0, 0}, {1}), y = listArray<UI>({0, 0}, {1});
  EXPECT_EQ(&max(x, y), &y);
  EXPECT_EQ(&min(x, y), &x);
  // An element order that is greater both ways makes both < true.
  using UD = UArray<Int, double>;
  const auto n = listArray<UD>({0, 0}, {std::nan("")}), one = listArray<UD>({0, 0}, {1.0});
  EXPECT_TRUE(n < one);
  EXPECT_TRUE(one < n);
}

TEST(Face, RangesOverElements) {
  static_assert(std::ranges::random_access_range<UI>);
  static_assert(std::ranges::random_access_range<Array<Int, Int>>);
  const auto a = listArray<UI>({1, 4}, {4, 3, 2, 1});
  EXPECT_EQ(std::accumulate(a.begin(), a.end(), Int{0}), 10);
  EXPECT_EQ(*std::ranges::min_element(a), 1);
  std::vector<bool> bits;
  for (bool b : listArray<UArray<Int, bool>>({0, 2}, {true, false, true})) bits.push_back(b);
  EXPECT_EQ(bits, (std::vector<bool>{true, false, true}));
}

}  // namespace

/*
 * Tests two thin wrappers, a lazy list combined by position and a box of one field, through the
 * same generic functions for mapping, folding, traversing, combining, printing, ordering and
 * hashing. The list cases use endless and failing operands and a call counter to show which cells
 * get made and when. Endless input comes from the helper that defers its own recursion.
 */
#include <Kern/Solo.hpp>
#include <Kern/ZipList.hpp>
#include <gtest/gtest.h>

#include "KernTest.hpp"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Kern::Lazy;
using Kern::LazyList;
using Kern::Solo;
using Kern::ZipList;
using Z = ZipList<int>;

// 0, 1, 2, ... made as walked.
LazyList<int> from(int n) {
  // The recursive call sits inside the deferred function, so each step returns a cell with an
  // unmade tail; called eagerly it would never end.
  return LazyList<int>::defer([n] { return LazyList<int>::cons(n, from(n + 1)); });
}

TEST(ZipList, CombinesPositionByPositionOnDemand) {
  // The shorter operand sets the length: 1 + 10 and 2 + 20 are made, and 3 has no partner.
  const Z a = Z::fromVector({1, 2, 3}), b = Z::fromVector({10, 20});
  EXPECT_EQ(Kern::toVector(Kern::liftA2([](int x, int y) { return x + y; }, a, b).getZipList),
            (std::vector<int>{11, 22}));
  // pure is endless: combining with it keeps the other operand's length.
  const auto p = Kern::pure<Kern::ZipListF>(100);
  EXPECT_EQ(Kern::take(5, p.getZipList), (std::vector<int>(5, 100)));
  EXPECT_EQ(Kern::toVector(Kern::liftA2([](int x, int y) { return x * y; }, a, p).getZipList),
            (std::vector<int>{100, 200, 300}));
  // Endless operands: only the cells looked at are made, each element
  // computed once when looked at.
  int calls = 0;
  const Z naturals{from(0)};
  const auto sums = Kern::liftA2([&calls](int x, int y) { return ++calls, x + y; }, naturals, Kern::fmap([](int x) { return x * 10; }, naturals));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Kern::take(4, sums.getZipList), (std::vector<int>{0, 11, 22, 33}));
  // The second walk reads the elements kept by the first, so calls stays at 4.
  EXPECT_EQ(Kern::take(4, sums.getZipList), (std::vector<int>{0, 11, 22, 33}));
  EXPECT_EQ(calls, 4);
  // The search ends on this endless list because it stops at the first match, 1001.
  EXPECT_TRUE(Kern::any([](int x) { return x > 1000; }, naturals));
  // The first operand ends: the second is never looked at.
  const Z failing{LazyList<int>::defer([]() -> LazyList<int> { throw Kern::ErrorCall("looked at"); })};
  EXPECT_TRUE(Kern::liftA2([](int x, int y) { return x + y; }, Z::fromVector({}), failing).getZipList.null());
  // 10^6 elements zip and walk in bounded stack.
  const int n = static_cast<int>(KernTest::stackDepth(1000000, 200000));
  const auto big = Kern::liftA2([](int x, int) { return x; }, naturals, Kern::pure<Kern::ZipListF>(0));
  long long sum = 0;
  int seen = 0;
  // The test on seen stops the loop after the elements 0 to n - 1 are added, giving n(n - 1)/2.
  // For n = 1000000 that is 499999500000, too large for a 32-bit int.
  for (int x : big) {
    if (seen++ == n) break;
    sum += x;
  }
  EXPECT_EQ(sum, static_cast<long long>(n) * (n - 1) / 2);
}

TEST(ZipList, FoldsTraversalTextFormAndHashing) {
  const Z a = Z::fromVector({1, 2, 3});
  // acc is the text of everything to the right, so putting x in front keeps list order.
  EXPECT_EQ(Kern::foldr([](int x, std::string acc) { return std::to_string(x) + acc; }, std::string(), a), "123");
  auto t = Kern::traverse([](int x) { return std::optional<int>(x * 2); }, a);
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, Z::fromVector({2, 4, 6}));
  EXPECT_EQ(KernTest::showAt(0, a), "ZipList {getZipList = [1,2,3]}");
  EXPECT_EQ(KernTest::showAt(11, Z::fromVector({})), "(ZipList {getZipList = []})");
  std::ostringstream os;
  os << a;
  EXPECT_EQ(os.str(), "ZipList {getZipList = [1,2,3]}");
  EXPECT_LT(Z::fromVector({1, 2}), a);
  EXPECT_LT(a, Z::fromVector({1, 3}));
  // The wrapper adds nothing to the hash, which equals that of a plain vector with the same
  // elements.
  EXPECT_EQ(Kern::hash(a), Kern::hash(std::vector<int>{1, 2, 3}));
  EXPECT_EQ(std::hash<Z>{}(a), std::hash<Z>{}(Z::fromVector({1, 2, 3})));
}

TEST(Solo, OneFieldThroughEveryInterface) {
  const Solo<int> s = Kern::MkSolo(4);
  EXPECT_EQ(Kern::fmap([](int x) { return x + 1; }, s), Solo<int>{5});
  // The element is the first argument: 4 - 10 = -6.
  EXPECT_EQ(Kern::foldr([](int x, int acc) { return x - acc; }, 10, s), -6);
  EXPECT_EQ(Kern::length(s), 1u);
  EXPECT_EQ(Kern::traverse([](int x) { return std::optional<int>(x); }, s), std::optional<Solo<int>>(s));
  EXPECT_EQ(Kern::liftA2([](int x, int y) { return x * y; }, s, Solo<int>{3}), Solo<int>{12});
  EXPECT_EQ(Kern::bind(s, [](int x) { return Solo<std::string>{std::to_string(x)}; }), Solo<std::string>{"4"});
  EXPECT_EQ(Kern::pure<Kern::SoloF>(1), Solo<int>{1});
  EXPECT_EQ(KernTest::showAt(0, s), "MkSolo 4");
  // Two separate brackets: the inner pair belongs to the negative field, the outer one to
  // precedence 11.
  EXPECT_EQ(KernTest::showAt(11, Solo<int>{-4}), "(MkSolo (-4))");
  std::ostringstream os;
  os << s;
  EXPECT_EQ(os.str(), "MkSolo 4");
  EXPECT_LT(s, Solo<int>{5});
  EXPECT_EQ(Kern::hash(s), Kern::hash(4));
  EXPECT_EQ(std::hash<Solo<int>>{}(s), std::hash<Solo<int>>{}(Solo<int>{4}));
}

}  // namespace

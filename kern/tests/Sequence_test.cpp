#include <Data/Sequence.hpp>
#include <Kern/Exception.hpp>
#include <gtest/gtest.h>

#include "KernTest.hpp"

#include <deque>
#include <random>
#include <sstream>
#include <ranges>
#include <string>
#include <vector>

namespace {

using Data::Sequence::Seq;

static_assert(std::ranges::forward_range<Seq<int>>);

std::vector<int> elems(const Seq<int>& s) { return std::vector<int>(s.begin(), s.end()); }

// Random end operations on a set of versions, each checked against a
// std::deque model; new versions are made from old ones, so every split of a
// part and every shared cell is exercised, and old versions must not change.
TEST(Sequence, EndOperationsOnBranchedVersionsFollowADequeModel) {
  std::mt19937 rng(7);
  std::vector<std::pair<Seq<int>, std::deque<int>>> versions{{Seq<int>(), {}}};
  int next = 0;
  for (int step = 0; step < 4000; ++step) {
    auto [s, m] = versions[rng() % versions.size()];
    switch (rng() % 4) {
      case 0:
        s = s.snoc(next), m.push_back(next++);
        break;
      case 1:
        s = s.cons(next), m.push_front(next++);
        break;
      case 2:
        s = s.dropFront();
        if (!m.empty()) m.pop_front();
        break;
      default:
        s = s.dropBack();
        if (!m.empty()) m.pop_back();
    }
    ASSERT_EQ(s.size(), m.size());
    if (!m.empty()) {
      ASSERT_EQ(s.front(), m.front());
      ASSERT_EQ(s.back(), m.back());
    }
    if (versions.size() < 64)
      versions.emplace_back(s, m);
    else
      versions[rng() % versions.size()] = {s, m};
  }
  for (const auto& [s, m] : versions) {
    EXPECT_EQ(elems(s), std::vector<int>(m.begin(), m.end()));
    EXPECT_EQ(s.toList(), std::vector<int>(m.begin(), m.end()));
  }
}

// The rolling window's use: push at the back, drop at the front, forever.
TEST(Sequence, SlidingWindowKeepsTheLastElements) {
  Seq<int> s;
  for (int i = 0; i < 5; ++i) s = s.snoc(i);
  for (int i = 5; i < 1000; ++i) {
    s = s.dropFront().snoc(i);
    ASSERT_EQ(s.front(), i - 4);
    ASSERT_EQ(s.back(), i);
  }
  EXPECT_EQ(elems(s), (std::vector<int>{995, 996, 997, 998, 999}));
}

TEST(Sequence, EmptyEndsRaise) {
  const Seq<int> s;
  EXPECT_THROW((void)s.front(), Kern::ErrorCall);
  EXPECT_EQ(KernTest::errorText([&] { (void)s.front(); }), "Data.Sequence.front: empty sequence");
  EXPECT_EQ(KernTest::errorText([&] { (void)s.back(); }), "Data.Sequence.back: empty sequence");
  EXPECT_TRUE(s.dropFront().empty());
  EXPECT_TRUE(s.dropBack().empty());
}

TEST(Sequence, ComparesAndShowsByElements) {
  // Built along different paths, so the parts are split differently.
  const Seq<int> a = Seq<int>{0, 1, 2, 3}.dropFront().snoc(4);
  const Seq<int> b = Seq<int>{3, 4}.cons(2).cons(1);
  EXPECT_EQ(a, b);
  EXPECT_LT(Seq<int>({1, 2}), a);
  EXPECT_LT(a, Seq<int>({1, 3}));
  struct Case {
    int prec;
    Seq<int> s;
    const char* text;
  };
  for (const Case& c :
       {Case{0, {}, "fromList []"}, Case{0, a, "fromList [1,2,3,4]"}, Case{11, Seq<int>{-1}, "(fromList [-1])"}}) {
    EXPECT_EQ(KernTest::showAt(c.prec, c.s), c.text);
  }
  std::ostringstream os;
  os << a;
  EXPECT_EQ(os.str(), "fromList [1,2,3,4]");
}

TEST(Sequence, LongSequencesFreeWithoutDeepRecursion) {
  Seq<int> s;
  for (int i = 0; i < 1'000'000; ++i) s = std::move(s).snoc(i);
  EXPECT_EQ(Data::Sequence::length(s), 1'000'000);
  s = Seq<int>();
  EXPECT_TRUE(Data::Sequence::null(s));
}

}  // namespace

/*
 * Tests the persistent sequence Seq by applying the same operations to it and to a plain
 * std::deque or std::vector, then comparing the elements. An operation on a sequence returns a new
 * one and leaves its source as it was, so the tests assign results back and can still check older
 * versions later. The random tests use fixed seeds, which makes a failing run repeatable. Smaller
 * tests pin down error texts, ordering, the shown form, the generic Kern functions, and the
 * freeing of very long sequences.
 */
#include <Data/Sequence.hpp>
#include <Kern/Exception.hpp>
#include <gtest/gtest.h>

#include "KernTest.hpp"

#include <algorithm>
#include <deque>
#include <optional>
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
    // The binding copies the pair, so the steps below change only the copies; the stored version
    // keeps its value and can be branched from again.
    auto [s, m] = versions[rng() % versions.size()];
    switch (rng() % 4) {
      case 0:
        // The comma finishes snoc(next) before next++ runs, so both sides get the same number. No
        // number is added twice, so a misplaced or repeated element shows up.
        s = s.snoc(next), m.push_back(next++);
        break;
      case 1:
        s = s.cons(next), m.push_front(next++);
        break;
      case 2:
        s = s.dropFront();
        // The guard is for the model only: pop_front on an empty deque is undefined, while
        // dropFront on an empty sequence gives an empty one.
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
    // The pool grows to 64 versions, then a random slot is overwritten, so later steps branch from
    // both old and recent versions.
    if (versions.size() < 64)
      versions.emplace_back(s, m);
    else
      versions[rng() % versions.size()] = {s, m};
  }
  // Comparing only after all steps catches an operation that altered a version it shared structure
  // with.
  for (const auto& [s, m] : versions) {
    EXPECT_EQ(elems(s), std::vector<int>(m.begin(), m.end()));
    EXPECT_EQ(s.toList(), std::vector<int>(m.begin(), m.end()));
    // Both walks put the elements after what the vector holds.
    std::vector<int> forward{-1}, backward{-1};
    s.appendTo(forward);
    s.appendReversedTo(backward);
    std::vector<int> want{-1};
    want.insert(want.end(), m.begin(), m.end());
    EXPECT_EQ(forward, want);
    // Starting at begin() + 1 keeps the -1 marker in front, because appendReversedTo reverses its
    // own elements and not what the vector already held.
    std::reverse(want.begin() + 1, want.end());
    EXPECT_EQ(backward, want);
  }
}

// The rolling window's use: push at the back, drop at the front, forever.
TEST(Sequence, SlidingWindowKeepsTheLastElements) {
  Seq<int> s;
  for (int i = 0; i < 5; ++i) s = s.snoc(i);
  for (int i = 5; i < 1000; ++i) {
    // The size stays 5: at i = 5 the 0 is dropped and 5 added, so the front is 1, which is i - 4.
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
  // Dropping from an empty sequence is no error, unlike reading an end; the random test above
  // relies on this.
  EXPECT_TRUE(s.dropFront().empty());
  EXPECT_TRUE(s.dropBack().empty());
}

TEST(Sequence, ComparesAndShowsByElements) {
  // Built along different paths, so the parts are split differently.
  const Seq<int> a = Seq<int>{0, 1, 2, 3}.dropFront().snoc(4);
  const Seq<int> b = Seq<int>{3, 4}.cons(2).cons(1);
  EXPECT_EQ(a, b);
  // {1,2} is a proper prefix of a, so it comes first. In the next line the second elements decide,
  // 2 against 3, although a is longer.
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

// Splits, appends and zips of sequences built along many paths (so their
// parts are split in every way), against vectors.
TEST(Sequence, SplitAppendAndZipFollowAVectorModel) {
  std::mt19937 rng(23);
  for (int round = 0; round < 300; ++round) {
    Seq<int> s;
    std::deque<int> m;
    for (int i = 0, n = static_cast<int>(rng() % 12); i < n; ++i) {
      if (rng() % 2)
        s = s.snoc(i), m.push_back(i);
      else
        s = s.cons(i), m.push_front(i);
      // This runs right after a push, so the deque has an element to pop.
      if (rng() % 5 == 0) s = s.dropFront(), m.pop_front();
    }
    const std::vector<int> v(m.begin(), m.end());
    // The index runs from -1 to size + 1, so it also falls before the start and past the end: four
    // elements give -1 to 5. The cast to signed comes before the subtraction, as an unsigned 0 - 1
    // would wrap.
    const auto i = static_cast<std::int64_t>(rng() % (v.size() + 3)) - 1;
    auto [front, back] = Data::Sequence::splitAt(i, s);
    // Mirrors what splitAt is expected to do out of range: a negative index gives an empty front,
    // one past the end an empty back.
    const auto cut = static_cast<std::size_t>(std::clamp<std::int64_t>(i, 0, static_cast<std::int64_t>(v.size())));
    ASSERT_EQ(elems(front), std::vector<int>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(cut)));
    ASSERT_EQ(elems(back), std::vector<int>(v.begin() + static_cast<std::ptrdiff_t>(cut), v.end()));
    ASSERT_EQ(Data::Sequence::append(front, back), s);
    // Each part still works at both ends.
    if (!back.empty()) {
      ASSERT_EQ(back.snoc(99).back(), 99);
      ASSERT_EQ(back.cons(98).dropFront(), back);
      ASSERT_EQ(back.dropBack().size(), back.size() - 1);
    }
    // Elements are at most 10, so a * 100 + b names its pair uniquely: 3 with 7 gives 307. Zipping
    // s with its own suffix pairs v[k] with v[cut + k].
    auto z = Data::Sequence::zipWith([](int a, int b) { return a * 100 + b; }, s, back);
    ASSERT_EQ(z.size(), std::min(s.size(), back.size()));
    for (std::size_t k = 0; k < z.size(); ++k)
      ASSERT_EQ(*Data::Sequence::lookup(static_cast<std::int64_t>(k), z), v[k] * 100 + v[cut + k]);
    auto [xs, ys] = Data::Sequence::unzip(Data::Sequence::zip(s, back));
    ASSERT_EQ(xs, Data::Sequence::take(static_cast<std::int64_t>(z.size()), s));
    ASSERT_EQ(ys, Data::Sequence::take(static_cast<std::int64_t>(z.size()), back));
  }
}

TEST(Sequence, SuffixesPrefixesAndInterfaces) {
  const Seq<int> s{1, 2, 3};
  EXPECT_EQ(Data::Sequence::tails(s), (Seq<Seq<int>>{{1, 2, 3}, {2, 3}, {3}, {}}));
  EXPECT_EQ(Data::Sequence::inits(s), (Seq<Seq<int>>{{}, {1}, {1, 2}, {1, 2, 3}}));
  EXPECT_EQ(Data::Sequence::tails(Seq<int>()), (Seq<Seq<int>>{{}}));
  EXPECT_EQ(Data::Sequence::reverse(s), (Seq<int>{3, 2, 1}));
  // Index and value both show in the result: 1 * 10 + 2 gives 12. The result's element type is
  // that of the function, not of the source.
  EXPECT_EQ(Data::Sequence::mapWithIndex([](std::int64_t i, int x) { return i * 10 + x; }, s),
            (Seq<std::int64_t>{1, 12, 23}));
  EXPECT_EQ(Kern::fmap([](int x) { return x * 2; }, s), (Seq<int>{2, 4, 6}));
  EXPECT_EQ(Kern::foldr([](int x, std::string acc) { return std::to_string(x) + acc; }, std::string(), s), "123");
  // The first operand outermost, as lists.
  const Seq<int> ab{10, 20};
  EXPECT_EQ(Kern::liftA2([](int a, int b) { return a + b; }, ab, s), (Seq<int>{11, 12, 13, 21, 22, 23}));
  EXPECT_EQ(Kern::pure<Data::Sequence::SeqF>(7), Seq<int>{7});
  EXPECT_EQ(Kern::foldMap([](int x) { return Seq<int>{x, x}; }, s), (Seq<int>{1, 1, 2, 2, 3, 3}));
  EXPECT_EQ(Kern::bind(s, [](int x) { return Seq<int>{x, -x}; }), (Seq<int>{1, -1, 2, -2, 3, -3}));
  // One nullopt would make the whole result empty; with all elements positive, the sequence comes
  // back inside the optional.
  auto t = Kern::traverse([](int x) { return x > 0 ? std::optional<int>(x) : std::nullopt; }, s);
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, s);
  EXPECT_EQ(Kern::imap([](std::size_t i, int x) { return static_cast<int>(i) - x; }, s), (Seq<int>{-1, -1, -1}));
  EXPECT_EQ(Kern::hash(s), Kern::hash(std::vector<int>{1, 2, 3}));
  EXPECT_EQ(std::hash<Seq<int>>{}(s), std::hash<Seq<int>>{}(Seq<int>{1, 2, 3}));
}

TEST(Sequence, LongSequencesFreeWithoutDeepRecursion) {
  Seq<int> s;
  for (int i = 0; i < 1'000'000; ++i) s = std::move(s).snoc(i);
  EXPECT_EQ(Data::Sequence::length(s), 1'000'000);
  auto halves = Data::Sequence::splitAt(500'000, s);
  EXPECT_EQ(halves.second.front(), 500'000);
  // There is one suffix per starting position plus the empty one, hence one more than the 500,000
  // elements.
  EXPECT_EQ(Data::Sequence::tails(halves.first).size(), 500'001u);
  // Lets go of the long sequence while halves is still alive; halves is freed at the end of the
  // test. A destructor that recursed once per element could exhaust the stack at this length.
  s = Seq<int>();
  EXPECT_TRUE(Data::Sequence::null(s));
}

}  // namespace

/*
 * Checks the functions that make streams: from seeds, counts, actions and lists, and over numeric,
 * character and enum ranges. The generators passed in count their calls or record their arguments,
 * so the tests fix both the elements and how often user code is asked for them. Range tests
 * concentrate on the ends, where a next value may overflow, round away or lie past the bound.
 * toList collects plain results in the IO context, while in Box the list comes wrapped and is
 * taken out through unBox.
 */
#include <Data/Stream/Monadic.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "StreamTest.hpp"

using namespace StreamTest;
using Kern::Lazy;

namespace {

using Pair = std::optional<std::pair<Int, Int>>;

TEST(StreamConstruct, CountedFormsWithNoCountAskForNothing) {
  for (Int n : {Int{0}, Int{-1}}) {
    SCOPED_TRACE(n);
    // Shared by the lambdas below and fresh for each n, so the single check at the end covers all
    // the forms that call back.
    int calls = 0;
    auto counting = [&calls](Int s) {
      ++calls;
      return Pair(std::pair(s, s + 1));
    };
    auto exact = [&calls](Int s) {
      ++calls;
      return std::pair(s, s + 1);
    };
    auto next = [&calls](Int x) { return ++calls, x; };
    EXPECT_EQ(trace(SM::unfoldrN<IO>(n, counting, Int{0})), strings({"D"}));
    EXPECT_EQ(trace(SM::unfoldrExactN<IO>(n, exact, Int{0})), strings({"D"}));
    EXPECT_EQ(trace(SM::iterateN<IO>(n, next, Int{0})), strings({"D"}));
    EXPECT_EQ(trace(SM::generate<IO>(n, next)), strings({"D"}));
    EXPECT_EQ(trace(SM::replicateM<IO>(n, [&] { return next(1); })), strings({"D"}));
    EXPECT_EQ(trace(SM::replicate<IO>(n, Int{1})), strings({"D"}));
    // The count wins over the list: two elements are there, none is yielded.
    EXPECT_EQ(trace(SM::fromListN<IO>(n, std::vector<Int>{1, 2})), strings({"D"}));
    EXPECT_EQ(calls, 0);
  }
}

TEST(StreamConstruct, ElementsAndCallsOfEachForm) {
  std::vector<Int> seeds;
  // Yields s * 10 and moves on to s + 1 until the seed is 3, which ends the stream. The recorded
  // seeds include the one that ended it.
  auto upToThree = [&seeds](Int s) {
    seeds.push_back(s);
    return s < 3 ? Pair(std::pair(s * 10, s + 1)) : Pair();
  };
  EXPECT_EQ(SM::toList(SM::unfoldr<IO>(upToThree, Int{0})), (std::vector<Int>{0, 10, 20}));
  seeds.clear();
  EXPECT_EQ(SM::toList(SM::unfoldrN<IO>(10, upToThree, Int{1})), (std::vector<Int>{10, 20}));
  // The limit of 10 is not reached, so seed 3 is asked as well and answers with the end.
  EXPECT_EQ(seeds, (std::vector<Int>{1, 2, 3}));
  seeds.clear();
  EXPECT_EQ(SM::toList(SM::unfoldrN<IO>(2, upToThree, Int{0})), (std::vector<Int>{0, 10}));
  // Here the limit ends the stream, and the function is not asked a third time just to learn that.
  EXPECT_EQ(seeds.size(), 2u);

  int calls = 0;
  auto exact = [&calls](Int s) { return ++calls, std::pair(s, s * 2); };
  // The pairs are (1, 2), (2, 4) and (4, 8): the first parts are the elements, the second parts
  // the next seeds.
  EXPECT_EQ(SM::toList(SM::unfoldrExactN<IO>(3, exact, Int{1})), (std::vector<Int>{1, 2, 4}));
  EXPECT_EQ(calls, 3);

  std::vector<Int> args;
  auto twice = [&args](Int x) { return args.push_back(x), x * 2; };
  EXPECT_EQ(SM::toList(SM::iterateN<IO>(1, twice, Int{5})), (std::vector<Int>{5}));
  // The first element is the start value itself, so one element needs no application.
  EXPECT_TRUE(args.empty());
  EXPECT_EQ(SM::toList(SM::iterateNM<IO>(3, twice, Int{1})), (std::vector<Int>{1, 2, 4}));
  // Three elements take two applications, 1 to 2 and 2 to 4; the last element is not passed on.
  EXPECT_EQ(args, (std::vector<Int>{1, 2}));

  EXPECT_EQ(SM::toList(SM::fromListN<IO>(2, std::vector<Int>{1, 2, 3, 4, 5})), (std::vector<Int>{1, 2}));
  // The count is an upper limit: a shorter list ends the stream early without an error.
  EXPECT_EQ(trace(SM::fromListN<IO>(2, std::vector<Int>{7})), strings({"Y 7", "D"}));
  EXPECT_EQ(SM::toList(SM::fromList<IO>({4, 5})), (std::vector<int>{4, 5}));

  args.clear();
  EXPECT_EQ(SM::toList(SM::generate<IO>(3, twice)), (std::vector<Int>{0, 2, 4}));
  EXPECT_EQ(args, (std::vector<Int>{0, 1, 2}));

  auto log = std::make_shared<Log>();
  auto s = SM::replicateM<IO>(3, [log] { return log->push_back("act"), Int{1}; });
  // length has no use for the elements, yet the action must still run once for each of the three.
  EXPECT_EQ(SM::length(s), 3);
  EXPECT_EQ(log->size(), 3u);
  EXPECT_EQ(SM::toList(SM::replicate<Box>(2, Int{8})).unBox, (std::vector<Int>{8, 8}));
}

TEST(StreamConstruct, IterateNLeavesPendingApplicationsOverLazyElements) {
  auto f = [](const Lazy<Int>& x) -> Int {
    if (x.value() == 2) Kern::error("f 2");
    return x.value() + 1;
  };
  // The elements stand for 0, 1, 2 and f(2). Collecting them must succeed although the fourth
  // cannot be evaluated; applying f at once would raise inside toList.
  auto xs = SM::toList(SM::iterateN<Box>(4, f, Lazy<Int>(0))).unBox;
  ASSERT_EQ(xs.size(), 4u);
  // Reading this one forces the chain f(f(0)) behind it, which avoids the failing argument 2.
  EXPECT_EQ(xs[2].value(), 2);
  EXPECT_EQ(KernTest::errorText([&] { (void)xs[3].value(); }), "f 2");
}

TEST(StreamEnum, IntegralAndCharacterRangesEndAtTheTopOfTheirType) {
  // No value follows the top one, so a range that steps first and compares afterwards would
  // overflow instead of ending.
  const Int top = std::numeric_limits<Int>::max();
  EXPECT_EQ(SM::toList(SM::enumFromTo_int<IO>(top - 1, top)), (std::vector<Int>{top - 1, top}));
  EXPECT_EQ(SM::toList(SM::enumFromTo_int<IO>(5, 5)), (std::vector<Int>{5}));
  EXPECT_TRUE(SM::toList(SM::enumFromTo_int<IO>(5, 4)).empty());
  // One expected list for the four integral forms, which must agree on a narrow type whose maximum
  // is 127.
  const std::vector<std::int8_t> tail{125, 126, 127};
  EXPECT_EQ(SM::toList(SM::enumFromTo_small<IO, std::int8_t>(125, 127)), tail);
  EXPECT_EQ(SM::toList(SM::enumFromTo_intlike<IO, std::int8_t>(125, 127)), tail);
  EXPECT_EQ(SM::toList(SM::enumFromTo_big_word<IO, std::int8_t>(125, 127)), tail);
  EXPECT_EQ(SM::toList(SM::enumFromTo_big_int<IO, std::int8_t>(125, 127)), tail);
  EXPECT_EQ(SM::toList(SM::enumFromTo_big_word<IO, std::uint64_t>(UINT64_MAX, UINT64_MAX)),
            (std::vector<std::uint64_t>{UINT64_MAX}));
  // U+10FFFF is the highest Unicode code point, so there is no character after it to step to.
  EXPECT_EQ(SM::toList(SM::enumFromTo_char<IO>(U'\x10FFFF', U'\x10FFFF')), (std::vector<Kern::Char>{U'\x10FFFF'}));
  EXPECT_EQ(SM::toList(SM::enumFromTo_char<IO>(U'a', U'c')), (std::vector<Kern::Char>{U'a', U'b', U'c'}));
  EXPECT_TRUE(SM::toList(SM::enumFromTo_char<IO>(U'c', U'a')).empty());
  EXPECT_EQ(SM::toList(SM::enumFromTo<IO>(U'x', U'z')), (std::vector<Kern::Char>{U'x', U'y', U'z'}));
}

TEST(StreamEnum, FractionalRangesStopHalfAStepPastTheBound) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double x, y;
    std::vector<double> want;
  };
  // An element belongs to the range while it is at most y + 1/2. For 1 to 3.4 the limit is 3.9 and
  // 4 stays out; for 3.5 it is exactly 4.0 and 4 gets in. From 0.1 to 0.5 the limit is 1.0, which
  // 1.1 passes. Comparisons with NaN are false, so those ranges are empty.
  const Case cases[] = {
      {1, 3.4, {1, 2, 3}}, {1, 3.5, {1, 2, 3, 4}}, {1, 0.6, {1}}, {1, 0, {}},
      {0.1, 0.5, {0.1}},   {1, nan, {}},           {nan, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " to " << c.y);
    EXPECT_EQ(SM::toList(SM::enumFromTo_double<IO>(c.x, c.y)), c.want);
    EXPECT_EQ(SM::toList(SM::enumFromTo<IO>(c.x, c.y)), c.want);
  }
  // Each element is one addition to x.
  auto tenths = SM::toList(SM::enumFromTo_double<IO>(0.1, 100.0));
  // The offsets 0 to 100 all fit, since 100.1 is below the limit of 100.5.
  ASSERT_EQ(tenths.size(), 101u);
  // Compared exactly on purpose: adding 1 a hundred times to 0.1 could gather rounding errors that
  // a single addition does not have.
  EXPECT_EQ(tenths[100], 100.0 + 0.1);
}

TEST(StreamEnum, FractionalRangesEndWhereTheCountStopsGrowing) {
  // A float count stops growing at 2^24 (2^24 + 1 == 2^24): the range ends
  // after that element instead of yielding 16777216 for ever. (A double's
  // count stops at 2^53 by the same rule.)
  auto floats = SM::enumFromTo_double<IO>(0.0f, 33554432.0f);
  // The elements 0 to 16777216 make 16777217, though the bound asked for is twice as high.
  EXPECT_EQ(SM::length(floats), 16777217);
  EXPECT_EQ(SM::last({}, floats), 16777216.0f);
  // Below that the count is exact.
  EXPECT_EQ(SM::toList(SM::drop(16777214, floats)), (std::vector<float>{16777214.0f, 16777215.0f, 16777216.0f}));
}

TEST(StreamEnum, StepsAndGeneralRanges) {
  EXPECT_EQ(SM::toList(SM::enumFromStepN<IO>(Int{1}, Int{2}, 3)), (std::vector<Int>{1, 3, 5}));
  EXPECT_TRUE(SM::toList(SM::enumFromStepN<IO>(Int{1}, Int{2}, 0)).empty());
  EXPECT_TRUE(SM::toList(SM::enumFromStepN<IO>(Int{1}, Int{2}, -4)).empty());
  // x and d are forced when the stream is made; the later elements stay pending sums.
  EXPECT_EQ(KernTest::errorText([] { (void)SM::enumFromStepN<Box>(Lazy<Int>(1), bottom<Int>("d"), 2); }), "d");
  auto lazy = SM::toList(SM::enumFromStepN<Box>(Lazy<Int>(1), Lazy<Int>(2), 3)).unBox;
  // The third element is still a sum waiting to be done; reading it below gives 1 + 2 + 2.
  EXPECT_FALSE(lazy[2].isEvaluated());
  EXPECT_EQ(lazy[2].value(), 5);

  enum class Colour : unsigned char { Red, Green, Blue };
  EXPECT_EQ(SM::toList(SM::enumFromTo<IO>(Colour::Green, Colour::Blue)),
            (std::vector<Colour>{Colour::Green, Colour::Blue}));

  const Int top = std::numeric_limits<Int>::max();
  struct Case {
    Int x, next, y;
    std::vector<Int> want;
  };
  // The step is next - x and its sign gives the direction. 1, 5 up to 3 keeps the 1, as 5 is
  // already past the bound; 5, 3 to 6 is empty because a falling range starts below its bound. In
  // the last two rows the value after top would overflow, so the range has to end without
  // computing it.
  const Case cases[] = {
      {1, 3, 9, {1, 3, 5, 7, 9}},
      {1, 3, 8, {1, 3, 5, 7}},
      {1, 5, 3, {1}},
      {5, 3, 0, {5, 3, 1}},
      {5, 3, 6, {}},
      {top - 2, top - 1, top, {top - 2, top - 1, top}},
      {top - 1, top, top, {top - 1, top}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.next << ".." << c.y);
    EXPECT_EQ(SM::toList(SM::enumFromThenTo<IO>(c.x, c.next, c.y)), c.want);
  }
  EXPECT_EQ(SM::toList(SM::enumFromThenTo<IO>(1.0, 1.5, 2.0)), (std::vector<double>{1.0, 1.5, 2.0}));
  EXPECT_EQ(SM::toList(SM::enumFromThenTo<IO>(3.0, 2.0, 1.0)), (std::vector<double>{3.0, 2.0, 1.0}));
}

}  // namespace

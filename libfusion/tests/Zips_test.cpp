#include <Data/Stream/Monadic.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "StreamTest.hpp"

using namespace StreamTest;
using Kern::Lazy;

namespace {

std::size_t stepsOf(const Log& log, char name) {
  return static_cast<std::size_t>(
      std::count_if(log.begin(), log.end(), [name](const std::string& e) { return e[0] == name; }));
}

TEST(StreamZips, EachStepStepsOneInputAndTheFirstDoneEnds) {
  auto log = std::make_shared<Log>();
  auto calls = std::make_shared<int>(0);
  auto f = [calls](Int x, Int y) { return ++*calls, x + y; };
  auto z = SM::zipWithM(f, upTo(3, log, "a"), scripted({Y(10)}, log, "b"));
  EXPECT_EQ(trace(z), strings({"S", "Y 11", "S", "D"}));
  EXPECT_EQ(*log, strings({"a0", "b0", "a1", "b1"}));
  EXPECT_EQ(*calls, 1);

  log->clear();
  EXPECT_EQ(trace(SM::zip(scripted({}, log, "a"), upTo(2, log, "b"))), strings({"D"}));
  EXPECT_EQ(*log, strings({"a0"}));

  // A Skip of the second input keeps the pending element.
  EXPECT_EQ(trace(SM::zip(upTo(1), scripted({S, Y(5)}))), strings({"S", "S", "Y (1,5)", "D"}));

  auto one = [](Int v, std::shared_ptr<Log> l, const char* n) { return scripted({Y(v)}, std::move(l), n); };
  EXPECT_EQ(trace(SM::zip3(one(1, nullptr, "a"), one(2, nullptr, "b"), one(3, nullptr, "c"))),
            strings({"S", "S", "Y (1,2,3)", "D"}));

  log->clear();
  auto z4 = SM::zip4(one(1, log, "a"), one(2, log, "b"), one(3, log, "c"), scripted({}, log, "d"));
  EXPECT_EQ(trace(z4), strings({"S", "S", "S", "D"}));
  EXPECT_EQ(*log, strings({"a0", "b0", "c0", "d0"}));
}

TEST(StreamZips, ConsumersSeeTheEffectsOfSteppingTheZip) {
  // The folds run a zip as one loop over its inputs; effects and elements
  // are those of stepping it, also when they stop early or resume mid-way.
  auto log = std::make_shared<Log>();
  auto f = [log](Int x, Int y) {
    log->push_back("f" + std::to_string(x + y));
    return x + y;
  };
  auto z = SM::zipWithM(f, scripted({Y(1), S, Y(2), Y(3)}, log, "a"), scripted({S, Y(10), Y(20)}, log, "b"));
  (void)trace(z);
  const Log stepped = *log;
  log->clear();
  EXPECT_EQ(SM::toList(z), (std::vector<Int>{11, 22}));
  EXPECT_EQ(*log, stepped);
  log->clear();
  EXPECT_EQ(SM::head({}, z), 11);
  EXPECT_EQ(*log, strings({"a0", "b0", "b1", "f11"}));
  auto st = z.state;
  {
    auto o = z.step(st);  // takes 1 from the first input
    st = o.skip().state;
  }
  EXPECT_EQ(SM::toList(SM::makeStream<IO>(z.step, st)), (std::vector<Int>{11, 22}));
}

// Zipped ranges are run by a consumer as one counted loop up to the shorter
// range's last element, then stepped: each end, an empty side, the top of
// the type, a zip resumed with an element pending and one stopped early
// give what stepping the zip gives.
TEST(StreamZips, ZippedRangesGiveWhatSteppingGives) {
  const Int top = std::numeric_limits<Int>::max(), bottom = std::numeric_limits<Int>::min();
  struct Case {
    Int a0, a1, b0, b1;
  };
  const Case cases[] = {{1, 5, 10, 12}, {1, 3, 10, 20}, {7, 7, 1, 9},         {5, 4, 1, 3},
                        {1, 3, 5, 4},   {top - 2, top, bottom, bottom + 9}, {0, 0, 0, 0}};
  auto mix = [](Int x, Int y) { return x ^ y; };
  for (const Case& c : cases) {
    auto z = SM::zipWith(mix, SM::enumFromTo_int<IO>(c.a0, c.a1), SM::enumFromTo_int<IO>(c.b0, c.b1));
    EXPECT_EQ(consumed(z), stepped(z)) << c.a0 << ".." << c.a1 << " with " << c.b0 << ".." << c.b1;
    const Int n = SM::length(z);
    EXPECT_EQ(n, std::max<Int>(0, std::min(c.a1 - c.a0, c.b1 - c.b0) + 1));
    if (n == 0) continue;
    EXPECT_EQ(SM::at({}, z, n - 1), (c.a0 + (n - 1)) ^ (c.b0 + (n - 1)));  // the last, stopping there
    auto st = z.state;
    st = z.step(st).skip().state;  // the first input's element pending
    EXPECT_EQ(SM::toList(SM::makeStream<IO>(z.step, st)), SM::toList(z));
  }
  // The whole range of a type: the count of sure steps is one short of it.
  auto all = SM::zip(SM::enumFromTo_int<IO>(bottom, top), SM::enumFromTo_small<IO, std::uint8_t>(0, 255));
  EXPECT_EQ(SM::length(all), 256);
  EXPECT_EQ(SM::at({}, all, 255), std::pair(bottom + 255, std::uint8_t{255}));
  EXPECT_EQ(*SM::findIndex([](const auto& p) { return p.second == 3; }, all), 3);
  auto signedBytes = SM::zip(SM::enumFromTo_small<IO, std::int8_t>(-128, 127), SM::enumFromTo_int<IO>(0, top));
  EXPECT_EQ(SM::length(signedBytes), 256);
  EXPECT_EQ(SM::at({}, signedBytes, 255), std::pair(std::int8_t{127}, Int{255}));
  // A range beside a stream that skips is stepped as before.
  auto mixed = SM::zip(SM::enumFromTo_int<IO>(1, 4), scripted({S, Y(10), S, Y(20), Y(30)}));
  EXPECT_EQ(consumed(mixed), stepped(mixed));
  auto mixed2 = SM::zip(scripted({Y(10), S, Y(20)}), SM::enumFromTo_int<IO>(1, 4));
  EXPECT_EQ(consumed(mixed2), stepped(mixed2));
}

TEST(StreamZips, WiderZipsPassTheElementsInArgumentOrder) {
  auto s = [](Int from) { return SM::enumFromTo_int<Box>(from, from + 1); };
  using T4 = std::tuple<Int, Int, Int, Int>;
  EXPECT_EQ(SM::toList(SM::zip4(s(1), s(10), s(20), s(30))).unBox, (std::vector<T4>{{1, 10, 20, 30}, {2, 11, 21, 31}}));
  auto digits5 = [](Int a, Int b, Int c, Int d, Int e) { return (((a * 10 + b) * 10 + c) * 10 + d) * 10 + e; };
  EXPECT_EQ(SM::toList(SM::zipWith5(digits5, s(1), s(2), s(3), s(4), s(5))).unBox, (std::vector<Int>{12345, 23456}));
  auto digits6 = [](Int a, Int b, Int c, Int d, Int e, Int f) {
    return SM::ret<Box>(((((a * 10 + b) * 10 + c) * 10 + d) * 10 + e) * 10 + f);
  };
  EXPECT_EQ(SM::toList(SM::zipWith6M(digits6, s(1), s(2), s(3), s(4), s(5), s(6))).unBox,
            (std::vector<Int>{123456, 234567}));
  auto sum4 = [](Int a, Int b, Int c, Int d) { return a + b + c + d; };
  EXPECT_EQ(SM::toList(SM::zipWith4(sum4, s(1), s(1), s(1), s(1))).unBox, (std::vector<Int>{4, 8}));
  EXPECT_EQ(SM::length(SM::zip6(s(1), s(1), s(1), s(1), s(1), s(1))).unBox, 2);
  EXPECT_EQ(SM::length(SM::zip5(s(1), s(1), s(1), s(1), SM::enumFromTo_int<Box>(1, 1))).unBox, 1);
  auto sum3 = [](Int a, Int b, Int c) { return a + b + c; };
  EXPECT_EQ(SM::toList(SM::zipWith3(sum3, s(1), s(2), s(3))).unBox, (std::vector<Int>{6, 9}));
  // A full n-input result element costs n steps.
  EXPECT_EQ(trace(SM::zipWith3(sum3, s(1), s(2), s(3))), strings({"S", "S", "Y 6", "S", "S", "Y 9", "D"}));
}

TEST(StreamZips, ZipWithLeavesTheCombinationToTheConsumer) {
  auto xs = SM::fromList<Box>(std::vector<Lazy<Int>>{1, 2});
  auto f = [](const Lazy<Int>& x, Int y) -> Int {
    if (x.value() == 2) Kern::error("pair 2");
    return x.value() + y;
  };
  auto z = SM::zipWith(f, xs, SM::enumFromTo_int<Box>(10, 11));
  EXPECT_EQ(trace(z, false), strings({"S", "Y", "S", "Y", "D"}));
  auto got = SM::toList(z).unBox;
  EXPECT_EQ(got[0].value(), 11);
  EXPECT_EQ(KernTest::errorText([&] { (void)got[1].value(); }), "pair 2");

  auto log = std::make_shared<Log>();
  SM::Unit u = SM::zipWithM_([log](Int x, Int y) { log->push_back("f" + std::to_string(x * y)); }, upTo(3, log, "a"),
                             upTo(1, log, "b"));
  (void)u;
  EXPECT_EQ(*log, strings({"a0", "b0", "f1", "a1", "b1"}));
  EXPECT_EQ(stepsOf(*log, 'a'), 2u);
}

TEST(StreamZips, IndexedCountsYieldedElements) {
  EXPECT_EQ(trace(SM::indexed(scripted<Box>({Y(7), S, Y(8)}))), strings({"Y (0,7)", "S", "Y (1,8)", "D"}));
  EXPECT_EQ(trace(SM::indexedR(3, scripted<Box>({Y(7), S, Y(8), Y(9)}))),
            strings({"Y (2,7)", "S", "Y (1,8)", "Y (0,9)", "D"}));
  EXPECT_EQ(trace(SM::indexedR(-2, upTo<Box>(0))), strings({"D"}));
}

TEST(StreamZips, IndexedRNeverNumbersBelowZero) {
  // More elements than the count: the element that would get index -1 fails
  // at its step, so a consumer writing at the index stays within n places.
  std::vector<Int> places(1, 0);
  auto s = SM::indexedR(1, upTo(2));
  EXPECT_EQ(KernTest::errorText([&] {
              for (const auto& [i, x] : s) places.at(static_cast<std::size_t>(i)) = x;
            }),
            "Data.Stream.Monadic.indexedR: more elements than the count");
  EXPECT_EQ(places, (std::vector<Int>{1}));
  EXPECT_NE(KernTest::errorText([] { (void)SM::toList(SM::indexedR(0, upTo(1))); }), "");
}

}  // namespace

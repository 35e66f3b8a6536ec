#include <Data/Stream/Monadic.hpp>
#include <gtest/gtest.h>

#include <algorithm>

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

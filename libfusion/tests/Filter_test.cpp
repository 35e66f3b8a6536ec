/*
 * Checks the stream stages that choose elements and those that nest one stream in another. Some
 * tests compare the exact steps a stage answers with, written S for a skip, Y with the value for a
 * yield and D for the end. Others step a nested stream by hand and require the consumers to give
 * the same elements and effects, also when they stop early or start inside an inner stream. The
 * scripted inputs and the lambdas write to one shared log, which fixes the order of both.
 */
#include <Data/Stream/Monadic.hpp>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "StreamTest.hpp"

using namespace StreamTest;
using Kern::Lazy;

namespace {

auto below3 = [](Int x) { return x < 3; };

TEST(StreamFilter, ChoosingElementsAnswersEachInputStep) {
  auto oneToFour = [] { return upTo<Box>(4); };
  using MaybeInt = std::optional<Int>;
  auto halves = [](Int x) { return x % 2 == 0 ? MaybeInt(x / 2) : MaybeInt(); };
  struct Case {
    const char* name;
    std::vector<std::string> got, want;
  };
  // A dropped element still answers with S: filter turns Y 1, S, Y 2 into S, S, Y 2. dropWhile
  // spends two steps on each element it keeps, one that takes it and one that yields it, so 3 and
  // 4 give S, Y 3, S, Y 4. takeWhile answers the first failing element with D.
  const Case cases[] = {
      {"filter", trace(SM::filter([](Int x) { return x == 2; }, scripted<Box>({Y(1), S, Y(2), D}))),
       strings({"S", "S", "Y 2", "D"})},
      {"filterM", trace(SM::filterM([](Int x) { return SM::ret<Box>(x != 2); }, oneToFour())),
       strings({"Y 1", "S", "Y 3", "Y 4", "D"})},
      {"takeWhile", trace(SM::takeWhile(below3, oneToFour())), strings({"Y 1", "Y 2", "D"})},
      {"dropWhile", trace(SM::dropWhile(below3, oneToFour())), strings({"S", "S", "S", "Y 3", "S", "Y 4", "D"})},
      {"dropWhile all", trace(SM::dropWhile([](Int) { return true; }, oneToFour())),
       strings({"S", "S", "S", "S", "D"})},
      {"dropWhile skips", trace(SM::dropWhile(below3, scripted<Box>({S, Y(5), S}))),
       strings({"S", "S", "Y 5", "S", "D"})},
      {"mapMaybe", trace(SM::mapMaybe(halves, oneToFour())), strings({"S", "Y 1", "S", "Y 2", "D"})},
      {"mapMaybeM", trace(SM::mapMaybeM([&](Int x) { return SM::ret<Box>(halves(x)); }, oneToFour())),
       strings({"S", "Y 1", "S", "Y 2", "D"})},
      {"catMaybes", trace(SM::catMaybes(SM::fromList<Box>(std::vector<MaybeInt>{std::nullopt, 5, std::nullopt}))),
       strings({"S", "Y 5", "S", "D"})},
      {"uniq", trace(SM::uniq(scripted<Box>({Y(1), Y(1), Y(2), Y(2), Y(2), Y(1)}))),
       strings({"Y 1", "S", "Y 2", "S", "S", "Y 1", "D"})},
      {"uniq empty", trace(SM::uniq(upTo<Box>(0))), strings({"D"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(StreamFilter, TestsAreCalledOnlyWhereTheyDecide) {
  std::vector<Int> asked;
  auto p = [&asked](Int x) { return asked.push_back(x), x < 3; };
  auto log = std::make_shared<Log>();
  (void)SM::consume(SM::takeWhile(p, upTo(4, log)));
  EXPECT_EQ(asked, (std::vector<Int>{1, 2, 3}));
  // Two elements pass and the third ends the stream, so the input is never stepped to its fourth
  // element.
  EXPECT_EQ(log->size(), 3u);
  asked.clear();
  (void)SM::consume(SM::dropWhile(p, upTo(4)));
  // Once 3 has failed the test, 4 passes through without being asked about.
  EXPECT_EQ(asked, (std::vector<Int>{1, 2, 3}));
}

TEST(StreamFilter, UniqComparesWithTheLastYieldedElement) {
  // Equality within 1: 2 is compared with 1 and skipped, 3 again with 1.
  struct Near {
    Int v;
    // This relation is not transitive: 1 equals 2 and 2 equals 3, but 1 does not equal 3.
    // Comparing with the last input element instead would drop 3 as well and leave one element.
    bool operator==(const Near& o) const { return v - o.v <= 1 && o.v - v <= 1; }
  };
  auto got = SM::toList(SM::uniq(SM::fromList<Box>(std::vector<Near>{{1}, {2}, {3}}))).unBox;
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].v, 1);
  EXPECT_EQ(got[1].v, 3);
}

TEST(StreamFilter, NestingEntersAndLeavesEachInnerStreamWithASkip) {
  auto none = [](Int) { return SM::empty<Box, Int>(); };
  // Each outer element costs one S to enter its inner stream and one to leave it, so two empty
  // inner streams give four.
  EXPECT_EQ(trace(SM::concatMap(none, upTo<Box>(2))), strings({"S", "S", "S", "S", "D"}));
  auto copies = [](Int x) { return SM::replicate<Box>(x, x); };
  EXPECT_EQ(trace(SM::concatMap(copies, upTo<Box>(2))), strings({"S", "Y 1", "S", "S", "Y 2", "Y 2", "S", "D"}));
  EXPECT_EQ(
      SM::toList(SM::concatMapM([](Int x) { return SM::ret<Box>(SM::enumFromTo_int<Box>(1, x)); }, upTo<Box>(3))).unBox,
      (std::vector<Int>{1, 1, 2, 1, 2, 3}));

  // Inner streams of different kinds, erased to one type.
  auto mixed = [](Int x) {
    // The two arms build different stream types, and the lambda can return only one.
    return x % 2 ? SM::erase(SM::singleton<Box>(x)) : SM::erase(SM::enumFromTo_int<Box>(10, 10 + x));
  };
  EXPECT_EQ(SM::toList(SM::concatMap(mixed, upTo<Box>(3))).unBox, (std::vector<Int>{1, 10, 11, 12, 3}));

  // flatten: mk gives the inner state (a countdown), istep steps it.
  auto mk = [](Int x) { return SM::ret<Box>(x); };
  auto istep = [](const Int& n) {
    using St = SM::Step<Int, Int>;
    // From 2 this yields 2 and then 1, and ends at state 0.
    return SM::ret<Box>(n > 0 ? St(SM::Yield<Int, Int>{n, n - 1}) : St(SM::Done{}));
  };
  EXPECT_EQ(trace(SM::flatten(mk, istep, upTo<Box>(2))), strings({"S", "Y 1", "S", "S", "Y 2", "Y 1", "S", "D"}));
}

TEST(StreamFilter, ConsumersOfConcatMapSeeTheEffectsOfSteppingIt) {
  // The folds run each inner stream as a loop of its own; the effects and
  // elements are those of stepping the stream, also when the consumer
  // stops inside an inner stream.
  auto log = std::make_shared<Log>();
  // The lambda returns x copies of x, so outer element 0 gives an empty inner stream. The numbers
  // after "in" start again at 0 for each inner stream, while those after "out" run on.
  auto s = SM::concatMapM(
      [log](Int x) {
        log->push_back("f" + std::to_string(x));
        return scripted(std::vector<Out>(static_cast<std::size_t>(x), Y(x)), log, "in");
      },
      scripted({Y(1), S, Y(0), Y(2)}, log, "out"));
  (void)trace(s);
  const Log stepped = *log;
  log->clear();
  EXPECT_EQ(SM::toList(s), (std::vector<Int>{1, 2, 2}));
  EXPECT_EQ(*log, stepped);
  log->clear();
  EXPECT_EQ(SM::at({}, s, 1), 2);
  // Index 1 is the first 2, found at the first step of the third inner stream; an in1 after f2
  // would mean that the consumer ran past its answer.
  EXPECT_EQ(*log, strings({"out0", "f1", "in0", "in1", "out1", "out2", "f0", "in0", "out3", "f2", "in0"}));
  // Resuming inside an inner stream.
  auto st = s.state;
  // The first step skips into the inner stream of 1 and the second yields 1, which leaves the two
  // 2s.
  for (int i = 0; i < 2; ++i) {
    auto o = s.step(st);
    st = o.isYield() ? o.yield().state : o.skip().state;
  }
  EXPECT_EQ(SM::toList(SM::makeStream<IO>(s.step, st)), (std::vector<Int>{2, 2}));
}

// Ranges nested in a range run as counted loops; inner ranges of no, one
// and several elements, consumers that stop inside one and a stream
// resumed inside one give what stepping gives.
TEST(StreamFilter, ConcatMapOfRangesGivesWhatSteppingGives) {
  constexpr Int top = std::numeric_limits<Int>::max();
  for (Int outer : {0, 1, 5}) {
    for (Int width : {0, 1, 4}) {
      auto s = SM::concatMap([width](Int x) { return SM::enumFromTo_int<IO>(x * 10, x * 10 + width - 1); },
                             SM::enumFromTo_int<IO>(1, outer));
      EXPECT_EQ(consumed(s), stepped(s)) << outer << " of " << width;
      // The checks below need an element at index 2, so only 1 of 4, 5 of 1 and 5 of 4 go on.
      if (outer * width < 3) continue;
      EXPECT_EQ(SM::at({}, s, 2), width == 1 ? 30 : 12);
      if (outer > 1) {
        // The first match is 20, the start of the second inner range, so its index is the length
        // of the first.
        EXPECT_EQ(*SM::findIndex([](Int x) { return x % 10 == 0 && x > 10; }, s), width);
      }
      const std::vector<Int> all = SM::toList(s);
      auto st = s.state;
      for (int i = 0; i < 2; ++i) {  // into the first inner stream, then its first element
        auto o = s.step(st);
        st = o.isYield() ? o.yield().state : o.skip().state;
      }
      EXPECT_EQ(SM::toList(SM::makeStream<IO>(s.step, st)), std::vector<Int>(all.begin() + 1, all.end()));
    }
  }
  // Inner ranges up to the top of the type.
  auto high = SM::concatMap([](Int x) { return SM::enumFromTo_int<IO>(top - x, top); }, SM::enumFromTo_int<IO>(0, 2));
  // Each inner range ends at the largest Int, where a counter moved past its last value before
  // being compared would overflow.
  EXPECT_EQ(SM::toList(high), (std::vector<Int>{top, top - 1, top, top - 2, top - 1, top}));
}

TEST(StreamFilter, FlattenForcesEachInnerStateAtTheStepThatMakesIt) {
  // The inner state made from 2 fails when read. Were it read only by istep, the step that takes 2
  // would still answer S and seen would hold a fourth entry.
  auto mk = [](Int x) { return SM::ret<Box>(x == 2 ? bottom<Int>("inner") : Lazy<Int>(x)); };
  auto istep = [](const Lazy<Int>& n) {
    using St = SM::Step<Int, Lazy<Int>>;
    return SM::ret<Box>(n.value() > 0 ? St(SM::Yield<Int, Lazy<Int>>{n.value(), Lazy<Int>(n.value() - 1)})
                                      : St(SM::Done{}));
  };
  auto s = SM::flatten(mk, istep, upTo<Box>(2));
  std::vector<std::string> seen;
  EXPECT_EQ(KernTest::errorText([&] {
              auto st = s.state;
              for (;;) {
                auto o = s.step(st).unBox;
                if (o.isDone()) break;
                seen.push_back(o.isYield() ? "Y" : "S");
                st = o.isYield() ? o.yield().state : o.skip().state;
              }
            }),
            "inner");
  // Into the first inner stream, its element, back out; then taking 2 fails.
  EXPECT_EQ(seen, strings({"S", "Y", "S"}));
}

TEST(StreamFilter, ElementsAreNotReadByTheFilters) {
  // Reading the first element fails, so the traces below complete only if the stages pass it on
  // unread.
  auto lazy = SM::fromList<Box>(std::vector<Lazy<Int>>{bottom<Int>(), 4});
  auto keepAll = [](const Lazy<Int>&) { return true; };
  EXPECT_EQ(trace(SM::filter(keepAll, lazy), false), strings({"Y", "Y", "D"}));
  EXPECT_EQ(trace(SM::dropWhile([](const Lazy<Int>&) { return false; }, lazy), false),
            strings({"S", "Y", "S", "Y", "D"}));
}

}  // namespace

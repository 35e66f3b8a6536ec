/*
 * Checks the basic stream machinery: mapping, consuming, changing context, iterating and erasing,
 * together with the functor and sequencing operations on Step and Box. Two themes run through the
 * tests. Work over Lazy elements is put off until an element is read, which is shown with bottom
 * values that raise when forced; effects happen in step order, which is shown with a shared log.
 * Contexts that can give up, optional and Either, must stop a consumer at the failing step.
 */
#include <Data/Stream/Monadic.hpp>
#include <Data/Stream/Monadic/Instances.hpp>
#include <gtest/gtest.h>

#include <iterator>
#include <ranges>

#include "StreamTest.hpp"

using namespace StreamTest;
using Kern::Lazy;

namespace {

TEST(StreamCore, MapDefersFOverLazyElementsAndNeverReadsTheInput) {
  // The input's elements cannot be evaluated; map steps over them anyway.
  auto failing = SM::fromList<Box>(std::vector<Lazy<Int>>{bottom<Int>(), bottom<Int>()});
  // Counts runs of f across the next checks: none while the stream is stepped, then one per
  // element read.
  int calls = 0;
  auto ignoring = SM::map([&calls](const Lazy<Int>&) { return ++calls, Int{7}; }, failing);
  EXPECT_EQ(trace(ignoring, false), strings({"Y", "Y", "D"}));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(elems(ignoring), (std::vector<Int>{7, 7}));
  // Both results come out although the inputs are bottoms, because f ignores its argument and
  // nothing else reads it.
  EXPECT_EQ(calls, 2);

  // An f failing for one element fails only when that element is read.
  auto xs = SM::fromList<Box>(std::vector<Lazy<Int>>{1, 2, 3});
  auto f = [](const Lazy<Int>& x) -> Int {
    if (x.value() == 2) Kern::error("f 2");
    return x.value() * 10;
  };
  auto mapped = SM::map(f, xs);
  std::vector<Lazy<Int>> got;
  // Walks the whole stream and copies the Lazy elements without reading them, so the failing
  // second one does not keep the third from being collected.
  for (const auto& x : mapped) got.push_back(x);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].value(), 10);
  EXPECT_EQ(KernTest::errorText([&] { (void)got[1].value(); }), "f 2");
  EXPECT_EQ(got[2].value(), 30);

  // Over plain values f runs at once.
  calls = 0;
  auto strict = SM::map([&calls](Int x) { return ++calls, x + 1; }, SM::fromList<Box>({1, 2}));
  EXPECT_EQ(trace(strict), strings({"Y 2", "Y 3", "D"}));
  EXPECT_EQ(calls, 2);
}

TEST(StreamCore, MapMRunsEachActionRightAfterItsStepAndPassesSkipsOn) {
  auto log = std::make_shared<Log>();
  auto s = SM::mapM(
      [log](Int x) {
        log->push_back("f" + std::to_string(x));
        return x * 2;
      },
      scripted({Y(1), S, Y(2), D}, log));
  EXPECT_EQ(trace(s), strings({"Y 2", "S", "Y 4", "D"}));
  // f1 stands between s0 and s1: the action runs before the input is stepped again. The Skip at s1
  // passes with no action.
  EXPECT_EQ(*log, strings({"s0", "f1", "s1", "s2", "f2", "s3"}));

  log->clear();
  SM::Unit u = SM::mapM_([log](Int x) { log->push_back("f" + std::to_string(x)); }, scripted({Y(1), S, Y(2)}, log));
  (void)u;
  // The script has no D here, so s3 is the step that finds its end.
  EXPECT_EQ(*log, strings({"s0", "f1", "s1", "s2", "f2", "s3"}));

  log->clear();
  (void)SM::mapM_([log](Int) { log->push_back("f"); }, scripted({}, log));
  // Even an empty input is stepped once, to learn that it is empty.
  EXPECT_EQ(*log, strings({"s0"}));
}

TEST(StreamCore, SteppingAStateAgainRunsItsEffectsAgain) {
  auto log = std::make_shared<Log>();
  auto s = scripted({Y(1), D}, log);
  (void)SM::consume(s);
  (void)SM::consume(s);
  // Running a stream leaves its starting state as it was, so the second run repeats both steps and
  // their effects instead of going on from the end.
  EXPECT_EQ(*log, strings({"s0", "s1", "s0", "s1"}));

  auto one = SM::singleton<Box>(Int{5});
  EXPECT_EQ(trace(one), strings({"Y 5", "D"}));
  EXPECT_EQ(trace(one), strings({"Y 5", "D"}));
  EXPECT_EQ(trace(SM::empty<Box, Int>()), strings({"D"}));
}

TEST(StreamCore, UnboxForcesEachYieldedBoxButNotItsContent) {
  using B = SM::Box<Lazy<Int>>;
  auto s = SM::unbox(SM::fromList<Box>(std::vector<B>{B{bottom<Int>()}, B{Lazy<Int>(4)}}));
  // The first box holds a bottom that goes through unread; forcing it here would raise.
  EXPECT_EQ(trace(s, false), strings({"Y", "Y", "D"}));
  // A deferred box that fails fails at the step that yields it.
  auto boxes = SM::unbox(SM::fromList<Box>(std::vector<Lazy<B>>{Lazy<B>(B{Lazy<Int>(1)}), bottom<B>("box")}));
  // Getting the iterator steps as far as the first element. The failing box belongs to the second,
  // so the error has to wait for the increment below.
  auto it = boxes.begin();
  EXPECT_EQ((*it).value(), 1);
  EXPECT_EQ(KernTest::errorText([&] { ++it; }), "box");

  EXPECT_EQ(KernTest::errorText([] { (void)SM::unBox(SM::Box<Lazy<Int>>{bottom<Int>("content")}); }), "content");
  EXPECT_EQ(SM::liftBox<IO>(SM::Box<Int>{3}), 3);
}

TEST(StreamCore, TransMovesAStreamBetweenContexts) {
  auto s = scripted<Box>({Y(1), S, Y(2), D});
  // With a function that returns its argument, trans must keep each step, Skips included.
  auto same = SM::trans<Box>([](auto a) { return a; }, s);
  EXPECT_EQ(trace(same), trace(s));
  auto log = std::make_shared<Log>();
  auto io = SM::trans<IO>(
      [log](auto a) {
        log->push_back("t");
        return a.unBox;
      },
      s);
  EXPECT_EQ(SM::toList(io), (std::vector<Int>{1, 2}));
  // The function is applied per step, not per element: two yields, a Skip and the end.
  EXPECT_EQ(log->size(), 4u);
}

TEST(StreamCore, EarlyExitContextsStopTheConsumerAtTheFailingStep) {
  // A step of the optional context that gives nothing ends every consumer
  // with nothing; the choice context carries its Left out.
  int steps = 0;
  // Yields 0 and 1 and gives nothing at state 2. The counter goes on across later consumers, so it
  // is checked right after the first.
  auto maybe = SM::makeStream<Kern::MaybeF>(
      [&steps](const Int& i) -> std::optional<SM::Step<Int, Int>> {
        ++steps;
        if (i == 2) return std::nullopt;
        return SM::Step<Int, Int>(SM::Yield<Int, Int>{i, i + 1});
      },
      Int{0});
  EXPECT_EQ(SM::length(maybe), std::nullopt);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(SM::head(Kern::CallStack{}, maybe), std::optional<Int>(0));
  // take ends after two elements without a third step, so the failing state is not reached and the
  // list is a result.
  EXPECT_EQ(SM::toList(SM::take(2, maybe)), std::optional(std::vector<Int>{0, 1}));

  using E = Kern::EitherF<std::string>;
  // The action passes 1 and 2 and fails at 3, so 4 and 5 are not reached by the fold below.
  auto checked = SM::mapM(
      [](Int x) {
        return x < 3 ? Kern::Either<std::string, Int>::right(x) : Kern::Either<std::string, Int>::left("too big");
      },
      SM::enumFromTo_int<E>(1, 5));
  auto r = SM::foldlPrime([](Int a, Int x) { return a + x; }, Int{0}, checked);
  ASSERT_TRUE(r.isLeft());
  // The partial sum 1 + 2 is given up for the Left; under take(2) the same fold keeps it and gives
  // 3.
  EXPECT_EQ(r.fromLeft(), "too big");
  EXPECT_EQ(SM::foldlPrime([](Int a, Int x) { return a + x; }, Int{0}, SM::take(2, checked)).fromRight(), 3);
}

TEST(StreamCore, PureAndDirectStreamsAreInputRanges) {
  auto s = SM::map([](Int x) { return x * x; }, SM::enumFromTo_int<Box>(1, 4));
  static_assert(std::ranges::input_range<decltype(s)>);
  static_assert(std::ranges::input_range<decltype(upTo(3))>);
  std::vector<Int> squares;
  std::ranges::copy(s, std::back_inserter(squares));
  EXPECT_EQ(squares, (std::vector<Int>{1, 4, 9, 16}));
  auto log = std::make_shared<Log>();
  Int sum = 0;
  // The loop body sees 3 and 4 alone, as the iterator steps over Skips; the log counts the four
  // listed steps and the end.
  for (Int x : scripted({S, Y(3), S, Y(4)}, log)) sum += x;
  EXPECT_EQ(sum, 7);
  EXPECT_EQ(log->size(), 5u);
}

TEST(StreamCore, FunctorOfStepKeepsSkipAndMapsYieldLazily) {
  using St = SM::Step<Int, int>;
  int calls = 0;
  auto f = [&calls](Int x) { return ++calls, x + 1; };
  auto y = Kern::fmap(f, St(SM::Yield<Int, int>{1, 9}));
  EXPECT_EQ(y.yield().element, 2);
  // The state is carried over untouched; mapping it too would send the stream on from a wrong
  // place.
  EXPECT_EQ(y.yield().state, 9);
  EXPECT_TRUE(Kern::fmap(f, St(SM::Skip<int>{4})).isSkip());
  EXPECT_EQ(Kern::fmap(f, St(SM::Skip<int>{4})).skip().state, 4);
  EXPECT_TRUE(Kern::fmap(f, St(SM::Done{})).isDone());
  // One call in all, from the Yield: Skip and Done hold no element to map.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Kern::mapConst(std::string("x"), St(SM::Yield<Int, int>{1, 2})).yield().element, "x");

  // Over Lazy elements the application is deferred.
  using LSt = SM::Step<Lazy<Int>, int>;
  // fmap returns without reading the bottom; the error comes when the mapped element is read.
  auto ly =
      Kern::fmap([](const Lazy<Int>& x) { return x.value() + 1; }, LSt(SM::Yield<Lazy<Int>, int>{bottom<Int>(), 0}));
  EXPECT_EQ(KernTest::errorText([&] { (void)ly.yield().element.value(); }), "bottom");
}

TEST(StreamCore, BoxSequencesWithoutForcingContents) {
  using LB = SM::Box<Lazy<Int>>;
  // >>= hands k the unevaluated content.
  auto b = Kern::bind(LB{bottom<Int>()}, [](const Lazy<Int>&) { return SM::Box<Int>{1}; });
  EXPECT_EQ(b.unBox, 1);
  EXPECT_EQ(Kern::fmap([](Int x) { return x + 1; }, SM::Box<Int>{1}).unBox, 2);
  // Both boxes are sequenced and one content is kept, the left one here and the right one below.
  EXPECT_EQ(Kern::apLeft(SM::Box<Int>{1}, SM::Box<Int>{2}).unBox, 1);
  EXPECT_EQ(Kern::apRight(SM::Box<Int>{1}, SM::Box<Int>{2}).unBox, 2);
  EXPECT_EQ(Kern::liftA2([](Int x, Int y) { return x * 10 + y; }, SM::Box<Int>{1}, SM::Box<Int>{2}).unBox, 12);
  EXPECT_EQ(Kern::pure<SM::BoxF>(Int{3}).unBox, 3);
}

TEST(StreamCore, ErasedStreamsStepAsTheirSource) {
  auto s = scripted<Box>({Y(1), S, Y(2), D});
  // The type names context and element but no longer the step function or state, yet the steps
  // must match the source one for one, Skips included.
  SM::AnyStream<Box, Int> e = SM::erase(s);
  EXPECT_EQ(trace(e), trace(s));
  auto doubled = Kern::fmap([](Int x) { return x * 2; }, e);
  EXPECT_EQ(trace(doubled), strings({"Y 2", "S", "Y 4", "D"}));
  // The replacement affects yields alone, so the Skip keeps its place.
  EXPECT_EQ(trace(Kern::mapConst(Int{0}, e)), strings({"Y 0", "S", "Y 0", "D"}));
}

}  // namespace

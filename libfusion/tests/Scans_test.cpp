/*
 * Checks the running totals that scans yield, first as exact step sequences and then by what the
 * strict forms read. The second test uses elements or totals that fail when read, so the point at
 * which an error appears shows when a value was forced. Its call counter is shared by several
 * checks and set back to 0 before it is used for a new one.
 */
#include <Data/Stream/Monadic.hpp>
#include <gtest/gtest.h>

#include "StreamTest.hpp"

using namespace StreamTest;
using Kern::Lazy;

namespace {

auto plus = [](Int a, Int x) { return a + x; };

TEST(StreamScans, AccumulationsOfEachKind) {
  auto in = [] { return upTo<Box>(3); };
  auto none = [] { return upTo<Box>(0); };
  auto plusM = [](Int a, Int x) { return SM::ret<Box>(a + x); };
  struct Case {
    const char* name;
    std::vector<std::string> got, want;
  };
  // Over 1, 2, 3 with start 0, prescanl yields the total before each element (0, 1, 3) and never
  // the final 6, while postscanl yields the total after it (1, 3, 6). scanl yields the start,
  // spends one S and goes on as postscanl, so an empty input still gives Y 0. scanl1 starts from
  // the first element and so yields nothing for an empty input.
  const Case cases[] = {
      {"prescanl", trace(SM::prescanl(plus, Int{0}, in())), strings({"Y 0", "Y 1", "Y 3", "D"})},
      {"prescanl'", trace(SM::prescanlPrime(plus, Int{0}, in())), strings({"Y 0", "Y 1", "Y 3", "D"})},
      {"prescanlM", trace(SM::prescanlM(plusM, Int{0}, in())), strings({"Y 0", "Y 1", "Y 3", "D"})},
      {"prescanlM'", trace(SM::prescanlMPrime(plusM, Int{0}, in())), strings({"Y 0", "Y 1", "Y 3", "D"})},
      {"postscanl", trace(SM::postscanl(plus, Int{0}, in())), strings({"Y 1", "Y 3", "Y 6", "D"})},
      {"postscanl'", trace(SM::postscanlPrime(plus, Int{0}, in())), strings({"Y 1", "Y 3", "Y 6", "D"})},
      {"postscanlM", trace(SM::postscanlM(plusM, Int{0}, in())), strings({"Y 1", "Y 3", "Y 6", "D"})},
      {"postscanlM'", trace(SM::postscanlMPrime(plusM, Int{0}, in())), strings({"Y 1", "Y 3", "Y 6", "D"})},
      {"scanl", trace(SM::scanl(plus, Int{0}, in())), strings({"Y 0", "S", "Y 1", "Y 3", "Y 6", "D"})},
      {"scanl'", trace(SM::scanlPrime(plus, Int{0}, in())), strings({"Y 0", "S", "Y 1", "Y 3", "Y 6", "D"})},
      {"scanlM", trace(SM::scanlM(plusM, Int{0}, in())), strings({"Y 0", "S", "Y 1", "Y 3", "Y 6", "D"})},
      {"scanlM'", trace(SM::scanlMPrime(plusM, Int{0}, in())), strings({"Y 0", "S", "Y 1", "Y 3", "Y 6", "D"})},
      {"scanl1", trace(SM::scanl1(plus, in())), strings({"Y 1", "Y 3", "Y 6", "D"})},
      {"scanl1'", trace(SM::scanl1Prime(plus, in())), strings({"Y 1", "Y 3", "Y 6", "D"})},
      {"scanl1M", trace(SM::scanl1M(plusM, in())), strings({"Y 1", "Y 3", "Y 6", "D"})},
      {"scanl1M'", trace(SM::scanl1MPrime(plusM, in())), strings({"Y 1", "Y 3", "Y 6", "D"})},
      {"scanl over two", trace(SM::scanl(plus, Int{0}, upTo<Box>(2))), strings({"Y 0", "S", "Y 1", "Y 3", "D"})},
      {"skips", trace(SM::postscanl(plus, Int{0}, scripted<Box>({S, Y(2)}))), strings({"S", "Y 2", "D"})},
      {"prescanl empty", trace(SM::prescanl(plus, Int{0}, none())), strings({"D"})},
      {"postscanl empty", trace(SM::postscanl(plus, Int{0}, none())), strings({"D"})},
      {"scanl empty", trace(SM::scanl(plus, Int{0}, none())), strings({"Y 0", "S", "D"})},
      {"scanl1 empty", trace(SM::scanl1(plus, none())), strings({"D"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(StreamScans, WhatEachStrictFormForces) {
  // prescanl' forces the total at the step that meets the end.
  auto in = SM::fromList<Box>(std::vector<Lazy<Int>>{1, bottom<Int>()});
  auto lazyPlus = [](const Lazy<Int>& a, const Lazy<Int>& x) { return a.value() + x.value(); };
  auto pre = SM::prescanlPrime(lazyPlus, Lazy<Int>(0), in);
  auto st = pre.state;
  // The first step yields 0 and the second 0 + 1; the total 1 + bottom is then left unread in the
  // state for the third step.
  for (int i = 0; i < 2; ++i) {
    auto o = pre.step(st).unBox;
    ASSERT_TRUE(o.isYield());
    st = o.yield().state;
  }
  EXPECT_EQ(KernTest::errorText([&] { (void)pre.step(st); }), "bottom");
  // The plain form never forces.
  EXPECT_EQ(trace(SM::prescanl(lazyPlus, Lazy<Int>(0), in), false), strings({"Y", "Y", "D"}));

  // scanl' forces w when applied and nothing after.
  EXPECT_EQ(KernTest::errorText([&] { (void)SM::scanlPrime(lazyPlus, bottom<Int>("w"), in); }), "w");
  int calls = 0;
  auto failsSecond = [&calls](const Lazy<Int>& a, const Lazy<Int>& x) -> Int {
    // Fails by call count, not by element, so the order of reading matters below: sums[1] makes
    // the first call and sums[2] the second.
    if (++calls == 2) Kern::error("second");
    return a.value() + x.value();
  };
  auto ok = SM::fromList<Box>(std::vector<Lazy<Int>>{1, 2, 3});
  auto sums = SM::toList(SM::scanlPrime(failsSecond, Lazy<Int>(0), ok)).unBox;
  // All four sums are there, although one of them cannot be evaluated.
  ASSERT_EQ(sums.size(), 4u);
  EXPECT_EQ(sums[1].value(), 1);
  EXPECT_EQ(KernTest::errorText([&] { (void)sums[2].value(); }), "second");

  // postscanl' forces each sum before yielding it.
  calls = 0;
  // The trace below leaves the values unread, so the error has to come from the step itself.
  auto post = SM::postscanlPrime(failsSecond, Lazy<Int>(0), ok);
  EXPECT_EQ(KernTest::errorText([&] { (void)trace(post, false); }), "second");

  // scanl1M runs f n - 1 times and yields the first element unchanged.
  calls = 0;
  // The products are 1 * 2, 2 * 3 and 6 * 4; the first element needs no call, which leaves three
  // calls for four elements.
  auto counted = [&calls](Int a, Int x) { return ++calls, SM::ret<Box>(a * x); };
  EXPECT_EQ(trace(SM::scanl1M(counted, upTo<Box>(4))), strings({"Y 1", "Y 2", "Y 6", "Y 24", "D"}));
  EXPECT_EQ(calls, 3);
}

}  // namespace

/*
 * Checks what folds, searches and comparisons take from a stream: the result, the order in which
 * steps and calls of the combining function alternate, and the step at which a consumer stops.
 * Scripted inputs log their steps and the lambdas can log into the same list, so one expected list
 * fixes the order of both. Other tests look at when a lazy accumulator is read and which call
 * chain a fold over an empty stream reports.
 */
#include <Data/Stream/Monadic.hpp>
#include <gtest/gtest.h>

#include <functional>

#include "StreamTest.hpp"

using namespace StreamTest;
using Kern::Lazy;
using Kern::Ordering;

namespace {

auto plus = [](Int a, Int x) { return a + x; };

TEST(StreamFolds, LeftFoldsRunFAfterEachStepInStreamOrder) {
  auto log = std::make_shared<Log>();
  auto f = [log](Int acc, Int x) {
    log->push_back("f" + std::to_string(acc) + "," + std::to_string(x));
    return acc + x;
  };
  EXPECT_EQ(SM::foldlM(f, Int{0}, scripted({Y(1), S, Y(2)}, log)), 3);
  // s1 is the skip, which calls no f, and s3 is the step that finds the end. Each f comes before
  // the next step, so no elements are collected first.
  EXPECT_EQ(*log, strings({"s0", "f0,1", "s1", "s2", "f1,2", "s3"}));
  EXPECT_EQ(SM::foldl(plus, Int{10}, upTo(4)), 20);
  EXPECT_EQ(SM::foldlPrime(plus, Int{10}, upTo(4)), 20);
  EXPECT_EQ(SM::foldM(f, Int{0}, upTo(0)), 0);
  EXPECT_EQ(SM::foldl1(plus, upTo(3)), 6);
  EXPECT_EQ(SM::foldl1Prime(plus, upTo(3)), 6);
  EXPECT_EQ(SM::fold1M(plus, upTo(1)), 1);
}

TEST(StreamFolds, LazyAccumulatorsAreForcedOnlyByThePrimeForms) {
  auto failing = [](const Lazy<Int>&, Int) -> Int { Kern::error("f"); };
  EXPECT_EQ(SM::foldl(failing, Lazy<Int>(7), upTo<Box>(0)).unBox.value(), 7);
  // foldl returns although f would fail; the error waits in the result until value() reads it.
  Lazy<Int> r = SM::foldl(failing, Lazy<Int>(7), upTo<Box>(1)).unBox;
  EXPECT_EQ(KernTest::errorText([&] { (void)r.value(); }), "f");

  // The running total cannot be evaluated at the second element: foldl'
  // fails before the third step, foldl steps to the end and fails on reading.
  auto log = std::make_shared<Log>();
  auto f = [](const Lazy<Int>& acc, Int x) -> Int {
    if (x == 2) Kern::error("second");
    return acc.value() + x;
  };
  EXPECT_EQ(KernTest::errorText([&] {
              (void)SM::foldlPrime(f, Lazy<Int>(0), scripted({Y(1), Y(2), Y(3)}, log));
            }),
            "second");
  EXPECT_EQ(*log, strings({"s0", "s1"}));
  log->clear();
  Lazy<Int> lazy = SM::foldl(f, Lazy<Int>(0), scripted({Y(1), Y(2), Y(3)}, log));
  // Three elements and the end make four steps, none of them cut short by the total that fails.
  EXPECT_EQ(log->size(), 4u);
  EXPECT_EQ(KernTest::errorText([&] { (void)lazy.value(); }), "second");

  // An unevaluable z fails foldl' before the first step, even over nothing.
  log->clear();
  EXPECT_EQ(KernTest::errorText([&] { (void)SM::foldlPrime(f, bottom<Int>(), scripted({}, log)); }), "bottom");
  EXPECT_TRUE(log->empty());
}

TEST(StreamFolds, FirstElementFoldsFailWithTheirChains) {
  const Kern::CallStack caller = callerChain();
  // The line is passed twice because each expected span starts and ends on the same one.
  auto site = [](const char* fn, int line, int c1, int c2) {
    return Kern::CallSite{
        fn, Kern::SrcLoc{"libfusion", "Data.Stream.Monadic", "src/Data/Stream/Monadic", line, c1, line, c2}};
  };
  auto none = upTo<IO>(0);
  struct Case {
    const char* name;
    std::function<void()> run;
    Kern::CallStack chain;
  };
  // Each chain begins at the error call inside the fold. The forms that are given a call stack,
  // such as foldl1M, report the caller's entry next; the others report a fixed site, so foldl1 and
  // fold1M differ only in that second entry.
  const Case cases[] = {
      {"foldl1", [&] { (void)SM::foldl1(plus, none); }, {site("error", 940, 27, 32), site("foldl1M", 927, 12, 19)}},
      {"fold1M", [&] { (void)SM::fold1M(plus, none); }, {site("error", 940, 27, 32), site("foldl1M", 945, 10, 17)}},
      {"foldl1M", [&] { (void)SM::foldl1M(caller, plus, none); }, {site("error", 940, 27, 32), caller[0]}},
      {"foldl1'",
       [&] { (void)SM::foldl1Prime(plus, none); },
       {site("error", 988, 27, 32), site("foldl1M'", 974, 13, 21)}},
      {"fold1M'",
       [&] { (void)SM::fold1MPrime(plus, none); },
       {site("error", 988, 27, 32), site("foldl1M'", 993, 11, 19)}},
      {"foldl1M'", [&] { (void)SM::foldl1MPrime(caller, plus, none); }, {site("error", 988, 27, 32), caller[0]}},
      {"foldr1", [&] { (void)SM::foldr1(plus, none); }, {site("error", 1029, 27, 32), site("foldr1M", 1016, 12, 19)}},
      {"foldr1M", [&] { (void)SM::foldr1M(caller, plus, none); }, {site("error", 1029, 27, 32), caller[0]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.run();
      // Reached only if the fold returned; without it such a row would pass unnoticed.
      ADD_FAILURE() << "no failure";
    } catch (const Kern::ErrorCall& e) {
      EXPECT_STREQ(e.what(), "empty stream");
      EXPECT_EQ(e.callStack(), std::optional(c.chain));
    }
  }
  // A fixed chain's failure is one shared value.
  auto caught = [&] {
    try {
      (void)SM::foldl1(plus, none);
    } catch (const Kern::ErrorCall& e) {
      return &e;
    }
    return static_cast<const Kern::ErrorCall*>(nullptr);
  };
  EXPECT_EQ(caught(), caught());
}

TEST(StreamFolds, RightFoldsStepEverythingThenCombineFromTheBack) {
  auto log = std::make_shared<Log>();
  auto f = [log](Int x, Int r) {
    log->push_back("f" + std::to_string(x) + "," + std::to_string(r));
    return x - r;
  };
  // From the back: 3 - 0 = 3, 2 - 3 = -1, 1 - (-1) = 2. A left fold of the same subtraction gives
  // -6, so the result also shows the direction.
  EXPECT_EQ(SM::foldrM(f, Int{0}, scripted({Y(1), Y(2), Y(3)}, log)), 2);
  EXPECT_EQ(*log, strings({"s0", "s1", "s2", "s3", "f3,0", "f2,3", "f1,-1"}));
  log->clear();
  // A single element is returned as it is; this input has no log, so an entry could come only from
  // f.
  EXPECT_EQ(SM::foldr1M({}, f, upTo(1)), 1);
  EXPECT_TRUE(log->empty());
  EXPECT_EQ(SM::foldr1([](Int x, Int r) { return x - r; }, upTo(3)), 2);
  EXPECT_EQ(SM::foldr([](Int x, Int r) { return x - r; }, Int{0}, upTo(3)), 2);
  EXPECT_EQ(SM::toList(scripted({S, Y(1), S, Y(2)})), (std::vector<Int>{1, 2}));
}

TEST(StreamFolds, ReductionsAndSearches) {
  EXPECT_EQ(SM::length(scripted({S, Y(1), S, Y(2), D})), 2);
  auto bools = [](std::vector<Lazy<bool>> xs) { return SM::fromList<IO>(std::move(xs)); };
  // The second element fails when read, so this and the next check pass only if the first element
  // decides.
  EXPECT_FALSE(SM::and_(bools({false, bottom<bool>()})));
  EXPECT_TRUE(SM::or_(bools({true, bottom<bool>()})));
  EXPECT_TRUE(SM::and_(bools({})));
  EXPECT_FALSE(SM::or_(bools({})));

  // The index counts yielded elements, not steps: 20 comes at the fourth step but has index 1.
  EXPECT_EQ(SM::findIndex([](Int x) { return x == 20; }, scripted({S, Y(10), S, Y(20)})), std::optional<Int>(1));
  EXPECT_EQ(SM::find([](Int x) { return x > 1; }, upTo(3)), std::optional<Int>(2));
  EXPECT_EQ(SM::find([](Int x) { return x > 5; }, upTo(3)), std::nullopt);
  EXPECT_EQ(SM::findM([](Int x) { return x > 2; }, upTo(3)), std::optional<Int>(3));
  EXPECT_EQ(SM::findIndexM([](Int x) { return x > 2; }, upTo(3)), std::optional<Int>(2));

  // elem compares with its own x on the left, and stops at the first match.
  struct Probe {
    Int v;
    std::shared_ptr<Log> log;
    // Logs the stream's element it is compared with, so the log shows how far elem went: 3 never
    // appears, as 2 already matched.
    bool operator==(Int y) const {
      log->push_back("x==" + std::to_string(y));
      return v == y;
    }
  };
  auto log = std::make_shared<Log>();
  EXPECT_TRUE(SM::elem(Probe{2, log}, upTo(3)));
  EXPECT_EQ(*log, strings({"x==1", "x==2"}));
  EXPECT_TRUE(SM::notElem(Int{4}, upTo(3)));
  log->clear();
  EXPECT_FALSE(SM::elem(Int{1}, scripted({}, log)));
  EXPECT_EQ(log->size(), 1u);
}

TEST(StreamFolds, ComparisonsStepAlternatelyAndStopAtTheAnswer) {
  auto eq = [](Int x, Int y) { return x == y; };
  auto cmp = [](Int x, Int y) { return Kern::compare(x, y); };
  struct Case {
    std::vector<Int> a, b;
    bool equal;
    Ordering order;
    std::size_t stepsA, stepsB;
  };
  // When the first side ends, the second is still stepped once to tell equal from shorter: {1, 2}
  // against {1, 2, 3} takes three steps of each. A difference decides at once, so 5 against 3
  // stops after two steps of each, and 9 and 0 are never reached.
  const Case cases[] = {
      {{1, 2}, {1, 2, 3}, false, Ordering::LT, 3, 3},
      {{1, 2, 3}, {1, 2}, false, Ordering::GT, 3, 3},
      {{}, {}, true, Ordering::EQ, 1, 1},
      {{1, 5, 9}, {1, 3, 0}, false, Ordering::GT, 2, 2},
      {{1, 2}, {1, 2}, true, Ordering::EQ, 3, 3},
  };
  for (const Case& c : cases) {
    auto log = std::make_shared<Log>();
    auto stream = [&](const std::vector<Int>& xs, const char* name) {
      std::vector<Out> script;
      for (Int x : xs) script.push_back(Y(x));
      return scripted(script, log, name);
    };
    // Log entries start with the stream's name, so counting first letters gives the steps of one
    // side; the two names have to differ in that letter.
    auto count = [&](char n) {
      return static_cast<std::size_t>(
          std::count_if(log->begin(), log->end(), [n](const std::string& e) { return e[0] == n; }));
    };
    EXPECT_EQ(SM::eqBy(eq, stream(c.a, "a"), stream(c.b, "b")), c.equal);
    EXPECT_EQ(count('a'), c.stepsA);
    EXPECT_EQ(count('b'), c.stepsB);
    // cmpBy is held to the same step counts as eqBy, so it has to start from an empty log.
    log->clear();
    EXPECT_EQ(SM::cmpBy(cmp, stream(c.a, "a"), stream(c.b, "b")), c.order);
    EXPECT_EQ(count('a'), c.stepsA);
    EXPECT_EQ(count('b'), c.stepsB);
  }
}

}  // namespace

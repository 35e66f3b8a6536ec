/*
 * Checks the operations that read an answer from a stream or reshape it, from three sides: the
 * answer or error, the calls made to the input, and the exact sequence of steps given out. A
 * scripted stream plays back a list of steps and notes them in a shared log as "s0", "s1" and so
 * on; a list without a closing D still ends, with one more step. The log is cleared between checks
 * so that counts do not add up. trace writes a stream's steps as "S", "Y 2" and "D", which makes
 * extra or missing Skips visible.
 */
#include <Data/Stream/Monadic.hpp>
#include <gtest/gtest.h>

#include <functional>

#include "StreamTest.hpp"

using namespace StreamTest;

namespace {

// The first entry of the chain an ErrorCall carries, and the rest.
struct Raised {
  std::string message;
  Kern::CallStack stack;
};
// Turns a failure into a value that can be compared. If f raises nothing the message is empty,
// which no expected message equals; exceptions other than ErrorCall pass through.
template <class F>
Raised raised(F&& f) {
  try {
    f();
  } catch (const Kern::ErrorCall& e) {
    return {e.what(), e.callStack().value_or(Kern::CallStack{})};
  }
  return {"", {}};
}

TEST(StreamAccess, ReadersFailWithTheirMessageAndCallSite) {
  const Kern::CallStack caller = callerChain();
  struct Case {
    const char* name;
    std::function<void()> run;
    const char* message;
    // The failure's place spans one line, from column c1 to c2. The columns lie five apart, the
    // length of "error", as in 27 to 32.
    int line, c1, c2;
  };
  auto two = upTo<IO>(2);
  // init and tail give streams, so toList has to run them before the error is sure to show. Index
  // 2 is the first one past the two elements and fails as an empty stream, unlike a negative
  // index.
  const Case cases[] = {
      {"head", [&] { (void)SM::head(caller, upTo<IO>(0)); }, "empty stream", 267, 27, 32},
      {"last", [&] { (void)SM::last(caller, upTo<IO>(0)); }, "empty stream", 282, 27, 32},
      {"at -3", [&] { (void)SM::at(caller, two, -3); }, "negative index (-3)", 296, 34, 39},
      {"at 2", [&] { (void)SM::at(caller, two, 2); }, "empty stream", 307, 39, 44},
      {"init", [&] { (void)SM::toList(SM::init(caller, upTo<IO>(0))); }, "empty stream", 346, 44, 49},
      {"tail", [&] { (void)SM::toList(SM::tail(caller, upTo<IO>(0))); }, "empty stream", 366, 41, 46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Raised r = raised(c.run);
    EXPECT_EQ(r.message, c.message);
    // Stops the test here on a wrong size, because the next checks index entries 0 and 1.
    ASSERT_EQ(r.stack.size(), 2u);
    const Kern::CallSite want{"error", Kern::SrcLoc{"libfusion", "Data.Stream.Monadic", "src/Data/Stream/Monadic",
                                                    c.line, c.c1, c.line, c.c2}};
    EXPECT_EQ(r.stack[0], want);
    EXPECT_EQ(r.stack[1], caller[0]);
  }
}

TEST(StreamAccess, ReadersStepOnlyAsFarAsTheirAnswer) {
  auto log = std::make_shared<Log>();
  EXPECT_EQ(SM::head({}, scripted({S, S, Y(5), Y(6)}, log)), 5);
  // Two Skips and the yield of 5 take three steps; the yield of 6 is left alone.
  EXPECT_EQ(*log, strings({"s0", "s1", "s2"}));

  log->clear();
  EXPECT_EQ(SM::last({}, scripted({Y(1), Y(2), Y(3)}, log)), 3);
  // Finding the last element needs the end too: three yields and the Done.
  EXPECT_EQ(log->size(), 4u);

  log->clear();
  EXPECT_NE(KernTest::errorText([&] { (void)SM::at({}, scripted({Y(1)}, log), -3); }), "");
  // The negative index is rejected before the input is stepped, so the log can serve the next
  // check without a clear.
  EXPECT_TRUE(log->empty());
  EXPECT_EQ(SM::at({}, scripted({S, Y(7), Y(8)}, log), 0), 7);
  EXPECT_EQ(log->size(), 2u);

  // !? with a negative index runs the whole stream.
  log->clear();
  EXPECT_EQ(SM::atMaybe(scripted({Y(1), Y(2)}, log), -1), std::nullopt);
  EXPECT_EQ(log->size(), 3u);
  EXPECT_EQ(SM::atMaybe(upTo(3), 5), std::nullopt);
  EXPECT_EQ(SM::atMaybe(upTo(3), 2), std::optional<Int>(3));

  log->clear();
  EXPECT_TRUE(SM::null(scripted({S, S, D}, log)));
  EXPECT_EQ(log->size(), 3u);
  log->clear();
  EXPECT_FALSE(SM::null(scripted({Y(1), Y(2)}, log)));
  EXPECT_EQ(log->size(), 1u);
}

TEST(StreamAccess, TransformersReportTheirSteps) {
  const auto abcd = scripted<Box>({Y(1), Y(2), Y(3), Y(4)});
  // Never gives Done, so it may be run only under a bound such as take.
  const auto endless = SM::makeStream<Box>(
      [](const Int& i) {
        return SM::ret<Box>(SM::Step<Int, Int>(SM::Yield<Int, Int>{i, i + 1}));
      },
      Int{1});
  struct Case {
    const char* name;
    std::vector<std::string> got, want;
  };
  // init answers an element with a Skip and yields it once a later one arrives, so 1, Skip, 2
  // becomes S, S, Y 1, D. drop spends one Skip on each dropped element and one more on going over
  // to passing: drop 2 of three gives S, S, S, Y 3, D. cons, snoc and append likewise show one
  // Skip where they change from one part to the next.
  const Case cases[] = {
      {"init of one", trace(SM::init({}, scripted<Box>({Y(1)}))), strings({"S", "D"})},
      {"init", trace(SM::init({}, scripted<Box>({Y(1), S, Y(2)}))), strings({"S", "S", "Y 1", "D"})},
      {"tail of one", trace(SM::tail({}, scripted<Box>({Y(1)}))), strings({"S", "D"})},
      {"tail", trace(SM::tail({}, abcd)), strings({"S", "Y 2", "Y 3", "Y 4", "D"})},
      {"drop 0", trace(SM::drop(0, scripted<Box>({Y(1), Y(2)}))), strings({"S", "Y 1", "Y 2", "D"})},
      {"drop -1", trace(SM::drop(-1, scripted<Box>({Y(1), Y(2)}))), strings({"S", "Y 1", "Y 2", "D"})},
      {"drop 2", trace(SM::drop(2, scripted<Box>({Y(1), Y(2), Y(3)}))), strings({"S", "S", "S", "Y 3", "D"})},
      {"drop past the end", trace(SM::drop(5, scripted<Box>({Y(1)}))), strings({"S", "D"})},
      {"take 0", trace(SM::take(0, abcd)), strings({"D"})},
      {"take -5", trace(SM::take(-5, abcd)), strings({"D"})},
      {"take 2 endless", trace(SM::take(2, endless)), strings({"Y 1", "Y 2", "D"})},
      {"slice 1 2", trace(SM::slice(1, 2, abcd)), strings({"S", "S", "Y 2", "Y 3", "D"})},
      {"slice 0 length", trace(SM::slice(1, 0, abcd)), strings({"D"})},
      {"cons empty", trace(SM::cons(Int{9}, scripted<Box>({}))), strings({"Y 9", "S", "D"})},
      {"cons", trace(SM::cons(Int{9}, scripted<Box>({S, Y(1)}))), strings({"Y 9", "S", "S", "Y 1", "D"})},
      {"snoc empty", trace(SM::snoc(scripted<Box>({}), Int{9})), strings({"S", "Y 9", "D"})},
      {"snoc", trace(SM::snoc(scripted<Box>({Y(1), S}), Int{9})), strings({"Y 1", "S", "S", "Y 9", "D"})},
      {"++ empty first", trace(SM::append(scripted<Box>({}), scripted<Box>({S, Y(2)}))),
       strings({"S", "S", "Y 2", "D"})},
      {"++", trace(SM::append(scripted<Box>({Y(1)}), scripted<Box>({Y(2)}))), strings({"Y 1", "S", "Y 2", "D"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(StreamAccess, TransformersStepTheirInputOnlyWhenNeeded) {
  auto log = std::make_shared<Log>();
  (void)SM::consume(SM::take(0, scripted({Y(1)}, log)));
  EXPECT_TRUE(log->empty());
  (void)SM::consume(SM::take(2, scripted({Y(1), Y(2), Y(3)}, log)));
  // The input is not stepped a third time once two elements are out.
  EXPECT_EQ(*log, strings({"s0", "s1"}));

  // The second stream of ++ starts from its own initial state, after the
  // first has ended.
  log->clear();
  auto first = scripted({Y(1)}, log, "a");
  auto second = scripted({Y(2)}, log, "b");
  EXPECT_EQ(SM::toList(SM::append(first, second)), (std::vector<Int>{1, 2}));
  EXPECT_EQ(*log, strings({"a0", "a1", "b0", "b1"}));

  // Elements are passed on as they are.
  auto lazy = SM::fromList<Box>(std::vector<Kern::Lazy<Int>>{bottom<Int>(), bottom<Int>(), 3});
  // The false keeps trace from reading elements, which would raise here. init gives S, Y, Y, D,
  // and tail turns the first Y into a Skip.
  EXPECT_EQ(trace(SM::tail({}, SM::init({}, lazy)), false), strings({"S", "S", "Y", "D"}));
  EXPECT_EQ(trace(SM::cons(bottom<Int>(), SM::drop(1, lazy)), false), strings({"Y", "S", "S", "S", "Y", "Y", "D"}));
}

}  // namespace

// The context layers: sequencing threads each layer's inputs and outputs, and
// actions are values that can be stored and run again.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <Kern/Layers.hpp>

#include "KernTest.hpp"

namespace L = Kern::Layers;
using L::IO;
using L::Unit;
using std::pair;
using std::string;

namespace {

TEST(Layers, StateAndEnvironmentStackThreadsBoth) {
  using Stack = L::ReaderT<int, L::StateT<int, IO>>;
  // The continuation gets the result of ask first, then the stack's own inputs in layer order,
  // environment before state. Here r and r2 are therefore the same environment value, and the
  // returned pair is the result followed by the new state.
  auto step = L::bind<Stack>(L::ask<Stack>(), [](int r, const int& r2, int s) { return pair<int, int>(r + r2, s + r); });
  auto prog = L::then<Stack>(L::lift<Stack>(L::modify<L::StateT<int, IO>>([](int s) { return s * 2; })), step);
  // The doubling runs first, so step sees state 2: the result is 10 + 10 and the new state 2 + 10.
  EXPECT_EQ(prog(10, 1), (pair<int, int>(20, 12)));
  // a stored action runs again, from fresh inputs each time
  std::function<pair<int, int>(const int&, int)> stored = prog;
  EXPECT_EQ(stored(1, 1), (pair<int, int>(2, 3)));
  // The state starts from the argument 1 again, not from the 3 that the previous call returned.
  EXPECT_EQ(stored(1, 1), (pair<int, int>(2, 3)));
  // Layers are peeled from the outside in, environment and then state, which leaves an action that
  // still has to be called.
  EXPECT_EQ(L::runStateT(L::runReaderT(prog, 3), 0)(), (pair<int, int>(6, 3)));
}

TEST(Layers, OutputAppendsInOrder) {
  using W = L::WriterT<string, IO>;
  auto prog = L::then<W>(L::tell<W>(string("a")), L::then<W>(L::tell<W>(string("b")), L::pure<W>(7)));
  EXPECT_EQ(prog(), (pair<int, string>(7, "ab")));
  // listen copies the output into the result and still emits it, so "ab" appears twice.
  EXPECT_EQ(L::listen<W>(prog)(), (pair<pair<int, string>, string>({7, "ab"}, "ab")));
  using F = std::function<string(string)>;
  // The function paired with the result 1 is applied to the output "x" and then dropped from the
  // result.
  auto doubled = L::pass<W>([] { return pair<pair<int, F>, string>({1, [](string w) { return w + w; }}, "x"); });
  EXPECT_EQ(doubled(), (pair<int, string>(1, "xx")));
  using RWS = L::RWST<int, string, int, IO>;
  auto rws = L::then<RWS>(L::tell<RWS>(string("x")),
                          L::bind<RWS>(L::get<RWS>(), [](int s, const int& r, int st) {
                            // With environment 10 and state 1 this gives result 11, state 2 and
                            // output "y", which lands after the earlier "x".
                            return std::tuple<int, int, string>(s + r, st + 1, "y");
                          }));
  EXPECT_EQ(rws(10, 1), (std::tuple<int, int, string>(11, 2, "xy")));
}

TEST(Layers, OptionalAndFailureLayersStopAtTheFirstAbort) {
  using Mb = L::MaybeT<L::WriterT<string, IO>>;
  // Both halves of the test share this counter, so it must still be 0 at the end.
  int ran = 0;
  auto prog = L::then<Mb>(L::lift<Mb>(L::tell<L::WriterT<string, IO>>(string("kept"))),
                          L::then<Mb>(L::nothing<Mb, int>(), [&] { return ++ran, pair<std::optional<int>, string>(1, ""); }));
  auto [v, w] = prog();
  EXPECT_FALSE(v.has_value());
  EXPECT_EQ(w, "kept");  // output before the abort survives under the optional layer
  EXPECT_EQ(ran, 0);

  using Ex = L::ExceptT<string, IO>;
  auto e = L::bind<Ex>(L::throwE<Ex, int>(string("no")), [&](int) { return ++ran, Kern::Either<string, int>::right(1); });
  EXPECT_EQ(e().fromLeft(), "no");
  EXPECT_EQ(ran, 0);
}

TEST(Layers, PlainContextsSequence) {
  auto some = L::bind<Kern::MaybeF>(L::pure<Kern::MaybeF>(2), [](int x) { return std::optional<int>(x + 1); });
  EXPECT_EQ(some(), std::optional<int>(3));
  // The continuation runs per element and its lists are joined in element order: 1 gives 1, 10 and
  // then 2 gives 2, 20.
  auto list = L::bind<Kern::VectorF>([] { return std::vector<int>{1, 2}; },
                                     [](int x) { return std::vector<int>{x, x * 10}; });
  EXPECT_EQ(list(), (std::vector<int>{1, 10, 2, 20}));
  // every element of a lifted list keeps the state
  auto each = L::lift<L::StateT<string, Kern::VectorF>>([] { return std::vector<int>{1, 2}; });
  EXPECT_EQ(each(string("s")), (std::vector<pair<int, string>>{{1, "s"}, {2, "s"}}));
  // and every result after an output keeps that output
  using WL = L::WriterT<string, Kern::VectorF>;
  auto branch = L::then<WL>(L::tell<WL>(string("a")), [] { return std::vector<pair<int, string>>{{1, "b"}, {2, "c"}}; });
  EXPECT_EQ(branch(), (std::vector<pair<int, string>>{{1, "ab"}, {2, "ac"}}));
  // The continuation also receives the rest of the computation as k; 3 becomes 4, and the final
  // function makes it 400.
  auto cont = L::runContT(L::bind<L::ContT<int, IO>>(L::pure<L::ContT<int, IO>>(3),
                                                    [](int x, auto&& k) { return k(x + 1); }),
                          [](int x) { return x * 100; });
  EXPECT_EQ(cont(), 400);
  // a void I/O action counts as Unit
  int hit = 0;
  EXPECT_EQ(L::then<IO>([&] { ++hit; }, L::pure<IO>(5))(), 5);
  EXPECT_EQ(hit, 1);
}

}  // namespace

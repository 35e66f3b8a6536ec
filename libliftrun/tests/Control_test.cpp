// Run and restore per layer, and the combinators, down to lifting bracket,
// catch and mask through a stack of three layers.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include <Control/Monad/Trans/Control.hpp>
#include <Kern/Conc.hpp>

#include "KernTest.hpp"

using namespace Control::Monad::Trans::Control;
namespace L = Kern::Layers;
using L::IO;
using std::pair;
using std::string;

namespace {

using St = L::StateT<int, IO>;
using Wr = L::WriterT<string, IO>;
using Rd = L::ReaderT<int, IO>;

// an action that changes the state and writes nothing
auto bump = [](int s) { return pair<int, int>(s * 10, s + 1); };

static_assert(std::is_same_v<SavedM<L::ReaderT<int, L::StateT<int, Wr>>, char>, pair<pair<char, int>, string>>);
static_assert(std::is_same_v<SavedT<L::RWST<int, string, int, IO>, char>, std::tuple<char, int, string>>);

TEST(Capture, YieldsTheCurrentStateAndChangesNothing) {
  EXPECT_EQ(captureT<St>()(5), (pair<pair<L::Unit, int>, int>({L::Unit{}, 5}, 5)));
  EXPECT_EQ(captureT<Wr>()(), (pair<pair<L::Unit, string>, string>({L::Unit{}, ""}, "")));
  using RWS = L::RWST<int, string, int, IO>;
  auto [saved, s, w] = captureT<RWS>()(1, 7);
  EXPECT_EQ(saved, (std::tuple<L::Unit, int, string>(L::Unit{}, 7, "")));
  EXPECT_EQ(s, 7);
  EXPECT_EQ(w, "");
  const auto capturedM = captureM<L::ReaderT<int, St>>()(3, 4);
  EXPECT_EQ(capturedM, (pair<pair<L::Unit, int>, int>({L::Unit{}, 4}, 4)));
}

TEST(Restore, ReinstallsEachLayersSavedState) {
  using Mb = L::MaybeT<IO>;
  using Ex = L::ExceptT<string, IO>;
  EXPECT_FALSE(restoreT<Mb>([] { return std::optional<int>(); })().has_value());
  EXPECT_EQ(restoreT<Ex>([] { return Kern::Either<string, int>::left("e"); })().fromLeft(), "e");
  EXPECT_EQ(restoreT<St>([] { return pair<int, int>(1, 99); })(5), (pair<int, int>(1, 99)));
  auto appended = L::then<Wr>(L::tell<Wr>(string("a")), restoreT<Wr>([] { return pair<int, string>(1, "b"); }));
  EXPECT_EQ(appended(), (pair<int, string>(1, "ab")));
  EXPECT_EQ(restoreT<Rd>([] { return 4; })(123), 4);
}

TEST(LiftWith, SavesWithoutChangingAndControlTInstalls) {
  auto f = [](auto run) { return run(bump)(); };
  // liftWith: the layer's state stays; the value is the run's saved pair
  EXPECT_EQ(liftWith<St>(f)(2), (pair<pair<int, int>, int>({20, 3}, 2)));
  // controlT: the run's final state becomes the state; the value is its result
  EXPECT_EQ(controlT<St>(f)(2), (pair<int, int>(20, 3)));
  // liftThrough: the same, with f mapping the inner action
  auto twice = [](auto inner) { return [inner] { return inner(), inner(); }; };
  EXPECT_EQ(liftThrough<St>(twice, bump)(2), (pair<int, int>(20, 3)));
}

TEST(LiftBase, DiscardKeepsTheStateAndEmbedStartsFromTheCapture) {
  int ran = 0;
  auto op = [&](auto baseAction) { return ran += 1, baseAction(), L::Unit{}; };
  auto act = L::then<St>(liftBaseDiscard<St>(op, bump), L::get<St>());
  EXPECT_EQ(act(6), (pair<int, int>(6, 6)));  // the state from before the call
  EXPECT_EQ(ran, 1);

  auto e = embed<St>([](int x, int s) { return pair<int, int>(x + s, s + x); });
  auto [fn, s] = e(10);
  EXPECT_EQ(s, 10);
  EXPECT_EQ(fn(1), (pair<int, int>(11, 11)));  // both calls start from 10
  EXPECT_EQ(fn(2), (pair<int, int>(12, 12)));
  auto [fn_, s_] = embed_<St>([](int x, int s) { return pair<int, int>(x, s + x); })(1);
  EXPECT_EQ(fn_(5), L::Unit{});
  EXPECT_EQ(s_, 1);
}

TEST(LiftBase, ControlOverTheIOContextIsTheOperationThenReturn) {
  EXPECT_EQ(control<IO>([](auto runInBase) { return runInBase([] { return 8; })(); })(), 8);
  auto op = [](auto k) { return k(3) + 1; };
  EXPECT_EQ(liftBaseOp<IO>(op, [](int x) { return x * 2; })(), 7);
  // over the state layer, the saved state the operation returns is restored
  auto callWith3 = [](auto k) { return k(3); };
  EXPECT_EQ(liftBaseOp<St>(callWith3, [](int x, int s) { return pair<int, int>(x, s + x); })(1), (pair<int, int>(3, 4)));
}

// A resource held by the base operation (a bracket's) and an action that
// answers with a reference into it: every runner on the way out holds a
// value, read before release.
TEST(LiftBase, RunnersOverABracketReturnValues) {
  const auto withResource = [](auto k) {
    return Kern::Conc::bracket([] { return std::vector<string>(16, string(100, 'r')); },
                               [](std::vector<string>& v) { v.assign(16, string(100, 'x')); },
                               [&](const std::vector<string>& v) -> decltype(auto) { return k(std::cref(v.front())); });
  };
  const auto firstOf = [](std::reference_wrapper<const string> v) -> const string& { return v.get(); };
  auto io = liftBaseOp<IO>(withResource, firstOf);
  static_assert(std::is_same_v<decltype(io()), string>);
  EXPECT_EQ(io(), string(100, 'r'));
  auto b = control<IO>([&](auto runInBase) { return withResource([&](auto v) { return runInBase([v] { return v.get(); })(); }); });
  static_assert(std::is_same_v<decltype(b()), string>);
  EXPECT_EQ(b(), string(100, 'r'));
}

TEST(TwoLayerWrapper, SavedStatesNestInnerOfOuter) {
  // A layer that is StateT over ReaderT, written as a thin wrapper.
  using Inner2 = L::ReaderT<int, IO>;
  using Outer = L::StateT<int, Inner2>;
  auto wrap = [](auto m) { return m; };
  auto unwrap = [](auto m) { return m; };
  auto act = defaultLiftWith2<Outer, Inner2>(wrap, unwrap, [](auto run) {
    return run([](int s, const int& r) { return pair<int, int>(r, s + 1); })();
  });
  // the saved state: the reader's (plain) of the state layer's pair
  auto got = act(5, 100);
  EXPECT_EQ(got, (pair<pair<int, int>, int>({100, 6}, 5)));
  auto back = defaultRestoreT2<Outer, Inner2>(wrap)([] { return pair<int, int>(1, 2); });
  EXPECT_EQ(back(0, 0), (pair<int, int>(1, 2)));
  auto one = defaultLiftWith<St>(wrap, unwrap, [](auto run) { return run(bump)(); });
  EXPECT_EQ(one(1), (pair<pair<int, int>, int>({10, 2}, 1)));
}

// ---- bracket, catch and mask through three layers ------------------------------------------

using Stack = L::ReaderT<int, L::StateT<int, Wr>>;
using Saved = pair<pair<int, int>, string>;  // SavedM<Stack, int>

// use: reads the environment, changes the state, writes "u"
auto useStep = [](const int& r, int s) { return Saved({r + s, s * 10}, "u"); };
auto raiseStep = [](const int&, int) -> Saved { throw Kern::ErrorCall("raised"); };

TEST(ThreeLayers, BracketLiftedKeepsTheUseStepsState) {
  std::vector<string> log;
  auto lifted = [&](auto step) {
    return control<Stack>([&log, step](auto runInBase) {
      return Kern::Conc::bracket([&] { return log.push_back("acquire"), 0; }, [&](int) { log.push_back("release"); },
                                 [&](int) { return runInBase(step)(); });
    });
  };
  EXPECT_EQ(lifted(useStep)(2, 3), Saved({5, 30}, "u"));
  EXPECT_EQ(KernTest::errorText([&] { (void)lifted(raiseStep)(2, 3); }), "raised");
  EXPECT_EQ(log, (std::vector<string>{"acquire", "release", "acquire", "release"}));
}

TEST(ThreeLayers, CatchLiftedRunsTheHandlerFromTheCapturedState) {
  auto handler = [](const int& r, int s) { return Saved({-r, s + 1}, "h"); };
  auto caught = control<Stack>([&](auto runInBase) {
    try {
      return runInBase(raiseStep)();
    } catch (const Kern::ErrorCall&) {
      return runInBase(handler)();
    }
  });
  EXPECT_EQ(caught(2, 3), Saved({-2, 4}, "h"));  // the raising step's state is gone
}

TEST(ThreeLayers, MaskLiftedWithItsRestore) {
  using Kern::Conc::MaskingState;
  std::vector<MaskingState> seen;
  auto probe = [&](const int& r, int s) {
    seen.push_back(Kern::Conc::getMaskingState());
    return Saved({r, s + 1}, "p");
  };
  auto masked = control<Stack>([&](auto runInBase) {
    return Kern::Conc::mask([&](const Kern::Conc::Restore& restore) {
      seen.push_back(Kern::Conc::getMaskingState());
      return restore([&] { return runInBase(probe)(); });
    });
  });
  EXPECT_EQ(masked(1, 1), Saved({1, 2}, "p"));
  EXPECT_EQ(seen, (std::vector{MaskingState::MaskedInterruptible, MaskingState::Unmasked}));
  // and the stack's output around the lifted call is kept in order
  auto around = L::then<Stack>(L::lift<Stack>(L::lift<L::StateT<int, Wr>>(L::tell<Wr>(string("a")))), masked);
  EXPECT_EQ(around(1, 1).second, "ap");
}

}  // namespace

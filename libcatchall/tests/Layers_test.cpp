// The interfaces through every context layer: which state and output each
// step sees, and what survives success, an exception and an abort.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <Control/Monad/Catch.hpp>

#include "KernTest.hpp"

using namespace Control::Monad::Catch;
namespace L = Kern::Layers;
using KernTest::errorText;
using KernTest::shown;

namespace {

// How use ends: with a result, with an exception, or with the failure of a layer, which raises
// nothing.
enum class Use { Succeed, Raise, Abort };

// What release saw and how the whole ended.
struct Seen {
  // This and atRelease stay empty when release does not run; atRelease also does where the stack
  // hands release no state or environment.
  std::string exitCase;
  std::string atRelease;  // the state or environment release ran with
  std::string outcome;    // the final value and state/output, or the exception's message
  friend bool operator==(const Seen&, const Seen&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{" << s.exitCase << " | " << s.atRelease << " | " << s.outcome << "}";
  }
};

// The prefix keeps an exception's message apart from a result with the same text. What isn't a
// std::exception goes through.
template <class F>
std::string outcomeOf(F&& f) {
  try {
    return f();
  } catch (const std::exception& e) {
    return std::string("raised ") + e.what();
  }
}

// ---- StateT ----------------------------------------------------------------------

// acquire: resource = state, state + 1; use: result r + 10, state * 10, or
// raise after setting nothing, or abort; release: state + 100.
template <class St, class Abort>
auto stateBracket(Use how, std::string& ec, std::string& at, Abort abortUse) {
  // ec and at are captured by reference, so they must outlive the returned action. how and
  // abortUse are copied into use, because they are parameters of this function and gone once it
  // returns.
  return generalBracket<St>(
      [](int s) { return L::Ctx<St>::ret(s, s + 1); },
      [&](int, const ExitCase<int>& e, int s) {
        ec = shown(e);
        at = std::to_string(s);
        return L::Ctx<St>::ret(Unit{}, s + 100);
      },
      [how, abortUse](int r, int s) {
        if (how == Use::Raise) throw Kern::ErrorCall("use");
        if (how == Use::Abort) return abortUse(s);
        return L::Ctx<St>::ret(r + 10, s * 10);
      });
}

TEST(StateLayer, BracketTable) {
  struct Case {
    Use how;
    Seen want;
  };
  // Starting from state 1, acquire gives resource 1 and state 2. A use that returns gives 11 and
  // state 20, and release adds 100: 11 120. When use raises or aborts, release runs from 2
  // instead.
  const Case cases[] = {
      {Use::Succeed, {"ExitCaseSuccess 11", "20", "11 120"}},  // release sees use's state
      {Use::Raise, {"ExitCaseException use", "2", "raised use"}},  // acquire's state; none survives
      {Use::Abort, {"ExitCaseAbort", "2", "absent"}},
  };
  for (const Case& c : cases) {
    Seen got;
    // A state layer straight over the I/O context can only return or raise, so the abort row needs
    // an optional layer below.
    if (c.how != Use::Abort) {
      using St = L::StateT<int, IO>;
      // The abort function is not called in this branch; it is there for its return type, which
      // has to match use's other return.
      auto act = stateBracket<St>(c.how, got.exitCase, got.atRelease, [](int s) { return std::pair<int, int>(0, s); });
      got.outcome = outcomeOf([&] {
        auto [bc, s] = act(1);
        return std::to_string(bc.first) + " " + std::to_string(s);
      });
    } else {
      // the abort comes from an optional-result layer under the state layer
      using St = L::StateT<int, L::MaybeT<IO>>;
      // An empty optional holds no state either, which is why release falls back to acquire's 2.
      auto act = stateBracket<St>(c.how, got.exitCase, got.atRelease,
                                  [](int) { return std::optional<std::pair<int, int>>(); });
      got.outcome = outcomeOf([&] {
        auto r = act(1);
        return r ? std::to_string(r->first.first) + " " + std::to_string(r->second) : std::string("absent");
      });
    }
    EXPECT_EQ(got, c.want);
  }
}

TEST(StateLayer, CatchAndFinallyKeepWhatTheRulesSay) {
  using St = L::StateT<int, IO>;
  // a state change made before raising is lost: the handler starts from the entry state
  auto raising = [](int) -> std::pair<int, int> { throw Kern::ErrorCall("x"); };
  auto caught = catchAll<St>(raising, [](const AnyException&, int s) { return std::pair<int, int>(-1, s); });
  EXPECT_EQ(caught(5), (std::pair<int, int>(-1, 5)));
  // throwM raises through the layer
  EXPECT_EQ(errorText([&] { (void)throwM<St, int>(Kern::ErrorCall("t"))(0); }), "t");
  // finally: the finaliser runs from the action's final state and its change is kept
  auto fin = finally<St>([](int s) { return std::pair<int, int>(s, s + 1); },
                         [](int s) { return std::pair<Unit, int>(Unit{}, s * 3); });
  // The action gives 1 and state 2, the finaliser makes the state 6; the result stays the
  // action's.
  EXPECT_EQ(fin(1), (std::pair<int, int>(1, 6)));
  int ranWith = 0;
  // raising leaves no state behind, so the finaliser starts from the entry state 4; after it the
  // exception goes on.
  auto finRaise = finally<St>(raising, [&](int s) { return ranWith = s, std::pair<Unit, int>(Unit{}, s); });
  EXPECT_EQ(errorText([&] { (void)finRaise(4); }), "x");
  EXPECT_EQ(ranWith, 4);
}

// ---- ReaderT -------------------------------------------------------------------------

TEST(EnvironmentLayer, EveryStepSeesTheSameEnvironment) {
  using Rd = L::ReaderT<std::string, IO>;
  std::vector<std::string> seen;
  for (Use how : {Use::Succeed, Use::Raise}) {
    seen.clear();
    // Each step appends what it was given, so three entries mean that release ran in the raising
    // pass too.
    auto act = bracket<Rd>([&](const std::string& r) { return seen.push_back(r), 1; },
                           [&](int, const std::string& r) { seen.push_back(r); },
                           [&, how](int x, const std::string& r) {
                             seen.push_back(r);
                             if (how == Use::Raise) throw Kern::ErrorCall("use");
                             return x;
                           });
    std::string out = outcomeOf([&] { return std::to_string(act("env")); });
    EXPECT_EQ(seen, std::vector<std::string>(3, "env"));
    EXPECT_EQ(out, how == Use::Raise ? "raised use" : "1");
  }
  // an abort from an optional layer below reaches release unchanged
  using RdM = L::ReaderT<std::string, L::MaybeT<IO>>;
  std::string ec;
  auto ab = generalBracket<RdM>([](const std::string&) { return std::optional<int>(1); },
                                [&](int, const ExitCase<int>& e, const std::string&) {
                                  // The whole comes out empty because use did, even though release
                                  // returns a value; the exit case is the only trace that release
                                  // ran.
                                  ec = shown(e);
                                  return std::optional<Unit>(Unit{});
                                },
                                [](int, const std::string&) { return std::optional<int>(); });
  EXPECT_FALSE(ab("env").has_value());
  EXPECT_EQ(ec, "ExitCaseAbort");
}

// ---- WriterT ---------------------------------------------------------------------------

TEST(OutputLayer, BracketTable) {
  // The optional layer outside the output layer, so output survives an abort.
  using W = L::WriterT<std::string, IO>;
  using MW = L::MaybeT<W>;
  // Each step writes one letter: A from acquire, B from use, C from release. Use turns 1 into 2,
  // so success gives 2 ABC. An exception leaves no output to return, so even A is gone. The
  // atRelease column is empty, as this stack has no state or environment.
  struct Case {
    Use how;
    Seen want;
  };
  const Case cases[] = {
      {Use::Succeed, {"ExitCaseSuccess 2", "", "2 ABC"}},
      {Use::Raise, {"ExitCaseException use", "", "raised use"}},
      // the output layer below saw use return, so use's output stays
      {Use::Abort, {"ExitCaseAbort", "", "absent ABC"}},
  };
  for (const Case& c : cases) {
    Seen got;
    // An action of this stack gives a pair of an optional and an output, not an optional pair, so
    // a step can fail and still hand over its letter.
    auto act = generalBracket<MW>(
        [] { return std::pair<std::optional<int>, std::string>(1, "A"); },
        [&](int, const ExitCase<int>& e) {
          got.exitCase = shown(e);
          return std::pair<std::optional<Unit>, std::string>(Unit{}, "C");
        },
        [how = c.how](int r) {
          if (how == Use::Raise) throw Kern::ErrorCall("use");
          if (how == Use::Abort) return std::pair<std::optional<int>, std::string>(std::nullopt, "B");
          return std::pair<std::optional<int>, std::string>(r + 1, "B");
        });
    got.outcome = outcomeOf([&] {
      auto [v, w] = act();
      return (v ? std::to_string(v->first) : std::string("absent")) + " " + w;
    });
    EXPECT_EQ(got, c.want);
  }
  // throwM pairs with the empty output; catch loses the raising action's output
  auto caught = catchAll<W>([]() -> std::pair<int, std::string> { throw Kern::ErrorCall("x"); },
                            [](const AnyException&) { return std::pair<int, std::string>(0, "h"); });
  // The handler's output stands alone, since the raising action returned none to join it with.
  EXPECT_EQ(caught(), (std::pair<int, std::string>(0, "h")));
}

// ---- RWST -------------------------------------------------------------------------------

TEST(CombinedLayer, StateAndOutputAtOnce) {
  using RWS = L::RWST<int, std::string, int, IO>;
  using T = std::tuple<int, int, std::string>;
  // Run with environment 7 and state 1: acquire gives resource 7 and state 2, use 8 and 20,
  // release leaves 120, and the outputs join to ABC. When use raises, release sees 7/2 and neither
  // state nor output reaches the caller.
  for (Use how : {Use::Succeed, Use::Raise}) {
    Seen got;
    auto act = generalBracket<RWS>(
        [](const int& r, int s) { return T(r, s + 1, "A"); },
        [&](int, const ExitCase<int>& e, const int& r, int s) {
          got.exitCase = shown(e);
          got.atRelease = std::to_string(r) + "/" + std::to_string(s);
          return std::tuple<Unit, int, std::string>(Unit{}, s + 100, "C");
        },
        [how](int x, const int&, int s) {
          if (how == Use::Raise) throw Kern::ErrorCall("use");
          return T(x + 1, s * 10, "B");
        });
    got.outcome = outcomeOf([&] {
      auto [bc, s, w] = act(7, 1);
      return std::to_string(bc.first) + " " + std::to_string(s) + " " + w;
    });
    const Seen want = how == Use::Succeed ? Seen{"ExitCaseSuccess 8", "7/20", "8 120 ABC"}
                                          : Seen{"ExitCaseException use", "7/2", "raised use"};
    EXPECT_EQ(got, want);
  }
}

// ---- MaybeT, ExceptT, IdentityT ------------------------------------------------------------

TEST(FailureLayers, AbortsReachReleaseAndTheRightFailureWins) {
  using Ex = L::ExceptT<std::string, IO>;
  using E = Either<std::string, int>;
  struct Case {
    bool acqLeft, useLeft, relLeft, useRaises;
    std::string exitCase, outcome;
  };
  // The first row's exit case is empty because release isn't called. A left from use counts as an
  // abort, not an exception, since the I/O context below just saw use return. With no flag set,
  // acquire's 1 becomes 2 and release gives 3: Right 2 3.
  const Case cases[] = {
      {true, false, false, false, "", "Left acq"},  // nothing else runs
      {false, true, false, false, "ExitCaseAbort", "Left use"},
      {false, true, true, false, "ExitCaseAbort", "Left rel"},  // release's left wins
      {false, false, true, false, "ExitCaseSuccess 2", "Left rel"},
      {false, false, false, false, "ExitCaseSuccess 2", "Right 2 3"},
      {false, false, false, true, "ExitCaseException use", "raised use"},
  };
  for (const Case& c : cases) {
    std::string ec;
    auto act = generalBracket<Ex>(
        [&] { return c.acqLeft ? E::left("acq") : E::right(1); },
        [&](int, const ExitCase<int>& e) {
          ec = shown(e);
          return c.relLeft ? Either<std::string, int>::left("rel") : Either<std::string, int>::right(3);
        },
        [&](int r) {
          if (c.useRaises) throw Kern::ErrorCall("use");
          return c.useLeft ? E::left("use") : E::right(r + 1);
        });
    std::string out = outcomeOf([&] {
      auto v = act();
      return v.isLeft() ? "Left " + v.fromLeft()
                        : "Right " + std::to_string(v.fromRight().first) + " " + std::to_string(v.fromRight().second);
    });
    EXPECT_EQ(ec, c.exitCase);
    EXPECT_EQ(out, c.outcome);
  }
  // catch does not see the layer's own failure
  int handled = 0;
  // A left is an ordinary return value to the I/O context, so nothing is raised and the handler
  // isn't run.
  auto own = catchAll<Ex>([] { return E::left("mine"); }, [&](const AnyException&) { return ++handled, E::right(0); });
  EXPECT_EQ(own().fromLeft(), "mine");
  EXPECT_EQ(handled, 0);

  using Mb = L::MaybeT<IO>;
  std::string ec;
  // The optional layer treats an empty use as the either layer treats a left: release runs and is
  // told of an abort.
  auto mb = generalBracket<Mb>([] { return std::optional<int>(1); },
                               [&](int, const ExitCase<int>& e) { return ec = shown(e), std::optional<Unit>(Unit{}); },
                               [](int) { return std::optional<int>(); });
  EXPECT_FALSE(mb().has_value());
  EXPECT_EQ(ec, "ExitCaseAbort");
  // Raised as an exception of the context below, not turned into an empty optional.
  EXPECT_EQ(errorText([] { (void)throwM<Mb, int>(Kern::ErrorCall("m"))(); }), "m");
}

TEST(FailureLayers, IdentityLayerPassesEverythingThrough) {
  using Id = L::IdentityT<IO>;
  std::string ec;
  // The layer adds nothing to a result: use's 2 and release's 0 come back as a bare pair.
  auto act = generalBracket<Id>([] { return 1; }, [&](int, const ExitCase<int>& e) { return ec = shown(e), 0; },
                                [](int r) { return r + 1; });
  EXPECT_EQ(act(), (std::pair<int, int>(2, 0)));
  EXPECT_EQ(ec, "ExitCaseSuccess 2");
  EXPECT_EQ(errorText([] { (void)throwM<Id, int>(Kern::ErrorCall("i"))(); }), "i");
}

TEST(ContinuationLayer, ThrowsThroughTheInnerContext) {
  using C = L::ContT<int, IO>;
  // The continuation isn't called, as throwM has no value to pass on.
  auto act = L::runContT(throwM<C, int>(Kern::ErrorCall("k")), [](int x) { return x; });
  EXPECT_EQ(errorText(act), "k");
  auto ok = L::runContT(L::pure<C>(4), [](int x) { return x * 2; });
  EXPECT_EQ(ok(), 8);
}

// ---- masks through a stack -------------------------------------------------------------

TEST(Stacks, NestedMasksThroughTwoLayers) {
  using Stack = L::ReaderT<int, L::StateT<int, IO>>;
  using Kern::Conc::MaskingState;
  std::vector<MaskingState> seen;
  // Notes the masking state and leaves the layer's state alone, so the changes of state below come
  // from the masked bodies.
  auto inner = [&](const int&, int s) { return seen.push_back(Kern::Conc::getMaskingState()), std::pair<int, int>(0, s); };
  // Bodies get restore first, then the stack's inputs: environment, state. From state 1 the nested
  // mask passes 2 to inner, and the outer body passes 2 * 10 on, giving 20.
  auto act = MonadMask<Stack>::uninterruptibleMask([&](auto restoreU, const int& r, int s) {
    seen.push_back(Kern::Conc::getMaskingState());
    // An interruptible mask entered under the uninterruptible one does not lower it, so this body
    // still records the uninterruptible state.
    auto nested = MonadMask<Stack>::mask([&](auto restoreM, const int& r2, int s2) {
      seen.push_back(Kern::Conc::getMaskingState());
      return restoreM(inner)(r2, s2 + 1);  // back to the uninterruptible state found on entry
    });
    auto p = nested(r, s);
    return restoreU(inner)(r, p.second * 10);  // back to unmasked
  });
  EXPECT_EQ(act(1, 1), (std::pair<int, int>(0, 20)));
  // Four entries in running order: outer body, nested body, inner under restoreM, inner under
  // restoreU. Each restore undoes just its own mask.
  EXPECT_EQ(seen, (std::vector{MaskingState::MaskedUninterruptible, MaskingState::MaskedUninterruptible,
                               MaskingState::MaskedUninterruptible, MaskingState::Unmasked}));
}

}  // namespace

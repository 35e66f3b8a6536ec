// Asynchronous exceptions thrown into bracket's use and release, over the
// I/O context and through a stack of two layers.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include <Control/Monad/Catch.hpp>

#include "ConcTest.hpp"
#include "KernTest.hpp"

using namespace Control::Monad::Catch;
namespace C = Kern::Conc;
namespace L = Kern::Layers;

namespace {

using Stack = L::ReaderT<int, L::StateT<int, IO>>;

// Run with environment 0 and state 1, acquire leaves state 2 and use would leave 12. Use never
// returns, so release has to receive 2, the last state a finished step produced.
TEST(AsyncExceptions, KilledDuringUseReleasesThroughTheLayers) {
  auto gate = C::newEmptyMVar<int>();
  // Written on the child thread and read here, hence atomic. No step yields -1, so a release that
  // did not run fails the check at the end.
  std::atomic<int> releasedFrom{-1};
  auto child = ConcTest::spawnBlocked([&] {
    auto act = bracket<Stack>([](const int&, int s) { return std::pair<int, int>(0, s + 1); },
                              [&](int, const int&, int s) { return releasedFrom = s, std::pair<Unit, int>(Unit{}, s); },
                              [&](int, const int&, int s) {
                                (void)C::takeMVar(gate);  // blocks until killed
                                return std::pair<int, int>(1, s + 10);
                              });
    (void)act(0, 1);
  });
  C::killThread(child.id);
  EXPECT_TRUE(ConcTest::raised<Kern::ThreadKilled>(child.join()));
  EXPECT_EQ(releasedFrom.load(), 2);  // the state acquire left
}

// A bracket's release is masked, but a blocking take inside it can still be interrupted: the first
// pass shows that, and the second shows an outer uninterruptible mask holding the kill back until
// release is done.
TEST(AsyncExceptions, ReleaseWaitIsInterruptibleUnlessMaskedUninterruptibly) {
  for (bool uninterruptible : {false, true}) {
    auto gate = C::newEmptyMVar<int>();
    std::atomic<bool> releaseFinished{false};
    auto child = ConcTest::spawn([&] {
      auto act = bracket<Stack>([](const int&, int s) { return std::pair<int, int>(0, s); },
                                [&](int, const int&, int s) {
                                  (void)C::takeMVar(gate);
                                  // Reached only when the take returned a value, so the flag tells
                                  // a finished wait from one the kill broke off.
                                  releaseFinished = true;
                                  return std::pair<Unit, int>(Unit{}, s);
                                },
                                [](int, const int&, int s) { return std::pair<int, int>(1, s); });
      if (uninterruptible)
        (void)uninterruptibleMask_<Stack>(act)(0, 0);
      else
        (void)act(0, 0);
    });
    // Acquire and use do not block here, so a blocked child is one waiting in release. Killing
    // earlier could hit another step.
    ASSERT_TRUE(ConcTest::eventually([&] { return C::detail::isBlocked(child.id); }));
    std::atomic<bool> thrown{false};
    // The kill waits until it has landed in the child. Called on this thread in the second pass,
    // it would keep the putMVar below from ever running.
    auto killer = ConcTest::spawn([&] {
      C::killThread(child.id);
      thrown = true;
    });
    if (uninterruptible) {
      // the kill waits; release finishes once the gate opens, then the kill lands
      C::threadDelay(20000);
      EXPECT_FALSE(thrown.load());
      C::putMVar(gate, 1);
    }
    EXPECT_TRUE(ConcTest::raised<Kern::ThreadKilled>(child.join()));
    EXPECT_EQ(releaseFinished.load(), uninterruptible);
    EXPECT_EQ(killer.join(), nullptr);
  }
}

TEST(AsyncExceptions, PendingKillLandsAfterAMaskedRelease) {
  auto inRelease = C::newEmptyMVar<int>();
  std::atomic<bool> afterBracket{false};
  auto child = ConcTest::spawn([&] {
    auto act = finally<IO>([] { return 1; },
                           [&] {
                             // The MVar is empty, so this put does not wait. It tells the test
                             // that the finaliser is running under its mask.
                             C::putMVar(inRelease, 1);
                             // masked: a kill queued now waits for the end of the mask
                             while (C::detail::pendingExceptions(C::myThreadId()) == 0) C::yield();
                           });
    (void)act();
    // Set only if finally returns to its caller. The flag shows whether the kill landed on leaving
    // the mask or at some later point, which the join alone could not tell.
    afterBracket = true;
    C::checkInterrupts();
  });
  (void)C::takeMVar(inRelease);
  // Started only after the finaliser has signalled, so the kill is sent into masked code and not
  // into the body. It has its own thread because it waits for the mask to end.
  auto killer = ConcTest::spawn([&] { C::killThread(child.id); });
  EXPECT_TRUE(ConcTest::raised<Kern::ThreadKilled>(child.join()));
  EXPECT_FALSE(afterBracket.load());  // raised on leaving the mask, before the next statement
  EXPECT_EQ(killer.join(), nullptr);
}

}  // namespace

// ---- the same for every layer over the I/O context ----------------------------------------

namespace {

using Kern::Conc::MaskingState;

// Inputs for one run of a layer's action.
template <class Layer>
struct Runner {
  template <class Act>
  static auto run(const Act& a) {
    return a();
  }
};
template <class R>
struct Runner<L::ReaderT<R, IO>> {
  template <class Act>
  static auto run(const Act& a) {
    return a(R());
  }
};
template <class S>
struct Runner<L::StateT<S, IO>> {
  template <class Act>
  static auto run(const Act& a) {
    return a(S());
  }
};
template <class R, class W, class S>
struct Runner<L::RWST<R, W, S, IO>> {
  template <class Act>
  static auto run(const Act& a) {
    return a(R(), S());
  }
};

// An I/O function of x as a function of x to a layer action.
template <class Layer, class F>
auto lifted(F f) {
  // The inner lambda refers to x and f, yet does not outlive them, as the lifted action is built
  // and run in the one call. ins holds the layer's inputs: none, an environment, a state or both.
  return [f](const auto& x, auto&&... ins) { return L::lift<Layer>([&] { return f(x); })(ins...); };
}

template <class Layer>
class EveryLayer : public ::testing::Test {};

using AllLayers = ::testing::Types<L::IdentityT<IO>, L::ReaderT<int, IO>, L::StateT<int, IO>,
                                   L::WriterT<std::string, IO>, L::RWST<int, std::string, int, IO>, L::MaybeT<IO>,
                                   L::ExceptT<std::string, IO>>;
// Each typed test below is compiled and run once per listed layer. A new layer whose action takes
// inputs needs a Runner specialisation as well.
TYPED_TEST_SUITE(EveryLayer, AllLayers);

TYPED_TEST(EveryLayer, MaskingStatesOfEachStepAndUnderAnOuterMask) {
  using Layer = TypeParam;
  std::vector<MaskingState> seen;
  // Records the state, then answers 0 through the comma, so one function serves all three steps.
  auto note = [&](int) { return seen.push_back(C::getMaskingState()), 0; };
  auto act = bracket<Layer>(L::lift<Layer>([&] { return note(0); }), lifted<Layer>(note), lifted<Layer>(note));
  (void)Runner<Layer>::run(act);
  EXPECT_EQ(seen, (std::vector{MaskingState::MaskedInterruptible, MaskingState::Unmasked,
                               MaskingState::MaskedInterruptible}));
  seen.clear();
  (void)Runner<Layer>::run(uninterruptibleMask_<Layer>(act));
  // The bracket's own mask doesn't weaken the outer one, and use gets back the state found on
  // entry, here the uninterruptible one.
  EXPECT_EQ(seen, std::vector<MaskingState>(3, MaskingState::MaskedUninterruptible));
  EXPECT_EQ(C::getMaskingState(), MaskingState::Unmasked);
}

TYPED_TEST(EveryLayer, RaiseCatchFinallyAndAKillDuringUse) {
  using Layer = TypeParam;
  // raise, then catch it through the layer
  auto raising = L::lift<Layer>([]() -> int { throw Kern::ErrorCall("r"); });
  // The result's shape differs per layer, so its value isn't compared; an exception that got past
  // the handler would fail the test.
  auto caught = catch_<Layer, Kern::ErrorCall>(raising, lifted<Layer>([](const Kern::ErrorCall&) { return 1; }));
  (void)Runner<Layer>::run(caught);
  EXPECT_EQ(KernTest::errorText([&] { (void)Runner<Layer>::run(throwM<Layer, int>(Kern::ErrorCall("t"))); }), "t");
  int finals = 0;
  auto fin = finally<Layer>(raising, L::lift<Layer>([&] { return ++finals, Unit{}; }));
  EXPECT_EQ(KernTest::errorText([&] { (void)Runner<Layer>::run(fin); }), "r");
  EXPECT_EQ(finals, 1);

  // killed while use waits: release runs, the kill propagates
  auto gate = C::newEmptyMVar<int>();
  std::atomic<int> released{0};
  auto child = ConcTest::spawnBlocked([&] {
    auto act = bracket<Layer>(L::lift<Layer>([] { return 0; }), lifted<Layer>([&](int) { return ++released, 0; }),
                              lifted<Layer>([&](int) { return C::takeMVar(gate); }));
    (void)Runner<Layer>::run(act);
  });
  C::killThread(child.id);
  EXPECT_TRUE(ConcTest::raised<Kern::ThreadKilled>(child.join()));
  EXPECT_EQ(released.load(), 1);
}

}  // namespace

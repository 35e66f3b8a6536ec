// CatchT: exceptions as values, over the identity context and others.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include <Control/Monad/Catch/Pure.hpp>

#include "KernTest.hpp"

using namespace Control::Monad::Catch;
using namespace Control::Monad::Catch::Pure;
using Kern::IdentityF;
using KernTest::errorText;
using KernTest::shown;

namespace {

using P = CatchT<IdentityF>;
// What an action of P returns when called: the Outcome, left for an exception or right for a
// value, inside the identity context.
template <class A>
using Run = Kern::Identity<Outcome<A>>;

// The number tells one throw from another, so a test can check which exception came out and not
// merely that one did.
struct Boom : std::exception {
  int n;
  explicit Boom(int k) : n(k) {}
  const char* what() const noexcept override { return "boom"; }
};

template <class A>
auto ok(A a) {
  // The value is captured by copy, so the action can outlive this call and be run repeatedly. The
  // return type is spelled out so that ok(x)() and a failing action's result can be the two
  // branches of one conditional.
  return [a] { return Run<A>{Outcome<A>::right(a)}; };
}
auto failWith(int n) { return throwM<P, int>(Boom(n)); }
std::string message(const AnyException& e) { return Kern::describe(e); }

TEST(PureLayer, ThrowAndCatchAreValues) {
  auto t = runCatch(failWith(3));
  ASSERT_TRUE(t.isLeft());
  EXPECT_EQ(fromException<Boom>(t.fromLeft())->n, 3);
  EXPECT_EQ(runCatch(Kern::Layers::pure<P>(1)).fromRight(), 1);

  // The handler takes ErrorCall, so the Boom does not match and comes out unchanged with its 3;
  // had the handler run, the result would be right 0.
  auto wrongType = runCatch(catch_<P, Kern::ErrorCall>(failWith(3), [](const Kern::ErrorCall&) { return ok(0)(); }));
  EXPECT_EQ(fromException<Boom>(wrongType.fromLeft())->n, 3);
  auto handled = runCatch(catch_<P, Boom>(failWith(3), [](const Boom& b) { return ok(b.n * 2)(); }));
  EXPECT_EQ(handled.fromRight(), 6);
  // An exception thrown by the handler replaces the caught one: 9 comes out, not 3.
  auto rethrown = runCatch(catch_<P, Boom>(failWith(3), [](const Boom&) { return throwM<P, int>(Boom(9))(); }));
  EXPECT_EQ(fromException<Boom>(rethrown.fromLeft())->n, 9);
}

TEST(PureLayer, GeneralBracketTable) {
  // The fields released and outcome are the expected texts: the exit case the release step was
  // given, empty if it never ran, and the final result.
  struct Case {
    bool acqFails, useFails, relFails;
    std::string released, outcome;
  };
  // When both use and release fail, the release's exception wins, as the third row shows. A failed
  // acquire skips the other two steps.
  const Case cases[] = {
      {true, false, false, "", "Left acq"},
      {false, true, false, "ExitCaseException use", "Left use"},
      {false, true, true, "ExitCaseException use", "Left rel"},
      {false, false, true, "ExitCaseSuccess 2", "Left rel"},
      {false, false, false, "ExitCaseSuccess 2", "Right 2 3"},
  };
  auto fails = [](const char* m) { return throwM<P, int>(Kern::ErrorCall(m)); };
  for (const Case& c : cases) {
    std::string released;
    // With no failure, acquire gives 1, use gives 1 + 1 = 2 and release gives 3. The release step
    // stores its exit case before it decides whether to fail, so the text is recorded in the
    // failing rows too.
    auto act = generalBracket<P>(
        [&] { return c.acqFails ? fails("acq")() : ok(1)(); },
        [&](int, const ExitCase<int>& ec) { return released = shown(ec), c.relFails ? fails("rel")() : ok(3)(); },
        [&](int r) { return c.useFails ? fails("use")() : ok(r + 1)(); });
    auto v = runCatch(act);
    EXPECT_EQ(released, c.released);
    // The pair holds the result of use first and that of release second, hence "Right 2 3".
    EXPECT_EQ(v.isLeft() ? "Left " + message(v.fromLeft())
                         : "Right " + std::to_string(v.fromRight().first) + " " + std::to_string(v.fromRight().second),
              c.outcome);
  }
}

// The restore function handed to the body must accept an action and give back one that can be run;
// the thread's real masking state is found unmasked afterwards.
TEST(PureLayer, MaskIsTheBodyOverTheIdentity) {
  auto act = MonadMask<P>::mask([](auto restore) { return restore(ok(4))(); });
  EXPECT_EQ(runCatch(act).fromRight(), 4);
  EXPECT_EQ(Kern::Conc::getMaskingState(), Kern::Conc::MaskingState::Unmasked);
}

TEST(PureLayer, FailureAndChoice) {
  EXPECT_EQ(runCatch(alt<IdentityF>(failWith(1), ok(1))).fromRight(), 1);
  // With both alternatives empty, the failure that remains is a user error with an empty
  // description.
  auto e = runCatch(alt<IdentityF>(empty<IdentityF, int>(), empty<IdentityF, int>()));
  auto io = fromException<Kern::IOError>(e.fromLeft());
  ASSERT_TRUE(io.has_value());
  EXPECT_EQ(io->kind(), Kern::IOError::Kind::UserError);
  EXPECT_EQ(io->description(), "");
  auto f = fromException<Kern::IOError>(runCatch(fail<IdentityF, int>("no luck")).fromLeft());
  EXPECT_EQ(f->description(), "no luck");

  // many turns a failure on the first run into an empty list, while some needs one success and so
  // passes that failure on.
  EXPECT_TRUE(runCatch(many<IdentityF>(failWith(1))).fromRight().empty());
  EXPECT_EQ(fromException<Boom>(runCatch(some<IdentityF>(failWith(5))).fromLeft())->n, 5);
  // The counter is captured by reference because each run must see the previous one's change. The
  // test reads 3, 2, 1 and succeeds with the decremented 2, 1, 0; the fourth run reads 0 and
  // fails, which ends the list.
  int left = 3;
  auto countdown = [&] { return left-- > 0 ? ok(left)() : failWith(0)(); };
  EXPECT_EQ(runCatch(many<IdentityF>(countdown)).fromRight(), (std::vector<int>{2, 1, 0}));
}

TEST(PureLayer, MfixRaisesOnlyWhenTheFixedPointIsDemanded) {
  // Holds the lazy argument beyond the run, so it can be demanded from outside. It is set inside
  // the body, so runCatch has to come before whnf.
  std::optional<Kern::Lazy<int>> kept;
  auto failing = mfix<IdentityF, int>([&](Kern::Lazy<int> p) {
    kept = p;
    return failWith(1)();
  });
  EXPECT_TRUE(runCatch(failing).isLeft());  // not demanded: no error
  EXPECT_EQ(errorText([&] { (void)Kern::whnf(*kept); }), "empty mfix argument");
  auto fine = mfix<IdentityF, int>([&](Kern::Lazy<int> p) {
    kept = p;
    return ok(7)();
  });
  EXPECT_EQ(runCatch(fine).fromRight(), 7);
  EXPECT_EQ(Kern::whnf(*kept), 7);
}

TEST(PureLayer, FoldsSeeOnlyTheSuccesses) {
  using O = Outcome<int>;
  // Here the context is a vector, so one action yields several outcomes, and the folds walk the
  // right ones in order.
  auto xs = [] {
    return std::vector<O>{O::right(3), O::left(toException(Boom(0))), O::right(5), O::right(1)};
  };
  // One element, but no success: the folds below treat it as empty. Those with a starting value
  // return it, the others raise an error naming themselves.
  auto lefts = [] { return std::vector<O>{O::left(toException(Boom(0)))}; };
  EXPECT_EQ(toList(xs), (std::vector<int>{3, 5, 1}));
  EXPECT_EQ(length(xs), 3u);
  EXPECT_EQ(maximum(xs), 5);
  EXPECT_EQ(minimum(xs), 1);
  EXPECT_EQ(sum(xs), 9);
  EXPECT_TRUE(elem(5, xs));
  // Grouping from the right gives 3 - 4 = -1; from the left it would be (3 - 5) - 1 = -3.
  EXPECT_EQ(foldr1([](int a, int b) { return a - b; }, xs), 3 - (5 - 1));
  EXPECT_TRUE(null(lefts));
  EXPECT_EQ(sum(lefts), 0);
  EXPECT_EQ(errorText([&] { (void)maximum(lefts); }), "maximum: empty structure");
  EXPECT_EQ(errorText([&] { (void)minimum(lefts); }), "minimum: empty structure");
  EXPECT_EQ(errorText([&] { (void)foldr1(std::plus<>(), lefts); }), "foldr1: empty structure");
  EXPECT_EQ(errorText([&] { (void)foldl1(std::plus<>(), lefts); }), "foldl1: empty structure");
}

// Successes gathered into a std::vector<bool>, whose elements are proxies.
TEST(PureLayer, FoldsOverBoolSuccesses) {
  using O = Outcome<bool>;
  auto xs = [] { return std::vector<O>{O::right(true), O::left(toException(Boom(0))), O::right(false)}; };
  EXPECT_EQ(toList(xs), (std::vector<bool>{true, false}));
  // The starting 1 marks the top bit, so the digits record the visiting order: 1, then 1 * 2 + 1 =
  // 3, then 3 * 2 + 0 = 6.
  EXPECT_EQ(foldl([](int acc, bool x) { return acc * 2 + x; }, 1, xs), 0b110);
  // From the right false comes first: 1 * 2 + 0 = 2, then 2 * 2 + 1 = 5.
  EXPECT_EQ(foldr([](bool x, int acc) { return acc * 2 + x; }, 1, xs), 0b101);
  // Neither operator here is symmetric, so swapped arguments would flip both this result and the
  // next.
  EXPECT_EQ(foldr1([](bool a, bool b) { return a && !b; }, xs), true);
  EXPECT_EQ(foldl1([](bool a, bool b) { return !a || b; }, xs), false);
  // The results are values, not proxies into a vector that is gone.
  static_assert(std::is_same_v<decltype(maximum(xs)), bool>);
  EXPECT_EQ(maximum(xs), true);
  EXPECT_EQ(minimum(xs), false);
  EXPECT_TRUE(elem(false, xs));
}

TEST(PureLayer, OverTheIOContextRaisesNothingOfItsOwn) {
  using PI = CatchT<IO>;
  // Over IO an action returns its Outcome directly, so act is simply called, without runCatch.
  auto act = bracket<PI>([] { return Outcome<int>::right(1); }, [](int) { return Outcome<Unit>::right(Unit{}); },
                         [](int) { return throwM<PI, int>(Boom(2))(); });
  auto v = act();  // a value, not a raise
  EXPECT_EQ(fromException<Boom>(v.fromLeft())->n, 2);
  // what the inner context raises passes the layer's catch untouched
  auto inner = catchAll<PI>([]() -> Outcome<int> { throw Boom(4); }, [](const AnyException&) { return Outcome<int>::right(0); });
  EXPECT_EQ(errorText(inner), "boom");
}

}  // namespace

namespace {

// The writer's output sits beside the Outcome, not inside it, which is why a left can still carry
// "w".
TEST(PureLayer, ListenAndPassOverAnOutputLayer) {
  using W = Kern::Layers::WriterT<std::string, IO>;
  using PW = CatchT<W>;
  using Out = std::pair<Outcome<int>, std::string>;
  auto failing = [] { return Out(Outcome<int>::left(toException(Boom(1))), "w"); };
  auto fine = [] { return Out(Outcome<int>::right(2), "w"); };
  // a failure passes on; the output was still recorded
  auto lf = Kern::Layers::listen<PW>(failing)();
  EXPECT_TRUE(lf.first.isLeft());
  EXPECT_EQ(lf.second, "w");
  auto ls = Kern::Layers::listen<PW>(fine)();
  EXPECT_EQ(ls.first.fromRight(), (std::pair<int, std::string>(2, "w")));
  // pass of a failing action leaves the output unchanged
  using F = std::function<std::string(std::string)>;
  using PassOut = std::pair<Outcome<std::pair<int, F>>, std::string>;
  // Appends a mark, so the text shows whether pass applied the function.
  auto upper = [](std::string w) { return w + "!"; };
  auto pf = Kern::Layers::pass<PW>([] { return PassOut(Outcome<std::pair<int, F>>::left(toException(Boom(1))), "w"); })();
  EXPECT_EQ(pf.second, "w");
  // The function travels in the right value beside the 3; pass applies it to the output and keeps
  // only the 3. A left holds no function to apply.
  auto ps = Kern::Layers::pass<PW>([&] { return PassOut(Outcome<std::pair<int, F>>::right({3, upper}), "w"); })();
  EXPECT_EQ(ps.first.fromRight(), 3);
  EXPECT_EQ(ps.second, "w!");
}

}  // namespace

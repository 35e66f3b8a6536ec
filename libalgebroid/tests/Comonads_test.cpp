// Apply of the comonad transformers and co-Kleisli arrows: how the extra
// component combines, what the result leaves deferred, and which arrow a
// one-sided operation never runs.
#include <Data/Functor/Bind/Comonads.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "KernTest.hpp"

namespace {

namespace C = Data::Functor::Bind::Class;
using Kern::Identity;
using Kern::Lazy;
using Fn = std::function<int(int)>;

TEST(ComonadApply, EnvTJoinsEnvironmentsLeftFirstAndDefersBoth) {
  using Env = Control::Comonad::Trans::Env::EnvT<std::string, Kern::IdentityF, Fn>;
  using EnvI = Control::Comonad::Trans::Env::EnvT<std::string, Kern::IdentityF, int>;
  // Both components are Lazy cells, so the environment and the wrapped value can be read, or fail,
  // independently of each other.
  const Env f{Lazy<std::string>("a"), Lazy<Identity<Fn>>(Identity<Fn>{[](int x) { return x + 1; }})};
  const EnvI x{Lazy<std::string>("b"), Lazy<Identity<int>>(Identity<int>{41})};
  const auto r = C::apF(f, x);
  // These two checks must come before the dereferences below, since reading a cell evaluates it.
  EXPECT_FALSE(r.env.isEvaluated());
  EXPECT_FALSE(r.lower.isEvaluated());
  EXPECT_EQ(*r.env, "ab");
  EXPECT_EQ(r.lower->value, 42);
  // A failing environment surfaces only when the environment is read.
  const EnvI bad{Lazy<std::string>::failing(Kern::ErrorCall("env")), Lazy<Identity<int>>(Identity<int>{1})};
  // The wrapped value comes from bad alone, giving 1, but the environment is a join of both sides
  // and so depends on the failing cell.
  const auto s = C::apRightF(x, bad);
  EXPECT_EQ(s.lower->value, 1);
  EXPECT_THROW((void)*s.env, Kern::ErrorCall);
}

TEST(ComonadApply, StoreTReadsBothAccessorsAtTheAskedPosition) {
  using St = Control::Comonad::Trans::Store::StoreT<std::string, Kern::IdentityF, std::function<std::string(std::string)>>;
  using Ss = Control::Comonad::Trans::Store::StoreT<std::string, Kern::IdentityF, std::string>;
  const auto f = Control::Comonad::Trans::Store::store<std::string>(
      [](std::string p) { return std::function<std::string(std::string)>([p](std::string v) { return p + "|" + v; }); },
      Lazy<std::string>("s1"));
  const auto x = Control::Comonad::Trans::Store::store<std::string>([](std::string p) { return p + "!"; },
                                                                    Lazy<std::string>("s2"));
  static_assert(std::is_same_v<decltype(f), const St>);
  const Ss r = C::apF(f, x);
  // The stored positions are joined, left first, and the accessor is not run for this.
  EXPECT_EQ(*r.position, "s1s2");
  // Both accessors receive the asked position "q", not the stored "s1" and "s2": x yields "q!",
  // and the function from f puts "q|" in front of it.
  EXPECT_EQ(r.accessor->value("q"), "q|q!");
}

// A trace type with no <>.
struct Step {
  int n;
};

TEST(ComonadApply, TracedTHandsOneTraceToBoth) {
  using Tf = Control::Comonad::Trans::Traced::TracedT<Step, Kern::IdentityF, Fn>;
  using Ti = Control::Comonad::Trans::Traced::TracedT<Step, Kern::IdentityF, int>;
  const Tf f{Identity<std::function<Fn(Step)>>{[](Step s) { return Fn([s](int x) { return x * s.n; }); }}};
  const Ti x{Identity<std::function<int(Step)>>{[](Step s) { return s.n + 1; }}};
  // One Step with n = 3 reaches both sides: x yields 3 + 1 = 4, and the function from f multiplies
  // by 3, giving 12. Since Step cannot be joined, the trace has to be shared.
  EXPECT_EQ(C::apF(f, x).runTracedT.value(Step{3}), 12);
  // Both sides see n = 3 and yield 4, so the difference is 0.
  EXPECT_EQ(C::liftF2([](int a, int b) { return a - b; }, x, x).runTracedT.value(Step{3}), 0);
}

TEST(ComonadApply, CokleisliRunsOnlyTheArrowsItNeeds) {
  using K = Control::Comonad::Cokleisli<Kern::IdentityF, int, int>;
  const K twice{[](const Identity<int>& w) { return w.value * 2; }};
  // Throws if it is ever run, so the plain results of the two one-sided calls below prove that the
  // dropped arrow was skipped.
  const K never{[](const Identity<int>&) -> int { throw std::logic_error("ran"); }};
  EXPECT_EQ(C::apRightF(never, twice)(Identity<int>{5}), 10);
  EXPECT_EQ(C::apLeftF(twice, never)(Identity<int>{5}), 10);
  // Both arrows receive the same Identity holding 5, and each gives 10.
  EXPECT_EQ(C::liftF2([](int a, int b) { return a + b; }, twice, twice)(Identity<int>{5}), 20);
  const Control::Comonad::Cokleisli<Kern::IdentityF, int, Fn> add{
      [](const Identity<int>& w) { return Fn([n = w.value](int x) { return x + n; }); }};
  // add turns the input 5 into a function that adds 5, twice turns the same input into 10, and
  // applying one to the other gives 15.
  EXPECT_EQ(C::apF(add, twice)(Identity<int>{5}), 15);
}

}  // namespace

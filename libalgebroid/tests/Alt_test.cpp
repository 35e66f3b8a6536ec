// Alt and Plus: the choice of each row with what it must not force, the
// repetitions (with the self-demanding ones reported as a loop), IO's
// fallback and zero, psum.
#include <Data/Functor/Alt.hpp>
#include <Data/Functor/Plus.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace A = Data::Functor::Alt;
namespace P = Data::Functor::Plus;
using IO = Kern::Layers::IO;
using Kern::Lazy;
using M = std::optional<int>;
using V = std::vector<int>;

// A cell that raises "forced" when its value is demanded. Passed as an operand, it turns an
// unwanted look at that operand into a test failure.
template <class T>
Lazy<T> failing() {
  return Lazy<T>::failing(Kern::ErrorCall("forced"));
}

TEST(AltRows, ChoiceAndWhatIsLookedAt) {
  EXPECT_EQ(A::alt(M(1), failing<M>()), M(1));
  EXPECT_EQ(A::alt(M(), M()), M());
  EXPECT_EQ(A::alt(M(), M(2)), M(2));
  using E = Kern::Either<std::string, int>;
  // Two lefts are not joined here: the second error replaces the first. ExceptT differs in that it
  // appends them.
  EXPECT_EQ(A::alt(E::left("a"), E::left("b")), E::left("b"));
  EXPECT_EQ(A::alt(E::right(1), failing<E>()), E::right(1));
  EXPECT_EQ(A::alt(E::left("a"), E::right(2)), E::right(2));
  EXPECT_EQ(A::alt(V{1, 2}, V{3}), (V{1, 2, 3}));
  EXPECT_TRUE(A::alt(V{}, V{}).empty());
  // The right operand's head moves into the tail after the left's own elements, giving 1, then 2,
  // 3, 4.
  EXPECT_EQ(A::alt(Kern::NonEmpty<int>{1, {2}}, Kern::NonEmpty<int>{3, {4}}), (Kern::NonEmpty<int>{1, {2, 3, 4}}));
  EXPECT_EQ(A::alt(Kern::Identity<int>{1}, failing<Kern::Identity<int>>()).value, 1);
  // A Proxy holds nothing, so neither operand has to be forced to know the result.
  EXPECT_EQ(A::alt(failing<Kern::Proxy<int>>(), failing<Kern::Proxy<int>>()), Kern::Proxy<int>{});
  EXPECT_EQ(A::alt(Kern::First<int>{1}, failing<Kern::First<int>>()).value, 1);
  // Last is the mirror of First: the right operand wins, and here it is the left that must stay
  // unforced.
  EXPECT_EQ(A::alt(failing<Kern::Last<int>>(), Kern::Last<int>{2}).value, 2);
}

TEST(AltRows, Optional) {
  // Every element is wrapped as present and one absent value is added at the end, so {1, 2} gives
  // three results.
  EXPECT_EQ(A::optional(V{1, 2}), (std::vector<M>{M(1), M(2), M()}));
  // The outer optional is present and the inner one absent. The typed M() keeps this apart from an
  // absent outer value.
  EXPECT_EQ(A::optional(M()), std::optional<M>(M()));
  EXPECT_EQ(A::optional(M(3)), std::optional<M>(M(3)));
}

// These inputs have no successful element, so the repetition stops at once: some keeps the
// failure, while many turns it into one success holding an empty list.
TEST(AltRepetitions, FiniteResultsOfTheDefaults) {
  EXPECT_EQ(A::some(M()), std::nullopt);
  EXPECT_EQ(A::many(M()), std::optional<V>(V{}));
  using E = Kern::Either<std::string, int>;
  EXPECT_EQ(A::some(E::left("e")), (Kern::Either<std::string, V>::left("e")));
  EXPECT_EQ(A::many(E::left("e")), (Kern::Either<std::string, V>::right(V{})));
  EXPECT_TRUE(A::some(V{}).empty());
  EXPECT_EQ(A::many(V{}), (std::vector<V>{V{}}));
  // The semigroup wrappers' closed forms.
  const auto endless = A::some(Kern::First<char>{'c'}).value;
  // The list has no end, so just a prefix is taken. Comparing the whole list would not finish.
  EXPECT_EQ(Kern::take(3, endless), (std::vector<char>{'c', 'c', 'c'}));
  EXPECT_EQ(A::some(Kern::Last<char>{'c'}).value, std::vector<char>{'c'});
  EXPECT_TRUE(A::many(failing<Kern::Last<char>>()).value.empty());
  EXPECT_EQ(Kern::take(2, A::many(Kern::Identity<int>{4}).value), (V{4, 4}));
}

TEST(AltRepetitions, ASelfDemandingDefaultReportsALoop) {
  using E = Kern::Either<std::string, int>;
  // Each value here succeeds, so its repetition needs its own result before it can produce one.
  // std::function gives the differently typed cases one type to loop over.
  const std::vector<std::function<void()>> cases{
      [] { (void)A::some(M(1)); },
      [] { (void)A::many(M(1)); },
      [] { (void)A::some(V{1}); },
      [] { (void)A::many(E::right(1)); },
      [] { (void)A::some(Kern::NonEmpty<int>{1, {}}); },
  };
  for (const auto& c : cases) EXPECT_EQ(KernTest::errorText(c), "<<loop>>");
}

TEST(AltTable, SlotsInOrder) {
  constexpr auto t = A::altTable<Kern::MaybeF>();
  EXPECT_EQ(t.alt(M(), M(5)), M(5));
  EXPECT_EQ(t.many(M()), std::optional<V>(V{}));
  EXPECT_EQ(t.functor.fmap([](int x) { return x * 2; }, M(2)), M(4));
}

// IO: the left action's effects stay, its failure runs the right one.
TEST(AltIO, FallbackOnFailure) {
  std::string log;
  // It logs before it throws, so the log can show that the effect of a failed left action is not
  // undone.
  auto throws = [&log]() -> int {
    log += "left;";
    throw Kern::ErrorCall("boom");
  };
  auto right = [&log] { log += "right;"; return 2; };
  EXPECT_EQ(A::alt<IO>(throws, right)(), 2);
  EXPECT_EQ(log, "left;right;");
  log.clear();
  EXPECT_EQ(A::alt<IO>([] { return 1; }, right)(), 1);
  // The left succeeded without logging, so an empty log means the right did not run.
  EXPECT_EQ(log, "");
  auto rightThrows = []() -> int { throw Kern::ErrorCall("right failed"); };
  // When both actions fail, the error that comes out is the right's, and "boom" is lost.
  EXPECT_EQ(KernTest::errorText([&] { (void)A::alt<IO>(throws, rightThrows)(); }), "right failed");
  // Any synchronous failure counts, kern's or not.
  EXPECT_EQ(A::alt<IO>([]() -> int { throw 7; }, right)(), 2);
}

TEST(AltIO, RepetitionsLoopUntilTheFirstFailure) {
  int runs = 0;
  // It returns 1, then 2, and throws from the third run on, so the counter must go back to 0
  // before the next repetition.
  auto twiceThenFail = [&runs] {
    if (++runs > 2) throw Kern::ErrorCall("done");
    return runs;
  };
  EXPECT_EQ(A::some<IO>(twiceThenFail)(), (V{1, 2}));
  runs = 0;
  EXPECT_EQ(A::many<IO>(twiceThenFail)(), (V{1, 2}));
  auto failsAtOnce = []() -> int { throw Kern::ErrorCall("at once"); };
  EXPECT_TRUE(A::many<IO>(failsAtOnce)().empty());
  // some needs at least one success, so a failure in the first run is passed on, where many
  // returns an empty list.
  EXPECT_EQ(KernTest::errorText([&] { (void)A::some<IO>(failsAtOnce)(); }), "at once");
  // A long run does not grow the stack.
  int n = 0;
  // It succeeds a million times and throws on the next run, so the expected size counts exactly
  // the successes.
  auto million = [&n] {
    if (++n > 1000000) throw Kern::ErrorCall("end");
    return n;
  };
  EXPECT_EQ(A::many<IO>(million)().size(), 1000000u);
}

TEST(PlusRows, ZeroIsTheIdentity) {
  EXPECT_EQ((P::zero<Kern::MaybeF, int>()), M());
  EXPECT_TRUE((P::zero<Kern::VectorF, int>()).empty());
  EXPECT_EQ(A::alt(P::zero<Kern::MaybeF, int>(), M(3)), M(3));
  EXPECT_EQ(A::alt(V{1}, P::zero<Kern::VectorF, int>()), V{1});
  EXPECT_EQ((P::zero<Kern::ProxyF, int>()), Kern::Proxy<int>{});
  EXPECT_EQ(P::plusTable<Kern::MaybeF>().zero<int>(), M());
}

TEST(PlusRows, Psum) {
  // The choices are folded in order with zero for an empty list: absent gives way to 2, which then
  // beats 3.
  EXPECT_EQ(P::psum(std::vector<M>{M(), M(2), M(3)}), M(2));
  EXPECT_EQ(P::psum(std::vector<M>{}), M());
  EXPECT_EQ(P::psum(std::vector<V>{{1}, {}, {2, 3}}), (V{1, 2, 3}));
  EXPECT_EQ(P::psum(std::vector<V>{{4}}), V{4});
}

// IO's zero is a value that cannot be produced: forcing it raises "zero",
// <!> forces it inside its protection.
TEST(PlusIO, ZeroRaisesWhenForced) {
  using Act = std::function<int()>;
  const auto z = P::zero<IO, int>();
  EXPECT_EQ(KernTest::errorText([&] { (void)*z; }), "zero");
  auto two = [] { return 2; };
  // Forcing z raises while the left side is being protected, so this counts as an ordinary failure
  // and two runs.
  EXPECT_EQ(A::alt<IO>(z, two)(), 2);
  auto fails = []() -> int { throw Kern::ErrorCall("real error"); };
  // The right operand's error is the one that surfaces, so "real error" gives way to "zero".
  EXPECT_EQ(KernTest::errorText([&] { (void)A::alt<IO>(fails, z)(); }), "zero");
  // The left succeeds, so z on the right is not forced.
  EXPECT_EQ(A::alt<IO>(two, z)(), 2);
  // psum over failing actions ends in "zero", hiding their own errors.
  const std::vector<Act> all{fails, fails};
  const auto summed = P::psum<IO>(all);
  // Here the cell itself can be forced, and the error comes from running the action inside it. For
  // the empty list below, forcing alone already raises.
  EXPECT_EQ(KernTest::errorText([&] { (void)(*summed)(); }), "zero");
  const std::vector<Act> oneGood{fails, two};
  EXPECT_EQ((*P::psum<IO>(oneGood))(), 2);
  EXPECT_EQ(KernTest::errorText([&] { (void)*P::psum<IO>(std::vector<Act>{}); }), "zero");
}

}  // namespace

namespace {
// The wrapper takes its choice and repetitions from the wrapped MaybeF, so it behaves as the
// optional does: absent gives way to 3, many of absent is a present empty list, and some of a
// present value demands itself.
TEST(AltRows, WrappedApplicativeUsesTheAlternative) {
  namespace C = Data::Functor::Bind::Class;
  using W = C::WrappedApplicativeF<Kern::MaybeF>;
  const auto none = P::zero<W, int>();
  const auto three = C::wrapApplicative<Kern::MaybeF, int>(3);
  EXPECT_EQ(A::alt(none, three).value, M(3));
  EXPECT_EQ(A::many(none).value, std::optional<V>(V{}));
  EXPECT_EQ(KernTest::errorText([&] { (void)A::some(three); }), "<<loop>>");
}
}  // namespace

// some, many and optional over the layers: the defaults over each layer's
// Applicative, ending where the base's <!> stops at a failure, with the
// state and output each alternative was given.
#include <Data/Functor/Alt/Transformers.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace A = Data::Functor::Alt;
namespace L = Kern::Layers;
using IO = L::IO;
using Kern::Lazy;
using V = std::vector<int>;

TEST(LayerRepetitions, StateTOverIORepeatsUntilAFailureAndKeepsTheStateBeforeIt) {
  using St = L::StateT<int, IO>;
  // The state is the loop counter. From 0 the runs give 0, 10 and 20 and leave state 3; the fourth
  // run throws, and many ends with the state that run was given.
  auto step = [](int s) {
    if (s == 3) throw Kern::ErrorCall("no more");
    return std::pair(s * 10, s + 1);
  };
  EXPECT_EQ(A::many<St>(step)(0), std::pair(V{0, 10, 20}, 3));
  EXPECT_EQ(A::some<St>(step)(1), std::pair(V{10, 20}, 3));
  // Failing on the very first run still succeeds for many: an empty list and the state untouched.
  EXPECT_EQ(A::many<St>(step)(3), std::pair(V{}, 3));
  // some's first run is not protected.
  EXPECT_THROW((void)A::some<St>(step)(3), Kern::ErrorCall);
  // optional runs the step at most once. At 3 the failure becomes an empty value with state 3
  // kept; at 2 the value is 20 and the state moves to 3.
  EXPECT_EQ(A::optional<St>(step)(3), std::pair(std::optional<int>(), 3));
  EXPECT_EQ(A::optional<St>(step)(2), std::pair(std::optional<int>(20), 3));
}

TEST(LayerRepetitions, OverOptionalValuesAndEitherTheFirstFailureEnds) {
  using Sm = L::StateT<int, Kern::MaybeF>;
  // Failure here is an absent result rather than an exception. From 1 the values are 1 and 2, and
  // state 3 ends the run; some started at 3 has no first value, so its whole result is absent.
  auto upTo3 = [](int s) { return s < 3 ? std::optional(std::pair(s, s + 1)) : std::nullopt; };
  EXPECT_EQ(A::many<Sm>(upTo3)(1), std::optional(std::pair(V{1, 2}, 3)));
  EXPECT_EQ(A::some<Sm>(upTo3)(3), std::nullopt);
  using Mt = L::MaybeT<IO>;
  int runs = 0;
  // This layer has no state to count with, so the count lives outside and is captured by
  // reference. The third run is the one that fails, which is why runs ends at 3 with two values
  // collected.
  auto twice = [&runs]() { return ++runs <= 2 ? std::optional(runs) : std::nullopt; };
  EXPECT_EQ(A::many<Mt>(twice)(), std::optional(V{1, 2}));
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(A::some<Mt>([] { return std::optional<int>(); })(), std::nullopt);
  using Ex = L::ExceptT<std::string, IO>;
  using E = Kern::Either<std::string, int>;
  // many turns the first Left into a Right holding an empty list, dropping "stop"; some passes
  // that Left through.
  EXPECT_EQ(A::many<Ex>([] { return E::left("stop"); })(), (Kern::Either<std::string, V>::right({})));
  EXPECT_EQ(A::some<Ex>([] { return E::left("stop"); })(), (Kern::Either<std::string, V>::left("stop")));
}

TEST(LayerRepetitions, EnvironmentAndOutputLayers) {
  using Rd = L::ReaderT<int, IO>;
  int runs = 0;
  // The environment does not change between runs, so the outer counter has to end the repetition:
  // three reads of 7, then the throw.
  auto reads = [&runs](const int& r) {
    if (++runs > 3) throw Kern::ErrorCall("done");
    return r;
  };
  EXPECT_EQ(A::many<Rd>(reads)(7), (V{7, 7, 7}));
  using Wr = L::WriterT<std::string, IO>;
  // The counter is shared with the reader part above and must restart at 0, because says derives
  // both its value and its letter from it: run 1 gives "a", run 2 gives "b".
  runs = 0;
  auto says = [&runs] {
    if (++runs > 2) throw Kern::ErrorCall("done");
    return std::pair(runs, std::string(1, char('a' + runs - 1)));
  };
  EXPECT_EQ(A::many<Wr>(says)(), std::pair(V{1, 2}, std::string("ab")));
}

TEST(LayerRepetitions, LazyStateTPassesTheHandlesOn) {
  using Lz = L::LazyStateT<int, IO>;
  // Dereferencing s forces the incoming state, which the step needs in order to decide whether to
  // stop. States 0 and 1 give values; state 2 throws and is the state handed back.
  auto step = [](Lazy<int> s) {
    const int n = *s;
    if (n == 2) throw Kern::ErrorCall("no more");
    return std::pair(Lazy<int>(n), Lazy<int>(n + 1));
  };
  auto [xs, s] = A::many<Lz>(step)(Lazy<int>(0));
  EXPECT_EQ(*xs, (V{0, 1}));
  EXPECT_EQ(*s, 2);
}

TEST(LayerRepetitions, DeferredOperandsAreForcedOnlyWhenTheyRun) {
  using Mt = L::MaybeT<IO>;
  using Act = L::Action<Mt, int>;
  const Act just = [] { return std::optional(1); };
  // A cell that throws once dereferenced, so a passing first expectation shows that the right
  // operand was left alone. With an empty left operand the same cell has to be forced, and its
  // exception comes out.
  const auto never = Lazy<Act>::failing(Kern::ErrorCall("forced"));
  EXPECT_EQ(A::alt<Mt>(just, never)(), std::optional(1));
  EXPECT_THROW((void)A::alt<Mt>(Act([] { return std::optional<int>(); }), never)(), Kern::ErrorCall);
  using St = L::StateT<int, Kern::MaybeF>;
  using SAct = L::Action<St, int>;
  // Succeeds for whatever state it gets, giving (4, 4) from 4, so the failing right operand is not
  // needed.
  const SAct here = [](int s) { return std::optional(std::pair(s, s)); };
  EXPECT_EQ(A::alt<St>(here, Lazy<SAct>::failing(Kern::ErrorCall("forced")))(4), std::optional(std::pair(4, 4)));
}

}  // namespace

// Alt of the layers, transformers and compositions: which inputs each
// alternative starts from, when the right one runs, how failures join, and
// what the value forms leave unexamined.
#include <Data/Functor/Alt/Transformers.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace A = Data::Functor::Alt;
namespace L = Kern::Layers;
using IO = L::IO;
using Kern::Lazy;
using V = std::vector<int>;

// A StateT action takes the state as its argument, so an alternative that fails loses its changes
// with it. The right alternative is called with the state the whole choice was given.
TEST(AltLayers, StateTBacktracksTheState) {
  using St = L::StateT<int, IO>;
  // The left alternative moves the state to 5, then fails; the right reads the state.
  auto moves = L::then<St>(L::put<St>(5), [](int s) -> std::pair<int, int> {
    if (s == 5) throw Kern::ErrorCall("failed after setting the state");
    return {-1, s};
  });
  // Returning the state as both result and final state shows which state this alternative was
  // handed.
  auto reads = [](int s) { return std::pair(s, s); };
  // Called with 0, moves sets 5 and throws, then reads gets 0 again and gives (0, 0). A state
  // carried over from the left would give (5, 5).
  EXPECT_EQ(A::alt<St>(moves, reads)(0), (std::pair<int, int>(0, 0)));
  using Lz = L::LazyStateT<int, IO>;
  auto lmoves = [](Lazy<int>) -> std::pair<Lazy<int>, Lazy<int>> { throw Kern::ErrorCall("failed"); };
  auto lreads = [](Lazy<int> s) { return std::pair(s, s); };
  EXPECT_EQ(*A::alt<Lz>(lmoves, lreads)(Lazy<int>(0)).second, 0);
  // Over optional values: Nothing tries the right from the same state; a
  // present left never runs the right.
  using Sm = L::StateT<int, Kern::MaybeF>;
  bool ran = false;
  auto none = [](int) { return std::optional<std::pair<int, int>>(); };
  auto right = [&ran](int s) { ran = true; return std::optional(std::pair(s + 1, s)); };
  EXPECT_EQ(A::alt<Sm>(none, right)(3), std::optional(std::pair(4, 3)));
  // The previous expectation ran the right alternative, so the flag has to be cleared before
  // checking that it stays unset.
  ran = false;
  auto here = [](int s) { return std::optional(std::pair(0, s)); };
  EXPECT_EQ(A::alt<Sm>(here, right)(3), std::optional(std::pair(0, 3)));
  EXPECT_FALSE(ran);
}

TEST(AltLayers, ExceptTJoinsTheErrorsLeftFirst) {
  using Ex = L::ExceptT<std::string, IO>;
  using E = Kern::Either<std::string, int>;
  // Both b and one bump this counter, whichever side they stand on, so it counts their runs and
  // not the position.
  int rightRuns = 0;
  auto a = [] { return E::left("a"); };
  auto b = [&rightRuns] { ++rightRuns; return E::left("b"); };
  auto one = [&rightRuns] { ++rightRuns; return E::right(1); };
  // Both sides fail, so the errors are appended in operand order, "a" then "b". When the right
  // succeeds, as in the next expectation, the left's error is dropped.
  EXPECT_EQ(A::alt<Ex>(a, b)(), E::left("ab"));
  EXPECT_EQ(A::alt<Ex>(a, one)(), E::right(1));
  rightRuns = 0;
  EXPECT_EQ(A::alt<Ex>(one, b)(), E::right(1));
  EXPECT_EQ(rightRuns, 1);  // only the left one ran

  using Mb = L::MaybeT<IO>;
  std::string log;
  auto n1 = [&log] { log += "1"; return std::optional<int>(); };
  auto n2 = [&log] { log += "2"; return std::optional<int>(); };
  auto j = [&log] { log += "j"; return std::optional<int>(1); };
  EXPECT_EQ(A::alt<Mb>(n1, n2)(), std::optional<int>());
  EXPECT_EQ(A::alt<Mb>(j, n2)(), std::optional<int>(1));
  // The first choice runs n1 and, since it is empty, n2. The second stops at j, so no further 2 is
  // logged.
  EXPECT_EQ(log, "12j");
}

TEST(AltLayers, InputsAreSharedOutputsAreNot) {
  using Rd = L::ReaderT<int, IO>;
  auto fails = [](const int&) -> int { throw Kern::ErrorCall("no"); };
  auto env = [](const int& r) { return r; };
  EXPECT_EQ(A::alt<Rd>(fails, env)(9), 9);
  using Wr = L::WriterT<std::string, IO>;
  auto wfails = []() -> std::pair<int, std::string> { throw Kern::ErrorCall("no"); };
  auto w = [] { return std::pair<int, std::string>(1, "r"); };
  // The plain writer returns its own output, so the result holds just the right's "r".
  EXPECT_EQ(A::alt<Wr>(wfails, w)(), (std::pair<int, std::string>(1, "r")));
  using Cw = L::CPSWriterT<std::string, IO>;
  auto cfails = [](std::string) -> std::pair<int, std::string> { throw Kern::ErrorCall("no"); };
  auto cw = [](std::string so) { return std::pair<int, std::string>(1, so + "r"); };
  // The continuation-passing form receives the output so far. The right must get the same "w0:"
  // the left got, and appends to it to give "w0:r".
  EXPECT_EQ(A::alt<Cw>(cfails, cw)(std::string("w0:")), (std::pair<int, std::string>(1, "w0:r")));
  using Rw = L::RWST<int, std::string, int, IO>;
  using T3 = std::tuple<int, int, std::string>;
  auto rfails = [](const int&, int) -> T3 { throw Kern::ErrorCall("no"); };
  auto rw = [](const int& r, int s) { return T3(r, s, "r"); };
  EXPECT_EQ(A::alt<Rw>(rfails, rw)(2, 3), T3(2, 3, "r"));
  using Cr = L::CPSRWST<int, std::string, int, IO>;
  auto crfails = [](const int&, int, std::string) -> T3 { throw Kern::ErrorCall("no"); };
  auto cr = [](const int& r, int s, std::string so) { return T3(r, s, so); };
  // cr returns its three inputs unchanged, so the tuple shows that environment 2, state 3 and
  // output "w" all reach the right alternative.
  EXPECT_EQ(A::alt<Cr>(crfails, cr)(2, 3, std::string("w")), T3(2, 3, "w"));
}

TEST(AltValues, LiftProductAndWrappers) {
  using LI = Kern::Lift<Kern::VectorF, int>;
  // The lazy right operand raises ErrorCall when forced, so getting a value back proves that a
  // pure left settles the choice alone.
  EXPECT_EQ(A::alt(LI::pure(1), Lazy<LI>::failing(Kern::ErrorCall("forced"))), LI::pure(1));
  EXPECT_EQ(A::alt(LI::other({1}), LI::pure(2)), LI::pure(2));
  // With no pure side the choice falls to the vectors underneath, which concatenate.
  EXPECT_EQ(A::alt(LI::other({1}), LI::other({2})), LI::other({1, 2}));

  using O = std::optional<int>;
  using P = Kern::Product<Kern::MaybeF, Kern::VectorF, int>;
  // Each half chooses by its own rule: the optional half takes 2 because the left is absent, while
  // the vector half joins {1} and {3}.
  EXPECT_EQ(A::alt(P{O(), {1}}, P{O(2), {3}}), (P{O(2), {1, 3}}));
  // The present optional would settle its half, but the vector half still needs the right operand,
  // so the failing cell is forced.
  EXPECT_THROW((void)A::alt(P{O(1), {1}}, Lazy<P>::failing(Kern::ErrorCall("forced"))), Kern::ErrorCall);

  using IT = Kern::IdentityT<Kern::MaybeF, int>;
  EXPECT_EQ(A::alt(IT{O(1)}, Lazy<IT>::failing(Kern::ErrorCall("forced"))).runIdentityT, O(1));
  using CV = Kern::Compose<Kern::VectorF, Kern::MaybeF, int>;
  // The outer vector alone makes the choice. The inner optionals are not combined, so the empty
  // one stays as an element.
  EXPECT_EQ(A::alt(CV{{O(1)}}, CV{{O()}}).getCompose, (std::vector<O>{O(1), O()}));
  using BV = Kern::Backwards<Kern::VectorF, int>;
  EXPECT_EQ(A::alt(BV{{1}}, BV{{2}}).forwards, (V{1, 2}));  // no reversal

  using RM = Kern::ReaderT<int, Kern::MaybeF, int>;
  const RM nothing{[](int) { return O(); }};
  const RM env{[](int r) { return O(r); }};
  const RM exploding{[](int) -> O { throw Kern::ErrorCall("ran"); }};
  EXPECT_EQ(A::alt(nothing, env).runReaderT(4), O(4));
  // The reader gives both sides the same environment, and a present result from the first means
  // the exploding one is not run.
  EXPECT_EQ(A::alt(env, exploding).runReaderT(4), O(4));
}

}  // namespace

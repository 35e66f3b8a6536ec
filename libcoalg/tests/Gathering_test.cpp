// The gathering modules give, each under its own name, the names they
// gather: a using-declaration below fails to compile when one goes missing,
// and the calls go through the gathered names only.
#include <Control/Comonad/Env.hpp>
#include <Control/Comonad/Identity.hpp>
#include <Control/Comonad/Store.hpp>
#include <Control/Comonad/Traced.hpp>
#include <Control/Comonad/Trans/Identity.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The comonad interface, gathered by every module but the transformer's.
#define GATHERED_COMONAD(NS)   \
  using NS::Comonad;           \
  using NS::ComonadApply;      \
  using NS::ComonadTag;        \
  using NS::ComonadApplyTag;   \
  using NS::ComonadBase;       \
  using NS::ComonadApplyBase;  \
  using NS::ComonadTable;      \
  using NS::ComonadApplyTable; \
  using NS::comonadTable;      \
  using NS::comonadApplyTable; \
  using NS::extract;           \
  using NS::duplicate;         \
  using NS::extend;            \
  using NS::extendFlipped;     \
  using NS::liftW;             \
  using NS::cokleisliCompose;  \
  using NS::cokleisliThen;     \
  using NS::wfix;              \
  using NS::cfix;              \
  using NS::kfix;              \
  using NS::ap;                \
  using NS::apRight;           \
  using NS::apLeft;            \
  using NS::apFlipped;         \
  using NS::liftW2;            \
  using NS::liftW3;            \
  using NS::coproduct;

namespace env_face {
// Expands to a run of using-declarations, each with its own semicolon. A namespace per module
// keeps names such as extract, cohoist and lower from meeting those of the other modules.
GATHERED_COMONAD(Control::Comonad::Env)
using Control::Comonad::Env::ask;
using Control::Comonad::Env::asks;
using Control::Comonad::Env::cohoist;
using Control::Comonad::Env::ComonadEnv;
using Control::Comonad::Env::env;
using Control::Comonad::Env::EnvT;
using Control::Comonad::Env::envT;
using Control::Comonad::Env::EnvTF;
using Control::Comonad::Env::local;
using Control::Comonad::Env::lower;
using Control::Comonad::Env::lowerEnvT;
using Control::Comonad::Env::runEnv;
using Control::Comonad::Env::runEnvT;
}  // namespace env_face

namespace store_face {
// This repeats the shared list against the store module, so a name added to the macro must exist
// in all four modules that expand it.
GATHERED_COMONAD(Control::Comonad::Store)
using Control::Comonad::Store::cohoist;
using Control::Comonad::Store::ComonadStore;
using Control::Comonad::Store::ComonadStoreBase;
using Control::Comonad::Store::experiment;
using Control::Comonad::Store::lower;
using Control::Comonad::Store::lowerPeek;
using Control::Comonad::Store::lowerPos;
using Control::Comonad::Store::peek;
using Control::Comonad::Store::peeks;
using Control::Comonad::Store::pos;
using Control::Comonad::Store::runStore;
using Control::Comonad::Store::runStoreT;
using Control::Comonad::Store::seek;
using Control::Comonad::Store::seeks;
using Control::Comonad::Store::store;
using Control::Comonad::Store::StoreT;
using Control::Comonad::Store::StoreTF;
}  // namespace store_face

namespace traced_face {
GATHERED_COMONAD(Control::Comonad::Traced)
using Control::Comonad::Traced::censor;
using Control::Comonad::Traced::cohoist;
using Control::Comonad::Traced::ComonadTraced;
using Control::Comonad::Traced::listen;
using Control::Comonad::Traced::listens;
using Control::Comonad::Traced::lower;
using Control::Comonad::Traced::runTraced;
using Control::Comonad::Traced::trace;
using Control::Comonad::Traced::traced;
using Control::Comonad::Traced::traces;
using Control::Comonad::Traced::TracedT;
using Control::Comonad::Traced::TracedTF;
}  // namespace traced_face

namespace identity_face {
// Besides the comonad names, this module passes on both Identity and its transformer, which the
// last test uses together.
GATHERED_COMONAD(Control::Comonad::Identity)
using Control::Comonad::Identity::cohoist;
using Control::Comonad::Identity::Identity;
using Control::Comonad::Identity::IdentityF;
using Control::Comonad::Identity::IdentityT;
using Control::Comonad::Identity::IdentityTF;
using Control::Comonad::Identity::lower;
}  // namespace identity_face

namespace trans_identity_face {
using Control::Comonad::Trans::Identity::cohoist;
using Control::Comonad::Trans::Identity::IdentityT;
using Control::Comonad::Trans::Identity::IdentityTF;
using Control::Comonad::Trans::Identity::lower;
}  // namespace trans_identity_face

#undef GATHERED_COMONAD

namespace {

using Kern::Lazy;

TEST(Gathering, EnvThroughItsModule) {
  namespace E = Control::Comonad::Env;
  // Both parts are handed over as lazy values, the environment first and the focus second.
  const auto v = E::env(Lazy<int>(7), Lazy<bool>(true));
  EXPECT_EQ(E::ask(v), 7);
  EXPECT_EQ(E::asks([](int e) { return e + 1; }, v), 8);
  EXPECT_TRUE(E::extract(v));
  // The function gets the whole value, so it can test the environment, 7 > 5, along with the
  // focus. Its result becomes the new focus.
  const auto x = E::extend([](const auto& u) { return E::ask(u) > 5 && E::extract(u); }, v);
  EXPECT_TRUE(E::extract(x));
  // local gives a new value whose environment is 7 * 2 = 14; v keeps its 7, as the runEnv check
  // below shows.
  EXPECT_EQ(E::ask(E::local([](int e) { return e * 2; }, v)), 14);
  // Both names drop the environment and leave an Identity around the focus.
  EXPECT_TRUE(E::lower(v).value);
  // The type-specific lowerEnvT must agree with the general lower above.
  EXPECT_TRUE(E::lowerEnvT(v).value);
  // The capability's ask serves any comonad with an environment.
  EXPECT_EQ(E::ask(std::pair<std::string, bool>("e", false)), "e");
  // The two parts come back still wrapped, environment first, so each is dereferenced before it is
  // compared.
  const auto [e, a] = E::runEnv(v);
  EXPECT_EQ(*e, 7);
  EXPECT_TRUE(*a);
}

TEST(Gathering, StoreThroughItsModule) {
  namespace S = Control::Comonad::Store;
  // A store whose position is 0 and whose value at s is s * 10, wrapped in
  // IdentityT: the capability reaches it through the wrapper.
  const auto s = S::store([](int q) { return q * 10; }, Lazy<int>(0));
  // The wrapper holds a copy of s; calls on w must find the position through the IdentityT layer.
  const Kern::IdentityT<S::StoreTF<int, Kern::IdentityF>, int> w{s};
  EXPECT_EQ(S::pos(w), 0);
  // The function changes the position, not the value: 0 becomes 1, and the store at 1 holds 10.
  EXPECT_EQ(S::peeks([](int q) { return q + 1; }, w), 10);
  // The function offers the positions -1 and 1, and the store is read at each, so the vector's
  // shape and order carry over to the result.
  EXPECT_EQ(S::experiment([](int q) { return std::vector<int>{q - 1, q + 1}; }, w), (std::vector<int>{-10, 10}));
  // seek returns a store moved to 5, where the value is 50. w itself does not move, and the next
  // line still finds it at 0.
  EXPECT_EQ(S::extract(S::seek(5, w)), 50);
  EXPECT_EQ(S::lowerPos(w), 0);
  // Reads the store at 3, which holds 30, whatever its current position.
  EXPECT_EQ(S::lowerPeek(3, w), 30);
  // seeks works out the new position from the old one, 0 + 2.
  EXPECT_EQ(S::pos(S::seeks([](int q) { return q + 2; }, s)), 2);
  // The store has not moved, so lowering gives its value at position 0, wrapped in Identity.
  EXPECT_EQ(S::lower(s).value, 0);
  // The focus is the function at position 4, which is even. Peeking at 3 gives false without
  // moving the store.
  const auto bools = S::store([](int q) { return q % 2 == 0; }, Lazy<int>(4));
  EXPECT_TRUE(S::extract(bools));
  EXPECT_FALSE(S::peek(3, bools));
}

TEST(Gathering, TracedThroughItsModule) {
  namespace T = Control::Comonad::Traced;
  using Path = std::vector<int>;
  // The function maps a path to its length. Paths form a monoid by joining, with the empty vector
  // as the neutral element.
  const auto t = T::traced<Path>([](const Path& p) { return p.size(); });
  // extract asks at the empty path, so the length is 0; trace below asks at the path it is given.
  EXPECT_EQ(T::extract(t), 0u);
  EXPECT_EQ(T::trace(Path{1, 2}, t), 2u);
  // traces reads the focus to choose the accumulator.
  EXPECT_EQ(T::traces([](std::size_t n) { return Path(n + 3, 0); }, t), 3u);
  // listen pairs each result with the path that produced it, so at {9} the answer is the length 1
  // together with {9}.
  const auto l = T::listen(t);
  EXPECT_EQ(T::trace(Path{9}, l), (std::pair<std::size_t, Path>(1, Path{9})));
  // runTraced gives back something callable, which is then asked at a path of one element.
  EXPECT_EQ(T::runTraced(t)(Path{1}), 1u);
  // Functions out of a monoid are traced comonads too.
  const std::function<bool(Path)> f = [](const Path& p) { return p.empty(); };
  // trace simply asks f at the given path: the empty one gives true and {1} gives false.
  EXPECT_TRUE(T::trace(Path{}, f));
  EXPECT_FALSE(T::trace(Path{1}, f));
}

TEST(Gathering, IdentityAndItsTransformerThroughTheirModules) {
  namespace I = Control::Comonad::Identity;
  namespace TI = Control::Comonad::Trans::Identity;
  const I::Identity<bool> w{true};
  EXPECT_TRUE(I::extract(w));
  // duplicate wraps w in a second Identity, and extract takes off that outer layer, leaving the
  // inner one to be opened with value.
  EXPECT_TRUE(I::extract(I::duplicate(w)).value);
  // The focus may change type under extend, here from bool to int.
  EXPECT_EQ(I::extend([](const I::Identity<bool>& u) { return u.value ? 1 : 0; }, w).value, 1);
  const TI::IdentityT<I::IdentityF, bool> t{w};
  // t is made with the transformer module's name and opened through both modules' lower, so the
  // two must accept the same type.
  EXPECT_TRUE(TI::lower(t).value);
  EXPECT_TRUE(I::lower(t).value);
  EXPECT_TRUE(I::extract(t));
  // cohoist changes the inner comonad: here into a pair.
  const auto moved =
      TI::cohoist<Kern::PairF<int>>([](const I::Identity<bool>& u) { return std::pair<int, bool>(1, u.value); }, t);
  // The function received the whole inner Identity and replaced it with a pair. The focus true is
  // kept, and the result is still inside IdentityT.
  EXPECT_EQ(moved.runIdentityT, (std::pair<int, bool>(1, true)));
}

}  // namespace

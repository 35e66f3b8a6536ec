// Throwing and catching in the transactional context and through a layer over it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include <Control/Monad/Catch.hpp>

#include "KernTest.hpp"

using namespace Control::Monad::Catch;
namespace T = Kern::STM;
using KernTest::errorText;

namespace {

struct Boom : std::runtime_error {
  Boom() : std::runtime_error("boom") {}
};
struct Other : std::exception {
  const char* what() const noexcept override { return "other"; }
};

static_assert(HasMonadCatch<STM>);
static_assert(HasMonadCatch<Kern::Layers::StateT<int, STM>>);

TEST(STMContext, AnUncaughtThrowDiscardsTheWholeTransaction) {
  T::TVar<int> v = T::newTVarIO(1);
  auto act = Kern::Layers::then<STM>([&](T::Tx& tx) { T::writeTVar(tx, v, 2); }, throwM<STM, int>(Boom()));
  EXPECT_EQ(errorText([&] { (void)T::atomically(act); }), "boom");
  EXPECT_EQ(T::readTVarIO(v), 1);
}

// The caught branch's writes are undone; writes before the catch and the
// handler's own writes commit.
TEST(STMContext, CatchRollsBackTheCaughtBranchOnly) {
  // before: written ahead of the catch; inside: by the protected action; after: by the handler
  auto protectedWrite = [](T::TVar<int> inside) {
    return [inside](T::Tx& tx) -> int {
      T::writeTVar(tx, inside, 99);
      throw Boom();
    };
  };
  auto scenario = [&](auto caught) {
    T::TVar<int> before = T::newTVarIO(0), inside = T::newTVarIO(0), after = T::newTVarIO(0);
    int r = T::atomically([&](T::Tx& tx) {
      T::writeTVar(tx, before, 1);
      return caught(protectedWrite(inside), [after](const auto&, T::Tx& t) {
        T::writeTVar(t, after, 3);
        return 7;
      })(tx);
    });
    return std::tuple(r, T::readTVarIO(before), T::readTVarIO(inside), T::readTVarIO(after));
  };
  const auto expected = std::tuple(7, 1, 0, 3);
  EXPECT_EQ(scenario([](auto a, auto h) { return catch_<STM, Boom>(a, h); }), expected) << "its own type";
  EXPECT_EQ(scenario([](auto a, auto h) { return catch_<STM, std::exception>(a, h); }), expected) << "a base class";
  EXPECT_EQ(scenario([](auto a, auto h) { return catchAll<STM>(a, h); }), expected) << "any exception";
}

TEST(STMContext, AnotherTypePassesAndTryGivesLeftOrRight) {
  T::TVar<int> v = T::newTVarIO(0);
  auto raiseOther = [v](T::Tx& tx) -> int {
    T::writeTVar(tx, v, 5);
    throw Other();
  };
  auto caught = catch_<STM, Boom>(raiseOther, [](const Boom&, T::Tx&) { return 0; });
  EXPECT_EQ(errorText([&] { (void)T::atomically(caught); }), "other");
  EXPECT_EQ(T::readTVarIO(v), 0);

  auto left = T::atomically(try_<STM, Other>(raiseOther));
  EXPECT_TRUE(left.isLeft());
  EXPECT_EQ(T::readTVarIO(v), 0);
  auto right = T::atomically(try_<STM, Other>([v](T::Tx& tx) { return T::readTVar(tx, v) + 1; }));
  ASSERT_TRUE(right.isRight());
  EXPECT_EQ(right.fromRight(), 1);
}

// Catching everything must leave the transaction's own retry alone: orElse
// still sees it and takes its second branch.
TEST(STMContext, CatchAllLetsRetryThrough) {
  T::TVar<int> v = T::newTVarIO(0);
  bool handled = false;
  auto waits = catchAll<STM>(
      [v](T::Tx& tx) -> int {
        T::writeTVar(tx, v, 1);
        T::retry(tx);
      },
      [&](const AnyException&, T::Tx&) {
        handled = true;
        return -1;
      });
  int r = T::atomically([&](T::Tx& tx) { return T::orElse(tx, waits, [](T::Tx&) { return 2; }); });
  EXPECT_EQ(r, 2);
  EXPECT_FALSE(handled);
  EXPECT_EQ(T::readTVarIO(v), 0);
}

// Through a state layer: a raising action's state change is lost along with
// its variable writes; the handler starts from the state on entry.
TEST(STMContext, StateLayerOverTheTransaction) {
  using M = Kern::Layers::StateT<int, STM>;
  T::TVar<int> v = T::newTVarIO(0);
  auto raising = [v](int s, T::Tx& tx) -> std::pair<int, int> {
    T::writeTVar(tx, v, 9);
    if (s + 1 > 0) throw Boom();
    return {0, s + 1};
  };
  auto act = catch_<M, Boom>(raising, [](const Boom&, int s, T::Tx&) { return std::pair(s * 10, s + 100); });
  auto [a, s] = T::atomically([&](T::Tx& tx) { return act(4, tx); });
  EXPECT_EQ(a, 40);
  EXPECT_EQ(s, 104);
  EXPECT_EQ(T::readTVarIO(v), 0);
  EXPECT_EQ(errorText([&] { (void)T::atomically([](T::Tx& tx) { return throwM<M, int>(Other())(1, tx); }); }),
            "other");
}

}  // namespace

// Control lifting over the base contexts whose actions take an input (a
// transaction's handle, a function's argument) and over a local state thread.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <Control/Monad/Trans/Control.hpp>

using namespace Control::Monad::Trans::Control;
namespace L = Kern::Layers;
namespace T = Kern::STM;
using std::pair;
using std::string;

namespace {

using OverSTM = L::StateT<int, L::STM>;
using OverFn = L::ReaderT<int, L::StateT<int, L::FunctionF<string>>>;

// A strict local state thread has this shape; the tag is all that matters.
struct LocalThread {
  using state_type = LocalThread;
  static constexpr bool prim_base = true;
};
using OverST = L::StateT<int, LocalThread>;

static_assert(std::is_same_v<BaseOf<OverSTM>, L::STM>);
static_assert(std::is_same_v<BaseOf<OverFn>, L::FunctionF<string>>);
static_assert(std::is_same_v<BaseOf<OverST>, LocalThread>);
static_assert(std::is_same_v<SavedM<OverFn, char>, pair<char, int>>);

// orElse lifted through a state layer: the branch that ran gives the state,
// and a retried branch leaves neither its state nor its writes behind.
TEST(TransactionBase, OrElseLiftedThroughAStateLayer) {
  T::TVar<int> v = T::newTVarIO(0);
  auto orFallback = [](auto base, T::Tx& tx) {
    return T::orElse(tx, base, [](T::Tx&) { return pair<int, int>(-1, 42); });
  };
  auto step = [v](bool retries) {
    return [v, retries](int s, T::Tx& tx) {
      T::writeTVar(tx, v, s);
      if (retries) T::retry(tx);
      return pair<int, int>(s * 2, s + 1);
    };
  };
  for (bool retries : {false, true}) {
    auto act = liftBaseOp_<OverSTM>(orFallback, step(retries));
    auto got = T::atomically([&](T::Tx& tx) { return act(5, tx); });
    EXPECT_EQ(got, retries ? pair(-1, 42) : pair(10, 6)) << retries;
    EXPECT_EQ(T::readTVarIO(v), retries ? 0 : 5) << retries;
    T::atomically([&](T::Tx& tx) { T::writeTVar(tx, v, 0); });
  }
}

TEST(TransactionBase, CaptureAndEmbedTakeTheHandleLast) {
  T::TVar<int> v = T::newTVarIO(3);
  auto captured = T::atomically([](T::Tx& tx) { return captureM<OverSTM>()(7, tx); });
  EXPECT_EQ(captured, (pair<pair<L::Unit, int>, int>({L::Unit{}, 7}, 7)));

  auto e = embed<OverSTM>([v](int x, int s, T::Tx& tx) { return pair<int, int>(x + T::readTVar(tx, v), s + x); });
  auto got = T::atomically([&](T::Tx& tx) {
    auto [fn, s] = e(10, tx);
    return pair(fn(1, tx), s);  // the function starts from the state captured, 10
  });
  EXPECT_EQ(got, (pair<pair<int, int>, int>({4, 11}, 10)));
}

// A base operation of the function context (running with another argument)
// lifted through two layers; restoreM is the constant function.
TEST(FunctionBase, LocalArgumentLiftedThroughTwoLayers) {
  auto withBang = [](auto base, const string& arg) { return base(arg + "!"); };
  auto act = liftBaseOp_<OverFn>(withBang, [](const int& r, int s, const string& arg) {
    return pair<int, int>(r + static_cast<int>(arg.size()), s + 1);
  });
  EXPECT_EQ(act(100, 5, string("ab")), (pair<int, int>(103, 6)));
  EXPECT_EQ(restoreM<L::FunctionF<string>>(7)(string("ignored")), 7);
  auto sum = liftBaseWith<OverFn>([](auto runInBase, const string& arg) {
    return runInBase(L::ask<OverFn>())(arg).first + static_cast<int>(arg.size());
  });
  EXPECT_EQ(sum(40, 0, string("xy")), (pair<int, int>(42, 0)));
}

TEST(LocalStateBase, ActsAsADirectBase) {
  int calls = 0;
  auto once = [&](auto base) {
    ++calls;
    return base();
  };
  auto act = liftBaseOp_<OverST>(once, [](int s) { return pair<int, int>(s, s * 3); });
  EXPECT_EQ(act(4), (pair<int, int>(4, 12)));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(restoreM<LocalThread>(9)(), 9);
}

}  // namespace

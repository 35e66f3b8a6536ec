// Apply and Bind of the layers: where MaybeT and ExceptT stop, how ContT
// nests its continuations, how state, environment and output are threaded
// by each form, the order of effects, and what the lazy forms leave
// unforced (failing cells stand for every value never demanded).
#include <Data/Functor/Bind/Layers.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace C = Data::Functor::Bind::Class;
namespace L = Kern::Layers;
using IO = L::IO;
using Kern::Lazy;
using Fn = std::function<int(int)>;

// Building the cell does not throw; dereferencing it does. A test can therefore place one wherever
// a value must stay unread, and use EXPECT_THROW where reading is expected.
template <class T>
Lazy<T> failing() {
  return Lazy<T>::failing(Kern::ErrorCall("forced"));
}

TEST(ExceptTAndMaybeT, TheFirstFailureStopsTheSequence) {
  using Ex = L::ExceptT<std::string, IO>;
  using E = Kern::Either<std::string, int>;
  using EF = Kern::Either<std::string, Fn>;
  // Each action appends its own letter when it runs, so the string records which actions ran and
  // in what order.
  std::string log;
  auto bad = [&log] { log += "l"; return EF::left("e"); };
  auto good = [&log] { log += "g"; return EF::right([](int x) { return x * 2; }); };
  auto right = [&log] { log += "r"; return E::right(4); };
  auto wrong = [&log] { log += "w"; return E::left("e2"); };
  EXPECT_EQ(C::apF<Ex>(bad, right)(), E::left("e"));
  // The right operand would have added "r"; its absence shows that it was not run after the Left.
  EXPECT_EQ(log, "l");
  EXPECT_EQ(C::apF<Ex>(good, wrong)(), E::left("e2"));
  EXPECT_EQ(C::apF<Ex>(good, right)(), E::right(8));
  EXPECT_EQ(C::apRightF<Ex>(wrong, right)(), E::left("e2"));
  EXPECT_EQ(C::liftF2<Ex>([](int x, int y) { return x - y; }, right, right)(), E::right(0));
  // Drops the letters of the calls above, so that the last check covers the two binds alone: "w"
  // for the one that stops, then "rk" for the one that goes on.
  log.clear();
  auto k = [&log](int x) { return [&log, x] { log += "k"; return E::right(x + 1); }; };
  EXPECT_EQ(C::bindF<Ex>(wrong, k)(), E::left("e2"));
  EXPECT_EQ(C::bindF<Ex>(right, k)(), E::right(5));
  EXPECT_EQ(log, "wrk");

  using Mb = L::MaybeT<IO>;
  bool ran = false;
  auto none = [] { return std::optional<Fn>(); };
  auto some = [&ran] { ran = true; return std::optional<int>(3); };
  EXPECT_FALSE(C::apF<Mb>(none, some)().has_value());
  EXPECT_FALSE(ran);
  // The inner action is wrapped in a std::function to give the optional a nameable value type.
  // join runs the outer action, then the inner one, which yields 3.
  auto nested = [&some] { return std::optional(std::function<std::optional<int>()>(some)); };
  EXPECT_EQ(C::join<Mb>(nested)(), std::optional<int>(3));
}

TEST(ContT, TheRightRunsInsideTheLeftContinuation) {
  using Ct = L::ContT<int, IO>;
  std::string log;
  // a calls its continuation twice and adds the answers.
  auto a = [&log](const auto& c) { log += "a"; return c(1) + c(2); };
  auto b = [&log](const auto& c) { log += "b"; return c(10); };
  auto done = [](int x) { return x; };
  // Each call of a's continuation runs b, which answers 10 and ignores a's value: 10 + 10 = 20,
  // logged as "abb". With the product below it is 1 * 10 + 2 * 10 = 30.
  EXPECT_EQ(C::apRightF<Ct>(a, b)(done), 20);
  EXPECT_EQ(log, "abb");
  EXPECT_EQ(C::liftF2<Ct>([](int x, int y) { return x * y; }, a, b)(done), 30);
  auto f = [](const auto& c) { return c(Fn([](int x) { return x + 1; })); };
  EXPECT_EQ(C::apF<Ct>(f, b)(done), 11);
  auto k = [](int x) { return [x](const auto& c) { return c(x * 100); }; };
  // k sends on 100 for a's first call and 200 for the second, and a adds them.
  EXPECT_EQ(C::bindF<Ct>(a, k)(done), 300);
}

TEST(ReaderTLayer, BothOperandsSeeTheEnvironment) {
  using Rd = L::ReaderT<int, IO>;
  // With environment 3, f gives "times 3" and x gives 4, hence 12.
  auto f = [](const int& r) { return Fn([r](int x) { return x * r; }); };
  auto x = [](const int& r) { return r + 1; };
  EXPECT_EQ(C::apF<Rd>(f, x)(3), 12);
  // The inner reader gets the same environment as the outer: 4 * 10 + 4 = 44.
  auto mm = [](const int& r) { return std::function<int(const int&)>([r](const int& e) { return r * 10 + e; }); };
  EXPECT_EQ(C::join<Rd>(mm)(4), 44);
}

TEST(StrictStateT, StateRunsLeftToRightAndEffectsInOrder) {
  using St = L::StateT<int, IO>;
  std::string log;
  // a: the function "add the state it saw", state times ten; b: the state, then state plus one.
  auto a = [&log](int s) { log += "a"; return std::pair<Fn, int>([s](int x) { return x + s; }, s * 10); };
  auto b = [&log](int s) { log += "b"; return std::pair<int, int>(s, s + 1); };
  // From state 2, a gives "add 2" and state 20; b then sees 20 and gives value 20 and state 21.
  // The result is 20 + 2 = 22 with b's final state. Running b first would give other numbers.
  EXPECT_EQ(C::apF<St>(a, b)(2), (std::pair<int, int>(22, 21)));
  EXPECT_EQ(log, "ab");
  // Keeps its value 7 apart from the state it sets, so the checks below show which operand's value
  // was kept. In both one-sided forms the final state is 21, since both operands run.
  auto c = [](int s) { return std::pair<int, int>(7, s * 10); };
  EXPECT_EQ(C::apRightF<St>(c, b)(2), (std::pair<int, int>(20, 21)));
  EXPECT_EQ(C::apLeftF<St>(c, b)(2), (std::pair<int, int>(7, 21)));
  EXPECT_EQ(C::liftF2<St>([](int x, int y) { return x * 100 + y; }, c, b)(2), (std::pair<int, int>(720, 21)));
  auto k = [](int x) { return [x](int s) { return std::pair<int, int>(x + s, s + 1); }; };
  // The continuation gets 7 and runs from state 20: value 27, state 21.
  EXPECT_EQ(C::bindF<St>(c, k)(2), (std::pair<int, int>(27, 21)));
  // The outer step moves the state from 1 to 6, and the inner one returns that state as both value
  // and state.
  auto mm = [](int s) { return std::pair(std::function<std::pair<int, int>(int)>([](int t) { return std::pair(t, t); }), s + 5); };
  EXPECT_EQ(C::join<St>(mm)(1), (std::pair<int, int>(6, 6)));
}

TEST(StrictStateT, BaseFailureStopsTheRightOperand) {
  using St = L::StateT<int, Kern::MaybeF>;
  bool ranRight = false;
  // Absent in the base itself, so there is no state to hand to b, and b is not called.
  auto a = [](int) { return std::optional<std::pair<Fn, int>>(); };
  auto b = [&ranRight](int s) { ranRight = true; return std::optional<std::pair<int, int>>(std::pair(s, s)); };
  EXPECT_FALSE(C::apF<St>(a, b)(0).has_value());
  EXPECT_FALSE(ranRight);
  auto inc = [](int s) { return std::optional<std::pair<Fn, int>>(std::pair(Fn([](int x) { return x + 1; }), s + 1)); };
  // inc moves the state from 3 to 4, b returns 4 for both parts, and the function makes the value
  // 5.
  EXPECT_EQ(C::apF<St>(inc, b)(3), (std::optional<std::pair<int, int>>(std::pair(5, 4))));
}

TEST(LazyStateT, NothingUndemandedIsForced) {
  using St = L::LazyStateT<int, IO>;
  int stateForced = 0;
  // The left operand's function fails if forced; its state counts its forcings.
  auto a = [&stateForced](Lazy<int> s) {
    // The deferred cell holds its own copy of the handle s, since it may be forced after a has
    // returned. The counter is captured by reference and has to outlive the cell.
    return std::pair(failing<Fn>(), Lazy<int>::defer([s, &stateForced] { ++stateForced; return *s + 1; }));
  };
  auto b = [](Lazy<int> s) { return std::pair(Lazy<int>(40), s.map([](int x) { return x * 2; })); };
  auto r = C::apF<St>(a, b)(Lazy<int>(1));
  // Running the combined action builds the result cells without forcing the left state.
  EXPECT_EQ(stateForced, 0);
  // Forcing the final state pulls the chain: 1 + 1 = 2 from a, then doubled by b. The value fails
  // separately, because it needs a's function.
  EXPECT_EQ(*r.second, 4);  // the state is there without the function
  EXPECT_EQ(stateForced, 1);
  EXPECT_THROW((void)*r.first, Kern::ErrorCall);
  // .> and <. keep one side's value without forcing the other's.
  auto ok = [](Lazy<int> s) { return std::pair(Lazy<int>(5), s); };
  auto bad = [](Lazy<int> s) { return std::pair(failing<int>(), s); };
  EXPECT_EQ(*C::apRightF<St>(bad, ok)(Lazy<int>(0)).first, 5);
  EXPECT_EQ(*C::apLeftF<St>(ok, bad)(Lazy<int>(0)).first, 5);
  // >>- hands the continuation the value and the state as handles.
  auto k = [](const Lazy<int>&) { return [](Lazy<int> s) { return std::pair(Lazy<int>(9), s); }; };
  // Both the value from bad and the starting state are failing cells. k ignores the first and
  // passes the second along, so the bound value reads as 9 and the exception waits in the state.
  auto bound = C::bindF<St>(bad, k)(failing<int>());
  EXPECT_EQ(*bound.first, 9);
  EXPECT_THROW((void)*bound.second, Kern::ErrorCall);
}

TEST(WriterT, OutputsJoinLeftFirst) {
  using Wr = L::WriterT<std::string, IO>;
  auto a = [] { return std::pair<int, std::string>(1, "a"); };
  auto b = [] { return std::pair<int, std::string>(2, "b"); };
  EXPECT_EQ(C::apRightF<Wr>(a, b)(), (std::pair<int, std::string>(2, "ab")));
  EXPECT_EQ(C::apLeftF<Wr>(a, b)(), (std::pair<int, std::string>(1, "ab")));
  auto f = [] { return std::pair<Fn, std::string>([](int x) { return x * 3; }, "f"); };
  // The function's output comes first, "f" then "b", and the value is 2 * 3 = 6.
  EXPECT_EQ(C::apF<Wr>(f, b)(), (std::pair<int, std::string>(6, "fb")));
  auto k = [](int x) { return [x] { return std::pair<int, std::string>(x + 1, "k"); }; };
  EXPECT_EQ(C::bindF<Wr>(a, k)(), (std::pair<int, std::string>(2, "ak")));
}

TEST(LazyWriterT, ValuesAndOutputsStayDeferred) {
  using Wr = L::LazyWriterT<std::string, IO>;
  auto a = [] { return std::pair(failing<int>(), Lazy<std::string>("a")); };
  auto b = [] { return std::pair(Lazy<int>(2), Lazy<std::string>("b")); };
  auto r = C::apRightF<Wr>(a, b)();
  EXPECT_EQ(*r.first, 2);
  EXPECT_EQ(*r.second, "ab");
  // A failing output is not forced by reading the value.
  auto quiet = [] { return std::pair(Lazy<int>(3), failing<std::string>()); };
  auto q = C::liftF2<Wr>([](int x, int y) { return x + y; }, quiet, b)();
  EXPECT_EQ(*q.first, 5);
  EXPECT_THROW((void)*q.second, Kern::ErrorCall);
}

// An output type with no <>: the continuation-passing forms never combine outputs.
struct Trail {
  std::vector<int> steps;
  friend bool operator==(const Trail&, const Trail&) = default;
};
// Takes its argument by value and returns the extended copy; callers move their trail in, so the
// steps are appended to what came before.
Trail with(Trail t, int x) {
  t.steps.push_back(x);
  return t;
}

TEST(CPSWriterT, TheRightOperandReceivesTheLeftOutput) {
  using Wr = L::CPSWriterT<Trail, IO>;
  auto f = [](Trail w) { return std::pair<Fn, Trail>([](int x) { return x + 1; }, with(std::move(w), 1)); };
  auto b = [](Trail w) {
    // Read before w is moved from in the next line. Inside that one call the order of evaluating
    // the arguments is not fixed, so the size could be taken from an emptied trail.
    const auto seen = static_cast<int>(w.steps.size());
    return std::pair<int, Trail>(seen, with(std::move(w), 2));
  };
  // f extends {0} to {0, 1}, so b counts two steps, appends 2, and the function turns 2 into 3.
  EXPECT_EQ(C::apF<Wr>(f, b)(Trail{{0}}), (std::pair<int, Trail>(3, Trail{{0, 1, 2}})));
  EXPECT_EQ(C::apRightF<Wr>(b, b)(Trail{}), (std::pair<int, Trail>(1, Trail{{2, 2}})));
  auto mm = [b](Trail w) { return std::pair(std::function<std::pair<int, Trail>(Trail)>(b), with(std::move(w), 5)); };
  // The outer step appends 5 before the inner b runs, so b counts one step.
  EXPECT_EQ(C::join<Wr>(mm)(Trail{}), (std::pair<int, Trail>(1, Trail{{5, 2}})));
}

using Triple = std::tuple<int, int, std::string>;

TEST(RWST, EnvironmentSharedStateThreadedOutputsJoined) {
  using Rw = L::RWST<int, std::string, int, IO>;
  auto f = [](const int& r, int s) { return std::tuple<Fn, int, std::string>([r](int x) { return x + r; }, s + 1, "f"); };
  auto b = [](const int& r, int s) { return Triple(s * r, s + 10, "b"); };
  // With environment 100 and state 1, f gives "add 100" and state 2; b gives 2 * 100 = 200 and
  // state 12. The value is 300.
  EXPECT_EQ(C::apF<Rw>(f, b)(100, 1), Triple(300, 12, "fb"));
  EXPECT_EQ(C::apLeftF<Rw>(b, b)(2, 1), Triple(2, 21, "bb"));
  auto k = [](int x) { return [x](const int& r, int s) { return Triple(x + r, s, "k"); }; };
  // b gives 3 and state 11; k adds the environment, 3 + 3 = 6, and leaves the state as it is.
  EXPECT_EQ(C::bindF<Rw>(b, k)(3, 1), Triple(6, 11, "bk"));
}

TEST(LazyRWST, ValueApplicationDeferred) {
  using Rw = L::LazyRWST<int, std::string, int, IO>;
  // The function fails if forced, while the state and output beside it are usable, so the three
  // parts of the result can be checked independently.
  auto f = [](const int&, Lazy<int> s) { return std::tuple(failing<Fn>(), s, Lazy<std::string>("f")); };
  auto b = [](const int& r, Lazy<int> s) { return std::tuple(Lazy<int>(r), s.map([](int x) { return x + 1; }), Lazy<std::string>("b")); };
  auto t = C::apF<Rw>(f, b)(4, Lazy<int>(1));
  EXPECT_EQ(*std::get<1>(t), 2);
  EXPECT_EQ(*std::get<2>(t), "fb");
  EXPECT_THROW((void)*std::get<0>(t), Kern::ErrorCall);
}

TEST(CPSRWST, OutputThreadedLikeState) {
  using Rw = L::CPSRWST<int, Trail, int, IO>;
  auto b = [](const int& r, int s, Trail w) { return std::tuple<int, int, Trail>(r + s, s + 1, with(std::move(w), s)); };
  // The first step records state 1 and the second records state 2, so the trail {1, 2} shows state
  // and output moving together; the value is 10 + 2 = 12.
  EXPECT_EQ(C::apRightF<Rw>(b, b)(10, 1, Trail{}), (std::tuple<int, int, Trail>(12, 3, Trail{{1, 2}})));
  auto k = [](int x) { return [x](const int&, int s, Trail w) { return std::tuple<int, int, Trail>(x, s, with(std::move(w), 9)); }; };
  // k receives 11 and state 2, leaves the state alone, and appends 9 to the trail b already
  // extended.
  EXPECT_EQ(C::bindF<Rw>(b, k)(10, 1, Trail{}), (std::tuple<int, int, Trail>(11, 2, Trail{{1, 9}})));
}

}  // namespace

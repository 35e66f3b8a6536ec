// Divise, Decide and Conclude through kern's wrappers, compositions,
// transformers, layers and generic pieces: which half sees what, what is
// forced and when (failing Kern::Lazy cells), and the lazy and strict forms.
#include <Data/Functor/Contravariant/Generic.hpp>
#include <Data/Functor/Contravariant/Transformers.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace Dv = Data::Functor::Contravariant::Divise;
namespace Dc = Data::Functor::Contravariant::Decide;
namespace Cl = Data::Functor::Contravariant::Conclude;
namespace Gn = Data::Functor::Contravariant::Generic;
namespace L = Kern::Layers;
using Kern::Lazy;
using P = std::pair<int, int>;
using E = Kern::Either<int, int>;
using Pr = Kern::Predicate<int>;
using Log = std::vector<std::string>;

// The message names the cell, so the error text tells which of several deferred operands was read
// first.
template <class T>
Lazy<T> failing(const char* what) {
  return Lazy<T>::failing(Kern::ErrorCall(what));
}
auto idSplit = [](const P& p) { return p; };
// Even numbers go left and odd ones right, with the value unchanged: 2 goes left, 3 goes right.
auto parity = [](int x) { return x % 2 ? E::right(x) : E::left(x); };
// The right side is typed Void, which has no values, so a decision built with this choice cannot
// reach its right consumer with a value.
auto allLeft = [](int x) { return Kern::Either<int, Kern::Void>::left(x); };
const auto noValue = [](const Kern::Void& v) -> Kern::Void { return v; };

// A predicate that records what it is given, under a name.
template <class A, class Show>
Kern::Predicate<A> seeing(Log& log, std::string name, Show show, bool answer = true) {
  // The log is captured by reference and must outlive the predicate. The name, show and answer are
  // copied in, so each call appends one entry such as "g1" and returns the fixed answer.
  return {[&log, name, show, answer](const A& a) {
    log.push_back(name + show(a));
    return answer;
  }};
}
const auto num = [](int x) { return std::to_string(x); };
// A MaybeT action over Predicate that records the optional value it is given.
auto optional(Log& log, std::string name) {
  // The outer callable takes no arguments because a MaybeT action is run by calling it. An absent
  // value is logged as "-", which keeps it apart from any number.
  return [&log, name] {
    return Kern::Predicate<std::optional<int>>{[&log, name](const std::optional<int>& o) {
      log.push_back(name + (o ? num(*o) : "-"));
      return true;
    }};
  };
}

TEST(DiviseRows, WrappersKeepTheOrderAndLeaveTheirOperandsDeferred) {
  Log log;
  const Pr gFalse = seeing<int>(log, "g", num, false);
  // No reversal for Backwards, Reverse or the monoid Alt; a false from g never forces y.
  const auto b = Dv::divise<P>(idSplit, Kern::Backwards<Kern::PredicateF, int>{gFalse},
                               failing<Kern::Backwards<Kern::PredicateF, int>>("y"));
  // The split sends 1 to g, which logs "g1" and answers false. That settles the conjunction, so
  // the failing y stays unread.
  EXPECT_FALSE(b.forwards(P{1, 2}));
  const auto r = Dv::divise<P>(idSplit, Kern::Reverse<Kern::PredicateF, int>{gFalse},
                               failing<Kern::Reverse<Kern::PredicateF, int>>("y"));
  EXPECT_FALSE(r.getReverse(P{3, 4}));
  const auto a = Dv::divise<P>(idSplit, Kern::AltMonoid<Kern::PredicateF, int>{gFalse},
                               failing<Kern::AltMonoid<Kern::PredicateF, int>>("y"));
  EXPECT_FALSE(a.getAlt(P{5, 6}));
  using I = Kern::IdentityT<Kern::PredicateF, int>;
  // Building the result with a failing first operand raises nothing. The error appears when the
  // consumer is called, which is why this line stands outside errorText.
  const auto i = Dv::divise<P>(idSplit, failing<I>("x"), I{gFalse});
  EXPECT_EQ(KernTest::errorText([&] { (void)i.runIdentityT(P{5, 6}); }), "x");
  // Three entries, one for each wrapper above, each showing the left half of its pair. The
  // IdentityT case adds none, because reading x fails before g is reached.
  EXPECT_EQ(log, (Log{"g1", "g3", "g5"}));
}

TEST(DiviseRows, ProductForcesBothAndComposeCombinesThroughTheOuterApply) {
  using Pd = Kern::Product<Kern::PredicateF, Kern::OpF<std::string>, int>;
  const Pd x{Pr{[](int a) { return a > 0; }}, Kern::Op<std::string, int>{num}};
  // Unlike the wrappers above, a Product needs the components of both operands to build its own,
  // so the failing one raises during divise, before any consumer is called.
  EXPECT_EQ(KernTest::errorText([&] { (void)Dv::divise<P>(idSplit, x, failing<Pd>("second")); }), "second");
  const auto both = Dv::divised(x, x);
  EXPECT_TRUE(both.first(P{1, 2}));
  // The string consumers join their outputs, left half first: "1" and "2" give "12".
  EXPECT_EQ(both.second(P{1, 2}), "12");
  // Compose over vectors: one consumer per pair, in the vectors' order.
  using Cv = Kern::Compose<Kern::VectorF, Kern::OpF<std::string>, int>;
  auto tagged = [](char t) {
    return Kern::Op<std::string, int>{[t](int v) { return std::string(1, t).append(num(v)); }};
  };
  const auto a = tagged('a'), b = tagged('b');
  // Two consumers on each side make four combined ones. The first vector varies slowest, so a from
  // the left meets a and then b from the right.
  const auto c = Dv::divise<P>(idSplit, Cv{{a, b}}, Cv{{a, b}});
  std::vector<std::string> out;
  for (const auto& op : c.getCompose) out.push_back(op(P{1, 2}));
  EXPECT_EQ(out, (std::vector<std::string>{"a1a2", "a1b2", "b1a2", "b1b2"}));
  using CF = Kern::ComposeF<Kern::VectorF, Kern::PredicateF>;
  // A concluded composition holds exactly one consumer. An empty vector here would wipe out
  // whatever it is later combined with.
  EXPECT_EQ(Cl::Conclude<CF>::conclude<Kern::Void>(noValue).getCompose.size(), 1u);
}

TEST(DiviseRows, ReaderHandsOneEnvironmentToBothWhenTheConsumerRuns) {
  using R = Kern::ReaderT<int, Kern::OpF<std::string>, int>;
  const R show{[](int e) { return Kern::Op<std::string, int>{[e](int v) { return num(e) + ":" + num(v); }}; }};
  const auto d = Dv::divise<P>(idSplit, show, show);
  // The environment 7 reaches both halves, giving "7:1" and "7:2", joined without a separator.
  EXPECT_EQ(d.runReaderT(7)(P{1, 2}), "7:17:2");
  const R boom{[](int) -> Kern::Op<std::string, int> { throw Kern::ErrorCall("applied"); }};
  const auto late = Dv::divise<P>(idSplit, boom, show);
  // Supplying the environment does not yet run boom. Its error waits until the consumer gets a
  // value, so this line may stand outside errorText.
  const auto consumer = late.runReaderT(7);
  EXPECT_EQ(KernTest::errorText([&] { (void)consumer(P{1, 2}); }), "applied");
  const auto r = Dc::decide<int>(parity, boom, show);
  // 5 is odd and goes to show with environment 3. The left reader, boom, would throw if given the
  // environment, so the result also shows that the side not chosen is left alone.
  EXPECT_EQ(r.runReaderT(3)(5), "3:5");
}

// State layers over Predicate: an action takes the state and gives a
// predicate of the layer's result.
TEST(DiviseRows, StrictAndLazyStateLayersShareTheStateAndSplitOnce) {
  using S = L::StateT<int, Kern::PredicateF>;
  Log log;
  // Makes an action that takes the starting state and returns a consumer of the result and final
  // state. An entry reads as name, starting state, slash, value, comma, final state.
  auto half = [&log](std::string name) {
    return [&log, name](int s0) {
      return Kern::Predicate<std::pair<int, int>>{[&log, name, s0](const std::pair<int, int>& p) {
        log.push_back(name + num(s0) + "/" + num(p.first) + "," + num(p.second));
        return true;
      }};
    };
  };
  const auto st = Dv::divise<P, S>(idSplit, half("l"), half("r"));
  // Starting state 0 and final state 9 go to both halves unchanged, and only the value (1, 2) is
  // divided between them.
  EXPECT_TRUE(st(0)(std::pair(P{1, 2}, 9)));
  EXPECT_EQ(log, (Log{"l0/1,9", "r0/2,9"}));

  using LS = L::LazyStateT<int, Kern::PredicateF>;
  using Cell = std::pair<Lazy<int>, Lazy<int>>;
  // Counts the calls to the split, to show how often the lazy layer divides the value and whether
  // it does so at all.
  int splits = 0;
  auto countedSplit = [&splits](const P& p) {
    ++splits;
    return p;
  };
  // Reads the value cell and leaves the state cell alone, the opposite of states below.
  auto values = [](const Lazy<int>&) { return Kern::Predicate<Cell>{[](const Cell& c) { return *c.first > 0; }}; };
  const auto lz = Dv::divise<P, LS>(countedSplit, values, values);
  // The state cell is never looked at, so a failing one is never forced.
  EXPECT_TRUE((lz(failing<int>("s0"))(std::pair(Lazy<P>(P{1, 2}), failing<int>("s1")))));
  // Both consumers read their half of the value, yet the split ran once, so its result is shared
  // between the two cells.
  EXPECT_EQ(splits, 1);
  // Reads the state cell alone. The value, and with it the split, should then stay unevaluated.
  auto states = [](const Lazy<int>&) { return Kern::Predicate<Cell>{[](const Cell& c) { return *c.second > 0; }}; };
  const auto unread = Dv::divise<P, LS>(countedSplit, states, states);
  EXPECT_TRUE((unread(failing<int>("s0"))(std::pair(failing<P>("value"), Lazy<int>(4)))));
  // The count is still 1 from the previous consumer: the failing value was not read and no second
  // split took place.
  EXPECT_EQ(splits, 1);
  // The strict form forces the pair and its split at once.
  EXPECT_EQ(KernTest::errorText([] {
              (void)Dv::strictFanout(idSplit, failing<std::pair<P, int>>("pair"));
            }),
            "pair");
}

TEST(DiviseRows, WriterAndRwsHandTheSameOutputAndStateToBoth) {
  Log log;
  using W = L::WriterT<std::string, Kern::PredicateF>;
  auto out = [&log](std::string name) {
    return [&log, name] {
      return Kern::Predicate<std::pair<int, std::string>>{[&log, name](const std::pair<int, std::string>& p) {
        log.push_back(name + num(p.first) + p.second);
        return true;
      }};
    };
  };
  // The empty call runs the combined writer action, which takes no input and returns the consumer.
  // That consumer then gets the pair of value and output.
  EXPECT_TRUE((Dv::divise<P, W>(idSplit, out("l"), out("r"))()(std::pair(P{1, 2}, std::string("w")))));
  using RW = L::RWST<char, std::string, int, Kern::PredicateF>;
  using T3 = std::tuple<int, int, std::string>;
  // The action takes the environment and the starting state, and its consumer takes value, final
  // state and output. An entry lists them in that order after the name.
  auto rws = [&log](std::string name) {
    return [&log, name](const char& e, int s0) {
      return Kern::Predicate<T3>{[&log, name, e, s0](const T3& t) {
        log.push_back(name + e + num(s0) + num(std::get<0>(t)) + num(std::get<1>(t)) + std::get<2>(t));
        return true;
      }};
    };
  };
  EXPECT_TRUE((Dv::divise<P, RW>(idSplit, rws("l"), rws("r"))('e', 5)(std::tuple<P, int, std::string>(P{1, 2}, 6, "w"))));
  // One log serves both layers, so their entries follow each other. "le516w" is the left half with
  // environment e, starting state 5, value 1, final state 6 and output w. The right half differs
  // in the value alone, 2 for 1.
  EXPECT_EQ(log, (Log{"l1w", "r2w", "le516w", "re526w"}));
  using LRW = L::LazyRWST<char, std::string, int, Kern::PredicateF>;
  using LT3 = std::tuple<Lazy<int>, Lazy<int>, Lazy<std::string>>;
  auto firsts = [](const char&, const Lazy<int>&) {
    return Kern::Predicate<LT3>{[](const LT3& t) { return *std::get<0>(t) > 0; }};
  };
  using In3 = std::tuple<Lazy<P>, Lazy<int>, Lazy<std::string>>;
  // The consumers read just their value cell, so the starting state, final state and output may
  // all be failing cells.
  EXPECT_TRUE((Dv::divise<P, LRW>(idSplit, firsts, firsts)('e', failing<int>("s0"))(
      In3(Lazy<P>(P{1, 2}), failing<int>("s"), failing<std::string>("w")))));
}

TEST(DiviseRows, MaybeAndExceptHandFailuresToBothHalves) {
  Log log;
  // The trailing call runs the combined action once, and the resulting predicate is reused for
  // both inputs below.
  const auto m = Dv::divise<P, L::MaybeT<Kern::PredicateF>>(idSplit, optional(log, "l"), optional(log, "r"))();
  EXPECT_TRUE(m(std::nullopt));
  EXPECT_TRUE(m(P{1, 2}));
  using Ei = Kern::Either<std::string, int>;
  auto exc = [&log](std::string name) {
    return [&log, name] {
      return Kern::Predicate<Ei>{[&log, name](const Ei& e) {
        log.push_back(name + (e.isLeft() ? e.fromLeft() : num(e.fromRight())));
        return true;
      }};
    };
  };
  const auto x = Dv::divise<P, L::ExceptT<std::string, Kern::PredicateF>>(idSplit, exc("l"), exc("r"))();
  // An error has no pair to split, so it is handed on whole, and each half logs "err" for itself.
  EXPECT_TRUE(x(Kern::Either<std::string, P>::left("err")));
  EXPECT_TRUE(x(Kern::Either<std::string, P>::right(P{3, 4})));
  // Each input leaves a left entry and then a right one: absent, (1, 2), the error, and finally
  // (3, 4).
  EXPECT_EQ(log, (Log{"l-", "r-", "l1", "r2", "lerr", "rerr", "l3", "r4"}));
}

// A pair of predicates, described as Rec1 Predicate :*: M1 (Rec1 Predicate).
template <class A>
struct Checks {
  Kern::Predicate<A> first, second;
};
// Stands for Checks without its argument, so that the generic functions can name the shape and
// apply it to int, a pair or Void.
struct ChecksF {
  template <class A>
  using apply = Checks<A>;
};
struct Meta {
  [[maybe_unused]] static constexpr const char* name = "Checks";
};
using GR1 = Kern::GenericRep::Rec1F<Kern::PredicateF>;
using ChecksRep = Kern::GenericRep::ProdF<GR1, Kern::GenericRep::M1F<GR1, Meta>>;

}  // namespace

// A specialization must be declared in a namespace that encloses Kern, which the unnamed namespace
// is not. That is why it is closed before this point and reopened after it. It must also come
// before the first generic call on ChecksF.
template <>
struct Kern::Generic1<ChecksF> {
  using Rep1 = ChecksRep;
  template <class A>
  static Kern::GenericRep::Prod1<GR1, Kern::GenericRep::M1F<GR1, Meta>, A> from1(const Checks<A>& c) {
    // The extra braces around the second field build its M1 layer. They have to match ChecksRep,
    // where only the right side carries metadata.
    return {{c.first}, {{c.second}}};
  }
  template <class A>
  static Checks<A> to1(const Kern::GenericRep::Prod1<GR1, Kern::GenericRep::M1F<GR1, Meta>, A>& r) {
    // The inverse of from1: the second field passes through unM1 before unRec1. A change to the
    // description has to be made in both functions.
    return {r.left.unRec1, r.right.unM1.unRec1};
  }
};

namespace {

TEST(GenericRows, PiecesForceWhatTheyMustAndGoBackThroughTheDescription) {
  namespace GR = Kern::GenericRep;
  // The first round makes x the failing cell and the second makes y. An error in both rounds shows
  // that U1, though it holds no data, reads both of its operands.
  for (int which = 0; which < 2; ++which) {
    const auto x = which ? Lazy<GR::U1of<int>>(GR::U1of<int>{}) : failing<GR::U1of<int>>("x");
    const auto y = which ? failing<GR::U1of<int>>("y") : Lazy<GR::U1of<int>>(GR::U1of<int>{});
    EXPECT_EQ(KernTest::errorText([&] { (void)Dv::divise<int, GR::U1F>(idSplit, x, y); }), which ? "y" : "x");
    EXPECT_EQ(KernTest::errorText([&] { (void)Dc::decide<int, GR::U1F>(parity, x, y); }), which ? "y" : "x");
  }
  // The first operand's own error comes out and not "y", so a V1 raises before the second operand
  // is read.
  EXPECT_EQ(KernTest::errorText([] { (void)Dv::divise<int>(idSplit, GR::V1of<int>{}, failing<GR::V1of<int>>("y")); }),
            "V1: a value of a type without constructors");
  const Checks<int> pos{Pr{[](int v) { return v > 0; }}, Pr{[](int v) { return v < 10; }}};
  const Checks<int> even{Pr{[](int v) { return v % 2 == 0; }}, Pr{[](int v) { return v != 4; }}};
  // Fields combine with their counterparts: the first field asks pos.first of the left half and
  // even.first of the right half, and the second field works likewise.
  const Checks<P> d = Gn::gdivised<ChecksF>(pos, even);
  EXPECT_TRUE(d.first(P{1, 2}));
  EXPECT_FALSE(d.first(P{1, 3}));
  // 1 is below 10, but 4 is the one value the second check of even rejects.
  EXPECT_FALSE(d.second(P{1, 4}));
  // The same two records, now as alternatives: a left value is judged by pos alone and a right
  // value by even alone, so 1 passes on the left and fails on the right.
  const Checks<E> c = Gn::gdecided<ChecksF>(pos, even);
  EXPECT_TRUE(c.first(E::left(1)));
  EXPECT_FALSE(c.first(E::right(1)));
  const Checks<Kern::Void> none = Gn::gconcluded<ChecksF>();
  // Void gives the concluded side nothing to judge, so the decision behaves just like pos.first: 3
  // passes and -3 fails.
  const auto onlyLeft = Dc::decide<int>(allLeft, pos.first, none.first);
  EXPECT_TRUE(onlyLeft(3));
  EXPECT_FALSE(onlyLeft(-3));
}

TEST(DecideRows, LazyLayersForceTheValueOnlyWhenPickLooks) {
  using LS = L::LazyStateT<int, Kern::PredicateF>;
  using Cell = std::pair<Lazy<int>, Lazy<int>>;
  // The consumer compares the state cell with n and does not touch the value cell, so any read of
  // the value must come from the choice itself.
  auto stateAbove = [](int n) {
    return [n](const Lazy<int>&) { return Kern::Predicate<Cell>{[n](const Cell& c) { return *c.second > n; }}; };
  };
  // pick is handed the value's cell: one that ignores it forces nothing.
  auto ignoring = [](const Lazy<int>&) { return E::right(0); };
  const auto d = Dc::decide<int, LS>(ignoring, stateAbove(100), stateAbove(3));
  // The state 4 exceeds 3 but not 100, so a true answer means the right side was chosen, and the
  // failing value cell was not read.
  EXPECT_TRUE(d(Lazy<int>(0))(Cell(failing<int>("value"), Lazy<int>(4))));
  auto looking = [](const Lazy<int>& a) { return parity(*a); };
  // This choice dereferences the cell it is given, so the value is read even though neither
  // consumer needs it.
  const auto e = Dc::decide<int, LS>(looking, stateAbove(100), stateAbove(3));
  EXPECT_EQ(KernTest::errorText([&] { (void)e(Lazy<int>(0))(Cell(failing<int>("value"), Lazy<int>(4))); }), "value");
  // 2 is even and goes left, where 4 is not above 100. With 1 the choice goes right, where 4 is
  // above 3.
  EXPECT_FALSE(e(Lazy<int>(0))(Cell(Lazy<int>(2), Lazy<int>(4))));
  EXPECT_TRUE(e(Lazy<int>(0))(Cell(Lazy<int>(1), Lazy<int>(4))));
  // The strict forms pick on the value itself; the state goes with it.
  using S = L::StateT<int, Kern::PredicateF>;
  // Accepts one value, and only together with state 7, so a state lost on the way to the chosen
  // side would turn the answer false.
  auto firstIs = [](int want) {
    return [want](int) { return Kern::Predicate<P>{[want](const P& p) { return p.first == want && p.second == 7; }}; };
  };
  const auto s = Dc::decide<int, S>(parity, firstIs(2), firstIs(3));
  EXPECT_TRUE(s(0)(P{2, 7}));
  EXPECT_TRUE(s(0)(P{3, 7}));
  // 4 is even and goes left, where 2 is wanted.
  EXPECT_FALSE(s(0)(P{4, 7}));
  using RW = L::RWST<char, int, int, Kern::PredicateF>;
  using T3 = std::tuple<int, int, int>;
  auto third = [](int want) {
    return [want](const char&, int) {
      return Kern::Predicate<T3>{[want](const T3& t) { return std::get<0>(t) == want && std::get<2>(t) == 9; }};
    };
  };
  // 3 goes right and matches there. The output 9 has to arrive with it, while the final state 0 is
  // not looked at.
  EXPECT_TRUE((Dc::decide<int, RW>(parity, third(2), third(3))('e', 0)(T3(3, 0, 9))));
  using W = L::LazyWriterT<int, Kern::PredicateF>;
  auto unreadOut = [] { return Kern::Predicate<Cell>{[](const Cell& c) { return *c.first == 5; }}; };
  // 5 is odd, so the right consumer decides. Nothing reads the output cell, and its failure stays
  // hidden.
  EXPECT_TRUE((Dc::decide<int, W>(looking, unreadOut, unreadOut)()(Cell(Lazy<int>(5), failing<int>("w")))));
}

TEST(DecideRows, MaybeGivesTheChosenSideJustAndTheOtherNothing) {
  Log log;
  const auto m = Dc::decide<int, L::MaybeT<Kern::PredicateF>>(parity, optional(log, "l"), optional(log, "r"))();
  EXPECT_TRUE(m(std::nullopt));
  EXPECT_TRUE(m(2));
  EXPECT_TRUE(m(3));
  // Both sides are asked for each input. For 2 the left gets the value and the right an absent
  // one, logged as "l2" and "r-"; for 3 it is the reverse. An absent input is absent on both
  // sides.
  EXPECT_EQ(log, (Log{"l-", "r-", "l2", "r-", "l-", "r3"}));
  // Wrappers, Product and Compose pass the choice through.
  using Pd = Kern::Product<Kern::PredicateF, Kern::ComparisonF, int>;
  // The comparison throws if it is called, to show that values on different sides are ordered
  // without it.
  const Pd pd{Pr{[](int v) { return v > 0; }},
              Kern::Comparison<int>{[](int, int) -> Kern::Ordering { throw Kern::ErrorCall("h called"); }}};
  const auto pp = Dc::decide<int>(parity, pd, pd);
  EXPECT_TRUE(pp.first(2));
  // 2 goes left and 3 goes right, and a left value ranks before a right one, so the answer is LT
  // without comparing the numbers.
  EXPECT_TRUE(pp.second(2, 3) == Kern::Ordering::LT);
  using Cv = Kern::Compose<Kern::MaybeF, Kern::PredicateF, int>;
  // The outer Maybe combines first, so one absent side leaves no consumer at all, whatever the
  // choice would have been.
  EXPECT_FALSE(Dc::decide<int>(parity, Cv{Pr{[](int) { return true; }}}, Cv{std::nullopt}).getCompose.has_value());
}

TEST(ConcludeRows, LayersIgnoreTheirInputsAndMaybeIsConquer) {
  const Pr pos{[](int v) { return v > 0; }};
  // Everything sent left: the concluded side is never applied.
  using S = L::StateT<int, Kern::PredicateF>;
  const auto noneS = Cl::Conclude<S>::conclude<Kern::Void>(noValue);
  // Adapts pos to the state layer by dropping the state, so the answer depends on the value alone.
  auto posS = [pos](int) { return Kern::contramap<P>([](const P& p) { return p.first; }, pos); };
  const auto st = Dc::decide<int, S>(allLeft, posS, noneS);
  EXPECT_TRUE(st(0)(P{3, 0}));
  EXPECT_FALSE(st(0)(P{-3, 0}));
  using RW = L::LazyRWST<char, int, int, Kern::PredicateF>;
  const auto noneR = Cl::Conclude<RW>::conclude<Kern::Void>(noValue);
  using LT3 = std::tuple<Lazy<int>, Lazy<int>, Lazy<int>>;
  auto posR = [pos](const char&, const Lazy<int>&) {
    return Kern::contramap<LT3>([](const LT3& t) { return *std::get<0>(t); }, pos);
  };
  // The choice must read the value cell to send it left, so that one holds a real 1. The starting
  // state, final state and output fail if read, and neither side reads them.
  EXPECT_TRUE((Dc::decide<int, RW>([](const Lazy<int>& a) { return allLeft(*a); }, posR, noneR)(
      'e', failing<int>("s0"))(LT3(Lazy<int>(1), failing<int>("s"), failing<int>("w")))));
  // MaybeT: M's conquer, the same consumer whatever v is; v never applied.
  const auto m = Cl::Conclude<L::MaybeT<Kern::PredicateF>>::conclude<int>(
      [](int) -> Kern::Void { throw Kern::ErrorCall("v applied"); })();
  EXPECT_TRUE(m(std::optional<int>(5)));
  EXPECT_TRUE(m(std::nullopt));
  using R = Kern::ReaderT<int, Kern::PredicateF, Kern::Void>;
  const R noneE = Cl::Conclude<Kern::ReaderTF<int, Kern::PredicateF>>::conclude<Kern::Void>(noValue);
  const auto withEnv = Dc::decide<int>(allLeft, Kern::ReaderT<int, Kern::PredicateF, int>{[pos](int) { return pos; }}, noneE);
  // The environment 99 goes to both readers, but neither uses it: the left returns pos, and the
  // answer is that 1 is positive.
  EXPECT_TRUE(withEnv.runReaderT(99)(1));
  const auto backwards = Cl::Conclude<Kern::BackwardsF<Kern::OpF<int>>>::conclude<Kern::Void>(noValue);
  const auto b = Dc::decide<int>(allLeft, Kern::Backwards<Kern::OpF<int>, int>{{[](int v) { return v * 2; }}}, backwards);
  // With the right side empty, the left consumer's result comes back unchanged: 21 doubled is 42.
  EXPECT_EQ(b.forwards(21), 42);
  const auto noAlt = Cl::Conclude<Kern::AltMonoidF<Kern::OpF<int>>>::conclude<Kern::Void>(noValue);
  const auto a = Dc::decide<int>(allLeft, Kern::AltMonoid<Kern::OpF<int>, int>{{[](int v) { return v + 1; }}}, noAlt);
  EXPECT_EQ(a.getAlt(41), 42);
}

TEST(ContravariantRows, ContramapReachesOnlyTheValue) {
  const Pr pos{[](int v) { return v > 0; }};
  auto neg = [](int v) { return -v; };
  // Layers: the value mapped, state, output and failures passed on.
  auto posState = [pos](int) { return Kern::contramap<P>([](const P& p) { return p.first * p.second; }, pos); };
  const auto st = Kern::Contravariant<L::StateT<int, Kern::PredicateF>>::contramap<int>(neg, posState)(0);
  EXPECT_TRUE(st(P{-2, 1}));
  EXPECT_FALSE(st(P{2, 1}));
  using Cell = std::pair<Lazy<int>, Lazy<int>>;
  // Reads the value cell only, so mapping the value must not read the state cell, which fails
  // below.
  auto firstCell = [pos](const Lazy<int>&) { return Kern::contramap<Cell>([](const Cell& c) { return *c.first; }, pos); };
  const auto lz = Kern::Contravariant<L::LazyStateT<int, Kern::PredicateF>>::contramap<int>(neg, firstCell)(Lazy<int>(0));
  EXPECT_TRUE(lz(Cell(Lazy<int>(-1), failing<int>("state"))));
  auto justPos = [pos] {
    // The presence test has to come first, since dereferencing an empty optional is undefined. An
    // absent input therefore answers false.
    return Kern::Predicate<std::optional<int>>{[pos](const std::optional<int>& o) { return o && pos(*o); }};
  };
  const auto mb = Kern::Contravariant<L::MaybeT<Kern::PredicateF>>::contramap<int>(neg, justPos)();
  EXPECT_TRUE(mb(std::optional<int>(-1)));
  EXPECT_FALSE(mb(std::nullopt));
  using Ei = Kern::Either<std::string, int>;
  // The side is tested before fromRight is called, so a left value answers false without being
  // unwrapped.
  auto rightPos = [pos] { return Kern::Predicate<Ei>{[pos](const Ei& e) { return e.isRight() && pos(e.fromRight()); }}; };
  const auto ex = Kern::Contravariant<L::ExceptT<std::string, Kern::PredicateF>>::contramap<int>(neg, rightPos)();
  EXPECT_TRUE(ex(Ei::right(-1)));
  EXPECT_FALSE(ex(Ei::left("e")));
  auto envPos = [pos](const char&) { return pos; };
  // The environment 'r' passes through unmapped, and the value -1 becomes 1 before pos sees it.
  EXPECT_TRUE((Kern::Contravariant<L::ReaderT<char, Kern::PredicateF>>::contramap<int>(neg, envPos)('r')(-1)));
  // Values and pieces: every consumer inside mapped.
  using Cv = Kern::Compose<Kern::VectorF, Kern::PredicateF, int>;
  const auto cv = Kern::contramap<int>(neg, Cv{{pos, pos}});
  // Looks at the second consumer, to show that the mapping reaches beyond the first element of the
  // vector.
  EXPECT_TRUE(cv.getCompose.at(1)(-1));
  using Pd = Kern::Product<Kern::PredicateF, Kern::BackwardsF<Kern::PredicateF>, int>;
  // The right half is itself a wrapper, so the mapping has to go through both Product and
  // Backwards to reach its predicate.
  const auto pd = Kern::contramap<int>(neg, Pd{pos, {pos}});
  EXPECT_TRUE(pd.first(-1) && pd.second.forwards(-1));
  namespace GR = Kern::GenericRep;
  using Pc = GR::Prod1<GR::Rec1F<Kern::PredicateF>, GR::CompF<Kern::MaybeF, Kern::PredicateF>, int>;
  const auto pc = Kern::contramap<int>(neg, Pc{{pos}, {pos}});
  // The composed piece holds its predicate in an optional, hence the dereference before the call.
  // Both sides must see 1 for the input -1.
  EXPECT_TRUE(pc.left.unRec1(-1) && (*pc.right.unComp1)(-1));
  // A V1 has no consumer to map, so contramap raises even though the function given is the
  // identity.
  EXPECT_EQ(KernTest::errorText([] { (void)Kern::contramap<int>([](int v) { return v; }, GR::V1of<int>{}); }),
            "V1: a value of a type without constructors");
}

}  // namespace

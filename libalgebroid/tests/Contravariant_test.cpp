// Divise, Decide and Conclude over kern's consumers: which half sees what,
// what is never called, and the two fan-outs' forcing.
#include <Data/Functor/Contravariant/Conclude.hpp>
#include <Data/Functor/Contravariant/Decide.hpp>
#include <Data/Functor/Contravariant/Divise.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "KernTest.hpp"

namespace {

namespace Dv = Data::Functor::Contravariant::Divise;
namespace Dc = Data::Functor::Contravariant::Decide;
namespace Cl = Data::Functor::Contravariant::Conclude;
using Kern::Ordering;
using P = std::pair<int, int>;

// Hands the pair over unchanged, so the first number goes to the left consumer and the second to
// the right one.
auto byFirst = [](const P& p) { return p; };
const Kern::Comparison<int> cmp{[](int a, int b) { return a < b ? Ordering::LT : a > b ? Ordering::GT : Ordering::EQ; }};
// Throwing makes any use of this comparison visible: a result proves it was not asked, and the
// text "h called" proves it was.
const Kern::Comparison<int> boom{[](int, int) -> Ordering { throw Kern::ErrorCall("h called"); }};

TEST(Divise, Consumers) {
  const Kern::Op<std::string, int> show{[](int x) { return std::to_string(x); }};
  // Each half is shown by itself and the strings are appended left first, "1" then "2".
  EXPECT_EQ((Dv::divise<P>(byFirst, show, show))(P{1, 2}), "12");
  // Comparison: lexicographic, h only on EQ.
  const auto lex = Dv::divise<P>(byFirst, cmp, boom);
  // 1 < 2 settles the order, so the throwing comparison never sees 9 and 0.
  EXPECT_TRUE(lex(P{1, 9}, P{2, 0}) == Ordering::LT);
  // The first numbers tie here, so the right comparison has to run and its error escapes.
  EXPECT_EQ(KernTest::errorText([&] { (void)lex(P{1, 9}, P{1, 0}); }), "h called");
  const Kern::Predicate<int> pos{[](int x) { return x > 0; }};
  const Kern::Predicate<int> never{[](int) -> bool { throw Kern::ErrorCall("h called"); }};
  // -1 already fails the left predicate, and the conjunction stops before the throwing right one.
  EXPECT_FALSE((Dv::divise<P>(byFirst, pos, never))(P{-1, 5}));
  const Kern::Equivalence<int> same{[](int a, int b) { return a == b; }};
  EXPECT_TRUE((Dv::divised(same, same))(P{1, 2}, P{1, 2}));
  EXPECT_FALSE((Dv::divised(same, same))(P{1, 2}, P{1, 3}));
  // Const never calls split.
  using K = Kern::Const<std::string, int>;
  EXPECT_EQ((Dv::divise<P>([](const P&) -> P { throw Kern::ErrorCall("split"); }, K{"a"}, K{"b"})).value, "ab");
  // byFirst cannot take an int, so this compiles only while Proxy's row leaves the split
  // unapplied. The failing left operand is still forced, which is where "x" comes from.
  EXPECT_EQ(KernTest::errorText([] {
              (void)Dv::divise<int>(byFirst, Kern::Lazy<Kern::Proxy<int>>::failing(Kern::ErrorCall("x")),
                                    Kern::Proxy<int>{});
            }),
            "x");
}

TEST(Divise, FanOuts) {
  int splits = 0;
  // Counts its runs through the captured reference, so the checks below can tell when and how
  // often a fan-out splits.
  auto split = [&splits](int a) {
    ++splits;
    return std::pair(a, -a);
  };
  const auto undefined = Kern::Lazy<std::pair<int, char>>::failing(Kern::ErrorCall("p"));
  const auto halves = Dv::lazyFanout(split, undefined);
  // Building the lazy halves forced nothing. Reading the carried second component forces the pair,
  // which fails before any split has run.
  EXPECT_EQ(KernTest::errorText([&] { (void)*halves.first.second; }), "p");
  EXPECT_EQ(splits, 0);
  // The strict version forces the pair during the call itself, with no half read.
  EXPECT_EQ(KernTest::errorText([&] { (void)Dv::strictFanout(split, undefined); }), "p");
  const auto [l2, r2] = Dv::lazyFanout(split, Kern::Lazy<std::pair<int, char>>(std::pair(3, 's')));
  // 3 + -3 + 3 = 3. Three reads across both halves share one split, as the count below confirms.
  EXPECT_EQ(*l2.first + *r2.first + *l2.first, 3);
  EXPECT_EQ(*r2.second, 's');
  EXPECT_EQ(splits, 1);
  const auto strict = Dv::strictFanout(split, std::pair(4, 't'));
  EXPECT_EQ(strict.second, (std::pair<int, char>{-4, 't'}));
}

TEST(Decide, Consumers) {
  auto parity = [](int x) { return x % 2 ? Kern::Either<int, int>::right(x) : Kern::Either<int, int>::left(x); };
  // Even numbers go left to boom and odd ones right to cmp, so no check here may compare two
  // evens.
  const auto c = Dc::decide<int>(parity, boom, cmp);
  // 2 goes left and 3 goes right. Left sorts before right, so neither comparison is asked.
  EXPECT_TRUE(c(2, 3) == Ordering::LT);
  EXPECT_TRUE(c(3, 2) == Ordering::GT);
  // Both are odd, so cmp decides on 5 and 3.
  EXPECT_TRUE(c(5, 3) == Ordering::GT);
  const Kern::Equivalence<int> any{[](int, int) { return true; }};
  // Both consumers accept everything, yet 2 and 3 land on different sides and so are not
  // equivalent.
  EXPECT_FALSE((Dc::decide<int>(parity, any, any))(2, 3));
  int calls = 0;
  const Kern::Op<int, int> g{[&calls](int x) { ++calls; return x * 10; }};
  const Kern::Op<int, int> h{[&calls](int x) { ++calls; return -x; }};
  // The input is already an Either, so no split is passed. Right 4 reaches h and gives -4, where g
  // would have given 40.
  EXPECT_EQ((Dc::decided(g, h))(Kern::Either<int, int>::right(4)), -4);
  EXPECT_EQ(calls, 1);
}

TEST(Conclude, NeverReachedWhenEverythingGoesLeft) {
  const Kern::Predicate<int> pos{[](int x) { return x > 0; }};
  const auto none = Cl::conclude<Kern::PredicateF, Kern::Void>([](const Kern::Void& v) { return v; });
  const auto p = Dc::decide<int>([](int x) { return Kern::Either<int, Kern::Void>::left(x); }, pos, none);
  EXPECT_TRUE(p(3));
  EXPECT_FALSE(p(-3));
  EXPECT_EQ(Cl::concluded<Kern::ProxyF>(), Kern::Proxy<Kern::Void>{});
  EXPECT_EQ(Cl::lazyFst(std::pair(1, 'x')), 1);
}

// The tables as values: a consumer built through tables passed in.
template <class DT, class CT>
auto evensOnly(DT decideT, CT concludeT, const Kern::Predicate<int>& p) {
  auto none = concludeT.template conclude<Kern::Void>([](const Kern::Void& v) { return v; });
  auto pick = [](int x) {
    // Both branches build a left, so none fills the right slot without ever being run. Odd numbers
    // pass as they are and even ones are halved.
    return x % 2 ? Kern::Either<int, Kern::Void>::left(x) : Kern::Either<int, Kern::Void>::left(x / 2);
  };
  // The increment runs before pick: 3 becomes 4, then 2, which is below 5, while 8 becomes 9 and
  // stays 9.
  return decideT.contravariant.template contramap<int>([](int x) { return x + 1; },
                                                       decideT.template decide<int>(pick, p, none));
}

TEST(Tables, SlotsInOrderAsValues) {
  const Kern::Predicate<int> small{[](int x) { return x < 5; }};
  const auto t = Cl::concludeTable<Kern::PredicateF>();
  const auto p = evensOnly(t.decide, t, small);
  EXPECT_TRUE(p(3));   // 4 halved
  EXPECT_FALSE(p(8));  // 9
  const auto d = Dv::diviseTable<Kern::PredicateF>();
  EXPECT_FALSE((d.divise<P>(byFirst, small, small))(P{1, 7}));
  // The string is ignored and the predicate is asked about the constant 1, which is below 5.
  EXPECT_TRUE((d.contravariant.contramapConst<std::string>(1, small))("anything"));
}

}  // namespace

// Biapply rows and Join's Apply: what each combines, and which operands
// .>> and <<. leave unread (failing Kern::Lazy cells).
#include <Data/Bifunctor/Apply.hpp>
#include <Data/Bifunctor/Apply/Rows.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "KernTest.hpp"

namespace {

namespace C = Data::Functor::Bind::Class;
using Fn = std::function<int(int)>;
using Kern::Lazy;

// Builds a cell that raises ErrorCall with the text "forced" once it is read. Passing it as an
// operand shows whether an operation reads that operand: a normal result means it did not, and the
// text "forced" means it did.
template <class T>
Lazy<T> failing() {
  return Lazy<T>::failing(Kern::ErrorCall("forced"));
}
const Fn inc = [](int x) { return x + 1; };
const Fn dbl = [](int x) { return x * 2; };

TEST(BiapplyRows, PairsAndArg) {
  using P = std::pair<int, int>;
  // The two halves apply independently: inc takes 3 to 4, and dbl takes 4 to 8.
  EXPECT_EQ(C::biapF(std::pair(inc, dbl), P{3, 4}), (P{4, 8}));
  // The result comes wholly from the second pair, so the failing first operand goes unread. The
  // row is named explicitly here because one operand is a Lazy cell and not a plain pair.
  EXPECT_EQ(C::biapRightF<Kern::Pair2F>(failing<P>(), P{1, 2}), (P{1, 2}));
  EXPECT_EQ(C::biapLeftF<Kern::Pair2F>(P{5, 6}, P{1, 2}), (P{5, 6}));
  // The operations are not symmetric on pairs: <<. does read its second operand, although no
  // component of it reaches the result.
  EXPECT_EQ(KernTest::errorText([] { (void)C::biapLeftF<Kern::Pair2F>(P{5, 6}, failing<P>()); }), "forced");
  using A = Kern::Arg<int, int>;
  const auto r = C::biapF(Kern::Arg<Fn, Fn>{inc, dbl}, A{3, 4});
  EXPECT_EQ(r.key, 4);
  EXPECT_EQ(r.value, 8);
  // Arg is stricter than the pair above: .>> reads its first operand even though the result would
  // hold nothing from it, so the same call shape raises here.
  EXPECT_EQ(KernTest::errorText([] { (void)C::biapRightF<Kern::Arg2F>(failing<A>(), A{1, 2}); }), "forced");
}

TEST(BiapplyRows, TuplesJoinTheirLeadingComponents) {
  using T3 = std::tuple<std::string, int, int>;
  // The string in front is not applied but joined, left operand first, giving "m1m2". The last two
  // components apply as in a pair: 3 becomes 4 and 4 becomes 8.
  EXPECT_EQ(C::biapF(std::tuple<std::string, Fn, Fn>{"m1", inc, dbl}, T3{"m2", 3, 4}), (T3{"m1m2", 4, 8}));
  // Dropping the first operand's values does not drop its leading string, so .>> still has to read
  // both tuples.
  EXPECT_EQ(C::biapRightF(T3{"m1", 0, 0}, T3{"m2", 5, 6}), (T3{"m1m2", 5, 6}));
  EXPECT_EQ(C::biapLeftF(T3{"m1", 7, 8}, T3{"m2", 5, 6}), (T3{"m1m2", 7, 8}));
  using T5 = std::tuple<std::string, std::string, std::string, int, int>;
  // With three leading components each is joined with its own counterpart, "a" with "x" and so on,
  // while the last two come from the second tuple.
  EXPECT_EQ(C::biapRightF(T5{"a", "b", "c", 0, 0}, T5{"x", "y", "z", 1, 2}), (T5{"ax", "by", "cz", 1, 2}));
}

TEST(BiapplyRows, ConstantsAndWrappers) {
  using K = Kern::Const<int, int>;
  // Const holds one value, so just the first function matters: inc takes 4 to 5.
  EXPECT_EQ(C::biapF(Kern::Const<Fn, Fn>{inc}, K{4}).value, 5);
  // No joining is needed for Const, so <<. returns its first operand and leaves the failing second
  // one unread.
  EXPECT_EQ(C::biapLeftF<Kern::Const2F>(K{1}, failing<K>()).value, 1);
  EXPECT_EQ(C::biapF(Kern::Tagged<Fn, Fn>{dbl}, Kern::Tagged<int, int>{4}).value, 8);
  namespace Fl = Data::Bifunctor::Flip;
  // The inner pairs are given in the wrapped row's own order, and runFlip shows that same order:
  // inc takes 1 to 2, dbl takes 2 to 4.
  const auto f = C::biapF(Fl::Flip<Kern::Pair2F, Fn, Fn>{{inc, dbl}}, Fl::Flip<Kern::Pair2F, int, int>{{1, 2}});
  EXPECT_EQ(f.runFlip, (std::pair<int, int>{2, 4}));
  namespace Jk = Data::Bifunctor::Joker;
  // Joker uses the vector's Apply, so each function meets each value: inc of 10 is 11, then dbl of
  // 10 is 20.
  const auto j = C::biapF(Jk::Joker<Kern::VectorF, Fn, Fn>{{inc, dbl}}, Jk::Joker<Kern::VectorF, int, int>{{10}});
  EXPECT_EQ(j.runJoker, (std::vector<int>{11, 20}));
  namespace Pr = Data::Bifunctor::Product;
  // Each half of the product combines with its counterpart: (1, 2) gives (2, 4), and (3, 4) under
  // the swapped functions gives (6, 5). The halves are deferred cells, hence the dereferences
  // below.
  const auto p = C::biapF(Pr::Pair(std::pair(inc, dbl), std::pair(dbl, inc)), Pr::Pair(std::pair(1, 2), std::pair(3, 4)));
  EXPECT_EQ(*p.first, (std::pair<int, int>{2, 4}));
  EXPECT_EQ(*p.second, (std::pair<int, int>{6, 5}));
}

TEST(BiapplyRows, JoinIsAnApply) {
  namespace J = Data::Bifunctor::Join;
  using Jn = J::Join<Kern::Pair2F, int>;
  // Join holds two values of one type, so the one function serves both positions: 1 and 3 give 13,
  // 2 and 4 give 24. The factor of ten makes a swap of the operands visible.
  const auto r = C::liftF2([](int a, int c) { return a * 10 + c; }, Jn{{1, 2}}, Jn{{3, 4}});
  EXPECT_EQ(r.runJoin, (std::pair<int, int>{13, 24}));
  EXPECT_EQ(C::apRightF(Jn{{1, 2}}, Jn{{3, 4}}).runJoin, (std::pair<int, int>{3, 4}));
  namespace B = Data::Bifunctor::Apply;
  EXPECT_EQ(B::bilift2([](int a, int b) { return a + b; }, [](int a, int b) { return a * b; }, std::pair(1, 2), std::pair(3, 4)),
            (std::pair<int, int>{4, 8}));
}

}  // namespace

namespace {

namespace Tb = Data::Bifunctor::Tables;

// The wrapper rows' tables: libdyadic's Bifunctor table in the first slot,
// and the same results through the table's slots as through the traits.
TEST(BiapplyRows, WrapperTablesCarryLibdyadicsBifunctor) {
  using P2 = Kern::Pair2F;
  using Ne = Kern::NonEmptyF;
  namespace Bf = Data::Bifunctor::Biff;
  namespace Tn = Data::Bifunctor::Tannen;
  namespace Cl = Data::Bifunctor::Clown;
  namespace Pr = Data::Bifunctor::Product;
  namespace J = Data::Bifunctor::Join;
  // Comparing the slot's type with the type of the library's table checks at compile time that the
  // row carries that very table type, before any value is compared.
  static_assert(std::is_same_v<decltype(C::biapplyTable<Bf::BiffF<P2, Ne, Ne>>().bifunctor),
                               decltype(Tb::biffBifunctor<P2, Ne, Ne>())>);
  static_assert(std::is_same_v<decltype(C::biapplyTable<Tn::TannenF<Ne, P2>>().bifunctor),
                               decltype(Tb::tannenBifunctor<Ne, P2>())>);
  static_assert(std::is_same_v<decltype(C::biapplyTable<Pr::ProductF<P2, P2>>().bifunctor),
                               decltype(Tb::productBifunctor<P2, P2>())>);
  static_assert(std::is_same_v<decltype(C::applyTable<J::JoinF<P2>>().functor), decltype(Tb::joinFunctor<P2>())>);
  // Pairs keep the core table.
  static_assert(std::is_same_v<decltype(C::biapplyTable<P2>().bifunctor), C::slots::BifunctorTable<P2>>);

  using NeFn = Kern::NonEmpty<Fn>;
  using NeI = Kern::NonEmpty<int>;
  // The first component holds two functions and the second holds one, so the two NonEmpty lists
  // differ in length and each shows its own combination count.
  const Bf::Biff<P2, Ne, Ne, Fn, Fn> fs{{NeFn{inc, {dbl}}, NeFn{dbl, {}}}};
  const Bf::Biff<P2, Ne, Ne, int, int> xs{{NeI{1, {2}}, NeI{5, {}}}};
  constexpr auto biff = C::biapplyTable<Bf::BiffF<P2, Ne, Ne>>();
  const auto r = biff.biap(fs, xs);
  // First component: inc over 1 and 2 gives 2 and 3, then dbl gives 2 and 4. Second component: dbl
  // of 5 is 10.
  EXPECT_EQ(r.runBiff, (std::pair<NeI, NeI>{NeI{2, {3, 2, 4}}, NeI{10, {}}}));
  EXPECT_EQ(r.runBiff, C::biapF(fs, xs).runBiff);
  // The defaults: the one side's elements kept, the other's effects shaped.
  EXPECT_EQ(biff.biapRight(fs, xs).runBiff, (std::pair<NeI, NeI>{NeI{1, {2, 1, 2}}, NeI{5, {}}}));
  // Each kept element repeats once per function on the other side, so 1, 2 becomes 1, 1, 2, 2.
  // With biapRight the whole list repeats instead, giving 1, 2, 1, 2.
  EXPECT_EQ(biff.biapLeft(xs, fs).runBiff, (std::pair<NeI, NeI>{NeI{1, {1, 2, 2}}, NeI{5, {}}}));
  EXPECT_EQ(biff.bifunctor.bimap(inc, dbl, xs).runBiff, (std::pair<NeI, NeI>{NeI{2, {3}}, NeI{10, {}}}));

  using Tt = Tn::Tannen<Ne, P2, int, int>;
  const Tn::Tannen<Ne, P2, Fn, Fn> tfs{{std::pair(inc, dbl), {}}};
  constexpr auto tannen = C::biapplyTable<Tn::TannenF<Ne, P2>>();
  EXPECT_EQ(tannen.biap(tfs, Tt{{{1, 2}, {{3, 4}}}}).runTannen, (Kern::NonEmpty<std::pair<int, int>>{{2, 4}, {{4, 8}}}));
  // The second operand's elements are dropped but its length counts: two pairs there make two
  // copies of (1, 2).
  EXPECT_EQ(tannen.biapLeft(Tt{{{1, 2}, {}}}, Tt{{{3, 4}, {{5, 6}}}}).runTannen,
            (Kern::NonEmpty<std::pair<int, int>>{{1, 2}, {{1, 2}}}));
  // Clown's .>> never reads the first operand's elements.
  using Cv = Cl::Clown<Kern::VectorF, int, int>;
  // The length of the first vector still matters: its two elements make two copies of 7.
  EXPECT_EQ(C::biapplyTable<Cl::ClownF<Kern::VectorF>>().biapRight(Cv{{1, 2}}, Cv{{7}}).runClown, (std::vector<int>{7, 7}));
  // Product's defaults stay deferred: a failing component is never forced
  // until read.
  const auto pr = C::biapRightF(Pr::Pair(failing<std::pair<int, int>>(), std::pair(1, 2)),
                                Pr::Pair(std::pair(3, 4), std::pair(5, 6)));
  EXPECT_EQ(*pr.second, (std::pair<int, int>{5, 6}));
  // Reading the first half raises although its value would come from the second operand, since the
  // deferred combination reads the failing pair on the way.
  EXPECT_EQ(KernTest::errorText([&] { (void)*pr.first; }), "forced");
}

}  // namespace

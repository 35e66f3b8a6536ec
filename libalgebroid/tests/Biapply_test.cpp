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

template <class T>
Lazy<T> failing() {
  return Lazy<T>::failing(Kern::ErrorCall("forced"));
}
const Fn inc = [](int x) { return x + 1; };
const Fn dbl = [](int x) { return x * 2; };

TEST(BiapplyRows, PairsAndArg) {
  using P = std::pair<int, int>;
  EXPECT_EQ(C::biapF(std::pair(inc, dbl), P{3, 4}), (P{4, 8}));
  EXPECT_EQ(C::biapRightF<Kern::Pair2F>(failing<P>(), P{1, 2}), (P{1, 2}));
  EXPECT_EQ(C::biapLeftF<Kern::Pair2F>(P{5, 6}, P{1, 2}), (P{5, 6}));
  EXPECT_EQ(KernTest::errorText([] { (void)C::biapLeftF<Kern::Pair2F>(P{5, 6}, failing<P>()); }), "forced");
  using A = Kern::Arg<int, int>;
  const auto r = C::biapF(Kern::Arg<Fn, Fn>{inc, dbl}, A{3, 4});
  EXPECT_EQ(r.key, 4);
  EXPECT_EQ(r.value, 8);
  EXPECT_EQ(KernTest::errorText([] { (void)C::biapRightF<Kern::Arg2F>(failing<A>(), A{1, 2}); }), "forced");
}

TEST(BiapplyRows, TuplesJoinTheirLeadingComponents) {
  using T3 = std::tuple<std::string, int, int>;
  EXPECT_EQ(C::biapF(std::tuple<std::string, Fn, Fn>{"m1", inc, dbl}, T3{"m2", 3, 4}), (T3{"m1m2", 4, 8}));
  EXPECT_EQ(C::biapRightF(T3{"m1", 0, 0}, T3{"m2", 5, 6}), (T3{"m1m2", 5, 6}));
  EXPECT_EQ(C::biapLeftF(T3{"m1", 7, 8}, T3{"m2", 5, 6}), (T3{"m1m2", 7, 8}));
  using T5 = std::tuple<std::string, std::string, std::string, int, int>;
  EXPECT_EQ(C::biapRightF(T5{"a", "b", "c", 0, 0}, T5{"x", "y", "z", 1, 2}), (T5{"ax", "by", "cz", 1, 2}));
}

TEST(BiapplyRows, ConstantsAndWrappers) {
  using K = Kern::Const<int, int>;
  EXPECT_EQ(C::biapF(Kern::Const<Fn, Fn>{inc}, K{4}).value, 5);
  EXPECT_EQ(C::biapLeftF<Kern::Const2F>(K{1}, failing<K>()).value, 1);
  EXPECT_EQ(C::biapF(Kern::Tagged<Fn, Fn>{dbl}, Kern::Tagged<int, int>{4}).value, 8);
  namespace Fl = Data::Bifunctor::Flip;
  const auto f = C::biapF(Fl::Flip<Kern::Pair2F, Fn, Fn>{{inc, dbl}}, Fl::Flip<Kern::Pair2F, int, int>{{1, 2}});
  EXPECT_EQ(f.runFlip, (std::pair<int, int>{2, 4}));
  namespace Jk = Data::Bifunctor::Joker;
  const auto j = C::biapF(Jk::Joker<Kern::VectorF, Fn, Fn>{{inc, dbl}}, Jk::Joker<Kern::VectorF, int, int>{{10}});
  EXPECT_EQ(j.runJoker, (std::vector<int>{11, 20}));
  namespace Pr = Data::Bifunctor::Product;
  const auto p = C::biapF(Pr::Pair(std::pair(inc, dbl), std::pair(dbl, inc)), Pr::Pair(std::pair(1, 2), std::pair(3, 4)));
  EXPECT_EQ(*p.first, (std::pair<int, int>{2, 4}));
  EXPECT_EQ(*p.second, (std::pair<int, int>{6, 5}));
}

TEST(BiapplyRows, JoinIsAnApply) {
  namespace J = Data::Bifunctor::Join;
  using Jn = J::Join<Kern::Pair2F, int>;
  const auto r = C::liftF2([](int a, int c) { return a * 10 + c; }, Jn{{1, 2}}, Jn{{3, 4}});
  EXPECT_EQ(r.runJoin, (std::pair<int, int>{13, 24}));
  EXPECT_EQ(C::apRightF(Jn{{1, 2}}, Jn{{3, 4}}).runJoin, (std::pair<int, int>{3, 4}));
  namespace B = Data::Bifunctor::Apply;
  EXPECT_EQ(B::bilift2([](int a, int b) { return a + b; }, [](int a, int b) { return a * b; }, std::pair(1, 2), std::pair(3, 4)),
            (std::pair<int, int>{4, 8}));
}

}  // namespace

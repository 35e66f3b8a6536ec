// Alignment of the functor building blocks: identity, proxy, tagged values,
// functions, products and compositions.
#include <Data/Semialign.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace S = Data::Semialign;
using Data::These::These;
using I = std::int64_t;
using T = These<I, I>;
using Kern::LazyList;
using Kern::LazyListF;
using Kern::MaybeF;
using Kern::VectorF;

TEST(Combinators, LeavesOfFixedShape) {
  EXPECT_EQ(S::align(Kern::Identity<I>{1}, Kern::Identity<I>{2}).value, T(1, 2));
  EXPECT_EQ((S::izipWith([](std::monostate, I a, I b) { return a - b; }, Kern::Tagged<void, I>{5}, Kern::Tagged<void, I>{3}).value), 2);
  // The proxy looks at nothing and calls nothing.
  const auto p = S::unalign(Kern::Proxy<These<I, I>>{});
  EXPECT_EQ(p.first, Kern::Proxy<I>{});
  (void)S::alignWith([](const T&) -> I { throw 1; }, Kern::Proxy<I>{}, Kern::Proxy<I>{});
  // Functions: every argument is a position of both.
  const std::function<I(I)> g = [](I x) { return x + 1; }, h = [](I x) { return x * 2; };
  EXPECT_EQ(S::align(g, h)(5), T(6, 10));
  EXPECT_EQ(S::ialignWith([](I x, const T& t) { return x + t.left() + t.right(); }, g, h)(1), 1 + 2 + 2);
  EXPECT_EQ(S::irepeat<Kern::FunctionF<I>>([](I x) { return -x; })(4), -4);
  EXPECT_EQ(S::repeat<Kern::FunctionF<I>>(I{7})(0), 7);
}

TEST(Combinators, ProductsAlignTheirComponentsApart) {
  using P = Kern::Product<VectorF, MaybeF, I>;
  const P x{{1, 2, 3}, std::nullopt}, y{{4}, 5};
  const auto a = S::align(x, y);
  EXPECT_EQ(a.first, (std::vector<T>{T(1, 4), T::mkThis(2), T::mkThis(3)}));
  EXPECT_EQ(a.second, T::mkThat(5));
  using PM = Kern::Product<MaybeF, MaybeF, I>;
  const PM u{1, std::nullopt}, v{2, 3};
  EXPECT_EQ(S::unalign(S::align(u, v)), std::pair(u, v));
  // Left i for the first component's positions, Right j for the second's.
  const auto ix = S::ialignWith([](const Kern::Either<std::size_t, std::monostate>& i, const T&) { return i.isLeft(); }, x, y);
  EXPECT_EQ(ix.first, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(ix.second, false);
  const auto z = S::zip(x, y);
  EXPECT_EQ(z.first.size(), 1u);
  EXPECT_FALSE(z.second);
  EXPECT_EQ(S::unzip(z).first.first, (std::vector<I>{1}));
}

TEST(Combinators, CompositionsAlignOuterThenInner) {
  using C = Kern::Compose<VectorF, VectorF, I>;
  const C x{{{1, 2}, {3}}}, y{{{10}}};
  const auto a = S::align(x, y);
  ASSERT_EQ(a.getCompose.size(), 2u);
  EXPECT_EQ(a.getCompose[0], (std::vector<T>{T(1, 10), T::mkThis(2)}));
  // An outer position on one side only: its inner values as This.
  EXPECT_EQ(a.getCompose[1], (std::vector<T>{T::mkThis(3)}));
  const auto ix = S::ialignWith([](std::pair<std::size_t, std::size_t> ij, const T&) { return ij; }, x, y);
  EXPECT_EQ(ix.getCompose[1][0], std::pair(std::size_t{1}, std::size_t{0}));
  EXPECT_TRUE((S::nil<Kern::ComposeF<VectorF, VectorF>, I>().getCompose.empty()));
  // irepeat at outer i and inner j gives k (i, j).
  using L = Kern::ComposeF<LazyListF, LazyListF>;
  const auto r = S::irepeat<L>([](std::pair<I, I> ij) { return ij.first * 10 + ij.second; });
  EXPECT_EQ(Kern::take(3, Kern::take(3, r.getCompose)[2]), (std::vector<I>{20, 21, 22}));
  const auto zz = S::zip(C{{{1, 2}, {3}}}, C{{{4}, {5, 6}}});
  EXPECT_EQ(zz.getCompose, (std::vector<std::vector<std::pair<I, I>>>{{{1, 4}}, {{3, 5}}}));
  EXPECT_EQ(S::unzip(zz).second.getCompose, (std::vector<std::vector<I>>{{4}, {5}}));
}

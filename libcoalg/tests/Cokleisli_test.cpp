#include <Control/Comonad/Cokleisli.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "KernTest.hpp"

namespace {

using namespace Control::Comonad;
using Kern::Either;
using Kern::Identity;
using Kern::IdentityF;
using Cat = Kern::Category<CokleisliF<IdentityF>>;
using Arr = Kern::Arrow<CokleisliF<IdentityF>>;
using Choice = Kern::ArrowChoice<CokleisliF<IdentityF>>;
using K = Cokleisli<IdentityF, int, int>;

const K plusOne{[](const Identity<int>& w) { return w.value + 1; }};
const K twice{[](const Identity<int>& w) { return w.value * 2; }};

TEST(Cokleisli, CategoryRunsEachArrowAtEveryPosition) {
  EXPECT_EQ(runCokleisli(Cat::id<int>())(Identity<int>{5}), 5);
  EXPECT_EQ(Cat::compose(plusOne, twice)(Identity<int>{5}), 11);
  // Over a non-empty list k1 sees the list of k2's results over the suffixes.
  using NK = Cokleisli<Kern::NonEmptyF, int, int>;
  const NK size{[](const Kern::NonEmpty<int>& w) { return static_cast<int>(w.size()); }};
  const NK sum{[](const Kern::NonEmpty<int>& w) {
    int s = 0;
    for (int x : w) s += x;
    return s;
  }};
  EXPECT_EQ(Kern::Category<CokleisliF<Kern::NonEmptyF>>::compose(sum, size)(Kern::NonEmpty<int>{7, {7, 7}}), 3 + 2 + 1);
}

TEST(Cokleisli, ArrowsSplitApplyAndChoose) {
  // arr reads only the focus: an unforced rest stays unforced.
  using LK = Kern::LazyNonEmpty<int>;
  const auto h = Kern::Arrow<CokleisliF<Kern::LazyNonEmptyF>>::arr<int>([](int x) { return x * 3; });
  EXPECT_EQ(h(LK{Kern::Lazy<int>(2),
                 Kern::LazyList<int>::defer([]() -> Kern::LazyList<int> { throw std::runtime_error("rest"); })}),
            6);
  const auto both = Arr::split(Cat::id<int>(), Cat::id<int>());
  EXPECT_EQ(both(Identity<std::pair<int, int>>{{2, 3}}), (std::pair<int, int>(2, 3)));
  EXPECT_EQ((Arr::first<int>(plusOne)(Identity<std::pair<int, int>>{{2, 3}})), (std::pair<int, int>(3, 3)));
  EXPECT_EQ((Arr::second<int>(plusOne)(Identity<std::pair<int, int>>{{2, 3}})), (std::pair<int, int>(2, 4)));
  EXPECT_EQ((Arr::fanout<int, int, int>(plusOne, twice)(Identity<int>{5})), (std::pair<int, int>(6, 10)));
  const auto app = Kern::ArrowApply<CokleisliF<IdentityF>>::app<int, int>();
  EXPECT_EQ(app(Identity<std::pair<K, int>>{{twice, 7}}), 14);
  int calls = 0;
  const K counted{[&calls](const Identity<int>& w) {
    ++calls;
    return w.value * 10;
  }};
  using E = Either<int, int>;
  const auto l = Choice::left<int>(counted);
  EXPECT_EQ(l(Identity<E>{E::right(4)}), E::right(4));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(l(Identity<E>{E::left(4)}), E::left(40));
  EXPECT_EQ(calls, 1);
  const auto r = Choice::right<int>(plusOne);
  EXPECT_EQ(r(Identity<E>{E::right(4)}), E::right(5));
  const auto fan = Choice::fanin<int, int, int>(plusOne, twice);
  EXPECT_EQ(fan(Identity<E>{E::left(1)}), 2);
  EXPECT_EQ(fan(Identity<E>{E::right(2)}), 4);
  const auto sum = Choice::choose<int, int, int, int>(plusOne, twice);
  EXPECT_EQ(sum(Identity<E>{E::right(3)}), E::right(6));
}

TEST(Cokleisli, FunctorInTheResultComposes) {
  const auto shown = Kern::fmap([](int x) { return std::to_string(x); }, plusOne);
  EXPECT_EQ(shown(Identity<int>{41}), "42");
  // x <$ k gives x and runs nothing.
  const K bottom{[](const Identity<int>&) -> int { throw std::runtime_error("k"); }};
  EXPECT_EQ(Kern::mapConst(7, bottom)(Identity<int>{0}), 7);
}

TEST(Cokleisli, ApplicativeAndMonadShareTheContext) {
  using R = CokleisliResultF<IdentityF, int>;
  EXPECT_EQ(Kern::Applicative<R>::pure(9)(Identity<int>{0}), 9);
  const auto both = Kern::liftA2([](int a, int b) { return a * 100 + b; }, plusOne, twice);
  EXPECT_EQ(both(Identity<int>{3}), 406);
  int calls = 0;
  const K counted{[&calls](const Identity<int>& w) {
    ++calls;
    return w.value;
  }};
  const auto bound = Kern::bind(counted, [](int x) {
    return Cokleisli<IdentityF, int, int>{[x](const Identity<int>& w) { return x + w.value * 10; }};
  });
  EXPECT_EQ(bound(Identity<int>{2}), 22);
  EXPECT_EQ(calls, 1);
}

}  // namespace

// Traversable1 and Bitraversable1 with a logging Apply (a pair whose first
// component is the log): the order of effects of every row, naturality,
// and a long traversal that neither copies nor recurses per element.
#include <Data/Semigroup/Traversable.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace T = Data::Semigroup::Traversable;
using Log = std::vector<int>;
using Logged = std::pair<Log, int>;

auto logged = [](int x) { return Logged(Log{x}, x * 10); };

TEST(Traversable1Rows, EffectOrder) {
  const Kern::NonEmpty<int> xs{1, {2, 3}};
  const auto r = T::traverse1(logged, xs);
  EXPECT_EQ(r.first, (Log{1, 2, 3}));
  EXPECT_EQ(r.second, (Kern::NonEmpty<int>{10, {20, 30}}));
  // Reverse runs the last element first; Backwards keeps the order.
  const auto rev = T::traverse1(logged, Kern::Reverse<Kern::NonEmptyF, int>{xs});
  EXPECT_EQ(rev.first, (Log{3, 2, 1}));
  EXPECT_EQ(rev.second.getReverse, (Kern::NonEmpty<int>{10, {20, 30}}));
  EXPECT_EQ(T::traverse1(logged, Kern::Backwards<Kern::NonEmptyF, int>{xs}).first, (Log{1, 2, 3}));
  // The tree in preorder.
  const Kern::Tree<int> t{1, {{2, {{3, {}}}}, {4, {}}}};
  const auto tr = T::traverse1(logged, t);
  EXPECT_EQ(tr.first, (Log{1, 2, 3, 4}));
  EXPECT_EQ(tr.second, (Kern::Tree<int>{10, {{20, {{30, {}}}}, {40, {}}}}));
  EXPECT_EQ(T::traverse1(logged, Kern::Complex<int>{5, 6}).first, (Log{5, 6}));
  EXPECT_EQ(T::traverse1(logged, std::pair<char, int>{'k', 7}).second, (std::pair<char, int>{'k', 70}));
  EXPECT_EQ(T::traverse1(logged, Kern::Identity<int>{8}).second.value, 80);
  EXPECT_EQ(T::sequence1(Kern::NonEmpty<Logged>{logged(1), {logged(2)}}).first, (Log{1, 2}));
  // An optional effect stops at the first absent one.
  auto positive = [](int x) { return x > 0 ? std::optional<int>(x) : std::nullopt; };
  EXPECT_FALSE(T::traverse1(positive, Kern::NonEmpty<int>{1, {-2, 3}}).has_value());
}

TEST(Traversable1Rows, BothSides) {
  auto left = [](int x) { return Logged(Log{x}, x); };
  auto right = [](int x) { return Logged(Log{100 + x}, -x); };
  EXPECT_EQ(T::bitraverse1(left, right, std::pair(1, 2)).first, (Log{1, 102}));
  EXPECT_EQ(T::bitraverse1(left, right, Kern::Either<int, int>(Kern::Right(3))).second, (Kern::Either<int, int>(Kern::Right(-3))));
  EXPECT_EQ(T::bitraverse1(left, right, Kern::Arg<int, int>{4, 5}).first, (Log{4, 105}));
  EXPECT_EQ(T::bitraverse1(left, right, Kern::Const<int, int>{6}).first, Log{6});
  EXPECT_EQ(T::bitraverse1(left, right, Kern::Tagged<int, int>{7}).first, Log{107});
  // Flip swaps the functions; Join uses one for both sides.
  namespace Fl = Data::Bifunctor::Flip;
  EXPECT_EQ(T::bitraverse1(left, right, Fl::Flip<Kern::Pair2F, int, int>{{1, 2}}).first, (Log{101, 2}));
  namespace J = Data::Bifunctor::Join;
  EXPECT_EQ(T::traverse1(logged, J::Join<Kern::Pair2F, int>{{1, 2}}).first, (Log{1, 2}));
  EXPECT_EQ(T::bifoldMap1Default([](int x) { return Log{x}; }, [](int x) { return Log{100 + x}; }, std::pair(1, 2)),
            (Log{1, 102}));
  EXPECT_EQ(T::foldMap1Default([](int x) { return Log{x}; }, Kern::NonEmpty<int>{1, {2, 3}}), (Log{1, 2, 3}));
}

TEST(Traversable1Laws, NaturalityAndLongLists) {
  // Dropping the log (a natural transformation to optional values) before
  // or after the traversal gives the same.
  const Kern::NonEmpty<int> xs{3, {1, 4, 1, 5}};
  auto t = [](const auto& p) { return std::optional(p.second); };
  EXPECT_EQ(t(T::traverse1(logged, xs)), T::traverse1([&](int x) { return t(logged(x)); }, xs));
  const Kern::Tree<int> tree{1, {{2, {}}, {3, {{4, {}}}}}};
  EXPECT_EQ(t(T::traverse1(logged, tree)), T::traverse1([&](int x) { return t(logged(x)); }, tree));
  Kern::NonEmpty<int> big{0, {}};
  for (int i = 1; i < 1000000; ++i) big.tail.push_back(i);
  const auto r = T::traverse1([](int x) { return std::optional<int>(x + 1); }, big);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->tail.back(), 1000000);
}

}  // namespace

namespace {
TEST(Traversable1Rows, JokerAndClownTraverseTheirOneSide) {
  namespace Jk = Data::Bifunctor::Joker;
  namespace Cl = Data::Bifunctor::Clown;
  auto never = [](int) -> Logged { throw Kern::ErrorCall("other side"); };
  const Jk::Joker<Kern::NonEmptyF, char, int> j{{1, {2}}};
  EXPECT_EQ(T::bitraverse1(never, logged, j).first, (Log{1, 2}));
  EXPECT_EQ(T::traverse1(logged, j).first, (Log{1, 2}));
  const Cl::Clown<Kern::NonEmptyF, int, char> c{{3, {4}}};
  EXPECT_EQ(T::bitraverse1(logged, never, c).first, (Log{3, 4}));
}
}  // namespace

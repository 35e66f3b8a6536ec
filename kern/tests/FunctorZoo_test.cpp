/*
 * Maps the elements of the less common functors, and runs indexed maps, folds and traversals and
 * the arrow operations on plain functions, comparing small literal inputs with results written out
 * by hand. The tests share only the stateless doubling function, so none depends on another having
 * run. Functions that throw or count their calls show which side of a type is mapped and when a
 * lazy map does its work.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <Kern/Arg.hpp>
#include <Kern/Arrow.hpp>
#include <Kern/Compose.hpp>
#include <Kern/Const.hpp>
#include <Kern/Function.hpp>
#include <Kern/IdentityT.hpp>
#include <Kern/LazyNonEmpty.hpp>
#include <Kern/Proxy.hpp>
#include <Kern/Tree.hpp>
#include <Kern/Tuple.hpp>
#include <Kern/WithIndex.hpp>

namespace {

auto twice = [](int x) { return 2 * x; };

// The bifunctors of the zoo: each side through its own function, and the
// side a type does not hold never through one.
TEST(FunctorZoo, BifunctorsMapTheSidesTheyHold) {
  // Throws if it is ever run, so a bimap that touches the side a type lacks fails the test. The
  // return type is spelled out because a body that only throws would deduce void, and the mapped
  // type with it.
  auto never = [](int) -> int { throw std::logic_error("called"); };
  auto show = [](int x) { return std::to_string(x); };
  const auto a = Kern::bimap(show, twice, Kern::Arg<int, int>{1, 2});
  EXPECT_EQ(a.key, "1");
  EXPECT_EQ(a.value, 4);
  // Const holds a value of its first parameter, so bimap doubles 3 to 6 while fmap, which maps the
  // second, leaves 3 alone. Tagged is the other way round.
  EXPECT_EQ(Kern::bimap(twice, never, Kern::Const<int, int>{3}).value, 6);
  EXPECT_EQ(Kern::fmap(never, Kern::Const<int, int>{3}).value, 3);
  EXPECT_EQ(Kern::bimap(never, twice, Kern::Tagged<int, int>{3}).value, 6);
  // The last two components are the two sides and those before them are carried along: 'c' stays,
  // 1 becomes "1" and 2 becomes 4.
  EXPECT_EQ(Kern::bimap(show, twice, std::tuple<char, int, int>{'c', 1, 2}), (std::tuple<char, std::string, int>{'c', "1", 4}));
  EXPECT_EQ(Kern::first(twice, std::tuple<char, bool, char, bool, char, int, int>{'a', true, 'b', false, 'c', 5, 6}),
            (std::tuple<char, bool, char, bool, char, int, int>{'a', true, 'b', false, 'c', 10, 6}));
  // The leading component types belong to the type constructor: char and int stay fixed, bool and
  // long are the two parameters left open.
  static_assert(std::is_same_v<Kern::TyCon2Of<std::tuple<char, int, bool, long>>, Kern::TupleF<char, int>>);
}

TEST(FunctorZoo, EachMapsItsElements) {
  EXPECT_EQ(Kern::fmap(twice, Kern::Tagged<char, int>{4}).value, 8);
  EXPECT_EQ(Kern::fmap(twice, Kern::Proxy<int>{}), Kern::Proxy<int>{});
  // A function is mapped over its result, not its argument: (3 + 1) * 2 is 8, where doubling the
  // argument first would give 7.
  EXPECT_EQ(Kern::fmap(twice, std::function<int(int)>([](int e) { return e + 1; }))(3), 8);
  using C = Kern::Compose<Kern::VectorF, Kern::MaybeF, int>;
  EXPECT_EQ(Kern::fmap(twice, C{{1, std::nullopt}}).getCompose, (std::vector<std::optional<int>>{2, std::nullopt}));
  using P = Kern::Product<Kern::MaybeF, Kern::VectorF, int>;
  const auto p = Kern::fmap(twice, P{3, {1, 2}});
  EXPECT_EQ(p.first, std::optional<int>(6));
  EXPECT_EQ(p.second, (std::vector<int>{2, 4}));
  using S = Kern::FunctorSum<Kern::MaybeF, Kern::VectorF, int>;
  EXPECT_EQ(Kern::fmap(twice, S::inR({5})).fromInR(), std::vector<int>{10});
  EXPECT_EQ(Kern::fmap(twice, Kern::Tree<int>{1, {{2, {}}, {3, {{4, {}}}}}}),
            (Kern::Tree<int>{2, {{4, {}}, {6, {{8, {}}}}}}));
  const auto a = Kern::fmap(twice, Kern::Arg<char, int>{'k', 5});
  EXPECT_EQ(a.key, 'k');
  EXPECT_EQ(a.value, 10);
  // Arg compares by key alone, so values 1 and 2 do not make these differ. This is why the mapped
  // Arg above is checked field by field: a single comparison would miss a wrong value.
  EXPECT_EQ((Kern::Arg<char, int>{'k', 1}), (Kern::Arg<char, int>{'k', 2}));
  EXPECT_EQ(Kern::fmap(twice, Kern::IdentityT<Kern::MaybeF, int>{7}).runIdentityT, std::optional<int>(14));
}

TEST(FunctorZoo, LazyNonEmptyMapsWhatIsLookedAtOfAnEndlessList) {
  int calls = 0;
  // 0 :| [1, 2, ...]
  std::function<Kern::LazyList<int>(int)> from = [&from](int k) {
    // The defer puts off from(k + 1) until the cell for k is looked at; without it the recursion
    // would never end. The list refers to from, which must outlive any use of it.
    return Kern::LazyList<int>::defer([&from, k] { return Kern::LazyList<int>::cons(k, from(k + 1)); });
  };
  const Kern::LazyNonEmpty<int> nats{Kern::Lazy<int>(0), from(1)};
  const auto m = Kern::fmap(
      [&calls](int x) {
        ++calls;
        return x * 10;
      },
      nats);
  // Mapping by itself calls nothing. Taking three elements then runs the function once each for 0,
  // 1 and 2.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(m.take(3), (std::vector<int>{0, 10, 20}));
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(Kern::LazyNonEmpty<int>::fromVector({4, 5}).take(9), (std::vector<int>{4, 5}));
}

TEST(WithIndex, MapsFoldsAndTraversesWithTheIndex) {
  const std::vector<int> xs{5, 6, 7};
  EXPECT_EQ(Kern::imap([](std::size_t i, int x) { return static_cast<int>(i) * 100 + x; }, xs),
            (std::vector<int>{5, 106, 207}));
  // The index runs on from the head into the tail: the head is 0 + 1 = 1, the first tail element 1
  // + 1 = 2.
  EXPECT_EQ(Kern::imap([](std::size_t i, int x) { return static_cast<int>(i) + x; }, Kern::NonEmpty<int>{1, {1}}),
            (Kern::NonEmpty<int>{1, {2}}));
  // A right fold reaches the last element first, so the text starts with "2:7", yet the indices
  // still count from the front.
  EXPECT_EQ(Kern::ifoldr([](std::size_t i, int x,
                            std::string acc) { return acc + std::to_string(i) + ":" + std::to_string(x) + " "; },
                         std::string(), xs),
            "2:7 1:6 0:5 ");
  // One empty result, at index 1, empties the whole traversal though the other two elements gave
  // values.
  const auto t = Kern::itraverse<Kern::MaybeF>(
      [](std::size_t i, int x) { return i == 1 ? std::optional<int>() : std::optional<int>(x); }, xs);
  EXPECT_FALSE(t.has_value());
  EXPECT_EQ(Kern::itraverse<Kern::MaybeF>(
                [](std::size_t i, int x) { return std::optional<int>(x - static_cast<int>(i)); }, xs),
            std::optional<std::vector<int>>({5, 5, 5}));
}

TEST(Arrow, PlainFunctions) {
  using A = Kern::Arrow<Kern::FunctionArrow>;
  using C = Kern::ArrowChoice<Kern::FunctionArrow>;
  const std::function<int(int)> inc = [](int x) { return x + 1; };
  const std::function<int(int)> dbl = [](int x) { return x * 2; };
  // The second function runs first: 5 * 2 + 1 is 11, where the other order would give 12.
  EXPECT_EQ(Kern::Category<Kern::FunctionArrow>::compose(inc, dbl)(5), 11);
  EXPECT_EQ((A::split(inc, dbl)(std::pair<int, int>(1, 2))), (std::pair<int, int>(2, 4)));
  EXPECT_EQ((A::fanout<int, int, int>(inc, dbl)(3)), (std::pair<int, int>(4, 6)));
  EXPECT_EQ((A::first<char>(inc)(std::pair<int, char>(1, 'x'))), (std::pair<int, char>(2, 'x')));
  using E = Kern::Either<int, int>;
  // The side picks the function: a Right goes through dbl and stays a Right, while fanin sends a
  // Left through inc and returns the bare result, 5 + 1 = 6.
  EXPECT_EQ((C::choose<int, int, int, int>(inc, dbl)(E::right(5))), E::right(10));
  EXPECT_EQ((C::fanin<int, int, int>(inc, dbl)(E::left(5))), 6);
  EXPECT_EQ((Kern::ArrowApply<Kern::FunctionArrow>::app<int, int>()({dbl, 4})), 8);
}

}  // namespace

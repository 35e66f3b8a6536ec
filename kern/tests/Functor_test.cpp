/*
 * Runs the functor, applicative, monad and bifunctor operations over optionals, vectors, pairs,
 * Either, NonEmpty and Identity, and compares each result with one worked out by hand. A shared
 * template checks the functor laws; the other tests pin down what the laws leave open, such as the
 * order of visits, which Left is kept and how often an operand is built. The functions shared by
 * the tests hold no state, and counters and records are local to a test, so the tests do not
 * depend on each other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Kern/Applicative.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Monad.hpp>

namespace {

using Kern::Either;
using Kern::Identity;
using Kern::NonEmpty;
using EI = Either<std::string, int>;

auto inc = [](int x) { return x + 1; };
auto dbl = [](int x) { return x * 2; };
auto show = [](int x) { return std::to_string(x); };

// Identity and composition laws, checked on one sample of each instance.
template <class X>
void expectFunctorLaws(const X& x) {
  EXPECT_EQ(Kern::fmap([](const auto& a) { return a; }, x), x);
  // The two functions do not commute, so a composition in the wrong order shows: 3 must give
  // dbl(inc(3)) = 8, while inc(dbl(3)) would be 7. On an empty sample neither function has
  // anything to work on, and only the shape is compared.
  EXPECT_EQ(Kern::fmap([](int a) { return dbl(inc(a)); }, x), Kern::fmap(dbl, Kern::fmap(inc, x)));
}

TEST(Functor, LawsOnEveryInstance) {
  expectFunctorLaws(std::optional<int>());
  expectFunctorLaws(std::optional<int>(3));
  expectFunctorLaws(std::vector<int>{});
  expectFunctorLaws(std::vector<int>{1, 2, 3});
  expectFunctorLaws(EI(Kern::Left(std::string("e"))));
  expectFunctorLaws(EI(Kern::Right(4)));
  expectFunctorLaws(std::pair<std::string, int>("k", 5));
  expectFunctorLaws(NonEmpty<int>{1, {2, 3}});
  expectFunctorLaws(NonEmpty<int>{1, {}});
  expectFunctorLaws(Identity<int>{6});
}

TEST(Functor, MapsTheElementsAndChangesTheirType) {
  EXPECT_EQ(Kern::fmap(show, std::optional<int>(7)), std::optional<std::string>("7"));
  EXPECT_EQ(Kern::fmap(show, std::optional<int>()), std::optional<std::string>());
  EXPECT_EQ(Kern::fmap(show, std::vector<int>{1, 2}), (std::vector<std::string>{"1", "2"}));
  auto l = Kern::fmap(show, EI(Kern::Left(std::string("bad"))));
  // After mapping with show both sides hold strings, so the side must be checked as well as the
  // text. The assertion ends the test before fromLeft could be asked of a Right.
  ASSERT_TRUE(l.isLeft());
  EXPECT_EQ(l.fromLeft(), "bad");
  EXPECT_EQ(Kern::fmap(show, EI(Kern::Right(8))).fromRight(), "8");
  EXPECT_EQ(Kern::fmap(show, std::pair<char, int>('a', 9)), (std::pair<char, std::string>('a', "9")));
  EXPECT_EQ(Kern::fmap(show, NonEmpty<int>{1, {2}}), (NonEmpty<std::string>{"1", {"2"}}));
  EXPECT_EQ(Kern::fmap(show, Identity<int>{3}).value, "3");
}

TEST(Functor, VisitsElementsLeftToRight) {
  std::vector<int> seen;
  // The record is kept across both calls below, whose results are dropped. The head of the
  // NonEmpty, 4, must therefore come before its tail 5, 6.
  auto rec = [&seen](int x) {
    seen.push_back(x);
    return x;
  };
  Kern::fmap(rec, std::vector<int>{1, 2, 3});
  Kern::fmap(rec, NonEmpty<int>{4, {5, 6}});
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(Functor, TemporaryContainersGiveUpTheirElements) {
  std::vector<std::unique_ptr<int>> v;
  // The pointers are pushed one by one because a braced list would have to copy them, which
  // unique_ptr forbids.
  v.push_back(std::make_unique<int>(1));
  v.push_back(std::make_unique<int>(2));
  // The function takes its pointer by value, so this compiles only if fmap moves each element out
  // of the temporary container. An fmap that copied elements would break the build, not just the
  // expectation.
  auto r = Kern::fmap([](std::unique_ptr<int> p) { return *p * 10; }, std::move(v));
  EXPECT_EQ(r, (std::vector<int>{10, 20}));
  // Ownership passes from the optional through the function into the result. The first star below
  // opens the optional, the second follows the pointer.
  auto o = Kern::fmap([](std::unique_ptr<int> p) { return p; }, std::optional(std::make_unique<int>(3)));
  EXPECT_EQ(**o, 3);
}

TEST(Functor, MapConstReplacesEveryElement) {
  EXPECT_EQ(Kern::mapConst('x', std::vector<int>{1, 2, 3}), (std::vector<char>{'x', 'x', 'x'}));
  // Only elements are replaced, never the shape: an empty optional stays empty, and the Left below
  // stays a Left.
  EXPECT_FALSE(Kern::mapConst('x', std::optional<int>()).has_value());
  EXPECT_EQ(Kern::mapConst('x', NonEmpty<int>{1, {2}}), (NonEmpty<char>{'x', {'x'}}));
  EXPECT_TRUE(Kern::mapConst('x', EI(Kern::Left(std::string("e")))).isLeft());
}

// Applicative: identity, homomorphism and the combination order.
TEST(Applicative, PureAndLiftA2OnEveryInstance) {
  // Weighting the first operand by ten makes a swap visible: 1 and 2 give 12, the other way round
  // 21.
  auto add = [](int a, int b) { return a * 10 + b; };
  EXPECT_EQ(Kern::pure<Kern::MaybeF>(1), std::optional<int>(1));
  EXPECT_EQ(Kern::pure<Kern::VectorF>(1), std::vector<int>{1});
  EXPECT_EQ(Kern::pure<Kern::NonEmptyF>(1), (NonEmpty<int>{1, {}}));
  EXPECT_EQ(Kern::pure<Kern::IdentityF>(1).value, 1);
  EXPECT_EQ((Kern::pure<Kern::EitherF<std::string>>(1).fromRight()), 1);
  EXPECT_EQ((Kern::pure<Kern::PairF<std::string>>(1)), (std::pair<std::string, int>("", 1)));

  EXPECT_EQ(Kern::liftA2(add, std::optional<int>(1), std::optional<int>(2)), std::optional<int>(12));
  EXPECT_EQ(Kern::liftA2(add, std::optional<int>(), std::optional<int>(2)), std::optional<int>());
  EXPECT_EQ(Kern::liftA2(add, std::optional<int>(1), std::optional<int>()), std::optional<int>());
  // Every combination, the first operand outermost.
  EXPECT_EQ(Kern::liftA2(add, std::vector<int>{1, 2}, std::vector<int>{3, 4, 5}),
            (std::vector<int>{13, 14, 15, 23, 24, 25}));
  EXPECT_EQ(Kern::liftA2(add, std::vector<int>{}, std::vector<int>{3}), std::vector<int>{});
  // The first combination, 1 with 3, becomes the head 13; the others follow in the tail in the
  // same order as for vectors.
  EXPECT_EQ(Kern::liftA2(add, NonEmpty<int>{1, {2}}, NonEmpty<int>{3, {4}}), (NonEmpty<int>{13, {14, 23, 24}}));
  EXPECT_EQ(Kern::liftA2(add, Identity<int>{1}, Identity<int>{2}).value, 12);
  // The first Left wins.
  EI l1(Kern::Left(std::string("one"))), l2(Kern::Left(std::string("two"))), r(Kern::Right(2));
  EXPECT_EQ(Kern::liftA2(add, l1, l2).fromLeft(), "one");
  // A Right in front does not hide a later Left: the result is the error of the second operand.
  EXPECT_EQ(Kern::liftA2(add, r, l2).fromLeft(), "two");
  EXPECT_EQ(Kern::liftA2(add, r, r).fromRight(), 22);
  // A pair's first components combine by their monoid, left first.
  EXPECT_EQ(Kern::liftA2(add, std::pair<std::string, int>("a", 1), std::pair<std::string, int>("b", 2)),
            (std::pair<std::string, int>("ab", 12)));
}

TEST(Applicative, SecondOperandIsBuiltOnlyWhenNeeded) {
  // The count runs on through the whole test, so each expected value includes the builds before
  // it: one for the optional, then a second for the vector.
  int built = 0;
  auto mk = [&built] {
    ++built;
    return std::optional<int>(1);
  };
  auto add = [](int a, int b) { return a + b; };
  // An empty first operand already settles the result, so mk must not be called and the count
  // stays at 0.
  EXPECT_EQ(Kern::liftA2Lazy(add, std::optional<int>(), mk), std::optional<int>());
  EXPECT_EQ(built, 0);
  EXPECT_EQ(Kern::liftA2Lazy(add, std::optional<int>(1), mk), std::optional<int>(2));
  EXPECT_EQ(built, 1);
  auto mkv = [&built] {
    ++built;
    return std::vector<int>{1, 2};
  };
  EXPECT_EQ(Kern::liftA2Lazy(add, std::vector<int>{10, 20}, mkv), (std::vector<int>{11, 12, 21, 22}));
  EXPECT_EQ(built, 2);  // once for all elements of the first operand
  // With no first elements there is nothing to combine, so the count stays at 2.
  EXPECT_TRUE(Kern::liftA2Lazy(add, std::vector<int>{}, mkv).empty());
  EXPECT_EQ(built, 2);
}

TEST(Applicative, ApAndTheSequencingOperators) {
  // Each lambda has a type of its own, so std::function is needed to put both in one vector.
  std::vector<std::function<int(int)>> fs{inc, dbl};
  // The functions are the outer loop: inc gives 11 and 21 for both values before dbl gives 20 and
  // 40.
  EXPECT_EQ(Kern::ap(fs, std::vector<int>{10, 20}), (std::vector<int>{11, 21, 20, 40}));
  EXPECT_EQ(Kern::ap(std::optional<std::function<int(int)>>(inc), std::optional<int>(1)), std::optional<int>(2));
  EXPECT_EQ(Kern::ap(std::optional<std::function<int(int)>>(), std::optional<int>(1)), std::optional<int>());
  EXPECT_EQ(Kern::apRight(std::optional<int>(1), std::optional<char>('b')), std::optional<char>('b'));
  // The value of the first operand is dropped but its effect is not: an empty first operand still
  // empties the result. The same goes for the second operand of apLeft.
  EXPECT_EQ(Kern::apRight(std::optional<int>(), std::optional<char>('b')), std::optional<char>());
  EXPECT_EQ(Kern::apLeft(std::optional<int>(1), std::optional<char>('b')), std::optional<int>(1));
  EXPECT_EQ(Kern::apLeft(std::optional<int>(1), std::optional<char>()), std::optional<int>());
  // The second vector is repeated whole for each element of the first, while apLeft below repeats
  // each first element once per element of the second, giving 1, 1, 2, 2.
  EXPECT_EQ(Kern::apRight(std::vector<int>{1, 2}, std::vector<char>{'a', 'b'}),
            (std::vector<char>{'a', 'b', 'a', 'b'}));
  EXPECT_EQ(Kern::apLeft(std::vector<int>{1, 2}, std::vector<char>{'a', 'b'}), (std::vector<int>{1, 1, 2, 2}));
  // The number 1 is dropped, yet the strings of both pairs are still joined, left first.
  EXPECT_EQ(Kern::apRight(std::pair<std::string, int>("x", 1), std::pair<std::string, char>("y", 'c')),
            (std::pair<std::string, char>("xy", 'c')));
}

TEST(Monad, BindAndItsLaws) {
  auto half = [](int x) { return x % 2 == 0 ? std::optional<int>(x / 2) : std::optional<int>(); };
  EXPECT_EQ(Kern::bind(std::optional<int>(8), half), std::optional<int>(4));
  EXPECT_EQ(Kern::bind(std::optional<int>(7), half), std::optional<int>());
  EXPECT_EQ(Kern::bind(std::optional<int>(), half), std::optional<int>());
  // Left identity and associativity.
  EXPECT_EQ(Kern::bind(Kern::returnM<Kern::MaybeF>(8), half), half(8));
  // Both groupings halve twice, 8 to 4 to 2, and must agree.
  EXPECT_EQ(Kern::bind(Kern::bind(std::optional<int>(8), half), half),
            Kern::bind(std::optional<int>(8), [&](int x) { return Kern::bind(half(x), half); }));

  auto dup = [](int x) { return std::vector<int>{x, x * 10}; };
  // The vectors returned for 1 and 2 are joined in the order of the elements: 1, 10, then 2, 20.
  EXPECT_EQ(Kern::bind(std::vector<int>{1, 2}, dup), (std::vector<int>{1, 10, 2, 20}));
  EXPECT_EQ(Kern::bind(std::vector<int>{1, 2}, [](int) { return std::vector<int>{}; }), std::vector<int>{});
  // The head of the first result becomes the head of the whole; its tail, 10, and then all of the
  // second result, 2 and 20, make up the new tail.
  EXPECT_EQ(Kern::bind(NonEmpty<int>{1, {2}},
                       [](int x) {
                         return NonEmpty<int>{x, {x * 10}};
                       }),
            (NonEmpty<int>{1, {10, 2, 20}}));
  EXPECT_EQ(Kern::bind(Identity<int>{2}, [](int x) { return Identity<int>{x + 1}; }).value, 3);

  auto check = [](int x) { return x > 0 ? EI(Kern::Right(x)) : EI(Kern::Left(std::string("neg"))); };
  EXPECT_EQ(Kern::bind(EI(Kern::Right(1)), check).fromRight(), 1);
  // Here the function itself returns the Left, while in the next check an earlier Left passes
  // through with its own text and there is no value to run check on.
  EXPECT_EQ(Kern::bind(EI(Kern::Right(-1)), check).fromLeft(), "neg");
  EXPECT_EQ(Kern::bind(EI(Kern::Left(std::string("first"))), check).fromLeft(), "first");
}

TEST(Bifunctor, MapsEachSideWithItsFunction) {
  using E = Either<int, int>;
  auto l = Kern::bimap(show, inc, E(Kern::Left(1)));
  ASSERT_TRUE(l.isLeft());
  EXPECT_EQ(l.fromLeft(), "1");
  auto r = Kern::bimap(show, inc, E(Kern::Right(1)));
  EXPECT_EQ(r.fromRight(), 2);
  EXPECT_EQ(Kern::bimap(show, inc, std::pair<int, int>(1, 1)), (std::pair<std::string, int>("1", 2)));
  EXPECT_EQ(Kern::first(show, std::pair<int, int>(1, 1)), (std::pair<std::string, int>("1", 1)));
  EXPECT_EQ(Kern::second(show, std::pair<int, int>(1, 1)), (std::pair<int, std::string>(1, "1")));
  // Mapping the side that is not there changes only its type: the Right keeps 5 as a number,
  // though a Left would now hold a string.
  EXPECT_EQ(Kern::first(show, E(Kern::Right(5))).fromRight(), 5);
  EXPECT_EQ(Kern::second(show, E(Kern::Left(5))).fromLeft(), 5);
  // The first component is mapped before the second.
  std::string order;
  // C++ does not fix the order in which function arguments are evaluated, so an implementation
  // that made both calls inside one argument list could run them either way round. Each function
  // adds its own letter to show the order taken.
  Kern::bimap(
      [&](int x) {
        order += 'f';
        return x;
      },
      [&](int x) {
        order += 'g';
        return x;
      },
      std::pair<int, int>(0, 0));
  EXPECT_EQ(order, "fg");
}

}  // namespace

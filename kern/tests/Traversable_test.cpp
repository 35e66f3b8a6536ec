/*
 * Checks traverse, sequenceA, mapM and bitraverse over vectors, optionals, pairs and kern's own
 * containers. An applicative defined here, Logged, plugs into the library through template
 * specialisations and makes the order of effects visible as a list of strings. Its operations also
 * count their calls in static counters shared by the tests, so a test must reset them before it
 * checks a count. Optional and Either show that a traversal stops early, and the vector
 * applicative shows the order of combinations.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Kern/Bitraversable.hpp>
#include <Kern/Traversable.hpp>

// An applicative added from outside, as a later deliverable would: a value
// with a log of effects, the left operand's entries first. It also counts
// the calls of its operations.
namespace {
template <class A>
struct Logged {
  std::vector<std::string> log;
  A value;
  bool operator==(const Logged&) const = default;
};
// A tag that names Logged without its element type. The specialisations below are keyed on it, and
// apply puts the element type back.
struct LoggedF {
  template <class A>
  using apply = Logged<A>;
};
struct Calls {
  static inline int pure = 0, liftA2 = 0, fmap = 0;
  static void reset() { pure = liftA2 = fmap = 0; }
};
}  // namespace

// Leads from a concrete Logged<A> back to its tag and element type, so generic code can find the
// instances from a value alone.
template <class A>
struct Kern::TyCon<Logged<A>> {
  using type = LoggedF;
  using arg = A;
};
// This and the next specialisation must come before the first use that would instantiate the
// primary template for LoggedF; C++ does not allow them afterwards.
template <>
struct Kern::Functor<LoggedF> : Kern::FunctorBase<Kern::Functor<LoggedF>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    ++Calls::fmap;
    using B = std::remove_cvref_t<decltype(f(std::forward<X>(x).value))>;
    // The log is copied, and only the value is forwarded, so an rvalue argument gives up its value
    // but keeps its log.
    return Logged<B>{x.log, f(std::forward<X>(x).value)};
  }
};
template <>
struct Kern::Applicative<LoggedF> : Kern::ApplicativeBase<Kern::Applicative<LoggedF>> {
  // Decaying the type makes the result hold a plain value even when the argument is a const or a
  // reference.
  template <class A>
  static Logged<std::decay_t<A>> pure(A&& a) {
    ++Calls::pure;
    // The log is empty because pure must add no effect.
    return {{}, std::forward<A>(a)};
  }
  // The second operand arrives as a function that makes it, so that an applicative which has
  // already failed can leave it unmade. Logged has no failure and always calls it. The value of a
  // non-const fa is moved out, so the caller must have no further use for it.
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, FA&& fa, MkB&& mkb) {
    ++Calls::liftA2;
    auto fb = mkb();
    auto log = fa.log;
    // Appending the second log after the first is what makes the entries read left to right.
    log.insert(log.end(), fb.log.begin(), fb.log.end());
    using C = std::remove_cvref_t<decltype(f(std::move(fa.value), std::move(fb.value)))>;
    return Logged<C>{std::move(log), f(std::move(fa.value), std::move(fb.value))};
  }
};

namespace {

using Kern::Either;
using Kern::Identity;
using Kern::NonEmpty;
using EI = Either<std::string, int>;
using VI = std::vector<int>;

// Logs the input and returns ten times it, so effects and results cannot be confused in a
// comparison.
auto logIt = [](int x) { return Logged<int>{{std::to_string(x)}, x * 10}; };

TEST(Traversable, IdentityTraversalIsFmap) {
  auto f = [](int x) { return Identity<int>{x + 1}; };
  EXPECT_EQ(Kern::traverse(f, VI{1, 2, 3}).value, (VI{2, 3, 4}));
  EXPECT_EQ(Kern::traverse(f, std::optional<int>(1)).value, std::optional<int>(2));
  EXPECT_EQ(Kern::traverse(f, NonEmpty<int>{1, {2}}).value, (NonEmpty<int>{2, {3}}));
  // Only the second half of a pair is traversed; the key passes through unchanged.
  EXPECT_EQ(Kern::traverse(f, std::pair<char, int>('k', 1)).value, (std::pair<char, int>('k', 2)));
  EXPECT_EQ(Kern::traverse(f, EI(Kern::Right(1))).value.fromRight(), 2);
  // The outer value belongs to the applicative and the inner one to the traversed structure.
  EXPECT_EQ(Kern::traverse(f, Identity<int>{1}).value.value, 2);
  // pure is the unit: traversing with it gives the structure back in it.
  auto p = [](int x) { return Kern::pure<Kern::MaybeF>(x); };
  EXPECT_EQ(Kern::traverse(p, VI{1, 2}), std::optional<VI>(VI{1, 2}));
}

TEST(Traversable, EffectsRunLeftToRight) {
  Calls::reset();
  EXPECT_EQ(Kern::traverse(logIt, VI{1, 2, 3}), (Logged<VI>{{"1", "2", "3"}, {10, 20, 30}}));
  // A vector costs one pure for the empty result and one liftA2 per element: 1 and 3 here, 1 and 0
  // for the empty vector below.
  EXPECT_EQ(Calls::pure, 1);
  EXPECT_EQ(Calls::liftA2, 3);
  EXPECT_EQ(Kern::traverse(logIt, NonEmpty<int>{4, {5, 6}}), (Logged<NonEmpty<int>>{{"4", "5", "6"}, {40, {50, 60}}}));
  Calls::reset();
  EXPECT_EQ(Kern::traverse(logIt, VI{}), (Logged<VI>{{}, {}}));
  EXPECT_EQ(Calls::pure, 1);
  EXPECT_EQ(Calls::liftA2, 0);
  EXPECT_EQ(Kern::traverse(logIt, std::optional<int>()), (Logged<std::optional<int>>{{}, std::nullopt}));
  EXPECT_EQ(Kern::traverse(logIt, std::optional<int>(7)), (Logged<std::optional<int>>{{"7"}, 70}));
  Calls::reset();
  // A Left holds nothing to visit, so it is wrapped by pure and neither the function nor fmap
  // runs.
  EXPECT_TRUE(Kern::traverse(logIt, EI(Kern::Left(std::string("e")))).value.isLeft());
  EXPECT_EQ(Calls::pure, 1);
  EXPECT_EQ(Calls::fmap, 0);
}

TEST(Traversable, OptionalShortCircuitsAtTheFirstAbsent) {
  // Records the elements the function was called on, because the result alone would not show that
  // the traversal stopped.
  std::vector<int> seen;
  auto posHalf = [&seen](int x) {
    seen.push_back(x);
    return x > 0 ? std::optional<int>(x / 2) : std::optional<int>();
  };
  EXPECT_EQ(Kern::traverse(posHalf, VI{2, 4, 6}), std::optional<VI>(VI{1, 2, 3}));
  seen.clear();
  // 2 is halved and 0 gives nothing, so 6 and -1 are never visited.
  EXPECT_EQ(Kern::traverse(posHalf, VI{2, 0, 6, -1}), std::optional<VI>());
  EXPECT_EQ(seen, (VI{2, 0}));
  seen.clear();
  EXPECT_EQ(Kern::traverse(posHalf, NonEmpty<int>{-2, {4}}), std::optional<NonEmpty<int>>());
  EXPECT_EQ(seen, (VI{-2}));
  // With no element to fail, the result is a present, empty vector and not an absent one.
  EXPECT_EQ(Kern::traverse(posHalf, VI{}), std::optional<VI>(VI{}));
}

TEST(Traversable, EitherStopsAtTheFirstLeft) {
  std::vector<int> seen;
  auto check = [&seen](int x) {
    seen.push_back(x);
    return x >= 0 ? EI(Kern::Right(x)) : EI(Kern::Left("bad " + std::to_string(x)));
  };
  // Both -2 and -3 would fail, but only the first failure is reported and -3 is never checked.
  auto r = Kern::traverse(check, VI{1, -2, -3});
  ASSERT_TRUE(r.isLeft());
  EXPECT_EQ(r.fromLeft(), "bad -2");
  EXPECT_EQ(seen, (VI{1, -2}));
  EXPECT_EQ(Kern::traverse(check, VI{1, 2}).fromRight(), (VI{1, 2}));
}

TEST(Traversable, VectorApplicativeGivesEveryCombinationInOrder) {
  auto both = [](int x) { return VI{x, -x}; };
  // The last element varies fastest, as in nested loops with the first element outermost.
  EXPECT_EQ(Kern::traverse(both, VI{1, 2}), (std::vector<VI>{{1, 2}, {1, -2}, {-1, 2}, {-1, -2}}));
  EXPECT_EQ(Kern::sequenceA(std::vector<VI>{{1, 2}, {3}, {4, 5}}),
            (std::vector<VI>{{1, 3, 4}, {1, 3, 5}, {2, 3, 4}, {2, 3, 5}}));
  // One empty choice leaves no combination at all, while an empty outer list, checked next, leaves
  // exactly one: the empty vector.
  EXPECT_EQ(Kern::sequenceA(std::vector<VI>{{1, 2}, {}, {4}}), std::vector<VI>{});
  EXPECT_EQ(Kern::sequenceA(std::vector<VI>{}), std::vector<VI>{VI{}});
  // n elements of two choices each give 2^n results.
  EXPECT_EQ(Kern::traverse(both, VI{1, 2, 3, 4, 5, 6}).size(), 64u);
  EXPECT_EQ(Kern::traverse(both, std::optional<int>(3)), (std::vector<std::optional<int>>{3, -3}));
}

TEST(Traversable, SequenceAndNamedTags) {
  using OI = std::optional<int>;
  EXPECT_EQ(Kern::sequenceA(std::vector<OI>{1, 2}), std::optional<VI>(VI{1, 2}));
  EXPECT_EQ(Kern::sequence(std::vector<OI>{1, std::nullopt}), std::optional<VI>());
  // The nesting turns inside out: one optional vector of two becomes two optionals.
  EXPECT_EQ(Kern::sequenceA(std::optional<VI>(VI{1, 2})), (std::vector<OI>{1, 2}));
  EXPECT_EQ(Kern::sequenceA(NonEmpty<OI>{1, {2}}), std::optional<NonEmpty<int>>(NonEmpty<int>{1, {2}}));
  auto f = [](int x) { return OI(x + 1); };
  EXPECT_EQ(Kern::mapM(f, VI{1, 2}), std::optional<VI>(VI{2, 3}));
  // Here the applicative is named by its tag and not left to be found from the function's result.
  EXPECT_EQ(Kern::traverse<Kern::MaybeF>(f, VI{1}), std::optional<VI>(VI{2}));
}

TEST(Traversable, LongVectorsDoNotRecurse) {
  // Long enough that a stack frame per element would risk exhausting the stack.
  VI big(200000, 1);
  auto r = Kern::traverse([](int x) { return std::optional<int>(x + 1); }, big);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->size(), big.size());
  EXPECT_EQ(r->back(), 2);
}

TEST(Bitraversable, BothSidesInOrder) {
  // The prefixes "f" and "g" show in the log which side ran, and when.
  auto f = [](int x) { return Logged<std::string>{{"f" + std::to_string(x)}, std::to_string(x)}; };
  auto g = [](int x) { return Logged<int>{{"g" + std::to_string(x)}, -x}; };
  EXPECT_EQ(Kern::bitraverse(f, g, std::pair<int, int>(1, 2)),
            (Logged<std::pair<std::string, int>>{{"f1", "g2"}, {"1", -2}}));
  // An Either holds one side, so only the function for that side runs.
  auto l = Kern::bitraverse(f, g, Either<int, int>(Kern::Left(1)));
  EXPECT_EQ(l.log, std::vector<std::string>{"f1"});
  EXPECT_EQ(l.value.fromLeft(), "1");
  auto r = Kern::bitraverse(f, g, Either<int, int>(Kern::Right(2)));
  EXPECT_EQ(r.log, std::vector<std::string>{"g2"});
  EXPECT_EQ(r.value.fromRight(), -2);
  // With optional, an absent first side stops before the second runs.
  int gCalls = 0;
  auto none = [](int) { return std::optional<int>(); };
  auto some = [&gCalls](int x) {
    ++gCalls;
    return std::optional<int>(x);
  };
  // The absent first side already decides the result, so the counter must stay at zero.
  EXPECT_EQ(Kern::bitraverse(none, some, std::pair<int, int>(1, 2)), (std::optional<std::pair<int, int>>()));
  EXPECT_EQ(gCalls, 0);
}

}  // namespace

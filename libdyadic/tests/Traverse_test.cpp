/*
 * Checks that one pass of a pair- or tuple-valued function over a container yields one container
 * per result side, with the leading lists of tuples joined in traversal order. Leaf functions such
 * as withDouble and the logging lambdas are run through the library, and the results are compared
 * with hand-computed values, with the direct forms for single containers, or with a replay of a
 * traversal recorded through MagF. Ahead adds traversals whose effects nest or run in other orders
 * than a plain left-to-right loop. The random tests use fixed seeds, and no test depends on
 * another.
 */
#include <Data/Biapplicative/Traverse.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <type_traits>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <Kern/Exception.hpp>

#include "KernTest.hpp"

// A container whose traversal combines its elements' effects other than
// left to right: Ahead<T, false> runs them in order but nests to the right
// (each element before the rest), Ahead<T, true> runs them last element first.
template <class T, bool Backwards>
struct Ahead {
  std::vector<T> xs;
  auto begin() const { return xs.begin(); }
  auto end() const { return xs.end(); }
};
// The constructor half of Ahead: Backwards is fixed and T stays open, so apply<T> can name the
// container for another element type.
template <bool Backwards>
struct AheadF {
  template <class T>
  using apply = Ahead<T, Backwards>;
};
template <class T, bool Backwards>
struct Kern::TyCon<Ahead<T, Backwards>> {
  using type = AheadF<Backwards>;
  using arg = T;
};
template <bool Backwards>
struct Kern::Traversable<AheadF<Backwards>> : Kern::TraversableBase<Kern::Traversable<AheadF<Backwards>>> {
  // The result is G of a plain std::vector, not of Ahead. The loop reaches the last element first
  // in both variants; the order of G's effects is decided only by which operand goes first to
  // liftA2.
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, const X& c) {
    using R = Kern::TyConArg<std::invoke_result_t<Fn&, const Kern::TyConArg<X>&>>;
    // Adds at the front, because the loop runs from the back: the results end up in container
    // order whichever way the effects run.
    const auto cons = [](R r, std::vector<R> v) {
      v.insert(v.begin(), std::move(r));
      return v;
    };
    auto acc = Kern::Applicative<G>::pure(std::vector<R>{});
    // The test happens before the decrement, so i takes size-1 down to 0, and an empty container
    // returns the pure empty vector untouched.
    for (std::size_t i = c.xs.size(); i-- > 0;) {
      // For {1, 2} the backwards branch combines the empty list with f(2), then that with f(1):
      // effects 2, 1 but results [f(1), f(2)]. The other branch puts f(x) before the accumulated
      // rest, giving effects 1, 2. The second operand is a callable that captures locals by
      // reference, so liftA2 has to be done with it before it returns.
      if constexpr (Backwards)
        acc = Kern::Applicative<G>::liftA2([&cons](std::vector<R> v, R r) { return cons(std::move(r), std::move(v)); },
                                           std::move(acc), [&] { return std::invoke(f, c.xs[i]); });
      else
        acc = Kern::Applicative<G>::liftA2(cons, std::invoke(f, c.xs[i]), [&acc] { return std::move(acc); });
    }
    return acc;
  }
};

namespace {

namespace B = Data::Biapplicative;
using V = std::vector<int>;

// Gives distinct sides for every non-zero input, so swapped sides would show: 2 becomes (2, 4).
const auto withDouble = [](int x) { return std::pair(x, 2 * x); };

TEST(TraverseBia, ListsGiveOneContainerPerSide) {
  EXPECT_EQ(B::traverseBia(withDouble, V{1, 2}), std::pair(V{1, 2}, V{2, 4}));
  EXPECT_EQ(B::traverseBia(withDouble, V{}), std::pair(V{}, V{}));
  // Different types on the two sides.
  const auto named = B::traverseBia([](int x) { return std::pair(std::to_string(x), x > 1); }, V{1, 2, 3});
  EXPECT_EQ(named.first, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(named.second, (std::vector<bool>{false, true, true}));
}

// The monoid parts of tuples are joined in the container's order.
TEST(TraverseBia, SequenceJoinsLeadingPartsInOrder) {
  using T3 = std::tuple<V, int, int>;
  // The leading lists {1} and {2} are concatenated, while the second and third parts are gathered
  // by position: 3, 5 and 4, 6.
  EXPECT_EQ(B::sequenceBia(std::vector<T3>{{V{1}, 3, 4}, {V{2}, 5, 6}}),
            (std::tuple<V, V, V>{V{1, 2}, V{3, 5}, V{4, 6}}));
  // With no element there is no leading part to join, so the empty list stands for it.
  EXPECT_EQ(B::sequenceBia(std::vector<T3>{}), (std::tuple<V, V, V>{}));
}

TEST(TraverseBia, OtherContainersAndTraversals) {
  EXPECT_EQ(B::traverseBia(withDouble, std::optional<int>(4)), std::pair(std::optional(4), std::optional(8)));
  EXPECT_EQ(B::traverseBia(withDouble, std::optional<int>()), std::pair(std::optional<int>(), std::optional<int>()));
  // traverseBiaWith: the caller's traversal, here over every second element.
  const auto everySecond = [](auto&& one, const V& xs) {
    using G = Kern::TyConOf<decltype(one(0))>;
    // G is taken from what the leaf function returns, so this traversal works for whatever
    // applicative traverseBiaWith supplies. Leaf results travel as std::any, which lets one list
    // type serve both sides.
    auto acc = Kern::Applicative<G>::pure(std::vector<std::any>{});
    for (std::size_t i = 0; i < xs.size(); i += 2)
      acc = Kern::Applicative<G>::liftA2(
          [](std::vector<std::any> v, const std::any& b) {
            v.push_back(b);
            return v;
          },
          acc, [&] { return one(xs[i]); });
    return acc;
  };
  // Indices 0 and 2 are visited, so 2 is skipped and the sides are {1, 3} and {2, 6}.
  EXPECT_EQ(B::traverseBiaWith<Kern::Pair2F>(everySecond, withDouble, V{1, 2, 3}), std::pair(V{1, 3}, V{2, 6}));
}

// A long list nests its record a million levels deep to the left.
TEST(TraverseBia, LongListsDoNotExhaustTheStack) {
  V xs(1000000);
  for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = static_cast<int>(i);
  const auto [a, b] = B::traverseBia(withDouble, xs);
  ASSERT_EQ(a.size(), xs.size());
  EXPECT_EQ(a.back(), 999999);
  EXPECT_EQ(b.back(), 1999998);
}

// Views of different shapes: the internal-consistency failure, with its
// call-site record, one value for every call.
TEST(TraverseBia, MismatchedViewsRaiseTheOneFailure) {
  // One recorded leaf in a against none in b: the two views cannot be walked in step, which
  // triggers the failure.
  const auto a = Kern::Traversable<Kern::VectorF>::traverse<B::MagF<int>>([](int x) { return B::one(x); }, V{1});
  const auto b = Kern::Applicative<B::MagF<int>>::pure(std::vector<std::any>{});
  std::exception_ptr first, second;
  for (std::exception_ptr* slot : {&first, &second}) {
    try {
      (void)B::smashViews<Kern::Pair2F>(withDouble, a, b);
    } catch (const Kern::ErrorCall& e) {
      EXPECT_EQ(e.message(), "Impossible: the arguments are always the same.");
      // The assertion has to come before the next line, which dereferences the optional.
      ASSERT_TRUE(e.callStack().has_value());
      const Kern::CallSite& site = e.callStack()->at(0);
      EXPECT_EQ(site.function, "error");
      EXPECT_EQ(site.loc.module, "Data.Biapplicative");
      EXPECT_EQ(site.loc.file, "src/Data/Biapplicative");
      EXPECT_EQ(std::tie(site.loc.startLine, site.loc.startCol, site.loc.endLine, site.loc.endCol),
                std::make_tuple(174, 19, 174, 24));
      *slot = std::current_exception();
    }
  }
  // Equality of exception_ptr means the same exception object, not merely equal messages, so this
  // demands one shared failure value.
  EXPECT_EQ(first, second);
  EXPECT_EQ(B::smash<Kern::Pair2F>(withDouble, a), std::pair(V{1}, V{2}));
}

TEST(TraverseBia, DirectForms) {
  // Counts leaf calls across the whole test, so the expected totals depend on the order of the
  // statements below.
  int calls = 0;
  const auto counted = [&calls](int x) {
    ++calls;
    return std::pair(x, x);
  };
  EXPECT_EQ(B::traverseBiaMaybe(counted, std::optional<int>()), std::pair(std::optional<int>(), std::optional<int>()));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(B::traverseBiaMaybe(counted, std::optional<int>(1)), std::pair(std::optional(1), std::optional(1)));
  using E = Kern::Either<std::string, int>;
  EXPECT_EQ(B::traverseBiaEither(counted, E::left("no")), std::pair(E::left("no"), E::left("no")));
  // Still 1 after the Left case: the only call so far came from the filled optional, and a Left is
  // passed through without calling the function.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(B::traverseBiaEither(counted, E::right(3)), std::pair(E::right(3), E::right(3)));
  // Only the second component is traversed; 'k' is copied into both results.
  EXPECT_EQ(B::traverseBiaPair([](int a) { return std::pair(a, a + 1); }, std::pair('k', 5)),
            std::pair(std::pair('k', 5), std::pair('k', 6)));
  EXPECT_EQ(B::traverseBiaIdentity(withDouble, Kern::Identity<int>{7}),
            std::pair(Kern::Identity<int>{7}, Kern::Identity<int>{14}));
  // Each direct form agrees with the recorded traversal.
  EXPECT_EQ(B::traverseBiaMaybe(withDouble, std::optional<int>(5)), B::traverseBia(withDouble, std::optional<int>(5)));
}

// Naturality with a logging action: the leaves run once each, in the
// container's order, and the result is the element-wise traversal.
TEST(TraverseBia, ActionsRunOnceInOrderOverRandomLists) {
  std::mt19937 gen(43);
  std::uniform_int_distribution<int> len(0, 40), val(-100, 100);
  for (int round = 0; round < 50; ++round) {
    // Parentheses make a list of that length, which may be 0; braces would make a one-element list
    // holding the length.
    V xs(len(gen));
    for (int& x : xs) x = val(gen);
    V log;
    const auto logged = [&log](int x) {
      log.push_back(x);
      return std::tuple<V, int, int>{V{x}, x + 1, x * 3};
    };
    // log records when the leaf function was called, while seen is the join of the leading parts;
    // both must equal xs, so call order and effect order are checked separately.
    const auto [seen, firsts, thirds] = B::traverseBia(logged, xs);
    EXPECT_EQ(log, xs);
    EXPECT_EQ(seen, xs);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      EXPECT_EQ(firsts[i], xs[i] + 1);
      EXPECT_EQ(thirds[i], xs[i] * 3);
    }
  }
}

// traverseBia gives what replaying the recorded traversal gives, effects
// in the traversal's order whatever its nesting, for vectors, non-empty
// lists and the two kinds of container above.
TEST(TraverseBia, AgreesWithTheRecordedTraversal) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> len(0, 30), val(-50, 50);
  const auto logged = [](int x) { return std::tuple<V, int, std::string>{V{x}, x * 2, std::to_string(x)}; };
  // The reference result: the container's own traversal is recorded in MagF, then replayed with
  // logged into tuples that lead with a V.
  const auto recorded = [&logged](const auto& c) {
    using C = std::remove_cvref_t<decltype(c)>;
    return B::traverseBiaWith<Kern::TupleF<V>>(
        [](const auto& one, const C& cc) { return Kern::Traversable<Kern::TyConOf<C>>::template traverse<B::MagF<int>>(one, cc); },
        logged, c);
  };
  for (int round = 0; round < 40; ++round) {
    V xs(len(gen));
    for (int& x : xs) x = val(gen);
    EXPECT_EQ(B::traverseBia(logged, xs), recorded(xs));
    EXPECT_EQ(B::traverseBia(logged, Ahead<int, false>{xs}), recorded(Ahead<int, false>{xs}));
    EXPECT_EQ(B::traverseBia(logged, Ahead<int, true>{xs}), recorded(Ahead<int, true>{xs}));
    const auto [log, doubled, named] = B::traverseBia(logged, Ahead<int, true>{xs});
    // The effects of the backwards container come out reversed: for {1, 2, 3} the log is {3, 2,
    // 1}.
    EXPECT_EQ(log, V(xs.rbegin(), xs.rend()));
    // A non-empty list needs a head, so empty rounds must not reach xs[0].
    if (!xs.empty()) {
      const Kern::NonEmpty<int> ne{xs[0], V(xs.begin() + 1, xs.end())};
      EXPECT_EQ(B::traverseBia(logged, ne), recorded(ne));
    }
  }
}

}  // namespace

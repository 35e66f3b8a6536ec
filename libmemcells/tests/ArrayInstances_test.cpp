/*
 * Exercises the functional-style operations on boxed arrays: applicative and monadic combination,
 * joining, zipping, comparison, folds, traversal and mapping. Most tests build small inputs with
 * arr, run one operation and copy the result out with elems so that it can be compared with a
 * std::vector. Kern::ptrEq then tells the shared empty array from separately allocated storage,
 * and errorText captures the message of a raised error. Callbacks that log their arguments, and
 * Lazy elements that raise when forced, make the order of evaluation visible where contents alone
 * would not show it.
 */
#include <Data/Primitive/Array.hpp>
#include <Data/Primitive/Array/Instances.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Show.hpp>
#include <gtest/gtest.h>

#include "KernTest.hpp"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace Data::Primitive;
using Kern::Lazy;
using Kern::Ordering;

namespace {

// Copies the elements out in index order, so comparing the result with a vector checks the length
// as well as the contents.
template <class T>
std::vector<T> elems(const Array<T>& a) {
  return std::vector<T>(a.begin(), a.end());
}

// Lets T be deduced from a braced list. Deduction needs at least one element, so empty arrays are
// written emptyArray<T>() instead.
template <class T>
Array<T> arr(std::initializer_list<T> xs) {
  return arrayFromList(xs);
}

using KernTest::errorText;

// An element that raises why once its value is demanded. The message a test receives therefore
// tells which slot was forced first.
Lazy<int> boom(const char* why) { return Lazy<int>::failing(Kern::ErrorCall(why)); }

}  // namespace

// The left operand is the outer loop: the whole right operand is run through for each left
// element, so sizes 2 and 3 give 6 results.
TEST(ArrayInstances, ApplicativeCombinationsHaveTheirSizesAndOrder) {
  Array<char> xy = arr({'x', 'y'});
  Array<char> abc = arr({'a', 'b', 'c'});
  EXPECT_EQ(elems(Kern::apLeft(xy, abc)), (std::vector<char>{'x', 'x', 'x', 'y', 'y', 'y'}));
  EXPECT_EQ(elems(Kern::apRight(xy, abc)), (std::vector<char>{'a', 'b', 'c', 'a', 'b', 'c'}));
  // The two lambdas have different types, so std::function gives them one element type. Over {1,
  // 2} the first yields 2, 3 and the second 10, 20.
  std::vector<std::function<int(int)>> fs{[](int a) { return a + 1; }, [](int a) { return a * 10; }};
  Array<std::function<int(int)>> fg = arrayFromList(fs);
  EXPECT_EQ(elems(Kern::ap(fg, arr({1, 2}))), (std::vector<int>{2, 3, 10, 20}));
  EXPECT_EQ(elems(Kern::liftA2([](char c, int i) { return std::string(1, c) + std::to_string(i); }, xy, arr({1, 2}))),
            (std::vector<std::string>{"x1", "x2", "y1", "y2"}));
  EXPECT_EQ(elems(Kern::pure<ArrayF>(5)), (std::vector<int>{5}));
  // An empty operand gives the shared empty array.
  EXPECT_TRUE(Kern::ptrEq(Kern::apRight(emptyArray<char>(), abc), emptyArray<char>()));
  EXPECT_TRUE(Kern::ptrEq(Kern::apLeft(xy, emptyArray<char>()), emptyArray<char>()));
}

TEST(ArrayInstances, BindAppliesFromTheLastElementAndConcatenatesInIndexOrder) {
  std::vector<int> calls;
  auto copies = [&calls](int x) {
    calls.push_back(x);
    // Parentheses select the count-and-value constructor, giving x copies of x; braces would be
    // taken as a list of elements. Inputs 1, 2, 3 thus yield parts of 1, 2 and 3 elements, six in
    // total.
    return arrayFromList(std::vector<int>(std::size_t(x), x));
  };
  EXPECT_EQ(elems(Kern::bind(arr({1, 2, 3}), copies)), (std::vector<int>{1, 2, 2, 3, 3, 3}));
  // The order of calls is separate from the order of results. A bind that ran forwards would still
  // produce the right contents above, but would fail here.
  EXPECT_EQ(calls, (std::vector<int>{3, 2, 1}));
  // A function raising on 1 and on 3 raises the error for 3.
  EXPECT_EQ(errorText([] {
              Kern::bind(arr({1, 2, 3}), [](int x) {
                if (x != 2) throw Kern::ErrorCall("on " + std::to_string(x));
                return arr({x});
              });
            }),
            "on 3");
  // The middle part is empty, so the parts for 1 and 3 must end up adjacent, with no gap left
  // where 2 was.
  auto sparse = [](int x) { return x == 2 ? emptyArray<int>() : arr({x, x}); };
  EXPECT_EQ(elems(Kern::bind(arr({1, 2, 3}), sparse)), (std::vector<int>{1, 1, 3, 3}));
  // Two calls that each return nothing add up to size 0, and the result must then be the shared
  // empty array, not a new one.
  EXPECT_TRUE(Kern::ptrEq(Kern::bind(arr({1, 2}), [](int) { return emptyArray<int>(); }), emptyArray<int>()));
}

TEST(ArrayInstances, AlternativeAndMonoid) {
  Array<int> a = arr({1, 2});
  Array<int> both = alt(a, emptyArray<int>());
  EXPECT_EQ(elems(both), (std::vector<int>{1, 2}));
  EXPECT_FALSE(Kern::ptrEq(both, a));  // a new array even when one side is empty
  // With both sides empty the shared array comes back, in contrast to the case above, where one
  // side still had elements.
  EXPECT_TRUE(Kern::ptrEq(alt(emptyArray<int>(), emptyArray<int>()), emptyArray<int>()));
  EXPECT_EQ(elems(mconcat(std::vector<Array<int>>{a, emptyArray<int>(), arr({3})})), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(Kern::ptrEq(mconcat(std::vector<Array<int>>{emptyArray<int>()}), emptyArray<int>()));
  // The first array is passed apart from the rest, so there is at least one array to join.
  EXPECT_EQ(elems(sconcat(a, {a})), (std::vector<int>{1, 2, 1, 2}));
  EXPECT_EQ(elems(Kern::mappend(a, arr({9}))), (std::vector<int>{1, 2, 9}));
  EXPECT_TRUE(Kern::ptrEq(fail<Array<int>>("ignored"), emptyArray<int>()));
  EXPECT_TRUE(Kern::ptrEq(mzero<Array<int>>(), emptyArray<int>()));

  // An empty array is the one input here with a finite answer: some has no results at all, while
  // many has exactly one, the empty list. For a non-empty array both raise an error instead of
  // trying to build an endless result.
  EXPECT_TRUE(Kern::ptrEq(some(emptyArray<int>()), emptyArray<std::vector<int>>()));
  Array<std::vector<int>> m = many(emptyArray<int>());
  ASSERT_EQ(m.size(), 1);
  EXPECT_TRUE(m[0].empty());
  EXPECT_EQ(errorText([] { (void)some(arr({1})); }), "Data.Primitive.Array.some: infinite arrays are not well defined");
  EXPECT_EQ(errorText([] { (void)many(arr({1})); }), "Data.Primitive.Array.many: infinite arrays are not well defined");
}

TEST(ArrayInstances, StimesRepeatsAndRefusesCountsThatDoNotFit) {
  Array<int> ab = arr({1, 2});
  EXPECT_EQ(elems(stimes(3, ab)), (std::vector<int>{1, 2, 1, 2, 1, 2}));
  EXPECT_TRUE(Kern::ptrEq(stimes(0, ab), emptyArray<int>()));
  EXPECT_TRUE(Kern::ptrEq(stimes(5, emptyArray<int>()), emptyArray<int>()));
  EXPECT_EQ(errorText([&] { (void)stimes(-1, ab); }), "Data.Primitive.Array.stimes: negative multiplier");
  // An Integer multiplier must be checked for its sign just as a machine integer is, and give the
  // same text.
  EXPECT_EQ(errorText([&] { (void)stimes(Kern::Num::Integer(-1), ab); }),
            "Data.Primitive.Array.stimes: negative multiplier");
  EXPECT_EQ(elems(stimes(Kern::Num::Integer(2), ab)), (std::vector<int>{1, 2, 1, 2}));
  // k·n beyond the machine integer, and multipliers that do not fit one:
  // an overflow, not a wrapped count.
  EXPECT_THROW((void)stimes(std::numeric_limits<std::int64_t>::max() / 2 + 1, ab), Kern::ArithException);
  EXPECT_THROW((void)stimes(std::numeric_limits<std::uint64_t>::max(), ab), Kern::ArithException);
  // Cut down to 64 bits this value would become 1, and stimes would quietly return a single
  // repetition. The range check therefore has to come before any narrowing.
  Kern::Num::Integer twoTo64Plus1 = *Kern::Num::integerFromString("18446744073709551617");
  EXPECT_THROW((void)stimes(twoTo64Plus1, ab), Kern::ArithException);
}

TEST(ArrayInstances, ZipsAndUnzips) {
  // Zipping stops at the shorter input, so 2 and 3 have no partner and are dropped.
  auto z = mzip(arr({1, 2, 3}), arr({'a'}));
  EXPECT_EQ(elems(z), (std::vector<std::pair<int, char>>{{1, 'a'}}));
  // The pairs are 5 - 1 and 6 - 2; the third element on the right is ignored.
  EXPECT_EQ(elems(mzipWith([](int a, int b) { return a - b; }, arr({5, 6}), arr({1, 2, 3}))), (std::vector<int>{4, 4}));
  auto [l, r] = munzip(arr({std::pair<int, char>{1, 'a'}, std::pair<int, char>{2, 'b'}}));
  EXPECT_EQ(elems(l), (std::vector<int>{1, 2}));
  EXPECT_EQ(elems(r), (std::vector<char>{'a', 'b'}));
  auto empty = munzip(emptyArray<std::pair<int, int>>());
  EXPECT_FALSE(Kern::ptrEq(empty.first, emptyArray<int>()));  // fresh arrays
  using P = std::pair<int, int>;
  // The second pair raises when it is opened. The result of munzip is discarded below, so the
  // error shows that the pairs are forced during the unzip and not later, when the halves are
  // read.
  Array<Lazy<P>> bad = arrayFromList(std::vector<Lazy<P>>{Lazy<P>(P{1, 2}), Lazy<P>::failing(Kern::ErrorCall("pair"))});
  EXPECT_EQ(errorText([&] { (void)munzip(bad); }), "pair");
}

TEST(ArrayInstances, MfixTiesEachSlotAndRejectsStrictFunctions) {
  // The function receives a Lazy handle to the element being defined. It ignores the handle here,
  // so the size and both values can be found without going round the loop.
  Array<Lazy<int>> a = mfix<int>([](const Lazy<int>&) { return arr({10, 20}); });
  ASSERT_EQ(a.size(), 2);
  EXPECT_EQ(a[0].value(), 10);
  EXPECT_EQ(a[1].value(), 20);
  // Asking for self.value() while the array is still being built demands an element that does not
  // exist yet, so mfix raises instead of recursing.
  EXPECT_EQ(errorText([] { (void)mfix<int>([](const Lazy<int>& self) { return arr({self.value()}); }); }),
            "mfix for Data.Primitive.Array applied to strict function.");
  EXPECT_TRUE(Kern::ptrEq(mfix<int>([](const Lazy<int>&) { return emptyArray<int>(); }), emptyArray<Lazy<int>>()));
}

TEST(ArrayInstances, EqualityComparesFromTheLastIndexAndOrderFromTheFirst) {
  // Equal sizes, the last elements differ, index 0 raises when forced.
  Array<Lazy<int>> a = arrayFromList(std::vector<Lazy<int>>{boom("index 0"), Lazy<int>(1)});
  Array<Lazy<int>> b = arrayFromList(std::vector<Lazy<int>>{boom("index 0"), Lazy<int>(2)});
  // The elements 1 and 2 at index 1 already settle the answer, so the raising element at index 0
  // is not reached. compare starts at index 0 and therefore raises on the same two arrays.
  EXPECT_FALSE(a == b);
  EXPECT_EQ(errorText([&] { (void)compare(a, b); }), "index 0");
  EXPECT_FALSE(arr({1, 2}) == arr({1, 2, 3}));
  EXPECT_TRUE(arr({1, 2}) == arr({1, 2}));

  struct Case {
    std::vector<int> x, y;
    Ordering want;
  };
  // The first differing element decides before length does, so {2} is greater than {1, 5} although
  // it is shorter. Length matters when one array is a prefix of the other: {1, 2} is less than {1,
  // 2, 0}.
  const Case cases[] = {
      {{1, 2}, {1, 2, 0}, Ordering::LT},
      {{2}, {1, 5}, Ordering::GT},
      {{}, {}, Ordering::EQ},
      {{1, 3}, {1, 2}, Ordering::GT},
  };
  for (const Case& c : cases) {
    Array<int> x = arrayFromList(c.x), y = arrayFromList(c.y);
    EXPECT_EQ(compare(x, y), c.want);
    // The operators must agree with compare, so their expected results are derived from the same
    // want value.
    EXPECT_EQ(x < y, c.want == Ordering::LT);
    EXPECT_EQ(x >= y, c.want != Ordering::LT);
  }
  // The two element types may differ, because the supplied function does the comparing: 'a' - 'a'
  // is 0 and 'b' - 'a' is 1.
  EXPECT_TRUE(arrayLiftEq([](int i, char c) { return i == c - 'a'; }, arr({0, 1}), arr({'a', 'b'})));
  // The function calls the only pair equal, which leaves the shorter length to decide.
  EXPECT_EQ(arrayLiftCompare([](int, int) { return Ordering::EQ; }, arr({1}), arr({1, 2})), Ordering::LT);
}

TEST(ArrayInstances, StrictFoldMapCombinesFromIndexZero) {
  std::vector<int> seen;
  auto f = [&seen](int x) {
    seen.push_back(x);
    return std::vector<int>{x, x};
  };
  // Concatenation depends on the order of its operands, so the result shows how the parts were
  // combined, while seen shows when f was called.
  EXPECT_EQ(foldMapPrime(f, arr({1, 2, 3})), (std::vector<int>{1, 1, 2, 2, 3, 3}));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(foldMapPrime(f, emptyArray<int>()).empty());
}

TEST(ArrayInstances, FoldsKeepTheirOrderAndEmptyTexts) {
  Array<int> xs = arr({1, 2, 3});
  // The fold starts at the last element, so the accumulator grows from "" to "3", "32" and "321".
  EXPECT_EQ(Kern::foldr([](int x, std::string acc) { return acc + std::to_string(x); }, std::string(), xs), "321");
  EXPECT_EQ(Kern::foldl([](std::string acc, int x) { return acc + std::to_string(x); }, std::string(), xs), "123");
  // Subtraction is not associative, so it reveals the nesting: 1 - (2 - 3) is 2, while the left
  // fold below gives (1 - 2) - 3, which is -4.
  EXPECT_EQ(Kern::foldr1([](int x, int acc) { return x - acc; }, xs), 1 - (2 - 3));
  EXPECT_EQ(Kern::foldl1([](int acc, int x) { return acc - x; }, xs), (1 - 2) - 3);
  EXPECT_EQ(Kern::sum(xs), 6);
  EXPECT_EQ(Kern::product(xs), 6);
  EXPECT_TRUE(Kern::elem(2, xs));
  EXPECT_EQ(Kern::length(xs), 3u);
  EXPECT_TRUE(Kern::null(emptyArray<int>()));
  EXPECT_EQ(Kern::toList(xs), (std::vector<int>{1, 2, 3}));

  struct Case {
    const char* name;
    std::function<void()> run;
  };
  // These folds have no start value to fall back on, so an empty array is an error that names the
  // operation.
  const Case cases[] = {
      {"Data.Primitive.Array.foldr1: empty array",
       [] { Kern::foldr1([](int a, int) { return a; }, emptyArray<int>()); }},
      {"Data.Primitive.Array.foldl1: empty array",
       [] { Kern::foldl1([](int a, int) { return a; }, emptyArray<int>()); }},
      {"Data.Primitive.Array.maximum: empty array", [] { Kern::maximum(emptyArray<int>()); }},
      {"Data.Primitive.Array.minimum: empty array", [] { Kern::minimum(emptyArray<int>()); }},
  };
  for (const Case& c : cases) EXPECT_EQ(errorText(c.run), c.name);

  // The strict folds force their start value, even over an empty array.
  EXPECT_EQ(errorText([] { (void)Kern::foldr([](int, Lazy<int> acc) { return acc; }, boom("z"), emptyArray<int>()); }),
            "z");
  // The callback has no element to run on, so the error can only come from the fold forcing its
  // start value.
  EXPECT_EQ(errorText([] { (void)Kern::foldl([](Lazy<int> acc, int) { return acc; }, boom("z"), emptyArray<int>()); }),
            "z");
}

// Comparison looks at key alone, so tag shows which of two equal elements was kept. With keys 3,
// 1, 3, 1 the last maximum and the first minimum win; swapping the operands of the comparison
// would change both tags.
TEST(ArrayInstances, MaximumAndMinimumKeepTheAccumulatorOnTheLeft) {
  struct Tagged {
    int key;
    char tag;
    bool operator<=(const Tagged& o) const { return key <= o.key; }
  };
  Array<Tagged> xs = arrayFromList(std::vector<Tagged>{{3, 'a'}, {1, 'b'}, {3, 'c'}, {1, 'd'}});
  EXPECT_EQ(Kern::maximum(xs).tag, 'c');  // max acc x is x on a tie
  EXPECT_EQ(Kern::minimum(xs).tag, 'b');  // min acc x is acc on a tie
}

TEST(ArrayInstances, TraverseRunsEffectsInIndexOrder) {
  std::vector<int> log;
  auto step = [&log](int x) {
    log.push_back(x);
    return std::optional<int>(x * 2);
  };
  std::optional<Array<int>> r = Kern::traverse(step, arr({3, 1, 2}));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(elems(*r), (std::vector<int>{6, 2, 4}));
  EXPECT_EQ(log, (std::vector<int>{3, 1, 2}));

  log.clear();
  // With no elements step is not called, yet the result is still a present optional, holding the
  // shared empty array.
  std::optional<Array<int>> e = traverseArray(step, emptyArray<int>());
  EXPECT_TRUE(log.empty());
  ASSERT_TRUE(e.has_value());
  EXPECT_TRUE(Kern::ptrEq(*e, emptyArray<int>()));

  // A context that stops: later elements are never visited.
  log.clear();
  auto stopAt2 = [&log](int x) {
    log.push_back(x);
    return x == 2 ? std::optional<int>() : std::optional<int>(x);
  };
  EXPECT_FALSE(Kern::traverse(stopAt2, arr({1, 2, 3})).has_value());
  EXPECT_EQ(log, (std::vector<int>{1, 2}));

  // The list context gives every combination, the first element outermost.
  std::vector<Array<int>> all = Kern::traverse([](int x) { return std::vector<int>{x, -x}; }, arr({1, 2}));
  // Two choices for each of two elements give {1, 2}, {1, -2}, {-1, 2}, {-1, -2}. The middle two
  // are checked because they show which element varies fastest.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(elems(all[1]), (std::vector<int>{1, -2}));
  EXPECT_EQ(elems(all[2]), (std::vector<int>{-1, 2}));
}

TEST(ArrayInstances, FunctorMapsAndKeepsTheEmptyArrayShared) {
  EXPECT_EQ(elems(Kern::fmap([](int x) { return x + 1; }, arr({1, 2}))), (std::vector<int>{2, 3}));
  EXPECT_EQ(elems(Kern::mapConst('z', arr({1, 2}))), (std::vector<char>{'z', 'z'}));
  EXPECT_TRUE(Kern::ptrEq(Kern::fmap([](int x) { return x; }, emptyArray<int>()), emptyArray<int>()));
  // Lazy elements are handed to f as they are stored.
  auto runs = std::make_shared<int>(0);
  Array<Lazy<int>> lazies = arrayFromList(std::vector<Lazy<int>>{Lazy<int>::defer([runs] { return ++*runs; })});
  Array<bool> seen = Kern::fmap([](const Lazy<int>& x) { return x.isEvaluated(); }, lazies);
  // Had fmap forced the element before calling the function, this would be true.
  EXPECT_FALSE(seen[0]);
  // rnf forces the stored element itself, so the shared counter moves from 0 to 1.
  rnf(lazies);
  EXPECT_EQ(*runs, 1);
}

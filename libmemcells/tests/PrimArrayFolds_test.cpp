/*
 * Checks the PrimArray folds, traversals and builders by their results and by the order in which
 * they call the function they are given. The callback's result type selects the kind of effect: a
 * plain value, an optional that can stop the run, a Rec that logs, or a vector that branches into
 * several outcomes. Forms that take a state token run the callback as an ordinary call instead, so
 * side effects on captured variables and exceptions are what those tests observe.
 */
#include <Data/Primitive/PrimArray.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Lazy.hpp>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace Data::Primitive;
using Control::Monad::Primitive::IO;

namespace {

// Copies the elements out so that they can be compared with a vector literal.
template <class T>
std::vector<T> elems(const PrimArray<T>& a) {
  return std::vector<T>(a.begin(), a.end());
}

PrimArray<Int> arr(std::initializer_list<Int> xs) { return primArrayFromList<Int>(xs); }

// An applicative that records its effects: a log paired with the value.
using Log = std::vector<std::string>;
// Sequencing two of these joins their logs, so the final log shows the order in which the effects
// ran.
template <class A>
using Rec = std::pair<Log, A>;

TEST(Folds, DirectionOfTheStrictFolds) {
  std::vector<Int> seen;
  // The right fold starts at the last element: 3 - 0 is 3, 2 - 3 is -1, and 1 - (-1) is 2.
  // Subtraction is used because its result depends on the direction.
  Int r = foldrPrimArrayPrime(
      [&](Int x, Int acc) {
        seen.push_back(x);
        return x - acc;
      },
      Int{0}, arr({1, 2, 3}));
  EXPECT_EQ(seen, (std::vector<Int>{3, 2, 1}));
  EXPECT_EQ(r, 1 - (2 - (3 - 0)));
  seen.clear();
  // From the left the accumulator goes 0, -1, -3, -6.
  Int l = foldlPrimArrayPrime(
      [&](Int acc, Int x) {
        seen.push_back(x);
        return acc - x;
      },
      Int{0}, arr({1, 2, 3}));
  EXPECT_EQ(seen, (std::vector<Int>{1, 2, 3}));
  EXPECT_EQ(l, ((0 - 1) - 2) - 3);
  EXPECT_EQ(foldlPrimArray([](Int acc, Int x) { return acc * 10 + x; }, Int{0}, arr({1, 2, 3})), 123);
}

TEST(Folds, LazyRightFoldReadsOnlyWhatItDemands) {
  int calls = 0;
  // The second argument stands for the fold of the remaining elements and runs when called. This
  // callback ignores it, so 6 and 7 are not visited.
  Int first = foldrPrimArray(
      [&](Int x, auto) {
        ++calls;
        return x;
      },
      Int{-1}, arr({5, 6, 7}));
  EXPECT_EQ(first, 5);
  EXPECT_EQ(calls, 1);
  // Stop at the first negative element.
  Int upToNegative =
      foldrPrimArray([](Int x, auto rest) { return x < 0 ? Int{0} : x + rest(); }, Int{0}, arr({1, 2, -1, 100}));
  // 1 + (2 + 0): the element -1 returns without calling rest, so 100 is not added.
  EXPECT_EQ(upToNegative, 3);
  EXPECT_EQ(foldrPrimArray([](Int x, auto rest) { return x + rest(); }, Int{9}, arr({})), 9);
}

TEST(Folds, MonadicFoldStopsAtNothingAndForcesItsStart) {
  // A zero element ends the fold with nothing, and the sum gathered so far is lost.
  auto step = [](Int acc, Int x) -> std::optional<Int> {
    if (x == 0) return std::nullopt;
    return acc + x;
  };
  EXPECT_EQ(foldlPrimArrayMPrime(step, Int{0}, arr({1, 2, 3})), std::optional<Int>(6));
  EXPECT_EQ(foldlPrimArrayMPrime(step, Int{0}, arr({1, 0, 3})), std::nullopt);
  EXPECT_EQ(foldlPrimArrayMPrime(step, Int{4}, arr({})), std::optional<Int>(4));
  // Direct effects: the accumulator itself.
  EXPECT_EQ(foldlPrimArrayMPrime([](Int a, Int x) { return a + x; }, Int{1}, arr({2})), 3);
  // Raises when forced, not here. Over an empty array the step function has no element to run on,
  // so the exception can come only from the fold forcing its start value.
  auto undefinedStart = Kern::Lazy<Int>::defer([]() -> Int { throw Kern::ErrorCall("undefined"); });
  EXPECT_THROW((void)foldlPrimArrayMPrime([](Kern::Lazy<Int> a, Int) { return a; }, undefinedStart, arr({})),
               Kern::ErrorCall);
  EXPECT_THROW((void)foldlPrimArrayPrime([](Kern::Lazy<Int> a, Int) { return a; }, undefinedStart, arr({})),
               Kern::ErrorCall);
}

TEST(Traversals, EffectOnlyTraversalsRunInIndexOrder) {
  // The inner braces build a log with one entry, and the 0 is a result that the traversal drops.
  auto rec = traversePrimArray_([](Int x) { return Rec<int>{{"f " + std::to_string(x)}, 0}; }, arr({1, 2, 3}));
  EXPECT_EQ(rec.first, (Log{"f 1", "f 2", "f 3"}));
  auto irec = itraversePrimArray_(
      [](Int i, Int x) {
        return Rec<int>{{std::to_string(i) + ":" + std::to_string(x)}, 0};
      },
      arr({7, 8}));
  EXPECT_EQ(irec.first, (Log{"0:7", "1:8"}));
  std::vector<Int> direct;
  // A callback that returns void is accepted too, and its effect is the push itself.
  traversePrimArray_([&](Int x) { direct.push_back(x); }, arr({4, 5}));
  EXPECT_EQ(direct, (std::vector<Int>{4, 5}));
  // Element 1 succeeds and element 2 gives nothing, which makes the whole result nothing.
  EXPECT_EQ(traversePrimArray_([](Int x) { return x > 1 ? std::optional<int>() : std::optional<int>(1); }, arr({1, 2})),
            std::nullopt);
}

TEST(PureBuilders, MapsFiltersAndGenerators) {
  // The result's element type follows the callback, here from Int to double.
  EXPECT_EQ(elems(mapPrimArray([](Int x) { return static_cast<double>(x) / 2; }, arr({1, 2}))),
            (std::vector<double>{0.5, 1.0}));
  EXPECT_EQ(elems(imapPrimArray([](Int i, Int x) { return i * 100 + x; }, arr({1, 2}))), (std::vector<Int>{1, 102}));
  EXPECT_EQ(sizeofPrimArray(filterPrimArray([](Int) { return false; }, arr({1, 2, 3}))), 0);
  PrimArray<Int> all = filterPrimArray([](Int) { return true; }, arr({1, 2, 3}));
  EXPECT_TRUE(all == arr({1, 2, 3}));
  EXPECT_EQ(elems(filterPrimArray([](Int x) { return x % 2 == 1; }, arr({1, 2, 3, 5}))), (std::vector<Int>{1, 3, 5}));
  auto halves = mapMaybePrimArray(
      [](Int x) { return x % 2 == 0 ? std::optional<Word8>(static_cast<Word8>(x / 2)) : std::nullopt; },
      arr({4, 1, 8, 3}));
  EXPECT_EQ(elems(halves), (std::vector<Word8>{2, 4}));
  // Two one-byte elements remain, so the storage must be cut to 2 bytes and not keep room for the
  // four inputs.
  EXPECT_EQ(halves.byteArray().size(), 2);
  EXPECT_EQ(elems(generatePrimArray(4, [](Int i) { return static_cast<Word16>(i * i); })),
            (std::vector<Word16>{0, 1, 4, 9}));
  // A negative length counts as zero.
  EXPECT_EQ(sizeofPrimArray(generatePrimArray(-3, [](Int i) { return i; })), 0);
  EXPECT_EQ(elems(replicatePrimArray<float>(3, 1.5f)), (std::vector<float>{1.5f, 1.5f, 1.5f}));
  EXPECT_EQ(sizeofPrimArray(replicatePrimArray<Int>(-2, 1)), 0);
}

TEST(ApplicativeBuilders, EmptyInputsArePureEmptyWithoutCallingF) {
  int calls = 0;
  auto f = [&](Int x) {
    ++calls;
    return std::optional<Int>(x);
  };
  auto r = traversePrimArray(f, arr({}));
  // An empty input is a success that holds an empty array, not a missing result.
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(sizeofPrimArray(*r), 0);
  auto g = generatePrimArrayA(0, [&](Int i) {
    ++calls;
    return std::optional<Int>(i);
  });
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(sizeofPrimArray(*g), 0);
  EXPECT_EQ(calls, 0);
}

TEST(ApplicativeBuilders, EffectsRunInAscendingOrderBeforeAnyWrite) {
  auto rec = traversePrimArray([](Int x) { return Rec<Int>{{"f " + std::to_string(x)}, x * 2}; }, arr({1, 2, 3}));
  EXPECT_EQ(rec.first, (Log{"f 1", "f 2", "f 3"}));
  EXPECT_EQ(elems(rec.second), (std::vector<Int>{2, 4, 6}));
  // The index is added to the element: 5 + 0 and 5 + 1.
  auto irec = itraversePrimArray([](Int i, Int x) { return Rec<Int>{{std::to_string(i)}, x + i}; }, arr({5, 5}));
  EXPECT_EQ(irec.first, (Log{"0", "1"}));
  EXPECT_EQ(elems(irec.second), (std::vector<Int>{5, 6}));
  // A failing effect stops the traversal.
  int calls = 0;
  auto none = traversePrimArray(
      [&](Int x) {
        ++calls;
        return x == 2 ? std::nullopt : std::optional<Int>(x);
      },
      arr({1, 2, 3}));
  EXPECT_FALSE(none.has_value());
  // Elements 1 and 2 were visited, and the failure at 2 kept the callback from running on 3.
  EXPECT_EQ(calls, 2);
}

// Each result of the list applicative gets an array of its own.
TEST(ApplicativeBuilders, EveryOutcomeGetsAnIndependentArray) {
  // Two choices for each of two elements give four outcomes, with the last element varying
  // fastest.
  auto results = traversePrimArray([](Int x) { return std::vector<Int>{x, x * 10}; }, arr({1, 2}));
  ASSERT_EQ(results.size(), 4u);
  std::vector<std::vector<Int>> got;
  for (auto& a : results) got.push_back(elems(a));
  EXPECT_EQ(got, (std::vector<std::vector<Int>>{{1, 2}, {1, 20}, {10, 2}, {10, 20}}));
  // Outcomes that shared one buffer would overwrite each other, so every pair must differ in
  // identity as well.
  for (std::size_t i = 0; i < results.size(); ++i)
    for (std::size_t j = i + 1; j < results.size(); ++j) EXPECT_FALSE(Kern::ptrEq(results[i], results[j]));
}

TEST(ApplicativeBuilders, FiltersAndGenerators) {
  auto kept = filterPrimArrayA([](Int x) { return Rec<bool>{{std::to_string(x)}, x != 2}; }, arr({1, 2, 3}));
  // The log also holds the rejected element 2, because the predicate's effect runs whether or not
  // the element is kept.
  EXPECT_EQ(kept.first, (Log{"1", "2", "3"}));
  EXPECT_EQ(elems(kept.second), (std::vector<Int>{1, 3}));
  // Two kept elements of 8 bytes each, so the storage is trimmed from 24 bytes to 16.
  EXPECT_EQ(kept.second.byteArray().size(), 16);
  // Identity adds no effect of its own. Element 1 is dropped, while 2 and 4 become 1.0 and 2.0.
  auto mm = mapMaybePrimArrayA(
      [](Int x) {
        return Kern::Identity<std::optional<double>>{x > 1 ? std::optional<double>(x * 0.5) : std::nullopt};
      },
      arr({1, 2, 4}));
  EXPECT_EQ(elems(mm.value), (std::vector<double>{1.0, 2.0}));
  auto gen = generatePrimArrayA(3, [](Int i) { return Rec<Int>{{"g" + std::to_string(i)}, -i}; });
  EXPECT_EQ(gen.first, (Log{"g0", "g1", "g2"}));
  EXPECT_EQ(elems(gen.second), (std::vector<Int>{0, -1, -2}));
  // One action is given, and its effect is repeated for each slot, hence three log entries.
  auto rep = replicatePrimArrayA(3, Rec<Int>{{"r"}, 7});
  EXPECT_EQ(rep.first, (Log{"r", "r", "r"}));
  EXPECT_EQ(elems(rep.second), (std::vector<Int>{7, 7, 7}));
  auto choices = replicatePrimArrayA(2, std::vector<Int>{0, 1});
  EXPECT_EQ(choices.size(), 4u);
  // The outcomes come as {0, 0}, {0, 1}, {1, 0}, {1, 1}, so index 2 is {1, 0}.
  EXPECT_EQ(elems(choices[2]), (std::vector<Int>{1, 0}));
}

TEST(StateTokenBuilders, ResultsAreWrittenAsTheyCome) {
  std::vector<Int> order;
  auto t = traversePrimArrayP(
      IO{},
      [&](Int x) {
        order.push_back(x);
        return x + 1;
      },
      arr({3, 4}));
  EXPECT_EQ(elems(t), (std::vector<Int>{4, 5}));
  EXPECT_EQ(order, (std::vector<Int>{3, 4}));
  auto it = itraversePrimArrayP(
      IO{}, [](Int i, Int x) { return i - x; }, arr({3, 4}));
  // Both elements give the same number: 0 - 3 and 1 - 4.
  EXPECT_EQ(elems(it), (std::vector<Int>{-3, -3}));
  auto mm = mapMaybePrimArrayP(
      IO{}, [](Int x) { return x > 2 ? std::optional<Int>(x) : std::nullopt; }, arr({5, 1, 3, 2}));
  EXPECT_EQ(elems(mm), (std::vector<Int>{5, 3}));
  // Two of four elements are kept, so 16 bytes remain of the 32 that the input takes.
  EXPECT_EQ(mm.byteArray().size(), 16);
  auto fl = filterPrimArrayP(
      IO{}, [](Int x) { return x != 1; }, arr({1, 2, 1}));
  EXPECT_EQ(elems(fl), (std::vector<Int>{2}));
  EXPECT_EQ(sizeofPrimArray(generatePrimArrayP(IO{}, 0, [](Int i) { return i; })), 0);
  EXPECT_EQ(elems(generatePrimArrayP(IO{}, 3, [](Int i) { return i * 2; })), (std::vector<Int>{0, 2, 4}));
  Int n = 0;
  // The action runs again for each element, so the counter yields 1, 2, 3 and not one value three
  // times.
  EXPECT_EQ(elems(replicatePrimArrayP(IO{}, 3, [&] { return ++n; })), (std::vector<Int>{1, 2, 3}));
  // The same builder works with the token that runST supplies, and the finished array can leave
  // the block because it is immutable.
  auto inST =
      Control::Monad::Primitive::runST([](auto st) { return generatePrimArrayP(st, 2, [](Int i) { return i + 1; }); });
  EXPECT_EQ(elems(inST), (std::vector<Int>{1, 2}));
}

TEST(StateTokenBuilders, AnExceptionKeepsTheEffectsAlreadyRun) {
  std::vector<Int> done;
  EXPECT_THROW((void)traversePrimArrayP(
                   IO{},
                   [&](Int x) {
                     if (x == 2) throw Kern::ErrorCall("element 2");
                     done.push_back(x);
                     return x;
                   },
                   arr({0, 1, 2, 3})),
               Kern::ErrorCall);
  // The pushes for 0 and 1 are not undone by the exception, and element 3 is not reached.
  EXPECT_EQ(done, (std::vector<Int>{0, 1}));
}

}  // namespace

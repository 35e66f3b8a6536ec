/*
 * Tests the core of the boxed array: building from lists, freezing and thawing, copying, cloning,
 * running builders and releasing elements. Mutable arrays are made with an IO token or inside
 * runArray and createArray, then turned into immutable ones whose contents elems copies out.
 * Whether two handles share storage is tested by writing through one and reading the other, or
 * with ptrEq. Lazy elements with a run counter show what has been forced, and the use count of a
 * shared_ptr shows how many slots hold an element.
 */
#include <Data/Primitive/Array.hpp>
#include <Data/Primitive/Array/Instances.hpp>
#include <Data/Primitive/Array/Read.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Read.hpp>
#include <gtest/gtest.h>

#include "KernTest.hpp"
#include "Ranges.hpp"

#include <atomic>
#include <memory>
#include <ranges>
#include <string>
#include <vector>

using namespace Data::Primitive;
using Control::Monad::Primitive::IO;
using Control::Monad::Primitive::runST;
using Kern::Lazy;

namespace {

template <class T>
std::vector<T> elems(const Array<T>& a) {
  return std::vector<T>(a.begin(), a.end());
}

using KernTest::errorText;

// Raises why when its value is demanded, so storing it is harmless and forcing it is visible.
Lazy<int> boom(const char* why) { return Lazy<int>::failing(Kern::ErrorCall(why)); }

// A deferred value that counts how often it is computed.
Lazy<int> counted(int v, std::shared_ptr<int> runs) {
  // Both captures are copies, so the deferred computation remains valid after counted returns, and
  // the counter is shared with the test.
  return Lazy<int>::defer([v, runs] {
    ++*runs;
    return v;
  });
}

}  // namespace

TEST(Array, FromListNChecksTheLengthAndLooksAtMostNPlusOneCells) {
  EXPECT_EQ(elems(arrayFromListN(3, std::vector<int>{1, 2, 3})), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(errorText([] {
              (void)arrayFromListN(3, std::vector<int>{1, 2});
            }),
            "Data.Primitive.Array.fromListN: list length less than specified size");
  EXPECT_EQ(errorText([] {
              (void)arrayFromListN(3, std::vector<int>{1, 2, 3, 4});
            }),
            "Data.Primitive.Array.fromListN: list length greater than specified size");
  // An endless list: the fourth cell is reached and raises the longer-than
  // error; the length is known before any element is produced.
  int seen = 0;
  const rsupport::Counting<int> endless(-1, &seen);
  EXPECT_EQ(errorText([&] { (void)arrayFromListN(3, endless); }),
            "Data.Primitive.Array.fromListN: list length greater than specified size");
  EXPECT_EQ(seen, 0);
  // Count 0: the list is not examined at all and the result is the shared empty array.
  Array<int> e = arrayFromListN(0, rsupport::Counting<int>());
  EXPECT_TRUE(Kern::ptrEq(e, emptyArray<int>()));
}

TEST(Array, CountsAreCheckedAgainstTheListBeforeAllocating) {
  // A count far beyond memory, or negative, with a short list: the length
  // error, without allocating the count's slots first (Lazy slots included).
  const struct {
    // A negative count matches no list. An element in hand makes the list too long, so -1 with {1}
    // reports greater; with none it is too short, so -5 with {} reports less.
    Int n;
    std::vector<int> xs;
    const char* text;
  } cases[] = {
      {1000000000, {1}, "Data.Primitive.Array.fromListN: list length less than specified size"},
      {Int{1} << 62, {1, 2}, "Data.Primitive.Array.fromListN: list length less than specified size"},
      {-1, {1}, "Data.Primitive.Array.fromListN: list length greater than specified size"},
      {-5, {}, "Data.Primitive.Array.fromListN: list length less than specified size"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorText([&] { (void)arrayFromListN(c.n, c.xs); }), c.text) << c.n;
    std::vector<Lazy<int>> lazy(c.xs.begin(), c.xs.end());
    EXPECT_EQ(errorText([&] { (void)arrayFromListN(c.n, lazy); }), c.text) << c.n;
  }
  // A single-pass list is taken as it arrives and checked the same way.
  rsupport::SinglePass<int> in({4, 5, 6});
  EXPECT_EQ(elems(arrayFromListN(3, in)), (std::vector<int>{4, 5, 6}));
  rsupport::SinglePass<int> big({1, 2});
  // The length of a single-pass list is known only once it ends, so the huge count must not decide
  // how many slots are reserved beforehand.
  EXPECT_EQ(errorText([&] { (void)arrayFromListN(1000000000, big); }),
            "Data.Primitive.Array.fromListN: list length less than specified size");
  // The reader's count goes through the same check.
  EXPECT_EQ(errorText([] { (void)Kern::read<Array<int>>(std::string_view("fromListN 1000000000 [1]")); }),
            "Data.Primitive.Array.fromListN: list length less than specified size");
  EXPECT_EQ(errorText([] { (void)Kern::read<Array<int>>(std::string_view("fromListN (-2) [1]")); }),
            "Data.Primitive.Array.fromListN: list length greater than specified size");
}

TEST(Array, TheLengthErrorCarriesTheModulesCallSite) {
  // The exception is caught by hand because the call stack is needed here, not just the message.
  try {
    (void)arrayFromListN(2, std::vector<int>{1});
    // Reached only if no error was raised, in which case the checks in the handler would be
    // skipped unnoticed.
    FAIL();
  } catch (const Kern::ErrorCall& e) {
    ASSERT_TRUE(e.callStack().has_value());
    EXPECT_EQ(e.callStack()->front().loc.file, "Data/Primitive/Array");
  }
}

TEST(Array, ListBuildersStoreElementsUnforced) {
  auto runs = std::make_shared<int>(0);
  // One slot would raise and the other would count its run, so a builder that forced either of
  // them would be noticed.
  Array<Lazy<int>> a = arrayFromListN(2, std::vector<Lazy<int>>{boom("first"), counted(7, runs)});
  EXPECT_EQ(*runs, 0);
  EXPECT_EQ(a.size(), 2);
  EXPECT_EQ(indexArray(a, 1).value(), 7);
  // Reading slot 1 first worked although slot 0 is a failing value; the error belongs to that slot
  // alone.
  EXPECT_EQ(errorText([&] { (void)indexArray(a, 0).value(); }), "first");
  // indexArrayM returns the slot unevaluated.
  Array<Lazy<int>> b = arrayFromList(std::vector<Lazy<int>>{counted(1, runs)});
  // The lookup finishes in the optional context without computing the element, so finding a slot
  // and forcing it stay separate steps.
  std::optional<Lazy<int>> m = indexArrayM<Kern::MaybeF>(b, 0);
  ASSERT_TRUE(m.has_value());
  EXPECT_FALSE(m->isEvaluated());
  EXPECT_TRUE(Kern::ptrEq(arrayFromList(std::vector<int>{}), emptyArray<int>()));
}

TEST(Array, UnsafeFromListNPrimeForcesTheRestAndStopsAtN) {
  auto runsY = std::make_shared<int>(0), runsA = std::make_shared<int>(0);
  Array<Lazy<int>> a = unsafeArrayFromListNPrime(3, counted(1, runsY), std::vector<Lazy<int>>{counted(2, runsA)});
  ASSERT_EQ(a.size(), 3);
  EXPECT_EQ(*runsA, 1);  // forced when the array is built
  EXPECT_EQ(*runsY, 0);  // y is not
  // Three slots are requested, but y and a one-element list fill only two. Slot 2 keeps y, and it
  // is the same Lazy as in slot 0, not a recomputed one.
  EXPECT_TRUE(Kern::ptrEq(a[0], a[2]));
  EXPECT_EQ(a[1].value(), 2);
  // A list longer than n - 1 is cut at n instead of written past the end.
  Array<int> b = unsafeArrayFromListNPrime(2, 0, std::vector<int>{1, 2, 3, 4, 5});
  // With n = 2, y takes slot 0 and one list element takes slot 1; the remaining four are not
  // stored.
  EXPECT_EQ(elems(b), (std::vector<int>{0, 1}));
  // With n = 0 even y is dropped.
  EXPECT_TRUE(Kern::ptrEq(unsafeArrayFromListNPrime(0, 9, std::vector<int>{1}), emptyArray<int>()));
}

TEST(Array, MapPrimeForcesResultsInIndexOrder) {
  std::vector<int> seen;
  auto f = [&seen](int x) {
    seen.push_back(x);
    if (x == 2) throw Kern::ErrorCall("two");
    // Returning a deferred value separates calling f from forcing its result, so that both can be
    // observed.
    return Lazy<int>::defer([x] { return x * 10; });
  };
  EXPECT_EQ(errorText([&] { (void)mapArrayPrime(f, arrayFromList({1, 2, 3})); }), "two");
  // The error at 2 stops the walk, so 3 is not visited.
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  Array<Lazy<int>> r =
      mapArrayPrime([](int x) { return Lazy<int>::defer([x] { return x + 1; }); }, arrayFromList({1, 2}));
  // Nothing here has asked for a value yet, so the forcing must have happened inside
  // mapArrayPrime.
  EXPECT_TRUE(r[0].isEvaluated());
  EXPECT_TRUE(r[1].isEvaluated());
  EXPECT_TRUE(Kern::ptrEq(mapArrayPrime([](int x) { return x; }, emptyArray<int>()), emptyArray<int>()));
}

TEST(Array, FreezeCopiesAndUnsafeFreezeShares) {
  IO io;
  auto m = newArray(io, 3, 0);
  Array<int> copy = freezeArray(m, 0, 3);
  // The arguments are offset and length, so this takes indices 1 and 2.
  Array<int> slice = freezeArray(m, 1, 2);
  // A second handle to the same storage, not a copy. That is why the write through m below shows
  // up in shared.
  auto alias = m;
  Array<int> shared = unsafeFreezeArray(alias);
  // This must come after all three freezes: the two copies keep 0 in every slot, while the array
  // frozen in place changes to 5 at index 1.
  writeArray(m, 1, 5);
  EXPECT_EQ(elems(copy), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(elems(slice), (std::vector<int>{0, 0}));
  EXPECT_EQ(elems(shared), (std::vector<int>{0, 5, 0}));
  // Thawing in place: writes show through every holder of the array.
  auto t = unsafeThawArray(io, shared);
  writeArray(t, 0, 9);
  EXPECT_EQ(shared[0], 9);
  // thawArray copies, unlike the thaw in place above, so the write at index 2 leaves shared
  // untouched.
  auto thawed = thawArray(io, shared, 0, 3);
  writeArray(thawed, 2, 4);
  EXPECT_EQ(shared[2], 0);
  EXPECT_EQ(readArray(thawed, 2), 4);
}

TEST(Array, MutableIdentityIsStorageNotContents) {
  IO io;
  auto a = newArray(io, 2, 1);
  // Same size and same contents as a, but a separate allocation, so the two must compare as
  // different.
  auto b = newArray(io, 2, 1);
  EXPECT_TRUE(sameMutableArray(a, a));
  EXPECT_FALSE(sameMutableArray(a, b));
  EXPECT_TRUE(a == a);
  EXPECT_TRUE(a != b);
}

TEST(Array, CopyMutableArrayOntoItselfBehavesAsThroughATemporary) {
  struct Case {
    Int doff, soff, n;
    std::vector<int> want;
  };
  // The ranges overlap, so the copy direction matters. Shifting right with a plain forward loop
  // would spread the first 0 over the whole array, and shifting left with a backward loop would
  // spread the final 4.
  const Case cases[] = {
      {1, 0, 4, {0, 0, 1, 2, 3}},  // shift right by one
      {0, 1, 4, {1, 2, 3, 4, 4}},  // shift left by one
      {0, 0, 5, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    Array<int> a = runArray([&](auto st) {
      // Each case starts from its own thawed copy, so one shift cannot affect the next.
      auto m = thawArray(st, arrayFromList({0, 1, 2, 3, 4}), 0, 5);
      copyMutableArray(m, c.doff, m, c.soff, c.n);
      return m;
    });
    EXPECT_EQ(elems(a), c.want) << c.doff << " " << c.soff;
  }
  IO io;
  auto m = newArray(io, 4, 0);
  // Destination and its offset come first, then the source and its offset: 8 and 9 land in slots 1
  // and 2, and the outer slots keep their fill.
  copyArray(m, 1, arrayFromList({7, 8, 9}), 1, 2);
  EXPECT_EQ(elems(unsafeFreezeArray(m)), (std::vector<int>{0, 8, 9, 0}));
}

TEST(Array, ClonesAreFreshEvenWhenEmpty) {
  Array<int> a = arrayFromList({1, 2, 3, 4});
  EXPECT_EQ(elems(cloneArray(a, 1, 2)), (std::vector<int>{2, 3}));
  // Cloning zero elements still allocates, so an empty result is not necessarily the shared empty
  // array.
  EXPECT_FALSE(Kern::ptrEq(cloneArray(a, 0, 0), emptyArray<int>()));
  IO io;
  auto m = newArray(io, 0, 0);
  EXPECT_FALSE(Kern::ptrEq(unsafeFreezeArray(m), emptyArray<int>()));
  // Offset 2 and length 2 select the last two of the four elements.
  auto c = cloneMutableArray(thawArray(io, a, 0, 4), 2, 2);
  EXPECT_EQ(elems(unsafeFreezeArray(c)), (std::vector<int>{3, 4}));
}

TEST(Array, CreateArrayOfZeroRunsNothing) {
  bool ran = false;
  // The builder both sets a flag and throws, so running it for size 0 could not go unnoticed.
  Array<int> a = createArray(0, 1, [&](auto, auto&) {
    ran = true;
    throw Kern::ErrorCall("never");
  });
  EXPECT_FALSE(ran);
  EXPECT_TRUE(Kern::ptrEq(a, emptyArray<int>()));
  // Slots the builder does not write keep the fill value 7.
  Array<int> b = createArray(3, 7, [](auto, auto& m) { writeArray(m, 1, 2); });
  EXPECT_EQ(elems(b), (std::vector<int>{7, 2, 7}));
}

TEST(Array, TraverseArrayPRunsEffectsInIndexOrderIntoFreshStorage) {
  IO io;
  std::vector<int> log;
  Array<int> r = traverseArrayP(
      io,
      [&](int x) {
        log.push_back(x);
        return x * 2;
      },
      arrayFromList({3, 1, 2}));
  EXPECT_EQ(log, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(elems(r), (std::vector<int>{6, 2, 4}));
  // An empty input still gets its own storage here, so callers cannot use identity with the shared
  // empty array to detect emptiness.
  EXPECT_FALSE(Kern::ptrEq(traverseArrayP(
                               io, [](int x) { return x; }, emptyArray<int>()),
                           emptyArray<int>()));
}

TEST(Array, ElementsAreDestroyedWithTheirLastHolder) {
  auto token = std::make_shared<int>(1);
  {
    IO io;
    auto m = newArray(io, 3, token);
    // One reference is held by token itself and one by each of the three slots.
    EXPECT_EQ(token.use_count(), 4);
    Array<std::shared_ptr<int>> frozen = freezeArray(m, 0, 2);
    // Freezing by copy adds one holder for each of the two copied slots, taking the count from 4
    // to 6.
    EXPECT_EQ(token.use_count(), 6);
  }
  // Both arrays have gone out of scope, so only token is left; a higher count would mean a slot
  // was not destroyed.
  EXPECT_EQ(token.use_count(), 1);
  // A builder that fails part way releases what it had stored.
  std::vector<std::shared_ptr<int>> two{token, token};
  EXPECT_EQ(errorText([&] { (void)arrayFromListN(3, two); }),
            "Data.Primitive.Array.fromListN: list length less than specified size");
  // token and its two copies in the vector make 3. References still held by the abandoned build
  // would push the count higher.
  EXPECT_EQ(token.use_count(), 3);
}

TEST(Array, PlaceholdersOfLazySlotsRaiseTheModulesFillTexts) {
  struct Case {
    const Lazy<int>& fill;
    const char* text;
  };
  // A placeholder stands in a Lazy slot until the builder writes the real element. Forcing one
  // that was left behind raises a text naming the operation, so an unfilled slot can be traced to
  // its builder.
  const Case cases[] = {
      {detail::placeholder<ArrayNames, int, Fill::FromListN>(),
       "Data.Primitive.Array.fromListN: uninitialized element"},
      {detail::placeholder<ArrayNames, int, Fill::MapPrime>(), "Data.Primitive.Array.mapArray': impossible"},
      {detail::placeholder<ArrayNames, int, Fill::Traverse>(), "Data.Primitive.Array.traverse: bad indexing"},
      {detail::placeholder<ArrayNames, int, Fill::Bind>(), "Data.Primitive.Array.>>=: impossible"},
      {detail::placeholder<ArrayNames, int, Fill::ApLeft>(), "Data.Primitive.Array.<*: impossible"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorText([&] { (void)c.fill.value(); }), c.text);
  // A finished build has replaced every one of them.
  Array<Lazy<int>> a = arrayFromListN(2, std::vector<Lazy<int>>{Lazy<int>(1), Lazy<int>(2)});
  EXPECT_EQ(a[0].value() + a[1].value(), 3);
}

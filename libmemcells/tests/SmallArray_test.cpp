/*
 * Tests small boxed arrays, which share their instances with the larger boxed array but carry
 * their own names in errors and quoted code. The tests go from mutable arrays, with shrinking,
 * resizing and identity, to the builders and the texts they raise, and then to the shared
 * instances, reading, printing and quoting. Checks with ptrEq matter as much as those on contents,
 * because several operations must return the one shared empty array instead of a new one. The
 * reading test also passes through the list builder, whose length error it expects.
 */
#include <Data/Primitive/SmallArray.hpp>
#include <Data/Primitive/SmallArray/Data.hpp>
#include <Data/Primitive/SmallArray/Instances.hpp>
#include <Data/Primitive/SmallArray/Lift.hpp>
#include <Data/Primitive/SmallArray/Read.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Read.hpp>
#include <Kern/Show.hpp>
#include <Language/Lumen/TH/Syntax.hpp>
#include <gtest/gtest.h>

#include "KernTest.hpp"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using namespace Data::Primitive;
using Control::Monad::Primitive::IO;
using Kern::Lazy;
namespace TH = Language::Lumen::TH::Syntax;

namespace {

template <class T>
std::vector<T> elems(const SmallArray<T>& a) {
  return std::vector<T>(a.begin(), a.end());
}

template <class T>
SmallArray<T> sarr(std::initializer_list<T> xs) {
  return smallArrayFromList(xs);
}

using KernTest::errorText;

}  // namespace

TEST(SmallArray, ShrinkLowersTheCountInPlace) {
  IO io;
  auto token = std::make_shared<int>(0);
  auto m = newSmallArray(io, 5, token);
  shrinkSmallMutableArray(m, 2);
  EXPECT_EQ(getSizeofSmallMutableArray(m), 2);
  // Before the shrink there were six owners, five slots and token itself. Two slots and token
  // remain, which makes three.
  EXPECT_EQ(token.use_count(), 3);  // the dropped slots released their values
}

TEST(SmallArray, ResizeKeepsSmallerAndEqualCountsInPlace) {
  IO io;
  auto m = newSmallArray(io, 3, 1);
  writeSmallArray(m, 2, 7);
  auto same = resizeSmallMutableArray(m, 3, 0);
  EXPECT_TRUE(same == m);
  auto smaller = resizeSmallMutableArray(m, 2, 0);
  // Shrinking happens in place, so m and same have two elements from here on as well.
  EXPECT_TRUE(smaller == m);
  EXPECT_EQ(getSizeofSmallMutableArray(m), 2);

  auto n = newSmallArray(io, 2, 4);
  auto larger = resizeSmallMutableArray(n, 4, 9);
  EXPECT_FALSE(larger == n);
  // Growing makes a new array: the two old values are copied and the added slots take the fill
  // value 9. The original n keeps its two elements, as the next check shows.
  EXPECT_EQ(elems(unsafeFreezeSmallArray(larger)), (std::vector<int>{4, 4, 9, 9}));
  EXPECT_EQ(elems(freezeSmallArray(n, 0, 2)), (std::vector<int>{4, 4}));
}

TEST(SmallArray, MutableEqualityIsIdentity) {
  IO io;
  auto a = newSmallArray(io, 2, 0);
  auto b = newSmallArray(io, 2, 0);
  EXPECT_TRUE(a == a);
  EXPECT_FALSE(a == b);
}

TEST(SmallArray, RunAndCreateFreezeWhatTheThreadWrote) {
  auto a = runSmallArray([](auto st) {
    auto m = newSmallArray(st, 3, 1);
    writeSmallArray(m, 2, 5);
    return m;
  });
  static_assert(std::is_same_v<decltype(a), SmallArray<int>>);
  EXPECT_EQ(elems(a), (std::vector<int>{1, 1, 5}));
  // The array starts as three 7s, the callback overwrites slot 0, and the result is frozen after
  // it returns.
  SmallArray<int> b = createSmallArray(3, 7, [](auto, auto& m) { writeSmallArray(m, 0, 2); });
  EXPECT_EQ(elems(b), (std::vector<int>{2, 7, 7}));
}

TEST(SmallArray, BuildersShareTheEmptyArrayAndCheckLengths) {
  bool ran = false;
  // For a count of zero the shared empty array comes back at once, and the callback is not run.
  EXPECT_TRUE(Kern::ptrEq(createSmallArray(0, 1, [&](auto, auto&) { ran = true; }), emptySmallArray<int>()));
  EXPECT_FALSE(ran);
  // A count of zero is answered before the list is looked at, so the two surplus elements raise no
  // error here, unlike in primArrayFromListN.
  EXPECT_TRUE(Kern::ptrEq(smallArrayFromListN(0, std::vector<int>{1, 2}), emptySmallArray<int>()));
  EXPECT_EQ(errorText([] {
              (void)smallArrayFromListN(3, std::vector<int>{1, 2});
            }),
            "Data.Primitive.SmallArray.smallArrayFromListN: list length less than specified size");
  EXPECT_EQ(errorText([] {
              (void)smallArrayFromListN(2, std::vector<int>{1, 2, 3});
            }),
            "Data.Primitive.SmallArray.smallArrayFromListN: list length greater than specified size");
  auto runs = std::make_shared<int>(0);
  auto counted = [runs](int v) {
    return Lazy<int>::defer([v, runs] {
      ++*runs;
      return v;
    });
  };
  // The given value goes into slot 0 and the list fills the slots from 1 on. The list is one
  // short, so slot 2 still holds the given value, the same object as slot 0. Of the two deferred
  // values, just one is run by the build.
  SmallArray<Lazy<int>> u = unsafeSmallArrayFromListNPrime(3, counted(0), std::vector<Lazy<int>>{counted(1)});
  EXPECT_EQ(*runs, 1);
  EXPECT_TRUE(Kern::ptrEq(u[0], u[2]));
  // This builder checks no lengths: with two slots, the list supplies slot 1 and its remaining 2
  // and 3 are dropped.
  EXPECT_EQ(elems(unsafeSmallArrayFromListNPrime(2, 0, std::vector<int>{1, 2, 3})), (std::vector<int>{0, 1}));
}

TEST(SmallArray, RaisesItsOwnTexts) {
  struct Case {
    const char* text;
    std::function<void()> run;
  };
  // Each row pairs a full message with an action that must raise it. In the mfix row the function
  // asks for its own result before it has returned an array, which is what makes it strict.
  const Case cases[] = {
      {"Data.Primitive.SmallArray.foldr1: Empty SmallArray",
       [] { Kern::foldr1([](int a, int) { return a; }, emptySmallArray<int>()); }},
      {"Data.Primitive.SmallArray.foldl1: Empty SmallArray",
       [] { Kern::foldl1([](int a, int) { return a; }, emptySmallArray<int>()); }},
      {"Data.Primitive.SmallArray.maximum: Empty SmallArray", [] { Kern::maximum(emptySmallArray<int>()); }},
      {"Data.Primitive.SmallArray.minimum: Empty SmallArray", [] { Kern::minimum(emptySmallArray<int>()); }},
      {"Data.Primitive.SmallArray.stimes: negative multiplier", [] { (void)stimes(-1, sarr({1})); }},
      {"Data.Primitive.SmallArray.some: infinite arrays are not well defined", [] { (void)some(sarr({1})); }},
      {"Data.Primitive.SmallArray.many: infinite arrays are not well defined", [] { (void)many(sarr({1})); }},
      {"Data.Primitive.SmallArray.traverse: bad indexing", [] { SmallArrayNames::badTraverseValue(); }},
      {"Data.Primitive.SmallArray.smallArrayFromListN: uninitialized element",
       [] { detail::placeholder<SmallArrayNames, int, Fill::FromListN>().value(); }},
      {"Data.Primitive.SmallArray.mapSmallArray': impossible",
       [] { detail::placeholder<SmallArrayNames, int, Fill::MapPrime>().value(); }},
      {"mfix for Data.Primitive.SmallArray applied to strict function.",
       [] { (void)mfix<int>([](const Lazy<int>& self) { return sarr({self.value()}); }); }},
  };
  for (const Case& c : cases) EXPECT_EQ(errorText(c.run), c.text);
  try {
    (void)smallArrayFromListN(1, std::vector<int>{});
  } catch (const Kern::ErrorCall& e) {
    ASSERT_TRUE(e.callStack().has_value());
    EXPECT_EQ(e.callStack()->front().loc.file, "Data/Primitive/SmallArray");
  }
}

TEST(SmallArray, SharesTheInstancesOfTheBoxedArray) {
  SmallArray<int> ab = sarr({1, 2}), xyz = sarr({7, 8, 9});
  // apRight repeats the whole right array once for each left element, while apLeft repeats each
  // left element three times, the length of the right array.
  EXPECT_EQ(elems(Kern::apRight(ab, xyz)), (std::vector<int>{7, 8, 9, 7, 8, 9}));
  EXPECT_EQ(elems(Kern::apLeft(ab, xyz)), (std::vector<int>{1, 1, 1, 2, 2, 2}));
  EXPECT_EQ(elems(stimes(3, ab)), (std::vector<int>{1, 2, 1, 2, 1, 2}));
  EXPECT_TRUE(Kern::ptrEq(stimes(0, ab), emptySmallArray<int>()));
  auto sparse = [](int x) { return x == 2 ? emptySmallArray<int>() : sarr({x, x}); };
  // The 2 contributes nothing and the others two elements each, so the result has four slots with
  // no gap.
  EXPECT_EQ(elems(Kern::bind(sarr({1, 2, 3}), sparse)), (std::vector<int>{1, 1, 3, 3}));
  EXPECT_TRUE(Kern::ptrEq(Kern::bind(sarr({1}), [](int) { return emptySmallArray<int>(); }), emptySmallArray<int>()));
  EXPECT_TRUE(Kern::ptrEq(some(emptySmallArray<int>()), emptySmallArray<std::vector<int>>()));
  EXPECT_EQ(many(emptySmallArray<int>()).size(), 1);

  // Equality from the last slot: one element comparison when the last differ.
  int calls = 0;
  auto eq = [&calls](int a, int b) {
    ++calls;
    return a == b;
  };
  EXPECT_FALSE(smallArrayLiftEq(eq, sarr({1, 2, 3}), sarr({1, 2, 4})));
  // The lengths agree, so elements are compared, starting with the last pair, 3 and 4. They
  // differ, and the other two pairs are not looked at.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(smallArrayLiftCompare(
                [](int a, int b) {
                  return a < b ? Kern::Ordering::LT : a == b ? Kern::Ordering::EQ : Kern::Ordering::GT;
                },
                sarr({1, 2}), sarr({1, 2, 0})),
            Kern::Ordering::LT);
}

TEST(SmallArray, ShowsAndReadsAsTheBoxedArray) {
  SmallArray<int> want = sarr({1, 2, 3});
  EXPECT_EQ(Kern::show(want), Kern::show(std::vector<int>{1, 2, 3}));
  // The plain list and both named forms are accepted, although show writes just the plain list.
  for (const char* text : {"[1,2,3]", "fromList [1,2,3]", "fromListN 3 [1,2,3]"}) {
    auto got = Kern::readMaybe<SmallArray<int>>(std::string_view(text));
    ASSERT_TRUE(got.has_value()) << text;
    EXPECT_EQ(*got, want);
  }
  // The text itself parses, so the failure comes from the builder's length check and not as a
  // parse error.
  EXPECT_EQ(errorText([] { (void)Kern::read<SmallArray<int>>(std::string_view("fromListN 2 [1,2,3]")); }),
            "Data.Primitive.SmallArray.smallArrayFromListN: list length greater than specified size");
}

TEST(SmallArray, QuotesWithItsOwnNames) {
  const std::string mod = "Data.Primitive.SmallArray";
  EXPECT_EQ(TH::lift(emptySmallArray<int>()),
            TH::appE(TH::conE(TH::mkNameG_d("libmemcells", mod, "SmallArray")),
                     TH::appE(TH::varE(TH::mkNameG_v("libmemcells", mod, "emptySmallArray#")),
                              TH::conE(TH::mkNameG_d("kern-prim", "Kern.Prim", "(##)")))));
  TH::Exp e = TH::lift(sarr({1, 2}));
  const TH::AppE* outer = e.get_if<TH::AppE>();
  ASSERT_NE(outer, nullptr);
  // The outermost argument is the rest of the list after the first element, here {2}.
  EXPECT_EQ(outer->arg, TH::lift(std::vector<int>{2}));
  EXPECT_EQ(BoxedDataNames<SmallArrayNames>::dataType().name, "Data.Primitive.SmallArray.SmallArray");
  EXPECT_EQ(BoxedDataNames<SmallArrayNames>::mutableDataType().name, "Data.Primitive.SmallArray.SmallMutableArray");
}

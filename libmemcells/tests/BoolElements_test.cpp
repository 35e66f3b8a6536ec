// The boxed and small arrays over bool, through their public templates:
// built from a std::vector<bool> (whose elements are proxies), indexed,
// walked, folded, mapped, traversed, zipped, shown and read.
#include <Data/Primitive/Array.hpp>
#include <Data/Primitive/Array/Instances.hpp>
#include <Data/Primitive/Array/Read.hpp>
#include <Data/Primitive/SmallArray.hpp>
#include <Data/Primitive/SmallArray/Instances.hpp>
#include <Data/Primitive/SmallArray/Read.hpp>
#include <Kern/Read.hpp>
#include <Kern/Show.hpp>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace Data::Primitive;

namespace {

using Bools = std::vector<bool>;
// The two ends agree but the middle is not symmetric, so an array walked backwards does not pass
// for this one.
const Bools pattern{true, false, true, true};

template <class A>
void expectBoolArray(const A& a, const Bools& want) {
  // ASSERT rather than EXPECT: a wrong size leaves the helper here, before the loop could index
  // past the array.
  ASSERT_EQ(static_cast<std::size_t>(a.size()), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(a[static_cast<Int>(i)], want[i]) << i;
  EXPECT_EQ(Bools(a.begin(), a.end()), want);
}

template <class A>
void expectTemplatesOverBool(const A& a) {
  expectBoolArray(a, pattern);
  EXPECT_EQ(Kern::toList(a), pattern);
  // foldr starts at the last element: from 0 it goes 1, 3, 6, 13, so the first element ends as the
  // lowest bit.
  EXPECT_EQ(Kern::foldr([](bool x, int acc) { return acc * 2 + x; }, 0, a), 0b1101);
  // foldl starts at the first element: 1, 2, 5, 11. The two results differ, so folding from the
  // wrong end is noticed.
  EXPECT_EQ(Kern::foldl([](int acc, bool x) { return acc * 2 + x; }, 0, a), 0b1011);
  expectBoolArray(Kern::fmap([](bool x) { return !x; }, a), Bools{false, true, false, false});
  const std::optional<A> t = Kern::traverse([](bool x) { return std::optional<bool>(x); }, a);
  ASSERT_TRUE(t.has_value());
  expectBoolArray(*t, pattern);
  EXPECT_EQ(Kern::show(a), U"[True,False,True,True]");
  // Compared through show, so the parsed array has to print exactly as the source does.
  EXPECT_EQ(Kern::show(Kern::read<A>(std::string("[True,False,True,True]"))), Kern::show(a));
  EXPECT_TRUE(a == A(a));
}

TEST(BoolElements, BoxedArrays) {
  const Array<bool> a = arrayFromList(pattern);
  expectTemplatesOverBool(a);
  EXPECT_EQ(indexArray(a, 2), true);
  expectBoolArray(arrayFromListN(4, pattern), pattern);
  // The zip stops at the shorter array: true against true gives false, false against true gives
  // true, and the last two elements of a are unused.
  expectBoolArray(mzipWith([](bool x, bool y) { return x != y; }, a, arrayFromList(Bools{true, true})), Bools{false, true});
}

TEST(BoolElements, SmallArrays) {
  const SmallArray<bool> a = smallArrayFromList(pattern);
  expectTemplatesOverBool(a);
  EXPECT_EQ(indexSmallArray(a, 1), false);
}

}  // namespace

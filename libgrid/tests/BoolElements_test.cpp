// The boxed and unboxed arrays, immutable and mutable, over bool: built from
// std::vector<bool> (whose elements are proxies), read, listed, mapped,
// accumulated, thawed, frozen and shown.
#include <gtest/gtest.h>

#include <Control/Monad/ST.hpp>
#include <Data/Array/Base.hpp>
#include <Data/Array/IO.hpp>
#include <Data/Array/ST.hpp>
#include <Kern/Show.hpp>

#include <utility>
#include <vector>

using namespace Data::Array::Base;
using Control::Monad::ST::runST;

namespace {

using Bools = std::vector<bool>;
// The one false is off centre, so a reversed or shifted copy differs from the original.
const Bools pattern{true, false, true, true};

template <class A>
void expectImmutable() {
  const auto a = listArray<A>({1, 4}, pattern);
  EXPECT_EQ(elems(a), pattern);
  EXPECT_EQ(Bools(a.begin(), a.end()), pattern);
  EXPECT_EQ(at(a, 2), false);
  EXPECT_EQ(atMaybe(a, 4), std::optional<bool>(true));
  EXPECT_EQ(assocs(a), (std::vector<std::pair<Int, bool>>{{1, true}, {2, false}, {3, true}, {4, true}}));
  EXPECT_EQ(elems(amap([](bool x) { return !x; }, a)), (Bools{false, true, false, false}));
  // Position i of the result reads a at 5 - i, which reverses the array: position 3 takes the
  // false at index 2.
  EXPECT_EQ(elems(ixmap<A>({1, 4}, [](Int i) { return 5 - i; }, a)), (Bools{true, true, false, true}));
  // The second argument is ignored, so each pair toggles its element once and the outcome shows
  // how many pairs were applied.
  const auto flip = [](bool x, bool) { return !x; };
  // Duplicate indexes must all count: index 2 toggles once to true, while index 3 goes true,
  // false, true.
  EXPECT_EQ(elems(accum(flip, a, {{2, true}, {3, true}, {3, true}})), (Bools{true, true, true, true}));
  // From an initial false, index 0 ends true, index 1 has no pair and stays false, and index 2
  // toggles twice back to false.
  EXPECT_EQ(elems(accumArray<A>(flip, false, {0, 2}, {{0, true}, {2, true}, {2, true}})), (Bools{true, false, false}));
  EXPECT_TRUE(a == listArray<A>({1, 4}, pattern));
  EXPECT_EQ(Kern::show(a), U"array (1,4) [(1,True),(2,False),(3,True),(4,True)]");
}

TEST(BoolElements, ImmutableArrays) {
  expectImmutable<UArray<Int, bool>>();
  expectImmutable<Array<Int, bool>>();
}

template <class M, class A>
void expectMutable(const A& frozen) {
  const auto m = thaw<M>(frozen);
  // Index 2 holds the only false, so a write that lands makes every element true.
  writeArray(m, 2, true);
  EXPECT_EQ(readArray(m, 2), true);
  EXPECT_EQ(getElems(m), (Bools{true, true, true, true}));
  EXPECT_EQ(elems(freeze<A>(m)), (Bools{true, true, true, true}));
  // The write to m must not show here, which holds only if thaw copied the elements.
  EXPECT_EQ(elems(frozen), pattern);
  EXPECT_EQ(getElems(newListArray<M>({0, 2}, Bools{false, true, true})), (Bools{false, true, true}));
}

TEST(BoolElements, MutableArrays) {
  using Data::Array::IO::IOArray;
  using Data::Array::IO::IOUArray;
  expectMutable<IOUArray<Int, bool>>(listArray<UArray<Int, bool>>({1, 4}, pattern));
  expectMutable<IOArray<Int, bool>>(listArray<Array<Int, bool>>({1, 4}, pattern));
  // The array type depends on the state type, which is known only from the lambda's argument.
  runST([](auto st) {
    expectMutable<STUArrayOf<decltype(st), Int, bool>>(listArray<UArray<Int, bool>>({1, 4}, pattern));
    return 0;
  });
}

}  // namespace

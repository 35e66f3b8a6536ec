/*
 * Checks arrays whose elements are transactional variables, used through the general array
 * operations. Those operations receive no transaction argument: the lambdas ignore theirs, and an
 * element access works on the transaction running around it, or raises when there is none. The
 * tests cover separate elements, rollback, equality by identity and elements that were never set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KernTest.hpp"
#include <Control/Concurrent/STM/TArray.hpp>
#include <Kern/Lazy.hpp>

namespace {

using namespace Control::Concurrent::STM;
using namespace Data::Array::Base;
using KernTest::errorText;
using A = TArray<int, std::string>;

TEST(TArray, ElementsAreDistinctVariables) {
  A a = atomically([](Tx&) { return newArray<A>({0, 4}, std::string("x")); });
  EXPECT_EQ(atomically([&](Tx&) { return getNumElements(a); }), 5);
  EXPECT_EQ(atomically([&](Tx&) { return getBounds(a); }), (Bounds<int>{0, 4}));
  // Compares each pair once, 10 pairs for 5 elements: equal contents must not make two variables
  // equal.
  for (Int i = 0; i < 5; ++i)
    for (Int j = 0; j < i; ++j) EXPECT_FALSE(a.var(i) == a.var(j));
  atomically([&](Tx&) { writeArray(a, 2, std::string("y")); });
  EXPECT_EQ(atomically([&](Tx&) { return getElems(a); }), (std::vector<std::string>{"x", "x", "y", "x", "x"}));
  EXPECT_EQ(readTVarIO(a.var(2)), "y");

  // The checked operations validate indices; a failing transaction writes nothing.
  EXPECT_NE(errorText([&] {
              atomically([&](Tx&) {
                // This write is valid, while index 5 below lies past the upper bound 4. The error
                // must undo the first write too, so element 0 is read again afterwards.
                writeArray(a, 0, std::string("z"));
                writeArray(a, 5, std::string("z"));
              });
            }),
            "");
  EXPECT_EQ(readTVarIO(a.var(0)), "x");

  // Outside a transaction the element slots have no transaction to act in.
  EXPECT_EQ(errorText([&] { (void)readArray(a, 0); }), "Control.Concurrent.STM.TArray: used outside a transaction");
}

TEST(TArray, EqualityIsIdentityAndEmptyArraysAreEqual) {
  A a = newArray<A>({0, 2}, std::string("v"));
  A b = newArray<A>({0, 2}, std::string("v"));
  EXPECT_TRUE(a == a);
  EXPECT_TRUE(A(a) == a);
  EXPECT_FALSE(a == b);
  // An upper bound below the lower one gives no elements. The two empty arrays differ in bounds
  // and still compare equal.
  A e1 = newArray<A>({5, 4}, std::string());
  A e2 = newArray<A>({1, 0}, std::string());
  EXPECT_EQ(getNumElements(e1), 0);
  EXPECT_TRUE(e1.empty() && !a.empty());
  EXPECT_EQ(a.size(), 3u);
  EXPECT_TRUE(e1 == e2);
  EXPECT_FALSE(e1 == a);
  EXPECT_FALSE(a == e1);
}

TEST(TArray, UnsetElementsFailOnlyWhenUsed) {
  using L = TArray<int, Kern::Lazy<int>>;
  L a = newArray_<L>({0, 1});
  Kern::Lazy<int> x = atomically([&](Tx&) { return readArray(a, 1); });  // the read succeeds
  EXPECT_EQ(errorText([&] { (void)x.value(); }), "MArray: undefined array element");
  atomically([&](Tx&) { writeArray(a, 1, Kern::Lazy<int>(3)); });
  EXPECT_EQ(atomically([&](Tx&) { return readArray(a, 1); }).value(), 3);
  // Building from a list and freezing go through the same slots (positions
  // the list does not reach stay unset).
  L l = atomically([](Tx&) { return newListArray<L>({1, 3}, {Kern::Lazy<int>(1), Kern::Lazy<int>(2)}); });
  // Freezing must carry the unset element over without evaluating it. Bounds 1 to 3 with two
  // values leave index 3 unset, and it raises when its value is asked for.
  auto frozen = atomically([&](Tx&) { return freeze<Array<int, Kern::Lazy<int>>>(l); });
  EXPECT_EQ(at(frozen, 2).value(), 2);
  EXPECT_EQ(errorText([&] { (void)at(frozen, 3).value(); }), "MArray: undefined array element");
  L u = unsafeNewArray_<L>({0, 0});
  EXPECT_EQ(errorText([&] { (void)atomically([&](Tx&) { return readArray(u, 0); }).value(); }),
            "MArray: undefined array element");
}

}  // namespace

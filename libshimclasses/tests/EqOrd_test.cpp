/*
 * Runs the derived equality and ordering over the small described types and checks each result
 * against a fixed Ordering or truth value. The first tests call eqDefault and compareDefault
 * directly, on boxed, deferred and unboxed fields. The last puts W inside FunctorClassesDefault
 * and checks that the C++ operators, min and max fit the three-way compare, NaN included.
 */
#include "ShimTypes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "KernTest.hpp"

namespace {

namespace G = Data::Functor::Classes::Generic::Internal;
using namespace shim;
using Kern::Ordering;

// Gives a field that throws once forced, so a passing test proves the walk never reached it.
Kern::Lazy<long> failing() {
  return Kern::Lazy<long>::defer([]() -> long { throw Kern::ErrorCall("forced"); });
}

TEST(GenericEqOrd, ConstructorsByDeclarationThenFieldsLeftToRight) {
  EXPECT_TRUE(G::eqDefault(Pre(P{U'a', 1}), Pre(P{U'a', 1})));
  EXPECT_FALSE(G::eqDefault(Pre(P{U'a', 1}), Pre(P{U'a', 2})));
  EXPECT_FALSE(G::eqDefault(Pre(N{}), Pre(P{U'a', 1})));
  EXPECT_EQ(G::compareDefault(Pre(N{}), Pre(P{U'a', 1})), Ordering::LT);
  EXPECT_EQ(G::compareDefault(Pre(P{U'a', 1}), Pre(N{})), Ordering::GT);
  EXPECT_EQ(G::compareDefault(Pre(P{U'a', 9}), Pre(P{U'b', 1})), Ordering::LT);
  EXPECT_EQ(G::compareDefault(Pre(P{U'b', 1}), Pre(P{U'b', 1})), Ordering::EQ);
  EXPECT_TRUE(G::eqDefault(Empty{}, Empty{}));
  EXPECT_EQ(G::compareDefault(Empty{}, Empty{}), Ordering::EQ);
}

TEST(GenericEqOrd, FieldsAreLookedAtOnlyAsFarAsTheAnswerNeeds) {
  const Lz a = LA{Kern::Lazy<long>(1L), failing()};
  const Lz b = LA{Kern::Lazy<long>(2L), failing()};
  const Lz c = LB{failing()};
  EXPECT_FALSE(G::eqDefault(a, b));
  EXPECT_EQ(G::compareDefault(a, b), Ordering::LT);
  EXPECT_FALSE(G::eqDefault(a, c));
  EXPECT_EQ(G::compareDefault(c, a), Ordering::GT);
  // Both x fields are 1, so the walk must go on to y and the error surfaces, even though both
  // arguments are the same object.
  EXPECT_EQ(KernTest::errorText([&] { (void)G::eqDefault(a, a); }), "forced");
}

TEST(GenericEqOrd, UnboxedFields) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const W v{0, 0, 0.0F, nan, U'a'};
  EXPECT_FALSE(G::eqDefault(v, v));
  EXPECT_EQ(G::compareDefault(v, v), Ordering::GT);
  const W pz{0, 0, 0.0F, 0.0, U'a'}, nz{0, 0, -0.0F, -0.0, U'a'};
  EXPECT_TRUE(G::eqDefault(pz, nz));
  EXPECT_EQ(G::compareDefault(pz, nz), Ordering::EQ);
  // Both elements hold 0 and belong to one array, so xs + 1 against xs can differ by address
  // alone.
  const int xs[2] = {0, 0};
  // ~0ULL is the largest unsigned value; compared as signed it would be -1 and give LT.
  EXPECT_EQ(G::compareDefault(UW{~0ULL, 0, xs}, UW{0, 0, xs}), Ordering::GT);
  EXPECT_EQ(G::compareDefault(UW{0, -1, xs}, UW{0, 0, xs}), Ordering::LT);
  EXPECT_EQ(G::compareDefault(UW{0, 0, xs + 1}, UW{0, 0, xs}), Ordering::GT);
  EXPECT_EQ(G::compareDefault(W{0, 0, 0, 0, U'\U0010FFFF'}, W{0, 0, 0, 0, U'a'}), Ordering::GT);
}

// Ignores its argument, so the int in DW has no effect on the wrapped type.
struct WF {
  template <class A>
  using apply = W;
};
using DW = G::FunctorClassesDefault<WF, int>;

// compare keeps GT both ways for a NaN; the C++ order calls the pair
// unordered, so no standard algorithm meets a comparison that holds both ways.
TEST(GenericEqOrd, TheWrapperOrdersNaNAsUnordered) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const DW v{W{0, 0, 0, nan, U'a'}}, w{W{0, 0, 0, 1.0, U'a'}};
  EXPECT_EQ(compare(v, w), Ordering::GT);
  EXPECT_EQ(compare(w, v), Ordering::GT);
  EXPECT_EQ(v <=> w, std::partial_ordering::unordered);
  EXPECT_FALSE(v < w);
  EXPECT_FALSE(w < v);
  EXPECT_FALSE(v == v);
  // The check is by address because v is not even equal to itself; GT makes max take the first
  // argument and min the second.
  EXPECT_EQ(&max(v, w), &v);
  EXPECT_EQ(&min(v, w), &w);
  const DW one{W{0, 0, 0, 1.0, U'a'}}, two{W{0, 0, 0, 2.0, U'a'}};
  EXPECT_TRUE(one < two);
  EXPECT_EQ(one <=> one, std::partial_ordering::equivalent);
  const DW twoAgain = two;  // a tie: max gives the second argument, min the first
  EXPECT_EQ(&max(two, twoAgain), &twoAgain);
  EXPECT_EQ(&min(two, twoAgain), &two);
}

}  // namespace

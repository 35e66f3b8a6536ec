/*
 * Pins down three parts of the edit distance library: how the cost fields are read and recognised
 * as the default, how counted loops and folds treat their bounds and accumulator, and how a string
 * becomes an array with checked positions. Laziness is observed by planting fields that raise when
 * forced and then asking whether they were evaluated. Failures are compared as text through
 * KernTest::errorText, so the wording of each message is part of what the tests hold fixed. No
 * test shares state with another.
 */
#include <Family/levenshtein.hpp>

#include <gtest/gtest.h>

#include <vector>

#include "KernTest.hpp"

namespace E = Text::EditDistance;
using E::ConstantCost;
using E::Costs;
using E::EditCosts;
using E::VariableCost;
using Kern::Char;

namespace {

// A field that raises "Prelude.undefined" when forced.
template <class Op>
Kern::Lazy<Costs<Op>> undefinedCosts() {
  // The return type is spelled out because the body has no return statement; deduction would give
  // void, not Costs<Op>.
  return Kern::Lazy<Costs<Op>>::defer([]() -> Costs<Op> { Kern::undefined(); });
}

}  // namespace

TEST(EditCosts, DefaultsAndTheFirstOtherField) {
  EXPECT_TRUE(E::isDefaultEditCosts(E::defaultEditCosts()));
  // Comparing addresses shows that each call refers to one shared object and not to a fresh copy.
  EXPECT_EQ(&E::defaultEditCosts(), &E::defaultEditCosts());

  // The test stops at the deletion field: the undefined ones are never forced.
  const EditCosts firstIsTwo(ConstantCost{2}, undefinedCosts<Char>(), undefinedCosts<E::CharPair>(),
                             undefinedCosts<E::CharPair>());
  EXPECT_FALSE(E::isDefaultEditCosts(firstIsTwo));
  EXPECT_FALSE(firstIsTwo.insertionCosts.isEvaluated());
  EXPECT_FALSE(firstIsTwo.substitutionCosts.isEvaluated());

  // A function that always gives 1 is still not the default.
  const EditCosts variableOne(VariableCost([](Char) -> E::Int { return 1; }), ConstantCost{1}, ConstantCost{1},
                              ConstantCost{1});
  EXPECT_FALSE(E::isDefaultEditCosts(variableOne));

  // Fields in order: an undefined transposition is reached once the others are 1.
  const EditCosts lastUndefined(ConstantCost{1}, ConstantCost{1}, ConstantCost{1}, undefinedCosts<E::CharPair>());
  EXPECT_EQ(KernTest::errorText([&] { (void)E::isDefaultEditCosts(lastUndefined); }), "Prelude.undefined");
}

TEST(EditCosts, LookupsReadOneFieldAndPassTheOperandsInOrder) {
  // Declared before the costs because the substitution function holds a reference to it.
  std::vector<E::CharPair> seen;
  const EditCosts c(ConstantCost{7}, VariableCost([](Char x) -> E::Int { return x == U'b' ? 5 : 1; }),
                    VariableCost([&](const E::CharPair& p) -> E::Int {
                      seen.push_back(p);
                      return 3;
                    }),
                    undefinedCosts<E::CharPair>());
  EXPECT_EQ(E::deletionCost(c, U'q'), 7);
  EXPECT_EQ(E::insertionCost(c, U'a'), 1);
  EXPECT_EQ(E::insertionCost(c, U'b'), 5);
  EXPECT_EQ(E::substitutionCost(c, U'a', U'b'), 3);
  EXPECT_EQ(E::substitutionCost(c, U'a', U'b'), 3);  // called afresh
  EXPECT_EQ(seen, (std::vector<E::CharPair>{{U'a', U'b'}, {U'a', U'b'}}));
  // This has to come before the transposition lookup below, which forces the field and raises.
  EXPECT_FALSE(c.transpositionCosts.isEvaluated());
  EXPECT_EQ(KernTest::errorText([&] { (void)E::transpositionCost(c, U'a', U'b'); }), "Prelude.undefined");
}

TEST(LoopAndArrayUtilities, CountedLoopsAndFolds) {
  namespace M = E::MonadUtilities;
  std::vector<E::Int> run;
  // Both bounds are included, so 3 to 6 adds 3, 4, 5 and 6.
  M::loopM_(3, 6, [&](E::Int i) { run.push_back(i); });
  // A start above the end means no pass at all; a stray one would add a negative number.
  M::loopM_(2, 1, [&](E::Int i) { run.push_back(-i); });
  // One pass is expected at the largest value, adding the single 0; stepping past the end before
  // testing it would overflow.
  M::loopM_(INT64_MAX, INT64_MAX, [&](E::Int) { run.push_back(0); });
  EXPECT_EQ(run, (std::vector<E::Int>{3, 4, 5, 6, 0}));

  const std::vector<int> xs{1, 2, 3};
  // The accumulator comes first: the fold is ((10 - 1) - 2) - 3.
  EXPECT_EQ(M::foldM([](int z, int x) { return z - x; }, 10, xs), 4);
  EXPECT_EQ(M::foldM([](int z, int x) { return z - x; }, 10, std::vector<int>{}), 10);
  // The last function receives the final accumulator: 0 + 1 + 2 + 3 is 6, and 6 * 100 gives 600.
  EXPECT_EQ(M::foldMK([](int z, int x) { return z + x; }, 0, xs, [](int z) { return z * 100; }), 600);
}

TEST(LoopAndArrayUtilities, StringToArrayAndCheckedPositions) {
  namespace A = E::ArrayUtilities;
  Control::Monad::ST::runST([](auto st) {
    const auto arr = A::stringToArray(st, Kern::StringView(U"xyz"), 3);
    EXPECT_EQ(arr.lower, 1);
    EXPECT_EQ(arr.upper, 3);
    EXPECT_EQ(arr.count, 3);
    const auto read = A::unsafeReadArrayPrime(arr);
    EXPECT_EQ(read(1), U'x');
    EXPECT_EQ(read(3), U'z');
    A::unsafeWriteArray(arr, 2, U'Q');
    EXPECT_EQ(A::unsafeReadArray(arr, 2), U'Q');
    // Messages give the offset from the lower bound 1, not the index: index 4 is reported as
    // position 3, and index 0 below as -1.
    EXPECT_EQ(KernTest::errorText([&] { (void)read(4); }),
              "Text.EditDistance.ArrayUtilities: position 3 outside an array of 3 elements");
    EXPECT_EQ(KernTest::errorText([&] { A::unsafeWriteArray(arr, 0, U'a'); }),
              "Text.EditDistance.ArrayUtilities: position -1 outside an array of 3 elements");

    const auto empty = A::stringToArray(st, Kern::StringView(U""), 0);
    EXPECT_EQ(empty.upper, 0);
    EXPECT_EQ(empty.count, 0);

    // The size rule comes first, then the string's length.
    EXPECT_EQ(KernTest::errorText([&] { (void)A::stringToArray(st, Kern::StringView(U"ab"), E::Int{1} << 61); }),
              "Data.Array.Base.safe_scale: Overflow; scale: 4, n: 2305843009213693952");
    // Above, 2^61 elements of 4 bytes make 2^63, one more than Int can hold, so the size error
    // wins although the length is wrong too. These lengths pass the size rule, even -1, and fail
    // only because they differ from 2.
    for (E::Int n : {E::Int{1}, E::Int{3}, E::Int{0}, E::Int{-1}})
      EXPECT_EQ(KernTest::errorText([&] { (void)A::stringToArray(st, Kern::StringView(U"ab"), n); }),
                "Text.EditDistance.ArrayUtilities.stringToArray: length " + std::to_string(n) +
                    " given for a string of 2 characters");
    return 0;
  });
}

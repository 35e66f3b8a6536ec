// Every form of the distances run with the n-th allocation failing, and the
// ones that call cost functions with the n-th call throwing, for n = 1, 2,
// ... until a run completes: the failure reaches the caller, nothing is
// kept on the heap, and the run that completes gives the distance.
#include <gtest/gtest.h>

#include <Family/levenshtein.hpp>

#include <functional>
#include <string>
#include <vector>

#include "FailingAllocation.hpp"
#include "FaultInjection.hpp"

namespace {

namespace E = Text::EditDistance;
namespace FI = FaultInjection;
using E::Int;
using Kern::String;

// One form of the distance with its expected result. The closures may refer to locals of the test,
// so a Case must not outlive them.
struct Case {
  const char* name;
  std::function<Int()> distance;
  Int want;
};

// Steps through the letters 7 at a time, so neighbours differ: with 20 letters from 'a' it gives
// a, h, o, b. When letters has no factor 7, every letter appears once before any repeats. It must
// not be zero, being the divisor.
String cycle(std::size_t n, char32_t first, std::size_t letters) {
  String s;
  for (std::size_t i = 0; i < n; ++i) s.push_back(first + static_cast<char32_t>((i * 7) % letters));
  return s;
}

TEST(FaultSweep, DistancesGiveBackTheirMemory) {
  const String small = cycle(200, U'a', 20), smallToo = cycle(190, U'b', 20);
  // 600 distinct characters: the masks kept per block.
  const String wide = cycle(600, 0x4E00, 600), wideToo = wide.substr(1) + U"\u4000";
  // The same characters as wide, held in a vector, so one case mixes operand types. Its distance
  // is 2: wideToo lacks the first character and ends in one that wide does not contain.
  const std::vector<char32_t> tokens(wide.begin(), wide.end());
  const E::EditCosts& unit = E::defaultEditCosts();
  // Costs the same as unit, but a function in the first field keeps it from counting as the
  // default. The results of the bit vector forms therefore serve as expected values for the matrix
  // and row forms.
  const E::EditCosts byFunction(E::VariableCost([](Kern::Char) -> Int { return 1; }), E::ConstantCost{1},
                                E::ConstantCost{1}, E::ConstantCost{1});
  // Expected values that call another form are computed while this list is built, before any
  // allocation is made to fail.
  const std::vector<Case> cases{
      {"bit vectors, one word, UTF-8 to decode",
       [] { return E::Bits::levenshteinDistance("k\xc3\xa9tten", "sitting"); }, 4},
      {"bit vectors, a dense table", [&] { return E::Bits::restrictedDamerauLevenshteinDistance(small, smallToo); },
       E::SquareSTUArray::restrictedDamerauLevenshteinDistance(unit, small, smallToo)},
      {"bit vectors, masks per block", [&] { return E::levenshteinDistance(unit, tokens, wideToo); }, 2},
      {"bit vectors, a stated length beyond the pattern",
       [] { return E::Bits::levenshteinDistanceWithLengths(20000, 20000, U"abc", U"abd"); }, 19998},
      {"full matrix", [&] { return E::SquareSTUArray::levenshteinDistance(byFunction, small, smallToo); },
       E::Bits::levenshteinDistance(small, smallToo)},
      {"rows", [&] { return E::STUArray::restrictedDamerauLevenshteinDistance(byFunction, small, smallToo); },
       E::Bits::restrictedDamerauLevenshteinDistance(small, smallToo)},
  };
  for (const Case& c : cases) {
    // No distance is negative, so -1 would survive to the comparison if no run completed.
    Int got = -1;
    EXPECT_EQ(FI::sweepStrong([&] { got = c.distance(); }, [] { return 0; }, FI::Alloc), "") << c.name;
    EXPECT_EQ(got, c.want) << c.name;
  }
}

TEST(FaultSweep, CostFunctionsThatThrow) {
  const String a = cycle(120, U'a', 9), b = cycle(100, U'c', 9);
  auto one = [](Kern::Char) -> Int {
    // Ticking before the return lets the throw leave from inside the cost function, in the middle
    // of a distance.
    FI::Ledger::tick(FI::Compare);
    return 1;
  };
  auto two = [](const E::CharPair& p) -> Int {
    FI::Ledger::tick(FI::Compare);
    // The cost depends on operand order: (a, c) costs 1, while (c, a) costs 2.
    return p.first < p.second ? 1 : 2;
  };
  const E::EditCosts costs{E::VariableCost{one}, E::VariableCost{one}, E::VariableCost{two}, E::VariableCost{two}};
  using F = Int (*)(const E::EditCosts&, Kern::StringView, Kern::StringView);
  const F forms[] = {&E::SquareSTUArray::levenshteinDistance, &E::SquareSTUArray::restrictedDamerauLevenshteinDistance,
                     &E::STUArray::levenshteinDistance, &E::STUArray::restrictedDamerauLevenshteinDistance};
  for (F f : forms) {
    // The reference is the same form run without faults, so this test checks that failures do no
    // lasting harm, not that the forms agree with each other.
    const Int want = f(costs, a, b);
    Int got = -1;
    FI::Footprint start{};
    std::string broke;
    // Both function objects are built before the footprint is taken, so any memory they hold is
    // not mistaken for a leak.
    const std::function<void()> op = [&] { got = f(costs, a, b); };
    const std::function<void(bool)> check = [&](bool) {
      // Checked after failed and completed runs alike; only the first difference is kept, so the
      // report shows where things first went wrong.
      if (broke.empty()) broke = start.since();
    };
    // The reference run above ticked the ledger too, so it is reset before the sweep starts.
    FI::Ledger::reset();
    start = FI::Footprint::now();
    // Each call may throw; every 211th is made to in turn.
    const long runs = FI::sweep(op, check, FI::Any, {}, 1000000, 211);
    EXPECT_EQ(broke, "");
    // More than one run means at least one was made to fail before one completed.
    EXPECT_GT(runs, 1);
    EXPECT_EQ(got, want);
  }
}

}  // namespace

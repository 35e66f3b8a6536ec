/*
 * Checks the Clown wrapper, which holds a functor over its first type and merely names its second.
 * Functions for the second side mostly throw, so a test passes only if they are never run.
 * One-argument operations, which address that second side, therefore change nothing but the type
 * and see an empty structure, while two-argument ones act as the vector's own.
 */
#include <Data/Bifunctor/Clown.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace CL = Data::Bifunctor::Clown;
namespace B = Data::Biapplicative;
using V = std::vector<int>;
template <class A, class Bv>
using VC = CL::Clown<Kern::VectorF, A, Bv>;

const auto inc = [](int v) { return v + 1; };
// Stands in wherever a second-side function is required but must not be called.
const auto never = [](int) -> int { throw std::logic_error("called"); };

TEST(Clown, FirstSideIsTheFunctorsAndTheSecondAPhantom) {
  const VC<int, int> c{{1, 2, 3}};
  EXPECT_EQ(Kern::bimap(inc, never, c), (VC<int, int>{{2, 3, 4}}));
  EXPECT_EQ(Kern::first(inc, c), (VC<int, int>{{2, 3, 4}}));
  EXPECT_EQ(Kern::second([](int) { return std::string("never"); }, c), (VC<int, std::string>{{1, 2, 3}}));
  EXPECT_EQ(Kern::fmap(never, c), (VC<int, int>{{1, 2, 3}}));
  // Three elements are held, yet none belongs to the counted side.
  EXPECT_EQ(Kern::length(c), 0u);
  EXPECT_EQ(KernTest::errorText([&] { (void)Kern::foldl1(std::plus<>{}, c); }), "foldl1: empty structure");
  // push_back in a right fold records the visiting order: 3, then 2, then 1.
  EXPECT_EQ(Kern::bifoldr(
                [](int x, V acc) {
                  acc.push_back(x);
                  return acc;
                },
                [](int, V acc) { return acc; }, V{}, c),
            (V{3, 2, 1}));
  const auto neverOpt = [](int) -> std::optional<int> { throw std::logic_error("called"); };
  EXPECT_EQ(Kern::bitraverse([](int x) { return std::optional<int>(x * 2); }, neverOpt, c),
            std::optional(VC<int, int>{{2, 4, 6}}));
  // The action would fail on any element, but it has none to run on, so the result is present.
  EXPECT_EQ(Kern::traverse([](int) { return std::optional<char>(); }, c), std::optional(VC<int, char>{{1, 2, 3}}));
}

TEST(Clown, BiapplicativeIsTheFunctorsApplicative) {
  EXPECT_EQ((B::bipure<CL::ClownF<Kern::VectorF>>(7, 'x')), (VC<int, char>{{7}}));
  using IntFn = std::function<int(int)>;
  const VC<IntFn, IntFn> fs{{inc, [](int v) { return v * 10; }}};
  EXPECT_EQ(B::biap(fs, VC<int, int>{{1, 2}}), (VC<int, int>{{2, 3, 10, 20}}));
  const auto never2 = [](int, int) -> int { throw std::logic_error("called"); };
  // The left operand varies slowest: 1+10, 1+20, 2+10, 2+20.
  EXPECT_EQ(B::biliftA2(std::plus<>{}, never2, VC<int, int>{{1, 2}}, VC<int, int>{{10, 20}}),
            (VC<int, int>{{11, 21, 12, 22}}));
  // Two elements on the left repeat the 5 twice.
  EXPECT_EQ(B::biapRight(VC<int, int>{{1, 2}}, VC<int, int>{{5}}), (VC<int, int>{{5, 5}}));
}

TEST(Clown, ShowsInRecordForm) {
  using MC = CL::Clown<Kern::MaybeF, int, int>;
  EXPECT_EQ(KernTest::showAt(0, MC{std::optional(1)}), "Clown {runClown = Just 1}");
  EXPECT_EQ(KernTest::showAt(11, MC{std::optional(1)}), "(Clown {runClown = Just 1})");
  EXPECT_LT((VC<int, int>{{1}}), (VC<int, int>{{2}}));
}

}  // namespace

/*
 * Checks that Joker keeps a functor's value for its second side and only a type for its first.
 * Functions meant for the first side are written to throw in several tests, so passing also proves
 * that they were not called. Mapping, folding and applying otherwise give what the held vector or
 * optional gives by itself.
 */
#include <Data/Bifunctor/Joker.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace JK = Data::Bifunctor::Joker;
namespace B = Data::Biapplicative;
using V = std::vector<int>;
template <class A, class Bv>
using VJ = JK::Joker<Kern::VectorF, A, Bv>;

const auto inc = [](int v) { return v + 1; };
const auto never = [](int) -> int { throw std::logic_error("called"); };

TEST(Joker, SecondSideIsTheFunctorsAndTheFirstAPhantom) {
  const VJ<int, int> j{{1, 2, 3}};
  EXPECT_EQ(Kern::bimap(never, inc, j), (VJ<int, int>{{2, 3, 4}}));
  // No element changes; only the first type argument turns from int into std::string.
  EXPECT_EQ(Kern::first([](int) { return std::string("never"); }, j), (VJ<std::string, int>{{1, 2, 3}}));
  EXPECT_EQ(Kern::second(inc, j), (VJ<int, int>{{2, 3, 4}}));
  EXPECT_EQ(Kern::fmap(inc, j), (VJ<int, int>{{2, 3, 4}}));
  EXPECT_EQ(Kern::length(j), 3u);
  EXPECT_EQ(Kern::sum(j), 6);
  EXPECT_EQ(KernTest::errorText([&] { (void)Kern::minimum(VJ<int, int>{}); }), "minimum: empty structure");
  EXPECT_EQ(Kern::bifoldl([](V acc, int) { return acc; },
                          [](V acc, int x) {
                            acc.push_back(x);
                            return acc;
                          },
                          V{}, j),
            (V{1, 2, 3}));
  const auto neverOpt = [](int) -> std::optional<int> { throw std::logic_error("called"); };
  EXPECT_EQ(Kern::bitraverse(
                neverOpt, [](int x) { return std::optional<int>(x * 2); }, j),
            std::optional(VJ<int, int>{{2, 4, 6}}));
  // The very first element, 1, yields nullopt, and one missing result makes the whole traversal
  // nullopt.
  EXPECT_EQ(Kern::traverse([](int x) { return x > 1 ? std::optional<int>(x) : std::nullopt; }, j), std::nullopt);
}

TEST(Joker, BiapplicativeIsTheFunctorsApplicative) {
  // The 'x' leaves only its type behind, and 7 becomes a vector of one element.
  EXPECT_EQ((B::bipure<JK::JokerF<Kern::VectorF>>('x', 7)), (VJ<char, int>{{7}}));
  using IntFn = std::function<int(int)>;
  const VJ<IntFn, IntFn> fs{{inc, [](int v) { return v * 10; }}};
  // Vectors combine every function with every argument, the functions in the outer loop: inc gives
  // 2, 3 and then times ten gives 10, 20.
  EXPECT_EQ(B::biap(fs, VJ<int, int>{{1, 2}}), (VJ<int, int>{{2, 3, 10, 20}}));
  const auto never2 = [](int, int) -> int { throw std::logic_error("called"); };
  EXPECT_EQ(B::biliftA2(never2, std::plus<>{}, VJ<int, int>{{1, 2}}, VJ<int, int>{{10, 20}}),
            (VJ<int, int>{{11, 21, 12, 22}}));
  // The right operand's values are dropped but its length still counts, so each left element
  // appears twice.
  EXPECT_EQ(B::biapLeft(VJ<int, int>{{1, 2}}, VJ<int, int>{{5, 6}}), (VJ<int, int>{{1, 1, 2, 2}}));
}

TEST(Joker, ShowsInRecordForm) {
  using MJ = JK::Joker<Kern::MaybeF, int, int>;
  EXPECT_EQ(KernTest::showAt(10, MJ{std::optional(1)}), "Joker {runJoker = Just 1}");
  EXPECT_EQ(KernTest::showAt(11, MJ{std::optional(1)}), "(Joker {runJoker = Just 1})");
  EXPECT_NE((VJ<int, int>{{1}}), (VJ<int, int>{{2}}));
}

}  // namespace

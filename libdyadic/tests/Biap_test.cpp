#include <Data/Bifunctor/Biap.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace BP = Data::Bifunctor::Biap;
template <class A, class B>
using PairBiap = BP::Biap<Kern::Pair2F, A, B>;
using IP = PairBiap<int, int>;
using V = std::vector<int>;

TEST(Biap, NumbersWorkPositionByPosition) {
  using N = Kern::Numeric<IP>;
  EXPECT_EQ(N::plus(IP{{1, 2}}, IP{{10, 20}}), (IP{{11, 22}}));
  EXPECT_EQ(N::fromInteger(3), (IP{{3, 3}}));
  EXPECT_EQ(N::minus(IP{{5, 7}}, IP{{2, 3}}), (IP{{3, 4}}));
  EXPECT_EQ(N::negate(IP{{1, 2}}), (IP{{-1, -2}}));
  EXPECT_EQ(N::times(IP{{2, 3}}, IP{{4, 5}}), (IP{{8, 15}}));
  EXPECT_EQ(N::abs(IP{{-2, 3}}), (IP{{2, 3}}));
  EXPECT_EQ(N::signum(IP{{-2, 0}}), (IP{{-1, 0}}));
}

// A component whose minus is not plus of the negation: Biap's minus follows
// plus and negate.
struct Odd {
  int v;
  friend bool operator==(Odd, Odd) = default;
};
}  // namespace

template <>
struct Kern::Numeric<Odd> {
  static Odd plus(Odd a, Odd b) { return {a.v + b.v}; }
  static Odd minus(Odd, Odd) { return {1000}; }
  static Odd times(Odd a, Odd b) { return {a.v * b.v}; }
  static Odd negate(Odd a) { return {-a.v}; }
  static Odd abs(Odd a) { return a; }
  static Odd signum(Odd a) { return a; }
  static Odd fromInteger(std::int64_t n) { return {static_cast<int>(n)}; }
};

namespace {

TEST(Biap, MinusIsPlusOfTheNegation) {
  using O = PairBiap<Odd, Odd>;
  EXPECT_EQ(Kern::Numeric<O>::minus(O{{{5}, {7}}}, O{{{2}, {3}}}), (O{{{3}, {4}}}));
}

TEST(Biap, MonoidsAndBounds) {
  using L = PairBiap<V, V>;
  EXPECT_EQ(Kern::mappend(L{{{1}, {2}}}, L{{{3}, {4}}}), (L{{{1, 3}, {2, 4}}}));
  EXPECT_EQ(Kern::mempty<L>(), (L{{{}, {}}}));
  EXPECT_EQ(Kern::sconcat(Kern::NonEmpty<L>{L{{{1}, {2}}}, {L{{{3}, {4}}}, L{{{5}, {6}}}}}),
            (L{{{1, 3, 5}, {2, 4, 6}}}));
  EXPECT_EQ(Kern::stimes(2, L{{{1}, {2}}}), (L{{{1, 1}, {2, 2}}}));
  using C = PairBiap<char, std::int8_t>;
  EXPECT_EQ(Kern::Bounded<C>::minBound(), (C{{CHAR_MIN, -128}}));
  EXPECT_EQ(Kern::Bounded<C>::maxBound(), (C{{CHAR_MAX, 127}}));
  // Over triples: the leading part joined too.
  using T = BP::Biap<Kern::TupleF<std::string>, V, V>;
  EXPECT_EQ(Kern::mappend(T{{"a", {1}, {2}}}, T{{"b", {3}, {4}}}), (T{{"ab", {1, 3}, {2, 4}}}));
}

TEST(Biap, ShowsInRecordForm) {
  EXPECT_EQ(KernTest::showAt(0, IP{{1, 2}}), "Biap {getBiap = (1,2)}");
  EXPECT_EQ(KernTest::showAt(10, IP{{1, 2}}), "Biap {getBiap = (1,2)}");
  EXPECT_EQ(KernTest::showAt(11, IP{{1, 2}}), "(Biap {getBiap = (1,2)})");
  std::ostringstream os;
  os << IP{{-1, 2}};
  EXPECT_EQ(os.str(), "Biap {getBiap = (-1,2)}");
}

// Everything but the pointwise interfaces is the held value's own.
TEST(Biap, ForwardsToTheHeldValue) {
  EXPECT_EQ(Kern::length(IP{{1, 2}}), 1u);
  EXPECT_EQ(Kern::fmap([](int x) { return x * 10; }, IP{{1, 2}}), (IP{{1, 20}}));
  EXPECT_EQ(Kern::mapConst('c', IP{{1, 2}}), (PairBiap<int, char>{{1, 'c'}}));
  EXPECT_EQ(Kern::foldr([](int x, int acc) { return x + acc; }, 0, IP{{1, 2}}), 2);
  EXPECT_EQ(Kern::bimap([](int x) { return x + 1; }, [](int x) { return x * 3; }, IP{{1, 2}}), (IP{{2, 6}}));
  EXPECT_EQ(Kern::bifoldl(
                [](V acc, int x) {
                  acc.push_back(x);
                  return acc;
                },
                [](V acc, int x) {
                  acc.push_back(-x);
                  return acc;
                },
                V{}, IP{{1, 2}}),
            (V{1, -2}));
  EXPECT_EQ(Kern::traverse([](int x) { return std::optional<int>(x + 1); }, IP{{1, 2}}), std::optional(IP{{1, 3}}));
  EXPECT_EQ(Kern::bitraverse([](int x) { return std::optional<int>(x); }, [](int x) { return std::optional<int>(-x); },
                             IP{{1, 2}}),
            std::optional(IP{{1, -2}}));
  namespace B = Data::Biapplicative;
  EXPECT_EQ(B::biliftA2(std::plus<>{}, std::multiplies<>{}, IP{{1, 2}}, IP{{3, 4}}), (IP{{4, 8}}));
  EXPECT_EQ(B::bipure<BP::BiapF<Kern::Pair2F>>(1, 2), (IP{{1, 2}}));
  EXPECT_LT((IP{{1, 2}}), (IP{{1, 3}}));
  EXPECT_NE((IP{{1, 2}}), (IP{{2, 2}}));
}

// The applicative, monad and enumeration are the held value's own.
TEST(Biap, ForwardsApplicativeMonadAndEnum) {
  using VP = PairBiap<V, int>;
  EXPECT_EQ((Kern::pure<BP::BiapF1<Kern::Pair2F, V>>(3)), (VP{{V{}, 3}}));
  EXPECT_EQ(Kern::liftA2(std::plus<>{}, VP{{V{1}, 2}}, VP{{V{3}, 4}}), (VP{{V{1, 3}, 6}}));
  EXPECT_EQ(Kern::apRight(VP{{V{1}, 2}}, VP{{V{3}, 4}}), (VP{{V{1, 3}, 4}}));
  using ES = Kern::Either<std::string, int>;
  using EB = BP::Biap<Kern::Either2F, std::string, int>;
  const auto half = [](int x) { return x % 2 ? EB{ES::left("odd")} : EB{ES::right(x / 2)}; };
  EXPECT_EQ(Kern::bind(EB{ES::right(8)}, half), EB{ES::right(4)});
  EXPECT_EQ(Kern::bind(EB{ES::right(3)}, half), EB{ES::left("odd")});
  // Over Tagged, whose enumeration is its value's.
  using TB = BP::Biap<Kern::Tagged2F, char, int>;
  const TB one{{1}};
  EXPECT_EQ(Kern::succ(one), TB{{2}});
  EXPECT_EQ(Kern::pred(one), TB{{0}});
  EXPECT_EQ(Kern::fromEnum(one), 1);
  EXPECT_EQ(Kern::Enum<TB>::toEnum(7), TB{{7}});
  EXPECT_EQ(Kern::toVector(Kern::enumFromThenTo(one, TB{{4}}, TB{{11}})), (std::vector<TB>{{{1}}, {{4}}, {{7}}, {{10}}}));
  EXPECT_EQ(Kern::take(3, Kern::Enum<TB>::enumFrom(one)), (std::vector<TB>{{{1}}, {{2}}, {{3}}}));
  EXPECT_EQ(Kern::take(2, Kern::Enum<TB>::enumFromThen(one, TB{{-1}})), (std::vector<TB>{{{1}}, {{-1}}}));
  using MB = BP::Biap<Kern::Tagged2F, char, std::int8_t>;
  EXPECT_EQ(Kern::toVector(Kern::Enum<MB>::enumFrom(MB{{125}})).size(), 3u);
  EXPECT_EQ(KernTest::errorText([] { (void)Kern::succ(MB{{127}}); }), "succ: the largest value has no successor");
}

}  // namespace

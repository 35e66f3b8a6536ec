/*
 * Checks the Flip wrapper, which holds a two-argument structure with its type arguments exchanged.
 * Over pairs, the value written first belongs to the wrapper's second side, so expected results
 * look reversed. Effects and folds still follow the held structure's own order, and the tests
 * record that order in strings and logs. Over Either, the same exchange decides which values count
 * as empty.
 */
#include <Data/Bifunctor/Flip.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace FL = Data::Bifunctor::Flip;
namespace B = Data::Biapplicative;
// Flip over pairs: a Flip<Pair2F, A, B> holds a std::pair<B, A>.
template <class A, class Bv>
using PF = FL::Flip<Kern::Pair2F, A, Bv>;
using V = std::vector<int>;

const auto inc = [](int v) { return v + 1; };
const auto neg = [](int v) { return -v; };

TEST(Flip, MapsWithTheFunctionsSwapped) {
  const PF<int, int> f{{1, 2}};  // x = 1 (of type b), y = 2 (of type a)
  // inc, given for the first side, lands on the 2 and makes 3; neg lands on the 1.
  EXPECT_EQ(Kern::bimap(inc, neg, f), (PF<int, int>{{-1, 3}}));
  EXPECT_EQ(Kern::first(inc, f), (PF<int, int>{{1, 3}}));
  EXPECT_EQ(Kern::second(neg, f), (PF<int, int>{{-1, 2}}));
  EXPECT_EQ(Kern::fmap(neg, f), (PF<int, int>{{-1, 2}}));
  EXPECT_EQ(Kern::mapConst('c', f), (PF<int, char>{{'c', 2}}));
  const PF<std::string, int> named{{1, "y"}};
  // The string's length, 1, ends up second in the pair, and 1 + 1 = 2 first.
  EXPECT_EQ(Kern::bimap([](const std::string& s) { return s.size(); }, inc, named), (PF<std::size_t, int>{{2, 1}}));
}

TEST(Flip, FoldsAndTraversesPsFirstArgument) {
  const PF<int, int> f{{1, 2}};
  EXPECT_EQ(Kern::toList(f), V{1});
  EXPECT_EQ(Kern::length(f), 1u);
  EXPECT_EQ(Kern::sum(f), 1);
  // bifoldMap h k: k x first, then h y.
  const auto tag = [](std::string t) { return [t](int v) { return t + std::to_string(v); }; };
  EXPECT_EQ(Kern::bifoldMap(tag("h"), tag("k"), f), "k1h2");
  V log;
  const auto logged = [&log](int v) {
    log.push_back(v);
    return std::optional<int>(v * 10);
  };
  EXPECT_EQ(Kern::bitraverse(logged, logged, f), std::optional(PF<int, int>{{10, 20}}));
  // The pair's order rules: the action for Flip's second side runs on 1 before the other runs on
  // 2.
  EXPECT_EQ(log, (V{1, 2}));
  log.clear();
  // The 2 is neither visited nor changed, so the log holds 1 alone.
  EXPECT_EQ(Kern::traverse(logged, f), std::optional(PF<int, int>{{10, 2}}));
  EXPECT_EQ(log, V{1});
}

TEST(Flip, EmptyFoldsRaiseTheStandardErrors) {
  // Flip over Either: a Left is P's first argument, the one folded.
  using EF = FL::Flip<Kern::Either2F, int, int>;
  // A Right belongs to Flip's first side, which one-argument folds skip; hence the structure
  // counts as empty.
  const EF right{Kern::Either<int, int>::right(5)};
  EXPECT_EQ(Kern::length(right), 0u);
  EXPECT_TRUE(Kern::null(right));
  EXPECT_EQ(KernTest::errorText([&] { (void)Kern::foldr1(std::plus<>{}, right); }), "foldr1: empty structure");
  EXPECT_EQ(KernTest::errorText([&] { (void)Kern::maximum(right); }), "maximum: empty structure");
  EXPECT_EQ(KernTest::errorText([&] { (void)Kern::minimum(right); }), "minimum: empty structure");
}

TEST(Flip, BiapplicativeSwapsItsPureValues) {
  // 1 is for the first side, so it is stored second.
  EXPECT_EQ((B::bipure<FL::FlipF<Kern::Pair2F>>(1, 'v')), (PF<int, char>{{'v', 1}}));
  using IntFn = std::function<int(int)>;
  const PF<IntFn, IntFn> fs{{inc, neg}};
  // Position by position inside the pair: inc(1) = 2 and neg(2) = -2.
  EXPECT_EQ(B::biap(fs, PF<int, int>{{1, 2}}), (PF<int, int>{{2, -2}}));
  // Through bimap and <<*>>: h on the Flip's first side (P's second).
  EXPECT_EQ(B::biliftA2(std::plus<>{}, std::multiplies<>{}, PF<int, int>{{2, 3}}, PF<int, int>{{4, 5}}),
            (PF<int, int>{{8, 8}}));
  // Over pairs there is nothing to repeat or lose, so each operator simply returns one operand
  // whole.
  EXPECT_EQ(B::biapRight(PF<int, int>{{1, 2}}, PF<int, int>{{3, 4}}), (PF<int, int>{{3, 4}}));
  EXPECT_EQ(B::biapLeft(PF<int, int>{{1, 2}}, PF<int, int>{{3, 4}}), (PF<int, int>{{1, 2}}));
}

TEST(Flip, BifmapAppliesTheTransformationInside) {
  namespace F = Data::Bifunctor::Functor;
  // Takes any pair, as the held types are chosen by the caller; decltype of a member yields its
  // declared type, without const or reference.
  const auto toEither = [](const auto& p) {
    return Kern::Either<decltype(p.first), decltype(p.second)>::left(p.first);
  };
  // The function sees the bare pair (1, 2), not the Flip; the result is wrapped again.
  const auto r = F::bifmap<FL::FlipT>(toEither)(PF<int, int>{{1, 2}});
  EXPECT_EQ(r, (FL::Flip<Kern::Either2F, int, int>{Kern::Either<int, int>::left(1)}));
}

TEST(Flip, ShowsInRecordForm) {
  using EF = FL::Flip<Kern::Either2F, int, int>;
  const EF left{Kern::Either<int, int>::left(1)};
  EXPECT_EQ(KernTest::showAt(10, left), "Flip {runFlip = Left 1}");
  EXPECT_EQ(KernTest::showAt(11, left), "(Flip {runFlip = Left 1})");
  EXPECT_EQ(KernTest::shown(left), "Flip {runFlip = Left 1}");
  // Order follows the pair as stored: 1 ties with 1, then 2 is below 3.
  EXPECT_LT((PF<int, int>{{1, 2}}), (PF<int, int>{{1, 3}}));
}

// bimap id id = id and bimap (f . g) (h . i) = bimap f h . bimap g i.
TEST(Flip, BifunctorLawsOverRandomValues) {
  std::mt19937 gen(109);
  std::uniform_int_distribution<int> val(-1000, 1000);
  for (int i = 0; i < 200; ++i) {
    const PF<int, int> f{{val(gen), val(gen)}};
    EXPECT_EQ(Kern::bimap(std::identity{}, std::identity{}, f), f);
    const auto twice = [](int v) { return 2 * v; };
    // For a stored pair (4, 5) both ways give (-5, 11): neg(inc(4)) and inc(twice(5)).
    EXPECT_EQ(Kern::bimap([&](int v) { return inc(twice(v)); }, [&](int v) { return neg(inc(v)); }, f),
              Kern::bimap(inc, neg, Kern::bimap(twice, inc, f)));
  }
}

}  // namespace

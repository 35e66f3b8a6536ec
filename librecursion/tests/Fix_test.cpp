/*
 * Tests the fixed points Fix, Mu and Nu: their text forms, reading, folds, unfolds, conversions,
 * comparison, hashing and depth limits. Most tests use naturals, where a value of n is n Just
 * layers around a Nothing, and build them with nat or by unfolding down. Tests with data in the
 * layers use integer lists over ListF, summed by sumAlg. Laziness is checked in two ways: a
 * counter in the coalgebra shows how many layers were built, and a failing Lazy shows whether a
 * child or seed was forced.
 */
#include <Data/Fix.hpp>
#include <Data/Fix/Read.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "KernTest.hpp"
#include "ListF.hpp"

namespace {

using namespace Data::Fix;
using Kern::Lazy;
using Kern::MaybeF;
using Kern::VectorF;

using Nat = Fix<MaybeF>;

Nat zero() { return Nat(std::nullopt); }
Nat succ(Nat n) { return Nat(Lazy<Nat>(std::move(n))); }
Nat nat(int n) {
  Nat x = zero();
  // Grows from the inside out, so no recursion is needed: nat(2) makes Fix Nothing, wraps it once,
  // then wraps the result again.
  for (int i = 0; i < n; ++i) x = succ(std::move(x));
  return x;
}
// The depth of a natural, by a fold.
int toInt(const Nat& n) {
  // Nothing gives 0 and a Just gives its child's result plus 1, so nat(2) is computed as 0, 1, 2.
  // The dereference is what forces the child.
  return foldFix<int>([](const std::optional<Lazy<int>>& l) { return l ? *l.value() + 1 : 0; }, n);
}
// The coalgebra of the naturals: down(3) is 2 and down(0) ends, so unfolding from k gives k Just
// layers.
std::optional<int> down(int k) { return k == 0 ? std::nullopt : std::optional<int>(k - 1); }

Fix<ListF> fromVector(const std::vector<int>& xs) {
  // The step holds xs by reference and runs as layers are forced, so xs must live until the last
  // layer has been looked at. Folding within the expression that made the list keeps even a
  // temporary vector alive long enough.
  return unfoldFix<ListF>(
      [&xs](std::size_t i) -> std::optional<std::pair<int, std::size_t>> {
        if (i == xs.size()) return std::nullopt;
        return std::pair<int, std::size_t>(xs[i], i + 1);
      },
      std::size_t{0});
}
// Adds the head to the forced sum of the rest: 1, 2, 3 gives 1 + (2 + (3 + 0)) = 6, and an empty
// list gives 0.
auto sumAlg = [](const std::optional<std::pair<int, Lazy<long>>>& l) -> long { return l ? l->first + *l->second : 0; };

TEST(Fix, TextForms) {
  const Nat one = nat(1);
  struct Case {
    int d;
    std::string fix, mu, nu;
  };
  // Application binds at precedence 10, so at 0 the text stands bare and at 11 the whole of it
  // goes into parentheses.
  const Case cases[] = {
      {0, "Fix (Just (Fix Nothing))", "unfoldMu unFix (Fix (Just (Fix Nothing)))",
       "unfoldNu unFix (Fix (Just (Fix Nothing)))"},
      {11, "(Fix (Just (Fix Nothing)))", "(unfoldMu unFix (Fix (Just (Fix Nothing))))",
       "(unfoldNu unFix (Fix (Just (Fix Nothing))))"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KernTest::showAt(c.d, one), c.fix);
    EXPECT_EQ(KernTest::showAt(c.d, fixToMu(one)), c.mu);
    EXPECT_EQ(KernTest::showAt(c.d, fixToNu(one)), c.nu);
  }
  EXPECT_EQ(KernTest::shown(zero()), "Fix Nothing");
  EXPECT_EQ(KernTest::showAt(11, zero()), "(Fix Nothing)");
  EXPECT_EQ(KernTest::shown(fixToMu(zero())), "unfoldMu unFix (Fix Nothing)");
  EXPECT_EQ(KernTest::shown(fixToNu(zero())), "unfoldNu unFix (Fix Nothing)");
  std::ostringstream os;
  os << one << ' ' << fixToMu(zero());
  EXPECT_EQ(os.str(), "Fix (Just (Fix Nothing)) unfoldMu unFix (Fix Nothing)");
  // Lists of children in the list form.
  const Fix<VectorF> rose(std::vector<Lazy<Fix<VectorF>>>{Fix<VectorF>({}), Fix<VectorF>({})});
  // Elements of a list are shown without parentheses of their own, since the brackets and commas
  // already separate them.
  EXPECT_EQ(KernTest::shown(rose), "Fix [Fix [],Fix []]");
}

TEST(Fix, Reading) {
  struct Case {
    const char32_t* text;
    int d;
    int depth;  // -1: no parse
  };
  // A bare application has no parse at 11. The layer after Fix is read one step above 10, so the
  // lone word Nothing needs no parentheses, but Just with an argument does, and "Fix Just (Fix
  // Nothing)" fails.
  const Case cases[] = {
      {U"Fix Nothing", 0, 0},   {U"(Fix Nothing)", 0, 0},  {U" ( ( Fix  Nothing ) ) ", 0, 0},
      {U"Fix Nothing", 11, -1}, {U"(Fix Nothing)", 11, 0}, {U"Fix (Just (Fix (Just (Fix Nothing))))", 0, 2},
      {U"Fix", 0, -1},          {U"fix Nothing", 0, -1},   {U"Fix Just (Fix Nothing)", 0, -1},
  };
  for (const Case& c : cases) {
    std::vector<int> got;
    // Each result pairs a value with the text left over. A result counts only when lex finds an
    // empty token there, so that nothing but white space remains.
    for (auto& [x, rest] : Kern::readsPrec<Nat>(c.d, c.text))
      if (Kern::lex(rest).front().first.empty()) got.push_back(toInt(x));
    if (c.depth < 0)
      EXPECT_TRUE(got.empty()) << KernTest::utf8(c.text);
    else
      EXPECT_EQ(got, std::vector<int>{c.depth}) << KernTest::utf8(c.text);
  }
  // The Fix is an argument here, so without its own parentheses there is no parse.
  EXPECT_TRUE(Kern::reads<Mu<MaybeF>>(U"unfoldMu unFix Fix Nothing").empty());
  auto mu = Kern::read<Mu<MaybeF>>(U"unfoldMu unFix (Fix Nothing)");
  EXPECT_EQ(muToFix(mu), zero());
  auto nu = Kern::read<Nu<MaybeF>>(U"unfoldNu unFix (Fix (Just (Fix Nothing)))");
  EXPECT_EQ(KernTest::shown(nu), "unfoldNu unFix (Fix (Just (Fix Nothing)))");
  EXPECT_TRUE(Kern::reads<Nu<MaybeF>>(U"unfoldMu unFix (Fix Nothing)").empty());
  // The stream read takes the value at the front and is not put off by the word after it.
  std::istringstream is("Fix (Just (Fix Nothing)) rest");
  Nat x = zero();
  is >> x;
  EXPECT_EQ(toInt(x), 1);
}

Kern::String nested(int depth) {
  std::u32string text;
  // Each round opens two parentheses, which the second loop closes: nested(1) is "Fix (Just (Fix
  // Nothing))".
  for (int i = 0; i < depth; ++i) text += U"Fix (Just (";
  text += U"Fix Nothing";
  for (int i = 0; i < depth; ++i) text += U"))";
  return Kern::String(text.begin(), text.end());
}

TEST(Fix, ReadingDeepTextIsBoundedNotACrash) {
  // The innermost Fix counts too, so depth 499 has 500 Fix levels, the most that can be read, and
  // depth 500 has one too many.
  EXPECT_EQ(toInt(Kern::read<Nat>(nested(499))), 499);
  EXPECT_TRUE(Kern::reads<Nat>(nested(500)).empty());
  EXPECT_TRUE(Kern::reads<Nat>(nested(5000)).empty());
}

TEST(Fix, FoldLeavesWhatTheAlgebraIgnores) {
  const Nat bad(Lazy<Nat>::failing(std::runtime_error("bottom")));
  // The algebra never dereferences its layer, so the failing child stays unforced and the fold
  // still gives 7.
  EXPECT_EQ(foldFix<int>([](const std::optional<Lazy<int>>&) { return 7; }, bad), 7);
  EXPECT_EQ(KernTest::errorText([&] { (void)toInt(bad); }), "bottom");
}

TEST(Fix, EndlessUnfoldRunsTheCoalgebraOncePerLayerLookedAt) {
  int runs = 0;
  const Nat inf = unfoldFix<MaybeF>(
      [&runs](int k) {
        ++runs;
        return std::optional<int>(k + 1);
      },
      0);
  // The top layer is built at once, with its child deferred, which accounts for the single run.
  EXPECT_EQ(runs, 1);
  const Nat* at = &inf;
  for (int i = 0; i < 5; ++i) at = &at->unFix()->value();
  // Five steps down force five more layers, so 1 + 5 = 6.
  EXPECT_EQ(runs, 6);
  // Looked at again, nothing runs again.
  at = &inf.unFix()->value();
  EXPECT_EQ(runs, 6);
}

TEST(Fix, RefoldAgreesWithEveryFoldOfTheUnfold) {
  // The fixed seed gives the same lists on every run.
  std::mt19937 gen(45);
  for (int round = 0; round < 50; ++round) {
    // Lengths run from 0 to 39, so empty lists can occur, and the elements lie between -500 and
    // 499.
    std::vector<int> xs(gen() % 40);
    for (int& x : xs) x = static_cast<int>(gen() % 1000) - 500;
    long direct = 0;
    for (int x : xs) direct += x;
    auto coalg = [xs](std::size_t i) -> std::optional<std::pair<int, std::size_t>> {
      if (i == xs.size()) return std::nullopt;
      return std::pair<int, std::size_t>(xs[i], i + 1);
    };
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((refold<ListF, long>(sumAlg, coalg, std::size_t{0})), direct);
    EXPECT_EQ(foldFix<long>(sumAlg, unfoldFix<ListF>(coalg, std::size_t{0})), direct);
    EXPECT_EQ(foldMu<long>(sumAlg, unfoldMu<ListF>(coalg, std::size_t{0})), direct);
    EXPECT_EQ(foldNu<long>(sumAlg, unfoldNu<ListF>(coalg, std::size_t{0})), direct);
  }
}

TEST(Fix, WrapOfUnwrapIsTheSameValue) {
  const Nat two = nat(2);
  const Lazy<Nat> child = *two.unFix();
  Nat copy = two;
  const Nat again = wrapFix<MaybeF>(unwrapFix(std::move(copy)));
  // Equal contents would not be enough here: ptrEq asks for the same cell, so a layer that was
  // rebuilt with a copied child would fail.
  EXPECT_TRUE(Kern::ptrEq(*again.unFix(), child));
}

TEST(Fix, Hoists) {
  // Natural numbers into one-element lists and back.
  auto toList = [](auto&& l) {
    using C = typename std::remove_cvref_t<decltype(l)>::value_type;
    // The element type C is taken from the argument, so one function serves whatever child type a
    // hoist passes in.
    return l ? std::vector<C>{*l} : std::vector<C>{};
  };
  const Fix<VectorF> a = hoistFix<VectorF>(toList, nat(3));
  const Fix<VectorF> b = hoistFixPrime<VectorF>(toList, nat(3));
  // Three Just layers become one-element lists and the final Nothing becomes the empty one, hence
  // four Fix in all.
  EXPECT_EQ(KernTest::shown(a), "Fix [Fix [Fix [Fix []]]]");
  EXPECT_EQ(a, b);
  EXPECT_EQ(muToFix(hoistMu<VectorF>(toList, fixToMu(nat(2)))), hoistFix<VectorF>(toList, nat(2)));
  EXPECT_EQ(nuToFix(hoistNu<VectorF>(toList, fixToNu(nat(2)))), hoistFix<VectorF>(toList, nat(2)));
}

TEST(Fix, NuEvaluatesNothingUntilUnwrapped) {
  int runs = 0;
  auto coalg = [&runs](int k) {
    ++runs;
    return down(k);
  };
  // The coalgebra takes a plain int, so the seed must be forced before its body starts. With a
  // failing seed, runs therefore stays 0 even when an unwrapping is tried.
  const Nu<MaybeF> bad(coalg, Lazy<int>::failing(std::runtime_error("seed")));
  const Nu<MaybeF> hoisted = hoistNu<MaybeF>([](auto&& l) { return l; }, bad);
  const Nu<MaybeF> wrapped = wrapNu<MaybeF>(std::optional<Lazy<Nu<MaybeF>>>(bad));
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(KernTest::errorText([&] { (void)unwrapNu(hoisted); }), "seed");
  // Unlike foldFix over a failing child, this raises even though the algebra ignores its layer,
  // because reaching the top layer already needs the seed.
  EXPECT_EQ(KernTest::errorText([&] { (void)foldNu<int>([](auto&&) { return 1; }, bad); }), "seed");
  // Wrapping unwraps nothing until its own layer is asked for.
  EXPECT_TRUE(unwrapNu(wrapped).has_value());
  EXPECT_EQ(runs, 0);
}

TEST(Fix, MuWrapAndUnwrap) {
  const Mu<MaybeF> three = fixToMu(nat(3));
  const Mu<MaybeF> back = wrapMu<MaybeF>(unwrapMu(three));
  auto depth = [](const Mu<MaybeF>& m) {
    return foldMu<int>([](const std::optional<Lazy<int>>& l) { return l ? *l.value() + 1 : 0; }, m);
  };
  EXPECT_EQ(depth(back), 3);
  // Taking off one layer leaves the child, one less deep: 3 becomes 2.
  EXPECT_EQ(depth(unwrapMu(back)->value()), 2);
  // One Mu, folded with algebras of two result types.
  EXPECT_EQ(
      foldMu<std::string>([](const std::optional<Lazy<std::string>>& l) { return l ? "S" + *l.value() : "Z"; }, three),
      "SSSZ");
}

TEST(Fix, Comparison) {
  EXPECT_EQ(nat(3), nat(3));
  EXPECT_NE(nat(3), nat(2));
  // Nothing orders before Just, so of two naturals the one that ends first is the smaller.
  EXPECT_LT(nat(2), nat(3));
  EXPECT_EQ(compare(nat(4), nat(1)), Kern::Ordering::GT);
  // Different seed types, one unfolding.
  const Nu<MaybeF> byInt = unfoldNu<MaybeF>(&down, 3);
  const Nu<MaybeF> byNat = fixToNu(nat(3));
  EXPECT_EQ(byInt, byNat);
  EXPECT_LT(unfoldNu<MaybeF>(&down, 2), byNat);
  EXPECT_EQ(fixToMu(nat(2)), unfoldMu<MaybeF>(&down, 2));
  EXPECT_NE(fixToMu(nat(2)), fixToMu(nat(1)));
  // Of two equal values, max gives the second, min the first.
  const Mu<MaybeF> x = fixToMu(nat(2)), y = unfoldMu<MaybeF>(&down, 2);
  EXPECT_EQ(&Data::Fix::max(x, y), &y);
  EXPECT_EQ(&Data::Fix::min(x, y), &x);
  // Values that differ near the top are told apart without unfolding the rest.
  const Nu<MaybeF> endless = unfoldNu<MaybeF>([](int k) { return std::optional<int>(k); }, 0);
  // The fourth layer decides: nat(3) has Nothing there while the endless one still has Just.
  // Comparing two endless equal values would have no such end.
  EXPECT_NE(endless, fixToNu(nat(3)));
}

TEST(Fix, HashIsTheLayersHash) {
  const Nat two = nat(2);
  for (std::int64_t salt : {std::int64_t{0}, std::int64_t{17}, Kern::defaultSalt}) {
    const std::int64_t viaLayer = Kern::Hashable1<MaybeF>::liftHashWithSalt(
        [](std::int64_t s, const Lazy<Nat>& c) { return Kern::Hashable<Nat>::hashWithSalt(s, *c); }, salt, two.unFix());
    // The wrapper mixes nothing of its own into the hash, so hashing the layer by hand, with the
    // child's hash passed in, gives the same number.
    EXPECT_EQ(Kern::Hashable<Nat>::hashWithSalt(salt, two), viaLayer);
  }
  EXPECT_EQ(std::hash<Nat>{}(nat(5)), std::hash<Nat>{}(nat(5)));
  EXPECT_NE(std::hash<Nat>{}(nat(5)), std::hash<Nat>{}(nat(4)));
}

TEST(Fix, DeepEvaluationForcesEveryLayer) {
  int runs = 0;
  const Nat n = unfoldFix<MaybeF>(
      [&runs](int k) {
        ++runs;
        return down(k);
      },
      10);
  rnf(n);
  // The seeds 10 down to 0 each run once, which makes 11 layers including the final Nothing.
  EXPECT_EQ(runs, 11);
}

TEST(Fix, GenericRepresentationOnlyMovesTheLayer) {
  using G = Kern::Generic<Nat>;
  const Nat two = nat(2);
  const Nat back = G::to(G::from(two));
  // Converting there and back must keep the very same child cell, not an equal copy.
  EXPECT_TRUE(Kern::ptrEq(*back.unFix(), *two.unFix()));
  EXPECT_STREQ(G::constructorName, "Fix");
  EXPECT_STREQ(G::selectorName, "unFix");
}

TEST(Fix, MonadicSchemesRunChildrenFirstWhenFoldingParentsFirstWhenUnfolding) {
  std::vector<int> seen;
  const auto m = foldFixM<Kern::IdentityF, int>(
      [&seen](const std::optional<int>& l) {
        const int d = l ? *l + 1 : 0;
        seen.push_back(d);
        return Kern::Identity<int>{d};
      },
      nat(3));
  EXPECT_EQ(m.value, 3);
  // The innermost Nothing is handled first and records 0, then each parent records one more.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
  seen.clear();
  const auto u = unfoldFixM<Kern::IdentityF, MaybeF>(
      [&seen](int k) {
        seen.push_back(k);
        return Kern::Identity<std::optional<int>>{down(k)};
      },
      3);
  // A parent's step must run first, since it yields the seed of its child: 3, 2, 1, 0.
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(u.value, nat(3));
  // In the optional monad a failing coalgebra step fails the whole unfold.
  const auto r = refoldM<MaybeF, MaybeF, int>(
      [](const std::optional<int>& l) { return std::optional<int>(l ? *l + 1 : 0); },
      [](int k) { return k == 1 ? std::nullopt : std::optional<std::optional<int>>(down(k)); }, 3);
  // The outer optional is the monad and the inner one the layer. Seeds 3 and 2 succeed, then 1
  // gives an empty outer optional and there is no result.
  EXPECT_FALSE(r.has_value());
  const auto ok =
      refoldM<MaybeF, MaybeF, int>([](const std::optional<int>& l) { return std::optional<int>(l ? *l + 1 : 0); },
                                   [](int k) { return std::optional<std::optional<int>>(down(k)); }, 3);
  // At seed 0 the outer optional is present and only the inner one is empty, so this ends the
  // unfold without failing it.
  EXPECT_EQ(ok, std::optional<int>(3));
}

constexpr int kLayers = static_cast<int>(KernTest::stackDepth(1'000'000, 100'000));

TEST(Fix, AMillionLayersFoldAndGoAwayWithoutExhaustingTheStack) {
  constexpr int n = kLayers;
  // With every element 1, the sum equals the number of layers.
  std::vector<int> xs(n, 1);
  EXPECT_EQ(foldFix<long>(sumAlg, fromVector(xs)), n);
  EXPECT_EQ((refold<ListF, long>(
                sumAlg,
                [](int k) -> std::optional<std::pair<int, int>> {
                  if (k == 0) return std::nullopt;
                  return std::pair<int, int>(1, k - 1);
                },
                n)),
            n);
  {
    // Built in full, then released.
    Nat big = nat(n);
    EXPECT_EQ(toInt(big), n);
  }
}

TEST(Fix, SchemesGivenOnlyTheirFunctionsAreReusableFunctions) {
  // The partial forms are values: mapped over several structures or seeds.
  const auto depth = cata<int>([](const std::optional<Lazy<int>>& l) { return l ? *l.value() + 1 : 0; });
  std::vector<int> depths;
  for (const Nat& n : {nat(0), nat(2), nat(5)}) depths.push_back(depth(n));
  EXPECT_EQ(depths, (std::vector<int>{0, 2, 5}));
  const auto naturals = ana<MaybeF>(&down);
  EXPECT_EQ(naturals(4), nat(4));
  EXPECT_EQ(depth(naturals(7)), 7);
  const auto count = hylo<MaybeF, int>([](const std::optional<Lazy<int>>& l) { return l ? *l.value() + 1 : 0; }, &down);
  EXPECT_EQ(count(3), 3);
  EXPECT_EQ(count(0), 0);
  // A partial fold keeps working after the structures it folded are gone,
  // and over structures made later.
  const auto sum = foldFix<long>(sumAlg);
  // The temporary list lasts until the end of the full expression, by which time the fold has
  // finished.
  EXPECT_EQ(sum(fromVector({1, 2, 3})), 6);
  EXPECT_EQ(sum(fromVector({})), 0);
  const auto mdepth = foldFixM<Kern::IdentityF, int>(
      [](const std::optional<int>& l) { return Kern::Identity<int>{l ? *l + 1 : 0}; });
  EXPECT_EQ(mdepth(nat(2)).value, 2);
  EXPECT_EQ(mdepth(nat(6)).value, 6);
  const auto mnat = unfoldFixM<MaybeF, MaybeF>([](int k) { return std::optional<std::optional<int>>(down(k)); });
  EXPECT_EQ(mnat(3), std::optional<Nat>(nat(3)));
  const auto mcount = refoldM<MaybeF, MaybeF, int>(
      [](const std::optional<int>& l) { return std::optional<int>(l ? *l + 1 : 0); },
      [](int k) { return k == 1 ? std::nullopt : std::optional<std::optional<int>>(down(k)); });
  // Starting from 0 never reaches the failing seed 1, whereas starting from 3 passes through 2 to
  // 1 and fails.
  EXPECT_EQ(mcount(0), std::optional<int>(0));
  EXPECT_FALSE(mcount(3).has_value());
}

}  // namespace

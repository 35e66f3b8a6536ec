// Extend: every row's contexts, the defaults, and the comonad transformers'
// environment, position and trace order; the wrappers, the sums and the
// generic pieces, and a type extended through its description.
#include <Data/Functor/Extend.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

#include <string>
#include <vector>

namespace GR = Kern::GenericRep;

// A run of values or one value alone, described as Rec1 vector :+: Par1.
template <class A>
struct Stretch {
  // Selects the side of the sum. When false, items must hold at least one value, because from1
  // reads the first.
  bool many;
  std::vector<A> items;  // the run, or the value alone
  friend bool operator==(const Stretch&, const Stretch&) = default;
};
struct StretchF {
  template <class A>
  using apply = Stretch<A>;
};
template <>
struct Kern::Generic1<StretchF> {
  using Rep1 = GR::SumF<GR::Rec1F<Kern::VectorF>, GR::Par1F>;
  template <class A>
  using R = GR::Sum1<GR::Rec1F<Kern::VectorF>, GR::Par1F, A>;
  template <class A>
  static R<A> from1(const Stretch<A>& r) {
    // A run goes left as a whole vector. A lone value goes right, and at(0) throws if there is
    // none.
    if (r.many) return R<A>::L1({r.items});
    return R<A>::R1({r.items.at(0)});
  }
  template <class A>
  static Stretch<A> to1(const R<A>& r) {
    // Undoes from1, restoring the flag from the side, so a structure extended through its
    // description keeps its shape.
    if (r.isL1()) return {true, r.l1().unRec1};
    return {false, {r.r1().unPar1}};
  }
};

namespace {

namespace X = Data::Functor::Extend;
using V = std::vector<int>;

template <class C>
int sizeOf(const C& c) {
  // The cast keeps the results int, so they compare directly with V.
  return static_cast<int>(c.size());
}

TEST(ExtendRows, ListsAndNonEmpty) {
  EXPECT_TRUE(X::duplicated(V{}).empty());
  EXPECT_EQ(X::duplicated(V{7}), (std::vector<V>{{7}}));
  // Each position sees the suffix that starts there: {1, 2, 3}, {2, 3} and {3}, of sizes 3, 2 and
  // 1.
  EXPECT_EQ(X::extended(sizeOf<V>, V{1, 2, 3}), (V{3, 2, 1}));
  const Kern::NonEmpty<int> w{1, {2, 3}};
  auto len = [](const Kern::NonEmpty<int>& n) { return static_cast<int>(n.size()); };
  EXPECT_EQ(X::extended(len, w), (Kern::NonEmpty<int>{3, {2, 1}}));
  EXPECT_TRUE(X::duplicated(Kern::NonEmpty<int>{5, {}}).tail.empty());
}

TEST(ExtendRows, AbsentAndLeftComeBackWithoutACall) {
  // Throws if called, so a normal return below shows that no context was handed over.
  auto never = [](const auto&) -> int { throw Kern::ErrorCall("called"); };
  EXPECT_EQ(X::extended(never, std::optional<int>()), std::nullopt);
  using E = Kern::Either<std::string, int>;
  EXPECT_EQ(X::extended(never, E::left("e")), (Kern::Either<std::string, int>::left("e")));
  // The function receives the whole Either, not the 1 inside it, and its result is put back on the
  // right.
  EXPECT_EQ(X::extended([](const E& e) { return e.fromRight() + 1; }, E::right(1)).fromRight(), 2);
  EXPECT_EQ(X::duplicated(std::pair<char, int>{'e', 1}), (std::pair<char, std::pair<char, int>>{'e', {'e', 1}}));
  EXPECT_EQ(X::duplicated(Kern::Identity<int>{4}).value.value, 4);
}

TEST(ExtendRows, FunctionsCombineTheirArgumentOnTheLeft) {
  const std::function<std::string(std::string)> w = [](std::string s) { return "<" + s + ">"; };
  // The outer argument is put before the inner one, so w receives "mn". The order matters because
  // strings do not commute.
  EXPECT_EQ(X::duplicated(w)("m")("n"), "<mn>");
  auto h = [](const std::function<std::string(std::string)>& g) { return g("x") + g("y"); };
  // h gets w with "m" already placed in front, so its two calls become w("mx") and w("my").
  EXPECT_EQ(X::extended(h, w)("m"), "<mx><my>");
}

TEST(ExtendRows, SequencesAndTrees) {
  using S = Data::Sequence::Seq<int>;
  EXPECT_TRUE(X::duplicated(S()).empty());
  const auto d = X::duplicated(S::fromVector({1, 2, 3}));
  // Must stop the test on a wrong size, since the lookup result below is dereferenced unchecked.
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(Data::Sequence::lookup(2, d)->toList(), V{3});
  const Kern::Tree<int> t{1, {{2, {{3, {}}}}, {4, {}}}};
  const auto dt = X::duplicated(t);
  EXPECT_EQ(dt.rootLabel, t);
  // Duplicating a child alone gives the same tree as the child's place in the whole duplicate, so
  // a context holds nothing from above its node.
  EXPECT_EQ(dt.subForest[0], X::duplicated(t.subForest[0]));
}

// A tree's extended reads each subtree where it is: one walk, with no copy
// of the subtrees, so a path a million deep extends.
TEST(ExtendRows, TreesExtendInOneWalk) {
  using T = Kern::Tree<int>;
  const T small{1, {T{2, {T{3, {}}}}, T{4, {}}}};
  std::vector<const T*> seen;
  const auto labels = X::extended(
      [&seen](const T& s) {
        // Records the address and not a copy, so the check below can tell the nodes of small from
        // equal copies of them.
        seen.push_back(&s);
        return s.rootLabel * 10;
      },
      small);
  EXPECT_EQ(labels, (T{10, {T{20, {T{30, {}}}}, T{40, {}}}}));
  // Parent before children and children left to right, labels 1, 2, 3, 4, each at its own address
  // inside small.
  ASSERT_EQ(seen, (std::vector<const T*>{&small, &small.subForest[0], &small.subForest[0].subForest[0],
                                         &small.subForest[1]}));
  // Extending with the identity is duplication, so the single walk must agree with duplicated.
  EXPECT_EQ(X::extended(X::detail::Id{}, small), X::duplicated(small));
  EXPECT_EQ(X::extendTable<Kern::TreeF>().extended([](const T& s) { return s.subForest.empty(); }, small),
            (Kern::Tree<bool>{false, {Kern::Tree<bool>{false, {Kern::Tree<bool>{true, {}}}}, Kern::Tree<bool>{true, {}}}}));

  const int n = 1000000;
  T deep{n - 1, {}};
  // Builds the chain from the leaf up. Moving deep into its new parent avoids copying the chain at
  // each step, and the root ends with label 0.
  for (int i = n - 2; i >= 0; --i) {
    T up{i, {}};
    up.subForest.push_back(std::move(deep));
    deep = std::move(up);
  }
  const Kern::Tree<bool> leaf = X::extended([](const T& s) { return s.subForest.empty(); }, deep);
  std::size_t depth = 1, leaves = 0;
  // Follows the chain with a loop, so the check needs no stack per level. The break comes before
  // the increment, so depth counts nodes: a chain of three ends at 3.
  for (const Kern::Tree<bool>* at = &leaf;; at = &at->subForest[0], ++depth) {
    leaves += at->rootLabel ? 1 : 0;
    if (at->subForest.empty()) break;
  }
  EXPECT_EQ(depth, static_cast<std::size_t>(n));
  // The function answers true for a node without children, and just the last node of the chain is
  // one.
  EXPECT_EQ(leaves, 1u);
}

TEST(ExtendRows, MaybeApply) {
  namespace C = Data::Functor::Bind::Class;
  using F = Kern::VectorF;
  // Left holds an effect and right a pure value. The size is therefore taken on the left only, and
  // -1 marks a pure context.
  auto count = [](const C::MaybeApply<F, int>& m) { return m.value.isLeft() ? static_cast<int>(m.value.fromLeft().size()) : -1; };
  EXPECT_EQ(X::extended(count, C::pureMaybeApply<F>(5)).value.fromRight(), -1);
  EXPECT_EQ(X::extended(count, C::effect<F, int>(V{1, 2, 3})).value.fromLeft(), (V{3, 2, 1}));
}

TEST(ExtendRows, MaybeApplyOverAComonad) {
  namespace C = Data::Functor::Bind::Class;
  using N = Kern::NonEmpty<int>;
  using M = C::MaybeApply<Kern::NonEmptyF, int>;
  EXPECT_EQ(Control::Comonad::extract(C::pureMaybeApply<Kern::NonEmptyF>(5)), 5);
  const M e = C::effect<Kern::NonEmptyF, int>(N{3, {4, 5}});
  EXPECT_EQ(Control::Comonad::extract(e), 3);
  // Every context the function sees is the effect again, refocused.
  auto focusTimesSize = [](const M& m) {
    return Control::Comonad::extract(m) * static_cast<int>(m.value.fromLeft().size());
  };
  // The contexts are {3, 4, 5}, {4, 5} and {5}, giving 3 * 3 = 9, 4 * 2 = 8 and 5 * 1 = 5.
  EXPECT_EQ(Control::Comonad::extend(focusTimesSize, e).value.fromLeft(), (N{9, {8, 5}}));
  EXPECT_EQ(Control::Comonad::extend([](const M& m) { return m.value.isRight(); }, C::pureMaybeApply<Kern::NonEmptyF>(1))
                .value.fromRight(),
            true);
  // Extracting from the duplicate must return the original, one of the comonad laws.
  EXPECT_EQ(Control::Comonad::extract(Control::Comonad::duplicate(e)), e);
}

TEST(ExtendRows, ComonadTransformersKeepEnvironmentAndPosition) {
  namespace E = Control::Comonad::Trans::Env;
  namespace S = Control::Comonad::Trans::Store;
  namespace T = Control::Comonad::Trans::Traced;
  const auto env = E::env(Kern::Lazy<char>('e'), Kern::Lazy<int>(3));
  // The function sees the whole environment value and doubles its 3. The environment 'e' is
  // carried over untouched.
  const auto ex = X::extended([](const auto& v) { return Control::Comonad::extract(v) * 2; }, env);
  EXPECT_EQ(*ex.env, 'e');
  EXPECT_EQ(Control::Comonad::extract(ex), 6);
  const auto st = S::store([](int q) { return q * 10; }, Kern::Lazy<int>(4));
  // Each context peeks one position past its own. The position stays 4, so extracting reads
  // position 5 and gives 50.
  const auto sx = X::extended([](const auto& v) { return S::peek(S::pos(v) + 1, v); }, st);
  EXPECT_EQ(S::pos(sx), 4);
  EXPECT_EQ(Control::Comonad::extract(sx), 50);
  const auto tr = T::traced<std::string>([](const std::string& m) { return m; });
  const auto tx = X::extended([](const auto& v) { return T::trace(std::string("2"), v); }, tr);
  // The outer trace "1" comes before the "2" asked for inside the function. The reverse order
  // would give "21".
  EXPECT_EQ(T::trace(std::string("1"), tx), "12");
}

TEST(ExtendRows, WrappersExtendTheWrappedStructure) {
  // Sums a suffix, so the results show which values each context held: {1, 2, 3} gives 6, then 5,
  // then 3.
  auto total = [](const auto& w) {
    int n = 0;
    for (int x : w) n += x;
    return n;
  };
  using IT = Kern::IdentityT<Kern::VectorF, int>;
  // The function takes the wrapper and not the bare vector, so each suffix has to be wrapped again
  // before the call.
  auto viaIdentityT = [&](const IT& w) { return total(w.runIdentityT); };
  EXPECT_EQ(X::extended(viaIdentityT, IT{{1, 2, 3}}).runIdentityT, (V{6, 5, 3}));
  const auto d = X::duplicated(IT{{1, 2}}).runIdentityT;
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[1].runIdentityT, V{2});
  using AM = Kern::AltMonoid<Kern::VectorF, int>;
  EXPECT_EQ(X::extended([&](const AM& w) { return total(w.getAlt); }, AM{{1, 2, 3}}).getAlt, (V{6, 5, 3}));
  EXPECT_TRUE(X::duplicated(AM{{}}).getAlt.empty());
  using R1 = GR::Rec1<Kern::VectorF, int>;
  using M1 = GR::M1of<GR::Rec1F<Kern::VectorF>, void, int>;
  // Two wrappers deep, the suffixes are still those of the vector: 4 + 5 = 9, then 5.
  EXPECT_EQ(X::extended([&](const M1& w) { return total(w.unM1.unRec1); }, M1{R1{{4, 5}}}).unM1.unRec1, (V{9, 5}));
  EXPECT_EQ(X::duplicated(GR::Par1<int>{3}).unPar1.unPar1, 3);
}

TEST(ExtendRows, SumsKeepTheirSideAndRebuildIt) {
  using S = Kern::FunctorSum<Kern::VectorF, Kern::MaybeF, int>;
  // h sees the whole structure, rebuilt with the argument's constructor.
  auto side = [](const S& s) { return s.isInL() ? static_cast<int>(s.fromInL().size()) : -*s.fromInR(); };
  const auto l = X::extended(side, S::inL({1, 2, 3}));
  ASSERT_TRUE(l.isInL());
  EXPECT_EQ(l.fromInL(), (V{3, 2, 1}));
  const auto r = X::extended(side, S::inR(4));
  ASSERT_FALSE(r.isInL());
  EXPECT_EQ(r.fromInR(), std::optional<int>(-4));
  // The empty optional has no position to extend, so side is not called and the value stays on the
  // right.
  EXPECT_FALSE(X::extended(side, S::inR(std::nullopt)).isInL());
  EXPECT_TRUE(X::duplicated(S::inL({5})).fromInL().at(0).isInL());

  using G = GR::Sum1<GR::Par1F, GR::Rec1F<Kern::VectorF>, int>;
  auto gside = [](const G& g) { return g.isL1() ? g.l1().unPar1 : static_cast<int>(g.r1().unRec1.size()); };
  EXPECT_EQ(X::extended(gside, G::L1({7})).l1().unPar1, 7);
  // The right side holds two values, so the contexts have sizes 2 and 1. The left side above has
  // one value and gives back its 7.
  EXPECT_EQ(X::extended(gside, G::R1({{1, 1}})).r1().unRec1, (V{2, 1}));
}

TEST(ExtendRows, FieldlessAndConstantPieces) {
  auto never = [](const auto&) -> int { throw Kern::ErrorCall("called"); };
  using K = GR::K1of<std::string, int>;
  // The piece holds a string and no int, so there is nothing to call the function on. The constant
  // is kept while the type parameter changes.
  const auto k = X::extended(never, K{"c"});
  EXPECT_EQ(k.unK1, "c");
  EXPECT_EQ(X::duplicated(K{"d"}).unK1, "d");
  EXPECT_EQ(X::extended(never, GR::U1of<int>{}), GR::U1of<int>{});
  EXPECT_EQ(X::duplicated(GR::U1of<int>{}), GR::U1of<GR::U1of<int>>{});
  EXPECT_THROW((void)X::extended(never, GR::V1of<int>{}), Kern::ErrorCall);
  // V1 has no constructors to rebuild, so even duplication, which takes no function from the
  // caller, ends in an error.
  EXPECT_THROW((void)X::duplicated(GR::V1of<int>{}), Kern::ErrorCall);
}

TEST(ExtendGeneric, ThroughTheDescription) {
  // Positive for a run and negative for a lone value, so the result also shows which side the
  // rebuilt context came from.
  auto total = [](const Stretch<int>& r) {
    int n = 0;
    for (int x : r.items) n += x;
    return r.many ? n : -n;
  };
  EXPECT_EQ(X::gextended<StretchF>(total, Stretch<int>{true, {1, 2, 3}}), (Stretch<int>{true, {6, 5, 3}}));
  // The lone 4 goes through the right side of the sum and is summed to -4, and the flag is still
  // false afterwards.
  EXPECT_EQ(X::gextended<StretchF>(total, Stretch<int>{false, {4}}), (Stretch<int>{false, {-4}}));
  const auto d = X::gduplicated<StretchF>(Stretch<int>{true, {1, 2}});
  ASSERT_TRUE(d.many);
  ASSERT_EQ(d.items.size(), 2u);
  // The second context is the suffix {2} turned back into a Stretch, still marked as a run
  // although it holds one value.
  EXPECT_EQ(d.items[1], (Stretch<int>{true, {2}}));
  EXPECT_EQ(X::gduplicated<StretchF>(Stretch<int>{false, {9}}).items.at(0), (Stretch<int>{false, {9}}));
}

}  // namespace

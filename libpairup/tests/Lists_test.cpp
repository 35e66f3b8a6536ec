// Alignment of optional values, lists, non-empty and zip lists and trees.
#include <Data/Semialign.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace S = Data::Semialign;
using Data::These::These;
using I = std::int64_t;
using Kern::LazyList;

namespace {
template <class A>
LazyList<A> list(const std::vector<A>& xs) {
  return Kern::fromVectorList(xs);
}
// The endless list k, k + 1, and so on. The recursive call sits inside the deferred function, so
// it runs when a cell is demanded; called directly, it would recurse without end.
LazyList<I> from(I k) {
  return LazyList<I>::defer([k] { return LazyList<I>::cons(k, from(k + 1)); });
}
// A list that throws Kern::ErrorCall as soon as its first cell is demanded, which lets a test show
// whether a function looked at its input. The lambda names its return type because its body
// returns no value to deduce it from.
template <class A>
LazyList<A> failing() {
  return LazyList<A>::defer([]() -> LazyList<A> { Kern::error("boom"); });
}
using TIC = These<I, char32_t>;
}  // namespace

TEST(ListAlign, PositionsOfEitherListInOrder) {
  EXPECT_EQ(Kern::toVector(S::align(list<I>({1, 2, 3}), list<char32_t>({U'a', U'b'}))),
            (std::vector<TIC>{TIC(1, U'a'), TIC(2, U'b'), TIC::mkThis(3)}));
  EXPECT_EQ(Kern::toVector(S::align(list<I>({}), list<char32_t>({U'a', U'b'}))),
            (std::vector<TIC>{TIC::mkThat(U'a'), TIC::mkThat(U'b')}));
  EXPECT_TRUE(S::align(list<I>({}), list<char32_t>({})).null());
  // The same over finite vectors.
  EXPECT_EQ(S::align(std::vector<I>{1, 2, 3}, std::vector<char32_t>{U'a', U'b'}),
            (std::vector<TIC>{TIC(1, U'a'), TIC(2, U'b'), TIC::mkThis(3)}));
}

TEST(ListAlign, EndlessListsOnDemand) {
  using T = These<I, I>;
  // Only five cells are taken, since the left list has no end; from position 2 on the right list
  // is used up and the rest are This.
  EXPECT_EQ(Kern::take(5, S::align(from(1), list<I>({7, 8}))),
            (std::vector<T>{T(1, 7), T(2, 8), T::mkThis(3), T::mkThis(4), T::mkThis(5)}));
  const auto numbered = S::ialignWith([](I k, const T&) { return k; }, list<I>({1}), from(0));
  // The indices go on past the one-element left list, because align covers the positions of the
  // longer side.
  EXPECT_EQ(Kern::take(4, numbered), (std::vector<I>{0, 1, 2, 3}));
  const auto ix = S::irepeat<Kern::LazyListF>([](I k) { return k * 2; });
  // The last of 1001 elements has index 1000, hence 2000.
  EXPECT_EQ(Kern::take(1001, ix).back(), 2000);
  // izipWith stops at the shorter list.
  std::vector<I> seen;
  (void)Kern::toVector(S::izipWith([&seen](I k, I, I) { seen.push_back(k); return k; }, list<I>({1, 2, 3, 4}), list<I>({5, 6})));
  // toVector forces the whole result, so the calls are recorded by now; positions 2 and 3 have no
  // right element and cause no call.
  EXPECT_EQ(seen, (std::vector<I>{0, 1}));
  // Aligning does not look at anything before a cell is demanded.
  const auto lazy = S::align(failing<I>(), failing<I>());
  EXPECT_THROW((void)lazy.null(), Kern::ErrorCall);
}

TEST(ListAlign, DefaultsAndDerivedFunctions) {
  // alignWith is fmap over align; salign combines left <> right.
  EXPECT_EQ(Kern::toVector(S::salign(list<std::string>({"a", "b"}), list<std::string>({"x"}))),
            (std::vector<std::string>{"ax", "b"}));
  const auto pz = Kern::toVector(S::padZip(list<I>({1, 2, 3}), list<I>({9})));
  ASSERT_EQ(pz.size(), 3u);
  EXPECT_EQ(pz[0], std::pair(std::optional<I>(1), std::optional<I>(9)));
  // Position 2 is past the end of the right list, so its second half is an empty optional.
  EXPECT_EQ(pz[2], std::pair(std::optional<I>(3), std::optional<I>()));
  // lpadZip keeps one element per element of the right list, rpadZip of the left.
  EXPECT_EQ(Kern::toVector(S::lpadZip(list<I>({}), list<I>({1, 2}))).size(), 2u);
  EXPECT_TRUE(S::lpadZip(list<I>({1, 2}), list<I>({})).null());
  EXPECT_EQ(Kern::toVector(S::rpadZip(list<I>({1}), list<I>({1, 2, 3}))).size(), 1u);
  const auto r = Kern::toVector(S::rpadZip(list<I>({1, 2, 3}), list<I>({})));
  EXPECT_EQ(r.size(), 3u);
  EXPECT_FALSE(r[2].second);
  // Both lists are endless, so only the head is asked for. The left half is an optional and the
  // right half a plain value, as lpadZip can miss elements only on the left.
  EXPECT_EQ(S::lpadZip(from(0), from(5)).head(), std::pair(std::optional<I>(0), I{5}));
}

TEST(ListUnzip, SharedSplitAndEachElementOnce) {
  int calls = 0;
  const auto [as, bs] = S::unzipWith([&calls](I x) { ++calls; return std::pair(x, -x); }, list<I>({1, 2, 3}));
  EXPECT_EQ(Kern::toVector(as), (std::vector<I>{1, 2, 3}));
  EXPECT_EQ(Kern::toVector(bs), (std::vector<I>{-1, -2, -3}));
  // Both halves have been walked in full by now, yet the count is three and not six, so they share
  // the result of each call.
  EXPECT_EQ(calls, 3);
  // A zip list's split is there before its input is looked at; a list's is not.
  const auto z = S::unzip(Kern::ZipList<std::pair<I, I>>{failing<std::pair<I, I>>()});
  // Building z on the line above must not throw; the error appears only when the first half is
  // looked at.
  EXPECT_THROW((void)z.first.getZipList.null(), Kern::ErrorCall);
  EXPECT_THROW((void)S::unzip(failing<std::pair<I, I>>()), Kern::ErrorCall);
}

TEST(MaybeAlign, TheFourCasesAndLaziness) {
  using M = std::optional<I>;
  using T = These<I, I>;
  EXPECT_EQ(S::align(M(), M()), std::nullopt);
  EXPECT_EQ(S::align(M(1), M()), T::mkThis(1));
  EXPECT_EQ(S::align(M(), M(2)), T::mkThat(2));
  EXPECT_EQ(S::align(M(1), M(2)), T(1, 2));
  EXPECT_EQ(S::unalign(std::optional<These<I, char32_t>>(TIC(1, U'x'))), std::pair(std::optional<I>(1), std::optional<char32_t>(U'x')));
  EXPECT_EQ(S::unalign(std::optional<These<I, char32_t>>()), std::pair(std::optional<I>(), std::optional<char32_t>()));
  EXPECT_EQ(S::zip(M(), M(3)), std::nullopt);
  // An optional has a single position, indexed by std::monostate, so the function's result fills
  // it.
  EXPECT_EQ(S::irepeat<Kern::MaybeF>([](std::monostate) { return 4; }), 4);
  EXPECT_EQ(S::izipWith([](std::monostate, I a, I b) { return a + b; }, M(1), M(2)), 3);
}

TEST(NonEmptyAndZipList, HeadsThenTails) {
  using T = These<I, char32_t>;
  const auto ne = S::align(Kern::LazyNonEmpty<I>::fromVector({1, 2}), Kern::LazyNonEmpty<char32_t>::fromVector({U'a'}));
  // The heads 1 and U'a' pair up, and the tails align like lists: 2 has no partner and becomes a
  // This.
  EXPECT_EQ(ne.take(5), (std::vector<T>{T(1, U'a'), T::mkThis(2)}));
  const auto ix = S::irepeat<Kern::LazyNonEmptyF>([](I k) { return k; });
  EXPECT_EQ(ix.take(3), (std::vector<I>{0, 1, 2}));
  const auto [l, r] = S::unzip(Kern::LazyNonEmpty<std::pair<I, I>>::fromVector({{1, 2}, {3, 4}}));
  EXPECT_EQ(l.take(5), (std::vector<I>{1, 3}));
  EXPECT_EQ(r.take(5), (std::vector<I>{2, 4}));
  // The repeated zip list is endless; the zip ends with the three-element one, and without that
  // end toVector would not return.
  const auto zl = S::zip(Kern::ZipList<I>::fromVector({1, 2, 3}), S::repeat<Kern::ZipListF>(I{0}));
  EXPECT_EQ(Kern::toVector(zl.getZipList).size(), 3u);
}

TEST(TreeAlign, ChildrenOnOneSideKeepTheirSubtree) {
  using T = These<I, char32_t>;
  const Kern::Tree<I> s{1, {}};
  const Kern::Tree<char32_t> t{U'a', {Kern::Tree<char32_t>{U'b', {Kern::Tree<char32_t>{U'c', {}}}}, Kern::Tree<char32_t>{U'd', {}}}};
  const auto a = S::align(s, t);
  EXPECT_EQ(a.rootLabel, T(1, U'a'));
  ASSERT_EQ(a.subForest.size(), 2u);
  // The root s has no children, so the whole subtree of U'b', with U'c' below it, must come
  // through with its shape intact and every label a That.
  EXPECT_EQ(a.subForest[0], Kern::fmap([](char32_t c) { return T::mkThat(c); }, t.subForest[0]));
  // zipWith stops at the shorter forest at every node.
  const Kern::Tree<I> u{10, {Kern::Tree<I>{20, {Kern::Tree<I>{30, {}}, Kern::Tree<I>{40, {}}}}}};
  // Under the roots u has one child and t two, so one remains. Below it 20 has two children and
  // U'b' has one, so again one remains and 40 is lost.
  const auto z = S::zipWith([](I x, char32_t c) { return x + c; }, u, t);
  ASSERT_EQ(z.subForest.size(), 1u);
  EXPECT_EQ(z.subForest[0].subForest.size(), 1u);
  const auto [x, y] = S::unzip(S::zip(u, t));
  EXPECT_EQ(x, (Kern::Tree<I>{10, {Kern::Tree<I>{20, {Kern::Tree<I>{30, {}}}}}}));
  EXPECT_EQ(y.rootLabel, U'a');
}

namespace {
using TI = Kern::Tree<I>;
using TC = Kern::Tree<char32_t>;
// The same tree with every forest on demand.
template <class A>
Kern::Tree<A> onDemand(const Kern::Tree<A>& t) {
  // The tree is captured by value, so the deferred forest still has its data after the caller's
  // tree is gone. Children are converted inside the deferred function, which leaves deeper levels
  // unbuilt until they are demanded.
  return Kern::Tree<A>{t.rootLabel, Kern::Forest<A>::defer([t] {
                         std::vector<Kern::Tree<A>> kids;
                         for (const auto& c : t.subForest) kids.push_back(onDemand(c));
                         return Kern::fromVectorList(kids);
                       })};
}
// The root label can be read freely; the error is raised only when the forest is demanded.
template <class A>
Kern::Tree<A> failingForest(A x) {
  return Kern::Tree<A>{x, Kern::Forest<A>::defer([]() -> Kern::LazyList<Kern::Tree<A>> { Kern::error("boom"); })};
}
// 1 over 2 and 3, 3 over 4.
const TI small{1, {TI{2, {}}, TI{3, {TI{4, {}}}}}};
}  // namespace

TEST(TreeRepeat, EndlessTreeOnDemand) {
  const auto r = S::repeat<Kern::TreeF>(I{7});
  EXPECT_EQ(r.rootLabel, 7);
  EXPECT_EQ(r.subForest[99].rootLabel, 7);
  EXPECT_EQ(r.subForest[99].subForest[0].rootLabel, 7);
  const TI* n = &r;
  // Walks down by pointer, without recursion. Each n points into a forest held by the node above
  // it, so r has to outlive the loop.
  for (int depth = 0; depth < 10000; ++depth) n = &n->subForest.front();
  EXPECT_EQ(n->rootLabel, 7);
}

TEST(TreeAlign, WithAnEndlessTree) {
  using T = These<I, char32_t>;
  const auto x = S::repeat<Kern::TreeF>(U'x');
  // The finite tree goes before its end is reached; past it, the endless side alone.
  const auto a = [&x] {
    // A local copy that is destroyed when the lambda returns, before any of the checks below
    // demand a forest. The result must therefore hold what it needs of s itself.
    const TI s = small;
    return S::align(s, x);
  }();
  EXPECT_EQ(a.rootLabel, T(1, U'x'));
  EXPECT_EQ(a.subForest[0].rootLabel, T(2, U'x'));
  // Node 2 is a leaf, so any child below it comes from the endless tree alone.
  EXPECT_EQ(a.subForest[0].subForest[5].rootLabel, T::mkThat(U'x'));
  EXPECT_EQ(a.subForest[1].subForest[0].rootLabel, T(4, U'x'));
  // Node 3 has a single child, 4, at index 0; index 1 is already past the finite side.
  EXPECT_EQ(a.subForest[1].subForest[1].subForest[3].rootLabel, T::mkThat(U'x'));
  EXPECT_EQ(a.subForest[2].subForest[3].subForest[1].rootLabel, T::mkThat(U'x'));
  const auto b = S::align(x, small);
  EXPECT_EQ(b.subForest[1].subForest[0].rootLabel, (These<char32_t, I>(U'x', 4)));
  EXPECT_EQ(b.subForest[4].rootLabel, (These<char32_t, I>::mkThis(U'x')));
  // Zipping with it keeps the finite tree's shape; the function is held by the result.
  const auto z = [&x] {
    const TI s = small;
    I k = 10;
    // k is captured by copy because it dies with this lambda, while the function is still called
    // later for the nodes below the root.
    return S::zipWith([k](I v, char32_t c) { return v * k + (c == U'x'); }, s, x);
  }();
  // Each label is v * 10 plus 1 for the matching U'x': 1, 2, 3 and 4 become 11, 21, 31 and 41.
  EXPECT_EQ(z, (TI{11, {TI{21, {}}, TI{31, {TI{41, {}}}}}}));
  EXPECT_EQ(S::zip(x, small), Kern::fmap([](I v) { return std::pair(U'x', v); }, small));
}

TEST(TreeAlign, OnDemandForestsAreLookedAtInOrder) {
  using T = These<I, char32_t>;
  // align looks at the second forest first, zip at the first forest first.
  EXPECT_TRUE(S::zip(TI{1, {}}, failingForest(U'a')).subForest.empty());
  EXPECT_THROW((void)S::align(TI{1, {}}, failingForest(U'a')).subForest.empty(), Kern::ErrorCall);
  // The right forest is empty, but the failing left one is looked at first, so this throws; with
  // the sides swapped, the check above finds an empty forest.
  EXPECT_THROW((void)S::zip(failingForest(I{1}), TC{U'a', {}}).subForest.empty(), Kern::ErrorCall);
  // Nothing below the root is looked at before it is asked for.
  const auto a = S::align(failingForest(I{1}), failingForest(U'a'));
  // The labels are plain values outside the forests, so the root pairs up although both forests
  // would fail.
  EXPECT_EQ(a.rootLabel, T(1, U'a'));
  // On-demand inputs give the same trees as vector ones.
  const TC t{U'a', {TC{U'b', {TC{U'c', {}}}}, TC{U'd', {}}, TC{U'e', {}}}};
  EXPECT_EQ(S::align(onDemand(small), t), S::align(small, t));
  EXPECT_EQ(S::align(small, onDemand(t)), S::align(small, t));
  EXPECT_EQ(S::zip(onDemand(small), onDemand(t)), S::zip(small, t));
}

TEST(TreeUnzip, SharedSplitOfOnDemandTrees) {
  const auto [l, r] = S::unzip(S::repeat<Kern::TreeF>(std::pair(I{1}, U'a')));
  // The source tree is endless, so both halves must be split on demand; splitting it completely up
  // front would not end.
  EXPECT_EQ(l.subForest[3].subForest[2].rootLabel, 1);
  EXPECT_EQ(r.subForest[3].subForest[2].rootLabel, U'a');
  // Each node's pair is made once for both halves.
  int calls = 0;
  const auto [ls, rs] = S::unzipWith([&calls](I v) { ++calls; return std::pair(v, -v); }, onDemand(small));
  EXPECT_EQ(ls, small);
  EXPECT_EQ(rs, Kern::fmap([](I v) { return -v; }, small));
  // small has four nodes. The comparisons above walk both halves completely, so the count is final
  // here.
  EXPECT_EQ(calls, 4);
}

TEST(NonEmptyAlign, FiniteRowsGiveTheOnDemandResults) {
  using T = These<I, char32_t>;
  const auto fin = S::align(Kern::NonEmpty<I>{1, {2}}, Kern::NonEmpty<char32_t>{U'a', {}});
  EXPECT_EQ(fin, (Kern::NonEmpty<T>{T(1, U'a'), {T::mkThis(2)}}));
  struct Case {
    std::vector<I> xs;
    std::vector<char32_t> ys;
  };
  // The cases cover a longer left row, a longer right row, single elements and equal lengths.
  // Every row has at least one element, which the dereferenced fromList results below rely on.
  for (const Case& c : {Case{{1, 2}, {U'a'}}, Case{{1}, {U'a', U'b', U'c'}}, Case{{1}, {U'a'}},
                        Case{{1, 2, 3}, {U'a', U'b', U'c'}}}) {
    const auto fx = *Kern::NonEmpty<I>::fromList(c.xs);
    const auto fy = *Kern::NonEmpty<char32_t>::fromList(c.ys);
    const auto lx = Kern::LazyNonEmpty<I>::fromVector(c.xs);
    const auto ly = Kern::LazyNonEmpty<char32_t>::fromVector(c.ys);
    // The longest row has three elements, so take(10) yields the whole on-demand result.
    EXPECT_EQ(S::align(fx, fy).toList(), S::align(lx, ly).take(10));
    EXPECT_EQ(S::zip(fx, fy).toList(), S::zip(lx, ly).take(10));
    // Finite rows are indexed by std::size_t and on-demand ones by I; the cast gives both results
    // the same element type for the comparison.
    const auto fi = S::ialignWith([](std::size_t k, const T& t) { return std::pair(static_cast<I>(k), t); }, fx, fy);
    EXPECT_EQ(fi.toList(), S::ialignWith([](I k, const T& t) { return std::pair(k, t); }, lx, ly).take(10));
    // The index is weighted by 100 so that a wrong position shows: at k = 2 with 3 and U'c', which
    // is 99, the value is 200 + 3 + 99 = 302.
    const auto fz = S::izipWith([](std::size_t k, I v, char32_t y) { return static_cast<I>(k) * 100 + v + y; }, fx, fy);
    EXPECT_EQ(fz.toList(), S::izipWith([](I k, I v, char32_t y) { return k * 100 + v + y; }, lx, ly).take(10));
    const auto [us, vs] = S::unzip(S::zip(fx, fy));
    const std::size_t n = std::min(c.xs.size(), c.ys.size());
    EXPECT_EQ(us.toList(), std::vector<I>(c.xs.begin(), c.xs.begin() + static_cast<std::ptrdiff_t>(n)));
    EXPECT_EQ(vs.toList(), std::vector<char32_t>(c.ys.begin(), c.ys.begin() + static_cast<std::ptrdiff_t>(n)));
  }
}

// These1: folds and traversals with the F side first, which fields each
// operation forces, comparison, text forms, reading, the generic forms and
// deep evaluation.
#include <Data/Functor/These.hpp>
#include <Data/Functor/These/Data.hpp>
#include <Data/Functor/These/Read.hpp>

#include <Kern/Lifted.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "KernTest.hpp"

using namespace Data::Functor::These;
using Kern::Lazy;
using Vec = std::vector<int>;
using Opt = std::optional<int>;
using V = These1<Kern::VectorF, Kern::MaybeF, int>;

namespace {
// Building or copying such a field is harmless; only reading its value throws the error "forced".
// A test that passes with one in place therefore proves that the operation left that field alone.
template <class T>
Lazy<T> bottom() {
  return Lazy<T>::failing(Kern::ErrorCall("forced"));
}
// The sides have different lengths and the elements rise across them, so a swapped side or a wrong
// order changes each expected result. It is const because several tests share it.
const V both(Vec{1, 2}, Opt(3));
// A field changed where it can be: an empty vector cannot.
struct Change {
  template <class X>
  std::optional<X> operator()(const X& x) const {
    // The branch must be chosen at compile time: with X as Opt, returning a Vec would not convert
    // to the result type.
    if constexpr (std::is_same_v<X, Vec>) {
      // An empty outer optional reports that this field could not be changed, which is how the
      // gmapMp test gets one failing and one succeeding field.
      if (x.empty()) return std::nullopt;
      return Vec{0};
    } else {
      // The Opt is wrapped once more, so this counts as a success whatever the field held before.
      return Opt(0);
    }
  }
};
}  // namespace

TEST(These1, FoldsGoThroughBothSidesInOrder) {
  EXPECT_EQ(Kern::toList(both), (Vec{1, 2, 3}));
  EXPECT_EQ(Kern::length(both), 3u);
  EXPECT_EQ(Kern::sum(both), 6);
  // Inserting at the front restores the original order only if the fold starts from the last
  // element: {3}, then {2,3}, then {1,2,3}. A fold from the left would give {3,2,1}.
  EXPECT_EQ(Kern::foldr([](int x, Vec acc) { acc.insert(acc.begin(), x); return acc; }, Vec{}, both), (Vec{1, 2, 3}));
  EXPECT_EQ(Kern::foldMap([](int x) { return Vec{x, x}; }, both), (Vec{1, 1, 2, 2, 3, 3}));
  // null and any stop at a non-empty F side without forcing the G side.
  const V lazyG(Lazy<Vec>(Vec{1}), bottom<Opt>());
  EXPECT_FALSE(Kern::null(lazyG));
  EXPECT_TRUE(Kern::elem(1, lazyG));
  // An empty F side settles nothing, so here the G side has to be looked at too.
  EXPECT_TRUE(Kern::null(V(Vec{}, Opt())));
  // The only element sits behind an empty F side. It is returned as it is, without a call of the
  // subtraction.
  EXPECT_EQ(Kern::foldr1([](int a, int b) { return a - b; }, V(Vec{}, Opt(4))), 4);
  // Each message names the operation that was called. A This1 or That1 around an empty component
  // counts as empty just as a These1 with two empty sides does.
  for (auto [want, f] : std::vector<std::pair<std::string, std::function<void()>>>{
           {"foldr1: empty structure", [] { (void)Kern::foldr1([](int a, int) { return a; }, V(Vec{}, Opt())); }},
           {"foldl1: empty structure", [] { (void)Kern::foldl1([](int a, int) { return a; }, V(Vec{}, Opt())); }},
           {"maximum: empty structure", [] { (void)Kern::maximum(V(This1(Vec{}))); }},
           {"minimum: empty structure", [] { (void)Kern::minimum(V(That1(Opt()))); }}})
    EXPECT_EQ(KernTest::errorText(f), want);
  // elem over That1 looks at the G side only.
  EXPECT_TRUE(Kern::elem(3, V(That1(Opt(3)))));
}

TEST(These1, MaximumKeepsTheEarliestOfEqualElements) {
  // Elements that compare equal by their first component only.
  struct E {
    // The tag takes no part in the comparisons; it only records which element was kept.
    int key, tag;
    bool operator<=(const E& o) const { return key <= o.key; }
    bool operator>=(const E& o) const { return key >= o.key; }
  };
  using W = These1<Kern::VectorF, Kern::VectorF, E>;
  // Key 5 occurs last in the F side with tag 1 and first in the G side with tag 2. The tie thus
  // crosses the sides, and joining the two sides' results must prefer the F side.
  const W w(std::vector<E>{{1, 0}, {5, 1}}, std::vector<E>{{5, 2}, {2, 3}});
  EXPECT_EQ(Kern::maximum(w).tag, 1);
  EXPECT_EQ(Kern::minimum(w).tag, 0);
}

TEST(These1, NonEmptyFolds) {
  using NE = Kern::NonEmpty<int>;
  using N = These1<Kern::NonEmptyF, Kern::NonEmptyF, int>;
  const N n(NE{1, {2}}, NE{3, {4}});
  // The result has a single head, so the G side's head 3 moves into the rest, between 2 and 4.
  EXPECT_EQ(Kern::toNonEmpty(n), (NE{1, {2, 3, 4}}));
  EXPECT_EQ(Kern::foldMap1([](int x) { return Vec{x}; }, n), (Vec{1, 2, 3, 4}));
  // The last element starts the accumulator and the others are appended going left, so the order
  // comes out reversed: {4}, {4,3}, {4,3,2}, {4,3,2,1}.
  EXPECT_EQ(Kern::foldrMap1([](int x) { return Vec{x}; }, [](int x, Vec acc) { acc.push_back(x); return acc; }, n),
            (Vec{4, 3, 2, 1}));
  // Subtraction shows the grouping: from the left it gives ((1-2)-3)-4 = -8, while grouping from
  // the right would give -2.
  EXPECT_EQ(Kern::foldlMap1([](int x) { return x; }, [](int acc, int x) { return acc - x; }, n), 1 - 2 - 3 - 4);
  EXPECT_EQ(Kern::maximum1(n), 4);
  // head never looks at the G side of a These1, last never at its F side.
  EXPECT_EQ(Kern::head1(N(Lazy<NE>(NE{7, {}}), bottom<NE>())), 7);
  // The answer is the end of the rest, 9, and not the head 8 of the G side.
  EXPECT_EQ(Kern::last1(N(bottom<NE>(), Lazy<NE>(NE{8, {9}}))), 9);
  // Without an F side the head comes from the G side.
  EXPECT_EQ(Kern::head1(N(That1(NE{5, {}}))), 5);
}

TEST(These1, MapAndTraverse) {
  // fmap defers the component maps: a failing field fails only when read.
  const V m = Kern::fmap([](int x) { return x * 10; }, V(bottom<Vec>(), Lazy<Opt>(Opt(2))));
  EXPECT_EQ(m.right().value(), Opt(20));
  // The failure that fmap passed over appears here, when the mapped left field has to read its
  // source.
  EXPECT_EQ(KernTest::errorText([&] { (void)m.left().value(); }), "forced");
  EXPECT_EQ(Kern::toList(Kern::mapConst(7, both)), (Vec{7, 7, 7}));
  std::vector<int> log;
  // The log is written when the function runs, so it shows the order of the effects, separately
  // from the order of the results.
  const auto rec = [&](int x) {
    log.push_back(x);
    return std::optional<int>(x + 1);
  };
  const auto t = Kern::traverse(rec, both);
  ASSERT_TRUE(t);
  EXPECT_EQ(log, (Vec{1, 2, 3}));
  EXPECT_EQ(*t, V(Vec{2, 3}, Opt(4)));
  // The element 1 gives no value, and one such element makes the whole traversal empty, although 2
  // and 3 would succeed.
  EXPECT_EQ(Kern::traverse([](int x) { return x > 1 ? std::optional<int>(x) : std::nullopt; }, both), std::nullopt);
}

TEST(These1, EqualityAndOrder) {
  // Constructors decide without forcing the fields; unequal F sides never
  // look at the G sides.
  EXPECT_EQ(compare(V(This1(bottom<Vec>())), V(That1(bottom<Opt>()))), Kern::Ordering::LT);
  // The vectors {1} and {2} already differ, so the failing G sides are not read.
  EXPECT_FALSE(V(Lazy<Vec>(Vec{1}), bottom<Opt>()) == V(Lazy<Vec>(Vec{2}), bottom<Opt>()));
  EXPECT_LT(V(Vec{1}, Opt(1)), V(Vec{1}, Opt(2)));
  // Constructors rank This1, That1, These1 before any content is compared, so a These1 with an
  // empty G side is still greater than a That1 holding 9.
  EXPECT_GT(V(Vec{1}, Opt()), V(That1(Opt(9))));
  EXPECT_LT(V(That1(Opt(9))), V(Vec{}, Opt()));
  const V a(Vec{1}, Opt(2)), b(Vec{1}, Opt(2));
  // a and b are equal in value, so only their addresses tell which argument was returned. max
  // gives the second and min the first, and both return references to their arguments.
  EXPECT_EQ(&max(a, b), &b);
  EXPECT_EQ(&min(a, b), &a);
  // The given relation replaces == on the elements in both sides: 1 and 3 are both odd, 2 and 4
  // both even.
  EXPECT_TRUE(Kern::liftEq([](int x, int y) { return x % 2 == y % 2; }, V(Vec{1}, Opt(2)), V(Vec{3}, Opt(4))));
  // Integer division makes 11 and 12 both 1, so the elements tie and the result is EQ.
  EXPECT_EQ(Kern::liftCompare([](int x, int y) { return Kern::compare(x / 10, y / 10); }, V(This1(Vec{11})),
                              V(This1(Vec{12}))),
            Kern::Ordering::EQ);
}

TEST(These1, TextForms) {
  EXPECT_EQ(KernTest::shown(both), "These1 [1,2] (Just 3)");
  // Precedence 11 is that of a constructor argument, where a form with fields needs parentheses.
  // At 10, in the next check, it does not.
  EXPECT_EQ(KernTest::showAt(11, both), "(These1 [1,2] (Just 3))");
  EXPECT_EQ(KernTest::showAt(10, V(That1(Opt(1)))), "That1 (Just 1)");
  EXPECT_EQ(KernTest::shown(V(This1(Vec{}))), "This1 []");
  EXPECT_EQ(KernTest::shown(std::vector<V>{That1(Opt())}), "[That1 Nothing]");
  Kern::String out;
  // The lifted form gets the element printers as arguments. Precedence 11 brackets the whole form,
  // and inside it the Just brackets its negative number.
  Kern::Show1<These1F<Kern::VectorF, Kern::MaybeF>>::liftShowsPrec(Kern::showsPrecOf<int>, Kern::showListOf<int>, 11,
                                                                     V(That1(Opt(-1))), out);
  EXPECT_EQ(KernTest::utf8(out), "(That1 (Just (-1)))");
}

TEST(These1, Reading) {
  for (const V& v : {both, V(This1(Vec{4})), V(That1(Opt()))}) {
    const std::string s = KernTest::shown(v);
    EXPECT_EQ(Kern::read<V>(s), v);
    EXPECT_EQ(Kern::read<V>(" (( " + s + " )) "), v);
    // The bare form gives no parse at precedence 11, and with parentheses it gives exactly one.
    EXPECT_TRUE(Kern::readsPrec<V>(11, s).empty());
    EXPECT_EQ(Kern::readsPrec<V>(11, "(" + s + ")").size(), 1u);
  }
  // In turn: a longer word that begins with a constructor name, a constructor of another type, a
  // missing field, a missing second field, and a Just without the parentheses it needs as an
  // argument.
  for (const char* bad : {"This1x [1]", "This [1]", "That1", "These1 [1]", "These1 [1] Just 2"})
    EXPECT_EQ(Kern::readMaybe<V>(bad), std::nullopt) << bad;
  // Text after a complete form is the rest.
  const auto r = Kern::reads<V>("That1 Nothing tail");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(KernTest::utf8(r[0].second), " tail");
  const auto lifted = Kern::Read1<These1F<Kern::VectorF, Kern::MaybeF>>::liftReadPrec(Kern::readPrec<int>(),
                                                                                       Kern::readListPrec<int>());
  EXPECT_EQ(Kern::readPrec_to_S(lifted, 0, U"These1 [5] (Just 6)").size(), 1u);
  // The That1 is only the starting value of the variable that is read into, and a successful read
  // replaces it.
  EXPECT_EQ(KernTest::streamRead("This1 [1]", V(That1(Opt()))), "This1 [1]");
}

TEST(These1, GenericAndData) {
  namespace D = Data::Data;
  using G = Kern::Generic<V>;
  for (const V& v : {both, V(This1(Vec{4})), V(That1(Opt()))}) EXPECT_EQ(G::to(G::from(v)), v);
  // from places the fields unforced.
  const auto rep = G::from(V(Lazy<Vec>::defer([] { return Vec{}; }), bottom<Opt>()));
  // The path passes the datatype's metadata, goes right twice to the third constructor, then takes
  // the left factor and its selector metadata down to the stored field. That field is still a
  // deferred vector, so from copied it without reading it.
  EXPECT_FALSE(rep.unM1.r1().r1().unM1.left.unM1.unK1.isEvaluated());
  using G1 = Kern::Generic1<These1F<Kern::VectorF, Kern::MaybeF>>;
  for (const V& v : {both, V(This1(Vec{4})), V(That1(Opt()))}) EXPECT_EQ(G1::to1(G1::from1(v)), v);
  const auto& c = D::toConstr(both);
  EXPECT_EQ(D::constrIndex(c), 3);
  EXPECT_EQ(D::showConstr(c), "These1");
  // The field fails when read, so the description must come from the type alone.
  EXPECT_EQ(D::dataTypeName(D::Data<V>::dataTypeOf(V(This1(bottom<Vec>())))), "Data.Functor.These.These1");
  EXPECT_EQ(D::dataTypeConstrs(D::dataTypeOf(both)).size(), 3u);
  // The parameter is generic because the two children have different types, a vector and an
  // optional.
  const auto size = [](const auto& x) { return static_cast<int>(Kern::length(x)); };
  EXPECT_EQ((D::Data<V>::gmapQ<int>(size, both)), (Vec{2, 1}));
  // Child indices start at 0, so a This1 has no child 1. The expected text is taken from the
  // helper that raises the error, not written out here.
  EXPECT_EQ(KernTest::errorText([&] { (void)D::Data<V>::gmapQi<int>(1, size, V(This1(Vec{}))); }),
            KernTest::errorText([] { D::fromJustNothing(); }));
  // gmapMp changes the fields where the function succeeds; gmapMo only the first.
  EXPECT_EQ((D::Data<V>::gmapMp<Kern::MaybeF>(Change{}, V(Vec{}, Opt(5)))), std::optional<V>(V(Vec{}, Opt(0))));
  // The F side can be changed, so {1,2} becomes {0} and the G side keeps its 3. In the check above
  // the empty vector fails, and only the 5 becomes 0.
  EXPECT_EQ((D::Data<V>::gmapMo<Kern::MaybeF>(Change{}, both)), std::optional<V>(V(Vec{0}, Opt(3))));
  EXPECT_EQ(Kern::toUtf8(Kern::Type::showTypeable(Kern::Type::typeRep<V>())), "These1 [] Maybe Int32");
}

TEST(These1, DeepEvaluation) {
  std::vector<int> order;
  const auto f = Lazy<Vec>::defer([&] {
    order.push_back(1);
    return Vec{1};
  });
  const auto g = Lazy<Opt>::defer([&] {
    order.push_back(2);
    return Opt(2);
  });
  // Each deferred field logs when it runs, so the log shows that both were evaluated, once each,
  // the F side first.
  Kern::rnf(V(f, g));
  EXPECT_EQ(order, (Vec{1, 2}));
  Kern::rnf(V(This1(Lazy<Vec>(Vec{}))));
  // The missing F side is passed over, and the failure of the G side comes out.
  EXPECT_EQ(KernTest::errorText([] { Kern::rnf(V(That1(bottom<Opt>()))); }), "forced");
}

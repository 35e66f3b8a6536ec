// These: construction, the module's functions, the structural interfaces,
// and which operations leave a Lazy side unforced.
#include <Data/These.hpp>

#include <Kern/Lifted.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "KernTest.hpp"

using namespace Data::These;
using Kern::Lazy;
using V = std::vector<int>;
using I = std::int64_t;

namespace {

// A side that fails when it is forced.
template <class T>
Lazy<T> bottom() {
  // The error is held in the Lazy and thrown when its value is read, so such a side can be stored
  // and passed on freely.
  return Lazy<T>::failing(Kern::ErrorCall("forced"));
}
using LV = Lazy<V>;
using LI = Lazy<I>;

// This 1, That 'x', This 1, ... without end.
struct Endless {
  using T = These<I, Kern::Char>;
  // Two cells are built at once and the next round is deferred through the function's address.
  // Calling from directly in its place would recurse without end.
  static Kern::LazyList<T> from() {
    return Kern::LazyList<T>::cons(T(This(I{1})), Kern::LazyList<T>::cons(T(That(U'x')), Kern::LazyList<T>::defer(&from)));
  }
};

}  // namespace

TEST(These, ConstructorsAndSides) {
  // This and That are wrappers that convert to the full type, which names the side they leave
  // open. Two plain arguments give both sides.
  const These<I, Kern::Char> a = This(I{1}), b = That(U'c'), c(I{1}, U'c');
  EXPECT_EQ(a.kind(), Kind::This);
  EXPECT_EQ(b.kind(), Kind::That);
  EXPECT_EQ(c.kind(), Kind::These);
  EXPECT_EQ(c.left(), 1);
  EXPECT_EQ(c.right(), U'c');
  EXPECT_TRUE(a.hasLeft() && !a.hasRight() && !b.hasLeft() && c.hasLeft() && c.hasRight());
}

TEST(These, Eliminators) {
  const auto f = [](I a) { return a * 10; };
  const auto g = [](I b) { return b + 1; };
  // Subtraction is used because it shows a swap: 5 and 2 give 3, the other order -3.
  const auto h = [](I a, I b) { return a - b; };
  EXPECT_EQ(these(f, g, h, These<I, I>(This(I{2}))), 20);
  EXPECT_EQ(these(f, g, h, These<I, I>(That(I{2}))), 3);
  EXPECT_EQ(these(f, g, h, These<I, I>(5, 2)), 3);
  // The default 8 fills the missing right side, and the 7 goes unused because the left side is
  // there.
  EXPECT_EQ(fromThese(I{7}, I{8}, These<I, I>(This(I{1}))), (std::pair<I, I>(1, 8)));
  EXPECT_EQ(fromThese(I{7}, I{8}, These<I, I>(That(I{2}))), (std::pair<I, I>(7, 2)));
  EXPECT_EQ(mergeThese(h, These<I, I>(5, 2)), 3);
  // With a single side there is nothing to merge, so 9 comes back without a call of h.
  EXPECT_EQ(mergeThese(h, These<I, I>(That(I{9}))), 9);
  // Both sides are converted before they are merged: f gives 50, g gives 3, and h gives 50 - 3 =
  // 47.
  EXPECT_EQ(mergeTheseWith(f, g, h, These<I, I>(5, 2)), 47);
  // Defaults and the sides handed to h stay unforced.
  const auto p = fromThese(bottom<I>(), bottom<I>(), These<LI, LI>(This(LI(1))));
  EXPECT_EQ(p.first.value(), 1);
  const auto m = mergeTheseWith([](const LI&) { return I{1}; }, [](const LI&) { return I{2}; },
                                [](const LI&, const LI&) { return I{3}; }, These<LI, LI>(bottom<I>(), bottom<I>()));
  // h ignores its arguments, so the merged value can be read although both sides would fail.
  EXPECT_EQ(m.value(), 3);
}

TEST(These, Combination) {
  using T = These<V, V>;
  EXPECT_EQ(Kern::sappend(T(This(V{1})), T(That(V{2}))), T(V{1}, V{2}));
  // The result keeps each value on its own side, whichever operand it came from, so a That
  // followed by a This gives the same as the reverse.
  EXPECT_EQ(Kern::sappend(T(That(V{2})), T(This(V{1}))), T(V{1}, V{2}));
  EXPECT_EQ(Kern::sappend(T(V{1}, V{2}), T(V{3}, V{4})), T(V{1, 3}, V{2, 4}));
  EXPECT_EQ(Kern::sappend(T(This(V{1})), T(This(V{2}))), T(This(V{1, 2})));
  // Only the sides that both operands have are joined; the left {1} has no partner and stays as it
  // is.
  EXPECT_EQ(Kern::sappend(T(V{1}, V{2}), T(That(V{4}))), T(V{1}, V{2, 4}));
  EXPECT_EQ(Kern::sconcat(Kern::NonEmpty<T>{T(This(V{1})), {T(That(V{2})), T(This(V{3}))}}), T(V{1, 3}, V{2}));
  // With Lazy sides the <> of two sides is deferred.
  using L = These<LV, LV>;
  // Both operands are This, so the constructor of the result is known at once, while joining the
  // left sides would read the failing one.
  const L r = Kern::sappend(L(This(bottom<V>())), L(This(LV(V{1}))));
  EXPECT_TRUE(r.isThis());
  EXPECT_EQ(KernTest::errorText([&] { (void)r.left().value(); }), "forced");
}

TEST(These, ApplicativeAndMonad) {
  using Fn = std::function<I(I)>;
  using TF = These<V, Fn>;
  using T = These<V, I>;
  using Ap = Kern::Applicative<TheseF<V>>;
  // This on the left: the right operand is never built.
  bool built = false;
  // The right operand is passed as a function, which lets a This on the left end the computation
  // before that operand is built.
  const T r0 = Ap::liftA2([](const Fn& f, I x) { return f(x); }, TF(This(V{0})), [&] {
    built = true;
    return T(That(I{1}));
  });
  EXPECT_EQ(r0, T(This(V{0})));
  EXPECT_FALSE(built);
  const auto plus1 = Fn([](I x) { return x + 1; });
  // A That adds no left side, so the This of the second operand is the result, unchanged.
  EXPECT_EQ(Kern::ap(TF(That(plus1)), T(This(V{0}))), T(This(V{0})));
  // The left sides join in operand order to {1,2}, and the function turns 1 into 2.
  EXPECT_EQ(Kern::ap(TF(V{1}, plus1), T(V{2}, 1)), T(V{1, 2}, 2));
  EXPECT_EQ(Kern::ap(TF(V{1}, plus1), T(That(I{1}))), T(V{1}, 2));
  // The second operand has no value to apply the function to, so the result is a This, but it
  // still gathers the left sides of both.
  EXPECT_EQ(Kern::ap(TF(V{1}, plus1), T(This(V{2}))), T(This(V{1, 2})));
  EXPECT_EQ((Kern::pure<TheseF<V>>(I{3})), T(That(I{3})));
  // The continuation returns a That, yet the {1} gathered before it is kept and the result has
  // both sides.
  EXPECT_EQ(Kern::bind(T(V{1}, 1), [](I x) { return T(That(x + 1)); }), T(V{1}, 2));
  EXPECT_EQ(Kern::bind(T(V{1}, 1), [](I) { return T(This(V{2})); }), T(This(V{1, 2})));
  EXPECT_EQ(Kern::bind(T(V{1}, 1), [](I x) { return T(V{3}, x); }), T(V{1, 3}, 1));
  // The continuation throws when called, so passing shows that a This ends the chain. Its return
  // type is written out because a body that only throws has none to deduce.
  EXPECT_EQ(Kern::bind(T(This(V{4})), [](I) -> T { throw std::runtime_error("called"); }), T(This(V{4})));
  // The first operand's value is dropped, but its left side is still joined with the second's.
  EXPECT_EQ(Kern::apRight(T(V{1}, 1), T(V{2}, 5)), T(V{1, 2}, 5));
  EXPECT_EQ(Kern::apLeft(T(That(I{1})), T(V{2}, 5)), T(V{2}, 1));
}

TEST(These, FunctorsMapTheirSidesAndKeepTheRest) {
  using T = These<I, I>;
  const auto inc = [](I x) { return x + 1; };
  EXPECT_EQ(Kern::fmap(inc, T(That(I{1}))), T(That(I{2})));
  // fmap works on the right side only, so a This passes through with its left side unchanged.
  EXPECT_EQ(Kern::fmap(inc, T(This(I{1}))), T(This(I{1})));
  EXPECT_EQ(Kern::mapConst(I{9}, T(3, 4)), T(3, 9));
  EXPECT_EQ(Kern::bimap(inc, [](I x) { return x * 2; }, T(3, 4)), T(4, 8));
  EXPECT_EQ(Kern::first(inc, T(That(I{3}))), T(That(I{3})));
  EXPECT_EQ(Kern::second(inc, T(3, 4)), T(3, 5));
  // Over Lazy sides the mapped fields are deferred applications.
  using L = These<LI, LI>;
  int calls = 0;
  const auto r = Kern::bimap([&](const LI& x) { ++calls; return x.value() + 1; },
                             [&](const LI& x) { ++calls; return x.value() * 2; }, L(bottom<I>(), LI(4)));
  // bimap has returned without calling either function; the calls happen when the fields are read.
  EXPECT_EQ(calls, 0);
  // Reading the right side computes 4 * 2 and does not touch the failing left side.
  EXPECT_EQ(r.right().value(), 8);
  EXPECT_EQ(KernTest::errorText([&] { (void)r.left().value(); }), "forced");
}

TEST(These, Folds) {
  using T = These<Kern::Char, I>;
  // As a container, a These holds its right side only. t therefore has no elements, although its
  // left side is present.
  const T t = This(U'x'), b(U'x', I{5});
  EXPECT_EQ(Kern::length(t), 0u);
  EXPECT_FALSE(Kern::null(b));
  EXPECT_EQ(Kern::sum(t), 0);
  EXPECT_EQ(Kern::sum(b), 5);
  // With no elements the product is the neutral value 1, as the sum above is 0.
  EXPECT_EQ(Kern::product(t), 1);
  EXPECT_EQ(Kern::toList(b), std::vector<I>{5});
  EXPECT_TRUE(Kern::elem(I{5}, b));
  EXPECT_EQ(Kern::maximum(b), 5);
  // A This counts as an empty structure. The folds that need at least one element raise an error
  // carrying their own name.
  for (auto [name, f] : std::vector<std::pair<std::string, std::function<void()>>>{
           {"maximum: empty structure", [&] { (void)Kern::maximum(t); }},
           {"minimum: empty structure", [&] { (void)Kern::minimum(t); }},
           {"foldr1: empty structure", [&] { (void)Kern::foldr1([](I a, I) { return a; }, t); }},
           {"foldl1: empty structure", [&] { (void)Kern::foldl1([](I a, I) { return a; }, t); }}})
    EXPECT_EQ(KernTest::errorText(f), name);
  using U = These<I, I>;
  // cons inserts at the front and snoc appends. The two bifolds give the same {1,2} only if
  // bifoldr starts from the right side and bifoldl from the left.
  const auto cons = [](I x, std::vector<I> acc) {
    acc.insert(acc.begin(), x);
    return acc;
  };
  const auto snoc = [](std::vector<I> acc, I x) {
    acc.push_back(x);
    return acc;
  };
  EXPECT_EQ(Kern::bifoldr(cons, cons, std::vector<I>{}, U(1, 2)), (std::vector<I>{1, 2}));
  EXPECT_EQ(Kern::bifoldl(snoc, snoc, std::vector<I>{}, U(1, 2)), (std::vector<I>{1, 2}));
  const auto one = [](I x) { return V{static_cast<int>(x)}; };
  EXPECT_EQ(Kern::bifoldMap(one, one, U(1, 2)), (V{1, 2}));
  EXPECT_EQ(Kern::bifoldMap(one, one, U(That(I{2}))), (V{2}));
}

TEST(These, Traversals) {
  using T = These<I, I>;
  using O = std::optional<T>;
  const auto half = [](I x) { return x % 2 == 0 ? std::optional<I>(x / 2) : std::nullopt; };
  // The left side 3 is odd, but traverse does not pass it to the function; only the 4 is halved.
  EXPECT_EQ(Kern::traverse(half, T(3, 4)), O(T(3, 2)));
  EXPECT_EQ(Kern::traverse(half, T(That(I{3}))), std::nullopt);
  EXPECT_EQ(Kern::traverse<Kern::MaybeF>(half, T(This(I{3}))), O(T(This(I{3}))));
  // The effect of the left side's function comes first.
  std::vector<I> log;
  const auto rec = [&](I x) {
    log.push_back(x);
    return std::optional<I>(x);
  };
  EXPECT_EQ(Kern::bitraverse(rec, rec, T(1, 2)), O(T(1, 2)));
  // The results would look the same in either order, so only the log shows that the left side's
  // function ran first.
  EXPECT_EQ(log, (std::vector<I>{1, 2}));
  // The left side succeeds with 2, the odd right side fails, and the whole result is empty.
  EXPECT_EQ(Kern::bitraverse(half, half, T(4, 3)), std::nullopt);
}

TEST(These, Partitions) {
  using T = These<I, Kern::Char>;
  const std::vector<T> xs{This(I{1}), T(I{2}, U'b'), That(U'c'), This(I{3})};
  // Each element goes to exactly one of the three lists according to its constructor, and input
  // order is kept within a list.
  const auto [ls, rs, bs] = partitionThese(xs);
  EXPECT_EQ(ls, (std::vector<I>{1, 3}));
  EXPECT_EQ(rs, (std::vector<Kern::Char>{U'c'}));
  EXPECT_EQ(bs, (std::vector<std::pair<I, Kern::Char>>{{2, U'b'}}));
  // Here the value with both sides is split, and 2 and 'b' each go to the list of their side.
  const auto [hs, ts] = partitionHereThere(xs);
  EXPECT_EQ(hs, (std::vector<I>{1, 2, 3}));
  EXPECT_EQ(ts, (std::vector<Kern::Char>{U'b', U'c'}));
  // On an endless list the results are produced on demand.
  const Kern::LazyList<T> endless = Endless::from();
  const auto lazy = partitionThese(endless);
  // The second 1 is the third element of the input, so producing it walks past one That and no
  // further than needed.
  EXPECT_EQ(Kern::take(2, std::get<0>(lazy)), (std::vector<I>{1, 1}));
  EXPECT_EQ(Kern::take(3, partitionHereThere(endless).second), (std::vector<Kern::Char>{U'x', U'x', U'x'}));

  using E = Kern::Either<I, Kern::Char>;
  using NI = Kern::NonEmpty<I>;
  using NC = Kern::NonEmpty<Kern::Char>;
  using R = These<NI, NC>;
  // Every element is a left, so there is no right side at all. An empty one could not be
  // expressed, because the sides are non-empty lists.
  EXPECT_EQ(partitionEithersNE(Kern::NonEmpty<E>{E::left(1), {E::left(2)}}), R(This(NI{1, {2}})));
  // The input starts with a right, but the sides keep their fixed places; within each, the
  // elements stay in input order.
  EXPECT_EQ(partitionEithersNE(Kern::NonEmpty<E>{E::right(U'a'), {E::left(1), E::right(U'b')}}),
            R(NI{1, {}}, NC{U'a', {U'b'}}));
  EXPECT_EQ(partitionEithersNE(Kern::NonEmpty<E>{E::right(U'a'), {}}), R(That(NC{U'a', {}})));
}

TEST(These, Distribution) {
  using TI = These<I, Kern::Char>;
  using TP = These<std::pair<I, I>, Kern::Char>;
  // Every cell of the undistrThesePair table.
  const TI this1 = This(I{1}), thatC = That(U'c'), theseC(I{1}, U'c');
  const TI thisB = This(I{2}), thatD = That(U'd'), theseD(I{2}, U'd');
  const std::pair<I, I> ab(1, 2);
  struct Row {
    TI x, y;
    TP want;
  };
  // A pair of left sides appears only when both x and y have one. The right side comes from x if
  // it has one and otherwise from y, so in the last row 'c' is kept and 'd' is dropped.
  for (const Row& r : std::vector<Row>{{this1, thisB, This(ab)},
                                       {this1, thatD, That(U'd')},
                                       {this1, theseD, TP(ab, U'd')},
                                       {thatC, thisB, That(U'c')},
                                       {thatC, theseD, That(U'c')},
                                       {theseC, thisB, TP(ab, U'c')},
                                       {theseC, thatD, That(U'c')},
                                       {theseC, theseD, TP(ab, U'c')}})
    EXPECT_EQ(undistrThesePair(std::pair(r.x, r.y)), r.want) << KernTest::shown(r.x) << " " << KernTest::shown(r.y);
  // The single right side is copied into both results, while the pair is split between them.
  EXPECT_EQ(distrThesePair(TP(ab, U'c')), std::pair(TI(1, U'c'), TI(2, U'c')));
  EXPECT_EQ(distrThesePair(TP(This(ab))), std::pair(TI(This(I{1})), TI(This(I{2}))));
  // The 9 stands outside the These, so it is copied next to each side that is present.
  EXPECT_EQ(distrPairThese(std::pair(TI(1, U'c'), I{9})),
            (These<std::pair<I, I>, std::pair<Kern::Char, I>>(std::pair<I, I>(1, 9), std::pair<Kern::Char, I>(U'c', 9))));
  using PP = These<std::pair<I, Kern::Char>, std::pair<I, Kern::Char>>;
  // Both pairs bring a character but only one fits the result. The left pair's 'c' is taken and
  // 'd' is lost.
  EXPECT_EQ(undistrPairThese(PP(std::pair<I, Kern::Char>(1, U'c'), std::pair<I, Kern::Char>(2, U'd'))),
            std::pair(These<I, I>(1, 2), U'c'));
}

TEST(These, SwapAndAssociation) {
  using T = These<I, Kern::Char>;
  EXPECT_EQ(swapThese(T(I{1}, U'c')), (These<Kern::Char, I>(U'c', 1)));
  EXPECT_EQ(swapThese(T(This(I{1}))), (These<Kern::Char, I>(That(I{1}))));
  using In = These<I, I>;
  using X = These<In, I>;
  using Y = These<I, These<I, I>>;
  // There is no leftmost value, so the outer form becomes a That, and 2 and 3 meet in the inner
  // These.
  EXPECT_EQ(assocThese(X(In(That(I{2})), I{3})), Y(That(In(2, 3))));
  // Three positions of which at least one is filled give 2*2*2 - 1 = 7 shapes, and all seven are
  // listed.
  const std::vector<X> shapes{X(This(In(This(I{1})))), X(This(In(That(I{2})))), X(This(In(1, 2))), X(That(I{3})),
                              X(In(This(I{1})), I{3}), X(In(That(I{2})), I{3}), X(In(1, 2), I{3})};
  // Regrouping loses nothing, so going there and back must return the same value for each shape.
  for (const X& x : shapes) EXPECT_EQ(unassocThese(assocThese(x)), x) << KernTest::shown(x);
  // The same through kern's interfaces.
  EXPECT_EQ(Kern::swap(T(This(I{1}))), (These<Kern::Char, I>(That(I{1}))));
  EXPECT_EQ(Kern::assoc(X(In(That(I{2})), I{3})), Y(That(In(2, 3))));
  EXPECT_EQ(Kern::unassoc(Kern::assoc(X(This(In(1, 2))))), X(This(In(1, 2))));
}

TEST(These, NonEmptyFolds) {
  using U = These<V, V>;
  const auto same = [](const V& v) { return v; };
  EXPECT_EQ(Kern::bifoldMap1(same, same, U(V{1}, V{2})), (V{1, 2}));
  // At least one side is present, so the fold needs no neutral value, and a single side is
  // returned as mapped.
  EXPECT_EQ(Kern::bifoldMap1(same, same, U(That(V{2}))), (V{2}));
  EXPECT_EQ(Kern::bifold1(U(This(V{3}))), (V{3}));
}

TEST(These, EqualityAndOrder) {
  using T = These<LI, LI>;
  // Different constructors, or different left sides, decide without forcing the rest.
  EXPECT_FALSE(T(This(LI(1))) == T(That(bottom<I>())));
  // The left sides 1 and 2 differ, so the failing right sides are not compared.
  EXPECT_FALSE(T(LI(1), bottom<I>()) == T(LI(2), bottom<I>()));
  EXPECT_EQ(compare(T(This(bottom<I>())), T(That(bottom<I>()))), Kern::Ordering::LT);
  using U = These<I, I>;
  // The constructor decides first, so This 5 is less than That 0 although 5 is the larger number.
  EXPECT_LT(U(This(I{5})), U(That(I{0})));
  EXPECT_LT(U(1, 2), U(1, 3));
  EXPECT_GT(U(That(I{0})), U(This(I{9})));
  // max gives the second of two equal values, min the first.
  const U a(1, 2), b(1, 2);
  // The two values are equal, so the addresses show which argument came back.
  EXPECT_EQ(&max(a, b), &b);
  EXPECT_EQ(&min(a, b), &a);
  // The given relation applies to the right sides only, where 2 and 4 are both even; the left
  // sides are compared by their own equality.
  EXPECT_TRUE(Kern::liftEq([](I x, I y) { return x % 2 == y % 2; }, U(1, 2), U(1, 4)));
  EXPECT_EQ(Kern::liftCompare([](I, I) { return Kern::Ordering::EQ; }, U(1, 2), U(1, 7)), Kern::Ordering::EQ);
}

TEST(These, TextForm) {
  using T = These<I, I>;
  // The negative side has its own parentheses at either precedence; only the outer pair depends on
  // the 11.
  EXPECT_EQ(KernTest::showAt(11, T(1, -2)), "(These 1 (-2))");
  EXPECT_EQ(KernTest::showAt(10, T(1, -2)), "These 1 (-2)");
  EXPECT_EQ(KernTest::shown(These<std::optional<I>, I>(This(std::optional<I>(1)))), "This (Just 1)");
  EXPECT_EQ(KernTest::shown(std::vector<These<I, Kern::Char>>{That(U'x')}), "[That 'x']");
  EXPECT_EQ(KernTest::printed(These<LI, LI>(LI(3), LI(4))), "These 3 4");
  Kern::String out;
  // The element printer is supplied by the caller, so its angle brackets appear in the text. No
  // list is printed, so the list printer can be null.
  Kern::Show1<TheseF<I>>::liftShowsPrec([](int, I x, Kern::String& o) { o += U"<" + Kern::show(x) + U">"; },
                                        nullptr, 11, T(That(I{2})), out);
  EXPECT_EQ(KernTest::utf8(out), "(That <2>)");
}

TEST(These, Hashing) {
  using T = These<I, I>;
  const I s = 42;
  // The constructor's number is hashed into the salt before the side: 0 for This, 1 for That, 2
  // for These. That keeps This 7 and That 7 apart.
  EXPECT_EQ(Kern::hashWithSalt(s, T(This(I{7}))), Kern::hashWithSalt(Kern::hashInt(s, 0), I{7}));
  EXPECT_EQ(Kern::hashWithSalt(s, T(That(I{7}))), Kern::hashWithSalt(Kern::hashInt(s, 1), I{7}));
  // With both sides the salt is threaded through: the number 2 first, then the left side, then the
  // right.
  EXPECT_EQ(Kern::hashWithSalt(s, T(1, 2)), Kern::hashWithSalt(Kern::hashWithSalt(Kern::hashInt(s, 2), I{1}), I{2}));
  EXPECT_NE(Kern::hash(T(This(I{7}))), Kern::hash(T(That(I{7}))));
  EXPECT_EQ(std::hash<T>{}(T(1, 2)), static_cast<std::size_t>(Kern::hash(T(1, 2))));
}

TEST(These, DeepEvaluation) {
  std::vector<int> order;
  const auto cell = [&](int n) {
    // n is captured by value because the deferred function runs after cell has returned; order
    // outlives it in the test body and can be a reference.
    return LI::defer([&order, n] {
      order.push_back(n);
      return I{n};
    });
  };
  // Evaluates both sides fully, the left one first, as the log then shows.
  Kern::rnf(These<LI, LI>(cell(1), cell(2)));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // Only the right side is present, and evaluating it raises its error.
  EXPECT_EQ(KernTest::errorText([] { Kern::rnf(These<LI, LI>(That(bottom<I>()))); }), "forced");
}

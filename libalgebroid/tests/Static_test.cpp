// Static arrows over vectors and optional values: the order of the
// produced functions, composition order, pure, Alt and Extend's shift.
#include <Data/Semigroupoid/Static.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace St = Data::Semigroupoid::Static;
namespace C = Data::Functor::Bind::Class;
using Fn = std::function<int(int)>;
using SV = St::Static<Kern::VectorF, int, int>;

// Functions cannot be compared for equality, so the tests compare results at a sample input
// instead. The output keeps the order and number of the stored functions; with no functions it is
// empty.
std::vector<int> at(const SV& s, int x) {
  std::vector<int> out;
  for (const auto& g : s.runStatic) out.push_back(g(x));
  return out;
}

// At 3 this gives 4 and 30, and v below gives 2 and 9. Four distinct results make the order of the
// pairs visible in the expected vectors.
const SV u{{[](int x) { return x + 1; }, [](int x) { return x * 10; }}};
const SV v{{[](int x) { return x - 1; }, [](int x) { return x * x; }}};

TEST(StaticArrows, PointwiseCombinationInTheVectorsOrder) {
  const auto sum = C::liftF2([](int a, int b) { return a + b; }, u, v);
  // (x+1)+(x-1), (x+1)+x*x, 10x+(x-1), 10x+x*x at x = 3.
  EXPECT_EQ(at(sum, 3), (std::vector<int>{6, 13, 32, 39}));
  // u's results are dropped but its two functions still count, so v's pair 2, 9 appears twice.
  EXPECT_EQ(at(C::apRightF(u, v), 3), (std::vector<int>{2, 9, 2, 9}));
  // Here u's results stay, each repeated once per function of v.
  EXPECT_EQ(at(C::apLeftF(u, v), 3), (std::vector<int>{4, 4, 30, 30}));
  const auto viaApplicative = Kern::liftA2([](int a, int b) { return a + b; }, u, v);
  EXPECT_EQ(at(viaApplicative, 3), at(sum, 3));
  // pure never looks at its input.
  const auto p = Kern::pure<St::StaticF1<Kern::VectorF, int>>(std::string("b"));
  // The vector from pure holds a function at index 0; at() would throw if it were empty.
  EXPECT_EQ(p.runStatic.at(0)(12345), "b");
  EXPECT_EQ(at(Kern::fmap([](int r) { return -r; }, u), 2), (std::vector<int>{-3, -20}));
}

TEST(StaticArrows, CompositionRunsTheRightOperandFirst) {
  const auto c = Data::Semigroupoid::o<St::StaticF<Kern::VectorF>>(u, v);
  // u's function applied to v's result; u's effect outer.
  EXPECT_EQ(at(c, 3), (std::vector<int>{3, 10, 20, 90}));
  // Category's compose has to agree with o, order included.
  EXPECT_EQ(at(Kern::Category<St::StaticF<Kern::VectorF>>::compose(u, v), 3), at(c, 3));
  const auto a = Kern::Arrow<St::StaticF<Kern::VectorF>>::arr<int>([](int x) { return x * 2; });
  EXPECT_EQ(at(a, 4), std::vector<int>{8});
  // split feeds u the first half of a pair and v the second. Index 1 pairs u's first function with
  // v's second: 3 + 1 and 5 * 5.
  const auto both = Kern::Arrow<St::StaticF<Kern::VectorF>>::split(u, v);
  EXPECT_EQ(both.runStatic.size(), 4u);
  EXPECT_EQ(both.runStatic[1](std::pair(3, 5)), (std::pair<int, int>{4, 25}));
}

TEST(StaticArrows, ChoiceAndZero) {
  using SM = St::Static<Kern::MaybeF, int, int>;
  // No function is present at all, which differs from a function that returns nothing.
  const SM none{std::nullopt};
  const SM inc{Fn([](int x) { return x + 1; })};
  // alt passes over the absent left side and takes inc, so 1 becomes 2.
  EXPECT_EQ((*Data::Functor::Alt::alt(none, inc).runStatic)(1), 2);
  EXPECT_FALSE((Data::Functor::Plus::zero<St::StaticF1<Kern::MaybeF, int>, int>().runStatic.has_value()));
  EXPECT_FALSE((Kern::ArrowZero<St::StaticF<Kern::MaybeF>>::zeroArrow<int, int>().runStatic.has_value()));
  EXPECT_EQ((*Kern::ArrowPlus<St::StaticF<Kern::MaybeF>>::plusArrow(none, inc).runStatic)(4), 5);
}

TEST(StaticArrows, ExtendShiftsEveryInput) {
  using SS = St::Static<Kern::IdentityF, std::string, std::string>;
  const SS w{{[](const std::string& x) { return "<" + x + ">"; }}};
  // The callback asks for "x" while the outer input is "n"; the outer input goes in front, so w
  // sees "nx".
  const auto e = Data::Functor::Extend::extended([](const SS& s) { return s.runStatic.value("x"); }, w);
  EXPECT_EQ(e.runStatic.value("n"), "<nx>");
}

TEST(StaticArrows, ComonadPassesMemptyAndShiftsByMappend) {
  using SS = St::Static<Kern::IdentityF, std::string, std::string>;
  std::vector<std::string> seen;
  const SS w{{[&seen](const std::string& x) {
    seen.push_back(x);
    return "<" + x + ">";
  }}};
  EXPECT_EQ(Control::Comonad::extract(w), "<>");
  // This must directly follow the first extract: it shows a single call, and the later calls
  // append to seen as well.
  EXPECT_EQ(seen, std::vector<std::string>{""});
  const auto e = Control::Comonad::extend([](const SS& s) { return s.runStatic.value("x"); }, w);
  EXPECT_EQ(e.runStatic.value("n"), "<nx>");
  // Extracting from a duplicate gives back an arrow that behaves like w.
  EXPECT_EQ(Control::Comonad::extract(Control::Comonad::duplicate(w)).runStatic.value("y"), "<y>");
}

TEST(StaticArrows, ChoiceMapsEachSideInTheVectorsOrder) {
  using A = Kern::ArrowChoice<St::StaticF<Kern::VectorF>>;
  using E = Kern::Either<int, int>;
  const auto l = A::left<char>(u);
  // ASSERT stops the test here, before the indexing below could run past the end.
  ASSERT_EQ(l.runStatic.size(), 2u);
  EXPECT_EQ(l.runStatic[1](Kern::Either<int, char>::left(3)).fromLeft(), 30);
  // A right value passes through left unchanged, whichever function is picked.
  EXPECT_EQ(l.runStatic[0](Kern::Either<int, char>::right('c')).fromRight(), 'c');
  EXPECT_EQ(A::right<char>(u).runStatic[0](Kern::Either<char, int>::right(3)).fromRight(), 4);
  // +++ and |||: one function per pair, u's functions outer.
  const auto both = A::choose(u, v);
  ASSERT_EQ(both.runStatic.size(), 4u);
  // Index 1 is u's first function with v's second, so the right side gives 3 * 3. Index 2 is u's
  // second with v's first, so the left side gives 3 * 10.
  EXPECT_EQ(both.runStatic[1](E::right(3)).fromRight(), 9);
  EXPECT_EQ(both.runStatic[2](E::left(3)).fromLeft(), 30);
  const auto either = A::fanin(u, v);
  std::vector<int> out;
  // Adding the left and right results of the same merged function checks which functions were
  // paired.
  for (const auto& g : either.runStatic) out.push_back(g(E::left(3)) + g(E::right(3)));
  EXPECT_EQ(out, (std::vector<int>{4 + 2, 4 + 9, 30 + 2, 30 + 9}));
}

}  // namespace

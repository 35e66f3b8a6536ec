/*
 * Exercises the one-argument forms, in which the caller supplies the operation for the element
 * type and the derived walk applies it wherever the element occurs. Static assertions first pin
 * the representation derived for BoxF and OptF. The tests then pass marked or reversed element
 * operations to see where they are used, compare the lifted results with the plain ones, and
 * finish with the wrapper that offers the same walks through operators, streams and the Eq1, Ord1,
 * Show1 and Read1 interfaces.
 */
#include "ShimTypes.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace G = Data::Functor::Classes::Generic::Internal;
namespace GR = Kern::GenericRep;
using namespace shim;
using Kern::Ordering;

// The one-argument view derived from the description: the argument, a
// vector of it, a fixed field, and a composition.
static_assert(std::is_same_v<Kern::Generic1<BoxF>::Rep1,
                             GR::M1F<GR::M1F<GR::ProdF<GR::M1F<GR::Par1F, GR::MetaSel<>>,
                                                       GR::ProdF<GR::M1F<GR::Rec1F<Kern::VectorF>, GR::MetaSel<>>,
                                                                 GR::M1F<GR::K1F<long>, GR::MetaSel<>>>>,
                                             GR::MetaCons<"Box">>,
                                     GR::MetaData<"Box", "Main">>>);
// The field of type [Maybe a] becomes a CompF, with the vector outside and Rec1F of MaybeF inside,
// while the bare argument is a Par1F and the constructor without fields a U1F.
static_assert(std::is_same_v<Kern::Generic1<OptF>::Rep1,
                             GR::M1F<GR::SumF<GR::M1F<GR::U1F, GR::MetaCons<"None">>,
                                              GR::M1F<GR::ProdF<GR::M1F<GR::Par1F, GR::MetaSel<>>,
                                                                GR::M1F<GR::CompF<Kern::VectorF, GR::Rec1F<Kern::MaybeF>>,
                                                                        GR::MetaSel<>>>,
                                                      GR::MetaCons<"Some">>>,
                                     GR::MetaData<"Opt", "Main">>>);

// Holds the element at two depths, directly as 1 and inside vector and optional as 2, with an
// empty optional between them.
const Opt<int> some1 = Some<int>{1, {std::nullopt, 2}};

// The element operation's own text, so that a test sees where it was used.
const auto starShow = [](int d, int a, Kern::String& out) {
  out.append(U"*");
  Kern::showsPrec(d, a, out);
};
// One star before the bracket means the list operation handled the vector as a whole; a star
// before an item means the element operation was used.
const auto starList = [](const std::vector<int>& as, Kern::String& out) {
  out.append(U"*");
  Kern::showList(as, out);
};

TEST(GenericLifted, ElementOperationsAtEveryPosition) {
  std::vector<std::pair<int, long>> calls;
  // The two sides have different element types, and a + 1 == b holds only if the left value is
  // passed first. The recorded pairs (1,2), (2,3), (3,4) also fix the order of the calls; the
  // fixed field 9 adds no call.
  const auto eq = [&calls](int a, long b) {
    calls.emplace_back(a, b);
    return a + 1 == b;
  };
  EXPECT_TRUE(G::liftEqDefault<BoxF>(eq, Box<int>{1, {2, 3}, 9}, Box<long>{2, {3, 4}, 9}));
  EXPECT_EQ(calls, (std::vector<std::pair<int, long>>{{1, 2}, {2, 3}, {3, 4}}));
  // The elements match under eq, since 1 + 1 == 2, so the false result comes from 9 against 8 in
  // the fixed field. In the next check the boxes hold the same numbers, but 1 + 1 is not 1.
  EXPECT_FALSE(G::liftEqDefault<BoxF>(eq, Box<int>{1, {}, 9}, Box<long>{2, {}, 8}));
  EXPECT_FALSE(G::liftEqDefault<BoxF>(eq, Box<int>{1, {}, 9}, Box<long>{1, {}, 9}));
  // The arguments are swapped on purpose: 1 against 2 gives GT, which shows that this function
  // decides and not the element's own order.
  const auto cmp = [](int a, int b) { return Kern::compare(b, a); };
  EXPECT_EQ(G::liftCompareDefault<BoxF>(cmp, Box<int>{1, {}, 0}, Box<int>{2, {}, 0}), Ordering::GT);
  // Constructor order does not go through cmp, so None stays below Some although cmp is reversed.
  EXPECT_EQ(G::liftCompareDefault<OptF>(cmp, Opt<int>(None{}), some1), Ordering::LT);
  // The direct elements tie at 1 and the empty optionals tie, so 2 against 3 decides, reversed to
  // GT.
  EXPECT_EQ(G::liftCompareDefault<OptF>(cmp, some1, Opt<int>(Some<int>{1, {std::nullopt, 3}})), Ordering::GT);
  Kern::String out;
  // At 11 the whole application gets parentheses. The star stands outside those of (-1) because
  // starShow appends it before showing the number, and the fixed field -3 has no star at all.
  G::liftShowsPrecDefault<BoxF>(starShow, starList, 11, Box<int>{-1, {2}, -3}, out);
  EXPECT_EQ(KernTest::utf8(out), "(Box *(-1) *[2] (-3))");
  out.clear();
  G::liftShowsPrecDefault<OptF>(starShow, starList, 0, some1, out);
  EXPECT_EQ(KernTest::utf8(out), "Some *1 [Nothing,Just *2]");
}

// The lifted forms given the element's own operations agree with the plain ones.
TEST(GenericLifted, AgreeWithThePlainFormsOverTheElementsOwnOperations) {
  // The values differ in constructor, in the direct element and in the length of the vector, and
  // the loops pair each one with itself as well as with the others.
  const std::vector<Opt<int>> values{Opt<int>(None{}), some1, Opt<int>(Some<int>{-4, {}}),
                                     Opt<int>(Some<int>{1, {std::nullopt}})};
  const auto eq = [](int a, int b) { return a == b; };
  const auto cmp = [](int a, int b) { return Kern::compare(a, b); };
  const auto sp = [](int d, int a, Kern::String& out) { Kern::showsPrec(d, a, out); };
  const auto sl = [](const std::vector<int>& as, Kern::String& out) { Kern::showList(as, out); };
  for (const auto& x : values) {
    for (const auto& y : values) {
      EXPECT_EQ(G::liftEqDefault<OptF>(eq, x, y), G::eqDefault(x, y));
      EXPECT_EQ(G::liftCompareDefault<OptF>(cmp, x, y), G::compareDefault(x, y));
    }
    for (int d : {0, 11}) {
      Kern::String lifted, plain;
      G::liftShowsPrecDefault<OptF>(sp, sl, d, x, lifted);
      G::showsPrecDefault(d, x, plain);
      EXPECT_EQ(lifted, plain);
      // Reads the shown text back at the precedence it was shown at, so parentheses added at 11
      // have to be accepted there too.
      const auto rs = G::liftReadsPrecDefault<OptF>(
          [](int e, const Kern::String& s) { return Kern::readsPrec<int>(e, s); },
          [](const Kern::String& s) { return Kern::readList<int>(s); }, d, plain);
      ASSERT_EQ(rs.size(), 1u) << KernTest::utf8(plain);
      EXPECT_TRUE(G::eqDefault(rs[0].first, x));
      EXPECT_EQ(G::readsPrecDefault<Opt<int>>(d, plain).size(), 1u);
    }
  }
}

TEST(GenericLifted, TheOptionsFormsIgnoreTheirOptions) {
  // Throws if it is ever forced, so the calls that take it pass only when the options are left
  // unevaluated.
  const auto broken = Kern::Lazy<G::Options>::defer([]() -> G::Options { throw Kern::ErrorCall("options"); });
  const auto eq = [](int a, int b) { return a == b; };
  const auto cmp = [](int a, int b) { return Kern::compare(a, b); };
  // With some1 on the right, the two values give one unequal and one equal comparison.
  for (const auto& x : {Opt<int>(None{}), some1}) {
    EXPECT_EQ(G::liftEqOptions<OptF>(broken, eq, x, some1), G::liftEqDefault<OptF>(eq, x, some1));
    EXPECT_EQ(G::liftCompareOptions<OptF>(G::Options{false}, cmp, x, some1),
              G::liftCompareDefault<OptF>(cmp, x, some1));
  }
  const auto rp = [](int e, const Kern::String& s) { return Kern::readsPrec<int>(e, s); };
  const auto rl = [](const Kern::String& s) { return Kern::readList<int>(s); };
  // The trailing x is left over as the rest and does not stop the parse from counting.
  EXPECT_EQ(G::liftReadsPrecOptions<OptF>(broken, rp, rl, 0, "Some 1 [] x").size(), 1u);
  EXPECT_EQ(G::liftReadsPrecOptions<OptF>(broken, rp, rl, 11, "Some 1 []").size(),
            G::liftReadsPrecDefault<OptF>(rp, rl, 11, "Some 1 []").size());
}

using DBox = G::FunctorClassesDefault<BoxF, int>;
using DBoxF = G::FunctorClassesDefaultF<BoxF>;

TEST(GenericLifted, TheWrapperGivesEveryInterface) {
  // The two boxes differ only in the fixed last field, 3 against 4, so each inequality and
  // ordering below has to come from there.
  const DBox a{Box<int>{1, {2}, 3}}, b{Box<int>{1, {2}, 4}};
  EXPECT_TRUE(a == a);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a < b);
  EXPECT_EQ(compare(b, a), Ordering::GT);
  EXPECT_EQ(KernTest::shown(a), "Box 1 [2] 3");
  EXPECT_EQ(KernTest::showAt(11, a), "(Box 1 [2] 3)");
  EXPECT_EQ(KernTest::shown(std::vector<DBox>{a, b}), "[Box 1 [2] 3,Box 1 [2] 4]");
  EXPECT_EQ(KernTest::printed(a), "Box 1 [2] 3");
  EXPECT_EQ(Kern::read<DBox>("(Box 1 [2] 3)"), a);
  EXPECT_EQ(Kern::read<std::vector<DBox>>("[Box 1 [2] 3, Box 1 [2] 4]"), (std::vector<DBox>{a, b}));
  // The extra word shows that extraction takes one value and does not need the stream to end after
  // it.
  std::istringstream in("Box 1 [2] 3 rest");
  DBox c{};
  in >> c;
  EXPECT_EQ(c, a);
  // DBoxF is the unapplied form that carries the one-argument interfaces; DBox values are passed
  // to it directly.
  EXPECT_TRUE(Kern::Eq1<DBoxF>::liftEq([](int x, int y) { return x == y; }, a, a));
  EXPECT_EQ(Kern::Ord1<DBoxF>::liftCompare([](int x, int y) { return Kern::compare(x, y); }, a, b), Ordering::LT);
  Kern::String out;
  Kern::Show1<DBoxF>::liftShowsPrec(starShow, starList, 0, a, out);
  EXPECT_EQ(KernTest::utf8(out), "Box *1 *[2] 3");
  // Here the element readers are parser values rather than functions on text; readPrec_to_S then
  // runs the combined parser at precedence 0.
  const auto p = Kern::Read1<DBoxF>::liftReadPrec(Kern::readPrec<int>(), Kern::readListPrec<int>());
  const auto rs = Kern::readPrec_to_S(p, 0, "Box 1 [2] 3");
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].first, a);
}

}  // namespace

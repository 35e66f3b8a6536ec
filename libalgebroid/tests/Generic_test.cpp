// Apply, Bind and Alt of the generic representation pieces, and a type that
// combines through its description.
#include <Data/Functor/Alt/Generic.hpp>
#include <Data/Functor/Bind/Generic.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "KernTest.hpp"

namespace GR = Kern::GenericRep;

// Two values of A side by side, described as Par1 :*: Rec1 vector.
template <class A>
struct Two {
  A first;
  std::vector<A> rest;
  friend bool operator==(const Two&, const Two&) = default;
};
struct TwoF {
  template <class A>
  using apply = Two<A>;
};
template <>
struct Kern::Generic1<TwoF> {
  using Rep1 = GR::ProdF<GR::Par1F, GR::Rec1F<Kern::VectorF>>;
  template <class A>
  static GR::Prod1<GR::Par1F, GR::Rec1F<Kern::VectorF>, A> from1(const Two<A>& t) {
    return {{t.first}, {t.rest}};
  }
  template <class A>
  static Two<A> to1(const GR::Prod1<GR::Par1F, GR::Rec1F<Kern::VectorF>, A>& r) {
    return {r.left.unPar1, r.right.unRec1};
  }
};

// A bag of values, described as Rec1 vector (Par1 has no <!>).
template <class A>
struct Bag {
  std::vector<A> items;
  friend bool operator==(const Bag&, const Bag&) = default;
};
struct BagF {
  template <class A>
  using apply = Bag<A>;
};
template <>
struct Kern::Generic1<BagF> {
  using Rep1 = GR::Rec1F<Kern::VectorF>;
  template <class A>
  static GR::Rec1<Kern::VectorF, A> from1(const Bag<A>& b) {
    return {b.items};
  }
  template <class A>
  static Bag<A> to1(const GR::Rec1<Kern::VectorF, A>& r) {
    return {r.unRec1};
  }
};

namespace {

namespace C = Data::Functor::Bind::Class;
using Kern::Lazy;
using V = std::vector<int>;

TEST(GenericApply, PiecesLookOnlyWhereTheyMust) {
  auto never = [](int, int) -> int { throw std::logic_error("called"); };
  // U1 looks at nothing, K1 appends and never calls the function.
  EXPECT_EQ(C::liftF2(never, GR::U1of<int>{}, Lazy<GR::U1of<int>>::failing(Kern::ErrorCall("forced"))), GR::U1of<int>{});
  using K = GR::K1of<std::string, int>;
  EXPECT_EQ(C::liftF2(never, K{"a"}, K{"b"}).unK1, "ab");
  EXPECT_EQ(C::apRightF(K{"a"}, K{"b"}).unK1, "ab");
  EXPECT_EQ(C::apLeftF(K{"a"}, K{"b"}).unK1, "ab");
  // Par1: <. never looks at its second operand; >>- is application.
  using P = GR::Par1<int>;
  EXPECT_EQ(C::apLeftF(P{1}, Lazy<P>::failing(Kern::ErrorCall("forced"))), P{1});
  EXPECT_EQ(C::bindF(P{3}, [](int x) { return P{x * 2}; }), P{6});
  // V1 forces its operand, which fails.
  EXPECT_THROW((void)C::apF(Lazy<GR::V1of<std::function<int(int)>>>::failing(Kern::ErrorCall("no value")),
                            Lazy<GR::V1of<int>>::failing(Kern::ErrorCall("second"))),
               Kern::ErrorCall);
}

TEST(GenericApply, WrappersProductsAndCompositions) {
  using M = GR::M1of<Kern::MaybeF, struct Meta, int>;
  EXPECT_EQ(C::apRightF(M{std::nullopt}, Lazy<M>::failing(Kern::ErrorCall("forced"))).unM1, std::optional<int>());
  using Ri = GR::Rec1<Kern::VectorF, int>;
  using R = GR::Rec1<Kern::VectorF, Ri>;
  // join is >>- of the identity.
  EXPECT_EQ(C::join(R{{Ri{{1, 2}}, Ri{{3}}}}).unRec1, (V{1, 2, 3}));
  using Pr = GR::Prod1<GR::Par1F, GR::Rec1F<Kern::VectorF>, int>;
  int calls = 0;
  const auto bound = C::bindF(Pr{{1}, {{1, 2}}}, [&calls](int x) {
    ++calls;
    return Pr{{x * 10}, {V(static_cast<std::size_t>(x), x)}};
  });
  EXPECT_EQ(bound, (Pr{{10}, {{1, 2, 2}}}));
  EXPECT_EQ(calls, 3);  // once on the left, once per value on the right
  using Cf = GR::Comp1<Kern::VectorF, Kern::MaybeF, std::function<int(int)>>;
  using Ci = GR::Comp1<Kern::VectorF, Kern::MaybeF, int>;
  const Cf fs{{std::function<int(int)>([](int x) { return -x; })}};
  EXPECT_EQ(C::apF(fs, Ci{{1, std::nullopt}}).unComp1, (std::vector<std::optional<int>>{-1, std::nullopt}));
}

TEST(GenericApply, ATypeCombinesThroughItsDescription) {
  const Two<int> a{1, {2, 3}};
  const Two<int> b{10, {20}};
  EXPECT_EQ(C::gliftF2<TwoF>([](int x, int y) { return x + y; }, a, b), (Two<int>{11, {22, 23}}));
  EXPECT_EQ(C::gliftF3<TwoF>([](int x, int y, int z) { return x * y - z; }, a, b, b), (Two<int>{0, {20, 40}}));
  EXPECT_EQ(C::gbind<TwoF>(a, [](int x) { return Two<int>{x, {x, x}}; }), (Two<int>{1, {2, 2, 3, 3}}));
}

TEST(GenericAlt, PiecesAndDescriptions) {
  namespace A = Data::Functor::Alt;
  EXPECT_EQ(A::alt(GR::U1of<int>{}, Lazy<GR::U1of<int>>::failing(Kern::ErrorCall("forced"))), GR::U1of<int>{});
  using K = GR::K1of<std::string, int>;
  EXPECT_EQ(A::alt(K{"a"}, K{"b"}).unK1, "ab");
  using Ri = GR::Rec1<Kern::VectorF, int>;
  // Rec1 over vectors repeats exactly as vectors do.
  EXPECT_EQ(A::many(Ri{{}}).unRec1, std::vector<V>{V{}});
  EXPECT_EQ(A::some(Ri{{}}).unRec1, std::vector<V>{});
  using M = GR::M1of<Kern::MaybeF, struct Meta, int>;
  EXPECT_EQ(A::alt(M{1}, Lazy<M>::failing(Kern::ErrorCall("forced"))).unM1, std::optional<int>(1));
  EXPECT_THROW((void)A::alt(Lazy<GR::V1of<int>>::failing(Kern::ErrorCall("no value")), GR::U1of<int>{}), Kern::ErrorCall);
  EXPECT_EQ(A::galt<BagF>(Bag<int>{{1, 2}}, Bag<int>{{3}}), (Bag<int>{{1, 2, 3}}));
}

}  // namespace

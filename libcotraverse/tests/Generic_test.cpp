/*
 * Exercises the generic defaults on two local types, P with two fields and Unit with none, and
 * then on representation pieces directly. Each local type gets a Generic1 instance, whose from1
 * and to1 must undo each other: f's result goes through from1, the pieces gather the fields, and
 * to1 rebuilds the type around the containers. The specialisations of the Kern templates stand at
 * global scope, ahead of the tests that use them.
 */
#include <Data/Distributive/Generic.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

namespace GR = Kern::GenericRep;

// A pair of two fields of the element: P a = P a a.
template <class A>
struct P {
  A x, y;
  friend bool operator==(const P&, const P&) = default;
};
// Stands for P without its argument, since a template cannot be passed where a type parameter is
// expected; apply<A> gives the full type back.
struct PF {
  template <class A>
  using apply = P<A>;
};
// A type with one constructor and no field.
template <class A>
struct Unit {
  friend bool operator==(Unit, Unit) = default;
};
struct UnitF {
  template <class A>
  using apply = Unit<A>;
};
}  // namespace

// Outside the unnamed namespace: a description whose name nothing reads.
struct MetaP {
  static constexpr const char* name = "P";
};

template <class A>
struct Kern::TyCon<P<A>> {
  using type = PF;
  using arg = A;
};
template <>
struct Kern::Functor<PF> : Kern::FunctorBase<Kern::Functor<PF>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& p) {
    // f is called as an lvalue and not forwarded, because it is needed for both fields; the result
    // type is computed from Fn& to match.
    return P<detail::ResultOf<Fn&, const TyConArg<X>&>>{f(p.x), f(p.y)};
  }
};
template <>
struct Kern::Generic1<PF> {
  using Rep1 = GR::M1F<GR::ProdF<GR::Par1F, GR::Par1F>, MetaP>;
  template <class A>
  static typename Rep1::template apply<A> from1(const P<A>& p) {
    // The braces are, from outside in, the M1, the product, and one Par1 for each field.
    return {{{p.x}, {p.y}}};
  }
  template <class A>
  static P<A> to1(const typename Rep1::template apply<A>& r) {
    // Must read the sides in the order from1 filled them; swapping them would exchange x and y in
    // the generic results.
    return {r.unM1.left.unPar1, r.unM1.right.unPar1};
  }
};
template <>
struct Kern::Generic1<UnitF> {
  using Rep1 = GR::M1F<GR::U1F, MetaP>;
  template <class A>
  static typename Rep1::template apply<A> from1(const Unit<A>&) {
    return {};
  }
  template <class A>
  static Unit<A> to1(const typename Rep1::template apply<A>&) {
    return {};
  }
};

namespace {

using namespace Data::Distributive;

TEST(GenericDistributive, ProductsOfFieldsMapOnce) {
  int calls = 0;
  const auto r = genericCollect<PF>(
      [&calls](int a) {
        ++calls;
        return P<int>{a, -a};
      },
      std::vector<int>{1, 2, 3});
  EXPECT_EQ(r, (P<std::vector<int>>{{1, 2, 3}, {-1, -2, -3}}));
  // Both fields come from one mapped pass over the three elements; a pass per field would give 6.
  EXPECT_EQ(calls, 3);
  // No P exists to read fields from, but the representation alone fixes the shape: both fields are
  // empty vectors.
  EXPECT_EQ(genericDistribute<PF>(std::vector<P<int>>{}), (P<std::vector<int>>{{}, {}}));
  EXPECT_EQ(genericDistribute<PF>(std::vector<P<int>>{{1, 2}, {3, 4}}), (P<std::vector<int>>{{1, 3}, {2, 4}}));
}

TEST(GenericDistributive, UnitLooksAtNothingAndRec1AndCompositionUseCollect) {
  int calls = 0;
  const auto u = genericCollect<UnitF>(
      [&calls](int) {
        ++calls;
        return Unit<int>{};
      },
      std::vector<int>{1, 2});
  EXPECT_EQ(u, Unit<std::vector<int>>{});
  EXPECT_EQ(calls, 0);
  // Rec1 of a distributive G is G's collect.
  using R = GR::Rec1F<Kern::IdentityF>;
  const auto rec =
      GDistributive<R>::gcollect([](int a) { return GR::Rec1<Kern::IdentityF, int>{{a * 2}}; }, std::vector<int>{1, 2});
  EXPECT_EQ(rec.unRec1.value, (std::vector<int>{2, 4}));
  // G :.: Rec1 H: G's collect first, then H's at every position.
  using C = GR::CompF<Kern::IdentityF, GR::Rec1F<Kern::IdentityF>>;
  const auto comp = GDistributive<C>::gcollect(
      [](int a) { return GR::Comp1<Kern::IdentityF, GR::Rec1F<Kern::IdentityF>, int>{{{{a + 1}}}}; },
      std::vector<int>{1, 2});
  // The element passes through four wrappers, Comp1, Identity, Rec1 and Identity, and the vector
  // ends up inside the innermost: 1 + 1 and 2 + 1.
  EXPECT_EQ(comp.unComp1.value.unRec1.value, (std::vector<int>{2, 3}));
}

}  // namespace

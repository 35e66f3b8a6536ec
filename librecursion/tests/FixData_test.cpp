/*
 * Checks the generic view and the type representations of fixed points, mostly on Fix over MaybeF.
 * The generic queries and the transformation visit the single child of a Fix, its layer, and Shown
 * turns that layer into text to compare.
 */
#include <Data/Fix/Data.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace D = Data::Data;
using Nat = Data::Fix::Fix<Kern::MaybeF>;

// The child's text form, the deferred children forced.
struct Shown {
  template <class L>
  std::string operator()(const L& layer) const {
    return layer ? "Just " + KernTest::shown(layer->value()) : "Nothing";
  }
};

TEST(FixData, OneConstructorWithTheLayerAsItsChild) {
  const Nat one{Kern::Lazy<Nat>(Nat(std::nullopt))};
  EXPECT_EQ(D::gmapQ<std::string>(Shown{}, one), std::vector<std::string>{"Just Fix Nothing"});
  EXPECT_EQ(D::gmapQi<std::string>(0, Shown{}, one), "Just Fix Nothing");
  // Index 1 is already past the only child, and the query reports that with the error of fromJust.
  EXPECT_EQ(KernTest::errorText([&] { (void)D::gmapQi<std::string>(1, Shown{}, one); }), "Maybe.fromJust: Nothing");
  // The function gives an empty layer whatever it receives, which fits because the only child has
  // exactly that type.
  const Nat emptied = D::gmapT([](const auto&) { return std::optional<Kern::Lazy<Nat>>(); }, one);
  EXPECT_EQ(emptied, Nat(std::nullopt));
}

TEST(FixData, DescriptionsLookAtNoValue) {
  // Forcing this child raises an error, so a description that looked inside it would fail the
  // test.
  const Nat bottom(Kern::Lazy<Nat>::failing(std::runtime_error("bottom")));
  const D::Constr& c = D::toConstr(bottom);
  EXPECT_EQ(D::showConstr(c), "Fix");
  // Constructor indexes count from 1, although the description's list is indexed from 0.
  EXPECT_EQ(D::constrIndex(c), 1);
  EXPECT_EQ(D::constrFields(c), std::vector<std::string>{"unFix"});
  EXPECT_EQ(D::dataTypeOf(bottom).name, "Data.Fix.Fix");
}

TEST(FixData, TypeRepresentationsApplyTheConstructorToTheFunctor) {
  namespace KT = Kern::Type;
  const KT::TypeRep fix = KT::typeRep<Nat>();
  EXPECT_EQ(Kern::toUtf8(KT::showTypeable(fix)), "Fix Maybe");
  EXPECT_EQ(Kern::toUtf8(KT::showTypeable(KT::typeRepKind(fix))), "*");
  EXPECT_EQ(Kern::toUtf8(KT::showTypeable(KT::typeRepKind(KT::mkTrCon(Data::Fix::fixTyCon(), {})))), "(* -> *) -> *");
  EXPECT_EQ(Kern::toUtf8(Data::Fix::fixTyCon().module), "Data.Fix");
  // Applying the bare constructor to the functor afterwards must equal the representation that
  // mkTrConApp builds in one step.
  EXPECT_TRUE(fix == KT::mkTrApp(KT::mkTrCon(Data::Fix::fixTyCon(), {}), KT::typeRep<Kern::MaybeF>()));
  // Each fixed point and each functor gives its own representation.
  EXPECT_FALSE(fix == KT::typeRep<Data::Fix::Mu<Kern::MaybeF>>());
  EXPECT_FALSE(KT::typeRep<Data::Fix::Mu<Kern::MaybeF>>() == KT::typeRep<Data::Fix::Nu<Kern::MaybeF>>());
  EXPECT_FALSE(fix == KT::typeRep<Data::Fix::Fix<Kern::VectorF>>());
  EXPECT_EQ(Kern::toUtf8(KT::showTypeable(KT::typeRep<Data::Fix::Nu<Kern::VectorF>>())), "Nu []");
  // A layer's own cast asks for nothing: Fix takes no element type.
  EXPECT_FALSE((D::dataCast1<Nat, int>([](auto) { return 0; })));
}

}  // namespace

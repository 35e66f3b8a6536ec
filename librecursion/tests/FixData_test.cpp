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
  EXPECT_EQ(KernTest::errorText([&] { (void)D::gmapQi<std::string>(1, Shown{}, one); }), "Maybe.fromJust: Nothing");
  const Nat emptied = D::gmapT([](const auto&) { return std::optional<Kern::Lazy<Nat>>(); }, one);
  EXPECT_EQ(emptied, Nat(std::nullopt));
}

TEST(FixData, DescriptionsLookAtNoValue) {
  const Nat bottom(Kern::Lazy<Nat>::failing(std::runtime_error("bottom")));
  const D::Constr& c = D::toConstr(bottom);
  EXPECT_EQ(D::showConstr(c), "Fix");
  EXPECT_EQ(D::constrIndex(c), 1);
  EXPECT_EQ(D::constrFields(c), std::vector<std::string>{"unFix"});
  EXPECT_EQ(D::dataTypeOf(bottom).name, "Data.Fix.Fix");
}

}  // namespace

// Plus of the layers, the transformers and compositions as values and the
// generic pieces, with the do-notation operators (fail is zero) and the
// continuation-passing conversions.
#include <Data/Functor/Plus/Rows.hpp>
#include <Semigroupoids/Do.hpp>
#include <Semigroupoids/Internal.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "KernTest.hpp"

namespace GR = Kern::GenericRep;

// An optional value beside a list, described as Rec1 Maybe :*: Rec1 vector.
template <class A>
struct Pick {
  std::optional<A> one;
  std::vector<A> many;
  friend bool operator==(const Pick&, const Pick&) = default;
};
struct PickF {
  template <class A>
  using apply = Pick<A>;
};
template <>
struct Kern::Generic1<PickF> {
  using Rep1 = GR::ProdF<GR::Rec1F<Kern::MaybeF>, GR::Rec1F<Kern::VectorF>>;
  template <class A>
  static GR::Prod1<GR::Rec1F<Kern::MaybeF>, GR::Rec1F<Kern::VectorF>, A> from1(const Pick<A>& p) {
    return {{p.one}, {p.many}};
  }
  template <class A>
  static Pick<A> to1(const GR::Prod1<GR::Rec1F<Kern::MaybeF>, GR::Rec1F<Kern::VectorF>, A>& r) {
    return {r.left.unRec1, r.right.unRec1};
  }
};

namespace {

namespace A = Data::Functor::Alt;
namespace P = Data::Functor::Plus;
namespace Do = Semigroupoids::Do;
namespace L = Kern::Layers;
using IO = L::IO;
using Kern::Lazy;
using V = std::vector<int>;

TEST(PlusLayers, ZeroIgnoresTheLayersInputs) {
  // Over optional values every layer's zero is Nothing, whatever it is given.
  using Rd = L::ReaderT<std::string, Kern::MaybeF>;
  EXPECT_FALSE((P::zero<Rd, int>()("env")));
  using St = L::StateT<int, Kern::MaybeF>;
  EXPECT_FALSE((P::zero<St, int>()(7)));
  using Rw = L::RWST<int, std::string, int, Kern::MaybeF>;
  EXPECT_FALSE((P::zero<Rw, int>()(1, 2)));
  using Cw = L::CPSRWST<int, std::string, int, Kern::MaybeF>;
  EXPECT_FALSE((P::zero<Cw, int>()(1, 2, std::string("so far"))));
  using Lz = L::LazyStateT<int, Kern::MaybeF>;
  EXPECT_FALSE((P::zero<Lz, int>()(Lazy<int>::failing(Kern::ErrorCall("state forced")))));
  // zero is the identity of <!>: the state the right alternative is given
  // is the one the layer was given.
  auto reads = [](int s) { return std::optional(std::pair(s * 2, s)); };
  EXPECT_EQ(A::alt<St>(P::zero<St, int>(), reads)(4), std::optional(std::pair(8, 4)));
  EXPECT_EQ(A::alt<St>(reads, P::zero<St, int>())(4), std::optional(std::pair(8, 4)));
}

TEST(PlusLayers, MaybeTAndExceptTReturnTheirFailure) {
  using Mt = L::MaybeT<IO>;
  EXPECT_EQ((P::zero<Mt, int>()()), std::optional<int>());
  using Ex = L::ExceptT<std::string, L::StateT<int, IO>>;
  using E = Kern::Either<std::string, int>;
  EXPECT_EQ((P::zero<Ex, int>()(3)), std::pair(E::left(""), 3));
  // Left mempty joins with the right's error as "" <> e.
  auto fails = [](int s) { return std::pair(E::left("b"), s); };
  EXPECT_EQ(A::alt<Ex>(P::zero<Ex, int>(), fails)(3), std::pair(E::left("b"), 3));
}

TEST(PlusLayers, OverIOZeroRaisesWhenRunSoTheRightAlternativeRuns) {
  using Rd = L::ReaderT<int, IO>;
  auto z = P::zero<Rd, int>();
  EXPECT_EQ(KernTest::errorText([&] { (void)z(1); }), "zero");
  auto env = [](const int& r) { return r + 1; };
  EXPECT_EQ(A::alt<Rd>(z, env)(41), 42);
  using Wr = L::WriterT<std::string, IO>;
  auto out = [] { return std::pair(1, std::string("w")); };
  EXPECT_EQ(A::alt<Wr>(P::zero<Wr, int>(), out)(), std::pair(1, std::string("w")));
}

TEST(PlusValues, ZeroOfTheTransformersAndCompositions) {
  EXPECT_EQ((P::zero<Kern::IdentityTF<Kern::VectorF>, int>().runIdentityT), V{});
  EXPECT_EQ((P::zero<Kern::ReverseF<Kern::MaybeF>, int>().getReverse), std::nullopt);
  EXPECT_EQ((P::zero<Kern::BackwardsF<Kern::VectorF>, int>().forwards), V{});
  // Compose: the outer zero.
  EXPECT_TRUE((P::zero<Kern::ComposeF<Kern::VectorF, Kern::MaybeF>, int>().getCompose.empty()));
  const auto pz = P::zero<Kern::ProductF<Kern::MaybeF, Kern::VectorF>, int>();
  EXPECT_EQ(pz.first, std::nullopt);
  EXPECT_EQ(pz.second, V{});
  const auto lz = P::zero<Kern::LiftF<Kern::VectorF>, int>();
  ASSERT_FALSE(lz.isPure());
  EXPECT_EQ(lz.fromOther(), V{});
  // Lift: zero <!> Pure 2 is Pure 2; Pure 1 <!> zero is Pure 1.
  const auto two = Kern::Lift<Kern::VectorF, int>::pure(2);
  EXPECT_TRUE(A::alt(lz, two).isPure());
  // ReaderT never looks at its environment.
  using Rt = Kern::ReaderTF<Lazy<int>, Kern::VectorF>;
  EXPECT_EQ((P::zero<Rt, int>().runReaderT(Lazy<int>::failing(Kern::ErrorCall("env forced")))), V{});
  // zero is the identity of <!> for the product, side by side.
  const Kern::Product<Kern::MaybeF, Kern::VectorF, int> p{std::optional(1), V{2, 3}};
  EXPECT_EQ(A::alt(pz, p), p);
  EXPECT_EQ(A::alt(p, pz), p);
}

TEST(PlusGeneric, ZeroOfThePiecesAndThroughADescription) {
  EXPECT_EQ((P::gzero<PickF, int>()), (Pick<int>{std::nullopt, {}}));
  EXPECT_EQ((P::zero<GR::K1F<std::string>, int>().unK1), "");
  EXPECT_EQ((P::zero<GR::U1F, int>()), GR::U1of<int>{});
  EXPECT_TRUE((P::zero<GR::CompF<Kern::VectorF, Kern::MaybeF>, int>().unComp1.empty()));
  const Pick<int> x{std::optional(1), {2}};
  EXPECT_EQ(A::galt<PickF>(P::gzero<PickF, int>(), x), x);
  EXPECT_EQ(A::galt<PickF>(x, P::gzero<PickF, int>()), x);
}

TEST(SemigroupoidsDo, TheCoreOperatorsOverTheInterfacesWithoutUnits) {
  const Kern::NonEmpty<int> xs{1, {2}};
  const Kern::NonEmpty<int> ys{10, {20}};
  EXPECT_EQ(Do::apRight(xs, ys), (Kern::NonEmpty<int>{10, {20, 10, 20}}));
  EXPECT_EQ(Do::then(xs, ys), Do::apRight(xs, ys));
  EXPECT_EQ(Do::apLeft(xs, ys), (Kern::NonEmpty<int>{1, {1, 2, 2}}));
  EXPECT_EQ(Do::bind(xs, [](int x) { return Kern::NonEmpty<int>{x, {-x}}; }), (Kern::NonEmpty<int>{1, {-1, 2, -2}}));
  const std::optional<std::function<int(int)>> inc([](int x) { return x + 1; });
  EXPECT_EQ(Do::ap(inc, std::optional(1)), std::optional(2));
  // fail is zero: the message is dropped; for IO it is zero's failing cell.
  EXPECT_EQ((Do::fail<Kern::VectorF, int>("no such thing")), V{});
  EXPECT_EQ((Do::fail<Kern::MaybeF, int>("no")), std::nullopt);
  const auto io = Do::fail<IO, int>("lost");
  EXPECT_EQ(KernTest::errorText([&] { (void)*io; }), "zero");
  // IO's actions carry no tag: it is named.
  int runs = 0;
  auto count = [&runs] { return ++runs; };
  EXPECT_EQ((Do::then<IO>(count, count))(), 2);
}

TEST(SemigroupoidsInternal, TheConversionsGiveBackTheirArgument) {
  namespace I = Semigroupoids::Internal;
  using Cw = L::CPSWriterT<std::string, IO>;
  auto tellA = [](std::string w) { return std::pair(1, w + "a"); };
  auto m = I::mkWriterT(tellA);
  auto both = Data::Functor::Bind::Class::apRightF<Cw>(m, I::mkWriterT([](std::string w) { return std::pair(2, w + "b"); }));
  EXPECT_EQ(I::unWriterT(both)(std::string(">")), std::pair(2, std::string(">ab")));
  using Cr = L::CPSRWST<int, std::string, int, IO>;
  auto step = I::mkRWST([](const int& r, int s, std::string w) { return std::tuple(r + s, s + 1, w + "!"); });
  auto twice = Data::Functor::Bind::Class::apRightF<Cr>(step, step);
  EXPECT_EQ(I::unRWST(twice)(10, 0, std::string()), std::tuple(11, 2, std::string("!!")));
}

}  // namespace

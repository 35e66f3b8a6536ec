// The generic representations of the wrappers.
#include <Data/Bifunctor/Generic.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <utility>
#include <vector>

namespace {

namespace DB = Data::Bifunctor;
namespace GR = Kern::GenericRep;
using P2 = std::pair<int, int>;
using E = Kern::Either<int, int>;
using V = std::vector<int>;

// from and to undo each other; the descriptions name the datatype (a
// newtype of the deliverable), its module, the record constructor and the
// selector.
template <class W>
void roundTrips(const W& w, std::string_view datatype, std::string_view module, std::string_view con,
                std::string_view sel) {
  // All the wrappers go through this one helper, so the trace tells which of them a failure
  // belongs to.
  SCOPED_TRACE(datatype);
  using G = Kern::Generic<W>;
  // The check runs from the wrapper to its representation and back, so W needs an equality of its
  // own.
  EXPECT_EQ(G::to(G::from(w)), w);
  using Data = typename G::Rep::meta;
  using Cons = typename decltype(G::Rep::unM1)::meta;
  using Sel = typename decltype(G::Rep::unM1.unM1)::meta;
  // Data, Cons and Sel are the nested M1 layers read from the outside in: datatype, constructor,
  // selector. They come from types alone through decltype, so w plays no part in these checks.
  EXPECT_EQ(Data::datatypeName, datatype);
  EXPECT_EQ(Data::moduleName, module);
  EXPECT_EQ(Data::packageName, "dyadic");
  EXPECT_TRUE(Data::isNewtype);
  EXPECT_EQ(Cons::conName, con);
  EXPECT_TRUE(Cons::conIsRecord);
  EXPECT_EQ(Cons::conFixity, GR::Prefix);
  EXPECT_EQ(Sel::selName, sel);
}

TEST(WrapperGeneric, OneConstructorOneSelector) {
  roundTrips(DB::Flip::Flip<Kern::Pair2F, int, int>{{1, 2}}, "Flip", "Data.Bifunctor.Flip", "Flip", "runFlip");
  roundTrips(DB::Biap::Biap<Kern::Pair2F, int, int>{{1, 2}}, "Biap", "Data.Bifunctor.Biap", "Biap", "getBiap");
  // The bare 2 converts to an engaged optional, as P2(1, 2) does for Tannen further down.
  roundTrips(DB::Biff::Biff<Kern::Pair2F, Kern::VectorF, Kern::MaybeF, int, int>{{V{1}, 2}}, "Biff",
             "Data.Bifunctor.Biff", "Biff", "runBiff");
  roundTrips(DB::Clown::Clown<Kern::MaybeF, int, int>{std::optional(1)}, "Clown", "Data.Bifunctor.Clown", "Clown",
             "runClown");
  roundTrips(DB::Joker::Joker<Kern::VectorF, int, int>{V{1, 2}}, "Joker", "Data.Bifunctor.Joker", "Joker", "runJoker");
  roundTrips(DB::Join::Join<Kern::Pair2F, int>{{1, 2}}, "Join", "Data.Bifunctor.Join", "Join", "runJoin");
  roundTrips(DB::Tannen::Tannen<Kern::MaybeF, Kern::Pair2F, int, int>{P2(1, 2)}, "Tannen", "Data.Bifunctor.Tannen",
             "Tannen", "runTannen");
  // Here the constructor is not named after the type, which is why roundTrips takes the two names
  // apart.
  roundTrips(DB::Wrapped::WrappedBifunctor<Kern::Pair2F, int, int>{{1, 2}}, "WrappedBifunctor",
             "Data.Bifunctor.Wrapped", "WrapBifunctor", "unwrapBifunctor");
  using Fx = DB::Fix::Fix<Kern::Either2F, int>;
  // A right holds the int 5 and no further Fix, so the recursive value ends after one level.
  roundTrips(DB::Fix::In(Kern::Either<Fx, int>::right(5)), "Fix", "Data.Bifunctor.Fix", "In", "out");
}

TEST(WrapperGeneric, ProductAndSumKeepTheirFieldsUnforced) {
  using LE = Kern::Lazy<E>;
  // Reading this value throws, so a from or to that forced its fields would end the test with
  // "forced".
  const LE bad = LE::failing(std::runtime_error("forced"));
  const auto pr = DB::Product::Pair(E::left(1), bad);
  using GP = Kern::Generic<std::remove_cvref_t<decltype(pr)>>;
  const auto rep = GP::from(pr);
  // ptrEq compares the identity of the lazy cells. Comparing their values would force the failing
  // one.
  EXPECT_TRUE(Kern::ptrEq(rep.unM1.unM1.right.unM1.unK1, pr.second));
  EXPECT_TRUE(Kern::ptrEq(GP::to(rep).second, pr.second));
  EXPECT_EQ(decltype(rep.unM1)::meta::conName, "Pair");
  EXPECT_FALSE(decltype(rep.unM1)::meta::conIsRecord);
  // The fields of a constructor without record syntax still have a selector layer, but with an
  // empty name.
  EXPECT_EQ(decltype(rep.unM1.unM1.left)::meta::selName, "");
  // Only the choice between L2 and R2 is asked for, and that can be told without reading the
  // failing content.
  const auto l = DB::Sum::L2<Kern::Pair2F>(bad);
  using GS = Kern::Generic<std::remove_cvref_t<decltype(l)>>;
  EXPECT_TRUE(GS::from(l).unM1.isL1());
  EXPECT_TRUE(GS::to(GS::from(l)).isL2());
  const auto r = DB::Sum::R2<Kern::Either2F>(P2(1, 2));
  EXPECT_FALSE(GS::from(r).unM1.isL1());
  // This content can be read, so the round trip can be compared by value. r has the same type as
  // l, which lets GS serve for both.
  EXPECT_EQ(GS::to(GS::from(r)), r);
  using Alt = decltype(GS::Rep::unM1);
  using R2Con = std::variant_alternative_t<1, decltype(Alt::v)>;
  // The alternatives of the variant follow the order of the constructors, so index 1 is R2. Its
  // name is taken from the type, with no value needed.
  EXPECT_EQ(R2Con::meta::conName, "R2");
  EXPECT_EQ(GS::Rep::meta::datatypeName, "Sum");
}

// Tag cannot be deduced from the argument, so callers name it first and leave W to deduction. It
// is the wrapper with its last type argument left open.
template <class Tag, class W>
void roundTrips1(const W& w) {
  using G = Kern::Generic1<Tag>;
  EXPECT_EQ(G::to1(G::from1(w)), w);
}

// The last argument is Char while the fixed one is int, so the two slots are told apart by type.
TEST(WrapperGeneric, TheLastArgumentAbstracted) {
  roundTrips1<DB::Biap::BiapF1<Kern::Pair2F, int>>(DB::Biap::Biap<Kern::Pair2F, int, Kern::Char>{{1, U'x'}});
  roundTrips1<DB::Joker::JokerF1<Kern::VectorF, int>>(DB::Joker::Joker<Kern::VectorF, int, Kern::Char>{{U'a', U'b'}});
  // Clown's value contains no Char at all, so the round trip has only the 3 of the fixed side to
  // carry.
  roundTrips1<DB::Clown::ClownF1<Kern::MaybeF, int>>(DB::Clown::Clown<Kern::MaybeF, int, Kern::Char>{std::optional(3)});
  roundTrips1<DB::Wrapped::WrappedBifunctorF1<Kern::Pair2F, int>>(
      DB::Wrapped::WrappedBifunctor<Kern::Pair2F, int, Kern::Char>{{1, U'y'}});
  using Bf = DB::Biff::Biff<Kern::Pair2F, Kern::VectorF, Kern::MaybeF, int, Kern::Char>;
  roundTrips1<DB::Biff::BiffF1<Kern::Pair2F, Kern::VectorF, Kern::MaybeF, int>>(Bf{{V{1}, std::optional(U'z')}});
  const auto biffRep = Kern::Generic1<DB::Biff::BiffF1<Kern::Pair2F, Kern::VectorF, Kern::MaybeF, int>>::from1(
      Bf{{V{1}, std::optional(U'z')}});
  // Three unM1 steps pass the datatype, constructor and selector layers. unComp1 then opens the
  // pair, whose second half holds the optional under unRec1.
  EXPECT_EQ(biffRep.unM1.unM1.unM1.unComp1.second.unRec1, std::optional(U'z'));
  using Tn = DB::Tannen::Tannen<Kern::VectorF, Kern::Pair2F, int, Kern::Char>;
  roundTrips1<DB::Tannen::TannenF1<Kern::VectorF, Kern::Pair2F, int>>(Tn{{std::pair(1, U'a'), std::pair(2, U'b')}});
  roundTrips1<DB::Product::ProductF1<Kern::Pair2F, Kern::Either2F, int>>(
      DB::Product::Pair(std::pair(1, U'a'), Kern::Either<int, Kern::Char>::right(U'b')));
  using Sm = DB::Sum::Sum<Kern::Pair2F, Kern::Either2F, int, Kern::Char>;
  roundTrips1<DB::Sum::SumF1<Kern::Pair2F, Kern::Either2F, int>>(Sm(DB::Sum::L2<Kern::Either2F>(std::pair(1, U'a'))));
  // L2 above carried a Char in the open slot. This left holds only the fixed int, so the open slot
  // is empty.
  roundTrips1<DB::Sum::SumF1<Kern::Pair2F, Kern::Either2F, int>>(
      Sm(DB::Sum::R2<Kern::Pair2F>(Kern::Either<int, Kern::Char>::left(2))));
}

}  // namespace

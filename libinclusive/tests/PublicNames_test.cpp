// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Data/Binary.hpp>
#include <Family/inclusive.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace face {
using Data::Functor::These::liftCompare;
using Data::Functor::These::liftEq;
using Data::Functor::These::liftRnf;
using Data::Functor::These::readWith;
using Data::Functor::These::showsWith;
using Data::Functor::These::That1;
using Data::Functor::These::These1;
using Data::Functor::These::These1F;
using Data::Functor::These::these1TyCon;
using Data::Functor::These::This1;
using Data::These::assocThese;
using Data::These::distrPairThese;
using Data::These::distrThesePair;
using Data::These::fromThese;
using Data::These::Kind;
using Data::These::liftCompare2;
using Data::These::liftEq2;
using Data::These::liftHashWithSalt2;
using Data::These::liftReadPrec2;
using Data::These::liftRnf2;
using Data::These::liftShowsPrec2;
using Data::These::mergeThese;
using Data::These::mergeTheseWith;
using Data::These::partitionEithersNE;
using Data::These::partitionHereThere;
using Data::These::partitionThese;
using Data::These::swapThese;
using Data::These::That;
using Data::These::These;
using Data::These::These2F;
using Data::These::TheseF;
using Data::These::these;
using Data::These::theseTyCon;
using Data::These::This;
using Data::These::unassocThese;
using Data::These::undistrPairThese;
using Data::These::undistrThesePair;
using Data::These::Combinators::bimapThese;
using Data::These::Combinators::bitraverseThese;
using Data::These::Combinators::catHere;
using Data::These::Combinators::catThat;
using Data::These::Combinators::catThere;
using Data::These::Combinators::catThese;
using Data::These::Combinators::catThis;
using Data::These::Combinators::hasHere;
using Data::These::Combinators::hasThere;
using Data::These::Combinators::isThat;
using Data::These::Combinators::isThese;
using Data::These::Combinators::isThis;
using Data::These::Combinators::justHere;
using Data::These::Combinators::justThat;
using Data::These::Combinators::justThere;
using Data::These::Combinators::justThese;
using Data::These::Combinators::justThis;
using Data::These::Combinators::mapHere;
using Data::These::Combinators::mapThat;
using Data::These::Combinators::mapThere;
using Data::These::Combinators::mapThese;
using Data::These::Combinators::mapThis;
}  // namespace face

// The using-declarations above only prove that the names exist. This test calls through the
// included headers, so their templates must also instantiate together and agree on one value.
TEST(PublicNames, TheFaceWorks) {
  using T = Data::These::These<std::int64_t, std::int64_t>;
  // Two arguments build the constructor with both sides, so the text, the bytes and the
  // description below each have two fields to carry.
  const T x(1, 2);
  // read must take the whole text that show gives, here "These 1 2", and rebuild an equal value.
  EXPECT_EQ(Kern::read<T>(Kern::show(x)), x);
  // The target type is named because the bytes hold a constructor tag and the sides, but nothing
  // that says which type they came from.
  EXPECT_EQ(Data::Binary::decode<T>(Data::Binary::encode(x)), x);
  EXPECT_EQ(Data::These::Combinators::justThere(x), std::optional<std::int64_t>(2));
  // toConstr indexes the constructor table with the zero-based kind, so this also checks that the
  // order of Kind and the order of the table agree.
  EXPECT_EQ(Data::Data::showConstr(Data::Data::toConstr(x)), "These");
  using V = Data::Functor::These::These1<Kern::VectorF, Kern::MaybeF, int>;
  // The vector side is walked before the optional one, which gives 1 and then 2. The parentheses
  // around the expected vector keep the macro from splitting its arguments at the comma.
  EXPECT_EQ(Kern::toList(V(std::vector<int>{1}, std::optional<int>(2))), (std::vector<int>{1, 2}));
}

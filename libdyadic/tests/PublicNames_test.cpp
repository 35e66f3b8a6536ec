// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Family/dyadic.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace face {
using Data::Biapplicative::biap;
using Data::Biapplicative::biapFlipped;
using Data::Biapplicative::biapLeft;
using Data::Biapplicative::Biapplicative;
using Data::Biapplicative::BiapplicativeBase;
using Data::Biapplicative::BiapplicativeTag;
using Data::Biapplicative::biapply;
using Data::Biapplicative::biapRight;
using Data::Biapplicative::biliftA2;
using Data::Biapplicative::biliftA3;
using Data::Biapplicative::bipure;
using Data::Biapplicative::Gives;
using Data::Biapplicative::Mag;
using Data::Biapplicative::MagF;
using Data::Biapplicative::one;
using Data::Biapplicative::sequenceBia;
using Data::Biapplicative::smash;
using Data::Biapplicative::smashViews;
using Data::Biapplicative::traverseBia;
using Data::Biapplicative::traverseBiaEither;
using Data::Biapplicative::traverseBiaIdentity;
using Data::Biapplicative::traverseBiaMaybe;
using Data::Biapplicative::traverseBiaPair;
using Data::Biapplicative::traverseBiaWith;
using Data::Bifunctor::Biap::Biap;
using Data::Bifunctor::Biap::BiapF;
using Data::Bifunctor::Biap::BiapF1;
using Data::Bifunctor::Biff::Biff;
using Data::Bifunctor::Biff::BiffF;
using Data::Bifunctor::Biff::BiffF1;
using Data::Bifunctor::Clown::Clown;
using Data::Bifunctor::Clown::ClownF;
using Data::Bifunctor::Clown::ClownF1;
using Data::Bifunctor::Fix::Fix;
using Data::Bifunctor::Fix::FixF;
using Data::Bifunctor::Fix::In;
using Data::Bifunctor::Flip::Flip;
using Data::Bifunctor::Flip::FlipF;
using Data::Bifunctor::Flip::FlipF1;
using Data::Bifunctor::Flip::FlipT;
using Data::Bifunctor::Functor::bibind;
using Data::Bifunctor::Functor::biduplicate;
using Data::Bifunctor::Functor::biextend;
using Data::Bifunctor::Functor::biextract;
using Data::Bifunctor::Functor::bifmap;
using Data::Bifunctor::Functor::BifunctorComonad;
using Data::Bifunctor::Functor::BifunctorComonadBase;
using Data::Bifunctor::Functor::BifunctorComonadTag;
using Data::Bifunctor::Functor::BifunctorFunctor;
using Data::Bifunctor::Functor::BifunctorFunctorTag;
using Data::Bifunctor::Functor::BifunctorMonad;
using Data::Bifunctor::Functor::BifunctorMonadBase;
using Data::Bifunctor::Functor::BifunctorMonadTag;
using Data::Bifunctor::Functor::bijoin;
using Data::Bifunctor::Functor::biliftM;
using Data::Bifunctor::Functor::biliftW;
using Data::Bifunctor::Functor::bireturn;
using Data::Bifunctor::Functor::ComonadGives;
using Data::Bifunctor::Functor::MonadGives;
using Data::Bifunctor::Join::Join;
using Data::Bifunctor::Join::JoinF;
using Data::Bifunctor::Joker::Joker;
using Data::Bifunctor::Joker::JokerF;
using Data::Bifunctor::Joker::JokerF1;
using Data::Bifunctor::Product::Pair;
using Data::Bifunctor::Product::Product;
using Data::Bifunctor::Product::ProductF;
using Data::Bifunctor::Product::ProductF1;
using Data::Bifunctor::Product::ProductT;
using Data::Bifunctor::Sum::L2;
using Data::Bifunctor::Sum::R2;
using Data::Bifunctor::Sum::Sum;
using Data::Bifunctor::Sum::SumF;
using Data::Bifunctor::Sum::SumF1;
using Data::Bifunctor::Sum::SumT;
using Data::Bifunctor::TH::BiClass;
using Data::Bifunctor::TH::BiFun;
using Data::Bifunctor::TH::buildInstanceHead;
using Data::Bifunctor::TH::classGlobalName;
using Data::Bifunctor::TH::classMethods;
using Data::Bifunctor::TH::constraintForArgument;
using Data::Bifunctor::TH::defaultOptions;
using Data::Bifunctor::TH::deriveBiClassInstance;
using Data::Bifunctor::TH::deriveBifoldable;
using Data::Bifunctor::TH::deriveBifoldableOptions;
using Data::Bifunctor::TH::deriveBifunctor;
using Data::Bifunctor::TH::deriveBifunctorOptions;
using Data::Bifunctor::TH::deriveBitraversable;
using Data::Bifunctor::TH::deriveBitraversableOptions;
using Data::Bifunctor::TH::makeBiFunExpression;
using Data::Bifunctor::TH::makeBiFunForCons;
using Data::Bifunctor::TH::makeBifold;
using Data::Bifunctor::TH::makeBifoldl;
using Data::Bifunctor::TH::makeBifoldlOptions;
using Data::Bifunctor::TH::makeBifoldMap;
using Data::Bifunctor::TH::makeBifoldMapOptions;
using Data::Bifunctor::TH::makeBifoldOptions;
using Data::Bifunctor::TH::makeBifoldr;
using Data::Bifunctor::TH::makeBifoldrOptions;
using Data::Bifunctor::TH::makeBimap;
using Data::Bifunctor::TH::makeBimapM;
using Data::Bifunctor::TH::makeBimapMOptions;
using Data::Bifunctor::TH::makeBimapOptions;
using Data::Bifunctor::TH::makeBisequence;
using Data::Bifunctor::TH::makeBisequenceA;
using Data::Bifunctor::TH::makeBisequenceAOptions;
using Data::Bifunctor::TH::makeBisequenceOptions;
using Data::Bifunctor::TH::makeBitraverse;
using Data::Bifunctor::TH::makeBitraverseOptions;
using Data::Bifunctor::TH::methodClass;
using Data::Bifunctor::TH::methodGlobalName;
using Data::Bifunctor::TH::Options;
using Data::Bifunctor::TH::Internal::bifoldMapConst;
using Data::Bifunctor::TH::Internal::bifoldrConst;
using Data::Bifunctor::TH::Internal::bimapConst;
using Data::Bifunctor::TH::Internal::bitraverseConst;
using Data::Bifunctor::TH::Internal::canEtaReduce;
using Data::Bifunctor::TH::Internal::canRealizeKindStar;
using Data::Bifunctor::TH::Internal::hasKindVarChain;
using Data::Bifunctor::TH::Internal::newNameList;
using Data::Bifunctor::TH::Internal::StarKindStatus;
using Data::Bifunctor::TH::Internal::unapplyTy;
using Data::Bifunctor::TH::Internal::varTToName;
using Data::Bifunctor::Tables::Bifoldable1Table;
using Data::Bifunctor::Tables::BifoldableTable;
using Data::Bifunctor::Tables::BifunctorTable;
using Data::Bifunctor::Tables::BitraversableTable;
using Data::Bifunctor::Tables::Foldable1Table;
using Data::Bifunctor::Tables::FoldableTable;
using Data::Bifunctor::Tables::TraversableTable;
using Data::Bifunctor::Tables::biffBifoldable1;
using Data::Bifunctor::Tables::biffBifunctor;
using Data::Bifunctor::Tables::biffBitraversable;
using Data::Bifunctor::Tables::clownBifoldable1;
using Data::Bifunctor::Tables::clownBifunctor;
using Data::Bifunctor::Tables::clownBitraversable;
using Data::Bifunctor::Tables::flipBifoldable1;
using Data::Bifunctor::Tables::flipBifunctor;
using Data::Bifunctor::Tables::flipBitraversable;
using Data::Bifunctor::Tables::joinFoldable1;
using Data::Bifunctor::Tables::joinFunctor;
using Data::Bifunctor::Tables::joinTraversable;
using Data::Bifunctor::Tables::jokerBifoldable1;
using Data::Bifunctor::Tables::jokerBifunctor;
using Data::Bifunctor::Tables::jokerBitraversable;
using Data::Bifunctor::Tables::jokerFoldable1;
using Data::Bifunctor::Tables::jokerTraversable;
using Data::Bifunctor::Tables::productBifoldable1;
using Data::Bifunctor::Tables::productBifunctor;
using Data::Bifunctor::Tables::productBitraversable;
using Data::Bifunctor::Tables::tannenBifoldable1;
using Data::Bifunctor::Tables::tannenBifunctor;
using Data::Bifunctor::Tables::tannenBitraversable;
using Data::Bifunctor::Tables::wrappedBifoldable1;
using Data::Bifunctor::Tables::wrappedBifunctor;
using Data::Bifunctor::Tables::wrappedBitraversable;
using Data::Bifunctor::Tannen::Tannen;
using Data::Bifunctor::Tannen::TannenF;
using Data::Bifunctor::Tannen::TannenF1;
using Data::Bifunctor::Tannen::TannenT;
using Data::Bifunctor::Wrapped::WrappedBifunctor;
using Data::Bifunctor::Wrapped::WrappedBifunctorF;
using Data::Bifunctor::Wrapped::WrappedBifunctorF1;
}  // namespace face

namespace {

namespace B = Data::Biapplicative;

// The using-declarations above are settled by the compiler. This test also runs a few of the
// names, so a name that resolves but has no working definition behind it shows up at link time or
// here. Apart from gtest and three standard headers, Family/dyadic.hpp is the one include, so the
// Kern helpers used below (Numeric, first, readMaybe, Pair2F) have to arrive through it as well.
TEST(PublicNames, BiapplicativesThroughThePublicModules) {
  using V = std::vector<int>;
  // One function is given for the first components and one for the second: 1 + 3 gives 4 and 2 * 4
  // gives 8. The numbers tell a mix-up apart, since swapping the two functions would give (3,6)
  // instead.
  EXPECT_EQ(B::biliftA2([](int a, int b) { return a + b; }, [](int a, int b) { return a * b; }, std::pair(1, 2),
                        std::pair(3, 4)),
            std::pair(4, 8));
  using IP = Data::Bifunctor::Biap::Biap<Kern::Pair2F, int, int>;
  // Addition goes component by component: 1 + 10 and 2 + 20. The outer braces build the wrapper
  // and the inner ones the pair it holds. The expected value needs its own parentheses because the
  // preprocessor doesn't group by braces and would otherwise split the macro's arguments at the
  // comma in {11, 22}.
  EXPECT_EQ(Kern::Numeric<IP>::plus(IP{{1, 2}}, IP{{10, 20}}), (IP{{11, 22}}));
  using FP = Data::Bifunctor::Flip::Flip<Kern::Pair2F, int, char>;
  // FP names int as its first argument and char as its second, but the pair it holds is stored the
  // other way round, as {'a', 1}. Mapping the first argument therefore reaches the number in the
  // pair's second slot, 1 + 1 = 2, and leaves the letter alone. On a bare pair the same call would
  // go to the first slot.
  EXPECT_EQ(Kern::first([](int x) { return x + 1; }, FP{{'a', 1}}), (FP{{'a', 2}}));
  // The function turns an element into a pair, and the traversal collects the pairs into one pair
  // of vectors, keeping the order of the input. Here 1 gives (1,-1) and 2 gives (2,-2), so the
  // first halves make {1, 2} and the second halves {-1, -2}.
  EXPECT_EQ(B::traverseBia([](int x) { return std::pair(x, -x); }, V{1, 2}), std::pair(V{1, 2}, V{-1, -2}));
  // The single method is bimap, so an instance derived for this class gets one definition. The
  // suffix on 1U keeps both sides of the comparison unsigned, as size() is.
  EXPECT_EQ(Data::Bifunctor::TH::classMethods(Data::Bifunctor::TH::BiClass::Bifunctor).size(), 1U);
  // The first argument comes back and the other three are ignored. Derived bimap bodies rely on
  // this: they pass their finished result first, followed by the two functions and the value, so
  // that every parameter of the lambda is mentioned. Plain zeros do for those three places here,
  // and 7 can't be confused with them.
  EXPECT_EQ(Data::Bifunctor::TH::Internal::bimapConst(7, 0, 0, 0), 7);
  using FI = Data::Bifunctor::Flip::Flip<Kern::Pair2F, int, int>;
  // The text spells the held pair in its stored order, so (2,1) is read back as {2, 1} with no
  // swap on the way. Both arguments are int in FI, which means a swapped read would still compile;
  // the two different numbers are what would reveal it. The result is an optional, and a
  // successful read has to compare equal to an engaged one.
  EXPECT_EQ(Kern::readMaybe<FI>("Flip {runFlip = (2,1)}"), std::optional(FI{{2, 1}}));
}

}  // namespace

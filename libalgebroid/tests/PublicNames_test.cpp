// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Family/algebroid.hpp>

#include <gtest/gtest.h>

namespace face {
using Data::Bifunctor::Apply::biapFlippedF;
using Data::Bifunctor::Apply::bilift2;
using Data::Bifunctor::Apply::bilift3;
using Data::Functor::Alt::Alt;
using Data::Functor::Alt::alt;
using Data::Functor::Alt::altTable;
using Data::Functor::Alt::Magic;
using Data::Functor::Alt::many;
using Data::Functor::Alt::optional;
using Data::Functor::Alt::some;
using Data::Functor::Apply::apFlippedF;
using Data::Functor::Apply::liftF3;
using Data::Functor::Bind::bindFlippedF;
using Data::Functor::Bind::kleisliBackF;
using Data::Functor::Bind::kleisliF;
using Data::Functor::Bind::Class::apDefault;
using Data::Functor::Bind::Class::apF;
using Data::Functor::Bind::Class::apLeftF;
using Data::Functor::Bind::Class::apMaybeApply;
using Data::Functor::Bind::Class::applyTable;
using Data::Functor::Bind::Class::apRightF;
using Data::Functor::Bind::Class::biapF;
using Data::Functor::Bind::Class::bindF;
using Data::Functor::Bind::Class::bindTable;
using Data::Functor::Bind::Class::join;
using Data::Functor::Bind::Class::liftF2;
using Data::Functor::Bind::Class::makeApplyTable;
using Data::Functor::Bind::Class::MaybeApply;
using Data::Functor::Bind::Class::maybeApplyAp;
using Data::Functor::Bind::Class::OverBind;
using Data::Functor::Bind::Class::PureResult;
using Data::Functor::Bind::Class::returning;
using Data::Functor::Bind::Class::traverse1Maybe;
using Data::Functor::Bind::Class::WrappedApplicative;
using Data::Functor::Contravariant::Conclude::conclude;
using Data::Functor::Contravariant::Conclude::concludeTable;
using Data::Functor::Contravariant::Conclude::ConcludeTable;
using Data::Functor::Contravariant::Conclude::concluded;
using Data::Functor::Contravariant::Conclude::lazyFst;
using Data::Functor::Contravariant::Decide::decide;
using Data::Functor::Contravariant::Decide::decided;
using Data::Functor::Contravariant::Decide::decideTable;
using Data::Functor::Contravariant::Decide::DecideTable;
using Data::Functor::Contravariant::Divise::divise;
using Data::Functor::Contravariant::Divise::ContravariantTable;
using Data::Functor::Contravariant::Divise::divised;
using Data::Functor::Contravariant::Divise::diviseTable;
using Data::Functor::Contravariant::Divise::DiviseTable;
using Data::Functor::Contravariant::Divise::lazyFanout;
using Data::Functor::Contravariant::Divise::strictFanout;
using Data::Functor::Contravariant::Divise::WrappedDivisible;
using Data::Functor::Contravariant::Generic::gconclude;
using Data::Functor::Contravariant::Generic::gconcluded;
using Data::Functor::Contravariant::Generic::gdecide;
using Data::Functor::Contravariant::Generic::gdecided;
using Data::Functor::Contravariant::Generic::gdivise;
using Data::Functor::Contravariant::Generic::gdivised;
using Data::Functor::Extend::duplicated;
using Data::Functor::Extend::Extend;
using Data::Functor::Extend::extended;
using Data::Functor::Extend::extendTable;
using Data::Functor::Plus::plusTable;
using Data::Groupoid::groupoidTable;
using Data::Groupoid::GroupoidTable;
using Data::Groupoid::inv;
using Data::Isomorphism::Iso;
using Data::Semigroup::Bifoldable::bifoldMapDefault1;
using Data::Semigroup::Bifoldable::bifor1_;
using Data::Semigroup::Bifoldable::bisequenceA1_;
using Data::Semigroup::Bifoldable::bitraverse1_;
using Data::Semigroup::Foldable::Act;
using Data::Semigroup::Foldable::AltOf;
using Data::Semigroup::Foldable::asum1;
using Data::Semigroup::Foldable::foldMapDefault1;
using Data::Semigroup::Foldable::for1_;
using Data::Semigroup::Foldable::gfold1;
using Data::Semigroup::Foldable::gfoldMap1;
using Data::Semigroup::Foldable::gtoNonEmpty;
using Data::Semigroup::Foldable::intercalate1;
using Data::Semigroup::Foldable::intercalateMap1;
using Data::Semigroup::Foldable::JoinWith;
using Data::Semigroup::Foldable::sequenceA1_;
using Data::Semigroup::Foldable::traverse1_;
using Data::Semigroup::Traversable::bifoldMap1Default;
using Data::Semigroup::Traversable::bisequence1;
using Data::Semigroup::Traversable::bitraverse1;
using Data::Semigroup::Traversable::Bitraversable1;
using Data::Semigroup::Traversable::foldMap1Default;
using Data::Semigroup::Traversable::gsequence1;
using Data::Semigroup::Traversable::gtraverse1;
using Data::Semigroup::Traversable::sequence1;
using Data::Semigroup::Traversable::traverse1;
using Data::Semigroup::Traversable::Traversable1;
using Data::Semigroupoid::CoercionF;
using Data::Semigroupoid::o;
using Data::Semigroupoid::Semi;
using Data::Semigroupoid::semigroupoidTable;
using Data::Semigroupoid::WrappedCategory;
using Data::Semigroupoid::Categorical::Categorical;
using Data::Semigroupoid::Categorical::runCategorical;
using Data::Semigroupoid::Dual::Dual;
using Data::Semigroupoid::Ob::obTable;
using Data::Semigroupoid::Ob::ObTable;
using Data::Semigroupoid::Ob::semiid;
using Data::Semigroupoid::Static::runStatic;
using Data::Semigroupoid::Static::Static;
using Data::Functor::Plus::psum;
using Data::Functor::Plus::zero;
using Data::Functor::Plus::gzero;
using Semigroupoids::Do::ap;
using Semigroupoids::Do::apLeft;
using Semigroupoids::Do::apRight;
using Semigroupoids::Do::bind;
using Semigroupoids::Do::fail;
using Semigroupoids::Do::then;
using Semigroupoids::Internal::mkRWST;
using Semigroupoids::Internal::mkWriterT;
using Semigroupoids::Internal::unRWST;
using Semigroupoids::Internal::unWriterT;
}  // namespace face

namespace {

// The using-declarations above are checked while compiling, so a lost export stops the build
// before any test runs. They also share one namespace, which means two different class templates
// with the same last name cannot both be listed there. This test adds the run-time half: it calls
// one function for combining and one for choice, by their full names rather than through face. The
// library is reached here through Family/algebroid.hpp alone, so the optional and vector instances
// behind these two calls have to arrive through that header too. Including a narrower library
// header would weaken the check, because the names could then come from there.
TEST(PublicNames, ChoiceAndCombinationThroughTheUmbrella) {
  namespace C = Data::Functor::Bind::Class;
  // Both operands are present, so the lambda receives 1 and 2 and the sum comes back wrapped as an
  // optional holding 3. The alias C is local to this test and merely shortens the namespace.
  // Comparing with a whole std::optional<int>, not with a bare 3, keeps the presence of a value
  // part of the check.
  EXPECT_EQ(C::liftF2([](int a, int b) { return a + b; }, std::optional<int>(1), std::optional<int>(2)),
            std::optional<int>(3));
  // The outer vector is the collection being summed and the inner vectors are the alternatives.
  // Choice between vectors is concatenation in order, so {1} and {2} become {1, 2}; taking them
  // the other way round would give {2, 1} and fail. The expected vector stands in its own
  // parentheses because the preprocessor splits macro arguments at a comma inside braces. The
  // input needs none, as the parentheses of the psum call already enclose its commas.
  EXPECT_EQ(Data::Functor::Plus::psum(std::vector<std::vector<int>>{{1}, {2}}), (std::vector<int>{1, 2}));
}

}  // namespace

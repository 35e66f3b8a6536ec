// Prelude.Compat: the same names whatever the platform's release:
// Either, Left, Right, Functor, fmap, Applicative, pure, Monad, Foldable, foldr, foldl, foldMap,
// toList, length, null, elem, sum, product, maximum, minimum, any, all, Traversable, traverse,
// mapM, sequenceA, Semigroup, sappend, Monoid, NonEmpty, Show, show, showsPrec, Read, reads,
// readMaybe
#pragma once

#include <Kern/Applicative.hpp>
#include <Kern/Either.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Monad.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Read.hpp>
#include <Kern/Semigroup.hpp>
#include <Kern/Show.hpp>
#include <Kern/Traversable.hpp>

namespace Prelude::Compat {

using ::Kern::Either;
using ::Kern::Left;
using ::Kern::Right;
using ::Kern::Functor;
using ::Kern::fmap;
using ::Kern::Applicative;
using ::Kern::pure;
using ::Kern::Monad;
using ::Kern::Foldable;
using ::Kern::foldr;
using ::Kern::foldl;
using ::Kern::foldMap;
using ::Kern::toList;
using ::Kern::length;
using ::Kern::null;
using ::Kern::elem;
using ::Kern::sum;
using ::Kern::product;
using ::Kern::maximum;
using ::Kern::minimum;
using ::Kern::any;
using ::Kern::all;
using ::Kern::Traversable;
using ::Kern::traverse;
using ::Kern::mapM;
using ::Kern::sequenceA;
using ::Kern::Semigroup;
using ::Kern::sappend;
using ::Kern::Monoid;
using ::Kern::NonEmpty;
using ::Kern::Show;
using ::Kern::show;
using ::Kern::showsPrec;
using ::Kern::Read;
using ::Kern::reads;
using ::Kern::readMaybe;

}  // namespace Prelude::Compat

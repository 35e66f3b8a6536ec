// The whole public face of libalgebroid.
#pragma once

#include <Data/Bifunctor/Apply.hpp>
#include <Data/Bifunctor/Apply/Rows.hpp>
#include <Data/Groupoid.hpp>
#include <Data/Isomorphism.hpp>
#include <Data/Semigroup/Bifoldable.hpp>
#include <Data/Semigroup/Foldable.hpp>
#include <Data/Semigroup/Traversable.hpp>
#include <Data/Semigroup/Traversable/Class.hpp>
#include <Data/Semigroupoid.hpp>
#include <Data/Semigroupoid/Categorical.hpp>
#include <Data/Semigroupoid/Dual.hpp>
#include <Data/Semigroupoid/Ob.hpp>
#include <Data/Semigroupoid/Static.hpp>
#include <Data/Functor/Alt.hpp>
#include <Data/Functor/Apply.hpp>
#include <Data/Functor/Bind.hpp>
#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Bind/Containers.hpp>
#include <Data/Functor/Bind/HashMap.hpp>
#include <Data/Functor/Bind/Rows.hpp>
#include <Data/Functor/Contravariant/Conclude.hpp>
#include <Data/Functor/Contravariant/Decide.hpp>
#include <Data/Functor/Contravariant/Divise.hpp>
#include <Data/Functor/Extend.hpp>
#include <Data/Functor/Plus.hpp>

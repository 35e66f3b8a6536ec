// The whole public face of libdyadic.
#pragma once

#include <Data/Biapplicative.hpp>
#include <Data/Biapplicative/Traverse.hpp>
#include <Data/Bifunctor/Biap.hpp>
#include <Data/Bifunctor/Biff.hpp>
#include <Data/Bifunctor/Classes.hpp>
#include <Data/Bifunctor/Clown.hpp>
#include <Data/Bifunctor/Fix.hpp>
#include <Data/Bifunctor/Flip.hpp>
#include <Data/Bifunctor/Functor.hpp>
#include <Data/Bifunctor/Generic.hpp>
#include <Data/Bifunctor/Join.hpp>
#include <Data/Bifunctor/Joker.hpp>
#include <Data/Bifunctor/Product.hpp>
#include <Data/Bifunctor/ProductArrow.hpp>
#include <Data/Bifunctor/Read.hpp>
#include <Data/Bifunctor/Sum.hpp>
#include <Data/Bifunctor/TH.hpp>
#include <Data/Bifunctor/TH/Internal.hpp>
#include <Data/Bifunctor/TH/Read.hpp>
#include <Data/Bifunctor/Tables.hpp>
#include <Data/Bifunctor/Tannen.hpp>
#include <Data/Bifunctor/TannenArrow.hpp>
#include <Data/Bifunctor/Wrapped.hpp>

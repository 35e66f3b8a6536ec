// Reading Options: the record "Options {emptyCaseBehavior = b}" as lexemes,
// unparenthesised up to precedence 11, in any number of parentheses.
#pragma once

#include <Data/Bifunctor/TH.hpp>
#include <Kern/Read.hpp>

template <>
struct Kern::Read<Data::Bifunctor::TH::Options> : Kern::ReadDefaults<Data::Bifunctor::TH::Options> {
  static Kern::ReadPrec<Data::Bifunctor::TH::Options> readPrec();
};

// The reader of Chromaticity: the identifier "mkChromaticity", then x and y
// at precedence 11; parentheses required above precedence 10, any number allowed.
#pragma once

#include <Data/Colour/CIE/Chromaticity.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>

template <class T>
struct Kern::Read<::Data::Colour::CIE::Chromaticity::Chromaticity<T>>
    : Kern::ReadDefaults<::Data::Colour::CIE::Chromaticity::Chromaticity<T>> {
  static Kern::ReadPrec<::Data::Colour::CIE::Chromaticity::Chromaticity<T>> readPrec() {
    return Kern::parens(Kern::readCon(
        U"mkChromaticity", [](T x, T y) { return ::Data::Colour::CIE::Chromaticity::mkChromaticity(std::move(x), std::move(y)); },
        Kern::readPrec<T>(), Kern::readPrec<T>()));
  }
};

// The readers of RGB and RGBGamut.
//
// RGB: the record "RGB {channelRed = r, channelGreen = g, channelBlue = b}",
// fields in this order at precedence 0, unparenthesised up to precedence 11.
// RGBGamut: "mkRGBGamut", the primaries triple and the white point, both at
// precedence 11; parentheses required above precedence 10.
#pragma once

#include <Data/Colour/CIE/Chromaticity/Read.hpp>
#include <Data/Colour/RGB.hpp>
#include <Kern/Num/Rational/Read.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>

template <class T>
struct Kern::Read<::Data::Colour::RGB::RGB<T>> : Kern::ReadDefaults<::Data::Colour::RGB::RGB<T>> {
  static Kern::ReadPrec<::Data::Colour::RGB::RGB<T>> readPrec() {
    return Kern::parens(Kern::readRecord(
        U"RGB", [](T r, T g, T b) { return ::Data::Colour::RGB::RGB<T>{std::move(r), std::move(g), std::move(b)}; },
        Kern::readField(U"channelRed", Kern::readPrec<T>()), Kern::readField(U"channelGreen", Kern::readPrec<T>()),
        Kern::readField(U"channelBlue", Kern::readPrec<T>())));
  }
};

template <>
struct Kern::Read<::Data::Colour::RGB::RGBGamut> : Kern::ReadDefaults<::Data::Colour::RGB::RGBGamut> {
  static Kern::ReadPrec<::Data::Colour::RGB::RGBGamut> readPrec();
};

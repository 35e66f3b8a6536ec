// The reader of Alignment: one of the four constructor names, in any number
// of parentheses (the aliases top, left, ... are not names of it), and
// operator>>.
#pragma once

#include <iosfwd>

#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>
#include <Text/PrettyPrint/Boxes.hpp>

template <>
struct Kern::Read<Text::PrettyPrint::Boxes::Alignment> : Kern::ReadDefaults<Text::PrettyPrint::Boxes::Alignment> {
  static Kern::ReadPrec<Text::PrettyPrint::Boxes::Alignment> readPrec();
};

namespace Text::PrettyPrint::Boxes {
inline std::istream& operator>>(std::istream& is, Alignment& a) { return Kern::readFrom(is, a); }
}  // namespace Text::PrettyPrint::Boxes

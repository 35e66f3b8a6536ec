/*
 * Builds the parser of Alignment on the first call of readPrec and hands out the stored one
 * afterwards: the lambda runs through Once::get, and p itself needs no run-time initialisation.
 */
#include <Text/PrettyPrint/Boxes/Read.hpp>
#include <Kern/Once.hpp>

namespace B = Text::PrettyPrint::Boxes;

Kern::ReadPrec<B::Alignment> Kern::Read<B::Alignment>::readPrec() {
  using P = Kern::ReadPrec<B::Alignment>;
  static constinit Kern::Once<const P> p;
  return p.get([] {
    return Kern::parens(Kern::choose<B::Alignment>({{U"AlignFirst", P::pure(B::AlignFirst)},
                                                    {U"AlignCenter1", P::pure(B::AlignCenter1)},
                                                    {U"AlignCenter2", P::pure(B::AlignCenter2)},
                                                    {U"AlignLast", P::pure(B::AlignLast)}}));
  });
}

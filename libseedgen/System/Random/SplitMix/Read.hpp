// Readers of both SplitMix generators: "SMGen <seed> <gamma>", an even gamma
// giving no parse.
#pragma once

#include <iosfwd>

#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>
#include <System/Random/SplitMix.hpp>
#include <System/Random/SplitMix32.hpp>

namespace Kern {
template <>
struct Read<System::Random::SplitMix::SMGen> : ReadDefaults<System::Random::SplitMix::SMGen> {
  static ReadPrec<System::Random::SplitMix::SMGen> readPrec();
};
template <>
struct Read<System::Random::SplitMix32::SMGen> : ReadDefaults<System::Random::SplitMix32::SMGen> {
  static ReadPrec<System::Random::SplitMix32::SMGen> readPrec();
};
}  // namespace Kern

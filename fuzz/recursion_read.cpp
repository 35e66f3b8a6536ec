// The readers of fixed points over optional and list layers. The first byte
// picks the type (a Fix, Mu, Nu of optional layers, then of list layers);
// the rest is read as UTF-8 text, and a value it reads must survive show
// then read. Deep nesting ends in no parse at the readers' bound.
#include <Data/Fix.hpp>
#include <Data/Fix/Read.hpp>

#include <cstdint>

#include "RoundTrip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Data::Fix;
  fuzz::checkReadOfPickedType<Fix<Kern::MaybeF>, Mu<Kern::MaybeF>, Nu<Kern::MaybeF>, Fix<Kern::VectorF>,
                              Mu<Kern::VectorF>, Nu<Kern::VectorF>>(data, size);
  return 0;
}

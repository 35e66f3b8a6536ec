// The generic readers over arbitrary text, for a few described types (the
// first byte picks one, from 'a' on): a prefix sum, a record with an
// operator field, an infix constructor, an alphanumeric infix one, a "#"
// name, a template read through its one-argument view and one with a
// composition. Reading never fails but by finding no parse, and what it
// reads shows as text that reads back as it.
#include <cstdint>

#include "../libshimclasses/tests/ShimTypes.hpp"
#include "RoundTrip.hpp"

namespace {
namespace G = Data::Functor::Classes::Generic::Internal;
template <class T>
struct Const {
  template <class A>
  using apply = T;
};
template <class T>
using Wrapped = G::FunctorClassesDefault<Const<T>, int>;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkReadOfPickedType<Wrapped<shim::Pre>, Wrapped<shim::R>, Wrapped<shim::Ratio>, Wrapped<shim::Foo>,
                              Wrapped<shim::H>, G::FunctorClassesDefault<shim::BoxF, long>,
                              G::FunctorClassesDefault<shim::OptF, int>>(data, size);
  return 0;
}

#include <Data/Array/Storable/Internals.hpp>

#include <new>

namespace Data::Array::Storable::Internals {

Int storableBytes(Int n, Int size) {
  // A negative count, or a product past the largest Int, is an allocation
  // the heap cannot give.
  if (n < 0 || (size > 0 && n > INT64_MAX / size)) throw std::bad_alloc();
  return n * size;
}

}  // namespace Data::Array::Storable::Internals

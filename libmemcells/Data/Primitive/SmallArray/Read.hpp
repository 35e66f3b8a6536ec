// The readers of the small arrays.
#pragma once

#include <Data/Primitive/Array/Read.hpp>
#include <Data/Primitive/SmallArray.hpp>

namespace Data::Primitive {

template <class T>
Kern::ReadPrec<SmallArray<T>> smallArrayLiftReadPrec(const Kern::ReadPrec<T>& rp, Kern::ReadPrec<std::vector<T>> rl) {
  return boxedLiftReadPrec<SmallArrayNames, T>(rp, std::move(rl));
}

}  // namespace Data::Primitive

// The type-constructor interfaces of the small arrays, on the tag SmallArrayF.
#pragma once

#include <Data/Primitive/Array/Instances.hpp>
#include <Data/Primitive/SmallArray.hpp>

namespace Data::Primitive {

template <class G = void, class F, class T>
auto traverseSmallArray(F&& f, const SmallArray<T>& a) {
  return Kern::traverse<G>(std::forward<F>(f), a);
}

}  // namespace Data::Primitive

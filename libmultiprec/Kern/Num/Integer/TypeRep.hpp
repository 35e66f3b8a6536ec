// The run-time type representation of Integer (type Integer of module
// Kern.Num.Integer).
#pragma once

#include <Kern/Num/Integer.hpp>
#include <Kern/TypeRep.hpp>
#include <Kern/Once.hpp>

namespace Kern::Type {

template <>
struct TypeRepOf<Kern::Num::Integer> {
  static TypeRep get() {
    static constinit Kern::Once<const TypeRep> r;
    return r.get(
        [] { return mkTrCon(mkTyCon(U"libmultiprec", U"Kern.Num.Integer", U"Integer", 0, KindRep::star()), {}); });
  }
};

}  // namespace Kern::Type

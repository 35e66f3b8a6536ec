// Quotation of the boxed arrays (both array modules) as syntax trees.
#pragma once

#include <Data/Primitive/Array.hpp>
#include <Language/Lumen/TH/Syntax.hpp>

#include <string_view>
#include <vector>

namespace Data::Primitive {

// ---- quotation -----------------------------------------------------------------

namespace detail {
namespace TH = Language::Lumen::TH::Syntax;

inline constexpr std::string_view kPackage = "libmemcells";

// The expression that rebuilds the array: the empty constructor form, pure $!
// the element, or the unchecked builder with the count, the first element
// and the list of the others.
template <class Tr, class T>
TH::Exp liftBoxed(const BoxedArray<Tr, T>& a) {
  const Int n = a.size();
  if (n == 0)
    return TH::appE(TH::conE(TH::mkNameG_d(kPackage, Tr::module, Tr::typeName)),
                    TH::appE(TH::varE(TH::mkNameG_v(kPackage, Tr::module, Tr::emptyRawName)),
                             TH::conE(TH::mkNameG_d(std::string_view("kern-prim"), std::string_view("Kern.Prim"),
                                                    std::string_view("(##)")))));
  if (n == 1)
    return TH::infixE(
        TH::varE(TH::mkNameG_v(std::string_view("base"), std::string_view("Kern.Base"), std::string_view("pure"))),
        TH::varE(TH::mkNameG_v(std::string_view("base"), std::string_view("Kern.Base"), std::string_view("$!"))),
        TH::lift(a[0]));
  std::vector<T> rest(a.begin() + 1, a.end());
  return TH::appE(TH::appE(TH::appE(TH::varE(TH::mkNameG_v(kPackage, Tr::module, Tr::unsafeFromListName)),
                                    TH::litE(TH::integerL(TH::IntegerL(n)))),
                           TH::lift(a[0])),
                  TH::lift(rest));
}
}  // namespace detail

}  // namespace Data::Primitive

namespace Language::Lumen::TH::Syntax {

template <class Tr, class T>
requires Liftable<T>
struct Lift<::Data::Primitive::BoxedArray<Tr, T>> {
  static Exp lift(const ::Data::Primitive::BoxedArray<Tr, T>& a) { return ::Data::Primitive::detail::liftBoxed(a); }
};

}  // namespace Language::Lumen::TH::Syntax

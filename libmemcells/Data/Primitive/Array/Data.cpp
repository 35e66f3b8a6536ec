/*
 * Builds the generic-data descriptions and type constructors of the boxed arrays, and the
 * representation of the I/O state type. Each value sits in a function-local Once, made on first
 * request and reused by later calls. The header only declares the member templates, so the
 * explicit instantiations at the end supply them to other translation units.
 */
#include <Data/Primitive/Array/Data.hpp>
#include <Data/Primitive/SmallArray/Data.hpp>

#include <string>
#include <Kern/Once.hpp>

namespace Data::Primitive {

template <class Tr>
const DataType& BoxedDataNames<Tr>::dataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] {
    return ::Data::Data::mkDataType(std::string(Tr::module) + "." + std::string(Tr::typeName),
                                    {::Data::Data::mkConstr("fromList", {}, ::Data::Data::Fixity::Prefix)});
  });
}

template <class Tr>
const Constr& BoxedDataNames<Tr>::fromListConstr() {
  // front() relies on dataType() listing a single constructor; the reference stays valid because
  // that description has static storage.
  return dataType().constrs.front();
}

template <class Tr>
const DataType& BoxedDataNames<Tr>::mutableDataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get(
      [] { return ::Data::Data::mkNoRepType(std::string(Tr::module) + "." + std::string(Tr::mutableTypeName)); });
}

template <class Tr>
const Kern::Type::TyCon& BoxedDataNames<Tr>::tyCon() {
  static constinit Kern::Once<const Kern::Type::TyCon> t;
  return t.get([] {
    return Kern::Type::mkOrdinaryTyCon(U"libmemcells", Kern::fromUtf8(Tr::module), Kern::fromUtf8(Tr::typeName), 1);
  });
}

template <class Tr>
const Kern::Type::TyCon& BoxedDataNames<Tr>::mutableTyCon() {
  static constinit Kern::Once<const Kern::Type::TyCon> t;
  return t.get([] {
    return Kern::Type::mkOrdinaryTyCon(U"libmemcells", Kern::fromUtf8(Tr::module), Kern::fromUtf8(Tr::mutableTypeName),
                                       2);
  });
}

// A further names struct needs its own line here, or its uses fail to link.
template struct BoxedDataNames<ArrayNames>;
template struct BoxedDataNames<SmallArrayNames>;

}  // namespace Data::Primitive

Kern::Type::TypeRep Kern::Type::TypeRepOf<Data::Primitive::RealWorld>::get() {
  static constinit Kern::Once<const TypeRep> r;
  return r.get([] { return mkTrCon(primTyCon("Kern.Prim", "RealWorld", 0, KindRep::star()), {}); });
}

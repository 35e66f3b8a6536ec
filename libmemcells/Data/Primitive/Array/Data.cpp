#include <Data/Primitive/Array/Data.hpp>
#include <Data/Primitive/SmallArray/Data.hpp>

#include <string>

namespace Data::Primitive {

template <class Tr>
const DataType& BoxedDataNames<Tr>::dataType() {
  static const DataType t =
      ::Data::Data::mkDataType(std::string(Tr::module) + "." + std::string(Tr::typeName),
                               {::Data::Data::mkConstr("fromList", {}, ::Data::Data::Fixity::Prefix)});
  return t;
}

template <class Tr>
const Constr& BoxedDataNames<Tr>::fromListConstr() {
  return dataType().constrs.front();
}

template <class Tr>
const DataType& BoxedDataNames<Tr>::mutableDataType() {
  static const DataType t = ::Data::Data::mkNoRepType(std::string(Tr::module) + "." + std::string(Tr::mutableTypeName));
  return t;
}

template <class Tr>
const Kern::Type::TyCon& BoxedDataNames<Tr>::tyCon() {
  static const Kern::Type::TyCon t =
      Kern::Type::mkOrdinaryTyCon(U"libmemcells", Kern::fromUtf8(Tr::module), Kern::fromUtf8(Tr::typeName), 1);
  return t;
}

template <class Tr>
const Kern::Type::TyCon& BoxedDataNames<Tr>::mutableTyCon() {
  static const Kern::Type::TyCon t =
      Kern::Type::mkOrdinaryTyCon(U"libmemcells", Kern::fromUtf8(Tr::module), Kern::fromUtf8(Tr::mutableTypeName), 2);
  return t;
}

template struct BoxedDataNames<ArrayNames>;
template struct BoxedDataNames<SmallArrayNames>;

}  // namespace Data::Primitive

Kern::Type::TypeRep Kern::Type::TypeRepOf<Data::Primitive::RealWorld>::get() {
  static const TypeRep r = mkTrCon(primTyCon("Kern.Prim", "RealWorld", 0, KindRep::star()), {});
  return r;
}

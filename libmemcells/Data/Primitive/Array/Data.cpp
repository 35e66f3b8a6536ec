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

template struct BoxedDataNames<ArrayNames>;
template struct BoxedDataNames<SmallArrayNames>;

}  // namespace Data::Primitive

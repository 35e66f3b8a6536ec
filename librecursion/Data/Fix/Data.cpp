#include <Data/Fix/Data.hpp>

namespace Data::Fix::detail {

const ::Data::Data::DataType& fixDataType() {
  static const ::Data::Data::DataType t = ::Data::Data::mkDataType(
      "Data.Fix.Fix", {::Data::Data::mkConstr("Fix", {"unFix"}, ::Data::Data::Fixity::Prefix)});
  return t;
}

}  // namespace Data::Fix::detail

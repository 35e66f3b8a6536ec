#include <Language/Lumen/TH/Datatype/Data.hpp>

namespace Language::Lumen::TH::Datatype::detail {

const ::Data::Data::DataType& constructorVariantDataType() {
  using ::Data::Data::Fixity;
  using ::Data::Data::mkConstr;
  static const ::Data::Data::DataType t =
      ::Data::Data::mkDataType("Language.Lumen.TH.Datatype.ConstructorVariant",
                               {mkConstr("NormalConstructor", {}, Fixity::Prefix),
                                mkConstr("InfixConstructor", {}, Fixity::Prefix),
                                mkConstr("RecordConstructor", {}, Fixity::Prefix)});
  return t;
}

}  // namespace Language::Lumen::TH::Datatype::detail

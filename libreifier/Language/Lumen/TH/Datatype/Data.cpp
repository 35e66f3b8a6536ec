/*
 * Holds the one run-time description of ConstructorVariant's three constructors, shared by its
 * generic data form.
 */
#include <Language/Lumen/TH/Datatype/Data.hpp>
#include <Kern/Once.hpp>

namespace Language::Lumen::TH::Datatype::detail {

const ::Data::Data::DataType& constructorVariantDataType() {
  using ::Data::Data::Fixity;
  using ::Data::Data::mkConstr;
  static constinit Kern::Once<const ::Data::Data::DataType> t;
  // The order must follow ConstructorVariant::Kind, because toConstr indexes this list by the
  // kind's value.
  return t.get([] {
    return ::Data::Data::mkDataType(
        "Language.Lumen.TH.Datatype.ConstructorVariant",
        {mkConstr("NormalConstructor", {}, Fixity::Prefix), mkConstr("InfixConstructor", {}, Fixity::Prefix),
         mkConstr("RecordConstructor", {}, Fixity::Prefix)});
  });
}

}  // namespace Language::Lumen::TH::Datatype::detail

#include <Data/HashMap/Data.hpp>
#include <Data/HashSet/Data.hpp>

namespace {

// A type whose one constructor is fromList (prefix, no field names).
::Data::Data::DataType fromListType(const char* name) {
  return ::Data::Data::mkDataType(name, {::Data::Data::mkConstr("fromList", {}, ::Data::Data::Fixity::Prefix)});
}

[[noreturn]] void gunfoldAt(const char* module, const char* file, int line) {
  throw Kern::ErrorCall("gunfold", Kern::CallStack{Kern::CallSite{
                                       "error", Kern::SrcLoc{"libtriemap", module, file, line, 14, line, 19}}});
}

}  // namespace

namespace Data::HashMap::Internal {

const Kern::Type::TyCon& hashMapTyCon() {
  static const Kern::Type::TyCon t = Kern::Type::mkOrdinaryTyCon(U"libtriemap", U"Data.HashMap.Internal", U"HashMap", 2);
  return t;
}
const ::Data::Data::DataType& hashMapDataType() {
  static const ::Data::Data::DataType t = fromListType("Data.HashMap.Internal.HashMap");
  return t;
}
const ::Data::Data::Constr& fromListConstr() { return hashMapDataType().constrs[0]; }
void detail::gunfoldError() { gunfoldAt("Data.HashMap.Internal", "./Data/HashMap/Internal", 335); }

}  // namespace Data::HashMap::Internal

namespace Data::HashSet::Internal {

const Kern::Type::TyCon& hashSetTyCon() {
  static const Kern::Type::TyCon t = Kern::Type::mkOrdinaryTyCon(U"libtriemap", U"Data.HashSet.Internal", U"HashSet", 1);
  return t;
}
const ::Data::Data::DataType& hashSetDataType() {
  static const ::Data::Data::DataType t = fromListType("Data.HashSet.Internal.HashSet");
  return t;
}
const ::Data::Data::Constr& fromListConstr() { return hashSetDataType().constrs[0]; }
void detail::gunfoldError() { gunfoldAt("Data.HashSet.Internal", "./Data/HashSet/Internal", 234); }

}  // namespace Data::HashSet::Internal

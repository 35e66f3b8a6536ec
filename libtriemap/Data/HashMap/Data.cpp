/*
 * Supplies the process-wide type descriptions of the map and the set, and the errors raised when
 * their generic unfolding meets a wrong constructor index. Each description is built on first use
 * inside a function-local Once, and later calls get a reference to that same object. Each
 * fromListConstr reaches its constructor through the cached data type, so asking for the
 * constructor first builds the type as well. The two halves mirror each other, except that the
 * map's type constructor takes two arguments and the set's one.
 */
#include <Data/HashMap/Data.hpp>
#include <Data/HashSet/Data.hpp>
#include <Kern/Once.hpp>

namespace {

// A type whose one constructor is fromList (prefix, no field names).
::Data::Data::DataType fromListType(const char* name) {
  return ::Data::Data::mkDataType(name, {::Data::Data::mkConstr("fromList", {}, ::Data::Data::Fixity::Prefix)});
}

// Both gunfoldError functions end here; the throw carries a one-entry call stack made from the
// given module, file and line.
[[noreturn]] void gunfoldAt(const char* module, const char* file, int line) {
  throw Kern::ErrorCall("gunfold", Kern::CallStack{Kern::CallSite{
                                       "error", Kern::SrcLoc{"libtriemap", module, file, line, 14, line, 19}}});
}

}  // namespace

namespace Data::HashMap::Internal {

const Kern::Type::TyCon& hashMapTyCon() {
  static constinit Kern::Once<const Kern::Type::TyCon> t;
  return t.get([] { return Kern::Type::mkOrdinaryTyCon(U"libtriemap", U"Data.HashMap.Internal", U"HashMap", 2); });
}
const ::Data::Data::DataType& hashMapDataType() {
  static constinit Kern::Once<const ::Data::Data::DataType> t;
  return t.get([] { return fromListType("Data.HashMap.Internal.HashMap"); });
}
const ::Data::Data::Constr& fromListConstr() { return hashMapDataType().constrs[0]; }
void detail::gunfoldError() { gunfoldAt("Data.HashMap.Internal", "./Data/HashMap/Internal", 335); }

}  // namespace Data::HashMap::Internal

namespace Data::HashSet::Internal {

const Kern::Type::TyCon& hashSetTyCon() {
  static constinit Kern::Once<const Kern::Type::TyCon> t;
  return t.get([] { return Kern::Type::mkOrdinaryTyCon(U"libtriemap", U"Data.HashSet.Internal", U"HashSet", 1); });
}
const ::Data::Data::DataType& hashSetDataType() {
  static constinit Kern::Once<const ::Data::Data::DataType> t;
  return t.get([] { return fromListType("Data.HashSet.Internal.HashSet"); });
}
const ::Data::Data::Constr& fromListConstr() { return hashSetDataType().constrs[0]; }
void detail::gunfoldError() { gunfoldAt("Data.HashSet.Internal", "./Data/HashSet/Internal", 234); }

}  // namespace Data::HashSet::Internal

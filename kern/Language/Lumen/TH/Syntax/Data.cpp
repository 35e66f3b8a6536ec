/*
 * Builds the constructor tables that the Data instances of the header hand out, each on first
 * request and held in a function-local Kern::Once, so callers get a reference and not a table of
 * their own. The order of the constructor names is a contract with the header: toConstr there
 * indexes constrs from 0 by enumerator, flavour or presence of a kind, and gunfold picks a form by
 * the index counted from 1. Reordering a list here without the header would pair values with the
 * wrong constructors.
 */
#include <Language/Lumen/TH/Syntax/Data.hpp>

#include <Kern/Exception.hpp>
#include <Kern/Once.hpp>

namespace Language::Lumen::TH::Syntax::detail {

namespace {
using ::Data::Data::DataType;
using ::Data::Data::Fixity;
using ::Data::Data::mkConstr;
using ::Data::Data::mkDataType;

// Only the type name gets the module prefix; constructor names stay bare, so "Name" becomes
// "Language.Lumen.TH.Syntax.Name" while "NameS" is kept as written.
DataType algebraic(const char* type, std::initializer_list<const char*> cons) {
  std::vector<::Data::Data::Constr> cs;
  for (const char* c : cons) cs.push_back(mkConstr(c, {}, Fixity::Prefix));
  return mkDataType(std::string("Language.Lumen.TH.Syntax.") + type, std::move(cs));
}
}  // namespace

const DataType& nameDataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] { return algebraic("Name", {"NameS", "NameQ", "NameU", "NameG"}); });
}
const DataType& nameTextDataType(int role) {
  // All three tables are fetched on a call before role selects one, so the first call for any role
  // builds them all.
  static constinit Kern::Once<const DataType> occOnce;
  const DataType& occ = occOnce.get([] { return algebraic("OccName", {"OccName"}); });
  static constinit Kern::Once<const DataType> modOnce;
  const DataType& mod = modOnce.get([] { return algebraic("ModName", {"ModName"}); });
  static constinit Kern::Once<const DataType> pkgOnce;
  const DataType& pkg = pkgOnce.get([] { return algebraic("PkgName", {"PkgName"}); });
  // Any role other than 0 or 1 yields the PkgName table.
  return role == 0 ? occ : role == 1 ? mod : pkg;
}
const DataType& nameSpaceDataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] { return algebraic("NameSpace", {"VarName", "DataName", "TcClsName"}); });
}
const DataType& bndrDataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] { return algebraic("TyVarBndr", {"PlainTV", "KindedTV"}); });
}
const DataType& specificityDataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] { return algebraic("Specificity", {"SpecifiedSpec", "InferredSpec"}); });
}
const DataType& unitDataType() {
  static constinit Kern::Once<const DataType> t;
  // Calls mkDataType directly, as algebraic would put this module's prefix before a name that
  // belongs to Prelude.
  return t.get([] { return mkDataType("Prelude.()", {mkConstr("()", {}, Fixity::Prefix)}); });
}
void badGunfold(const char* type) { Kern::errorWithoutStackTrace(std::string("Data.Data.gunfold(") + type + ")"); }

}  // namespace Language::Lumen::TH::Syntax::detail

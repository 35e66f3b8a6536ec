#include <Language/Lumen/TH/Syntax/Data.hpp>

#include <Kern/Exception.hpp>

namespace Language::Lumen::TH::Syntax::detail {

namespace {
using ::Data::Data::DataType;
using ::Data::Data::Fixity;
using ::Data::Data::mkConstr;
using ::Data::Data::mkDataType;

DataType algebraic(const char* type, std::initializer_list<const char*> cons) {
  std::vector<::Data::Data::Constr> cs;
  for (const char* c : cons) cs.push_back(mkConstr(c, {}, Fixity::Prefix));
  return mkDataType(std::string("Language.Lumen.TH.Syntax.") + type, std::move(cs));
}
}  // namespace

const DataType& nameDataType() {
  static const DataType t = algebraic("Name", {"NameS", "NameQ", "NameU", "NameG"});
  return t;
}
const DataType& nameTextDataType(int role) {
  static const DataType occ = algebraic("OccName", {"OccName"});
  static const DataType mod = algebraic("ModName", {"ModName"});
  static const DataType pkg = algebraic("PkgName", {"PkgName"});
  return role == 0 ? occ : role == 1 ? mod : pkg;
}
const DataType& nameSpaceDataType() {
  static const DataType t = algebraic("NameSpace", {"VarName", "DataName", "TcClsName"});
  return t;
}
const DataType& bndrDataType() {
  static const DataType t = algebraic("TyVarBndr", {"PlainTV", "KindedTV"});
  return t;
}
const DataType& specificityDataType() {
  static const DataType t = algebraic("Specificity", {"SpecifiedSpec", "InferredSpec"});
  return t;
}
const DataType& unitDataType() {
  static const DataType t = mkDataType("Prelude.()", {mkConstr("()", {}, Fixity::Prefix)});
  return t;
}
void badGunfold(const char* type) { Kern::errorWithoutStackTrace(std::string("Data.Data.gunfold(") + type + ")"); }

}  // namespace Language::Lumen::TH::Syntax::detail

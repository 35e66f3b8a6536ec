/*
 * Builds and reads the runtime descriptions of types and constructors that the generic folds rely
 * on. An algebraic type owns a numbered constructor list, while a primitive type has none and its
 * constructors are made per value. Accessors that need an algebraic type raise an error for other
 * kinds. The character and list descriptions are shared, each held in a function-local Once.
 */
#include <Data/Data.hpp>

#include <Kern/Exception.hpp>
#include <Kern/Show.hpp>
#include <Kern/Once.hpp>

namespace Data::Data {

namespace {

[[noreturn]] void notAlgebraic(const char* op, const std::string& type) {
  Kern::errorWithoutStackTrace(std::string("Data.Data.") + op + " is not supported for " + type +
                               ", as it is not an algebraic data type.");
}

DataType primType(std::string name, DataRep rep) {
  DataType t;
  t.name = std::move(name);
  t.rep = rep;
  return t;
}

std::string decimal(__int128 v) {
  if (v == 0) return "0";
  const bool negative = v < 0;
  // Negating in unsigned arithmetic keeps the minimum value, -2^127, from overflowing. For -42, u
  // is 42; the loop puts '2' and then '4' in front, and the sign goes on last.
  unsigned __int128 u = negative ? 0 - static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
  std::string s;
  for (; u != 0; u /= 10) s.insert(s.begin(), char('0' + int(u % 10)));
  if (negative) s.insert(s.begin(), '-');
  return s;
}

}  // namespace

Constr mkConstr(std::string name, std::vector<std::string> fields, Fixity fixity) {
  Constr c;
  // Equality compares only rep, so all constructors still at index 0 compare equal until
  // mkDataType numbers them.
  c.rep = AlgConstr{0};
  c.name = std::move(name);
  c.fields = std::move(fields);
  c.fixity = fixity;
  return c;
}

DataType mkDataType(std::string name, std::vector<Constr> constrs) {
  DataType t;
  t.name = std::move(name);
  t.rep = DataRep::AlgRep;
  t.constrs = std::move(constrs);
  ConIndex i = 0;
  for (Constr& c : t.constrs) {
    // Counting starts at 1, which indexConstr undoes by subtracting 1. The type name comes from t
    // because the parameter has already been moved from.
    c.rep = AlgConstr{++i};
    c.typeName = t.name;
  }
  return t;
}

DataType mkNoRepType(std::string name) { return primType(std::move(name), DataRep::NoRep); }
DataType mkIntType(std::string name) { return primType(std::move(name), DataRep::IntRep); }
DataType mkCharType(std::string name) { return primType(std::move(name), DataRep::CharRep); }

Constr mkIntegralConstr(const DataType& t, Kern::Int128 value) {
  Constr c;
  c.rep = IntConstr{value};
  c.name = decimal(value);
  c.typeName = t.name;
  return c;
}

Constr mkCharConstr(const DataType& t, Kern::Char ch) {
  Constr c;
  c.rep = CharConstr{ch};
  c.name = Kern::showUtf8(ch);
  c.typeName = t.name;
  return c;
}

const std::string& dataTypeName(const DataType& t) noexcept { return t.name; }
DataRep dataTypeRep(const DataType& t) noexcept { return t.rep; }
bool isAlgType(const DataType& t) noexcept { return t.rep == DataRep::AlgRep; }

const std::vector<Constr>& dataTypeConstrs(const DataType& t) {
  if (!isAlgType(t)) notAlgebraic("dataTypeConstrs", t.name);
  return t.constrs;
}

const Constr& indexConstr(const DataType& t, ConIndex i) {
  if (!isAlgType(t)) notAlgebraic("indexConstr", t.name);
  // The list indexing of the core library, and its failures.
  if (i < 1) Kern::errorWithoutStackTrace("Prelude.!!: negative index");
  // The cast is sound only after the check for i < 1, since a negative index would turn into a
  // huge one. With two constructors, 2 gives constrs[1] and 3 raises.
  if (std::size_t(i) > t.constrs.size()) Kern::errorWithoutStackTrace("Prelude.!!: index too large");
  return t.constrs[std::size_t(i) - 1];
}

ConIndex constrIndex(const Constr& c) {
  if (const auto* a = std::get_if<AlgConstr>(&c.rep)) return a->index;
  notAlgebraic("constrIndex", c.typeName);
}

const std::string& showConstr(const Constr& c) noexcept { return c.name; }
const std::vector<std::string>& constrFields(const Constr& c) noexcept { return c.fields; }
Fixity constrFixity(const Constr& c) noexcept { return c.fixity; }
const ConstrRep& constrRep(const Constr& c) noexcept { return c.rep; }

void fromJustNothing() { Kern::error("Maybe.fromJust: Nothing"); }

namespace detail {

const DataType& charType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] { return mkCharType("Prelude.Char"); });
}

const DataType& listType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] {
    // The order is fixed by ListData: toConstr takes constrs[0] for an empty list and constrs[1]
    // otherwise, and gunfold switches on indexes 1 and 2.
    return mkDataType("Prelude.[]", {mkConstr("[]", {}, Fixity::Prefix), mkConstr("(:)", {}, Fixity::Infix)});
  });
}

void badPrimGunfold(const Constr& c, const DataType& t) {
  // Keeps only the part after the last dot, so "Data.Int.Int8" is reported as "Int8"; a name
  // without a dot is kept whole.
  const std::size_t dot = t.name.rfind('.');
  Kern::errorWithoutStackTrace("Data.Data.gunfold: Constructor " + c.name + " is not of type " +
                               t.name.substr(dot == std::string::npos ? 0 : dot + 1) + ".");
}

// Reached for an algebraic index other than 1 or 2; a primitive constructor already fails in
// constrIndex.
void badListGunfold() { Kern::errorWithoutStackTrace("Data.Data.gunfold(List)"); }

// Raises the same message as fromJustNothing, but passes a call stack with one constant entry.
void gmapQiNoChild() {
  static constinit Kern::Once<const Kern::CallStack> siteOnce;
  const Kern::CallStack& site = siteOnce.get([] {
    return Kern::CallStack{
        Kern::CallSite{"fromJust", Kern::SrcLoc{"base", "Data.Data", "Data/Data", 369, 51, 369, 59}}};
  });
  Kern::error("Maybe.fromJust: Nothing", site);
}

}  // namespace detail

}  // namespace Data::Data

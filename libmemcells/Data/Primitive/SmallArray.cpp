#include <Data/Primitive/SmallArray.hpp>
#include <Data/Primitive/SmallArray/Data.hpp>

namespace Data::Primitive {

namespace {

const Kern::CallStack& dieStack() {
  static const Kern::CallStack stack{
      {"error", {"libmemcells", "Data.Primitive.SmallArray", "Data/Primitive/SmallArray", 88, 12, 88, 17}}};
  return stack;
}

std::string dieText(std::string_view name, std::string_view message) {
  std::string s("Data.Primitive.SmallArray.");
  s.append(name).append(": ").append(message);
  return s;
}

}  // namespace

Kern::ErrorCall SmallArrayNames::dieError(std::string_view name, std::string_view message) {
  return Kern::ErrorCall(dieText(name, message), dieStack());
}

void SmallArrayNames::die(std::string_view name, std::string_view message) {
  Kern::error(dieText(name, message), dieStack());
}

void SmallArrayNames::badTraverseValue() { die("traverse", "bad indexing"); }

Kern::ErrorCall SmallArrayNames::mfixError() {
  static const Kern::CallStack stack{
      {"error", {"libmemcells", "Data.Primitive.SmallArray", "Data/Primitive/SmallArray", 512, 29, 512, 34}}};
  return Kern::ErrorCall("mfix for Data.Primitive.SmallArray applied to strict function.", stack);
}

const DataType& BoxedDataNames<SmallArrayNames>::dataType() {
  static const DataType t = ::Data::Data::mkDataType(
      "Data.Primitive.SmallArray.SmallArray", {::Data::Data::mkConstr("fromList", {}, ::Data::Data::Fixity::Prefix)});
  return t;
}

const Constr& BoxedDataNames<SmallArrayNames>::fromListConstr() { return dataType().constrs.front(); }

const DataType& BoxedDataNames<SmallArrayNames>::mutableDataType() {
  static const DataType t = ::Data::Data::mkNoRepType("Data.Primitive.SmallArray.SmallMutableArray");
  return t;
}

void BoxedDataNames<SmallArrayNames>::gunfoldError() { SmallArrayNames::die("gunfold", "SmallArray"); }
void BoxedDataNames<SmallArrayNames>::gunfoldMutableError() { SmallArrayNames::die("gunfold", "SmallMutableArray"); }
void BoxedDataNames<SmallArrayNames>::toConstrMutableError() { SmallArrayNames::die("toConstr", "SmallMutableArray"); }

}  // namespace Data::Primitive

#include <Data/Fix/Data.hpp>

namespace Data::Fix {

namespace {
// (* -> *) -> *: the kind of a fixed point of a functor.
Kern::Type::TyCon fixedPointTyCon(const char32_t* name) {
  using K = Kern::Type::KindRep;
  return Kern::Type::mkTyCon(U"librecursion", U"Data.Fix", name, 0, K::fun(K::fun(K::star(), K::star()), K::star()));
}
}  // namespace

const Kern::Type::TyCon& fixTyCon() {
  static const Kern::Type::TyCon t = fixedPointTyCon(U"Fix");
  return t;
}
const Kern::Type::TyCon& muTyCon() {
  static const Kern::Type::TyCon t = fixedPointTyCon(U"Mu");
  return t;
}
const Kern::Type::TyCon& nuTyCon() {
  static const Kern::Type::TyCon t = fixedPointTyCon(U"Nu");
  return t;
}

namespace detail {

const ::Data::Data::DataType& fixDataType() {
  static const ::Data::Data::DataType t = ::Data::Data::mkDataType(
      "Data.Fix.Fix", {::Data::Data::mkConstr("Fix", {"unFix"}, ::Data::Data::Fixity::Prefix)});
  return t;
}

}  // namespace detail
}  // namespace Data::Fix

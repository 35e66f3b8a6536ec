/*
 * Builds the type constructors of the fixed points and the data type description of Fix, each on
 * first use. Every accessor keeps its result in a function-local Kern::Once, so callers can hold
 * on to the reference they get.
 */
#include <Data/Fix/Data.hpp>
#include <Kern/Once.hpp>

namespace Data::Fix {

namespace {
// (* -> *) -> *: the kind of a fixed point of a functor.
Kern::Type::TyCon fixedPointTyCon(const char32_t* name) {
  using K = Kern::Type::KindRep;
  // The first argument is itself a function kind, so the nesting must stay on the left.
  return Kern::Type::mkTyCon(U"librecursion", U"Data.Fix", name, 0, K::fun(K::fun(K::star(), K::star()), K::star()));
}
}  // namespace

const Kern::Type::TyCon& fixTyCon() {
  static constinit Kern::Once<const Kern::Type::TyCon> t;
  return t.get([] { return fixedPointTyCon(U"Fix"); });
}
const Kern::Type::TyCon& muTyCon() {
  static constinit Kern::Once<const Kern::Type::TyCon> t;
  return t.get([] { return fixedPointTyCon(U"Mu"); });
}
const Kern::Type::TyCon& nuTyCon() {
  static constinit Kern::Once<const Kern::Type::TyCon> t;
  return t.get([] { return fixedPointTyCon(U"Nu"); });
}

namespace detail {

const ::Data::Data::DataType& fixDataType() {
  static constinit Kern::Once<const ::Data::Data::DataType> t;
  return t.get([] {
    // toConstr in the header returns constrs[0], so this list must not be empty.
    return ::Data::Data::mkDataType("Data.Fix.Fix",
                                    {::Data::Data::mkConstr("Fix", {"unFix"}, ::Data::Data::Fixity::Prefix)});
  });
}

}  // namespace detail
}  // namespace Data::Fix

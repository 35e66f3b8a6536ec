// The generic data form and the quotation of Scientific.
#include <Data/Scientific/Data.hpp>
#include <Data/Scientific/Lift.hpp>
#include <Kern/Once.hpp>

namespace Data::Scientific::detail {

// Built on first use and then shared, so callers may keep the reference. The field names stand in
// the order in which gfoldl visits the children.
const ::Data::Data::DataType& scientificDataType() {
  static constinit Kern::Once<const ::Data::Data::DataType> t;
  return t.get([] {
    return ::Data::Data::mkDataType(
        "Data.Scientific.Scientific",
        {::Data::Data::mkConstr("Scientific", {"coefficient", "base10Exponent"}, ::Data::Data::Fixity::Prefix)});
  });
}

Language::Lumen::TH::Syntax::Exp liftScientific(const Scientific& s) {
  namespace TH = Language::Lumen::TH::Syntax;
  const Integer& c = s.coefficient();
  // A coefficient beyond one word travels as decimal text. Nothing is normalised: (150, -2) is
  // quoted with the literals 150 and -2.
  const TH::IntegerL coef = c.isIS() ? TH::IntegerL(c.smallValue()) : TH::IntegerL::fromDecimal(Kern::Num::integerToString(c));
  return TH::appE(TH::appE(TH::conE(TH::mkNameG_d("libdecimal", "Data.Scientific", "Scientific")),
                           TH::litE(TH::integerL(coef))),
                  TH::litE(TH::integerL(TH::IntegerL(s.base10Exponent()))));
}

}  // namespace Data::Scientific::detail

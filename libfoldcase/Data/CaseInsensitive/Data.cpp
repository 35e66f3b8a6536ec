/*
 * Backs the generic instance of CI with one shared type description and an out-of-line throw for a
 * bad field index.
 */
#include <Data/CaseInsensitive/Data.hpp>

#include <Kern/Exception.hpp>
#include <Kern/Once.hpp>

namespace Data::CaseInsensitive::Internal {

const ::Data::Data::DataType& ciDataType() {
  // Callers get references into this description, so it is built once and kept in static storage.
  static constinit Kern::Once<const ::Data::Data::DataType> t;
  return t.get([] {
    return ::Data::Data::mkDataType(
        "Data.CaseInsensitive.Internal.CI",
        {::Data::Data::mkConstr("CI", {"original", "foldedCase"}, ::Data::Data::Fixity::Prefix)});
  });
}

void ciNoSuchChild() {
  Kern::SrcLoc loc{"base", "Data.Data", "libraries/base/Data/Data", 369, 51, 369, 59};
  throw Kern::ErrorCall("Maybe.fromJust: Nothing", Kern::CallStack{Kern::CallSite{"fromJust", loc}});
}

}  // namespace Data::CaseInsensitive::Internal

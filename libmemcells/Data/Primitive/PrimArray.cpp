/*
 * Gives the typed arrays two non-template helpers: one raises the length-mismatch error, the other
 * builds a syntax expression that remakes an array from its bytes.
 */
#include <Data/Primitive/PrimArray.hpp>
#include <Data/Primitive/PrimArray/Lift.hpp>
#include <Kern/Once.hpp>

namespace Data::Primitive::detail {

// The header declares this noreturn and passes its address to elementsFromListN, so Kern::error
// must not come back.
void primArrayFromListNError(bool tooShort) {
  static constinit Kern::Once<const Kern::CallStack> stackOnce;
  const Kern::CallStack& stack = stackOnce.get([] {
    return Kern::CallStack{
        {"error", {"libmemcells", "Data.Primitive.PrimArray", "Data/Primitive/PrimArray", 226, 19, 226, 24}}};
  });
  Kern::error(std::string("Data.Primitive.PrimArray.fromListN: ") +
                  (tooShort ? "list length less than specified size" : "list length greater than specified size"),
              stack);
}

}  // namespace Data::Primitive::detail

namespace Data::Primitive::detail {

Language::Lumen::TH::Syntax::Exp liftPrimArrayBytes(const ByteArray& b) {
  namespace TH = Language::Lumen::TH::Syntax;
  static constinit Kern::Once<const TH::Name> fromBytesOnce;
  const TH::Name& fromBytes = fromBytesOnce.get(
      [] { return TH::mkNameG_v("libmemcells", "Data.Primitive.PrimArray", "byteArrayToPrimArray"); });
  // Applies the named function to the lifted bytes; no element type is recorded, so the place of
  // use must settle it.
  return TH::appE(TH::varE(fromBytes), TH::lift(b));
}

}  // namespace Data::Primitive::detail

#include <Data/Primitive/PrimArray.hpp>
#include <Data/Primitive/PrimArray/Lift.hpp>

namespace Data::Primitive::detail {

void primArrayFromListNError(bool tooShort) {
  static const Kern::CallStack stack{
      {"error", {"libmemcells", "Data.Primitive.PrimArray", "Data/Primitive/PrimArray", 226, 19, 226, 24}}};
  Kern::error(std::string("Data.Primitive.PrimArray.fromListN: ") +
                  (tooShort ? "list length less than specified size" : "list length greater than specified size"),
              stack);
}

}  // namespace Data::Primitive::detail

namespace Data::Primitive::detail {

Language::Lumen::TH::Syntax::Exp liftPrimArrayBytes(const ByteArray& b) {
  namespace TH = Language::Lumen::TH::Syntax;
  static const TH::Name fromBytes = TH::mkNameG_v("libmemcells", "Data.Primitive.PrimArray", "byteArrayToPrimArray");
  return TH::appE(TH::varE(fromBytes), TH::lift(b));
}

}  // namespace Data::Primitive::detail

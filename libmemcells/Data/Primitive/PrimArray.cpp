#include "Data/Primitive/PrimArray.hpp"

namespace Data::Primitive::detail {

void primArrayFromListNError(bool tooShort) {
  static const Kern::CallStack stack{
      {"error", {"libmemcells", "Data.Primitive.PrimArray", "Data/Primitive/PrimArray", 226, 19, 226, 24}}};
  Kern::error(std::string("Data.Primitive.PrimArray.fromListN: ") +
                  (tooShort ? "list length less than specified size" : "list length greater than specified size"),
              stack);
}

}  // namespace Data::Primitive::detail

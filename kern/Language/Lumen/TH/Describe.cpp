#include <Language/Lumen/TH/Describe.hpp>

namespace Language::Lumen::TH::Syntax::detail {

Type coreTyCon(std::string_view pkg, std::string_view mod, std::string_view name) {
  return ConT{mkNameG_tc(pkg, mod, name)};
}

namespace {
Type prim(std::string_view name) { return coreTyCon("kern-prim", "Kern.Prim", name); }
}  // namespace

Type unboxedType(const Kern::GenericRep::UChar*) { return prim("Char#"); }
Type unboxedType(const Kern::GenericRep::UDouble*) { return prim("Double#"); }
Type unboxedType(const Kern::GenericRep::UFloat*) { return prim("Float#"); }
Type unboxedType(const Kern::GenericRep::UInt*) { return prim("Int#"); }
Type unboxedType(const Kern::GenericRep::UWord*) { return prim("Word#"); }
Type unboxedType(const Kern::GenericRep::UAddr*) { return prim("Addr#"); }

const Type& listTyCon() {
  static const Type t = coreTyCon("kern-prim", "Kern.Types", "[]");
  return t;
}
const Type& maybeTyCon() {
  static const Type t = coreTyCon("base", "Kern.Maybe", "Maybe");
  return t;
}
const Type& pairTyCon() {
  static const Type t = coreTyCon("kern-prim", "Kern.Tuple", "(,)");
  return t;
}
const Type& eitherTyCon() {
  static const Type t = coreTyCon("base", "Data.Either", "Either");
  return t;
}

FixityDirection fixityDirection(Kern::GenericRep::Associativity a) {
  switch (a) {
    case Kern::GenericRep::Associativity::LeftAssociative:
      return FixityDirection::InfixL;
    case Kern::GenericRep::Associativity::RightAssociative:
      return FixityDirection::InfixR;
    case Kern::GenericRep::Associativity::NotAssociative:
      break;
  }
  return FixityDirection::InfixN;
}

}  // namespace Language::Lumen::TH::Syntax::detail

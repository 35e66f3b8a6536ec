/*
 * Builds the small type trees that the templates of the header share: constructors named by
 * package, module and text, the unboxed field types, and the heads of list, Maybe, pair and
 * Either. The four heads are each made once, on first use, and handed out by reference.
 */
#include <Language/Lumen/TH/Describe.hpp>
#include <Kern/Once.hpp>

namespace Language::Lumen::TH::Syntax::detail {

Type coreTyCon(std::string_view pkg, std::string_view mod, std::string_view name) {
  return ConT{mkNameG_tc(pkg, mod, name)};
}

namespace {
Type prim(std::string_view name) { return coreTyCon("kern-prim", "Kern.Prim", name); }
}  // namespace

// The pointer only selects the overload by its static type; fieldType passes null, so it must not
// be read.
Type unboxedType(const Kern::GenericRep::UChar*) { return prim("Char#"); }
Type unboxedType(const Kern::GenericRep::UDouble*) { return prim("Double#"); }
Type unboxedType(const Kern::GenericRep::UFloat*) { return prim("Float#"); }
Type unboxedType(const Kern::GenericRep::UInt*) { return prim("Int#"); }
Type unboxedType(const Kern::GenericRep::UWord*) { return prim("Word#"); }
Type unboxedType(const Kern::GenericRep::UAddr*) { return prim("Addr#"); }

const Type& listTyCon() {
  // constinit keeps the holder free of start-up code, so a call made during another file's static
  // initialisation still finds it ready.
  static constinit Kern::Once<const Type> t;
  return t.get([] { return coreTyCon("kern-prim", "Kern.Types", "[]"); });
}
const Type& maybeTyCon() {
  static constinit Kern::Once<const Type> t;
  return t.get([] { return coreTyCon("base", "Kern.Maybe", "Maybe"); });
}
const Type& pairTyCon() {
  static constinit Kern::Once<const Type> t;
  return t.get([] { return coreTyCon("kern-prim", "Kern.Tuple", "(,)"); });
}
const Type& eitherTyCon() {
  static constinit Kern::Once<const Type> t;
  return t.get([] { return coreTyCon("base", "Data.Either", "Either"); });
}

FixityDirection fixityDirection(Kern::GenericRep::Associativity a) {
  switch (a) {
    case Kern::GenericRep::Associativity::LeftAssociative:
      return FixityDirection::InfixL;
    case Kern::GenericRep::Associativity::RightAssociative:
      return FixityDirection::InfixR;
    case Kern::GenericRep::Associativity::NotAssociative:
      // Leaves the switch for the InfixN result below.
      break;
  }
  return FixityDirection::InfixN;
}

}  // namespace Language::Lumen::TH::Syntax::detail

/*
 * Turns the description types into text and reads DatatypeVariant back from it. The Show
 * specialisations append to a caller's string: enums through name tables, records through
 * showRecord with one labelled entry per field, which leaves nested values to their own forms. The
 * stream operators at the end only forward to Kern's showTo and readFrom, so the text is defined
 * in the specialisations alone. The names DatatypeVariant prints and the names it reads are two
 * separate lists that have to agree.
 */
#include <istream>
#include <ostream>

#include <Kern/ReadFace.hpp>
#include <Language/Lumen/TH/Datatype.hpp>
#include <Language/Lumen/TH/Datatype/Read.hpp>
#include <Kern/Once.hpp>

namespace D = Language::Lumen::TH::Datatype;

namespace Kern {

void Show<D::Strictness>::showsPrec(int, const D::Strictness& x, String& out) {
  // Indexed by the enumerator's value, so the names must stand in declaration order: Strict has
  // value 2 and picks the third entry. A new enumerator needs its name at the matching position.
  static constexpr std::u32string_view names[] = {U"UnspecifiedStrictness", U"Lazy", U"Strict"};
  out.append(names[static_cast<int>(x)]);
}
void Show<D::Unpackedness>::showsPrec(int, const D::Unpackedness& x, String& out) {
  static constexpr std::u32string_view names[] = {U"UnspecifiedUnpackedness", U"NoUnpack", U"Unpack"};
  out.append(names[static_cast<int>(x)]);
}
// The precedence is ignored because a bare name never needs parentheses. A name changed here must
// also change in readPrec below, or printed values no longer read back.
void Show<D::DatatypeVariant>::showsPrec(int, const D::DatatypeVariant& x, String& out) {
  static constexpr std::u32string_view names[] = {U"Datatype", U"Newtype", U"DataInstance", U"NewtypeInstance",
                                                  U"TypeData"};
  out.append(names[static_cast<int>(x)]);
}
// The labels are plain strings, not tied to the members, so renaming a member leaves the text as
// it was until the label is edited too.
void Show<D::FieldStrictness>::showsPrec(int d, const D::FieldStrictness& x, String& out) {
  showRecord(d, "FieldStrictness", out, recordField("fieldUnpackedness", x.fieldUnpackedness),
             recordField("fieldStrictness", x.fieldStrictness));
}
// Only the record case passes d on, since it alone has an argument and may need parentheses; the
// other two print a bare word at every precedence.
void Show<D::ConstructorVariant>::showsPrec(int d, const D::ConstructorVariant& x, String& out) {
  switch (x.kind) {
    case D::ConstructorVariant::Kind::NormalConstructor:
      out.append(U"NormalConstructor");
      break;
    case D::ConstructorVariant::Kind::InfixConstructor:
      out.append(U"InfixConstructor");
      break;
    case D::ConstructorVariant::Kind::RecordConstructor:
      showConstructor(d, "RecordConstructor", out, x.fieldNames);
      break;
  }
}
// Entries follow the member order of the struct, the same order in which consumers may take the
// value apart by position.
void Show<D::ConstructorInfo>::showsPrec(int d, const D::ConstructorInfo& x, String& out) {
  showRecord(d, "ConstructorInfo", out, recordField("constructorName", x.constructorName),
             recordField("constructorVars", x.constructorVars),
             recordField("constructorContext", x.constructorContext),
             recordField("constructorFields", x.constructorFields),
             recordField("constructorStrictness", x.constructorStrictness),
             recordField("constructorVariant", x.constructorVariant));
}
void Show<D::DatatypeInfo>::showsPrec(int d, const D::DatatypeInfo& x, String& out) {
  showRecord(d, "DatatypeInfo", out, recordField("datatypeContext", x.datatypeContext),
             recordField("datatypeName", x.datatypeName), recordField("datatypeVars", x.datatypeVars),
             recordField("datatypeInstTypes", x.datatypeInstTypes),
             recordField("datatypeVariant", x.datatypeVariant),
             recordField("datatypeReturnKind", x.datatypeReturnKind),
             recordField("datatypeCons", x.datatypeCons));
}

ReadPrec<D::DatatypeVariant> Read<D::DatatypeVariant>::readPrec() {
  using enum D::DatatypeVariant;
  // The parser does not depend on the input, so one is built and kept for later calls.
  static constinit Kern::Once<const ReadPrec<D::DatatypeVariant>> p;
  return p.get([] {
    std::vector<std::pair<String, ReadPrec<D::DatatypeVariant>>> alts;
    // Each name is paired with its enumerator explicitly, so unlike the table in showsPrec the
    // order here carries no meaning for the values.
    for (auto [name, v] : {std::pair{U"Datatype", Datatype}, std::pair{U"Newtype", Newtype},
                           std::pair{U"DataInstance", DataInstance}, std::pair{U"NewtypeInstance", NewtypeInstance},
                           std::pair{U"TypeData", TypeData}})
      alts.emplace_back(String(name), ReadPrec<D::DatatypeVariant>::pure(v));
    // The parens wrapper goes around the whole choice, so it covers all five names alike, as in
    // "(TypeData)".
    return parens(choose(std::move(alts)));
  });
}

}  // namespace Kern

namespace Language::Lumen::TH::Datatype {
std::ostream& operator<<(std::ostream& os, Strictness x) { return Kern::showTo(os, x); }
std::ostream& operator<<(std::ostream& os, Unpackedness x) { return Kern::showTo(os, x); }
std::ostream& operator<<(std::ostream& os, DatatypeVariant x) { return Kern::showTo(os, x); }
std::ostream& operator<<(std::ostream& os, const FieldStrictness& x) { return Kern::showTo(os, x); }
std::ostream& operator<<(std::ostream& os, const ConstructorVariant& x) { return Kern::showTo(os, x); }
std::ostream& operator<<(std::ostream& os, const ConstructorInfo& x) { return Kern::showTo(os, x); }
std::ostream& operator<<(std::ostream& os, const DatatypeInfo& x) { return Kern::showTo(os, x); }
std::istream& operator>>(std::istream& is, DatatypeVariant& x) { return Kern::readFrom(is, x); }
}  // namespace Language::Lumen::TH::Datatype

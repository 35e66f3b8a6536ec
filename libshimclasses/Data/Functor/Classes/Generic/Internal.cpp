/*
 * Writes the text of unboxed fields and of constructor names, and builds the parsers that read
 * names and separators back. The show functions append to the caller's string and the read
 * functions return parsers, which the templates in the header combine. The two sides must agree: a
 * constructor name that starts with a colon is bare between operands and parenthesised in front,
 * while any other is backquoted between operands and bare in front. Nothing here keeps state
 * between calls.
 */
#include <Data/Functor/Classes/Generic/Internal.hpp>

namespace Data::Functor::Classes::Generic::Internal {

namespace {
// The cast to char loses nothing because it is reached only below 0x80.
bool operatorChar(Kern::Char c) noexcept {
  return c < 0x80 ? detail::asciiOperator(static_cast<char>(c)) : Kern::isSymbol(c);
}
}  // namespace

bool isSymVar(Kern::StringView name) noexcept { return !name.empty() && operatorChar(name[0]); }
bool isSymVar(std::string_view name) noexcept {
  if (name.empty()) return false;
  // The cast to unsigned matters where char is signed: a byte from 0x80 up would be negative there
  // and pass as ASCII.
  if (static_cast<unsigned char>(name[0]) < 0x80) return detail::asciiOperator(name[0]);
  // Only a name that starts beyond ASCII pays for this conversion. The result is kept in a
  // variable so that it outlives the view passed on.
  const Kern::String s = Kern::fromUtf8(name);
  return isSymVar(Kern::StringView(s));
}

void uIntShowsPrec(const Options& o, int p, GR::UInt x, String& out) {
  // With the suffix on, the number is written at precedence 0, so the surroundings have no
  // influence on it.
  Kern::showSignedDecimal(o.kern8ShowBehavior ? 0 : p, x.uInt, out);
  if (o.kern8ShowBehavior) out.push_back(U'#');
}
// The precedence is not used; an unsigned number has no sign to protect.
void uWordShowsPrec(const Options& o, int, GR::UWord x, String& out) {
  Kern::showUnsignedDecimal(x.uWord, out);
  if (o.kern8ShowBehavior) out.append(U"##");
}
void uFloatShowsPrec(const Options& o, int p, GR::UFloat x, String& out) {
  Kern::showFloat(o.kern8ShowBehavior ? 0 : p, x.uFloat, out);
  if (o.kern8ShowBehavior) out.push_back(U'#');
}
void uDoubleShowsPrec(const Options& o, int p, GR::UDouble x, String& out) {
  Kern::showDouble(o.kern8ShowBehavior ? 0 : p, x.uDouble, out);
  if (o.kern8ShowBehavior) out.append(U"##");
}
void uCharShowsPrec(const Options& o, int, GR::UChar x, String& out) {
  Kern::Show<Kern::Char>::showsPrec(0, x.uChar, out);
  if (o.kern8ShowBehavior) out.push_back(U'#');
}

namespace detail {

void showInfixOperator(std::string_view name, String& out) {
  const bool symbol = !name.empty() && name[0] == ':';
  if (!symbol) out.push_back(U'`');
  Kern::showString(name, out);
  if (!symbol) out.push_back(U'`');
}
void showPrefixName(std::string_view name, String& out) {
  const bool symbol = !name.empty() && name[0] == ':';
  if (symbol) out.push_back(U'(');
  Kern::showString(name, out);
  if (symbol) out.push_back(U')');
}

Kern::ReadPrec<std::monostate> punc(Kern::StringView s) { return Kern::expectP(Kern::Lexeme::punc(String(s))); }

// One final "#" is split off as a symbol of its own: "T#" is read as the identifier "T" and then
// "#".
Kern::ReadPrec<std::monostate> identName(std::string_view name) {
  if (!name.empty() && name.back() == '#')
    return Kern::expectP(Kern::Lexeme::ident(Kern::fromUtf8(name.substr(0, name.size() - 1))))
        .then(Kern::expectP(Kern::Lexeme::symbol(U"#")));
  return Kern::expectP(Kern::Lexeme::ident(Kern::fromUtf8(name)));
}
namespace {
Kern::ReadPrec<std::monostate> parenSymbol(std::string_view name) {
  return punc(U"(").then(Kern::expectP(Kern::Lexeme::symbol(Kern::fromUtf8(name)))).then(punc(U")"));
}
}  // namespace
Kern::ReadPrec<std::monostate> prefixName(std::string_view name) {
  if (!name.empty() && name[0] == ':') return parenSymbol(name);
  return identName(name);
}
Kern::ReadPrec<std::monostate> infixOperator(std::string_view name) {
  if (!name.empty() && name[0] == ':') return Kern::expectP(Kern::Lexeme::symbol(Kern::fromUtf8(name)));
  return punc(U"`").then(identName(name)).then(punc(U"`"));
}
Kern::ReadPrec<std::monostate> fieldName(std::string_view name) {
  // Field names are tested with isSymVar, not for a leading colon as constructor names are, just
  // as s1ShowsPrec does when writing.
  return (isSymVar(name) ? parenSymbol(name) : identName(name)).then(punc(U"="));
}
Kern::ReadPrec<std::monostate> fieldSeparator(const ConType& t) {
  switch (t.kind) {
    case ConType::Kind::Rec:
    case ConType::Kind::Tup:
      return punc(U",");
    case ConType::Kind::Inf:
      return infixOperator(t.name);
    case ConType::Kind::Pref:
      break;
  }
  // Prefix fields have no separator token, so this parser succeeds without consuming anything.
  return Kern::purePrec(std::monostate{});
}

}  // namespace detail

}  // namespace Data::Functor::Classes::Generic::Internal

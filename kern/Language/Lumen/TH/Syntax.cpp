/*
 * Builds, orders, takes apart and prints the names, literals and trees of quoted code. Text
 * becomes a Name in mkName or the mkNameG functions, and the tuple functions map between an arity
 * and a global name in both directions, so the texts and modules they write and read must stay in
 * step. The Show members turn trees back into constructor form by recursing with a precedence, and
 * showName and the stream operators go through them. The switches there rest on each Kind
 * enumerator having the same position as its struct in the Variant, since kind() is a cast of the
 * variant's index.
 */
#include <Language/Lumen/TH/Syntax.hpp>

#include <Kern/Exception.hpp>
#include <Kern/Unicode.hpp>
#include <Kern/Once.hpp>

namespace Language::Lumen::TH::Syntax {

// ---- names -----------------------------------------------------------------

std::strong_ordering operator<=>(const Name& a, const Name& b) {
  // Two names compare equal here exactly when the defaulted == says so, which ordered maps keyed
  // by Name depend on. Name space and package are skipped outside NameG because the factories
  // leave them at VarName and empty there. The unique number is compared before the text, so a
  // fresh b_2 sorts before a_3.
  if (auto c = a.flavour_ <=> b.flavour_; c != 0) return c;
  if (a.flavour_ == Name::Flavour::NameG) {
    if (auto c = a.ns_ <=> b.ns_; c != 0) return c;
    if (auto c = a.pkg_ <=> b.pkg_; c != 0) return c;
  }
  if (auto c = a.mod_ <=> b.mod_; c != 0) return c;
  if (auto c = a.unique_ <=> b.unique_; c != 0) return c;
  return a.occ_ <=> b.occ_;
}

namespace {

bool isIdentChar(Char c) { return Kern::isAlphaNum(c) || c == U'_' || c == U'\''; }

// Whether s[0, end) is a dotted sequence of module components.
bool isModuleName(StringView s) {
  // Walks the components between dots: "Data.Map" checks "Data", then "Map", and succeeds at the
  // end of the text. "Data." leaves an empty last component and fails, as does "a.B" at its
  // lower-case start.
  if (s.empty()) return false;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = s.find(U'.', start);
    StringView comp = s.substr(start, dot == StringView::npos ? StringView::npos : dot - start);
    if (comp.empty() || !Kern::isUpper(comp.front())) return false;
    for (Char c : comp)
      if (!isIdentChar(c)) return false;
    if (dot == StringView::npos) return true;
    start = dot + 1;
  }
}

}  // namespace

Name mkName(StringView s) {
  // The rightmost '.' that has a non-empty rest after it and a module name
  // before it splits the text; "M.." splits before the last dot.
  for (std::size_t i = s.size(); i-- > 0;) {
    // Testing i + 1 first keeps a trailing dot from leaving an empty occurrence. For "M.." the dot
    // at 2 is passed over, and the one at 1 has "M" before it and "." after it. In "f.g" the
    // prefix is no module name, so the whole text stays a NameS, as does empty text.
    if (s[i] == U'.' && i + 1 < s.size() && isModuleName(s.substr(0, i)))
      return Name::Q(ModName(String(s.substr(0, i))), OccName(String(s.substr(i + 1))));
  }
  return Name::S(OccName(String(s)));
}

Name mkName(std::string_view utf8) {
  String s = Kern::fromUtf8(utf8);
  // The explicit StringView picks the other overload. It views the local s, which is sound because
  // that overload copies the parts it keeps.
  return mkName(StringView(s));
}

Name mkNameG_v(StringView pkg, StringView mod, StringView occ) {
  return Name::G(NameSpace::VarName, PkgName(String(pkg)), ModName(String(mod)), OccName(String(occ)));
}
Name mkNameG_d(StringView pkg, StringView mod, StringView occ) {
  return Name::G(NameSpace::DataName, PkgName(String(pkg)), ModName(String(mod)), OccName(String(occ)));
}
Name mkNameG_v(std::string_view pkg, std::string_view mod, std::string_view occ) {
  return Name::G(NameSpace::VarName, PkgName(pkg), ModName(mod), OccName(occ));
}
Name mkNameG_d(std::string_view pkg, std::string_view mod, std::string_view occ) {
  return Name::G(NameSpace::DataName, PkgName(pkg), ModName(mod), OccName(occ));
}
Name mkNameG_tc(std::string_view pkg, std::string_view mod, std::string_view occ) {
  return Name::G(NameSpace::TcClsName, PkgName(pkg), ModName(mod), OccName(occ));
}

std::optional<String> nameModule(const Name& n) {
  // A NameS or NameU holds an empty module text, and nullopt keeps that from being taken for a
  // module named "".
  if (n.flavour() == Name::Flavour::NameS || n.flavour() == Name::Flavour::NameU) return std::nullopt;
  return n.modName().string();
}

std::optional<String> namePackage(const Name& n) {
  if (n.flavour() != Name::Flavour::NameG) return std::nullopt;
  return n.pkgName().string();
}

String showName(const Name& n) {
  String out;
  Kern::Show<Name>::showsPrec(0, n, out);
  return out;
}

const Name& trueName() {
  // constinit rules out initialisation at run time, so this static does not depend on the start-up
  // order of other translation units. The name itself is made by the function handed to get, and
  // callers receive a reference to it.
  static constinit Kern::Once<const Name> n;
  return n.get([] { return mkNameG_d("kern-prim", "Kern.Types", "True"); });
}
const Name& falseName() {
  static constinit Kern::Once<const Name> n;
  return n.get([] { return mkNameG_d("kern-prim", "Kern.Types", "False"); });
}
const Name& nothingName() {
  static constinit Kern::Once<const Name> n;
  return n.get([] { return mkNameG_d("base", "Kern.Maybe", "Nothing"); });
}
const Name& justName() {
  static constinit Kern::Once<const Name> n;
  return n.get([] { return mkNameG_d("base", "Kern.Maybe", "Just"); });
}
const Name& leftName() {
  static constinit Kern::Once<const Name> n;
  return n.get([] { return mkNameG_d("base", "Data.Either", "Left"); });
}
const Name& rightName() {
  static constinit Kern::Once<const Name> n;
  return n.get([] { return mkNameG_d("base", "Data.Either", "Right"); });
}
const Name& unitName() {
  static constinit Kern::Once<const Name> n;
  // The same name as tupleDataName(0), so tupleNameArity gives 0 for it.
  return n.get([] { return mkNameG_d("kern-prim", "Kern.Tuple", "()"); });
}

namespace {
// "(" n-1 commas ")" between the given brackets; the unit and the one-tuple
// have their own texts.
std::string tupleText(int n, const char* open, const char* close, const char* zero, const char* one) {
  // Both small cases must leave before the general rule: n - 1 would wrap to a huge count for 0,
  // and 1 would give no commas and so the text of the unit. For n = 3 the result is open, two
  // commas, close.
  if (n == 0) return zero;
  if (n == 1) return one;
  return open + std::string(static_cast<std::size_t>(n - 1), ',') + close;
}
// The inverse of tupleText. Two spellings of the one-tuple are accepted because the boxed type and
// data constructor differ, "Solo" and "MkSolo".
std::optional<int> arityOfText(const String& occ, std::u32string_view open, std::u32string_view close,
                               std::u32string_view zero, std::u32string_view one1, std::u32string_view one2) {
  std::u32string_view s(occ.data(), occ.size());
  if (s == zero) return 0;
  if (s == one1 || s == one2) return 1;
  // Requiring room for both brackets and at least one comma keeps the subtraction below from
  // wrapping and the brackets from overlapping: "(#)" is too short for "(#" and "#)".
  if (s.size() < open.size() + close.size() + 1 || s.substr(0, open.size()) != open ||
      s.substr(s.size() - close.size()) != close)
    return std::nullopt;
  std::u32string_view commas = s.substr(open.size(), s.size() - open.size() - close.size());
  for (char32_t c : commas)
    if (c != U',') return std::nullopt;
  // "(,,)" has two commas and so arity 3.
  return static_cast<int>(commas.size()) + 1;
}
bool globalIn(const Name& n, std::string_view mod) {
  // The name space is not looked at, so a tuple's type name and its data constructor name both
  // pass.
  return n.flavour() == Name::Flavour::NameG && pkgString(n.pkgName()) == Kern::fromUtf8("kern-prim") &&
         modString(n.modName()) == Kern::fromUtf8(mod);
}
}  // namespace

// From two components on, the data and type names have the same text, "(,)" for 2, and differ by
// name space alone. Only the one-tuple also differs in text.
Name tupleDataName(int n) { return mkNameG_d("kern-prim", "Kern.Tuple", tupleText(n, "(", ")", "()", "MkSolo")); }
Name tupleTypeName(int n) { return mkNameG_tc("kern-prim", "Kern.Tuple", tupleText(n, "(", ")", "()", "Solo")); }
Name unboxedTupleDataName(int n) {
  return mkNameG_d("kern-prim", "Kern.Prim", tupleText(n, "(#", "#)", "(##)", "(# #)"));
}
Name unboxedTupleTypeName(int n) {
  return mkNameG_tc("kern-prim", "Kern.Prim", tupleText(n, "(#", "#)", "(##)", "(# #)"));
}
std::optional<int> tupleNameArity(const Name& n) {
  if (!globalIn(n, "Kern.Tuple")) return std::nullopt;
  return arityOfText(n.occName().string(), U"(", U")", U"()", U"MkSolo", U"Solo");
}
std::optional<int> unboxedTupleNameArity(const Name& n) {
  if (!globalIn(n, "Kern.Prim")) return std::nullopt;
  return arityOfText(n.occName().string(), U"(#", U"#)", U"(##)", U"(# #)", U"(# #)");
}

Exp appsE(std::vector<Exp> es) {
  if (es.empty()) throw Kern::ErrorCall("Language.Lumen.TH.Syntax.appsE: no expressions");
  Exp e = std::move(es.front());
  // Folds to the left: {f, x, y} becomes AppE{f, x} and then AppE{AppE{f, x}, y}. Moving from e is
  // allowed because it is assigned again at once. A single expression comes back unwrapped.
  for (std::size_t i = 1; i < es.size(); ++i) e = AppE{std::move(e), std::move(es[i])};
  return e;
}

// ---- literals --------------------------------------------------------------

IntegerL IntegerL::fromDecimal(std::string_view text) {
  bool neg = !text.empty() && text.front() == '-';
  std::string_view digits = neg ? text.substr(1) : text;
  if (digits.empty()) throw Kern::ErrorCall("Language.Lumen.TH.Syntax.IntegerL: not a decimal integer");
  for (char c : digits)
    if (c < '0' || c > '9') throw Kern::ErrorCall("Language.Lumen.TH.Syntax.IntegerL: not a decimal integer");
  std::size_t z = digits.find_first_not_of('0');
  // Text of zeros alone, "-0" included, gives the one zero, which is not negative.
  if (z == std::string_view::npos) return IntegerL(0);
  digits.remove_prefix(z);

  // Magnitudes up to 2^63 - 1, and 2^63 when negative, are a machine word.
  constexpr std::string_view maxMag = "9223372036854775807";
  constexpr std::string_view minMag = "9223372036854775808";
  const std::string_view limit = neg ? minMag : maxMag;
  // With leading zeros gone, texts of equal length compare as their numbers do, so no arithmetic
  // is needed to find out whether the value fits.
  if (digits.size() < limit.size() || (digits.size() == limit.size() && digits <= limit)) {
    std::uint64_t m = 0;
    for (char c : digits) m = m * 10 + static_cast<std::uint64_t>(c - '0');
    IntegerL r;
    // Negating in unsigned arithmetic covers the lowest value: for "-9223372036854775808" m is
    // 2^63, 0 - m is 2^63 again, and the cast gives INT64_MIN without signed overflow.
    r.small_ = neg ? static_cast<std::int64_t>(0 - m) : static_cast<std::int64_t>(m);
    return r;
  }
  // This is the same form that the constructor gives a word above INT64_MAX, so a value read from
  // text equals the same value taken from a word.
  IntegerL r;
  r.big_.reserve(digits.size() + 1);
  if (neg) r.big_.push_back('-');
  r.big_.append(digits);
  return r;
}

// ---- byte arrays -----------------------------------------------------------

Exp liftByteArrayContents(const std::uint8_t* bytes, std::size_t n) {
  static constinit Kern::Once<const Name> addrToByteArrayOnce;
  const Name& addrToByteArray =
      addrToByteArrayOnce.get([] { return mkNameG_v("base", "Data.Array.Byte", "addrToByteArray"); });
  // The count is the first argument and the bytes the second. The bytes are copied into the
  // literal, so the tree does not refer to the caller's buffer, which must hold at least n bytes.
  return AppE{AppE{VarE{addrToByteArray}, LitE{IntegerL(n)}},
              LitE{StringPrimL{std::vector<std::uint8_t>(bytes, bytes + n)}}};
}

}  // namespace Language::Lumen::TH::Syntax

// ---- text forms ------------------------------------------------------------

namespace Kern {

namespace S = Language::Lumen::TH::Syntax;

// The precedence is ignored, since a name is never parenthesised. The text does not identify a
// name: a plain "x_3" and a fresh x with unique 3 print alike.
void Show<S::Name>::showsPrec(int, const S::Name& n, String& out) {
  if (n.flavour() == S::Name::Flavour::NameQ || n.flavour() == S::Name::Flavour::NameG) {
    out.append(n.modName().string());
    out.push_back(U'.');
  }
  out.append(n.occName().string());
  if (n.flavour() == S::Name::Flavour::NameU) {
    out.push_back(U'_');
    out.append(Kern::fromUtf8(std::to_string(n.unique())));
  }
}

void Show<S::Lit>::showsPrec(int d, const S::Lit& l, String& out) {
  // Constructor application binds at 10, so a literal shown as an argument, at 11, gets
  // parentheses and one shown at 0 does not.
  showParen(d > 10, out, [&] {
    switch (l.kind()) {
      case S::Lit::Kind::CharL:
        out.append(U"CharL ");
        Show<Char>::showsPrec(11, l.get_if<S::CharL>()->value, out);
        break;
      case S::Lit::Kind::StringL:
        out.append(U"StringL ");
        Show<String>::showsPrec(11, l.get_if<S::StringL>()->value, out);
        break;
      case S::Lit::Kind::IntegerL: {
        const S::IntegerL& i = *l.get_if<S::IntegerL>();
        out.append(U"IntegerL ");
        // A negative number has its own parentheses whatever d is: -3 prints as "IntegerL (-3)" at
        // 0 and "(IntegerL (-3))" at 11.
        showParen(i.negative(), out, [&] { showString(i.decimal(), out); });
        break;
      }
      case S::Lit::Kind::StringPrimL:
        out.append(U"StringPrimL ");
        Kern::showsPrec(11, l.get_if<S::StringPrimL>()->bytes, out);
        break;
    }
  });
}

void Show<S::Exp>::showsPrec(int d, const S::Exp& e, String& out) {
  switch (e.kind()) {
    case S::Exp::Kind::VarE:
      showConstructor(d, "VarE", out, e.get_if<S::VarE>()->name);
      break;
    case S::Exp::Kind::ConE:
      showConstructor(d, "ConE", out, e.get_if<S::ConE>()->name);
      break;
    case S::Exp::Kind::LitE:
      showConstructor(d, "LitE", out, e.get_if<S::LitE>()->lit);
      break;
    case S::Exp::Kind::AppE: {
      const S::AppE& a = *e.get_if<S::AppE>();
      showConstructor(d, "AppE", out, a.fun, a.arg);
      break;
    }
    case S::Exp::Kind::InfixE: {
      const S::InfixE& a = *e.get_if<S::InfixE>();
      showConstructor(d, "InfixE", out, a.left, a.op, a.right);
      break;
    }
    case S::Exp::Kind::ListE:
      showConstructor(d, "ListE", out, e.get_if<S::ListE>()->elems);
      break;
    case S::Exp::Kind::TupE:
      showConstructor(d, "TupE", out, e.get_if<S::TupE>()->elems);
      break;
    case S::Exp::Kind::LamE: {
      const S::LamE& l = *e.get_if<S::LamE>();
      showConstructor(d, "LamE", out, l.pats, l.body);
      break;
    }
    case S::Exp::Kind::CaseE: {
      const S::CaseE& c = *e.get_if<S::CaseE>();
      showConstructor(d, "CaseE", out, c.scrutinee, c.matches);
      break;
    }
  }
}

void Show<S::Pat>::showsPrec(int d, const S::Pat& p, String& out) {
  switch (p.kind()) {
    case S::Pat::Kind::VarP:
      showConstructor(d, "VarP", out, p.get_if<S::VarP>()->name);
      break;
    case S::Pat::Kind::ConP: {
      const S::ConP& c = *p.get_if<S::ConP>();
      // Written out by hand because the empty list of type arguments stands between the name and
      // the patterns and has no field in ConP to be shown from.
      showParen(d > 10, out, [&] {
        out.append(U"ConP ");
        Show<S::Name>::showsPrec(11, c.name, out);
        out.append(U" [] ");
        Kern::showsPrec(11, c.args, out);
      });
      break;
    }
    case S::Pat::Kind::LitP:
      showConstructor(d, "LitP", out, p.get_if<S::LitP>()->lit);
      break;
    case S::Pat::Kind::TupP:
      showConstructor(d, "TupP", out, p.get_if<S::TupP>()->elems);
      break;
  }
}

void Show<S::NormalB>::showsPrec(int d, const S::NormalB& b, String& out) {
  showConstructor(d, "NormalB", out, b.body);
}

void Show<S::Match>::showsPrec(int d, const S::Match& m, String& out) {
  // By hand for the same reason as ConP: the closing " []" stands for local declarations, which
  // Match has no field for.
  showParen(d > 10, out, [&] {
    out.append(U"Match ");
    Show<S::Pat>::showsPrec(11, m.pat, out);
    out.push_back(U' ');
    Show<S::NormalB>::showsPrec(11, m.body, out);
    out.append(U" []");
  });
}

}  // namespace Kern

namespace Language::Lumen::TH::Syntax {
std::ostream& operator<<(std::ostream& os, const Name& n) { return Kern::showTo(os, n); }
std::ostream& operator<<(std::ostream& os, const Lit& l) { return Kern::showTo(os, l); }
std::ostream& operator<<(std::ostream& os, const Exp& e) { return Kern::showTo(os, e); }
std::ostream& operator<<(std::ostream& os, const Pat& p) { return Kern::showTo(os, p); }
std::ostream& operator<<(std::ostream& os, const Match& m) { return Kern::showTo(os, m); }
}  // namespace Language::Lumen::TH::Syntax

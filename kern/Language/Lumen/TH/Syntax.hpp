// Syntax trees of the language, as run-time values: names, literals,
// expressions, and the quotation interface Lift that turns a value into an
// expression rebuilding it.
//
// Trees are immutable and shared: an Exp is a handle to a reference-counted
// node, so copying one is an increment and a subtree can sit in many trees.
// Equality is structural. Show<Exp> gives the constructor form
// ("AppE (VarE f) (LitE (IntegerL 1))"); Language/Lumen/TH/Ppr.hpp gives the
// source text ("f 1").
//
// Quotation is pure here: nothing in building a tree has an effect, so lift
// returns the tree itself and no quotation context is threaded through.
#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Either.hpp>
#include <Kern/Ref.hpp>
#include <Kern/Face.hpp>
#include <Kern/Show.hpp>

namespace Kern {
// Quoting a deferred value forces it; only users that have one need its header.
template <class T>
class Lazy;
}  // namespace Kern

namespace Language::Lumen::TH::Syntax {

using Kern::Char;
using Kern::String;
using Kern::StringView;

// ---- names -----------------------------------------------------------------

namespace detail {
// The text of an occurrence, module or package name; one type per role so
// that they cannot be swapped by mistake.
template <class Role>
class NameText {
 public:
  NameText() = default;
  explicit NameText(String s) : s_(std::move(s)) {}
  explicit NameText(std::string_view utf8) : s_(Kern::fromUtf8(utf8)) {}
  explicit NameText(const char* utf8) : NameText(std::string_view(utf8)) {}

  const String& string() const noexcept { return s_; }
  bool empty() const noexcept { return s_.empty(); }

  friend bool operator==(const NameText&, const NameText&) = default;
  friend auto operator<=>(const NameText&, const NameText&) = default;

 private:
  String s_;
};
struct OccRole;
struct ModRole;
struct PkgRole;
}  // namespace detail

using OccName = detail::NameText<detail::OccRole>;
using ModName = detail::NameText<detail::ModRole>;
using PkgName = detail::NameText<detail::PkgRole>;

inline OccName mkOccName(Kern::StringArg s) { return OccName(String(s)); }
inline ModName mkModName(Kern::StringArg s) { return ModName(String(s)); }
inline PkgName mkPkgName(Kern::StringArg s) { return PkgName(String(s)); }
inline const String& occString(const OccName& n) noexcept { return n.string(); }
inline const String& modString(const ModName& n) noexcept { return n.string(); }
inline const String& pkgString(const PkgName& n) noexcept { return n.string(); }

// The name space of a global name: values (variables), data constructors, or
// type constructors and classes.
enum class NameSpace : std::uint8_t { VarName, DataName, TcClsName };

// A name: its occurrence text and its flavour.
//   NameS  a plain name, resolved where the tree is used (mkName "x");
//   NameQ  a name qualified by a module, resolved there (mkName "M.x");
//   NameU  a fresh name made by a quotation context's newName: its text
//          and a unique number, distinct from every other name;
//   NameG  a global name fixed by name space, package and module, which
//          means the same thing wherever the tree is used.
// Names order by flavour (NameS < NameQ < NameU < NameG), then by the
// flavour's fields (name space, package, module, unique), then by
// occurrence text.
class Name {
 public:
  enum class Flavour : std::uint8_t { NameS, NameQ, NameU, NameG };

  static Name S(OccName occ) { return Name(Flavour::NameS, NameSpace::VarName, {}, {}, std::move(occ)); }
  static Name Q(ModName mod, OccName occ) {
    return Name(Flavour::NameQ, NameSpace::VarName, {}, std::move(mod), std::move(occ));
  }
  static Name G(NameSpace ns, PkgName pkg, ModName mod, OccName occ) {
    return Name(Flavour::NameG, ns, std::move(pkg), std::move(mod), std::move(occ));
  }
  static Name U(OccName occ, std::uint64_t unique) {
    Name n(Flavour::NameU, NameSpace::VarName, {}, {}, std::move(occ));
    n.unique_ = unique;
    return n;
  }

  Flavour flavour() const noexcept { return flavour_; }
  const OccName& occName() const noexcept { return occ_; }
  // The module of a NameQ or NameG; empty for NameS.
  const ModName& modName() const noexcept { return mod_; }
  // The package of a NameG; empty otherwise.
  const PkgName& pkgName() const noexcept { return pkg_; }
  // The name space of a NameG.
  std::optional<NameSpace> nameSpace() const noexcept {
    if (flavour_ == Flavour::NameG) return ns_;
    return std::nullopt;
  }
  // The unique number of a NameU; 0 otherwise.
  std::uint64_t unique() const noexcept { return unique_; }

  friend bool operator==(const Name&, const Name&) = default;
  friend std::strong_ordering operator<=>(const Name& a, const Name& b);

 private:
  Name(Flavour f, NameSpace ns, PkgName pkg, ModName mod, OccName occ)
      : flavour_(f), ns_(ns), pkg_(std::move(pkg)), mod_(std::move(mod)), occ_(std::move(occ)) {}

  Flavour flavour_;
  NameSpace ns_;  // VarName unless NameG
  PkgName pkg_;
  ModName mod_;
  OccName occ_;
  std::uint64_t unique_ = 0;  // NameU only
};

// A name from its text. A prefix of module components (each an identifier
// starting with an upper-case letter) followed by '.' and a non-empty rest
// makes a NameQ: "Data.Map.fromList" is fromList qualified by Data.Map, and
// "M.." is the operator "." qualified by M. Anything else is a NameS.
Name mkName(StringView s);
Name mkName(std::string_view utf8);
inline Name mkName(const char* utf8) { return mkName(std::string_view(utf8)); }

// Global names of the value and data-constructor name spaces.
Name mkNameG_v(StringView pkg, StringView mod, StringView occ);
Name mkNameG_d(StringView pkg, StringView mod, StringView occ);
Name mkNameG_v(std::string_view pkg, std::string_view mod, std::string_view occ);
Name mkNameG_d(std::string_view pkg, std::string_view mod, std::string_view occ);
// A global name of the type-constructor and class name space.
Name mkNameG_tc(std::string_view pkg, std::string_view mod, std::string_view occ);

// The occurrence text alone.
inline const String& nameBase(const Name& n) noexcept { return n.occName().string(); }
// The module of a qualified or global name.
std::optional<String> nameModule(const Name& n);
// The package of a global name.
std::optional<String> namePackage(const Name& n);
inline std::optional<NameSpace> nameSpace(const Name& n) noexcept { return n.nameSpace(); }
// "Module.occ" for qualified and global names, "occ" for plain ones,
// "occ_N" for a fresh name of unique N.
String showName(const Name& n);

// The constructors that the core quotations refer to.
const Name& trueName();     // True   kern-prim Kern.Types
const Name& falseName();    // False  kern-prim Kern.Types
const Name& nothingName();  // Nothing  base Kern.Maybe
const Name& justName();     // Just     base Kern.Maybe
const Name& leftName();     // Left   base Data.Either
const Name& rightName();    // Right  base Data.Either
const Name& unitName();     // ()     kern-prim Kern.Tuple

// The data constructors and type constructors of tuples of n components:
// boxed "()", "MkSolo" (type "Solo"), "(,)", "(,,)", ... of kern-prim
// Kern.Tuple; unboxed "(##)", "(# #)", "(#,#)", ... of kern-prim Kern.Prim.
Name tupleDataName(int n);
Name tupleTypeName(int n);
Name unboxedTupleDataName(int n);
Name unboxedTupleTypeName(int n);
// The arity of a boxed (unboxed) tuple's type or data constructor name.
std::optional<int> tupleNameArity(const Name& n);
std::optional<int> unboxedTupleNameArity(const Name& n);

// ---- literals --------------------------------------------------------------

namespace detail {
// Numbers, not characters: the same set of types that Show writes as numbers.
template <class T>
inline constexpr bool isLiftedInteger =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> &&
    !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;
}  // namespace detail

// An integer literal of any size. The family's multiprecision integer lives
// above this layer, so the value is kept as a machine word when it fits in 64
// signed bits and otherwise as its canonical decimal text ("-" for a negative
// value, then digits without leading zeros). The form is a function of the
// value alone, so structural equality is equality of values.
class IntegerL {
 public:
  // From any machine integer or word (not from bool or a character type).
  template <class I>
  requires detail::isLiftedInteger<I> IntegerL(I v) {
    static_assert(sizeof(I) <= 8, "wider integers are quoted through their decimal text");
    if constexpr (std::is_signed_v<I>) {
      small_ = static_cast<std::int64_t>(v);
    } else if (static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(INT64_MAX)) {
      small_ = static_cast<std::int64_t>(v);
    } else {
      big_ = std::to_string(static_cast<std::uint64_t>(v));
    }
  }
  // From decimal text: an optional '-' and one or more ASCII digits, leading
  // zeros allowed. Anything else raises ErrorCall
  // "Language.Lumen.TH.Syntax.IntegerL: not a decimal integer".
  static IntegerL fromDecimal(std::string_view text);

  bool fitsInt64() const noexcept { return big_.empty(); }
  // The value when it fits in 64 signed bits.
  std::optional<std::int64_t> toInt64() const noexcept {
    if (big_.empty()) return small_;
    return std::nullopt;
  }
  // The canonical decimal text.
  std::string decimal() const { return big_.empty() ? std::to_string(small_) : big_; }
  bool negative() const noexcept { return big_.empty() ? small_ < 0 : big_.front() == '-'; }

  friend bool operator==(const IntegerL&, const IntegerL&) = default;

 private:
  IntegerL() = default;
  std::int64_t small_ = 0;
  std::string big_;  // empty when the value is small_
};

struct CharL {
  Char value;
  friend bool operator==(const CharL&, const CharL&) = default;
};
struct StringL {
  String value;
  friend bool operator==(const StringL&, const StringL&) = default;
};
// A literal of raw bytes (the contents of a byte array).
struct StringPrimL {
  std::vector<std::uint8_t> bytes;
  friend bool operator==(const StringPrimL&, const StringPrimL&) = default;
};

class Lit {
 public:
  enum class Kind : std::uint8_t { CharL, StringL, IntegerL, StringPrimL };
  using Variant = std::variant<Syntax::CharL, Syntax::StringL, Syntax::IntegerL, Syntax::StringPrimL>;

  Lit(Syntax::CharL c) : v_(std::move(c)) {}
  Lit(Syntax::StringL s) : v_(std::move(s)) {}
  Lit(Syntax::IntegerL i) : v_(std::move(i)) {}
  Lit(Syntax::StringPrimL b) : v_(std::move(b)) {}

  Kind kind() const noexcept { return static_cast<Kind>(v_.index()); }
  const Variant& node() const noexcept { return v_; }
  // The constructor's fields when the literal is a C, else null.
  template <class C>
  const C* get_if() const noexcept {
    return std::get_if<C>(&v_);
  }

  friend bool operator==(const Lit&, const Lit&) = default;

 private:
  Variant v_;
};

inline Lit charL(Char c) { return CharL{c}; }
inline Lit stringL(String s) { return StringL{std::move(s)}; }
inline Lit integerL(IntegerL v) { return v; }
inline Lit stringPrimL(std::vector<std::uint8_t> bytes) { return StringPrimL{std::move(bytes)}; }

// ---- expressions -----------------------------------------------------------

struct VarE;
struct ConE;
struct LitE;
struct AppE;
struct InfixE;
struct ListE;
struct TupE;
struct LamE;
struct CaseE;
struct VarP;
struct ConP;
struct LitP;
struct TupP;
namespace detail {
struct ExpNode;
struct PatNode;
}

// A pattern: a handle to a shared immutable node, like Exp.
class Pat {
 public:
  enum class Kind : std::uint8_t { VarP, ConP, LitP, TupP };
  using Variant = std::variant<Syntax::VarP, Syntax::ConP, Syntax::LitP, Syntax::TupP>;

  Pat(Syntax::VarP p);
  Pat(Syntax::ConP p);
  Pat(Syntax::LitP p);
  Pat(Syntax::TupP p);

  Kind kind() const noexcept;
  const Variant& node() const noexcept;
  template <class C>
  const C* get_if() const noexcept;

  friend bool operator==(const Pat& a, const Pat& b);

 private:
  Kern::Ref<const detail::PatNode> n_;
};

// An expression: a handle to a shared immutable node. Construct one from any
// of the constructor structs below (Exp(AppE{f, x})) or with the builders.
// A moved-from Exp may only be assigned to or destroyed.
class Exp {
 public:
  enum class Kind : std::uint8_t { VarE, ConE, LitE, AppE, InfixE, ListE, TupE, LamE, CaseE };
  using Variant = std::variant<Syntax::VarE, Syntax::ConE, Syntax::LitE, Syntax::AppE, Syntax::InfixE, Syntax::ListE,
                               Syntax::TupE, Syntax::LamE, Syntax::CaseE>;

  Exp(Syntax::VarE e);
  Exp(Syntax::ConE e);
  Exp(Syntax::LitE e);
  Exp(Syntax::AppE e);
  Exp(Syntax::InfixE e);
  Exp(Syntax::ListE e);
  Exp(Syntax::TupE e);
  Exp(Syntax::LamE e);
  Exp(Syntax::CaseE e);
  Exp(const Exp&) noexcept = default;
  Exp(Exp&&) noexcept = default;
  Exp& operator=(const Exp&) noexcept = default;
  Exp& operator=(Exp&&) noexcept = default;
  ~Exp() = default;

  Kind kind() const noexcept;
  const Variant& node() const noexcept;
  // The constructor's fields when the expression is a C, else null.
  template <class C>
  const C* get_if() const noexcept;
  // Whether both handles hold the very same node.
  bool sameNode(const Exp& o) const noexcept { return n_.get() == o.n_.get(); }

  // Structural equality; shared subtrees are recognised without a walk.
  friend bool operator==(const Exp& a, const Exp& b);

 private:
  Kern::Ref<const detail::ExpNode> n_;
};

// A variable used as an expression.
struct VarE {
  Name name;
  friend bool operator==(const VarE&, const VarE&) = default;
};
// A data constructor used as an expression.
struct ConE {
  Name name;
  friend bool operator==(const ConE&, const ConE&) = default;
};
struct LitE {
  Lit lit;
  friend bool operator==(const LitE&, const LitE&) = default;
};
// fun applied to arg.
struct AppE {
  Exp fun;
  Exp arg;
  friend bool operator==(const AppE&, const AppE&) = default;
};
// An operator applied to a left and a right operand; a missing operand makes
// a section ("(x +)", "(+ y)", "(+)").
struct InfixE {
  std::optional<Exp> left;
  Exp op;
  std::optional<Exp> right;
  friend bool operator==(const InfixE&, const InfixE&) = default;
};
// A list of elements, "[a, b, c]".
struct ListE {
  std::vector<Exp> elems;
  friend bool operator==(const ListE&, const ListE&) = default;
};
// A tuple; a missing component makes a tuple section ("(a,)"). No components
// is the unit "()".
struct TupE {
  std::vector<std::optional<Exp>> elems;
  friend bool operator==(const TupE&, const TupE&) = default;
};

// Patterns: a variable, a data constructor with its argument patterns, a
// literal, a tuple. Constructor patterns carry no visible type arguments
// here; the text form writes their empty list.
struct VarP {
  Name name;
  friend bool operator==(const VarP&, const VarP&) = default;
};
struct ConP {
  Name name;
  std::vector<Pat> args;
  friend bool operator==(const ConP&, const ConP&) = default;
};
struct LitP {
  Lit lit;
  friend bool operator==(const LitP&, const LitP&) = default;
};
struct TupP {
  std::vector<Pat> elems;
  friend bool operator==(const TupP&, const TupP&) = default;
};

namespace detail {
struct PatNode : Kern::RefCounted {
  template <class C>
  explicit PatNode(C&& c) : v(std::forward<C>(c)) {}
  Pat::Variant v;
};
}  // namespace detail

inline Pat::Pat(Syntax::VarP p) : n_(Kern::makeRef<detail::PatNode>(std::move(p))) {}
inline Pat::Pat(Syntax::ConP p) : n_(Kern::makeRef<detail::PatNode>(std::move(p))) {}
inline Pat::Pat(Syntax::LitP p) : n_(Kern::makeRef<detail::PatNode>(std::move(p))) {}
inline Pat::Pat(Syntax::TupP p) : n_(Kern::makeRef<detail::PatNode>(std::move(p))) {}
inline Pat::Kind Pat::kind() const noexcept { return static_cast<Kind>(n_->v.index()); }
inline const Pat::Variant& Pat::node() const noexcept { return n_->v; }
template <class C>
const C* Pat::get_if() const noexcept {
  return std::get_if<C>(&n_->v);
}
inline bool operator==(const Pat& a, const Pat& b) { return a.n_.get() == b.n_.get() || a.n_->v == b.n_->v; }

// An unguarded right-hand side, "= e" or "-> e" (guarded ones are not
// needed by anything here).
struct NormalB {
  Exp body;
  friend bool operator==(const NormalB&, const NormalB&) = default;
};
using Body = NormalB;
// One alternative of a case expression. Alternatives carry no local
// declarations in these trees; the text form writes their empty list.
struct Match {
  Pat pat;
  Body body;
  friend bool operator==(const Match&, const Match&) = default;
};
// "\p1 p2 -> body".
struct LamE {
  std::vector<Pat> pats;
  Exp body;
  friend bool operator==(const LamE&, const LamE&) = default;
};
// "case e of {m1; m2}"; no alternatives is the empty case.
struct CaseE {
  Exp scrutinee;
  std::vector<Match> matches;
  friend bool operator==(const CaseE&, const CaseE&) = default;
};

namespace detail {
struct ExpNode : Kern::RefCounted {
  template <class C>
  explicit ExpNode(C&& c) : v(std::forward<C>(c)) {}
  Exp::Variant v;
};
}  // namespace detail

inline Exp::Exp(Syntax::VarE e) : n_(Kern::makeRef<detail::ExpNode>(std::move(e))) {}
inline Exp::Exp(Syntax::ConE e) : n_(Kern::makeRef<detail::ExpNode>(std::move(e))) {}
inline Exp::Exp(Syntax::LitE e) : n_(Kern::makeRef<detail::ExpNode>(std::move(e))) {}
inline Exp::Exp(Syntax::AppE e) : n_(Kern::makeRef<detail::ExpNode>(std::move(e))) {}
inline Exp::Exp(Syntax::InfixE e) : n_(Kern::makeRef<detail::ExpNode>(std::move(e))) {}
inline Exp::Exp(Syntax::ListE e) : n_(Kern::makeRef<detail::ExpNode>(std::move(e))) {}
inline Exp::Exp(Syntax::TupE e) : n_(Kern::makeRef<detail::ExpNode>(std::move(e))) {}
inline Exp::Exp(Syntax::LamE e) : n_(Kern::makeRef<detail::ExpNode>(std::move(e))) {}
inline Exp::Exp(Syntax::CaseE e) : n_(Kern::makeRef<detail::ExpNode>(std::move(e))) {}
inline Exp::Kind Exp::kind() const noexcept { return static_cast<Kind>(n_->v.index()); }
inline const Exp::Variant& Exp::node() const noexcept { return n_->v; }
template <class C>
const C* Exp::get_if() const noexcept {
  return std::get_if<C>(&n_->v);
}
inline bool operator==(const Exp& a, const Exp& b) { return a.n_.get() == b.n_.get() || a.n_->v == b.n_->v; }

// Builders.
inline Exp varE(Name n) { return VarE{std::move(n)}; }
inline Exp conE(Name n) { return ConE{std::move(n)}; }
inline Exp litE(Lit l) { return LitE{std::move(l)}; }
inline Exp appE(Exp f, Exp x) { return AppE{std::move(f), std::move(x)}; }
inline Exp infixE(std::optional<Exp> l, Exp op, std::optional<Exp> r) {
  return InfixE{std::move(l), std::move(op), std::move(r)};
}
// "l op r" with both operands present.
inline Exp infixApp(Exp l, Exp op, Exp r) { return InfixE{std::move(l), std::move(op), std::move(r)}; }
inline Exp listE(std::vector<Exp> es) { return ListE{std::move(es)}; }
// f applied to each argument in turn, left-nested: appsE({f, x, y}) is
// "f x y". Needs at least one expression.
Exp appsE(std::vector<Exp> es);
inline Exp lamE(std::vector<Pat> ps, Exp body) { return LamE{std::move(ps), std::move(body)}; }
inline Exp caseE(Exp e, std::vector<Match> ms) { return CaseE{std::move(e), std::move(ms)}; }
inline Body normalB(Exp e) { return NormalB{std::move(e)}; }
inline Match match(Pat p, Body b) { return Match{std::move(p), std::move(b)}; }
inline Pat varP(Name n) { return VarP{std::move(n)}; }
inline Pat conP(Name n, std::vector<Pat> ps) { return ConP{std::move(n), std::move(ps)}; }
inline Pat litP(Lit l) { return LitP{std::move(l)}; }
inline Pat tupP(std::vector<Pat> ps) { return TupP{std::move(ps)}; }
inline Exp tupE(std::vector<Exp> es) {
  std::vector<std::optional<Exp>> cs;
  cs.reserve(es.size());
  for (Exp& e : es) cs.emplace_back(std::move(e));
  return TupE{std::move(cs)};
}

// ---- quotation -------------------------------------------------------------

// Lift<T> is specialised per type with
//   static Exp lift(const T& x);         // an expression that rebuilds x
// and may add liftTyped; without one, liftTyped labels lift's expression.
template <class T, class = void>
struct Lift;

template <class T>
concept Liftable = requires(const T& x) {
  { Lift<T>::lift(x) } -> std::same_as<Exp>;
};

// Typed code: an expression labelled with the type of the value it builds.
template <class T>
class TExp {
 public:
  explicit TExp(Exp e) : e_(std::move(e)) {}
  const Exp& unType() const& noexcept { return e_; }
  Exp unType() && noexcept { return std::move(e_); }
  friend bool operator==(const TExp&, const TExp&) = default;

 private:
  Exp e_;
};

template <class T>
const Exp& unTypeCode(const TExp<T>& c) noexcept {
  return c.unType();
}

template <Liftable T>
Exp lift(const T& x) {
  return Lift<T>::lift(x);
}
template <Liftable T>
TExp<T> liftTyped(const T& x) {
  if constexpr (requires {
                  { Lift<T>::liftTyped(x) } -> std::same_as<TExp<T>>;
                })
    return Lift<T>::liftTyped(x);
  else
    return TExp<T>(Lift<T>::lift(x));
}

// The quotation of a byte array's contents: addrToByteArray (base,
// Data.Array.Byte) applied to the byte count and the bytes as a StringPrimL,
// "addrToByteArray 3 \"\1\2\3\"#".
Exp liftByteArrayContents(const std::uint8_t* bytes, std::size_t n);

// Machine integers and words: an integer literal of the value (a word of
// 2^63 or more is a positive literal).
template <class T>
struct Lift<T, std::enable_if_t<detail::isLiftedInteger<T>>> {
  static Exp lift(T x) { return LitE{IntegerL(x)}; }
};

template <>
struct Lift<bool> {
  static Exp lift(bool b) { return ConE{b ? trueName() : falseName()}; }
};

template <>
struct Lift<Char> {
  static Exp lift(Char c) { return LitE{CharL{c}}; }
};

template <>
struct Lift<String> {
  static Exp lift(const String& s) { return LitE{StringL{s}}; }
};

template <>
struct Lift<std::monostate> {
  static Exp lift(std::monostate) { return ConE{unitName()}; }
};

template <Liftable T>
struct Lift<std::vector<T>> {
  static Exp lift(const std::vector<T>& xs) {
    std::vector<Exp> es;
    es.reserve(xs.size());
    for (const T& x : xs) es.push_back(Lift<T>::lift(x));
    return ListE{std::move(es)};
  }
};

template <Liftable A, Liftable B>
struct Lift<std::pair<A, B>> {
  static Exp lift(const std::pair<A, B>& p) {
    std::vector<std::optional<Exp>> cs;
    cs.reserve(2);
    cs.emplace_back(Lift<A>::lift(p.first));
    cs.emplace_back(Lift<B>::lift(p.second));
    return TupE{std::move(cs)};
  }
};

// The empty tuple is the unit; one-element tuples have no quotation.
template <Liftable... A>
struct Lift<std::tuple<A...>, std::enable_if_t<sizeof...(A) != 1>> {
  static Exp lift(const std::tuple<A...>& t) {
    if constexpr (sizeof...(A) == 0) {
      return ConE{unitName()};
    } else {
      std::vector<std::optional<Exp>> cs;
      cs.reserve(sizeof...(A));
      std::apply([&](const A&... xs) { (cs.emplace_back(Lift<A>::lift(xs)), ...); }, t);
      return TupE{std::move(cs)};
    }
  }
};

template <Liftable T>
struct Lift<std::optional<T>> {
  static Exp lift(const std::optional<T>& m) {
    if (!m) return ConE{nothingName()};
    return AppE{ConE{justName()}, Lift<T>::lift(*m)};
  }
};

template <Liftable L, Liftable R>
struct Lift<Kern::Either<L, R>> {
  static Exp lift(const Kern::Either<L, R>& e) {
    if (e.isLeft()) return AppE{ConE{leftName()}, Lift<L>::lift(e.fromLeft())};
    return AppE{ConE{rightName()}, Lift<R>::lift(e.fromRight())};
  }
};

// A deferred value is quoted as its value: quoting it forces it, and a value
// that fails makes the quotation fail with the same exception.
template <Liftable T>
struct Lift<Kern::Lazy<T>> {
  static Exp lift(const Kern::Lazy<T>& x) { return Lift<T>::lift(x.force()); }
};

}  // namespace Language::Lumen::TH::Syntax

// ---- text forms: the constructor form of the trees -------------------------

namespace Kern {

// A name is written as showName writes it: "Kern.Base.pure", "x_3", never
// quoted or parenthesised.
template <>
struct Show<Language::Lumen::TH::Syntax::Name> : ShowDefaults<Language::Lumen::TH::Syntax::Name> {
  static void showsPrec(int d, const Language::Lumen::TH::Syntax::Name& n, String& out);
};
// "IntegerL 3", "IntegerL (-3)", "CharL 'a'", "StringL \"ab\"", "StringPrimL [1,2]".
template <>
struct Show<Language::Lumen::TH::Syntax::Lit> : ShowDefaults<Language::Lumen::TH::Syntax::Lit> {
  static void showsPrec(int d, const Language::Lumen::TH::Syntax::Lit& l, String& out);
};
// "AppE (ConE Kern.Maybe.Just) (LitE (IntegerL 1))",
// "InfixE (Just (VarE x)) (VarE Kern.Base.$!) Nothing", "ListE [...]",
// "TupE [Just (...),Nothing]", "LamE [VarP f_1] (VarE f_1)",
// "CaseE (VarE x) [Match (ConP C [] [VarP a]) (NormalB (VarE a)) []]".
template <>
struct Show<Language::Lumen::TH::Syntax::Exp> : ShowDefaults<Language::Lumen::TH::Syntax::Exp> {
  static void showsPrec(int d, const Language::Lumen::TH::Syntax::Exp& e, String& out);
};
// "VarP x", "ConP Kern.Tuple.(,) [] [VarP a,VarP b]", "LitP (IntegerL 1)", "TupP [...]".
template <>
struct Show<Language::Lumen::TH::Syntax::Pat> : ShowDefaults<Language::Lumen::TH::Syntax::Pat> {
  static void showsPrec(int d, const Language::Lumen::TH::Syntax::Pat& p, String& out);
};
template <>
struct Show<Language::Lumen::TH::Syntax::NormalB> : ShowDefaults<Language::Lumen::TH::Syntax::NormalB> {
  static void showsPrec(int d, const Language::Lumen::TH::Syntax::NormalB& b, String& out);
};
template <>
struct Show<Language::Lumen::TH::Syntax::Match> : ShowDefaults<Language::Lumen::TH::Syntax::Match> {
  static void showsPrec(int d, const Language::Lumen::TH::Syntax::Match& m, String& out);
};

}  // namespace Kern

namespace Language::Lumen::TH::Syntax {
// The text forms above, to a stream.
std::ostream& operator<<(std::ostream& os, const Name& n);
std::ostream& operator<<(std::ostream& os, const Lit& l);
std::ostream& operator<<(std::ostream& os, const Exp& e);
std::ostream& operator<<(std::ostream& os, const Pat& p);
std::ostream& operator<<(std::ostream& os, const Match& m);
}  // namespace Language::Lumen::TH::Syntax
KERN_STD_FORMATTER(Language::Lumen::TH::Syntax::Name);
KERN_STD_FORMATTER(Language::Lumen::TH::Syntax::Lit);
KERN_STD_FORMATTER(Language::Lumen::TH::Syntax::Exp);
KERN_STD_FORMATTER(Language::Lumen::TH::Syntax::Pat);

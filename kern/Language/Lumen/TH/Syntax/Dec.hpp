// Syntax trees of types and declarations, as run-time values: types (kinds
// and constraints are types), type-variable binders, data constructors,
// declarations, reified information and fixities.
//
// Like Exp, Type, Con and Dec are handles to shared immutable nodes with
// structural equality. Show gives the constructor form
// ("AppT (ConT T) (VarT a)"); Ppr::pprint and Ppr::pprType give the source
// text ("T a").
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include <Language/Lumen/TH/Syntax.hpp>

namespace Language::Lumen::TH::Syntax {

using Unit = std::monostate;

// The flag of a binder in an invisible forall: written by the user
// ("forall a.") or inferred by the compiler ("forall {a}.").
enum class Specificity : std::uint8_t { SpecifiedSpec, InferredSpec };
inline constexpr Specificity SpecifiedSpec = Specificity::SpecifiedSpec;
inline constexpr Specificity InferredSpec = Specificity::InferredSpec;

struct ForallT;
struct ForallVisT;
struct AppT;
struct AppKindT;
struct SigT;
struct VarT;
struct ConT;
struct PromotedT;
struct InfixT;
struct UInfixT;
struct PromotedInfixT;
struct PromotedUInfixT;
struct ParensT;
struct ArrowT;
struct EqualityT;
struct StarT;
struct ImplicitParamT;
namespace detail {
struct TypeNode;
struct ConNode;
struct DecNode;
}  // namespace detail

// A type: a handle to a shared immutable node; built from any of the form
// structs below (Type(AppT{f, x})).
class Type {
 public:
  enum class Kind : std::uint8_t {
    ForallT, ForallVisT, AppT, AppKindT, SigT, VarT, ConT, PromotedT, InfixT,
    UInfixT, PromotedInfixT, PromotedUInfixT, ParensT, ArrowT, EqualityT, StarT, ImplicitParamT
  };
  using Variant = std::variant<Syntax::ForallT, Syntax::ForallVisT, Syntax::AppT, Syntax::AppKindT, Syntax::SigT,
                               Syntax::VarT, Syntax::ConT, Syntax::PromotedT, Syntax::InfixT, Syntax::UInfixT,
                               Syntax::PromotedInfixT, Syntax::PromotedUInfixT, Syntax::ParensT, Syntax::ArrowT,
                               Syntax::EqualityT, Syntax::StarT, Syntax::ImplicitParamT>;

  template <class C>
  requires(!std::is_same_v<std::decay_t<C>, Type>) Type(C c);

  Kind kind() const noexcept;
  const Variant& node() const noexcept;
  template <class C>
  const C* get_if() const noexcept;

  friend bool operator==(const Type& a, const Type& b);

 private:
  Kern::Ref<const detail::TypeNode> n_;
};
using Kind = Type;
using Pred = Type;
using Cxt = std::vector<Type>;

// A type-variable binder with a flag: PlainTV (no kind written) or KindedTV.
template <class Flag>
struct TyVarBndr {
  Name name;
  Flag flag;
  std::optional<Type> kind;  // set for KindedTV

  bool isKinded() const noexcept { return kind.has_value(); }
  friend bool operator==(const TyVarBndr&, const TyVarBndr&) = default;
};
template <class Flag>
TyVarBndr<Flag> PlainTV(Name n, Flag f) {
  return {std::move(n), std::move(f), std::nullopt};
}
template <class Flag>
TyVarBndr<Flag> KindedTV(Name n, Flag f, Type k) {
  return {std::move(n), std::move(f), std::move(k)};
}
// The binder with its flag mapped, name and kind kept.
template <class Flag, class F>
auto fmapFlag(F&& f, const TyVarBndr<Flag>& b) -> TyVarBndr<std::decay_t<decltype(f(b.flag))>> {
  return {b.name, f(b.flag), b.kind};
}

struct ForallT {
  std::vector<TyVarBndr<Specificity>> binders;
  Cxt context;
  Type body;
  friend bool operator==(const ForallT&, const ForallT&) = default;
};
struct ForallVisT {
  std::vector<TyVarBndr<Unit>> binders;
  Type body;
  friend bool operator==(const ForallVisT&, const ForallVisT&) = default;
};
struct AppT {
  Type fun;
  Type arg;
  friend bool operator==(const AppT&, const AppT&) = default;
};
// A visible kind application, "T @k".
struct AppKindT {
  Type type;
  Kind kind;
  friend bool operator==(const AppKindT&, const AppKindT&) = default;
};
struct SigT {
  Type type;
  Kind kind;
  friend bool operator==(const SigT&, const SigT&) = default;
};
struct VarT {
  Name name;
  friend bool operator==(const VarT&, const VarT&) = default;
};
struct ConT {
  Name name;
  friend bool operator==(const ConT&, const ConT&) = default;
};
struct PromotedT {
  Name name;
  friend bool operator==(const PromotedT&, const PromotedT&) = default;
};
// Infix applications: InfixT is associated as written, UInfixT is a link of
// a chain whose association the operators' fixities decide.
struct InfixT {
  Type left;
  Name op;
  Type right;
  friend bool operator==(const InfixT&, const InfixT&) = default;
};
struct UInfixT {
  Type left;
  Name op;
  Type right;
  friend bool operator==(const UInfixT&, const UInfixT&) = default;
};
struct PromotedInfixT {
  Type left;
  Name op;
  Type right;
  friend bool operator==(const PromotedInfixT&, const PromotedInfixT&) = default;
};
struct PromotedUInfixT {
  Type left;
  Name op;
  Type right;
  friend bool operator==(const PromotedUInfixT&, const PromotedUInfixT&) = default;
};
struct ParensT {
  Type type;
  friend bool operator==(const ParensT&, const ParensT&) = default;
};
struct ArrowT {
  friend bool operator==(const ArrowT&, const ArrowT&) = default;
};
struct EqualityT {
  friend bool operator==(const EqualityT&, const EqualityT&) = default;
};
struct StarT {
  friend bool operator==(const StarT&, const StarT&) = default;
};
// "?x :: t".
struct ImplicitParamT {
  String name;
  Type type;
  friend bool operator==(const ImplicitParamT&, const ImplicitParamT&) = default;
};

namespace detail {
struct TypeNode : Kern::RefCounted {
  template <class C>
  explicit TypeNode(C&& c) : v(std::forward<C>(c)) {}
  Type::Variant v;
};
}  // namespace detail

template <class C>
requires(!std::is_same_v<std::decay_t<C>, Type>) Type::Type(C c)
    : n_(Kern::makeRef<detail::TypeNode>(std::move(c))) {}
inline Type::Kind Type::kind() const noexcept { return static_cast<Kind>(n_->v.index()); }
inline const Type::Variant& Type::node() const noexcept { return n_->v; }
template <class C>
const C* Type::get_if() const noexcept {
  return std::get_if<C>(&n_->v);
}
inline bool operator==(const Type& a, const Type& b) { return a.n_.get() == b.n_.get() || a.n_->v == b.n_->v; }

// Walks of type trees that recurse on the native stack (the text forms
// here, the type walks of the libraries above) count their levels, every
// such walk running in a thread together: past maxNesting levels the walk
// refuses the tree instead of running off the stack. The outermost walk of
// the descent names the refusal and chooses its failure. Building, copying
// and destroying trees do not count.
inline constexpr int maxNesting = 2000;
class Nesting {
 public:
  // One level deeper in the walk `who` (its qualified name, for the
  // message); past the limit it raises ErrorCall, or QFailure when the
  // outermost walk is a Q computation (inQ).
  explicit Nesting(const char* who, bool inQ = false) {
    State& s = state();
    if (s.depth == 0) {
      s.who = who;
      s.inQ = inQ;
    }
    if (++s.depth > maxNesting) refuse();
  }
  ~Nesting() { --state().depth; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

 private:
  struct State {
    int depth = 0;
    const char* who = nullptr;
    bool inQ = false;
  };
  static State& state() noexcept;
  [[noreturn]] static void refuse();
};

// Builders of the common shapes.
inline Type varT(Name n) { return VarT{std::move(n)}; }
inline Type conT(Name n) { return ConT{std::move(n)}; }
inline Type appT(Type f, Type x) { return AppT{std::move(f), std::move(x)}; }
inline Type starT() { return StarT{}; }
// "a -> b".
inline Type arrowTo(Type a, Type b) { return AppT{AppT{ArrowT{}, std::move(a)}, std::move(b)}; }
// The binder as a type: VarT n, or SigT (VarT n) k for a kinded binder.
template <class Flag>
Type bndrAsType(const TyVarBndr<Flag>& b) {
  if (b.kind) return SigT{VarT{b.name}, *b.kind};
  return VarT{b.name};
}

// ---- constructors ----------------------------------------------------------

enum class SourceUnpackedness : std::uint8_t { NoSourceUnpackedness, SourceNoUnpack, SourceUnpack };
enum class SourceStrictness : std::uint8_t { NoSourceStrictness, SourceLazy, SourceStrict };
// The annotations written on a constructor field.
struct Bang {
  SourceUnpackedness unpackedness = SourceUnpackedness::NoSourceUnpackedness;
  SourceStrictness strictness = SourceStrictness::NoSourceStrictness;
  friend bool operator==(const Bang&, const Bang&) = default;
};
struct BangType {
  Bang bang;
  Type type;
  friend bool operator==(const BangType&, const BangType&) = default;
};
struct VarBangType {
  Name name;
  Bang bang;
  Type type;
  friend bool operator==(const VarBangType&, const VarBangType&) = default;
};

struct NormalC;
struct RecC;
struct InfixC;
struct ForallC;
struct GadtC;
struct RecGadtC;

class Con {
 public:
  enum class Kind : std::uint8_t { NormalC, RecC, InfixC, ForallC, GadtC, RecGadtC };
  using Variant = std::variant<Syntax::NormalC, Syntax::RecC, Syntax::InfixC, Syntax::ForallC, Syntax::GadtC,
                               Syntax::RecGadtC>;

  template <class C>
  requires(!std::is_same_v<std::decay_t<C>, Con>) Con(C c);

  Kind kind() const noexcept;
  const Variant& node() const noexcept;
  template <class C>
  const C* get_if() const noexcept;

  friend bool operator==(const Con& a, const Con& b);

 private:
  Kern::Ref<const detail::ConNode> n_;
};

struct NormalC {
  Name name;
  std::vector<BangType> fields;
  friend bool operator==(const NormalC&, const NormalC&) = default;
};
struct RecC {
  Name name;
  std::vector<VarBangType> fields;
  friend bool operator==(const RecC&, const RecC&) = default;
};
struct InfixC {
  BangType left;
  Name name;
  BangType right;
  friend bool operator==(const InfixC&, const InfixC&) = default;
};
struct ForallC {
  std::vector<TyVarBndr<Specificity>> binders;
  Cxt context;
  Con con;
  friend bool operator==(const ForallC&, const ForallC&) = default;
};
// "C1, C2 :: f1 -> f2 -> T a": several names may share one signature.
struct GadtC {
  std::vector<Name> names;
  std::vector<BangType> fields;
  Type result;
  friend bool operator==(const GadtC&, const GadtC&) = default;
};
struct RecGadtC {
  std::vector<Name> names;
  std::vector<VarBangType> fields;
  Type result;
  friend bool operator==(const RecGadtC&, const RecGadtC&) = default;
};

namespace detail {
struct ConNode : Kern::RefCounted {
  template <class C>
  explicit ConNode(C&& c) : v(std::forward<C>(c)) {}
  Con::Variant v;
};
}  // namespace detail

template <class C>
requires(!std::is_same_v<std::decay_t<C>, Con>) Con::Con(C c) : n_(Kern::makeRef<detail::ConNode>(std::move(c))) {}
inline Con::Kind Con::kind() const noexcept { return static_cast<Kind>(n_->v.index()); }
inline const Con::Variant& Con::node() const noexcept { return n_->v; }
template <class C>
const C* Con::get_if() const noexcept {
  return std::get_if<C>(&n_->v);
}
inline bool operator==(const Con& a, const Con& b) { return a.n_.get() == b.n_.get() || a.n_->v == b.n_->v; }

// ---- declarations ----------------------------------------------------------

enum class DerivStrategy : std::uint8_t { StockStrategy, AnyclassStrategy, NewtypeStrategy };
struct DerivClause {
  std::optional<DerivStrategy> strategy;
  Cxt preds;
  friend bool operator==(const DerivClause&, const DerivClause&) = default;
};
// One equation of a type family instance, "forall bs. lhs = rhs".
struct TySynEqn {
  std::optional<std::vector<TyVarBndr<Unit>>> binders;
  Type lhs;
  Type rhs;
  friend bool operator==(const TySynEqn&, const TySynEqn&) = default;
};
// A LINE pragma, the only pragma the trees carry.
struct LineP {
  int line;
  String file;
  friend bool operator==(const LineP&, const LineP&) = default;
};

struct DataD;
struct NewtypeD;
struct TypeDataD;
struct DataInstD;
struct NewtypeInstD;
struct DataFamilyD;
struct OpenTypeFamilyD;
struct TySynD;
struct TySynInstD;
struct ClassD;
struct PragmaD;
struct InstanceD;
struct FunD;

class Dec {
 public:
  enum class Kind : std::uint8_t {
    DataD, NewtypeD, TypeDataD, DataInstD, NewtypeInstD, DataFamilyD, OpenTypeFamilyD, TySynD, TySynInstD, ClassD,
    PragmaD, InstanceD, FunD
  };
  using Variant = std::variant<Syntax::DataD, Syntax::NewtypeD, Syntax::TypeDataD, Syntax::DataInstD,
                               Syntax::NewtypeInstD, Syntax::DataFamilyD, Syntax::OpenTypeFamilyD, Syntax::TySynD,
                               Syntax::TySynInstD, Syntax::ClassD, Syntax::PragmaD, Syntax::InstanceD, Syntax::FunD>;

  template <class C>
  requires(!std::is_same_v<std::decay_t<C>, Dec>) Dec(C c);

  Kind kind() const noexcept;
  const Variant& node() const noexcept;
  template <class C>
  const C* get_if() const noexcept;

  friend bool operator==(const Dec& a, const Dec& b);

 private:
  Kern::Ref<const detail::DecNode> n_;
};

struct DataD {
  Cxt context;
  Name name;
  std::vector<TyVarBndr<Unit>> binders;
  std::optional<Kind> kind;
  std::vector<Con> cons;
  std::vector<DerivClause> deriving;
  friend bool operator==(const DataD&, const DataD&) = default;
};
struct NewtypeD {
  Cxt context;
  Name name;
  std::vector<TyVarBndr<Unit>> binders;
  std::optional<Kind> kind;
  Con con;
  std::vector<DerivClause> deriving;
  friend bool operator==(const NewtypeD&, const NewtypeD&) = default;
};
struct TypeDataD {
  Name name;
  std::vector<TyVarBndr<Unit>> binders;
  std::optional<Kind> kind;
  std::vector<Con> cons;
  friend bool operator==(const TypeDataD&, const TypeDataD&) = default;
};
struct DataInstD {
  Cxt context;
  std::optional<std::vector<TyVarBndr<Unit>>> binders;
  Type head;
  std::optional<Kind> kind;
  std::vector<Con> cons;
  std::vector<DerivClause> deriving;
  friend bool operator==(const DataInstD&, const DataInstD&) = default;
};
struct NewtypeInstD {
  Cxt context;
  std::optional<std::vector<TyVarBndr<Unit>>> binders;
  Type head;
  std::optional<Kind> kind;
  Con con;
  std::vector<DerivClause> deriving;
  friend bool operator==(const NewtypeInstD&, const NewtypeInstD&) = default;
};
struct DataFamilyD {
  Name name;
  std::vector<TyVarBndr<Unit>> binders;
  std::optional<Kind> kind;
  friend bool operator==(const DataFamilyD&, const DataFamilyD&) = default;
};
struct OpenTypeFamilyD {
  Name name;
  std::vector<TyVarBndr<Unit>> binders;
  std::optional<Kind> kind;
  friend bool operator==(const OpenTypeFamilyD&, const OpenTypeFamilyD&) = default;
};
struct TySynD {
  Name name;
  std::vector<TyVarBndr<Unit>> binders;
  Type rhs;
  friend bool operator==(const TySynD&, const TySynD&) = default;
};
struct TySynInstD {
  TySynEqn eqn;
  friend bool operator==(const TySynInstD&, const TySynInstD&) = default;
};
struct ClassD {
  Cxt context;
  Name name;
  std::vector<TyVarBndr<Unit>> binders;
  std::vector<Dec> decs;
  friend bool operator==(const ClassD&, const ClassD&) = default;
};
struct PragmaD {
  LineP pragma;
  friend bool operator==(const PragmaD&, const PragmaD&) = default;
};
// The overlap annotation of an instance.
enum class Overlap : std::uint8_t { Overlappable, Overlapping, Overlaps, Incoherent };
// "instance context => head where decs".
struct InstanceD {
  std::optional<Overlap> overlap;
  Cxt context;
  Type head;
  std::vector<Dec> decs;
  friend bool operator==(const InstanceD&, const InstanceD&) = default;
};
// One equation of a function, "f pats = body where decs".
struct Clause {
  std::vector<Pat> pats;
  Body body;
  std::vector<Dec> decs;
  friend bool operator==(const Clause&, const Clause&) = default;
};
struct FunD {
  Name name;
  std::vector<Clause> clauses;
  friend bool operator==(const FunD&, const FunD&) = default;
};

namespace detail {
struct DecNode : Kern::RefCounted {
  template <class C>
  explicit DecNode(C&& c) : v(std::forward<C>(c)) {}
  Dec::Variant v;
};
}  // namespace detail

template <class C>
requires(!std::is_same_v<std::decay_t<C>, Dec>) Dec::Dec(C c) : n_(Kern::makeRef<detail::DecNode>(std::move(c))) {}
inline Dec::Kind Dec::kind() const noexcept { return static_cast<Kind>(n_->v.index()); }
inline const Dec::Variant& Dec::node() const noexcept { return n_->v; }
template <class C>
const C* Dec::get_if() const noexcept {
  return std::get_if<C>(&n_->v);
}
inline bool operator==(const Dec& a, const Dec& b) { return a.n_.get() == b.n_.get() || a.n_->v == b.n_->v; }

// Builders of instances and functions.
inline Clause clause(std::vector<Pat> ps, Body b, std::vector<Dec> ds) {
  return Clause{std::move(ps), std::move(b), std::move(ds)};
}
inline Dec funD(Name n, std::vector<Clause> cs) { return FunD{std::move(n), std::move(cs)}; }
inline Dec instanceD(Cxt context, Type head, std::vector<Dec> ds) {
  return InstanceD{std::nullopt, std::move(context), std::move(head), std::move(ds)};
}

// ---- reified information ---------------------------------------------------

struct ClassI {
  Dec dec;
  std::vector<Dec> instances;
  friend bool operator==(const ClassI&, const ClassI&) = default;
};
struct ClassOpI {
  Name name;
  Type type;
  Name parent;
  friend bool operator==(const ClassOpI&, const ClassOpI&) = default;
};
struct TyConI {
  Dec dec;
  friend bool operator==(const TyConI&, const TyConI&) = default;
};
struct FamilyI {
  Dec dec;
  std::vector<Dec> instances;
  friend bool operator==(const FamilyI&, const FamilyI&) = default;
};
struct PrimTyConI {
  Name name;
  int arity;
  bool unlifted;
  friend bool operator==(const PrimTyConI&, const PrimTyConI&) = default;
};
struct DataConI {
  Name name;
  Type type;
  Name parent;
  friend bool operator==(const DataConI&, const DataConI&) = default;
};
struct PatSynI {
  Name name;
  Type type;
  friend bool operator==(const PatSynI&, const PatSynI&) = default;
};
struct VarI {
  Name name;
  Type type;
  std::optional<Dec> dec;
  friend bool operator==(const VarI&, const VarI&) = default;
};
struct TyVarI {
  Name name;
  Type type;
  friend bool operator==(const TyVarI&, const TyVarI&) = default;
};
// What reification knows about a name.
using Info = std::variant<ClassI, ClassOpI, TyConI, FamilyI, PrimTyConI, DataConI, PatSynI, VarI, TyVarI>;

// ---- fixities --------------------------------------------------------------

enum class FixityDirection : std::uint8_t { InfixL, InfixR, InfixN };
struct Fixity {
  int precedence;
  FixityDirection direction;
  friend bool operator==(const Fixity&, const Fixity&) = default;
};
// The fixity of an operator without a declaration: infixl 9.
inline constexpr Fixity defaultFixity{9, FixityDirection::InfixL};

// The role of a type constructor's parameter.
enum class Role : std::uint8_t { NominalR, RepresentationalR, PhantomR, InferR };

}  // namespace Language::Lumen::TH::Syntax

// ---- text forms ------------------------------------------------------------

namespace Kern {

#define KERN_TH_SHOW(T)                                                          \
  template <>                                                                    \
  struct Show<Language::Lumen::TH::Syntax::T> : ShowDefaults<Language::Lumen::TH::Syntax::T> { \
    static void showsPrec(int d, const Language::Lumen::TH::Syntax::T& x, String& out); \
  }
// "SpecifiedSpec"; "AppT (ConT T) (VarT a)", "ForallT [PlainTV a SpecifiedSpec] [] (VarT a)";
// "NormalC C [(Bang NoSourceUnpackedness NoSourceStrictness,ConT Int)]"; "DataD [] T [] Nothing [] []";
// "TyConI (...)"; "Fixity 9 InfixL".
KERN_TH_SHOW(Specificity);
KERN_TH_SHOW(Type);
KERN_TH_SHOW(Bang);
KERN_TH_SHOW(BangType);
KERN_TH_SHOW(VarBangType);
KERN_TH_SHOW(Con);
KERN_TH_SHOW(DerivClause);
KERN_TH_SHOW(Dec);
KERN_TH_SHOW(Info);
KERN_TH_SHOW(FixityDirection);
KERN_TH_SHOW(Fixity);
// "Overlapping"; "Clause [] (NormalB (VarE x)) []"; "PhantomR".
KERN_TH_SHOW(Overlap);
KERN_TH_SHOW(Clause);
KERN_TH_SHOW(Role);
#undef KERN_TH_SHOW

// "PlainTV a ()", "KindedTV a SpecifiedSpec StarT".
template <class Flag>
struct Show<Language::Lumen::TH::Syntax::TyVarBndr<Flag>> : ShowDefaults<Language::Lumen::TH::Syntax::TyVarBndr<Flag>> {
  static void showsPrec(int d, const Language::Lumen::TH::Syntax::TyVarBndr<Flag>& b, String& out) {
    if (b.kind)
      showConstructor(d, "KindedTV", out, b.name, b.flag, *b.kind);
    else
      showConstructor(d, "PlainTV", out, b.name, b.flag);
  }
};

}  // namespace Kern

namespace Language::Lumen::TH::Syntax {
std::ostream& operator<<(std::ostream& os, const Type& t);
std::ostream& operator<<(std::ostream& os, const Con& c);
std::ostream& operator<<(std::ostream& os, const Dec& d);
std::ostream& operator<<(std::ostream& os, const Info& i);
std::ostream& operator<<(std::ostream& os, const Fixity& f);
std::ostream& operator<<(std::ostream& os, Role r);
template <class Flag>
std::ostream& operator<<(std::ostream& os, const TyVarBndr<Flag>& b) {
  return Kern::showTo(os, b);
}
}  // namespace Language::Lumen::TH::Syntax

namespace Language::Lumen::TH::Ppr {
// Source text of types ("forall a . Maybe a -> [a]"), of constructors and of
// declarations ("data T a = C a Int"); see docs/kern.md for the rendering.
using Kern::String;
void pprType(int prec, const Syntax::Type& t, String& out);
String pprint(const Syntax::Type& t);
String pprint(const Syntax::Con& c);
String pprint(const Syntax::Dec& d);
}  // namespace Language::Lumen::TH::Ppr

KERN_STD_FORMATTER(Language::Lumen::TH::Syntax::Type);
KERN_STD_FORMATTER(Language::Lumen::TH::Syntax::Dec);

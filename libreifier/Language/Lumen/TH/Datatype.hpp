// Normalised descriptions of data-like declarations (DatatypeInfo holding
// ConstructorInfo values), and the operations on syntax trees that build
// and rewrite them: substitution and free variables, infix resolution and
// fixity texts.
//
// The descriptions are plain values with their fields in a fixed order;
// consumers may take them apart by position. Everything that asks the
// declaration context (fresh names, fixities, reification) is a Q
// computation over a Syntax::Quasi.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include <Kern/Either.hpp>
#include <Kern/Lazy.hpp>
#include <Language/Lumen/TH/Datatype/TyVarBndr.hpp>
#include <Language/Lumen/TH/Quasi.hpp>
#include <Language/Lumen/TH/Syntax/Dec.hpp>

namespace Language::Lumen::TH::Datatype {

using Syntax::Cxt;
using Syntax::Fixity;
using Syntax::FixityDirection;
using Syntax::Kind;
using Syntax::Name;
using Syntax::Q;
using Syntax::Quasi;
using Syntax::Type;
using Syntax::Unit;
using TyVarBndr::tvKind;
using TyVarBndr::tvName;
using TyVarBndrUnit = Syntax::TyVarBndr<Unit>;

// ---- the description model -------------------------------------------------

enum class Strictness : std::uint8_t { UnspecifiedStrictness, Lazy, Strict };
enum class Unpackedness : std::uint8_t { UnspecifiedUnpackedness, NoUnpack, Unpack };
enum class DatatypeVariant : std::uint8_t { Datatype, Newtype, DataInstance, NewtypeInstance, TypeData };

struct FieldStrictness {
  Unpackedness fieldUnpackedness;
  Strictness fieldStrictness;
  friend bool operator==(const FieldStrictness&, const FieldStrictness&) = default;
  friend auto operator<=>(const FieldStrictness&, const FieldStrictness&) = default;
};
inline constexpr FieldStrictness isStrictAnnot{Unpackedness::UnspecifiedUnpackedness, Strictness::Strict};
inline constexpr FieldStrictness notStrictAnnot{Unpackedness::UnspecifiedUnpackedness,
                                                Strictness::UnspecifiedStrictness};
inline constexpr FieldStrictness unpackedAnnot{Unpackedness::Unpack, Strictness::Strict};

// Prefix, infix or record constructor; a record's field selectors in order.
struct ConstructorVariant {
  enum class Kind : std::uint8_t { NormalConstructor, InfixConstructor, RecordConstructor };
  Kind kind;
  std::vector<Name> fieldNames;  // RecordConstructor only

  friend bool operator==(const ConstructorVariant&, const ConstructorVariant&) = default;
  friend std::strong_ordering operator<=>(const ConstructorVariant& a, const ConstructorVariant& b) {
    if (auto c = a.kind <=> b.kind; c != 0) return c;
    return a.fieldNames <=> b.fieldNames;
  }
};
inline const ConstructorVariant NormalConstructor{ConstructorVariant::Kind::NormalConstructor, {}};
inline const ConstructorVariant InfixConstructor{ConstructorVariant::Kind::InfixConstructor, {}};
[[nodiscard]] inline ConstructorVariant RecordConstructor(std::vector<Name> fields) {
  return {ConstructorVariant::Kind::RecordConstructor, std::move(fields)};
}

struct ConstructorInfo {
  Name constructorName;
  std::vector<TyVarBndrUnit> constructorVars;
  Cxt constructorContext;
  std::vector<Type> constructorFields;
  std::vector<FieldStrictness> constructorStrictness;
  ConstructorVariant constructorVariant;
  friend bool operator==(const ConstructorInfo&, const ConstructorInfo&) = default;
};

struct DatatypeInfo {
  Cxt datatypeContext;
  Name datatypeName;
  std::vector<TyVarBndrUnit> datatypeVars;
  std::vector<Type> datatypeInstTypes;
  DatatypeVariant datatypeVariant;
  Kind datatypeReturnKind;
  std::vector<ConstructorInfo> datatypeCons;
  friend bool operator==(const DatatypeInfo&, const DatatypeInfo&) = default;
};

// ---- substitution and free variables ---------------------------------------
//
// The walks over types below (substitution, free variables, synonyms,
// unification) recurse, so a type nested deeper than Syntax::maxNesting
// levels is refused: with ErrorCall from the plain functions and QFailure
// from the Q computations ("...: a type nested deeper than 2000 levels").

// From type-variable names to types, in the ordering of names.
using Substitution = std::map<Name, Type>;

// The type with every free variable that s binds replaced by its type (the
// inserted type is not substituted again). Binders that would capture a
// free variable of an inserted type are renamed: to "f" followed by the
// old name, repeated while the name is still free in the inserted types,
// the scope or the other binders.
[[nodiscard]] Type applySubstitution(const Substitution& s, const Type& t);
// The constructor's own variables shadow keys of s in its context and
// fields; a variable that would capture is renamed as for a forall.
[[nodiscard]] ConstructorInfo applySubstitution(const Substitution& s, const ConstructorInfo& c);
template <class T>
[[nodiscard]] std::vector<T> applySubstitution(const Substitution& s, const std::vector<T>& xs) {
  std::vector<T> out;
  out.reserve(xs.size());
  for (const T& x : xs) out.push_back(applySubstitution(s, x));
  return out;
}

// Free variables in order of first occurrence, binder kinds first.
[[nodiscard]] std::vector<Name> freeVariables(const Type& t);
[[nodiscard]] std::vector<Name> freeVariables(const ConstructorInfo& c);
[[nodiscard]] std::vector<Name> freeVariables(const std::vector<Type>& ts);
[[nodiscard]] std::vector<Name> freeVariables(const std::vector<ConstructorInfo>& cs);

// s1 with s2 applied to its values, united with s2 (s1 wins on shared keys).
[[nodiscard]] Substitution combineSubstitutions(const Substitution& s1, const Substitution& s2);
// The type with each free variable renamed to a fresh name of the same base.
[[nodiscard]] Q<Type> freshenFreeVariables(Type t);
// The free variables as binders, each kind variable before its users.
[[nodiscard]] std::vector<TyVarBndrUnit> freeVariablesWellScoped(const std::vector<Type>& ts);
// The type closed over its free variables with one outer forall.
[[nodiscard]] Type quantifyType(const Type& t);
// The binder with the flag SpecifiedSpec.
template <class Flag>
[[nodiscard]] Syntax::TyVarBndr<Syntax::Specificity> specifiedBinder(const Syntax::TyVarBndr<Flag>& b) {
  return {b.name, Syntax::SpecifiedSpec, b.kind};
}

// ---- synonyms and application spines ---------------------------------------

// An argument of an application spine: ordinary (AppT) or a visible kind
// argument (AppKindT).
struct TypeArg {
  enum class Kind : std::uint8_t { TANormal, TyArg };
  Kind kind;
  Type type;
  friend bool operator==(const TypeArg&, const TypeArg&) = default;
};
[[nodiscard]] inline TypeArg TANormal(Type t) { return {TypeArg::Kind::TANormal, std::move(t)}; }
[[nodiscard]] inline TypeArg TyArg(Type k) { return {TypeArg::Kind::TyArg, std::move(k)}; }
// The ordinary arguments, in order.
[[nodiscard]] std::vector<Type> filterTANormals(const std::vector<TypeArg>& args);
// The head and the arguments left to right; parentheses on the way down the
// function position are looked through.
[[nodiscard]] std::pair<Type, std::vector<TypeArg>> splitTypeApplication(const Type& t);
// The head applied to the arguments, AppT or AppKindT each.
[[nodiscard]] Type applyTypeArgs(Type head, const std::vector<TypeArg>& args);

// Every saturated use of a type synonym replaced by its right-hand side,
// until none is left. A name that cannot be reified counts as no synonym.
// Fails (QFailure) on a synonym whose right-hand side leads back to itself,
// directly or through other synonyms ("the type synonym S refers to
// itself"), and on a type nested too deep (above).
[[nodiscard]] Q<Type> resolveTypeSynonyms(Type t);
[[nodiscard]] inline Q<Kind> resolveKindSynonyms(Kind k) { return resolveTypeSynonyms(std::move(k)); }
[[nodiscard]] inline Q<Syntax::Pred> resolvePredSynonyms(Syntax::Pred p) { return resolveTypeSynonyms(std::move(p)); }

// ---- unification -----------------------------------------------------------

// The substitution that makes t and u equal, or the pair at which they differ.
[[nodiscard]] Kern::Either<std::pair<Type, Type>, Substitution> unify(const Type& t, const Type& u);
// Synonyms expanded, then the first type unified with each of the others;
// fails with "Unable to unify types (X) and (Y)".
[[nodiscard]] Q<Substitution> unifyTypes(std::vector<Type> ts);

// ---- function-type telescopes ----------------------------------------------

// A quantifier of a telescope: visible (forall a ->) or invisible (forall a.).
struct ForallVis {
  std::vector<TyVarBndrUnit> binders;
  friend bool operator==(const ForallVis&, const ForallVis&) = default;
};
struct ForallInvis {
  std::vector<Syntax::TyVarBndr<Syntax::Specificity>> binders;
  friend bool operator==(const ForallInvis&, const ForallInvis&) = default;
};
using ForallTelescope = std::variant<ForallVis, ForallInvis>;
// One step of a telescope: a quantifier, a context before "=>", or an
// anonymous argument before "->". A telescope is the steps in order (the
// empty one is FANil).
struct FAForalls {
  ForallTelescope telescope;
  friend bool operator==(const FAForalls&, const FAForalls&) = default;
};
struct FACxt {
  Cxt context;
  friend bool operator==(const FACxt&, const FACxt&) = default;
};
struct FAAnon {
  Type arg;
  friend bool operator==(const FAAnon&, const FAAnon&) = default;
};
using FunArg = std::variant<FAForalls, FACxt, FAAnon>;
using FunArgs = std::vector<FunArg>;
// A visible argument: a binder of a visible quantifier, or an anonymous one.
struct VisFADep {
  TyVarBndrUnit binder;
  friend bool operator==(const VisFADep&, const VisFADep&) = default;
};
struct VisFAAnon {
  Type arg;
  friend bool operator==(const VisFAAnon&, const VisFAAnon&) = default;
};
using VisFunArg = std::variant<VisFADep, VisFAAnon>;

// The telescope and the result; a forall's context is always a step, empty or not.
[[nodiscard]] std::pair<FunArgs, Type> splitFunArgs(const Type& t);
[[nodiscard]] Type joinFunArgs(const FunArgs& args, Type res);
// Every type the telescope mentions, binders as types.
[[nodiscard]] std::vector<Type> funArgsAsTypes(const FunArgs& args);
// Each element paired with the next visible argument, and the rest of the
// telescope. Raises ErrorCall "filterVisFunArgsUpTo.go_fun_args: Too few
// FunArgs" when the visible arguments run out first.
template <class X>
[[nodiscard]] std::pair<std::vector<std::pair<X, VisFunArg>>, FunArgs> filterVisFunArgsUpTo(
    const std::vector<X>& xs, const FunArgs& args);
// A fresh binder (base "x") for each anonymous argument, in order, and the
// telescope with each of them a visible quantifier over its binder.
[[nodiscard]] Q<std::pair<std::vector<TyVarBndrUnit>, FunArgs>> bindAnonFunArgs(FunArgs args);

namespace detail {
[[noreturn]] void tooFewFunArgs();
}

template <class X>
std::pair<std::vector<std::pair<X, VisFunArg>>, FunArgs> filterVisFunArgsUpTo(const std::vector<X>& xs,
                                                                              const FunArgs& args) {
  std::vector<std::pair<X, VisFunArg>> pairs;
  std::size_t next = 0, i = 0;
  while (next < xs.size()) {
    if (i == args.size()) detail::tooFewFunArgs();
    const FunArg& a = args[i];
    if (const auto* anon = std::get_if<FAAnon>(&a)) {
      pairs.emplace_back(xs[next++], VisFAAnon{anon->arg});
      ++i;
    } else if (const auto* fs = std::get_if<FAForalls>(&a); fs && std::holds_alternative<ForallVis>(fs->telescope)) {
      const auto& bs = std::get<ForallVis>(fs->telescope).binders;
      std::size_t j = 0;
      while (j < bs.size() && next < xs.size()) pairs.emplace_back(xs[next++], VisFADep{bs[j++]});
      if (j < bs.size()) {
        FunArgs rest{FAForalls{ForallVis{std::vector<TyVarBndrUnit>(bs.begin() + static_cast<std::ptrdiff_t>(j), bs.end())}}};
        rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
        return {std::move(pairs), std::move(rest)};
      }
      ++i;
    } else {
      ++i;
    }
  }
  return {std::move(pairs), FunArgs(args.begin() + static_cast<std::ptrdiff_t>(i), args.end())};
}

// ---- normalisation and reification ----------------------------------------

// A field's annotations as written, as the description's strictness.
[[nodiscard]] FieldStrictness bangToFieldStrictness(const Syntax::Bang& b);
// Pairs the two lists by position: a variable map (inner variable to outer
// variable) and the equality constraints where they cannot be matched.
[[nodiscard]] std::pair<std::map<Name, Name>, Cxt> mergeTypeArgs(const std::vector<Type>& outer,
                                                                 const std::vector<Type>& inner);
// InfixConstructor for an operator name (":+:") with two fields and a declared fixity.
[[nodiscard]] Q<ConstructorVariant> gadtConstructorVariant(std::vector<Type> fields, Name name);
// One constructor's descriptions (one per name of a GADT constructor), in the
// datatype's own variables. reified: the declaration came from reification.
[[nodiscard]] Q<std::vector<ConstructorInfo>> normalizeConFor(bool reified, Name typeName,
                                                              std::vector<TyVarBndrUnit> vars,
                                                              std::vector<Type> instTypes, Kind returnKind,
                                                              Syntax::Con con);
[[nodiscard]] Q<std::vector<ConstructorInfo>> normalizeCon(Name typeName, std::vector<TyVarBndrUnit> vars,
                                                           std::vector<Type> instTypes, Kind returnKind,
                                                           Syntax::Con con);
// A data, newtype, data instance, newtype instance or type-data declaration
// as a description; anything else fails with "normalizeDecFor: DataD or
// NewtypeD required".
[[nodiscard]] Q<DatatypeInfo> normalizeDecFor(bool reified, Syntax::Dec dec);
[[nodiscard]] Q<DatatypeInfo> normalizeDec(Syntax::Dec dec);

// The description of the datatype that a type constructor, data
// constructor or record selector belongs to.
[[nodiscard]] Q<DatatypeInfo> reifyDatatype(Name n);
// The constructor of that name (or with that record field); the lookup is
// deferred, so a missing one raises only when the value is demanded.
[[nodiscard]] Q<Kern::Lazy<ConstructorInfo>> reifyConstructor(Name n);
[[nodiscard]] Q<Kern::Lazy<ConstructorInfo>> reifyRecord(Name n);
// Reified information as a description; messages start with the entry name.
[[nodiscard]] Q<DatatypeInfo> normalizeInfoFor(std::string entry, bool reified, Syntax::Info info);
[[nodiscard]] Q<DatatypeInfo> normalizeInfo(Syntax::Info info);
// Raise ErrorCall "Datatype T does not have a constructor named C" (or "...
// any constructors with a record selector named f").
[[nodiscard]] ConstructorInfo lookupByConstructorName(const Name& n, const DatatypeInfo& d);
[[nodiscard]] ConstructorInfo lookupByRecordName(const Name& n, const DatatypeInfo& d);
// The datatype's name applied to its instance types, outer kind annotations removed.
[[nodiscard]] Type datatypeType(const DatatypeInfo& d);

// ---- declaration builders and predicates -----------------------------------

// data/newtype declarations without a kind signature; a non-empty derived
// list gives one deriving clause (no strategy) of ConT of each name.
[[nodiscard]] Q<Syntax::Dec> dataDCompat(Q<Cxt> context, Name name, std::vector<TyVarBndrUnit> binders,
                                         std::vector<Q<Syntax::Con>> cons, std::vector<Name> derived);
[[nodiscard]] Q<Syntax::Dec> newtypeDCompat(Q<Cxt> context, Name name, std::vector<TyVarBndrUnit> binders,
                                            Q<Syntax::Con> con, std::vector<Name> derived);
// type instance family patterns = rhs; binders, patterns, rhs run in that order.
[[nodiscard]] Q<Syntax::Dec> tySynInstDCompat(Name family, std::optional<std::vector<Q<TyVarBndrUnit>>> binders,
                                              std::vector<Q<Type>> patterns, Q<Type> rhs);
[[nodiscard]] std::optional<Q<Syntax::Dec>> pragLineDCompat(int line, Kern::String file);
// a -> b, a ~ b, C a1 ... an.
[[nodiscard]] Type arrowKCompat(Type a, Type b);
[[nodiscard]] Type equalPred(Type a, Type b);
[[nodiscard]] Type classPred(Name cls, const std::vector<Type>& args);
// The two sides of an equality (EqualityT or ConT of eqTypeName, no parentheses looked through).
[[nodiscard]] std::optional<std::pair<Type, Type>> asEqualPred(const Type& p);
// The class and its ordinary arguments of a class constraint.
[[nodiscard]] std::optional<std::pair<Name, std::vector<Type>>> asClassPred(const Type& p);

// ---- infix types and fixities ----------------------------------------------

// One unresolved chain flattened left to right: operand, operator,
// promoted, rest ... last operand.
struct InfixList {
  struct Link {
    Type operand;
    Name op;
    bool promoted;
  };
  std::vector<Link> links;
  Type last;
};
[[nodiscard]] InfixList flattenInfixChain(const Type& t);

// The type with every infix node applied with AppT and every unresolved
// chain associated by its operators' fixities. Operators that cannot be
// associated fail with "Precedence parsing error: cannot mix ...".
[[nodiscard]] Q<Type> resolveInfixT(Type t);
// The declared fixity; defaultFixity when none is declared; nothing when
// the lookup fails.
[[nodiscard]] Q<std::optional<Fixity>> reifyFixityCompat(Name n);
// "infixl 9", "infix 0", "infixr -1".
[[nodiscard]] Kern::String showFixity(const Fixity& f);
// "infixl", "infixr", "infix".
[[nodiscard]] Kern::String showFixityDirection(FixityDirection d);

}  // namespace Language::Lumen::TH::Datatype

// ---- text forms ------------------------------------------------------------

namespace Kern {
#define REIFIER_SHOW(T)                                                                          \
  template <>                                                                                    \
  struct Show<Language::Lumen::TH::Datatype::T> : ShowDefaults<Language::Lumen::TH::Datatype::T> { \
    static void showsPrec(int d, const Language::Lumen::TH::Datatype::T& x, String& out);        \
  }
// Nullary constructors by name, records in record syntax (parenthesised at
// precedence 11), "RecordConstructor [a,b]".
REIFIER_SHOW(Strictness);
REIFIER_SHOW(Unpackedness);
REIFIER_SHOW(DatatypeVariant);
REIFIER_SHOW(FieldStrictness);
REIFIER_SHOW(ConstructorVariant);
REIFIER_SHOW(ConstructorInfo);
REIFIER_SHOW(DatatypeInfo);
#undef REIFIER_SHOW
}  // namespace Kern

namespace Language::Lumen::TH::Datatype {
std::ostream& operator<<(std::ostream& os, Strictness x);
std::ostream& operator<<(std::ostream& os, Unpackedness x);
std::ostream& operator<<(std::ostream& os, DatatypeVariant x);
std::ostream& operator<<(std::ostream& os, const FieldStrictness& x);
std::ostream& operator<<(std::ostream& os, const ConstructorVariant& x);
std::ostream& operator<<(std::ostream& os, const ConstructorInfo& x);
std::ostream& operator<<(std::ostream& os, const DatatypeInfo& x);
// Reads "Newtype", "(TypeData)", ... (Language/Lumen/TH/Datatype/Read.hpp
// has the Kern::Read).
std::istream& operator>>(std::istream& is, DatatypeVariant& x);
}  // namespace Language::Lumen::TH::Datatype

// The small pieces of the bifunctor deriving (Data/Bifunctor/TH.hpp): kind
// tests on the type arguments, type and list utilities, fresh-name lists,
// the global names that generated code refers to, and the four functions
// that generated code calls at run time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <Language/Lumen/TH/Datatype.hpp>
#include <Language/Lumen/TH/Quasi.hpp>
#include <Language/Lumen/TH/Syntax/Dec.hpp>

namespace Data::Bifunctor::TH::Internal {

namespace S = Language::Lumen::TH::Syntax;
using S::Cxt;
using S::Exp;
using S::Kind;
using S::Name;
using S::Q;
using S::Quasi;
using S::Type;

// ---- run time ----------------------------------------------------------------

// What generated code calls for a type whose value needs no inspection: the
// first argument; the others are never looked at.
template <class A, class F, class G, class V>
[[nodiscard]] A bimapConst(A a, const F&, const G&, const V&) {
  return a;
}
template <class A, class F, class G, class Z, class V>
[[nodiscard]] A bifoldrConst(A a, const F&, const G&, const Z&, const V&) {
  return a;
}
template <class A, class F, class G, class V>
[[nodiscard]] A bifoldMapConst(A a, const F&, const G&, const V&) {
  return a;
}
template <class A, class F, class G, class V>
[[nodiscard]] A bitraverseConst(A a, const F&, const G&, const V&) {
  return a;
}

// ---- global names --------------------------------------------------------------

// The package of this library's run-time functions in generated code.
inline constexpr const char* dyadicPackage = "libdyadic";

// The four run-time functions above (libdyadic, Data.Bifunctor.TH.Internal).
const Name& bimapConstValName();
const Name& bifoldrConstValName();
const Name& bifoldMapConstValName();
const Name& bitraverseConstValName();
// kern-prim Kern.Prim.
const Name& coerceValName();
const Name& seqValName();
// base Kern.Base.
const Name& composeValName();
const Name& idValName();
const Name& flipValName();
const Name& fmapValName();
const Name& pureValName();
const Name& apValName();
const Name& liftA2ValName();
const Name& mappendValName();
const Name& memptyValName();
// base Kern.Err.
const Name& errorValName();
// base Data.Foldable, Data.Traversable, Data.Bifunctor, Data.Bifoldable, Data.Bitraversable.
const Name& foldrValName();
const Name& foldMapValName();
const Name& traverseValName();
const Name& bimapValName();
const Name& bifoldrValName();
const Name& bifoldMapValName();
const Name& bitraverseValName();
// base Data.Semigroup.Internal and Control.Applicative.
const Name& appEndoValName();
const Name& getDualValName();
const Name& unwrapMonadValName();
const Name& endoDataName();
const Name& dualDataName();
const Name& wrapMonadDataName();
// Interfaces: base Kern.Base, Data.Foldable, Data.Traversable, Data.Bifunctor,
// Data.Bifoldable, Data.Bitraversable.
const Name& functorTypeName();
const Name& foldableTypeName();
const Name& traversableTypeName();
const Name& bifunctorTypeName();
const Name& bifoldableTypeName();
const Name& bitraversableTypeName();

// ---- kinds -------------------------------------------------------------------

// Whether a type argument can have kind *: it has it, it cannot, or its kind
// is a kind variable that can be set to *.
class StarKindStatus {
 public:
  enum class Tag : std::uint8_t { NotKindStar, KindStar, IsKindVar };
  static StarKindStatus NotKindStar() { return StarKindStatus(Tag::NotKindStar, std::nullopt); }
  static StarKindStatus KindStar() { return StarKindStatus(Tag::KindStar, std::nullopt); }
  static StarKindStatus IsKindVar(Name k) { return StarKindStatus(Tag::IsKindVar, std::move(k)); }
  Tag tag() const noexcept { return tag_; }
  // The kind variable of an IsKindVar.
  const std::optional<Name>& kindVar() const noexcept { return var_; }
  friend bool operator==(const StarKindStatus&, const StarKindStatus&) = default;

 private:
  StarKindStatus(Tag t, std::optional<Name> v) : tag_(t), var_(std::move(v)) {}
  Tag tag_;
  std::optional<Name> var_;
};

// Only the outermost shape counts: a variable, or a signature of * or of a kind variable.
[[nodiscard]] StarKindStatus canRealizeKindStar(const Type& t);
[[nodiscard]] std::optional<Name> starKindStatusToName(const StarKindStatus& s);
[[nodiscard]] std::vector<Name> catKindVarNames(const std::vector<StarKindStatus>& ss);
// A type variable, or any type signed with the kind *.
[[nodiscard]] bool hasKindStar(const Type& t);
// The kind * or a type variable.
[[nodiscard]] bool isStarOrVar(const Kind& k);
// The kind of a signature; * for anything else.
[[nodiscard]] Kind tyKind(const Type& t);
// When t's kind has exactly n arrows between parts that are each * or a
// variable: the free variables of the parts.
[[nodiscard]] std::optional<std::vector<Name>> hasKindVarChain(int n, const Type& t);

// ---- type variables and applications ---------------------------------------------

// The variable under any number of kind signatures.
[[nodiscard]] std::optional<Name> varTToName_maybe(const Type& t);
// The same for a type known to be a variable; raises Kern::ErrorCall "Not a
// type variable!" (with the call site of error) for any other.
[[nodiscard]] Name varTToName(const Type& t);
[[nodiscard]] bool isTyVar(const Type& t);
// One outer kind signature removed.
[[nodiscard]] Type unSigT(const Type& t);

[[nodiscard]] Type applyTy(Type t, const std::vector<Type>& args);
[[nodiscard]] Type applyTyCon(const Name& n, const std::vector<Type>& args);
// The predicate "cls var".
[[nodiscard]] Type applyClass(const Name& cls, const Name& var);
// The head and the arguments in source order; parentheses and signatures on
// the function side are looked through, an infix application read as its
// operator applied to both operands.
[[nodiscard]] std::pair<Type, std::vector<Type>> unapplyTy(const Type& t);
// The contexts of the foralls passed and the parts between the arrows.
[[nodiscard]] std::pair<Cxt, std::vector<Type>> uncurryTy(const Type& t);
[[nodiscard]] std::vector<Kind> uncurryKind(const Kind& k);

[[nodiscard]] Type applySubstitutionKind(const std::map<Name, Kind>& s, const Type& t);
[[nodiscard]] Type substNameWithKind(const Name& n, const Kind& k, const Type& t);
[[nodiscard]] Type substNamesWithKindStar(const std::vector<Name>& ns, const Type& t);

// A variable of the list occurs in t, looking through applications and
// signatures only.
[[nodiscard]] bool mentionsName(const Type& t, const std::vector<Name>& ns);
[[nodiscard]] inline bool predMentionsName(const S::Pred& p, const std::vector<Name>& ns) {
  return mentionsName(p, ns);
}
// The dropped types are distinct variables that no remaining type mentions.
[[nodiscard]] bool canEtaReduce(const std::vector<Type>& remaining, const std::vector<Type>& dropped);

// ---- lists -------------------------------------------------------------------

template <class T>
[[nodiscard]] std::vector<T> filterByList(const std::vector<bool>& flags, const std::vector<T>& xs) {
  std::vector<T> out;
  for (std::size_t i = 0; i < std::min(flags.size(), xs.size()); ++i)
    if (flags[i]) out.push_back(xs[i]);
  return out;
}
template <class T>
[[nodiscard]] std::vector<T> filterByLists(const std::vector<bool>& flags, const std::vector<T>& xs,
                                           const std::vector<T>& ys) {
  std::vector<T> out;
  for (std::size_t i = 0; i < std::min({flags.size(), xs.size(), ys.size()}); ++i)
    out.push_back(flags[i] ? xs[i] : ys[i]);
  return out;
}
template <class T>
[[nodiscard]] std::pair<std::vector<T>, std::vector<T>> partitionByList(const std::vector<bool>& flags,
                                                                        const std::vector<T>& xs) {
  std::pair<std::vector<T>, std::vector<T>> out;
  for (std::size_t i = 0; i < std::min(flags.size(), xs.size()); ++i)
    (flags[i] ? out.first : out.second).push_back(xs[i]);
  return out;
}
template <class T>
[[nodiscard]] bool allDistinct(const std::vector<T>& xs) {
  std::set<T> seen;
  for (const T& x : xs)
    if (!seen.insert(x).second) return false;
  return true;
}
template <class A, class B, class C>
[[nodiscard]] const C& thd3(const std::tuple<A, B, C>& t) {
  return std::get<2>(t);
}
template <class T>
[[nodiscard]] std::optional<std::pair<std::vector<T>, T>> unsnoc(const std::vector<T>& xs) {
  if (xs.empty()) return std::nullopt;
  return std::pair(std::vector<T>(xs.begin(), xs.end() - 1), xs.back());
}

// ---- in the declaration context ----------------------------------------------------

// n fresh names from prefix1 ... prefixn, made in that order.
[[nodiscard]] Q<std::vector<Name>> newNameList(Kern::String prefix, int n);
// Whether the head is a type family whose parameters' arguments mention one of the names.
[[nodiscard]] Q<bool> isInTypeFamilyApp(std::vector<Name> names, Type fun, std::vector<Type> args);

}  // namespace Data::Bifunctor::TH::Internal

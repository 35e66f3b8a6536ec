// Writing Bifunctor, Bifoldable and Bitraversable implementations for data
// types, newtypes and data family instances described by declaration trees.
//
// The compile time of the language is modelled as kern's declaration
// context: a writer is a Q computation that reads the type through
// libreifier's reifyDatatype, checks that an implementation can exist, and
// yields an instance declaration or one expression as syntax trees. A type
// that cannot have the implementation is refused through the context's
// failure (Syntax::QFailure) with a fixed message, before anything is
// written. Generated code names what it calls by global names only (see
// Data/Bifunctor/TH/Internal.hpp).
#pragma once

#include <compare>
#include <iosfwd>
#include <optional>
#include <utility>
#include <vector>

#include <Data/Bifunctor/TH/Internal.hpp>
#include <Kern/Show.hpp>
#include <Language/Lumen/TH/Datatype.hpp>

namespace Data::Bifunctor::TH {

namespace S = Language::Lumen::TH::Syntax;
namespace D = Language::Lumen::TH::Datatype;
using S::Cxt;
using S::Dec;
using S::Exp;
using S::Name;
using S::Q;
using S::Type;

// ---- options and tags ----------------------------------------------------------

// How a type without constructors is written: true examines the value with
// an empty case expression, false forces it and raises "Void <method>".
struct Options {
  bool emptyCaseBehavior = false;
  friend bool operator==(const Options&, const Options&) = default;
  friend auto operator<=>(const Options&, const Options&) = default;
};
inline constexpr Options defaultOptions{false};

// The interface to implement and the operation to write.
enum class BiClass : std::uint8_t { Bifunctor, Bifoldable, Bitraversable };
enum class BiFun : std::uint8_t { Bimap, Bifoldr, BifoldMap, Bitraverse };

[[nodiscard]] BiClass methodClass(BiFun f);
// bimap, bifoldr, bifoldMap, bitraverse of base's modules.
[[nodiscard]] const Name& methodGlobalName(BiFun f);
// Bifoldable: bifoldr, then bifoldMap; the others one operation.
[[nodiscard]] std::vector<BiFun> classMethods(BiClass c);
[[nodiscard]] const Name& classGlobalName(BiClass c);

// ---- instance writers ------------------------------------------------------------

// One instance declaration, its methods in the interface's order.
[[nodiscard]] Q<std::vector<Dec>> deriveBiClassInstance(BiClass c, Options o, Name n);
[[nodiscard]] Q<std::vector<Dec>> deriveBifunctor(Name n);
[[nodiscard]] Q<std::vector<Dec>> deriveBifunctorOptions(Options o, Name n);
[[nodiscard]] Q<std::vector<Dec>> deriveBifoldable(Name n);
[[nodiscard]] Q<std::vector<Dec>> deriveBifoldableOptions(Options o, Name n);
[[nodiscard]] Q<std::vector<Dec>> deriveBitraversable(Name n);
[[nodiscard]] Q<std::vector<Dec>> deriveBitraversableOptions(Options o, Name n);

// ---- expression writers ----------------------------------------------------------

// The body of the operation, after the checks of its interface's instance.
[[nodiscard]] Q<Exp> makeBiFunExpression(BiFun f, Options o, Name n);
[[nodiscard]] Q<Exp> makeBimap(Name n);
[[nodiscard]] Q<Exp> makeBimapOptions(Options o, Name n);
[[nodiscard]] Q<Exp> makeBifoldr(Name n);
[[nodiscard]] Q<Exp> makeBifoldrOptions(Options o, Name n);
[[nodiscard]] Q<Exp> makeBifoldMap(Name n);
[[nodiscard]] Q<Exp> makeBifoldMapOptions(Options o, Name n);
[[nodiscard]] Q<Exp> makeBitraverse(Name n);
[[nodiscard]] Q<Exp> makeBitraverseOptions(Options o, Name n);
// Composed from the four above: bifoldMap id id, bifoldl through Dual and
// Endo, bitraverse id id, bimapM through WrapMonad, bimapM id id.
[[nodiscard]] Q<Exp> makeBifold(Name n);
[[nodiscard]] Q<Exp> makeBifoldOptions(Options o, Name n);
[[nodiscard]] Q<Exp> makeBifoldl(Name n);
[[nodiscard]] Q<Exp> makeBifoldlOptions(Options o, Name n);
[[nodiscard]] Q<Exp> makeBisequenceA(Name n);
[[nodiscard]] Q<Exp> makeBisequenceAOptions(Options o, Name n);
[[nodiscard]] Q<Exp> makeBimapM(Name n);
[[nodiscard]] Q<Exp> makeBimapMOptions(Options o, Name n);
[[nodiscard]] Q<Exp> makeBisequence(Name n);
[[nodiscard]] Q<Exp> makeBisequenceOptions(Options o, Name n);

// ---- the steps -------------------------------------------------------------------

// The checks, then (instance context, instance head) for the type T with
// its context, instance types and variant.
[[nodiscard]] Q<std::pair<Cxt, Type>> buildInstanceHead(BiClass c, Name t, Cxt context, std::vector<Type> instTypes,
                                                        D::DatatypeVariant variant);
// The constraint a kept argument needs (Functor f for a variable of kind
// * -> *, the class itself for * -> * -> *) and the kind variables it sets to *.
[[nodiscard]] std::pair<std::optional<S::Pred>, std::vector<Name>> constraintForArgument(BiClass c, const Type& t);
// The operation's expression over the constructors; t is used to reify the roles.
[[nodiscard]] Q<Exp> makeBiFunForCons(BiFun f, Options o, Name t, std::vector<Type> instTypes,
                                      std::vector<D::ConstructorInfo> cons);

std::ostream& operator<<(std::ostream& os, const Options& o);
std::ostream& operator<<(std::ostream& os, BiClass c);
std::ostream& operator<<(std::ostream& os, BiFun f);
// Reads "Options {emptyCaseBehavior = True}", in any number of parentheses
// (Data/Bifunctor/TH/Read.hpp has the Kern::Read).
std::istream& operator>>(std::istream& is, Options& o);

}  // namespace Data::Bifunctor::TH

// "Options {emptyCaseBehavior = False}", parenthesised at precedence 11;
// "Bifoldable"; "BifoldMap".
template <>
struct Kern::Show<Data::Bifunctor::TH::Options> : Kern::ShowDefaults<Data::Bifunctor::TH::Options> {
  static void showsPrec(int d, const Data::Bifunctor::TH::Options& o, Kern::String& out);
};
template <>
struct Kern::Show<Data::Bifunctor::TH::BiClass> : Kern::ShowDefaults<Data::Bifunctor::TH::BiClass> {
  static void showsPrec(int d, const Data::Bifunctor::TH::BiClass& c, Kern::String& out);
};
template <>
struct Kern::Show<Data::Bifunctor::TH::BiFun> : Kern::ShowDefaults<Data::Bifunctor::TH::BiFun> {
  static void showsPrec(int d, const Data::Bifunctor::TH::BiFun& f, Kern::String& out);
};

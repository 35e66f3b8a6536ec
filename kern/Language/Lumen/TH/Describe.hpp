// The declaration tree of a type described with KERN_DESCRIBE
// (Kern/Describe.hpp), so that reification reads it as it reads any
// registered declaration: addDescribed<T>(env) registers it in a DecEnv.
//
// The tree is a DataD (NewtypeD for a Newtype description) named by a
// global type-constructor name of package "main" and the description's
// module; its binders are the parameters (PlainTV, unit flag); each
// constructor is a NormalC, a RecC (fields named) or an InfixC (infix
// fixity), with global names of the same module and fields without
// strictness annotations. A field's type is the tree of its C++ type:
//   a parameter                         VarT of its name
//   a described type                    ConT of its name, applied to the trees of its parameters
//   std::vector<T>, std::optional<T>,   [] T, Maybe T, (,) A B, Either L R
//   std::pair<A, B>, Kern::Either<L, R>
//   bool, Kern::Char, Kern::String,     Bool, Char, [] Char, Int8 ... Int64, Int,
//   machine integers and words,         Word8 ... Word64, Word, Double, Float, ()
//   double, float, std::monostate
//   an unboxed field                    Char#, Double#, Float#, Int#, Word#, Addr# (kern-prim Kern.Prim)
//   anything else                       TypeTree<T>::type(), which a user specialises
// A described template's tree is built at placeholder arguments, so that
// no parameter's C++ type meets another field type: describedDec<Box<Kern::Describe::Var<0>>>().
#pragma once

#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/Describe.hpp>
#include <Kern/Either.hpp>
#include <Language/Lumen/TH/Quasi.hpp>
#include <Language/Lumen/TH/Syntax/Dec.hpp>

namespace Language::Lumen::TH::Syntax {

// The tree of a C++ type that the rules above do not cover.
template <class T, class = void>
struct TypeTree;

namespace detail {
// A type constructor of the core: package, module, name.
Type coreTyCon(std::string_view pkg, std::string_view mod, std::string_view name);
// The tree of a machine type (bool, characters, numbers, the unit), or
// nothing for any other.
template <class T>
inline constexpr bool isMachine = std::is_same_v<T, bool> || std::is_same_v<T, char32_t> || std::is_same_v<T, double> ||
                                  std::is_same_v<T, float> || std::is_same_v<T, std::monostate> ||
                                  (std::is_integral_v<T> && sizeof(T) <= 8 && !std::is_same_v<T, char> &&
                                   !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t>);
template <class T>
Type machineType() {
  if constexpr (std::is_same_v<T, bool>)
    return coreTyCon("kern-prim", "Kern.Types", "Bool");
  else if constexpr (std::is_same_v<T, char32_t>)
    return coreTyCon("kern-prim", "Kern.Types", "Char");
  else if constexpr (std::is_same_v<T, double>)
    return coreTyCon("kern-prim", "Kern.Types", "Double");
  else if constexpr (std::is_same_v<T, float>)
    return coreTyCon("kern-prim", "Kern.Types", "Float");
  else if constexpr (std::is_same_v<T, std::monostate>)
    return coreTyCon("kern-prim", "Kern.Tuple", "()");
  else if constexpr (std::is_signed_v<T>) {
    if constexpr (sizeof(T) == 8) return coreTyCon("kern-prim", "Kern.Types", "Int");
    else if constexpr (sizeof(T) == 4) return coreTyCon("base", "Kern.Int", "Int32");
    else if constexpr (sizeof(T) == 2) return coreTyCon("base", "Kern.Int", "Int16");
    else return coreTyCon("base", "Kern.Int", "Int8");
  } else {
    if constexpr (sizeof(T) == 8) return coreTyCon("kern-prim", "Kern.Types", "Word");
    else if constexpr (sizeof(T) == 4) return coreTyCon("base", "Kern.Word", "Word32");
    else if constexpr (sizeof(T) == 2) return coreTyCon("base", "Kern.Word", "Word16");
    else return coreTyCon("base", "Kern.Word", "Word8");
  }
}
// The unboxed type of a field's leaf.
Type unboxedType(const Kern::GenericRep::UChar*);
Type unboxedType(const Kern::GenericRep::UDouble*);
Type unboxedType(const Kern::GenericRep::UFloat*);
Type unboxedType(const Kern::GenericRep::UInt*);
Type unboxedType(const Kern::GenericRep::UWord*);
Type unboxedType(const Kern::GenericRep::UAddr*);
const Type& listTyCon();
const Type& maybeTyCon();
const Type& pairTyCon();
const Type& eitherTyCon();

// The core's applied types: their constructor and arguments.
template <class T>
struct Applied;
template <class T>
struct Applied<std::vector<T>> {
  static const Type& head() { return listTyCon(); }
  using args = std::tuple<T>;
};
template <class T>
struct Applied<std::optional<T>> {
  static const Type& head() { return maybeTyCon(); }
  using args = std::tuple<T>;
};
template <class A, class B>
struct Applied<std::pair<A, B>> {
  static const Type& head() { return pairTyCon(); }
  using args = std::tuple<A, B>;
};
template <class L, class R>
struct Applied<Kern::Either<L, R>> {
  static const Type& head() { return eitherTyCon(); }
  using args = std::tuple<L, R>;
};

template <class T, class Params, std::size_t I = 0>
constexpr std::optional<std::string_view> paramName() {
  if constexpr (I == std::tuple_size_v<Params>) {
    return std::nullopt;
  } else {
    using P = std::tuple_element_t<I, Params>;
    if constexpr (std::is_same_v<typename P::type, T>)
      return P::name;
    else
      return paramName<T, Params, I + 1>();
  }
}
}  // namespace detail

template <class D>
Name describedTypeName();

// The tree of the C++ type T where the parameters Params (a std::tuple of
// Kern::Describe::Param) are in scope.
template <class T, class Params = std::tuple<>>
Type typeTree() {
  constexpr std::optional<std::string_view> param = detail::paramName<T, Params>();
  if constexpr (param.has_value()) {
    return VarT{mkName(*param)};
  } else if constexpr (Kern::Describe::Described<T>) {
    using D = typename Kern::Generic<T>::Description;
    Type t = ConT{describedTypeName<D>()};
    [&]<class... P>(std::tuple<P...>*) { ((t = AppT{t, typeTree<typename P::type, Params>()}), ...); }(
        static_cast<typename D::data::params*>(nullptr));
    return t;
  } else if constexpr (std::is_same_v<T, Kern::String>) {
    return AppT{detail::listTyCon(), typeTree<char32_t, Params>()};
  } else if constexpr (requires { detail::Applied<T>::head(); }) {
    Type t = detail::Applied<T>::head();
    [&]<class... A>(std::tuple<A...>*) { ((t = AppT{t, typeTree<A, Params>()}), ...); }(
        static_cast<typename detail::Applied<T>::args*>(nullptr));
    return t;
  } else if constexpr (detail::isMachine<T>) {
    return detail::machineType<T>();
  } else {
    return TypeTree<T>::type();
  }
}

// The global names of a description: its type, constructors and fields.
template <class D>
Name describedTypeName() {
  using M = typename D::data::meta;
  return mkNameG_tc(M::packageName, M::moduleName, M::datatypeName);
}

namespace detail {
template <class D, class F>
Type fieldType() {
  if constexpr (F::unboxed)
    return unboxedType(static_cast<const typename F::leaf*>(nullptr));
  else
    return typeTree<typename F::type, typename D::data::params>();
}
template <class D, class C>
Con describedCon() {
  using M = typename D::data::meta;
  const Name name = mkNameG_d(M::packageName, M::moduleName, C::name);
  return std::apply(
      [&](auto... fs) -> Con {
        if constexpr (C::fixity.infix) {
          std::vector<BangType> lr{BangType{Bang{}, fieldType<D, decltype(fs)>()}...};
          return InfixC{lr[0], name, lr[1]};
        } else if constexpr (C::record) {
          return RecC{name, {VarBangType{mkNameG_v(M::packageName, M::moduleName, decltype(fs)::name), Bang{},
                                         fieldType<D, decltype(fs)>()}...}};
        } else {
          return NormalC{name, {BangType{Bang{}, fieldType<D, decltype(fs)>()}...}};
        }
      },
      typename C::fields{});
}
FixityDirection fixityDirection(Kern::GenericRep::Associativity a);
}  // namespace detail

// The declaration tree of a described type.
template <Kern::Describe::Described T>
Dec describedDec() {
  using D = typename Kern::Generic<T>::Description;
  std::vector<TyVarBndr<Unit>> binders;
  std::apply([&](auto... ps) { (binders.push_back(PlainTV(mkName(decltype(ps)::name), Unit{})), ...); },
             typename D::data::params{});
  std::vector<Con> cons;
  std::apply([&](auto... cs) { (cons.push_back(detail::describedCon<D, decltype(cs)>()), ...); }, typename D::cons{});
  if constexpr (D::data::meta::isNewtype)
    return NewtypeD{{}, describedTypeName<D>(), std::move(binders), std::nullopt, cons.front(), {}};
  else
    return DataD{{}, describedTypeName<D>(), std::move(binders), std::nullopt, std::move(cons), {}};
}

namespace detail {
template <class D, class C>
void addFixity(DecEnv& env) {
  using M = typename D::data::meta;
  if constexpr (C::fixity.infix)
    env.addFixity(mkNameG_d(M::packageName, M::moduleName, C::name),
                  Fixity{C::fixity.precedence, fixityDirection(C::fixity.associativity)});
}
}  // namespace detail

// Registers the tree and the fixity of each infix constructor.
template <Kern::Describe::Described T>
DecEnv& addDescribed(DecEnv& env) {
  using D = typename Kern::Generic<T>::Description;
  env.add(describedDec<T>());
  std::apply([&](auto... cs) { (detail::addFixity<D, decltype(cs)>(env), ...); }, typename D::cons{});
  return env;
}

}  // namespace Language::Lumen::TH::Syntax

// The generic data forms of names, types and binders, so that generic
// traversals reach every name and type inside a tree. All are algebraic
// types of module Language.Lumen.TH.Syntax, their constructors prefix and
// without field names:
//   Name        NameS occ | NameQ mod occ | NameU occ unique | NameG space pkg mod occ
//               (one constructor per flavour, as a C++ Name has no separate
//               flavour value)
//   OccName, ModName, PkgName   one constructor of that name, the text its child
//   NameSpace   VarName | DataName | TcClsName
//   Type        its 17 forms in declaration order, the fields of each its
//               children (Type also has the generic representation this gives)
//   TyVarBndr   PlainTV name flag | KindedTV name flag kind
//   Specificity SpecifiedSpec | InferredSpec;  the unit flag "Prelude.()" with "()"
// gunfold of an index outside a type's constructors raises
// "Data.Data.gunfold(<type>)".
#pragma once

#include <cstdint>
#include <type_traits>
#include <variant>

#include <Data/Data.hpp>
#include <Data/Data/Described.hpp>
#include <Kern/Describe.hpp>
#include <Language/Lumen/TH/Syntax/Dec.hpp>

namespace Language::Lumen::TH::Syntax::detail {
const ::Data::Data::DataType& nameDataType();
const ::Data::Data::DataType& nameTextDataType(int role);  // 0 OccName, 1 ModName, 2 PkgName
const ::Data::Data::DataType& nameSpaceDataType();
const ::Data::Data::DataType& bndrDataType();
const ::Data::Data::DataType& specificityDataType();
const ::Data::Data::DataType& unitDataType();
// The gunfold switches below end their default branch with this call and no return value, which is
// sound only because it never returns.
[[noreturn]] void badGunfold(const char* type);

// Declared without a definition, so using NameTextData with a type that has no role below fails to
// compile. The values must agree with the tests on role in nameTextDataType.
template <class T>
struct NameTextRole;
template <>
struct NameTextRole<OccName> : std::integral_constant<int, 0> {};
template <>
struct NameTextRole<ModName> : std::integral_constant<int, 1> {};
template <>
struct NameTextRole<PkgName> : std::integral_constant<int, 2> {};
}  // namespace Language::Lumen::TH::Syntax::detail

namespace Language::Lumen::TH::Syntax::detail {
// A form of Type as a prefix constructor of the members given; the four
// infix forms alike.
template <class C, Kern::GenericRep::MetaText Name, auto... Members>
using Form = Kern::Describe::Con<C, Name, Kern::Describe::Prefix, Kern::Describe::Field<Members>...>;
// C must have members left, op and right; they become the children in that order, so a traversal
// meets the operator between its operands.
template <class C, Kern::GenericRep::MetaText Name>
using InfixForm = Form<C, Name, &C::left, &C::op, &C::right>;
}  // namespace Language::Lumen::TH::Syntax::detail

// The position in this list is the constructor's index, from 1 for ForallT to 17 for
// ImplicitParamT. A form added here also needs the bound in gunfold below raised, or its index is
// refused there. Forms without members, such as ArrowT, have no children.
template <>
KERN_DESCRIBE(Language::Lumen::TH::Syntax::Type, Kern::Describe::Data<"Type", "Language.Lumen.TH.Syntax">,
    Language::Lumen::TH::Syntax::detail::Form<Language::Lumen::TH::Syntax::ForallT, "ForallT", &Language::Lumen::TH::Syntax::ForallT::binders, &Language::Lumen::TH::Syntax::ForallT::context, &Language::Lumen::TH::Syntax::ForallT::body>,
    Language::Lumen::TH::Syntax::detail::Form<Language::Lumen::TH::Syntax::ForallVisT, "ForallVisT", &Language::Lumen::TH::Syntax::ForallVisT::binders, &Language::Lumen::TH::Syntax::ForallVisT::body>,
    Language::Lumen::TH::Syntax::detail::Form<Language::Lumen::TH::Syntax::AppT, "AppT", &Language::Lumen::TH::Syntax::AppT::fun, &Language::Lumen::TH::Syntax::AppT::arg>,
    Language::Lumen::TH::Syntax::detail::Form<Language::Lumen::TH::Syntax::AppKindT, "AppKindT", &Language::Lumen::TH::Syntax::AppKindT::type, &Language::Lumen::TH::Syntax::AppKindT::kind>,
    Language::Lumen::TH::Syntax::detail::Form<Language::Lumen::TH::Syntax::SigT, "SigT", &Language::Lumen::TH::Syntax::SigT::type, &Language::Lumen::TH::Syntax::SigT::kind>,
    Language::Lumen::TH::Syntax::detail::Form<Language::Lumen::TH::Syntax::VarT, "VarT", &Language::Lumen::TH::Syntax::VarT::name>,
    Language::Lumen::TH::Syntax::detail::Form<Language::Lumen::TH::Syntax::ConT, "ConT", &Language::Lumen::TH::Syntax::ConT::name>,
    Language::Lumen::TH::Syntax::detail::Form<Language::Lumen::TH::Syntax::PromotedT, "PromotedT", &Language::Lumen::TH::Syntax::PromotedT::name>,
    Language::Lumen::TH::Syntax::detail::InfixForm<Language::Lumen::TH::Syntax::InfixT, "InfixT">,
    Language::Lumen::TH::Syntax::detail::InfixForm<Language::Lumen::TH::Syntax::UInfixT, "UInfixT">,
    Language::Lumen::TH::Syntax::detail::InfixForm<Language::Lumen::TH::Syntax::PromotedInfixT, "PromotedInfixT">,
    Language::Lumen::TH::Syntax::detail::InfixForm<Language::Lumen::TH::Syntax::PromotedUInfixT, "PromotedUInfixT">,
    Language::Lumen::TH::Syntax::detail::Form<Language::Lumen::TH::Syntax::ParensT, "ParensT", &Language::Lumen::TH::Syntax::ParensT::type>,
    Language::Lumen::TH::Syntax::detail::Form<Language::Lumen::TH::Syntax::ArrowT, "ArrowT">,
    Language::Lumen::TH::Syntax::detail::Form<Language::Lumen::TH::Syntax::EqualityT, "EqualityT">,
    Language::Lumen::TH::Syntax::detail::Form<Language::Lumen::TH::Syntax::StarT, "StarT">,
    Language::Lumen::TH::Syntax::detail::Form<Language::Lumen::TH::Syntax::ImplicitParamT, "ImplicitParamT", &Language::Lumen::TH::Syntax::ImplicitParamT::name, &Language::Lumen::TH::Syntax::ImplicitParamT::type>);

namespace Data::Data {

// A gunfold index outside 1 to n raises, as the core's own types do.
template <>
struct Data<Language::Lumen::TH::Syntax::Type> : DescribedData<Language::Lumen::TH::Syntax::Type> {
  // Hides the inherited gunfold to put a range check before it; the rest of the instance comes
  // from DescribedData unchanged.
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr& c) {
    const ConIndex i = constrIndex(c);
    // Must come before the delegation, so that the inherited gunfold sees only 1 to 17: 17 passes
    // on, while 0 and 18 raise.
    if (i < 1 || i > 17) Language::Lumen::TH::Syntax::detail::badGunfold("Type");
    return DescribedData::gunfold(k, z, c);
  }
};

namespace detail {
// OccName, ModName, PkgName: one constructor, the text its child.
template <class N>
struct NameTextData : DataBase<Data<N>, N> {
  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const N& x) {
    // z receives the function that rebuilds N and k applies it to the text, so a k that changes
    // strings yields a new N around the changed text.
    return k(z([](Kern::String s) { return N(std::move(s)); }), x.string());
  }
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr&) {
    // There is no value to pass when unfolding, so type_identity tells k only which type of child
    // to produce. The other gunfolds below do the same for their children.
    return k(z([](Kern::String s) { return N(std::move(s)); }), std::type_identity<Kern::String>{});
  }
  // The N() is only there to fit the signature: dataTypeOf ignores its argument and chooses the
  // table by type. It does require N to be default constructible.
  static const Constr& toConstr(const N&) { return dataTypeOf(N()).constrs[0]; }
  static const DataType& dataTypeOf(const N&) {
    return Language::Lumen::TH::Syntax::detail::nameTextDataType(Language::Lumen::TH::Syntax::detail::NameTextRole<N>::value);
  }
};
}  // namespace detail
template <>
struct Data<Language::Lumen::TH::Syntax::OccName> : detail::NameTextData<Language::Lumen::TH::Syntax::OccName> {};
template <>
struct Data<Language::Lumen::TH::Syntax::ModName> : detail::NameTextData<Language::Lumen::TH::Syntax::ModName> {};
template <>
struct Data<Language::Lumen::TH::Syntax::PkgName> : detail::NameTextData<Language::Lumen::TH::Syntax::PkgName> {};

namespace detail {
// An enumeration's constructors in value order, without children; Self
// names the type (typeName) and gives its description (dataType()).
template <class Self, class E, int N>
struct EnumData : DataBase<Self, E> {
  // Self is still incomplete while this base is instantiated, so its typeName and dataType() may
  // be used only inside member bodies, which are instantiated later.
  template <class K, class Z>
  static auto gfoldl(K&&, Z&& z, const E& x) {
    // With no children there is nothing for k to do, and the value itself goes to z as the
    // finished result.
    return z(x);
  }
  template <class K, class Z>
  static auto gunfold(K&&, Z&& z, const Constr& c) {
    const ConIndex i = constrIndex(c);
    if (i < 1 || i > N) Language::Lumen::TH::Syntax::detail::badGunfold(Self::typeName);
    // Constructor indexes count from 1 and enumerators from 0. For NameSpace, index 2 gives the
    // value 1, which toConstr maps back to constrs[1], "DataName".
    return z(static_cast<E>(i - 1));
  }
  // Relies on the enumerators of E running from 0 without gaps in the order of the table, since
  // the value is used as the subscript unchecked.
  static const Constr& toConstr(const E& x) { return Self::dataType().constrs[static_cast<std::size_t>(x)]; }
  static const DataType& dataTypeOf(const E&) { return Self::dataType(); }
};
}  // namespace detail

// The 3 is the upper bound for gunfold and must equal the number of constructors listed in
// nameSpaceDataType.
template <>
struct Data<Language::Lumen::TH::Syntax::NameSpace>
    : detail::EnumData<Data<Language::Lumen::TH::Syntax::NameSpace>, Language::Lumen::TH::Syntax::NameSpace, 3> {
  static constexpr const char* typeName = "NameSpace";
  static const DataType& dataType() { return Language::Lumen::TH::Syntax::detail::nameSpaceDataType(); }
};

// The four flavours are presented as four constructors. The mk functions build them, gfoldl feeds
// these from an existing name and gunfold from children that k makes, so the argument order of
// each mk function must match the order of the k calls in both.
template <>
struct Data<Language::Lumen::TH::Syntax::Name> : DataBase<Data<Language::Lumen::TH::Syntax::Name>, Language::Lumen::TH::Syntax::Name> {
  using Name = Language::Lumen::TH::Syntax::Name;
  using OccName = Language::Lumen::TH::Syntax::OccName;
  using ModName = Language::Lumen::TH::Syntax::ModName;
  using PkgName = Language::Lumen::TH::Syntax::PkgName;
  using NameSpace = Language::Lumen::TH::Syntax::NameSpace;

  static auto mkS() {
    return [](OccName o) { return Name::S(std::move(o)); };
  }
  // Curried, because k supplies one child at a time: the module first, then the occurrence. The
  // inner lambda is not mutable, so m is copied into each result and the same partial function can
  // be applied more than once; o belongs to a single call and can be moved.
  static auto mkQ() {
    return [](ModName m) { return [m = std::move(m)](OccName o) { return Name::Q(m, std::move(o)); }; };
  }
  // Here the occurrence comes first and the unique second, whereas NameQ and NameG put the
  // occurrence last.
  static auto mkU() {
    return [](OccName o) { return [o = std::move(o)](std::uint64_t u) { return Name::U(o, u); }; };
  }
  // Each stage captures the earlier arguments by value, since it outlives the call that returned
  // it; references to those parameters would dangle.
  static auto mkG() {
    return [](NameSpace ns) {
      return [ns](PkgName p) {
        return [ns, p = std::move(p)](ModName m) {
          return [ns, p, m = std::move(m)](OccName o) { return Name::G(ns, p, m, std::move(o)); };
        };
      };
    };
  }

  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const Name& x) {
    using R = decltype(k(z(mkS()), x.occName()));
    // An auto function has one return type, so each branch converts to R, the type k gives for the
    // single-child NameS. A k whose result for a complete Name differs by branch must therefore
    // convert to that type.
    switch (x.flavour()) {
      case Name::Flavour::NameS:
        return R(k(z(mkS()), x.occName()));
      case Name::Flavour::NameQ:
        return R(k(k(z(mkQ()), x.modName()), x.occName()));
      case Name::Flavour::NameU:
        return R(k(k(z(mkU()), x.occName()), x.unique()));
      case Name::Flavour::NameG:
        // NameG leaves the switch for the return below, so control does not run off the end of the
        // function.
        break;
    }
    // The name space is dereferenced only here, for the one flavour whose constructor takes it.
    // The nesting reads from the inside out: name space, package, module, occurrence.
    return R(k(k(k(k(z(mkG()), *x.nameSpace()), x.pkgName()), x.modName()), x.occName()));
  }
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr& c) {
    using R = decltype(k(z(mkS()), std::type_identity<OccName>{}));
    // The labels are positions in the table of nameDataType, one more than the flavour value
    // toConstr uses: "NameU" is constrs[2] there and case 3 here.
    switch (constrIndex(c)) {
      case 1:
        return R(k(z(mkS()), std::type_identity<OccName>{}));
      case 2:
        return R(k(k(z(mkQ()), std::type_identity<ModName>{}), std::type_identity<OccName>{}));
      case 3:
        return R(k(k(z(mkU()), std::type_identity<OccName>{}), std::type_identity<std::uint64_t>{}));
      case 4:
        return R(k(k(k(k(z(mkG()), std::type_identity<NameSpace>{}), std::type_identity<PkgName>{}),
                     std::type_identity<ModName>{}),
                   std::type_identity<OccName>{}));
      default:
        Language::Lumen::TH::Syntax::detail::badGunfold("Name");
    }
  }
  static const Constr& toConstr(const Name& x) {
    // The flavour value is the subscript, so the flavours must be numbered from 0 in the order
    // NameS, NameQ, NameU, NameG.
    return Language::Lumen::TH::Syntax::detail::nameDataType().constrs[static_cast<std::size_t>(x.flavour())];
  }
  static const DataType& dataTypeOf(const Name&) { return Language::Lumen::TH::Syntax::detail::nameDataType(); }
};

// The 2 must equal the number of constructors in specificityDataType, as for NameSpace above.
template <>
struct Data<Language::Lumen::TH::Syntax::Specificity>
    : detail::EnumData<Data<Language::Lumen::TH::Syntax::Specificity>, Language::Lumen::TH::Syntax::Specificity, 2> {
  static constexpr const char* typeName = "Specificity";
  static const DataType& dataType() { return Language::Lumen::TH::Syntax::detail::specificityDataType(); }
};

// Gives the empty flag an instance of its own, which a TyVarBndr carrying it needs to meet the
// IsData constraint below.
template <>
struct Data<std::monostate> : DataBase<Data<std::monostate>, std::monostate> {
  template <class K, class Z>
  static auto gfoldl(K&&, Z&& z, const std::monostate& x) {
    return z(x);
  }
  template <class K, class Z>
  static auto gunfold(K&&, Z&& z, const Constr& c) {
    // The unit has one constructor, so any index but 1 raises.
    if (constrIndex(c) != 1) Language::Lumen::TH::Syntax::detail::badGunfold("()");
    return z(std::monostate{});
  }
  static const Constr& toConstr(const std::monostate&) { return Language::Lumen::TH::Syntax::detail::unitDataType().constrs[0]; }
  static const DataType& dataTypeOf(const std::monostate&) { return Language::Lumen::TH::Syntax::detail::unitDataType(); }
};

// The flag is handed to k as a child like the name and the kind, hence the demand that it have a
// Data instance too.
template <class Flag>
requires IsData<Flag>
struct Data<Language::Lumen::TH::Syntax::TyVarBndr<Flag>>
    : DataBase<Data<Language::Lumen::TH::Syntax::TyVarBndr<Flag>>, Language::Lumen::TH::Syntax::TyVarBndr<Flag>> {
  using B = Language::Lumen::TH::Syntax::TyVarBndr<Flag>;
  using Name = Language::Lumen::TH::Syntax::Name;
  using Type = Language::Lumen::TH::Syntax::Type;
  // Takes two arguments and leaves the kind empty; that emptiness is what gfoldl and toConstr
  // later read as PlainTV.
  static auto plain() {
    return [](Name n) { return [n = std::move(n)](Flag f) { return B{n, std::move(f), std::nullopt}; }; };
  }
  // Takes the kind as a third argument and always stores it, so the result is seen as KindedTV
  // again. The captured name and flag are copied, as in mkQ.
  static auto kinded() {
    return [](Name n) {
      return [n = std::move(n)](Flag f) { return [n, f = std::move(f)](Type k) { return B{n, f, std::move(k)}; }; };
    };
  }
  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const B& x) {
    using R = decltype(k(k(k(z(kinded()), x.name), x.flag), std::declval<const Type&>()));
    // R comes from the longer chain with three children, and the shorter result converts to it.
    // The test must agree with toConstr: a binder without a kind shows two children and "PlainTV",
    // one with a kind three and "KindedTV".
    if (!x.kind) return R(k(k(z(plain()), x.name), x.flag));
    return R(k(k(k(z(kinded()), x.name), x.flag), *x.kind));
  }
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr& c) {
    using R = decltype(k(k(k(z(kinded()), std::type_identity<Name>{}), std::type_identity<Flag>{}),
                         std::type_identity<Type>{}));
    // Index 1 asks k for a name and a flag, index 2 for a kind as well, matching constrs[0] and
    // constrs[1] in toConstr.
    switch (constrIndex(c)) {
      case 1:
        return R(k(k(z(plain()), std::type_identity<Name>{}), std::type_identity<Flag>{}));
      case 2:
        return R(k(k(k(z(kinded()), std::type_identity<Name>{}), std::type_identity<Flag>{}), std::type_identity<Type>{}));
      default:
        Language::Lumen::TH::Syntax::detail::badGunfold("TyVarBndr");
    }
  }
  static const Constr& toConstr(const B& x) {
    // The constructor is not stored in the binder but derived from whether a kind is present.
    return Language::Lumen::TH::Syntax::detail::bndrDataType().constrs[x.kind ? 1 : 0];
  }
  static const DataType& dataTypeOf(const B&) { return Language::Lumen::TH::Syntax::detail::bndrDataType(); }
};

}  // namespace Data::Data

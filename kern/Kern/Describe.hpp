// Describing a C++ type once: its name and module, its parameters and its
// constructors with their fields. The description is the type's generic
// representation (Kern::Generic, with the metadata of every M1 filled in)
// and, through Language/Lumen/TH/Describe.hpp, its declaration tree.
//
//   struct P { Kern::Char c; long n; };
//   template <> KERN_DESCRIBE(P, Kern::Describe::Data<"P", "Main">,
//                             Kern::Describe::Con<P, "P", Kern::Describe::Prefix,
//                                                 Kern::Describe::Field<&P::c>, Kern::Describe::Field<&P::n>>);
//
// The type is one of:
//   - a struct, with one Con naming the struct itself;
//   - a std::variant of constructor structs (or a class derived from one, or
//     a handle whose node() is one and that is built from each struct), with
//     one Con per alternative, in the variant's order;
//   - an enumeration, with one EnumCon per described value;
//   - any type, with no constructors at all (an empty type: Rep is V1).
// A Con lists every member of its struct in declaration order (the value
// is rebuilt by aggregate initialisation). Its fields are all named (a
// record) or none are; an infix constructor has two unnamed fields. A
// template is described for all its arguments with `template <class A>
// KERN_DESCRIBE((Box<A>), Data<"Box", "Main", Param<A, "a">>, ...)`; the
// macro is used at global scope, the type in parentheses when it holds a
// comma.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include <Kern/Exception.hpp>
#include <Kern/Generic.hpp>

namespace Kern::Describe {

using GenericRep::Associativity;
using GenericRep::Fixity;
using GenericRep::Infix;
using GenericRep::MetaText;
using GenericRep::Prefix;

// A type parameter: the C++ argument that stands for it, and its name.
template <class T, MetaText Name>
struct Param {
  using type = T;
  static constexpr std::string_view name = Name.view();
};

// The datatype: its name and module (package "main"), its parameters.
template <MetaText Name, MetaText Module, class... Params>
struct Data {
  using meta = GenericRep::MetaData<Name, Module, "main", false>;
  using params = std::tuple<Params...>;
};
// A newtype: one constructor of one field.
template <MetaText Name, MetaText Module, class... Params>
struct Newtype {
  using meta = GenericRep::MetaData<Name, Module, "main", true>;
  using params = std::tuple<Params...>;
};

// How a field is held in the representation: as it is (K1), or as the
// unboxed leaf of its machine kind (a character, float, double, signed or
// unsigned integer, pointer).
struct Boxed {};
struct Unboxed {};

namespace detail {
template <class C, class M>
C classOf(M C::*);
template <class C, class M>
M memberOf(M C::*);

// The unboxed leaf of a member type, the value it holds and its member.
template <class M>
struct UnboxedOf {
  static_assert(std::is_integral_v<M> && !std::is_same_v<M, bool>, "no unboxed kind holds this member type");
  using leaf = std::conditional_t<std::is_signed_v<M>, GenericRep::UInt, GenericRep::UWord>;
};
template <>
struct UnboxedOf<char32_t> {
  using leaf = GenericRep::UChar;
};
template <>
struct UnboxedOf<double> {
  using leaf = GenericRep::UDouble;
};
template <>
struct UnboxedOf<float> {
  using leaf = GenericRep::UFloat;
};
template <class M>
struct UnboxedOf<M*> {
  using leaf = GenericRep::UAddr;
};
template <class M, class How>
struct LeafOf {
  using type = GenericRep::K1<M>;
};
template <class M>
struct LeafOf<M, Unboxed> {
  using type = typename UnboxedOf<M>::leaf;
};
template <class M>
M* fromAddr(const void* p, M*) {
  return static_cast<M*>(const_cast<void*>(p));
}
}  // namespace detail

// A field: the member it is, its selector name ("" for none), how it is held.
template <auto Member, MetaText Name = "", class How = Boxed>
struct Field {
  using owner = decltype(detail::classOf(Member));
  using type = decltype(detail::memberOf(Member));
  using how = How;
  static constexpr auto member = Member;
  static constexpr std::string_view name = Name.view();
  static constexpr bool unboxed = std::is_same_v<How, Unboxed>;
  using leaf = typename detail::LeafOf<type, How>::type;
  using rep = GenericRep::M1<leaf, GenericRep::MetaSel<Name>>;

  static rep from(const owner& x) {
    if constexpr (!unboxed) {
      return {{x.*Member}};
    } else if constexpr (std::is_pointer_v<type>) {
      return {{static_cast<const void*>(x.*Member)}};
    } else {
      using V = std::remove_cvref_t<decltype(std::declval<leaf>().*leafMember())>;
      return {{static_cast<V>(x.*Member)}};
    }
  }
  static type to(const rep& r) {
    if constexpr (!unboxed)
      return r.unM1.unK1;
    else if constexpr (std::is_pointer_v<type>)
      return detail::fromAddr(r.unM1.uAddr, type{});
    else
      return static_cast<type>(r.unM1.*leafMember());
  }

 private:
  static constexpr auto leafMember() {
    if constexpr (std::is_same_v<leaf, GenericRep::UChar>)
      return &GenericRep::UChar::uChar;
    else if constexpr (std::is_same_v<leaf, GenericRep::UDouble>)
      return &GenericRep::UDouble::uDouble;
    else if constexpr (std::is_same_v<leaf, GenericRep::UFloat>)
      return &GenericRep::UFloat::uFloat;
    else if constexpr (std::is_same_v<leaf, GenericRep::UInt>)
      return &GenericRep::UInt::uInt;
    else
      return &GenericRep::UWord::uWord;
  }
};
template <auto Member, MetaText Name = "">
using UnboxedField = Field<Member, Name, Unboxed>;

namespace detail {

inline constexpr std::size_t mid(std::size_t lo, std::size_t hi) { return lo + (hi - lo) / 2; }

// The parts in [Lo, Hi) nested balanced under Node (Prod of fields, Sum of
// constructors); Empty when there are none.
template <template <class, class> class Node, class Empty, class Parts, std::size_t Lo, std::size_t Hi>
struct Balanced {
  using type = Node<typename Balanced<Node, Empty, Parts, Lo, mid(Lo, Hi)>::type,
                    typename Balanced<Node, Empty, Parts, mid(Lo, Hi), Hi>::type>;
};
template <template <class, class> class Node, class Empty, class Parts, std::size_t Lo, std::size_t Hi>
requires(Hi - Lo == 1) struct Balanced<Node, Empty, Parts, Lo, Hi> {
  using type = typename std::tuple_element_t<Lo, Parts>::rep;
};
template <template <class, class> class Node, class Empty, class Parts, std::size_t Lo, std::size_t Hi>
requires(Hi == Lo) struct Balanced<Node, Empty, Parts, Lo, Hi> {
  using type = Empty;
};
template <class Fields, std::size_t Lo, std::size_t Hi>
using ProdTree = Balanced<GenericRep::Prod, GenericRep::U1, Fields, Lo, Hi>;
template <class Cons, std::size_t Lo, std::size_t Hi>
using SumTree = Balanced<GenericRep::Sum, GenericRep::V1, Cons, Lo, Hi>;

template <std::size_t I, std::size_t Lo, std::size_t Hi, class P>
const auto& leafAt(const P& p) {
  if constexpr (Hi - Lo == 1)
    return p;
  else if constexpr (I < mid(Lo, Hi))
    return leafAt<I, Lo, mid(Lo, Hi)>(p.left);
  else
    return leafAt<I, mid(Lo, Hi), Hi>(p.right);
}

template <class... A>
std::variant<A...> variantBase(const std::variant<A...>&);
// A variant, a class derived from one, or a handle whose node() is one.
template <class T>
concept VariantLike = requires(const T& x) { detail::variantBase(x); } ||
                      requires(const T& x) { detail::variantBase(x.node()); };
template <VariantLike T>
const auto& variantOf(const T& x) {
  if constexpr (requires { detail::variantBase(x); })
    return static_cast<const decltype(detail::variantBase(x))&>(x);
  else
    return x.node();
}
template <VariantLike T>
using VariantOf = std::remove_cvref_t<decltype(detail::variantOf(std::declval<const T&>()))>;

template <class... F>
constexpr bool allNamed() {
  return ((!F::name.empty()) && ...);
}
template <class... F>
constexpr bool noneNamed() {
  return (F::name.empty() && ...);
}

}  // namespace detail

// A constructor: the struct that holds it, its name, fixity and fields.
template <class C, MetaText Name, Fixity F, class... Fields>
struct Con {
  static_assert((std::is_same_v<typename Fields::owner, C> && ...), "every field is a member of the constructor's struct");
  static constexpr bool record = sizeof...(Fields) > 0 && detail::allNamed<Fields...>();
  static_assert(record || detail::noneNamed<Fields...>(), "a constructor names all its fields or none");
  static_assert(!F.infix || (sizeof...(Fields) == 2 && !record), "an infix constructor has two unnamed fields");

  using type = C;
  using fields = std::tuple<Fields...>;
  static constexpr std::string_view name = Name.view();
  static constexpr Fixity fixity = F;
  using rep = GenericRep::M1<typename detail::ProdTree<fields, 0, sizeof...(Fields)>::type,
                             GenericRep::MetaCons<Name, F, record>>;

  static rep from(const C& x) {
    if constexpr (sizeof...(Fields) == 0)
      return {};
    else
      return {prod<0, sizeof...(Fields)>(x)};
  }
  static C to(const rep& r) {
    if constexpr (sizeof...(Fields) == 0) {
      return C{};
    } else {
      return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return C{std::tuple_element_t<I, fields>::to(detail::leafAt<I, 0, sizeof...(Fields)>(r.unM1))...};
      }(std::index_sequence_for<Fields...>{});
    }
  }

 private:
  template <std::size_t Lo, std::size_t Hi>
  static auto prod(const C& x) {
    if constexpr (Hi - Lo == 1)
      return std::tuple_element_t<Lo, fields>::from(x);
    else
      return typename detail::ProdTree<fields, Lo, Hi>::type{prod<Lo, detail::mid(Lo, Hi)>(x),
                                                             prod<detail::mid(Lo, Hi), Hi>(x)};
  }
};

// A constant of an enumeration as a constructor without fields.
template <auto Value, MetaText Name, Fixity F = Prefix>
struct EnumCon {
  using type = decltype(Value);
  using fields = std::tuple<>;
  static constexpr bool record = false;
  static constexpr auto value = Value;
  static constexpr std::string_view name = Name.view();
  static constexpr Fixity fixity = F;
  using rep = GenericRep::M1<GenericRep::U1, GenericRep::MetaCons<Name, F, false>>;
  static rep from(const type&) { return {}; }
  static type to(const rep&) { return Value; }
};

namespace detail {
[[noreturn]] inline void noConstructor() {
  errorWithoutStackTrace("Kern.Describe: a value of no described constructor");
}
[[noreturn]] inline void emptyType() { errorWithoutStackTrace("Kern.Describe.to: a type without values"); }
}  // namespace detail

// The generic representation of T from its description (what KERN_DESCRIBE
// specialises Kern::Generic<T> with).
template <class T, class D, class... Cons>
struct Datatype {
  using Description = Datatype;
  using type = T;
  using data = D;
  using cons = std::tuple<Cons...>;
  static constexpr std::size_t size = sizeof...(Cons);
  static constexpr bool isVariant = detail::VariantLike<T>;
  static constexpr bool isEnum = std::is_enum_v<T>;

  static_assert(!D::meta::isNewtype || (size == 1 && (0 + ... + std::tuple_size_v<typename Cons::fields>) == 1),
                "a newtype has one constructor of one field");

  using Rep = GenericRep::M1<typename detail::SumTree<cons, 0, size>::type, typename D::meta>;

  static Rep from(const T& x) {
    if constexpr (size == 0)
      return {};
    else
      return {sum<0, size>(x, index(x))};
  }
  static T to(const Rep& r) {
    if constexpr (size == 0)
      detail::emptyType();
    else
      return build<0, size>(r.unM1);
  }

  // The position of x's constructor (from 0), the struct of constructor I
  // in x, and the value of constructor I from its struct.
  static std::size_t index(const T& x) {
    if constexpr (isVariant) {
      static_assert(std::variant_size_v<detail::VariantOf<T>> == size, "one Con per alternative of the variant");
      return detail::variantOf(x).index();
    } else if constexpr (isEnum) {
      std::size_t i = 0;
      if (!((Cons::value == x ? true : (++i, false)) || ...)) detail::noConstructor();
      return i;
    } else {
      static_assert(size == 1, "a struct has one constructor");
      return 0;
    }
  }
  template <std::size_t I>
  static decltype(auto) alternative(const T& x) {
    if constexpr (isVariant)
      return std::get<I>(detail::variantOf(x));
    else
      return (x);
  }
  template <std::size_t I>
  static T inject(typename std::tuple_element_t<I, cons>::type c) {
    if constexpr (std::is_constructible_v<T, std::in_place_index_t<I>, decltype(c)>)
      return T(std::in_place_index<I>, std::move(c));
    else
      return T(std::move(c));
  }

 private:
  template <std::size_t Lo, std::size_t Hi>
  static typename detail::SumTree<cons, Lo, Hi>::type sum(const T& x, std::size_t i) {
    using C = std::tuple_element_t<Lo, cons>;
    if constexpr (Hi - Lo == 1) {
      if constexpr (isVariant)
        static_assert(std::is_same_v<typename C::type, std::variant_alternative_t<Lo, detail::VariantOf<T>>>,
                      "the Cons follow the variant's alternatives");
      else
        static_assert(std::is_same_v<typename C::type, T>, "the Con of a struct or enumeration is of that type");
      return C::from(alternative<Lo>(x));
    } else {
      using S = typename detail::SumTree<cons, Lo, Hi>::type;
      if (i < detail::mid(Lo, Hi)) return S::L1(sum<Lo, detail::mid(Lo, Hi)>(x, i));
      return S::R1(sum<detail::mid(Lo, Hi), Hi>(x, i));
    }
  }
  template <std::size_t Lo, std::size_t Hi, class S>
  static T build(const S& s) {
    if constexpr (Hi - Lo == 1) {
      return inject<Lo>(std::tuple_element_t<Lo, cons>::to(s));
    } else {
      if (s.isL1()) return build<Lo, detail::mid(Lo, Hi)>(s.l1());
      return build<detail::mid(Lo, Hi), Hi>(s.r1());
    }
  }
};

// Placeholder arguments for naming a described template at distinct types
// (Box<Var<0>>), as the declaration tree of a template is built.
template <std::size_t I>
struct Var {
  friend constexpr bool operator==(Var, Var) noexcept { return true; }
};

// The types described with KERN_DESCRIBE.
template <class T>
concept Described = requires { typename Kern::Generic<T>::Description; };

}  // namespace Kern::Describe

#define KERN_DESCRIBE_DETAIL_STRIP(x) KERN_DESCRIBE_DETAIL_ESC(KERN_DESCRIBE_DETAIL_ISH x)
#define KERN_DESCRIBE_DETAIL_ISH(...) KERN_DESCRIBE_DETAIL_ISH __VA_ARGS__
#define KERN_DESCRIBE_DETAIL_ESC(...) KERN_DESCRIBE_DETAIL_ESC_(__VA_ARGS__)
#define KERN_DESCRIBE_DETAIL_ESC_(...) KERN_DESCRIBE_DETAIL_VAN##__VA_ARGS__
#define KERN_DESCRIBE_DETAIL_VANKERN_DESCRIBE_DETAIL_ISH

// After `template <>` (or a template head): KERN_DESCRIBE(Type, Data<...>, Con<...>...).
#define KERN_DESCRIBE(TYPE, ...)                           \
  struct Kern::Generic<KERN_DESCRIBE_DETAIL_STRIP(TYPE)> \
      : ::Kern::Describe::Datatype<KERN_DESCRIBE_DETAIL_STRIP(TYPE), __VA_ARGS__> {}

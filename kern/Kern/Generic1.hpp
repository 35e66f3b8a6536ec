// Generic representations of one-argument type constructors: a tag G
// described through pieces that are themselves tags, so that code written
// once over the pieces (a distributive default) serves every G that gives
// its description.
//
//   U1F             a constructor without fields        U1of<A> (no field)
//   Par1F           the argument itself                 Par1<A>{unPar1}
//   Rec1F<F>        an F of the argument                Rec1<F, A>{unRec1}
//   M1F<R, Meta>    R with a description                M1of<R, Meta, A>{unM1}
//   ProdF<R, S>     both (the :*: of the pieces)        Prod1<R, S, A>{left, right}
//   CompF<F, R>     an F of R-values (:.:)              Comp1<F, R, A>{unComp1}
//   URecF<U>        an unboxed field U (Generic.hpp)    URec1<U, A>{unURec}
//   K1F<T>          a field of type T, not the argument K1of<T, A>{unK1}
//   SumF<R, S>      one or the other (the :+:)          Sum1<R, S, A>{L1 or R1}
//   V1F             no constructors                     V1of<A> (no value)
//
// Each piece's value type names its tag (Kern::TyCon), and every piece but
// the sum and the unboxed field has its Functor: fmap maps the argument
// wherever it occurs, K1 and U1 only retag.
//
// Meta is a type with `static constexpr const char* name` (the datatype,
// constructor or selector named). Generic1<G> gives `using Rep1 = tag;`,
// `from1(G<A>)` and `to1(Rep1<A>)`.
#pragma once

#include <functional>
#include <tuple>
#include <utility>
#include <variant>

#include <Kern/Exception.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Generic.hpp>

namespace Kern::GenericRep {

template <class A>
struct U1of {
  friend constexpr bool operator==(U1of, U1of) noexcept { return true; }
};
template <class A>
struct Par1 {
  A unPar1;
  friend bool operator==(const Par1&, const Par1&) = default;
};
template <class F, class A>
struct Rec1 {
  typename F::template apply<A> unRec1;
  friend bool operator==(const Rec1&, const Rec1&) = default;
};
template <class R, class Meta, class A>
struct M1of {
  typename R::template apply<A> unM1;
  friend bool operator==(const M1of&, const M1of&) = default;
};
template <class R, class S, class A>
struct Prod1 {
  typename R::template apply<A> left;
  typename S::template apply<A> right;
  friend bool operator==(const Prod1&, const Prod1&) = default;
};
template <class F, class R, class A>
struct Comp1 {
  typename F::template apply<typename R::template apply<A>> unComp1;
  friend bool operator==(const Comp1&, const Comp1&) = default;
};

template <class U, class A>
struct URec1 {
  U unURec;
  friend bool operator==(const URec1&, const URec1&) = default;
};

template <class A>
struct V1of {};
template <class T, class A>
struct K1of {
  T unK1;
  friend bool operator==(const K1of&, const K1of&) = default;
};
template <class R, class S, class A>
struct Sum1 {
  using Left = typename R::template apply<A>;
  using Right = typename S::template apply<A>;
  std::variant<Left, Right> v;  // index 0: L1, index 1: R1
  [[nodiscard]] bool isL1() const noexcept { return v.index() == 0; }
  [[nodiscard]] const Left& l1() const { return std::get<0>(v); }
  [[nodiscard]] const Right& r1() const { return std::get<1>(v); }
  [[nodiscard]] static Sum1 L1(Left l) { return Sum1{std::variant<Left, Right>(std::in_place_index<0>, std::move(l))}; }
  [[nodiscard]] static Sum1 R1(Right r) { return Sum1{std::variant<Left, Right>(std::in_place_index<1>, std::move(r))}; }
  friend bool operator==(const Sum1&, const Sum1&) = default;
};
struct V1F {
  template <class A>
  using apply = V1of<A>;
};
template <class T>
struct K1F {
  template <class A>
  using apply = K1of<T, A>;
};
template <class R, class S>
struct SumF {
  template <class A>
  using apply = Sum1<R, S, A>;
};

struct U1F {
  template <class A>
  using apply = U1of<A>;
};
struct Par1F {
  template <class A>
  using apply = Par1<A>;
};
template <class F>
struct Rec1F {
  template <class A>
  using apply = Rec1<F, A>;
};
template <class R, class Meta>
struct M1F {
  template <class A>
  using apply = M1of<R, Meta, A>;
};
template <class R, class S>
struct ProdF {
  template <class A>
  using apply = Prod1<R, S, A>;
};
template <class F, class R>
struct CompF {
  template <class A>
  using apply = Comp1<F, R, A>;
};

template <class U>
struct URecF {
  template <class A>
  using apply = URec1<U, A>;
};

// The argument a representation is applied to: every piece takes it last.
template <class T>
struct RepArg;
template <template <class...> class Piece, class... Ts>
struct RepArg<Piece<Ts...>> {
  using type = std::tuple_element_t<sizeof...(Ts) - 1, std::tuple<Ts...>>;
};

}  // namespace Kern::GenericRep

namespace Kern {

template <class G>
struct Generic1;

template <class G>
concept HasGeneric1 = requires {
  typename Generic1<G>::Rep1;
};

}  // namespace Kern

namespace Kern {
#define KERN_GENERIC1_TYCON(Params, Value, Tag) \
  template <Params>                             \
  struct TyCon<GenericRep::Value> {             \
    using type = GenericRep::Tag;               \
    using arg = A;                              \
  };
#define KERN_COMMA ,
KERN_GENERIC1_TYCON(class A, U1of<A>, U1F)
KERN_GENERIC1_TYCON(class A, V1of<A>, V1F)
KERN_GENERIC1_TYCON(class A, Par1<A>, Par1F)
KERN_GENERIC1_TYCON(class F KERN_COMMA class A, Rec1<F KERN_COMMA A>, Rec1F<F>)
KERN_GENERIC1_TYCON(class R KERN_COMMA class Meta KERN_COMMA class A, M1of<R KERN_COMMA Meta KERN_COMMA A>,
                    M1F<R KERN_COMMA Meta>)
KERN_GENERIC1_TYCON(class R KERN_COMMA class S KERN_COMMA class A, Prod1<R KERN_COMMA S KERN_COMMA A>,
                    ProdF<R KERN_COMMA S>)
KERN_GENERIC1_TYCON(class F KERN_COMMA class R KERN_COMMA class A, Comp1<F KERN_COMMA R KERN_COMMA A>,
                    CompF<F KERN_COMMA R>)
KERN_GENERIC1_TYCON(class T KERN_COMMA class A, K1of<T KERN_COMMA A>, K1F<T>)
KERN_GENERIC1_TYCON(class R KERN_COMMA class S KERN_COMMA class A, Sum1<R KERN_COMMA S KERN_COMMA A>,
                    SumF<R KERN_COMMA S>)
#undef KERN_COMMA
#undef KERN_GENERIC1_TYCON

template <>
struct Functor<GenericRep::U1F> : FunctorBase<Functor<GenericRep::U1F>> {
  template <class Fn, class X>
  static auto fmap(Fn&&, const X&) {
    return GenericRep::U1of<detail::ResultOf<Fn&, const TyConArg<X>&>>{};
  }
};
template <>
struct Functor<GenericRep::V1F> : FunctorBase<Functor<GenericRep::V1F>> {
  template <class Fn, class X>
  [[noreturn]] static GenericRep::V1of<detail::ResultOf<Fn&, const TyConArg<X>&>> fmap(Fn&&, const X&) {
    throw ErrorCall("V1: a value of a type without constructors");
  }
};
template <>
struct Functor<GenericRep::Par1F> : FunctorBase<Functor<GenericRep::Par1F>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& x) {
    return GenericRep::Par1<detail::ResultOf<Fn&, const TyConArg<X>&>>{std::invoke(f, x.unPar1)};
  }
};
template <class F>
struct Functor<GenericRep::Rec1F<F>> : FunctorBase<Functor<GenericRep::Rec1F<F>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& x) {
    return GenericRep::Rec1<F, detail::ResultOf<Fn&, const TyConArg<X>&>>{Functor<F>::fmap(f, x.unRec1)};
  }
};
template <class R, class Meta>
struct Functor<GenericRep::M1F<R, Meta>> : FunctorBase<Functor<GenericRep::M1F<R, Meta>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& x) {
    return GenericRep::M1of<R, Meta, detail::ResultOf<Fn&, const TyConArg<X>&>>{Functor<R>::fmap(f, x.unM1)};
  }
};
template <class R, class S>
struct Functor<GenericRep::ProdF<R, S>> : FunctorBase<Functor<GenericRep::ProdF<R, S>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& x) {
    return GenericRep::Prod1<R, S, detail::ResultOf<Fn&, const TyConArg<X>&>>{Functor<R>::fmap(f, x.left),
                                                                               Functor<S>::fmap(f, x.right)};
  }
};
template <class F, class R>
struct Functor<GenericRep::CompF<F, R>> : FunctorBase<Functor<GenericRep::CompF<F, R>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& x) {
    return GenericRep::Comp1<F, R, detail::ResultOf<Fn&, const TyConArg<X>&>>{
        Functor<F>::fmap([&f](const auto& r) { return Functor<R>::fmap(f, r); }, x.unComp1)};
  }
};
template <class T>
struct Functor<GenericRep::K1F<T>> : FunctorBase<Functor<GenericRep::K1F<T>>> {
  template <class Fn, class X>
  static auto fmap(Fn&&, const X& x) {
    return GenericRep::K1of<T, detail::ResultOf<Fn&, const TyConArg<X>&>>{x.unK1};
  }
};
}  // namespace Kern

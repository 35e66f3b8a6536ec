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
// Meta is a type with `static constexpr const char* name` (the datatype,
// constructor or selector named). Generic1<G> gives `using Rep1 = tag;`,
// `from1(G<A>)` and `to1(Rep1<A>)`.
#pragma once

#include <utility>
#include <variant>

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

// The argument a representation is applied to.
template <class T>
struct RepArg;
template <class A>
struct RepArg<U1of<A>> {
  using type = A;
};
template <class A>
struct RepArg<Par1<A>> {
  using type = A;
};
template <class F, class A>
struct RepArg<Rec1<F, A>> {
  using type = A;
};
template <class R, class Meta, class A>
struct RepArg<M1of<R, Meta, A>> {
  using type = A;
};
template <class R, class S, class A>
struct RepArg<Prod1<R, S, A>> {
  using type = A;
};
template <class F, class R, class A>
struct RepArg<Comp1<F, R, A>> {
  using type = A;
};
template <class U, class A>
struct RepArg<URec1<U, A>> {
  using type = A;
};
template <class A>
struct RepArg<V1of<A>> {
  using type = A;
};
template <class T, class A>
struct RepArg<K1of<T, A>> {
  using type = A;
};
template <class R, class S, class A>
struct RepArg<Sum1<R, S, A>> {
  using type = A;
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

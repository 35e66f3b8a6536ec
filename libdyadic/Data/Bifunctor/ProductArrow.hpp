// Product<F, G, B, C> of two categories or arrows F and G (kern's Arrow.hpp,
// the zero and plus arrows included):
// a morphism from B to C is a pair of F's and G's. Every operation is each
// side's own on that side's components; the result's components are
// computed when demanded, so a failing component shows only there.
#pragma once

#include <utility>

#include <Data/Bifunctor/Product.hpp>
#include <Kern/Arrow.hpp>
#include <Kern/Either.hpp>
#include <Kern/Lazy.hpp>

namespace Data::Bifunctor::Product::detail {
// A Product from B to C whose components are made on demand.
template <class F, class G, class B, class C, class MkF, class MkG>
Product<F, G, B, C> later(MkF mkF, MkG mkG) {
  // Neither callable is run here; each is moved into its Lazy. B and C are named by the caller,
  // since nothing in the arguments spells them out. The callables run after the calling operation
  // has returned, so they must own what they use, which is why the lambdas below capture by value.
  return {Kern::Lazy<typename F::template apply<B, C>>::defer(std::move(mkF)),
          Kern::Lazy<typename G::template apply<B, C>>::defer(std::move(mkG))};
}
}  // namespace Data::Bifunctor::Product::detail

namespace Kern {

// F's morphisms are combined only with F's and G's only with G's; the two sides never meet, so
// they may be quite different categories.
template <class F, class G>
struct Category<::Data::Bifunctor::Product::ProductF<F, G>> {
  template <class B>
  static auto id() {
    // Nothing to capture: the identity depends on the type B alone.
    return ::Data::Bifunctor::Product::detail::later<F, G, B, B>([] { return Category<F>::template id<B>(); },
                                                                 [] { return Category<G>::template id<B>(); });
  }
  // u . v: v's morphisms run first.
  template <class B, class C, class D>
  static auto compose(const ::Data::Bifunctor::Product::Product<F, G, C, D>& u,
                      const ::Data::Bifunctor::Product::Product<F, G, B, C>& v) {
    // v goes from B to C and u from C to D, so the result goes from B to D. The Lazy handles are
    // copied, not forced, and the result does not refer to u or v. If v.second fails when forced,
    // the result's first component can still be used. *x and *y are arguments of one call, so C++
    // does not fix which is forced first.
    return ::Data::Bifunctor::Product::detail::later<F, G, B, D>(
        [x = u.first, y = v.first] { return Category<F>::template compose<B, C, D>(*x, *y); },
        [x = u.second, y = v.second] { return Category<G>::template compose<B, C, D>(*x, *y); });
  }
};

template <class F, class G>
struct Arrow<::Data::Bifunctor::Product::ProductF<F, G>> {
  // B has to be named, as a callable does not reveal its input type. C is what h returns for a
  // const B&, with reference and const removed: an h returning const long& gives C = long.
  template <class B, class H>
  static auto arr(H h) {
    using C = std::remove_cvref_t<std::invoke_result_t<H&, const B&>>;
    // Each side keeps its own copy of h, so h must be copyable.
    return ::Data::Bifunctor::Product::detail::later<F, G, B, C>([h] { return Arrow<F>::template arr<B>(h); },
                                                                 [h] { return Arrow<G>::template arr<B>(h); });
  }
  // D is the type that travels alongside and appears nowhere in w, so it comes first in the list
  // for callers to name, while B and C are deduced. With B = int, C = long and D = bool the result
  // goes from pair<int, bool> to pair<long, bool>.
  template <class D, class B, class C>
  static auto first(const ::Data::Bifunctor::Product::Product<F, G, B, C>& w) {
    // The pair here is the morphism's input and output; w.first and w.second are the F and G
    // components. Both components get the operation named first.
    return ::Data::Bifunctor::Product::detail::later<F, G, std::pair<B, D>, std::pair<C, D>>(
        [x = w.first] { return Arrow<F>::template first<D, B, C>(*x); },
        [y = w.second] { return Arrow<G>::template first<D, B, C>(*y); });
  }
  // The mirror image: D now stands in the first half of the pair and w's types in the second.
  template <class D, class B, class C>
  static auto second(const ::Data::Bifunctor::Product::Product<F, G, B, C>& w) {
    return ::Data::Bifunctor::Product::detail::later<F, G, std::pair<D, B>, std::pair<D, C>>(
        [x = w.first] { return Arrow<F>::template second<D, B, C>(*x); },
        [y = w.second] { return Arrow<G>::template second<D, B, C>(*y); });
  }
  template <class B, class C, class B2, class C2>
  static auto split(const ::Data::Bifunctor::Product::Product<F, G, B, C>& u,
                    const ::Data::Bifunctor::Product::Product<F, G, B2, C2>& v) {
    // u handles the first half of the pair and v the second, on both sides: the F component is
    // made from u.first and v.first, the G component from u.second and v.second. Pairing u.first
    // with u.second instead would mix F with G.
    return ::Data::Bifunctor::Product::detail::later<F, G, std::pair<B, B2>, std::pair<C, C2>>(
        [x = u.first, y = v.first] { return Arrow<F>::template split<B, C, B2, C2>(*x, *y); },
        [x = u.second, y = v.second] { return Arrow<G>::template split<B, C, B2, C2>(*x, *y); });
  }
  // Both operands take the same input type B, so the input stays a plain B and only the output is
  // a pair.
  template <class B, class C1, class C2>
  static auto fanout(const ::Data::Bifunctor::Product::Product<F, G, B, C1>& u,
                     const ::Data::Bifunctor::Product::Product<F, G, B, C2>& v) {
    return ::Data::Bifunctor::Product::detail::later<F, G, B, std::pair<C1, C2>>(
        [x = u.first, y = v.first] { return Arrow<F>::template fanout<B, C1, C2>(*x, *y); },
        [x = u.second, y = v.second] { return Arrow<G>::template fanout<B, C1, C2>(*x, *y); });
  }
};

// The same scheme as Arrow, with Either in place of std::pair; F and G must both have ArrowChoice.
template <class F, class G>
struct ArrowChoice<::Data::Bifunctor::Product::ProductF<F, G>> {
  template <class D, class B, class C>
  static auto left(const ::Data::Bifunctor::Product::Product<F, G, B, C>& w) {
    // With B = int, C = long and D = bool the result goes from Either<int, bool> to Either<long,
    // bool>; D is the same before and after.
    return ::Data::Bifunctor::Product::detail::later<F, G, Either<B, D>, Either<C, D>>(
        [x = w.first] { return ArrowChoice<F>::template left<D, B, C>(*x); },
        [y = w.second] { return ArrowChoice<G>::template left<D, B, C>(*y); });
  }
  template <class D, class B, class C>
  static auto right(const ::Data::Bifunctor::Product::Product<F, G, B, C>& w) {
    // Here D is the Left type and w's own types are on the Right.
    return ::Data::Bifunctor::Product::detail::later<F, G, Either<D, B>, Either<D, C>>(
        [x = w.first] { return ArrowChoice<F>::template right<D, B, C>(*x); },
        [y = w.second] { return ArrowChoice<G>::template right<D, B, C>(*y); });
  }
  template <class B, class C, class B2, class C2>
  static auto choose(const ::Data::Bifunctor::Product::Product<F, G, B, C>& u,
                     const ::Data::Bifunctor::Product::Product<F, G, B2, C2>& v) {
    // Input and output are both an Either: u covers B to C on the Left, v covers B2 to C2 on the
    // Right.
    return ::Data::Bifunctor::Product::detail::later<F, G, Either<B, B2>, Either<C, C2>>(
        [x = u.first, y = v.first] { return ArrowChoice<F>::template choose<B, C, B2, C2>(*x, *y); },
        [x = u.second, y = v.second] { return ArrowChoice<G>::template choose<B, C, B2, C2>(*x, *y); });
  }
  // Both operands must end in the same C, so the output is a bare C, not an Either. The parameter
  // order is B, C, B2, and the explicit arguments below have to follow it.
  template <class B, class C, class B2>
  static auto fanin(const ::Data::Bifunctor::Product::Product<F, G, B, C>& u,
                    const ::Data::Bifunctor::Product::Product<F, G, B2, C>& v) {
    return ::Data::Bifunctor::Product::detail::later<F, G, Either<B, B2>, C>(
        [x = u.first, y = v.first] { return ArrowChoice<F>::template fanin<B, C, B2>(*x, *y); },
        [x = u.second, y = v.second] { return ArrowChoice<G>::template fanin<B, C, B2>(*x, *y); });
  }
};

template <class F, class G>
struct ArrowLoop<::Data::Bifunctor::Product::ProductF<F, G>> {
  // D occurs in both the input and the output pair of w and is gone from the result, which goes
  // from B to C. F and G each close their own loop, so no D value passes between them.
  template <class B, class C, class D>
  static auto loop(const ::Data::Bifunctor::Product::Product<F, G, std::pair<B, D>, std::pair<C, D>>& w) {
    return ::Data::Bifunctor::Product::detail::later<F, G, B, C>(
        [x = w.first] { return ArrowLoop<F>::template loop<B, C, D>(*x); },
        [y = w.second] { return ArrowLoop<G>::template loop<B, C, D>(*y); });
  }
};

template <class F, class G>
struct ArrowZero<::Data::Bifunctor::Product::ProductF<F, G>> {
  // With no operand to deduce from, callers name both B and C.
  template <class B, class C>
  static auto zeroArrow() {
    return ::Data::Bifunctor::Product::detail::later<F, G, B, C>([] { return ArrowZero<F>::template zeroArrow<B, C>(); },
                                                                 [] { return ArrowZero<G>::template zeroArrow<B, C>(); });
  }
};

template <class F, class G>
struct ArrowPlus<::Data::Bifunctor::Product::ProductF<F, G>> {
  template <class B, class C>
  static auto plusArrow(const ::Data::Bifunctor::Product::Product<F, G, B, C>& u,
                        const ::Data::Bifunctor::Product::Product<F, G, B, C>& v) {
    // Both operands have the same type, and B and C are left for each side's plusArrow to deduce
    // from the forced components.
    return ::Data::Bifunctor::Product::detail::later<F, G, B, C>(
        [x = u.first, y = v.first] { return ArrowPlus<F>::plusArrow(*x, *y); },
        [x = u.second, y = v.second] { return ArrowPlus<G>::plusArrow(*x, *y); });
  }
};

}  // namespace Kern

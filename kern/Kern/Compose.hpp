// Functor composition and the functor product and sum, with their tags:
//   Compose<F, G, A>   an F of G-values           ComposeF<F, G>
//   Product<F, G, A>   an F<A> and a G<A> (Pair)  ProductF<F, G>
//   Sum<F, G, A>       InL an F<A> or InR a G<A>  SumF<F, G>
// Each maps through the Functor instances of its parts.
#pragma once

#include <utility>
#include <variant>

#include <Kern/Functor.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

// Builds new functors out of two others, F and G: one nested in the other, both side by side, or
// one of the two. Each value type has a tag that fixes F and G and leaves A open, and a TyCon
// entry that leads from the value type back to the tag and A. With these, generic code can find
// the Functor instance, whose fmap hands the work to the instances of F and G and builds a new
// value from their results.
template <class F, class G, class A>
struct Compose {
  typename F::template apply<typename G::template apply<A>> getCompose;
  friend bool operator==(const Compose&, const Compose&) = default;
};
template <class F, class G, class A>
struct Product {
  typename F::template apply<A> first;
  typename G::template apply<A> second;
  friend bool operator==(const Product&, const Product&) = default;
};
// The alternative is told by its index, not its type, because L and R are the same type when F and
// G are the same.
template <class F, class G, class A>
struct FunctorSum {
  using L = typename F::template apply<A>;
  using R = typename G::template apply<A>;
  std::variant<L, R> v;  // index 0: InL, 1: InR
  // in_place_index names the side outright; choosing by type would be ambiguous where L and R
  // coincide.
  [[nodiscard]] static FunctorSum inL(L x) { return {std::variant<L, R>(std::in_place_index<0>, std::move(x))}; }
  [[nodiscard]] static FunctorSum inR(R y) { return {std::variant<L, R>(std::in_place_index<1>, std::move(y))}; }
  [[nodiscard]] bool isInL() const noexcept { return v.index() == 0; }
  // Asking for the side not held throws std::bad_variant_access, so test isInL first. The
  // reference lives as long as this value.
  [[nodiscard]] const L& fromInL() const { return std::get<0>(v); }
  [[nodiscard]] const R& fromInR() const { return std::get<1>(v); }
  friend bool operator==(const FunctorSum&, const FunctorSum&) = default;
};

template <class F, class G>
struct ComposeF {
  template <class A>
  using apply = Compose<F, G, A>;
};
template <class F, class G>
struct ProductF {
  template <class A>
  using apply = Product<F, G, A>;
};
template <class F, class G>
struct SumF {
  template <class A>
  using apply = FunctorSum<F, G, A>;
};
template <class F, class G, class A>
struct TyCon<Compose<F, G, A>> {
  using type = ComposeF<F, G>;
  using arg = A;
};
template <class F, class G, class A>
struct TyCon<Product<F, G, A>> {
  using type = ProductF<F, G>;
  using arg = A;
};
template <class F, class G, class A>
struct TyCon<FunctorSum<F, G, A>> {
  using type = SumF<F, G>;
  using arg = A;
};

template <class F, class G>
struct Functor<ComposeF<F, G>> : FunctorBase<Functor<ComposeF<F, G>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    using B = detail::ResultOf<Fn&, const TyConArg<X>&>;
    // The outer fmap walks the F, the inner one maps f over each G-value found there. With lists
    // for both, adding 1 to {{1, 2}, {3}} gives {{2, 3}, {4}}: both shapes stay. f is passed as an
    // lvalue since it may be called many times.
    return Compose<F, G, B>{Functor<F>::fmap([&f](const auto& g) { return Functor<G>::fmap(f, g); }, x.getCompose)};
  }
};
template <class F, class G>
struct Functor<ProductF<F, G>> : FunctorBase<Functor<ProductF<F, G>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    using B = detail::ResultOf<Fn&, const TyConArg<X>&>;
    // Braces evaluate from left to right, so the first part is mapped before the second. f is not
    // forwarded, because the second map still needs it.
    return Product<F, G, B>{Functor<F>::fmap(f, x.first), Functor<G>::fmap(f, x.second)};
  }
};
template <class F, class G>
struct Functor<SumF<F, G>> : FunctorBase<Functor<SumF<F, G>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    using B = detail::ResultOf<Fn&, const TyConArg<X>&>;
    // Just the side held is mapped, and it stays on its side. B depends on f and A alone, so both
    // returns have the same type.
    if (x.isInL()) return FunctorSum<F, G, B>::inL(Functor<F>::fmap(f, x.fromInL()));
    return FunctorSum<F, G, B>::inR(Functor<G>::fmap(f, x.fromInR()));
  }
};

}  // namespace Kern

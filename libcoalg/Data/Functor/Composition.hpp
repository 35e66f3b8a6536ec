// Types that are a composition of two functors: Composition<O> over a tag O
// with `template <class F, class G, class A> using apply = ...`, with
// decompose(c) (an F of G-values) and compose<F, G>(x) back. Instance:
// ComposeO for Kern::Compose, both directions costing nothing.
#pragma once

#include <utility>

#include <Kern/Compose.hpp>

namespace Data::Functor::Composition {

template <class O>
struct Composition;

struct ComposeO {
  template <class F, class G, class A>
  using apply = Kern::Compose<F, G, A>;
};

template <>
struct Composition<ComposeO> {
  template <class F, class G, class A>
  static const auto& decompose(const Kern::Compose<F, G, A>& c) noexcept {
    return c.getCompose;
  }
  template <class F, class G, class A>
  static Kern::Compose<F, G, A> compose(typename F::template apply<typename G::template apply<A>> x) {
    return {std::move(x)};
  }
};

template <class F, class G, class A>
[[nodiscard]] const auto& decompose(const Kern::Compose<F, G, A>& c) noexcept {
  return Composition<ComposeO>::decompose(c);
}
template <class F, class G, class A>
[[nodiscard]] Kern::Compose<F, G, A> compose(typename F::template apply<typename G::template apply<A>> x) {
  return Composition<ComposeO>::compose<F, G, A>(std::move(x));
}

}  // namespace Data::Functor::Composition

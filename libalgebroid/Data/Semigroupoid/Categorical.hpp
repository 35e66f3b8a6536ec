// Categorical<S, A, B>: an arrow of the semigroupoid S (Embed) or an
// identity added to it (Id, only where A and B are one type). Composition
// never reaches S for an Id, returns the other operand itself, and composes
// two embedded arrows only when the result's arrow is used.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include <Kern/Arrow.hpp>
#include <Kern/Lazy.hpp>

#include <Data/Semigroupoid.hpp>

namespace Data::Semigroupoid::Categorical {

template <class S, class A, class B>
struct Categorical {
  using Arrow = typename S::template apply<A, B>;
  using from = A;
  using to = B;
  std::optional<Kern::Lazy<Arrow>> embedded;  // empty: Id
  [[nodiscard]] bool isId() const noexcept { return !embedded; }
};
template <class S>
struct CategoricalF {
  template <class A, class B>
  using apply = Categorical<S, A, B>;
};

template <class S, class A>
[[nodiscard]] Categorical<S, A, A> Id() {
  return {};
}
template <class S, class A, class B>
[[nodiscard]] Categorical<S, A, B> Embed(Kern::Lazy<typename S::template apply<A, B>> x) {
  return {std::move(x)};
}

// r for Id, f of the embedded arrow otherwise; each used only in its case.
template <class R, class Fn, class S, class A, class B>
[[nodiscard]] auto runCategorical(R r, Fn f, const Categorical<S, A, B>& c) {
  if (c.isId()) return r();
  return f(*c.embedded);
}

namespace detail {
// Id on either side gives the other operand itself (its very arrow cell).
template <class S, class A, class B, class C>
Categorical<S, A, C> compose(const Categorical<S, B, C>& f, const Categorical<S, A, B>& g) {
  if constexpr (std::is_same_v<B, C>) {
    if (f.isId()) return g;
  }
  if constexpr (std::is_same_v<A, B>) {
    if (g.isId()) return f;
  }
  using Arrow = typename Categorical<S, A, C>::Arrow;
  return {Kern::Lazy<Arrow>::defer([x = *f.embedded, y = *g.embedded]() -> Arrow { return Semigroupoid<S>::o(*x, *y); })};
}
}  // namespace detail

}  // namespace Data::Semigroupoid::Categorical

namespace Data::Semigroupoid {
template <class S>
struct Semigroupoid<Categorical::CategoricalF<S>> {
  template <class A, class B, class C>
  static auto o(const Categorical::Categorical<S, B, C>& f, const Categorical::Categorical<S, A, B>& g) {
    return Categorical::detail::compose(f, g);
  }
};
}  // namespace Data::Semigroupoid

namespace Kern {
template <class S>
struct Category<::Data::Semigroupoid::Categorical::CategoricalF<S>> {
  template <class B>
  static ::Data::Semigroupoid::Categorical::Categorical<S, B, B> id() {
    return {};
  }
  template <class A, class B, class C>
  static auto compose(const ::Data::Semigroupoid::Categorical::Categorical<S, B, C>& f,
                      const ::Data::Semigroupoid::Categorical::Categorical<S, A, B>& g) {
    return ::Data::Semigroupoid::Categorical::detail::compose(f, g);
  }
};
}  // namespace Kern

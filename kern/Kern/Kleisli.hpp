// Kleisli arrows of a monad tag M: a function from A to M's B, under the
// two-argument tag KleisliF<M>, a Category through M's Monad (id is pure,
// compose(f, g) runs g's effects first).
#pragma once

#include <functional>
#include <utility>

#include <Kern/Arrow.hpp>
#include <Kern/Monad.hpp>

namespace Kern {

template <class M, class A, class B>
struct Kleisli {
  std::function<typename M::template apply<B>(A)> runKleisli;
  auto operator()(const A& a) const { return runKleisli(a); }
};
template <class M>
struct KleisliF {
  template <class A, class B>
  using apply = Kleisli<M, A, B>;
};

template <class M>
struct Category<KleisliF<M>> {
  template <class B>
  static Kleisli<M, B, B> id() {
    return {[](B b) { return Applicative<M>::pure(std::move(b)); }};
  }
  template <class B, class C, class D>
  static Kleisli<M, B, D> compose(Kleisli<M, C, D> f, Kleisli<M, B, C> g) {
    return {[f = std::move(f), g = std::move(g)](B b) { return Monad<M>::bind(g(b), f.runKleisli); }};
  }
};

}  // namespace Kern

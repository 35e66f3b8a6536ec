// Comonads that carry an environment: ComonadEnv<W>::ask(w), with asks(f, w).
// Instances: pairs (the first component), Kern::Arg (the key), EnvT (its
// environment), and through IdentityT, StoreT and TracedT the inner
// comonad's environment.
#pragma once

#include <functional>
#include <utility>

#include <Control/Comonad.hpp>
#include <Control/Comonad/Trans/Class.hpp>

namespace Control::Comonad::Env::Class {

template <class W>
struct ComonadEnv;

template <class X>
[[nodiscard]] decltype(auto) ask(const X& w) {
  return ComonadEnv<Kern::TyConOf<X>>::ask(w);
}
template <class Fn, class X>
[[nodiscard]] auto asks(Fn&& f, const X& w) {
  return std::invoke(std::forward<Fn>(f), ask(w));
}

template <class E>
struct ComonadEnv<Kern::PairF<E>> {
  template <class A>
  static const E& ask(const std::pair<E, A>& w) {
    return w.first;
  }
};
template <class E>
struct ComonadEnv<Kern::ArgF<E>> {
  template <class A>
  static const E& ask(const Kern::Arg<E, A>& w) {
    return w.key;
  }
};
template <class E, class W>
struct ComonadEnv<Trans::Env::EnvTF<E, W>> {
  template <class A>
  static const E& ask(const Trans::Env::EnvT<E, W, A>& w) {
    return w.env.value();
  }
};
// Through the other transformers: the inner comonad's environment.
template <class W>
struct ComonadEnv<Kern::IdentityTF<W>> {
  template <class X>
  static auto ask(const X& w) {
    return ComonadEnv<W>::ask(Trans::Class::lower(w));
  }
};
template <class S, class W>
struct ComonadEnv<Trans::Store::StoreTF<S, W>> : ComonadEnv<Kern::IdentityTF<W>> {};
template <class M, class W>
struct ComonadEnv<Trans::Traced::TracedTF<M, W>> : ComonadEnv<Kern::IdentityTF<W>> {};

}  // namespace Control::Comonad::Env::Class

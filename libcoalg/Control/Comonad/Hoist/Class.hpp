// Changing the inner comonad of a transformer: cohoist(n, v) applies n, a
// callable from any W<x> to V<x>, to the inner value and keeps the rest.
#pragma once

#include <utility>

#include <Control/Comonad/Trans/Env.hpp>
#include <Control/Comonad/Trans/Store.hpp>
#include <Control/Comonad/Trans/Traced.hpp>
#include <Kern/IdentityT.hpp>

namespace Control::Comonad::Hoist::Class {

template <class V, class N, class W, class A>
[[nodiscard]] Kern::IdentityT<V, A> cohoist(N&& n, const Kern::IdentityT<W, A>& v) {
  return {n(v.runIdentityT)};
}
// The inner value converted when demanded; the environment kept.
template <class V, class N, class E, class W, class A>
[[nodiscard]] Trans::Env::EnvT<E, V, A> cohoist(N n, const Trans::Env::EnvT<E, W, A>& v) {
  return {v.env, v.lower.map(std::move(n))};
}
template <class V, class N, class S, class W, class A>
[[nodiscard]] Trans::Store::StoreT<S, V, A> cohoist(N n, const Trans::Store::StoreT<S, W, A>& v) {
  return {v.accessor.map(std::move(n)), v.position};
}
template <class V, class N, class M, class W, class A>
[[nodiscard]] Trans::Traced::TracedT<M, V, A> cohoist(N&& n, const Trans::Traced::TracedT<M, W, A>& v) {
  return {n(v.runTracedT)};
}

}  // namespace Control::Comonad::Hoist::Class

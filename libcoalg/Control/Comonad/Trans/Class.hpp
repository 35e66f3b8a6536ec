// Lowering a comonad transformer to its inner comonad: lower(v) is the inner
// W value (for EnvT its W part, for StoreT the accessors read at the
// position, for TracedT the functions read at mempty, for IdentityT the
// wrapped value). The interface has one operation, so it is the function.
#pragma once

#include <functional>
#include <utility>

#include <Control/Comonad/Trans/Env.hpp>
#include <Control/Comonad/Trans/Store.hpp>
#include <Control/Comonad/Trans/Traced.hpp>
#include <Kern/IdentityT.hpp>
#include <Kern/Monoid.hpp>

namespace Control::Comonad::Trans::Class {

template <class W, class A>
[[nodiscard]] const typename W::template apply<A>& lower(const Kern::IdentityT<W, A>& v) {
  return v.runIdentityT;
}
template <class E, class W, class A>
[[nodiscard]] const typename W::template apply<A>& lower(const Env::EnvT<E, W, A>& v) {
  return v.lower.value();
}
template <class S, class W, class A>
[[nodiscard]] auto lower(const Store::StoreT<S, W, A>& v) {
  const S& p = v.position.value();
  return Kern::Functor<W>::fmap([p](const std::function<A(S)>& g) { return g(p); }, v.accessor.value());
}
template <class M, class W, class A>
[[nodiscard]] auto lower(const Traced::TracedT<M, W, A>& v) {
  return Kern::Functor<W>::fmap([](const std::function<A(M)>& g) { return g(Kern::Monoid<M>::mempty()); },
                                v.runTracedT);
}

}  // namespace Control::Comonad::Trans::Class

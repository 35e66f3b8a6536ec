// Comonads read at an accumulator: ComonadTraced<W>::trace(m, w), with
// traces(f, w) = trace(f(extract(w)), w). Instances: functions out of a
// monoid (w(m)), TracedT (the focus's function at m), and through IdentityT,
// EnvT and StoreT the inner comonad's trace.
#pragma once

#include <functional>
#include <utility>

#include <Control/Comonad.hpp>
#include <Control/Comonad/Trans/Class.hpp>

namespace Control::Comonad::Traced::Class {

template <class W>
struct ComonadTraced;

template <class M, class X>
[[nodiscard]] auto trace(const M& m, const X& w) {
  return ComonadTraced<Kern::TyConOf<X>>::trace(m, w);
}
template <class Fn, class X>
[[nodiscard]] auto traces(Fn&& f, const X& w) {
  return trace(std::invoke(std::forward<Fn>(f), Control::Comonad::extract(w)), w);
}

template <class M>
struct ComonadTraced<Kern::FunctionF<M>> {
  template <class A>
  static A trace(const M& m, const std::function<A(M)>& w) {
    return w(m);
  }
};
template <class M, class W>
struct ComonadTraced<Trans::Traced::TracedTF<M, W>> {
  template <class A>
  static A trace(const M& m, const Trans::Traced::TracedT<M, W, A>& w) {
    return Trans::Traced::trace(m, w);
  }
};
template <class W>
struct ComonadTraced<Kern::IdentityTF<W>> {
  template <class M, class X>
  static auto trace(const M& m, const X& w) {
    return ComonadTraced<W>::trace(m, Trans::Class::lower(w));
  }
};
template <class E, class W>
struct ComonadTraced<Trans::Env::EnvTF<E, W>> : ComonadTraced<Kern::IdentityTF<W>> {};
template <class S, class W>
struct ComonadTraced<Trans::Store::StoreTF<S, W>> : ComonadTraced<Kern::IdentityTF<W>> {};

}  // namespace Control::Comonad::Traced::Class

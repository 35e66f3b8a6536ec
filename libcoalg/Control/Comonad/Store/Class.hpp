// Comonads with a position: ComonadStore<W> with pos and peek, and by
// default (ComonadStoreBase) peeks, seek, seeks and experiment:
//   peeks(f, w) = peek(f(pos(w)), w)     seek(s, w) = peek(s, duplicate(w))
//   seeks(f, w) = peeks(f, duplicate(w)) experiment(f, w) = fmap(s -> peek(s, w), f(pos(w)))
// Instances: StoreT (its own), and through IdentityT, EnvT and TracedT the
// inner store's pos and peek with those defaults (so seek keeps the
// transformer's own fields, an EnvT's environment say).
#pragma once

#include <utility>

#include <Control/Comonad.hpp>
#include <Control/Comonad/Trans/Class.hpp>

namespace Control::Comonad::Store::Class {

template <class W>
struct ComonadStore;

template <class Self, class W>
struct ComonadStoreBase {
  template <class Fn, class X>
  static auto peeks(Fn&& f, const X& w) {
    return Self::peek(f(Self::pos(w)), w);
  }
  template <class S, class X>
  static auto seek(const S& s, const X& w) {
    return Self::peek(s, Comonad<W>::duplicate(w));
  }
  template <class Fn, class X>
  static auto seeks(Fn&& f, const X& w) {
    return Self::peeks(std::forward<Fn>(f), Comonad<W>::duplicate(w));
  }
  template <class Fn, class X>
  static auto experiment(Fn&& f, const X& w) {
    auto positions = f(Self::pos(w));
    return Kern::Functor<Kern::TyConOf<decltype(positions)>>::fmap([w](const auto& s) { return Self::peek(s, w); },
                                                                   positions);
  }
};

template <class X>
[[nodiscard]] decltype(auto) pos(const X& w) {
  return ComonadStore<Kern::TyConOf<X>>::pos(w);
}
template <class S, class X>
[[nodiscard]] auto peek(const S& s, const X& w) {
  return ComonadStore<Kern::TyConOf<X>>::peek(s, w);
}
template <class Fn, class X>
[[nodiscard]] auto peeks(Fn&& f, const X& w) {
  return ComonadStore<Kern::TyConOf<X>>::peeks(std::forward<Fn>(f), w);
}
template <class S, class X>
[[nodiscard]] auto seek(const S& s, const X& w) {
  return ComonadStore<Kern::TyConOf<X>>::seek(s, w);
}
template <class Fn, class X>
[[nodiscard]] auto seeks(Fn&& f, const X& w) {
  return ComonadStore<Kern::TyConOf<X>>::seeks(std::forward<Fn>(f), w);
}
template <class Fn, class X>
[[nodiscard]] auto experiment(Fn&& f, const X& w) {
  return ComonadStore<Kern::TyConOf<X>>::experiment(std::forward<Fn>(f), w);
}

template <class S, class W>
struct ComonadStore<Trans::Store::StoreTF<S, W>> {
  template <class X>
  static const S& pos(const X& w) {
    return Trans::Store::pos(w);
  }
  template <class X>
  static auto peek(const S& s, const X& w) {
    return Trans::Store::peek(s, w);
  }
  template <class Fn, class X>
  static auto peeks(Fn&& f, const X& w) {
    return Trans::Store::peeks(std::forward<Fn>(f), w);
  }
  template <class X>
  static X seek(const S& s, const X& w) {
    return Trans::Store::seek(Kern::Lazy<S>(s), w);
  }
  template <class Fn, class X>
  static X seeks(Fn f, const X& w) {
    return Trans::Store::seeks(std::move(f), w);
  }
  template <class Fn, class X>
  static auto experiment(Fn&& f, const X& w) {
    return Trans::Store::experiment(std::forward<Fn>(f), w);
  }
};
// Through another transformer T over W: W's pos and peek of the lowered value.
template <class T, class W>
struct ComonadStoreLifted : ComonadStoreBase<ComonadStoreLifted<T, W>, T> {
  template <class X>
  static auto pos(const X& w) {
    return ComonadStore<W>::pos(Trans::Class::lower(w));
  }
  template <class S, class X>
  static auto peek(const S& s, const X& w) {
    return ComonadStore<W>::peek(s, Trans::Class::lower(w));
  }
};
template <class W>
struct ComonadStore<Kern::IdentityTF<W>> : ComonadStoreLifted<Kern::IdentityTF<W>, W> {};
template <class E, class W>
struct ComonadStore<Trans::Env::EnvTF<E, W>> : ComonadStoreLifted<Trans::Env::EnvTF<E, W>, W> {};
template <class M, class W>
struct ComonadStore<Trans::Traced::TracedTF<M, W>> : ComonadStoreLifted<Trans::Traced::TracedTF<M, W>, W> {};

// The inner store's position and value at s, through a transformer.
template <class X>
[[nodiscard]] auto lowerPos(const X& t) {
  return pos(Trans::Class::lower(t));
}
template <class S, class X>
[[nodiscard]] auto lowerPeek(const S& s, const X& t) {
  return peek(s, Trans::Class::lower(t));
}

}  // namespace Control::Comonad::Store::Class

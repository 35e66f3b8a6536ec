// BindTrans: lifting a computation of the base context into a layer of
// Kern/Layers.hpp without the base's unit: the base action is only mapped
// (or, for ContT, bound to the continuation), never run by the lifting.
//
//   liftB<T>(m)   IdentityT: m itself; ReaderT: m whatever the environment;
//                 StateT and LazyStateT: m's value paired with the state;
//                 WriterT and LazyWriterT: paired with mempty; RWST and
//                 LazyRWST: the state and mempty; ContT: m >>- k;
//                 CPSWriterT and CPSRWST: the output so far becomes
//                 mappend(w0, mempty), computed as the base maps the value.
//
// BindTransTable<T> is the table in slot order: the layer's own lift
// (`monadTrans`), then `liftB`.
#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

#include <Kern/Layers.hpp>
#include <Kern/Monoid.hpp>

namespace Data::Functor::Bind::Trans {

template <class T>
struct BindTrans {
  template <class Mv>
  static auto liftB(Mv m) {
    return Kern::Layers::lift<T>(std::move(m));
  }
};

// The continuation-passing forms append the lifted action's empty output to
// the output so far, as their own lift would not.
template <class W, class M>
struct BindTrans<Kern::Layers::CPSWriterT<W, M>> {
  template <class Mv>
  static auto liftB(Mv m) {
    return [m = std::move(m)](W w0, auto&&... ins) -> decltype(auto) {
      return Kern::Layers::mapRun<M>(
          m,
          [&w0](auto&& a) {
            return std::pair<std::remove_cvref_t<decltype(a)>, W>(std::forward<decltype(a)>(a),
                                                                  Kern::Monoid<W>::mappend(w0, Kern::Monoid<W>::mempty()));
          },
          std::forward<decltype(ins)>(ins)...);
    };
  }
};
template <class R, class W, class S, class M>
struct BindTrans<Kern::Layers::CPSRWST<R, W, S, M>> {
  template <class Mv>
  static auto liftB(Mv m) {
    return [m = std::move(m)](const R&, S s, W w0, auto&&... ins) -> decltype(auto) {
      return Kern::Layers::mapRun<M>(
          m,
          [&](auto&& a) {
            return std::tuple<std::remove_cvref_t<decltype(a)>, S, W>(
                std::forward<decltype(a)>(a), s, Kern::Monoid<W>::mappend(w0, Kern::Monoid<W>::mempty()));
          },
          std::forward<decltype(ins)>(ins)...);
    };
  }
};

template <class T, class Mv>
[[nodiscard]] auto liftB(Mv m) {
  return BindTrans<T>::liftB(std::move(m));
}

namespace slots {
template <class T>
struct MonadTrans {
  template <class Mv>
  auto lift(Mv m) const {
    return Kern::Layers::lift<T>(std::move(m));
  }
};
template <class T>
struct LiftB {
  template <class Mv>
  auto operator()(Mv m) const {
    return BindTrans<T>::liftB(std::move(m));
  }
};
}  // namespace slots

template <class T, class Tr = slots::MonadTrans<T>, class Lb = slots::LiftB<T>>
struct BindTransTable {
  Tr monadTrans{};
  Lb liftB{};
};
template <class T, class Tr, class Lb>
[[nodiscard]] constexpr BindTransTable<T, Tr, Lb> makeBindTransTable(Tr monadTrans, Lb liftB) {
  return {std::move(monadTrans), std::move(liftB)};
}
template <class T>
[[nodiscard]] constexpr BindTransTable<T> bindTransTable() {
  return {};
}

}  // namespace Data::Functor::Bind::Trans

// The generic data form of EnvT: the type "Control.Comonad.Trans.Env.EnvT"
// with its one constructor "EnvT" (prefix, no field names), whose children
// are the environment and the inner value, in that order. toConstr and
// dataTypeOf look at no value. gunfold of any constructor but the first
// raises "gunfold" with the call-site record of the module. EnvT E W A
// has a type representation when E, W and A do: the constructor EnvT of
// module Control.Comonad.Trans.Env applied to theirs in turn.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include <Control/Comonad/Trans/Env.hpp>
#include <Data/Data.hpp>
#include <Kern/TypeRep.hpp>

namespace Control::Comonad::Trans::Env {
// The type constructor EnvT, of kind * -> (* -> *) -> * -> *, built once.
[[nodiscard]] const Kern::Type::TyCon& envTTyCon();
}  // namespace Control::Comonad::Trans::Env

namespace Control::Comonad::Trans::Env::detail {
[[nodiscard]] const ::Data::Data::DataType& envTDataType();
[[noreturn]] void gunfoldError();
}  // namespace Control::Comonad::Trans::Env::detail

template <class E, class W, class A>
struct Data::Data::Data<Control::Comonad::Trans::Env::EnvT<E, W, A>>
    : DataBase<Data<Control::Comonad::Trans::Env::EnvT<E, W, A>>, Control::Comonad::Trans::Env::EnvT<E, W, A>> {
  using V = Control::Comonad::Trans::Env::EnvT<E, W, A>;
  using Inner = typename V::Inner;
  static auto curried() {
    return [](E e) {
      return [e = std::move(e)](Inner w) { return V{Kern::Lazy<E>(e), Kern::Lazy<Inner>(std::move(w))}; };
    };
  }
  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const V& x) {
    return k(k(z(curried()), x.env.value()), x.lower.value());
  }
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr& c) {
    if (constrIndex(c) != 1) Control::Comonad::Trans::Env::detail::gunfoldError();
    return k(k(z(curried()), std::type_identity<E>{}), std::type_identity<Inner>{});
  }
  static const Constr& toConstr(const V&) { return Control::Comonad::Trans::Env::detail::envTDataType().constrs[0]; }
  static const DataType& dataTypeOf(const V&) { return Control::Comonad::Trans::Env::detail::envTDataType(); }
  // f is asked for EnvT E W at the element type: it gets a std::type_identity
  // of A, and the cast holds when what it gives at A is the R asked for.
  template <class R, class F>
  static std::optional<R> dataCast1(F&& f) {
    if constexpr (std::is_invocable_v<F&, std::type_identity<A>>) {
      if constexpr (std::is_same_v<std::invoke_result_t<F&, std::type_identity<A>>, R>)
        return std::optional<R>(f(std::type_identity<A>{}));
    }
    return std::nullopt;
  }
};

template <Kern::Type::Typeable E, Kern::Type::Typeable W, Kern::Type::Typeable A>
struct Kern::Type::TypeRepOf<Control::Comonad::Trans::Env::EnvT<E, W, A>> {
  static TypeRep get() {
    return mkTrConApp(Control::Comonad::Trans::Env::envTTyCon(),
                      {TypeRepOf<E>::get(), TypeRepOf<W>::get(), TypeRepOf<A>::get()});
  }
};

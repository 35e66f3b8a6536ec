// The generic data form of EnvT: the type "Control.Comonad.Trans.Env.EnvT"
// with its one constructor "EnvT" (prefix, no field names), whose children
// are the environment and the inner value, in that order. toConstr and
// dataTypeOf look at no value. gunfold of any constructor but the first
// raises "gunfold" with the call-site record of the module.
#pragma once

#include <type_traits>
#include <utility>

#include <Control/Comonad/Trans/Env.hpp>
#include <Data/Data.hpp>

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
};

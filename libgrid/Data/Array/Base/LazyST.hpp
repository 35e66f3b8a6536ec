// The boxed STArray table in the on-demand local state thread: every slot
// issues the strict slot as the next step of the thread, and its result is
// deferred, so a step runs only when a later step or a result needs it.
#pragma once

#include <Data/Array/Base/Ops.hpp>

namespace Data::Array::Base::lazy {

using Control::Monad::ST::LazyST;
using Control::Monad::ST::Unit;

template <class S, class I, class E>
struct MArrayLazy {
  using A = STArray<S, I, E>;
  using Strict = MArray<A>;
  using Arr = Kern::Lazy<A>;
  static Kern::Lazy<Bounds<I>> getBounds(const LazyST<S>& t, const Arr& a) {
    return t.step([a](auto) { return Strict::getBounds(a.value()); });
  }
  static Kern::Lazy<Int> getNumElements(const LazyST<S>& t, const Arr& a) {
    return t.step([a](auto) { return Strict::getNumElements(a.value()); });
  }
  static Arr newArray(const LazyST<S>& t, const Bounds<I>& b, const E& v) {
    return t.step([b, v](auto) { return Strict::newArray(b, v); });
  }
  static Arr newArray_(const LazyST<S>& t, const Bounds<I>& b) {
    return t.step([b](auto) { return Strict::newArray_(b); });
  }
  static Arr unsafeNewArray_(const LazyST<S>& t, const Bounds<I>& b) { return newArray_(t, b); }
  static Kern::Lazy<E> unsafeRead(const LazyST<S>& t, const Arr& a, Int k) {
    return t.step([a, k](auto) { return Strict::unsafeRead(a.value(), k); });
  }
  static Kern::Lazy<Unit> unsafeWrite(const LazyST<S>& t, const Arr& a, Int k, const E& v) {
    return t.step([a, k, v](auto) { Strict::unsafeWrite(a.value(), k, v); });
  }
};

// The checked read and write, each one step (bounds, count, offset check, access).
template <class S, class I, class E>
Kern::Lazy<E> readArray(const LazyST<S>& t, const Kern::Lazy<STArray<S, I, E>>& a, const std::type_identity_t<I>& i) {
  return t.step([a, i](auto) { return ::Data::Array::Base::readArray(a.value(), i); });
}
template <class S, class I, class E>
Kern::Lazy<Unit> writeArray(const LazyST<S>& t, const Kern::Lazy<STArray<S, I, E>>& a,
                            const std::type_identity_t<I>& i, const E& e) {
  return t.step([a, i, e](auto) { ::Data::Array::Base::writeArray(a.value(), i, e); });
}

}  // namespace Data::Array::Base::lazy

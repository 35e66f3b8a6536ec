// The transactional context as a context of the layer library: an action is
// a callable taking the running transaction's handle (Kern::STM::Tx&) and
// giving its value, so a layer over it puts its inputs in front of the
// handle. Running a whole action is Kern::STM::atomically(action).
#pragma once

#include <utility>

#include <Kern/Layers.hpp>
#include <Kern/STM.hpp>

namespace Kern::Layers {

struct STM {
  template <class A>
  using apply = A;
};

template <>
struct Ctx<STM> {
  template <class A>
  using Out = A;
  template <class O>
  using Val = O;
  template <class A>
  static detail::Plain<A> ret(A&& a, Kern::STM::Tx&) {
    return std::forward<A>(a);
  }
  template <class Mv, class K>
  static decltype(auto) bindRun(Mv&& m, K&& k, Kern::STM::Tx& tx) {
    return detail::callU(k, detail::callU(m, tx), tx);
  }
};

}  // namespace Kern::Layers

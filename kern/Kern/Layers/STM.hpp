// The transactional context as a context of the layer library: an action is
// a callable taking the running transaction's handle (Kern::STM::Tx&) and
// giving its value, so a layer over it puts its inputs in front of the
// handle. Running a whole action is Kern::STM::atomically(action).
#pragma once

#include <Kern/Layers/Bases.hpp>
#include <Kern/STM.hpp>

namespace Kern::Layers {

struct STM {
  template <class A>
  using apply = A;
};
template <>
struct Ctx<STM> : detail::OneInputCtx<Kern::STM::Tx&> {};

}  // namespace Kern::Layers

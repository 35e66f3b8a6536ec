// More base contexts of the layer library:
//   FunctionF<R>   functions from a fixed argument: an action takes const R&
//                  and gives its value (the argument is the context's input);
//   local state threads, recognised by shape: an empty tag with a state_type
//                  and a true prim_base (the primitive-memory layer's strict
//                  threads), whose actions are nullary calls run for their
//                  effects, as in IO.
#pragma once

#include <type_traits>
#include <utility>

#include <Kern/Layers.hpp>

namespace Kern::Layers {

namespace detail {
// The sequencing of a base context whose actions take one input and give
// their value as it is.
template <class In>
struct OneInputCtx {
  template <class A>
  using Out = A;
  template <class O>
  using Val = O;
  template <class A>
  static Plain<A> ret(A&& a, In) {
    return std::forward<A>(a);
  }
  template <class Mv, class K>
  static decltype(auto) bindRun(Mv&& m, K&& k, In in) {
    return callU(k, callU(m, in), in);
  }
};
}  // namespace detail

template <class R>
struct FunctionF {
  template <class A>
  using apply = A;
};
template <class R>
struct Ctx<FunctionF<R>> : detail::OneInputCtx<const R&> {};

template <class M>
concept StateThreadTag = std::is_empty_v<M> && !std::is_same_v<M, IO> && requires {
  typename M::state_type;
  requires M::prim_base;
};
template <StateThreadTag M>
struct Ctx<M> : Ctx<IO> {};

}  // namespace Kern::Layers

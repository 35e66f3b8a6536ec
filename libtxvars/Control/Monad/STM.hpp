// Additions to transactions: the guard check and the fixed point.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include <Control/Concurrent/STM/Core.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Lazy.hpp>

namespace Control::Monad::STM {

using Control::Concurrent::STM::Tx;

// Unit when b holds; otherwise retry.
inline void check(Tx& tx, bool b) {
  if (!b) Control::Concurrent::STM::retry(tx);
}

// The result of one transaction step, filled once the step has returned.
template <class A>
struct STMret {
  std::optional<A> value;
};

// mfix<A>(tx, f): runs f(tx, self) once, where self is a deferred reference to the value this
// very call returns; f may store it in what it builds (a record that points
// to itself), and it resolves to f's result once f has returned. Demanding
// self before then raises "<<loop>>" (and that reference keeps failing). A
// value that holds a reference to itself is a cycle and is never freed.
template <class A, class F>
A mfix(Tx& tx, F&& f) {
  auto ret = std::make_shared<STMret<A>>();
  Kern::Lazy<A> self = Kern::Lazy<A>::defer([ret]() -> A {
    if (!ret->value) throw Kern::NonTermination();
    return *ret->value;
  });
  A a = std::invoke(f, tx, std::as_const(self));
  ret->value.emplace(a);
  return a;
}

}  // namespace Control::Monad::STM

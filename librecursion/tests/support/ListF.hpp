// The list base functor for tests and benchmarks: Nothing ends the list,
// Just (x, rest) goes on.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include <Kern/Functor.hpp>

struct ListF {
  template <class R>
  using apply = std::optional<std::pair<int, R>>;
};

template <>
struct Kern::Functor<ListF> : Kern::FunctorBase<Kern::Functor<ListF>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    using B = std::remove_cvref_t<decltype(f(x->second))>;
    if (!x) return std::optional<std::pair<int, B>>();
    return std::optional<std::pair<int, B>>(std::pair<int, B>(x->first, f(x->second)));
  }
};

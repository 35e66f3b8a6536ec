// unzip over any functor: the container of first components and the
// container of second components, each through the functor's own fmap (so
// an on-demand container stays on demand).
#pragma once

#include <utility>

#include <Kern/Functor.hpp>
#include <Kern/LazyList.hpp>
#include <Kern/LazyNonEmpty.hpp>

namespace Data::Functor::Compat {

template <class X>
[[nodiscard]] auto unzip(const X& xs) {
  auto firsts = Kern::fmap([](const auto& p) { return p.first; }, xs);
  auto seconds = Kern::fmap([](const auto& p) { return p.second; }, xs);
  return std::pair<decltype(firsts), decltype(seconds)>(std::move(firsts), std::move(seconds));
}
// An on-demand list: each side's elements are taken from the pairs as they are looked at.
template <class A, class B>
[[nodiscard]] std::pair<Kern::LazyList<A>, Kern::LazyList<B>> unzip(const Kern::LazyList<std::pair<A, B>>& xs) {
  return {Kern::mapList([](const std::pair<A, B>& p) { return p.first; }, xs),
          Kern::mapList([](const std::pair<A, B>& p) { return p.second; }, xs)};
}

}  // namespace Data::Functor::Compat

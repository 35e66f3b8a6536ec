// Functions over Apply: apFlippedF (<..>), liftF3, and the interface's own
// names from Data/Functor/Bind/Class.hpp.
#pragma once

#include <functional>
#include <utility>

#include <Data/Functor/Bind/Class.hpp>

namespace Data::Functor::Apply {

using ::Data::Functor::Bind::Class::Apply;
using ::Data::Functor::Bind::Class::apF;
using ::Data::Functor::Bind::Class::apLeftF;
using ::Data::Functor::Bind::Class::apRightF;
using ::Data::Functor::Bind::Class::liftF2;
using ::Data::Functor::Bind::Class::MaybeApply;
using ::Data::Functor::Bind::Class::WrappedApplicative;

// a <..> fs: the values handed to the functions, a's effects first.
template <class F = void, class FA, class FF>
[[nodiscard]] auto apFlippedF(const FA& a, const FF& fs) {
  return liftF2<F>([](const auto& x, const auto& g) { return std::invoke(g, x); }, a, fs);
}
// liftF3 f a b c = ((fmap f a) <.> b) <.> c.
template <class F = void, class Fn, class FA, class FB, class FC>
[[nodiscard]] auto liftF3(Fn f, const FA& a, const FB& b, const FC& c) {
  auto ab = liftF2<F>(
      [f = std::move(f)](const auto& x, const auto& y) {
        return [f, x, y](const auto& z) { return std::invoke(f, x, y, z); };
      },
      a, b);
  return apF<F>(ab, c);
}

}  // namespace Data::Functor::Apply

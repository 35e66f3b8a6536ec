// Functions over Biapply: biapFlippedF (<<..>>), bilift2, bilift3, and the
// interface's own names; the rows are in Data/Bifunctor/Apply/Rows.hpp,
// included here.
#pragma once

#include <functional>
#include <utility>

#include <Kern/Bifunctor.hpp>

#include <Data/Bifunctor/Apply/Rows.hpp>
#include <Data/Functor/Bind/Class.hpp>

namespace Data::Bifunctor::Apply {

using ::Data::Functor::Bind::Class::Biapply;
using ::Data::Functor::Bind::Class::biapF;
using ::Data::Functor::Bind::Class::biapLeftF;
using ::Data::Functor::Bind::Class::biapRightF;

namespace detail {
struct Flip {
  template <class X>
  auto operator()(const X& x) const {
    return [x](const auto& g) { return std::invoke(g, x); };
  }
};
}  // namespace detail

// a <<..>> fs = (bimap (\x g -> g x) (\x g -> g x) a) <<.>> fs.
template <class X, class Fs>
[[nodiscard]] auto biapFlippedF(const X& a, const Fs& fs) {
  return biapF(Kern::bimap(detail::Flip{}, detail::Flip{}, a), fs);
}
// bilift2 f g a b = (bimap f g a) <<.>> b, f and g of two arguments.
template <class Fn, class Gn, class X, class Y>
[[nodiscard]] auto bilift2(Fn f, Gn g, const X& a, const Y& b) {
  using ::Data::Functor::Bind::Class::detail::curry;
  return biapF(Kern::bimap(curry(std::move(f)), curry(std::move(g)), a), b);
}
// bilift3 f g a b c = ((bimap f g a) <<.>> b) <<.>> c.
template <class Fn, class Gn, class X, class Y, class Z>
[[nodiscard]] auto bilift3(Fn f, Gn g, const X& a, const Y& b, const Z& c) {
  auto three = [](auto h) {
    return [h](const auto& x, const auto& y) { return [h, x, y](const auto& z) { return std::invoke(h, x, y, z); }; };
  };
  return biapF(bilift2(three(std::move(f)), three(std::move(g)), a, b), c);
}

}  // namespace Data::Bifunctor::Apply

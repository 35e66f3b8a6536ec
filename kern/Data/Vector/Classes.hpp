// The boxed vector's interfaces over type constructors: the tag VectorF,
// the Functor, Foldable and Traversable instances over the elements in index
// order, and `fromElements`, which builds a vector from a std::vector.
// Elements are read as stored (a Lazy element stays unforced); fmap stores
// a deferred application for Lazy elements (Kern::deferTo).
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Data/Vector.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Defer.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Data::Vector {

struct VectorF {
  template <class A>
  using apply = Vector<A>;
};

namespace detail {
struct BuildState {};
}  // namespace detail

// A fresh vector (offset 0) of the elements of xs, in order.
template <class T>
[[nodiscard]] Vector<T> fromElements(std::vector<T> xs) {
  using M = Mutable::MVector<detail::BuildState, T>;
  // std::vector<bool> holds no bool objects to move from: its elements come by value.
  using Taken = std::conditional_t<std::is_same_v<typename std::vector<T>::reference, T&>, T&&, T>;
  auto take = [&xs](Int i) -> Taken { return std::move(xs[static_cast<std::size_t>(i)]); };
  return M::basicUnsafeGenerate(static_cast<Int>(xs.size()), take).basicUnsafeFreeze();
}

}  // namespace Data::Vector

namespace Kern {

template <class T>
struct TyCon<::Data::Vector::Vector<T>> {
  using type = ::Data::Vector::VectorF;
  using arg = T;
};

template <>
struct Functor<::Data::Vector::VectorF> : FunctorBase<Functor<::Data::Vector::VectorF>> {
  template <class Fn, class T>
  static auto fmap(Fn&& f, const ::Data::Vector::Vector<T>& v) {
    using B = DeferredOf<T, Fn&, const T&>;
    std::vector<B> out;
    out.reserve(v.size());
    for (const T& x : v) out.push_back(deferTo<B>(f, x));
    return ::Data::Vector::fromElements(std::move(out));
  }
};

template <>
struct Foldable<::Data::Vector::VectorF> : FoldableBase<Foldable<::Data::Vector::VectorF>> {
  template <class Fn, class Z, class T>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const ::Data::Vector::Vector<T>& v) {
    return detail::foldrRange(v.begin(), v.end(), f, std::forward<Z>(z));
  }
  template <class Fn, class Z, class T>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const ::Data::Vector::Vector<T>& v) {
    return detail::foldlRange(v.begin(), v.end(), f, std::forward<Z>(z));
  }
  template <class P, class T>
  static bool any(P&& p, const ::Data::Vector::Vector<T>& v) {
    return detail::anyRange(v.begin(), v.end(), p);
  }
  template <class T>
  static std::size_t length(const ::Data::Vector::Vector<T>& v) noexcept {
    return v.size();
  }
};

template <>
struct Traversable<::Data::Vector::VectorF> : TraversableBase<Traversable<::Data::Vector::VectorF>> {
  template <class G, class Fn, class T>
  static auto traverse(Fn&& f, const ::Data::Vector::Vector<T>& v) {
    using B = TyConArg<detail::ResultOf<Fn&, const T&>>;
    std::vector<B> start;
    start.reserve(v.size());
    auto acc = Applicative<G>::pure(std::move(start));
    for (const T& x : v)
      acc = Applicative<G>::liftA2(
          [](std::vector<B> out, B b) {
            out.push_back(std::move(b));
            return out;
          },
          std::move(acc), [&]() { return std::invoke(f, x); });
    return Functor<G>::fmap([](std::vector<B> out) { return ::Data::Vector::fromElements(std::move(out)); },
                            std::move(acc));
  }
};

}  // namespace Kern

// The type-constructor interfaces of the boxed arrays (both array modules),
// on the tag BoxedArrayF<Tr>: Functor, Foldable, Traversable, Applicative
// and Monad, with the functions that are written over them.
#pragma once

#include <Data/Primitive/Array.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Monad.hpp>
#include <Kern/Traversable.hpp>

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kern {

template <class Tr>
struct Functor<::Data::Primitive::BoxedArrayF<Tr>> : FunctorBase<Functor<::Data::Primitive::BoxedArrayF<Tr>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    using A = TyConArg<X>;
    using B = Detail::ResultOf<Fn&, const A&>;
    using Out = ::Data::Primitive::BoxedArray<Tr, B>;
    const ::Data::Primitive::Int n = x.size();
    if (n == 0) return Out();
    ::Data::Primitive::detail::Builder<Tr, B, ::Data::Primitive::Fill::Fmap> b(n);
    for (const A& e : x) b.push(std::invoke(f, e));
    return std::move(b).finish();
  }
  // Every slot holds the same b.
  template <class B, class X>
  static auto mapConst(const B& b, X&& x) {
    using Out = ::Data::Primitive::BoxedArray<Tr, B>;
    const ::Data::Primitive::Int n = x.size();
    if (n == 0) return Out();
    return Out(::Data::Primitive::detail::filledBlock<B>(n, b));
  }
};

template <class Tr>
struct Foldable<::Data::Primitive::BoxedArrayF<Tr>> : FoldableBase<Foldable<::Data::Primitive::BoxedArrayF<Tr>>> {
  template <class A>
  using Arr = ::Data::Primitive::BoxedArray<Tr, A>;

  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const Arr<A>& xs) {
    std::decay_t<Z> acc(std::forward<Z>(z));
    (void)Kern::whnf(acc);
    for (::Data::Primitive::Int i = xs.size() - 1; i >= 0; --i) {
      acc = std::invoke(f, xs[i], std::move(acc));
      (void)Kern::whnf(acc);
    }
    return acc;
  }
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const Arr<A>& xs) {
    std::decay_t<Z> acc(std::forward<Z>(z));
    (void)Kern::whnf(acc);
    for (const A& x : xs) {
      acc = std::invoke(f, std::move(acc), x);
      (void)Kern::whnf(acc);
    }
    return acc;
  }
  template <class P, class A>
  static bool any(P&& p, const Arr<A>& xs) {
    for (const A& x : xs)
      if (std::invoke(p, x)) return true;
    return false;
  }
  template <class A>
  static std::size_t length(const Arr<A>& xs) noexcept {
    return std::size_t(xs.size());
  }
  template <class A>
  static bool null(const Arr<A>& xs) noexcept {
    return xs.size() == 0;
  }
  template <class A>
  static std::vector<A> toList(const Arr<A>& xs) {
    return std::vector<A>(xs.begin(), xs.end());
  }
  template <class Fn, class A>
  static A foldr1(Fn&& f, const Arr<A>& xs) {
    const ::Data::Primitive::Int n = xs.size();
    if (n == 0) Tr::die("foldr1", Tr::emptyText);
    A acc = xs[n - 1];
    for (::Data::Primitive::Int i = n - 2; i >= 0; --i) acc = A(std::invoke(f, xs[i], std::move(acc)));
    return acc;
  }
  template <class Fn, class A>
  static A foldl1(Fn&& f, const Arr<A>& xs) {
    const ::Data::Primitive::Int n = xs.size();
    if (n == 0) Tr::die("foldl1", Tr::emptyText);
    A acc = xs[0];
    for (::Data::Primitive::Int i = 1; i < n; ++i) acc = A(std::invoke(f, std::move(acc), xs[i]));
    return acc;
  }
  // acc := max acc x_i with the accumulator on the left (y when acc <= y).
  template <class A>
  static A maximum(const Arr<A>& xs) {
    const ::Data::Primitive::Int n = xs.size();
    if (n == 0) Tr::die("maximum", Tr::emptyText);
    const A* acc = &xs[0];
    (void)Kern::whnf(*acc);
    for (::Data::Primitive::Int i = 1; i < n; ++i)
      if (*acc <= xs[i]) acc = &xs[i];
    return *acc;
  }
  // acc := min acc x_i with the accumulator on the left (acc when acc <= y).
  template <class A>
  static A minimum(const Arr<A>& xs) {
    const ::Data::Primitive::Int n = xs.size();
    if (n == 0) Tr::die("minimum", Tr::emptyText);
    const A* acc = &xs[0];
    (void)Kern::whnf(*acc);
    for (::Data::Primitive::Int i = 1; i < n; ++i)
      if (!(*acc <= xs[i])) acc = &xs[i];
    return *acc;
  }
};

// Effects in index order; the results are stored unforced in a fresh array
// once the context's combination has produced them. An empty array gives
// pure of the empty array without applying f.
template <class Tr>
struct Traversable<::Data::Primitive::BoxedArrayF<Tr>>
    : TraversableBase<Traversable<::Data::Primitive::BoxedArrayF<Tr>>> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, X&& xs) {
    using B = TyConArg<Detail::ElemResult<Fn, X>>;
    using Out = ::Data::Primitive::BoxedArray<Tr, B>;
    const ::Data::Primitive::Int n = xs.size();
    auto finish = [](std::vector<B> v) {
      ::Data::Primitive::detail::Builder<Tr, B, ::Data::Primitive::Fill::Traverse> b(::Data::Primitive::Int(v.size()));
      for (auto&& y : v) b.push(std::move(y));  // a proxy where B is bool
      return std::move(b).finish();
    };
    using GOut = decltype(Functor<G>::fmap(finish, Applicative<G>::pure(std::vector<B>{})));
    if (n == 0) return GOut(Applicative<G>::pure(Out()));
    std::vector<B> start;
    start.reserve(std::size_t(n));
    auto acc = Applicative<G>::pure(std::move(start));
    for (const auto& x : xs) {
      acc = Applicative<G>::liftA2(
          [](std::vector<B> v, B b) {
            v.push_back(std::move(b));
            return v;
          },
          std::move(acc), [&]() { return std::invoke(f, x); });
    }
    return GOut(Functor<G>::fmap(finish, std::move(acc)));
  }
};

template <class Tr>
struct Applicative<::Data::Primitive::BoxedArrayF<Tr>>
    : ApplicativeBase<Applicative<::Data::Primitive::BoxedArrayF<Tr>>> {
  template <class A>
  static ::Data::Primitive::BoxedArray<Tr, std::decay_t<A>> pure(A&& a) {
    ::Data::Primitive::detail::Builder<Tr, std::decay_t<A>, ::Data::Primitive::Fill::Fmap> b(1);
    b.push(std::forward<A>(a));
    return std::move(b).finish();
  }
  // Slot i·nb + j holds f(a[i], b[j]).
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, FA&& fa, MkB&& mkb) {
    using A = TyConArg<FA>;
    using BArr = Detail::Made<MkB>;
    using B = TyConArg<BArr>;
    using C = Detail::ResultOf<Fn&, const A&, const B&>;
    using Out = ::Data::Primitive::BoxedArray<Tr, C>;
    const ::Data::Primitive::Int na = fa.size();
    if (na == 0) return Out();
    const BArr& fb = std::invoke(mkb);
    const ::Data::Primitive::Int nb = fb.size();
    ::Data::Primitive::Int total;
    if (__builtin_mul_overflow(na, nb, &total)) raiseOverflow();
    if (total == 0) return Out();
    ::Data::Primitive::detail::Builder<Tr, C, ::Data::Primitive::Fill::Ap> r(total);
    for (::Data::Primitive::Int i = 0; i < na; ++i)
      for (::Data::Primitive::Int j = 0; j < nb; ++j) r.push(std::invoke(f, fa[i], fb[j]));
    return std::move(r).finish();
  }
  // a *> b: b copied na times.
  template <class FA, class FB>
  static std::remove_cvref_t<FB> apRight(FA&& fa, FB&& fb) {
    using B = TyConArg<FB>;
    using Out = std::remove_cvref_t<FB>;
    const ::Data::Primitive::Int na = fa.size(), nb = fb.size();
    ::Data::Primitive::Int total;
    if (__builtin_mul_overflow(na, nb, &total)) raiseOverflow();
    if (total == 0) return Out();
    ::Data::Primitive::detail::Builder<Tr, B, ::Data::Primitive::Fill::ApRight> r(total);
    for (::Data::Primitive::Int i = 0; i < na; ++i) r.pushRange(fb.data(), nb);
    return std::move(r).finish();
  }
  // a <* b: each a[i] repeated nb times.
  template <class FA, class FB>
  static std::remove_cvref_t<FA> apLeft(FA&& fa, FB&& fb) {
    using A = TyConArg<FA>;
    using Out = std::remove_cvref_t<FA>;
    const ::Data::Primitive::Int na = fa.size(), nb = fb.size();
    ::Data::Primitive::Int total;
    if (__builtin_mul_overflow(na, nb, &total)) raiseOverflow();
    if (total == 0) return Out();
    ::Data::Primitive::detail::Builder<Tr, A, ::Data::Primitive::Fill::ApLeft> r(total);
    for (::Data::Primitive::Int i = 0; i < na; ++i)
      for (::Data::Primitive::Int j = 0; j < nb; ++j) r.push(fa[i]);
    return std::move(r).finish();
  }
};

// f is applied from the last element to the first; empty results are
// skipped; the result is the concatenation in index order, allocated once.
template <class Tr>
struct Monad<::Data::Primitive::BoxedArrayF<Tr>> {
  template <class MA, class Fn>
  static auto bind(MA&& ma, Fn&& f) {
    using A = TyConArg<MA>;
    using R = Detail::ResultOf<Fn&, const A&>;
    using B = TyConArg<R>;
    const ::Data::Primitive::Int n = ma.size();
    if (n == 0) return R();
    std::vector<R> stack;  // the top (back) is the result for the lowest index
    ::Data::Primitive::Int total = 0;
    for (::Data::Primitive::Int i = n - 1; i >= 0; --i) {
      R r = std::invoke(f, ma[i]);
      if (r.size() == 0) continue;
      if (__builtin_add_overflow(total, r.size(), &total)) raiseOverflow();
      stack.push_back(std::move(r));
    }
    if (total == 0) return R();
    ::Data::Primitive::detail::Builder<Tr, B, ::Data::Primitive::Fill::Bind> out(total);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) out.pushRange(it->data(), it->size());
    return std::move(out).finish();
  }
};

}  // namespace Kern

namespace Data::Primitive {

// foldMap': the monoid of f's results from index 0 up, each step's
// accumulator computed before the next (the family's folds are strict).
template <class Fn, class Tr, class T>
auto foldMapPrime(Fn&& f, const BoxedArray<Tr, T>& a) {
  return Kern::foldMap(std::forward<Fn>(f), a);
}

// The traversal of the Traversable implementation, under the module's name.
template <class G = void, class F, class T>
auto traverseArray(F&& f, const Array<T>& a) {
  return Kern::traverse<G>(std::forward<F>(f), a);
}

}  // namespace Data::Primitive

// The indexed map, fold and traversal instances (Kern/WithIndex.hpp) of
// boxed vectors (index Data::Vector::Int, counted from 0 at the vector's
// first element, also in a slice), hash maps (the key, in trie order),
// tagged values and Solo (the unit index std::monostate).
//
//   imap(f, x)                  f(i, a); deferred where the elements are Lazy
//   ifoldMap(f, x)              f(i, a) combined by their monoid, left to right
//   ifoldMapPrime(f, x)         the same, accumulated from mempty
//   ifoldr(f, z, x)             f(i, a, acc) from the last element back
//   ifoldrPrime(f, z, x)        the same, each accumulator evaluated
//   ifoldl(f, z, x)             f(i, acc, a) from the first element on
//   ifoldlPrime(f, z, x)        the same, z and each accumulator evaluated
//   itraverse<G>(f, x)          f(i, a) in G, left to right, same shape
//
// C++ is strict: with a plain accumulator every fold is a loop. With a
// Kern::Lazy accumulator the lazy folds build deferred steps: ifoldl lays
// out one cell per element, each from the one before, and returns the last
// unforced. Demanding it forces the cells first to last, so a long chain
// never recurses: each step finds the accumulator it may demand evaluated.
// A step whose result the fold never needs is still computed then; a
// failure stays in its cell and is raised only where it is demanded.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Data/HashMap/Classes.hpp>
#include <Data/HashMap/Internal.hpp>
#include <Data/Vector.hpp>
#include <Data/Vector/Classes.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Defer.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Proxy.hpp>
#include <Kern/Solo.hpp>
#include <Kern/TyCon.hpp>
#include <Kern/WithIndex.hpp>

namespace Data::Functor::WithIndex::Instances::detail {

// Forces a cell through force(cell), keeping a failure in the cell (it is
// raised where the cell is demanded); an interruption passes.
void forceKeepingFailure(void (*force)(const void*), const void* cell);

// z evaluated where it is deferred.
template <class Z>
void settle(const Z& z) {
  (void)Kern::whnf(z);
}

// The lazy left fold's chain of steps for a deferred accumulator Z.
template <class Z>
class LeftChain {
 public:
  explicit LeftChain(Z z) : acc_(std::move(z)) {}
  // The next step, f(args...) with the accumulator where at says.
  template <class F, class... Args>
  void step(F& f, Args&&... args) {
    acc_ = Kern::deferTo<Z>(f, std::forward<Args>(args)...);
    cells_.push_back(acc_);
  }
  [[nodiscard]] const Z& acc() const noexcept { return acc_; }
  // The last step, which forces the ones before it in order when demanded.
  [[nodiscard]] Z result() && {
    if (cells_.size() < 2) return acc_;
    return Z::defer([cells = std::move(cells_)]() -> Z {
      for (std::size_t i = 0; i + 1 < cells.size(); ++i)
        forceKeepingFailure([](const void* c) { (void)static_cast<const Z*>(c)->value(); }, &cells[i]);
      return cells.back();
    });
  }

 private:
  Z acc_;
  std::vector<Z> cells_;
};

// f(i, acc, a) over the entries that walk(step) hands to step(i, a), left
// to right: strict for a plain accumulator, a chain of steps for a Lazy one.
template <class Z, class F, class Walk>
Z leftFold(F& f, Z z, const Walk& walk) {
  if constexpr (Kern::isLazy<Z>) {
    LeftChain<Z> chain(std::move(z));
    walk([&](const auto& i, const auto& a) { chain.step(f, i, chain.acc(), a); });
    return std::move(chain).result();
  } else {
    walk([&](const auto& i, const auto& a) { z = Z(f(i, std::move(z), a)); });
    return z;
  }
}
// The strict left fold: z and every accumulator evaluated.
template <class Z, class F, class Walk>
Z leftFoldStrict(F& f, Z z, const Walk& walk) {
  settle(z);
  walk([&](const auto& i, const auto& a) {
    z = Z(f(i, std::move(z), a));
    settle(z);
  });
  return z;
}
template <class M, class F, class Walk>
M foldMapStrict(F& f, const Walk& walk) {
  M acc = Kern::Monoid<M>::mempty();
  walk([&](const auto& i, const auto& a) { acc = Kern::Monoid<M>::mappend(std::move(acc), M(f(i, a))); });
  return acc;
}

// The elements of a vector with their indices, first to last or last to first.
template <class T>
auto vectorWalk(const ::Data::Vector::Vector<T>& v) {
  return [&v](auto&& step) {
    for (::Data::Vector::Int i = 0; i < v.length(); ++i) step(i, v[i]);
  };
}
template <class T>
auto vectorWalkBack(const ::Data::Vector::Vector<T>& v) {
  return [&v](auto&& step) {
    for (::Data::Vector::Int i = v.length(); i-- > 0;) step(i, v[i]);
  };
}
// The entries of a map in trie order, or its reverse.
template <class M>
auto mapWalk(const M& m) {
  return [&m](auto&& step) {
    auto each = [&step](const auto& l) { step(l.key, l.value); };
    ::Data::HashMap::Internal::detail::forEachLeaf(m, each);
  };
}
template <class M>
auto mapWalkBack(const M& m) {
  return [&m](auto&& step) {
    auto each = [&step](const auto& l) { step(l.key, l.value); };
    ::Data::HashMap::Internal::detail::forEachLeafReverse(m, each);
  };
}

// The right folds: f(i, a, acc) from the last entry back; the strict one
// evaluates every accumulator.
template <bool Strict, class Z, class F, class Walk>
Z rightFold(F& f, Z z, const Walk& walkBack) {
  if constexpr (Strict) settle(z);
  walkBack([&](const auto& i, const auto& a) {
    z = Z(f(i, a, std::move(z)));
    if constexpr (Strict) settle(z);
  });
  return z;
}

}  // namespace Data::Functor::WithIndex::Instances::detail

namespace Kern {

// ---- boxed vectors ---------------------------------------------------------

template <>
struct FunctorWithIndex<::Data::Vector::VectorF> {
  using Index = ::Data::Vector::Int;
  // One fresh array (offset 0) of f(i, x_i), deferred for Lazy elements; a
  // failure of f on a plain element becomes that slot's bottom, raised when
  // the slot is read.
  template <class Fn, class T>
  static auto imap(Fn&& f, const ::Data::Vector::Vector<T>& v) {
    using B = DeferredOf<T, Fn&, const Index&, const T&>;
    using M = ::Data::Vector::Mutable::MVector<::Data::Vector::detail::BuildState, B>;
    const M out = M::basicUnsafeNew(v.length());
    for (Index i = 0; i < v.length(); ++i) {
      try {
        out.basicUnsafeWrite(i, deferTo<B>(f, i, v[i]));
      } catch (...) {
        if (Kern::detail::isAsyncException(std::current_exception())) throw;
        out.basicUnsafeWriteBottom(i, std::current_exception());
      }
    }
    return out.basicUnsafeFreeze();
  }
};

template <>
struct FoldableWithIndex<::Data::Vector::VectorF> {
  template <class Fn, class T>
  static auto ifoldMap(Fn&& f, const ::Data::Vector::Vector<T>& v) {
    using M = detail::ResultOf<Fn&, ::Data::Vector::Int, const T&>;
    return ::Data::Functor::WithIndex::Instances::detail::foldMapStrict<M>(
        f, ::Data::Functor::WithIndex::Instances::detail::vectorWalk(v));
  }
  template <class Fn, class T>
  static auto ifoldMapPrime(Fn&& f, const ::Data::Vector::Vector<T>& v) {
    return ifoldMap(f, v);
  }
  template <class Fn, class Z, class T>
  static std::decay_t<Z> ifoldr(Fn&& f, Z&& z, const ::Data::Vector::Vector<T>& v) {
    return ::Data::Functor::WithIndex::Instances::detail::rightFold<false>(
        f, std::decay_t<Z>(std::forward<Z>(z)), ::Data::Functor::WithIndex::Instances::detail::vectorWalkBack(v));
  }
  template <class Fn, class Z, class T>
  static std::decay_t<Z> ifoldrPrime(Fn&& f, Z&& z, const ::Data::Vector::Vector<T>& v) {
    return ::Data::Functor::WithIndex::Instances::detail::rightFold<true>(
        f, std::decay_t<Z>(std::forward<Z>(z)), ::Data::Functor::WithIndex::Instances::detail::vectorWalkBack(v));
  }
  template <class Fn, class Z, class T>
  static std::decay_t<Z> ifoldl(Fn&& f, Z&& z, const ::Data::Vector::Vector<T>& v) {
    return ::Data::Functor::WithIndex::Instances::detail::leftFold(
        f, std::decay_t<Z>(std::forward<Z>(z)), ::Data::Functor::WithIndex::Instances::detail::vectorWalk(v));
  }
  template <class Fn, class Z, class T>
  static std::decay_t<Z> ifoldlPrime(Fn&& f, Z&& z, const ::Data::Vector::Vector<T>& v) {
    return ::Data::Functor::WithIndex::Instances::detail::leftFoldStrict(
        f, std::decay_t<Z>(std::forward<Z>(z)), ::Data::Functor::WithIndex::Instances::detail::vectorWalk(v));
  }
};

template <>
struct TraversableWithIndex<::Data::Vector::VectorF> {
  template <class G, class Fn, class T>
  static auto itraverse(Fn&& f, const ::Data::Vector::Vector<T>& v) {
    using I = ::Data::Vector::Int;
    using B = TyConArg<detail::ResultOf<Fn&, I, const T&>>;
    std::vector<B> start;
    start.reserve(v.size());
    auto acc = Applicative<G>::pure(std::move(start));
    for (I i = 0; i < v.length(); ++i)
      acc = Applicative<G>::liftA2(
          [](std::vector<B> out, B b) {
            out.push_back(std::move(b));
            return out;
          },
          std::move(acc), [&]() { return std::invoke(f, i, v[i]); });
    return Functor<G>::fmap([](std::vector<B> out) { return ::Data::Vector::fromElements(std::move(out)); },
                            std::move(acc));
  }
};

// ---- hash maps ---------------------------------------------------------------

template <class K, class H>
struct FunctorWithIndex<::Data::HashMap::Internal::HashMapF<K, H>> {
  using Index = K;
  template <class Fn, class V>
  static auto imap(Fn&& f, const ::Data::HashMap::Internal::HashMap<K, V, H>& m) {
    return ::Data::HashMap::Internal::mapWithKey(std::forward<Fn>(f), m);
  }
};

template <class K, class H>
struct FoldableWithIndex<::Data::HashMap::Internal::HashMapF<K, H>> {
  // One entry gives f(k, v) alone; arrays combine their children's parts
  // right-nested, in trie order.
  template <class Fn, class V>
  static auto ifoldMap(Fn&& f, const ::Data::HashMap::Internal::HashMap<K, V, H>& m) {
    return ::Data::HashMap::Internal::foldMapWithKey(std::forward<Fn>(f), m);
  }
  template <class Fn, class V>
  static auto ifoldMapPrime(Fn&& f, const ::Data::HashMap::Internal::HashMap<K, V, H>& m) {
    using M = detail::ResultOf<Fn&, const K&, const V&>;
    return ::Data::Functor::WithIndex::Instances::detail::foldMapStrict<M>(
        f, ::Data::Functor::WithIndex::Instances::detail::mapWalk(m));
  }
  template <class Fn, class Z, class V>
  static std::decay_t<Z> ifoldr(Fn&& f, Z&& z, const ::Data::HashMap::Internal::HashMap<K, V, H>& m) {
    return ::Data::HashMap::Internal::foldrWithKey(std::forward<Fn>(f), std::decay_t<Z>(std::forward<Z>(z)), m);
  }
  // f(k_n, v_n, z) first, f(k_1, v_1, ...) last, each result evaluated.
  template <class Fn, class Z, class V>
  static std::decay_t<Z> ifoldrPrime(Fn&& f, Z&& z, const ::Data::HashMap::Internal::HashMap<K, V, H>& m) {
    return ::Data::Functor::WithIndex::Instances::detail::rightFold<true>(
        f, std::decay_t<Z>(std::forward<Z>(z)), ::Data::Functor::WithIndex::Instances::detail::mapWalkBack(m));
  }
  template <class Fn, class Z, class V>
  static std::decay_t<Z> ifoldl(Fn&& f, Z&& z, const ::Data::HashMap::Internal::HashMap<K, V, H>& m) {
    return ::Data::Functor::WithIndex::Instances::detail::leftFold(
        f, std::decay_t<Z>(std::forward<Z>(z)), ::Data::Functor::WithIndex::Instances::detail::mapWalk(m));
  }
  template <class Fn, class Z, class V>
  static std::decay_t<Z> ifoldlPrime(Fn&& f, Z&& z, const ::Data::HashMap::Internal::HashMap<K, V, H>& m) {
    return ::Data::Functor::WithIndex::Instances::detail::leftFoldStrict(
        f, std::decay_t<Z>(std::forward<Z>(z)), ::Data::Functor::WithIndex::Instances::detail::mapWalk(m));
  }
};

template <class K, class H>
struct TraversableWithIndex<::Data::HashMap::Internal::HashMapF<K, H>> {
  template <class G, class Fn, class V>
  static auto itraverse(Fn&& f, const ::Data::HashMap::Internal::HashMap<K, V, H>& m) {
    return ::Data::HashMap::Internal::traverseWithKey<G>(std::forward<Fn>(f), m);
  }
};

// ---- one-element wrappers: tagged values and Solo --------------------------------
// Index (), the element handed on as stored, nothing forced: the
// accumulator of ifoldlPrime is passed unevaluated too.

namespace detail {
// W gives the element of a wrapper (at(x)) and wraps a new one (wrap<B>(b)).
template <class W>
struct OneElementWithIndex {
  using Index = std::monostate;
  template <class Fn, class X>
  static auto imap(Fn&& f, const X& x) {
    using A = std::remove_cvref_t<decltype(W::at(x))>;
    using B = DeferredOf<A, Fn&, std::monostate, const A&>;
    return W::template wrap<B>(deferTo<B>(f, std::monostate{}, W::at(x)));
  }
  template <class Fn, class X>
  static auto ifoldMap(Fn&& f, const X& x) {
    return std::invoke(f, std::monostate{}, W::at(x));
  }
  template <class Fn, class X>
  static auto ifoldMapPrime(Fn&& f, const X& x) {
    using M = std::remove_cvref_t<decltype(std::invoke(f, std::monostate{}, W::at(x)))>;
    return Monoid<M>::mappend(Monoid<M>::mempty(), M(std::invoke(f, std::monostate{}, W::at(x))));
  }
  template <class Fn, class Z, class X>
  static std::decay_t<Z> ifoldr(Fn&& f, Z&& z, const X& x) {
    return std::invoke(f, std::monostate{}, W::at(x), std::forward<Z>(z));
  }
  template <class Fn, class Z, class X>
  static std::decay_t<Z> ifoldrPrime(Fn&& f, Z&& z, const X& x) {
    return std::invoke(f, std::monostate{}, W::at(x), std::forward<Z>(z));
  }
  template <class Fn, class Z, class X>
  static std::decay_t<Z> ifoldl(Fn&& f, Z&& z, const X& x) {
    return std::invoke(f, std::monostate{}, std::forward<Z>(z), W::at(x));
  }
  template <class Fn, class Z, class X>
  static std::decay_t<Z> ifoldlPrime(Fn&& f, Z&& z, const X& x) {
    return std::invoke(f, std::monostate{}, std::forward<Z>(z), W::at(x));
  }
  template <class G, class Fn, class X>
  static auto itraverse(Fn&& f, const X& x) {
    using A = std::remove_cvref_t<decltype(W::at(x))>;
    using B = TyConArg<ResultOf<Fn&, std::monostate, const A&>>;
    return Functor<G>::fmap([](auto&& b) { return W::template wrap<B>(B(std::forward<decltype(b)>(b))); },
                            std::invoke(f, std::monostate{}, W::at(x)));
  }
};

template <class S>
struct TaggedElement {
  template <class A>
  static const A& at(const Tagged<S, A>& t) noexcept {
    return t.value;
  }
  template <class B>
  static Tagged<S, B> wrap(B b) {
    return Tagged<S, B>{std::move(b)};
  }
};
struct SoloElement {
  template <class A>
  static const A& at(const Solo<A>& s) noexcept {
    return s.value;
  }
  template <class B>
  static Solo<B> wrap(B b) {
    return Solo<B>{std::move(b)};
  }
};
}  // namespace detail

template <class S>
struct FunctorWithIndex<TaggedF<S>> : detail::OneElementWithIndex<detail::TaggedElement<S>> {};
template <class S>
struct FoldableWithIndex<TaggedF<S>> : detail::OneElementWithIndex<detail::TaggedElement<S>> {};
template <class S>
struct TraversableWithIndex<TaggedF<S>> : detail::OneElementWithIndex<detail::TaggedElement<S>> {};

template <>
struct FunctorWithIndex<SoloF> : detail::OneElementWithIndex<detail::SoloElement> {};
template <>
struct FoldableWithIndex<SoloF> : detail::OneElementWithIndex<detail::SoloElement> {};
template <>
struct TraversableWithIndex<SoloF> : detail::OneElementWithIndex<detail::SoloElement> {};

}  // namespace Kern

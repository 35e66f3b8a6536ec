// The wrappers' interfaces as values, slot by slot, for code that binds
// operation tables rather than traits (the semigroupoid library): each
// table's slots are in its interface's order, a superclass slot first, and
// each slot calls the tag's operation.
//
//   BifunctorTable<P>       functor<A>() (Functor of P A), bimap, first, second
//   BifoldableTable<P>      bifold, bifoldMap, bifoldr, bifoldl
//   Bifoldable1Table<P>     bifoldable, bifold1, bifoldMap1
//   BitraversableTable<P>   bifunctor, bifoldable, bitraverse<G>
//   FoldableTable<F>        the slots of Kern::Foldable that kern gives
//   Foldable1Table<F>       foldable, fold1, foldMap1, foldMap1Prime, toNonEmpty, maximum,
//                           minimum, head, last, foldrMap1, foldlMap1Prime, foldlMap1,
//                           foldrMap1Prime
//   TraversableTable<F>     functor, foldable, traverse<G>, sequenceA<G>, mapM<M>, sequence<M>
//
// The builders name the wrapper and take the tables it is built from in the
// order of its interface: biffBifunctor<P, F, G>(), biffBifoldable1<P, F, G>(),
// clownBitraversable<F>(), jokerFoldable1<G, A>(), jokerTraversable<G, A>(),
// joinFunctor<P>(), joinFoldable1<P>(), and so on. Product's
// constructor is Data::Bifunctor::Product::Pair.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include <Data/Bifunctor/Biff.hpp>
#include <Data/Bifunctor/Clown.hpp>
#include <Data/Bifunctor/Flip.hpp>
#include <Data/Bifunctor/Join.hpp>
#include <Data/Bifunctor/Joker.hpp>
#include <Data/Bifunctor/Product.hpp>
#include <Data/Bifunctor/Tannen.hpp>
#include <Data/Bifunctor/Wrapped.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Foldable1.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Traversable.hpp>

namespace Data::Bifunctor::Tables {

// The tag of P with its first argument fixed at A.
template <class P, class A>
using AtFirst = Kern::TyConOf<typename P::template apply<A, A>>;

// An empty object whose type carries all the information: P is the tag of a two-argument type, and
// each slot forwards to a static function of Kern::Bifunctor<P>. The slots are member templates,
// so an operation that P's instance does not support is reported when that slot is first used, not
// when the table is created.
template <class P>
struct BifunctorTable {
  // A must be written out by the caller, since there is no argument to deduce it from. AtFirst
  // applies P to A twice only to obtain a complete type; the second A is a placeholder that the
  // tag drops. With P = TannenF<F, Q> and A = int, apply gives Tannen<F, Q, int, int>, whose
  // one-argument tag is TannenF1<F, Q, int>.
  template <class A>
  [[nodiscard]] Kern::FunctorTable<AtFirst<P, A>> functor() const {
    return {};
  }
  // x is forwarded, so an instance may move the elements out of an rvalue; pass an lvalue to keep
  // the original. The plain auto return type means the result comes back by value.
  template <class Fn, class Gn, class X>
  [[nodiscard]] auto bimap(Fn&& f, Gn&& g, X&& x) const {
    return Kern::Bifunctor<P>::bimap(std::forward<Fn>(f), std::forward<Gn>(g), std::forward<X>(x));
  }
  template <class Fn, class X>
  [[nodiscard]] auto first(Fn&& f, X&& x) const {
    return Kern::Bifunctor<P>::first(std::forward<Fn>(f), std::forward<X>(x));
  }
  template <class Gn, class X>
  [[nodiscard]] auto second(Gn&& g, X&& x) const {
    return Kern::Bifunctor<P>::second(std::forward<Gn>(g), std::forward<X>(x));
  }
};

// The folds take x by const reference and only read it, unlike the mapping slots of
// BifunctorTable, which may consume their argument.
template <class P>
struct BifoldableTable {
  // Built from bifoldMap rather than from an instance function of its own. With the identity on
  // both sides, the elements themselves are combined, so both sides must already hold values of
  // one monoid: a pair of the strings "ab" and "c" folds to "abc".
  template <class X>
  [[nodiscard]] auto bifold(const X& x) const {
    return Kern::Bifoldable<P>::bifoldMap(std::identity{}, std::identity{}, x);
  }
  template <class Fn, class Gn, class X>
  [[nodiscard]] auto bifoldMap(Fn&& f, Gn&& g, const X& x) const {
    return Kern::Bifoldable<P>::bifoldMap(std::forward<Fn>(f), std::forward<Gn>(g), x);
  }
  // One accumulator passes through both functions, f for elements of the first side and g for
  // those of the second. An instance may fix the accumulator type from z alone: TannenF's uses
  // std::decay_t<Z>, so starting from 0 accumulates in int even when f and g return something
  // wider.
  template <class Fn, class Gn, class Z, class X>
  [[nodiscard]] auto bifoldr(Fn&& f, Gn&& g, Z&& z, const X& x) const {
    return Kern::Bifoldable<P>::bifoldr(std::forward<Fn>(f), std::forward<Gn>(g), std::forward<Z>(z), x);
  }
  template <class Fn, class Gn, class Z, class X>
  [[nodiscard]] auto bifoldl(Fn&& f, Gn&& g, Z&& z, const X& x) const {
    return Kern::Bifoldable<P>::bifoldl(std::forward<Fn>(f), std::forward<Gn>(g), std::forward<Z>(z), x);
  }
};

// The superclass slots are nested tables for the same P, so one value of this type gives mapping,
// folding and traversal: t.bifunctor.bimap(...), t.bifoldable.bifoldr(...), t.bitraverse<G>(...).
template <class P>
struct BitraversableTable {
  BifunctorTable<P> bifunctor{};
  BifoldableTable<P> bifoldable{};
  // G is the tag of the applicative whose effects are run. It comes first in the template list
  // because it cannot be deduced and must be given explicitly, while the other parameters follow
  // from the arguments. It is unrelated to Gn, the type of the second function.
  template <class G, class Fn, class Gn, class X>
  [[nodiscard]] auto bitraverse(Fn&& f, Gn&& g, X&& x) const {
    return Kern::Bitraversable<P>::template bitraverse<G>(std::forward<Fn>(f), std::forward<Gn>(g), std::forward<X>(x));
  }
};

// F is a one-argument tag. An instance need not write every operation itself: TannenF1's defines
// foldr and foldl and leaves the rest to Kern::FoldableBase, and the calls here reach inherited
// functions in the same way.
template <class F>
struct FoldableTable {
  template <class Fn, class X>
  [[nodiscard]] auto foldMap(Fn&& f, const X& x) const {
    return Kern::Foldable<F>::foldMap(std::forward<Fn>(f), x);
  }
  template <class Fn, class Z, class X>
  [[nodiscard]] auto foldr(Fn&& f, Z&& z, const X& x) const {
    return Kern::Foldable<F>::foldr(std::forward<Fn>(f), std::forward<Z>(z), x);
  }
  template <class Fn, class Z, class X>
  [[nodiscard]] auto foldl(Fn&& f, Z&& z, const X& x) const {
    return Kern::Foldable<F>::foldl(std::forward<Fn>(f), std::forward<Z>(z), x);
  }
  // There is no start value to fall back on, so an empty x is left entirely to F's instance;
  // nothing is checked here. The same goes for foldl1, maximum and minimum.
  template <class Fn, class X>
  [[nodiscard]] auto foldr1(Fn&& f, const X& x) const {
    return Kern::Foldable<F>::foldr1(std::forward<Fn>(f), x);
  }
  template <class Fn, class X>
  [[nodiscard]] auto foldl1(Fn&& f, const X& x) const {
    return Kern::Foldable<F>::foldl1(std::forward<Fn>(f), x);
  }
  template <class X>
  [[nodiscard]] auto toList(const X& x) const {
    return Kern::Foldable<F>::toList(x);
  }
  template <class X>
  [[nodiscard]] bool null(const X& x) const {
    return Kern::Foldable<F>::null(x);
  }
  template <class X>
  [[nodiscard]] std::size_t length(const X& x) const {
    return Kern::Foldable<F>::length(x);
  }
  template <class A, class X>
  [[nodiscard]] bool elem(const A& a, const X& x) const {
    return Kern::Foldable<F>::elem(a, x);
  }
  template <class X>
  [[nodiscard]] auto maximum(const X& x) const {
    return Kern::Foldable<F>::maximum(x);
  }
  template <class X>
  [[nodiscard]] auto minimum(const X& x) const {
    return Kern::Foldable<F>::minimum(x);
  }
  template <class X>
  [[nodiscard]] auto sum(const X& x) const {
    return Kern::Foldable<F>::sum(x);
  }
  template <class X>
  [[nodiscard]] auto product(const X& x) const {
    return Kern::Foldable<F>::product(x);
  }
};

// For types that hold at least one element. Its only superclass slot is the fold table, so code
// that also needs bimap has to bind a BifunctorTable separately.
template <class P>
struct Bifoldable1Table {
  BifoldableTable<P> bifoldable{};
  // Calls the instance's own bifold1, unlike bifold above, which is derived in the table.
  // TannenF's instance writes only bifoldMap1 and relies on Kern::Bifoldable1Base for this one.
  template <class X>
  [[nodiscard]] auto bifold1(const X& x) const {
    return Kern::Bifoldable1<P>::bifold1(x);
  }
  // With at least one element present no empty value is needed, so the results of f and g have to
  // form a semigroup but not a monoid.
  template <class Fn, class Gn, class X>
  [[nodiscard]] auto bifoldMap1(Fn&& f, Gn&& g, const X& x) const {
    return Kern::Bifoldable1<P>::bifoldMap1(std::forward<Fn>(f), std::forward<Gn>(g), x);
  }
};

template <class F>
struct Foldable1Table {
  // Both tables have maximum and minimum: t.maximum(x) asks the Foldable1 instance,
  // t.foldable.maximum(x) the Foldable one.
  FoldableTable<F> foldable{};
  template <class X>
  [[nodiscard]] auto fold1(const X& x) const {
    return Kern::Foldable1<F>::fold1(x);
  }
  template <class Fn, class X>
  [[nodiscard]] auto foldMap1(Fn&& f, const X& x) const {
    return Kern::Foldable1<F>::foldMap1(std::forward<Fn>(f), x);
  }
  template <class Fn, class X>
  [[nodiscard]] auto foldMap1Prime(Fn&& f, const X& x) const {
    return Kern::Foldable1<F>::foldMap1Prime(std::forward<Fn>(f), x);
  }
  template <class X>
  [[nodiscard]] auto toNonEmpty(const X& x) const {
    return Kern::Foldable1<F>::toNonEmpty(x);
  }
  template <class X>
  [[nodiscard]] auto maximum(const X& x) const {
    return Kern::Foldable1<F>::maximum(x);
  }
  template <class X>
  [[nodiscard]] auto minimum(const X& x) const {
    return Kern::Foldable1<F>::minimum(x);
  }
  template <class X>
  [[nodiscard]] auto head(const X& x) const {
    return Kern::Foldable1<F>::head(x);
  }
  template <class X>
  [[nodiscard]] auto last(const X& x) const {
    return Kern::Foldable1<F>::last(x);
  }
  // k turns a single element into the first accumulator, which is why no start value is passed,
  // and m combines the others with it. Over 1, 2, 3 the right fold is m(1, m(2, k(3))), and
  // foldlMap1 is m(m(k(1), 2), 3).
  template <class K, class M, class X>
  [[nodiscard]] auto foldrMap1(K&& k, M&& m, const X& x) const {
    return Kern::Foldable1<F>::foldrMap1(std::forward<K>(k), std::forward<M>(m), x);
  }
  template <class K, class M, class X>
  [[nodiscard]] auto foldlMap1Prime(K&& k, M&& m, const X& x) const {
    return Kern::Foldable1<F>::foldlMap1Prime(std::forward<K>(k), std::forward<M>(m), x);
  }
  template <class K, class M, class X>
  [[nodiscard]] auto foldlMap1(K&& k, M&& m, const X& x) const {
    return Kern::Foldable1<F>::foldlMap1(std::forward<K>(k), std::forward<M>(m), x);
  }
  template <class K, class M, class X>
  [[nodiscard]] auto foldrMap1Prime(K&& k, M&& m, const X& x) const {
    return Kern::Foldable1<F>::foldrMap1Prime(std::forward<K>(k), std::forward<M>(m), x);
  }
};

template <class F>
struct TraversableTable {
  // This slot is kern's own table type, while the fold slot below is the FoldableTable of this
  // namespace.
  Kern::FunctorTable<F> functor{};
  FoldableTable<F> foldable{};
  template <class G, class Fn, class X>
  [[nodiscard]] auto traverse(Fn&& f, X&& x) const {
    return Kern::Traversable<F>::template traverse<G>(std::forward<Fn>(f), std::forward<X>(x));
  }
  // The elements must already be values of G. Traversing with the identity only turns the layers
  // round: a list of Just 1 and Just 2 becomes Just of the list 1, 2, and one Nothing makes the
  // whole result Nothing.
  template <class G, class X>
  [[nodiscard]] auto sequenceA(X&& x) const {
    return Kern::Traversable<F>::template traverse<G>(std::identity{}, std::forward<X>(x));
  }
  // mapM and sequence: the same with the monad's applicative.
  template <class M, class Fn, class X>
  [[nodiscard]] auto mapM(Fn&& f, X&& x) const {
    // M's tag is passed where traverse expects an applicative, so M needs an Applicative instance
    // as well. A change to traverse or sequenceA also changes mapM and sequence.
    return traverse<M>(std::forward<Fn>(f), std::forward<X>(x));
  }
  template <class M, class X>
  [[nodiscard]] auto sequence(X&& x) const {
    return sequenceA<M>(std::forward<X>(x));
  }
};

// ---- the builders the semigroupoid library binds -------------------------------------------

template <class P, class F, class G>
[[nodiscard]] constexpr BifunctorTable<Biff::BiffF<P, F, G>> biffBifunctor() {
  // The return type makes the whole choice and {} creates the empty table, so the template
  // arguments must be spelled out. biffBifunctor<P, F, G>().bimap(f, g, x) ends in
  // Kern::Bifunctor<BiffF<P, F, G>>::bimap.
  return {};
}
template <class P, class F, class G>
[[nodiscard]] constexpr BitraversableTable<Biff::BiffF<P, F, G>> biffBitraversable() {
  return {};
}
template <class P, class F, class G>
[[nodiscard]] constexpr Bifoldable1Table<Biff::BiffF<P, F, G>> biffBifoldable1() {
  return {};
}
template <class F>
[[nodiscard]] constexpr BifunctorTable<Clown::ClownF<F>> clownBifunctor() {
  return {};
}
template <class F>
[[nodiscard]] constexpr BitraversableTable<Clown::ClownF<F>> clownBitraversable() {
  return {};
}
template <class F>
[[nodiscard]] constexpr Bifoldable1Table<Clown::ClownF<F>> clownBifoldable1() {
  return {};
}
template <class G>
[[nodiscard]] constexpr BifunctorTable<Joker::JokerF<G>> jokerBifunctor() {
  return {};
}
template <class G>
[[nodiscard]] constexpr BitraversableTable<Joker::JokerF<G>> jokerBitraversable() {
  return {};
}
template <class G>
[[nodiscard]] constexpr Bifoldable1Table<Joker::JokerF<G>> jokerBifoldable1() {
  return {};
}
// Foldable1Table needs a one-argument tag, so the first argument is fixed at A through JokerF1;
// the two-argument builders above use JokerF and take no A.
template <class G, class A>
[[nodiscard]] constexpr Foldable1Table<Joker::JokerF1<G, A>> jokerFoldable1() {
  return {};
}
template <class G, class A>
[[nodiscard]] constexpr TraversableTable<Joker::JokerF1<G, A>> jokerTraversable() {
  return {};
}
template <class P>
[[nodiscard]] constexpr BifunctorTable<Flip::FlipF<P>> flipBifunctor() {
  return {};
}
template <class P>
[[nodiscard]] constexpr BitraversableTable<Flip::FlipF<P>> flipBitraversable() {
  return {};
}
template <class P>
[[nodiscard]] constexpr Bifoldable1Table<Flip::FlipF<P>> flipBifoldable1() {
  return {};
}
template <class P>
[[nodiscard]] constexpr BifunctorTable<Wrapped::WrappedBifunctorF<P>> wrappedBifunctor() {
  return {};
}
template <class P>
[[nodiscard]] constexpr BitraversableTable<Wrapped::WrappedBifunctorF<P>> wrappedBitraversable() {
  return {};
}
template <class P>
[[nodiscard]] constexpr Bifoldable1Table<Wrapped::WrappedBifunctorF<P>> wrappedBifoldable1() {
  return {};
}
template <class F, class G>
[[nodiscard]] constexpr BifunctorTable<Product::ProductF<F, G>> productBifunctor() {
  return {};
}
template <class F, class G>
[[nodiscard]] constexpr BitraversableTable<Product::ProductF<F, G>> productBitraversable() {
  return {};
}
template <class F, class G>
[[nodiscard]] constexpr Bifoldable1Table<Product::ProductF<F, G>> productBifoldable1() {
  return {};
}
// F, the outer functor, comes before P here, whereas the Biff builders take P first. Swapped
// arguments name a different tag.
template <class F, class P>
[[nodiscard]] constexpr BifunctorTable<Tannen::TannenF<F, P>> tannenBifunctor() {
  return {};
}
template <class F, class P>
[[nodiscard]] constexpr BitraversableTable<Tannen::TannenF<F, P>> tannenBitraversable() {
  return {};
}
// Calling bifoldMap1 needs Foldable1<F> as well as Bifoldable1<P>, because both the outer
// structure and each P value inside must be non-empty. The nested bifoldable slot needs only
// Foldable<F> and Bifoldable<P>.
template <class F, class P>
[[nodiscard]] constexpr Bifoldable1Table<Tannen::TannenF<F, P>> tannenBifoldable1() {
  return {};
}
// JoinF<P> is already a one-argument tag, so no A is asked for. The result has the same type as
// the functor slot of joinTraversable<P>().
template <class P>
[[nodiscard]] constexpr Kern::FunctorTable<Join::JoinF<P>> joinFunctor() {
  return {};
}
template <class P>
[[nodiscard]] constexpr Foldable1Table<Join::JoinF<P>> joinFoldable1() {
  return {};
}
template <class P>
[[nodiscard]] constexpr TraversableTable<Join::JoinF<P>> joinTraversable() {
  return {};
}

}  // namespace Data::Bifunctor::Tables

// Crosswalks: traversals that align their results instead of combining them.
//
//   Crosswalk<T>::crosswalk<F>(h, t)     an F of T-containers, h: element -> F<b>
//   Crosswalk<T>::sequenceL<F>(t)        the same with the identity
//   Bicrosswalk<P>::bicrosswalk<F>(h, k, p), bisequenceL<F>(p)
//
// F is an alignable tag (Align<F>); where a traversal would need both
// effects, a crosswalk aligns them, so a position that only one element's
// image has is kept. Instances: Kern::Identity, std::optional, on-demand and
// finite lists, sequences, boxed vectors, These<A, _>, pairs (the second
// component) and Kern::Compose (Crosswalk); Kern::Either and These
// (Bicrosswalk). Front ends crosswalk<F>, sequenceL<F>, bicrosswalk<F>,
// bisequenceL<F> deduce the container's tag.
#pragma once

#include <type_traits>
#include <utility>
#include <vector>

#include <Data/Semialign/Internal.hpp>
#include <Data/Sequence.hpp>
#include <Data/These.hpp>
#include <Data/Vector/Classes.hpp>
#include <Kern/Compose.hpp>
#include <Kern/Either.hpp>
#include <Kern/Identity.hpp>
#include <Kern/LazyList.hpp>

namespace Data::Crosswalk {

using ::Data::These::These;
namespace SI = ::Data::Semialign::Internal;

// Left undefined, so a container tag without an instance fails to compile. The specializations
// below supply the behaviour, and the front ends at the end of the header select them.
template <class T>
struct Crosswalk;
template <class P>
struct Bicrosswalk;

// Self is the instance that derives from this base. It must supply crosswalk<F>, which the default
// sequenceL calls on it statically, without virtual dispatch.
template <class T, class Self>
struct CrosswalkBase {
  template <class F, class X>
  static auto sequenceL(const X& t) {
    // The identity leaves each element as its own image, so the elements must already be
    // F-containers.
    return Self::template crosswalk<F>(SI::detail::Identity{}, t);
  }
};

namespace detail {

template <class F, class B>
using FOf = typename F::template apply<B>;

// The element's image in front of the rest's: the list consing rule.
template <class F, class B, class Out, class Cons>
auto consAll(const std::vector<FOf<F, B>>& images, const Out& none, Cons cons) {
  // The fold starts from the image of an empty container, so an empty range yields nil and not a
  // single position that holds an empty container.
  FOf<F, Out> acc = SI::Align<F>::template nil<Out>();
  // Runs from the last image to the first because each step puts its element in front of what is
  // built so far. The test comes before the decrement, so the unsigned index visits 2, 1, 0 for
  // three images and the body is skipped for none.
  for (std::size_t i = images.size(); i-- > 0;)
    acc = SI::Semialign<F>::alignWith(
        [&cons, &none](const These<B, Out>& t) {
          // A position that only this image has starts a new container from none, one that only
          // the rest has passes through unchanged, and a shared one gets b in front. With F
          // aligning lists by position, images [1, 2] and [3] first give [[3]], then [[1, 3],
          // [2]].
          return ::Data::These::these([&](const B& b) { return cons(b, none); }, [](const Out& r) { return r; },
                                      [&](const B& b, const Out& r) { return cons(b, r); }, t);
        },
        images[i], acc);
  return acc;
}

// The type h returns for a const element, without reference or cv-qualifiers. SI::detail::Elem
// then takes the element type B out of it, so h has to return an F-container and not a bare value.
template <class Fn, class X>
using Image = std::remove_cvref_t<std::invoke_result_t<Fn&, const X&>>;

// The images of a finite range's elements, then consed from the last.
template <class F, class Fn, class Range, class Out, class Cons>
auto crosswalkRange(Fn& h, const Range& xs, const Out& none, Cons cons) {
  using B = SI::detail::Elem<Image<Fn, typename Range::value_type>>;
  std::vector<FOf<F, B>> images;
  // h runs once per element, first to last, and all its calls finish before consAll aligns
  // anything from the other end. Effects inside h therefore follow the order of the elements.
  for (const auto& x : xs) images.push_back(h(x));
  return consAll<F, B, Out>(images, none, cons);
}
template <class F, class Fn, class Range>
auto crosswalkList(Fn& h, const Range& xs) {
  using B = SI::detail::Elem<Image<Fn, typename Range::value_type>>;
  // The vector instances also build through this list and convert it once per position at the end,
  // so the folding step only ever has to cons.
  return crosswalkRange<F, Fn, Range, Kern::LazyList<B>>(
      h, xs, Kern::LazyList<B>::nil(), [](const B& b, const Kern::LazyList<B>& r) { return Kern::LazyList<B>::cons(b, r); });
}

}  // namespace detail

template <>
struct Crosswalk<Kern::IdentityF> : CrosswalkBase<Kern::IdentityF, Crosswalk<Kern::IdentityF>> {
  template <class F, class Fn, class A>
  static auto crosswalk(Fn h, const Kern::Identity<A>& x) {
    using B = SI::detail::Elem<detail::Image<Fn, A>>;
    // There is exactly one element, so nothing is aligned and F needs only fmap here.
    return Kern::Functor<F>::fmap([](const B& b) { return Kern::Identity<B>{b}; }, h(x.value));
  }
};

template <>
struct Crosswalk<Kern::MaybeF> : CrosswalkBase<Kern::MaybeF, Crosswalk<Kern::MaybeF>> {
  template <class F, class Fn, class A>
  static auto crosswalk(Fn h, const std::optional<A>& x) {
    using B = SI::detail::Elem<detail::Image<Fn, A>>;
    // No element means no image, so the result is F's nil and not an F holding nullopt. Because
    // this is a plain if, F must have an Align instance even when x holds a value.
    if (!x) return SI::Align<F>::template nil<std::optional<B>>();
    return Kern::Functor<F>::fmap([](const B& b) { return std::optional<B>(b); }, h(*x));
  }
};

template <>
struct Crosswalk<Kern::VectorF> : CrosswalkBase<Kern::VectorF, Crosswalk<Kern::VectorF>> {
  template <class F, class Fn, class A>
  static auto crosswalk(Fn h, const std::vector<A>& xs) {
    using B = SI::detail::Elem<detail::Image<Fn, A>>;
    return Kern::Functor<F>::fmap([](const Kern::LazyList<B>& l) { return Kern::toVector(l); },
                                  detail::crosswalkList<F>(h, xs));
  }
};

template <>
struct Crosswalk<Kern::LazyListF> : CrosswalkBase<Kern::LazyListF, Crosswalk<Kern::LazyListF>> {
  // The list must end.
  template <class F, class Fn, class A>
  static auto crosswalk(Fn h, const Kern::LazyList<A>& xs) {
    // crosswalkRange walks the whole input to collect the images before it aligns, so an endless
    // list would never return, even if only the first position were wanted.
    return detail::crosswalkList<F>(h, xs);
  }
};

template <>
struct Crosswalk<::Data::Vector::VectorF> : CrosswalkBase<::Data::Vector::VectorF, Crosswalk<::Data::Vector::VectorF>> {
  template <class F, class Fn, class A>
  static auto crosswalk(Fn h, const ::Data::Vector::Vector<A>& xs) {
    using B = SI::detail::Elem<detail::Image<Fn, A>>;
    return Kern::Functor<F>::fmap(
        [](const Kern::LazyList<B>& l) { return ::Data::Vector::fromElements(Kern::toVector(l)); },
        detail::crosswalkList<F>(h, xs));
  }
};

template <>
struct Crosswalk<::Data::Sequence::SeqF> : CrosswalkBase<::Data::Sequence::SeqF, Crosswalk<::Data::Sequence::SeqF>> {
  template <class F, class Fn, class A>
  static auto crosswalk(Fn h, const ::Data::Sequence::Seq<A>& xs) {
    using B = SI::detail::Elem<detail::Image<Fn, A>>;
    using Q = ::Data::Sequence::Seq<B>;
    // Out is the sequence itself, so the fold conses straight onto it and no converting fmap
    // follows.
    return detail::crosswalkRange<F, Fn, ::Data::Sequence::Seq<A>, Q>(
        h, xs, Q(), [](const B& b, const Q& r) { return ::Data::Sequence::cons(b, r); });
  }
};

template <class L>
struct Crosswalk<::Data::These::TheseF<L>> : CrosswalkBase<::Data::These::TheseF<L>, Crosswalk<::Data::These::TheseF<L>>> {
  template <class F, class Fn, class A>
  static auto crosswalk(Fn h, const These<L, A>& x) {
    using B = SI::detail::Elem<detail::Image<Fn, A>>;
    using R = These<L, B>;
    // A lone left value offers h nothing to work on. It is dropped, and the result has no
    // positions.
    if (x.isThis()) return SI::Align<F>::template nil<R>();
    if (x.isThat()) return Kern::Functor<F>::fmap([](const B& b) { return R::mkThat(b); }, h(x.right()));
    // The left value is copied into every position of the image: left 7 with h giving [1, 2]
    // becomes [(7, 1), (7, 2)], both sides present in each.
    return Kern::Functor<F>::fmap([a = x.left()](const B& b) { return R(a, b); }, h(x.right()));
  }
};

template <class P>
struct Crosswalk<Kern::PairF<P>> : CrosswalkBase<Kern::PairF<P>, Crosswalk<Kern::PairF<P>>> {
  template <class F, class Fn, class A>
  static auto crosswalk(Fn h, const std::pair<P, A>& x) {
    using B = SI::detail::Elem<detail::Image<Fn, A>>;
    // Unlike These, a pair always has a second component, so there is no nil case and F needs only
    // fmap. The first component is repeated at each position.
    return Kern::Functor<F>::fmap([a = x.first](const B& b) { return std::pair<P, B>(a, b); }, h(x.second));
  }
};

template <class T1, class T2>
struct Crosswalk<Kern::ComposeF<T1, T2>> : CrosswalkBase<Kern::ComposeF<T1, T2>, Crosswalk<Kern::ComposeF<T1, T2>>> {
  template <class F, class Fn, class A>
  static auto crosswalk(Fn h, const Kern::Compose<T1, T2, A>& x) {
    using B = SI::detail::Elem<detail::Image<Fn, A>>;
    using Inner = typename T2::template apply<B>;
    // The inner crosswalk serves as the outer one's h, and fmap wraps each result again. For a
    // vector of optionals and a list F, an element with image [1, 2] beside an empty optional
    // gives two positions, each a vector of one optional, since the empty one contributes nil. The
    // inner call takes h by value, so each inner container starts from its own copy.
    return Kern::Functor<F>::fmap(
        [](const typename T1::template apply<Inner>& y) { return Kern::Compose<T1, T2, B>{y}; },
        Crosswalk<T1>::template crosswalk<F>([&h](const auto& g) { return Crosswalk<T2>::template crosswalk<F>(h, g); },
                                             x.getCompose));
  }
};

// ---- two-sided ------------------------------------------------------------

template <class P, class Self>
struct BicrosswalkBase {
  template <class F, class X>
  static auto bisequenceL(const X& p) {
    // Both sides must already be containers of the same F.
    return Self::template bicrosswalk<F>(SI::detail::Identity{}, SI::detail::Identity{}, p);
  }
};

template <>
struct Bicrosswalk<Kern::Either2F> : BicrosswalkBase<Kern::Either2F, Bicrosswalk<Kern::Either2F>> {
  template <class F, class Fh, class Fk, class A, class B>
  static auto bicrosswalk(Fh h, Fk k, const Kern::Either<A, B>& x) {
    using C = SI::detail::Elem<detail::Image<Fh, A>>;
    using D = SI::detail::Elem<detail::Image<Fk, B>>;
    using R = Kern::Either<C, D>;
    // Only the function for the side present is called, but both must compile and return images
    // under the same F, since the two branches share one return type.
    if (x.isLeft()) return Kern::Functor<F>::fmap([](const C& c) { return R::left(c); }, h(x.fromLeft()));
    return Kern::Functor<F>::fmap([](const D& d) { return R::right(d); }, k(x.fromRight()));
  }
};

template <>
struct Bicrosswalk<::Data::These::These2F> : BicrosswalkBase<::Data::These::These2F, Bicrosswalk<::Data::These::These2F>> {
  template <class F, class Fh, class Fk, class A, class B>
  static auto bicrosswalk(Fh h, Fk k, const These<A, B>& x) {
    using C = SI::detail::Elem<detail::Image<Fh, A>>;
    using D = SI::detail::Elem<detail::Image<Fk, B>>;
    using R = These<C, D>;
    if (x.isThis()) return Kern::Functor<F>::fmap([](const C& c) { return R::mkThis(c); }, h(x.left()));
    if (x.isThat()) return Kern::Functor<F>::fmap([](const D& d) { return R::mkThat(d); }, k(x.right()));
    // With both sides present the images are aligned, so the longer one loses nothing: [1, 2] and
    // [3] give (1, 3) and then a lone left 2. Both calls stand in one argument list, so the order
    // in which h and k run is unspecified.
    return SI::Semialign<F>::align(h(x.left()), k(x.right()));
  }
};

// ---- front ends -----------------------------------------------------------

template <class F, class Fn, class X>
[[nodiscard]] auto crosswalk(Fn h, const X& t) {
  // F can't be deduced from the arguments and has to be named by the caller; the container's tag
  // comes from X.
  return Crosswalk<Kern::TyConOf<X>>::template crosswalk<F>(std::move(h), t);
}
template <class F, class X>
[[nodiscard]] auto sequenceL(const X& t) {
  return Crosswalk<Kern::TyConOf<X>>::template sequenceL<F>(t);
}
template <class F, class Fh, class Fk, class A, class B>
[[nodiscard]] auto bicrosswalk(Fh h, Fk k, const Kern::Either<A, B>& p) {
  // The two-sided tag is written out here, with one overload per container type, instead of being
  // derived through TyConOf.
  return Bicrosswalk<Kern::Either2F>::template bicrosswalk<F>(std::move(h), std::move(k), p);
}
template <class F, class Fh, class Fk, class A, class B>
[[nodiscard]] auto bicrosswalk(Fh h, Fk k, const These<A, B>& p) {
  return Bicrosswalk<::Data::These::These2F>::template bicrosswalk<F>(std::move(h), std::move(k), p);
}
template <class F, class X>
[[nodiscard]] auto bisequenceL(const X& p) {
  // Goes through the overloads above, so the type of p picks the instance, and an argument that is
  // neither Either nor These doesn't compile.
  return bicrosswalk<F>(SI::detail::Identity{}, SI::detail::Identity{}, p);
}

}  // namespace Data::Crosswalk

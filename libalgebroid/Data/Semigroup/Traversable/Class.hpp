// Traversals of structures that always hold an element, with an Apply
// effect (no pure needed):
//
//   Traversable1<T>    traverse1<G>(h, x): h on every element, effects
//                      combined left to right with G's fmap and <.> only;
//                      sequence1<G>(x)
//   Bitraversable1<P>  bitraverse1<G>(f, g, x), bisequence1<G>(x)
//
// G, the effect's tag, is taken from h's result unless named. Rows of
// Traversable1: Identity, Tagged, the one-value wrappers, pairs (the first
// component kept), Complex, NonEmpty, kern's rose tree (preorder),
// Backwards (the same order as the wrapped traversal), Reverse (last
// element first), Lift, IdentityT, Compose (the outer traversal, each
// element traversed with the inner one), the functor Product and Sum,
// the monoid wrapper AltMonoid, libdyadic's Joker and Join, and the generic
// pieces Par1, Rec1, M1, :*:, :+:, :.: and V1 (which forces its operand).
// Rows of Bitraversable1: Either, pairs, tuples of three to five (the
// leading components kept), Arg, Const, Tagged, libdyadic's Flip, Joker,
// Clown, WrappedBifunctor, Product, Biff and Tannen.
//
// Where a constructor has two traversed parts (the products), the second
// part's traversal is handed to <.> as a Kern::Lazy: an Apply that stops at
// the first part (an absent optional, a Left) never walks the second.
//
// A non-empty list or forest is built into a shared snoc list, one O(1)
// step per element, and turned into its container once at the end, so a
// long traversal neither copies what it built nor recurses per element.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Data/Bifunctor/Biff.hpp>
#include <Data/Bifunctor/Clown.hpp>
#include <Data/Bifunctor/Flip.hpp>
#include <Data/Bifunctor/Join.hpp>
#include <Data/Bifunctor/Joker.hpp>
#include <Data/Bifunctor/Product.hpp>
#include <Data/Bifunctor/Tannen.hpp>
#include <Data/Bifunctor/Wrapped.hpp>
#include <Kern/Arg.hpp>
#include <Kern/Complex.hpp>
#include <Kern/Compose.hpp>
#include <Kern/Const.hpp>
#include <Kern/Either.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Generic1.hpp>
#include <Kern/Identity.hpp>
#include <Kern/IdentityT.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/MonoidWrappers.hpp>
#include <Kern/Tuple.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Proxy.hpp>
#include <Kern/Ref.hpp>
#include <Kern/Transformers.hpp>
#include <Kern/Tree.hpp>

#include <Data/Functor/Bind/Class.hpp>

namespace Data::Semigroup::Traversable::Class {

template <class T>
struct Traversable1;
template <class P>
struct Bitraversable1;

namespace detail {
using ::Data::Functor::Bind::Class::detail::ResultOf;
template <class G, class R>
struct PickTag {
  using type = G;
};
template <class R>
struct PickTag<void, R> {
  using type = Kern::TyConOf<R>;
};
template <class G, class H, class A>
using EffectTag = typename PickTag<G, ResultOf<H&, const A&>>::type;
template <class H, class A>
using Elem = Kern::TyConArg<ResultOf<H&, const A&>>;

template <class G>
using Ap = ::Data::Functor::Bind::Class::Apply<G>;

// fmap k a <.> b with k of two arguments.
template <class G, class K, class FA, class FB>
auto lift2(K k, const FA& a, const FB& b) {
  return Ap<G>::ap(Kern::Functor<G>::fmap(::Data::Functor::Bind::Class::detail::curry(std::move(k)), a), b);
}

// fmap k a <.> b, b computed only when the Apply demands it.
template <class G, class K, class FA, class Later>
auto lift2Later(K k, const FA& a, Later later) {
  return lift2<G>(std::move(k), a, Kern::delay(std::move(later)));
}
// fmap wrap over a traversal's result: re-wrapping after the wrapped
// value's traversal.
template <class G, class Wrap, class R>
auto rewrap(Wrap wrap, const R& r) {
  return Kern::Functor<G>::fmap([wrap = std::move(wrap)](const Kern::TyConArg<R>& i) { return wrap(i); }, r);
}

// A persistent list built at its end: one shared node per element.
template <class B>
class Snoc {
  struct Node : Kern::RefCounted {
    Node(B v, Kern::Ref<const Node> p, std::size_t n) : value(std::move(v)), prev(std::move(p)), size(n) {}
    B value;
    Kern::Ref<const Node> prev;
    std::size_t size;
  };
  Kern::Ref<const Node> last_;

 public:
  Snoc() = default;
  [[nodiscard]] Snoc snoc(B b) const {
    Snoc s;
    s.last_ = Kern::makeRef<const Node>(std::move(b), last_, last_ ? last_->size + 1 : 1);
    return s;
  }
  [[nodiscard]] std::vector<B> toVector() const {
    std::vector<B> out(last_ ? last_->size : 0);
    std::size_t i = out.size();
    for (const Node* n = last_.get(); n; n = n->prev.get()) out[--i] = n->value;
    return out;
  }
};

// The traversal of a non-empty run of elements, each through step, into
// G of a vector of the results in order.
template <class G, class Step, class It>
auto traverseRun(Step step, It first, It last) {
  using FB = std::remove_cvref_t<decltype(step(*first))>;
  using B = Kern::TyConArg<FB>;
  auto acc = Kern::Functor<G>::fmap([](const B& b) { return Snoc<B>().snoc(b); }, step(*first));
  for (++first; first != last; ++first)
    acc = lift2<G>([](const Snoc<B>& s, const B& b) { return s.snoc(b); }, acc, step(*first));
  return Kern::Functor<G>::fmap([](const Snoc<B>& s) { return s.toVector(); }, acc);
}
}  // namespace detail

template <class G = void, class H, class X>
[[nodiscard]] auto traverse1(H h, const X& x) {
  using T = Kern::TyConOf<X>;
  return Traversable1<T>::template traverse1<detail::EffectTag<G, H, Kern::TyConArg<X>>>(std::move(h), x);
}
template <class G = void, class X>
[[nodiscard]] auto sequence1(const X& x) {
  using E = Kern::TyConArg<X>;
  using GT = std::conditional_t<std::is_void_v<G>, Kern::TyConOf<E>, G>;
  return Traversable1<Kern::TyConOf<X>>::template traverse1<GT>([](const E& e) { return e; }, x);
}
template <class G = void, class F, class K, class X>
[[nodiscard]] auto bitraverse1(F f, K k, const X& x) {
  using P = Kern::TyCon2<std::remove_cvref_t<X>>;
  return Bitraversable1<typename P::type>::template bitraverse1<detail::EffectTag<G, F, typename P::first>>(
      std::move(f), std::move(k), x);
}
template <class G = void, class X>
[[nodiscard]] auto bisequence1(const X& x) {
  using P = Kern::TyCon2<std::remove_cvref_t<X>>;
  using GT = std::conditional_t<std::is_void_v<G>, Kern::TyConOf<typename P::first>, G>;
  auto same = [](const auto& e) { return e; };
  return Bitraversable1<typename P::type>::template bitraverse1<GT>(same, same, x);
}

// ---- Traversable1 rows -----------------------------------------------------------------

namespace detail {
// A one-value wrapper T (field `value`): fmap of the wrapper over h a.
template <class T>
struct OneValue {
  template <class G, class H, class X>
  static auto traverse1(H h, const X& x) {
    using B = Elem<H, Kern::TyConArg<X>>;
    return Kern::Functor<G>::fmap([](const B& b) { return typename T::template apply<B>{b}; }, std::invoke(h, x.value));
  }
};
}  // namespace detail
template <>
struct Traversable1<Kern::IdentityF> : detail::OneValue<Kern::IdentityF> {};
template <class S>
struct Traversable1<Kern::TaggedF<S>> : detail::OneValue<Kern::TaggedF<S>> {};
#define ALGEBROID_ONE_VALUE_TRAVERSE(Tag) \
  template <>                             \
  struct Traversable1<Kern::Tag> : detail::OneValue<Kern::Tag> {};
ALGEBROID_ONE_VALUE_TRAVERSE(DualF)
ALGEBROID_ONE_VALUE_TRAVERSE(SumMonoidF)
ALGEBROID_ONE_VALUE_TRAVERSE(ProductMonoidF)
ALGEBROID_ONE_VALUE_TRAVERSE(MinF)
ALGEBROID_ONE_VALUE_TRAVERSE(MaxF)
ALGEBROID_ONE_VALUE_TRAVERSE(FirstF)
ALGEBROID_ONE_VALUE_TRAVERSE(LastF)
#undef ALGEBROID_ONE_VALUE_TRAVERSE

// Pairs: the first component kept, never handed to h.
template <class P>
struct Traversable1<Kern::PairF<P>> {
  template <class G, class H, class A>
  static auto traverse1(H h, const std::pair<P, A>& x) {
    using B = detail::Elem<H, A>;
    return Kern::Functor<G>::fmap([p = x.first](const B& b) { return std::pair<P, B>(p, b); }, std::invoke(h, x.second));
  }
};

// Complex: the real part's effect first.
template <>
struct Traversable1<Kern::ComplexF> {
  template <class G, class H, class A>
  static auto traverse1(H h, const Kern::Complex<A>& x) {
    using B = detail::Elem<H, A>;
    return detail::lift2<G>([](const B& re, const B& im) { return Kern::Complex<B>{re, im}; }, std::invoke(h, x.realPart),
                            std::invoke(h, x.imagPart));
  }
};

template <>
struct Traversable1<Kern::NonEmptyF> {
  template <class G, class H, class A>
  static auto traverse1(H h, const Kern::NonEmpty<A>& x) {
    using B = detail::Elem<H, A>;
    auto step = [&h](const A& a) { return std::invoke(h, a); };
    auto head = std::invoke(h, x.head);
    if (x.tail.empty()) return Kern::Functor<G>::fmap([](const B& b) { return Kern::NonEmpty<B>{b, {}}; }, head);
    return detail::lift2<G>([](const B& b, const std::vector<B>& bs) { return Kern::NonEmpty<B>{b, bs}; }, head,
                            detail::traverseRun<G>(step, x.tail.begin(), x.tail.end()));
  }
};

// The rose tree in preorder: the label, then the subtrees in order.
template <>
struct Traversable1<Kern::TreeF> {
  template <class G, class H, class A>
  static auto traverse1(H h, const Kern::Tree<A>& t) {
    return go<G>(h, t);
  }

 private:
  template <class G, class H, class A>
  static auto go(H& h, const Kern::Tree<A>& t) {
    using B = detail::Elem<H, A>;
    using TB = Kern::Tree<B>;
    auto label = std::invoke(h, t.rootLabel);
    if (t.subForest.empty()) return Kern::Functor<G>::fmap([](const B& b) { return TB{b, {}}; }, label);
    auto step = [&h](const Kern::Tree<A>& s) { return go<G>(h, s); };
    return detail::lift2<G>([](const B& b, const std::vector<TB>& forest) { return TB{b, forest}; }, label,
                            detail::traverseRun<G>(step, t.subForest.begin(), t.subForest.end()));
  }
};

}  // namespace Data::Semigroup::Traversable::Class

// Backwards' Apply: the second operand's effects first.
namespace Data::Functor::Bind::Class {
template <class G>
struct Apply<Kern::BackwardsF<G>> : ApplyBase<Apply<Kern::BackwardsF<G>>, Kern::BackwardsF<G>> {
  static constexpr Gives gives = Gives::liftF2;
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    auto r = Apply<G>::liftF2([f = std::move(f)](const auto& b, const auto& a) { return std::invoke(f, a, b); },
                              forced(fb).forwards, forced(fa).forwards);
    return Kern::Backwards<G, Kern::TyConArg<decltype(r)>>{std::move(r)};
  }
};
}  // namespace Data::Functor::Bind::Class

namespace Data::Semigroup::Traversable::Class {

template <class F>
struct Traversable1<Kern::BackwardsF<F>> {
  template <class G, class H, class X>
  static auto traverse1(H h, const X& x) {
    auto r = Traversable1<F>::template traverse1<G>(std::move(h), x.forwards);
    using Inner = Kern::TyConArg<decltype(r)>;
    return Kern::Functor<G>::fmap([](const Inner& i) { return Kern::Backwards<F, Kern::TyConArg<Inner>>{i}; }, r);
  }
};
// Reverse: F's traversal run with the effects in the other order.
template <class F>
struct Traversable1<Kern::ReverseF<F>> {
  template <class G, class H, class X>
  static auto traverse1(H h, const X& x) {
    using A = Kern::TyConArg<X>;
    using B = detail::Elem<H, A>;
    auto back = Traversable1<F>::template traverse1<Kern::BackwardsF<G>>(
        [&h](const A& a) { return Kern::Backwards<G, B>{std::invoke(h, a)}; }, x.getReverse);
    using Inner = Kern::TyConArg<decltype(back)>;
    return Kern::Functor<G>::fmap([](const Inner& i) { return Kern::Reverse<F, B>{i}; }, back.forwards);
  }
};

// libdyadic's Joker (the second side's elements) and Join (both sides).
template <class F, class A0>
struct Traversable1<::Data::Bifunctor::Joker::JokerF1<F, A0>> {
  template <class G, class H, class X>
  static auto traverse1(H h, const X& x) {
    auto r = Traversable1<F>::template traverse1<G>(std::move(h), x.runJoker);
    using Inner = Kern::TyConArg<decltype(r)>;
    return Kern::Functor<G>::fmap(
        [](const Inner& i) { return ::Data::Bifunctor::Joker::Joker<F, A0, Kern::TyConArg<Inner>>{i}; }, r);
  }
};
template <class P>
struct Traversable1<::Data::Bifunctor::Join::JoinF<P>> {
  template <class G, class H, class X>
  static auto traverse1(H h, const X& x) {
    auto r = Bitraversable1<P>::template bitraverse1<G>(h, h, x.runJoin);
    using Inner = Kern::TyConArg<decltype(r)>;
    using B = typename Kern::TyCon2<Inner>::first;
    return Kern::Functor<G>::fmap([](const Inner& i) { return ::Data::Bifunctor::Join::Join<P, B>{i}; }, r);
  }
};

namespace detail {
// The element types of f's and k's results over a two-argument X.
template <class F, class K, class X>
struct BiElems {
  using first = Elem<F, typename Kern::TyCon2<X>::first>;
  using second = Elem<K, typename Kern::TyCon2<X>::second>;
};
// F's traversal of the wrapped y, each result re-wrapped.
template <class G, class F, class Wrap, class H, class Y>
auto inside(Wrap wrap, H h, const Y& y) {
  return rewrap<G>(std::move(wrap), Traversable1<F>::template traverse1<G>(std::move(h), y));
}
// A one-field wrapper (tag T, elements A) around y, an F-structure: F's
// traversal, each result re-wrapped in T.
template <class G, class T, class F, class A, class H, class Y>
auto wrapped(H h, const Y& y) {
  using B = Elem<H, A>;
  return inside<G, F>([](const auto& fb) { return typename T::template apply<B>{fb}; }, std::move(h), y);
}
// fmap k (F's traversal of x) <.> (S's traversal of y), the latter deferred.
template <class G, class F, class S, class K, class H, class X, class Y>
auto both(K k, H h, const X& x, const Y& y) {
  auto first = Traversable1<F>::template traverse1<G>(h, x);
  return lift2Later<G>(std::move(k), first,
                       [h = std::move(h), y] { return Traversable1<S>::template traverse1<G>(h, y); });
}
// F's traversal of an F of S-structures, each traversed with S's.
template <class G, class F, class S, class Wrap, class H, class Y>
auto nested(Wrap wrap, H h, const Y& y) {
  auto each = [h = std::move(h)](const auto& s) { return Traversable1<S>::template traverse1<G>(h, s); };
  return inside<G, F>(std::move(wrap), std::move(each), y);
}
}  // namespace detail

// Lift: a pure value through h alone, an Other through F's traversal.
template <class F>
struct Traversable1<Kern::LiftF<F>> {
  template <class G, class H, class X>
  static auto traverse1(H h, const X& x) {
    using R = Kern::Lift<F, detail::Elem<H, Kern::TyConArg<X>>>;
    if (x.isPure()) return detail::rewrap<G>([](const auto& b) { return R::pure(b); }, std::invoke(h, x.fromPure()));
    return detail::inside<G, F>([](const auto& fb) { return R::other(fb); }, std::move(h), x.fromOther());
  }
};
template <class W>
struct Traversable1<Kern::IdentityTF<W>> {
  template <class G, class H, class X>
  static auto traverse1(H h, const X& x) {
    return detail::wrapped<G, Kern::IdentityTF<W>, W, Kern::TyConArg<X>>(std::move(h), x.runIdentityT);
  }
};
template <class F>
struct Traversable1<Kern::AltMonoidF<F>> {
  template <class G, class H, class X>
  static auto traverse1(H h, const X& x) {
    return detail::wrapped<G, Kern::AltMonoidF<F>, F, Kern::TyConArg<X>>(std::move(h), x.getAlt);
  }
};
// Compose: the outer traversal, each inner structure traversed whole.
template <class F, class S>
struct Traversable1<Kern::ComposeF<F, S>> {
  template <class G, class H, class X>
  static auto traverse1(H h, const X& x) {
    using B = detail::Elem<H, Kern::TyConArg<X>>;
    return detail::nested<G, F, S>([](const auto& fsb) { return Kern::Compose<F, S, B>{fsb}; }, std::move(h),
                                   x.getCompose);
  }
};
// The functor product: the first component's effects, then the second's.
template <class F, class S>
struct Traversable1<Kern::ProductF<F, S>> {
  template <class G, class H, class X>
  static auto traverse1(H h, const X& x) {
    using B = detail::Elem<H, Kern::TyConArg<X>>;
    using FB = typename F::template apply<B>;
    using SB = typename S::template apply<B>;
    return detail::both<G, F, S>([](const FB& a, const SB& b) { return Kern::Product<F, S, B>{a, b}; }, std::move(h),
                                 x.first, x.second);
  }
};
template <class F, class S>
struct Traversable1<Kern::SumF<F, S>> {
  template <class G, class H, class X>
  static auto traverse1(H h, const X& x) {
    using R = Kern::FunctorSum<F, S, detail::Elem<H, Kern::TyConArg<X>>>;
    if (x.isInL()) return detail::inside<G, F>([](const auto& l) { return R::inL(l); }, std::move(h), x.fromInL());
    return detail::inside<G, S>([](const auto& r) { return R::inR(r); }, std::move(h), x.fromInR());
  }
};

// The generic representation pieces (U1 and K1 hold no element).
template <>
struct Traversable1<Kern::GenericRep::Par1F> {
  template <class G, class H, class A>
  static auto traverse1(H h, const Kern::GenericRep::Par1<A>& x) {
    using B = detail::Elem<H, A>;
    return detail::rewrap<G>([](const B& b) { return Kern::GenericRep::Par1<B>{b}; }, std::invoke(h, x.unPar1));
  }
};
template <class F>
struct Traversable1<Kern::GenericRep::Rec1F<F>> {
  template <class G, class H, class X>
  static auto traverse1(H h, const X& x) {
    return detail::wrapped<G, Kern::GenericRep::Rec1F<F>, F, Kern::TyConArg<X>>(std::move(h), x.unRec1);
  }
};
template <class R, class Meta>
struct Traversable1<Kern::GenericRep::M1F<R, Meta>> {
  template <class G, class H, class X>
  static auto traverse1(H h, const X& x) {
    return detail::wrapped<G, Kern::GenericRep::M1F<R, Meta>, R, Kern::TyConArg<X>>(std::move(h), x.unM1);
  }
};
template <class R, class S>
struct Traversable1<Kern::GenericRep::ProdF<R, S>> {
  template <class G, class H, class X>
  static auto traverse1(H h, const X& x) {
    using B = detail::Elem<H, Kern::TyConArg<X>>;
    using RB = typename R::template apply<B>;
    using SB = typename S::template apply<B>;
    return detail::both<G, R, S>([](const RB& a, const SB& b) { return Kern::GenericRep::Prod1<R, S, B>{a, b}; },
                                 std::move(h), x.left, x.right);
  }
};
template <class R, class S>
struct Traversable1<Kern::GenericRep::SumF<R, S>> {
  template <class G, class H, class X>
  static auto traverse1(H h, const X& x) {
    using T = Kern::GenericRep::Sum1<R, S, detail::Elem<H, Kern::TyConArg<X>>>;
    if (x.isL1()) return detail::inside<G, R>([](const auto& l) { return T::L1(l); }, std::move(h), x.l1());
    return detail::inside<G, S>([](const auto& r) { return T::R1(r); }, std::move(h), x.r1());
  }
};
template <class F, class R>
struct Traversable1<Kern::GenericRep::CompF<F, R>> {
  template <class G, class H, class X>
  static auto traverse1(H h, const X& x) {
    using B = detail::Elem<H, Kern::TyConArg<X>>;
    return detail::nested<G, F, R>([](const auto& frb) { return Kern::GenericRep::Comp1<F, R, B>{frb}; }, std::move(h),
                                   x.unComp1);
  }
};
// V1 has no values: reaching one is an error.
template <>
struct Traversable1<Kern::GenericRep::V1F> {
  template <class G, class H, class A>
  [[noreturn]] static typename G::template apply<Kern::GenericRep::V1of<detail::Elem<H, A>>> traverse1(
      H, const Kern::GenericRep::V1of<A>&) {
    throw Kern::ErrorCall("V1: a value of a type without constructors");
  }
};

// ---- Bitraversable1 rows ---------------------------------------------------------------

template <>
struct Bitraversable1<Kern::Either2F> {
  template <class G, class F, class K, class A, class C>
  static auto bitraverse1(F f, K k, const Kern::Either<A, C>& x) {
    using B = detail::Elem<F, A>;
    using D = detail::Elem<K, C>;
    using E = Kern::Either<B, D>;
    if (x.isLeft()) return Kern::Functor<G>::fmap([](const B& b) { return E::left(b); }, std::invoke(f, x.fromLeft()));
    return Kern::Functor<G>::fmap([](const D& d) { return E::right(d); }, std::invoke(k, x.fromRight()));
  }
};
template <>
struct Bitraversable1<Kern::Pair2F> {
  template <class G, class F, class K, class A, class C>
  static auto bitraverse1(F f, K k, const std::pair<A, C>& x) {
    using B = detail::Elem<F, A>;
    using D = detail::Elem<K, C>;
    return detail::lift2<G>([](const B& b, const D& d) { return std::pair<B, D>(b, d); }, std::invoke(f, x.first),
                            std::invoke(k, x.second));
  }
};
template <>
struct Bitraversable1<Kern::Arg2F> {
  template <class G, class F, class K, class A, class C>
  static auto bitraverse1(F f, K k, const Kern::Arg<A, C>& x) {
    using B = detail::Elem<F, A>;
    using D = detail::Elem<K, C>;
    return detail::lift2<G>([](const B& b, const D& d) { return Kern::Arg<B, D>{b, d}; }, std::invoke(f, x.key),
                            std::invoke(k, x.value));
  }
};
// Const: the first side only; Tagged: the second side only.
template <>
struct Bitraversable1<Kern::Const2F> {
  template <class G, class F, class K, class A, class C>
  static auto bitraverse1(F f, K, const Kern::Const<A, C>& x) {
    using B = detail::Elem<F, A>;
    return Kern::Functor<G>::fmap([](const B& b) { return Kern::Const<B, C>{b}; }, std::invoke(f, x.value));
  }
};
template <>
struct Bitraversable1<Kern::Tagged2F> {
  template <class G, class F, class K, class A, class C>
  static auto bitraverse1(F, K k, const Kern::Tagged<A, C>& x) {
    using D = detail::Elem<K, C>;
    return Kern::Functor<G>::fmap([](const D& d) { return Kern::Tagged<A, D>{d}; }, std::invoke(k, x.value));
  }
};
template <class P>
struct Bitraversable1<::Data::Bifunctor::Flip::FlipF<P>> {
  template <class G, class F, class K, class X>
  static auto bitraverse1(F f, K k, const X& x) {
    auto r = Bitraversable1<P>::template bitraverse1<G>(std::move(k), std::move(f), x.runFlip);
    using Inner = Kern::TyConArg<decltype(r)>;
    using T2 = Kern::TyCon2<Inner>;
    return Kern::Functor<G>::fmap(
        [](const Inner& i) { return ::Data::Bifunctor::Flip::Flip<P, typename T2::second, typename T2::first>{i}; }, r);
  }
};
template <class F0>
struct Bitraversable1<::Data::Bifunctor::Joker::JokerF<F0>> {
  template <class G, class F, class K, class X>
  static auto bitraverse1(F, K k, const X& x) {
    using A = typename Kern::TyCon2<X>::first;
    return Traversable1<::Data::Bifunctor::Joker::JokerF1<F0, A>>::template traverse1<G>(std::move(k), x);
  }
};
template <class F0>
struct Bitraversable1<::Data::Bifunctor::Clown::ClownF<F0>> {
  template <class G, class F, class K, class X>
  static auto bitraverse1(F f, K, const X& x) {
    using C = typename Kern::TyCon2<X>::second;
    auto r = Traversable1<F0>::template traverse1<G>(std::move(f), x.runClown);
    using Inner = Kern::TyConArg<decltype(r)>;
    return Kern::Functor<G>::fmap(
        [](const Inner& i) { return ::Data::Bifunctor::Clown::Clown<F0, Kern::TyConArg<Inner>, C>{i}; }, r);
  }
};
template <class P>
struct Bitraversable1<::Data::Bifunctor::Wrapped::WrappedBifunctorF<P>> {
  template <class G, class F, class K, class X>
  static auto bitraverse1(F f, K k, const X& x) {
    auto r = Bitraversable1<P>::template bitraverse1<G>(std::move(f), std::move(k), x.unwrapBifunctor);
    using Inner = Kern::TyConArg<decltype(r)>;
    using T2 = Kern::TyCon2<Inner>;
    return Kern::Functor<G>::fmap(
        [](const Inner& i) {
          return ::Data::Bifunctor::Wrapped::WrappedBifunctor<P, typename T2::first, typename T2::second>{i};
        },
        r);
  }
};

// Tuples of three to five: the leading components kept.
template <class... Lead>
requires(sizeof...(Lead) >= 1 && sizeof...(Lead) <= 3)
struct Bitraversable1<Kern::TupleF<Lead...>> {
  template <class G, class F, class K, class X>
  static auto bitraverse1(F f, K k, const X& x) {
    constexpr std::size_t n = sizeof...(Lead);
    using B = typename detail::BiElems<F, K, X>::first;
    using D = typename detail::BiElems<F, K, X>::second;
    auto leads = [&x]<std::size_t... I>(std::index_sequence<I...>) {
      return std::tuple<Lead...>(std::get<I>(x)...);
    }(std::make_index_sequence<n>{});
    return detail::lift2<G>(
        [leads = std::move(leads)](const B& b, const D& d) { return std::tuple_cat(leads, std::tuple<B, D>(b, d)); },
        std::invoke(f, std::get<n>(x)), std::invoke(k, std::get<n + 1>(x)));
  }
};
// libdyadic's Product: the first component's effects, then the second's
// (deferred).
template <class P, class Q>
struct Bitraversable1<::Data::Bifunctor::Product::ProductF<P, Q>> {
  template <class G, class F, class K, class X>
  static auto bitraverse1(F f, K k, const X& x) {
    using B = typename detail::BiElems<F, K, X>::first;
    using D = typename detail::BiElems<F, K, X>::second;
    using PB = typename P::template apply<B, D>;
    using QB = typename Q::template apply<B, D>;
    auto first = Bitraversable1<P>::template bitraverse1<G>(f, k, *x.first);
    return detail::lift2Later<G>(
        [](const PB& a, const QB& b) {
          return ::Data::Bifunctor::Product::Product<P, Q, B, D>{Kern::Lazy<PB>(a), Kern::Lazy<QB>(b)};
        },
        first, [f = std::move(f), k = std::move(k), y = x.second] {
          return Bitraversable1<Q>::template bitraverse1<G>(f, k, *y);
        });
  }
};
// Biff: P's traversal, each side's structures traversed whole.
template <class P, class F0, class K0>
struct Bitraversable1<::Data::Bifunctor::Biff::BiffF<P, F0, K0>> {
  template <class G, class F, class K, class X>
  static auto bitraverse1(F f, K k, const X& x) {
    using B = typename detail::BiElems<F, K, X>::first;
    using D = typename detail::BiElems<F, K, X>::second;
    auto r = Bitraversable1<P>::template bitraverse1<G>(
        [f = std::move(f)](const auto& fa) { return Traversable1<F0>::template traverse1<G>(f, fa); },
        [k = std::move(k)](const auto& ka) { return Traversable1<K0>::template traverse1<G>(k, ka); }, x.runBiff);
    return detail::rewrap<G>([](const auto& i) { return ::Data::Bifunctor::Biff::Biff<P, F0, K0, B, D>{i}; }, r);
  }
};
// Tannen: F's traversal, each P value traversed with P's.
template <class F0, class P>
struct Bitraversable1<::Data::Bifunctor::Tannen::TannenF<F0, P>> {
  template <class G, class F, class K, class X>
  static auto bitraverse1(F f, K k, const X& x) {
    using B = typename detail::BiElems<F, K, X>::first;
    using D = typename detail::BiElems<F, K, X>::second;
    auto each = [f = std::move(f), k = std::move(k)](const auto& p) {
      return Bitraversable1<P>::template bitraverse1<G>(f, k, p);
    };
    return detail::inside<G, F0>([](const auto& i) { return ::Data::Bifunctor::Tannen::Tannen<F0, P, B, D>{i}; },
                                 std::move(each), x.runTannen);
  }
};

}  // namespace Data::Semigroup::Traversable::Class

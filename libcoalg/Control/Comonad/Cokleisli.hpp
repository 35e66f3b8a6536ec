// Co-Kleisli arrows: a Cokleisli<W, A, B> reads a whole context W<A> and
// gives one B. With W's Comonad they compose (each arrow run at every
// position by extend) and are arrows (Kern/Arrow.hpp) under the tag
// CokleisliF<W>; in their result alone they are a Functor, under the tag
// CokleisliResultF<W, A>, as a function out of W<A> is.
#pragma once

#include <functional>
#include <utility>

#include <Control/Comonad.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Arrow.hpp>
#include <Kern/Either.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Monad.hpp>
#include <Kern/TyCon.hpp>

namespace Control::Comonad {

template <class W, class A, class B>
struct Cokleisli {
  using Context = typename W::template apply<A>;
  std::function<B(Context)> runCokleisli;
  B operator()(const Context& w) const { return runCokleisli(w); }
};

template <class W>
struct CokleisliF {
  template <class A, class B>
  using apply = Cokleisli<W, A, B>;
};
template <class W, class A>
struct CokleisliResultF {
  template <class B>
  using apply = Cokleisli<W, A, B>;
};

template <class W, class A, class B>
[[nodiscard]] const std::function<B(typename W::template apply<A>)>& runCokleisli(const Cokleisli<W, A, B>& k) {
  return k.runCokleisli;
}

}  // namespace Control::Comonad

template <class W, class A, class B>
struct Kern::TyCon<Control::Comonad::Cokleisli<W, A, B>> {
  using type = Control::Comonad::CokleisliResultF<W, A>;
  using arg = B;
};

// fmap is composition after the arrow.
template <class W, class A>
struct Kern::Functor<Control::Comonad::CokleisliResultF<W, A>>
    : Kern::FunctorBase<Kern::Functor<Control::Comonad::CokleisliResultF<W, A>>> {
  template <class Fn, class X>
  static auto fmap(Fn h, const X& k) {
    using C = detail::ResultOf<Fn&, const TyConArg<X>&>;
    return Control::Comonad::Cokleisli<W, A, C>{
        [h = std::move(h), k](const typename X::Context& w) { return h(k(w)); }};
  }
  // x <$ k: x, without running k.
  template <class C, class X>
  static auto mapConst(const C& x, const X&) {
    return Control::Comonad::Cokleisli<W, A, C>{[x](const typename X::Context&) { return x; }};
  }
};

// As a function out of W<A>: pure ignores the context, <*> and liftA2 give
// every arrow the same context, k >>= h runs h(k(w)) on w.
template <class W, class A>
struct Kern::Applicative<Control::Comonad::CokleisliResultF<W, A>>
    : Kern::ApplicativeBase<Kern::Applicative<Control::Comonad::CokleisliResultF<W, A>>> {
  template <class B>
  static auto pure(B&& b) {
    using C = std::decay_t<B>;
    return Control::Comonad::Cokleisli<W, A, C>{
        [b = C(std::forward<B>(b))](const typename W::template apply<A>&) { return b; }};
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn f, const FA& k1, MkB&& mkb) {
    using C = detail::Lift2Result<Fn, const FA&, MkB>;
    return Control::Comonad::Cokleisli<W, A, C>{
        [f = std::move(f), k1, k2 = std::invoke(mkb)](const typename W::template apply<A>& w) {
          return f(k1(w), k2(w));
        }};
  }
};
template <class W, class A>
struct Kern::Monad<Control::Comonad::CokleisliResultF<W, A>> {
  template <class MA, class Fn>
  static auto bind(const MA& k, Fn h) {
    using K2 = std::remove_cvref_t<std::invoke_result_t<Fn&, const TyConArg<MA>&>>;
    return Control::Comonad::Cokleisli<W, A, TyConArg<K2>>{
        [k, h = std::move(h)](const typename W::template apply<A>& w) { return h(k(w))(w); }};
  }
};

// id is extract; k1 . k2 runs k1 on extend(k2, w).
template <class W>
struct Kern::Category<Control::Comonad::CokleisliF<W>> {
  template <class B>
  static Control::Comonad::Cokleisli<W, B, B> id() {
    return {[](const typename W::template apply<B>& w) { return Control::Comonad::Comonad<W>::extract(w); }};
  }
  template <class B, class C, class D>
  static Control::Comonad::Cokleisli<W, B, D> compose(Control::Comonad::Cokleisli<W, C, D> f,
                                                      Control::Comonad::Cokleisli<W, B, C> g) {
    return {[f = std::move(f), g = std::move(g)](const typename W::template apply<B>& w) {
      return f(Control::Comonad::Comonad<W>::extend(g, w));
    }};
  }
};

template <class W>
struct Kern::Arrow<Control::Comonad::CokleisliF<W>>
    : Kern::ArrowBase<Kern::Arrow<Control::Comonad::CokleisliF<W>>, Control::Comonad::CokleisliF<W>> {
  // arr(h) is h of the focus.
  template <class B, class H>
  static auto arr(H h) {
    using C = std::remove_cvref_t<std::invoke_result_t<H&, const B&>>;
    return Control::Comonad::Cokleisli<W, B, C>{[h = std::move(h)](const typename W::template apply<B>& w) {
      return h(Control::Comonad::Comonad<W>::extract(w));
    }};
  }
  // k1 *** k2: each on its own side of the pairs in the context.
  template <class B, class C, class B2, class C2>
  static Control::Comonad::Cokleisli<W, std::pair<B, B2>, std::pair<C, C2>> split(
      Control::Comonad::Cokleisli<W, B, C> f, Control::Comonad::Cokleisli<W, B2, C2> g) {
    return {[f = std::move(f), g = std::move(g)](const typename W::template apply<std::pair<B, B2>>& w) {
      return std::pair<C, C2>(f(Kern::Functor<W>::fmap([](const std::pair<B, B2>& p) { return p.first; }, w)),
                              g(Kern::Functor<W>::fmap([](const std::pair<B, B2>& p) { return p.second; }, w)));
    }};
  }
};

// app: the focus's arrow on the context of its arguments.
template <class W>
struct Kern::ArrowApply<Control::Comonad::CokleisliF<W>> {
  template <class B, class C>
  static auto app() {
    using K = Control::Comonad::Cokleisli<W, B, C>;
    using P = std::pair<K, B>;
    return Control::Comonad::Cokleisli<W, P, C>{[](const typename W::template apply<P>& w) {
      const P& p = Control::Comonad::Comonad<W>::extract(w);
      return p.first(Kern::Functor<W>::fmap([](const P& q) { return q.second; }, w));
    }};
  }
};

// left(k): on a Left focus b, k runs on the context holding b everywhere;
// a Right focus passes through and k does not run.
template <class W>
struct Kern::ArrowChoice<Control::Comonad::CokleisliF<W>>
    : Kern::ArrowChoiceBase<Kern::ArrowChoice<Control::Comonad::CokleisliF<W>>, Control::Comonad::CokleisliF<W>> {
  template <class D, class B, class C>
  static Control::Comonad::Cokleisli<W, Either<B, D>, Either<C, D>> left(Control::Comonad::Cokleisli<W, B, C> k) {
    return {[k = std::move(k)](const typename W::template apply<Either<B, D>>& w) {
      const Either<B, D>& e = Control::Comonad::Comonad<W>::extract(w);
      if (!e.isLeft()) return Either<C, D>::right(e.fromRight());
      const B b = e.fromLeft();
      return Either<C, D>::left(k(Kern::Functor<W>::fmap([b](const Either<B, D>&) { return b; }, w)));
    }};
  }
};

// loop(k): k's second result fed back. Over Identity the feedback is the
// result itself (kern's feedbackKnot: a k that demands it first raises
// NonTermination). Over other contexts each position's feedback is the
// second result of k at that position's sub-context, computed when read;
// D is a type with a deferred maker (Kern::Feedback).
template <class W>
struct Kern::ArrowLoop<Control::Comonad::CokleisliF<W>> {
  template <class B, class C, Kern::Feedback D>
  static Control::Comonad::Cokleisli<W, B, C> loop(Control::Comonad::Cokleisli<W, std::pair<B, D>, std::pair<C, D>> k) {
    return {[k = std::move(k)](const typename W::template apply<B>& w) {
      if constexpr (std::is_same_v<W, Kern::IdentityF>) {
        return Kern::feedbackKnot<C, D>(
                   [k, w](const D& d) { return k(Kern::Identity<std::pair<B, D>>{{w.value, d}}); })
            .first;
      } else {
        return step<B, C, D>(k, w).first;
      }
    }};
  }

 private:
  template <class B, class C, class D>
  static std::pair<C, D> step(const Control::Comonad::Cokleisli<W, std::pair<B, D>, std::pair<C, D>>& k,
                              const typename W::template apply<B>& w) {
    using X = typename W::template apply<B>;
    const auto fed = Control::Comonad::Comonad<W>::extend(
        [k](const X& v) { return D::defer([k, v]() -> D { return step<B, C, D>(k, v).second; }); }, w);
    const auto pairs = Kern::Functor<W>::fmap([](const B& b) { return [b](const D& d) { return std::pair<B, D>(b, d); }; }, w);
    return k(Control::Comonad::ComonadApply<W>::ap(pairs, fed));
  }
};

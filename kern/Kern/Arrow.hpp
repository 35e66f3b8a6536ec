// Arrows over two-argument type constructors: a tag P with
// `template <class B, class C> using apply = ...` names the arrows from B to C.
//
//   Category<P>      id<B>(), compose(f, g)          (f . g: g first)
//   Arrow<P>         arr(h), first<D>(f), second<D>(f), split(f, g) (***), fanout(f, g) (&&&)
//   ArrowApply<P>    app<B, C>()                     the arrow (f, b) -> f(b)
//   ArrowChoice<P>   left<D>(f), right<D>(f), choose(f, g) (+++), fanin(f, g) (|||)
//   ArrowLoop<P>     loop(f)                         f: (B, D) -> (C, D), its D fed back
//   ArrowZero<P>     zeroArrow<B, C>()               the arrow that never gives a result
//   ArrowPlus<P>     plusArrow(f, g) (<+>)           both, combined as P's monoid says
//
// ArrowBase<Self, P> gives first, second and fanout from split and arr, and
// ArrowChoiceBase right, choose and fanin from left and arr. FunctionArrow is
// the instance for plain functions (std::function<C(B)>).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include <Kern/Either.hpp>
#include <Kern/Lazy.hpp>

namespace Kern {

template <class P>
struct Category;
template <class P>
struct Arrow;
template <class P>
struct ArrowApply;
template <class P>
struct ArrowChoice;
template <class P>
struct ArrowLoop;
template <class P>
struct ArrowZero;
template <class P>
struct ArrowPlus;

// A fed-back value must be made before the value it reads exists: a type
// with a deferred maker, such as Lazy<T> or LazyList<T>.
template <class D>
concept Feedback = requires { D::defer([]() -> D { throw 0; }); };

// The knot of a loop: step(d) gives (c, d') and d is d' itself. While the
// knot is being made, d reads the result cell, so a step that demands its own
// feedback first raises NonTermination. The knot is held only for this call:
// a d read later makes the knot afresh and reads that one, so no result keeps
// a reference cycle (the cost: a step runs again for every feedback read
// after the call).
template <class C, Feedback D, class Step>
std::pair<C, D> feedbackKnot(const Step& step) {
  using P = std::pair<C, D>;
  struct Knot {
    std::mutex m;
    std::optional<Lazy<P>> cell;
  };
  const auto knot = std::make_shared<Knot>();
  const D d = D::defer([knot, step]() -> D {
    std::optional<Lazy<P>> cell;
    {
      std::lock_guard<std::mutex> g(knot->m);
      cell = knot->cell;
    }
    if (cell && !cell->isEvaluated()) return cell->value().second;
    return feedbackKnot<C, D>(step).second;
  });
  const Lazy<P> cell = Lazy<P>::defer([step, d] { return step(d); });
  {
    std::lock_guard<std::mutex> g(knot->m);
    knot->cell = cell;
  }
  struct Untie {
    Knot& k;
    ~Untie() {
      std::lock_guard<std::mutex> g(k.m);
      k.cell.reset();
    }
  } untie{*knot};
  return cell.value();
}

// first, second and fanout from split and arr.
template <class Self, class P>
struct ArrowBase {
  template <class D, class B, class C>
  static auto first(const typename P::template apply<B, C>& f) {
    return Self::split(f, Category<P>::template id<D>());
  }
  template <class D, class B, class C>
  static auto second(const typename P::template apply<B, C>& f) {
    return Self::split(Category<P>::template id<D>(), f);
  }
  // f &&& g: arr(b -> (b, b)), then f *** g.
  template <class B, class C1, class C2>
  static auto fanout(const typename P::template apply<B, C1>& f, const typename P::template apply<B, C2>& g) {
    return Category<P>::compose(Self::split(f, g),
                                Self::template arr<B>([](const B& b) { return std::pair<B, B>(b, b); }));
  }
};

// right, choose (+++) and fanin (|||) from left and arr.
template <class Self, class P>
struct ArrowChoiceBase {
  template <class E, class X>
  static Either<X, E> mirror(const Either<E, X>& e) {
    return e.isLeft() ? Either<X, E>::right(e.fromLeft()) : Either<X, E>::left(e.fromRight());
  }
  // f +++ g: left(f), then the sides exchanged, left(g), exchanged back.
  template <class B, class C, class B2, class C2>
  static auto choose(const typename P::template apply<B, C>& f, const typename P::template apply<B2, C2>& g) {
    using A = Arrow<P>;
    const auto n = Category<P>::compose(A::template arr<Either<C, B2>>(&mirror<C, B2>), Self::template left<B2>(f));
    const auto p = Category<P>::compose(Self::template left<C>(g), n);
    return Category<P>::compose(A::template arr<Either<C2, C>>(&mirror<C2, C>), p);
  }
  template <class D, class B, class C>
  static auto right(const typename P::template apply<B, C>& f) {
    return choose<D, D, B, C>(Category<P>::template id<D>(), f);
  }
  // f ||| g: f +++ g, then the value out of either side.
  template <class B, class C, class B2>
  static auto fanin(const typename P::template apply<B, C>& f, const typename P::template apply<B2, C>& g) {
    return Category<P>::compose(Arrow<P>::template arr<Either<C, C>>(
                                    [](const Either<C, C>& e) { return e.isLeft() ? e.fromLeft() : e.fromRight(); }),
                                choose<B, C, B2, C>(f, g));
  }
};

struct FunctionArrow {
  template <class B, class C>
  using apply = std::function<C(B)>;
};

template <>
struct Category<FunctionArrow> {
  template <class B>
  static std::function<B(B)> id() {
    return [](B b) { return b; };
  }
  template <class B, class C, class D>
  static std::function<D(B)> compose(std::function<D(C)> f, std::function<C(B)> g) {
    return [f = std::move(f), g = std::move(g)](B b) { return f(g(std::move(b))); };
  }
};
template <>
struct Arrow<FunctionArrow> : ArrowBase<Arrow<FunctionArrow>, FunctionArrow> {
  template <class B, class H>
  static auto arr(H h) {
    using C = std::invoke_result_t<H&, const B&>;
    return std::function<C(B)>(std::move(h));
  }
  template <class B, class C, class B2, class C2>
  static std::function<std::pair<C, C2>(std::pair<B, B2>)> split(std::function<C(B)> f, std::function<C2(B2)> g) {
    return
        [f = std::move(f), g = std::move(g)](std::pair<B, B2> p) { return std::pair<C, C2>(f(p.first), g(p.second)); };
  }
};
template <>
struct ArrowApply<FunctionArrow> {
  template <class B, class C>
  static std::function<C(std::pair<std::function<C(B)>, B>)> app() {
    return [](std::pair<std::function<C(B)>, B> p) { return p.first(p.second); };
  }
};
template <>
struct ArrowChoice<FunctionArrow> : ArrowChoiceBase<ArrowChoice<FunctionArrow>, FunctionArrow> {
  template <class D, class B, class C>
  static std::function<Either<C, D>(Either<B, D>)> left(std::function<C(B)> f) {
    return [f = std::move(f)](const Either<B, D>& e) {
      return e.isLeft() ? Either<C, D>::left(f(e.fromLeft())) : Either<C, D>::right(e.fromRight());
    };
  }
};

// loop(f)(b): c where (c, d) = f((b, d)).
template <>
struct ArrowLoop<FunctionArrow> {
  template <class B, class C, Feedback D>
  static std::function<C(B)> loop(std::function<std::pair<C, D>(std::pair<B, D>)> f) {
    return [f = std::move(f)](B b) {
      return feedbackKnot<C, D>([f, b](const D& d) { return f(std::pair<B, D>(b, d)); }).first;
    };
  }
};

}  // namespace Kern

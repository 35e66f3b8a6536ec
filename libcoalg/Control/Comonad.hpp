// Comonads: a functor W with a value in focus (extract) and a context at
// every position (duplicate), so that a function reading a whole context
// runs at every position (extend).
//
// Comonad<W> is a trait on a tag (Kern/TyCon.hpp) with the slots, in order:
//   the Functor of W (Kern::Functor<W>, the superclass)
//   extract(w)        W<a> -> a
//   duplicate(w)      W<a> -> W<W<a>>
//   extend(f, w)      f: W<a> -> b, W<a> -> W<b>
// An instance writes duplicate or extend (each defaults to the other through
// ComonadBase<Self>). ComonadApply<W> adds ap (<@>), apRight (@>) and
// apLeft (<@), the last two by default from ap.
//
// Free front ends take W from the argument: extract(w), duplicate(w),
// extend(f, w), and the combinators below. ComonadTable<W> is the interface
// as a value in slot order, for code that builds or reads tables slot by slot.
//
// Instances: Kern::Identity, Kern::Tagged, Kern::NonEmpty, Kern::LazyNonEmpty
// (endless lists extend element by element), Kern::Tree, pairs (the second
// component in focus), Kern::Arg, functions out of a Kern::Monoid,
// Kern::IdentityT of a comonad, and the functor Kern::FunctorSum of two.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Arg.hpp>
#include <Kern/Compose.hpp>
#include <Kern/Function.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Identity.hpp>
#include <Kern/IdentityT.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/LazyList.hpp>
#include <Kern/LazyNonEmpty.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Proxy.hpp>
#include <Kern/Semigroup.hpp>
#include <Kern/Tree.hpp>
#include <Kern/TyCon.hpp>

namespace Control::Comonad {

template <class W>
struct Comonad;
template <class W>
struct ComonadApply;

template <class W>
concept ComonadTag = requires {
  sizeof(Comonad<W>);
};
template <class W>
concept ComonadApplyTag = requires {
  sizeof(ComonadApply<W>);
};

// The defaults: extend is fmap over duplicate, duplicate is extend of the
// identity. An instance must write at least one of them.
template <class Self, class W>
struct ComonadBase {
  template <class Fn, class X>
  static auto extend(Fn&& f, const X& w) {
    return Kern::Functor<W>::fmap(std::forward<Fn>(f), Self::duplicate(w));
  }
  template <class X>
  static auto duplicate(const X& w) {
    return Self::extend(std::identity{}, w);
  }
};

// ---- front ends --------------------------------------------------------------------

template <class X>
[[nodiscard]] decltype(auto) extract(const X& w) {
  return Comonad<Kern::TyConOf<X>>::extract(w);
}
template <class X>
[[nodiscard]] auto duplicate(const X& w) {
  return Comonad<Kern::TyConOf<X>>::duplicate(w);
}
template <class Fn, class X>
[[nodiscard]] auto extend(Fn&& f, const X& w) {
  return Comonad<Kern::TyConOf<X>>::extend(std::forward<Fn>(f), w);
}
// w =>> f: extend with the arguments the other way round.
template <class X, class Fn>
[[nodiscard]] auto extendFlipped(const X& w, Fn&& f) {
  return extend(std::forward<Fn>(f), w);
}
// liftW(f, w): f over the focus of every context, extend(v -> f(extract(v))).
template <class Fn, class X>
[[nodiscard]] auto liftW(Fn f, const X& w) {
  return extend([f = std::move(f)](const X& v) { return f(extract(v)); }, w);
}
// f =<= g: the function w -> f(extend(g, w)).
template <class Fn, class Gn>
[[nodiscard]] auto cokleisliCompose(Fn f, Gn g) {
  return [f = std::move(f), g = std::move(g)](const auto& w) { return f(extend(g, w)); };
}
// f =>= g: the function w -> g(extend(f, w)).
template <class Fn, class Gn>
[[nodiscard]] auto cokleisliThen(Fn f, Gn g) {
  return [f = std::move(f), g = std::move(g)](const auto& w) { return g(extend(f, w)); };
}

// wfix(w): the focus's function applied to the deferred extend(wfix, w); the
// function (Lazy<W<A>> -> A) decides how much of it to read. A is its result.
template <class A, class X>
[[nodiscard]] A wfix(const X& w) {
  using W = Kern::TyConOf<X>;
  using WA = typename W::template apply<A>;
  const auto e = Kern::Lazy<WA>::defer([w] { return Comonad<W>::extend([](const X& v) { return wfix<A>(v); }, w); });
  return Comonad<W>::extract(w)(e);
}

// ap (<@>): functions in one context applied to values in another.
template <class XF, class XA>
[[nodiscard]] auto ap(const XF& fs, const XA& xs) {
  return ComonadApply<Kern::TyConOf<XF>>::ap(fs, xs);
}
// xs @> ys: the values of ys, in the combined shape.
template <class XA, class XB>
[[nodiscard]] auto apRight(const XA& xs, const XB& ys) {
  return ComonadApply<Kern::TyConOf<XA>>::apRight(xs, ys);
}
// xs <@ ys: the values of xs, in the combined shape.
template <class XA, class XB>
[[nodiscard]] auto apLeft(const XA& xs, const XB& ys) {
  return ComonadApply<Kern::TyConOf<XA>>::apLeft(xs, ys);
}
// xs <@@> fs: fmap((x, g) -> g(x), xs) <@> fs.
template <class XA, class XF>
[[nodiscard]] auto apFlipped(const XA& xs, const XF& fs) {
  using W = Kern::TyConOf<XA>;
  using G = Kern::TyConArg<XF>;
  return ap(Kern::Functor<W>::fmap([](const auto& x) { return std::function([x](const G& g) { return g(x); }); }, xs),
            fs);
}
// liftW2(f, xs, ys): fmap(f, xs) <@> ys, f of two arguments.
template <class Fn, class XA, class XB>
[[nodiscard]] auto liftW2(Fn f, const XA& xs, const XB& ys) {
  using W = Kern::TyConOf<XA>;
  using B = Kern::TyConArg<XB>;
  return ap(
      Kern::Functor<W>::fmap([f](const auto& x) { return std::function([f, x](const B& y) { return f(x, y); }); }, xs),
      ys);
}
// liftW3(f, xs, ys, zs): (fmap(f, xs) <@> ys) <@> zs.
template <class Fn, class XA, class XB, class XC>
[[nodiscard]] auto liftW3(Fn f, const XA& xs, const XB& ys, const XC& zs) {
  using C = Kern::TyConArg<XC>;
  return ap(
      liftW2([f](const auto& x, const auto& y) { return std::function([f, x, y](const C& z) { return f(x, y, z); }); },
             xs, ys),
      zs);
}

// coproduct(f, g, s): f on an InL value, g on an InR value.
template <class Fn, class Gn, class F, class G, class A>
[[nodiscard]] auto coproduct(Fn&& f, Gn&& g, const Kern::FunctorSum<F, G, A>& s) {
  return s.isInL() ? f(s.fromInL()) : g(s.fromInR());
}

// The defaults of ComonadApply: apRight and apLeft from ap over W's fmap.
template <class Self, class W>
struct ComonadApplyBase {
  template <class XA, class XB>
  static auto apRight(const XA& xs, const XB& ys) {
    using B = Kern::TyConArg<XB>;
    return Self::ap(Kern::Functor<W>::fmap([](const auto&) { return std::function([](const B& y) { return y; }); }, xs),
                    ys);
  }
  template <class XA, class XB>
  static auto apLeft(const XA& xs, const XB& ys) {
    using B = Kern::TyConArg<XB>;
    return Self::ap(
        Kern::Functor<W>::fmap([](const auto& x) { return std::function([x](const B&) { return x; }); }, xs), ys);
  }
};

// ---- tables in slot order --------------------------------------------------------------

template <class W>
struct ComonadTable {
  Kern::FunctorTable<W> functor{};
  template <class X>
  [[nodiscard]] decltype(auto) extract(const X& w) const {
    return Comonad<W>::extract(w);
  }
  template <class X>
  [[nodiscard]] auto duplicate(const X& w) const {
    return Comonad<W>::duplicate(w);
  }
  template <class Fn, class X>
  [[nodiscard]] auto extend(Fn&& f, const X& w) const {
    return Comonad<W>::extend(std::forward<Fn>(f), w);
  }
};
template <class W>
struct ComonadApplyTable {
  ComonadTable<W> comonad{};
  template <class XF, class XA>
  [[nodiscard]] auto ap(const XF& fs, const XA& xs) const {
    return ComonadApply<W>::ap(fs, xs);
  }
  template <class XA, class XB>
  [[nodiscard]] auto apRight(const XA& xs, const XB& ys) const {
    return ComonadApply<W>::apRight(xs, ys);
  }
  template <class XA, class XB>
  [[nodiscard]] auto apLeft(const XA& xs, const XB& ys) const {
    return ComonadApply<W>::apLeft(xs, ys);
  }
};
template <ComonadTag W>
[[nodiscard]] constexpr ComonadTable<W> comonadTable() {
  return {};
}
template <ComonadApplyTag W>
[[nodiscard]] constexpr ComonadApplyTable<W> comonadApplyTable() {
  return {};
}

// ---- instances ---------------------------------------------------------------------

template <>
struct Comonad<Kern::IdentityF> : ComonadBase<Comonad<Kern::IdentityF>, Kern::IdentityF> {
  template <class A>
  static const A& extract(const Kern::Identity<A>& w) {
    return w.value;
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const Kern::Identity<A>& w) {
    return Kern::Identity<std::remove_cvref_t<std::invoke_result_t<Fn&, const Kern::Identity<A>&>>>{f(w)};
  }
};
template <class S>
struct Comonad<Kern::TaggedF<S>> : ComonadBase<Comonad<Kern::TaggedF<S>>, Kern::TaggedF<S>> {
  template <class A>
  static const A& extract(const Kern::Tagged<S, A>& w) {
    return w.value;
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const Kern::Tagged<S, A>& w) {
    return Kern::Tagged<S, std::remove_cvref_t<std::invoke_result_t<Fn&, const Kern::Tagged<S, A>&>>>{f(w)};
  }
};

// Non-empty lists: every non-empty suffix, longest first.
template <>
struct Comonad<Kern::NonEmptyF> : ComonadBase<Comonad<Kern::NonEmptyF>, Kern::NonEmptyF> {
  template <class A>
  static const A& extract(const Kern::NonEmpty<A>& w) {
    return w.head;
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const Kern::NonEmpty<A>& w) {
    using B = std::remove_cvref_t<std::invoke_result_t<Fn&, const Kern::NonEmpty<A>&>>;
    Kern::NonEmpty<B> out{f(w), {}};
    out.tail.reserve(w.tail.size());
    Kern::NonEmpty<A> suffix;
    for (std::size_t i = 0; i < w.tail.size(); ++i) {
      suffix.head = w.tail[i];
      suffix.tail.assign(w.tail.begin() + static_cast<std::ptrdiff_t>(i) + 1, w.tail.end());
      out.tail.push_back(f(suffix));
    }
    return out;
  }
};

// Lazy non-empty lists: each suffix is made when its position is reached and
// each result when its element is looked at; the suffixes share the list.
template <>
struct Comonad<Kern::LazyNonEmptyF> : ComonadBase<Comonad<Kern::LazyNonEmptyF>, Kern::LazyNonEmptyF> {
  template <class A>
  static const A& extract(const Kern::LazyNonEmpty<A>& w) {
    return w.head.value();
  }
  template <class Fn, class A>
  static auto extend(Fn f, const Kern::LazyNonEmpty<A>& w) {
    using B = std::remove_cvref_t<std::invoke_result_t<Fn&, const Kern::LazyNonEmpty<A>&>>;
    return go<B>(std::make_shared<const Fn>(std::move(f)), w);
  }

 private:
  template <class B, class Fn, class A>
  static Kern::LazyNonEmpty<B> go(const std::shared_ptr<const Fn>& f, const Kern::LazyNonEmpty<A>& w) {
    return {Kern::Lazy<B>::defer([f, w] { return (*f)(w); }), Kern::LazyList<B>::defer([f, rest = w.tail] {
              if (rest.null()) return Kern::LazyList<B>::nil();
              auto next = go<B>(f, Kern::LazyNonEmpty<A>{rest.headCell(), rest.tail()});
              return Kern::LazyList<B>::cons(std::move(next.head), std::move(next.tail));
            })};
  }
};

// Trees: the whole tree at the root, the subtrees' contexts below it.
// extend gives f each subtree where it is in w, in one walk with its own
// stack (linear, however deep); duplicate puts a copy of every subtree in
// its result, so it costs the sum of the subtrees' sizes. Both keep an
// on-demand forest on demand, as fmap does, so over an endless tree they
// return and make each context when it is read.
template <>
struct Comonad<Kern::TreeF> : ComonadBase<Comonad<Kern::TreeF>, Kern::TreeF> {
  template <class A>
  static const A& extract(const Kern::Tree<A>& w) {
    return w.rootLabel;
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const Kern::Tree<A>& w) {
    return Kern::detail::extendTree(std::forward<Fn>(f), w);
  }
  template <class A>
  static Kern::Tree<Kern::Tree<A>> duplicate(const Kern::Tree<A>& w) {
    return extend([](const Kern::Tree<A>& s) { return s; }, w);
  }
};

// Pairs: the second component in focus, the first carried along.
template <class E>
struct Comonad<Kern::PairF<E>> : ComonadBase<Comonad<Kern::PairF<E>>, Kern::PairF<E>> {
  template <class A>
  static const A& extract(const std::pair<E, A>& w) {
    return w.second;
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const std::pair<E, A>& w) {
    using B = std::remove_cvref_t<std::invoke_result_t<Fn&, const std::pair<E, A>&>>;
    return std::pair<E, B>(w.first, f(w));
  }
};
template <class E>
struct Comonad<Kern::ArgF<E>> : ComonadBase<Comonad<Kern::ArgF<E>>, Kern::ArgF<E>> {
  template <class A>
  static const A& extract(const Kern::Arg<E, A>& w) {
    return w.value;
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const Kern::Arg<E, A>& w) {
    using B = std::remove_cvref_t<std::invoke_result_t<Fn&, const Kern::Arg<E, A>&>>;
    return Kern::Arg<E, B>{w.key, f(w)};
  }
};

// Functions out of a monoid M: the value at mempty in focus; the context at
// m is the function shifted by m, m' -> w(m <> m').
template <class M>
struct Comonad<Kern::FunctionF<M>> : ComonadBase<Comonad<Kern::FunctionF<M>>, Kern::FunctionF<M>> {
  template <class A>
  static A extract(const std::function<A(M)>& w) {
    return w(Kern::Monoid<M>::mempty());
  }
  template <class Fn, class A>
  static auto extend(Fn f, const std::function<A(M)>& w) {
    using B = std::remove_cvref_t<std::invoke_result_t<Fn&, const std::function<A(M)>&>>;
    return std::function<B(M)>([f = std::move(f), w](M m) -> B {
      return f(std::function<A(M)>([w, m](const M& n) { return w(Kern::Monoid<M>::mappend(m, n)); }));
    });
  }
};

template <class W>
struct Comonad<Kern::IdentityTF<W>> : ComonadBase<Comonad<Kern::IdentityTF<W>>, Kern::IdentityTF<W>> {
  template <class A>
  static decltype(auto) extract(const Kern::IdentityT<W, A>& w) {
    return Comonad<W>::extract(w.runIdentityT);
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const Kern::IdentityT<W, A>& w) {
    using X = typename W::template apply<A>;
    auto inner = Comonad<W>::extend([f](const X& v) { return f(Kern::IdentityT<W, A>{v}); }, w.runIdentityT);
    return Kern::IdentityT<W, Kern::TyConArg<decltype(inner)>>{std::move(inner)};
  }
};

template <class F, class G>
struct Comonad<Kern::SumF<F, G>> : ComonadBase<Comonad<Kern::SumF<F, G>>, Kern::SumF<F, G>> {
  template <class A>
  static decltype(auto) extract(const Kern::FunctorSum<F, G, A>& s) {
    return s.isInL() ? Comonad<F>::extract(s.fromInL()) : Comonad<G>::extract(s.fromInR());
  }
  template <class Fn, class A>
  static auto extend(Fn&& h, const Kern::FunctorSum<F, G, A>& s) {
    using S = Kern::FunctorSum<F, G, A>;
    using B = std::remove_cvref_t<std::invoke_result_t<Fn&, const S&>>;
    using R = Kern::FunctorSum<F, G, B>;
    if (s.isInL()) return R::inL(Comonad<F>::extend([h](const typename S::L& v) { return h(S::inL(v)); }, s.fromInL()));
    return R::inR(Comonad<G>::extend([h](const typename S::R& v) { return h(S::inR(v)); }, s.fromInR()));
  }
};

// ---- ComonadApply instances --------------------------------------------------------------

template <>
struct ComonadApply<Kern::IdentityF> {
  template <class Fn, class A>
  static auto ap(const Kern::Identity<Fn>& fs, const Kern::Identity<A>& xs) {
    return Kern::Identity<std::remove_cvref_t<std::invoke_result_t<const Fn&, const A&>>>{fs.value(xs.value)};
  }
  template <class A, class B>
  static Kern::Identity<B> apRight(const Kern::Identity<A>&, const Kern::Identity<B>& ys) {
    return ys;
  }
  template <class A, class B>
  static Kern::Identity<A> apLeft(const Kern::Identity<A>& xs, const Kern::Identity<B>&) {
    return xs;
  }
};
// Every function applied to every argument, the functions outermost.
template <>
struct ComonadApply<Kern::NonEmptyF> : ComonadApplyBase<ComonadApply<Kern::NonEmptyF>, Kern::NonEmptyF> {
  template <class Fn, class A>
  static auto ap(const Kern::NonEmpty<Fn>& fs, const Kern::NonEmpty<A>& xs) {
    using B = std::remove_cvref_t<std::invoke_result_t<const Fn&, const A&>>;
    std::vector<B> out;
    out.reserve(fs.size() * xs.size());
    for (const auto& f : fs)
      for (const auto& x : xs) out.push_back(f(x));
    return *Kern::NonEmpty<B>::fromList(std::move(out));
  }
};
// Lazy non-empty lists as NonEmpty: every function applied to every
// argument, the functions outermost; each result made when it is looked at,
// so either list may be endless.
template <>
struct ComonadApply<Kern::LazyNonEmptyF> : ComonadApplyBase<ComonadApply<Kern::LazyNonEmptyF>, Kern::LazyNonEmptyF> {
  template <class Fn, class A>
  static auto ap(const Kern::LazyNonEmpty<Fn>& fs, const Kern::LazyNonEmpty<A>& xs) {
    using B = std::remove_cvref_t<std::invoke_result_t<const Fn&, const A&>>;
    return Kern::LazyNonEmpty<B>{applied<B>(fs.head, xs.head), go<B>(fs.toList(), xs.toList(), xs.tail)};
  }

 private:
  template <class B, class Fn, class A>
  static Kern::Lazy<B> applied(const Kern::Lazy<Fn>& f, const Kern::Lazy<A>& x) {
    return Kern::Lazy<B>::defer([f, x] { return f.value()(x.value()); });
  }
  template <class B, class Fn, class A>
  static Kern::LazyList<B> go(const Kern::LazyList<Fn>& fs, const Kern::LazyList<A>& all, const Kern::LazyList<A>& xs) {
    return Kern::LazyList<B>::defer([fs, all, xs]() -> Kern::LazyList<B> {
      if (xs.null()) {
        const auto rest = fs.tail();
        return rest.null() ? Kern::LazyList<B>::nil() : go<B>(rest, all, all);
      }
      return Kern::LazyList<B>::cons(applied<B>(fs.headCell(), xs.headCell()), go<B>(fs, all, xs.tail()));
    });
  }
};
// The tree applicative: the root function over the argument's subtrees,
// then every subtree of functions over the whole argument.
template <>
struct ComonadApply<Kern::TreeF> : ComonadApplyBase<ComonadApply<Kern::TreeF>, Kern::TreeF> {
  template <class Fn, class A, class B = std::remove_cvref_t<std::invoke_result_t<const Fn&, const A&>>>
  static Kern::Tree<B> ap(const Kern::Tree<Fn>& fs, const Kern::Tree<A>& xs) {
    Kern::Tree<B> out{fs.rootLabel(xs.rootLabel), {}};
    for (const auto& t : xs.subForest) out.subForest.push_back(Kern::Functor<Kern::TreeF>::fmap(fs.rootLabel, t));
    for (const auto& t : fs.subForest) out.subForest.push_back(ap(t, xs));
    return out;
  }
};
// Pairs over a semigroup: the first components combined, the left one first.
template <class E>
requires Kern::SemigroupT<E>
struct ComonadApply<Kern::PairF<E>> {
  template <class Fn, class A>
  static auto ap(const std::pair<E, Fn>& fs, const std::pair<E, A>& xs) {
    using B = std::remove_cvref_t<std::invoke_result_t<const Fn&, const A&>>;
    return std::pair<E, B>(Kern::Semigroup<E>::sappend(fs.first, xs.first), fs.second(xs.second));
  }
  template <class A, class B>
  static std::pair<E, B> apRight(const std::pair<E, A>& xs, const std::pair<E, B>& ys) {
    return {Kern::Semigroup<E>::sappend(xs.first, ys.first), ys.second};
  }
  template <class A, class B>
  static std::pair<E, A> apLeft(const std::pair<E, A>& xs, const std::pair<E, B>& ys) {
    return {Kern::Semigroup<E>::sappend(xs.first, ys.first), xs.second};
  }
};
template <class M>
requires Kern::MonoidT<M>
struct ComonadApply<Kern::FunctionF<M>> {
  template <class Fn, class A>
  static auto ap(const std::function<Fn(M)>& fs, const std::function<A(M)>& xs) {
    using B = std::remove_cvref_t<std::invoke_result_t<const Fn&, const A&>>;
    return std::function<B(M)>([fs, xs](M m) -> B { return fs(m)(xs(m)); });
  }
  template <class A, class B>
  static std::function<B(M)> apRight(const std::function<A(M)>&, const std::function<B(M)>& ys) {
    return ys;
  }
  template <class A, class B>
  static std::function<A(M)> apLeft(const std::function<A(M)>& xs, const std::function<B(M)>&) {
    return xs;
  }
};
template <class W>
struct ComonadApply<Kern::IdentityTF<W>> : ComonadApplyBase<ComonadApply<Kern::IdentityTF<W>>, Kern::IdentityTF<W>> {
  template <class Fn, class A>
  static auto ap(const Kern::IdentityT<W, Fn>& fs, const Kern::IdentityT<W, A>& xs) {
    auto inner = ComonadApply<W>::ap(fs.runIdentityT, xs.runIdentityT);
    return Kern::IdentityT<W, Kern::TyConArg<decltype(inner)>>{std::move(inner)};
  }
};

// ---- knots over one-value contexts ----------------------------------------------------
// cfix and kfix tie a context to itself, which needs a context whose
// structure does not depend on its values: the identity comonad.

// cfix<A>(f): the context x with x = extend(f, x); f receives x deferred
// and gives an A. A result of f that keeps x is a reference cycle (kern's
// Lazy::fix): it is never freed.
template <class A, class Fn>
[[nodiscard]] Kern::Lazy<Kern::Identity<A>> cfix(Fn f) {
  return Kern::Lazy<Kern::Identity<A>>::fix(
      [f = std::move(f)](const Kern::Lazy<Kern::Identity<A>>& self) { return Kern::Identity<A>{f(self)}; });
}
// kfix<A>(w): the context u with u = w <@> duplicate(u); the function in w
// receives u deferred.
template <class A, class Fn>
[[nodiscard]] Kern::Lazy<Kern::Identity<A>> kfix(const Kern::Identity<Fn>& w) {
  return cfix<A>(w.value);
}

}  // namespace Control::Comonad

// This module's names, for the modules that gather them under their own
// (Control/Comonad/Env.hpp and its kin); written at namespace scope.
#define CONTROL_COMONAD_EXPORTS                 \
  using ::Control::Comonad::Comonad;            \
  using ::Control::Comonad::ComonadApply;       \
  using ::Control::Comonad::ComonadTag;         \
  using ::Control::Comonad::ComonadApplyTag;    \
  using ::Control::Comonad::ComonadBase;        \
  using ::Control::Comonad::ComonadApplyBase;   \
  using ::Control::Comonad::ComonadTable;       \
  using ::Control::Comonad::ComonadApplyTable;  \
  using ::Control::Comonad::comonadTable;       \
  using ::Control::Comonad::comonadApplyTable;  \
  using ::Control::Comonad::extract;            \
  using ::Control::Comonad::duplicate;          \
  using ::Control::Comonad::extend;             \
  using ::Control::Comonad::extendFlipped;      \
  using ::Control::Comonad::liftW;              \
  using ::Control::Comonad::cokleisliCompose;   \
  using ::Control::Comonad::cokleisliThen;      \
  using ::Control::Comonad::wfix;               \
  using ::Control::Comonad::cfix;               \
  using ::Control::Comonad::kfix;               \
  using ::Control::Comonad::ap;                 \
  using ::Control::Comonad::apRight;            \
  using ::Control::Comonad::apLeft;             \
  using ::Control::Comonad::apFlipped;          \
  using ::Control::Comonad::liftW2;             \
  using ::Control::Comonad::liftW3;             \
  using ::Control::Comonad::coproduct;

// Fixed points of functors and the recursion schemes over them.
//
// A functor tag F (Kern/TyCon.hpp, with Kern::Functor<F>) describes one layer
// of a recursive structure. Every layer holds its children deferred:
// Layer<F, X> is F applied to Kern::Lazy<X>, so that a layer is built without
// building what lies below it, and an endless structure is built only as far
// as it is looked at.
//
//   Fix<F>   the structure itself: one layer whose children are Fix<F>
//   Mu<F>    a structure that is its own fold (given any algebra)
//   Nu<F>    a structure that is its own unfold (a coalgebra and a seed)
//
// An algebra for F takes a Layer<F, A> to an A: the children's results are
// deferred, and the algebra alone decides which of them are computed. A
// coalgebra takes a seed S to an F of seeds, each seed a plain S or a
// Kern::Lazy<S>; the children it names are unfolded only when demanded.
//
// Folding and releasing deep structures take no C stack per layer beyond
// what kern's forcing gives (it continues on fresh stack segments), so a
// structure of a million layers folds and goes away. Comparing, printing and
// deep-forcing walk the layers by plain recursion and, like any walk over an
// endless structure, do not end on one.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <type_traits>
#include <utility>

#include <Kern/DeepSeq.hpp>
#include <Kern/Defer.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Generic.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Lifted.hpp>
#include <Kern/Monad.hpp>
#include <Kern/Show.hpp>
#include <Kern/Traversable.hpp>

namespace Data::Fix {

// One layer of F whose children are deferred X values.
template <class F, class X>
using Layer = typename F::template apply<Kern::Lazy<X>>;

// ---- Fix ---------------------------------------------------------------------------

template <class F>
class Fix {
 public:
  using Functor = F;
  using LayerType = Layer<F, Fix>;

  explicit Fix(LayerType layer) : layer_(std::move(layer)) {}

  [[nodiscard]] const LayerType& unFix() const& noexcept { return layer_; }
  [[nodiscard]] LayerType&& unFix() && noexcept { return std::move(layer_); }

 private:
  LayerType layer_;
};

// The constructor and the field as functions: a Fix is its layer, so neither
// copies nor allocates when given a temporary.
template <class F>
[[nodiscard]] Fix<F> wrapFix(Layer<F, Fix<F>> layer) {
  return Fix<F>(std::move(layer));
}
template <class X>
requires requires { typename std::remove_cvref_t<X>::LayerType; }
[[nodiscard]] decltype(auto) unwrapFix(X&& x) noexcept { return std::forward<X>(x).unFix(); }
template <class X>
requires requires { typename std::remove_cvref_t<X>::LayerType; }
[[nodiscard]] decltype(auto) unFix(X&& x) noexcept { return std::forward<X>(x).unFix(); }

namespace detail {

// The deferred result of go on a child: a plain seed is kept in the cell,
// a deferred one is forced only when the result is.
template <class R, class Go, class X>
Kern::Lazy<R> deferOn(const Go& go, X&& x) {
  if constexpr (Kern::isLazy<X>) {
    return x.map([go](const Kern::Forced<std::remove_cvref_t<X>>& v) -> R { return go(v); });
  } else {
    return Kern::Lazy<R>::defer([go, v = std::forward<X>(x)]() -> R { return go(v); });
  }
}

// The result type of a non-generic callable.
template <class Fn>
struct CallResult : CallResult<decltype(&Fn::operator())> {};
template <class R, class... A>
struct CallResult<R (*)(A...)> {
  using type = R;
};
template <class R, class... A>
struct CallResult<R(A...)> {
  using type = R;
};
template <class C, class R, class... A>
struct CallResult<R (C::*)(A...) const> {
  using type = R;
};
template <class C, class R, class... A>
struct CallResult<R (C::*)(A...)> {
  using type = R;
};

struct Deduce {};
template <class A, class Fn>
struct ResultOrT {
  using type = A;
};
template <class Fn>
struct ResultOrT<Deduce, Fn> {
  using type = std::remove_cvref_t<typename CallResult<std::decay_t<Fn>>::type>;
};
// A when given, else the result type of Fn.
template <class A, class Fn>
using ResultOr = typename ResultOrT<A, Fn>::type;

}  // namespace detail

namespace detail {
// The recursion functions of the schemes, shared by every level of a call and
// by every call of a partial application. run recurses through self, which
// the deferred children keep.
template <class R, class Alg>
struct FoldGo {
  Alg alg;
  template <class F>
  R run(const std::shared_ptr<const FoldGo>& self, const Fix<F>& y) const {
    return alg(Kern::Functor<F>::fmap(
        [self](const Kern::Lazy<Fix<F>>& c) {
          return c.map([self](const Fix<F>& z) -> R { return self->run(self, z); });
        },
        y.unFix()));
  }
};
template <class F, class Coalg>
struct UnfoldGo {
  Coalg coalg;
  template <class S>
  Fix<F> run(const std::shared_ptr<const UnfoldGo>& self, const S& s) const {
    const auto step = [self](const S& t) { return self->run(self, t); };
    return Fix<F>(Kern::Functor<F>::fmap(
        [step](auto&& x) { return deferOn<Fix<F>>(step, std::forward<decltype(x)>(x)); }, coalg(s)));
  }
};
template <class F, class R, class Alg, class Coalg>
struct RefoldGo {
  Alg alg;
  Coalg coalg;
  template <class S>
  R run(const std::shared_ptr<const RefoldGo>& self, const S& s) const {
    const auto step = [self](const S& t) -> R { return self->run(self, t); };
    return alg(Kern::Functor<F>::fmap(
        [step](auto&& x) { return deferOn<R>(step, std::forward<decltype(x)>(x)); }, coalg(s)));
  }
};
// A scheme given only its functions: one recursion function for every
// structure or seed it is applied to.
template <class Go>
struct Scheme {
  std::shared_ptr<const Go> go;
  template <class X>
  auto operator()(const X& x) const {
    return go->run(go, x);
  }
};
template <class Go>
Scheme<Go> scheme(Go g) {
  return {std::make_shared<const Go>(std::move(g))};
}
}  // namespace detail

// foldFix (cata): alg at every layer, bottom up as far as alg demands. Give
// the result type as foldFix<A>(alg, x) when alg is generic. foldFix(alg)
// alone is the reusable fold, a callable over Fix values.
template <class A = detail::Deduce, class Alg>
[[nodiscard]] auto foldFix(Alg alg) {
  return detail::scheme(detail::FoldGo<detail::ResultOr<A, Alg>, Alg>{std::move(alg)});
}
template <class A = detail::Deduce, class Alg, class F>
[[nodiscard]] auto foldFix(Alg alg, const Fix<F>& x) {
  return foldFix<A>(std::move(alg))(x);
}
template <class A = detail::Deduce, class Alg>
[[nodiscard]] auto cata(Alg alg) {
  return foldFix<A>(std::move(alg));
}
template <class A = detail::Deduce, class Alg, class F>
[[nodiscard]] auto cata(Alg alg, const Fix<F>& x) {
  return foldFix<A>(std::move(alg), x);
}

// unfoldFix (ana): the structure coalg grows from seed. The top layer is made
// now; every child when it is first looked at. unfoldFix<F>(coalg) alone is
// the reusable unfold, a callable over seeds.
template <class F, class Coalg>
[[nodiscard]] auto unfoldFix(Coalg coalg) {
  return detail::scheme(detail::UnfoldGo<F, Coalg>{std::move(coalg)});
}
template <class F, class Coalg, class S>
[[nodiscard]] Fix<F> unfoldFix(Coalg coalg, S seed) {
  return unfoldFix<F>(std::move(coalg))(seed);
}
template <class F, class Coalg>
[[nodiscard]] auto ana(Coalg coalg) {
  return unfoldFix<F>(std::move(coalg));
}
template <class F, class Coalg, class S>
[[nodiscard]] Fix<F> ana(Coalg coalg, S seed) {
  return unfoldFix<F>(std::move(coalg), std::move(seed));
}

// refold (hylo): alg over the layers coalg grows from seed, without building
// a Fix; equal to foldFix(alg, unfoldFix(coalg, seed)). refold<F>(alg, coalg)
// alone is the reusable refold, a callable over seeds.
template <class F, class B = detail::Deduce, class Alg, class Coalg>
[[nodiscard]] auto refold(Alg alg, Coalg coalg) {
  return detail::scheme(detail::RefoldGo<F, detail::ResultOr<B, Alg>, Alg, Coalg>{std::move(alg), std::move(coalg)});
}
template <class F, class B = detail::Deduce, class Alg, class Coalg, class S>
[[nodiscard]] auto refold(Alg alg, Coalg coalg, S seed) {
  return refold<F, B>(std::move(alg), std::move(coalg))(seed);
}
template <class F, class B = detail::Deduce, class Alg, class Coalg>
[[nodiscard]] auto hylo(Alg alg, Coalg coalg) {
  return refold<F, B>(std::move(alg), std::move(coalg));
}
template <class F, class B = detail::Deduce, class Alg, class Coalg, class S>
[[nodiscard]] auto hylo(Alg alg, Coalg coalg, S seed) {
  return refold<F, B>(std::move(alg), std::move(coalg), std::move(seed));
}

// hoistFix: nt (a generic callable, F<a> to G<a> for every a) at every layer,
// the children converted first in the F layer.
template <class G, class NT, class F>
[[nodiscard]] Fix<G> hoistFix(NT nt, const Fix<F>& x) {
  struct Go {
    NT nt;
    Fix<G> run(const std::shared_ptr<const Go>& self, const Fix<F>& y) const {
      return Fix<G>(nt(Kern::Functor<F>::fmap(
          [self](const Kern::Lazy<Fix<F>>& c) { return c.map([self](const Fix<F>& z) { return self->run(self, z); }); },
          y.unFix())));
    }
  };
  auto go = std::make_shared<const Go>(Go{std::move(nt)});
  return go->run(go, x);
}
// hoistFix': the same with nt applied first and the children converted in
// the G layer (G's fmap instead of F's).
template <class G, class NT, class F>
[[nodiscard]] Fix<G> hoistFixPrime(NT nt, const Fix<F>& x) {
  struct Go {
    NT nt;
    Fix<G> run(const std::shared_ptr<const Go>& self, const Fix<F>& y) const {
      return Fix<G>(Kern::Functor<G>::fmap(
          [self](const Kern::Lazy<Fix<F>>& c) { return c.map([self](const Fix<F>& z) { return self->run(self, z); }); },
          nt(y.unFix())));
    }
  };
  auto go = std::make_shared<const Go>(Go{std::move(nt)});
  return go->run(go, x);
}

// ---- Mu ----------------------------------------------------------------------------
// A Mu holds its fold behind type erasure: the algebra it is given works on
// erased results, which foldMu turns back into the algebra's own type.

template <class F>
class Mu {
 public:
  using Functor = F;
  using Result = std::any;
  using Algebra = std::function<Result(Layer<F, Result>)>;
  using Run = std::function<Result(const std::shared_ptr<const Algebra>&)>;

  explicit Mu(Run run) : run_(std::make_shared<const Run>(std::move(run))) {}

  // The fold this value stands for, applied to an erased algebra.
  [[nodiscard]] Result unMu(const std::shared_ptr<const Algebra>& alg) const { return (*run_)(alg); }

 private:
  std::shared_ptr<const Run> run_;
};

// foldMu: the Mu applied to alg.
template <class A = detail::Deduce, class Alg, class F>
[[nodiscard]] auto foldMu(Alg alg, const Mu<F>& m) {
  using R = detail::ResultOr<A, Alg>;
  auto erased =
      std::make_shared<const typename Mu<F>::Algebra>([alg = std::move(alg)](Layer<F, std::any> l) -> std::any {
        return std::any(alg(Kern::Functor<F>::fmap(
            [](const Kern::Lazy<std::any>& c) {
              return c.map([](const std::any& a) -> R { return std::any_cast<const R&>(a); });
            },
            std::move(l))));
      });
  return std::any_cast<R>(m.unMu(erased));
}

// unfoldMu: the Mu whose fold of alg is refold(alg, coalg, seed).
template <class F, class Coalg, class S>
[[nodiscard]] Mu<F> unfoldMu(Coalg coalg, S seed) {
  return Mu<F>([coalg = std::move(coalg), seed = std::move(seed)](const auto& alg) {
    return refold<F, std::any>([alg](Layer<F, std::any> l) { return (*alg)(std::move(l)); }, coalg, seed);
  });
}

// hoistMu: the Mu whose fold of alg folds m with alg after nt.
template <class G, class NT, class F>
[[nodiscard]] Mu<G> hoistMu(NT nt, const Mu<F>& m) {
  return Mu<G>([nt = std::move(nt), m](const std::shared_ptr<const typename Mu<G>::Algebra>& alg) {
    auto composed = std::make_shared<const typename Mu<F>::Algebra>(
        [nt, alg](Layer<F, std::any> l) { return (*alg)(nt(std::move(l))); });
    return m.unMu(composed);
  });
}

// wrapMu: one layer of Mu values as a Mu.
template <class F>
[[nodiscard]] Mu<F> wrapMu(Layer<F, Mu<F>> layer) {
  return Mu<F>([layer = std::move(layer)](const std::shared_ptr<const typename Mu<F>::Algebra>& alg) {
    return (*alg)(Kern::Functor<F>::fmap(
        [alg](const Kern::Lazy<Mu<F>>& c) { return c.map([alg](const Mu<F>& m) { return m.unMu(alg); }); }, layer));
  });
}

// unwrapMu: the top layer of a Mu, its children Mu values again.
template <class F>
[[nodiscard]] Layer<F, Mu<F>> unwrapMu(const Mu<F>& m) {
  using L = Layer<F, Mu<F>>;
  return foldMu<L>(
      [](Layer<F, L> l) {
        return Kern::Functor<F>::fmap([](const Kern::Lazy<L>& c) { return c.map(&wrapMu<F>); }, std::move(l));
      },
      m);
}

// ---- Nu ----------------------------------------------------------------------------
// A Nu hides its seed type behind a virtual unwrap; building one runs
// nothing and forces neither its seed nor its coalgebra's work.

template <class F>
class Nu {
 public:
  using Functor = F;

  // Nu (unfoldNu): coalg with its seed, deferred.
  template <class Coalg, class S>
  Nu(Coalg coalg, Kern::Lazy<S> seed)
      : impl_(
            std::make_shared<const Impl<Coalg, S>>(std::make_shared<const Coalg>(std::move(coalg)), std::move(seed))) {}
  template <class Coalg, class S>
  requires(!Kern::isLazy<S>) Nu(Coalg coalg, S seed) : Nu(std::move(coalg), Kern::Lazy<S>(std::move(seed))) {}

  // One layer: the coalgebra run on the seed, every child a Nu with the same
  // coalgebra and the child's seed.
  [[nodiscard]] Layer<F, Nu> unwrap() const { return impl_->unwrap(); }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual Layer<F, Nu> unwrap() const = 0;
  };
  template <class Coalg, class S>
  struct Impl final : Base {
    Impl(std::shared_ptr<const Coalg> c, Kern::Lazy<S> s) : coalg(std::move(c)), seed(std::move(s)) {}
    Layer<F, Nu> unwrap() const override {
      return Kern::Functor<F>::fmap(
          [c = coalg](auto&& x) {
            using X = std::remove_cvref_t<decltype(x)>;
            if constexpr (Kern::isLazy<X>)
              return Kern::Lazy<Nu>(Nu(c, x));
            else
              return Kern::Lazy<Nu>(Nu(c, Kern::Lazy<S>(std::forward<decltype(x)>(x))));
          },
          (*coalg)(seed.value()));
    }
    std::shared_ptr<const Coalg> coalg;
    Kern::Lazy<S> seed;
  };
  template <class Coalg, class S>
  Nu(std::shared_ptr<const Coalg> c, Kern::Lazy<S> s)
      : impl_(std::make_shared<const Impl<Coalg, S>>(std::move(c), std::move(s))) {}

  std::shared_ptr<const Base> impl_;
};

template <class F, class Coalg, class S>
[[nodiscard]] Nu<F> unfoldNu(Coalg coalg, S seed) {
  return Nu<F>(std::move(coalg), std::move(seed));
}

template <class F>
[[nodiscard]] Layer<F, Nu<F>> unwrapNu(const Nu<F>& n) {
  return n.unwrap();
}

// foldNu: alg over the layers n unfolds, without building a Fix.
template <class B = detail::Deduce, class Alg, class F>
[[nodiscard]] auto foldNu(Alg alg, const Nu<F>& n) {
  return refold<F, B>(std::move(alg), &unwrapNu<F>, n);
}

// hoistNu: nt after every step of n's unfolding; nothing runs until the
// result is unwrapped.
template <class G, class NT, class F>
[[nodiscard]] Nu<G> hoistNu(NT nt, const Nu<F>& n) {
  return Nu<G>([nt = std::move(nt)](const Nu<F>& m) { return nt(m.unwrap()); }, n);
}

// wrapNu: one layer of Nu values as a Nu, whose seed is the layer itself.
template <class F>
[[nodiscard]] Nu<F> wrapNu(Layer<F, Nu<F>> layer) {
  using L = Layer<F, Nu<F>>;
  return Nu<F>(
      [](const L& l) {
        return Kern::Functor<F>::fmap([](const Kern::Lazy<Nu<F>>& c) { return c.map(&unwrapNu<F>); }, l);
      },
      std::move(layer));
}

// ---- conversions -------------------------------------------------------------------

template <class F>
[[nodiscard]] Fix<F> muToFix(const Mu<F>& m) {
  return foldMu<Fix<F>>([](Layer<F, Fix<F>> l) { return Fix<F>(std::move(l)); }, m);
}
template <class F>
[[nodiscard]] Fix<F> nuToFix(const Nu<F>& n) {
  return unfoldFix<F>(&unwrapNu<F>, n);
}
template <class F>
[[nodiscard]] Mu<F> fixToMu(const Fix<F>& x) {
  return unfoldMu<F>([](const Fix<F>& y) { return y.unFix(); }, x);
}
template <class F>
[[nodiscard]] Nu<F> fixToNu(const Fix<F>& x) {
  return Nu<F>([](const Fix<F>& y) { return y.unFix(); }, x);
}

// ---- monadic schemes ---------------------------------------------------------------
// Over a Traversable T in a monad tag M: the effects of the children run
// before their parent's, in T's traversal order. These walk the structure by
// plain recursion.

namespace detail {
template <class M, class A, class Alg>
struct FoldMGo {
  Alg alg;
  template <class T>
  typename M::template apply<A> operator()(const Fix<T>& y) const {
    return Kern::Monad<M>::bind(Kern::Traversable<T>::template traverse<M>(
                                    [this](const Kern::Lazy<Fix<T>>& c) { return (*this)(c.value()); }, y.unFix()),
                                alg);
  }
};
template <class M, class T, class Coalg>
struct UnfoldMGo {
  Coalg coalg;
  template <class S>
  typename M::template apply<Fix<T>> operator()(const S& s) const {
    return Kern::Monad<M>::bind(coalg(s), [this](const auto& layer) {
      return Kern::Monad<M>::bind(
          Kern::Traversable<T>::template traverse<M>(
              [this](const S& t) {
                return Kern::Monad<M>::bind(
                    (*this)(t), [](const Fix<T>& c) { return Kern::Applicative<M>::pure(Kern::Lazy<Fix<T>>(c)); });
              },
              layer),
          [](auto&& l) { return Kern::Applicative<M>::pure(Fix<T>(std::forward<decltype(l)>(l))); });
    });
  }
};
template <class M, class T, class B, class Alg, class Coalg>
struct RefoldMGo {
  Alg alg;
  Coalg coalg;
  template <class S>
  typename M::template apply<B> operator()(const S& s) const {
    return Kern::Monad<M>::bind(coalg(s), [this](const auto& layer) {
      return Kern::Monad<M>::bind(
          Kern::Traversable<T>::template traverse<M>([this](const S& t) { return (*this)(t); }, layer), alg);
    });
  }
};
}  // namespace detail

// foldFixM (cataM): alg(T<A>) -> M<A>, post-order. Each monadic scheme given
// only its functions is the reusable callable.
template <class M, class A, class Alg>
[[nodiscard]] auto foldFixM(Alg alg) {
  return detail::FoldMGo<M, A, Alg>{std::move(alg)};
}
template <class M, class A, class Alg, class T>
[[nodiscard]] typename M::template apply<A> foldFixM(Alg alg, const Fix<T>& x) {
  return foldFixM<M, A>(std::move(alg))(x);
}
template <class M, class A, class Alg, class T>
[[nodiscard]] auto cataM(Alg alg, const Fix<T>& x) {
  return foldFixM<M, A>(std::move(alg), x);
}

// unfoldFixM (anaM): coalg(S) -> M<T<S>>, pre-order.
template <class M, class T, class Coalg>
[[nodiscard]] auto unfoldFixM(Coalg coalg) {
  return detail::UnfoldMGo<M, T, Coalg>{std::move(coalg)};
}
template <class M, class T, class Coalg, class S>
[[nodiscard]] typename M::template apply<Fix<T>> unfoldFixM(Coalg coalg, S seed) {
  return unfoldFixM<M, T>(std::move(coalg))(seed);
}
template <class M, class T, class Coalg, class S>
[[nodiscard]] auto anaM(Coalg coalg, S seed) {
  return unfoldFixM<M, T>(std::move(coalg), std::move(seed));
}

// refoldM (hyloM): coalgebra at a node, the children's subtrees, then alg.
template <class M, class T, class B, class Alg, class Coalg>
[[nodiscard]] auto refoldM(Alg alg, Coalg coalg) {
  return detail::RefoldMGo<M, T, B, Alg, Coalg>{std::move(alg), std::move(coalg)};
}
template <class M, class T, class B, class Alg, class Coalg, class S>
[[nodiscard]] typename M::template apply<B> refoldM(Alg alg, Coalg coalg, S seed) {
  return refoldM<M, T, B>(std::move(alg), std::move(coalg))(seed);
}
template <class M, class T, class B, class Alg, class Coalg, class S>
[[nodiscard]] auto hyloM(Alg alg, Coalg coalg, S seed) {
  return refoldM<M, T, B>(std::move(alg), std::move(coalg), std::move(seed));
}

// ---- comparison --------------------------------------------------------------------
// Layer by layer through Eq1 and Ord1; Mu and Nu by their conversions to
// Fix, each unfolded only as far as the comparison looks.

template <class F>
requires requires { sizeof(Kern::Eq1<F>); }
[[nodiscard]] bool operator==(const Fix<F>& x, const Fix<F>& y) {
  return Kern::Eq1<F>::liftEq([](const Kern::Lazy<Fix<F>>& a, const Kern::Lazy<Fix<F>>& b) { return *a == *b; },
                              x.unFix(), y.unFix());
}
template <class F>
requires requires { sizeof(Kern::Ord1<F>); }
[[nodiscard]] Kern::Ordering compare(const Fix<F>& x, const Fix<F>& y) {
  return Kern::Ord1<F>::liftCompare(
      [](const Kern::Lazy<Fix<F>>& a, const Kern::Lazy<Fix<F>>& b) { return compare(*a, *b); }, x.unFix(), y.unFix());
}
template <class F>
requires requires { sizeof(Kern::Ord1<F>); }
[[nodiscard]] std::strong_ordering operator<=>(const Fix<F>& x, const Fix<F>& y) { return Kern::toStd(compare(x, y)); }

template <class F>
[[nodiscard]] bool operator==(const Mu<F>& x, const Mu<F>& y) {
  return muToFix(x) == muToFix(y);
}
template <class F>
[[nodiscard]] Kern::Ordering compare(const Mu<F>& x, const Mu<F>& y) {
  return compare(muToFix(x), muToFix(y));
}
template <class F>
[[nodiscard]] std::strong_ordering operator<=>(const Mu<F>& x, const Mu<F>& y) {
  return Kern::toStd(compare(x, y));
}
template <class F>
[[nodiscard]] bool operator==(const Nu<F>& x, const Nu<F>& y) {
  return nuToFix(x) == nuToFix(y);
}
template <class F>
[[nodiscard]] Kern::Ordering compare(const Nu<F>& x, const Nu<F>& y) {
  return compare(nuToFix(x), nuToFix(y));
}
template <class F>
[[nodiscard]] std::strong_ordering operator<=>(const Nu<F>& x, const Nu<F>& y) {
  return Kern::toStd(compare(x, y));
}

// max and min of the interface: of two equal values, max gives the second
// and min the first; the operand itself is returned, not its conversion.
template <class X>
requires requires(const X& a) {
  typename X::Functor;
  compare(a, a);
}
[[nodiscard]] const X& max(const X& x, const X& y) { return compare(x, y) == Kern::Ordering::GT ? x : y; }
template <class X>
requires requires(const X& a) {
  typename X::Functor;
  compare(a, a);
}
[[nodiscard]] const X& min(const X& x, const X& y) { return compare(x, y) == Kern::Ordering::GT ? y : x; }

// ---- deep evaluation ---------------------------------------------------------------

template <class F>
requires requires { sizeof(Kern::NFData1<F>); }
void rnf(const Fix<F>& x) {
  Kern::NFData1<F>::liftRnf([](const Kern::Lazy<Fix<F>>& c) { rnf(c.value()); }, x.unFix());
}

}  // namespace Data::Fix

// ---- text forms --------------------------------------------------------------------

template <class F>
struct Kern::Show<Data::Fix::Fix<F>> : Kern::ShowDefaults<Data::Fix::Fix<F>> {
  using X = Data::Fix::Fix<F>;
  // "Fix " and the layer at precedence 11, in parentheses at 11 and above.
  static void showsPrec(int d, const X& x, String& out) {
    showParen(d >= 11, out, [&] {
      showString("Fix ", out);
      Show1<F>::liftShowsPrec([](int e, const Lazy<X>& c, String& o) { Show<X>::showsPrec(e, c.value(), o); },
                              [](const std::vector<Lazy<X>>& cs, String& o) {
                                showListWith([](const Lazy<X>& c, String& p) { Show<X>::showsPrec(0, c.value(), p); },
                                             cs, o);
                              },
                              11, x.unFix(), out);
    });
  }
};
template <class F>
struct Kern::Show<Data::Fix::Mu<F>> : Kern::ShowDefaults<Data::Fix::Mu<F>> {
  static void showsPrec(int d, const Data::Fix::Mu<F>& m, String& out) {
    showParen(d >= 11, out, [&] {
      showString("unfoldMu unFix ", out);
      Show<Data::Fix::Fix<F>>::showsPrec(11, Data::Fix::muToFix(m), out);
    });
  }
};
template <class F>
struct Kern::Show<Data::Fix::Nu<F>> : Kern::ShowDefaults<Data::Fix::Nu<F>> {
  static void showsPrec(int d, const Data::Fix::Nu<F>& n, String& out) {
    showParen(d >= 11, out, [&] {
      showString("unfoldNu unFix ", out);
      Show<Data::Fix::Fix<F>>::showsPrec(11, Data::Fix::nuToFix(n), out);
    });
  }
};

namespace Data::Fix {
template <class F>
requires Kern::Showable<Fix<F>> std::ostream& operator<<(std::ostream& os, const Fix<F>& x) {
  return Kern::showTo(os, x);
}
template <class F>
requires Kern::Showable<Mu<F>> std::ostream& operator<<(std::ostream& os, const Mu<F>& x) {
  return Kern::showTo(os, x);
}
template <class F>
requires Kern::Showable<Nu<F>> std::ostream& operator<<(std::ostream& os, const Nu<F>& x) {
  return Kern::showTo(os, x);
}
}  // namespace Data::Fix

// ---- hashing -----------------------------------------------------------------------
// A Fix hashes exactly as its layer does: the layer adds no salt of its own.

template <class F>
requires requires { sizeof(Kern::Hashable1<F>); }
struct Kern::Hashable<Data::Fix::Fix<F>, void>
    : Kern::HashableBase<Data::Fix::Fix<F>, Kern::Hashable<Data::Fix::Fix<F>, void>> {
  using X = Data::Fix::Fix<F>;
  static std::int64_t hashWithSalt(std::int64_t salt, const X& x) {
    return Hashable1<F>::liftHashWithSalt(
        [](std::int64_t s, const Lazy<X>& c) { return Hashable<X, void>::hashWithSalt(s, c.value()); }, salt,
        x.unFix());
  }
};
template <class F>
requires requires { sizeof(Kern::Hashable1<F>); }
struct std::hash<Data::Fix::Fix<F>> {
  std::size_t operator()(const Data::Fix::Fix<F>& x) const {
    return static_cast<std::size_t>(Kern::Hashable<Data::Fix::Fix<F>, void>::hash(x));
  }
};

// ---- generic representation ----------------------------------------------------------
// The one constructor "Fix" with the one field "unFix": from and to only move
// the layer.

template <class F>
struct Kern::Generic<Data::Fix::Fix<F>, void> {
  using X = Data::Fix::Fix<F>;
  using Rep = GenericRep::M1<GenericRep::M1<GenericRep::M1<GenericRep::K1<typename X::LayerType>>>>;
  static constexpr const char* datatypeName = "Fix";
  static constexpr const char* moduleName = "Data.Fix";
  static constexpr const char* constructorName = "Fix";
  static constexpr const char* selectorName = "unFix";
  static Rep from(const X& x) { return Rep{{{{x.unFix()}}}}; }
  static X to(Rep r) { return X(std::move(r.unM1.unM1.unM1.unK1)); }
};

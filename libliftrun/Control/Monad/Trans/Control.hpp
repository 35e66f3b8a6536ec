// Control lifting: applying an operation over a base context's actions to
// actions of a whole stack of layers (Kern/Layers.hpp).
//
// A layer gives a run function, which turns one of its actions into an inner
// action whose value is the saved state SavedT<L, A> (the result with all the
// layer needs to continue), and restoreT, which turns such an inner action
// back into a layer action. A stack gives the same against its base context,
// with SavedM<M, A> nested from the outermost layer inwards.
//
// As everywhere in the layers, a function "giving an action" takes its
// arguments and then the context's inputs: liftWith's f is f(run, ins...).
#pragma once

#include <optional>
#include <tuple>
#include <utility>

#include <Kern/Layers.hpp>
#include <Kern/Layers/Bases.hpp>
#include <Kern/Layers/STM.hpp>

namespace Control::Monad::Trans::Control {

namespace L = Kern::Layers;
using L::Unit;

// ---- saved states ---------------------------------------------------------------------

template <class T, class A>
struct SavedTOf;
template <class M, class A>
struct SavedTOf<L::IdentityT<M>, A> {
  using type = A;
};
template <class M, class A>
struct SavedTOf<L::MaybeT<M>, A> {
  using type = std::optional<A>;
};
template <class E, class M, class A>
struct SavedTOf<L::ExceptT<E, M>, A> {
  using type = Kern::Either<E, A>;
};
template <class R, class M, class A>
struct SavedTOf<L::ReaderT<R, M>, A> {
  using type = A;
};
template <class S, class M, class A>
struct SavedTOf<L::StateT<S, M>, A> {
  using type = std::pair<A, S>;
};
template <class W, class M, class A>
struct SavedTOf<L::WriterT<W, M>, A> {
  using type = std::pair<A, W>;
};
template <class R, class W, class S, class M, class A>
struct SavedTOf<L::RWST<R, W, S, M>, A> {
  using type = std::tuple<A, S, W>;
};
template <class T, class A>
using SavedT = typename SavedTOf<T, A>::type;

// The inner context of a layer, and the base of a stack.
template <class T>
struct InnerOf;
template <template <class> class T, class M>
struct InnerOf<T<M>> {
  using type = M;
};
template <template <class, class> class T, class X, class M>
struct InnerOf<T<X, M>> {
  using type = M;
};
template <class R, class W, class S, class M>
struct InnerOf<L::RWST<R, W, S, M>> {
  using type = M;
};
template <class T>
using Inner = typename InnerOf<T>::type;

template <class M>
inline constexpr bool isBase = std::is_same_v<M, L::IO> || std::is_same_v<M, Kern::MaybeF> ||
                               std::is_same_v<M, Kern::VectorF> || std::is_same_v<M, Kern::IdentityF> ||
                               std::is_same_v<M, L::STM> || L::StateThreadTag<M>;
template <class E>
inline constexpr bool isBase<Kern::EitherF<E>> = true;
template <class R>
inline constexpr bool isBase<L::FunctionF<R>> = true;

template <class M, class = void>
struct BaseOfT {
  using type = typename BaseOfT<Inner<M>>::type;
};
template <class M>
struct BaseOfT<M, std::enable_if_t<isBase<M>>> {
  using type = M;
};
template <class M>
using BaseOf = typename BaseOfT<M>::type;

template <class M, class A, class = void>
struct SavedMOf {
  using type = typename SavedMOf<Inner<M>, SavedT<M, A>>::type;
};
template <class M, class A>
struct SavedMOf<M, A, std::enable_if_t<isBase<M>>> {
  using type = A;
};
template <class M, class A>
using SavedM = typename SavedMOf<M, A>::type;

// ---- MonadTransControl ------------------------------------------------------------------

template <class T>
struct MonadTransControl;

namespace detail {
// Layers without inputs of their own: run is the identity; liftWith wraps f's value.
template <class T, class Wrap>
struct NoInputControl {
  struct Run {
    template <class Act>
    Act operator()(Act m) const {
      return m;
    }
  };
  template <class F>
  [[nodiscard]] static auto liftWith(F f) {
    return [f = std::move(f)](auto&&... ins) {
      return L::mapRun<Inner<T>>([&](auto&&... i) { return f(Run{}, i...); }, Wrap{}, ins...);
    };
  }
  template <class I>
  [[nodiscard]] static auto restoreT(I i) {
    return i;
  }
};
struct Same {
  template <class A>
  auto operator()(A&& a) const {
    return L::detail::Plain<A>(std::forward<A>(a));
  }
};
struct Just {
  template <class A>
  auto operator()(A&& a) const {
    return std::optional<L::detail::Plain<A>>(std::forward<A>(a));
  }
};
template <class E>
struct Right {
  template <class A>
  auto operator()(A&& a) const {
    return Kern::Either<E, L::detail::Plain<A>>::right(std::forward<A>(a));
  }
};
template <class W>
struct NoOutput {
  template <class A>
  auto operator()(A&& a) const {
    return std::pair<L::detail::Plain<A>, W>(std::forward<A>(a), Kern::Monoid<W>::mempty());
  }
};
}  // namespace detail

template <class M>
struct MonadTransControl<L::IdentityT<M>> : detail::NoInputControl<L::IdentityT<M>, detail::Same> {};
template <class M>
struct MonadTransControl<L::MaybeT<M>> : detail::NoInputControl<L::MaybeT<M>, detail::Just> {};
template <class E, class M>
struct MonadTransControl<L::ExceptT<E, M>> : detail::NoInputControl<L::ExceptT<E, M>, detail::Right<E>> {};
template <class W, class M>
struct MonadTransControl<L::WriterT<W, M>> : detail::NoInputControl<L::WriterT<W, M>, detail::NoOutput<W>> {};

template <class R, class M>
struct MonadTransControl<L::ReaderT<R, M>> {
  // Runs with the environment current at liftWith.
  struct Run {
    R r;
    template <class Act>
    auto operator()(Act m) const {
      return [r = r, m = std::move(m)](auto&&... ins) { return m(r, ins...); };
    }
  };
  template <class F>
  [[nodiscard]] static auto liftWith(F f) {
    return [f = std::move(f)](const R& r, auto&&... ins) { return f(Run{r}, ins...); };
  }
  template <class I>
  [[nodiscard]] static auto restoreT(I i) {
    return [i = std::move(i)](const R&, auto&&... ins) { return i(ins...); };
  }
};

template <class S, class M>
struct MonadTransControl<L::StateT<S, M>> {
  // Runs from the state current at liftWith.
  struct Run {
    S s;
    template <class Act>
    auto operator()(Act m) const {
      return [s = s, m = std::move(m)](auto&&... ins) { return m(s, ins...); };
    }
  };
  template <class F>
  [[nodiscard]] static auto liftWith(F f) {
    return [f = std::move(f)](S s, auto&&... ins) {
      return L::mapRun<M>([&](auto&&... i) { return f(Run{s}, i...); },
                          [&](auto&& a) { return std::pair<L::detail::Plain<decltype(a)>, S>(std::move(a), s); }, ins...);
    };
  }
  // The saved pair gives the result and the new state.
  template <class I>
  [[nodiscard]] static auto restoreT(I i) {
    return [i = std::move(i)](S, auto&&... ins) { return i(ins...); };
  }
};

template <class R, class W, class S, class M>
struct MonadTransControl<L::RWST<R, W, S, M>> {
  struct Run {
    R r;
    S s;
    template <class Act>
    auto operator()(Act m) const {
      return [r = r, s = s, m = std::move(m)](auto&&... ins) { return m(r, s, ins...); };
    }
  };
  template <class F>
  [[nodiscard]] static auto liftWith(F f) {
    return [f = std::move(f)](const R& r, S s, auto&&... ins) {
      return L::mapRun<M>([&](auto&&... i) { return f(Run{r, s}, i...); },
                          [&](auto&& a) {
                            return std::tuple<L::detail::Plain<decltype(a)>, S, W>(std::move(a), s, Kern::Monoid<W>::mempty());
                          },
                          ins...);
    };
  }
  template <class I>
  [[nodiscard]] static auto restoreT(I i) {
    return [i = std::move(i)](const R&, S, auto&&... ins) { return i(ins...); };
  }
};

// ---- MonadBaseControl ---------------------------------------------------------------------

template <class M, class = void>
struct MonadBaseControl {
  // A layer over a stack: defaultLiftBaseWith and defaultRestoreM.
  template <class F>
  [[nodiscard]] static auto liftBaseWith(F f);
  template <class V>
  [[nodiscard]] static auto restoreM(V v);
};

// A base context is its own base: run-in-base is the identity.
template <class M>
struct MonadBaseControl<M, std::enable_if_t<isBase<M>>> {
  struct RunInBase {
    template <class Act>
    Act operator()(Act m) const {
      return m;
    }
  };
  template <class F>
  [[nodiscard]] static auto liftBaseWith(F f) {
    return [f = std::move(f)](auto&&... b) { return f(RunInBase{}, b...); };
  }
  template <class V>
  [[nodiscard]] static auto restoreM(V v) {
    return L::pure<M>(std::move(v));
  }
};

// defaultLiftBaseWith(f): run-in-base of x is the inner run-in-base of the layer's run of x.
template <class T, class F>
[[nodiscard]] auto defaultLiftBaseWith(F f) {
  return MonadTransControl<T>::liftWith([f = std::move(f)](auto run, auto&&... ins) {
    return MonadBaseControl<Inner<T>>::liftBaseWith([&](auto runInBase, auto&&... b) {
      auto both = [run, runInBase](auto x) { return runInBase(run(std::move(x))); };
      return f(both, b...);
    })(ins...);
  });
}
// defaultRestoreM(v): the layer's restoreT of the inner restoreM of v.
template <class T, class V>
[[nodiscard]] auto defaultRestoreM(V v) {
  return MonadTransControl<T>::restoreT(MonadBaseControl<Inner<T>>::restoreM(std::move(v)));
}

template <class M, class E>
template <class F>
auto MonadBaseControl<M, E>::liftBaseWith(F f) {
  return defaultLiftBaseWith<M>(std::move(f));
}
template <class M, class E>
template <class V>
auto MonadBaseControl<M, E>::restoreM(V v) {
  return defaultRestoreM<M>(std::move(v));
}

// ---- combinators ------------------------------------------------------------------------------

template <class T, class F>
[[nodiscard]] auto liftWith(F f) {
  return MonadTransControl<T>::liftWith(std::move(f));
}
template <class T, class I>
[[nodiscard]] auto restoreT(I i) {
  return MonadTransControl<T>::restoreT(std::move(i));
}
template <class M, class F>
[[nodiscard]] auto liftBaseWith(F f) {
  return MonadBaseControl<M>::liftBaseWith(std::move(f));
}
template <class M, class V>
[[nodiscard]] auto restoreM(V v) {
  return MonadBaseControl<M>::restoreM(std::move(v));
}

// For a layer T that is a thin wrapper of layer N: wrap turns N's actions into
// T's, unwrap T's into N's.
template <class N, class Wrap, class Unwrap, class F>
[[nodiscard]] auto defaultLiftWith(Wrap wrap, Unwrap unwrap, F f) {
  return wrap(MonadTransControl<N>::liftWith([unwrap = std::move(unwrap), f = std::move(f)](auto run, auto&&... ins) {
    return f([run, unwrap](auto x) { return run(unwrap(std::move(x))); }, ins...);
  }));
}
template <class N, class Wrap>
[[nodiscard]] auto defaultRestoreT(Wrap wrap) {
  return [wrap = std::move(wrap)](auto i) { return wrap(MonadTransControl<N>::restoreT(std::move(i))); };
}
// For a layer wrapping two: P over Q; the saved state nests as Q's of P's.
template <class P, class Q, class Wrap, class Unwrap, class F>
[[nodiscard]] auto defaultLiftWith2(Wrap wrap, Unwrap unwrap, F f) {
  return wrap(MonadTransControl<P>::liftWith([unwrap = std::move(unwrap), f = std::move(f)](auto runOuter, auto&&... ins) {
    return MonadTransControl<Q>::liftWith([&](auto runInner, auto&&... i) {
      return f([runOuter, runInner, unwrap](auto x) { return runInner(runOuter(unwrap(std::move(x)))); }, i...);
    })(ins...);
  }));
}
template <class P, class Q, class Wrap>
[[nodiscard]] auto defaultRestoreT2(Wrap wrap) {
  return [wrap = std::move(wrap)](auto i) {
    return wrap(MonadTransControl<P>::restoreT(MonadTransControl<Q>::restoreT(std::move(i))));
  };
}

// control(f): f's saved state becomes the stack's state.
template <class M, class F>
[[nodiscard]] auto control(F f) {
  return L::bind<M>(liftBaseWith<M>(std::move(f)),
                    [](auto&& v, auto&&... ins) { return restoreM<M>(std::move(v))(ins...); });
}
template <class T, class F>
[[nodiscard]] auto controlT(F f) {
  return L::bind<T>(liftWith<T>(std::move(f)), [](auto&& v, auto&&... ins) {
    return restoreT<T>(L::pure<Inner<T>>(std::move(v)))(ins...);
  });
}
// embed(f): a function of the base context that runs f(v) from the layer
// state current now, every time it is called; nothing is restored.
//
// A base context's inputs (b..., none for I/O, the handle for a transaction,
// the argument for a function) come last, as everywhere: the function embed
// yields is v, b... -> saved state, and an op is called op(k, b...) with k a
// function v, b... -> base result, or op(baseAction, b...).
template <class M, class F>
[[nodiscard]] auto embed(F f) {
  return liftBaseWith<M>([f = std::move(f)](auto runInBase, auto&&... b) {
    return L::Ctx<BaseOf<M>>::ret(
        [runInBase, f](auto v, auto&&... c) {
          return runInBase([f, v = std::move(v)](auto&&... ins) { return f(v, ins...); })(c...);
        },
        b...);
  });
}
template <class M, class F>
[[nodiscard]] auto embed_(F f) {
  return liftBaseWith<M>([f = std::move(f)](auto runInBase, auto&&... b) {
    return L::Ctx<BaseOf<M>>::ret(
        [runInBase, f](auto v, auto&&... c) {
          (void)runInBase([f, v = std::move(v)](auto&&... ins) { return f(v, ins...); })(c...);
          return Unit{};
        },
        b...);
  });
}
template <class T>
[[nodiscard]] auto captureT() {
  return liftWith<T>([](auto run, auto&&... ins) { return run(L::pure<T>(Unit{}))(ins...); });
}
template <class M>
[[nodiscard]] auto captureM() {
  return liftBaseWith<M>([](auto runInBase, auto&&... b) { return runInBase(L::pure<M>(Unit{}))(b...); });
}
// Base operations are direct: op(...) performs and gives the base result.
template <class M, class Op, class G>
[[nodiscard]] auto liftBaseOp(Op op, G g) {
  return control<M>([op = std::move(op), g = std::move(g)](auto runInBase, auto&&... b) {
    return op([&](auto v, auto&&... c) { return runInBase([&](auto&&... ins) { return g(v, ins...); })(c...); },
              b...);
  });
}
template <class M, class Op, class Act>
[[nodiscard]] auto liftBaseOp_(Op op, Act a) {
  return control<M>(
      [op = std::move(op), a = std::move(a)](auto runInBase, auto&&... b) { return op(runInBase(a), b...); });
}
// The stack's state after the call is the state before it.
template <class M, class Op, class Act>
[[nodiscard]] auto liftBaseDiscard(Op op, Act a) {
  return liftBaseWith<M>([op = std::move(op), a = std::move(a)](auto runInBase, auto&&... b) {
    return op(L::fmap<BaseOf<M>>([](auto&&) { return Unit{}; }, runInBase(a)), b...);
  });
}
template <class M, class Op, class G>
[[nodiscard]] auto liftBaseOpDiscard(Op op, G g) {
  return liftBaseWith<M>([op = std::move(op), g = std::move(g)](auto runInBase, auto&&... b) {
    return op(
        [&](auto v, auto&&... c) {
          (void)runInBase([&](auto&&... ins) { return g(v, ins...); })(c...);
          return Unit{};
        },
        b...);
  });
}
// liftThrough(f, a): f over the inner action of a's saved state, then restored.
template <class T, class F, class Act>
[[nodiscard]] auto liftThrough(F f, Act a) {
  return L::bind<T>(liftWith<T>([f = std::move(f), a = std::move(a)](auto run, auto&&... ins) { return f(run(a))(ins...); }),
                    [](auto&& v, auto&&... ins) { return restoreT<T>(L::pure<Inner<T>>(std::move(v)))(ins...); });
}

}  // namespace Control::Monad::Trans::Control

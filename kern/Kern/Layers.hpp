// Context layers: environment, state, output, the three combined, optional
// result, failure, identity and continuation, over any base context.
//
// Effects are direct, so an action is an ordinary callable value. An action
// of a context M takes M's inputs and returns M's outputs:
//
//   context                  inputs                 result of an action giving A
//   IO                       none                   A (void counts as Unit)
//   MaybeF / EitherF<E>      none                   std::optional<A> / Either<E, A>
//   VectorF / IdentityF      none                   std::vector<A> / Identity<A>
//   ReaderT<R, M>            const R&, then M's     M's result of A
//   StateT<S, M>             S, then M's            M's result of pair<A, S>
//   WriterT<W, M>            M's                    M's result of pair<A, W>
//   RWST<R, W, S, M>         const R&, S, then M's  M's result of tuple<A, S, W>
//   MaybeT<M>                M's                    M's result of optional<A>
//   ExceptT<E, M>            M's                    M's result of Either<E, A>
//   IdentityT<M>             M's                    M's result of A
//   ContT<R, M>              k, then M's            M's result of R
//   LazyStateT<S, M>         Lazy<S>, then M's      M's result of pair<Lazy<A>, Lazy<S>>
//   LazyWriterT<W, M>        M's                    M's result of pair<Lazy<A>, Lazy<W>>
//   LazyRWST<R, W, S, M>     const R&, Lazy<S>, M's M's result of tuple<Lazy<A>, Lazy<S>, Lazy<W>>
//   CPSWriterT<W, M>         W so far, then M's     M's result of pair<A, W>
//   CPSRWST<R, W, S, M>      const R&, S, W, M's    M's result of tuple<A, S, W>
//
// A function "from x to an action" is a callable taking x and then the
// context's inputs, so `[](int r, int s) { return std::pair{r + s, s}; }` is
// a function from int to an action of StateT<int, IO>. Actions are values:
// they can be stored (in a std::function of that signature, or as they
// are), copied and run any number of times. Running is calling.
//
// StateT, WriterT and RWST are the strict forms. The lazy forms are tags of
// their own whose result tuples hold deferred components: sequencing passes
// the handles on without forcing them, so a value nobody demands is never
// computed, and continuations receive the value as a Lazy<A>. The
// continuation-passing forms thread the output so far like a state and
// never append outputs themselves.
#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/Either.hpp>
#include <Kern/Identity.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/TyCon.hpp>

namespace Kern::Layers {

using Unit = std::monostate;

// The I/O context: an action is a plain call.
struct IO {
  template <class A>
  using apply = A;
};

template <class R, class M>
struct ReaderT {};
template <class S, class M>
struct StateT {};
template <class W, class M>
struct WriterT {};
template <class R, class W, class S, class M>
struct RWST {};
template <class M>
struct MaybeT {};
template <class E, class M>
struct ExceptT {};
template <class M>
struct IdentityT {};
template <class R, class M>
struct ContT {};

template <class S, class M>
struct LazyStateT {};
template <class W, class M>
struct LazyWriterT {};
template <class R, class W, class S, class M>
struct LazyRWST {};
template <class W, class M>
struct CPSWriterT {};
template <class R, class W, class S, class M>
struct CPSRWST {};

namespace detail {
// Calls f; a void result counts as Unit.
template <class F, class... X>
decltype(auto) callU(F&& f, X&&... x) {
  if constexpr (std::is_void_v<std::invoke_result_t<F, X...>>) {
    std::forward<F>(f)(std::forward<X>(x)...);
    return Unit{};
  } else {
    return std::forward<F>(f)(std::forward<X>(x)...);
  }
}
template <class T>
using Plain = std::remove_cvref_t<T>;
}  // namespace detail

// Ctx<M>: the sequencing of a context, on results.
//   Out<A>          what running an action giving A returns
//   Val<O>          the A of an Out<A>
//   ret(a, ins...)  the result of `pure a` run with the inputs
//   bindRun(m, k, ins...)  runs m with the inputs, then k(x, ins...) on its value
template <class M>
struct Ctx;

template <>
struct Ctx<IO> {
  template <class A>
  using Out = A;
  template <class O>
  using Val = O;
  template <class A>
  static detail::Plain<A> ret(A&& a) {
    return std::forward<A>(a);
  }
  template <class Mv, class K>
  static decltype(auto) bindRun(Mv&& m, K&& k) {
    return detail::callU(k, detail::callU(m));
  }
};

template <>
struct Ctx<MaybeF> {
  template <class A>
  using Out = std::optional<A>;
  template <class O>
  using Val = typename O::value_type;
  template <class A>
  static std::optional<detail::Plain<A>> ret(A&& a) {
    return std::optional<detail::Plain<A>>(std::forward<A>(a));
  }
  template <class Mv, class K>
  static auto bindRun(Mv&& m, K&& k) {
    auto o = m();
    using O = decltype(k(std::move(*o)));
    if (!o) return O();
    return k(std::move(*o));
  }
};

template <class E>
struct Ctx<EitherF<E>> {
  template <class A>
  using Out = Either<E, A>;
  template <class O>
  using Val = typename O::right_type;
  template <class A>
  static Either<E, detail::Plain<A>> ret(A&& a) {
    return Either<E, detail::Plain<A>>::right(std::forward<A>(a));
  }
  template <class Mv, class K>
  static auto bindRun(Mv&& m, K&& k) {
    auto o = m();
    using O = decltype(k(std::move(o.fromRight())));
    if (o.isLeft()) return O::left(std::move(o.fromLeft()));
    return k(std::move(o.fromRight()));
  }
};

template <>
struct Ctx<IdentityF> {
  template <class A>
  using Out = Identity<A>;
  template <class O>
  using Val = decltype(std::declval<O>().value);
  template <class A>
  static Identity<detail::Plain<A>> ret(A&& a) {
    return {std::forward<A>(a)};
  }
  template <class Mv, class K>
  static auto bindRun(Mv&& m, K&& k) {
    return k(m().value);
  }
};

template <>
struct Ctx<VectorF> {
  template <class A>
  using Out = std::vector<A>;
  template <class O>
  using Val = typename O::value_type;
  template <class A>
  static std::vector<detail::Plain<A>> ret(A&& a) {
    std::vector<detail::Plain<A>> v;
    v.push_back(std::forward<A>(a));
    return v;
  }
  template <class Mv, class K>
  static auto bindRun(Mv&& m, K&& k) {
    auto xs = m();
    using O = decltype(k(std::move(xs.front())));
    O out;
    for (auto&& x : xs) {  // a proxy in a std::vector<bool>
      O part = k(std::move(x));
      out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    return out;
  }
};

// Derived on results: fmap of a value function.
template <class M, class Mv, class F, class... In>
decltype(auto) mapRun(Mv&& m, F&& f, In&&... ins) {
  return Ctx<M>::bindRun(
      std::forward<Mv>(m),
      [&](auto&& x, auto&&... i) { return Ctx<M>::ret(f(std::forward<decltype(x)>(x)), i...); },
      std::forward<In>(ins)...);
}

template <class R, class M>
struct Ctx<ReaderT<R, M>> {
  template <class A>
  using Out = typename Ctx<M>::template Out<A>;
  template <class O>
  using Val = typename Ctx<M>::template Val<O>;
  template <class A, class... In>
  static decltype(auto) ret(A&& a, const R&, In&&... ins) {
    return Ctx<M>::ret(std::forward<A>(a), std::forward<In>(ins)...);
  }
  template <class Mv, class K, class... In>
  static decltype(auto) bindRun(Mv&& m, K&& k, const R& r, In&&... ins) {
    return Ctx<M>::bindRun([&](auto&&... i) -> decltype(auto) { return m(r, i...); },
                           [&](auto&& x, auto&&... i) -> decltype(auto) { return k(std::forward<decltype(x)>(x), r, i...); },
                           std::forward<In>(ins)...);
  }
};

template <class S, class M>
struct Ctx<StateT<S, M>> {
  template <class A>
  using Out = typename Ctx<M>::template Out<std::pair<A, S>>;
  template <class O>
  using Val = typename Ctx<M>::template Val<O>::first_type;
  template <class A, class... In>
  static decltype(auto) ret(A&& a, S s, In&&... ins) {
    return Ctx<M>::ret(std::pair<detail::Plain<A>, S>(std::forward<A>(a), std::move(s)), std::forward<In>(ins)...);
  }
  template <class Mv, class K, class... In>
  static decltype(auto) bindRun(Mv&& m, K&& k, S s, In&&... ins) {
    return Ctx<M>::bindRun([&](auto&&... i) -> decltype(auto) { return m(std::move(s), i...); },
                           [&](auto&& p, auto&&... i) -> decltype(auto) {
                             return k(std::move(p.first), std::move(p.second), i...);
                           },
                           std::forward<In>(ins)...);
  }
};

template <class W, class M>
struct Ctx<WriterT<W, M>> {
  template <class A>
  using Out = typename Ctx<M>::template Out<std::pair<A, W>>;
  template <class O>
  using Val = typename Ctx<M>::template Val<O>::first_type;
  template <class A, class... In>
  static decltype(auto) ret(A&& a, In&&... ins) {
    return Ctx<M>::ret(std::pair<detail::Plain<A>, W>(std::forward<A>(a), Monoid<W>::mempty()),
                       std::forward<In>(ins)...);
  }
  template <class Mv, class K, class... In>
  static decltype(auto) bindRun(Mv&& m, K&& k, In&&... ins) {
    return Ctx<M>::bindRun(
        m,
        [&](auto&& p, auto&&... i) -> decltype(auto) {
          return mapRun<M>([&](auto&&... j) -> decltype(auto) { return k(std::move(p.first), j...); },
                           [&](auto&& q) {
                             using B = detail::Plain<decltype(q.first)>;
                             return std::pair<B, W>(std::move(q.first), Monoid<W>::mappend(p.second, q.second));
                           },
                           i...);
        },
        std::forward<In>(ins)...);
  }
};

template <class R, class W, class S, class M>
struct Ctx<RWST<R, W, S, M>> {
  template <class A>
  using Out = typename Ctx<M>::template Out<std::tuple<A, S, W>>;
  template <class O>
  using Val = std::tuple_element_t<0, typename Ctx<M>::template Val<O>>;
  template <class A, class... In>
  static decltype(auto) ret(A&& a, const R&, S s, In&&... ins) {
    return Ctx<M>::ret(std::tuple<detail::Plain<A>, S, W>(std::forward<A>(a), std::move(s), Monoid<W>::mempty()),
                       std::forward<In>(ins)...);
  }
  template <class Mv, class K, class... In>
  static decltype(auto) bindRun(Mv&& m, K&& k, const R& r, S s, In&&... ins) {
    return Ctx<M>::bindRun(
        [&](auto&&... i) -> decltype(auto) { return m(r, std::move(s), i...); },
        [&](auto&& t, auto&&... i) -> decltype(auto) {
          return mapRun<M>(
              [&](auto&&... j) -> decltype(auto) { return k(std::move(std::get<0>(t)), r, std::move(std::get<1>(t)), j...); },
              [&](auto&& q) {
                using B = detail::Plain<std::tuple_element_t<0, detail::Plain<decltype(q)>>>;
                return std::tuple<B, S, W>(std::move(std::get<0>(q)), std::move(std::get<1>(q)),
                                           Monoid<W>::mappend(std::get<2>(t), std::get<2>(q)));
              },
              i...);
        },
        std::forward<In>(ins)...);
  }
};

namespace detail {
// A value as a deferred one; a deferred one as it is.
template <class A>
auto deferred(A&& a) {
  if constexpr (IsLazy<Plain<A>>::value)
    return Plain<A>(std::forward<A>(a));
  else
    return Lazy<Plain<A>>(std::forward<A>(a));
}
template <class A>
using Deferred = decltype(deferred(std::declval<A>()));
}  // namespace detail

template <class S, class M>
struct Ctx<LazyStateT<S, M>> {
  template <class A>
  using Out = typename Ctx<M>::template Out<std::pair<Lazy<A>, Lazy<S>>>;
  template <class O>
  using Val = typename Ctx<M>::template Val<O>::first_type;
  template <class A, class... In>
  static decltype(auto) ret(A&& a, Lazy<S> s, In&&... ins) {
    using V = detail::Deferred<A>;
    return Ctx<M>::ret(std::pair<V, Lazy<S>>(detail::deferred(std::forward<A>(a)), std::move(s)),
                       std::forward<In>(ins)...);
  }
  template <class Mv, class K, class... In>
  static decltype(auto) bindRun(Mv&& m, K&& k, Lazy<S> s, In&&... ins) {
    return Ctx<M>::bindRun([&](auto&&... i) -> decltype(auto) { return m(std::move(s), i...); },
                           [&](auto&& p, auto&&... i) -> decltype(auto) { return k(p.first, p.second, i...); },
                           std::forward<In>(ins)...);
  }
};

template <class W, class M>
struct Ctx<LazyWriterT<W, M>> {
  template <class A>
  using Out = typename Ctx<M>::template Out<std::pair<Lazy<A>, Lazy<W>>>;
  template <class O>
  using Val = typename Ctx<M>::template Val<O>::first_type;
  template <class A, class... In>
  static decltype(auto) ret(A&& a, In&&... ins) {
    using V = detail::Deferred<A>;
    return Ctx<M>::ret(std::pair<V, Lazy<W>>(detail::deferred(std::forward<A>(a)), Lazy<W>::defer(&Monoid<W>::mempty)),
                       std::forward<In>(ins)...);
  }
  // The outputs meet in a deferred <>, the earlier one on the left.
  template <class Mv, class K, class... In>
  static decltype(auto) bindRun(Mv&& m, K&& k, In&&... ins) {
    return Ctx<M>::bindRun(
        m,
        [&](auto&& p, auto&&... i) -> decltype(auto) {
          return mapRun<M>([&](auto&&... j) -> decltype(auto) { return k(p.first, j...); },
                           [&](auto&& q) {
                             using B = detail::Plain<decltype(q.first)>;
                             return std::pair<B, Lazy<W>>(
                                 q.first, Lazy<W>::defer([w1 = p.second, w2 = q.second] { return Monoid<W>::mappend(*w1, *w2); }));
                           },
                           i...);
        },
        std::forward<In>(ins)...);
  }
};

template <class R, class W, class S, class M>
struct Ctx<LazyRWST<R, W, S, M>> {
  template <class A>
  using Out = typename Ctx<M>::template Out<std::tuple<Lazy<A>, Lazy<S>, Lazy<W>>>;
  template <class O>
  using Val = std::tuple_element_t<0, typename Ctx<M>::template Val<O>>;
  template <class A, class... In>
  static decltype(auto) ret(A&& a, const R&, Lazy<S> s, In&&... ins) {
    using V = detail::Deferred<A>;
    return Ctx<M>::ret(std::tuple<V, Lazy<S>, Lazy<W>>(detail::deferred(std::forward<A>(a)), std::move(s),
                                                       Lazy<W>::defer(&Monoid<W>::mempty)),
                       std::forward<In>(ins)...);
  }
  template <class Mv, class K, class... In>
  static decltype(auto) bindRun(Mv&& m, K&& k, const R& r, Lazy<S> s, In&&... ins) {
    return Ctx<M>::bindRun(
        [&](auto&&... i) -> decltype(auto) { return m(r, std::move(s), i...); },
        [&](auto&& t, auto&&... i) -> decltype(auto) {
          return mapRun<M>(
              [&](auto&&... j) -> decltype(auto) { return k(std::get<0>(t), r, std::get<1>(t), j...); },
              [&](auto&& q) {
                using B = detail::Plain<std::tuple_element_t<0, detail::Plain<decltype(q)>>>;
                return std::tuple<B, Lazy<S>, Lazy<W>>(
                    std::get<0>(q), std::get<1>(q),
                    Lazy<W>::defer([w1 = std::get<2>(t), w2 = std::get<2>(q)] { return Monoid<W>::mappend(*w1, *w2); }));
              },
              i...);
        },
        std::forward<In>(ins)...);
  }
};

// The continuation-passing forms: the output so far is one more state.
template <class W, class M>
struct Ctx<CPSWriterT<W, M>> : Ctx<StateT<W, M>> {};

template <class R, class W, class S, class M>
struct Ctx<CPSRWST<R, W, S, M>> {
  template <class A>
  using Out = typename Ctx<M>::template Out<std::tuple<A, S, W>>;
  template <class O>
  using Val = std::tuple_element_t<0, typename Ctx<M>::template Val<O>>;
  template <class A, class... In>
  static decltype(auto) ret(A&& a, const R&, S s, W w, In&&... ins) {
    return Ctx<M>::ret(std::tuple<detail::Plain<A>, S, W>(std::forward<A>(a), std::move(s), std::move(w)),
                       std::forward<In>(ins)...);
  }
  template <class Mv, class K, class... In>
  static decltype(auto) bindRun(Mv&& m, K&& k, const R& r, S s, W w, In&&... ins) {
    return Ctx<M>::bindRun([&](auto&&... i) -> decltype(auto) { return m(r, std::move(s), std::move(w), i...); },
                           [&](auto&& t, auto&&... i) -> decltype(auto) {
                             return k(std::move(std::get<0>(t)), r, std::move(std::get<1>(t)), std::move(std::get<2>(t)),
                                      i...);
                           },
                           std::forward<In>(ins)...);
  }
};

template <class M>
struct Ctx<MaybeT<M>> {
  template <class A>
  using Out = typename Ctx<M>::template Out<std::optional<A>>;
  template <class O>
  using Val = typename Ctx<M>::template Val<O>::value_type;
  template <class A, class... In>
  static decltype(auto) ret(A&& a, In&&... ins) {
    return Ctx<M>::ret(std::optional<detail::Plain<A>>(std::forward<A>(a)), std::forward<In>(ins)...);
  }
  template <class Mv, class K, class... In>
  static decltype(auto) bindRun(Mv&& m, K&& k, In&&... ins) {
    return Ctx<M>::bindRun(
        m,
        [&](auto&& o, auto&&... i) {
          using O = decltype(k(std::move(*o), i...));
          using B = typename Ctx<M>::template Val<O>;
          if (!o) return O(Ctx<M>::ret(B(), i...));
          return k(std::move(*o), i...);
        },
        std::forward<In>(ins)...);
  }
};

template <class E, class M>
struct Ctx<ExceptT<E, M>> {
  template <class A>
  using Out = typename Ctx<M>::template Out<Either<E, A>>;
  template <class O>
  using Val = typename Ctx<M>::template Val<O>::right_type;
  template <class A, class... In>
  static decltype(auto) ret(A&& a, In&&... ins) {
    return Ctx<M>::ret(Either<E, detail::Plain<A>>::right(std::forward<A>(a)), std::forward<In>(ins)...);
  }
  template <class Mv, class K, class... In>
  static decltype(auto) bindRun(Mv&& m, K&& k, In&&... ins) {
    return Ctx<M>::bindRun(
        m,
        [&](auto&& o, auto&&... i) {
          using O = decltype(k(std::move(o.fromRight()), i...));
          using B = typename Ctx<M>::template Val<O>;
          if (o.isLeft()) return O(Ctx<M>::ret(B::left(std::move(o.fromLeft())), i...));
          return k(std::move(o.fromRight()), i...);
        },
        std::forward<In>(ins)...);
  }
};

template <class M>
struct Ctx<IdentityT<M>> : Ctx<M> {};

template <class R, class M>
struct Ctx<ContT<R, M>> {
  template <class A>
  using Out = typename Ctx<M>::template Out<R>;
  template <class A, class Kc, class... In>
  static decltype(auto) ret(A&& a, Kc&& kc, In&&... ins) {
    return kc(std::forward<A>(a), std::forward<In>(ins)...);
  }
  // m(kc', ins...) with kc' feeding m's value to k, which continues with kc.
  template <class Mv, class K, class Kc, class... In>
  static decltype(auto) bindRun(Mv&& m, K&& k, Kc&& kc, In&&... ins) {
    return m([&](auto&& x, auto&&... i) -> decltype(auto) { return k(std::forward<decltype(x)>(x), kc, i...); },
             std::forward<In>(ins)...);
  }
};

// ---- actions as values ---------------------------------------------------------

// pure<M>(a): the action that gives a.
template <class M, class A>
[[nodiscard]] auto pure(A a) {
  return [a = std::move(a)](auto&&... ins) -> decltype(auto) { return Ctx<M>::ret(a, std::forward<decltype(ins)>(ins)...); };
}

// bind<M>(m, k): m, then k on its value.
template <class M, class Mv, class K>
[[nodiscard]] auto bind(Mv m, K k) {
  return [m = std::move(m), k = std::move(k)](auto&&... ins) -> decltype(auto) {
    return Ctx<M>::bindRun(m, k, std::forward<decltype(ins)>(ins)...);
  };
}

// then<M>(m, n): m, then n, m's value dropped.
template <class M, class Mv, class Nv>
[[nodiscard]] auto then(Mv m, Nv n) {
  return bind<M>(std::move(m), [n = std::move(n)](auto&&, auto&&... ins) -> decltype(auto) { return n(ins...); });
}

// fmap<M>(f, m): m with f applied to its value.
template <class M, class F, class Mv>
[[nodiscard]] auto fmap(F f, Mv m) {
  return [f = std::move(f), m = std::move(m)](auto&&... ins) -> decltype(auto) { return mapRun<M>(m, f, ins...); };
}

// lift<L>(m): an action of the inner context as an action of layer L.
template <class L>
struct Lift;

template <class L, class Mv>
[[nodiscard]] auto lift(Mv m) {
  return Lift<L>::lift(std::move(m));
}

template <class R, class M>
struct Lift<ReaderT<R, M>> {
  template <class Mv>
  [[nodiscard]] static auto lift(Mv m) {
    return [m = std::move(m)](const R&, auto&&... ins) -> decltype(auto) { return m(ins...); };
  }
};
template <class S, class M>
struct Lift<StateT<S, M>> {
  template <class Mv>
  [[nodiscard]] static auto lift(Mv m) {
    return [m = std::move(m)](S s, auto&&... ins) -> decltype(auto) {
      return mapRun<M>(m, [&](auto&& a) { return std::pair<detail::Plain<decltype(a)>, S>(std::move(a), s); },
                       ins...);
    };
  }
};
template <class W, class M>
struct Lift<WriterT<W, M>> {
  template <class Mv>
  [[nodiscard]] static auto lift(Mv m) {
    return [m = std::move(m)](auto&&... ins) -> decltype(auto) {
      return mapRun<M>(m, [](auto&& a) { return std::pair<detail::Plain<decltype(a)>, W>(std::move(a), Monoid<W>::mempty()); },
                       ins...);
    };
  }
};
template <class R, class W, class S, class M>
struct Lift<RWST<R, W, S, M>> {
  template <class Mv>
  [[nodiscard]] static auto lift(Mv m) {
    return [m = std::move(m)](const R&, S s, auto&&... ins) -> decltype(auto) {
      return mapRun<M>(
          m,
          [&](auto&& a) { return std::tuple<detail::Plain<decltype(a)>, S, W>(std::move(a), s, Monoid<W>::mempty()); },
          ins...);
    };
  }
};
template <class S, class M>
struct Lift<LazyStateT<S, M>> {
  template <class Mv>
  [[nodiscard]] static auto lift(Mv m) {
    return [m = std::move(m)](Lazy<S> s, auto&&... ins) -> decltype(auto) {
      return mapRun<M>(
          m, [&](auto&& a) { return std::pair<Lazy<detail::Plain<decltype(a)>>, Lazy<S>>(std::move(a), s); }, ins...);
    };
  }
};
template <class W, class M>
struct Lift<LazyWriterT<W, M>> {
  template <class Mv>
  [[nodiscard]] static auto lift(Mv m) {
    return [m = std::move(m)](auto&&... ins) -> decltype(auto) {
      return mapRun<M>(m,
                       [](auto&& a) {
                         return std::pair<Lazy<detail::Plain<decltype(a)>>, Lazy<W>>(std::move(a),
                                                                                     Lazy<W>::defer(&Monoid<W>::mempty));
                       },
                       ins...);
    };
  }
};
template <class R, class W, class S, class M>
struct Lift<LazyRWST<R, W, S, M>> {
  template <class Mv>
  [[nodiscard]] static auto lift(Mv m) {
    return [m = std::move(m)](const R&, Lazy<S> s, auto&&... ins) -> decltype(auto) {
      return mapRun<M>(m,
                       [&](auto&& a) {
                         return std::tuple<Lazy<detail::Plain<decltype(a)>>, Lazy<S>, Lazy<W>>(
                             std::move(a), s, Lazy<W>::defer(&Monoid<W>::mempty));
                       },
                       ins...);
    };
  }
};
template <class W, class M>
struct Lift<CPSWriterT<W, M>> : Lift<StateT<W, M>> {};
template <class R, class W, class S, class M>
struct Lift<CPSRWST<R, W, S, M>> {
  template <class Mv>
  [[nodiscard]] static auto lift(Mv m) {
    return [m = std::move(m)](const R&, S s, W w, auto&&... ins) -> decltype(auto) {
      return mapRun<M>(
          m, [&](auto&& a) { return std::tuple<detail::Plain<decltype(a)>, S, W>(std::move(a), s, w); }, ins...);
    };
  }
};
template <class M>
struct Lift<MaybeT<M>> {
  template <class Mv>
  [[nodiscard]] static auto lift(Mv m) {
    return [m = std::move(m)](auto&&... ins) -> decltype(auto) {
      return mapRun<M>(m, [](auto&& a) { return std::optional<detail::Plain<decltype(a)>>(std::move(a)); }, ins...);
    };
  }
};
template <class E, class M>
struct Lift<ExceptT<E, M>> {
  template <class Mv>
  [[nodiscard]] static auto lift(Mv m) {
    return [m = std::move(m)](auto&&... ins) -> decltype(auto) {
      return mapRun<M>(m, [](auto&& a) { return Either<E, detail::Plain<decltype(a)>>::right(std::move(a)); }, ins...);
    };
  }
};
template <class M>
struct Lift<IdentityT<M>> {
  template <class Mv>
  [[nodiscard]] static auto lift(Mv m) {
    return m;
  }
};
template <class R, class M>
struct Lift<ContT<R, M>> {
  template <class Mv>
  [[nodiscard]] static auto lift(Mv m) {
    return [m = std::move(m)](auto&& kc, auto&&... ins) -> decltype(auto) {
      return Ctx<M>::bindRun(m, kc, ins...);
    };
  }
};

// ---- the layers' own operations -------------------------------------------------

// Environment.
template <class L>
[[nodiscard]] auto ask() {
  return [](const auto& r, auto&&... ins) -> decltype(auto) { return Ctx<L>::ret(r, r, ins...); };
}
// local(f, m): m with the environment f(r).
template <class Mv, class F>
[[nodiscard]] auto local(F f, Mv m) {
  return [f = std::move(f), m = std::move(m)](const auto& r, auto&&... ins) -> decltype(auto) { return m(f(r), ins...); };
}

// State (StateT, and RWST with its environment first).
namespace detail {
template <class L>
struct GetState;
template <class S, class M>
struct GetState<StateT<S, M>> {
  template <class... In>
  static decltype(auto) run(S s, In&&... ins) {
    S copy = s;
    return Ctx<StateT<S, M>>::ret(std::move(copy), std::move(s), ins...);
  }
};
template <class R, class W, class S, class M>
struct GetState<RWST<R, W, S, M>> {
  template <class... In>
  static decltype(auto) run(const R& r, S s, In&&... ins) {
    S copy = s;
    return Ctx<RWST<R, W, S, M>>::ret(std::move(copy), r, std::move(s), ins...);
  }
};
}  // namespace detail

template <class L>
[[nodiscard]] auto get() {
  return [](auto&&... ins) -> decltype(auto) { return detail::GetState<L>::run(ins...); };
}

template <class L, class S>
[[nodiscard]] auto put(S s);
template <class S, class M, class S2>
[[nodiscard]] auto putIn(StateT<S, M>*, S2 s) {
  return [s = S(std::move(s))](S, auto&&... ins) -> decltype(auto) { return Ctx<StateT<S, M>>::ret(Unit{}, s, ins...); };
}
template <class R, class W, class S, class M, class S2>
[[nodiscard]] auto putIn(RWST<R, W, S, M>*, S2 s) {
  return [s = S(std::move(s))](const R& r, S, auto&&... ins) -> decltype(auto) {
    return Ctx<RWST<R, W, S, M>>::ret(Unit{}, r, s, ins...);
  };
}
template <class L, class S>
auto put(S s) {
  return putIn(static_cast<L*>(nullptr), std::move(s));
}

// modify<L>(f): the state replaced by f(state).
template <class L, class F>
[[nodiscard]] auto modify(F f) {
  return bind<L>(get<L>(), [f = std::move(f)](auto&& s, auto&&... ins) -> decltype(auto) {
    return put<L>(f(std::move(s)))(std::forward<decltype(ins)>(ins)...);
  });
}

namespace detail {
template <class L>
struct Listen;
template <class L>
struct Pass;
template <class W, class M>
struct Listen<WriterT<W, M>> {
  template <class Mv, class... In>
  static decltype(auto) run(const Mv& m, In&&... ins) {
    return mapRun<M>(
        m,
        [](auto&& p) {
          using A = Plain<decltype(p.first)>;
          return std::pair<std::pair<A, W>, W>(std::pair<A, W>(std::move(p.first), p.second), p.second);
        },
        ins...);
  }
};
template <class W, class M>
struct Pass<WriterT<W, M>> {
  template <class Mv, class... In>
  static decltype(auto) run(const Mv& m, In&&... ins) {
    return mapRun<M>(
        m,
        [](auto&& p) {
          using A = Plain<decltype(p.first.first)>;
          return std::pair<A, W>(std::move(p.first.first), p.first.second(std::move(p.second)));
        },
        ins...);
  }
};
}  // namespace detail

// Output (WriterT): tell<L>(w) appends w.
template <class L, class W>
[[nodiscard]] auto tell(W w);
template <class W, class M, class W2>
[[nodiscard]] auto tellIn(WriterT<W, M>*, W2 w) {
  return [w = W(std::move(w))](auto&&... ins) -> decltype(auto) { return Ctx<M>::ret(std::pair<Unit, W>(Unit{}, w), ins...); };
}
template <class R, class W, class S, class M, class W2>
[[nodiscard]] auto tellIn(RWST<R, W, S, M>*, W2 w) {
  return [w = W(std::move(w))](const R&, S s, auto&&... ins) -> decltype(auto) {
    return Ctx<M>::ret(std::tuple<Unit, S, W>(Unit{}, std::move(s), w), ins...);
  };
}
template <class L, class W>
auto tell(W w) {
  return tellIn(static_cast<L*>(nullptr), std::move(w));
}

// listen<L>(m): m's value paired with the output m wrote.
template <class L, class Mv>
[[nodiscard]] auto listen(Mv m) {
  return [m = std::move(m)](auto&&... ins) -> decltype(auto) { return detail::Listen<L>::run(m, ins...); };
}
// pass<L>(m): m gives a value and a function, which is applied to m's output.
template <class L, class Mv>
[[nodiscard]] auto pass(Mv m) {
  return [m = std::move(m)](auto&&... ins) -> decltype(auto) { return detail::Pass<L>::run(m, ins...); };
}

// Optional result and failure: the layer's own abort.
namespace detail {
template <class L>
struct AbortOf;
template <class M>
struct AbortOf<MaybeT<M>> {
  template <class A, class... In>
  static decltype(auto) run(In&&... ins) {
    return Ctx<M>::ret(std::optional<A>(), ins...);
  }
};
template <class E, class M>
struct AbortOf<ExceptT<E, M>> {
  template <class A, class E2, class... In>
  static decltype(auto) runE(const E2& e, In&&... ins) {
    return Ctx<M>::ret(Either<E, A>::left(E(e)), ins...);
  }
};
}  // namespace detail
template <class L, class A>
[[nodiscard]] auto nothing() {
  return [](auto&&... ins) -> decltype(auto) { return detail::AbortOf<L>::template run<A>(ins...); };
}
template <class L, class A, class E>
[[nodiscard]] auto throwE(E e) {
  return [e = std::move(e)](auto&&... ins) -> decltype(auto) { return detail::AbortOf<L>::template runE<A>(e, ins...); };
}

// ---- running --------------------------------------------------------------------
// Each gives an action of the inner context.

template <class Mv, class R>
[[nodiscard]] auto runReaderT(Mv m, R r) {
  return [m = std::move(m), r = std::move(r)](auto&&... ins) -> decltype(auto) { return m(r, ins...); };
}
template <class Mv, class S>
[[nodiscard]] auto runStateT(Mv m, S s) {
  return [m = std::move(m), s = std::move(s)](auto&&... ins) -> decltype(auto) { return m(s, ins...); };
}
template <class Mv, class R, class S>
[[nodiscard]] auto runRWST(Mv m, R r, S s) {
  return [m = std::move(m), r = std::move(r), s = std::move(s)](auto&&... ins) -> decltype(auto) { return m(r, s, ins...); };
}
// WriterT, MaybeT, ExceptT and IdentityT add no inputs: the action is its own run.
template <class Mv>
[[nodiscard]] Mv runWriterT(Mv m) {
  return m;
}
template <class Mv>
[[nodiscard]] Mv runMaybeT(Mv m) {
  return m;
}
template <class Mv>
[[nodiscard]] Mv runExceptT(Mv m) {
  return m;
}
template <class Mv>
[[nodiscard]] Mv runIdentityT(Mv m) {
  return m;
}
// runContT(m, k): m with the final continuation k (a function from a value to an inner action).
template <class Mv, class K>
[[nodiscard]] auto runContT(Mv m, K k) {
  return [m = std::move(m), k = std::move(k)](auto&&... ins) -> decltype(auto) { return m(k, ins...); };
}

}  // namespace Kern::Layers

// Operations built only on the three interfaces: the catch family, the
// bracket family, mask_ and uninterruptibleMask_. Each names its context:
// bracket<M>(acquire, release, use). Included by Control/Monad/Catch.hpp.
#pragma once

#include <Control/Monad/Catch.hpp>

namespace Control::Monad::Catch {

namespace detail {
// Raises an exception that a handler declined. Handlers run while the
// exception is being handled, so the one raised is re-raised as it was, not a
// copy cut down to the handler's type.
template <class M, class A, class E>
auto reraise(const E& e) {
  if constexpr (std::is_same_v<E, AnyException>) {
    return MonadThrow<M>::template throwM<A>(e);
  } else {
    AnyException p = std::current_exception();
    return MonadThrow<M>::template throwM<A>(p ? p : toException(e));
  }
}
// The value type of what an action of M gives.
template <class M, class Act, class... In>
using ValueOfAct = ValOf<M, decltype(std::declval<Act&>()(std::declval<In>()...))>;
}  // namespace detail

// ---- masking ---------------------------------------------------------------------------

template <class M, class Act>
[[nodiscard]] auto mask_(Act a) {
  return MonadMask<M>::mask([a = std::move(a)](auto&&, auto&&... ins) { return a(ins...); });
}
template <class M, class Act>
[[nodiscard]] auto uninterruptibleMask_(Act a) {
  return MonadMask<M>::uninterruptibleMask([a = std::move(a)](auto&&, auto&&... ins) { return a(ins...); });
}

// ---- catching ---------------------------------------------------------------------------

template <class M, class E, class Act, class H>
[[nodiscard]] auto catch_(Act a, H h) {
  return MonadCatch<M>::template catch_<E>(std::move(a), std::move(h));
}
template <class M, class A, class E>
[[nodiscard]] auto throwM(E e) {
  return MonadThrow<M>::template throwM<A>(std::move(e));
}
template <class M, class Act, class H>
[[nodiscard]] auto catchAll(Act a, H h) {
  return catch_<M, AnyException>(std::move(a), std::move(h));
}
template <class M, class Act, class H>
[[nodiscard]] auto catchIOError(Act a, H h) {
  return catch_<M, Kern::IOError>(std::move(a), std::move(h));
}
// h on the exceptions that p accepts; the others are raised again.
template <class M, class E, class P, class Act, class H>
[[nodiscard]] auto catchIf(P p, Act a, H h) {
  return catch_<M, E>(std::move(a), [p = std::move(p), h = std::move(h)](const E& e, auto&&... ins) {
    using Out = decltype(h(e, ins...));
    if (p(e)) return Out(h(e, ins...));
    return Out(detail::reraise<M, detail::ValOf<M, Out>>(e)(ins...));
  });
}
// f selects: nothing raises the exception again, a value goes to h.
template <class M, class E, class F, class Act, class H>
[[nodiscard]] auto catchJust(F f, Act a, H h) {
  return catch_<M, E>(std::move(a), [f = std::move(f), h = std::move(h)](const E& e, auto&&... ins) {
    auto sel = f(e);
    using Out = decltype(h(std::move(*sel), ins...));
    if (!sel) return Out(detail::reraise<M, detail::ValOf<M, Out>>(e)(ins...));
    return Out(h(std::move(*sel), ins...));
  });
}
template <class M, class E, class H, class Act>
[[nodiscard]] auto handle(H h, Act a) {
  return catch_<M, E>(std::move(a), std::move(h));
}
template <class M, class H, class Act>
[[nodiscard]] auto handleAll(H h, Act a) {
  return catchAll<M>(std::move(a), std::move(h));
}
template <class M, class H, class Act>
[[nodiscard]] auto handleIOError(H h, Act a) {
  return catchIOError<M>(std::move(a), std::move(h));
}
template <class M, class E, class P, class H, class Act>
[[nodiscard]] auto handleIf(P p, H h, Act a) {
  return catchIf<M, E>(std::move(p), std::move(a), std::move(h));
}
template <class M, class E, class F, class H, class Act>
[[nodiscard]] auto handleJust(F f, H h, Act a) {
  return catchJust<M, E>(std::move(f), std::move(a), std::move(h));
}

// Left the exception of type E, Right the result; other exceptions pass.
template <class M, class E, class Act>
[[nodiscard]] auto try_(Act a) {
  return [a = std::move(a)](auto&&... ins) {
    using A = detail::ValueOfAct<M, Act, decltype(ins)...>;
    using Res = Either<E, A>;
    return catch_<M, E>(Kern::Layers::fmap<M>([](auto&& x) { return Res::right(std::move(x)); }, std::cref(a)),
                        [](const E& e, auto&&... i) { return Ctx<M>::ret(Res::left(e), i...); })(ins...);
  };
}
template <class M, class E, class F, class Act>
[[nodiscard]] auto tryJust(F f, Act a) {
  return [f = std::move(f), a = std::move(a)](auto&&... ins) {
    using A = detail::ValueOfAct<M, Act, decltype(ins)...>;
    using B = typename detail::Plain<decltype(f(std::declval<const E&>()))>::value_type;
    using Res = Either<B, A>;
    return catch_<M, E>(Kern::Layers::fmap<M>([](auto&& x) { return Res::right(std::move(x)); }, std::cref(a)),
                        [&](const E& e, auto&&... i) {
                          using Out = decltype(Ctx<M>::ret(Res::left(std::declval<B>()), i...));
                          auto sel = f(e);
                          if (!sel) return Out(detail::reraise<M, Res>(e)(i...));
                          return Out(Ctx<M>::ret(Res::left(std::move(*sel)), i...));
                        })(ins...);
  };
}

// A handler of the exceptions of type E for catches.
template <class E, class F>
struct Handler {
  F f;
};
template <class E, class F>
[[nodiscard]] Handler<E, F> handler(F f) {
  return {std::move(f)};
}
// fmap g over a handler: g applied to the result of its action.
template <class M, class E, class F, class G>
[[nodiscard]] auto fmap(G g, Handler<E, F> h) {
  auto f = [g = std::move(g), f = std::move(h.f)](const E& e, auto&&... ins) {
    return Kern::Layers::mapRun<M>([&](auto&&... i) { return f(e, i...); }, g, ins...);
  };
  return Handler<E, decltype(f)>{std::move(f)};
}

namespace detail {
template <class E, class F>
E exceptionOf(const Handler<E, F>&);
template <class M, class Out, std::size_t I, class Tuple, class... In>
Out tryHandlers(const AnyException& x, const Tuple& hs, In&&... ins) {
  if constexpr (I == std::tuple_size_v<Tuple>) {
    return reraise<M, detail::ValOf<M, Out>>(x)(ins...);
  } else {
    using H = std::tuple_element_t<I, Tuple>;
    return matchException<decltype(exceptionOf(std::declval<H>())), Out>(
        x, [&](const auto& e) { return Out(std::get<I>(hs).f(e, ins...)); },
        [&] { return tryHandlers<M, Out, I + 1>(x, hs, ins...); });
  }
}
}  // namespace detail

// The first handler, in order, whose type matches; none: raised again.
template <class M, class Act, class... Hs>
[[nodiscard]] auto catches(Act a, Hs... hs) {
  return catchAll<M>(std::move(a), [hs = std::tuple<Hs...>(std::move(hs)...)](const AnyException& x, auto&&... ins) {
    using Out = decltype(std::declval<Act&>()(ins...));
    return detail::tryHandlers<M, Out, 0>(x, hs, ins...);
  });
}

// w runs when a raises; then a's exception is raised again.
template <class M, class Act, class W>
[[nodiscard]] auto onException(Act a, W w) {
  return [a = std::move(a), w = std::move(w)](auto&&... ins) {
    using Out = decltype(a(ins...));
    return catchAll<M>(std::cref(a), [&](const AnyException& x, auto&&... i) {
      return Out(Ctx<M>::bindRun([&](auto&&... j) { return w(j...); },
                                 [&](auto&&, auto&&... j) { return detail::reraise<M, detail::ValOf<M, Out>>(x)(j...); }, i...));
    })(ins...);
  };
}

// ---- the bracket family -------------------------------------------------------------------

template <class M, class Acq, class Rel, class Use>
[[nodiscard]] auto generalBracket(Acq acquire, Rel release, Use use) {
  return MonadMask<M>::generalBracket(std::move(acquire), std::move(release), std::move(use));
}

// Release runs however use ends; the result is use's.
template <class M, class Acq, class Rel, class Use>
[[nodiscard]] auto bracket(Acq acquire, Rel release, Use use) {
  return Kern::Layers::fmap<M>(
      [](auto&& bc) { return std::move(bc.first); },
      MonadMask<M>::generalBracket(
          std::move(acquire),
          detail::IgnoringExit<Rel>{std::move(release)},
          std::move(use)));
}
template <class M, class Before, class After, class Mid>
[[nodiscard]] auto bracket_(Before before, After after, Mid mid) {
  return bracket<M>(
      std::move(before), [after = std::move(after)](const auto&, auto&&... ins) { return after(ins...); },
      [mid = std::move(mid)](const auto&, auto&&... ins) { return mid(ins...); });
}
// Release runs only when use raised or aborted.
template <class M, class Acq, class Rel, class Use>
[[nodiscard]] auto bracketOnError(Acq acquire, Rel release, Use use) {
  return Kern::Layers::fmap<M>(
      [](auto&& bc) { return std::move(bc.first); },
      MonadMask<M>::generalBracket(
          std::move(acquire),
          [release = std::move(release)](const auto& r, const auto& ec, auto&&... ins) {
            using Out = decltype(Ctx<M>::ret(Unit{}, ins...));
            if (ec.kind() == detail::Plain<decltype(ec)>::Kind::Success) return Out(Ctx<M>::ret(Unit{}, ins...));
            return Out(Ctx<M>::bindRun([&](auto&&... i) { return release(r, i...); },
                                       [](auto&&, auto&&... i) { return Ctx<M>::ret(Unit{}, i...); }, ins...));
          },
          std::move(use)));
}
template <class M, class Act, class F>
[[nodiscard]] auto finally(Act a, F f) {
  return bracket<M>(
      Kern::Layers::pure<M>(Unit{}), [f = std::move(f)](Unit, auto&&... ins) { return f(ins...); },
      [a = std::move(a)](Unit, auto&&... ins) { return a(ins...); });
}
template <class M, class Act, class H>
[[nodiscard]] auto onError(Act a, H h) {
  return bracketOnError<M>(
      Kern::Layers::pure<M>(Unit{}), [h = std::move(h)](Unit, auto&&... ins) { return h(ins...); },
      [a = std::move(a)](Unit, auto&&... ins) { return a(ins...); });
}

// ---- the tables, slot by slot ------------------------------------------------------------
// For code that holds an interface as a value: each table's first slot is its
// superclass table; the other slots call the context's operations.

template <class M>
struct MonadThrowTable {
  Ctx<M> monad{};
  template <class A, class E>
  [[nodiscard]] auto throwM(E e) const {
    return MonadThrow<M>::template throwM<A>(std::move(e));
  }
};
template <class M>
struct MonadCatchTable {
  MonadThrowTable<M> monadThrow{};
  template <class E, class Act, class H>
  [[nodiscard]] auto catch_(Act a, H h) const {
    return MonadCatch<M>::template catch_<E>(std::move(a), std::move(h));
  }
};
template <class M>
struct MonadMaskTable {
  MonadCatchTable<M> monadCatch{};
  template <class Body>
  [[nodiscard]] auto mask(Body b) const {
    return MonadMask<M>::mask(std::move(b));
  }
  template <class Body>
  [[nodiscard]] auto uninterruptibleMask(Body b) const {
    return MonadMask<M>::uninterruptibleMask(std::move(b));
  }
  template <class Acq, class Rel, class Use>
  [[nodiscard]] auto generalBracket(Acq a, Rel r, Use u) const {
    return MonadMask<M>::generalBracket(std::move(a), std::move(r), std::move(u));
  }
};

template <HasMonadThrow M>
[[nodiscard]] constexpr MonadThrowTable<M> monadThrowTable() {
  return {};
}
template <HasMonadCatch M>
[[nodiscard]] constexpr MonadCatchTable<M> monadCatchTable() {
  return {};
}
template <HasMonadMask M>
[[nodiscard]] constexpr MonadMaskTable<M> monadMaskTable() {
  return {};
}

}  // namespace Control::Monad::Catch

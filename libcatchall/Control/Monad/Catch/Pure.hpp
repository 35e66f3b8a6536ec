// CatchT: exceptions as values over any inner context. Its actions are the
// inner context's actions giving Either<AnyException, A>: throwM gives a Left,
// catch_ inspects it, and nothing is raised to the runtime. Over IdentityF,
// runCatch(m) is a pure evaluator giving the Either itself.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <Control/Monad/Catch.hpp>
#include <Kern/Lazy.hpp>

namespace Control::Monad::Catch::Pure {

template <class M>
struct CatchT {};

template <class A>
using Outcome = Either<AnyException, A>;

namespace detail {
using Catch::detail::Plain;
using Catch::detail::ValOf;
[[noreturn]] void emptyMfixArgument();
[[noreturn]] void emptyStructure(const char* function);
[[nodiscard]] AnyException userFailure(std::string description);
[[nodiscard]] const AnyException& emptyFailure();
}  // namespace detail

}  // namespace Control::Monad::Catch::Pure

// Sequencing and lifting are those of the failure layer over the same inner context.
template <class M>
struct Kern::Layers::Ctx<Control::Monad::Catch::Pure::CatchT<M>>
    : Kern::Layers::Ctx<Kern::Layers::ExceptT<std::exception_ptr, M>> {};
template <class M>
struct Kern::Layers::Lift<Control::Monad::Catch::Pure::CatchT<M>>
    : Kern::Layers::Lift<Kern::Layers::ExceptT<std::exception_ptr, M>> {};

// listen and pass over an output layer: a failure passes on, and what the
// output layer recorded stays recorded.
template <class W, class M>
struct Kern::Layers::detail::Listen<Control::Monad::Catch::Pure::CatchT<Kern::Layers::WriterT<W, M>>> {
  template <class Mv, class... In>
  static decltype(auto) run(const Mv& m, In&&... ins) {
    using N = Kern::Layers::WriterT<W, M>;
    return Kern::Layers::mapRun<N>(
        [&](auto&&... i) { return Listen<N>::run(m, i...); },
        [](auto&& p) {
          using A = typename Plain<decltype(p.first)>::right_type;
          using Res = Control::Monad::Catch::Pure::Outcome<std::pair<A, W>>;
          if (p.first.isLeft()) return Res::left(p.first.fromLeft());
          return Res::right(std::pair<A, W>(std::move(p.first.fromRight()), std::move(p.second)));
        },
        ins...);
  }
};
template <class W, class M>
struct Kern::Layers::detail::Pass<Control::Monad::Catch::Pure::CatchT<Kern::Layers::WriterT<W, M>>> {
  template <class Mv, class... In>
  static decltype(auto) run(const Mv& m, In&&... ins) {
    using N = Kern::Layers::WriterT<W, M>;
    auto mapped = [&](auto&&... i) {
      return Kern::Layers::mapRun<N>(
          m,
          [](auto&& e) {
            using AF = typename Plain<decltype(e)>::right_type;
            using A = typename AF::first_type;
            using Res = std::pair<Control::Monad::Catch::Pure::Outcome<A>, std::function<W(W)>>;
            if (e.isLeft()) return Res(Control::Monad::Catch::Pure::Outcome<A>::left(e.fromLeft()), [](W w) { return w; });
            return Res(Control::Monad::Catch::Pure::Outcome<A>::right(std::move(e.fromRight().first)),
                       std::move(e.fromRight().second));
          },
          i...);
    };
    return Pass<N>::run(mapped, ins...);
  }
};

namespace Control::Monad::Catch {

template <class M>
struct MonadThrow<Pure::CatchT<M>> {
  template <class A, class E>
  [[nodiscard]] static auto throwM(E e) {
    return [x = toException(std::move(e))](auto&&... ins) { return Ctx<M>::ret(Pure::Outcome<A>::left(x), ins...); };
  }
};

template <class M>
struct MonadCatch<Pure::CatchT<M>> {
  using Super = MonadThrow<Pure::CatchT<M>>;
  // Only the layer's own failures are seen; what the inner context raises passes.
  template <class E, class Act, class H>
  [[nodiscard]] static auto catch_(Act a, H h) {
    return [a = std::move(a), h = std::move(h)](auto&&... ins) {
      return Ctx<M>::bindRun(
          a,
          [&](auto&& v, auto&&... i) {
            using Out = decltype(h(std::declval<const E&>(), i...));
            if (v.isRight()) return Out(Ctx<M>::ret(std::move(v), i...));
            return detail::matchException<E, Out>(
                v.fromLeft(), [&](const auto& e) { return Out(h(e, i...)); },
                [&] { return Out(Ctx<M>::ret(std::move(v), i...)); });
          },
          ins...);
    };
  }
};

template <class M>
struct MonadMask<Pure::CatchT<M>> {
  using Super = MonadCatch<Pure::CatchT<M>>;
  struct IdRestore {
    template <class Act>
    Act operator()(Act act) const {
      return act;
    }
  };
  // The thread's masking state is not touched.
  template <class Body>
  [[nodiscard]] static auto mask(Body body) {
    return [body = std::move(body)](auto&&... ins) { return body(IdRestore{}, ins...); };
  }
  template <class Body>
  [[nodiscard]] static auto uninterruptibleMask(Body body) {
    return mask(std::move(body));
  }
  // The layer has two outcomes only, so release never sees an abort; a
  // failing release wins over a failing use.
  template <class Acq, class Rel, class Use>
  [[nodiscard]] static auto generalBracket(Acq acquire, Rel release, Use use) {
    return [acquire = std::move(acquire), release = std::move(release), use = std::move(use)](auto&&... ins) {
      using L = Pure::CatchT<M>;
      using R = detail::ValOf<L, decltype(acquire(ins...))>;
      using B = detail::ValOf<L, decltype(use(std::declval<const R&>(), ins...))>;
      using C = detail::ValOf<L, decltype(release(std::declval<const R&>(), ExitCase<B>::abort(), ins...))>;
      using Res = Pure::Outcome<std::pair<B, C>>;
      return Ctx<M>::bindRun(
          acquire,
          [&](auto&& r, auto&&... i) {
            using Out = decltype(Ctx<M>::ret(std::declval<Res>(), i...));
            if (r.isLeft()) return Out(Ctx<M>::ret(Res::left(r.fromLeft()), i...));
            const R& res = r.fromRight();
            return Out(Ctx<M>::bindRun(
                [&](auto&&... j) { return use(res, j...); },
                [&](auto&& b, auto&&... j) {
                  const bool failed = b.isLeft();
                  auto ec = failed ? ExitCase<B>::exception(b.fromLeft()) : ExitCase<B>::success(b.fromRight());
                  return Kern::Layers::mapRun<M>(
                      [&](auto&&... k) { return release(res, ec, k...); },
                      [&](auto&& c) {
                        if (c.isLeft()) return Res::left(c.fromLeft());
                        if (failed) return Res::left(b.fromLeft());
                        return Res::right(std::pair<B, C>(std::move(b.fromRight()), std::move(c.fromRight())));
                      },
                      j...);
                },
                i...));
          },
          ins...);
    };
  }
};

}  // namespace Control::Monad::Catch

namespace Control::Monad::Catch::Pure {

// The inner action giving the Either; a CatchT action is its own field.
template <class Act>
[[nodiscard]] Act runCatchT(Act m) {
  return m;
}
// Over IdentityF: the outcome itself.
template <class Act>
[[nodiscard]] auto runCatch(const Act& m) {
  return m().value;
}
// f applied to the inner action.
template <class F, class Act>
[[nodiscard]] auto mapCatchT(F f, Act m) {
  return f(std::move(m));
}

// fail: a user error with the message as its description.
template <class M, class A>
[[nodiscard]] auto fail(std::string message) {
  return [x = detail::userFailure(std::move(message))](auto&&... ins) { return Ctx<M>::ret(Outcome<A>::left(x), ins...); };
}
// empty (and mzero): a user error with an empty description, one value shared.
template <class M, class A>
[[nodiscard]] auto empty() {
  return [](auto&&... ins) { return Ctx<M>::ret(Outcome<A>::left(detail::emptyFailure()), ins...); };
}
// a <|> b: b runs only when a failed; a's failure is dropped.
template <class M, class Act, class Bct>
[[nodiscard]] auto alt(Act a, Bct b) {
  return [a = std::move(a), b = std::move(b)](auto&&... ins) {
    return Ctx<M>::bindRun(
        a,
        [&](auto&& v, auto&&... i) {
          using Out = decltype(b(i...));
          if (v.isRight()) return Out(Ctx<M>::ret(std::move(v), i...));
          return Out(b(i...));
        },
        ins...);
  };
}
namespace detail {
// The outcome inside an inner result, for the inner contexts without inputs
// whose result holds one value (IdentityF, IO).
template <class O>
decltype(auto) peel(O& out) {
  if constexpr (requires { out.value.isRight(); })
    return (out.value);
  else
    return (out);
}
}  // namespace detail

// many: v run until it first fails, giving the results so far (a loop, not
// a recursion); some: as many, but a failure of the first run is the outcome.
template <class M, class Act>
[[nodiscard]] auto many(Act v) {
  return [v = std::move(v)]() {
    using A = detail::ValOf<CatchT<M>, decltype(v())>;
    std::vector<A> xs;
    for (;;) {
      auto out = v();
      auto& o = detail::peel(out);
      if (o.isLeft()) break;
      xs.push_back(std::move(o.fromRight()));
    }
    return Ctx<M>::ret(Outcome<std::vector<A>>::right(std::move(xs)));
  };
}
template <class M, class Act>
[[nodiscard]] auto some(Act v) {
  return [v = std::move(v)]() {
    using A = detail::ValOf<CatchT<M>, decltype(v())>;
    using Res = Outcome<std::vector<A>>;
    auto first = v();
    auto& o = detail::peel(first);
    if (o.isLeft()) return Ctx<M>::ret(Res::left(o.fromLeft()));
    auto rest = many<M>(std::cref(v))();
    auto xs = std::move(detail::peel(rest).fromRight());
    xs.insert(xs.begin(), std::move(o.fromRight()));
    return Ctx<M>::ret(Res::right(std::move(xs)));
  };
}

// mfix<M, A>(f): f given the fixed point as a deferred value, which raises
// "empty mfix argument" when forced after f failed.
template <class M, class A, class F>
[[nodiscard]] auto mfix(F f) {
  return [f = std::move(f)]() {
    auto slot = std::make_shared<std::optional<Outcome<A>>>();
    auto p = Kern::Lazy<A>::defer([slot]() -> A {
      if (!*slot) throw Kern::NonTermination();
      if ((*slot)->isLeft()) detail::emptyMfixArgument();
      return (*slot)->fromRight();
    });
    auto out = f(p);
    *slot = detail::peel(out);
    return out;
  };
}

// ---- folding: the successes, in the inner structure's order -----------------------

// The Right values of a run over VectorF, MaybeF or IdentityF.
template <class Act>
[[nodiscard]] auto rights(const Act& m) {
  auto out = m();
  using O = decltype(out);
  auto one = [](auto& xs, auto& e) {
    if (e.isRight()) xs.push_back(e.fromRight());
  };
  if constexpr (requires { out.value.isRight(); }) {
    std::vector<typename decltype(out.value)::right_type> xs;
    one(xs, out.value);
    return xs;
  } else if constexpr (requires { out->isRight(); out.has_value(); }) {
    std::vector<typename O::value_type::right_type> xs;
    if (out) one(xs, *out);
    return xs;
  } else {
    std::vector<typename O::value_type::right_type> xs;
    for (auto& e : out) one(xs, e);
    return xs;
  }
}
template <class Act>
[[nodiscard]] auto toList(const Act& m) {
  return rights(m);
}
template <class Act>
[[nodiscard]] std::size_t length(const Act& m) {
  return rights(m).size();
}
template <class Act>
[[nodiscard]] bool null(const Act& m) {
  return rights(m).empty();
}
template <class Act, class X>
[[nodiscard]] bool elem(const X& x, const Act& m) {
  for (const auto& y : rights(m))
    if (y == x) return true;
  return false;
}
template <class F, class Z, class Act>
[[nodiscard]] Z foldr(F f, Z z, const Act& m) {
  auto xs = rights(m);
  for (auto it = xs.rbegin(); it != xs.rend(); ++it) z = f(*it, std::move(z));
  return z;
}
template <class F, class Z, class Act>
[[nodiscard]] Z foldl(F f, Z z, const Act& m) {
  for (auto&& x : rights(m)) z = f(std::move(z), x);
  return z;
}
template <class Act>
[[nodiscard]] auto sum(const Act& m) {
  using A = typename decltype(rights(m))::value_type;
  return foldl([](A a, const A& b) { return a + b; }, A(0), m);
}
template <class Act>
[[nodiscard]] auto product(const Act& m) {
  using A = typename decltype(rights(m))::value_type;
  return foldl([](A a, const A& b) { return a * b; }, A(1), m);
}
template <class F, class Act>
[[nodiscard]] auto foldr1(F f, const Act& m) {
  auto xs = rights(m);
  if (xs.empty()) detail::emptyStructure("foldr1");
  typename decltype(xs)::value_type z = xs.back();  // not a proxy into xs
  for (auto i = xs.size() - 1; i-- > 0;) z = f(xs[i], std::move(z));
  return z;
}
template <class F, class Act>
[[nodiscard]] auto foldl1(F f, const Act& m) {
  auto xs = rights(m);
  if (xs.empty()) detail::emptyStructure("foldl1");
  typename decltype(xs)::value_type z = xs.front();  // not a proxy into xs
  for (std::size_t i = 1; i < xs.size(); ++i) z = f(std::move(z), xs[i]);
  return z;
}
template <class Act>
[[nodiscard]] auto maximum(const Act& m) {
  auto xs = rights(m);
  if (xs.empty()) detail::emptyStructure("maximum");
  typename decltype(xs)::value_type z = xs.front();  // not a proxy into xs
  for (std::size_t i = 1; i < xs.size(); ++i)
    if (!(xs[i] < z)) z = xs[i];
  return z;
}
template <class Act>
[[nodiscard]] auto minimum(const Act& m) {
  auto xs = rights(m);
  if (xs.empty()) detail::emptyStructure("minimum");
  typename decltype(xs)::value_type z = xs.front();  // not a proxy into xs
  for (std::size_t i = 1; i < xs.size(); ++i)
    if (xs[i] < z) z = xs[i];
  return z;
}

}  // namespace Control::Monad::Catch::Pure

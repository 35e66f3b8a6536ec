// Alt<F>: a choice between two structures without an empty one. Slots, in
// order: the Functor of F, alt(x, y) (<!>), some<App>(v) and many<App>(v),
// one or more and zero or more repetitions of v with the Kern::Applicative
// of tag App (F by default). An instance writes alt; AltBase gives some and
// many as the two deferred values S = ((:) <$> v) <*> M and M = S <!> pure []
// that refer to each other. Where every step needs the other value first (a
// present optional, a non-empty vector) the result demands itself and
// raises Kern::NonTermination ("<<loop>>") instead of recursing.
//
// Rows: optional values, vectors, Either (the left error dropped), NonEmpty,
// IO actions (a failure of the left action runs the right one; asynchronous
// exceptions pass through), Identity, Proxy, the semigroup First and Last,
// WrappedApplicative over a Kern::Alternative.
// The hash-map row is in Data/Functor/Bind/HashMap.hpp.
//
// optional<App>(v): (Just <$> v) <!> pure Nothing. Magic wraps a function
// that works for every element type, as some and many do.
#pragma once

#include <cxxabi.h>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Alternative.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Conc.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Identity.hpp>
#include <Kern/Layers.hpp>
#include <Kern/Layers/Applicative.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/LazyList.hpp>
#include <Kern/MonoidWrappers.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Proxy.hpp>

#include <Data/Functor/Bind/Class.hpp>

namespace Data::Functor::Alt {

using ::Data::Functor::Bind::Class::forced;

template <class F>
struct Alt;

template <class F>
concept AltTag = requires {
  sizeof(Alt<F>);
};

namespace detail {
using ::Data::Functor::Bind::Class::detail::Plain;
template <class X>
using Arg = Kern::TyConArg<Plain<X>>;
// The list cons for the repetitions: a in front of xs.
struct Cons {
  template <class A>
  auto operator()(const A& a) const {
    return [a](const std::vector<A>& xs) {
      std::vector<A> r;
      r.reserve(xs.size() + 1);
      r.push_back(a);
      r.insert(r.end(), xs.begin(), xs.end());
      return r;
    };
  }
};
// The endless list of a.
template <class A>
Kern::LazyList<A> repeat(A a) {
  return Kern::LazyList<A>::defer([a] { return Kern::LazyList<A>::cons(a, repeat(a)); });
}
// What the repetitions of v hold and how F [A] is stored: a structure's own
// type; for a layer, whose actions are callables of their own types, the
// layer's std::function (Kern::Layers::Action).
template <class F>
concept HasApply = requires { typename F::template apply<int>; };
template <class F, class V>
struct Repeated {
  using A = Arg<V>;
  using List = typename F::template apply<std::vector<A>>;
};
template <class F, class V>
requires(!HasApply<F>)
struct Repeated<F, V> {
  using A = Kern::Forced<Kern::Layers::ValueOf<F, Plain<V>>>;
  using List = Kern::Layers::Action<F, std::vector<A>>;
};
// Runs body; false when it failed synchronously. What must never be
// swallowed passes through: kern's asynchronous exceptions (whatever was
// thrown to the thread, of any type) and the unwinding of a cancelled thread.
template <class Body>
bool runsWithoutSyncFailure(Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (abi::__forced_unwind&) {
    throw;
  } catch (...) {
    if (Kern::detail::isAsyncException(std::current_exception())) throw;
  }
  return false;
}
}  // namespace detail

namespace detail {
// The step of the repetitions: (\x xs -> x : xs) <$> v <*> rest.
template <class F, class App, class V, class Rest>
auto repeatStep(const V& v, Rest&& rest) {
  using A = typename Repeated<F, V>::A;
  return Kern::Applicative<App>::liftA2([](const auto& g, const std::vector<A>& xs) { return g(xs); },
                                        Kern::Functor<F>::fmap(Cons{}, forced(v)), std::forward<Rest>(rest));
}
// A layer's many as an action: each run builds S and M = S <!> pure []
// afresh around a copy of itself. Cells of actions that refer to each
// other would form a cycle that reference counting never frees.
template <class Self, class F, class App, class V>
struct ManyRun {
  using A = typename Repeated<F, V>::A;
  using List = typename Repeated<F, V>::List;
  V v;
  template <class... In>
  typename Kern::Layers::Ctx<F>::template Out<std::vector<A>> operator()(In&&... ins) const {
    auto s = repeatStep<F, App>(v, [this] { return List(*this); });
    return Self::alt(std::move(s), Kern::Applicative<App>::pure(std::vector<A>{}))(std::forward<In>(ins)...);
  }
};
}  // namespace detail

template <class Self, class F>
struct AltBase {
  // The default repetitions: S and M, each computed at most once.
  template <class App, class V>
  static auto defaultMany(const V& v) {
    using A = typename detail::Repeated<F, V>::A;
    using FL = typename detail::Repeated<F, V>::List;
    if constexpr (detail::HasApply<F>) {
      return Kern::Lazy<FL>::fix([v](const Kern::Lazy<FL>& m) -> FL {
        auto s = Kern::Lazy<FL>::defer([v, m]() -> FL { return detail::repeatStep<F, App>(v, [&m]() -> const FL& { return *m; }); });
        return Self::alt(s, Kern::Applicative<App>::pure(std::vector<A>{}));
      });
    } else {
      return Kern::Lazy<FL>(FL(detail::ManyRun<Self, F, App, V>{v}));
    }
  }
  template <class App, class V>
  static auto defaultSome(const V& v) {
    using FL = typename detail::Repeated<F, V>::List;
    auto m = defaultMany<App>(v);
    return detail::repeatStep<F, App>(v, [&m]() -> const FL& { return *m; });
  }
  template <class App = F, class V>
  static auto some(const V& v) {
    return Self::template defaultSome<App>(v);
  }
  template <class App = F, class V>
  static auto many(const V& v) {
    return *Self::template defaultMany<App>(v);
  }
};

// Rows whose repetitions use their own applicative whatever the caller names.
template <class Self, class F>
struct AltOwnRepetitions : AltBase<Self, F> {
  template <class App = F, class V>
  static auto some(const V& v) {
    return AltBase<Self, F>::template defaultSome<F>(v);
  }
  template <class App = F, class V>
  static auto many(const V& v) {
    return *AltBase<Self, F>::template defaultMany<F>(v);
  }
};

// ---- front ends ------------------------------------------------------------------------

// x <!> y
template <class F = void, class X, class Y>
[[nodiscard]] auto alt(const X& x, const Y& y) {
  return Alt<::Data::Functor::Bind::Class::detail::Tag<F, X>>::alt(x, y);
}
template <class F = void, class App = F, class V>
[[nodiscard]] auto some(const V& v) {
  using T = ::Data::Functor::Bind::Class::detail::Tag<F, V>;
  return Alt<T>::template some<std::conditional_t<std::is_void_v<App>, T, App>>(v);
}
template <class F = void, class App = F, class V>
[[nodiscard]] auto many(const V& v) {
  using T = ::Data::Functor::Bind::Class::detail::Tag<F, V>;
  return Alt<T>::template many<std::conditional_t<std::is_void_v<App>, T, App>>(v);
}
// optional v: (Just <$> v) <!> pure Nothing.
template <class F = void, class App = F, class V>
[[nodiscard]] auto optional(const V& v) {
  using T = ::Data::Functor::Bind::Class::detail::Tag<F, V>;
  using G = std::conditional_t<std::is_void_v<App>, T, App>;
  using A = typename detail::Repeated<T, V>::A;
  return Alt<T>::alt(Kern::Functor<T>::fmap([](const A& a) { return std::optional<A>(a); }, forced(v)),
                     Kern::Applicative<G>::pure(std::optional<A>()));
}

// A function over every element type, as some and many are.
template <class Fn>
struct Magic {
  Fn f;
  [[nodiscard]] const Fn& runMagic() const noexcept { return f; }
};

// Alt as a value, its four slots in order.
namespace slots {
template <class F>
struct AltS {
  template <class X, class Y>
  auto operator()(const X& x, const Y& y) const {
    return Alt<F>::alt(x, y);
  }
};
template <class F>
struct SomeS {
  template <class App = F, class V>
  auto operator()(const V& v) const {
    return Alt<F>::template some<App>(v);
  }
};
template <class F>
struct ManyS {
  template <class App = F, class V>
  auto operator()(const V& v) const {
    return Alt<F>::template many<App>(v);
  }
};
}  // namespace slots
template <class F, class Fun = Kern::FunctorTable<F>, class A = slots::AltS<F>, class S = slots::SomeS<F>,
          class M = slots::ManyS<F>>
struct AltTable {
  Fun functor{};
  A alt{};
  S some{};
  M many{};
};
template <class F, class Fun, class A, class S, class M>
[[nodiscard]] constexpr AltTable<F, Fun, A, S, M> makeAltTable(Fun functor, A alt, S some, M many) {
  return {std::move(functor), std::move(alt), std::move(some), std::move(many)};
}
template <AltTag F>
[[nodiscard]] constexpr AltTable<F> altTable() {
  return {};
}

// ---- rows ------------------------------------------------------------------------------

// The first present value; y is looked at only after an absent x.
template <>
struct Alt<Kern::MaybeF> : AltOwnRepetitions<Alt<Kern::MaybeF>, Kern::MaybeF> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X& x, const Y& y) {
    const auto& a = forced(x);
    if (a) return a;
    return forced(y);
  }
};

template <>
struct Alt<Kern::VectorF> : AltOwnRepetitions<Alt<Kern::VectorF>, Kern::VectorF> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X& x, const Y& y) {
    detail::Plain<X> out = forced(x);
    const auto& b = forced(y);
    out.insert(out.end(), b.begin(), b.end());
    return out;
  }
};

// A Left gives y: the left error is dropped.
template <class E>
struct Alt<Kern::EitherF<E>> : AltOwnRepetitions<Alt<Kern::EitherF<E>>, Kern::EitherF<E>> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X& x, const Y& y) {
    const auto& a = forced(x);
    if (a.isRight()) return a;
    return forced(y);
  }
};

template <>
struct Alt<Kern::NonEmptyF> : AltOwnRepetitions<Alt<Kern::NonEmptyF>, Kern::NonEmptyF> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X& x, const Y& y) {
    detail::Plain<X> out = forced(x);
    const auto& b = forced(y);
    out.tail.reserve(out.tail.size() + 1 + b.tail.size());
    out.tail.push_back(b.head);
    out.tail.insert(out.tail.end(), b.tail.begin(), b.tail.end());
    return out;
  }
};

// IO actions. x <!> y runs x, and y if x fails synchronously; y runs masked
// (interruptibly), as a handler does. A kill or an interrupt delivered while
// x runs passes through: it is never taken for x's failure. Operands may be
// Kern::Lazy cells of actions, forced inside the protection.
template <>
struct Alt<Kern::Layers::IO> : AltBase<Alt<Kern::Layers::IO>, Kern::Layers::IO> {
  template <class X, class Y>
  static auto alt(X x, Y y) {
    return [x = std::move(x), y = std::move(y)] {
      using R = std::remove_cvref_t<decltype(Kern::Layers::detail::callU(forced(x)))>;
      std::optional<R> r;
      if (detail::runsWithoutSyncFailure([&] { r.emplace(Kern::Layers::detail::callU(forced(x))); }))
        return std::move(*r);
      return Kern::Conc::mask_([&] { return Kern::Layers::detail::callU(forced(y)); });
    };
  }
  // Runs v until it fails synchronously, in a loop; the first run is not
  // protected.
  template <class App = Kern::Layers::IO, class V>
  static auto some(V v) {
    return [v = std::move(v)] {
      using A = std::remove_cvref_t<decltype(Kern::Layers::detail::callU(forced(v)))>;
      std::vector<A> out;
      out.push_back(Kern::Layers::detail::callU(forced(v)));
      while (detail::runsWithoutSyncFailure([&] { out.push_back(Kern::Layers::detail::callU(forced(v))); })) {
      }
      return out;
    };
  }
  template <class App = Kern::Layers::IO, class V>
  static auto many(V v) {
    return [v = std::move(v)] {
      using A = std::remove_cvref_t<decltype(Kern::Layers::detail::callU(forced(v)))>;
      std::vector<A> out;
      while (detail::runsWithoutSyncFailure([&] { out.push_back(Kern::Layers::detail::callU(forced(v))); })) {
      }
      return out;
    };
  }
};

// The first operand; some and many are the endless list of its value.
template <>
struct Alt<Kern::IdentityF> : AltBase<Alt<Kern::IdentityF>, Kern::IdentityF> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X& x, const Y&) {
    return forced(x);
  }
  template <class App = Kern::IdentityF, class V>
  static auto some(const V& v) {
    return Kern::Identity<Kern::LazyList<detail::Arg<V>>>{detail::repeat(forced(v).value)};
  }
  template <class App = Kern::IdentityF, class V>
  static auto many(const V& v) {
    return some(v);
  }
};

template <>
struct Alt<Kern::ProxyF> : AltBase<Alt<Kern::ProxyF>, Kern::ProxyF> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X&, const Y&) {
    return {};
  }
  template <class App = Kern::ProxyF, class V>
  static auto some(const V&) {
    return Kern::Proxy<std::vector<detail::Arg<V>>>{};
  }
  template <class App = Kern::ProxyF, class V>
  static auto many(const V&) {
    return Kern::Proxy<std::vector<detail::Arg<V>>>{};
  }
};

// The semigroup First: x, y never looked at; its repetitions endless.
template <>
struct Alt<Kern::FirstF> : AltBase<Alt<Kern::FirstF>, Kern::FirstF> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X& x, const Y&) {
    return forced(x);
  }
  template <class App = Kern::FirstF, class V>
  static auto some(const V& v) {
    return Kern::First<Kern::LazyList<detail::Arg<V>>>{detail::repeat(forced(v).value)};
  }
  template <class App = Kern::FirstF, class V>
  static auto many(const V& v) {
    return some(v);
  }
};

// The semigroup Last: y, x never looked at; some is [a], many [].
template <>
struct Alt<Kern::LastF> : AltBase<Alt<Kern::LastF>, Kern::LastF> {
  template <class X, class Y>
  static detail::Plain<Y> alt(const X&, const Y& y) {
    return forced(y);
  }
  template <class App = Kern::LastF, class V>
  static auto some(const V& v) {
    return Kern::Last<std::vector<detail::Arg<V>>>{{forced(v).value}};
  }
  template <class App = Kern::LastF, class V>
  static auto many(const V&) {
    return Kern::Last<std::vector<detail::Arg<V>>>{{}};
  }
};

// WrappedApplicative over a Kern::Alternative: <!> is its <|>; some and many
// are the defaults over that <|>, not the Alternative's own.
template <class F>
struct Alt<::Data::Functor::Bind::Class::WrappedApplicativeF<F>>
    : AltBase<Alt<::Data::Functor::Bind::Class::WrappedApplicativeF<F>>,
              ::Data::Functor::Bind::Class::WrappedApplicativeF<F>> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X& x, const Y& y) {
    return {Kern::Alternative<F>::orElse(forced(x).value, forced(y).value)};
  }
};

}  // namespace Data::Functor::Alt

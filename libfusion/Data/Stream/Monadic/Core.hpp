// Streams, steps, boxes and the contexts streams run in.
//
// A stream is a step function over a private state: Stream<M, S, F> holds
// the step callable F (from const S& to an action of the context M giving a
// Step<T, S>) and the initial state. Every transformer wraps its input's
// state in its own and builds a new step callable around the input's, so a
// chain of transformers ending in a consumer is one loop the compiler sees
// whole: no intermediate sequence, no call through a pointer.
//
// Contexts are policies (Context<M>): the identity box (BoxF), Kern's
// identity, optional (MaybeF) and choice (EitherF<E>) contexts, and every
// direct context with a state type (the I/O context and the state threads of
// the primitive-memory layer), whose actions are plain values computed when
// the step function is called. Stepping a state runs its effects; stepping
// it again runs them again.
//
// Elements are stored as given. A stream of Kern::Lazy elements keeps them
// unevaluated, and the pure transformers (map, zipWith, the pure folds and
// scans) then defer the caller's function to the first demand; over plain
// values the function runs at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include <Kern/Defer.hpp>
#include <Kern/Either.hpp>
#include <Kern/Identity.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/TyCon.hpp>

namespace Data::Stream::Monadic {

using Int = std::int64_t;
using Unit = std::monostate;

// ---------------------------------------------------------------- Box

// The identity container: one field, stored as given.
template <class T>
struct Box {
  T unBox;
};
template <class T>
Box(T) -> Box<T>;

struct BoxF {
  template <class A>
  using apply = Box<A>;
};

// ---------------------------------------------------------------- Steps

template <class T, class S>
struct Yield {
  T element;
  S state;
};
template <class T, class S>
Yield(T, S) -> Yield<T, S>;

template <class S>
struct Skip {
  S state;
};
template <class S>
Skip(S) -> Skip<S>;

struct Done {};

enum class StepKind : unsigned char { Yield, Skip, Done };

// What yield() and skip() of a Step give: the fields of the constructor it
// holds, by reference.
template <class T, class S>
struct YieldFields {
  T& element;
  S& state;
};
template <class S>
struct SkipFields {
  S& state;
};

namespace detail {

template <class T, class S>
inline constexpr bool trivialStep = std::is_trivially_copyable_v<T>&& std::is_trivially_copyable_v<S>&&
    std::is_default_constructible_v<T>&& std::is_default_constructible_v<S>;

// The storage of a Step. Over plain (trivially copyable, default
// constructible) elements and states it is a plain struct of the kind, one
// element and one state, which the compiler keeps in registers through a
// fused loop (a union there ends up in memory, written in parts and read
// whole).
template <class T, class S, bool = trivialStep<T, S>>
struct StepStore {
  StepKind kind;
  T element{};
  S state{};
  explicit StepStore(Yield<T, S>&& v) noexcept : kind(StepKind::Yield), element(v.element), state(v.state) {}
  explicit StepStore(Skip<S>&& v) noexcept : kind(StepKind::Skip), state(v.state) {}
  explicit StepStore(Done) noexcept : kind(StepKind::Done) {}
  T& yieldElement() noexcept { return element; }
  S& yieldState() noexcept { return state; }
  S& skipState() noexcept { return state; }
};

// Other elements and states: the constructor's fields built in place in
// raw storage (zeroed for Done), so that no copy reads bytes that were
// never written.
template <class T, class S>
struct StepStore<T, S, false> {
  StepKind kind;
  explicit StepStore(Yield<T, S>&& v) : kind(StepKind::Yield) {
    ::new (static_cast<void*>(raw)) Yield<T, S>(std::move(v));
  }
  explicit StepStore(Skip<S>&& v) : kind(StepKind::Skip) { ::new (static_cast<void*>(raw)) Skip<S>(std::move(v)); }
  explicit StepStore(Done) noexcept : kind(StepKind::Done) { clear(); }
  StepStore(const StepStore& o) : kind(StepKind::Done) { construct(o); }
  StepStore(StepStore&& o) noexcept(std::is_nothrow_move_constructible_v<T>&& std::is_nothrow_move_constructible_v<S>)
      : kind(StepKind::Done) {
    construct(std::move(o));
  }
  StepStore& operator=(const StepStore& o) {
    if (this != &o) {
      destroy();
      construct(o);
    }
    return *this;
  }
  StepStore& operator=(StepStore&& o) noexcept(
      std::is_nothrow_move_constructible_v<T>&& std::is_nothrow_move_constructible_v<S>) {
    if (this != &o) {
      destroy();
      construct(std::move(o));
    }
    return *this;
  }
  ~StepStore() { destroy(); }
  T& yieldElement() noexcept { return y().element; }
  S& yieldState() noexcept { return y().state; }
  S& skipState() noexcept { return s().state; }

 private:
  Yield<T, S>& y() noexcept { return *std::launder(reinterpret_cast<Yield<T, S>*>(raw)); }
  Skip<S>& s() noexcept { return *std::launder(reinterpret_cast<Skip<S>*>(raw)); }
  void clear() noexcept { std::memset(raw, 0, sizeof raw); }
  // Builds o's constructor here (copied, or moved from an rvalue o); the
  // kind is Done until that succeeds, so a throwing copy leaves nothing to
  // destroy.
  template <class O>
  void construct(O&& o) {
    kind = StepKind::Done;
    auto& src = const_cast<StepStore&>(static_cast<const StepStore&>(o));
    constexpr bool move = !std::is_lvalue_reference_v<O>;
    if (src.kind == StepKind::Yield) {
      if constexpr (move)
        ::new (static_cast<void*>(raw)) Yield<T, S>(std::move(src.y()));
      else
        ::new (static_cast<void*>(raw)) Yield<T, S>(std::as_const(src.y()));
    } else if (src.kind == StepKind::Skip) {
      if constexpr (move)
        ::new (static_cast<void*>(raw)) Skip<S>(std::move(src.s()));
      else
        ::new (static_cast<void*>(raw)) Skip<S>(std::as_const(src.s()));
    } else {
      clear();
    }
    kind = src.kind;
  }
  void destroy() noexcept {
    if (kind == StepKind::Yield)
      y().~Yield<T, S>();
    else if (kind == StepKind::Skip)
      s().~Skip<S>();
    kind = StepKind::Done;
  }

  alignas(Yield<T, S>) alignas(
      Skip<S>) unsigned char raw[sizeof(Yield<T, S>) > sizeof(Skip<S>) ? sizeof(Yield<T, S>) : sizeof(Skip<S>)];
};

}  // namespace detail

// The outcome of one step, its constructors in the order Yield, Skip, Done.
template <class T, class S>
class Step {
 public:
  using element_type = T;
  using state_type = S;

  Step(Yield<T, S> y) : v_(std::move(y)) {}
  Step(Skip<S> s) : v_(std::move(s)) {}
  Step(Done) noexcept : v_(Done{}) {}
  // A Skip passed on from another step over the same state type.
  Step(SkipFields<S>&& s) : v_(Skip<S>{std::move(s.state)}) {}

  [[nodiscard]] StepKind kind() const noexcept { return v_.kind; }
  [[nodiscard]] bool isYield() const noexcept { return v_.kind == StepKind::Yield; }
  [[nodiscard]] bool isSkip() const noexcept { return v_.kind == StepKind::Skip; }
  [[nodiscard]] bool isDone() const noexcept { return v_.kind == StepKind::Done; }

  // The fields of the constructor that kind() reports.
  [[nodiscard]] YieldFields<T, S> yield() & noexcept { return {v_.yieldElement(), v_.yieldState()}; }
  [[nodiscard]] YieldFields<const T, const S> yield() const& noexcept {
    auto& v = const_cast<detail::StepStore<T, S>&>(v_);
    return {v.yieldElement(), v.yieldState()};
  }
  [[nodiscard]] SkipFields<S> skip() & noexcept { return {v_.skipState()}; }
  [[nodiscard]] SkipFields<const S> skip() const& noexcept {
    return {const_cast<detail::StepStore<T, S>&>(v_).skipState()};
  }

 private:
  detail::StepStore<T, S> v_;
};

// ---------------------------------------------------------------- Contexts

// Context<M>: Act<T> (an action giving T), pure(x), and, so that consumers
// are loops rather than chains of continuations, ok(a) (the action gave a
// value), get(a) (that value) and abort<U>(a) (the same early exit, as an
// action giving U). alwaysOk contexts have no early exit.
template <class M, class = void>
struct Context;

namespace detail {
struct NoExit {
  static constexpr bool alwaysOk = true;
  template <class A>
  static constexpr bool ok(const A&) noexcept {
    return true;
  }
};
}  // namespace detail

template <>
struct Context<BoxF> : detail::NoExit {
  template <class T>
  using Act = Box<T>;
  template <class X>
  static Act<std::decay_t<X>> pure(X&& x) {
    return {std::forward<X>(x)};
  }
  template <class T>
  static T& get(Box<T>& a) noexcept {
    return a.unBox;
  }
  template <class U, class A>
  [[noreturn]] static Act<U> abort(A&&) {
    __builtin_unreachable();
  }
};

template <>
struct Context<Kern::IdentityF> : detail::NoExit {
  template <class T>
  using Act = Kern::Identity<T>;
  template <class X>
  static Act<std::decay_t<X>> pure(X&& x) {
    return {std::forward<X>(x)};
  }
  template <class T>
  static T& get(Kern::Identity<T>& a) noexcept {
    return a.value;
  }
  template <class U, class A>
  [[noreturn]] static Act<U> abort(A&&) {
    __builtin_unreachable();
  }
};

template <>
struct Context<Kern::MaybeF> {
  static constexpr bool alwaysOk = false;
  template <class T>
  using Act = std::optional<T>;
  template <class X>
  static Act<std::decay_t<X>> pure(X&& x) {
    return Act<std::decay_t<X>>(std::in_place, std::forward<X>(x));
  }
  template <class T>
  static bool ok(const std::optional<T>& a) noexcept {
    return a.has_value();
  }
  template <class T>
  static T& get(std::optional<T>& a) noexcept {
    return *a;
  }
  template <class U, class A>
  static Act<U> abort(A&&) noexcept {
    return std::nullopt;
  }
};

template <class E>
struct Context<Kern::EitherF<E>> {
  static constexpr bool alwaysOk = false;
  template <class T>
  using Act = Kern::Either<E, T>;
  template <class X>
  static Act<std::decay_t<X>> pure(X&& x) {
    return Act<std::decay_t<X>>::right(std::forward<X>(x));
  }
  template <class T>
  static bool ok(const Kern::Either<E, T>& a) noexcept {
    return a.isRight();
  }
  template <class T>
  static T& get(Kern::Either<E, T>& a) {
    return a.fromRight();
  }
  template <class U, class T>
  static Act<U> abort(Kern::Either<E, T>&& a) {
    return Act<U>::left(std::move(a.fromLeft()));
  }
};

// A direct context: an empty tag with a state type, as the primitive-memory
// layer's IO and ST<S>. Its action is the value itself, computed (effects
// and all) when the step function is called.
template <class M>
struct Context<M, std::enable_if_t<std::is_empty_v<M> && sizeof(typename M::state_type*) != 0>> : detail::NoExit {
  template <class T>
  using Act = T;
  template <class X>
  static std::decay_t<X> pure(X&& x) {
    return std::forward<X>(x);
  }
  template <class T>
  static T& get(T& a) noexcept {
    return a;
  }
  template <class U, class A>
  [[noreturn]] static U abort(A&&) {
    __builtin_unreachable();
  }
};

template <class M>
concept StreamContext = requires {
  sizeof(Context<M>);
};

template <class M, class T>
using Act = typename Context<M>::template Act<T>;

// return: x as an action of M with no effect.
template <class M, class X>
[[nodiscard]] auto ret(X&& x) {
  return Context<M>::pure(std::forward<X>(x));
}

namespace detail {

template <class M, class A>
using ActValue = std::remove_cvref_t<decltype(Context<M>::get(std::declval<A&>()))>;

// >>=: k receives the action's value as an rvalue; an early exit of the
// action is the result, k is not called.
template <class M, class A, class K>
auto bind(A a, K&& k) {
  using C = Context<M>;
  if constexpr (C::alwaysOk) {
    return std::forward<K>(k)(std::move(C::get(a)));
  } else {
    using R = decltype(std::forward<K>(k)(std::move(C::get(a))));
    if (!C::ok(a)) return C::template abort<ActValue<M, R>>(std::move(a));
    return std::forward<K>(k)(std::move(C::get(a)));
  }
}

// An action of a caller's function whose value is discarded; in a direct
// context the function may return nothing.
template <class M, class F, class... A>
auto runDiscarding(F& f, A&&... a) {
  if constexpr (std::is_void_v<std::invoke_result_t<F&, A...>>) {
    std::invoke(f, std::forward<A>(a)...);
    return ret<M>(Unit{});
  } else {
    return std::invoke(f, std::forward<A>(a)...);
  }
}

// A pure function as an action function: return of its result.
template <class M, class F>
auto returning(F f) {
  return [f = std::move(f)](auto&&... a) { return ret<M>(f(std::forward<decltype(a)>(a)...)); };
}

}  // namespace detail

// ---------------------------------------------------------------- Streams

template <class M, class S, class F>
struct Stream;

template <class Str>
using StepOf = detail::ActValue<typename Str::monad_type,
                                std::invoke_result_t<const typename Str::step_type&, const typename Str::state_type&>>;
template <class Str>
using ElemOf = typename StepOf<Str>::element_type;

namespace detail {

template <class Str>
class StreamIterator {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using T = ElemOf<Str>;

 public:
  using value_type = T;
  using difference_type = std::ptrdiff_t;
  using iterator_concept = std::input_iterator_tag;

  StreamIterator() = default;
  explicit StreamIterator(const Str& s) : str_(&s), state_(std::in_place, s.state) { advance(); }
  StreamIterator(StreamIterator&&) = default;
  StreamIterator& operator=(StreamIterator&&) = default;

  const T& operator*() const { return *current_; }
  StreamIterator& operator++() {
    advance();
    return *this;
  }
  void operator++(int) { advance(); }
  friend bool operator==(const StreamIterator& i, std::default_sentinel_t) noexcept { return !i.state_; }

 private:
  void advance() {
    for (;;) {
      auto a = str_->step(*state_);
      auto& o = Context<M>::get(a);
      if (o.isYield()) {
        current_.emplace(std::move(o.yield().element));
        state_.emplace(std::move(o.yield().state));
        return;
      }
      if (o.isDone()) {
        state_.reset();
        current_.reset();
        return;
      }
      state_.emplace(std::move(o.skip().state));
    }
  }

  const Str* str_ = nullptr;
  std::optional<S> state_;
  std::optional<T> current_;
};

}  // namespace detail

// The step function first, then the initial state.
template <class M, class S, class F>
struct Stream {
  using monad_type = M;
  using state_type = S;
  using step_type = F;

  F step;
  S state;

  // Streams of contexts without an early exit are input ranges: each
  // iteration steps from the initial state, running the effects again.
  [[nodiscard]] auto begin() const requires Context<M>::alwaysOk { return detail::StreamIterator<Stream>(*this); }
  [[nodiscard]] std::default_sentinel_t end() const noexcept requires Context<M>::alwaysOk { return {}; }
};

template <class M, class F, class S>
[[nodiscard]] Stream<M, std::decay_t<S>, std::decay_t<F>> makeStream(F&& step, S&& state) {
  return {std::forward<F>(step), std::forward<S>(state)};
}

namespace detail {

template <class X>
struct IsStream : std::false_type {};
template <class M, class S, class F>
struct IsStream<Stream<M, S, F>> : std::true_type {};

}  // namespace detail

template <class X>
concept AStream = detail::IsStream<std::remove_cvref_t<X>>::value;

namespace detail {

// An optional value held in a stream's state. Unlike std::optional it
// keeps the bytes of an absent value zeroed, and never copies them (g++
// reports copies of std::optional's absent payload as reads of
// uninitialised memory).
template <class T, bool = std::is_trivially_copyable_v<T>&& std::is_default_constructible_v<T>>
class Held {
 public:
  Held() noexcept { clear(); }
  Held(std::nullopt_t) noexcept { clear(); }
  Held(const T& v) : has_(true) { ::new (static_cast<void*>(raw_)) T(v); }
  Held(T&& v) : has_(true) { ::new (static_cast<void*>(raw_)) T(std::move(v)); }
  Held(const Held& o) : has_(o.has_) {
    if (has_)
      ::new (static_cast<void*>(raw_)) T(*o);
    else
      clear();
  }
  Held(Held&& o) noexcept(std::is_nothrow_move_constructible_v<T>) : has_(o.has_) {
    if (has_)
      ::new (static_cast<void*>(raw_)) T(std::move(*o));
    else
      clear();
  }
  Held& operator=(const Held& o) {
    if (this != &o) {
      reset();
      if (o.has_) ::new (static_cast<void*>(raw_)) T(*o);
      has_ = o.has_;
    }
    return *this;
  }
  Held& operator=(Held&& o) noexcept(std::is_nothrow_move_constructible_v<T>) {
    if (this != &o) {
      reset();
      if (o.has_) ::new (static_cast<void*>(raw_)) T(std::move(*o));
      has_ = o.has_;
    }
    return *this;
  }
  ~Held() { reset(); }

  explicit operator bool() const noexcept { return has_; }
  const T& operator*() const& noexcept { return *std::launder(reinterpret_cast<const T*>(raw_)); }
  T& operator*() & noexcept { return *std::launder(reinterpret_cast<T*>(raw_)); }
  const T* operator->() const noexcept { return &**this; }

 private:
  void clear() noexcept { std::memset(raw_, 0, sizeof raw_); }
  void reset() noexcept {
    if (has_) (**this).~T();
    has_ = false;
    clear();
  }
  bool has_ = false;
  alignas(T) unsigned char raw_[sizeof(T)];
};

// Plain values with a default: the value is always initialised, so the
// whole is plainly copyable (and stays in registers through a fused loop).
template <class T>
class Held<T, true> {
 public:
  Held() noexcept {}
  Held(std::nullopt_t) noexcept {}
  Held(const T& v) noexcept : has_(true), v_(v) {}
  // Absent or not by a flag, the value kept either way: no branch to choose.
  Held(bool has, const T& v) noexcept : has_(has), v_(v) {}

  explicit operator bool() const noexcept { return has_; }
  const T& operator*() const& noexcept { return v_; }
  T& operator*() & noexcept { return v_; }
  const T* operator->() const noexcept { return &v_; }

 private:
  bool has_ = false;
  T v_{};
};

// The current state of a consumer's loop: assigned in place, or rebuilt
// where the state type cannot be assigned (states holding callables).
template <class S, bool = std::is_move_assignable_v<S>>
class Cursor {
 public:
  explicit Cursor(const S& s) : s_(s) {}
  const S& get() const noexcept { return s_; }
  void set(S&& s) { s_ = std::move(s); }

 private:
  S s_;
};
template <class S>
class Cursor<S, false> {
 public:
  explicit Cursor(const S& s) : s_(std::in_place, s) {}
  const S& get() const noexcept { return *s_; }
  void set(S&& s) { s_.emplace(std::move(s)); }

 private:
  std::optional<S> s_;
};

// A step function may know that the steps ahead of a state yield: then
// sureYields(s) is a number of steps from s (at most as many as there are)
// that each yield, with no effect, and yieldAt(s), for s with sureYields(s)
// > 0, is the Yield of that step, whose state has at most one fewer ahead.
// A consumer runs those steps as a counted loop that tests nothing per
// element, which compilers treat as they treat a hand loop (merging the
// ends of zipped inputs, vectorising a short inner stream), and steps the
// rest as usual.
template <class F, class S>
concept SureYields = requires(const F& f, const S& s) {
  { f.sureYields(s) } -> std::same_as<std::uint64_t>;
  f.yieldAt(s);
};

// Runs the sure yields of str from s through onYield; s moves past them.
// Gives the result when onYield gives one.
template <class R, class Str, class OnYield>
[[gnu::always_inline]] inline std::optional<Act<typename Str::monad_type, R>> runSure(
    const Str& str, Cursor<typename Str::state_type>& s, OnYield& onYield) {
  if constexpr (SureYields<typename Str::step_type, typename Str::state_type>) {
    for (std::uint64_t k = str.step.sureYields(s.get()); k > 0; --k) {
      auto y = str.step.yieldAt(s.get());
      if (auto r = onYield(std::move(y.element))) return r;
      s.set(std::move(y.state));
    }
  }
  return std::nullopt;
}

// The driving loop from state s0: gives the result action when onYield(x)
// returns one (or the context exits early), nothing when the stream ends.
// onYield returns std::optional of the result action: empty to go on.
// A step function may drive itself (a member run<R>(s0, onYield), used in
// contexts without an early exit), as concatMap does to run each inner
// stream as a loop of its own; it yields the same elements after the same
// effects, only without the steps that yield nothing.
// Always inlined: a driving loop nested in another (an inner stream of
// concatMap) called out of line would keep the consumer's accumulator in
// memory, a load and a store per element.
template <class R, class Str, class OnYield>
[[gnu::always_inline]] inline std::optional<Act<typename Str::monad_type, R>> runFrom(const Str& str, const typename Str::state_type& s0,
                                                        OnYield& onYield) {
  using C = Context<typename Str::monad_type>;
  if constexpr (C::alwaysOk && requires { str.step.template run<R>(s0, onYield); }) {
    return str.step.template run<R>(s0, onYield);
  } else {
    Cursor<typename Str::state_type> s(s0);
    if (auto r = runSure<R>(str, s, onYield)) return r;
    for (;;) {
      auto a = str.step(s.get());
      if constexpr (!C::alwaysOk) {
        if (!C::ok(a)) return C::template abort<R>(std::move(a));
      }
      auto& o = C::get(a);
      switch (o.kind()) {
        case StepKind::Yield: {
          auto y = o.yield();
          if (auto r = onYield(std::move(y.element))) return r;
          s.set(std::move(y.state));
          break;
        }
        case StepKind::Skip:
          s.set(std::move(o.skip().state));
          break;
        case StepKind::Done:
          return std::nullopt;
      }
    }
  }
}

// Drives str to its end (onDone()) or to the first result onYield gives.
template <class R, class Str, class OnYield, class OnDone>
Act<typename Str::monad_type, R> drive(const Str& str, OnYield&& onYield, OnDone&& onDone) {
  if (auto r = runFrom<R>(str, str.state, onYield)) return std::move(*r);
  return onDone();
}

template <class M, class R>
using Stop = std::optional<Act<M, R>>;

// A transformer whose step maps each input outcome to one of its own:
// k(outcome) gives the new action.
template <class M, class S2, class Inner, class K>
auto wrap(Inner inner, S2 init, K k) {
  return makeStream<M>([inner = std::move(inner), k = std::move(k)](const S2& st) { return k(inner, st); },
                       std::move(init));
}

}  // namespace detail

// ---------------------------------------------------------------- Basic operations

namespace detail {
// The transformers that keep the input's state: decide(element, next state)
// gives the action of the output step for an input Yield.
template <class T, AStream Str, class Decide>
auto keepState(Str s, Decide decide) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using Out = Step<T, S>;
  return wrap<M>(std::move(s.step), std::move(s.state), [decide = std::move(decide)](const auto& inner, const S& st) {
    return bind<M>(inner(st), [&decide](auto&& o) -> Act<M, Out> {
      if (o.isYield()) return decide(std::move(o.yield().element), std::move(o.yield().state));
      if (o.isSkip()) return ret<M>(Out(std::move(o.skip())));
      return ret<M>(Out(Done{}));
    });
  });
}

}  // namespace detail

// A stream of f applied to each element; over Lazy elements f runs when the
// element is read.
template <class F, AStream Str>
[[nodiscard]] auto map(F f, Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using T = ElemOf<Str>;
  using R = Kern::DeferredOf<T, const F, T>;
  return detail::keepState<R>(std::move(s), [f = std::move(f)](T&& x, S&& next) {
    return ret<M>(Step<R, S>(Yield<R, S>{Kern::deferTo<R>(f, std::move(x)), std::move(next)}));
  });
}

// <$ of the stream's functor: every element replaced by x.
template <class X, AStream Str>
[[nodiscard]] auto mapConst(X x, Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  return detail::keepState<X>(std::move(s), [x = std::move(x)](auto&&, S&& next) {
    return ret<M>(Step<X, S>(Yield<X, S>{x, std::move(next)}));
  });
}

// A stream of the results of the action f x, run right after the step that
// yielded x.
template <class F, AStream Str>
[[nodiscard]] auto mapM(F f, Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using T = ElemOf<Str>;
  using U = detail::ActValue<M, std::invoke_result_t<const F&, T>>;
  return detail::keepState<U>(std::move(s), [f = std::move(f)](T&& x, S&& next) {
    return detail::bind<M>(f(std::move(x)), [&next](auto&& u) {
      return ret<M>(Step<U, S>(Yield<U, S>{std::move(u), std::move(next)}));
    });
  });
}

// Runs f on every element, in step order, and gives the unit value.
template <class F, AStream Str>
auto mapM_(F f, const Str& s) {
  using M = typename Str::monad_type;
  return detail::drive<Unit>(
      s,
      [&f](auto&& x) -> detail::Stop<M, Unit> {
        auto a = detail::runDiscarding<M>(f, std::move(x));
        if constexpr (!Context<M>::alwaysOk) {
          if (!Context<M>::ok(a)) return Context<M>::template abort<Unit>(std::move(a));
        }
        return std::nullopt;
      },
      [] { return ret<M>(Unit{}); });
}

// Steps the stream to its end and gives the unit value.
template <AStream Str>
auto consume(const Str& s) {
  using M = typename Str::monad_type;
  return detail::drive<Unit>(
      s, [](auto&&) -> detail::Stop<M, Unit> { return std::nullopt; }, [] { return ret<M>(Unit{}); });
}

// The same stream over the context M2: t turns each step action of the
// input's context into one of M2 (a generic callable).
template <class M2, class Tr, AStream Str>
[[nodiscard]] auto trans(Tr t, Str s) {
  using S = typename Str::state_type;
  return makeStream<M2>([t = std::move(t), inner = std::move(s.step)](const S& st) { return t(inner(st)); },
                        std::move(s.state));
}

// No elements: Done at the first step, whatever the state.
template <class M, class T>
[[nodiscard]] auto empty() {
  return makeStream<M>([](const Unit&) { return ret<M>(Step<T, Unit>(Done{})); }, Unit{});
}

// x once, then Done; the state is a flag.
template <class M, class T>
[[nodiscard]] auto singleton(T x) {
  using Out = Step<T, bool>;
  return makeStream<M>(
      [x = std::move(x)](const bool& first) {
        return ret<M>(first ? Out(Yield<T, bool>{x, false}) : Out(Done{}));
      },
      true);
}

// A stream of the contents of the boxes of a stream of boxes (each box
// forced at its step, its content not).
template <AStream Str>
[[nodiscard]] auto unbox(Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using B = ElemOf<Str>;
  using T = std::remove_cvref_t<decltype(Kern::whnf(std::declval<const B&>()).unBox)>;
  return detail::keepState<T>(std::move(s), [](B&& b, S&& next) {
    return ret<M>(Step<T, S>(Yield<T, S>{Kern::whnf(b).unBox, std::move(next)}));
  });
}

// The content, forced.
template <class T>
[[nodiscard]] const T& unBox(const Box<T>& b) {
  Kern::whnf(b.unBox);
  return b.unBox;
}

// return of the box's content, not forced.
template <class M, class T>
[[nodiscard]] auto liftBox(const Box<T>& b) {
  return ret<M>(b.unBox);
}

}  // namespace Data::Stream::Monadic

template <class A>
struct Kern::TyCon<Data::Stream::Monadic::Box<A>> {
  using type = Data::Stream::Monadic::BoxF;
  using arg = A;
};

// Raising, catching and masking in any context, and the bracket family.
//
// The interfaces are traits over a context tag (Kern/Layers.hpp):
//   MonadThrow<M>::throwM<A>(e)                         an action that raises e
//   MonadCatch<M>::catch_<E>(a, h)                      a, with h(e, ins...) on an E
//   MonadMask<M>::mask(body), uninterruptibleMask(body) body(restore, ins...)
//   MonadMask<M>::generalBracket(acquire, release, use) an action giving pair(b, c)
// with use(r, ins...) and release(r, exitCase, ins...) functions to actions.
// The any-exception wrapper is std::exception_ptr (AnyException); catching at
// AnyException catches everything.
#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <iosfwd>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/Conc.hpp>
#include <Kern/Either.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>
#include <Kern/Layers.hpp>
#include <Kern/Layers/Bases.hpp>
#include <Kern/Layers/STM.hpp>
#include <Kern/Show.hpp>

namespace Control::Monad::Catch {

using Kern::Either;
using Kern::Layers::Ctx;
using Kern::Layers::IO;
using Kern::Layers::STM;
using Kern::Layers::Unit;

using AnyException = std::exception_ptr;

template <class E>
[[nodiscard]] AnyException toException(E e) {
  if constexpr (std::is_same_v<E, AnyException>)
    return e;
  else
    return std::make_exception_ptr(std::move(e));
}

namespace detail {
using Kern::Layers::detail::Plain;
// The value type of a result of context L.
template <class L, class O>
using ValOf = typename Ctx<L>::template Val<O>;
// hit(e) when p holds an E, otherwise miss(); both give R.
template <class E, class R, class Hit, class Miss>
R matchException(const AnyException& p, Hit&& hit, Miss&& miss) {
  if constexpr (std::is_same_v<E, AnyException>) {
    return hit(p);
  } else {
    try {
      std::rethrow_exception(p);
    } catch (const E& e) {
      return hit(e);
    } catch (...) {
    }
    return miss();
  }
}
void showExceptionPrec(int d, const AnyException& e, Kern::String& out);
}  // namespace detail

// The exception held, when it is an E.
template <class E>
[[nodiscard]] std::optional<E> fromException(const AnyException& p) {
  return detail::matchException<E, std::optional<E>>(
      p, [](const E& e) { return std::optional<E>(e); }, [] { return std::optional<E>(); });
}

// ---- ExitCase -------------------------------------------------------------------

// How the use step of generalBracket ended.
template <class A>
class ExitCase {
 public:
  enum class Kind : std::uint8_t { Success, Exception, Abort };
  using value_type = A;

  [[nodiscard]] static ExitCase success(A a) { return ExitCase(std::in_place_index<0>, std::move(a)); }
  [[nodiscard]] static ExitCase exception(AnyException e) { return ExitCase(std::in_place_index<1>, std::move(e)); }
  [[nodiscard]] static ExitCase abort() { return ExitCase(std::in_place_index<2>, std::monostate{}); }

  [[nodiscard]] Kind kind() const noexcept { return static_cast<Kind>(v_.index()); }
  [[nodiscard]] const A& value() const { return std::get<0>(v_); }
  [[nodiscard]] const AnyException& exception() const { return std::get<1>(v_); }

  friend std::ostream& operator<<(std::ostream& os, const ExitCase& x) requires Kern::Showable<A> {
    return Kern::showTo(os, x);
  }

 private:
  template <std::size_t I, class X>
  ExitCase(std::in_place_index_t<I> i, X&& x) : v_(i, std::forward<X>(x)) {}
  std::variant<A, AnyException, std::monostate> v_;
};

}  // namespace Control::Monad::Catch

template <Kern::Showable A>
struct Kern::Show<Control::Monad::Catch::ExitCase<A>> : Kern::ShowDefaults<Control::Monad::Catch::ExitCase<A>> {
  using X = Control::Monad::Catch::ExitCase<A>;
  static void showsPrec(int d, const X& x, String& out) {
    switch (x.kind()) {
      case X::Kind::Success:
        Kern::showsUnaryWith(Kern::showsPrecOf<A>, "ExitCaseSuccess", d, x.value(), out);
        break;
      case X::Kind::Exception:
        Kern::showsUnaryWith(Control::Monad::Catch::detail::showExceptionPrec, "ExitCaseException", d, x.exception(),
                             out);
        break;
      case X::Kind::Abort:
        Kern::showString("ExitCaseAbort", out);
        break;
    }
  }
};

#if defined(__cpp_lib_format)
template <Kern::Showable A>
struct std::formatter<Control::Monad::Catch::ExitCase<A>> : Kern::ShowFormatter<Control::Monad::Catch::ExitCase<A>> {};
#endif

namespace Control::Monad::Catch {

// ---- the interfaces ---------------------------------------------------------------

template <class M>
struct MonadThrow;
template <class M>
struct MonadCatch;
template <class M>
struct MonadMask;

template <class M>
concept HasMonadThrow = requires { MonadThrow<M>::template throwM<int>(std::declval<AnyException>()); };
template <class M>
concept HasMonadCatch = HasMonadThrow<M> && requires { typename MonadCatch<M>::Super; };
template <class M>
concept HasMonadMask = HasMonadCatch<M> && requires { typename MonadMask<M>::Super; };

// ---- the I/O context ----------------------------------------------------------------

template <>
struct MonadThrow<IO> {
  template <class A, class E>
  [[nodiscard]] static auto throwM(E e) {
    // Raised when the action runs, not when it is built.
    return [e = std::move(e)]() -> A {
      if constexpr (std::is_same_v<E, AnyException>)
        std::rethrow_exception(e);
      else
        throw e;
    };
  }
};

namespace detail {
// A direct state-thread context, recognised by its shape so that no other
// library is linked: the primitive-memory layer's local state threads.
using Kern::Layers::StateThreadTag;
}  // namespace detail

// A local state thread raises only: the exception is raised, as in I/O, when
// the action runs; catching and masking are I/O's alone.
template <detail::StateThreadTag M>
struct MonadThrow<M> : MonadThrow<IO> {};

template <>
struct MonadCatch<IO> {
  using Super = MonadThrow<IO>;
  template <class E, class Act, class H>
  [[nodiscard]] static auto catch_(Act a, H h) {
    return [a = std::move(a), h = std::move(h)]() {
      using R = detail::Plain<decltype(Kern::Layers::detail::callU(a))>;
      if constexpr (std::is_same_v<E, AnyException>) {
        try {
          return R(Kern::Layers::detail::callU(a));
        } catch (...) {
          return R(Kern::Layers::detail::callU(h, std::current_exception()));
        }
      } else {
        try {
          return R(Kern::Layers::detail::callU(a));
        } catch (const E& e) {
          return R(Kern::Layers::detail::callU(h, e));
        }
      }
    };
  }
};

namespace detail {
// A release that ignores how use ended (bracket's and its kin's): the I/O
// context then builds no exit case for it.
template <class Rel>
struct IgnoringExit {
  Rel rel;
  template <class R, class Ec, class... In>
  auto operator()(const R& r, const Ec&, In&&... ins) const {
    return rel(r, std::forward<In>(ins)...);
  }
};
template <class T>
inline constexpr bool ignoresExit = false;
template <class Rel>
inline constexpr bool ignoresExit<IgnoringExit<Rel>> = true;
// release(r, exitCase()) for the I/O context.
template <class Rel, class R, class MakeEc>
decltype(auto) releaseIO(const Rel& release, const R& r, MakeEc&& exitCase) {
  if constexpr (ignoresExit<Rel>)
    return Kern::Layers::detail::callU(release.rel, r);
  else
    return Kern::Layers::detail::callU(release, r, exitCase());
}

// The restore function of an I/O mask: runs an action in the state on entry.
struct IORestore {
  Kern::Conc::Restore r;
  template <class Act>
  auto operator()(Act act) const {
    return [r = r, act = std::move(act)]() { return r([&] { return Kern::Layers::detail::callU(act); }); };
  }
};
}  // namespace detail

template <>
struct MonadMask<IO> {
  using Super = MonadCatch<IO>;
  template <class Body>
  [[nodiscard]] static auto mask(Body body) {
    return [body = std::move(body)]() {
      return Kern::Conc::mask(
          [&](const Kern::Conc::Restore& r) { return Kern::Layers::detail::callU(body, detail::IORestore{r}); });
    };
  }
  template <class Body>
  [[nodiscard]] static auto uninterruptibleMask(Body body) {
    return [body = std::move(body)]() {
      return Kern::Conc::uninterruptibleMask(
          [&](const Kern::Conc::Restore& r) { return Kern::Layers::detail::callU(body, detail::IORestore{r}); });
    };
  }
  // Masked interruptibly around acquire and release when the caller is
  // unmasked, otherwise in the caller's state throughout; use runs in the
  // caller's state. The unmasked case sets the state directly, as mask and
  // restore would, so that a bracket costs a few state changes and no more.
  template <class Acq, class Rel, class Use>
  [[nodiscard]] static auto generalBracket(Acq acquire, Rel release, Use use) {
    return [acquire = std::move(acquire), release = std::move(release), use = std::move(use)]() {
      using Kern::Layers::detail::callU;
      using Kern::Conc::MaskingState;
      using B = detail::Plain<decltype(callU(use, callU(acquire)))>;
      Kern::Conc::detail::ThreadHot& me = Kern::Conc::detail::hot();
      if (me.mask != MaskingState::Unmasked) {
        auto r = callU(acquire);
        std::optional<B> b;
        try {
          b.emplace(callU(use, std::as_const(r)));
        } catch (...) {
          (void)detail::releaseIO(release, r, [] { return ExitCase<B>::exception(std::current_exception()); });
          throw;
        }
        auto c = detail::releaseIO(release, r, [&] { return ExitCase<B>::success(*b); });
        return std::pair<B, decltype(c)>(std::move(*b), std::move(c));
      }
      struct Unmask {  // leaves the thread unmasked when the scope ends by an exception
        Kern::Conc::detail::ThreadHot& me;
        bool done = false;
        ~Unmask() {
          if (!done) me.mask = MaskingState::Unmasked;
        }
      };
      me.mask = MaskingState::MaskedInterruptible;
      std::optional<B> b;
      Unmask leave{me};
      auto r = callU(acquire);
      try {
        me.mask = MaskingState::Unmasked;
        Kern::Conc::detail::checkPending(me);
        b.emplace(callU(use, std::as_const(r)));
        me.mask = MaskingState::MaskedInterruptible;
      } catch (...) {
        me.mask = MaskingState::MaskedInterruptible;
        (void)detail::releaseIO(release, r, [] { return ExitCase<B>::exception(std::current_exception()); });
        throw;
      }
      auto c = detail::releaseIO(release, r, [&] { return ExitCase<B>::success(*b); });
      leave.done = true;
      me.mask = MaskingState::Unmasked;
      Kern::Conc::detail::checkPending(me);
      return std::pair<B, decltype(c)>(std::move(*b), std::move(c));
    };
  }
};

// ---- the transactional context -------------------------------------------------------

// Raising is as in I/O: the transaction ends and atomically passes the
// exception on, its writes discarded. Catching is the transaction's own: the
// protected action's writes are undone before the handler runs (writes made
// before the catch stay). There is no masking inside a transaction.
template <>
struct MonadThrow<STM> {
  template <class A, class E>
  [[nodiscard]] static auto throwM(E e) {
    return [e = std::move(e)](Kern::STM::Tx& tx) -> A { Kern::STM::throwSTM(tx, e); };
  }
};
template <>
struct MonadCatch<STM> {
  using Super = MonadThrow<STM>;
  template <class E, class Act, class H>
  [[nodiscard]] static auto catch_(Act a, H h) {
    return [a = std::move(a), h = std::move(h)](Kern::STM::Tx& tx) {
      using Kern::Layers::detail::callU;
      using R = detail::Plain<decltype(callU(a, tx))>;
      auto run = [&](Kern::STM::Tx& t) { return R(callU(a, t)); };
      if constexpr (std::is_same_v<E, AnyException>) {
        // Everything but the transaction's own retry and conflict signals.
        namespace S = Kern::STM::detail;
        S::Checkpoint c = tx.checkpoint();
        try {
          return S::nested(tx, c, run);
        } catch (const S::RetrySignal&) {
          throw;
        } catch (const S::ConflictSignal&) {
          throw;
        } catch (...) {
          tx.rollback(c);
          return R(callU(h, std::current_exception(), tx));
        }
      } else {
        return Kern::STM::catchSTM<E>(tx, run, [&](Kern::STM::Tx& t, const E& e) { return R(callU(h, e, t)); });
      }
    };
  }
};

// ---- plain contexts ---------------------------------------------------------------

// The optional value and the list drop the exception.
template <>
struct MonadThrow<Kern::MaybeF> {
  template <class A, class E>
  [[nodiscard]] static auto throwM(E) {
    return [] { return std::optional<A>(); };
  }
};
template <>
struct MonadThrow<Kern::VectorF> {
  template <class A, class E>
  [[nodiscard]] static auto throwM(E) {
    return [] { return std::vector<A>(); };
  }
};

// The either value whose left side is the any-exception wrapper.
using EitherEx = Kern::EitherF<AnyException>;

template <>
struct MonadThrow<EitherEx> {
  template <class A, class E>
  [[nodiscard]] static auto throwM(E e) {
    return [x = toException(std::move(e))] { return Either<AnyException, A>::left(x); };
  }
};
template <>
struct MonadCatch<EitherEx> {
  using Super = MonadThrow<EitherEx>;
  template <class E, class Act, class H>
  [[nodiscard]] static auto catch_(Act a, H h) {
    return [a = std::move(a), h = std::move(h)]() {
      using R = decltype(a());
      R v = a();
      if (v.isRight()) return v;
      return detail::matchException<E, R>(
          v.fromLeft(), [&](const auto& e) { return R(h(e)); }, [&] { return v; });
    };
  }
};
template <>
struct MonadMask<EitherEx> {
  using Super = MonadCatch<EitherEx>;
  struct IdRestore {
    template <class Act>
    Act operator()(Act act) const {
      return act;
    }
  };
  template <class Body>
  [[nodiscard]] static auto mask(Body body) {
    return [body = std::move(body)]() { return body(IdRestore{}); };
  }
  template <class Body>
  [[nodiscard]] static auto uninterruptibleMask(Body body) {
    return mask(std::move(body));
  }
  template <class Acq, class Rel, class Use>
  [[nodiscard]] static auto generalBracket(Acq acquire, Rel release, Use use) {
    return [acquire = std::move(acquire), release = std::move(release), use = std::move(use)]() {
      auto r = acquire();
      using B = typename decltype(use(r.fromRight()))::right_type;
      using C = typename decltype(release(r.fromRight(), ExitCase<B>::abort()))::right_type;
      using Out = Either<AnyException, std::pair<B, C>>;
      if (r.isLeft()) return Out::left(r.fromLeft());
      auto b = use(std::as_const(r.fromRight()));
      if (b.isLeft()) {
        auto c = release(std::as_const(r.fromRight()), ExitCase<B>::exception(b.fromLeft()));
        return Out::left(c.isLeft() ? c.fromLeft() : b.fromLeft());
      }
      auto c = release(std::as_const(r.fromRight()), ExitCase<B>::success(b.fromRight()));
      if (c.isLeft()) return Out::left(c.fromLeft());
      return Out::right(std::pair<B, C>(std::move(b.fromRight()), std::move(c.fromRight())));
    };
  }
};

}  // namespace Control::Monad::Catch

#include <Control/Monad/Catch/Layers.hpp>
#include <Control/Monad/Catch/Derived.hpp>

// The throw, catch and mask interfaces for every context layer: each
// operation calls the inner context's operation once, threading the layer's
// environment, state, output or abort through it. Included by
// Control/Monad/Catch.hpp.
#pragma once

#include <Control/Monad/Catch.hpp>

namespace Control::Monad::Catch {

namespace detail {
// The exit case of an inner use that gave the layer's value inside a wrapper.
template <class B, class X, class Get>
ExitCase<B> outerCase(const ExitCase<X>& ec, Get&& get) {
  // Rebuilds the exit case around the bare value B. A success holding the pair (5, "log") with a
  // get that takes the first half becomes a success holding 5. The getter is called in the success
  // branch alone, so it may assume that a value exists.
  switch (ec.kind()) {
    case ExitCase<X>::Kind::Success:
      return ExitCase<B>::success(get(ec.value()));
    case ExitCase<X>::Kind::Exception:
      // The exception is handed on as it is; it holds nothing of type X, so only the type of the
      // case around it changes.
      return ExitCase<B>::exception(ec.exception());
    default:
      // Whatever is neither a success nor an exception counts as an abort, so a kind added to
      // ExitCase later would land here without notice.
      return ExitCase<B>::abort();
  }
}
}  // namespace detail

// ---- layers that add no inputs: catch and mask are the inner ones ------------------

namespace detail {
// throwM<A> over a layer whose result wraps A as Wrap<A>.
template <class M, template <class> class Wrap>
struct ThrowWrapped {
  template <class A, class E>
  [[nodiscard]] static auto throwM(E e) {
    // A throw yields no A, so the wrapper matters only for the type: the inner throw must have the
    // same result type as the layer's other actions to be combined with them.
    return MonadThrow<M>::template throwM<Wrap<A>>(std::move(e));
  }
};
// Fixes W so that apply takes one argument, the shape ThrowWrapped needs for its Wrap parameter.
// EitherOf does the same for E.
template <class W>
struct WithOutput {
  template <class A>
  using apply = std::pair<A, W>;
};
template <class E>
struct EitherOf {
  template <class A>
  using apply = Either<E, A>;
};
// The wrapper for a layer that adds nothing to the result.
template <class A>
using Same = A;
template <class A>
using Opt = std::optional<A>;

// Works for layers whose actions take the same arguments as the inner context's. The action and
// handler are already inner actions giving the wrapped result, so they pass through untouched, and
// an absent or left result counts as an ordinary value that does not start the handler.
template <class M>
struct CatchInner {
  template <class E, class Act, class H>
  [[nodiscard]] static auto catch_(Act a, H h) {
    return MonadCatch<M>::template catch_<E>(std::move(a), std::move(h));
  }
};
// The restore function that the inner mask hands to body also needs no adapting here, because it
// already accepts this layer's actions. Layers that add an environment or state wrap it in their
// own Restore instead.
template <class M>
struct MaskInner {
  template <class Body>
  [[nodiscard]] static auto mask(Body body) {
    return MonadMask<M>::mask(std::move(body));
  }
  template <class Body>
  [[nodiscard]] static auto uninterruptibleMask(Body body) {
    return MonadMask<M>::uninterruptibleMask(std::move(body));
  }
};
}  // namespace detail

template <class M>
struct MonadThrow<Kern::Layers::IdentityT<M>> : detail::ThrowWrapped<M, detail::Same> {};
template <class M>
struct MonadCatch<Kern::Layers::IdentityT<M>> : detail::CatchInner<M> {
  using Super = MonadThrow<Kern::Layers::IdentityT<M>>;
};
template <class M>
struct MonadMask<Kern::Layers::IdentityT<M>> : detail::MaskInner<M> {
  using Super = MonadCatch<Kern::Layers::IdentityT<M>>;
  template <class Acq, class Rel, class Use>
  [[nodiscard]] static auto generalBracket(Acq acquire, Rel release, Use use) {
    // With no wrapper around the values, the inner result is already the pair of use's and
    // release's results and needs no reshaping.
    return MonadMask<M>::generalBracket(std::move(acquire), std::move(release), std::move(use));
  }
};

template <class W, class M>
struct MonadThrow<Kern::Layers::WriterT<W, M>> : detail::ThrowWrapped<M, detail::WithOutput<W>::template apply> {};
// Output recorded by an action before it raises is lost, since its pair was never returned; the
// result then carries the handler's output alone.
template <class W, class M>
struct MonadCatch<Kern::Layers::WriterT<W, M>> : detail::CatchInner<M> {
  using Super = MonadThrow<Kern::Layers::WriterT<W, M>>;
};
template <class W, class M>
struct MonadMask<Kern::Layers::WriterT<W, M>> : detail::MaskInner<M> {
  using Super = MonadCatch<Kern::Layers::WriterT<W, M>>;
  // On success the output is acquire's, use's, release's; otherwise use's is dropped.
  template <class Acq, class Rel, class Use>
  [[nodiscard]] static auto generalBracket(Acq acquire, Rel release, Use use) {
    // Nothing runs until the returned action is called with the inner context's inputs. The three
    // callables are const inside this closure, so they must be callable as const, and the inputs
    // are passed on as lvalues so that each stage can use them again.
    return [acquire = std::move(acquire), release = std::move(release), use = std::move(use)](auto&&... ins) {
      using Kern::Monoid;
      using Kern::Layers::mapRun;
      // The stages capture this frame by reference, so inner has to be run within this call, as
      // mapRun does below. Returning or storing it would leave dangling references.
      auto inner = MonadMask<M>::generalBracket(
          [&](auto&&... i) { return acquire(i...); },
          [&](const auto& rw, const auto& ec, auto&&... i) {
            using BW = typename detail::Plain<decltype(ec)>::value_type;
            using B = typename BW::first_type;
            const bool ok = ec.kind() == ExitCase<BW>::Kind::Success;
            // Use's pair already starts with acquire's output, so one of the two is enough. With
            // string outputs "a" from acquire and "b" from use, before is "ab" on success and "a"
            // otherwise. The value of ec may be read only on success.
            W before = ok ? ec.value().second : rw.second;
            // Release expects an exit case over B, not over the pair with its output, so the
            // output is stripped here after before has taken its copy.
            auto ec2 = detail::outerCase<B>(ec, [](const BW& p) { return p.first; });
            return mapRun<M>([&](auto&&... j) { return release(rw.first, ec2, j...); },
                             [&](auto&& cw) {
                               using C = detail::Plain<decltype(cw.first)>;
                               // Earlier output goes on the left, as mappend need not be
                               // commutative: "ab" and then "c" from release gives "abc".
                               return std::pair<C, W>(std::move(cw.first), Monoid<W>::mappend(before, cw.second));
                             },
                             i...);
          },
          [&](const auto& rw, auto&&... i) {
            return mapRun<M>([&](auto&&... j) { return use(rw.first, j...); },
                             [&](auto&& bw) {
                               using B = detail::Plain<decltype(bw.first)>;
                               // Acquire's output is joined in here and not at the end, so that
                               // release finds the whole output so far in the exit case.
                               return std::pair<B, W>(std::move(bw.first), Monoid<W>::mappend(rw.second, bw.second));
                             },
                             i...);
          });
      return mapRun<M>(inner,
                       [](auto&& q) {
                         using B = detail::Plain<decltype(q.first.first)>;
                         using C = detail::Plain<decltype(q.second.first)>;
                         // Release's output already contains everything before it. Appending use's
                         // output again would record it twice, so only its value is taken from the
                         // first half.
                         return std::pair<std::pair<B, C>, W>(
                             std::pair<B, C>(std::move(q.first.first), std::move(q.second.first)), std::move(q.second.second));
                       },
                       ins...);
    };
  }
};

template <class M>
struct MonadThrow<Kern::Layers::MaybeT<M>> : detail::ThrowWrapped<M, detail::Opt> {};
// An empty optional is a normal inner result, so catch_ leaves it alone; only an exception raised
// in M reaches the handler.
template <class M>
struct MonadCatch<Kern::Layers::MaybeT<M>> : detail::CatchInner<M> {
  using Super = MonadThrow<Kern::Layers::MaybeT<M>>;
};
template <class M>
struct MonadMask<Kern::Layers::MaybeT<M>> : detail::MaskInner<M> {
  using Super = MonadCatch<Kern::Layers::MaybeT<M>>;
  // An absent value from use is an abort for release.
  template <class Acq, class Rel, class Use>
  [[nodiscard]] static auto generalBracket(Acq acquire, Rel release, Use use) {
    return [acquire = std::move(acquire), release = std::move(release), use = std::move(use)](auto&&... ins) {
      using Kern::Layers::mapRun;
      using R = detail::ValOf<Kern::Layers::MaybeT<M>, decltype(acquire(ins...))>;
      using B = detail::ValOf<Kern::Layers::MaybeT<M>, decltype(use(std::declval<const R&>(), ins...))>;
      using C = detail::ValOf<Kern::Layers::MaybeT<M>,
                              decltype(release(std::declval<const R&>(), ExitCase<B>::abort(), ins...))>;
      // The inner bracket treats an absent value as a success, so its stages carry optionals and
      // each one has to check for absence itself.
      auto inner = MonadMask<M>::generalBracket(
          [&](auto&&... i) { return acquire(i...); },
          [&](const std::optional<R>& r, const ExitCase<std::optional<B>>& ec, auto&&... i) {
            using Out = decltype(release(*r, ExitCase<B>::abort(), i...));
            // If acquire gave nothing there is no resource to release. This test must come before
            // any use of *r, because release is still called by the inner bracket. The conversions
            // to Out give every return the same type, as the deduced return type requires.
            if (!r) return Out(Ctx<M>::ret(std::optional<C>(), i...));
            // The inner case is a success but there is no B to put in an outer success, so release
            // is told of an abort.
            if (ec.kind() == ExitCase<std::optional<B>>::Kind::Success && !ec.value())
              return Out(release(*r, ExitCase<B>::abort(), i...));
            // A success that gets here holds a value, because the empty one returned above, so the
            // getter may dereference it.
            return Out(release(*r, detail::outerCase<B>(ec, [](const std::optional<B>& b) { return *b; }), i...));
          },
          [&](const std::optional<R>& r, auto&&... i) {
            using Out = decltype(use(*r, i...));
            // Use is skipped when acquire gave nothing; the empty result keeps the inner bracket
            // going to its release stage, which skips as well.
            if (!r) return Out(Ctx<M>::ret(std::optional<B>(), i...));
            return use(*r, i...);
          });
      return mapRun<M>(inner,
                       [](auto&& q) {
                         // Absence at any stage makes the whole result absent, even when use gave
                         // a value and only release came back empty.
                         if (!q.first || !q.second) return std::optional<std::pair<B, C>>();
                         return std::optional<std::pair<B, C>>(std::in_place, std::move(*q.first), std::move(*q.second));
                       },
                       ins...);
    };
  }
};

template <class E, class M>
struct MonadThrow<Kern::Layers::ExceptT<E, M>> : detail::ThrowWrapped<M, detail::EitherOf<E>::template apply> {};
// A left value is a result and not an exception of M, so this catch_ does not see it; it handles
// what M raises.
template <class E, class M>
struct MonadCatch<Kern::Layers::ExceptT<E, M>> : detail::CatchInner<M> {
  using Super = MonadThrow<Kern::Layers::ExceptT<E, M>>;
};
template <class E, class M>
struct MonadMask<Kern::Layers::ExceptT<E, M>> : detail::MaskInner<M> {
  using Super = MonadCatch<Kern::Layers::ExceptT<E, M>>;
  // A left value from use is an abort for release; release's left wins.
  template <class Acq, class Rel, class Use>
  [[nodiscard]] static auto generalBracket(Acq acquire, Rel release, Use use) {
    return [acquire = std::move(acquire), release = std::move(release), use = std::move(use)](auto&&... ins) {
      using Kern::Layers::mapRun;
      using L = Kern::Layers::ExceptT<E, M>;
      using R = detail::ValOf<L, decltype(acquire(ins...))>;
      using B = detail::ValOf<L, decltype(use(std::declval<const R&>(), ins...))>;
      using C = detail::ValOf<L, decltype(release(std::declval<const R&>(), ExitCase<B>::abort(), ins...))>;
      // As far as the inner bracket can tell, a left is a successful result, so each stage below
      // tests for it before reading the right side.
      auto inner = MonadMask<M>::generalBracket(
          [&](auto&&... i) { return acquire(i...); },
          [&](const Either<E, R>& r, const ExitCase<Either<E, B>>& ec, auto&&... i) {
            using Out = decltype(release(r.fromRight(), ExitCase<B>::abort(), i...));
            // Nothing was acquired, so release is not run. Acquire's left is repeated in release's
            // result type and becomes the final outcome.
            if (r.isLeft()) return Out(Ctx<M>::ret(Either<E, C>::left(r.fromLeft()), i...));
            // A success holding a left has no B to give; its error is not shown to release but
            // comes back when the two results are joined.
            if (ec.kind() == ExitCase<Either<E, B>>::Kind::Success && ec.value().isLeft())
              return Out(release(r.fromRight(), ExitCase<B>::abort(), i...));
            return Out(release(r.fromRight(), detail::outerCase<B>(ec, [](const Either<E, B>& b) { return b.fromRight(); }),
                               i...));
          },
          [&](const Either<E, R>& r, auto&&... i) {
            using Out = decltype(use(r.fromRight(), i...));
            // Use is not run without a resource; acquire's error is carried over with B as the
            // right type.
            if (r.isLeft()) return Out(Ctx<M>::ret(Either<E, B>::left(r.fromLeft()), i...));
            return use(r.fromRight(), i...);
          });
      return mapRun<M>(inner,
                       [](auto&& q) {
                         using Res = Either<E, std::pair<B, C>>;
                         // The order of these tests decides which error survives. If use gives
                         // left e1 and release gives left e2, the result is e2; if release gives a
                         // right, it is e1. When acquire failed, both halves hold its error.
                         if (q.second.isLeft()) return Res::left(std::move(q.second.fromLeft()));
                         if (q.first.isLeft()) return Res::left(std::move(q.first.fromLeft()));
                         // Reached only when both halves are right, which both fromRight calls
                         // rely on.
                         return Res::right(std::pair<B, C>(std::move(q.first.fromRight()), std::move(q.second.fromRight())));
                       },
                       ins...);
    };
  }
};

// ---- the environment layer -------------------------------------------------------

template <class R, class M>
struct MonadThrow<Kern::Layers::ReaderT<R, M>> {
  template <class A, class E>
  [[nodiscard]] static auto throwM(E e) {
    // The environment is accepted just to match the shape of this layer's actions. The inner throw
    // is built once, when throwM is called, and each run of the action reuses it.
    return [t = MonadThrow<M>::template throwM<A>(std::move(e))](const R&, auto&&... ins) { return t(ins...); };
  }
};
template <class R, class M>
struct MonadCatch<Kern::Layers::ReaderT<R, M>> {
  using Super = MonadThrow<Kern::Layers::ReaderT<R, M>>;
  template <class E, class Act, class H>
  [[nodiscard]] static auto catch_(Act a, H h) {
    return [a = std::move(a), h = std::move(h)](const R& r, auto&&... ins) {
      // The inner catch knows nothing of R, so both closures supply r themselves. The handler
      // takes the exception first, then the environment, then the inner inputs.
      return MonadCatch<M>::template catch_<E>([&](auto&&... i) { return a(r, i...); },
                                               [&](const auto& e, auto&&... i) { return h(e, r, i...); })(ins...);
    };
  }
};
template <class R, class M>
struct MonadMask<Kern::Layers::ReaderT<R, M>> {
  using Super = MonadCatch<Kern::Layers::ReaderT<R, M>>;
  // Turns the inner restore function, which accepts inner actions, into one that accepts actions
  // expecting an environment.
  template <class U>
  struct Restore {
    U u;
    template <class Act>
    auto operator()(Act m) const {
      // Copies u into the action, so the action can outlive the Restore object that made it.
      return [u = u, m = std::move(m)](const R& r, auto&&... ins) {
        // The environment is filled in before u sees the action, so m runs under the restored
        // masking state with the r given at this point, not the one given to mask.
        return u([&](auto&&... i) { return m(r, i...); })(ins...);
      };
    }
  };
  template <class Body>
  [[nodiscard]] static auto mask(Body body) {
    return [body = std::move(body)](const R& r, auto&&... ins) {
      // Body gets the restore function first and then the usual inputs, so it runs directly here
      // and does not return an action still to be run.
      return MonadMask<M>::mask([&](auto u, auto&&... i) { return body(Restore<decltype(u)>{u}, r, i...); })(ins...);
    };
  }
  template <class Body>
  [[nodiscard]] static auto uninterruptibleMask(Body body) {
    return [body = std::move(body)](const R& r, auto&&... ins) {
      return MonadMask<M>::uninterruptibleMask(
          [&](auto u, auto&&... i) { return body(Restore<decltype(u)>{u}, r, i...); })(ins...);
    };
  }
  template <class Acq, class Rel, class Use>
  [[nodiscard]] static auto generalBracket(Acq acquire, Rel release, Use use) {
    return [acquire = std::move(acquire), release = std::move(release), use = std::move(use)](const R& r, auto&&... ins) {
      // All three stages share one environment. It comes after the stage's own arguments: after
      // the resource for use, and after the resource and exit case for release.
      return MonadMask<M>::generalBracket(
          [&](auto&&... i) { return acquire(r, i...); },
          [&](const auto& res, const auto& ec, auto&&... i) { return release(res, ec, r, i...); },
          [&](const auto& res, auto&&... i) { return use(res, r, i...); })(ins...);
    };
  }
};

// ---- the state layer --------------------------------------------------------------

template <class S, class M>
struct MonadThrow<Kern::Layers::StateT<S, M>> {
  template <class A, class E>
  [[nodiscard]] static auto throwM(E e) {
    // The incoming state is ignored, and a throw gives back no pair, so state changes made before
    // it are not available to a handler.
    return [t = MonadThrow<M>::template throwM<std::pair<A, S>>(std::move(e))](S, auto&&... ins) { return t(ins...); };
  }
};
template <class S, class M>
struct MonadCatch<Kern::Layers::StateT<S, M>> {
  using Super = MonadThrow<Kern::Layers::StateT<S, M>>;
  // The handler starts from the state on entry: a's changes are lost when it raises.
  template <class E, class Act, class H>
  [[nodiscard]] static auto catch_(Act a, H h) {
    return [a = std::move(a), h = std::move(h)](S s, auto&&... ins) {
      // Both closures read the same s and pass it as an argument, which is what lets the handler
      // begin again from the entry state.
      return MonadCatch<M>::template catch_<E>([&](auto&&... i) { return a(s, i...); },
                                               [&](const auto& e, auto&&... i) { return h(e, s, i...); })(ins...);
    };
  }
};
template <class S, class M>
struct MonadMask<Kern::Layers::StateT<S, M>> {
  using Super = MonadCatch<Kern::Layers::StateT<S, M>>;
  template <class U>
  struct Restore {
    U u;
    template <class Act>
    auto operator()(Act m) const {
      // The state is a parameter of the returned action, so m starts from the state at the moment
      // it is run. Capturing the state on entry to mask instead would undo changes made in body
      // before the restored part.
      return [u = u, m = std::move(m)](S s, auto&&... ins) {
        return u([&](auto&&... i) { return m(s, i...); })(ins...);
      };
    }
  };
  template <class Body>
  [[nodiscard]] static auto mask(Body body) {
    return [body = std::move(body)](S s, auto&&... ins) {
      // The final state is the one in body's result; the inner mask passes that pair through as a
      // plain value.
      return MonadMask<M>::mask([&](auto u, auto&&... i) { return body(Restore<decltype(u)>{u}, s, i...); })(ins...);
    };
  }
  template <class Body>
  [[nodiscard]] static auto uninterruptibleMask(Body body) {
    return [body = std::move(body)](S s, auto&&... ins) {
      return MonadMask<M>::uninterruptibleMask(
          [&](auto u, auto&&... i) { return body(Restore<decltype(u)>{u}, s, i...); })(ins...);
    };
  }
  // Release runs from the state after use when use succeeded, from the state
  // after acquire otherwise; the final state is release's.
  template <class Acq, class Rel, class Use>
  [[nodiscard]] static auto generalBracket(Acq acquire, Rel release, Use use) {
    // The state is threaded by hand because the inner bracket does not know of it: each stage
    // returns its value paired with the state it left, and the next stage reads it from there.
    return [acquire = std::move(acquire), release = std::move(release), use = std::move(use)](S s0, auto&&... ins) {
      auto inner = MonadMask<M>::generalBracket(
          [&](auto&&... i) { return acquire(s0, i...); },
          [&](const auto& rs, const auto& ec, auto&&... i) {
            using BS = typename detail::Plain<decltype(ec)>::value_type;
            using B = typename BS::first_type;
            const bool ok = ec.kind() == ExitCase<BS>::Kind::Success;
            // Say acquire leaves state 2 and use leaves 3: release starts from 3. If use raised,
            // its pair never existed and release starts from 2. The test of ok also guards the
            // read of ec.value().
            return release(rs.first, detail::outerCase<B>(ec, [](const BS& p) { return p.first; }),
                           ok ? ec.value().second : rs.second, i...);
          },
          [&](const auto& rs, auto&&... i) { return use(rs.first, rs.second, i...); });
      return Kern::Layers::mapRun<M>(inner,
                                     [](auto&& q) {
                                       using B = detail::Plain<decltype(q.first.first)>;
                                       using C = detail::Plain<decltype(q.second.first)>;
                                       // Use's own state is dropped here because release has
                                       // already started from it; keeping it instead would lose
                                       // release's changes.
                                       return std::pair<std::pair<B, C>, S>(
                                           std::pair<B, C>(std::move(q.first.first), std::move(q.second.first)),
                                           std::move(q.second.second));
                                     },
                                     ins...);
    };
  }
};

// ---- environment, output and state at once --------------------------------------------

template <class R, class W, class S, class M>
struct MonadThrow<Kern::Layers::RWST<R, W, S, M>> {
  template <class A, class E>
  [[nodiscard]] static auto throwM(E e) {
    // The result tuple is ordered value, state, output, unlike the input order of environment and
    // then state. The std::get indices in generalBracket depend on it.
    return [t = MonadThrow<M>::template throwM<std::tuple<A, S, W>>(std::move(e))](const R&, S, auto&&... ins) {
      return t(ins...);
    };
  }
};
template <class R, class W, class S, class M>
struct MonadCatch<Kern::Layers::RWST<R, W, S, M>> {
  using Super = MonadThrow<Kern::Layers::RWST<R, W, S, M>>;
  template <class E, class Act, class H>
  [[nodiscard]] static auto catch_(Act a, H h) {
    return [a = std::move(a), h = std::move(h)](const R& r, S s, auto&&... ins) {
      // The handler gets the entry state and contributes only its own output, since a raising
      // action returns no tuple from which its state or output could be taken.
      return MonadCatch<M>::template catch_<E>([&](auto&&... i) { return a(r, s, i...); },
                                               [&](const auto& e, auto&&... i) { return h(e, r, s, i...); })(ins...);
    };
  }
};
template <class R, class W, class S, class M>
struct MonadMask<Kern::Layers::RWST<R, W, S, M>> {
  using Super = MonadCatch<Kern::Layers::RWST<R, W, S, M>>;
  template <class U>
  struct Restore {
    U u;
    template <class Act>
    auto operator()(Act m) const {
      // Both r and s belong to the run of the restored action, so it sees the state current at
      // that point. Output needs no handling here, as it travels in m's result.
      return [u = u, m = std::move(m)](const R& r, S s, auto&&... ins) {
        return u([&](auto&&... i) { return m(r, s, i...); })(ins...);
      };
    }
  };
  template <class Body>
  [[nodiscard]] static auto mask(Body body) {
    return [body = std::move(body)](const R& r, S s, auto&&... ins) {
      return MonadMask<M>::mask([&](auto u, auto&&... i) { return body(Restore<decltype(u)>{u}, r, s, i...); })(ins...);
    };
  }
  template <class Body>
  [[nodiscard]] static auto uninterruptibleMask(Body body) {
    return [body = std::move(body)](const R& r, S s, auto&&... ins) {
      return MonadMask<M>::uninterruptibleMask(
          [&](auto u, auto&&... i) { return body(Restore<decltype(u)>{u}, r, s, i...); })(ins...);
    };
  }
  template <class Acq, class Rel, class Use>
  [[nodiscard]] static auto generalBracket(Acq acquire, Rel release, Use use) {
    return [acquire = std::move(acquire), release = std::move(release), use = std::move(use)](const R& r, S s0,
                                                                                            auto&&... ins) {
      using Kern::Monoid;
      using Kern::Layers::mapRun;
      // Combines the two schemes used above: state is handed from stage to stage, while output is
      // accumulated. Each stage gives a full tuple, so the next one finds both in it.
      auto inner = MonadMask<M>::generalBracket(
          [&](auto&&... i) { return acquire(r, s0, i...); },
          [&](const auto& rsw, const auto& ec, auto&&... i) {
            using BSW = typename detail::Plain<decltype(ec)>::value_type;
            using B = std::tuple_element_t<0, BSW>;
            const bool ok = ec.kind() == ExitCase<BSW>::Kind::Success;
            // Picks the latest tuple available: use's on success, acquire's otherwise. State and
            // output must come from the same one, so this choice and the one for from have to stay
            // in step.
            W before = ok ? std::get<2>(ec.value()) : std::get<2>(rsw);
            auto ec2 = detail::outerCase<B>(ec, [](const BSW& t) { return std::get<0>(t); });
            const S& from = ok ? std::get<1>(ec.value()) : std::get<1>(rsw);
            return mapRun<M>([&](auto&&... j) { return release(std::get<0>(rsw), ec2, r, from, j...); },
                             [&](auto&& csw) {
                               using C = detail::Plain<std::tuple_element_t<0, detail::Plain<decltype(csw)>>>;
                               // Release's state replaces the earlier one, but its output is
                               // appended to it. If use ended with state 3 and output "ab", and
                               // release gives 4 and "c", the tuple holds 4 and "abc".
                               return std::tuple<C, S, W>(std::move(std::get<0>(csw)), std::move(std::get<1>(csw)),
                                                          Monoid<W>::mappend(before, std::get<2>(csw)));
                             },
                             i...);
          },
          [&](const auto& rsw, auto&&... i) {
            return mapRun<M>([&](auto&&... j) { return use(std::get<0>(rsw), r, std::get<1>(rsw), j...); },
                             [&](auto&& bsw) {
                               using B = detail::Plain<std::tuple_element_t<0, detail::Plain<decltype(bsw)>>>;
                               // Acquire's output is prefixed here because use returns only its
                               // own; the state needs no merging, as use started from acquire's.
                               return std::tuple<B, S, W>(std::move(std::get<0>(bsw)), std::move(std::get<1>(bsw)),
                                                          Monoid<W>::mappend(std::get<2>(rsw), std::get<2>(bsw)));
                             },
                             i...);
          });
      return mapRun<M>(inner,
                       [](auto&& q) {
                         using B = detail::Plain<std::tuple_element_t<0, detail::Plain<decltype(q.first)>>>;
                         using C = detail::Plain<std::tuple_element_t<0, detail::Plain<decltype(q.second)>>>;
                         // State and output are both taken from release's tuple, which already
                         // accounts for acquire and a successful use; use's tuple supplies only
                         // its value.
                         return std::tuple<std::pair<B, C>, S, W>(
                             std::pair<B, C>(std::move(std::get<0>(q.first)), std::move(std::get<0>(q.second))),
                             std::move(std::get<1>(q.second)), std::move(std::get<2>(q.second)));
                       },
                       ins...);
    };
  }
};

// ---- the continuation layer: throwing only -------------------------------------------

template <class Res, class M>
struct MonadThrow<Kern::Layers::ContT<Res, M>> {
  template <class A, class E>
  [[nodiscard]] static auto throwM(E e) {
    return [t = MonadThrow<M>::template throwM<A>(std::move(e))](auto&& k, auto&&... ins) {
      // Binding the throw to k gives the action the result type that k produces, though k is not
      // reached, because the throw yields no A to pass to it.
      return Ctx<M>::bindRun(t, k, ins...);
    };
  }
};

}  // namespace Control::Monad::Catch

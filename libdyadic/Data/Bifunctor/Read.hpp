// The readers of the wrappers, each reading back what its Show writes:
//   Flip {runFlip = Left 1}      (every one-field wrapper, and Fix's "In {out = ...}")
//   Pair (1,2) (Right 'c')       L2 (1,2)       R2 (Left 3)
// in any number of parentheses. A record reads without parentheses up to
// precedence 11, a constructor application up to 10. The held value is read
// by its own reader at precedence 0 (a record) or 11 (a constructor's field).
// Every parse is kept. Fix's text nests one level of kern's delayed parsers
// per level, so text nested deeper than their bound has no parse instead of
// exhausting the stack.
#pragma once

#include <cstddef>
#include <utility>

#include <Data/Bifunctor/Biap.hpp>
#include <Data/Bifunctor/Biff.hpp>
#include <Data/Bifunctor/Clown.hpp>
#include <Data/Bifunctor/Fix.hpp>
#include <Data/Bifunctor/Flip.hpp>
#include <Data/Bifunctor/Internal/Lifted.hpp>
#include <Data/Bifunctor/Join.hpp>
#include <Data/Bifunctor/Joker.hpp>
#include <Data/Bifunctor/Product.hpp>
#include <Data/Bifunctor/Sum.hpp>
#include <Data/Bifunctor/Tannen.hpp>
#include <Data/Bifunctor/Wrapped.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>
#include <Kern/Once.hpp>

template <::Data::Bifunctor::detail::Record W>
requires Kern::Readable<::Data::Bifunctor::detail::HeldOf<W>>
struct Kern::Read<W, void> : Kern::ReadDefaults<W> {
  static ReadPrec<W> readPrec() {
    static constinit Kern::Once<const ReadPrec<W>> p;
    return p.get([] {
      return ::Data::Bifunctor::detail::readPlainOf<W>(Read<::Data::Bifunctor::detail::HeldOf<W>>::readPrec());
    });
  }
};

namespace Data::Bifunctor::Fix::detail {
// p run as one more nesting level of kern's delayed parsers, in a deferred
// cell whose forcing moves to a fresh stack segment when the stack runs low.
template <class T>
Kern::ReadPrec<T> nested(Kern::ReadPrec<T> p) {
  return Kern::ReadPrec<T>([p = std::move(p)](Kern::StringView in, std::size_t pos, int d, Kern::ReadResults<T>& out) {
    Kern::detail::NestingGuard guard;
    if (!guard.ok) return;
    deep([&] {
      p.run(in, pos, d, out);
      return 0;
    });
  });
}
template <class P, class A>
inline constexpr auto makeIn = [](typename Fix<P, A>::Held h) { return In(std::move(h)); };
}  // namespace Data::Bifunctor::Fix::detail

template <class P, class A>
requires Kern::Readable<typename ::Data::Bifunctor::Fix::Fix<P, A>::Held>
struct Kern::Read<::Data::Bifunctor::Fix::Fix<P, A>, void> : Kern::ReadDefaults<::Data::Bifunctor::Fix::Fix<P, A>> {
  using X = ::Data::Bifunctor::Fix::Fix<P, A>;
  static ReadPrec<X> readPrec() {
    // Built on first use: the level's reader reads the next levels with this one.
    static constinit Kern::Once<const ReadPrec<X>> p;
    return p.get([] {
      return ::Data::Bifunctor::Fix::detail::nested(delayP([] {
        return ::Data::Bifunctor::detail::readRecordPlain("In", "out", Read<typename X::Held>::readPrec(),
                                                          ::Data::Bifunctor::Fix::detail::makeIn<P, A>);
      }));
    });
  }
};

template <class F, class G, class A, class B>
requires Kern::Readable<typename F::template apply<A, B>> && Kern::Readable<typename G::template apply<A, B>>
struct Kern::Read<::Data::Bifunctor::Product::Product<F, G, A, B>, void>
    : Kern::ReadDefaults<::Data::Bifunctor::Product::Product<F, G, A, B>> {
  using FV = typename F::template apply<A, B>;
  using GV = typename G::template apply<A, B>;
  static ReadPrec<::Data::Bifunctor::Product::Product<F, G, A, B>> readPrec() {
    static constinit Kern::Once<const ReadPrec<::Data::Bifunctor::Product::Product<F, G, A, B>>> p;
    return p.get([] {
      return parens(readCon(
          U"Pair", [](FV x, GV y) { return ::Data::Bifunctor::Product::Pair(std::move(x), std::move(y)); },
          Read<FV>::readPrec(), Read<GV>::readPrec()));
    });
  }
};

template <class P, class Q, class A, class B>
requires Kern::Readable<typename P::template apply<A, B>> && Kern::Readable<typename Q::template apply<A, B>>
struct Kern::Read<::Data::Bifunctor::Sum::Sum<P, Q, A, B>, void>
    : Kern::ReadDefaults<::Data::Bifunctor::Sum::Sum<P, Q, A, B>> {
  using PV = typename P::template apply<A, B>;
  using QV = typename Q::template apply<A, B>;
  static ReadPrec<::Data::Bifunctor::Sum::Sum<P, Q, A, B>> readPrec() {
    static constinit Kern::Once<const ReadPrec<::Data::Bifunctor::Sum::Sum<P, Q, A, B>>> p;
    return p.get([] {
      return parens(
          alt(readCon(
                  U"L2", [](PV x) { return ::Data::Bifunctor::Sum::L2<Q>(std::move(x)); }, Read<PV>::readPrec()),
              readCon(
                  U"R2", [](QV y) { return ::Data::Bifunctor::Sum::R2<P>(std::move(y)); }, Read<QV>::readPrec())));
    });
  }
};

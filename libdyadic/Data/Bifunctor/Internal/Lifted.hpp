// What the readers and the lifted interfaces of the wrappers share: the
// record text written with a given shower of the held value, the plain and
// the lifted record readers, and the one-argument lifted forms taken from
// the two-argument ones with the first argument's plain operation.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include <Data/Bifunctor/Internal/Record.hpp>
#include <Kern/Char.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Lifted2.hpp>
#include <Kern/Read.hpp>
#include <Kern/Show.hpp>

namespace Data::Bifunctor::detail {

// "Con {field = x}", x written by sh at precedence 0, parentheses at 11 and above.
template <class SH, class H>
void showRecordWith(int d, std::string_view con, std::string_view field, SH&& sh, const H& held,
                    Kern::String& out) {
  Kern::showRecord(d, con, out, Kern::recordFieldWith(field, [&](Kern::String& o) { sh(0, held, o); }));
}
template <Record W, class SH>
void showRecordOf(int d, const W& w, SH&& sh, Kern::String& out) {
  showRecordWith(d, RecordForm<W>::con, RecordForm<W>::field, sh, RecordForm<W>::held(w), out);
}

// The tokens "Con", "{", "field", "=", the held value at precedence 0, "}".
template <class H, class Mk>
auto recordBody(std::string_view con, std::string_view field, Kern::ReadPrec<H> held, Mk mk) {
  return Kern::expectName(Kern::fromUtf8(con))
      .then(Kern::expectP(Kern::Lexeme::punc(U"{")))
      .then(Kern::readField(Kern::fromUtf8(field), std::move(held)))
      .followedBy(Kern::expectP(Kern::Lexeme::punc(U"}")))
      .map(std::move(mk));
}

// The plain reader: any number of parentheses, none needed up to precedence 11.
template <class H, class Mk>
auto readRecordPlain(std::string_view con, std::string_view field, Kern::ReadPrec<H> held, Mk mk) {
  return Kern::parens(Kern::prec(11, recordBody(con, field, std::move(held), std::move(mk))));
}
// The lifted reader: any number of parentheses, at least one pair above precedence 10.
template <class H, class Mk>
auto readRecordLifted(std::string_view con, std::string_view field, Kern::ReadPrec<H> held, Mk mk) {
  using W = typename decltype(recordBody(con, field, held, mk))::value_type;
  Kern::ReadPrec<W> any = Kern::parens(recordBody(con, field, std::move(held), std::move(mk)));
  Kern::ReadPrec<W> enclosed = Kern::paren(any);
  return Kern::ReadPrec<W>([any, enclosed](Kern::StringView in, std::size_t pos, int d, Kern::ReadResults<W>& out) {
    (d > 10 ? enclosed : any).run(in, pos, d, out);
  });
}

template <class W>
inline constexpr auto wrapAs = [](auto&& held) { return W{std::forward<decltype(held)>(held)}; };

// The record readers of a one-field wrapper W.
template <class W>
Kern::ReadPrec<W> readPlainOf(Kern::ReadPrec<HeldOf<W>> held) {
  return readRecordPlain(RecordForm<W>::con, RecordForm<W>::field, std::move(held), wrapAs<W>);
}
template <class W>
Kern::ReadPrec<W> readLiftedOf(Kern::ReadPrec<HeldOf<W>> held) {
  return readRecordLifted(RecordForm<W>::con, RecordForm<W>::field, std::move(held), wrapAs<W>);
}

// The lifted shower sh(d, x, out) of a structure with its standard list shower.
template <class SH>
struct Showers {
  SH sp;
  decltype(Kern::showListBy(std::declval<SH>())) sl;
};
template <class SH>
Showers<SH> showers(SH sh) {
  return {sh, Kern::showListBy(sh)};
}

// The one-argument forms of Two (a wrapper's two-argument trait) at the first
// argument A: A's plain operation first, the caller's second.
template <class Two, class A>
struct Eq1From {
  template <class E, class X, class Y>
  static bool liftEq(E&& e, const X& x, const Y& y) {
    return Two::liftEq2(Kern::eqOf<A>, std::forward<E>(e), x, y);
  }
};
template <class Two, class A>
struct Ord1From {
  template <class C, class X, class Y>
  static Kern::Ordering liftCompare(C&& c, const X& x, const Y& y) {
    return Two::liftCompare2(Kern::compareOf<A>, std::forward<C>(c), x, y);
  }
};
template <class Two, class A>
struct Show1From {
  template <class SP, class SL, class X>
  static void liftShowsPrec(SP&& sp, SL&& sl, int d, const X& x, Kern::String& out) {
    Two::liftShowsPrec2(Kern::showsPrecOf<A>, Kern::showListOf<A>, sp, sl, d, x, out);
  }
};
template <class Two, class A>
struct Read1From {
  template <class B>
  static auto liftReadPrec(Kern::ReadPrec<B> rp, Kern::ReadPrec<std::vector<B>> rl) {
    return Two::liftReadPrec2(Kern::readPrecOf<A>(), Kern::readListPrecOf<A>(), std::move(rp), std::move(rl));
  }
};

}  // namespace Data::Bifunctor::detail

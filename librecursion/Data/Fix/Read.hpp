// Reading fixed points back from their text forms:
//   Fix (Just (Fix Nothing))
//   unfoldMu unFix (Fix Nothing)      unfoldNu unFix (Fix Nothing)
// each in any number of parentheses, the layer read by Read1<F>. The reader
// nests through kern's delayed parsers, so text nested deeper than their
// bound (500 Fix levels) has no parse instead of exhausting the stack.
#pragma once

#include <cstddef>
#include <istream>
#include <utility>
#include <vector>

#include <Data/Fix.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Lifted.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>
#include <Kern/Once.hpp>

namespace Data::Fix::detail {
// p as one more nesting level, run inside a deferred cell: kern's forcing
// moves to a fresh stack segment when the thread's stack runs low, so the
// nesting bound, not the stack, is what limits the depth of a text.
template <class T>
Kern::ReadPrec<T> nestedLevel(Kern::ReadPrec<T> p) {
  return Kern::ReadPrec<T>([p = std::move(p)](Kern::StringView in, std::size_t pos, int d, Kern::ReadResults<T>& out) {
    Kern::detail::NestingGuard guard;
    if (!guard.ok) return;
    (void)Kern::Lazy<bool>::defer([&] {
      p.run(in, pos, d, out);
      return true;
    }).value();
  });
}
}  // namespace Data::Fix::detail

template <class F>
requires requires { sizeof(Kern::Read1<F>); }
struct Kern::Read<Data::Fix::Fix<F>, void> : Kern::ReadDefaults<Data::Fix::Fix<F>> {
  using X = Data::Fix::Fix<F>;
  static ReadPrec<X> readPrec() {
    // Each level counts twice towards kern's nesting bound (this reader and
    // its child), so text nested deeper than 500 Fix levels has no parse.
    static constinit Kern::Once<const ReadPrec<X>> p;
    return p.get([] {
      return delayP([] {
        ReadPrec<Lazy<X>> child =
            Data::Fix::detail::nestedLevel(Read<X>::readPrec()).map([](X x) { return Lazy<X>(std::move(x)); });
        ReadPrec<std::vector<Lazy<X>>> children = list(child);
        return parens(prec(10, expectName(U"Fix")
                                   .then(step(Read1<F>::liftReadPrec(std::move(child), std::move(children))))
                                   .map([](typename X::LayerType l) { return X(std::move(l)); })));
      });
    });
  }
};

namespace Data::Fix::detail {
template <class T, class F, class Make>
Kern::ReadPrec<T> readConverted(Kern::StringView word, Make make) {
  return Kern::parens(Kern::prec(10, Kern::expectName(word)
                                         .then(Kern::expectName(U"unFix"))
                                         .then(Kern::step(Kern::Read<Fix<F>>::readPrec()))
                                         .map(std::move(make))));
}
}  // namespace Data::Fix::detail

template <class F>
requires requires { sizeof(Kern::Read1<F>); }
struct Kern::Read<Data::Fix::Mu<F>, void> : Kern::ReadDefaults<Data::Fix::Mu<F>> {
  static ReadPrec<Data::Fix::Mu<F>> readPrec() {
    static constinit Kern::Once<const ReadPrec<Data::Fix::Mu<F>>> p;
    return p.get([] {
      return Data::Fix::detail::readConverted<Data::Fix::Mu<F>, F>(
          U"unfoldMu", [](const Data::Fix::Fix<F>& x) { return Data::Fix::fixToMu(x); });
    });
  }
};
template <class F>
requires requires { sizeof(Kern::Read1<F>); }
struct Kern::Read<Data::Fix::Nu<F>, void> : Kern::ReadDefaults<Data::Fix::Nu<F>> {
  static ReadPrec<Data::Fix::Nu<F>> readPrec() {
    static constinit Kern::Once<const ReadPrec<Data::Fix::Nu<F>>> p;
    return p.get([] {
      return Data::Fix::detail::readConverted<Data::Fix::Nu<F>, F>(
          U"unfoldNu", [](const Data::Fix::Fix<F>& x) { return Data::Fix::fixToNu(x); });
    });
  }
};

namespace Data::Fix {
// Reads the value's text form from the stream; failbit and x unchanged when
// none reads.
template <class F>
std::istream& operator>>(std::istream& is, Fix<F>& x) {
  return Kern::detail::readThrough(is, x);
}
template <class F>
std::istream& operator>>(std::istream& is, Mu<F>& x) {
  return Kern::detail::readThrough(is, x);
}
template <class F>
std::istream& operator>>(std::istream& is, Nu<F>& x) {
  return Kern::detail::readThrough(is, x);
}
}  // namespace Data::Fix

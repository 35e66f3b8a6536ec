// Reading fixed points back from their text forms:
//   Fix (Just (Fix Nothing))
//   unfoldMu unFix (Fix Nothing)      unfoldNu unFix (Fix Nothing)
// each in any number of parentheses, the layer read by Read1<F>. The reader
// nests through kern's delayed parsers, so text nested deeper than their
// bound has no parse instead of exhausting the stack.
#pragma once

#include <istream>
#include <utility>
#include <vector>

#include <Data/Fix.hpp>
#include <Kern/Lifted.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>

template <class F>
requires requires { sizeof(Kern::Read1<F>); }
struct Kern::Read<Data::Fix::Fix<F>, void> : Kern::ReadDefaults<Data::Fix::Fix<F>> {
  using X = Data::Fix::Fix<F>;
  static ReadPrec<X> readPrec() {
    static const ReadPrec<X> p = delayP([] {
      ReadPrec<Lazy<X>> child = Read<X>::readPrec().map([](X x) { return Lazy<X>(std::move(x)); });
      ReadPrec<std::vector<Lazy<X>>> children = list(child);
      return parens(prec(10, expectName(U"Fix")
                                 .then(step(Read1<F>::liftReadPrec(std::move(child), std::move(children))))
                                 .map([](typename X::LayerType l) { return X(std::move(l)); })));
    });
    return p;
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
    static const ReadPrec<Data::Fix::Mu<F>> p = Data::Fix::detail::readConverted<Data::Fix::Mu<F>, F>(
        U"unfoldMu", [](const Data::Fix::Fix<F>& x) { return Data::Fix::fixToMu(x); });
    return p;
  }
};
template <class F>
requires requires { sizeof(Kern::Read1<F>); }
struct Kern::Read<Data::Fix::Nu<F>, void> : Kern::ReadDefaults<Data::Fix::Nu<F>> {
  static ReadPrec<Data::Fix::Nu<F>> readPrec() {
    static const ReadPrec<Data::Fix::Nu<F>> p = Data::Fix::detail::readConverted<Data::Fix::Nu<F>, F>(
        U"unfoldNu", [](const Data::Fix::Fix<F>& x) { return Data::Fix::fixToNu(x); });
    return p;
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

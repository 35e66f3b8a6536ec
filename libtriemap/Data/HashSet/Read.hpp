// Reading sets: the reader of the text form "fromList [x,...]".
#pragma once

#include <utility>
#include <vector>

#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>

#include <Data/HashSet/Internal.hpp>
#include <Kern/Once.hpp>

// Any number of parentheses; "fromList" and the element list, at
// precedence 10 or less.
template <class A, class H>
requires Kern::Readable<A>
struct Kern::Read<Data::HashSet::Internal::HashSet<A, H>> : Kern::ReadDefaults<Data::HashSet::Internal::HashSet<A, H>> {
  using S = Data::HashSet::Internal::HashSet<A, H>;
  [[nodiscard]] static Kern::ReadPrec<S> readPrec() {
    static constinit Kern::Once<const Kern::ReadPrec<S>> p;
    return p.get([] {
      return Kern::parens(
          Kern::prec(10, Kern::expectP(Kern::Lexeme::ident(U"fromList"))
                             .then(Kern::Read<A>::readListPrec())
                             .map([](std::vector<A> xs) { return Data::HashSet::Internal::fromList<A, H>(xs); })));
    });
  }
};

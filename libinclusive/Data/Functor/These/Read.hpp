// Reading These1 back from its text form: "This1 x", "That1 y", "These1 x
// y", each field at precedence 11, in any number of parentheses (at least
// one above precedence 10). Constructor names are whole lexemes, so
// "This1x" and the value-level "This" read nothing. Built on kern's
// readers with their nesting bound.
#pragma once

#include <utility>
#include <vector>

#include <Data/Functor/These.hpp>
#include <Kern/Lifted.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>

namespace Data::Functor::These {

// The reader from the readers of the two fields.
template <class F, class G, class A>
Kern::ReadPrec<These1<F, G, A>> readWith(Kern::ReadPrec<typename F::template apply<A>> rf,
                                         Kern::ReadPrec<typename G::template apply<A>> rg) {
  using V = These1<F, G, A>;
  using FA = typename V::FA;
  using GA = typename V::GA;
  return Kern::parens(Kern::alt(Kern::alt(Kern::readCon(U"This1", [](FA x) { return V(This1(std::move(x))); }, rf),
                                          Kern::readCon(U"That1", [](GA y) { return V(That1(std::move(y))); }, rg)),
                                Kern::readCon(U"These1", [](FA x, GA y) { return V(std::move(x), std::move(y)); }, rf, rg)));
}

}  // namespace Data::Functor::These

template <class F, class G, class A>
requires requires {
  sizeof(Kern::Read<typename F::template apply<A>>);
  sizeof(Kern::Read<typename G::template apply<A>>);
}
struct Kern::Read<Data::Functor::These::These1<F, G, A>, void> : Kern::ReadDefaults<Data::Functor::These::These1<F, G, A>> {
  static ReadPrec<Data::Functor::These::These1<F, G, A>> readPrec() {
    return Data::Functor::These::readWith<F, G, A>(Kern::readPrec<typename F::template apply<A>>(),
                                                   Kern::readPrec<typename G::template apply<A>>());
  }
};

template <class F, class G>
requires requires {
  sizeof(Kern::Read1<F>);
  sizeof(Kern::Read1<G>);
}
struct Kern::Read1<Data::Functor::These::These1F<F, G>> {
  template <class A>
  static ReadPrec<Data::Functor::These::These1<F, G, A>> liftReadPrec(ReadPrec<A> rp, ReadPrec<std::vector<A>> rl) {
    return Data::Functor::These::readWith<F, G, A>(Read1<F>::liftReadPrec(rp, rl), Read1<G>::liftReadPrec(rp, rl));
  }
};

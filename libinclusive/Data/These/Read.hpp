// Reading These back from its text form: "This a", "That b", "These a b",
// the sides at precedence 11, in any number of parentheses (at least one
// above precedence 10). Built on kern's readers, so deep parentheses cost no
// stack and nested readers count towards kern's nesting bound. A Lazy side
// is read as its value.
#pragma once

#include <utility>

#include <Data/These.hpp>
#include <Kern/Lifted.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>

namespace Data::These {

// The reader of These from the readers of its sides' values.
template <class A, class B>
Kern::ReadPrec<These<A, B>> liftReadPrec2(Kern::ReadPrec<Kern::Forced<A>> ra, Kern::ReadPrec<Kern::Forced<B>> rb) {
  using T = These<A, B>;
  using FA = Kern::Forced<A>;
  using FB = Kern::Forced<B>;
  return Kern::parens(Kern::alt(
      Kern::alt(Kern::readCon(U"This", [](FA a) { return T(This(A(std::move(a)))); }, ra),
                Kern::readCon(U"That", [](FB b) { return T(That(B(std::move(b)))); }, rb)),
      Kern::readCon(U"These", [](FA a, FB b) { return T(A(std::move(a)), B(std::move(b))); }, ra, rb)));
}

}  // namespace Data::These

template <class A, class B>
requires requires { sizeof(Kern::Read<Kern::Forced<A>>); sizeof(Kern::Read<Kern::Forced<B>>); }
struct Kern::Read<Data::These::These<A, B>, void> : Kern::ReadDefaults<Data::These::These<A, B>> {
  static ReadPrec<Data::These::These<A, B>> readPrec() {
    return Data::These::liftReadPrec2<A, B>(Kern::readPrec<Kern::Forced<A>>(), Kern::readPrec<Kern::Forced<B>>());
  }
};

template <class A>
requires requires { sizeof(Kern::Read<Kern::Forced<A>>); }
struct Kern::Read1<Data::These::TheseF<A>> {
  template <class B>
  static ReadPrec<Data::These::These<A, B>> liftReadPrec(ReadPrec<B> rp, ReadPrec<std::vector<B>>) {
    return Data::These::liftReadPrec2<A, B>(Kern::readPrec<Kern::Forced<A>>(), std::move(rp));
  }
};

// The readers of the boxed arrays (both array modules): the plain list
// form and the tagged "fromList" / "fromListN" forms.
#pragma once

#include <Data/Primitive/Array.hpp>
#include <Data/Primitive/Internal/Read.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>

#include <utility>
#include <vector>
#include <Kern/Once.hpp>

namespace Data::Primitive {

// The reader of both text forms: the plain list, and, at precedence 10 or
// less, in any number of parentheses, "fromList" list or "fromListN" count
// list (a count that does not match is raised by the builder, not a failed
// parse). rp is accepted for the interface's shape and not used.
template <class Tr, class T>
Kern::ReadPrec<BoxedArray<Tr, T>> boxedLiftReadPrec(const Kern::ReadPrec<T>&, Kern::ReadPrec<std::vector<T>> rl) {
  using Arr = BoxedArray<Tr, T>;
  Kern::ReadPrec<Arr> plain = rl.map([](std::vector<T> xs) { return detail::fromList<Tr, T>(xs); });
  Kern::ReadPrec<Arr> tagged =
      Kern::lift(Kern::skipSpaces()).then(Kern::lift(Internal::lexTag())).bind([rl](Internal::Tag t) {
        if (t == Internal::Tag::FromListTag)
          return rl.map([](std::vector<T> xs) { return detail::fromList<Tr, T>(xs); });
        return Kern::readPrec<Int>().bind(
            [rl](Int n) { return rl.map([n](std::vector<T> xs) { return detail::fromListN<Tr, T>(n, xs); }); });
      });
  return Kern::alt(plain, Kern::parens(Kern::prec(10, tagged)));
}
template <class T>
Kern::ReadPrec<Array<T>> arrayLiftReadPrec(const Kern::ReadPrec<T>& rp, Kern::ReadPrec<std::vector<T>> rl) {
  return boxedLiftReadPrec<ArrayNames, T>(rp, std::move(rl));
}

}  // namespace Data::Primitive

namespace Kern {

template <class Tr, class T>
requires Readable<T>
struct Read<::Data::Primitive::BoxedArray<Tr, T>> : ReadDefaults<::Data::Primitive::BoxedArray<Tr, T>> {
  static ReadPrec<::Data::Primitive::BoxedArray<Tr, T>> readPrec() {
    static constinit Kern::Once<const ReadPrec<::Data::Primitive::BoxedArray<Tr, T>>> p;
    return p.get(
        [] { return ::Data::Primitive::boxedLiftReadPrec<Tr, T>(Read<T>::readPrec(), Read<T>::readListPrec()); });
  }
};

}  // namespace Kern

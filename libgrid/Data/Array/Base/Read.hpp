// The reader of the immutable arrays: "array" bounds list, built as
// array builds it, at precedence 10 or less, in any number of parentheses.
#pragma once

#include <Data/Array/Base.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>

#include <istream>

namespace Data::Array::Base::detail {

// Positions that no pair of the text names are memory that no input paid
// for: past this many the bounds are refused before anything is allocated.
inline constexpr Int maxUnpaidSlots = Int(1) << 20;

template <class A>
Kern::ReadPrec<A> readIArray() {
  using I = IndexOf<A>;
  using E = ElemOf<A>;
  return Kern::parens(Kern::readCon(
      U"array",
      [](Bounds<I> b, std::vector<std::pair<I, E>> ies) {
        const Int n = safeRangeSize(b);
        const Int given = static_cast<Int>(ies.size());
        if (n - given > maxUnpaidSlots) [[unlikely]]
          unpaidBounds(given, n);
        return ::Data::Array::Base::array<A>(b, ies);
      },
      Kern::Read<Bounds<I>>::readPrec(), Kern::Read<std::vector<std::pair<I, E>>>::readPrec()));
}

}  // namespace Data::Array::Base::detail

template <class I, class E>
requires Kern::Readable<I> && Kern::Readable<E>
struct Kern::Read<::Data::Array::Base::UArray<I, E>> : Kern::ReadDefaults<::Data::Array::Base::UArray<I, E>> {
  static ReadPrec<::Data::Array::Base::UArray<I, E>> readPrec() {
    static const auto p = ::Data::Array::Base::detail::readIArray<::Data::Array::Base::UArray<I, E>>();
    return p;
  }
};
template <class I, class E>
requires Kern::Readable<I> && Kern::Readable<E>
struct Kern::Read<::Data::Array::Base::Array<I, E>> : Kern::ReadDefaults<::Data::Array::Base::Array<I, E>> {
  static ReadPrec<::Data::Array::Base::Array<I, E>> readPrec() {
    static const auto p = ::Data::Array::Base::detail::readIArray<::Data::Array::Base::Array<I, E>>();
    return p;
  }
};

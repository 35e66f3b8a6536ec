// The reader of the immutable arrays: "array" bounds list, built as
// array builds it, at precedence 10 or less, in any number of parentheses.
#pragma once

#include <Data/Array/Base.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>

#include <cstddef>
#include <istream>
#include <utility>
#include <vector>
#include <Kern/Once.hpp>

namespace Data::Array::Base::detail {

template <class A>
Kern::ReadPrec<A> readIArray() {
  using I = IndexOf<A>;
  using E = ElemOf<A>;
  using Parts = std::pair<Bounds<I>, std::vector<std::pair<I, E>>>;
  const Kern::ReadPrec<Parts> parts = Kern::readCon(
      U"array", [](Bounds<I> b, std::vector<std::pair<I, E>> ies) { return Parts{std::move(b), std::move(ies)}; },
      Kern::Read<Bounds<I>>::readPrec(), Kern::Read<std::vector<std::pair<I, E>>>::readPrec());
  return Kern::parens(Kern::ReadPrec<A>(
      [parts](Kern::StringView in, std::size_t pos, int d, Kern::ReadResults<A>& out) {
        Kern::ReadResults<Parts> got;
        parts.run(in, pos, d, got);
        while (pos < in.size() && Kern::isSpace(in[pos])) ++pos;
        for (auto& [x, end] : got) {
          // Positions that no pair of the text names are memory no input
          // paid for: they come out of the read's budget, and bounds that
          // leave more than it has left are refused before anything is
          // allocated.
          const Int n = safeRangeSize(x.first);
          const Int given = static_cast<Int>(x.second.size());
          if (n - given > 0 && !Kern::takeUnpaid(in, pos, end, n - given)) [[unlikely]]
            unpaidBounds(given, n);
          out.emplace_back(::Data::Array::Base::array<A>(x.first, x.second), end);
        }
      }));
}

}  // namespace Data::Array::Base::detail

template <class I, class E>
requires Kern::Readable<I> && Kern::Readable<E>
struct Kern::Read<::Data::Array::Base::UArray<I, E>> : Kern::ReadDefaults<::Data::Array::Base::UArray<I, E>> {
  static ReadPrec<::Data::Array::Base::UArray<I, E>> readPrec() {
    static constinit Kern::Once<const ReadPrec<::Data::Array::Base::UArray<I, E>>> p;
    return p.get([] { return ::Data::Array::Base::detail::readIArray<::Data::Array::Base::UArray<I, E>>(); });
  }
};
template <class I, class E>
requires Kern::Readable<I> && Kern::Readable<E>
struct Kern::Read<::Data::Array::Base::Array<I, E>> : Kern::ReadDefaults<::Data::Array::Base::Array<I, E>> {
  static ReadPrec<::Data::Array::Base::Array<I, E>> readPrec() {
    static constinit Kern::Once<const ReadPrec<::Data::Array::Base::Array<I, E>>> p;
    return p.get([] { return ::Data::Array::Base::detail::readIArray<::Data::Array::Base::Array<I, E>>(); });
  }
};

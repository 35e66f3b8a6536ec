// Reads and writes of mutable arrays by index, and the copy of a string into
// an unboxed character array of the local state thread.
//
// The "unsafe" accessors skip the index interface's range test (they use
// its unchecked position), but the position is still held to the array's
// element count: one outside raises ErrorCall
// "Text.EditDistance.ArrayUtilities: position k outside an array of n elements"
// rather than reaching outside the block.
#pragma once

#include <cstdint>
#include <string>

#include <Control/Monad/ST.hpp>
#include <Data/Array/Base.hpp>
#include <Kern/Char.hpp>
#include <Kern/Ix.hpp>

namespace Text::EditDistance::ArrayUtilities {

using Int = std::int64_t;

namespace detail {
[[noreturn]] void positionOutside(Int k, Int n);
[[noreturn]] void lengthMismatch(Int n, Int len);
template <class A>
Int checkedPosition(const A& arr, const Kern::Bounds<::Data::Array::Base::IndexOf<A>>& b,
                    const ::Data::Array::Base::IndexOf<A>& i) {
  using I = ::Data::Array::Base::IndexOf<A>;
  const Int k = Kern::Ix<I>::unsafeIndex(b, i);
  const Int n = ::Data::Array::Base::MArray<A>::getNumElements(arr);
  if (k < 0 || k >= n) [[unlikely]]
    positionOutside(k, n);
  return k;
}
}  // namespace detail

// Reads arr's bounds once and returns a reading function of an index.
template <::Data::Array::Base::MArrayType A>
[[nodiscard]] auto unsafeReadArrayPrime(const A& arr) {
  using T = ::Data::Array::Base::MArray<A>;
  return [arr, b = T::getBounds(arr)](const ::Data::Array::Base::IndexOf<A>& i) {
    return T::unsafeRead(arr, detail::checkedPosition(arr, b, i));
  };
}
template <::Data::Array::Base::MArrayType A>
[[nodiscard]] auto unsafeReadArray(const A& arr, const ::Data::Array::Base::IndexOf<A>& i) {
  return unsafeReadArrayPrime(arr)(i);
}

// Reads arr's bounds once and returns a writing function of an index and a value.
template <::Data::Array::Base::MArrayType A>
[[nodiscard]] auto unsafeWriteArrayPrime(const A& arr) {
  using T = ::Data::Array::Base::MArray<A>;
  return [arr, b = T::getBounds(arr)](const ::Data::Array::Base::IndexOf<A>& i,
                                      const ::Data::Array::Base::ElemOf<A>& e) {
    T::unsafeWrite(arr, detail::checkedPosition(arr, b, i), e);
  };
}
template <::Data::Array::Base::MArrayType A>
void unsafeWriteArray(const A& arr, const ::Data::Array::Base::IndexOf<A>& i, const ::Data::Array::Base::ElemOf<A>& e) {
  unsafeWriteArrayPrime(arr)(i, e);
}

// The character array of the state thread S, bounds 1 to its length.
template <class S>
using CharArray = ::Data::Array::Base::STUArray<S, Int, Kern::Char>;

// A new character array with bounds 1 to n holding s's characters at 1, 2, ...
// The element count (n, or 0 when n < 1) is first held to the array
// library's size rule ("Data.Array.Base.safe_scale: Overflow; scale: 4, n: ..."
// above 2^61 - 1); then an n other than s's length raises ErrorCall
// "Text.EditDistance.ArrayUtilities.stringToArray: length n given for a string
// of m characters"; only then is the array created.
template <class C, class S>
[[nodiscard]] CharArray<S> stringToArray(Control::Monad::ST::ST<S>, std::basic_string_view<C> s, Int n) {
  (void)::Data::Array::Base::UElem<Kern::Char>::byteCount(n >= 1 ? n : 0);
  if (static_cast<Int>(s.size()) != n) [[unlikely]]
    detail::lengthMismatch(n, static_cast<Int>(s.size()));
  using T = ::Data::Array::Base::MArray<CharArray<S>>;
  CharArray<S> a = T::newArray_({1, n});
  auto* d = reinterpret_cast<Kern::Char*>(a.payload->data());
  for (std::size_t k = 0; k < s.size(); ++k) d[k] = static_cast<Kern::Char>(s[k]);
  return a;
}
template <class S>
[[nodiscard]] CharArray<S> stringToArray(Control::Monad::ST::ST<S> st, Kern::StringView s, Int n) {
  return stringToArray<Kern::Char, S>(st, s, n);
}

}  // namespace Text::EditDistance::ArrayUtilities

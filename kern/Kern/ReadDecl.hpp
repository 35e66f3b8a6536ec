// What a type's main header needs for its operator>>, without the reader
// machinery of Kern/Read.hpp.
//
// A plain type declares its operator>> there and defines it in its library
// (`return Kern::readFrom(is, x);`), so reading needs no other header. A class
// template, whose reader is compiled where it is used, keeps the reader in a
// header of its own; its operator>> in the main header checks that the
// reader is there and names the header when it is not:
//
//   template <class T>
//   std::istream& operator>>(std::istream& is, Box<T>& x) {
//     static_assert(Kern::detail::hasReader<Box<T>>, "reading a Box needs #include <Box/Read.hpp>");
//     return Kern::detail::readThrough(is, x);
//   }
#pragma once

#include <iosfwd>

namespace Kern {

template <class T, class = void>
struct Read;

namespace detail {
// Whether T's reader is defined here: its header is included (and, for a
// container, its elements have readers).
template <class T>
inline constexpr bool hasReader = requires {
  sizeof(Read<T>);
};

// Kern::readFrom (Kern/ReadFace.hpp), declared here so that a main header
// can call it; defined there.
template <class T>
std::istream& readThrough(std::istream& is, T& x);
}  // namespace detail

}  // namespace Kern

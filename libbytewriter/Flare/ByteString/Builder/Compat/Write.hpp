// Writes from the builder's fixed-size and bounded primitives.
#pragma once

#include <Flare/ByteString/Builder/Internal/Write.hpp>

namespace Flare::ByteString::Builder::Compat::Write {

using Internal::Write::Poke;
using Internal::Write::Write;

template <class T, class Store>
[[nodiscard]] Write writePrimFixed(::Data::ByteString::Builder::Internal::FP<T, Store> p, T x) {
  return Write{static_cast<std::int64_t>(p.size), Poke([p, x](std::uint8_t* op) {
                 p.store(x, op);
                 return op + p.size;
               })};
}
template <class T, class Store>
[[nodiscard]] Write writePrimBounded(::Data::ByteString::Builder::Internal::BP<T, Store> p, T x) {
  return Write{static_cast<std::int64_t>(p.bound), Poke([p, x](std::uint8_t* op) { return p.store(x, op); })};
}
// The same over a value forced only when the poke runs: the write, and so
// its bound, is made without looking at the value.
template <class T, class Store>
[[nodiscard]] Write writePrimFixed(::Data::ByteString::Builder::Internal::FP<T, Store> p, Kern::Lazy<T> x) {
  return Write{static_cast<std::int64_t>(p.size), Poke([p, x = std::move(x)](std::uint8_t* op) {
                 p.store(x.value(), op);
                 return op + p.size;
               })};
}
template <class T, class Store>
[[nodiscard]] Write writePrimBounded(::Data::ByteString::Builder::Internal::BP<T, Store> p, Kern::Lazy<T> x) {
  return Write{static_cast<std::int64_t>(p.bound),
               Poke([p, x = std::move(x)](std::uint8_t* op) { return p.store(x.value(), op); })};
}

}  // namespace Flare::ByteString::Builder::Compat::Write

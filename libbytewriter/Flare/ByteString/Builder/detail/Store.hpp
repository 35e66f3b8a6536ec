// Internal: the stores of the integer rows.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "host order is written as little-endian");

namespace Flare::ByteString::Builder::detail {

template <class T>
struct StoreLE {
  // memcpy needs no alignment of p, which can be any offset in a buffer.
  void operator()(T x, std::uint8_t* p) const noexcept { std::memcpy(p, &x, sizeof(T)); }
};
template <class T>
struct StoreBE {
  void operator()(T x, std::uint8_t* p) const noexcept {
    using U = std::make_unsigned_t<T>;
    // Signed values become their bit pattern first: -2 in 16 bits is 0xFFFE, stored as FF FE.
    U u = static_cast<U>(x);
    // A one-byte T matches no branch and is stored as it is.
    if constexpr (sizeof(T) == 2)
      u = __builtin_bswap16(u);
    else if constexpr (sizeof(T) == 4)
      u = __builtin_bswap32(u);
    else if constexpr (sizeof(T) == 8)
      u = __builtin_bswap64(u);
    std::memcpy(p, &u, sizeof(T));
  }
};
template <class T, class S>
struct Bounded {
  std::uint8_t* operator()(T x, std::uint8_t* p) const noexcept {
    S{}(x, p);
    // The caller continues here, so this must equal what S stored.
    return p + sizeof(T);
  }
};

}  // namespace Flare::ByteString::Builder::detail

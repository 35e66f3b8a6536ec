// The C-compatible numeric types: one-field wrappers of fixed-width types,
// distinct from each other, every operation working on the wrapped value.
#pragma once

#include <compare>
#include <cstdint>

namespace System::Random {

// Tag is what keeps two wrappers of one underlying type apart: CLong and CLLong both hold an
// int64_t but differ in 10 and 11, so each can have its own overloads and specialisations. A new
// alias needs an unused number.
template <class U, int Tag>
struct CNum {
  using underlying_type = U;
  // Without an initialiser: CInt{} holds 0, but a plain local CInt is indeterminate.
  U value;
  friend constexpr bool operator==(CNum a, CNum b) noexcept { return a.value == b.value; }
  // The ordering is strong for integers but partial for CFloat and CDouble, where a NaN is
  // unordered.
  friend constexpr auto operator<=>(CNum a, CNum b) noexcept { return a.value <=> b.value; }
};

using CChar = CNum<std::int8_t, 0>;
using CSChar = CNum<std::int8_t, 1>;
using CUChar = CNum<std::uint8_t, 2>;
using CBool = CNum<std::uint8_t, 3>;
using CShort = CNum<std::int16_t, 4>;
using CUShort = CNum<std::uint16_t, 5>;
using CInt = CNum<std::int32_t, 6>;
using CWchar = CNum<std::int32_t, 7>;
using CSigAtomic = CNum<std::int32_t, 8>;
using CUInt = CNum<std::uint32_t, 9>;
using CLong = CNum<std::int64_t, 10>;
using CLLong = CNum<std::int64_t, 11>;
using CPtrdiff = CNum<std::int64_t, 12>;
using CIntPtr = CNum<std::int64_t, 13>;
using CIntMax = CNum<std::int64_t, 14>;
using CULong = CNum<std::uint64_t, 15>;
using CULLong = CNum<std::uint64_t, 16>;
using CSize = CNum<std::uint64_t, 17>;
using CUIntPtr = CNum<std::uint64_t, 18>;
using CUIntMax = CNum<std::uint64_t, 19>;
using CFloat = CNum<float, 20>;
using CDouble = CNum<double, 21>;

}  // namespace System::Random

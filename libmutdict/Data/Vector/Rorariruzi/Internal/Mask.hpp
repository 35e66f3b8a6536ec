// The hash mask: every stored hash code is the key's hash and-ed with it, so
// stored codes are never negative and -1 is free to mark a freed slot.
#pragma once

#include <cstdint>

namespace Data::Vector::Rorariruzi::Internal::Mask {

inline constexpr std::int64_t mask = 0x7FFFFFFFFFFFFFFF;

}  // namespace Data::Vector::Rorariruzi::Internal::Mask

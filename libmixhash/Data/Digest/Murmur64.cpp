/*
 * Binds the shared Integer and Natural steps to the 64-bit Flavour, keeping the digit templates
 * out of the public header.
 */
#include <Data/Digest/Murmur64.hpp>

#include <Data/Digest/detail/MurmurInteger.hpp>

namespace Data::Digest::Murmur64::detail {

Hash64 Flavour::addInteger(const Kern::Num::Integer& n, Hash64 h) noexcept {
  return Digest::detail::addInteger<Flavour>(n, h);
}
Hash64 Flavour::addNatural(const Kern::Num::Natural& n, Hash64 h) noexcept {
  return Digest::detail::addNatural<Flavour>(n, h);
}

}  // namespace Data::Digest::Murmur64::detail

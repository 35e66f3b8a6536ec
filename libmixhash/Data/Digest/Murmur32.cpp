/*
 * Instantiates the shared Integer and Natural steps for the 32-bit Flavour, so that users of the
 * header need not include the digit templates.
 */
#include <Data/Digest/Murmur32.hpp>

#include <Data/Digest/detail/MurmurInteger.hpp>

namespace Data::Digest::Murmur32::detail {

Hash32 Flavour::addInteger(const Kern::Num::Integer& n, Hash32 h) noexcept {
  return Digest::detail::addInteger<Flavour>(n, h);
}
Hash32 Flavour::addNatural(const Kern::Num::Natural& n, Hash32 h) noexcept {
  return Digest::detail::addNatural<Flavour>(n, h);
}

}  // namespace Data::Digest::Murmur32::detail

#include <Data/ByteString.hpp>

namespace Data::ByteString::detail {

void showBytes(std::span<const std::uint8_t> bytes, Kern::String& out) {
  Kern::String chars(bytes.begin(), bytes.end());
  out.push_back(U'"');
  Kern::showLitString(chars, out);
  out.push_back(U'"');
}

}  // namespace Data::ByteString::detail

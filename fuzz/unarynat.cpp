// The reader of unary naturals over arbitrary text, deep parentheses and
// long chains of Succ included: reading never fails but by finding no
// number, and a number it reads shows as text that reads back as it.
#include <Data/Peano.hpp>
#include <Data/Peano/Read.hpp>

#include <cstdint>
#include <string_view>

#include "RoundTrip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkRead<Data::Peano::Peano>(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

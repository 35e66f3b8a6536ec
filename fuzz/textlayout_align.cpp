// The Alignment reader over arbitrary text: it never throws, and whatever it
// reads shows and reads back the same.
#include <Family/textlayout.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "RoundTrip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::checkRead<Text::PrettyPrint::Boxes::Alignment>(text);
  fuzz::checkRead<std::vector<Text::PrettyPrint::Boxes::Alignment>>(text);
  return 0;
}

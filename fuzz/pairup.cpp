// The Zippy reader over arbitrary text. The first byte picks the wrapped
// type (a list of Int, an optional These of Int and Int, a nested Zippy);
// a value read survives show then read.
#include <Data/These/Read.hpp>
#include <Data/Zip.hpp>
#include <Data/Zip/Read.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "RoundTrip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using Data::Zip::Zippy;
  using I = std::int64_t;
  const std::string_view text = fuzz::asText(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      fuzz::checkRead<Zippy<Kern::VectorF, I>>(text);
      break;
    case 1:
      fuzz::checkRead<Zippy<Kern::MaybeF, Data::These::These<I, I>>>(text);
      break;
    default:
      fuzz::checkRead<Zippy<Kern::VectorF, Zippy<Kern::MaybeF, I>>>(text);
      break;
  }
  return 0;
}

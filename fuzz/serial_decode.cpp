// The binary decoder over arbitrary bytes. The first byte picks the type:
//
//   0 list of (String, optional Integer)   1 map from Int to list of Double
//   2 tree of Word8                         3 list of Either Natural strict byte string
//   4 (Char, Bool, Ordering, Int16, lazy byte string)
//   5 unboxed array of Int32 over (Int, Int) bounds
//   6 list of Int32 (read in whole runs out of each chunk)
//
// Decoding must never crash, hang or allocate without bound; fed in two
// chunks (split where the second byte says) it must give what the whole
// input gives; a value it reads must encode to bytes that read back, all of
// them, as it, and encode again to the same bytes.
#include "SerialFuzz.hpp"

#include <Data/Binary/Containers.hpp>
#include <Data/Binary/Numeric.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace DB = Data::Binary;

namespace {

template <class T>
void check(const std::uint8_t* data, std::size_t size, std::size_t split) {
  const auto whole = fuzz::serial::decodeBothWays<T>(data, size, split);
  if (whole.ok) {
    if constexpr (requires { Data::Array::Base::indices(*whole.value); }) {
      // Every index of the bounds must name an element that is there.
      for (const auto& i : Data::Array::Base::indices(*whole.value))
        if (!Data::Array::Base::atMaybe(*whole.value, i)) fuzz::serial::broken("an index of the bounds has no element");
    }
    fuzz::serial::checkEncoding(*whole.value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t pick = data[0];
  const std::size_t split = data[1];
  data += 2;
  size -= 2;
  switch (pick % 7) {
    case 0:
      check<std::vector<std::pair<Kern::String, std::optional<Kern::Num::Integer>>>>(data, size, split);
      break;
    case 1:
      check<std::map<std::int64_t, std::vector<double>>>(data, size, split);
      break;
    case 2:
      check<Data::Tree::Tree<std::uint8_t>>(data, size, split);
      break;
    case 3:
      check<std::vector<Kern::Either<Kern::Num::Natural, DB::Strict>>>(data, size, split);
      break;
    case 4:
      check<std::tuple<char32_t, bool, Kern::Ordering, std::int16_t, DB::LazyBytes>>(data, size, split);
      break;
    case 5:
      check<Data::Array::Base::UArray<std::pair<std::int64_t, std::int64_t>, std::int32_t>>(data, size, split);
      break;
    default:
      check<std::vector<std::int32_t>>(data, size, split);
      break;
  }
  return 0;
}

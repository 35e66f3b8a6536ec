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
// input gives; a value it reads must encode to bytes that read back as it.
#include <Data/Binary.hpp>
#include <Data/Binary/Containers.hpp>
#include <Data/Binary/Numeric.hpp>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace DB = Data::Binary;

namespace {

template <class T>
struct Result {
  bool ok;
  std::int64_t offset;
  std::string message;
  std::optional<T> value;
};

template <class T>
Result<T> outcome(const DB::Decoder<T>& d) {
  if (d.isDone()) return {true, d.offset(), "", d.value()};
  return {false, d.offset(), d.message(), std::nullopt};
}

template <class T>
void check(const std::uint8_t* data, std::size_t size, std::size_t split) {
  const DB::Strict all(std::span<const std::uint8_t>(data, size));
  const Result<T> whole = outcome(DB::pushEndOfInput(DB::pushChunk(DB::runGetIncremental(DB::get<T>()), all)));
  split = size ? split % (size + 1) : 0;
  auto d = DB::pushChunk(DB::runGetIncremental(DB::get<T>()), all.slice(0, split));
  d = DB::pushEndOfInput(DB::pushChunk(std::move(d), all.slice(split, size)));
  const Result<T> two = outcome(d);
  if (two.ok != whole.ok || two.offset != whole.offset || two.message != whole.message) std::abort();
  if (whole.ok) {
    if constexpr (requires { Data::Array::Base::indices(*whole.value); }) {
      // Every index of the bounds must name an element that is there.
      for (const auto& i : Data::Array::Base::indices(*whole.value))
        if (!Data::Array::Base::atMaybe(*whole.value, i)) std::abort();
    }
    if (!(*two.value == *whole.value)) std::abort();
    if (!(DB::decode<T>(DB::encode(*whole.value)) == *whole.value)) std::abort();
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

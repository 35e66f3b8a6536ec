// The These decoder over arbitrary bytes and the These and These1 readers
// over arbitrary text. The first byte picks: 'a'..'c' a reader (These of
// Int and String, These of nested These, These1 of a list and an optional)
// over the rest as UTF-8 text; any other byte the decoder of These of
// (Word8, list of Int) over the rest, fed whole and in two chunks split
// where the second byte says. Decoding ends in a value or a failure, both
// ways alike; a value decoded encodes to bytes that decode back to it; a
// value read survives show then read.
#include <Data/Binary.hpp>
#include <Data/Functor/These.hpp>
#include <Data/Functor/These/Read.hpp>
#include <Data/These.hpp>
#include <Data/These/Binary.hpp>
#include <Data/These/Read.hpp>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "RoundTrip.hpp"

namespace {

namespace DB = Data::Binary;
using Decoded = Data::These::These<std::uint8_t, std::vector<std::int64_t>>;

struct Outcome {
  bool ok;
  std::int64_t offset;
  std::string message;
  std::optional<Decoded> value;
};

Outcome outcome(const DB::Decoder<Decoded>& d) {
  if (d.isDone()) return {true, d.offset(), "", d.value()};
  return {false, d.offset(), d.message(), std::nullopt};
}

void decode(const std::uint8_t* data, std::size_t size, std::size_t split) {
  const DB::Strict all(std::span<const std::uint8_t>(data, size));
  const Outcome whole = outcome(DB::pushEndOfInput(DB::pushChunk(DB::runGetIncremental(DB::get<Decoded>()), all)));
  split = size ? split % (size + 1) : 0;
  auto d = DB::pushChunk(DB::runGetIncremental(DB::get<Decoded>()), all.slice(0, split));
  const Outcome two = outcome(DB::pushEndOfInput(DB::pushChunk(std::move(d), all.slice(split, size))));
  if (two.ok != whole.ok || two.offset != whole.offset || two.message != whole.message) std::abort();
  if (whole.ok) {
    if (!(*two.value == *whole.value)) std::abort();
    if (!(DB::decode<Decoded>(DB::encode(*whole.value)) == *whole.value)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using Data::These::These;
  using Data::Functor::These::These1;
  const std::uint8_t pick = data[0];
  if (pick >= 'a' && pick <= 'c') {
    const std::string_view text = fuzz::asText(data + 1, size - 1);
    switch (pick) {
      case 'a':
        fuzz::checkRead<These<std::int64_t, std::string>>(text);
        break;
      case 'b':
        fuzz::checkRead<These<These<std::int64_t, Kern::Char>, These<bool, std::int64_t>>>(text);
        break;
      default:
        fuzz::checkRead<These1<Kern::VectorF, Kern::MaybeF, std::int64_t>>(text);
        break;
    }
    return 0;
  }
  if (size < 2) return 0;
  decode(data + 2, size - 2, data[1]);
  return 0;
}

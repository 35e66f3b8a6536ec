// The readers of the boxed and small arrays' text forms. The first byte
// picks the type, the rest is read as UTF-8 text; where it reads, the value
// must survive show then read.
//
//   a Array int64_t   b SmallArray String   c Array (Array int)
#include <Data/Primitive/Array.hpp>
#include <Data/Primitive/Array/Read.hpp>
#include <Data/Primitive/SmallArray.hpp>
#include <Data/Primitive/SmallArray/Read.hpp>

#include <cstdint>

#include "RoundTrip.hpp"

namespace {

using Kern::String;
using Data::Primitive::Array;
using Data::Primitive::SmallArray;

struct Run {
  std::string_view text;
  template <class T>
  void operator()() const {
    fuzz::checkRead<T>(text);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t k = data[0];
  fuzz::withType<Array<std::int64_t>, SmallArray<String>, Array<Array<int>>>(
      k >= 'a' ? k - 'a' : k, Run{fuzz::asText(data + 1, size - 1)});
  return 0;
}

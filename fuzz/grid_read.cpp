// The reader of libgrid's immutable arrays over the index and element types
// users reach for: boxed arrays (which array_read leaves out) over machine
// integers, characters, bool, Ordering, pairs and triples, nested, and
// unboxed ones of bool and Char. The first byte picks the type, the rest is
// read as UTF-8 text; an array read shows, and that text reads back to an
// equal array showing the same. An array whose text names only some of its
// positions holds placeholders there, and showing it raises the placeholder
// error: that is its meaning, not a fault.
//
//   a Array Int String   b Array Char Int   c Array bool bool
//   d Array (Int, Int) (optional Int)   e Array (Int, Int, Int) Char
//   f Array Ordering (Array Int Int)   g UArray Int bool   h UArray Char Char
//   i vector of Array int8 Int   j Array Int (Either Int String)
#include <Data/Array/Base.hpp>
#include <Data/Array/Base/Read.hpp>
#include <Kern/Either.hpp>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "RoundTrip.hpp"

namespace {

namespace B = Data::Array::Base;
using B::Int;
using Kern::Char;
using Kern::String;

bool placeholderError(const Kern::ErrorCall& e) { return std::strstr(e.what(), "undefined array element") != nullptr; }

struct ReadText {
  std::string_view text;
  template <class A>
  void operator()() const {
    const std::optional<A> v = fuzz::readOrNothing<A>(text);
    if (!v) return;
    try {
      (void)Kern::show(*v);
    } catch (const Kern::ErrorCall& e) {
      if (placeholderError(e)) return;
      throw;
    }
    fuzz::checkRoundTrip(*v);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t k = data[0];
  fuzz::withType<B::Array<Int, String>, B::Array<Char, int>, B::Array<bool, bool>,
                 B::Array<std::pair<Int, Int>, std::optional<Int>>, B::Array<std::tuple<Int, Int, Int>, Char>,
                 B::Array<Kern::Ordering, B::Array<Int, Int>>, B::UArray<Int, bool>, B::UArray<Char, Char>,
                 std::vector<B::Array<std::int8_t, Int>>, B::Array<Int, Kern::Either<Int, String>>>(
      k >= 'a' ? k - 'a' : k, ReadText{fuzz::asText(data + 1, size - 1)});
  return 0;
}

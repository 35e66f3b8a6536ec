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
//
// 'B' first moves bytes instead: the input after its next two bytes (a
// lower bound and an array size) goes down a pipe, and hGetArray reads it
// into an IOUArray of bytes (the first byte of the rest saying how many at
// a time); the pieces give the input back, hPutArray writes them out as
// they came, and a count beyond the array is refused.
#include <Data/Array/Base.hpp>
#include <Data/Array/Base/Read.hpp>
#include <Data/Array/IO.hpp>
#include <Kern/Either.hpp>

#include <unistd.h>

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
    String shown;
    try {
      shown = Kern::show(*v);
    } catch (const Kern::ErrorCall& e) {
      if (placeholderError(e)) return;
      throw;
    }
    fuzz::checkRoundTripOf(*v, shown);
  }
};

namespace AIO = Data::Array::IO;
using Bytes = AIO::IOUArray<Int, std::uint8_t>;

std::pair<AIO::FdHandle, AIO::FdHandle> pipe() {
  int fds[2];
  if (::pipe(fds) != 0) fuzz::fail("no pipe", std::string_view());
  return {AIO::FdHandle(fds[0]), AIO::FdHandle(fds[1])};
}

void moveBytes(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return;
  const std::string_view bytes = fuzz::asText(data + 3, std::min<std::size_t>(size - 3, 60000));
  const Int lo = static_cast<std::int8_t>(data[0]), n = data[1] % 64 + 1, each = data[2] % n + 1;
  auto [in, w] = pipe();
  if (!bytes.empty()) AIO::hPutBuf(w, bytes.data(), Int(bytes.size()));
  w.close();
  auto [r, out] = pipe();
  const Bytes a = B::newArray<Bytes>({lo, lo + n - 1}, 0);
  std::string got;
  for (Int k; (k = AIO::hGetArray(in, a, each)) > 0;) {
    const std::vector<std::uint8_t> e = B::getElems(a);
    got.append(e.begin(), e.begin() + k);
    AIO::hPutArray(out, a, k);
  }
  fuzz::check(got == bytes, "hGetArray's pieces do not give the input back", bytes);
  try {
    (void)AIO::hGetArray(in, a, n + 1);
    fuzz::fail("hGetArray takes a count beyond the array", bytes);
  } catch (const Kern::IOError&) {
  }
  out.close();
  std::string back(bytes.size() + 1, '\0');
  back.resize(std::size_t(AIO::hGetBuf(r, back.data(), Int(back.size()))));
  fuzz::check(back == bytes, "hPutArray does not write the pieces as they came", bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] == 'B') {
    moveBytes(data + 1, size - 1);
    return 0;
  }
  const std::uint8_t k = data[0];
  fuzz::withType<B::Array<Int, String>, B::Array<Char, int>, B::Array<bool, bool>,
                 B::Array<std::pair<Int, Int>, std::optional<Int>>, B::Array<std::tuple<Int, Int, Int>, Char>,
                 B::Array<Kern::Ordering, B::Array<Int, Int>>, B::UArray<Int, bool>, B::UArray<Char, Char>,
                 std::vector<B::Array<std::int8_t, Int>>, B::Array<Int, Kern::Either<Int, String>>>(
      k >= 'a' ? k - 'a' : k, ReadText{fuzz::asText(data + 1, size - 1)});
  return 0;
}

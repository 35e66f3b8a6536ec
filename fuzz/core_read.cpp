// The readers of the core types. The first byte picks the type and the mode:
// a lower-case letter reads the rest of the input as UTF-8 text (where it
// reads, the value must survive show then read), an upper-case letter builds
// a value of that type from the rest of the input and checks that reading
// its text form gives it back.
//
//   a int8_t   b uint8_t   c int   d int64_t   e uint64_t   f Char   g String
//   h std::string (UTF-8)   i pair of int64_t   j pair of int64_t and String
//   k vector of int64_t   l optional int   m Either int String
//   n vector of pairs of optional int and Either Char std::string
//   o optional optional int   p vector of String   q tuple of int, Char, bool
#include <fuzzer/FuzzedDataProvider.h>

#include <Kern/Either.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "RoundTrip.hpp"

namespace {

using Kern::Char;
using Kern::Either;
using Kern::String;

// A value of each type from the fuzzer's bytes.
template <class T>
struct Gen;

template <class T>
requires std::integral<T>
struct Gen<T> {
  static T make(FuzzedDataProvider& in) {
    if constexpr (std::same_as<T, bool>)
      return in.ConsumeBool();
    else
      return in.ConsumeIntegral<T>();
  }
};
template <>
struct Gen<Char> {
  // Surrogates included: a Char is any code point.
  static Char make(FuzzedDataProvider& in) { return in.ConsumeIntegralInRange<char32_t>(0, 0x10FFFF); }
};
template <>
struct Gen<String> {
  static String make(FuzzedDataProvider& in) {
    String s(in.ConsumeIntegralInRange<std::size_t>(0, 24), U'\0');
    for (Char& c : s) c = Gen<Char>::make(in);
    return s;
  }
};
template <>
struct Gen<std::string> {
  // UTF-8 of scalar values, which is what the text form keeps.
  static std::string make(FuzzedDataProvider& in) {
    String s = Gen<String>::make(in);
    for (Char& c : s)
      if (c >= 0xD800 && c <= 0xDFFF) c -= 0x800;
    return Kern::toUtf8(s);
  }
};
template <class A, class B>
struct Gen<std::pair<A, B>> {
  static std::pair<A, B> make(FuzzedDataProvider& in) {
    A a = Gen<A>::make(in);
    return {std::move(a), Gen<B>::make(in)};
  }
};
template <class... A>
struct Gen<std::tuple<A...>> {
  static std::tuple<A...> make(FuzzedDataProvider& in) { return std::tuple<A...>{Gen<A>::make(in)...}; }
};
template <class T>
struct Gen<std::vector<T>> {
  static std::vector<T> make(FuzzedDataProvider& in) {
    std::vector<T> v;
    for (std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 8); n > 0; --n) v.push_back(Gen<T>::make(in));
    return v;
  }
};
template <class T>
struct Gen<std::optional<T>> {
  static std::optional<T> make(FuzzedDataProvider& in) {
    if (!in.ConsumeBool()) return std::nullopt;
    return Gen<T>::make(in);
  }
};
template <class L, class R>
struct Gen<Either<L, R>> {
  static Either<L, R> make(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) return Kern::Left(Gen<L>::make(in));
    return Kern::Right(Gen<R>::make(in));
  }
};

struct Run {
  FuzzedDataProvider* in;
  std::string_view text;
  bool generate;
  template <class T>
  void operator()() const {
    if (generate)
      fuzz::checkRoundTrip(Gen<T>::make(*in));
    else
      fuzz::checkRead<T>(text);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const fuzz::Pick p = fuzz::pick(data[0]);
  FuzzedDataProvider in(data + 1, size - 1);
  fuzz::withType<std::int8_t, std::uint8_t, int, std::int64_t, std::uint64_t, Char, String, std::string,
                 std::pair<std::int64_t, std::int64_t>, std::pair<std::int64_t, String>, std::vector<std::int64_t>,
                 std::optional<int>, Either<int, String>,
                 std::vector<std::pair<std::optional<int>, Either<Char, std::string>>>,
                 std::optional<std::optional<int>>, std::vector<String>, std::tuple<int, Char, bool>>(
      p.type, Run{&in, fuzz::asText(data + 1, size - 1), p.build});
  return 0;
}

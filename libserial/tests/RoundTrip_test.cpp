// Random values of many types round-trip, whole and fed in random chunks.
#include <random>

#include <Data/Binary/Containers.hpp>
#include <Data/Binary/Numeric.hpp>

#include "SerialTest.hpp"

using namespace SerialTest;
namespace N = Kern::Num;

namespace {

// The fixed seed makes a failure repeatable. All generators draw from this one engine, so adding
// or moving a draw changes the values that come after it.
std::mt19937_64 rng(20261219);

// Declared without a body: a type needs its own specialization below before it can be generated.
template <class T>
T gen();

template <class T>
requires std::integral<T> T genInt() {
  return static_cast<T>(rng());
}
template <>
std::int64_t gen() { return genInt<std::int64_t>(); }
template <>
std::uint16_t gen() { return genInt<std::uint16_t>(); }
template <>
std::int8_t gen() { return genInt<std::int8_t>(); }
template <>
bool gen() { return rng() & 1; }
template <>
char32_t gen() {
  // About a quarter of the draws are below 0x80; the rest range up to 0x10FFFF, surrogates
  // included.
  const std::uint64_t r = rng();
  return static_cast<char32_t>((r & 3) == 0 ? r % 0x80 : (r >> 8) % 0x110000);
}
template <>
double gen() {
  // Random bits can be an infinity or a NaN. A NaN would fail the comparison, since it reads back
  // as an infinity, so 1.5 stands in for both.
  const double d = std::bit_cast<double>(rng());
  return std::isfinite(d) ? d : 1.5;
}
template <>
Kern::String gen() {
  Kern::String s(rng() % 12, U' ');
  for (char32_t& c : s) c = gen<char32_t>();
  return s;
}
template <>
N::Integer gen() {
  N::Integer x = static_cast<std::int64_t>(rng());
  // Up to three more factors take the value well past 64 bits. The low bit is set so that no
  // factor is 0.
  for (std::uint64_t k = rng() % 4; k > 0; --k) x = x * N::Integer(static_cast<std::int64_t>(rng() | 1));
  return x;
}
template <>
DB::Strict gen() {
  std::vector<std::uint8_t> b(rng() % 20);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return DB::Strict(b);
}

template <class T>
std::vector<T> genList() {
  std::vector<T> v(rng() % 6);
  for (auto& x : v) x = gen<T>();
  return v;
}

// Encodes, decodes whole and in random chunks, and compares.
template <class T>
void check(const T& x) {
  const Bytes b = encoded(x);
  EXPECT_TRUE(DB::decode<T>(lazy(b)) == x);
  std::vector<Bytes> chunks;
  for (std::size_t i = 0; i < b.size();) {
    // Chunks of 1 to 9 bytes cut many eight-byte fields in two, which makes the reader resume in
    // the middle of a value.
    const std::size_t k = 1 + rng() % 9;
    chunks.emplace_back(b.begin() + i, b.begin() + std::min(b.size(), i + k));
    i += k;
  }
  const Outcome<T> o = fed(DB::get<T>(), chunks);
  ASSERT_TRUE(o.ok) << o.message;
  EXPECT_TRUE(*o.value == x);
  // The reader must have consumed the whole encoding, with nothing left over.
  EXPECT_EQ(o.offset, static_cast<std::int64_t>(b.size()));
}

}  // namespace

TEST(RoundTrip, RandomValuesOfEveryKind) {
  for (int round = 0; round < 300; ++round) {
    check(gen<std::int64_t>());
    check(gen<char32_t>());
    check(gen<double>());
    check(gen<N::Integer>());
    check(N::integerToNatural(N::integerAbs(gen<N::Integer>())));
    check(genList<Kern::String>());
    check(std::make_tuple(gen<std::int8_t>(), gen<std::uint16_t>(), gen<bool>(), gen<Kern::String>()));
    std::map<std::int64_t, std::vector<double>> m;
    // Keys lie between -99 and 99 and may repeat, so the map can hold fewer than four entries.
    for (int i = 0; i < 4; ++i) m[gen<std::int64_t>() % 100] = genList<double>();
    check(m);
    std::set<Kern::String> s;
    for (const Kern::String& e : genList<Kern::String>()) s.insert(e);
    check(s);
    check(Data::Sequence::fromList(genList<std::int64_t>()));
    std::optional<Kern::Either<DB::Strict, N::Integer>> oe;
    // The first draw leaves the optional empty about half the time; the second picks the side.
    if (rng() & 1) oe = rng() & 1 ? Kern::Either<DB::Strict, N::Integer>::left(gen<DB::Strict>())
                                  : Kern::Either<DB::Strict, N::Integer>::right(gen<N::Integer>());
    check(oe);
    check(Kern::NonEmpty<std::int64_t>{gen<std::int64_t>(), genList<std::int64_t>()});
    // Setting the low bit makes the denominator odd and so never zero.
    check(N::Rational::ratio(gen<N::Integer>(), gen<N::Integer>() | N::Integer(1)));
    check(Data::Version::Version{genList<std::int64_t>(), genList<Kern::String>()});
  }
}

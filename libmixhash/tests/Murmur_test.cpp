/*
 * Checks the Murmur hashes of both widths in two ways: against fixed expected values, and against
 * laws that tie one hash to another. A state is threaded by hand through the Add functions, each
 * taking what the previous one returned, so nested calls read from the innermost outwards. Later
 * tests compare word-wise with byte-wise reading, check showing and use as keys, and hash a type
 * defined here inside standard containers.
 */
#include <Data/Digest/Murmur32.hpp>
#include <Data/Digest/Murmur64.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Natural.hpp>
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace M32 = Data::Digest::Murmur32;
namespace M64 = Data::Digest::Murmur64;
namespace BS = Data::ByteString;
namespace BL = Data::ByteString::Lazy;
using Kern::Num::Integer;
using Kern::Num::Natural;
using M32::Hash32;
using M64::Hash64;

// The parsed result is dereferenced unchecked, so the text must be a well-formed integer.
Integer parse(const char* s) { return *Kern::Num::integerFromString(s); }
// The smallest magnitude that needs two 64-bit limbs: 0, then 1.
const char* const two64 = "18446744073709551616";
const BS::ByteString abc{0x61, 0x62, 0x63};

TEST(Murmur, TagWordsMixToTheirCheckValues) {
  // Word t has its value at index t - 1. Several of these words serve as tags in the tests below:
  // 1 and 2 for false and true, 3 and 4 for an empty and a full optional, 6 for Right.
  const std::uint32_t want[] = {0x9a2792e6, 0x90210f61, 0xa8ab5c1c, 0xaa2a7357, 0x69e840ca,
                                0x5156b838, 0x4c3aec65, 0x5454e6ae, 0x0d77d113};
  const std::uint64_t want64[] = {0x1ab11ea5a7b2f00c, 0x8488f4ef228fe018, 0x77116fc6d1baf534,
                                  0x1edd4915741ba9c5, 0xe6804c9a9bebfe93, 0xb4c78720ff47d3fd,
                                  0x388fa52c5d20027a, 0x3dba922ae837538a, 0x510da8cb03a61846};
  // From the state 0 a step leaves just the mixed word.
  for (std::uint32_t t = 1; t <= 9; ++t) {
    EXPECT_EQ(M32::hash32AddWord32(t, Hash32{0}).asWord32, want[t - 1]) << t;
    EXPECT_EQ(M64::hash64AddWord64(t, Hash64{0}).asWord64, want64[t - 1]) << t;
  }
}

TEST(Murmur32, HashesOfTheStandardTypes) {
  struct Case {
    const char* what;
    Hash32 got;
    std::uint32_t want;
  };
  // Both empty lists share one value because the element type adds nothing. Strict and chunked
  // bytes hash differently, though the chunk split does not count. The two large Integers differ
  // just in the sign step, 2 or 1: the limbs of 2^64 are {0, 1}, which step as 0, 0, 1, the zero
  // high half of the last limb being dropped.
  const Case cases[] = {
      {"[]", M32::hash32(std::vector<std::int64_t>{}), 0x5c8efdb6},
      {"[] of Bool", M32::hash32(std::vector<bool>{}), 0x5c8efdb6},
      {"()", M32::hash32(std::monostate{}), 0xa607f3c1},
      {"empty tuple", M32::hash32(std::tuple<>{}), 0xa607f3c1},
      {"False", M32::hash32(false), 0x45b6c268},
      {"True", M32::hash32(true), 0x412e440e},
      {"Word32 0", M32::hash32(std::uint32_t{0}), 0x062eac9b},
      {"Int 1", M32::hash32(std::int64_t{1}), 0x597162aa},
      {"Int -1", M32::hash32(std::int64_t{-1}), 0xa310b839},
      {"bytes 61 62 63", M32::hash32(abc), 0x02683f73},
      {"chunked 61 62 63", M32::hash32(BL::fromStrict(abc)), 0xc130ac51},
      {"chunked 61 | 62 63", M32::hash32(BL::fromChunks({BS::ByteString{0x61}, BS::ByteString{0x62, 0x63}})),
       0xc130ac51},
      {"Integer 2^64", M32::hash32(parse(two64)), 0xfcf8cd6e},
      {"Integer -2^64", M32::hash32(parse("-18446744073709551616")), 0xd44f52b2},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got.asWord32, c.want) << c.what;
}

TEST(Murmur64, HashesOfTheStandardTypes) {
  struct Case {
    const char* what;
    Hash64 got;
    std::uint64_t want;
  };
  // False steps the word 1, and at this width an Int or Word64 of 1 is that same single step, so
  // the three collide by design of the scheme. At 32 bits an Int takes two steps, so False and Int
  // 1 differ there.
  const std::uint64_t one = 0xe3033a0823b9205a;
  const Case cases[] = {
      {"[]", M64::hash64(std::vector<std::int64_t>{}), 0xb04ce6229407c882},
      {"()", M64::hash64(std::monostate{}), 0xc9a26c90c2bd0f37},
      {"True", M64::hash64(true), 0xe9bce18fd8d2db9e},
      {"Word64 0", M64::hash64(std::uint64_t{0}), 0xda9dfa222629b091},
      {"False", M64::hash64(false), one},
      {"Int 1", M64::hash64(std::int64_t{1}), one},
      {"Word64 1", M64::hash64(std::uint64_t{1}), one},
      {"Int -1", M64::hash64(std::int64_t{-1}), 0x5efe160695a8d1c0},
      {"bytes 61 62 63", M64::hash64(abc), 0x864719d336231d83},
      {"chunked 61 62 63", M64::hash64(BL::fromStrict(abc)), 0xa001af0815b6a128},
      {"chunked 61 62 | 63", M64::hash64(BL::fromChunks({BS::ByteString{0x61, 0x62}, BS::ByteString{0x63}})),
       0xa001af0815b6a128},
      {"Integer 2^64", M64::hash64(parse(two64)), 0x29c0229b4c64be72},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got.asWord64, c.want) << c.what;
}

TEST(Murmur32, StructuredValuesStepTheirPartsInOrder) {
  const Hash32 h{0x12345678};
  const std::int64_t x = 3, y = -9;
  // Neither a tuple nor a list adds a tag or a length, so equal parts in equal order give equal
  // hashes.
  EXPECT_EQ(M32::hash32(std::pair{x, y}), M32::hash32(std::vector{x, y}));
  EXPECT_EQ(M32::hash32(std::tuple{x, y, x, y}), M32::hash32(std::vector{x, y, x, y}));
  EXPECT_EQ(M32::hash32(Integer(5)), M32::hash32(std::int64_t{5}));
  // A character steps as the Int of its code point, here 97.
  EXPECT_EQ(M32::hash32(U'a'), M32::hash32(std::int64_t{'a'}));
  EXPECT_EQ(M32::hash32(Kern::String(U"ab")), M32::hash32(std::vector<Kern::Char>{U'a', U'b'}));
  // Int: low half, then high half.
  EXPECT_EQ(M32::hash32AddInt(0x100000002, h), M32::hash32AddWord32(1, M32::hash32AddWord32(2, h)));
  // A large Integer: the Bool of its sign, then its 32-bit digits.
  EXPECT_EQ(M32::hash32Add(parse("9223372036854775808"), h),
            M32::hash32AddWord32(0x80000000, M32::hash32AddWord32(0, M32::hash32Add(true, h))));
  // Tags before payloads.
  using E = Kern::Either<bool, std::int64_t>;
  // The tag goes into the state first and the payload is added to the result; an empty optional is
  // its tag alone.
  EXPECT_EQ(M32::hash32Add(E(Kern::Right(x)), h), M32::hash32Add(x, M32::hash32AddWord32(6, h)));
  EXPECT_EQ(M32::hash32Add(std::optional<std::int64_t>(x), h), M32::hash32Add(x, M32::hash32AddWord32(4, h)));
  EXPECT_EQ(M32::hash32Add(std::optional<std::int64_t>(), h), M32::hash32AddWord32(3, h));
  // The 64-bit twin steps an Int once, and its digits are 64 bits wide.
  const Hash64 g{0x1234};
  EXPECT_EQ(M64::hash64AddInt(-1, g), M64::hash64AddWord64(~0ULL, g));
  // The magnitude 2^64 + 1 has the limbs {1, 1}: two steps here, where 32-bit digits would take
  // three (1, 0, 1).
  EXPECT_EQ(M64::hash64Add(parse("-18446744073709551617"), g),
            M64::hash64AddWord64(1, M64::hash64AddWord64(1, M64::hash64Add(false, g))));
  const auto f1 = [](Hash64 s) { return M64::hash64AddWord64(1, s); };
  const auto f2 = [](Hash64 s) { return M64::hash64Add(true, s); };
  // combine runs its first argument first. The two functions step different words, 1 and the tag
  // of true, so that a swapped order would show.
  EXPECT_EQ(M64::combine(f1, f2)(g), f2(f1(g)));
}

TEST(Murmur, NaturalsHashAsTheIntegersOfTheirValue) {
  // The values reach each branch of addNatural: 0 and 2^63 - 1 go through addInt, 2^63 and 2^64 -
  // 1 are one word after the tag 2, and the last two are big. The last is 2^128 + 5, with the
  // limbs {5, 0, 1}, so a zero limb in the middle must still be stepped.
  for (const char* v : {"0", "9223372036854775807", "9223372036854775808", "18446744073709551615", two64,
                        "340282366920938463463374607431768211461"}) {
    const Natural n = *Kern::Num::naturalFromString(v);
    EXPECT_EQ(M32::hash32(n), M32::hash32(parse(v))) << v;
    EXPECT_EQ(M64::hash64(n), M64::hash64(parse(v))) << v;
  }
}

// Hashing the parts one after another is hashing the whole, at every split:
// lists carry no length, and chunk boundaries do not matter.
TEST(Murmur, IncrementalHashingEqualsOneShotAtEverySplit) {
  // The last input has 19 bytes, more than two 8-byte words, and ends in bytes with the high bit
  // set, which a signed read would change.
  const std::vector<std::vector<std::uint8_t>> inputs = {
      {}, {0}, {0x61, 0x62, 0x63}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 0xff, 0x80}};
  for (const auto& in : inputs) {
    const BL::ByteString whole = BL::pack(in);
    const std::vector<std::int64_t> list(in.begin(), in.end());
    // The bound is inclusive, so the first or the second part is empty at the ends.
    for (std::size_t k = 0; k <= in.size(); ++k) {
      const std::span<const std::uint8_t> all(in);
      const BS::ByteString a(all.first(k)), b(all.subspan(k));
      const BL::ByteString split = BL::fromChunks({a, b});
      EXPECT_EQ(M32::hash32(split), M32::hash32(whole)) << k;
      EXPECT_EQ(M64::hash64(split), M64::hash64(whole)) << k;
      const std::vector<std::int64_t> p(list.begin(), list.begin() + k), q(list.begin() + k, list.end());
      // The Add form is needed here: the state left by p is where q continues, while hash32 would
      // start afresh.
      EXPECT_EQ(M32::hash32Add(q, M32::hash32Add(p, Hash32{M32::defaultSeed})),
                M32::hash32Add(list, Hash32{M32::defaultSeed}));
      EXPECT_EQ(M64::hash64Add(q, M64::hash64Add(p, Hash64{M64::defaultSeed})),
                M64::hash64Add(list, Hash64{M64::defaultSeed}));
    }
  }
}

TEST(Murmur, WordAndBytePathsAgreeOnEveryLengthAndAlignment) {
  std::mt19937_64 rng(11);
  // The largest offset and length reach byte 7 + 64 = 71, within the 72 allocated.
  std::vector<std::uint8_t> buf(64 + 8);
  for (auto& b : buf) b = static_cast<std::uint8_t>(rng());
  // Eight successive offsets cover each alignment modulo 8, wherever the buffer itself starts.
  for (std::size_t align = 0; align < 8; ++align) {
    for (std::size_t n = 0; n <= 64; ++n) {
      const std::uint8_t* p = buf.data() + align;
      const auto h32 = static_cast<std::uint32_t>(rng());
      const std::uint64_t h64 = rng();
      using Mix32 = M32::detail::Mix;
      using Mix64 = M64::detail::Mix;
      // ASSERT stops at the first mismatch instead of reporting up to 520 combinations; the fixed
      // generator seed makes that mismatch repeatable.
      ASSERT_EQ(Mix32::addBytes(p, n, h32), Mix32::addBytesBytewise(p, n, h32)) << align << " " << n;
      ASSERT_EQ(Mix64::addBytes(p, n, h64), Mix64::addBytesBytewise(p, n, h64)) << align << " " << n;
    }
  }
}

TEST(Murmur, HashCodesShowInHexAndWorkAsKeys) {
  struct Case {
    int prec;
    std::string got;
    const char* want;
  };
  // The hex digits are lower case without leading zeros, and no parentheses appear even at
  // precedence 11.
  const Case cases[] = {
      {0, KernTest::showAt(0, Hash32{0xdeadbeef}), "Hash32 0xdeadbeef"},
      {11, KernTest::showAt(11, Hash32{0}), "Hash32 0x0"},
      {11, KernTest::showAt(11, Hash64{0xABCDEF0123456789}), "Hash64 0xabcdef0123456789"},
      {0, KernTest::showAt(0, Hash64{0}), "Hash64 0x0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.prec;
  Kern::String list;
  Kern::showList(std::vector<Hash32>{{1}, {0xab}}, list);
  EXPECT_EQ(KernTest::utf8(list), "[Hash32 0x1,Hash32 0xab]");
  std::ostringstream os;
  os << Hash32{255} << ' ' << Hash64{16};
  EXPECT_EQ(os.str(), "Hash32 0xff Hash64 0x10");
  EXPECT_EQ(std::numeric_limits<Hash32>::max().asWord32, 0xFFFFFFFFu);
  EXPECT_EQ(std::numeric_limits<Hash64>::max().asWord64, ~0ULL);
  // The order is unsigned: as a signed number 0x80000000 would come before 1.
  EXPECT_LT(Hash32{1}, Hash32{0x80000000});
  // The repeated key collapses, which takes both equality and a std::hash for Hash64.
  std::unordered_set<Hash64> keys{Hash64{1}, Hash64{1}, Hash64{2}};
  EXPECT_EQ(keys.size(), 2u);
}

}  // namespace

// A type of one's own joins the interface and then nests in the standard ones.
namespace {
struct Point {
  std::uint32_t x, y;
};
}  // namespace
// A specialization must stand in a namespace enclosing its template, hence the break in the
// unnamed namespace, and must be declared before the first use that would instantiate it.
template <>
struct Data::Digest::Murmur32::Hashable32<Point> {
  // The inner call runs first, so x is stepped before y.
  static Hash32 hash32Add(const Point& p, Hash32 h) { return hash32AddWord32(p.y, hash32AddWord32(p.x, h)); }
};

namespace {
TEST(Murmur32, OwnTypesNestInStandardOnes) {
  const std::vector<std::optional<Point>> v{Point{1, 2}, std::nullopt};
  const Hash32 s{M32::defaultSeed};
  // From the inside out: 4 for the full optional, 1 and 2 for x and y, then 3 for the empty one.
  // The vector itself adds no step.
  const Hash32 want =
      M32::hash32AddWord32(3, M32::hash32AddWord32(2, M32::hash32AddWord32(1, M32::hash32AddWord32(4, s))));
  EXPECT_EQ(M32::hash32Add(v, s), want);
}
}  // namespace

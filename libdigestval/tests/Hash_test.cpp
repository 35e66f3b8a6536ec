/*
 * Checks the structural hashes against fixed 64-bit words, against folds rebuilt by hand from
 * `combine` and the byte table, and against other types that must hash alike. The fixed words pin
 * the values themselves, so a changed table entry, start value or byte order shows up even where
 * two code paths still agree with each other. Later tests cover stored forms, the table's quality,
 * and how a hash prints, orders and serves as a key.
 */
#include <Data/Hash.hpp>
#include <Data/Sequence.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Natural.hpp>
#include <Kern/Num/Rational.hpp>
#include <gtest/gtest.h>

#include "KernTest.hpp"

#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <list>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <unordered_set>

namespace {

namespace H = Data::Hash;
using H::Hash;
using Kern::Num::Integer;
using Kern::Num::Natural;

// Reference entry for hand-built folds. The index is not checked, so it must lie in 0 to 255.
constexpr Hash T(int i) { return H::hashArrW8[static_cast<std::size_t>(i)]; }

// The characters 0xff and 0x100 sit on either side of the one-lookup shortcut for code points
// below 256; both must equal the plain 64-bit word hash.
TEST(StructuralHash, WordHashesMatchTheFixedTableEntries) {
  struct Case {
    const char* what;
    Hash got;
    std::uint64_t want;
  };
  // Traced: hashWord16(0) is rotl(T(0), 1) xor T(0) = 0x88ec1034e08748de xor 0x4476081a7043a46f =
  // 0xcc9a182e90c4ecb1. The word 0x0100 puts T(1) in the unrotated place, which fixes the low byte
  // as the first argument.
  const Case cases[] = {
      {"hashWord8 0", H::hashWord8(0), 0x4476081a7043a46f},
      {"hashWord8 255", H::hashWord8(255), 0x0d527cc60bbaa936},
      {"hashWord16 0", H::hashWord16(0), 0xcc9a182e90c4ecb1},
      {"hashWord16 0x0100", H::hashWord16(0x0100), 0xcd9a9bbe8ef9e4c7},
      {"hashWord32 0", H::hashWord32(0), 0x55ae2873b14d35d2},
      {"hashWord64 0", H::hashWord64(0), 0xfef27894d3d75e76},
      {"hashWord64 1", H::hashWord64(1), 0xf6f66414223f1dc6},
      {"hashInt -1", H::hashInt(-1), 0x482c90626ff01632},
      {"hashWord64 max", H::hashWord64(~0ULL), 0x482c90626ff01632},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got.asWord64, c.want) << c.what;
  // Characters are their code points as 64-bit words, one byte or several.
  for (char32_t ch : {0x00u, 0x41u, 0xffu, 0x100u, 0x1234u, 0x10ffffu, 0xffffffffu})
    EXPECT_EQ(H::hash(Kern::Char(ch)), H::hashWord64(ch)) << static_cast<std::uint32_t>(ch);
  // The balanced tree over the eight bytes, low byte first.
  const std::uint64_t w = 0x0706050403020100ULL;
  auto c = H::combine;
  // Each enclosing left operand adds one rotation: T(0) is rotated by 3, T(1), T(2) and T(4) by 2,
  // T(3), T(5) and T(6) by 1, and T(7) not at all. This checks the rotated tables against real
  // combines.
  const Hash tree = c(c(c(T(0), T(1)), c(T(2), T(3))), c(c(T(4), T(5)), c(T(6), T(7))));
  EXPECT_EQ(H::hashWord64(w), tree);
}

TEST(StructuralHash, ImplementationsGiveTheValuesOfTheirRules) {
  using W8 = std::uint8_t;
  struct Case {
    const char* what;
    Hash got;
    std::uint64_t want;
  };
  // just0 is rotl(T(0), 1) xor hT = 0x88ec1034e08748de xor 0x851dcaa2656c6af4. Just and Left share
  // it because both combine hT after the payload.
  const std::uint64_t word0 = 0xfef27894d3d75e76, just0 = 0x0df1da9685eb222a;
  // A pair starts from its first component, so (Word8 0, Word8 1) equals hashWord16(0x0100). A
  // list starts from h0, so [Word8 0] is rotl(h0, 1) xor T(0), not T(0) alone.
  const Case cases[] = {
      {"False", H::hash(false), word0},
      {"True", H::hash(true), 0xf6f66414223f1dc6},
      {"Int 0", H::hash(std::int64_t{0}), word0},
      {"long long 0", H::hash(0LL), word0},
      {"Word 0", H::hash(std::uint64_t{0}), word0},
      {"unsigned long long 0", H::hash(0ULL), word0},
      {"Char 0", H::hash(U'\0'), word0},
      {"Int8 -1", H::hash(std::int8_t{-1}), 0x0d527cc60bbaa936},
      {"Int16 0", H::hash(std::int16_t{0}), 0xcc9a182e90c4ecb1},
      {"Int32 0", H::hash(std::int32_t{0}), 0x55ae2873b14d35d2},
      {"Word16 0x0100", H::hash(std::uint16_t{0x0100}), 0xcd9a9bbe8ef9e4c7},
      {"(Word8 0, Word8 1)", H::hash(std::pair<W8, W8>{0, 1}), 0xcd9a9bbe8ef9e4c7},
      {"unit", H::hash(std::monostate{}), 0xe12398c6d9ae3b8a},
      {"empty tuple", H::hash(std::tuple<>{}), 0xe12398c6d9ae3b8a},
      {"[]", H::hash(std::vector<int>{}), 0xe12398c6d9ae3b8a},
      {"empty String", H::hash(Kern::String()), 0xe12398c6d9ae3b8a},
      {"[Word8 0]", H::hash(std::vector<W8>{0}), 0x86313997c31fd37a},
      {"hashStorable Word8 0", H::hashStorable(W8{0}), 0x86313997c31fd37a},
      {"Just (Word8 0)", H::hash(std::optional<W8>(0)), just0},
      {"Left (Word8 0)", H::hash(Kern::Either<W8, int>(Kern::Left(W8{0}))), just0},
      {"Right (Word8 0)", H::hash(Kern::Either<int, W8>(Kern::Right(W8{0}))), 0x92145a5fb815cd29},
      {"Nothing", H::hash(std::optional<W8>()), 0x1af84a6b589285f7},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got.asWord64, c.want) << c.what;
}

TEST(StructuralHash, CompositesCombineTheirPartsInOrder) {
  const std::int64_t a = 3, b = 70000;
  const Kern::Char cc = U'x';
  const Hash ha = H::hash(a), hb = H::hash(b), hc = H::hash(cc);
  // Tuples fold from the left without a start value, so a triple hashes like a pair whose first
  // component is a pair.
  EXPECT_EQ(H::hash(std::tuple{a, b, cc}), H::hash(std::pair{std::pair{a, b}, cc}));
  EXPECT_EQ(H::hash(std::tuple{a, b, cc, true}), H::combine(H::combine(H::combine(ha, hb), hc), H::hash(true)));
  // The two orders could agree only if the component hashes were equal or exact complements, since
  // only the first is rotated.
  EXPECT_NE(H::hash(std::pair{a, b}), H::hash(std::pair{b, a}));
  EXPECT_EQ(H::hash(Kern::String(U"x")), H::combine(H::h0, hc));
  EXPECT_EQ(H::hash(std::vector<std::int64_t>{a, b}), H::combine(H::combine(H::h0, ha), hb));
  // Fractions: numerator, then denominator, of machine integers and Integers.
  const auto q = Kern::Num::Ratio<std::int64_t>::ratio(6, -4);
  // The ratio 6 / -4 is expected in lowest terms with the sign on the numerator: -3 over 2.
  EXPECT_EQ(H::hash(q), H::combine(H::hash(std::int64_t{-3}), H::hash(std::int64_t{2})));
  // Here the parts hash as the texts "-3" and "2", not as 64-bit words.
  EXPECT_EQ(H::hash(Kern::Num::Rational::ratio(6, -4)),
            H::combine(H::hash(Kern::Num::Integer(-3)), H::hash(Kern::Num::Integer(2))));
  // Nested payloads use their own type's rules.
  EXPECT_EQ(H::hash(std::optional<std::optional<bool>>(std::optional<bool>())), H::combine(H::hF, H::hT));
}

TEST(StructuralHash, FloatsHashTheirBitPatterns) {
  // Folds the object bytes directly, without going through Storable, as an independent reference.
  const auto bytesFold = [](const auto& x) {
    unsigned char b[sizeof x];
    std::memcpy(b, &x, sizeof x);
    Hash acc = H::h0;
    for (unsigned char c : b) acc = H::combine(acc, T(c));
    return acc;
  };
  for (double d : {0.0, -0.0, 1.5, -std::numeric_limits<double>::infinity()}) EXPECT_EQ(H::hash(d), bytesFold(d)) << d;
  // Zeros that compare equal still hash apart: the sign bit makes the last byte 0x80 instead of
  // 0x00, and those table entries differ.
  EXPECT_NE(H::hash(0.0f), H::hash(-0.0f));
  EXPECT_NE(H::hash(0.0), H::hash(-0.0));
  // Two NaNs that differ only in the lowest payload bit; NaNs are not merged into one hash.
  const float nan1 = std::bit_cast<float>(0x7fc00000u), nan2 = std::bit_cast<float>(0x7fc00001u);
  EXPECT_NE(H::hash(nan1), H::hash(nan2));
  EXPECT_EQ(H::hash(nan2), bytesFold(nan2));
}

TEST(StructuralHash, IntegersHashTheCharactersOfTheirDecimalText) {
  // Widens char by char, which is enough for digits and a minus sign.
  const auto text = [](const std::string& s) { return Kern::String(s.begin(), s.end()); };
  EXPECT_EQ(H::hash(Integer(0)), H::hash(Kern::String(U"0")));
  EXPECT_EQ(H::hash(Integer(-5)), H::hash(Kern::String(U"-5")));
  const Integer big = *Kern::Num::integerFromString("-1267650600228229401496703205376");  // -2^100
  // Covers both ends of std::int64_t, a value just past it that needs 20 digits, and magnitudes
  // beyond one word.
  for (const Integer& n : {Integer(INT64_MIN), Integer(INT64_MAX), Integer(~0ULL), big, -big})
    EXPECT_EQ(H::hash(n), H::hash(text(Kern::Num::integerToString(n)))) << Kern::Num::integerToString(n);
  // Only non-negative values, as a Natural holds no others; -big is 2^100.
  for (const Integer& n : {Integer(0), Integer(~0ULL), -big}) {
    const Natural m = *Kern::Num::naturalFromString(Kern::Num::integerToString(n));
    EXPECT_EQ(H::hash(m), H::hash(n)) << Kern::Num::integerToString(n);
  }
}

TEST(StructuralHash, HashFoldableFoldsAnyRangeLikeAList) {
  // The element type matters: the same numbers as 32-bit integers would use another word hash and
  // give another result.
  const std::vector<std::int64_t> xs{5, -1, 1 << 20};
  EXPECT_EQ(H::hashFoldable(std::list<std::int64_t>(xs.begin(), xs.end())), H::hash(xs));
  EXPECT_EQ(H::hashFoldable(Data::Sequence::Seq<std::int64_t>(xs.begin(), xs.end())), H::hash(xs));
  EXPECT_EQ(H::hashFoldable(std::deque<bool>{}), H::h0);
  EXPECT_EQ(H::hashFoldable(std::span<const std::int64_t>(xs).first(2)), H::hash(std::vector<std::int64_t>{5, -1}));
}

// A type with padding writes its fields only, so what the padding holds
// never changes the hash.
struct Padded {
  std::uint8_t tag;
  std::uint32_t value;
};

}  // namespace

// A specialization has to stand in a namespace enclosing Data::Hash, so the unnamed namespace
// closes here and reopens after it. It must also precede the first hashStorable call on Padded.
template <>
struct Data::Hash::Storable<Padded> {
  // One byte of tag and four of value, without the gap that alignment puts between them.
  static constexpr std::size_t sizeOf = 5;
  static void poke(unsigned char* out, const Padded& p) noexcept {
    out[0] = p.tag;
    // memcpy, because out + 1 need not be aligned for a 32-bit store.
    std::memcpy(out + 1, &p.value, 4);
  }
};

namespace {

TEST(StructuralHash, StoredFormsHashTheirBytesNotTheirPadding) {
  alignas(Padded) unsigned char raw1[sizeof(Padded)], raw2[sizeof(Padded)];
  std::memset(raw1, 0x00, sizeof raw1);
  // A different fill from raw1, so that bytes the fields do not cover can differ between the two
  // objects.
  std::memset(raw2, 0xAB, sizeof raw2);
  auto* p1 = new (raw1) Padded{7, 0x01020304};
  auto* p2 = new (raw2) Padded{7, 0x01020304};
  EXPECT_EQ(H::hashStorable(*p1), H::hashStorable(*p2));
  Hash want = H::h0;
  // The tag comes first, then 0x01020304 with its least significant byte first: 4, 3, 2, 1.
  for (int b : {7, 4, 3, 2, 1}) want = H::combine(want, T(b));
  EXPECT_EQ(H::hashStorable(*p1), want);
  EXPECT_EQ(H::hashStorable(std::monostate{}), H::h0);
  // Its object bytes hold padding, so it has no stored form to hash.
  static_assert(!H::StorableT<long double> && !H::HashableT<long double>);
}

TEST(StructuralHash, ByteTableEntriesAreDistinctAndBalanced) {
  std::set<std::uint64_t> seen;
  int bits = 0;
  for (const Hash& h : H::hashArrW8) {
    seen.insert(h.asWord64);
    bits += std::popcount(h.asWord64);
  }
  EXPECT_EQ(seen.size(), 256u);
  // The average entry has about half of its 64 bits set; the tolerance allows a total of 8192 plus
  // or minus 384.
  EXPECT_NEAR(bits / 256.0, 32.0, 1.5);
  EXPECT_EQ(H::myArrayRead(H::hashArrW8, 255), T(255));
}

TEST(StructuralHash, HashValuesShowAsRecordsAndWorkAsKeys) {
  const Hash top = std::numeric_limits<Hash>::max();
  struct Case {
    int prec;
    Hash h;
    const char* text;
  };
  // Parentheses appear from precedence 11 on, so 10 and 11 test both sides of the limit.
  for (const Case& c :
       {Case{0, Hash{0}, "Hash {asWord64 = 0}"}, Case{10, top, "Hash {asWord64 = 18446744073709551615}"},
        Case{11, Hash{0}, "(Hash {asWord64 = 0})"}, Case{11, top, "(Hash {asWord64 = 18446744073709551615})"}}) {
    EXPECT_EQ(KernTest::showAt(c.prec, c.h), c.text);
  }
  Kern::String list;
  Kern::showList(std::vector<Hash>{{1}, {2}}, list);
  EXPECT_EQ(Kern::toUtf8(list), "[Hash {asWord64 = 1},Hash {asWord64 = 2}]");
  std::ostringstream os;
  os << Hash{42};
  EXPECT_EQ(os.str(), "Hash {asWord64 = 42}");
  // Ordering is that of the unsigned word.
  EXPECT_LT(Hash{1}, Hash{0x8000000000000000});
  EXPECT_EQ(std::numeric_limits<Hash>::min(), Hash{0});
  // The repeated Hash{1} must collapse, which needs std::hash and equality to agree.
  std::unordered_set<Hash> keys{Hash{1}, Hash{2}, Hash{1}};
  EXPECT_EQ(keys.size(), 2u);
}

}  // namespace

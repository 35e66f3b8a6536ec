/*
 * Tests the hashing functions against fixed 64-bit results and against chains of hashWord, the
 * step that mixes one word into a salt. Each step's result is the salt of the next, so a
 * composite's hash depends on which words it feeds and in what order. The first tests pin hashWord
 * itself; the later ones use it to spell out what lists, tuples, sums and byte strings feed. The
 * rest cover key views, hashers passed in by the caller, a type with its own hash, and use in the
 * standard unordered containers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/Hashable.hpp>

namespace {

using Kern::hashWord;
using Kern::defaultSalt;

// The expected values are written as unsigned hex, and many have the top bit set. The cast keeps
// the bits and gives the signed type that the hash functions return, so 0xffffffffffffffff becomes
// -1.
constexpr std::int64_t W(std::uint64_t x) { return static_cast<std::int64_t>(x); }

// Salt and word are not interchangeable: the rows {0, 1} and {1, 0} have different results. The
// last three rows use the default salt, so later tests can reuse their values as the hashes of 0,
// 1 and -1.
TEST(Hashable, SaltedWordHashKnownValues) {
  struct Case {
    std::uint64_t salt, x, want;
  };
  const Case cases[] = {
      {0, 0, 0},
      {0, 1, 0xe01f8b1e4cad3696},
      {1, 1, 0x3f3c5e4a0b3a9b16},
      {1, 0, 0xb456bcfc34c2cb2c},
      {0xcbf29ce484222325, 0, 0xefd01f60ba992926},
      {0xcbf29ce484222325, 1, 0xd4497e6a56ebbba9},
      {0xcbf29ce484222325, 0xffffffffffffffff, 0x9cb76b846591c006},
  };
  // std::hex stays in force for the failure message, so salt and word are printed in the notation
  // of the table.
  for (const auto& c : cases) EXPECT_EQ(hashWord(W(c.salt), c.x), W(c.want)) << std::hex << c.salt << " " << c.x;
  static_assert(hashWord(0, 0) == 0);
  // Evaluating this in a static_assert also keeps hash usable in constant expressions; a step that
  // cannot run at compile time would stop the build here.
  static_assert(Kern::hash(0) == W(0xefd01f60ba992926), "integers hash at compile time");
}

TEST(Hashable, DefaultSaltIsTheFnvOffsetBasis) { EXPECT_EQ(defaultSalt, W(0xcbf29ce484222325)); }

// Every machine integer is the word of its value, sign- or zero-extended.
TEST(Hashable, MachineIntegersCharsAndBoolHashTheirValue) {
  // The table's result for the word 0xffffffffffffffff under the default salt. A -1 of any signed
  // width has to be sign-extended to that word to match it.
  const std::int64_t minus1 = W(0x9cb76b846591c006);
  EXPECT_EQ(Kern::hash(std::int8_t(-1)), minus1);
  EXPECT_EQ(Kern::hash(std::int16_t(-1)), minus1);
  EXPECT_EQ(Kern::hash(std::int32_t(-1)), minus1);
  EXPECT_EQ(Kern::hash(std::int64_t(-1)), minus1);
  EXPECT_EQ(Kern::hash(std::numeric_limits<std::uint64_t>::max()), minus1);
  // Unsigned values are zero-extended: uint8_t(255) has the same bits as int8_t(-1) but feeds the
  // word 255, not all ones.
  EXPECT_EQ(Kern::hash(std::uint8_t(255)), Kern::hash(std::int64_t(255)));
  EXPECT_EQ(Kern::hash(std::uint32_t(0xffffffff)), Kern::hash(std::int64_t(0xffffffff)));
  EXPECT_EQ(Kern::hash(true), W(0xd4497e6a56ebbba9));
  EXPECT_EQ(Kern::hash(false), W(0xefd01f60ba992926));
  EXPECT_EQ(Kern::hash(Kern::Char(U'a')), Kern::hash(97));
  EXPECT_EQ(Kern::hash(Kern::Char(0x10FFFF)), Kern::hash(0x10FFFF));
}

// Goes through both the free functions and the Hashable members, so that the two ways in cannot
// drift apart. This holds for the types passed below but is not a rule for every type: Key,
// further down, defines a hash of its own.
template <class T>
void expectHashIsDefaultSalted(const T& x) {
  EXPECT_EQ(Kern::hash(x), Kern::hashWithSalt(defaultSalt, x));
  EXPECT_EQ(Kern::Hashable<T>::hash(x), Kern::Hashable<T>::hashWithSalt(defaultSalt, x));
}
// Even a value with no contents must mix in a word. If an empty list or the unit returned its salt
// unchanged, these checks would still pass, so the exact words are pinned in the composite test.
template <class T>
void expectSaltMatters(const T& x) {
  EXPECT_NE(Kern::hashWithSalt(1, x), Kern::hashWithSalt(2, x));
  EXPECT_NE(Kern::hashWithSalt(0, x), Kern::hashWithSalt(defaultSalt, x));
}

TEST(Hashable, HashIsHashWithSaltOfTheDefaultSaltAndSaltsMatter) {
  // A generic lambda, so each call below instantiates the two helpers for the exact type of its
  // argument; a String and a StringView are therefore checked separately.
  auto both = [](const auto& x) {
    expectHashIsDefaultSalted(x);
    expectSaltMatters(x);
  };
  both(42);
  both(std::uint16_t(7));
  both(true);
  both(U'x');
  both(Kern::Ordering::GT);
  both(std::monostate{});
  both(std::tuple<>{});
  both(Kern::String(U"hello"));
  both(Kern::StringView(U"hello"));
  both(std::string("hello, world"));
  both(std::string());
  both(std::string_view("abc"));
  both(std::pair<int, std::string>(1, "a"));
  both(std::tuple<int, bool, Kern::String>(1, true, U"z"));
  both(std::optional<int>());
  both(std::optional<int>(3));
  both(Kern::Either<int, std::string>(Kern::Left(1)));
  both(Kern::Either<int, std::string>(Kern::Right(std::string("r"))));
  both(std::vector<int>{});
  both(std::vector<std::vector<int>>{{1}, {}});
  both(Kern::NonEmpty<int>{1, {2, 3}});
  both(Kern::Identity<int>{5});
}

// The words fed for each composite, checked against the word hash itself.
TEST(Hashable, CompositesFeedTheirWordsInOrder) {
  const std::int64_t s = 12345;
  auto h = [](std::int64_t salt, std::uint64_t x) { return hashWord(salt, x); };

  // Lists: the elements, then the count.
  EXPECT_EQ(Kern::hashWithSalt(s, std::vector<int>{}), h(s, 0));
  // The count goes last, so the elements can be hashed in one pass: 7 is mixed into s, 8 into that
  // result, then the count 2.
  EXPECT_EQ(Kern::hashWithSalt(s, std::vector<int>{7, 8}), h(h(h(s, 7), 8), 2));
  EXPECT_EQ(Kern::hash(Kern::String(U"ab")), W(0x38ed3a1a9a490fe2));
  EXPECT_EQ(Kern::hashWithSalt(s, Kern::String(U"ab")), Kern::hashWithSalt(s, std::vector<Kern::Char>{U'a', U'b'}));
  // The head counts as an element, so {7, {8}} feeds 7, 8 and the count 2, just as the plain list
  // does.
  EXPECT_EQ(Kern::hashWithSalt(s, Kern::NonEmpty<int>{7, {8}}), Kern::hashWithSalt(s, std::vector<int>{7, 8}));

  // Tuples: the components left to right; the empty tuple is the unit.
  EXPECT_EQ(Kern::hash(std::pair<int, int>(1, 2)), W(0xe177715167808770));
  // No count follows the components, unlike a list: the type already fixes how many there are.
  EXPECT_EQ(Kern::hashWithSalt(s, std::make_tuple(1, 2, 3)), h(h(h(s, 1), 2), 3));
  EXPECT_EQ(Kern::hashWithSalt(s, std::tuple<>{}), h(s, 0));
  EXPECT_EQ(Kern::hashWithSalt(s, std::monostate{}), h(s, 0));

  // Sums: the constructor number, then the contents.
  EXPECT_EQ(Kern::hashWithSalt(s, std::optional<int>()), h(s, 0));
  // A present value feeds 1 and then its contents, here the words 1 and 5; an empty optional feeds
  // the single word 0.
  EXPECT_EQ(Kern::hash(std::optional<int>(5)), W(0x9a232f0e5d86e175));
  using E = Kern::Either<int, int>;
  EXPECT_EQ(Kern::hashWithSalt(s, E(Kern::Left(9))), h(h(s, 0), 9));
  EXPECT_EQ(Kern::hashWithSalt(s, E(Kern::Right(9))), h(h(s, 1), 9));
  EXPECT_EQ(Kern::hashWithSalt(s, Kern::Ordering::LT), h(s, 0));
  EXPECT_EQ(Kern::hashWithSalt(s, Kern::Ordering::EQ), h(s, 1));
  EXPECT_EQ(Kern::hashWithSalt(s, Kern::Ordering::GT), h(s, 2));
  // The wrapper adds no constructor word, so it hashes as its contents do under any salt.
  EXPECT_EQ(Kern::hashWithSalt(s, Kern::Identity<int>{4}), h(s, 4));
}

TEST(Hashable, ByteStringsHashEightBytesToAWordThenTheLength) {
  const std::int64_t s = 99;
  auto h = [](std::int64_t salt, std::uint64_t x) { return hashWord(salt, x); };
  EXPECT_EQ(Kern::hash(std::string("abcdefghij")), W(0x7c101439679bc28b));
  EXPECT_EQ(Kern::hashWithSalt(s, std::string()), h(s, 0));
  EXPECT_EQ(Kern::hashWithSalt(s, std::string("a")), h(h(s, 0x61), 1));
  // The first byte lands in the lowest position: 'a' is 0x61 and 'h' is 0x68, which gives
  // 0x6867666564636261. A full word is followed directly by the length, with no extra zero word.
  EXPECT_EQ(Kern::hashWithSalt(s, std::string("abcdefgh")), h(h(s, 0x6867666564636261), 8));
  EXPECT_EQ(Kern::hashWithSalt(s, std::string_view("abcdefghi")), h(h(h(s, 0x6867666564636261), 0x69), 9));
  // Every tail length packs its bytes little-endian into one zero-padded word.
  const std::string text = "\x01\x82\x03\xf4\x05\x66\x07\x88\x09\xaa\x0b\xcc\x0d\xee\x0f\xf0";
  // Lengths 0 to 16 cover no word, each partial tail, and one and two full words. At length 0 the
  // inner loop does not run and just the length is fed.
  for (std::size_t n = 0; n <= text.size(); ++n) {
    std::int64_t want = s;
    for (std::size_t i = 0; i < n; i += 8) {
      std::uint64_t w = 0;
      // The byte goes through uint8_t first: where char is signed, 0x82 would otherwise widen to a
      // negative value and set all the higher bits. For n = 2 the word is 0x01 | 0x82 << 8 =
      // 0x8201.
      for (std::size_t j = i; j < n && j < i + 8; ++j) w |= std::uint64_t(std::uint8_t(text[j])) << (8 * (j - i));
      want = h(want, w);
    }
    EXPECT_EQ(Kern::hashWithSalt(s, std::string_view(text.data(), n)), h(want, n)) << "length " << n;
  }
  // Zero padding of the last word does not confuse lengths.
  EXPECT_NE(Kern::hash(std::string("a")), Kern::hash(std::string("a\0", 2)));
  // The explicit lengths keep the zero byte, which a string built from the bare literal would
  // lose. The empty string feeds just its length 0, while one zero byte feeds the word 0 and then
  // the length 1.
  EXPECT_NE(Kern::hash(std::string()), Kern::hash(std::string("\0", 1)));
  EXPECT_NE(Kern::hash(std::string("abcdefgh")), Kern::hash(std::string("abcdefgh\0", 9)));
}

// A key's view (Kern::KeyView) hashes as the key does at every length, so
// that containers look it up by the view.
TEST(Hashable, KeyViewsHashAsTheirKeys) {
  // These pin the argument types: string keys are taken as views, so a lookup need not build a
  // string, and an int stays a const reference.
  static_assert(std::is_same_v<Kern::KeyArg<std::string>, std::string_view>);
  static_assert(std::is_same_v<Kern::KeyArg<std::u32string>, std::u32string_view>);
  static_assert(std::is_same_v<Kern::KeyArg<int>, const int&>);
  // Seventeen bytes, so the prefixes below reach past two full words into a third. Several bytes
  // are 0x80 or above, to catch a view and a key that widen them differently.
  const std::string bytes = "\x01\x82\x03\xf4\x05\x66\x07\x88\x09\xaa\x0b\xcc\x0d\xee\x0f\xf0\x11";
  std::u32string chars = U"a\u00e9\U0001f600";
  chars += char32_t(0xd800);  // a lone surrogate is a character too
  chars += U"bcdefghijklmnop";
  for (std::size_t n = 0; n <= bytes.size(); ++n) {
    const std::string k = bytes.substr(0, n);
    EXPECT_EQ(Kern::hash(Kern::KeyArg<std::string>(k)), Kern::hash(k)) << n;
    EXPECT_EQ(Kern::hashWithSalt(7, Kern::KeyArg<std::string>(k)), Kern::hashWithSalt(7, k)) << n;
  }
  for (std::size_t n = 0; n <= chars.size(); ++n) {
    const std::u32string k = chars.substr(0, n);
    EXPECT_EQ(Kern::hash(Kern::KeyArg<std::u32string>(k)), Kern::hash(k)) << n;
  }
}

TEST(Hashable, StructurallyDifferentValuesHashApart) {
  // An empty optional feeds 0, while one holding 0 feeds 1 and then 0; without the constructor
  // word, contents and absence could be confused.
  EXPECT_NE(Kern::hash(std::optional<int>()), Kern::hash(std::optional<int>(0)));
  using E = Kern::Either<int, int>;
  EXPECT_NE(Kern::hash(E(Kern::Left(0))), Kern::hash(E(Kern::Right(0))));
  EXPECT_NE(Kern::hash(std::vector<int>{}), Kern::hash(std::vector<int>{0}));
  EXPECT_NE(Kern::hash(std::pair<int, int>(1, 2)), Kern::hash(std::pair<int, int>(2, 1)));
  using VV = std::vector<std::vector<int>>;
  // The inner counts tell the two apart: {{1}, {}} feeds 1, 1, 0, 2 and {{}, {1}} feeds 0, 1, 1,
  // 2. Without them both would feed 1 and then the outer count.
  EXPECT_NE(Kern::hash(VV{{1}, {}}), Kern::hash(VV{{}, {1}}));
  EXPECT_NE(Kern::hash(Kern::String(U"ab")), Kern::hash(Kern::String(U"ba")));
  EXPECT_NE(Kern::hash(std::string("ab")), Kern::hash(std::string("ba")));
}

TEST(Hashable, LiftedFormsTakeTheElementHasher) {
  const std::int64_t s = 7;
  std::vector<std::pair<std::int64_t, int>> calls;
  // Adds instead of mixing, so the expected results can be worked out by hand, and records each
  // call to show which salt the element was given.
  auto rec = [&calls](std::int64_t salt, int x) {
    calls.push_back({salt, x});
    return salt + x;
  };
  // From salt 7 the elements give 7 + 10 = 17 and 17 + 20 = 37. The count 2 is then mixed in by
  // hashWord, not by the passed hasher.
  EXPECT_EQ(Kern::liftHashWithSalt(rec, s, std::vector<int>{10, 20}), hashWord(s + 30, 2));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], (std::pair<std::int64_t, int>(s, 10)));
  EXPECT_EQ(calls[1], (std::pair<std::int64_t, int>(s + 10, 20)));

  EXPECT_EQ(Kern::liftHashWithSalt(rec, s, std::optional<int>(5)), hashWord(s, 1) + 5);
  EXPECT_EQ(Kern::liftHashWithSalt(rec, s, std::optional<int>()), hashWord(s, 0));
  EXPECT_EQ(Kern::liftHashWithSalt(rec, s, Kern::Identity<int>{3}), s + 3);
  // The fixed argument is hashed by its own instance.
  EXPECT_EQ(Kern::liftHashWithSalt(rec, s, Kern::Either<int, int>(Kern::Right(4))), hashWord(s, 1) + 4);
  EXPECT_EQ(Kern::liftHashWithSalt(rec, s, Kern::Either<int, int>(Kern::Left(4))), hashWord(hashWord(s, 0), 4));
  // The passed hasher serves the last type argument. The first component, 1, is mixed by hashWord,
  // and the recorder adds 2 to that.
  EXPECT_EQ(Kern::liftHashWithSalt(rec, s, std::pair<int, int>(1, 2)), hashWord(s, 1) + 2);

  // The factors 10 and 1000 show in the sum which hasher got which component: 2 and 3 under salt 1
  // give 1 + 20 + 3000, and swapped hashers would give 1 + 2000 + 30.
  auto h1 = [](std::int64_t salt, int x) { return salt + 10 * x; };
  auto h2 = [](std::int64_t salt, int x) { return salt + 1000 * x; };
  EXPECT_EQ(Kern::liftHashWithSalt2(h1, h2, 1, std::pair<int, int>(2, 3)), 1 + 20 + 3000);
  EXPECT_EQ(Kern::liftHashWithSalt2(h1, h2, 1, Kern::Either<int, int>(Kern::Left(2))), hashWord(1, 0) + 20);
  EXPECT_EQ(Kern::liftHashWithSalt2(h1, h2, 1, Kern::Either<int, int>(Kern::Right(3))), hashWord(1, 1) + 3000);

  // With the element's own hasher the lifted form is the plain one.
  Kern::HashWithSaltOf<int> own;
  EXPECT_EQ(Kern::liftHashWithSalt(own, s, std::vector<int>{1, 2, 3}),
            Kern::hashWithSalt(s, std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Kern::liftHashWithSalt(own, s, std::optional<int>(1)), Kern::hashWithSalt(s, std::optional<int>(1)));
  EXPECT_EQ(Kern::liftHashWithSalt(own, s, Kern::NonEmpty<int>{1, {2}}),
            Kern::hashWithSalt(s, Kern::NonEmpty<int>{1, {2}}));
}

// A key type that hashes as itself, as a trie test would want.
struct Key {
  int k;
  bool operator==(const Key&) const = default;
};

}  // namespace

// Stands outside the unnamed namespace because a specialization has to be declared in a namespace
// that encloses the template, and ahead of the tests that use it.
template <>
struct Kern::Hashable<Key> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Key& x) { return Kern::hashInt(salt, x.k); }
  // Returns the key unchanged and ignores the default salt, so hash and hashWithSalt(defaultSalt,
  // x) differ by design for this type.
  static std::int64_t hash(const Key& x) { return x.k; }
};

namespace {

TEST(Hashable, ConceptAndOwnHash) {
  static_assert(Kern::HashableT<int>);
  static_assert(Kern::HashableT<std::vector<std::optional<std::pair<Kern::String, bool>>>>);
  static_assert(Kern::HashableT<Key>);
  // The concept looks through containers: a double that cannot be hashed also rules out a vector
  // of it, and a pair inside an optional.
  static_assert(!Kern::HashableT<double>);
  static_assert(!Kern::HashableT<std::vector<double>>);
  static_assert(!Kern::HashableT<std::optional<std::pair<int, double>>>);
  EXPECT_EQ(Kern::hash(Key{33}), 33);
  EXPECT_EQ(Kern::StdHash<Key>{}(Key{5}), 5u);
  // Containers of such keys still use its hashWithSalt.
  EXPECT_EQ(Kern::hashWithSalt(1, std::vector<Key>{{2}}), hashWord(hashWord(1, 2), 1));
}

TEST(Hashable, StdHashServesUnorderedContainers) {
  std::unordered_map<std::string, int, Kern::StdHash<std::string>> m;
  for (int i = 0; i < 1000; ++i) m[std::to_string(i)] = i;
  ASSERT_EQ(m.size(), 1000u);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(m.at(std::to_string(i)), i);
  EXPECT_EQ(m.count("1000"), 0u);

  std::unordered_map<std::pair<int, Kern::String>, int, Kern::StdHash<std::pair<int, Kern::String>>> p;
  p[{1, U"a"}] = 1;
  p[{1, U"b"}] = 2;
  // An equal key has to find the existing entry, so this replaces the 1 by 3 and the size stays 2.
  p[{1, U"a"}] = 3;
  EXPECT_EQ(p.size(), 2u);
  EXPECT_EQ((p.at({1, U"a"})), 3);

  // The family's own types also have std::hash.
  std::unordered_set<Kern::Either<int, std::string>> e;
  e.insert(Kern::Either<int, std::string>(Kern::Left(1)));
  e.insert(Kern::Either<int, std::string>(Kern::Right(std::string("1"))));
  e.insert(Kern::Either<int, std::string>(Kern::Left(1)));
  EXPECT_EQ(e.size(), 2u);
  // std::hash gives the same bits as Kern::hash, cast to size_t; the Identity adds no word, so the
  // hash of 3 is expected.
  EXPECT_EQ(std::hash<Kern::Identity<int>>{}(Kern::Identity<int>{3}), static_cast<std::size_t>(Kern::hash(3)));
}

}  // namespace

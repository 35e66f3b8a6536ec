// The generic operations over their three containers, the strict and lazy
// specialised forms beside them, and the UTF8 wrapper.
#include <Codec/Binary/UTF8/Generic.hpp>
#include <Data/ByteString/Lazy/UTF8.hpp>
#include <Data/ByteString/UTF8.hpp>
#include <Data/String/UTF8.hpp>
#include <Kern/Exception.hpp>
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "KernTest.hpp"
#include "UnicodecTest.hpp"

namespace {

namespace G = Codec::Binary::UTF8::Generic;
namespace BU = Data::ByteString::UTF8;
namespace LU = Data::ByteString::Lazy::UTF8;
namespace SU = Data::String::UTF8;
using namespace UnicodecTest;
using ByteList = G::ByteList;
constexpr char32_t R = 0xFFFD;

// Each container made from bytes and read back as bytes.
template <class B>
B make(const Bytes& b);
template <>
Strict make<Strict>(const Bytes& b) { return strict(b); }
// One byte to a chunk puts a chunk boundary inside every multi-byte sequence, which is the hardest
// layout for the generic code.
template <>
LazyBytes make<LazyBytes>(const Bytes& b) { return oneByteChunks(b); }
template <>
ByteList make<ByteList>(const Bytes& b) { return byteList(b); }
Bytes bytesOf(const Strict& s) { return bytes(s); }
Bytes bytesOf(const LazyBytes& s) { return bytes(s); }
// The whole list is walked, so it has to be finite.
Bytes bytesOf(const ByteList& s) { return Kern::toVector(s); }

template <class B>
class Generic : public ::testing::Test {};
using Containers = ::testing::Types<Strict, LazyBytes, ByteList>;
// Each TYPED_TEST below runs once for each of the three containers, with TypeParam naming the one
// in use. A further container needs its own make and bytesOf to join the list.
TYPED_TEST_SUITE(Generic, Containers);

TYPED_TEST(Generic, DecodeUnconsAndSplits) {
  using B = TypeParam;
  using P = std::optional<std::pair<char32_t, std::int64_t>>;
  EXPECT_EQ(G::decode(make<B>({})), P());
  EXPECT_EQ(G::decode(make<B>({0xC3, 0xA9})), P({0xE9, 2}));
  // 0x41 cannot continue 0xC3, so the step counts one byte and leaves 0x41 for the next step.
  EXPECT_EQ(G::decode(make<B>({0xC3, 0x41})), P({R, 1}));
  // A sequence cut off by the end of input is one step over all its bytes, here two.
  EXPECT_EQ(G::decode(make<B>({0xE2, 0x82})), P({R, 2}));
  const auto u = G::uncons(make<B>({0xC3, 0x41}));
  ASSERT_TRUE(u);
  EXPECT_EQ(u->first, R);
  EXPECT_EQ(bytesOf(u->second), Bytes{0x41});
  struct Split {
    Bytes in;
    std::int64_t n;
    Bytes first, second;
  };
  const Bytes ae{0x61, 0xC3, 0xA9};
  // The number counts characters, not bytes. Zero and below put everything in the second part, and
  // a number past the end puts everything in the first. On malformed input the cut follows the
  // decoding steps: one character of E2 82 41 is the two bytes E2 82, but one character of C0 80
  // is C0 alone.
  for (const Split& s : {Split{ae, 1, {0x61}, {0xC3, 0xA9}}, Split{ae, 2, ae, {}}, Split{ae, 0, {}, ae},
                         Split{ae, -1, {}, ae}, Split{ae, 5, ae, {}}, Split{{0xC3, 0x41}, 1, {0xC3}, {0x41}},
                         Split{{0xC0, 0x80}, 1, {0xC0}, {0x80}}, Split{{0xE2, 0x82, 0x41}, 1, {0xE2, 0x82}, {0x41}},
                         Split{{0xE2, 0x82}, 1, {0xE2, 0x82}, {}}}) {
    const auto [a, b] = G::splitAt(s.n, make<B>(s.in));
    EXPECT_EQ(bytesOf(a), s.first);
    EXPECT_EQ(bytesOf(b), s.second);
  }
  const Bytes hello{0x68, 0xC3, 0xA9, 0x6C, 0x6C, 0x6F};
  EXPECT_EQ(bytesOf(G::take(2, make<B>(hello))), (Bytes{0x68, 0xC3, 0xA9}));
  EXPECT_EQ(bytesOf(G::drop(2, make<B>(hello))), (Bytes{0x6C, 0x6C, 0x6F}));
  // The refused character goes whole to the second part: the cut falls before 0xC3, not between it
  // and 0xA9.
  const auto sp = G::span([](char32_t c) { return c < 0x80; }, make<B>({0x61, 0x62, 0xC3, 0xA9, 0x63}));
  EXPECT_EQ(bytesOf(sp.first), (Bytes{0x61, 0x62}));
  EXPECT_EQ(bytesOf(sp.second), (Bytes{0xC3, 0xA9, 0x63}));
  // The predicate sees U+FFFD for the byte 0xFF, yet the second part keeps the byte itself.
  // Splitting does not rewrite malformed input.
  const auto br = G::break_([](char32_t c) { return c == R; }, make<B>({0x61, 0xFF, 0x62}));
  EXPECT_EQ(bytesOf(br.first), Bytes{0x61});
  EXPECT_EQ(bytesOf(br.second), (Bytes{0xFF, 0x62}));
}

TYPED_TEST(Generic, CountsFoldsAndLines) {
  using B = TypeParam;
  // The count is the number of decoding steps, so it depends on how the input is malformed: C0 80
  // is two characters and the truncated F0 9F 98 is one.
  for (const auto& [in, n] : std::vector<std::pair<Bytes, std::int64_t>>{
           {{}, 0}, {{0xE2, 0x82, 0xAC}, 1}, {{0xC0, 0x80}, 2}, {{0xF8, 0x88, 0x80, 0x80, 0x80}, 5}, {{0xF0, 0x9F, 0x98}, 1}}) {
    EXPECT_EQ(G::length(make<B>(in)), n);
    EXPECT_EQ(G::foldl([](std::int64_t k, char32_t) { return k + 1; }, std::int64_t(0), make<B>(in)), n);
    // Each call puts its character in front of the fold of the rest, so the text comes out in
    // input order and can be compared with toString.
    const std::u32string viaFoldr =
        G::foldr([](char32_t c, std::u32string s) { return std::u32string(1, c) + s; }, std::u32string(), make<B>(in));
    const auto chars = all(G::toString(make<B>(in)));
    EXPECT_EQ(viaFoldr, std::u32string(chars.begin(), chars.end()));
  }
  const auto lines = [](const Bytes& in, bool keep) {
    std::vector<Bytes> out;
    for (const B& l : keep ? G::linesPrime(make<B>(in)) : G::lines(make<B>(in))) out.push_back(bytesOf(l));
    return out;
  };
  using L = std::vector<Bytes>;
  // A newline at the end closes its line and does not open an empty one after it, so "a\nb\n" has
  // two lines. Two newlines in a row do give an empty line, a lone newline gives one empty line,
  // and empty input gives none.
  EXPECT_EQ(lines({0x61, 0x0A, 0x62, 0x0A}, false), (L{{0x61}, {0x62}}));
  EXPECT_EQ(lines({0x61, 0x0A, 0x0A, 0x62}, false), (L{{0x61}, {}, {0x62}}));
  EXPECT_EQ(lines({0x0A}, false), (L{{}}));
  EXPECT_EQ(lines({}, false), L{});
  EXPECT_EQ(lines({0x61, 0x62, 0x63}, false), (L{{0x61, 0x62, 0x63}}));
  // With the newlines kept, the lines joined together give the input back, which makes a missing
  // final newline visible.
  EXPECT_EQ(lines({0x61, 0x0A, 0x62}, true), (L{{0x61, 0x0A}, {0x62}}));
  EXPECT_EQ(lines({0x61, 0x0A}, true), (L{{0x61, 0x0A}}));
  EXPECT_EQ(lines({0x0A, 0x0A}, true), (L{{0x0A}, {0x0A}}));
  EXPECT_EQ(bytesOf(G::fromString<B>(U"\u00E9")), (Bytes{0xC3, 0xA9}));
  EXPECT_EQ(all(G::toString(G::fromString<B>(U"\u00E9"))), std::vector<char32_t>{0xE9});
  EXPECT_THROW((void)G::UTF8Bytes<B>::tail(make<B>({})), Kern::ErrorCall);
}

TEST(Generic, TailErrorsAndTheLazyTailOfAOneByteChunk) {
  // The message names the container's own tail, so it differs for each of the three.
  EXPECT_EQ(KernTest::errorText([] { (void)G::UTF8Bytes<Strict>::tail(Strict()); }),
            "Data.ByteString.tail: empty ByteString");
  EXPECT_EQ(KernTest::errorText([] { (void)G::UTF8Bytes<LazyBytes>::tail(LazyBytes()); }),
            "Data.ByteString.Lazy.tail: empty ByteString");
  try {
    (void)G::UTF8Bytes<ByteList>::tail(ByteList::nil());
    FAIL();
  } catch (const Kern::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "Prelude.tail: empty list");
    // The call stack must be present before its first frame can be read, so this check ends the
    // test when it is missing.
    ASSERT_TRUE(e.callStack());
    EXPECT_EQ(e.callStack()->at(0).function, "tail");
    EXPECT_EQ(e.callStack()->at(0).loc.module, "Codec.Binary.UTF8.Generic");
  }
  // The chunks are {1} and {2, 3}. Taking the tail uses up the first chunk entirely, and the
  // result must be the existing second node, not a copy and not an empty chunk in front of it.
  const LazyBytes s = chunked({1, 2, 3}, {1, 2});
  EXPECT_EQ(G::UTF8Bytes<LazyBytes>::tail(s).front(), s.front()->rest.front());
  // An endless byte list decodes as it is walked.
  struct Endless {
    static ByteList make() {
      return ByteList::defer([] { return ByteList::cons(std::uint8_t(0x61), make()); });
    }
  };
  // The list has no end, so the test finishes only if toString reads no more than the hundred
  // characters asked for.
  EXPECT_EQ(Kern::take(100, G::toString(Endless::make())), std::vector<char32_t>(100, U'a'));
}

// The specialised forms give what the generic ones give, malformed input and
// every chunking included.
TEST(Specialised, EqualTheGenericForms) {
  // The seed is fixed, so a failure comes back with the same input on the next run.
  std::mt19937 g(7);
  const auto notAscii = [](char32_t c) { return c < 0x80 || c == 0xE9; };
  for (int t = 0; t < 3000; ++t) {
    const Bytes b = randomBytes(g, 12);
    const Strict s = strict(b);
    const LazyBytes l = randomChunks(b, g);
    // The range is -1 to 6, which takes in a negative number, zero and numbers past the end of
    // short inputs.
    const std::int64_t n = std::int64_t(g() % 8) - 1;
    EXPECT_EQ(BU::decode(s), G::decode(s));
    // The lazy decode gives a pair whose step has not run yet; forced runs it so that the result
    // compares with the plain pair of the generic form.
    EXPECT_EQ(forced(LU::decode(l)), G::decode(l));
    EXPECT_EQ(BU::length(s), G::length(s));
    EXPECT_EQ(LU::length(l), G::length(l));
    const auto chars = all(G::toString(s));
    EXPECT_EQ(std::u32string(BU::toString(s)), std::u32string(chars.begin(), chars.end()));
    EXPECT_EQ(all(BU::foldrList(Kern::LazyList<char32_t>::nil(), s)), chars);
    EXPECT_EQ(all(LU::toString(l)), chars);
    EXPECT_EQ(std::u32string(chars.begin(), chars.end()), refChars(b));
    EXPECT_EQ(BU::splitAt(n, s), G::splitAt(n, s));
    EXPECT_EQ(LU::splitAt(n, l), G::splitAt(n, l));
    EXPECT_EQ(LU::take(n, l), G::take(n, l));
    EXPECT_EQ(LU::drop(n, l), G::drop(n, l));
    EXPECT_EQ(BU::span(notAscii, s), G::span(notAscii, s));
    EXPECT_EQ(LU::span(notAscii, l), G::span(notAscii, l));
    // Multiplying by 31 makes the result depend on the order of the characters, so a swapped or
    // skipped one changes it. A plain count would miss a swap.
    EXPECT_EQ(BU::foldl([](std::uint64_t k, char32_t c) { return k * 31 + c; }, std::uint64_t(0), s),
              G::foldl([](std::uint64_t k, char32_t c) { return k * 31 + c; }, std::uint64_t(0), s));
    EXPECT_EQ(all(BU::lines(s)), all(G::lines(s)));
    EXPECT_EQ(all(BU::linesPrime(s)), all(G::linesPrime(s)));
    EXPECT_EQ(all(LU::lines(l)), all(G::lines(l)));
    EXPECT_EQ(all(LU::linesPrime(l)), all(G::linesPrime(l)));
    // Byte lists agree with both.
    const ByteList bl = byteList(b);
    // The list and the strict string hold the same bytes in different containers, so this ties the
    // third container to the other two.
    EXPECT_EQ(G::length(bl), BU::length(s));
    EXPECT_EQ(bytesOf(G::take(n, bl)), bytes(BU::take(n, s)));
  }
}

TEST(Strict, EdgeCases) {
  using P = std::optional<std::pair<char32_t, std::int64_t>>;
  struct Case {
    Bytes in;
    P d;
  };
  // The second number is how many bytes the step takes. Overlong, surrogate and too large
  // sequences of three and four bytes are taken whole, with counts of 3 and 4, while the two-byte
  // C0 80 counts 1 because C0 is refused by itself.
  for (const Case& c : {Case{{}, P()}, Case{{0xC3, 0xA9}, P({0xE9, 2})}, Case{{0x80}, P({R, 1})},
                        Case{{0xC0, 0x80}, P({R, 1})}, Case{{0xE0, 0x80, 0x80}, P({R, 3})},
                        Case{{0xED, 0xA0, 0x80}, P({R, 3})}, Case{{0xF4, 0x90, 0x80, 0x80}, P({R, 4})},
                        Case{{0xE2, 0x82}, P({R, 2})}})
    EXPECT_EQ(BU::decode(strict(c.in)), c.d);
  EXPECT_EQ(std::u32string(BU::toString(strict({0xC0, 0x80}))), std::u32string(2, R));
  const Strict s = strict({0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC});
  const auto [a, b] = BU::splitAt(2, s);
  EXPECT_EQ(bytes(a), (Bytes{0x61, 0xC3, 0xA9}));
  EXPECT_EQ(b.data(), s.data() + 3);  // a slice of the input
  // A cut past the end gives back the same memory, so nothing is copied in that case either.
  EXPECT_EQ(BU::splitAt(10, s).first.data(), s.data());
  // 0x28 cannot follow 0xC3, so there are two characters, and the parenthesis is not swallowed by
  // the broken sequence before it.
  EXPECT_EQ(BU::length(strict({0xC3, 0x28})), 2);
  EXPECT_EQ(std::u32string(BU::toString(strict({0xC3, 0x28}))), (std::u32string{R, U'('}));
  EXPECT_EQ(bytes(BU::fromChar(0x1F600)), (Bytes{0xF0, 0x9F, 0x98, 0x80}));
  EXPECT_EQ(BU::fromString(U"").size(), 0u);
  // UTF-8 text at the boundary: a literal, a std::string, an ill-formed byte
  // (kern's decoding makes it U+FFFD).
  EXPECT_EQ(BU::fromString("h\xC3\xA9"), strict({0x68, 0xC3, 0xA9}));
  EXPECT_EQ(BU::fromString(std::string("\xC3\xA9")), strict({0xC3, 0xA9}));
  EXPECT_EQ(BU::fromString(std::string("a\xFF")), strict({0x61, 0xEF, 0xBF, 0xBD}));
  // The escape is decimal: 0xE9 is 233.
  EXPECT_EQ(KernTest::printed(SU::fromString<Strict>("h\xC3\xA9")), "\"h\\233\"");
  const auto all_ = BU::span([](char32_t) { return true; }, s);
  EXPECT_EQ(all_.first, s);
  EXPECT_TRUE(all_.second.empty());
  // Lines are slices found with memchr, the newline kept only by linesPrime.
  const Strict t = strict({0x61, 0x0A, 0x62});
  const auto ls = all(BU::linesPrime(t));
  ASSERT_EQ(ls.size(), 2u);
  // The second line starts at offset 2, after 0x61 and the newline, and shares the memory of t.
  EXPECT_EQ(ls[1].data(), t.data() + 2);
}

TEST(Strict, FoldsAndListsRunInBoundedStack) {
#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature)
  const std::size_t n = 1000000;
#else
  const std::size_t n = 10000000;
#endif
  const Strict s = strict(Bytes(n, 0x61));
  // Walked without holding the head, so the cells behind go as it goes.
  std::size_t k = 0;
  for (auto xs = BU::foldrList(Kern::LazyList<char32_t>::nil(), s); !xs.null(); xs = xs.tail()) k += xs.head() == U'a';
  EXPECT_EQ(k, n);
  std::size_t lines = 0;
  // Every byte is a newline, so there are n / 2 lines, each empty, and the sum of the true results
  // counts them.
  for (auto ls = BU::lines(strict(Bytes(n / 2, 0x0A))); !ls.null(); ls = ls.tail()) lines += ls.head().empty();
  EXPECT_EQ(lines, n / 2);
  // One stack frame for each character would mean n nested calls here, so this passes only if the
  // fold works without such nesting.
  EXPECT_EQ(BU::foldr([](char32_t, std::size_t a) { return a + 1; }, std::size_t(0), s), n);
}

TEST(Wrapper, ComparesShowsAndSplitsAsText) {
  using U = SU::UTF8<Strict>;
  const U e = SU::fromRep(strict({0xC3, 0xA9}));
  EXPECT_EQ(SU::toRep(e), strict({0xC3, 0xA9}));
  EXPECT_EQ(all(SU::toString(SU::fromRep(strict({0x80})))), std::vector<char32_t>{R});
  EXPECT_LT(SU::fromRep(strict({0x61})), SU::fromRep(strict({0x62})));
  // The order is that of the bytes: 0xC3 is above 0x62.
  EXPECT_GT(e, SU::fromRep(strict({0x62})));
  const U q = SU::fromRep(strict({0x61, 0x22, 0x0A}));
  // The bytes are a, a quote and a newline; the last two come out as escapes between the outer
  // quotes.
  EXPECT_EQ(KernTest::shown(q), "\"a\\\"\\n\"");
  EXPECT_EQ(Kern::showUtf8(std::vector<U>{q}), "[\"a\\\"\\n\"]");
  std::ostringstream os;
  os << q;
  EXPECT_EQ(os.str(), "\"a\\\"\\n\"");
  // The cut falls inside the character, so each half is one malformed byte and counts as one
  // character. The same number given to splitAt below keeps both bytes together.
  const auto [x, y] = SU::byteSplitAt(1, e);
  EXPECT_EQ(SU::length(x), 1);
  EXPECT_EQ(SU::length(y), 1);
  EXPECT_EQ(SU::splitAt(1, e).first, e);
  EXPECT_TRUE(SU::null(SU::splitAt(1, e).second));
  EXPECT_EQ(SU::length(U(Strict())), 0);
  EXPECT_FALSE(SU::uncons(U(Strict())));
  EXPECT_EQ(SU::uncons(e)->first, char32_t(0xE9));
  // Over a byte list and a lazy byte string too.
  const auto bl = SU::fromString<ByteList>(U"h\u00E9");
  // A byte list goes through the element-by-element comparison. In the ordering check the second
  // byte decides, 0xC3 against 0xC4, although the left side is the longer one.
  EXPECT_EQ(SU::length(bl), 2);
  EXPECT_EQ(bl, SU::fromRep(byteList({0x68, 0xC3, 0xA9})));
  EXPECT_LT(bl, SU::fromRep(byteList({0x68, 0xC4})));
  EXPECT_EQ(KernTest::shown(SU::fromString<LazyBytes>(U"\u00E9")), "\"\\233\"");
  EXPECT_EQ(all(SU::lines(SU::fromString<Strict>(U"a\nb"))).size(), 2u);
  EXPECT_EQ(SU::byteDrop(1, e), SU::fromRep(strict({0xA9})));
  EXPECT_EQ(SU::byteTake(1, e), SU::fromRep(strict({0xC3})));
  EXPECT_EQ(SU::foldl([](int k, char32_t) { return k + 1; }, 0, e), 1);
  // The very first character is accepted by the predicate, so the part before it is empty.
  EXPECT_EQ(SU::break_([](char32_t c) { return c == 0xE9; }, e).first, U(Strict()));
}

}  // namespace

// The lazy byte-string operations: chunk sizes of fromString, counts and
// cuts across chunk ends, only the chunks needed produced, endless input.
#include <Data/ByteString/Lazy/UTF8.hpp>
#include <Kern/Exception.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "KernTest.hpp"
#include "UnicodecTest.hpp"

namespace {

namespace LU = Data::ByteString::Lazy::UTF8;
namespace BL = Data::ByteString::Lazy;
using namespace UnicodecTest;
using Sizes = std::vector<std::size_t>;
constexpr char32_t R = 0xFFFD;

// A string over the chunks given, counting the chunks produced.
struct Counted {
  // The counter is shared because the generator holds its own pointer to it: chunks made long
  // after of() has returned still show up here.
  std::shared_ptr<int> made = std::make_shared<int>(0);
  LazyBytes of(std::vector<Bytes> chunks) const {
    return LazyBytes::generate([cs = std::move(chunks), i = std::size_t(0), m = made]() mutable -> std::optional<Strict> {
      // The end is reported before the counter moves, so the count is of chunks and not of calls.
      if (i == cs.size()) return std::nullopt;
      ++*m;
      return Strict(cs[i++]);
    });
  }
};

LazyBytes endlessOf(Bytes unit) {
  // The generator has no end to report, so such a string suits operations that stop early; one
  // that needs the end, such as length, would not return.
  return LazyBytes::generate([u = Strict(unit)]() -> std::optional<Strict> { return u; });
}

TEST(LazyFromString, ChunkSizes) {
  const auto sizes = [](const std::u32string& s) {
    // The list form and the string form must cut at the same places, so each expectation below
    // checks both.
    const Sizes a = chunkSizes(LU::fromString(charList(s)));
    EXPECT_EQ(a, chunkSizes(LU::fromString(Kern::StringArg(s))));
    return a;
  };
  const auto rep = [](std::size_t n, char32_t c) { return std::u32string(n, c); };
  EXPECT_EQ(sizes(U""), Sizes{});
  EXPECT_EQ(sizes(U"a"), Sizes{1});
  // The sizes fit capacities of 32, 64, 128 and so on up to 2048 and then 4080, with a chunk
  // closed once fewer than four bytes are free, the room the longest character needs. In 32 bytes
  // an 'a' still goes in at offset 28, giving 29 used and 3 free, so the chunk ends at 29; the
  // next one ends at 61 of 64.
  EXPECT_EQ(sizes(rep(29, 'a')), Sizes{29});
  EXPECT_EQ(sizes(rep(30, 'a')), (Sizes{29, 1}));
  EXPECT_EQ(sizes(rep(100, 'a')), (Sizes{29, 61, 10}));
  EXPECT_EQ(sizes(rep(10000, 'a')), (Sizes{29, 61, 125, 253, 509, 1021, 2045, 4077, 1880}));
  // Here 28 bytes are used and exactly four are free, so the four-byte character still fits. With
  // one more 'a', as in the next case, it starts a new chunk.
  EXPECT_EQ(sizes(rep(28, 'a') + U"\U0001F600"), Sizes{32});
  EXPECT_EQ(sizes(rep(29, 'a') + U"\U0001F600"), (Sizes{29, 4}));
  EXPECT_EQ(sizes(rep(30, 0x20AC)), (Sizes{30, 60}));
  EXPECT_EQ(sizes(rep(8, 0x1F600)), Sizes{32});
  // The first eight chunks are filled completely and hold 8144 of the 12000 bytes, which leaves
  // 3856 for the last.
  EXPECT_EQ(sizes(rep(3000, 0x1F600)), (Sizes{32, 64, 128, 256, 512, 1024, 2048, 4080, 3856}));
  EXPECT_EQ(bytes(LU::fromString(charList(std::u32string(1, 0xD800)))), (Bytes{0xED, 0xA0, 0x80}));
  EXPECT_EQ(bytes(LU::fromString(U"\U0010FFFF")), (Bytes{0xF4, 0x8F, 0xBF, 0xBF}));
  EXPECT_EQ(KernTest::errorText([] { (void)LU::packChunks(-1, charList(U"a")); }),
            "mallocPlainForeignPtrBytes: size must be >= 0");
  // A chunk of fewer than four bytes could not take every character, so a capacity of 3 is refused
  // with its own message, apart from the one for a negative size.
  EXPECT_EQ(KernTest::errorText([] { (void)LU::packChunks(3, charList(U"a")); }),
            "Data.ByteString.Lazy.UTF8.packChunks: capacity below 4");
}

TEST(LazyFromString, IsMadeChunkByChunkOnDemand) {
  // An endless list of 'a', counting the cells looked at.
  auto cells = std::make_shared<int>(0);
  struct Endless {
    static LU::CharList make(std::shared_ptr<int> n) {
      // The count goes up inside the deferred part, so it records a cell being looked at and not
      // its creation.
      return LU::CharList::defer([n] { ++*n; return LU::CharList::cons(U'a', make(n)); });
    }
  };
  const LazyBytes s = LU::fromString(Endless::make(cells));
  EXPECT_EQ(*cells, 0);
  EXPECT_EQ(s.front()->bytes.size(), 29u);
  EXPECT_EQ(*cells, 30);  // 29 characters and the cell after them
  EXPECT_EQ(BL::unpack(BL::take(100, s)), Bytes(100, 0x61));
  // Both operations are lazy over the endless string, and length ends because take has bounded it
  // to five characters.
  EXPECT_EQ(LU::length(LU::take(5, LU::drop(3, s))), 5);
}

TEST(LazyCounts, LengthAndDropAcrossChunks) {
  struct Case {
    LazyBytes in;
    std::int64_t n;
  };
  // The same text in different chunkings has the same length: C3 A9 is one character whether its
  // bytes share a chunk or not. In the last case the sequence F0 9F 98 80 fills two chunks of two
  // and 0x41 sits in a third, giving 2.
  for (const Case& c : {Case{LazyBytes(), 0}, Case{chunked({0xC3, 0xA9}, {2}), 1}, Case{chunked({0xC3, 0xA9}, {1}), 1},
                        Case{oneByteChunks({0xE2, 0x82, 0xAC}), 1}, Case{chunked({0xC0, 0x80}, {2}), 2},
                        Case{chunked({0xF8, 0x88, 0x80, 0x80, 0x80}, {5}), 5}, Case{chunked({0xF0, 0x9F, 0x98}, {3}), 1},
                        Case{chunked({0xE2, 0x82, 0x41}, {3}), 2}, Case{chunked({0xED, 0xA0, 0x80}, {3}), 1},
                        Case{chunked({0xF4, 0x90, 0x80, 0x80}, {4}), 1}, Case{chunked({0x80, 0x80}, {2}), 2},
                        Case{chunked({0xF0, 0x9F, 0x98, 0x80, 0x41}, {2}), 2}})
    EXPECT_EQ(LU::length(c.in), c.n) << Kern::showUtf8(c.in);
  const LazyBytes ae = chunked({0x61, 0xC3, 0xA9}, {3});
  // For zero and below the result is the input's own first node, not an equal copy.
  EXPECT_EQ(LU::drop(0, ae).front(), ae.front());
  EXPECT_EQ(LU::drop(-3, ae).front(), ae.front());
  EXPECT_EQ(bytes(LU::drop(1, ae)), (Bytes{0xC3, 0xA9}));
  EXPECT_TRUE(LU::drop(2, ae).empty());
  EXPECT_TRUE(LU::drop(5, ae).empty());
  EXPECT_EQ(bytes(LU::drop(1, chunked({0xC3, 0xA9, 0x62}, {1}))), Bytes{0x62});
  // One character of C0 80 is the byte C0, so 0x80 is left over; one character of E2 82 41 takes
  // two bytes.
  EXPECT_EQ(bytes(LU::drop(1, chunked({0xC0, 0x80}, {2}))), Bytes{0x80});
  EXPECT_EQ(bytes(LU::drop(1, chunked({0xE2, 0x82, 0x41}, {3}))), Bytes{0x41});
  EXPECT_TRUE(LU::drop(1, chunked({0xF0, 0x9F, 0x98}, {3})).empty());
  const LazyBytes abcd = chunked({0x61, 0x62, 0x63, 0x64}, {3});
  const LazyBytes d1 = LU::drop(1, abcd);
  // The input is cut 3 and 1. Dropping one byte narrows the first chunk to a view of two bytes and
  // leaves the second node shared, as the next two checks confirm.
  EXPECT_EQ(chunkSizes(d1), (Sizes{2, 1}));
  EXPECT_EQ(d1.front()->bytes.data(), abcd.front()->bytes.data() + 1);  // a view
  EXPECT_EQ(d1.front()->rest.front(), abcd.front()->rest.front());     // the same rest
  EXPECT_TRUE(LU::drop(3, LazyBytes()).empty());
  // Each unit is two characters, 'a' and U+00E9. Dropping three takes the first unit and the 'a'
  // of the second, so the first chunk left is C3 A9.
  EXPECT_EQ(bytes(LU::drop(3, endlessOf({0x61, 0xC3, 0xA9})).chunks()[0]), (Bytes{0xC3, 0xA9}));
}

TEST(LazyDecode, StepsAcrossChunkBoundaries) {
  using P = std::optional<std::pair<char32_t, std::int64_t>>;
  struct Case {
    Bytes in;
    P step;
  };
  // The pairs stand on both sides of each limit: E0 9F BF is overlong and refused, E0 A0 80 is
  // 0x800 and accepted; ED 9F BF is the last character before the surrogates. Of the noncharacters
  // listed, U+FFFE and U+FFFF are refused while U+FDD0 and U+1FFFE pass.
  const Case cases[] = {
      {{}, P()},
      {{0x41}, P({'A', 1})},
      {{0xC3, 0xA9}, P({0xE9, 2})},
      {{0xE2, 0x82, 0xAC}, P({0x20AC, 3})},
      {{0xF0, 0x9F, 0x98, 0x80}, P({0x1F600, 4})},
      {{0x80}, P({R, 1})}, {{0xBF}, P({R, 1})}, {{0xF8}, P({R, 1})}, {{0xFC}, P({R, 1})}, {{0xFE}, P({R, 1})},
      {{0xFF}, P({R, 1})},
      {{0xC0, 0x80}, P({R, 1})}, {{0xC2, 0x80}, P({0x80, 2})},
      {{0xE0, 0x80, 0x80}, P({R, 3})}, {{0xE0, 0x9F, 0xBF}, P({R, 3})}, {{0xE0, 0xA0, 0x80}, P({0x800, 3})},
      {{0xED, 0x9F, 0xBF}, P({0xD7FF, 3})}, {{0xED, 0xA0, 0x80}, P({R, 3})}, {{0xED, 0xBF, 0xBF}, P({R, 3})},
      {{0xEE, 0x80, 0x80}, P({0xE000, 3})}, {{0xEF, 0xB7, 0x90}, P({0xFDD0, 3})}, {{0xEF, 0xBF, 0xBD}, P({R, 3})},
      {{0xEF, 0xBF, 0xBE}, P({R, 3})}, {{0xEF, 0xBF, 0xBF}, P({R, 3})},
      {{0xF0, 0x8F, 0xBF, 0xBF}, P({R, 4})}, {{0xF0, 0x90, 0x80, 0x80}, P({0x10000, 4})},
      {{0xF4, 0x8F, 0xBF, 0xBF}, P({0x10FFFF, 4})}, {{0xF4, 0x90, 0x80, 0x80}, P({R, 4})},
      {{0xF7, 0xBF, 0xBF, 0xBF}, P({R, 4})}, {{0xF0, 0x9F, 0xBF, 0xBE}, P({0x1FFFE, 4})},
      {{0xC3}, P({R, 1})}, {{0xE2, 0x82}, P({R, 2})}, {{0xF0, 0x9F, 0x98}, P({R, 3})},
      {{0xE2, 0x41}, P({R, 1})}, {{0xE2, 0x82, 0x41}, P({R, 2})}, {{0xF0, 0x9F, 0x98, 0x41}, P({R, 3})},
  };
  for (const Case& c : cases) {
    // The one size of 64 exceeds each input, so the sequence lies in a single chunk. The line
    // after puts each byte in its own chunk, where the step has to cross boundaries, and the
    // answer must be the same.
    EXPECT_EQ(forced(LU::decode(chunked(c.in, {64}))), c.step) << Kern::showUtf8(BL::pack(c.in));
    EXPECT_EQ(forced(LU::decode(oneByteChunks(c.in))), c.step) << Kern::showUtf8(BL::pack(c.in));
  }
  const auto u = LU::uncons(chunked({0xC3, 0xA9, 0x78}, {1}));
  ASSERT_TRUE(u);
  EXPECT_EQ(u->first, char32_t(0xE9));
  // The two chunks of the first character are used up, and what remains starts cleanly at the
  // chunk that holds 0x78.
  EXPECT_EQ(chunkSizes(u->second), Sizes{1});
  EXPECT_EQ(all(LU::toString(chunked({0xF8, 0x88, 0x80, 0x80, 0x80}, {2}))), std::vector<char32_t>(5, R));
  EXPECT_EQ(LU::replacement_char, R);
}

TEST(LazyDecode, ProducesOnlyTheChunksTheStepReads) {
  Counted c;
  // The sequence C3 A9 is spread over the second and third chunk, so decoding it has to ask for
  // one more chunk than finding its first byte.
  const LazyBytes s = c.of({{0x41}, {0xC3}, {0xA9}, {0x42}});
  EXPECT_EQ(*c.made, 0);
  EXPECT_EQ(forced(LU::decode(s)), (std::optional<std::pair<char32_t, std::int64_t>>({'A', 1})));
  EXPECT_EQ(*c.made, 1);
  const auto u = LU::uncons(s);  // the rest starts at a boundary: nothing more made
  EXPECT_EQ(*c.made, 1);
  // decode answers once the first chunk is there; its step, run when the pair
  // is looked at, makes the chunk the sequence runs into.
  const auto e = LU::decode(u->second);
  ASSERT_TRUE(e);
  EXPECT_EQ(*c.made, 2);
  EXPECT_EQ((*e)->first, char32_t(0xE9));
  // The fourth chunk has not been made, since the sequence was complete with 0xA9.
  EXPECT_EQ(*c.made, 3);
  // take and span stop at the last byte their last step looked at.
  Counted d;
  const LazyBytes t = d.of({{0x61, 0x62}, {0x0A, 0x63}, {0x64}, {0x65}});
  EXPECT_EQ(bytes(LU::take(2, t)), (Bytes{0x61, 0x62}));
  // The two characters fill the first chunk exactly, and the second is not asked for just to learn
  // what follows.
  EXPECT_EQ(*d.made, 1);
  EXPECT_EQ(LU::splitAt(0, t).second.front(), t.front());
  const auto [pre, rest] = LU::break_([](char32_t x) { return x == U'\n'; }, t);
  EXPECT_EQ(bytes(pre), (Bytes{0x61, 0x62}));
  // The newline that stops break_ is the first byte of the second chunk. The first chunk is read
  // again without raising the count, because chunks once made are kept in t.
  EXPECT_EQ(*d.made, 2);
  // lines finds one line per cell walked.
  const auto ls = LU::lines(t);
  EXPECT_EQ(bytes(ls.head()), (Bytes{0x61, 0x62}));
  EXPECT_EQ(*d.made, 2);
  // Counting needs the end of the string, so now all four chunks are made.
  EXPECT_EQ(LU::length(t), 6);
  EXPECT_EQ(*d.made, 4);
}

TEST(LazySplits, TakeSplitAtSpanBreakAndLines) {
  const LazyBytes abc = chunked({0x61, 0x62, 0x63}, {3});
  EXPECT_EQ(bytes(LU::take(1, abc)), Bytes{0x61});
  EXPECT_EQ(bytes(LU::splitAt(1, abc).second), (Bytes{0x62, 0x63}));
  // Asking for more than there is gives back the input's own first node and builds no new chunks.
  EXPECT_EQ(LU::take(5, abc).front(), abc.front());  // the input itself
  EXPECT_TRUE(LU::take(1, LazyBytes()).empty());
  const auto two = LU::splitAt(2, chunked({0x61, 0x62, 0x63}, {1}));
  EXPECT_EQ(chunkSizes(two.first), (Sizes{1, 1}));
  EXPECT_EQ(bytes(two.second), Bytes{0x63});
  const auto e = LU::splitAt(1, chunked({0xC3, 0xA9, 0x78}, {1}));
  EXPECT_EQ(chunkSizes(e.first), (Sizes{1, 1}));
  EXPECT_EQ(bytes(e.second), Bytes{0x78});
  // The first character covers the first chunk and one byte of the second, and 0x51 completes the
  // second, so the chunk sizes stay as they were.
  EXPECT_EQ(chunkSizes(LU::take(2, chunked({0xE2, 0x82, 0xAC, 0x51}, {2}))), (Sizes{2, 2}));
  struct Cut {
    Bytes in;
    Bytes pre;
  };
  // pre is what a single step takes from the malformed input: one byte for C0 80 and F8 88, two
  // for the broken E2 82, and three for E0 80 80 and the truncated F0 9F 98.
  for (const Cut& c : {Cut{{0xC0, 0x80}, {0xC0}}, Cut{{0xE0, 0x80, 0x80, 0x41}, {0xE0, 0x80, 0x80}},
                       Cut{{0xE2, 0x82, 0x41}, {0xE2, 0x82}}, Cut{{0xF0, 0x9F, 0x98}, {0xF0, 0x9F, 0x98}},
                       Cut{{0xF8, 0x88}, {0xF8}}}) {
    const auto [a, b] = LU::splitAt(1, chunked(c.in, {1}));
    EXPECT_EQ(bytes(a), c.pre);
    // The two parts must join up to the input, so the second is checked as all the bytes after the
    // first. The cast gives the signed offset that iterators take.
    EXPECT_EQ(bytes(b), Bytes(c.in.begin() + long(c.pre.size()), c.in.end()));
  }
  // span: what the predicate sees, and the cut.
  const auto seen = [](LazyBytes s, auto accept) {
    std::vector<char32_t> calls;
    // The character is recorded before accept runs, so the count passed to it starts at 1 and the
    // refused character is in the record too.
    const auto r = LU::span([&](char32_t x) { calls.push_back(x); return accept(x, calls.size()); }, s);
    return std::make_tuple(calls, bytes(r.first), bytes(r.second));
  };
  using V = std::vector<char32_t>;
  // The predicate is asked about 'A' and 0xE9 and no further: 0x42 behind the refusal does not
  // appear in the calls.
  EXPECT_EQ(seen(chunked({0x41, 0xC3, 0xA9, 0x42}, {2}), [](char32_t x, std::size_t) { return x == 'A'; }),
            std::make_tuple(V{'A', 0xE9}, Bytes{0x41}, Bytes{0xC3, 0xA9, 0x42}));
  EXPECT_EQ(seen(oneByteChunks({0xE2, 0x82, 0xAC, 0x41}), [](char32_t x, std::size_t) { return x == 0x20AC; }),
            std::make_tuple(V{0x20AC, 'A'}, Bytes{0xE2, 0x82, 0xAC}, Bytes{0x41}));
  EXPECT_EQ(seen(chunked({0xC0, 0x80, 0x41}, {3}), [](char32_t x, std::size_t) { return x == R; }),
            std::make_tuple(V{R, R, 'A'}, Bytes{0xC0, 0x80}, Bytes{0x41}));
  // Just the first call is accepted. As C0 and 80 are separate characters, the cut falls between
  // them.
  EXPECT_EQ(seen(chunked({0xC0, 0x80, 0x41}, {3}), [](char32_t, std::size_t n) { return n == 1; }),
            std::make_tuple(V{R, R}, Bytes{0xC0}, Bytes{0x80, 0x41}));
  EXPECT_EQ(seen(chunked({0xF0, 0x9F, 0x98, 0x41}, {2}), [](char32_t, std::size_t) { return true; }),
            std::make_tuple(V{R, 'A'}, Bytes{0xF0, 0x9F, 0x98, 0x41}, Bytes{}));
  EXPECT_EQ(seen(LazyBytes(), [](char32_t, std::size_t) { return true; }), std::make_tuple(V{}, Bytes{}, Bytes{}));
  const LazyBytes in = chunked({0x61, 0x62, 0x0A, 0x63, 0x64}, {5});
  // When nothing is accepted, the second part is the input's own first node.
  EXPECT_EQ(LU::span([](char32_t) { return false; }, in).second.front(), in.front());
  // lines across chunks.
  const auto lines = [](LazyBytes s, bool keep) {
    std::vector<Sizes> out;
    for (const LazyBytes& l : keep ? LU::linesPrime(s) : LU::lines(s)) out.push_back(chunkSizes(l));
    return out;
  };
  using L = std::vector<Sizes>;
  const LazyBytes two2 = chunked({0x61, 0x62, 0x0A, 0x63, 0x64, 0x0A, 0x65, 0x66}, {4});
  // The chunks are 61 62 0A 63 and 64 0A 65 66. The second line has one byte from each, so its
  // sizes are 1 and 1; with the newline kept they are 1 and 2.
  EXPECT_EQ(lines(two2, false), (L{{2}, {1, 1}, {2}}));
  EXPECT_EQ(lines(two2, true), (L{{3}, {1, 2}, {2}}));
  EXPECT_EQ(lines(chunked({0x61, 0x0A, 0x62}, {1}), true), (L{{1, 1}, {1}}));
  // Only 0x0A ends a line; a 0x0D before it stays in the line.
  EXPECT_EQ(bytes(all(LU::lines(chunked({0x61, 0x0D, 0x0A}, {3})))[0]), (Bytes{0x61, 0x0D}));
  // Lines are cut at the newline byte even inside a broken sequence, so C3 and A9 land in separate
  // lines.
  EXPECT_EQ(all(LU::lines(chunked({0xC3, 0x0A, 0xA9}, {3}))).size(), 2u);
  // An empty line has no chunks at all, which is different from holding one chunk of length zero.
  EXPECT_EQ(lines(chunked({0x0A, 0x0A}, {2}), false), (L{{}, {}}));
  EXPECT_TRUE(LU::lines(LazyBytes()).null());
}

TEST(LazyFolds, FoldsAndToString) {
  EXPECT_EQ(LU::foldl([](int n, char32_t) { return n + 1; }, 0, chunked({0x61, 0x62, 0x63}, {1})), 3);
  // The character's four bytes fill two chunks, and the fold must still see it once, ahead of 'x'.
  EXPECT_EQ(LU::foldr([](char32_t c, std::u32string s) { return std::u32string(1, c) + s; }, std::u32string(),
                      chunked({0xF0, 0x9F, 0x98, 0x80, 0x78}, {2})),
            U"😀x");
  EXPECT_EQ(all(LU::toString(chunked({0xE0, 0x80, 0x80, 0x41}, {2}))), (std::vector<char32_t>{R, 'A'}));
  EXPECT_EQ(all(LU::toString(chunked({0xC3, 0xA9}, {1}))), std::vector<char32_t>{0xE9});
  // Walking the first character of an endless string makes one chunk.
  Counted c;
  EXPECT_EQ(LU::toString(endlessOf({0x61})).head(), U'a');
  EXPECT_EQ(Kern::take(3, LU::toString(endlessOf({0xC3, 0xA9}))), (std::vector<char32_t>(3, 0xE9)));
}

// Properties: every result is the same under any chunking, take and drop
// agree with splitAt, and every encoded character is one step.
TEST(LazyProperties, ChunkingsNeverChangeAResult) {
  std::mt19937 g(11);
  for (int t = 0; t < 2000; ++t) {
    const Bytes b = randomBytes(g, 16);
    const LazyBytes one = chunked(b, {1000});
    const LazyBytes any = randomChunks(b, g);
    // The range is -2 to 7, so negative numbers and zero are tried along with real cuts.
    const std::int64_t n = std::int64_t(g() % 10) - 2;
    EXPECT_EQ(LU::length(any), LU::length(one));
    EXPECT_EQ(all(LU::toString(any)), all(LU::toString(one)));
    // The length supplies the number of characters copied, so this one equality holds length and
    // toString together against the reference.
    EXPECT_EQ(std::u32string(Kern::toVector(LU::toString(any)).data(), std::size_t(LU::length(any))), refChars(b));
    const auto [a, r] = LU::splitAt(n, any);
    EXPECT_EQ(bytes(a), bytes(LU::splitAt(n, one).first));
    EXPECT_EQ(a, LU::take(n, any));
    EXPECT_EQ(r, LU::drop(n, any));
    // No byte may be lost or added by a split, malformed ones included.
    EXPECT_EQ(bytes(a).size() + bytes(r).size(), b.size());
    EXPECT_EQ(LU::span([](char32_t c) { return c != R; }, any), LU::span([](char32_t c) { return c != R; }, one));
    EXPECT_EQ(all(LU::linesPrime(any)), all(LU::linesPrime(one)));
    // No result holds an empty chunk.
    const auto noEmpty = [](const LazyBytes& x) {
      // An empty string has no chunks and passes; a chunk of length zero among others does not.
      for (const Strict& c : x.chunks())
        if (c.empty()) return false;
      return true;
    };
    const auto sp = LU::span([](char32_t c) { return c < 0x80; }, any);
    EXPECT_TRUE(noEmpty(a) && noEmpty(r) && noEmpty(sp.first) && noEmpty(sp.second));
    for (const LazyBytes& l : LU::lines(any)) EXPECT_TRUE(noEmpty(l));
  }
  for (int t = 0; t < 300; ++t) {
    std::u32string s;
    // About a third of the characters come from the whole range, surrogates included, and the rest
    // lie below 0x100, so sequences of all lengths are mixed and fall across chunk ends.
    for (std::size_t i = g() % 200; i > 0; --i) s.push_back(char32_t(g() % 3 == 0 ? g() % 0x110000 : g() % 0x100));
    const LazyBytes e = LU::fromString(charList(s));
    // Surrogates, U+FFFE and U+FFFF do not decode to themselves, yet each one's bytes are taken in
    // one step, so the length still equals the number of characters put in.
    EXPECT_EQ(LU::length(e), std::int64_t(s.size()));
    for (const Strict& c : e.chunks()) EXPECT_FALSE(c.empty());
    // The largest value is one more than the size. substr throws for a start beyond the end, hence
    // the min in the expected side, while drop must simply return an empty string.
    const std::int64_t n = std::int64_t(g() % (s.size() + 2));
    EXPECT_EQ(bytes(LU::drop(n, e)), bytes(LU::fromString(s.substr(std::min<std::size_t>(std::size_t(n), s.size())))));
  }
}

TEST(LazyProperties, ListsRunInBoundedStack) {
#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature)
  const std::int64_t n = 1000000;
#else
  const std::int64_t n = 10000000;
#endif
  const LazyBytes s = LU::fromString(std::u32string(std::size_t(n), U'a'));
  // Walked without holding the head, so the cells behind go as it goes.
  std::int64_t k = 0;
  for (LU::CharList xs = LU::toString(s); !xs.null(); xs = xs.tail()) k += xs.head() == U'a';
  EXPECT_EQ(k, n);
  EXPECT_EQ(LU::length(s), n);
  std::int64_t lines = 0;
  // The loop starts from a temporary, so no variable keeps the first line, and the lines already
  // passed can be freed while the n / 4 cells are walked.
  for (auto ls = LU::lines(LU::fromString(std::u32string(std::size_t(n / 4), U'\n'))); !ls.null(); ls = ls.tail())
    lines += ls.head().empty();
  EXPECT_EQ(lines, n / 4);
}

}  // namespace

// The writers: byte layouts, chunking of byte strings, sequencing, and the
// buffer-full rule (a write of w bytes never straddles two chunks).
#include <Data/Binary/Builder.hpp>
#include <Data/Binary/Put.hpp>
#include <Data/ByteString/Short.hpp>

#include "SerialTest.hpp"

using namespace SerialTest;
namespace B = Data::ByteString::Builder;

namespace {
// Gives the length of each chunk in order. Comparing the bytes alone would not show where one
// buffer ended and the next began, which is what the tests below are about.
std::vector<std::size_t> chunkSizes(const DB::LazyBytes& s) {
  std::vector<std::size_t> out;
  for (const auto& c : s.chunks()) out.push_back(c.size());
  return out;
}
}  // namespace

// The host entries expect the low byte first and eight-byte words, so the table holds on a 64-bit
// little-endian machine.
TEST(Put, FixedWidthLayouts) {
  const std::pair<DB::Put, Bytes> table[] = {
      {DB::putWord16be(0x0102), {1, 2}},
      {DB::putWord16le(0x0102), {2, 1}},
      {DB::putWord16host(0x0102), {2, 1}},
      {DB::putWord32be(0x01020304), {1, 2, 3, 4}},
      {DB::putWord32le(0x01020304), {4, 3, 2, 1}},
      {DB::putWord64le(1), {1, 0, 0, 0, 0, 0, 0, 0}},
      {DB::putWord64be(0x0102030405060708), {1, 2, 3, 4, 5, 6, 7, 8}},
      {DB::putInt16be(-2), {0xFF, 0xFE}},
      {DB::putInt8(-1), {0xFF}},
      {DB::putWordhost(1), {1, 0, 0, 0, 0, 0, 0, 0}},
      {DB::putInthost(-2), {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {DB::putFloatbe(1.0f), {0x3F, 0x80, 0, 0}},
      {DB::putFloatbe(-0.0f), {0x80, 0, 0, 0}},
      {DB::putDoublebe(1.0), {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
      {DB::putDoublele(1.0), {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {DB::putCharUtf8(U'\u20AC'), {0xE2, 0x82, 0xAC}},
      {DB::putStringUtf8(U"a\u00E9"), {0x61, 0xC3, 0xA9}},
      {DB::putStringUtf8(U""), {}},
      // UTF-8 text is taken too; an ill-formed byte is written as U+FFFD.
      {DB::putStringUtf8("a\u00E9"), {0x61, 0xC3, 0xA9}},
      {DB::putStringUtf8(std::string("a\xFF")), {0x61, 0xEF, 0xBF, 0xBD}},
  };
  for (const auto& [p, want] : table) EXPECT_EQ(bytesOf(DB::runPut(p)), want);
  // A NaN keeps its payload.
  const std::uint32_t nan = 0x7FC01234;
  // The comparison is made on the bits, because a NaN is not equal to itself. These writers store
  // the IEEE bits, unlike the significand and exponent that encode gives for a float.
  EXPECT_EQ(DB::floatToWord(DB::wordToFloat(nan)), nan);
  EXPECT_EQ(bytesOf(DB::runPut(DB::putFloatbe(DB::wordToFloat(nan)))), (Bytes{0x7F, 0xC0, 0x12, 0x34}));
}

// 8160 bytes is the longest string that is copied into the buffer; from 8161 on the string becomes
// a chunk itself.
TEST(Put, LongByteStringsBecomeChunksOfTheirOwn) {
  const DB::Strict copied(Bytes(8160, 7)), inserted(Bytes(8161, 7));
  // Buffers of 65536 bytes have room for both strings, so a chunk border here comes from the
  // length rule and not from a full buffer.
  const auto run = [](const DB::Put& p) { return B::toLazyByteStringWith({65536, 65536, 65536}, p.builder); };
  const DB::LazyBytes a = run(DB::then(DB::putWord8(1), DB::putByteString(copied)));
  EXPECT_EQ(chunkSizes(a), (std::vector<std::size_t>{8161}));
  const DB::LazyBytes b = run(DB::then(DB::putWord8(1), DB::putByteString(inserted)));
  // The byte already in the buffer has to be closed off as its own chunk first, or the inserted
  // string would come out ahead of it.
  EXPECT_EQ(chunkSizes(b), (std::vector<std::size_t>{1, 8161}));
  EXPECT_EQ(b.chunks()[1].data(), inserted.data());  // not copied
  // Each lazy chunk by the same rule; a short string is always copied.
  const DB::LazyBytes c = DB::runPut(DB::putLazyByteString(DB::LazyBytes({DB::Strict(Bytes(10000, 1)), DB::Strict(Bytes(3, 2))})));
  // The first chunk is over the limit and is inserted; the 3 bytes after it are copied into a
  // buffer.
  EXPECT_EQ(chunkSizes(c), (std::vector<std::size_t>{10000, 3}));
  const DB::LazyBytes d = DB::runPut(DB::putShortByteString(Data::ByteString::Short::ShortByteString(Bytes(10000, 1))));
  EXPECT_EQ(bytesOf(d), Bytes(10000, 1));
  // As the short string is copied, its 10000 bytes are spread over more than one buffer.
  EXPECT_GT(chunkSizes(d).size(), 1u);
}

TEST(Put, FlushEndsAChunk) {
  // Without the flush both bytes would share one chunk.
  const DB::LazyBytes s = DB::runPut(DB::mconcat(std::vector<DB::Put>{DB::putWord8(1), DB::flush(), DB::putWord8(2)}));
  EXPECT_EQ(chunkSizes(s), (std::vector<std::size_t>{1, 1}));
  // Writers that write nothing give a string that is empty.
  EXPECT_TRUE(DB::runPut(DB::mempty()).empty());
  EXPECT_TRUE(DB::runPut(DB::purePut(DB::Unit{})).empty());
}

TEST(Put, AWriteOfWBytesStartsTheNextBufferWhenFewerAreFree) {
  // Buffers of 15 bytes: 8 fit, the next 8 go whole into the next buffer.
  const B::AllocationStrategy small{15, 15, 15};
  const auto run = [&](const DB::Put& p) { return B::toLazyByteStringWith(small, p.builder); };
  // After the first word 7 of 15 bytes are free, too few for 8, so the buffer ends at 8.
  EXPECT_EQ(chunkSizes(run(DB::then(DB::putWord64be(1), DB::putWord64be(2)))), (std::vector<std::size_t>{8, 8}));
  // Characters ask for 4 bytes whatever their length.
  const DB::LazyBytes u = run(DB::then(DB::putByteString(DB::Strict(Bytes(12, 0))), DB::putCharUtf8(U'a')));
  // 12 bytes used leave 3 free. The letter needs just 1 but asks for 4, so it opens a new chunk.
  EXPECT_EQ(chunkSizes(u), (std::vector<std::size_t>{12, 1}));
  // A copy fills each buffer before the next.
  const DB::LazyBytes v = run(DB::then(DB::putWord8(1), DB::putByteString(DB::Strict(Bytes(20, 9)))));
  // A copied string may be split, unlike a word: 14 of its 20 bytes join the first byte to make
  // 15, and 6 go on to the next buffer.
  EXPECT_EQ(chunkSizes(v), (std::vector<std::size_t>{15, 6}));
}

TEST(Put, SequencingKeepsOrderAndResults) {
  const DB::PutM<int> five = DB::purePut(5);
  // bind hands the 5 to the function, which writes it as a byte; fmap then turns the writer's
  // result into 6. The result and the bytes travel separately, so both are checked.
  const DB::PutM<int> m = DB::bind(five, [](int x) {
    return DB::fmap([x](DB::Unit) { return x + 1; }, DB::putWord8(static_cast<std::uint8_t>(x)));
  });
  const auto [r, bytes] = DB::runPutM(m);
  EXPECT_EQ(r, 6);
  EXPECT_EQ(bytesOf(bytes), Bytes{5});
  EXPECT_EQ(bytesOf(DB::runPut(DB::putWord8(1) + DB::putWord8(2))), (Bytes{1, 2}));
  // Of the two results thenLeft keeps the first.
  EXPECT_EQ(DB::thenLeft(DB::purePut(1), DB::purePut(2)).result, 1);
  // A long chain of appends runs and frees without recursion.
  DB::Put p;
  for (int i = 0; i < 200000; ++i) p = p + DB::putWord8(static_cast<std::uint8_t>(i));
  EXPECT_EQ(DB::runPut(p).size(), 200000u);
  EXPECT_EQ(bytesOf(B::toLazyByteString(B::append(B::empty(), DB::putWord8(3).builder))), Bytes{3});
}

// The primitives are bare builders and the writers wrap one, so each pair is run in its own way
// and compared by bytes. Appending the empty builder on either side must add nothing.
TEST(Put, BuilderPrimitivesGiveTheWritersBytes) {
  namespace P = DB::BuilderPrims;
  const std::pair<DB::Builder, DB::Put> same[] = {
      {P::putWord32be(0x01020304), DB::putWord32be(0x01020304)},
      {P::putWord32le(0x01020304), DB::putWord32le(0x01020304)},
      {P::putWord32host(0x01020304), DB::putWord32host(0x01020304)},
      {P::putWordhost(5), DB::putWordhost(5)},
      {P::putInthost(-5), DB::putInthost(-5)},
      {P::putInt16be(-2), DB::putInt16be(-2)},
      {P::singleton(9), DB::putWord8(9)},
      {P::putCharUtf8(U'\u20AC'), DB::putCharUtf8(U'\u20AC')},
      {P::putStringUtf8(U"ab"), DB::putStringUtf8(U"ab")},
      {P::append(P::empty(), P::singleton(1)), DB::putWord8(1)},
      {P::append(P::singleton(1), P::empty()), DB::putWord8(1)},
  };
  for (const auto& [b, p] : same) EXPECT_EQ(bytesOf(B::toLazyByteString(b)), bytesOf(DB::runPut(p)));
  const DB::Strict big(Bytes(8161, 3));
  // 8161 bytes is over the copy limit, so this builder too passes on the caller's own memory.
  EXPECT_EQ(B::toLazyByteString(P::fromByteString(big)).chunks()[0].data(), big.data());
}

TEST(Put, StringsEndChunksWhereTheirCharactersWouldOneByOne) {
  // Runs of one-byte characters, with wider ones at different places, after
  // prefixes that leave each possible number of bytes free in small buffers.
  const Kern::String pieces[] = {U"",
                                 U"a",
                                 U"abc",
                                 U"abcdefg",
                                 U"abcdefgh",
                                 U"abcdefghijklmnopqrstu",
                                 U"\u00E9",
                                 U"abcdefg\u20AC",
                                 U"abcd\U0001F600efghijklm",
                                 U"\u00E9\u20AC\U0001F600\U0010FFFF",
                                 Kern::String(1, char32_t(0xD800)) + U"abcdefghi"};
  // The last piece opens with a lone surrogate, which is built from its number because a string
  // literal cannot name one.
  std::vector<Kern::String> texts(std::begin(pieces), std::end(pieces));
  // This text is 21 + 13 + 21 + 17 = 72 bytes in UTF-8, more than the largest buffer below, so it
  // crosses a border at every size.
  texts.push_back(pieces[5] + pieces[9] + pieces[5] + pieces[8]);
  for (const std::size_t size : {15u, 17u, 23u, 64u}) {
    const B::AllocationStrategy small{size, size, size};
    // The step of 3 leaves 15, 12, 9, 6 or 3 bytes free in a buffer of 15, and 17, 14, 11, 8, 5 or
    // 2 in one of 17.
    for (std::size_t prefix = 0; prefix < size; prefix += 3) {
      const DB::Put lead = DB::putByteString(DB::Strict(Bytes(prefix, 7)));
      for (const Kern::String& s : texts) {
        // The expected chunks come from one writer per character, each asking for 4 free bytes. A
        // faster path for whole strings must still end its chunks in the same places, even where a
        // run of one-byte characters would have fitted.
        std::vector<DB::Put> oneByOne{lead};
        for (const char32_t ch : s) oneByOne.push_back(DB::putCharUtf8(ch));
        const DB::LazyBytes want = B::toLazyByteStringWith(small, DB::mconcat(oneByOne).builder);
        const DB::LazyBytes got = B::toLazyByteStringWith(small, DB::then(lead, DB::putStringUtf8(s)).builder);
        EXPECT_EQ(chunkSizes(got), chunkSizes(want)) << size << ' ' << prefix << ' ' << Kern::toUtf8(s);
        EXPECT_EQ(bytesOf(got), bytesOf(want)) << size << ' ' << prefix << ' ' << Kern::toUtf8(s);
        // The string's writer: the count, then the same characters.
        oneByOne.insert(oneByOne.begin() + 1, DB::putInt64be(static_cast<std::int64_t>(s.size())));
        // The count was inserted at index 1 so that it follows the prefix, and only after the
        // first comparison had used the list. It counts characters, not UTF-8 bytes.
        EXPECT_EQ(chunkSizes(B::toLazyByteStringWith(small, DB::then(lead, DB::put(s)).builder)),
                  chunkSizes(B::toLazyByteStringWith(small, DB::mconcat(oneByOne).builder)));
      }
    }
  }
}

// The decoder: incremental feeding, offsets, the run functions and their
// error texts, the string readers and the combinators.
#include <Data/Binary/Get.hpp>

#include "KernTest.hpp"
#include "SerialTest.hpp"

using namespace SerialTest;

// A push takes the old state and returns a new one. Here d and waiting are passed without
// std::move because waiting is resumed several more times below, each time from the same two
// bytes.
TEST(Get, IncrementalFeeding) {
  auto d = DB::runGetIncremental(DB::getWord32be());
  ASSERT_TRUE(d.isPartial());
  const auto waiting = DB::pushChunk(d, strict({1, 2}));
  // The 3 and 4 complete the word and the 5 stays in input(), so offset() is 4, the bytes
  // consumed, and not 5, the bytes fed.
  const auto done = DB::pushChunk(waiting, strict({3, 4, 5}));
  ASSERT_TRUE(done.isDone());
  EXPECT_EQ(done.value(), 0x01020304u);
  EXPECT_EQ(bytesOf(done.input()), Bytes{5});
  EXPECT_EQ(done.offset(), 4);
  // The same waiting state, given the end of input instead.
  const auto failed = DB::pushEndOfInput(waiting);
  ASSERT_TRUE(failed.isFail());
  // A word cut short consumes nothing: both bytes come back as input and the offset stays where
  // the word began.
  EXPECT_EQ(bytesOf(failed.input()), (Bytes{1, 2}));
  EXPECT_EQ(failed.offset(), 0);
  EXPECT_EQ(failed.message(), "not enough bytes");
  // Empty chunks change nothing; pushing to a final state appends to its input.
  const auto again = DB::pushChunk(DB::pushChunk(waiting, strict({})), strict({3, 4}));
  // Had the empty chunk counted as the end of input, this state would have failed; instead 3 and 4
  // still complete the word.
  EXPECT_EQ(again.offset(), 4);
  const auto more = DB::pushChunk(done, strict({6}));
  EXPECT_EQ(bytesOf(more.input()), (Bytes{5, 6}));
  EXPECT_EQ(more.offset(), 4);
  EXPECT_TRUE(DB::pushChunks(waiting, DB::LazyBytes()).isPartial());
  // The word is complete in the middle of the second piece. The 5 left from it and the whole third
  // piece end up, in order, in the input of the final state.
  const auto chunks = DB::pushChunks(waiting, DB::LazyBytes({strict({3}), strict({4, 5}), strict({6})}));
  EXPECT_EQ(bytesOf(chunks.input()), (Bytes{5, 6}));
}

TEST(Get, AfterTheEndOfInputOnlyFinalStates) {
  // With no bytes yet, isEmpty has to wait. The end of input lets it answer true, and then skip(3)
  // asks for bytes that can no longer come. That must give a failure at once, since a partial
  // state here would wait forever.
  const DB::Get<DB::Unit> g = DB::bind(DB::isEmpty(), [](bool) { return DB::skip(3); });
  const auto d = DB::pushEndOfInput(DB::runGetIncremental(g));
  EXPECT_TRUE(d.isFail());
}

TEST(Get, RunFunctionsAndTheirErrors) {
  EXPECT_EQ(KernTest::errorText([] { (void)DB::runGet(DB::getWord16le(), DB::LazyBytes()); }),
            "Data.Binary.Get.runGet at position 0: not enough bytes");
  // Both sides of the result hold the unread input first and the offset second; the third part is
  // the value on the right. The byte 0x0A gives 10 at offset 1.
  const auto r = DB::runGetOrFail(DB::getWord8(), lazy({0x0A, 0x0B, 0x0C}));
  ASSERT_TRUE(r.isRight());
  EXPECT_EQ(bytesOf(std::get<0>(r.fromRight())), (Bytes{0x0B, 0x0C}));
  EXPECT_EQ(std::get<1>(r.fromRight()), 1);
  EXPECT_EQ(std::get<2>(r.fromRight()), 10);
  // The starting offset is added to what the run consumes: 10 + 4 = 14.
  const auto st = DB::runGetState(DB::getWord32be(), lazy({1, 2, 3, 4}), 10);
  EXPECT_EQ(std::get<2>(st), 14);
  const DB::Get<DB::Unit> failAt2 = DB::then(DB::skip(2), DB::fail("boom"));
  // The position in the error text counts from the start of this run, so it is 2 and not 12
  // although the run was given offset 10.
  EXPECT_EQ(KernTest::errorText([&] { (void)DB::runGetState(failAt2, lazy({1, 2, 3}), 10); }),
            "Data.Binary.Get.runGetState at position 2: boom");
  // skip(2) ends inside the second chunk. The unread input joins the rest of that chunk, 3, with
  // the chunk the decoder never reached, 4.
  const auto f = DB::runGetOrFail(failAt2, DB::LazyBytes({strict({1}), strict({2, 3}), strict({4})}));
  ASSERT_TRUE(f.isLeft());
  EXPECT_EQ(bytesOf(std::get<0>(f.fromLeft())), (Bytes{3, 4}));
  EXPECT_EQ(std::get<1>(f.fromLeft()), 2);
}

TEST(Get, FixedWidthReaders) {
  EXPECT_EQ(DB::runGet(DB::getInt8(), lazy({0xFF})), -1);
  EXPECT_EQ(DB::runGet(DB::getInt16be(), lazy({0xFF, 0xFE})), -2);
  // The low byte comes first: 1 + 2 * 256 = 513.
  EXPECT_EQ(DB::runGet(DB::getWord16le(), lazy({1, 2})), 513);
  EXPECT_EQ(DB::runGet(DB::getWord64be(), lazy({1, 2, 3, 4, 5, 6, 7, 8})), 0x0102030405060708u);
  EXPECT_EQ(DB::runGet(DB::getFloatbe(), lazy({0x3F, 0x80, 0, 0})), 1.0f);
  EXPECT_EQ(DB::runGet(DB::getDoublele(), lazy({0, 0, 0, 0, 0, 0, 0xF0, 0x3F})), 1.0);
  // The two host-order expectations hold on a little-endian machine, where the first byte is the
  // lowest.
  EXPECT_EQ(DB::runGet(DB::getWord32host(), lazy({1, 0, 0, 0})), 1u);
  EXPECT_EQ(DB::runGet(DB::getInthost(), lazy({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})), -2);
  EXPECT_EQ(*everySplit(DB::getWord32le(), {1, 2, 3, 4}).value, 0x04030201u);
}

TEST(Get, StringReaders) {
  // The zero byte ends the string and is consumed, but is not part of the value: the rest begins
  // at 0x63.
  const Outcome<DB::LazyBytes> nul = everySplit(DB::getLazyByteStringNul(), {0x61, 0x62, 0, 0x63, 0x64});
  EXPECT_EQ(bytesOf(*nul.value), (Bytes{0x61, 0x62}));
  EXPECT_EQ(nul.rest, (Bytes{0x63, 0x64}));
  const Outcome<DB::LazyBytes> noNul = everySplit(DB::getLazyByteStringNul(), {0x61, 0x62});
  EXPECT_EQ(noNul.message, "not enough bytes");
  // The bytes searched in vain are not consumed, so the failure stands at the start of the string.
  EXPECT_EQ(noNul.offset, 0);
  // A count of zero or less finishes before any chunk is pushed; a reader that waited for input
  // first would be partial here.
  for (std::int64_t n : {0, -1}) {
    EXPECT_TRUE(DB::runGetIncremental(DB::skip(n)).isDone());
    EXPECT_TRUE(DB::runGetIncremental(DB::getLazyByteString(n)).isDone());
    EXPECT_TRUE(DB::runGetIncremental(DB::getByteString(n)).isDone());
  }
  EXPECT_EQ(everySplit(DB::skip(3), {1, 2, 3, 4}).rest, Bytes{4});
  EXPECT_EQ(bytesOf(*everySplit(DB::getLazyByteString(3), {1, 2, 3, 4}).value), (Bytes{1, 2, 3}));
  EXPECT_EQ(bytesOf(*everySplit(DB::getByteString(3), {1, 2, 3, 4}).value), (Bytes{1, 2, 3}));
  EXPECT_EQ(bytesOf(*everySplit(DB::getRemainingLazyByteString(), {1, 2, 3}).value), (Bytes{1, 2, 3}));
  // Reading the remaining input succeeds on empty input too, and leaves isEmpty nothing to see.
  const DB::Get<bool> afterAll = DB::then(DB::getRemainingLazyByteString(), DB::isEmpty());
  EXPECT_TRUE(*everySplit(afterAll, {}).value);
  EXPECT_FALSE(*everySplit(DB::isEmpty(), {1}).value);
  // isEmpty only looks: the byte it found is still there for the next reader.
  EXPECT_EQ(everySplit(DB::isEmpty(), {1}).rest, Bytes{1});
  EXPECT_EQ(*everySplit(DB::then(DB::skip(2), DB::bytesRead()), {1, 2, 3}).value, 2);
}

TEST(Get, Isolate) {
  // Stopping early is an error even though getWord8 succeeded. The byte it read stays consumed,
  // and the three unread bytes of the region come back ahead of the 5 and 6 that follow it.
  const Outcome<std::uint8_t> early = fed(DB::isolate(4, DB::getWord8()), {{1, 2, 3, 4, 5, 6}});
  EXPECT_EQ(early.message, "isolate: the decoder consumed 1 bytes which is less than the expected 4 bytes");
  EXPECT_EQ(early.rest, (Bytes{2, 3, 4, 5, 6}));
  EXPECT_EQ(everySplit(DB::isolate(4, DB::getWord8()), {1, 2, 3, 4, 5, 6}), early);
  EXPECT_TRUE(everySplit(DB::isolate(0, DB::returnUnit()), {7}).ok);
  // The region's end acts as the end of input for the inner decoder, so the 7 just outside it
  // cannot be read.
  EXPECT_EQ(everySplit(DB::isolate(0, DB::getWord8()), {7}).message, "not enough bytes");
  // Five bytes are present but only two lie in the region, so the four-byte read fails where it
  // began.
  const Outcome<std::uint32_t> short3 = everySplit(DB::isolate(2, DB::getWord32be()), {1, 2, 3, 4, 5});
  EXPECT_EQ(short3.message, "not enough bytes");
  EXPECT_EQ(short3.offset, 0);
  EXPECT_EQ(everySplit(DB::isolate(-1, DB::getWord8()), {1}).message, "isolate: negative size");
  // bytesRead counts from the start of the region.
  const DB::Get<std::int64_t> inner = DB::thenLeft(DB::then(DB::skip(2), DB::bytesRead()), DB::skip(1));
  // The outer skip takes the 9, and the region is 1, 2, 3. Inside it bytesRead gives 2, where a
  // count from the start of the whole input would give 3. The last skip(1) fills the region,
  // without which isolate would fail, and thenLeft keeps the 2.
  const Outcome<std::int64_t> counted = everySplit(DB::then(DB::skip(1), DB::isolate(3, inner)), {9, 1, 2, 3, 4});
  EXPECT_EQ(*counted.value, 2);
  EXPECT_EQ(counted.rest, Bytes{4});
  const Outcome<std::uint16_t> exact = everySplit(DB::isolate(2, DB::getWord16be()), {1, 2, 3});
  EXPECT_EQ(*exact.value, 0x0102);
  EXPECT_EQ(exact.rest, Bytes{3});
}

TEST(Get, LabelsChainInnermostFirst) {
  const DB::Get<DB::Unit> g = DB::label("outer", DB::label("inner", DB::fail("x")));
  EXPECT_EQ(everySplit(g, {1}).message, "x\ninner\nouter");
  // The label is also added when the failure comes from the end of input, after the read has been
  // waiting.
  EXPECT_EQ(everySplit(DB::label("l", DB::getWord32be()), {1, 2}).message, "not enough bytes\nl");
}

TEST(Get, ChoiceAndLookAheadRestoreTheirInput) {
  // The left action reads 3 bytes over the chunks, then fails.
  const DB::Get<std::uint32_t> left = DB::then(DB::skip(3), DB::fail<std::uint32_t>("no"));
  const DB::Get<std::uint32_t> both = DB::alt(left, DB::getWord32be());
  // The left action fails once 1, 2 and 3 have arrived. The right one must then start again from
  // the 1, which came in an earlier chunk, and wait for the 4, so alt has to keep all input the
  // left side took.
  const Outcome<std::uint32_t> o = fed(both, {{1}, {2, 3}, {4, 5}});
  EXPECT_EQ(*o.value, 0x01020304u);
  EXPECT_EQ(o.rest, Bytes{5});
  EXPECT_EQ(everySplit(both, {1, 2, 3, 4, 5}), o);
  // Both reads see the same two bytes: 0x0102 is dropped and the little-endian read gives 0x0201.
  const Outcome<std::uint16_t> la = everySplit(DB::then(DB::lookAhead(DB::getWord16be()), DB::getWord16le()), {1, 2});
  EXPECT_EQ(*la.value, 0x0201);
  const Outcome<std::uint32_t> laFail = everySplit(DB::lookAhead(DB::getWord32be()), {1, 2});
  EXPECT_EQ(laFail.message, "not enough bytes");
  const DB::Get<std::optional<std::uint8_t>> absent = DB::fmap([](std::uint8_t) { return std::optional<std::uint8_t>(); }, DB::getWord8());
  const DB::Get<std::optional<std::uint8_t>> present = DB::fmap([](std::uint8_t x) { return std::optional<std::uint8_t>(x); }, DB::getWord8());
  // An empty optional gives the input back, while a present one keeps the byte consumed.
  // lookAheadE below does the same with left as the case that restores.
  EXPECT_EQ(everySplit(DB::lookAheadM(absent), {1, 2}).rest, (Bytes{1, 2}));
  EXPECT_EQ(everySplit(DB::lookAheadM(present), {1, 2}).rest, Bytes{2});
  using E = Kern::Either<std::uint8_t, std::uint8_t>;
  const DB::Get<E> leftE = DB::fmap([](std::uint8_t x) { return E::left(x); }, DB::getWord8());
  EXPECT_EQ(everySplit(DB::lookAheadE(leftE), {1, 2}).rest, (Bytes{1, 2}));
  const Outcome<std::vector<std::uint8_t>> m = everySplit(DB::many(DB::getWord8()), {1, 2, 3});
  EXPECT_EQ(*m.value, (Bytes{1, 2, 3}));
  // The second round of many finds only the byte 3 and fails. That ends the list without failing
  // it, and the 3 is given back.
  const Outcome<std::vector<std::uint16_t>> m2 = everySplit(DB::many(DB::getWord16be()), {1, 2, 3});
  EXPECT_EQ(*m2.value, (std::vector<std::uint16_t>{0x0102}));
  EXPECT_EQ(m2.rest, Bytes{3});
  // some needs one success, and a single byte makes no 16-bit word.
  EXPECT_FALSE(everySplit(DB::some(DB::getWord16be()), {1}).ok);
  EXPECT_EQ(everySplit(DB::empty<int>(), {1}).message, "Data.Binary.Get(Alternative).empty");
}

// The count is known only at the end of input, so every chunk is gathered, counted and then handed
// back unread.
TEST(Get, RemainingReadsToTheEnd) {
  const DB::Get<std::int64_t> g = DB::remaining();
  const Outcome<std::int64_t> o = fed(g, {{1, 2}, {3, 4, 5}});
  EXPECT_EQ(*o.value, 5);
  EXPECT_EQ(o.rest, (Bytes{1, 2, 3, 4, 5}));
  EXPECT_EQ(everySplit(g, {1, 2, 3, 4, 5}), o);
}

TEST(Get, DecoderTextForms) {
  EXPECT_EQ(KernTest::shown(DB::runGetIncremental(DB::getWord8())), "Partial _");
  EXPECT_EQ(KernTest::shown(DB::pushChunk(DB::runGetIncremental(DB::getWord8()), strict({5}))), "Done: 5");
  EXPECT_EQ(KernTest::showAt(11, DB::pushEndOfInput(DB::runGetIncremental(DB::getWord8()))), "Fail: not enough bytes");
}

TEST(Get, LongListsDecodeInALoopAcrossManyChunks) {
  std::vector<std::int64_t> xs(100000);
  for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = static_cast<std::int64_t>(i * 7919) - 3;
  const Bytes b = encoded(xs);
  std::vector<Bytes> chunks;
  // 4093 is not a multiple of the 8 bytes an element takes, so chunk borders fall at changing
  // places inside elements.
  for (std::size_t i = 0; i < b.size(); i += 4093) chunks.emplace_back(b.begin() + i, b.begin() + std::min(b.size(), i + 4093));
  const Outcome<std::vector<std::int64_t>> o = fed(DB::get<std::vector<std::int64_t>>(), chunks);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(*o.value, xs);
  // A waiting state kept aside resumes to the same list later.
  auto d = DB::runGetIncremental(DB::get<std::vector<std::int64_t>>());
  for (std::size_t i = 0; i < chunks.size() / 2; ++i) d = DB::pushChunk(std::move(d), strict(chunks[i]));
  // After 98 of the 196 chunks the state holds 50138 numbers and two bytes of the next. The copy
  // must stay as it is while d is moved on through the second half below.
  const auto kept = d;
  for (std::size_t i = chunks.size() / 2; i < chunks.size(); ++i) d = DB::pushChunk(std::move(d), strict(chunks[i]));
  auto again = kept;
  // Here the state is passed as an lvalue, so this loop covers the copying path and the loops
  // above the moving one.
  for (std::size_t i = chunks.size() / 2; i < chunks.size(); ++i) again = DB::pushChunk(again, strict(chunks[i]));
  EXPECT_EQ(d.value(), xs);
  EXPECT_EQ(again.value(), xs);
}

TEST(Get, GatheringChunksWithTheStringSteps) {
  // Three bytes by consumeBytes, gathered as pieces.
  const auto three = DB::withInputChunks(
      std::int64_t(3), [](std::int64_t n, const DB::Strict& c) { return DB::consumeBytes(n, c); },
      [](std::vector<DB::Strict>&& ps) { return DB::LazyBytes(std::move(ps)); },
      [](std::vector<DB::Strict> ps) { return DB::failOnEOF<DB::LazyBytes>(std::move(ps)); });
  const Outcome<DB::LazyBytes> o = everySplit(three, {1, 2, 3, 4});
  EXPECT_EQ(bytesOf(*o.value), (Bytes{1, 2, 3}));
  EXPECT_EQ(o.rest, Bytes{4});
  // At the end of input failOnEOF receives the pieces gathered so far, and the failure stands at
  // offset 0 as if none had been taken.
  const Outcome<DB::LazyBytes> shortIn = everySplit(three, {1, 2});
  EXPECT_EQ(shortIn.message, "not enough bytes");
  EXPECT_EQ(shortIn.offset, 0);
  const auto nul = DB::withInputChunks(
      DB::Unit{}, DB::consumeUntilNul, [](std::vector<DB::Strict>&& ps) { return DB::LazyBytes(std::move(ps)); },
      [](std::vector<DB::Strict> ps) { return DB::failOnEOF<DB::LazyBytes>(std::move(ps)); });
  EXPECT_EQ(everySplit(nul, {0x61, 0, 0x62}).rest, Bytes{0x62});
  // For consumeAll the end of input is the normal finish, so its last handler returns the pieces
  // as the value instead of failing.
  const auto all = DB::withInputChunks(
      DB::Unit{}, DB::consumeAll, [](std::vector<DB::Strict>&& ps) { return DB::LazyBytes(std::move(ps)); },
      [](std::vector<DB::Strict> ps) { return DB::pure(DB::LazyBytes(std::move(ps))); });
  EXPECT_EQ(bytesOf(*everySplit(all, {1, 2, 3}).value), (Bytes{1, 2, 3}));
}

// Lists of fixed-width numbers fed in every split, byte by byte and through
// copies of each waiting state: the frames that a resumed read refills in
// place (the list's, an element's bytes) give what the whole input gives,
// and a list cut inside an element fails where that element began, its
// bytes left unconsumed.
TEST(Get, FixedWidthListsAcrossChunks) {
  std::vector<std::int32_t> xs(40);
  for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = static_cast<std::int32_t>(i * 104729) - 77;
  const Bytes b = encoded(xs);
  const Outcome<std::vector<std::int32_t>> o = everySplit<std::vector<std::int32_t>>(b);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(*o.value, xs);
  // Dropping two bytes cuts the last of 40 numbers in half: 39 are whole, so the failure is at 8 +
  // 4 * 39 = 164, and the two bytes left of the last one are the rest.
  const Bytes cut(b.begin(), b.end() - 2);
  const auto f = everySplit<std::vector<std::int32_t>>(cut);
  EXPECT_FALSE(f.ok);
  EXPECT_EQ(f.message, "not enough bytes");
  EXPECT_EQ(f.offset, 8 + 4 * 39);
  EXPECT_EQ(f.rest, Bytes(b.end() - 4, b.end() - 2));
  // Cut between elements: the list waits there itself, and fails where the
  // missing element begins, with nothing left over.
  const auto between = everySplit<std::vector<std::int32_t>>(Bytes(b.begin(), b.end() - 8));
  EXPECT_FALSE(between.ok);
  EXPECT_EQ(between.message, "not enough bytes");
  // Eight bytes less means two whole numbers less, so the read stops at 8 + 4 * 38 = 160, exactly
  // at the end of the input.
  EXPECT_EQ(between.offset, 8 + 4 * 38);
  EXPECT_TRUE(between.rest.empty());
  // Pairs of two widths: each element's read straddles chunks in turn.
  std::vector<std::pair<std::int16_t, std::int64_t>> ps;
  // The last 16-bit number, 11 * 3001 = 33011, wraps to -32525, so a negative one is included. The
  // shift puts the bits of the wide number above its low five bytes, where a misplaced byte would
  // show.
  for (int i = 0; i < 12; ++i) ps.emplace_back(static_cast<std::int16_t>(i * 3001), std::int64_t(i) << 40);
  roundTrip(ps, encoded(ps));
}

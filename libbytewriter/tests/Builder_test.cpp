/*
 * Checks the byte writers at two levels: single build steps run on a range of chosen size, which
 * shows what was written and which signal came back, and whole builders run to the end, which
 * shows the bytes and how they were split into chunks. Small helpers turn each result into plain
 * vectors for comparison. The tests go from writes and runners through byte strings, integers,
 * characters and HTML escapes to HTTP chunked framing, whose output is decoded again by a small
 * reader. A seeded random test then compares the runners with each other, and the last one
 * converts between two builder types.
 */
#include <Family/bytewriter.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include <Kern/Exception.hpp>

namespace {
namespace B = Flare::ByteString::Builder;
namespace P = Data::ByteString::Builder::Internal;
namespace W = Flare::ByteString::Builder::Internal::Write;
using Bytes = Data::ByteString::ByteString;
using LBytes = Data::ByteString::Lazy::ByteString;
using V = std::vector<std::uint8_t>;

// Copies the result into a plain vector, so that expected bytes can be written as a braced list.
V bytesOf(const B::Builder& b) {
  auto s = B::toByteString(b);
  return V(s.data(), s.data() + s.size());
}
// Keeps the chunk boundaries, which many tests are about. It walks the list to its end, so it must
// not be given the output of an endless builder.
std::vector<V> chunksOf(const LBytes& l) {
  std::vector<V> out;
  for (const auto& c : l.chunks()) out.emplace_back(c.data(), c.data() + c.size());
  return out;
}
V str(std::string_view s) { return V(s.begin(), s.end()); }

// The first step on a range of `free` bytes: what it wrote and its signal.
struct Ran {
  V written;
  P::BuildSignal signal;
};
// Runs one step only and does not follow the signal, so a test can see the state in which the step
// stopped. free must not exceed the 65536 bytes of the buffer.
Ran runStep(const P::BuildStep& step, std::size_t free) {
  // Shared by all calls; the bytes are copied into the result before the next call overwrites
  // them.
  static std::vector<std::uint8_t> buf(1 << 16);
  P::BuildSignal s = step(P::BufferRange{buf.data(), buf.data() + free});
  // Braces evaluate from left to right, so s.pos is read before s is moved from.
  return Ran{V(buf.data(), s.pos), std::move(s)};
}
// Ends the builder with the final step, so a builder that fits in the range signals Done.
Ran runOn(const B::Builder& b, std::size_t free) { return runStep(b(P::BuildStep(P::finalBuildStep)), free); }

TEST(Writes, CombineChooseAndRun) {
  EXPECT_EQ(W::mempty().bound, 0);
  EXPECT_EQ(W::mconcat({}).bound, 0);
  auto w = B::Int::writeInt8(1) + B::Word::writeWord32be(0x02030405);
  EXPECT_EQ(w.bound, 5);
  EXPECT_EQ(bytesOf(W::fromWrite(w)), (V{1, 2, 3, 4, 5}));
  bool tested = false;
  // The bound has to cover both branches, so it is the larger of 2 and 4. The predicate runs only
  // with the poke, which is why tested is still false once the bound is known; the bytes then
  // written are the 2 of the branch chosen.
  auto wi = W::writeIf([&](int) { tested = true; return true; }, [](int) { return B::Word::writeWord16be(1); },
                       [](int) { return B::Word::writeWord32be(1); }, 0);
  EXPECT_EQ(wi.bound, 4);
  EXPECT_FALSE(tested);
  EXPECT_EQ(B::writeToByteString(wi).size(), 2u);
  // Compares x with 10 and picks the first write below it, the second when equal and the third
  // above: 7 gives 1, 10 gives 2 and 12 gives 3.
  auto ord = [](int x) {
    return W::writeOrd(10, [](int) { return B::Word::writeWord8(1); }, [](int) { return B::Word::writeWord8(2); },
                       [](int) { return B::Word::writeWord8(3); }, x);
  };
  EXPECT_EQ(B::writeToByteString(ord(7))[0], 1);
  EXPECT_EQ(B::writeToByteString(ord(10))[0], 2);
  EXPECT_EQ(B::writeToByteString(ord(12))[0], 3);
  // Room: exactly the bound runs at once; one less asks for the bound.
  auto four = W::fromWrite(B::Word::writeWord32le(7));
  EXPECT_EQ(runOn(four, 4).signal.kind, P::BuildSignal::Kind::Done);
  Ran r = runOn(four, 3);
  EXPECT_EQ(r.signal.kind, P::BuildSignal::Kind::BufferFull);
  EXPECT_EQ(r.signal.minSize, 4u);
  EXPECT_TRUE(r.written.empty());
  // A list: the third element that does not fit leaves the first two written.
  auto list = W::fromWriteList([](std::uint32_t x) { return B::Word::writeWord32be(x); }, std::vector<std::uint32_t>{1, 2, 3});
  r = runOn(list, 10);
  EXPECT_EQ(r.written.size(), 8u);
  // The signal's next step carries on with the third element, so on an empty range it asks for
  // that element's 4 bytes.
  EXPECT_EQ(runStep(r.signal.next, 0).signal.minSize, 4u);
  EXPECT_EQ(bytesOf(list), (V{0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3}));
  // Storable values go out in host order, hence the low byte 2 first.
  EXPECT_EQ(B::writeToByteString(W::writeStorable(std::uint16_t(0x0102))), (Bytes{2, 1}));
}

// The library's writes of one value whose bound is constant are made without
// looking at the value (their Kern::Lazy forms): getBoundPrime gives the bound
// and writeLiftIO makes the write at once, its action run only by the poke.
struct ConstantBound {
  // Asks for the bound first, then lifts an action that counts its runs. The count must be 0 after
  // the bound has been read and 1 after the write has run once, so an action forced early or run
  // twice both fail.
  template <class T, class F>
  void check(const char* name, F write, std::int64_t bound, T value, const V& bytes) const {
    // Puts the name of the write into each failure message, since all the calls share these lines.
    SCOPED_TRACE(name);
    EXPECT_EQ(W::getBoundPrime<T>(name, write), bound);
    int runs = 0;
    W::Write lifted = W::writeLiftIO<T>(write, [&runs, value] {
      ++runs;
      return value;
    });
    EXPECT_EQ(lifted.bound, bound);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(B::writeToByteString(lifted), Bytes(std::span<const std::uint8_t>(bytes)));
    EXPECT_EQ(runs, 1);
  }
};

TEST(Writes, ConstantBoundsNeverForceTheValue) {
  using Char = Kern::Char;
  const ConstantBound t;
  t.check<std::int64_t>("writeInt64be", [](const Kern::Lazy<std::int64_t>& v) { return B::Int::writeInt64be(v); }, 8,
                        0x0102030405060708, V{1, 2, 3, 4, 5, 6, 7, 8});
  t.check<std::uint8_t>("writeWord8", [](const Kern::Lazy<std::uint8_t>& v) { return B::Word::writeWord8(v); }, 1,
                        0xAB, V{0xAB});
  // The bound of 4 is the longest UTF-8 form; this character uses 3 of it.
  t.check<Char>("Utf8.writeChar", [](const Kern::Lazy<Char>& v) { return B::Char::Utf8::writeChar(v); }, 4, U'€',
                V{0xE2, 0x82, 0xAC});
  // Char8 keeps the low byte only: U+20AC becomes AC.
  t.check<Char>("Char8.writeChar", [](const Kern::Lazy<Char>& v) { return B::Char8::writeChar(v); }, 1, U'€', V{0xAC});
  t.check<Char>("writeHtmlEscapedChar",
                [](const Kern::Lazy<Char>& v) { return B::Html::Utf8::writeHtmlEscapedChar(v); }, 6, U'<', str("&lt;"));
  t.check<std::uint8_t>("writeHtmlEscapedWord",
                        [](const Kern::Lazy<std::uint8_t>& v) { return B::Html::Word::writeHtmlEscapedWord(v); }, 6,
                        '&', str("&amp;"));
  t.check<std::uint16_t>("writeStorable", [](const Kern::Lazy<std::uint16_t>& v) { return W::writeStorable(v); }, 2,
                         0x0102, V{2, 1});
  // A write whose bound is its value's length still has to look.
  EXPECT_THROW((void)W::getBoundPrime<Bytes>(
                   "len", [](const Kern::Lazy<Bytes>& v) { return B::ByteString::writeByteString(*v); }),
               Kern::ErrorCall);
}

// Writes and pokes as kern's semigroups and monoids.
TEST(Writes, KernSemigroupAndMonoid) {
  const W::Write a = B::Word::writeWord8(1), b = B::Word::writeWord16be(0x0203);
  // The bounds add up as 1 + 2 + 1, and the bytes follow the order of the list.
  const W::Write s = Kern::sconcat(Kern::NonEmpty<W::Write>{a, {b, a}});
  EXPECT_EQ(s.bound, 4);
  EXPECT_EQ(B::writeToByteString(s), (Bytes{1, 2, 3, 1}));
  // Repeating multiplies the bound: 3 times 2 bytes gives 6.
  const W::Write t = Kern::stimes(3, b);
  EXPECT_EQ(t.bound, 6);
  EXPECT_EQ(B::writeToByteString(t), (Bytes{2, 3, 2, 3, 2, 3}));
  EXPECT_EQ(Kern::mappend(a, b).bound, 3);
  EXPECT_EQ(Kern::mempty<W::Write>().bound, 0);
  EXPECT_TRUE(B::writeToByteString(Kern::mempty<W::Write>()).empty());
  // A semigroup has no empty element to return for zero repeats, so this raises instead of giving
  // an empty write.
  EXPECT_THROW((void)Kern::stimes(0, a), Kern::ErrorCall);
  EXPECT_THROW((void)Kern::stimes(INT64_MAX, b), Kern::ErrorCall);  // the bound would wrap

  std::uint8_t buf[8] = {};
  // Pokes carry no bound, so the caller supplies the room. Each returns the position after its
  // bytes and the next one starts there: 1 byte and then 2 end at buf + 3.
  const W::Poke p = Kern::sconcat(Kern::NonEmpty<W::Poke>{a.poke, {b.poke}});
  EXPECT_EQ(p(buf), buf + 3);
  EXPECT_EQ(V(buf, buf + 3), (V{1, 2, 3}));
  EXPECT_EQ(Kern::stimes(4, a.poke)(buf), buf + 4);
  // The empty poke returns the position it was given.
  EXPECT_EQ(Kern::mempty<W::Poke>()(buf), buf);
  EXPECT_EQ(Kern::mappend(b.poke, a.poke)(buf), buf + 3);
  EXPECT_EQ(V(buf, buf + 3), (V{2, 3, 1}));
}

TEST(Writes, BoundErrorsAndOverflow) {
  // The function ignores its argument, so the bound is found without a value.
  EXPECT_EQ(W::getBoundPrime<int>("x", [](const Kern::Lazy<int>&) { return B::Word::writeWord64be(0); }), 8);
  try {
    (void)W::getBoundPrime<int>("x", [](const Kern::Lazy<int>& v) { return W::Write{v.value(), {}}; });
    FAIL();
  } catch (const Kern::ErrorCall& e) {
    // The message is matched in full, including the name the caller passed in, which tells the
    // user which write is at fault.
    EXPECT_STREQ(e.what(), "getBound' called from x: write bound is not data-independent.");
  }
  try {
    (void)W::writeLiftIO<int>([](const Kern::Lazy<int>& v) { return W::Write{v.value(), {}}; }, [] { return 1; });
    FAIL();
  } catch (const Kern::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "getBound' called from writeLiftIO: write bound is not data-independent.");
    ASSERT_TRUE(e.callStack());
    // The location is compared literally, so a change to the frame attached to this error has to
    // be made here as well.
    const auto& loc = e.callStack()->front().loc;
    EXPECT_EQ(loc.file, "Flare/ByteString/Builder/Internal/Write");
    EXPECT_EQ(loc.startLine, 121);
    EXPECT_EQ(loc.startCol, 24);
  }
  int runs = 0;
  // The lambda captures v and reads it inside the poke. Reading it outside would force the value
  // while the bound is being found and raise the error tested above.
  auto lifted = W::writeLiftIO<std::uint8_t>(
      [](const Kern::Lazy<std::uint8_t>& v) { return W::exactWrite(1, [v](std::uint8_t* p) { *p = v.value(); }); },
      [&runs] { return static_cast<std::uint8_t>(++runs); });
  EXPECT_EQ(runs, 0);
  // The action runs again for each run of the write: the same lifted write used twice gives 1 and
  // then 2, not the first value again.
  EXPECT_EQ(bytesOf(W::fromWrite(lifted) + W::fromWrite(lifted)), (V{1, 2}));
  // Bounds that would wrap are refused.
  W::Write huge{INT64_MAX, {}};
  EXPECT_THROW((void)(huge + B::Word::writeWord8(0)), Kern::ErrorCall);
#ifdef FLARE_CHECK_POKES
  // A hand-made write that stores past its bound is caught in checked builds.
  auto liar = W::boundedWrite(1, W::Poke([](std::uint8_t* p) { return p + 2; }));
  EXPECT_THROW((void)B::toByteString(W::fromWrite(liar)), Kern::ErrorCall);
#endif
}

TEST(Runners, SizesTrimAndInsert) {
  // A builder that copies k bytes of 'x' into the output buffers.
  auto n = [](std::size_t k) { return B::ByteString::copyByteString(Bytes(V(k, 'x'))); };
  // Sizes raised to 8.
  auto c = chunksOf(B::toLazyByteStringWith(0, 0, 0, n(20)));
  // 20 bytes over buffers of 8 are split as 8, 8 and 4.
  EXPECT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].size(), 8u);
  // Nothing written: exactly the tail.
  EXPECT_EQ(chunksOf(B::toLazyByteStringWith(100, 0, 100, P::Builder(), LBytes{Bytes("t")})), std::vector<V>{str("t")});
  // 30 of 100 is copied out, 60 shares the buffer.
  auto l30 = B::toLazyByteStringWith(100, 0, 100, n(30));
  EXPECT_EQ(l30.front()->bytes.buffer().use_count(), 1);
  auto l60 = B::toLazyByteStringWith(100, 0, 100, n(60));
  EXPECT_EQ(l60.front()->bytes.size(), 60u);
  EXPECT_GT(l60.front()->bytes.buffer().use_count(), 0);
  // An insert with nothing before it is emitted alone; writing goes on.
  auto ins = B::ByteString::insertByteString(Bytes("abc")) + n(2);
  EXPECT_EQ(chunksOf(B::toLazyByteStringWith(100, 0, 100, n(1) + ins)),
            (std::vector<V>{str("x"), str("abc"), str("xx")}));
  // A write bound larger than the buffer gets a buffer of exactly that bound.
  auto big = W::fromWrite(B::ByteString::writeByteString(Bytes(V(50, 'y'))));
  // The single 'x' is closed off as its own chunk, because the 50-byte write cannot start in what
  // is left of the 10.
  c = chunksOf(B::toLazyByteStringWith(10, 0, 10, n(1) + big));
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[1].size(), 50u);
  EXPECT_TRUE(B::toByteString(P::Builder()).empty());
  std::vector<V> handed;
  B::toByteStringIO([&](const Bytes& s) { handed.emplace_back(s.data(), s.data() + s.size()); }, P::Builder());
  // An empty builder still calls the consumer once, with an empty string.
  EXPECT_EQ(handed, std::vector<V>{V{}});
  // toByteStringIO's buffers are 32752 bytes.
  handed.clear();
  B::toByteStringIO([&](const Bytes& s) { handed.emplace_back(s.data(), s.data() + s.size()); }, n(40000));
  // 40000 bytes come as 32752 and then the remaining 7248.
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(handed[0].size(), 32752u);
  EXPECT_THROW(B::toByteStringIOWith(-1, [](const Bytes&) {}, P::Builder()), Kern::ErrorCall);
  // The bound is only an upper limit: 10 bytes are reserved, the poke advances by 4, and the
  // result is cut to those 4.
  auto w = W::boundedWrite(10, W::Poke([](std::uint8_t* p) { std::memset(p, 1, 4); return p + 4; }));
  EXPECT_EQ(B::writeToByteString(w).size(), 4u);
}

TEST(Runners, EndlessBuilderYieldsItsFirstChunks) {
  // Ignores the step that should follow it, because it never finishes.
  P::Builder endless([](P::BuildStep) -> P::BuildStep {
    struct Ones {
      P::BuildSignal operator()(P::BufferRange r) const {
        std::memset(r.op, '1', r.size());
        // Reports the whole range as used, asks for at least 1 more byte and names itself as the
        // next step, so the output has no end.
        return P::bufferFull(1, r.ope, Ones{});
      }
    };
    return Ones{};
  });
  auto l = B::toLazyByteStringWith(16, 0, 16, endless);
  // 40 bytes need three chunks of 16. The call returns only if later chunks are not produced until
  // they are asked for.
  EXPECT_EQ(Data::ByteString::Lazy::take(40, l).size(), 40u);
}

TEST(ByteStrings, CopyOrInsert) {
  // 20000 free bytes are more than either input needs, so the signal shows the choice between
  // copying and inserting, not a lack of room.
  auto first = [](const B::Builder& b) { return runOn(b, 20000).signal.kind; };
  // 8160 is the longest string that is still copied; one byte more is handed over as a chunk of
  // its own.
  EXPECT_EQ(first(B::ByteString::fromByteString(Bytes(V(8160, 1)))), P::BuildSignal::Kind::Done);
  EXPECT_EQ(first(B::ByteString::fromByteString(Bytes(V(8161, 1)))), P::BuildSignal::Kind::InsertChunk);
  // An empty string needs no room, so it completes even on an empty range.
  EXPECT_TRUE(runOn(B::ByteString::fromByteString(Bytes()), 0).written.empty());
  V hundred(100);
  // Distinct values make a piece that is lost, repeated or out of order visible.
  for (int i = 0; i < 100; ++i) hundred[i] = static_cast<std::uint8_t>(i);
  // The copy has to be split over several 40-byte buffers, and the trailing EE shows that the next
  // builder starts right after the last piece.
  auto c = B::toLazyByteStringWith(40, 0, 40, B::ByteString::fromByteString(Bytes(hundred)) + B::Word::fromWord8(0xEE));
  V all;
  for (auto& ch : chunksOf(c)) all.insert(all.end(), ch.begin(), ch.end());
  V want = hundred;
  want.push_back(0xEE);
  EXPECT_EQ(all, want);
  // The first chunk is short enough to be copied and the second is past 8160, so the default rule
  // treats them differently within one lazy string.
  LBytes lz{Bytes(V(10, 'a')), Bytes(V(9000, 'b'))};
  auto lc = chunksOf(B::toLazyByteStringWith(100, 0, 100, B::ByteString::fromLazyByteString(lz)));
  ASSERT_EQ(lc.size(), 2u);
  EXPECT_EQ(lc[1].size(), 9000u);
  EXPECT_EQ(B::ByteString::writeByteString(Bytes("abc")).bound, 3);
  EXPECT_EQ(bytesOf(B::ByteString::copyLazyByteString(lz)).size(), 9010u);
  // Inserting keeps each input chunk separate, even the one of 10 bytes.
  EXPECT_EQ(chunksOf(B::toLazyByteStringWith(100, 0, 100, B::ByteString::insertLazyByteString(lz))).size(), 2u);
}

TEST(IntWords, Bytes) {
  // The same value appears in both orders where it helps: -2 in 16 bits is 0xFFFE, so FF FE
  // big-endian and FE FF little-endian. The signed -2 and the unsigned 65534 must give equal
  // bytes.
  const std::pair<B::Builder, V> cases[] = {
      {B::Int::fromInt16be(-2), {0xFF, 0xFE}},
      {B::Int::fromInt16le(-2), {0xFE, 0xFF}},
      {B::Word::fromWord16be(65534), {0xFF, 0xFE}},
      {B::Int::fromInt32le(1), {1, 0, 0, 0}},
      {B::Int::fromInt32be(1), {0, 0, 0, 1}},
      {B::Word::fromWord64be(0x0102030405060708), {1, 2, 3, 4, 5, 6, 7, 8}},
      {B::Word::fromWord64le(0x0102030405060708), {8, 7, 6, 5, 4, 3, 2, 1}},
      {B::Int::fromInthost(-1), V(8, 0xFF)},
      {B::Word::fromWordhost(1), {1, 0, 0, 0, 0, 0, 0, 0}},
      {B::Int::fromInt8(-128), {0x80}},
      {B::Word::fromWord8s({1, 2, 3}), {1, 2, 3}},
      {B::Int::fromInt16sbe({}), {}},
      {B::Word::fromWord32sle({1, 2}), {1, 0, 0, 0, 2, 0, 0, 0}},
      {B::Int::fromInt64shost({-2}), {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {B::Word::fromWord16shost({0x0102}), {2, 1}},
  };
  for (const auto& [b, want] : cases) EXPECT_EQ(bytesOf(b), want);
  // Values never straddle buffers.
  Ran r = runOn(B::Word::fromWord32be(5), 3);
  EXPECT_EQ(r.signal.minSize, 4u);
  EXPECT_TRUE(r.written.empty());
  r = runOn(B::Word::fromWord32sbe({1, 2}), 5);
  // One word fits in the 5 bytes; the byte left over is not used for part of the second.
  EXPECT_EQ(r.written.size(), 4u);
  EXPECT_EQ(r.signal.minSize, 4u);
  // The bound never looks at the value.
  EXPECT_EQ(W::getBoundPrime<std::int64_t>("t", [](const Kern::Lazy<std::int64_t>&) { return B::Int::writeInt64be(0); }), 8);
}

TEST(Chars, Utf8AndChar8) {
  namespace U = B::Char::Utf8;
  // Covers both sides of each change in length: 7F and 80, 7FF and 800, FFFF and 10000. For E9 the
  // top bits 00011 go into C3 and the low six, 101001, into A9. A lone surrogate such as D800 is
  // encoded like any other three-byte value instead of being rejected or replaced.
  const std::pair<char32_t, V> utf8[] = {
      {U'A', {0x41}},       {0xE9, {0xC3, 0xA9}},           {0x20AC, {0xE2, 0x82, 0xAC}},
      {0x1F600, {0xF0, 0x9F, 0x98, 0x80}}, {0x10FFFF, {0xF4, 0x8F, 0xBF, 0xBF}}, {0xD800, {0xED, 0xA0, 0x80}},
      {0x7F, {0x7F}},       {0x80, {0xC2, 0x80}},           {0x7FF, {0xDF, 0xBF}},
      {0x800, {0xE0, 0xA0, 0x80}}, {0xFFFF, {0xEF, 0xBF, 0xBF}}, {0x10000, {0xF0, 0x90, 0x80, 0x80}}};
  for (const auto& [c, want] : utf8) {
    EXPECT_EQ(bytesOf(U::fromChar(c)), want);
    // The bound is the same for every character, also for those that take one byte.
    EXPECT_EQ(U::writeChar(c).bound, 4);
  }
  EXPECT_EQ(bytesOf(B::Char8::fromChar(0xE9)), V{0xE9});
  EXPECT_EQ(bytesOf(B::Char8::fromChar(0x20AC)), V{0xAC});
  // 0x141 keeps its low byte 0x41, so characters above 0xFF are cut without an error.
  EXPECT_EQ(bytesOf(B::Char8::fromChar(0x141)), V{0x41});
  EXPECT_TRUE(bytesOf(U::fromString(U"")).empty());
  EXPECT_EQ(bytesOf(U::fromShow(42)), str("42"));
  EXPECT_EQ(bytesOf(U::fromShow(-5)), str("-5"));
  // 'A' needs one byte, but room is tested against the bound of 4, so 3 free bytes are not enough.
  Ran r = runOn(U::fromString(U"A"), 3);
  EXPECT_TRUE(r.written.empty());
  EXPECT_EQ(r.signal.minSize, 4u);
  // Char8 characters take one byte each, so the same string fits here.
  EXPECT_EQ(runOn(B::Char8::fromString(U"A"), 3).written, V{0x41});
  // Mixes characters of one, two, three and four bytes.
  auto t = Data::Text::pack(U"héllo €𝄞");
  EXPECT_EQ(bytesOf(U::fromText(t)), str(t.view()));
  // The chunks of a lazy text are joined with nothing between them.
  Data::Text::Lazy::Text lt{Data::Text::pack(U"ab"), Data::Text::pack(U"é€")};
  EXPECT_EQ(bytesOf(U::fromLazyText(lt)), str("abé€"));
}

TEST(Html, EscapeTable) {
  namespace H = B::Html::Utf8;
  namespace HW = B::Html::Word;
  EXPECT_EQ(bytesOf(H::fromHtmlEscapedString(U"a<b")), (V{0x61, 0x26, 0x6C, 0x74, 0x3B, 0x62}));
  // Five characters become entities. Control characters and 7F are dropped, except tab, line feed
  // and carriage return, and everything else is encoded as UTF-8.
  const std::pair<char32_t, std::string_view> table[] = {
      {0x22, "&quot;"}, {0x26, "&amp;"}, {0x27, "&#39;"}, {0x3C, "&lt;"}, {0x3E, "&gt;"}, {0x09, "\t"}, {0x0A, "\n"},
      {0x0D, "\r"},     {0x00, ""},      {0x01, ""},      {0x0B, ""},     {0x0C, ""},     {0x1B, ""},   {0x1F, ""},
      {0x7F, ""},       {0x20, " "},     {0x7E, "~"},     {0x80, "\xC2\x80"}, {0xE9, "\xC3\xA9"}, {0xD800, "\xED\xA0\x80"}};
  for (const auto& [c, want] : table) {
    EXPECT_EQ(bytesOf(H::fromHtmlEscapedChar(c)), str(want)) << std::hex << std::uint32_t(c);
    // 6 is the length of "&quot;", the longest replacement, and is the bound even for characters
    // that are dropped.
    EXPECT_EQ(H::writeHtmlEscapedChar(c).bound, 6);
    // Below 0x80 a byte and a character mean the same, so both versions must agree; higher bytes
    // are not encoded but passed through, as the E9 further down shows.
    if (c < 0x80) {
      EXPECT_EQ(bytesOf(HW::fromHtmlEscapedByteString(Bytes{static_cast<std::uint8_t>(c)})), str(want));
    }
  }
  EXPECT_EQ(bytesOf(HW::fromHtmlEscapedWord(0xE9)), V{0xE9});
  EXPECT_EQ(bytesOf(HW::fromHtmlEscapedWordList({0x80, '&'})), str("\x80&amp;"));
  EXPECT_EQ(bytesOf(H::fromHtmlEscapedText(Data::Text::pack(U"é<"))), str("é&lt;"));
  EXPECT_TRUE(bytesOf(HW::fromHtmlEscapedByteString(Bytes())).empty());
  Ran r = runOn(HW::fromHtmlEscapedByteString(Bytes("a")), 5);
  EXPECT_TRUE(r.written.empty());
  EXPECT_EQ(r.signal.minSize, 6u);
  // Each "&amp;" takes 5 bytes, but 6 must be free before the next one starts. From 13 free bytes
  // the count goes to 8 and then to 3, so two are written.
  r = runOn(HW::fromHtmlEscapedByteString(Bytes(V(20, '&'))), 13);
  EXPECT_EQ(r.written, str("&amp;&amp;"));
  EXPECT_EQ(r.signal.minSize, 6u);
  EXPECT_EQ(bytesOf(HW::fromHtmlEscapedLazyByteString(LBytes{Bytes("<"), Bytes(">")})), str("&lt;&gt;"));
  // Showing a string adds quotes around it, and those are escaped too.
  EXPECT_EQ(bytesOf(H::fromHtmlEscapedShow(std::string("'"))), str("&quot;&#39;&quot;"));
  EXPECT_EQ(B::writeToByteString(H::writeHtmlEscapedChar(0x1B)).size(), 0u);
}

// Decodes a chunked body into its bytes; false when the framing is broken.
bool dechunk(const V& in, V& out) {
  std::size_t i = 0;
  for (;;) {
    std::size_t n = 0, digits = 0;
    while (i < in.size() && std::isxdigit(in[i])) {
      // Letters are taken as upper case, the form the framing writes: "1A" gives 1 * 16 + 10 = 26.
      // Leading zeros do no harm.
      n = n * 16 + static_cast<std::size_t>(std::isdigit(in[i]) ? in[i] - '0' : in[i] - 'A' + 10);
      ++i, ++digits;
    }
    // A size line without digits would otherwise read as zero and pass for the end of the body.
    if (digits == 0 || i + 2 > in.size() || in[i] != '\r' || in[i + 1] != '\n') return false;
    i += 2;
    // Size zero ends the body; anything beyond the two bytes that close it counts as broken
    // framing.
    if (n == 0) return i + 2 == in.size() && in[i] == '\r';
    // Checks for the data and its line end together, before either is read.
    if (i + n + 2 > in.size()) return false;
    out.insert(out.end(), in.begin() + i, in.begin() + i + n);
    i += n;
    if (in[i] != '\r' || in[i + 1] != '\n') return false;
    i += 2;
  }
}

TEST(Http, Framing) {
  namespace H = B::HTTP;
  auto hello = H::chunkedTransferEncoding(B::ByteString::copyByteString(Bytes("hello")));
  // The size is padded to a width that follows from the free range, not from the data: four digits
  // for 4096 bytes, two for 100. The header goes before data whose length is not known yet, so its
  // width has to be settled first.
  EXPECT_EQ(runOn(hello, 4096).written, str("0005\r\nhello\r\n"));
  EXPECT_EQ(runOn(hello, 100).written, str("05\r\nhello\r\n"));
  V z26 = runOn(H::chunkedTransferEncoding(B::ByteString::copyByteString(Bytes(V(26, 'z')))), 4096).written;
  EXPECT_EQ(z26.size(), 4u + 2 + 26 + 2);
  EXPECT_EQ(V(z26.begin(), z26.begin() + 4), str("001A"));
  // No chunk at all, since a chunk of size zero would end the body early.
  EXPECT_TRUE(runOn(H::chunkedTransferEncoding(P::Builder()), 4096).written.empty());
  Ran r = runOn(hello, 22);
  // 22 bytes are too few for the framing to start, although the finished chunk would take only 11.
  EXPECT_EQ(r.signal.minSize, 23u);
  r = runOn(H::chunkedTransferEncoding(B::ByteString::copyByteString(Bytes(V(8, 'q')))), 23);
  // Of 23 bytes, 2 go to the digits, 2 to the line end and 12 are held back, which leaves 7. The
  // eighth byte has to wait for the next range.
  EXPECT_EQ(r.written, str("07\r\nqqqqqqq\r\n"));
  r = runOn(H::chunkedTransferEncoding(B::ByteString::insertByteString(Bytes(V(300, 'i')))), 4096);
  // The length of an insert is known beforehand, so the header is exact and unpadded: 300 is 12C.
  // The data travels in the signal, and the next step writes the line end that closes the chunk.
  EXPECT_EQ(r.written, str("12C\r\n"));
  EXPECT_EQ(r.signal.kind, P::BuildSignal::Kind::InsertChunk);
  EXPECT_EQ(runStep(r.signal.next, 100).written, str("\r\n"));
  // The second write asks for 100 bytes. The chunk holding the first 10 is closed, and the new
  // request is 122, which is the 100 plus 22 for the framing. The first step never reaches the
  // empty poke.
  auto ask = B::ByteString::copyByteString(Bytes(V(10, 't'))) + W::fromWrite(W::Write{100, {}});
  r = runOn(H::chunkedTransferEncoding(ask), 100);
  EXPECT_EQ(r.written, str("0A\r\ntttttttttt\r\n"));
  EXPECT_EQ(r.signal.minSize, 122u);
  // A flush is passed on as a signal, but no empty chunk is written for it.
  auto flushed = runOn(H::chunkedTransferEncoding(P::flush()), 4096);
  EXPECT_TRUE(flushed.written.empty());
  EXPECT_EQ(flushed.signal.kind, P::BuildSignal::Kind::InsertChunk);
  EXPECT_EQ(bytesOf(H::chunkedTransferTerminator()), str("0\r\n\r\n"));
}

// A header never states more than the cap (2^32 - 1 in use; 40 here so that
// the splitting shows): a long insert goes out as several chunks, a large
// buffer is framed in capped pieces, and the body still decodes.
TEST(Http, ChunksAreCappedAndStillDecode) {
  V data(300);
  // The values count upwards, so 13 is followed by 14 and the data holds no CR LF pair that the
  // search below could mistake for a line end.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i);
  const auto inner = B::ByteString::insertByteString(Bytes(data)) + B::ByteString::copyByteString(Bytes(data));
  V framed;
  for (auto& c : chunksOf(B::toLazyByteStringWith(
           4096, 0, 4096, B::HTTP::chunkedTransferEncodingCapped(inner, 40) + B::HTTP::chunkedTransferTerminator())))
    framed.insert(framed.end(), c.begin(), c.end());
  V body;
  ASSERT_TRUE(dechunk(framed, body));
  V want = data;
  want.insert(want.end(), data.begin(), data.end());
  EXPECT_EQ(body, want);
  // Every size stated is at most 40 (0x28).
  std::string text(framed.begin(), framed.end());
  // Stops at every line end and walks back over the hex digits before it. They count as a size
  // only if they begin the text or follow a line feed; a line end that closes data is passed over.
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) {
    std::size_t b = at;
    while (b > 0 && std::isxdigit(static_cast<unsigned char>(text[b - 1]))) --b;
    if (b < at && (b == 0 || text[b - 1] == '\n')) {
      EXPECT_LE(std::stoul(text.substr(b, at - b), nullptr, 16), 40u);
    }
  }
  EXPECT_EQ(B::HTTP::maxChunkSize, 0xFFFFFFFFu);
}

// The framed body of b under a cap, run over 4096-byte buffers, decoded.
V dechunkCapped(const B::Builder& b, std::size_t cap) {
  V framed;
  for (auto& c : chunksOf(B::toLazyByteStringWith(
           4096, 0, 4096, B::HTTP::chunkedTransferEncodingCapped(b, cap) + B::HTTP::chunkedTransferTerminator())))
    framed.insert(framed.end(), c.begin(), c.end());
  V body;
  // An EXPECT, because the ASSERT forms return without a value and cannot be used in a function
  // that returns one.
  EXPECT_TRUE(dechunk(framed, body)) << "cap " << cap;
  return body;
}

// A cap too small to frame one byte is refused when the builder is made;
// from the least cap on, a long copy goes out whole.
TEST(Http, CapsAroundTheLeast) {
  V data(20000);
  // Multiplying by 7 varies the bytes, and the cast wraps them at 256.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
  const auto copy = B::ByteString::copyByteString(Bytes(data));
  EXPECT_EQ(B::HTTP::minChunkCap, 17u);
  for (std::size_t cap : {0u, 1u, 2u, 12u, 14u, 15u, 16u}) {
    try {
      (void)B::HTTP::chunkedTransferEncodingCapped(copy, cap);
      // Reached only if making the builder raised nothing; no runner is involved, so the refusal
      // cannot depend on the data.
      ADD_FAILURE() << "cap " << cap << " accepted";
    } catch (const Kern::ErrorCall& e) {
      EXPECT_NE(std::string(e.what()).find("cannot frame a byte (the least is 17)"), std::string::npos) << e.what();
    }
  }
  // Includes the caps on both sides of a change in the number of hex digits: 255 and 256, 4095 and
  // 4096.
  for (std::size_t cap : {17u, 18u, 19u, 22u, 23u, 24u, 40u, 255u, 256u, 4095u, 4096u, 1u << 20})
    EXPECT_EQ(dechunkCapped(copy, cap), data) << "cap " << cap;
  // Caps past what a header may state are that bound.
  EXPECT_EQ(dechunkCapped(copy, std::numeric_limits<std::size_t>::max()), data);
}

// A single write needs its whole size in one chunk: up to what a chunk under
// the cap holds it is framed, past that it raises naming both sizes (before,
// the runner asked for bigger buffers for good).
TEST(Http, WritesAroundWhatACappedChunkHolds) {
  // Room for the inner bytes: the cap less its hex digits, CRLF and 12.
  const std::pair<std::size_t, std::size_t> caps[] = {{17, 1}, {18, 2}, {40, 24}, {300, 283}};
  // For 40, which is 28 in hex, 40 - 2 - 2 - 12 = 24; 300 is 12C with three digits, so 283; 17
  // leaves just 1.
  for (auto [cap, room] : caps) {
    // Tries each length up to the limit and three past it, so both sides of the boundary are
    // covered for each cap.
    for (std::size_t n = 1; n <= room + 3; ++n) {
      const std::string word(n, static_cast<char>('a' + n % 26));
      // The copied text on either side shows that the write can follow a chunk already begun and
      // that framing carries on after it.
      const auto b = B::ByteString::copyByteString(Bytes("head")) +
                     W::fromWrite(B::ByteString::writeByteString(Bytes(word))) +
                     B::ByteString::copyByteString(Bytes("tail"));
      if (n <= room) {
        EXPECT_EQ(dechunkCapped(b, cap), str("head" + word + "tail")) << "cap " << cap << ", write " << n;
        continue;
      }
      try {
        (void)chunksOf(B::toLazyByteStringWith(4096, 0, 4096, B::HTTP::chunkedTransferEncodingCapped(b, cap)));
        ADD_FAILURE() << "cap " << cap << ", write " << n << " framed";
      } catch (const Kern::ErrorCall& e) {
        const std::string want = "a write of " + std::to_string(n) + " bytes does not fit in a chunk of at most " +
                                 std::to_string(cap) + " bytes";
        EXPECT_NE(std::string(e.what()).find(want), std::string::npos) << e.what();
      }
    }
  }
  // Four big-endian 64-bit words under cap 40: 32 bytes, room for 24.
  const auto words = W::fromWrite(B::Word::writeWord64be(std::uint64_t{1}) + B::Word::writeWord64be(std::uint64_t{2}) +
                                  B::Word::writeWord64be(std::uint64_t{3}) + B::Word::writeWord64be(std::uint64_t{4}));
  // The joined writes form one piece of 32 bytes and are not divided between the words, although
  // each word alone would fit.
  EXPECT_THROW((void)chunksOf(B::toLazyByteStringWith(4096, 0, 4096, B::HTTP::chunkedTransferEncodingCapped(words, 40))),
               Kern::ErrorCall);
}

// Random builder programs: any buffer sizes, any runner, framed or not,
// give the same bytes, and the chunked form decodes to them.
TEST(Properties, RunnersAndSizesAgree) {
  // The fixed seed makes a failure repeat with the same programs.
  std::mt19937 rng(11);
  for (int round = 0; round < 150; ++round) {
    B::Builder b;
    V want;
    // From 0 to 11 pieces, so the empty builder is among the programs. want is built alongside
    // from plain byte operations and serves as the reference for every runner.
    for (int i = 0, n = int(rng() % 12); i < n; ++i) {
      switch (rng() % 5) {
        case 0: {
          std::uint32_t x = rng();
          b = b + B::Word::fromWord32be(x);
          // Pushes the highest byte first, to match the big-endian builder.
          for (int s = 3; s >= 0; --s) want.push_back(static_cast<std::uint8_t>(x >> (8 * s)));
          break;
        }
        case 1: {
          V s(rng() % 300, static_cast<std::uint8_t>('a' + rng() % 26));
          // Varies both the length, up to 299, and the limit, up to 99, so that short and long
          // strings meet different limits.
          b = b + B::ByteString::fromByteStringWith(rng() % 100, Bytes(s));
          want.insert(want.end(), s.begin(), s.end());
          break;
        }
        case 2: {
          // The length can be 0, which tests an empty insert between other pieces.
          V s(rng() % 40, 'I');
          b = b + B::ByteString::insertByteString(Bytes(s));
          want.insert(want.end(), s.begin(), s.end());
          break;
        }
        case 3:
          b = b + B::Char::Utf8::fromString(U"é€<");
          for (auto c : str("é€<")) want.push_back(c);
          break;
        default:
          // Adds nothing to want: a flush may change how the output is split, but not its bytes.
          b = b + P::flush();
      }
    }
    EXPECT_EQ(bytesOf(b), want);
    // Sizes from 1 to 64 are often smaller than a single piece, which makes the steps stop and
    // resume at many different points.
    const auto sizes = std::pair<int, int>(1 + int(rng() % 64), 1 + int(rng() % 64));
    V lazy;
    for (auto& c : chunksOf(B::toLazyByteStringWith(sizes.first, 0, sizes.second, b))) lazy.insert(lazy.end(), c.begin(), c.end());
    EXPECT_EQ(lazy, want);
    V io;
    B::toByteStringIOWith(23 + int(rng() % 50), [&](const Bytes& s) { io.insert(io.end(), s.data(), s.data() + s.size()); }, b);
    EXPECT_EQ(io, want);
    V framed, body;
    for (auto& c : chunksOf(B::toLazyByteStringWith(sizes.first, 0, sizes.second,
                                                   B::HTTP::chunkedTransferEncoding(b) + B::HTTP::chunkedTransferTerminator())))
      framed.insert(framed.end(), c.begin(), c.end());
    // Stops the test here if the framing is broken, since the body would then be incomplete.
    ASSERT_TRUE(dechunk(framed, body));
    EXPECT_EQ(body, want);
    // A concatenation of writes runs as the two outputs one after another.
    auto wa = B::Word::writeWord16be(static_cast<std::uint16_t>(rng())), wb = B::Char::Utf8::writeChar(U'€');
    const Bytes a = B::writeToByteString(wa), bb = B::writeToByteString(wb);
    V ab(a.data(), a.data() + a.size());
    ab.insert(ab.end(), bb.data(), bb.data() + bb.size());
    auto both = B::writeToByteString(wa + wb);
    EXPECT_EQ(V(both.data(), both.data() + both.size()), ab);
  }
}

TEST(Bridges, KernBuildersMeetSteps) {
  // Four bytes from the word and 9000 inserted give the 9004 expected after each conversion.
  auto step = B::Word::fromWord32be(0x41424344) + B::ByteString::insertByteString(Bytes(V(9000, 'z')));
  auto kernSide = P::fromStepBuilder(step);
  EXPECT_EQ(Data::ByteString::Builder::toLazyByteString(kernSide).size(), 9004u);
  // Converts back what was just converted, so the builder passes through both directions before it
  // is run.
  auto back = P::fromBuildStateBuilder(kernSide);
  EXPECT_EQ(bytesOf(back).size(), 9004u);
}
}  // namespace

// The byte layer: trimmed construction, units, lists and C wide strings,
// comparison and the error texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <Kern/Exception.hpp>
#include <System/OsPath/Data/ByteString/Short.hpp>

#include "KernTest.hpp"

namespace {

namespace S = System::OsPath::Data::ByteString::Short;
using S::ShortByteString;

// The number in the text is the byte count of the offending string, so this constant fits only
// inputs of exactly three bytes.
const std::string uneven3 = "Uneven number of bytes: 3. This is not a Word16 bytestream.";

TEST(ShortBytes, TrimmedConstructionCopiesOnlyWhenShort) {
  // Length zero gives the very storage of a default-constructed string, not merely an equal one;
  // the next check shows the same for a buffer of four trimmed to nothing.
  const ShortByteString none = S::create(0, [](S::MBA&) {});
  EXPECT_TRUE(Kern::ptrEq(none, ShortByteString()));
  EXPECT_TRUE(Kern::ptrEq(S::createAndTrimPrime(4, [](S::MBA&) { return 0; }), ShortByteString()));
  // Records the buffer's address during filling. When the returned length equals the capacity, the
  // result must still sit at that address, which proves that no copy was made.
  const std::uint8_t* where = nullptr;
  const ShortByteString full = S::createAndTrimPrime(3, [&](S::MBA& m) {
    where = m.data();
    S::setByteArray(m, 0, 3, 0x161);  // the low 8 bits
    return 3;
  });
  EXPECT_EQ(full.data(), where);  // frozen in place
  EXPECT_EQ(full, (ShortByteString{0x61, 0x61, 0x61}));
  // The filler returns the length to keep and a value to pass on. The unit 0x0201 is stored as the
  // bytes 1, 2, and the eight-byte buffer is cut to those two.
  const auto [shortened, extra] = S::createAndTrim(8, [](S::MBA& m) {
    S::writeWord16Array(m, 0, 0x0201);
    return std::pair{2, 'x'};
  });
  EXPECT_EQ(shortened, (ShortByteString{1, 2}));
  EXPECT_EQ(extra, 'x');
  const std::uint8_t* second = nullptr;
  // Each buffer is trimmed by itself: the first goes from 4 bytes to 1, while the second keeps
  // both of its bytes and therefore its address.
  const auto [a, b] = S::createAndTrimPrimePrime(4, 2, [&](S::MBA& x, S::MBA& y) {
    S::setByteArray(x, 0, 4, 7);
    S::setByteArray(y, 0, 2, 9);
    second = y.data();
    return std::pair{1, 2};
  });
  EXPECT_EQ(a, ShortByteString{7});
  EXPECT_EQ(b, (ShortByteString{9, 9}));
  EXPECT_EQ(b.data(), second);
}

TEST(ShortBytes, UnitsAreLittleEndianAtAnyOffset) {
  const ShortByteString s{0x01, 0x02, 0x03};
  // The offset counts bytes, not units: offset 1 reads 0x02 as the low byte and 0x03 as the high
  // one.
  EXPECT_EQ(S::indexWord16Array(S::asBA(s), 1), 0x0302);
  EXPECT_EQ(S::decodeWord16LERaw(0x34, 0x12), 0x1234);
  EXPECT_EQ(S::encodeWord16LERaw(0x1234), (std::pair<std::uint8_t, std::uint8_t>{0x34, 0x12}));
  const std::vector<std::uint16_t> units = {1, 2, 3};
  EXPECT_EQ(S::packWord16(units), (ShortByteString{1, 0, 2, 0, 3, 0}));
  // Only the order of the units is turned round; within each unit the low byte still comes first.
  EXPECT_EQ(S::packWord16Rev(units), (ShortByteString{3, 0, 2, 0, 1, 0}));
  // 6 is the byte length of the result, whereas the 2 given to packLenWord16 below counts units
  // and yields four bytes.
  EXPECT_EQ(S::packLenWord16Rev(6, units), (ShortByteString{3, 0, 2, 0, 1, 0}));
  EXPECT_EQ(S::packLenWord16(2, units), (ShortByteString{1, 0, 2, 0}));
  EXPECT_TRUE(S::packWord16({}).empty());
  EXPECT_EQ(S::unpackWord16(S::packWord16(units)), units);
  // An odd count is refused rather than read before the string.
  EXPECT_EQ(KernTest::errorText([&] { (void)S::unpackWord16(s); }), uneven3);
}

TEST(ShortBytes, ComparesAndSearchesUnits) {
  const ShortByteString s{1, 2, 3, 4};
  EXPECT_EQ(S::compareByteArraysOff(S::asBA(s), 0, S::asBA(s), 0, 4), 0);
  // A length of zero compares equal whatever the offsets are.
  EXPECT_EQ(S::compareByteArraysOff(S::asBA(s), 1, S::asBA(s), 2, 0), 0);
  EXPECT_LT(S::compareByteArraysOff(S::asBA(s), 0, S::asBA(s), 1, 2), 0);
  // Bytes compare as unsigned: 0xff is 255 and ranks above 1, where a signed byte would be -1. The
  // temporary string lives until the end of the full expression, so its array is still valid
  // during the call.
  EXPECT_GT(S::compareByteArraysOff(S::asBA(ShortByteString{0xff}), 0, S::asBA(s), 0, 1), 0);
  int calls = 0;
  auto never = [&](std::uint16_t) { return ++calls, false; };
  EXPECT_EQ(S::findIndexOrLength(never, ShortByteString()), 0);
  EXPECT_EQ(calls, 0);
  // Without a match the answer is the number of units, here 2 for four bytes, so a caller can use
  // it as a cut position without a special case.
  EXPECT_EQ(S::findIndexOrLength(never, s), 2);
  EXPECT_EQ(S::findIndexOrLength([](std::uint16_t u) { return u == 0x0403; }, s), 1);
  EXPECT_EQ(KernTest::errorText([&] { (void)S::findIndexOrLength(never, ShortByteString{1, 2, 3}); }), uneven3);
  EXPECT_EQ(S::findFromEndUntil(never, ShortByteString()), 0);
  // The result counts the units up to and including the last match: 0x0201 is the first of two
  // units, giving 1, a match on the final unit gives 2, and no match gives 0.
  EXPECT_EQ(S::findFromEndUntil([](std::uint16_t u) { return u == 0x0201; }, s), 1);
  EXPECT_EQ(S::findFromEndUntil([](std::uint16_t) { return true; }, s), 2);
  // Misaligned pairs are never taken: an odd count raises before any call.
  calls = 0;
  EXPECT_EQ(KernTest::errorText([&] { (void)S::findFromEndUntil(never, ShortByteString{1, 2, 3}); }), uneven3);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(S::isSpace(0x3000));
  EXPECT_FALSE(S::isSpace(0x41));
  // A lone surrogate keeps its value as a character and isn't replaced.
  EXPECT_EQ(S::word16ToChar(0xD800), U'\xD800');
}

TEST(ShortBytes, WideCStringsInBothDirections) {
  // Even an empty string gets an array holding the terminating zero unit. The caller owns the
  // array and releases it with std::free.
  std::uint16_t* p = S::newCWString(ShortByteString());
  EXPECT_EQ(p[0], 0);
  std::free(p);
  p = S::newCWString(ShortByteString{'a', 0, 0x3d, 0xd8});
  EXPECT_EQ(p[0], u'a');
  EXPECT_EQ(p[1], 0xD83D);
  EXPECT_EQ(p[2], 0);
  EXPECT_EQ(S::packCWString(p), (ShortByteString{'a', 0, 0x3d, 0xd8}));
  // The length counts units, so 1 takes two bytes; no terminator is looked for.
  EXPECT_EQ(S::packCWStringLen(p, 1), (ShortByteString{'a', 0}));
  // With a length of zero or less the pointer isn't read, so null is accepted.
  EXPECT_TRUE(S::packCWStringLen(nullptr, 0).empty());
  EXPECT_TRUE(S::packCWStringLen(nullptr, -3).empty());
  std::free(p);
  const std::uint16_t zero[] = {0};
  EXPECT_TRUE(S::packCWString(zero).empty());
  EXPECT_EQ(S::useAsCWStringLen(ShortByteString(), [](const std::uint16_t*, std::int64_t n) { return n; }), 0);
  // q[1] is the added terminator. The factor of 1000 makes a nonzero value there push the sum away
  // from 'x'.
  EXPECT_EQ(S::useAsCWString(ShortByteString{'x', 0}, [](const std::uint16_t* q) { return q[0] + 1000 * q[1]; }),
            'x');
  // The unary plus turns each captureless lambda into a plain function pointer, giving the braced
  // list the single element type that auto needs. The byte counts differ (1 and 3), so only the
  // start of the message is searched for.
  for (auto f : {+[] { std::free(S::newCWString(ShortByteString{1})); },
                 +[] { (void)S::useAsCWString(ShortByteString{1}, [](const std::uint16_t*) { return 0; }); },
                 +[] {
                   (void)S::useAsCWStringLen(ShortByteString{1, 2, 3},
                                             [](const std::uint16_t*, std::int64_t) { return 0; });
                 }})
    EXPECT_NE(KernTest::errorText(f).find("Uneven number of bytes: "), std::string::npos);
}

TEST(ShortBytes, ErrorTextsAndTheByteSplit) {
  EXPECT_EQ(S::moduleErrorMsg("f", "m"), "System.OsPath.Data.ByteString.Short.f: m");
  EXPECT_EQ(KernTest::errorText([] { S::errorEmptySBS("tail"); }),
            "System.OsPath.Data.ByteString.Short.tail: empty ShortByteString");
  try {
    S::moduleErrorIO("g", "bad");
  } catch (const Kern::IOError& e) {
    EXPECT_EQ(e.kind(), Kern::IOError::Kind::UserError);
    EXPECT_EQ(e.description(), "System.OsPath.Data.ByteString.Short.g: bad");
  }
  try {
    S::assertEven(ShortByteString{1, 2, 3});
    ADD_FAILURE();
  } catch (const Kern::ErrorCall& e) {
    EXPECT_EQ(std::string(e.what()), uneven3);
    // Must hold before the stack is dereferenced below. The innermost frame comes first, so index
    // 0 is the call of error itself.
    ASSERT_TRUE(e.callStack().has_value());
    EXPECT_EQ(e.callStack()->at(0).function, "error");
  }
  const ShortByteString even{1, 2};
  // An even string comes back as the same storage, so the check can wrap an argument at no cost in
  // copies.
  EXPECT_TRUE(Kern::ptrEq(S::assertEven(even), even));
  EXPECT_TRUE(S::assertEven(ShortByteString()).empty());
  EXPECT_FALSE(S::uncons2(ShortByteString{'a'}));
  // This uncons2 splits off two bytes, not two units, and so takes an odd count without raising.
  const auto abc = S::uncons2(ShortByteString{'a', 'b', 'c'});
  ASSERT_TRUE(abc);
  EXPECT_EQ(std::get<0>(*abc), 'a');
  EXPECT_EQ(std::get<1>(*abc), 'b');
  EXPECT_EQ(std::get<2>(*abc), ShortByteString{'c'});
  EXPECT_TRUE(std::get<2>(*S::uncons2(ShortByteString{'a', 'b'})).empty());
}

}  // namespace

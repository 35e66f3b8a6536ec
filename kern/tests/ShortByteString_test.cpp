/*
 * Checks both the bytes of a ShortByteString and which values share one array: Kern::ptrEq tells
 * shared arrays from equal copies, while == compares contents. A MutableShort is filled and then
 * frozen into an immutable string, which copies share from then on. The remaining tests cover
 * ordering, concatenation, the shown form, hashing and copying from several threads.
 */
#include <Data/ByteString/Short.hpp>
#include <gtest/gtest.h>

#include <ranges>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace SBS = Data::ByteString::Short;
using SBS::ShortByteString;

static_assert(std::ranges::contiguous_range<ShortByteString>);

TEST(ShortByteString, EveryEmptyValueIsTheOneSharedArray) {
  const ShortByteString a;
  const ShortByteString b{};
  const ShortByteString fromSpan{std::span<const std::uint8_t>()};
  SBS::MutableShort m(0);
  const ShortByteString frozen = m.freeze();
  for (const ShortByteString* s : {&b, &fromSpan, &frozen}) {
    EXPECT_TRUE(Kern::ptrEq(a, *s));
    EXPECT_EQ(s->size(), 0u);
  }
  EXPECT_TRUE(Kern::ptrEq(a, SBS::empty()));
  EXPECT_TRUE(Kern::ptrEq(a, SBS::pack({})));
  // A moved-from string is the empty value too, and usable.
  ShortByteString x{1, 2};
  ShortByteString y = std::move(x);
  EXPECT_TRUE(Kern::ptrEq(x, a));  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(y, (ShortByteString{1, 2}));
}

TEST(ShortByteString, FreezingKeepsTheArrayAndCopiesShareIt) {
  SBS::MutableShort m(3);
  // Taken before freeze, which leaves the builder with size 0; the same address afterwards shows
  // that the array was handed over and not copied.
  const std::uint8_t* where = m.data();
  m.data()[0] = 'a';
  m.data()[1] = 'b';
  m.data()[2] = 0xff;
  const ShortByteString s = m.freeze();
  EXPECT_EQ(s.data(), where);
  EXPECT_EQ(m.size(), 0u);  // the builder gave its array away
  const ShortByteString copy = s;
  EXPECT_TRUE(Kern::ptrEq(s, copy));
  EXPECT_FALSE(Kern::ptrEq(s, ShortByteString{'a', 'b', 0xff}));
  EXPECT_EQ(s, (ShortByteString{'a', 'b', 0xff}));
  EXPECT_EQ(SBS::unpack(s), (std::vector<std::uint8_t>{'a', 'b', 0xff}));
  EXPECT_EQ(SBS::length(s), 3);
}

TEST(ShortByteString, OrdersByUnsignedBytesWithAPrefixFirst) {
  const std::vector<ShortByteString> ascending = {
      {}, {0x00}, {0x00, 0x00}, {0x01}, {0x7f, 0xff}, {0x80}, {0xff}, {0xff, 0x00}};
  for (std::size_t i = 0; i < ascending.size(); ++i)
    for (std::size_t j = 0; j < ascending.size(); ++j) {
      // The indices serve as the expected answer, so the list must stay strictly ascending without
      // duplicates. Bytes compared as signed would put 0x80 before 0x7f and fail here.
      EXPECT_EQ(ascending[i] <=> ascending[j], i <=> j) << i << " " << j;
      EXPECT_EQ(ascending[i] == ascending[j], i == j);
    }
}

TEST(ShortByteString, ConcatenatesWithoutCopyingAnEmptySide) {
  const ShortByteString ab{'a', 'b'};
  const ShortByteString c{'c'};
  EXPECT_EQ(ab + c, (ShortByteString{'a', 'b', 'c'}));
  // Pointer equality shows that the non-empty operand's own array is returned; == alone would also
  // accept a fresh copy.
  EXPECT_TRUE(Kern::ptrEq(ab + ShortByteString(), ab));
  EXPECT_TRUE(Kern::ptrEq(ShortByteString() + c, c));
  const std::vector<ShortByteString> parts = {ab, {}, c, ab};
  EXPECT_EQ(SBS::concat(parts), ShortByteString(std::string_view("abcab")));
  EXPECT_TRUE(Kern::ptrEq(SBS::concat(std::vector<ShortByteString>{{}, {}}), ShortByteString()));
}

TEST(ShortByteString, ShowsAndHashesByItsBytes) {
  EXPECT_EQ(KernTest::shown(ShortByteString(std::string_view("ab\n"))), "\"ab\\n\"");
  // Byte 0xe9 is 233 and appears as a decimal escape; 0x22 is the double quote, which needs a
  // backslash inside the literal.
  EXPECT_EQ(KernTest::shown(ShortByteString{0xe9, 0x22}), "\"\\233\\\"\"");
  EXPECT_EQ(KernTest::shown(ShortByteString()), "\"\"");
  std::ostringstream os;
  os << ShortByteString{'x'};
  EXPECT_EQ(os.str(), "\"x\"");
  EXPECT_EQ(std::hash<ShortByteString>{}(ShortByteString{1, 2}), std::hash<ShortByteString>{}(SBS::pack({1, 2})));
  EXPECT_NE(Kern::hash(ShortByteString{1, 2}), Kern::hash(ShortByteString{2, 1}));
}

TEST(ShortByteString, CopiesAcrossThreadsReleaseTheArrayOnce) {
  const ShortByteString s(std::string_view("shared between threads"));
  std::vector<std::thread> ts;
  for (int t = 0; t < 4; ++t)
    ts.emplace_back([s] {
      for (int i = 0; i < 10000; ++i) {
        // Each round adds an owner, moves it and drops it while other threads do the same on one
        // array. A miscounted owner could free the array while it is still being read.
        ShortByteString c = s;
        ShortByteString d = std::move(c);
        (void)d;
      }
    });
  for (std::thread& t : ts) t.join();
  EXPECT_EQ(s.chars(), "shared between threads");
}

}  // namespace

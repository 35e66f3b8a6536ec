// List-like operations on strings of 16-bit units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <System/OsPath/Data/ByteString/Short/Word16.hpp>

#include "KernTest.hpp"

namespace {

namespace W = System::OsPath::Data::ByteString::Short::Word16;
using W::SBS;
using W::Unit;

// The text carries the byte count, so it matches errors about three-byte strings such as odd
// below.
const std::string uneven3 = "Uneven number of bytes: 3. This is not a Word16 bytestream.";
// Being at namespace scope, this can be used inside lambdas with an empty capture list, as the
// table of operations does.
const SBS odd{1, 2, 3};
// Builds a string from whole units, low byte first: us({1, 2}) holds the bytes 1, 0, 2, 0. Odd
// byte counts have to be written as SBS{...} instead.
SBS us(std::initializer_list<Unit> u) { return W::pack(u); }

TEST(Word16, EveryOperationRefusesAnOddByteCountFirst) {
  int calls = 0;
  auto p = [&](Unit) { return ++calls, true; };
  // take 0 and drop 0 need no unit at all, yet they raise, which shows that the check comes before
  // the count is looked at. The needle {3} lies at byte offset 2, the start of a unit, so that
  // search finds a match and goes on to the check.
  const std::vector<std::function<void()>> ops = {
      [] { (void)W::numWord16(odd); },          [] { (void)W::head(odd); },
      [] { (void)W::take(0, odd); },            [] { (void)W::drop(0, odd); },
      [] { (void)W::cons(1, odd); },            [] { (void)W::snoc(odd, 1); },
      [] { (void)W::unpack(odd); },             [] { (void)W::reverse(odd); },
      [] { (void)W::index(odd, 0); },           [] { (void)W::indexMaybe(odd, 0); },
      [&] { (void)W::filter(p, odd); },         [&] { (void)W::map(p, odd); },
      [&] { (void)W::takeWhileEnd(p, odd); },   [&] { (void)W::splitWith(p, odd); },
      [&] { (void)W::any(p, odd); },            [&] { (void)W::break_(p, odd); },
      [] { (void)W::isInfixOf(SBS{3}, odd); },  [] { (void)W::tail(odd); }};
  for (const auto& op : ops) EXPECT_EQ(KernTest::errorText(op), uneven3);
  EXPECT_EQ(calls, 0);  // before any predicate
  // A negative index is answered before the byte count is checked, unlike index 0 in the table
  // above.
  EXPECT_FALSE(W::indexMaybe(odd, -1));
  // splitAt 0 gives the input back unread; using it raises.
  const auto parts = W::splitAt(0, odd);
  EXPECT_TRUE(parts.first.empty());
  EXPECT_EQ(KernTest::errorText([&] { (void)W::numWord16(parts.second); }), uneven3);
  // The search alone reads no units: without a match nothing is checked.
  EXPECT_TRUE(W::isInfixOf(SBS(), odd));
  // The byte 2 lies at offset 1, inside a unit, so it is no match and nothing raises.
  // breakSubstring then gives the whole input first and an empty second part.
  EXPECT_FALSE(W::isInfixOf(SBS{2}, odd));
  EXPECT_EQ(W::breakSubstring(SBS{2}, odd), std::pair(odd, SBS()));
}

TEST(Word16, EmptyStrings) {
  const SBS e;
  EXPECT_TRUE(W::unpack(e).empty());
  EXPECT_EQ(W::numWord16(e), 0);
  EXPECT_FALSE(W::uncons(e));
  EXPECT_FALSE(W::uncons2(e));
  EXPECT_FALSE(W::unsnoc(e));
  EXPECT_FALSE(W::elemIndex(0, e));
  EXPECT_FALSE(W::find([](Unit) { return true; }, e));
  EXPECT_FALSE(W::elem(0, e));
  EXPECT_TRUE(W::all([](Unit) { return false; }, e));
  EXPECT_EQ(W::count(0, e), 0);
  // An empty input has no pieces at all, rather than one empty piece.
  EXPECT_TRUE(W::splitWith([](Unit) { return true; }, e).empty());
  // The empty string comes back as the same storage, whereas filter on a nonempty string makes a
  // new array.
  EXPECT_TRUE(Kern::ptrEq(W::filter([](Unit) { return true; }, e), e));
  EXPECT_TRUE(W::reverse(e).empty());
  for (const char* name : {"head", "last", "tail", "init", "foldr1'"}) {
    const std::string want = std::string("System.OsPath.Data.ByteString.Short.") + name + ": empty ShortByteString";
    // errorText runs the lambda, and the name picks the one operation to call, so each message is
    // tied to the operation it names, including the prime of foldr1'.
    EXPECT_EQ(KernTest::errorText([&] {
                const std::string n = name;
                if (n == "head") (void)W::head(e);
                if (n == "last") (void)W::last(e);
                if (n == "tail") (void)W::tail(e);
                if (n == "init") (void)W::init(e);
                if (n == "foldr1'") (void)W::foldr1Prime([](Unit a, Unit) { return a; }, e);
              }),
              want);
  }
  // foldl1 fails with the text of a list fold and without the module prefix of the operations
  // above.
  EXPECT_EQ(KernTest::errorText([&] { (void)W::foldl1([](Unit a, Unit) { return a; }, e); }),
            "Prelude.foldl1: empty list");
}

TEST(Word16, IndexErrorsNameTheUnitCount) {
  // The upper bound in the message is the number of units, not the last valid index: three units
  // give [0..3], although 2 is the last one that can be read.
  EXPECT_EQ(KernTest::errorText([] { (void)W::index(us({1, 2, 3}), 5); }),
            "System.OsPath.Data.ByteString.Short.index: error in array index: 5 not in range [0..3]");
  EXPECT_EQ(KernTest::errorText([] { (void)W::index(us({1, 2}), -1); }),
            "System.OsPath.Data.ByteString.Short.index: error in array index: -1 not in range [0..2]");
  EXPECT_EQ(W::index(us({7, 8}), 1), 8);
  EXPECT_EQ(W::indexMaybe(us({7, 8}), 2), std::nullopt);
}

TEST(Word16, CutsShareTheInputWhenTheyCoverIt) {
  const SBS s = us({1, 2, 3});
  EXPECT_TRUE(Kern::ptrEq(W::take(3, s), s));
  // A count past the end is cut to the length, and the input itself is returned.
  EXPECT_TRUE(Kern::ptrEq(W::take(9, s), s));
  EXPECT_TRUE(Kern::ptrEq(W::drop(0, s), s));
  // A negative count acts as zero: drop keeps everything and shares it, take keeps nothing.
  EXPECT_TRUE(Kern::ptrEq(W::drop(-2, s), s));
  EXPECT_TRUE(W::take(-1, s).empty());
  EXPECT_EQ(W::take(2, s), us({1, 2}));
  EXPECT_EQ(W::takeEnd(2, s), us({2, 3}));
  EXPECT_EQ(W::drop(1, s), us({2, 3}));
  EXPECT_EQ(W::dropEnd(1, s), us({1, 2}));
  EXPECT_EQ(W::splitAt(1, s), std::pair(us({1}), us({2, 3})));
  EXPECT_TRUE(Kern::ptrEq(W::splitAt(5, s).first, s));
  auto small = [](Unit u) { return u < 3; };
  EXPECT_EQ(W::span(small, s), std::pair(us({1, 2}), us({3})));
  // break_ stops at the first unit that satisfies the predicate. 1 is already below 3, so the
  // first part is empty.
  EXPECT_EQ(W::break_(small, s), std::pair(SBS(), s));
  EXPECT_EQ(W::takeWhile(small, s), us({1, 2}));
  EXPECT_EQ(W::dropWhile(small, s), us({3}));
  // The scan runs from the end, but the units kept stay in their original order.
  EXPECT_EQ(W::takeWhileEnd([](Unit u) { return u > 1; }, s), us({2, 3}));
  EXPECT_EQ(W::dropWhileEnd([](Unit u) { return u > 1; }, s), us({1}));
  EXPECT_EQ(W::spanEnd([](Unit) { return true; }, s), std::pair(SBS(), s));
  EXPECT_EQ(W::breakEnd([](Unit) { return false; }, s), std::pair(SBS(), s));
  // Going back from the end, 3 isn't small and belongs to the second part; 2 is small and stops
  // the scan, leaving {1, 2} in front.
  EXPECT_EQ(W::breakEnd(small, s), std::pair(us({1, 2}), us({3})));
  // A fresh array, also when every unit is kept.
  EXPECT_FALSE(Kern::ptrEq(W::filter([](Unit) { return true; }, s), s));
  EXPECT_EQ(W::filter(small, s), us({1, 2}));
  EXPECT_EQ(W::partition(small, s), std::pair(us({1, 2}), us({3})));
  // Units change places but their bytes don't: 02 01 04 03 becomes 04 03 02 01. Reversing single
  // bytes would give the units 0x0403 and 0x0201.
  EXPECT_EQ(W::reverse(us({0x0102, 0x0304})), us({0x0304, 0x0102}));
  EXPECT_EQ(W::map([](Unit u) { return u * 2; }, s), us({2, 4, 6}));
}

TEST(Word16, SplittingAndSubstrings) {
  // Three separators make four pieces: the doubled one leaves an empty piece between, the last one
  // an empty piece at the end.
  const auto pieces = W::splitWith([](Unit u) { return u == 0x5C; }, us({'A', 0x5C, 0x5C, 'B', 0x5C}));
  EXPECT_EQ(pieces, (std::vector<SBS>{us({'A'}), SBS(), us({'B'}), SBS()}));
  const SBS plain = us({'a', 'b'});
  const auto whole = W::split(0x5C, plain);
  ASSERT_EQ(whole.size(), 1u);
  // Without a separator the single piece is the input itself, not a copy.
  EXPECT_TRUE(Kern::ptrEq(whole[0], plain));
  const SBS s = us({1, 2, 3, 4});
  // An empty needle matches at the very start, so everything lands in the second part. A needle
  // longer than the input, as on the next line, can't match and leaves everything in the first.
  EXPECT_EQ(W::breakSubstring(SBS(), s), std::pair(SBS(), s));
  EXPECT_EQ(W::breakSubstring(us({1, 2, 3, 4, 5}), s), std::pair(s, SBS()));
  EXPECT_EQ(W::breakSubstring(us({3, 4}), s), std::pair(us({1, 2}), us({3, 4})));
  // A match only starts on a unit: 0x12 at byte offset 1 of the unit 0x1200 is none.
  EXPECT_FALSE(W::isInfixOf(SBS{0x12}, us({0x1200})));
  EXPECT_TRUE(W::isInfixOf(us({2, 3}), s));
  // Positions count units, so the second 2 is at index 2 although its byte offset is 4.
  EXPECT_EQ(W::elemIndices(2, us({2, 1, 2})), (std::vector<std::int64_t>{0, 2}));
  EXPECT_EQ(W::count(2, us({2, 1, 2})), 2);
  EXPECT_EQ(W::findIndex([](Unit u) { return u > 2; }, s), 2);
  EXPECT_EQ(W::find([](Unit u) { return u > 2; }, s), 3);
}

TEST(Word16, BuildingAndFolding) {
  EXPECT_EQ(W::singleton(0x4142), (SBS{0x42, 0x41}));
  EXPECT_EQ(W::replicate(2, 7), us({7, 7}));
  EXPECT_TRUE(W::replicate(-1, 7).empty());
  EXPECT_EQ(W::cons(1, us({2})), us({1, 2}));
  EXPECT_EQ(W::snoc(us({1}), 2), us({1, 2}));
  // Each step returns a unit and the next seed. Seeds 0, 1 and 2 give units, and seed 3 gives
  // nullopt, which ends the string.
  auto upTo3 = [](int n) { return n < 3 ? std::optional(std::pair<Unit, int>(static_cast<Unit>(n), n + 1)) : std::nullopt; };
  EXPECT_EQ(W::unfoldr(upTo3, 0), us({0, 1, 2}));
  int calls = 0;
  auto forever = [&](int n) { return ++calls, std::optional(std::pair<Unit, int>(static_cast<Unit>(n), n + 1)); };
  // With a limit of zero the step function isn't called, and the seed comes back untouched.
  EXPECT_EQ(W::unfoldrN(0, forever, 5), std::pair(SBS(), std::optional<int>(5)));
  EXPECT_EQ(calls, 0);
  // After units 5 and 6 the limit is reached and the unused seed 7 is returned, with no third call
  // to see whether more would follow. When the function ends by itself, as in the 5-unit case
  // below, no seed is left.
  EXPECT_EQ(W::unfoldrN(2, forever, 5), std::pair(us({5, 6}), std::optional<int>(7)));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(W::unfoldrN(5, upTo3, 0), std::pair(us({0, 1, 2}), std::optional<int>()));
  const SBS s = us({1, 2, 3});
  // From the left: 0, 1, 12, 123. From the right, on the next line: 0, 3, 32, 321.
  EXPECT_EQ(W::foldl([](int z, Unit u) { return z * 10 + u; }, 0, s), 123);
  EXPECT_EQ(W::foldrPrime([](Unit u, int z) { return z * 10 + u; }, 0, s), 321);
  // foldr computes the rest only when f asks for it.
  int visited = 0;
  // The first visit sees 1 and asks for the rest; the second sees 2 and returns it, so 3 is never
  // visited and the start value -1 isn't used.
  const int firstBig = W::foldr(
      [&](Unit u, const std::function<int()>& rest) { return ++visited, u >= 2 ? int(u) : rest(); }, -1, s);
  EXPECT_EQ(firstBig, 2);
  EXPECT_EQ(visited, 2);
  // Grouped from the left: (1 - 2) - 3 is -4, which wraps to 65532 in 16 bits. foldr1 on the next
  // line computes 1 - (2 - 3), where 2 - 3 wraps to 65535 and 1 - 65535 wraps to 2.
  EXPECT_EQ(W::foldl1([](Unit a, Unit b) { return static_cast<Unit>(a - b); }, s), static_cast<Unit>(1 - 2 - 3));
  EXPECT_EQ(W::foldr1([](Unit a, Unit b) { return static_cast<Unit>(a - b); }, s), 2);
  EXPECT_EQ(W::uncons2(us({1, 2})), (std::tuple<Unit, Unit, SBS>{1, 2, SBS()}));
  EXPECT_FALSE(W::uncons2(us({1})));
  EXPECT_EQ(W::unsnoc(s), std::pair(us({1, 2}), Unit{3}));
  EXPECT_EQ(W::last(s), 3);
  EXPECT_EQ(W::init(s), us({1, 2}));
}

}  // namespace

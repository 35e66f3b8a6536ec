// Fractions, fixed-point numbers, complex numbers, the empty type and arrays.
#include <Data/Binary/Numeric.hpp>
#include <Kern/Num/Integer/Ix.hpp>

#include <utility>
#include <variant>

#include "KernTest.hpp"
#include "SerialTest.hpp"

using namespace SerialTest;
namespace N = Kern::Num;
namespace AB = Data::Array::Base;

TEST(Numeric, FractionsFixedAndComplex) {
  roundTrip(N::Rational::ratio(3, 4), cat({{0, 0, 0, 0, 3}, {0, 0, 0, 0, 4}}));
  EXPECT_TRUE(*everySplit<N::Rational>(cat({{0, 0, 0, 0, 2}, {0, 0xFF, 0xFF, 0xFF, 0xFC}})).value == N::Rational::ratio(-1, 2));
  const Outcome<N::Rational> zero = everySplit<N::Rational>(cat({{0, 0, 0, 0, 1}, {0, 0, 0, 0, 0}}));
  EXPECT_EQ(zero.message, "Ratio has zero denominator");
  roundTrip(N::Fixed<100>::MkFixed(125), {0, 0, 0, 0, 0x7D});
  EXPECT_EQ(encoded(N::Fixed<1000>::MkFixed(125)), encoded(N::Fixed<100>::MkFixed(125)));
  roundTrip(std::complex<double>(1.0, 0.0), cat({encoded(1.0), encoded(0.0)}));
  EXPECT_EQ(encoded(std::vector<Kern::Void>{}), count(0));
  alignas(Kern::Void) unsigned char storage[sizeof(Kern::Void)];
  DB::Cursor c;
  EXPECT_FALSE(DB::Binary<Kern::Void>::read(c, *reinterpret_cast<Kern::Void*>(storage)));
  EXPECT_EQ(c.message, "Data.Binary.Get(Alternative).empty");
}

// A moved-from array is written as the empty array it is: its bounds name
// no index and its list is empty. Over the unit the bounds still name one
// index, and the count written is that of the elements that follow.
TEST(Numeric, MovedFromArraysEncodeAsEmpty) {
  using U = AB::UArray<std::int64_t, std::int64_t>;
  auto a = AB::listArray<U>({0, 2}, {7, 8, 9});
  const U moved = std::move(a);
  EXPECT_EQ(encoded(moved), cat({count(0), count(2), count(3), count(7), count(8), count(9)}));
  EXPECT_EQ(encoded(a), cat({count(1), count(0), count(0)}));
  EXPECT_EQ(encoded(U()), encoded(a));
  using Unit = AB::UArray<std::monostate, std::int64_t>;
  auto u = AB::listArray<Unit>({{}, {}}, {7});
  const Unit movedToo = std::move(u);
  EXPECT_EQ(encoded(u), count(0));  // the unit's bounds take no bytes
  const auto back = DB::decode<std::pair<Unit, std::int64_t>>(DB::encode(std::pair<Unit, std::int64_t>{u, 42}));
  EXPECT_EQ(back.second, 42);
}

TEST(Numeric, FractionsOfMachineIntegers) {
  using Q = N::Ratio<std::int64_t>;
  roundTrip(Q::ratio(3, 4), cat({count(3), count(4)}));
  EXPECT_EQ(encoded(Q::ratio(3, 4)).size(), 16u);
  EXPECT_EQ(*everySplit<Q>(cat({count(2), count(4)})).value, Q::ratio(1, 2));
  EXPECT_EQ(*everySplit<Q>(cat({count(1), count(-2)})).value, Q::ratio(-1, 2));
  EXPECT_EQ(everySplit<Q>(cat({count(1), count(0)})).message, "Ratio has zero denominator");
  roundTrip(N::Ratio<std::int8_t>::ratio(-1, 3), {0xFF, 3});
}

// A negative denominator moves its sign to the numerator where the value
// has that form in the type; where it has none (the negation of the minimum
// wraps) the pair is refused, as a zero denominator is.
TEST(Numeric, NegativeDenominatorsAreNormalisedOrRefused) {
  using Q8 = N::Ratio<std::int8_t>;
  using Q64 = N::Ratio<std::int64_t>;
  constexpr std::int64_t min64 = std::numeric_limits<std::int64_t>::min();
  const std::string refused = "Ratio has negative denominator";
  struct Case8 {
    std::int8_t n, d;
    std::optional<Q8> want;
  };
  const Case8 cases8[] = {
      {1, -2, Q8::fromReduced(-1, 2)},       {-3, -6, Q8::fromReduced(1, 2)},
      {0, -128, Q8::fromReduced(0, 1)},      {2, -128, Q8::fromReduced(-1, 64)},
      {-128, -128, Q8::fromReduced(1, 1)},   {-128, -2, Q8::fromReduced(64, 1)},
      {127, -1, Q8::fromReduced(-127, 1)},   {1, -128, std::nullopt},
      {-1, -128, std::nullopt},              {127, -128, std::nullopt},
      {-128, -1, std::nullopt},              {-128, -127, std::nullopt},
  };
  for (const Case8& k : cases8) {
    SCOPED_TRACE(testing::Message() << int(k.n) << " % " << int(k.d));
    const Outcome<Q8> o = everySplit<Q8>({std::uint8_t(k.n), std::uint8_t(k.d)});
    if (k.want) {
      ASSERT_TRUE(o.ok) << o.message;
      EXPECT_EQ(*o.value, *k.want);
      EXPECT_EQ(DB::decode<Q8>(DB::encode(*o.value)), *k.want);  // stable: no sign flips back
    } else {
      EXPECT_EQ(o.message, refused);
      EXPECT_EQ(o.offset, 2);
    }
  }
  EXPECT_EQ(*everySplit<Q64>(cat({count(min64), count(-2)})).value, Q64::fromReduced(std::int64_t{1} << 62, 1));
  EXPECT_EQ(*everySplit<Q64>(cat({count(4), count(min64)})).value, Q64::fromReduced(-1, std::int64_t{1} << 61));
  EXPECT_EQ(everySplit<Q64>(cat({count(1), count(min64)})).message, refused);
  EXPECT_EQ(everySplit<Q64>(cat({count(min64), count(-1)})).message, refused);
  // Integers have no minimum: every negative denominator has its positive form.
  const Bytes minus128 = {0, 0xFF, 0xFF, 0xFF, 0x80};
  EXPECT_EQ(*everySplit<N::Rational>(cat({{0, 0, 0, 0, 1}, minus128})).value, N::Rational::ratio(-1, 128));
  const N::Integer big = N::integerShiftLRaw(N::Integer(1), 63);
  EXPECT_EQ(*everySplit<N::Rational>(cat({encoded(big), encoded(-big)})).value, N::Rational(-1));
  // The unsigned have no negative denominators to refuse.
  EXPECT_EQ(*everySplit<N::Ratio<std::uint8_t>>({6, 0x80}).value, N::Ratio<std::uint8_t>::fromReduced(3, 64));
}

TEST(Numeric, ArraysAreBoundsCountAndElements) {
  const auto u = AB::listArray<AB::UArray<std::int64_t, std::int64_t>>({0, 2}, {7, 8, 9});
  const Bytes b = cat({count(0), count(2), count(3), count(7), count(8), count(9)});
  EXPECT_EQ(encoded(u), b);
  EXPECT_EQ(b.size(), 48u);
  const Outcome<AB::UArray<std::int64_t, std::int64_t>> back = everySplit<AB::UArray<std::int64_t, std::int64_t>>(b);
  ASSERT_TRUE(back.ok);
  const std::vector<std::int64_t> elems(back.value->begin(), back.value->end());
  EXPECT_EQ(elems, (std::vector<std::int64_t>{7, 8, 9}));
  const auto boxed = AB::listArray<AB::Array<std::int64_t, Kern::String>>({1, 2}, {U"a", U"b"});
  const auto boxedBack = DB::decode<AB::Array<std::int64_t, Kern::String>>(DB::encode(boxed));
  const std::vector<Kern::String> want{U"a", U"b"};
  EXPECT_EQ(std::vector<Kern::String>(boxedBack.begin(), boxedBack.end()), want);
  const auto empty = AB::listArray<AB::UArray<std::int64_t, std::int64_t>>({1, 0}, std::vector<std::int64_t>{});
  EXPECT_EQ(encoded(empty), cat({count(1), count(0), count(0)}));
  using UA = AB::UArray<std::int64_t, std::int64_t>;
  EXPECT_EQ(DB::decode<UA>(DB::encode(empty)).lower, 1);
}

// The array takes the size of its bounds: a short count leaves empty slots
// (zero unboxed, the undefined placeholder boxed), a long one drops its surplus.
TEST(Numeric, ArraysTakeTheSizeOfTheirBounds) {
  using A = AB::UArray<std::int64_t, std::int64_t>;
  using B = AB::Array<std::int64_t, std::int64_t>;
  const Bytes shortCount = cat({count(0), count(2), count(2), count(7), count(8)});
  const Outcome<A> u = everySplit<A>(shortCount);
  ASSERT_TRUE(u.ok) << u.message;
  EXPECT_EQ(AB::elems(*u.value), (std::vector<std::int64_t>{7, 8, 0}));
  // (A boxed array with an empty slot cannot be compared, so it is decoded once.)
  const B b = DB::decode<B>(lazy(shortCount));
  EXPECT_EQ(AB::at(b, 1), 8);
  EXPECT_EQ(KernTest::errorText([&] { (void)AB::at(b, 2); }), "MArray: undefined array element");
  const Bytes longCount = cat({count(0), count(1), count(3), count(7), count(8), count(9), {0xEE}});
  const Outcome<A> dropped = everySplit<A>(longCount);
  ASSERT_TRUE(dropped.ok) << dropped.message;
  EXPECT_EQ(AB::elems(*dropped.value), (std::vector<std::int64_t>{7, 8}));
  EXPECT_EQ(dropped.offset, 48);  // all three elements read
  const Outcome<B> droppedBoxed = everySplit<B>(longCount);
  ASSERT_TRUE(droppedBoxed.ok);
  EXPECT_EQ(AB::elems(*droppedBoxed.value), (std::vector<std::int64_t>{7, 8}));
  // A negative count reads elements until the input runs out.
  EXPECT_EQ(everySplit<A>(cat({count(0), count(1), count(-1), count(7)})).message, "not enough bytes");
}

// Arrays indexed by Integers: offsets past a machine word are fine, sizes are not.
TEST(Numeric, ArraysIndexedByIntegers) {
  using Kern::Num::Integer;
  using UZ = AB::UArray<Integer, std::int64_t>;
  const auto big = Kern::Num::integerShiftLRaw(Integer(1), 80);
  const auto a = AB::listArray<UZ>({big, big + Integer(2)}, {1, 2, 3});
  EXPECT_EQ(AB::at(a, big + Integer(1)), 2);
  EXPECT_EQ(KernTest::showAt(0, AB::listArray<UZ>({Integer(-1), Integer(0)}, {5, 6})), "array (-1,0) [(-1,5),(0,6)]");
  EXPECT_NE(KernTest::errorText([&] { (void)AB::at(a, big - Integer(1)); }), "");
  EXPECT_EQ(AB::compare(a, a), Kern::Ordering::EQ);  // the general order, over association lists
  const Outcome<UZ> back = everySplit<UZ>(encoded(a));
  ASSERT_TRUE(back.ok) << back.message;
  EXPECT_EQ(AB::elems(*back.value), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(KernTest::errorText([&] { (void)AB::listArray<UZ>({Integer(0), big}, {}); }),
            "Ix.rangeSize: range too large for Int");
}

TEST(Numeric, ArrayBoundsTheInputCannotFillAreRefused) {
  using A = AB::UArray<std::int64_t, std::int64_t>;
  // More empty slots than the limit: refused rather than allocated.
  EXPECT_EQ(everySplit<A>(cat({count(0), count(std::int64_t{1} << 40), count(1), count(7)})).message,
            "array of 1 elements for bounds of 1099511627777 indices");
  // The whole range of Int: no overflow, no allocation from the bounds.
  const Outcome<A> huge = everySplit<A>(cat({count(std::numeric_limits<std::int64_t>::min()), count(std::numeric_limits<std::int64_t>::max()), count(0)}));
  EXPECT_EQ(huge.message, "array of 0 elements for bounds of 18446744073709551616 indices");
}

// Tuple bounds whose size wraps a machine integer to the stored count (4 here)
// must not be accepted with room for 4 elements.
TEST(Numeric, TupleBoundsThatOverflowAreRefused) {
  using A = AB::UArray<std::pair<std::int64_t, std::int64_t>, std::int32_t>;
  const Bytes b = cat({count(0), count(0), count(std::int64_t{1} << 62), count(3), count(4),
                       {0, 0, 0, 1}, {0, 0, 0, 2}, {0, 0, 0, 3}, {0, 0, 0, 4}});
  EXPECT_EQ(b.size(), 56u);
  EXPECT_EQ(everySplit<A>(b).message, "Ix.rangeSize: range too large for Int");
}

/*
 * Tests the arithmetic of type sizes, the numbering of finite types and the uniform draws that use
 * them. Small types get hand-written representations, from which the library derives a
 * cardinality, an index for a value and the way back from index to value. A size has two forms, a
 * power of two (Shift) or a plain count (Card), and the expected values pin the form as well as
 * the number. The draw tests feed fixed words through a Script and read its pos to see how many
 * were consumed.
 */
#include <System/Random/GFinite.hpp>
#include <System/Random/Internal.hpp>

#include <gtest/gtest.h>

#include "KernTest.hpp"
#include "Script.hpp"

namespace R = System::Random;
namespace G = Kern::GenericRep;
using DiceTest::Script;
using Kern::Num::Integer;
using R::Cardinality;

namespace {

// Three values, so not a power of two: drawing an index takes two bits and has to reject one
// pattern.
enum class Colour { Red, Green, Blue };
struct Rec {
  std::uint8_t w;
  bool b;
  friend bool operator==(const Rec&, const Rec&) = default;
};
struct Single {
  friend bool operator==(Single, Single) { return true; }
};

// Shift n means 2^n and Card c means c itself. Equality compares the form too: S(3) and C(8)
// differ though both mean 8, so an expectation must use the form the operation returns.
Cardinality S(std::int64_t n) { return Cardinality::Shift(n); }
Cardinality C(std::int64_t c) { return Cardinality::Card(Integer(c)); }

}  // namespace

// Red | (Green | Blue): the first constructor on the left.
template <>
struct Kern::Generic<Colour> {
  using Rep = G::M1<G::Sum<G::M1<G::U1>, G::Sum<G::M1<G::U1>, G::M1<G::U1>>>>;
  static Rep from(Colour c) {
    using Inner = G::Sum<G::M1<G::U1>, G::M1<G::U1>>;
    using Outer = G::Sum<G::M1<G::U1>, Inner>;
    // The nesting fixes the numbering, left side first: Red is 0, Green 1, Blue 2.
    if (c == Colour::Red) return {Outer::L1({})};
    return {Outer::R1(c == Colour::Green ? Inner::L1({}) : Inner::R1({}))};
  }
  static Colour to(const Rep& r) {
    // r1() is read once isL1() has ruled out the left side. This must stay the exact inverse of
    // from, or indexes no longer round-trip.
    if (r.unM1.isL1()) return Colour::Red;
    return r.unM1.r1().isL1() ? Colour::Green : Colour::Blue;
  }
};
template <>
struct Kern::Generic<Rec> {
  using Rep = G::M1<G::Prod<G::K1<std::uint8_t>, G::K1<bool>>>;
  static Rep from(const Rec& r) { return {{{r.w}, {r.b}}}; }
  static Rec to(const Rep& r) { return {r.unM1.left.unK1, r.unM1.right.unK1}; }
};
template <>
struct Kern::Generic<Single> {
  using Rep = G::M1<G::U1>;
  static Rep from(Single) { return {}; }
  static Single to(const Rep&) { return {}; }
};

namespace {

TEST(Cardinality, Arithmetic) {
  // A sum of 2 comes back as Shift 1, but 2 + 2 as Card 4 rather than Shift 2.
  EXPECT_EQ(S(0) + S(0), S(1));
  EXPECT_EQ(S(1) + S(1), C(4));
  EXPECT_EQ(S(0) - S(0), C(0));
  EXPECT_EQ(S(0) - S(1), C(-1));
  EXPECT_EQ(C(1) * C(2), C(2));
  // Two Shifts multiply by adding exponents, 3 + 4 = 7. With a Card in the product the result is a
  // Card, so 2^5 * 1 is Card 32.
  EXPECT_EQ(S(3) * S(4), S(7));
  EXPECT_EQ(S(2) * C(3), C(12));
  EXPECT_EQ(S(5) * C(1), C(32));
  EXPECT_EQ(Cardinality::fromInteger(Integer(4)), C(4));
  EXPECT_EQ(R::toEnum(2), S(1));
  EXPECT_EQ(R::succ(C(1)), S(1));
  EXPECT_EQ(R::pred(C(0)), C(-1));
  EXPECT_EQ(R::negate(S(0)), C(-1));
  EXPECT_EQ(R::abs(C(-5)), C(5));
  EXPECT_EQ(R::signum(S(10)), C(1));
  EXPECT_NE(S(3), C(8));
  // The order looks at the form before the number: 2^100 as a Shift sorts below Card 1, so < does
  // not compare sizes.
  EXPECT_LT(S(100), C(1));
  EXPECT_LT(C(-5), C(0));
  EXPECT_LT(S(-1), S(0));
  EXPECT_EQ(R::quotRem(C(7), S(1)), std::pair(C(3), C(1)));
  // Division by a Shift rounds down, -7 = -4 * 2 + 1, while quotRem by the equal Card 2 truncates,
  // -7 = -3 * 2 - 1.
  EXPECT_EQ(R::quotRem(C(-7), S(1)), std::pair(C(-4), C(1)));
  EXPECT_EQ(R::quotRem(C(-7), C(2)), std::pair(C(-3), C(-1)));
  EXPECT_EQ(R::divMod(C(-7), C(2)), std::pair(C(-4), S(0)));
  EXPECT_EQ(R::divMod(C(7), C(-2)), std::pair(C(-4), C(-1)));
  EXPECT_EQ(KernTest::errorText([] { (void)R::quot(C(5), S(-1)); }), "arithmetic overflow");
  EXPECT_EQ(KernTest::errorText([] { (void)R::quotRem(C(5), C(0)); }), "divide by zero");
  // fromEnum keeps the low 64 bits, read as signed: 2^64 gives 0, 2^63 gives INT64_MIN and 2^64 +
  // 5 gives 5.
  EXPECT_EQ(R::fromEnum(S(64)), 0);
  EXPECT_EQ(R::fromEnum(S(63)), INT64_MIN);
  EXPECT_EQ(R::fromEnum(Cardinality::Card((Integer(1) << 64) + Integer(5))), 5);
  // The bound is compared by number. By the order of forms above, Shift 2 would come before Card 0
  // and the list would be empty.
  EXPECT_EQ(R::enumFromTo(C(0), S(2)), (std::vector{C(0), S(0), S(1), C(3), C(4)}));
  EXPECT_EQ(R::enumFromThenTo(S(2), S(1), C(0)), (std::vector{C(4), S(1), C(0)}));
  EXPECT_TRUE(R::enumFromTo(C(3), C(2)).empty());
}

// The first n elements of an endless range.
template <class Range>
std::vector<Cardinality> firstOf(Range r, std::size_t n) {
  std::vector<Cardinality> out;
  for (const Cardinality& c : r) {
    // This break is what ends the loop on an endless range. It is tested after the range has
    // stepped, so n + 1 elements are read for n kept.
    if (out.size() == n) break;
    out.push_back(c);
  }
  return out;
}

TEST(Cardinality, EndlessEnumerations) {
  static_assert(std::ranges::input_range<R::CountFrom> && std::ranges::view<R::CountFrom>);
  const Cardinality big = Cardinality::Card(Integer(1) << 70);
  struct Case {
    std::vector<Cardinality> got, want;
  };
  const Case cases[] = {
      {firstOf(R::enumFrom(C(-1)), 5), {C(-1), C(0), S(0), S(1), C(3)}},
      {firstOf(R::enumFrom(S(70)), 2), {big, Cardinality::Card((Integer(1) << 70) + Integer(1))}},
      {firstOf(R::enumFromThen(C(0), S(1)), 4), {C(0), S(1), C(4), C(6)}},
      {firstOf(R::enumFromThen(C(5), C(3)), 5), {C(5), C(3), S(0), C(-1), C(-3)}},
      // A step of 0 repeats the start, normalised, for ever.
      {firstOf(R::enumFromThen(C(2), S(1)), 3), {S(1), S(1), S(1)}},
      {firstOf(R::enumFromThen(S(70), S(70)), 2), {big, big}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);

  // Single pass: the range goes on from where the last iterator stopped.
  auto r = R::enumFrom(C(0));
  auto it = r.begin();
  ++it;
  EXPECT_EQ(*it, S(0));
  // A second begin() steps past the 1 that the first iterator holds and yields 2; it does not
  // restart at 0.
  EXPECT_EQ(*r.begin(), S(1));

  using Q = std::pair<Integer, Integer>;
  EXPECT_EQ(R::toRational(S(3)), Q(Integer(8), Integer(1)));
  EXPECT_EQ(R::toRational(C(-7)), Q(Integer(-7), Integer(1)));
  EXPECT_EQ(R::toRational(S(64)), Q(Integer(1) << 64, Integer(1)));
}

TEST(Cardinality, TextForms) {
  EXPECT_EQ(KernTest::showAt(0, S(3)), "Shift 3");
  EXPECT_EQ(KernTest::showAt(11, C(5)), "(Card 5)");
  EXPECT_EQ(KernTest::showAt(0, C(-1)), "Card (-1)");
  Kern::String out;
  Kern::showList(std::vector{S(0), C(3)}, out);
  EXPECT_EQ(KernTest::utf8(out), "[Shift 0,Card 3]");
}

TEST(Finite, Numbering) {
  EXPECT_EQ(KernTest::errorText([] { (void)R::GFinite<G::V1>::toGFinite(Integer(0)); }),
            "GFinite: V1 has no inhabitants");
  // The empty type: no index reaches a value, and where it is one side of a
  // choice every index goes to the other side.
  EXPECT_EQ(R::cardinality<Kern::Void>(), C(0));
  for (Integer i : {Integer(0), Integer(-1), Integer(5)})
    EXPECT_EQ(KernTest::errorText([&] { (void)R::toFinite<Kern::Void>(i); }), "GFinite: V1 has no inhabitants");
  using EVB = Kern::Either<Kern::Void, bool>;
  EXPECT_EQ(R::cardinality<EVB>(), S(1));
  EXPECT_EQ(R::toFinite<EVB>(Integer(0)).fromRight(), false);
  EXPECT_EQ(R::fromFinite(EVB(Kern::Right(true))), Integer(1));
  // nullopt is one value and the empty type adds none: 1 + 0 = 2^0.
  EXPECT_EQ(R::cardinality<std::optional<Kern::Void>>(), S(0));
  EXPECT_EQ(R::toFinite<std::optional<Kern::Void>>(Integer(0)), std::nullopt);
  EXPECT_EQ((R::cardinality<std::tuple<bool, Kern::Void>>()), C(0));
  EXPECT_EQ(R::cardinality<Colour>(), C(3));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(R::fromFinite(R::toFinite<Colour>(Integer(i))), Integer(i));
  EXPECT_EQ(R::toFinite<Colour>(Integer(2)), Colour::Blue);
  EXPECT_EQ(R::cardinality<Rec>(), S(9));
  // The first field is the high digit: index 11 = 5 * 2 + 1 gives w = 5 and b = true.
  EXPECT_EQ(R::toFinite<Rec>(Integer(2 * 5 + 1)), (Rec{5, true}));
  // Index 256 wraps modulo 2^8 to 0, and index 0 is the minimum, -128. Hence the value 0 sits at
  // index 128.
  EXPECT_EQ(R::toFinite<std::int8_t>(Integer(256)), -128);
  EXPECT_EQ(R::toFinite<std::int8_t>(Integer(0)), -128);
  EXPECT_EQ(R::fromFinite(std::int8_t(0)), Integer(128));
  EXPECT_EQ(R::toFinite<std::uint16_t>(Integer(65537)), 1);
  EXPECT_EQ(R::cardinality<std::optional<bool>>(), C(3));
  EXPECT_EQ(R::toFinite<std::optional<bool>>(Integer(2)), std::optional(true));
  EXPECT_EQ(R::toFinite<Kern::Char>(Integer(0x41)), U'A');
  // Indexes outside the code points raise, also those that would wrap into range.
  for (Integer bad : {Integer(0x110000), Integer(-1), (Integer(1) << 64) + Integer(65)})
    EXPECT_NE(KernTest::errorText([&] { (void)R::toFinite<Kern::Char>(bad); }), "");
  EXPECT_EQ(R::toFinite<Kern::Ordering>(Integer(5)), Kern::Ordering::GT);
  using EBO = Kern::Either<bool, Kern::Ordering>;
  // Indexes 0 and 1 are the Left bools and 2 to 4 the Right orderings, so index 4 is ordering
  // number 2, GT.
  EXPECT_EQ(R::cardinality<EBO>(), C(5));
  EXPECT_TRUE(R::toFinite<EBO>(Integer(4)).isRight());
  EXPECT_EQ(R::toFinite<EBO>(Integer(4)).fromRight(), Kern::Ordering::GT);
  EXPECT_EQ(R::fromFinite(R::toFinite<EBO>(Integer(1))), Integer(1));
}

// A type of a given count, numbered by itself, to check tuple splits.
template <int N>
struct Of {
  Integer i;
  friend bool operator==(const Of&, const Of&) = default;
};

}  // namespace

template <int N>
struct System::Random::Finite<Of<N>> {
  // A negative N selects the Shift form, so Of<-2> has 2^2 = 4 values. This lets the tuple tests
  // mix both forms.
  static Cardinality cardinality() { return N < 0 ? Cardinality::Shift(-N) : Cardinality::Card(Integer(N)); }
  // The index is stored unreduced, so a test sees exactly what the tuple split passed down.
  static Of<N> toFinite(const Integer& i) { return {i}; }
  static Integer fromFinite(const Of<N>& x) { return x.i; }
};

namespace {

TEST(Finite, Tuples) {
  using P35 = std::pair<Of<3>, Of<5>>;
  EXPECT_EQ(R::cardinality<P35>(), C(15));
  EXPECT_EQ(R::toFinite<P35>(Integer(7)), P35({Integer(1)}, {Integer(2)}));
  EXPECT_EQ(R::fromFinite(P35({Integer(1)}, {Integer(2)})), Integer(7));
  // 17 = 3 * 5 + 2 lies past the 15 pairs. The leading component receives the whole quotient, 3,
  // with no wrap to its own size.
  EXPECT_EQ(R::toFinite<P35>(Integer(17)).first.i, Integer(3));
  using S23 = std::tuple<Of<-2>, Of<-3>>;  // Shift 2, Shift 3
  EXPECT_EQ(R::cardinality<S23>(), S(5));
  // Split by a power of two: 13 = 1 * 2^3 + 5.
  EXPECT_EQ(R::toFinite<S23>(Integer(13)), S23({Integer(1)}, {Integer(5)}));
  EXPECT_EQ((R::cardinality<std::tuple<Of<2>, Of<-1>>>()), C(4));
  EXPECT_EQ((R::cardinality<std::tuple<Of<-1>, Of<3>>>()), C(6));
  using T5 = std::tuple<Of<2>, Of<3>, Of<5>, Of<7>, Of<11>>;
  EXPECT_EQ(R::cardinality<T5>(), C(2310));
  // The last index, 2310 - 1, puts every component at its own maximum.
  EXPECT_EQ(R::toFinite<T5>(Integer(2309)), T5({Integer(1)}, {Integer(2)}, {Integer(4)}, {Integer(6)}, {Integer(10)}));
  using B6 = std::tuple<bool, bool, bool, bool, bool, bool>;
  EXPECT_EQ(R::cardinality<B6>(), S(6));
  // 37 is 100101 in binary, and the first bool takes the top bit.
  EXPECT_EQ(R::toFinite<B6>(Integer(37)), B6(true, false, false, true, false, true));
  // Splitting the index divides by the size of the second component, here 0.
  EXPECT_EQ(KernTest::errorText([] { (void)R::toFinite<std::pair<bool, Of<0>>>(Integer(0)); }), "divide by zero");
  using Mixed = std::tuple<Of<3>, Of<-2>, Of<5>, std::int8_t>;
  // 59 stays within the last component (256 values), while the final index, 15359, drives all four
  // to their maximum.
  for (int i : {0, 1, 59, 3 * 4 * 5 * 256 - 1})
    EXPECT_EQ(R::fromFinite(R::toFinite<Mixed>(Integer(i))), Integer(i)) << i;
}

TEST(GenericUniform, DrawsThroughTheRepresentation) {
  // One value: r = 0, mask 1, drawing until a word with its low bit clear.
  Script one{{3, 5, 4}};
  EXPECT_EQ(R::uniformViaFiniteM<Single>(one), Single{});
  EXPECT_EQ(one.pos, 3u);
  // Three constructors: one index below 3, low bits 11 rejected.
  Script three{{0b11, 0b10, 0b00, 0b01}};
  EXPECT_EQ(R::uniformM<Colour>(three), Colour::Blue);
  EXPECT_EQ(three.pos, 2u);
  EXPECT_EQ(R::uniformM<Colour>(three), Colour::Red);
  EXPECT_EQ(R::uniformM<Colour>(three), Colour::Green);
  // Fields in order: the byte first.
  Script rec{{0x1AB, 0x01}};
  // Rec is drawn field by field, one word each, not as one index below 512: the byte keeps the low
  // 8 bits of 0x1AB.
  EXPECT_EQ(R::uniformM<Rec>(rec), (Rec{0xAB, true}));
  // Index forms above one word.
  Script sh{{0x8000000000000000ull, 1}};
  // With the first word as the high half, the two words make 2^127 + 1. The Shift result equals
  // its low 65 bits, 1.
  EXPECT_EQ(R::uniformIndexM(S(65), sh), Integer(1));
  Script cd{{0x8000000000000000ull, 1}};
  // The same words give a different index for a Card of equal size: the result equals the top 65
  // bits, (2^127 + 1) >> 63 = 2^64.
  EXPECT_EQ(R::uniformIndexM(Cardinality::Card(Integer(1) << 65), cd), Integer(1) << 64);
  Script w{{0xdeadbeefull}};
  // The largest index, 2^64 - 1, still fits one word, so a single draw is enough.
  EXPECT_EQ(R::uniformIndexM(Cardinality::Card(Integer(1) << 64), w), Integer(0xdeadbeef));
  EXPECT_EQ(w.pos, 1u);
}

TEST(GenericUniform, TuplesAndUnit) {
  Script h{{1, 2, 3}};
  auto t = R::uniformM<std::tuple<std::uint8_t, std::uint16_t, std::uint32_t>>(h);
  EXPECT_EQ(t, std::tuple(1, 2, 3));
  Script p{{7, 9}};
  using Bytes = std::pair<std::uint8_t, std::uint8_t>;
  EXPECT_EQ(R::uniformM<Bytes>(p), Bytes(7, 9));
  // The script holds no words: a type with one value must be produced without drawing.
  Script none{{}};
  (void)R::uniformM<std::monostate>(none);
  (void)R::uniformRM<std::monostate>({}, {}, none);
  EXPECT_EQ(none.pos, 0u);
}

}  // namespace

// Encodings derived from generic representations: constructor codes and fields.
#include <Data/Binary/Generic.hpp>
#include <Kern/Describe.hpp>

#include <memory>
#include <utility>

#include "KernTest.hpp"
#include "ManyConstructors.hpp"
#include "SerialTest.hpp"

using namespace SerialTest;
namespace GR = Kern::GenericRep;

namespace {

// A list-like recursive type: Nil, or Cons with a byte and the rest.
struct List {
  std::vector<std::uint8_t> items;
  friend bool operator==(const List&, const List&) = default;
};

struct Pair2 {  // One constructor, two byte fields.
  std::uint8_t a = 0, b = 0;
  friend bool operator==(const Pair2&, const Pair2&) = default;
};

struct Unit1 {
  friend bool operator==(const Unit1&, const Unit1&) = default;
};

// A list of shared cells, so that a value a million deep is cheap to make
// and to drop (its destructor unlinks the cells one by one).
struct Chain {
  struct Cell;
  std::shared_ptr<const Cell> head;
  Chain() = default;
  Chain(const Chain&) = default;
  Chain& operator=(const Chain&) = default;
  ~Chain();
  static Chain of(std::size_t length);
};
struct Chain::Cell {
  std::uint8_t value;
  Chain rest;
};
Chain::~Chain() {
  // The cells are made mutable (make), so taking the rest out is allowed.
  while (head && head.use_count() == 1) head = std::exchange(const_cast<Cell&>(*head).rest.head, nullptr);
}
Chain Chain::of(std::size_t length) {
  Chain c;
  for (std::size_t i = 0; i < length; ++i) c.head = std::make_shared<Cell>(Cell{1, c});
  return c;
}

// Types described without constructors: one with no values at all, one
// that C++ can build although its description has none.
struct NoValue {
  NoValue() = delete;
  friend bool operator==(const NoValue&, const NoValue&) = default;
};
struct Hollow {};

}  // namespace

template <>
KERN_DESCRIBE(NoValue, Kern::Describe::Data<"NoValue", "Main">);
template <>
KERN_DESCRIBE(Hollow, Kern::Describe::Data<"Hollow", "Main">);
template <>
struct Data::Binary::Binary<NoValue> : Data::Binary::BinaryGeneric<NoValue> {};
template <>
struct Data::Binary::Binary<Hollow> : Data::Binary::BinaryGeneric<Hollow> {};

template <>
struct Kern::Generic<List> {
  using Cons = GR::M1<GR::Prod<GR::M1<GR::K1<std::uint8_t>>, GR::M1<GR::K1<List>>>>;
  using Rep = GR::M1<GR::Sum<GR::M1<GR::U1>, Cons>>;
  static Rep from(const List& x) {
    if (x.items.empty()) return {GR::Sum<GR::M1<GR::U1>, Cons>::L1({})};
    List rest{std::vector<std::uint8_t>(x.items.begin() + 1, x.items.end())};
    return {GR::Sum<GR::M1<GR::U1>, Cons>::R1({{{{x.items[0]}}, {{std::move(rest)}}}})};
  }
  static List to(Rep r) {
    if (r.unM1.isL1()) return {};
    const Cons& c = r.unM1.r1();
    List out{{c.unM1.left.unM1.unK1}};
    const List& rest = c.unM1.right.unM1.unK1;
    out.items.insert(out.items.end(), rest.items.begin(), rest.items.end());
    return out;
  }
};
template <>
struct Data::Binary::Binary<List> : Data::Binary::BinaryGeneric<List> {};

template <>
struct Kern::Generic<Chain> {
  using Cons = GR::M1<GR::Prod<GR::M1<GR::K1<std::uint8_t>>, GR::M1<GR::K1<Chain>>>>;
  using Rep = GR::M1<GR::Sum<GR::M1<GR::U1>, Cons>>;
  static Rep from(const Chain& x) {
    if (!x.head) return {GR::Sum<GR::M1<GR::U1>, Cons>::L1({})};
    return {GR::Sum<GR::M1<GR::U1>, Cons>::R1({{{{x.head->value}}, {{x.head->rest}}}})};
  }
  static Chain to(Rep r) {
    Chain out;
    if (r.unM1.isL1()) return out;
    const Cons& c = r.unM1.r1();
    out.head = std::make_shared<Chain::Cell>(Chain::Cell{c.unM1.left.unM1.unK1, c.unM1.right.unM1.unK1});
    return out;
  }
};
template <>
struct Data::Binary::Binary<Chain> : Data::Binary::BinaryGeneric<Chain> {};

template <>
struct Kern::Generic<Pair2> {
  using Rep = GR::M1<GR::M1<GR::Prod<GR::M1<GR::K1<std::uint8_t>>, GR::M1<GR::K1<std::uint8_t>>>>>;
  static Rep from(const Pair2& x) { return {{{{{x.a}}, {{x.b}}}}}; }
  static Pair2 to(Rep r) { return {r.unM1.unM1.left.unM1.unK1, r.unM1.unM1.right.unM1.unK1}; }
};
template <>
struct Data::Binary::Binary<Pair2> : Data::Binary::BinaryGeneric<Pair2> {};

template <>
struct Kern::Generic<Unit1> {
  using Rep = GR::M1<GR::M1<GR::U1>>;
  static Rep from(const Unit1&) { return {}; }
  static Unit1 to(Rep) { return {}; }
};
template <>
struct Data::Binary::Binary<Unit1> : Data::Binary::BinaryGeneric<Unit1> {};

TEST(Generic, OneConstructorHasNoCode) {
  roundTrip(Pair2{7, 9}, {7, 9});
  roundTrip(Unit1{}, {});
}

TEST(Generic, CodesNumberTheConstructorsInOrder) {
  roundTrip(Many<3>{0}, {0});
  roundTrip(Many<3>{2}, {2});
  const Outcome<Many<3>> bad = everySplit<Many<3>>({3});
  EXPECT_EQ(bad.message, "Unknown encoding for constructor");
  EXPECT_EQ(bad.offset, 1);
  // (A B) (C (D E)): the balanced nesting of five.
  for (std::uint8_t i = 0; i < 5; ++i) roundTrip(Many<5>{i}, {i});
  roundTrip(List{{7, 9}}, {1, 7, 1, 9, 0});
  EXPECT_EQ(everySplit<List>({1, 7}).message, "not enough bytes");
}

TEST(Generic, CodeWidthFollowsTheNumberOfConstructors) {
  roundTrip(Many<256>{255}, {0xFF});
  roundTrip(Many<257>{256}, {0x01, 0x00});
  roundTrip(Many<257>{0}, {0x00, 0x00});
  // Wider codes by the same rule; a type of 65537 constructors end to end
  // costs minutes of compile time, so the width rule is checked directly.
  static_assert(std::is_same_v<DB::detail::CodeWord<65536>, std::uint16_t>);
  static_assert(std::is_same_v<DB::detail::CodeWord<65537>, std::uint32_t>);
  static_assert(std::is_same_v<DB::detail::CodeWord<0x100000000ull>, std::uint32_t>);
  static_assert(std::is_same_v<DB::detail::CodeWord<0x100000001ull>, std::uint64_t>);
  roundTrip(Many<1000>{999}, {0x03, 0xE7});
  EXPECT_EQ(everySplit<Many<257>>({0x01, 0x01}).message, "Unknown encoding for constructor");
  EXPECT_EQ(everySplit<Many<257>>({0x01}).message, "not enough bytes");
  for (std::uint64_t i = 0; i < 256; ++i) EXPECT_EQ(DB::decode<Many<256>>(DB::encode(Many<256>{i})).i, i);
}

TEST(Generic, DeepRecursiveValuesFailInsteadOfExhaustingTheStack) {
  // Writing: a list of n cells nests n + 1 levels (the last one empty).
  const List atLimit{std::vector<std::uint8_t>(DB::maxNesting - 1, 5)};
  Bytes written;
  for (std::uint8_t x : atLimit.items) written.insert(written.end(), {1, x});
  written.push_back(0);
  EXPECT_EQ(encoded(atLimit), written);
  EXPECT_EQ(fed(DB::get<List>(), {written}).value, atLimit);
  const std::string refusal = "Data.Binary.put: nesting too deep";
  EXPECT_EQ(KernTest::errorText([] { (void)DB::encode(List{std::vector<std::uint8_t>(DB::maxNesting, 5)}); }), refusal);
  const Chain million = Chain::of(1'000'000);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(KernTest::errorText([&] { (void)DB::encode(million); }), refusal);
    EXPECT_THROW((void)DB::encode(million), Kern::ErrorCall);
    EXPECT_EQ(encoded(Chain::of(3)), (Bytes{1, 1, 1, 1, 1, 1, 0}));  // the count is back after a refusal
  }

  // Reading.
  Bytes deep;
  for (int i = 0; i <= DB::maxNesting; ++i) deep.insert(deep.end(), {1, 5});
  deep.push_back(0);
  EXPECT_EQ(fed(DB::get<List>(), {deep}).message, "nesting too deep");
}

TEST(Generic, ATypeWithoutConstructorsWritesAndReadsNothing) {
  EXPECT_EQ(encoded(Hollow{}), Bytes{});
  EXPECT_EQ(encoded(std::vector<Hollow>(3)), count(3));
  // Fed whole: a count or tag altered mid-read would ask for a value.
  EXPECT_EQ(encoded(std::vector<NoValue>{}), count(0));
  EXPECT_EQ(fed(DB::get<std::vector<NoValue>>(), {count(0)}).value, std::vector<NoValue>{});
  EXPECT_EQ(fed(DB::get<std::optional<NoValue>>(), {{0}}).value, std::optional<std::optional<NoValue>>(std::in_place));
  // Reading one takes no bytes; making the value is what raises.
  EXPECT_THROW((void)DB::decode<NoValue>(lazy({})), Kern::ErrorCall);
  EXPECT_THROW((void)DB::decode<Hollow>(lazy({})), Kern::ErrorCall);
  EXPECT_THROW((void)DB::decode<std::vector<NoValue>>(lazy(count(1))), Kern::ErrorCall);
}

// The encodings of containers over bool, whose std::vector<bool> storage (or
// staging) hands out proxies rather than references: each writes one byte an
// element and reads back the same value, however the input is fed.
#include <Data/Binary/Containers.hpp>
#include <Data/Binary/Numeric.hpp>
#include <Kern/Num/Integer/Ix.hpp>

#include "SerialTest.hpp"

using namespace SerialTest;

namespace {

namespace AB = Data::Array::Base;
// The element bytes of true, false, true, without the count that precedes them in a container.
const Bytes tft{1, 0, 1};

TEST(BoolElements, ListsAndNonEmptyLists) {
  roundTrip(std::vector<bool>{true, false, true}, cat({count(3), tft}));
  roundTrip(std::vector<bool>{}, count(0));
  // The head counts as an element: one plus a tail of two gives 3, the same bytes as the plain
  // list.
  roundTrip(Kern::NonEmpty<bool>{true, {false, true}}, cat({count(3), tft}));
  roundTrip(Kern::NonEmpty<bool>{false, {}}, cat({count(1), {0}}));
  roundTrip(std::array<bool, 3>{true, false, true}, cat({count(3), tft}));
  roundTrip(Data::Sequence::Seq<bool>({true, false, true}), cat({count(3), tft}));
  // Each inner list carries its own count, so the empty one still contributes a count of 0.
  roundTrip(std::vector<std::vector<bool>>{{true}, {}, {false, true}}, cat({count(3), count(1), {1}, count(0), count(2), {0, 1}}));
  // Any byte above 1 is not a bool.
  EXPECT_FALSE(everySplit<Kern::NonEmpty<bool>>(cat({count(2), {1, 2}})).ok);
}

TEST(BoolElements, MapsSetsTreesAndChoices) {
  // Entries are written in key order, not as listed: false sorts before true, giving 0, 1 and then
  // 1, 0.
  roundTrip(std::map<bool, bool>{{true, false}, {false, true}}, cat({count(2), {0, 1, 1, 0}}));
  roundTrip(std::set<bool>{true, false}, cat({count(2), {0, 1}}));
  using Tr = Data::Tree::Tree<bool>;
  // A node is its label, its number of children, then the children in turn; leaves end with a
  // count of 0.
  roundTrip(Tr{true, {Tr{false, {}}, Tr{true, {}}}}, cat({{1}, count(2), {0}, count(0), {1}, count(0)}));
  // A present false is 1 for presence and 0 for the value, so it must not come back as an empty
  // optional.
  roundTrip(std::optional<bool>(false), Bytes{1, 0});
  roundTrip(std::pair<bool, bool>(true, false), Bytes{1, 0});
  roundTrip(Kern::Either<bool, bool>(Kern::Right(true)), Bytes{1, 1});
}

TEST(BoolElements, ArraysBoxedAndUnboxed) {
  const auto u = AB::listArray<AB::UArray<std::int64_t, bool>>({0, 2}, {true, false, true});
  // Lower bound, upper bound, number of elements, then the elements.
  const Bytes b = cat({count(0), count(2), count(3), tft});
  EXPECT_EQ(encoded(u), b);
  const Outcome<AB::UArray<std::int64_t, bool>> back = everySplit<AB::UArray<std::int64_t, bool>>(b);
  ASSERT_TRUE(back.ok) << back.message;
  EXPECT_EQ(std::vector<bool>(back.value->begin(), back.value->end()), (std::vector<bool>{true, false, true}));
  // Starting at 1 separates the upper bound from the last offset: bounds 1 and 3 hold 3 - 1 + 1 =
  // 3 elements.
  const auto boxed = AB::listArray<AB::Array<std::int64_t, bool>>({1, 3}, {false, true, true});
  EXPECT_EQ(encoded(boxed), cat({count(1), count(3), count(3), {0, 1, 1}}));
  const auto boxedBack = DB::decode<AB::Array<std::int64_t, bool>>(DB::encode(boxed));
  EXPECT_EQ(std::vector<bool>(boxedBack.begin(), boxedBack.end()), (std::vector<bool>{false, true, true}));
}

}  // namespace

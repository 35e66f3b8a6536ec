// What a decoding builds that no input paid for (list elements that take no
// bytes, the empty slots of an array) comes out of one budget for the whole
// value, so that lists and arrays nested in one another cannot multiply it.
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <Data/Binary/Numeric.hpp>

#include "KernTest.hpp"
#include "SerialTest.hpp"

using namespace SerialTest;
namespace AB = Data::Array::Base;

namespace {

using Units = std::vector<std::monostate>;
using UA = AB::UArray<std::int64_t, std::int64_t>;
constexpr std::int64_t allowance = std::int64_t(1) << 20;

// The input of a list of n lists, each with the count k.
Bytes listsOf(std::int64_t n, std::int64_t k) {
  Bytes b = count(n);
  const Bytes each = count(k);
  for (std::int64_t i = 0; i < n; ++i) b.insert(b.end(), each.begin(), each.end());
  return b;
}
// The input of a list of n empty arrays over bounds (0, k - 1).
Bytes emptyArrays(std::int64_t n, std::int64_t k) {
  Bytes b = count(n);
  const Bytes each = cat({count(0), count(k - 1), count(0)});
  for (std::int64_t i = 0; i < n; ++i) b.insert(b.end(), each.begin(), each.end());
  return b;
}

// in fails to read as a T with this message at this offset, whole and split
// in two at each of the given places (each decoding here builds a million
// elements, too many to feed in every split under the sanitizers).
template <class T>
void failsSplitAt(const Bytes& in, std::initializer_list<std::size_t> splits, std::int64_t offset,
                  const std::string& message) {
  const Outcome<T> whole = fed(DB::get<T>(), {in});
  EXPECT_FALSE(whole.ok);
  EXPECT_EQ(whole.offset, offset);
  EXPECT_EQ(whole.message, message);
  for (const std::size_t i : splits)
    EXPECT_EQ(fed(DB::get<T>(), {Bytes(in.begin(), in.begin() + i), Bytes(in.begin() + i, in.end())}), whole)
        << "split at " << i;
}

}  // namespace

// Each inner list or array stays within what one alone may take; together
// they pass the budget, which the failure names at the element or array
// that passed it, however the input is fed.
TEST(Budget, NestedListsAndArraysShareOneBudget) {
  // Two lists of 2^20: the budget is 2^20 and one per byte consumed, so the
  // 25th element of the second list (24 bytes consumed) passes it.
  failsWith<std::vector<Units>>(listsOf(2, allowance), 24, "too many elements that occupy no bytes");
  // Two arrays of 2^20 empty slots: the second is refused before it is made.
  failsSplitAt<std::vector<UA>>(emptyArrays(2, allowance), {12, 32, 40, 50}, 56,
                                "array of 0 elements for bounds of 1048576 indices");
  // Lists and arrays take from the same budget.
  failsSplitAt<std::pair<Units, UA>>(cat({count(allowance / 2), count(0), count(allowance / 2 + 100), count(0)}),
                                     {8, 20}, 32, "array of 0 elements for bounds of 524389 indices");
  failsSplitAt<std::tuple<UA, Units>>(
      cat({count(1), count(allowance / 2), count(0), count(allowance / 2 + 100)}), {24, 30}, 32,
      "too many elements that occupy no bytes");
}

// A waiting decoder carries what it has taken, and each resume of one waiting
// state starts from that state's figure, not from what another resume took.
TEST(Budget, WaitingDecodersCarryTheirBudget) {
  const Bytes b = listsOf(2, allowance);
  DB::Decoder<std::vector<Units>> d = DB::runGetIncremental(DB::get<std::vector<Units>>());
  d = DB::pushChunk(std::move(d), strict(Bytes(b.begin(), b.begin() + 20)));
  ASSERT_TRUE(d.isPartial());
  const DB::Decoder<std::vector<Units>> waiting = d;
  const auto rest = DB::pushEndOfInput(DB::pushChunk(waiting, strict(Bytes(b.begin() + 20, b.end()))));
  EXPECT_TRUE(rest.isFail());
  EXPECT_EQ(rest.offset(), 24);
  EXPECT_EQ(rest.message(), "too many elements that occupy no bytes");
  // Resumed again with a short second list: the first resume took nothing
  // from this state.
  const Bytes small = count(7);
  const auto again = DB::pushEndOfInput(DB::pushChunk(waiting, strict(Bytes(small.begin() + 4, small.end()))));
  ASSERT_TRUE(again.isDone()) << again.message();
  ASSERT_EQ(again.value().size(), 2u);
  EXPECT_EQ(again.value()[0].size(), std::size_t(allowance));
  EXPECT_EQ(again.value()[1].size(), 7u);
}

// Inputs that pay for what they hold decode whole: elements that take no
// bytes in many small lists (the budget grows with the bytes consumed), an
// array at the limit, and a large list of real elements.
TEST(Budget, OrdinaryLargeInputsDecode) {
  const auto decodeAll = [](const auto& tag, const Bytes& b) {
    using T = std::decay_t<decltype(tag)>;
    const Outcome<T> o = fed(DB::get<T>(), {b});
    EXPECT_TRUE(o.ok) << o.message;
    return o;
  };
  // 2^17 lists of 9: 1.2 million elements that take no bytes in 1 MiB.
  const auto many = decodeAll(std::vector<Units>{}, listsOf(std::int64_t(1) << 17, 9));
  ASSERT_TRUE(many.value);
  EXPECT_EQ(many.value->size(), std::size_t(1) << 17);
  EXPECT_EQ(many.value->back().size(), 9u);
  // One array with 2^20 empty slots and 3 more paid for by its 24 bytes.
  const auto one = decodeAll(UA{}, cat({count(0), count(allowance + 2), count(0)}));
  ASSERT_TRUE(one.value);
  EXPECT_EQ(AB::numElements(*one.value), allowance + 3);
  // A list of a million numbers takes nothing from the budget.
  const std::vector<std::int64_t> big(std::size_t{1} << 20, 5);
  const auto numbers = decodeAll(std::vector<std::int64_t>{}, encoded(big));
  ASSERT_TRUE(numbers.value);
  EXPECT_EQ(*numbers.value, big);
}

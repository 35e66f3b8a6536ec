#include <gtest/gtest.h>

#include <Data/Vector/Rorariruzi.hpp>

#include <algorithm>
#include <ranges>
#include <sstream>
#include <string>
#include <vector>

#include "TableSupport.hpp"

using namespace tsupport;

namespace {

using STable = I::Dictionary<RealWorld, B::MVector, std::string, B::MVector, Int>;

static_assert(std::ranges::forward_range<UTable>);
static_assert(std::ranges::forward_range<STable>);
static_assert(std::ranges::forward_range<const STable&>);

template <class D>
auto entries(const D& t) {
  std::vector<std::pair<typename D::key_type, typename D::mapped_type>> v;
  for (auto e : t) v.push_back(std::move(e));
  return v;
}

// Iteration is the order of toList: ascending slots, freed slots skipped,
// a freed slot's reuse in its place.
TEST(TableFace, IteratesTheLiveEntriesInSlotOrder) {
  auto t = newU();
  EXPECT_TRUE(entries(t).empty());
  EXPECT_EQ(t.begin(), t.end());
  for (Int k : {10, 20, 30, 40, 50, 60, 70}) I::insert(t, k, k + 1);  // grows past the first capacity
  I::delete_(t, 10);
  I::delete_(t, 40);
  EXPECT_EQ(entries(t), I::toList(t));
  EXPECT_EQ(entries(t), (std::vector<std::pair<Int, Int>>{{20, 21}, {30, 31}, {50, 51}, {60, 61}, {70, 71}}));
  I::insert(t, 80, 81);  // takes the last freed slot
  EXPECT_EQ(entries(t), I::toList(t));
  EXPECT_EQ(std::ranges::count_if(t, [](const auto& e) { return e.second > 50; }), 4);
  I::delete_(t, 20);
  I::delete_(t, 30);
  I::delete_(t, 50);
  I::delete_(t, 60);
  I::delete_(t, 70);
  I::delete_(t, 80);
  EXPECT_TRUE(entries(t).empty());
}

// Keys are taken as the table's key type: string literals for string keys,
// integers of another width for Int keys.
TEST(TableFace, KeysConvertToTheKeyType) {
  auto s = I::initialize<B::MVector, std::string, B::MVector, Int>(IO{}, 4);
  I::insert(s, "one", 1);
  I::insert(s, "two", 2);
  EXPECT_EQ(I::lookup(s, "one"), std::optional<Int>(1));
  EXPECT_TRUE(I::member(s, "two"));
  EXPECT_EQ(I::at(s, "two"), 2);
  EXPECT_EQ(I::findWithDefault(s, 7, "three"), 7);
  I::delete_(s, "one");
  EXPECT_FALSE(I::member(s, "one"));
  auto u = newU();
  const short narrow = 3;
  const unsigned wide = 4;
  I::insert(u, narrow, 30);
  I::insert(u, wide, 40);
  EXPECT_EQ(I::lookup(u, 3), std::optional<Int>(30));
  EXPECT_EQ(I::at(u, 4u), 40);
}

TEST(TableFace, BuildsFromABracedList) {
  auto t = Data::Vector::Rorariruzi::fromList<U::MVector, U::MVector, Int, Int>(IO{}, {{1, 10}, {2, 20}, {1, 11}});
  EXPECT_EQ(entries(t), (std::vector<std::pair<Int, Int>>{{1, 11}, {2, 20}}));
  auto s = I::fromList<B::MVector, B::MVector>(IO{}, {std::pair<std::string, Int>{"a", 1}});
  EXPECT_EQ(I::at(s, "a"), 1);
}

TEST(TableFace, PrintsComparesAndKnowsIdentity) {
  std::ostringstream os;
  os << I::getFastRem(5) << ';';
  EXPECT_EQ(os.str(), "FastRem {frmPrime = 5, _frmMulHi = 7378697629483820647, _frmShift = 1};");
  EXPECT_TRUE((I::getFastRem(5) <=> I::getFastRem(7)) < 0);
  EXPECT_TRUE((I::getFastRem(7) <=> I::getFastRem(7)) == 0);
  auto t = newU();
  I::insert(t, 1, 2);
  const auto f = I::unsafeFreeze(t);
  std::ostringstream fs;
  fs << f;
  EXPECT_EQ(fs.str(), Kern::showUtf8(f));
  EXPECT_TRUE((f <=> f) == 0);
  auto c = I::clone(t);
  EXPECT_TRUE(Kern::ptrEq(t, UTable(t)));
  EXPECT_FALSE(Kern::ptrEq(t, c));
}

}  // namespace

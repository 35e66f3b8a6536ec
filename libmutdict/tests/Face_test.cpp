/*
 * Exercises the hash table through its free functions and its members, checking that both views of
 * one table agree. The tests fill tables, read them back by iteration or lookup, and compare with
 * literal lists or with I::toList. Table variables are handles: a copy refers to the same table,
 * so an edit through one handle shows in another, and only clone gives a separate one. Two helpers
 * carry the repeated work, one gathering entries in iteration order and one sweeping a range of
 * present and absent keys.
 */
#include <gtest/gtest.h>

#include <Data/Vector/Rorariruzi.hpp>

#include <algorithm>
#include <ranges>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "KernTest.hpp"
#include "TableSupport.hpp"

using namespace tsupport;

namespace {

using STable = I::Dictionary<RealWorld, B::MVector, std::string, B::MVector, Int>;

static_assert(std::ranges::forward_range<UTable>);
static_assert(std::ranges::forward_range<STable>);
// The const form matters because the helpers below take the table by const reference and iterate
// it there.
static_assert(std::ranges::forward_range<const STable&>);

template <class D>
auto entries(const D& t) {
  // Nothing is sorted, so a comparison with this result checks the order of the entries as well as
  // their contents.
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
  // The slot of 40 was freed after that of 10, so 80 is listed between 30 and 50.
  I::insert(t, 80, 81);  // takes the last freed slot
  EXPECT_EQ(entries(t), I::toList(t));
  // The values are now 21, 31, 81, 51, 61 and 71, and four of them exceed 50.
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
  // The default comes before the key in this call.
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
  // Key 1 occurs twice: the later value 11 wins, but the entry keeps its first place. The nested
  // braces have no type to deduce from, so the key and value types are spelled out.
  auto t = Data::Vector::Rorariruzi::fromList<U::MVector, U::MVector, Int, Int>(IO{}, {{1, 10}, {2, 20}, {1, 11}});
  EXPECT_EQ(entries(t), (std::vector<std::pair<Int, Int>>{{1, 11}, {2, 20}}));
  auto s = I::fromList<B::MVector, B::MVector>(IO{}, {std::pair<std::string, Int>{"a", 1}});
  EXPECT_EQ(I::at(s, "a"), 1);
}

TEST(TableFace, PrintsComparesAndKnowsIdentity) {
  std::ostringstream os;
  os << I::getFastRem(5) << ';';
  EXPECT_EQ(os.str(), "FastRem {frmPrime = 5, _frmMulHi = 7378697629483820647, _frmShift = 1};");
  // The multiplier for 5 is larger than the one for 7, so this order holds only if the prime is
  // compared first.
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

// Keys 0, 3, ..., 297 present with value 10 k, inserted into a table that
// grows several times on the way.
template <class D, class Key>
void checkMembers(const D& t, Key key) {
  for (Int k = -5; k < 320; ++k) {
    // In C++ -3 % 3 is 0, so the lower bound is needed to count -3 as absent; 300 is likewise a
    // multiple of 3 past the last key.
    const bool present = k >= 0 && k < 300 && k % 3 == 0;
    const auto* p = t.find(key(k));
    EXPECT_EQ(p != nullptr, present) << k;
    EXPECT_EQ(t.contains(key(k)), present) << k;
    EXPECT_EQ(I::member(t, key(k)), present) << k;
    if (present) {
      EXPECT_EQ(*p, 10 * k) << k;
      // Equal addresses show that at returns a reference to the stored value that find points to,
      // not to a copy.
      EXPECT_EQ(&t.at(key(k)), p) << k;
    } else {
      EXPECT_EQ(KernTest::errorText([&] { (void)t.at(key(k)); }), "KeyNotFoundException!") << k;
    }
  }
  EXPECT_EQ(t.size(), 100u);
  EXPECT_FALSE(t.empty());
}

TEST(TableFace, MembersOverPresentAndAbsentKeys) {
  auto u = newU();
  // A starting size of 1 makes the hundred insertions below force growth.
  auto s = I::initialize<B::MVector, std::string, B::MVector, Int>(IO{}, 1);
  auto d = I::initialize<St::MVector, Int, St::MVector, double>(IO{}, 1);
  EXPECT_TRUE(u.empty() && s.empty() && d.empty());
  EXPECT_EQ(KernTest::errorText([&] { (void)s.at("x"); }), "KeyNotFoundException!");
  for (Int k = 0; k < 300; k += 3) {
    u.insert(k, 10 * k);
    s.insert(std::to_string(k), 10 * k);
    d.insert(k, 10.0 * double(k));
  }
  checkMembers(u, [](Int k) { return k; });
  checkMembers(s, [](Int k) { return std::to_string(k); });
  checkMembers(d, [](Int k) { return k; });
}

// insert replaces the value of an equal key, erase reports what it removed;
// the table is the one every copy of the handle sees.
TEST(TableFace, InsertAndEraseMembersChangeTheTable) {
  auto t = newU();
  // A const handle still sees later edits, since constness applies to the handle and not to the
  // shared table.
  const UTable same = t;
  t.insert(1, 10);
  t.insert(2, 20);
  const Int* p = t.find(1);
  t.insert(1, 11);
  EXPECT_EQ(t.find(1), p);  // the same slot, rewritten
  EXPECT_EQ(*p, 11);
  EXPECT_EQ(same.size(), 2u);
  EXPECT_EQ(t.erase(1), 1u);
  EXPECT_EQ(t.erase(1), 0u);
  EXPECT_EQ(t.erase(3), 0u);
  EXPECT_EQ(same.find(1), nullptr);
  EXPECT_EQ(entries(t), (std::vector<std::pair<Int, Int>>{{2, 20}}));
  EXPECT_EQ(t.erase(2), 1u);
  EXPECT_TRUE(same.empty());
}

// String keys are looked up by a view, whose hash code is the string's.
TEST(TableFace, StringKeysTakeViewsAndLiterals) {
  static_assert(std::is_same_v<STable::key_arg, std::string_view>);
  static_assert(std::is_same_v<UTable::key_arg, const Int&>);
  auto s = I::initialize<B::MVector, std::string, B::MVector, Int>(IO{}, 4);
  const std::string longKey(40, 'k');
  s.insert("one", 1);
  s.insert(longKey, 2);
  // Insertion hashes the string and lookup hashes the view, so unequal codes would make a stored
  // key unfindable.
  EXPECT_EQ(I::detail::hashCodeOf(std::string_view(longKey)), I::detail::hashCodeOf(longKey));
  EXPECT_EQ(s.at("one"), 1);
  EXPECT_EQ(*s.find(std::string_view(longKey)), 2);
  EXPECT_EQ(*s.find(longKey), 2);
  // The view is 39 of the 40 characters in the same buffer, so a match here would mean that length
  // was ignored.
  EXPECT_FALSE(s.contains(std::string_view(longKey).substr(1)));
  EXPECT_EQ(s.erase("one"), 1u);
  EXPECT_FALSE(s.contains("one"));
}

}  // namespace

// The maps and sets as ordinary C++ containers: iteration in trie order,
// streams, comparison operators, initializer lists, converting key
// parameters, std::hash; and the list builders' treatment of counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <functional>
#include <iterator>
#include <ranges>
#include <span>
#include <cstddef>
#include <sstream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <Kern/Lazy.hpp>
#include <Kern/Show.hpp>

#include <Data/HashMap/Internal/Array.hpp>
#include <Data/HashMap/Read.hpp>
#include <Data/HashMap/Strict.hpp>
#include <Data/HashSet.hpp>
#include <Data/HashSet/Read.hpp>

#include "KernTest.hpp"
#include "support/TrieTestSupport.hpp"

namespace {

namespace HM = Data::HashMap::Internal;
namespace HS = Data::HashSet;
namespace A = Data::HashMap::Internal::Array;
using trietest::WeakHashing;

using LM = HM::HashMap<long, long>;
using WM = HM::HashMap<long, long, WeakHashing>;
using LS = HS::HashSet<long>;
using WS = HS::HashSet<long, WeakHashing>;

// Checked at compile time, so a map or set that loses its multi-pass iteration or its ordering
// stops the build before a test can run.
static_assert(std::ranges::forward_range<HM::HashMap<long, long>>);
static_assert(std::ranges::forward_range<HS::HashSet<long>>);
static_assert(std::forward_iterator<LM::const_iterator>);
static_assert(std::forward_iterator<LS::const_iterator>);
// Map iteration yields the leaf by const reference, not a key/value pair; set iteration yields the
// bare element. Loops may therefore bind [k, v] to a map entry or name l.key and l.value.
static_assert(std::same_as<std::ranges::range_reference_t<const LM&>, const HM::Leaf<long, long>&>);
static_assert(std::same_as<std::ranges::range_reference_t<const LS&>, const long&>);
static_assert(std::three_way_comparable<LM, std::weak_ordering>);
static_assert(std::three_way_comparable<LS, std::weak_ordering>);
// Without an order on the values there is none on the maps.
struct NoOrder {
  bool operator==(const NoOrder&) const = default;
};
// This holds only if the map's ordering drops out through a constraint. An error raised inside the
// operator's body would break the build instead of making the concept false.
static_assert(!std::three_way_comparable<HM::HashMap<long, NoOrder>>);
static_assert(std::is_default_constructible_v<std::hash<LM>> && std::is_default_constructible_v<std::hash<LS>>);

// Many collisions and deep paths under WeakHashing, a Full node under the
// identity of 0..99.
std::vector<long> someKeys() {
  // Gives 300 distinct keys in steps of 7, from -40 up to 299 * 7 - 40 = 2053, so negative keys
  // are covered too.
  std::vector<long> ks;
  for (long i = 0; i < 300; ++i) ks.push_back(i * 7 - 40);
  return ks;
}

TEST(HashMapFace, IterationIsTheTrieOrderOfToList) {
  std::vector<std::pair<long, long>> pairs;
  for (long k : someKeys()) pairs.emplace_back(k, k * k);
  const WM weak = HM::fromList<long, long, WeakHashing>(pairs);
  const LM plain = HM::fromList<long, long>(pairs);
  // Only the plain map fits in this list: the weakly hashed one has another type and gets its own
  // loop below.
  for (const auto* m : {&plain}) {
    std::vector<std::pair<long, long>> seen;
    for (const auto& [k, v] : *m) seen.emplace_back(k, v);
    EXPECT_EQ(seen, HM::toList(*m));
  }
  // This walk also serves as the reference for the iterator checks below, which index into it by
  // position.
  std::vector<std::pair<long, long>> seen;
  for (const auto& l : weak) seen.emplace_back(l.key, l.value);
  EXPECT_EQ(seen, HM::toList(weak));
  EXPECT_EQ(std::ranges::distance(weak), HM::size(weak));

  // Forward iterators: a copy walks on independently.
  auto it = weak.begin();
  std::advance(it, 5);
  // The copy stays at position 5 while the original moves on to 6. Iterators sharing their path
  // state would make the copy move as well.
  auto copy = it;
  ++it;
  EXPECT_EQ(copy->key, seen[5].first);
  EXPECT_EQ(it->key, seen[6].first);
  EXPECT_EQ(std::next(copy), it);

  // Algorithms over the range.
  EXPECT_EQ(std::ranges::count_if(weak, [](const auto& l) { return l.value % 2 == 0; }),
            std::ranges::count_if(pairs, [](const auto& p) { return p.second % 2 == 0; }));
  // The two iterators come from separate temporary maps, so the end position of an empty map must
  // not depend on which object it was taken from.
  EXPECT_EQ(LM().begin(), LM().end());
  EXPECT_EQ(std::ranges::distance(HM::singleton<long, long>(1, 2)), 1);
}

TEST(HashMapFace, IterationWalksShapesDeeperThanAValidTrie) {
  // Hand-built chains of one-child branches, deeper than the cursor's inline
  // path, beside a shallow leaf: the walk spills to the heap and comes back.
  for (int depth : {15, 16, 17, 40}) {
    // The chain grows from the inside out: it starts as a leaf for key 7, and each round puts one
    // more single-child branch above it.
    LM deep = LM::Leaf(7, HM::Leaf<long, long>{7, 70});
    for (int i = 0; i < depth; ++i) {
      // The span refers to this copy of the previous level, not to the variable that is being
      // assigned.
      const LM child = deep;
      deep = LM::BitmapIndexed(1, std::span<const LM>(&child, 1));
    }
    const LM second = LM::Leaf(2, HM::Leaf<long, long>{2, 20});
    const LM kids[] = {deep, second, deep};
    // Three bits are set for the three children, as the bitmap must match the child count. With
    // depth 15 the outer leaves lie below 16 branches, counting this one. The same chain is used
    // on both sides of the shallow leaf, so key 7 is met twice and the walk must give 3 entries.
    const LM top = LM::BitmapIndexed(0b111, std::span<const LM>(kids));
    std::vector<std::pair<long, long>> seen;
    for (const auto& [k, v] : top) seen.emplace_back(k, v);
    EXPECT_EQ(seen, HM::toList(top)) << depth;
    EXPECT_EQ(seen.size(), 3u) << depth;
    EXPECT_EQ(HM::compare(top, top), Kern::Ordering::EQ) << depth;
  }
}

TEST(HashMapFace, SetIterationIsTheElementOrderOfToList) {
  const WS s = HS::fromList<long, WeakHashing>(someKeys());
  // The iterator-pair constructor can measure a forward range before copying it, so this also
  // relies on a second walk giving the same elements.
  std::vector<long> seen(s.begin(), s.end());
  EXPECT_EQ(seen, HS::toList(s));
  EXPECT_EQ(LS().begin(), LS().end());
  EXPECT_TRUE(std::ranges::all_of(s, [&](long x) { return HS::member(x, s); }));
}

TEST(HashMapFace, StreamsWriteTheTextFormAndReadItBack) {
  const LM m{{1, 10}, {2, 20}};
  const LS s{3, 1};
  std::ostringstream os;
  os << m << ' ' << s;
  EXPECT_EQ(os.str(), Kern::showUtf8(m) + " " + Kern::showUtf8(s));

  // Two blanks separate the values, so the second extraction must skip leading space. Each one
  // must also stop right after its closing bracket, or the word at the end would be lost.
  std::istringstream is("fromList [(1,10),(2,20)]  fromList [3,1] tail");
  LM m2;
  LS s2;
  is >> m2 >> s2;
  ASSERT_TRUE(is);
  EXPECT_EQ(m2, m);
  EXPECT_EQ(s2, s);
  std::string rest;
  is >> rest;
  EXPECT_EQ(rest, "tail");

  // No parse: failbit, the target untouched.
  const struct { const char* text; } bad[] = {{"fromList [(1,"}, {"fromlist []"}, {"[(1,2)]"}, {""}};
  for (const auto& c : bad) {
    std::istringstream in(c.text);
    // The target starts with entries in it, so clearing it or storing a partial result before the
    // parse fails would show up.
    LM keep = m;
    in >> keep;
    EXPECT_TRUE(in.fail()) << c.text;
    EXPECT_EQ(keep, m) << c.text;
  }
}

TEST(HashMapFace, ThreeWayComparisonAgreesWithCompare) {
  // Each map is compared with each other one and with itself. The lists {1, 62} and {62, 1} hold
  // the same entries in opposite order, which gives an equal pair of separately built maps.
  std::vector<WM> maps{WM(),
                       WM{{1, 1}},
                       WM{{1, 2}},
                       WM{{2, 1}},
                       WM{{1, 1}, {62, 1}},
                       WM{{1, 1}, {62, 2}},
                       WM{{62, 1}, {1, 1}},
                       WM{{0, 0}, {61, 0}, {122, 0}}};
  for (const auto& x : maps)
    for (const auto& y : maps) {
      const auto want = Kern::toStd(HM::compare(x, y));
      EXPECT_EQ(x <=> y, want);
      EXPECT_EQ(x == y, want == 0);
      EXPECT_EQ(x < y, want < 0);
      EXPECT_EQ(std::compare_three_way{}(x, y), want);
    }
  const LS a{1, 2}, b{1, 3};
  EXPECT_EQ(a <=> b, Kern::toStd(Data::HashSet::Internal::compare(a, b)));
  // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
  // inside the braces.
  EXPECT_EQ(a <=> (LS{2, 1}), std::weak_ordering::equivalent);
}

TEST(HashMapFace, InitializerListsBuildAsFromList) {
  // Key 1 is given twice and the later value wins, so the map has two entries and the lookup finds
  // 11.
  const LM m{{1, 10}, {2, 20}, {1, 11}};
  EXPECT_EQ(m, (HM::fromList<long, long>({{1, 10}, {2, 20}, {1, 11}})));
  EXPECT_EQ(HM::lookup(1, m), 11);
  const WS s{0, 61, 122, 0};
  EXPECT_EQ(s, (HS::fromList<long, WeakHashing>(std::vector<long>{0, 61, 122})));
  EXPECT_EQ(HS::size(s), 3);
  EXPECT_TRUE(HM::null(LM{}));
}

TEST(HashMapFace, KeyParametersTakeWhatConvertsToTheKey) {
  HM::HashMap<std::string, long> names;
  // The literal is a character array, not a std::string. The key type has to come from the map
  // argument, with the literal then converted to it.
  names = HM::insert("one", 1, names);
  names = Data::HashMap::Strict::insert("two", 2, names);
  EXPECT_EQ(HM::lookup("one", names), 1);
  EXPECT_TRUE(HM::member("two", names));
  EXPECT_EQ(HM::findWithDefault(0, "three", names), 0);
  EXPECT_EQ(HM::at(names, "two"), 2);
  EXPECT_EQ(HM::size(HM::delete_("one", names)), 1);
  // The deletion above returned a new map and left this one as it was, so "one" is still present
  // and goes from 1 to 2.
  EXPECT_EQ(HM::lookup("one", HM::adjust([](long v) { return v + 1; }, "one", names)), 2);

  const HM::HashMap<std::int64_t, int> m{{3, 30}};
  EXPECT_EQ(HM::lookup(3, m), 30);
  EXPECT_EQ(HM::lookup(std::int8_t{3}, m), 30);
  const HS::HashSet<std::string> s{"a"};
  EXPECT_TRUE(HS::member("a", HS::insert("b", s)));
  EXPECT_FALSE(HS::member("a", HS::delete_("a", s)));
}

TEST(HashMapFace, MapsAndSetsAreKeysOfStandardContainers) {
  // Two of the three maps are equal, so the container keeps 2. This needs equal maps to have equal
  // hashes as well as to compare equal.
  std::unordered_set<LM> maps{LM{{1, 1}}, LM{{1, 1}}, LM{{1, 2}}};
  EXPECT_EQ(maps.size(), 2u);
  std::unordered_set<LS> sets{LS{1, 2}, LS{2, 1}};
  EXPECT_EQ(sets.size(), 1u);
  EXPECT_EQ(std::hash<LM>{}(LM{{1, 1}}), static_cast<std::size_t>(Kern::hash(LM{{1, 1}})));
}

TEST(HashMapFace, IdentityIsKernPtrEq) {
  const LM m{{1, 10}, {2, 20}};
  // A copy shares its root with the source, while an equal map built separately does not. Empty
  // maps count as identical even when constructed apart.
  EXPECT_TRUE(Kern::ptrEq(m, LM(m)));
  EXPECT_FALSE(Kern::ptrEq(m, LM{{1, 10}, {2, 20}}));
  EXPECT_TRUE(Kern::ptrEq(LM(), LM()));
  const LS s{1, 2};
  EXPECT_TRUE(Kern::ptrEq(s, HS::insert(1, s)));  // a present element: the set itself
  EXPECT_FALSE(Kern::ptrEq(s, HS::insert(3, s)));
  EXPECT_TRUE(ptrEq(HS::Internal::Unit{}, HS::Internal::Unit{}));  // found by lookup on the argument
  const auto a = A::fromList<long>(2, std::vector<long>{1, 2});
  EXPECT_TRUE(Kern::ptrEq(a, A::Array<long>(a)));
  EXPECT_FALSE(Kern::ptrEq(a, A::fromList<long>(2, std::vector<long>{1, 2})));
}

// Spare child slots: the list builders make every node at its final size.
template <class M>
std::size_t spareSlots(const M& t) {
  // These shapes have no child slots, so the recursion ends here before the branch-only fields are
  // read.
  if (t.isEmpty() || HM::isLeafOrCollision(t)) return 0;
  std::size_t n = t.node()->spare;
  for (const auto& c : t.children()) n += spareSlots(c);
  return n;
}

TEST(HashMapFace, SetsBuildInPlaceAsMapsDo) {
  std::vector<long> ks;
  // The factor leaves 56132 modulo the prime 100003, so the 5000 keys are distinct and scattered:
  // 0, 56132, 12261 and so on. The largest product is about 1.3e13 and needs 64 bits.
  for (long i = 0; i < 5000; ++i) ks.push_back(i * 2654435761L % 100003);
  std::vector<std::pair<long, HS::Internal::Unit>> units;
  for (long k : ks) units.emplace_back(k, HS::Internal::Unit{});
  const auto set = HS::fromList<long>(ks);
  const auto map = HM::fromList<long, HS::Internal::Unit>(units);
  EXPECT_EQ(spareSlots(map), 0u);
  EXPECT_EQ(spareSlots(set.asMap()), 0u);
  EXPECT_TRUE(HM::equalKeys(set.asMap(), map));
  // The image of a set is built the same way.
  const auto image = HS::map([](long x) { return x / 2; }, set);
  EXPECT_EQ(spareSlots(image.asMap()), 0u);
  EXPECT_TRUE(HM::Debug::isValid(image.asMap()));

  // Equal elements: the first stays alone in its leaf, the later one in a bucket.
  using TS = HS::HashSet<trietest::HKey, trietest::HKeyHashing>;
  const TS alone = HS::fromList<trietest::HKey, trietest::HKeyHashing>(
      std::vector<trietest::HKey>{trietest::key(5, 1, 1), trietest::key(5, 1, 2)});
  // With nothing else at hash 5, the second equal element is dropped and tag 1 stays.
  EXPECT_EQ(HS::toList(alone).at(0).tag, 1);
  const TS bucket = HS::fromList<trietest::HKey, trietest::HKeyHashing>(
      std::vector<trietest::HKey>{trietest::key(5, 1, 1), trietest::key(5, 2, 0), trietest::key(5, 1, 2)});
  // The key with id 2 turns the leaf into a bucket before the last element arrives. That element
  // then replaces its equal, so id 1 ends with tag 2 and id 2 keeps tag 0.
  for (const auto& k : HS::toList(bucket)) EXPECT_EQ(k.tag, k.id == 1 ? 2 : 0);
}

// The elements 0, 1, ... n-1 (endless for a negative n) through an input
// iterator that cannot tell the distance to its end.
struct Counting {
  long n;
  struct End {};
  struct It {
    using value_type = long;
    using difference_type = std::ptrdiff_t;
    long i;
    long n;
    long operator*() const { return i; }
    It& operator++() {
      ++i;
      return *this;
    }
    // Returning void is enough for an input iterator but rules out a forward one, so builders must
    // manage with a single pass.
    void operator++(int) { ++i; }
    // The sign test comes first, so a negative n never reaches the end, while n = 0 is at the end
    // from the start.
    bool operator==(End) const { return n >= 0 && i >= n; }
  };
  It begin() const { return {0, n}; }
  End end() const { return {}; }
};
Counting unsized(long n) { return Counting{n}; }
Counting endless() { return Counting{-1}; }
static_assert(std::ranges::input_range<Counting> && !std::ranges::sized_range<Counting>);

TEST(HashMapFace, ArrayListBuildersDoNotTrustTheirCount) {
  const struct {
    std::int64_t n;
    const char* text;
  } refused[] = {
      {-1, "Data.HashMap.Internal.Array.fromList: negative count -1"},
      {INT64_MIN, "Data.HashMap.Internal.Array.fromList: negative count -9223372036854775808"},
      {INT64_MAX, "Data.HashMap.Internal.Array.fromList: count 9223372036854775807 too large"},
      {INT64_MAX / 8, "Data.HashMap.Internal.Array.fromList: count 1152921504606846975 too large"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(KernTest::errorText([&] { (void)A::fromList<long>(c.n, std::vector<long>{1, 2}); }), c.text);
    // The count must be refused before any element is read, since draining this source would never
    // finish.
    EXPECT_EQ(KernTest::errorText([&] { (void)A::fromList<long>(c.n, endless()); }), c.text);
  }
  EXPECT_EQ(KernTest::errorText([] { (void)A::fromListPrime<long>(-2, endless()); }),
            "Data.HashMap.Internal.Array.fromList': negative count -2");

  // Within range: the list is read up to the count, what it does not reach is
  // the placeholder, what lies past it is never read.
  EXPECT_EQ(A::toList(A::fromList<long>(3, unsized(3))), (std::vector<long>{0, 1, 2}));
  EXPECT_EQ(A::toList(A::fromList<long>(4, endless())), (std::vector<long>{0, 1, 2, 3}));
  EXPECT_EQ(A::toList(A::fromListPrime<long>(2, unsized(5))), (std::vector<long>{0, 1}));
  // Lazy elements let the unfilled slot exist without failing. Slots 0 and 1 are filled, the
  // length is still 3, and only forcing slot 2 raises the error.
  const auto shortList = A::fromList<Kern::Lazy<long>>(3, unsized(2));
  ASSERT_EQ(A::length(shortList), 3);
  EXPECT_EQ(KernTest::errorText([&] { (void)shortList[2].value(); }), "Data.HashMap.Internal.Array: Undefined element");
  EXPECT_EQ(A::length(A::fromList<long>(0, endless())), 0);

  // The checked builder wants exactly n, and reads a list once.
  EXPECT_EQ(A::toList(A::checked::fromList<long>(3, unsized(3))), (std::vector<long>{0, 1, 2}));
  // The message gives the list's real length, so the builder reads on to the end after passing the
  // count. An endless source must not be given to it.
  EXPECT_EQ(KernTest::errorText([] { (void)A::checked::fromList<long>(2, unsized(3)); }),
            "Data.HashMap.Internal.Array.fromList: count 2 for a list of 3");
  // A negative count gets no message of its own here; it is reported as a mismatch with the
  // length.
  EXPECT_EQ(KernTest::errorText([] { (void)A::checked::fromList<long>(-1, std::vector<long>{}); }),
            "Data.HashMap.Internal.Array.fromList: count -1 for a list of 0");
}

}  // namespace

// Member access on the maps and sets: size, empty, contains, find, at, and
// insert and erase returning new versions; lookups by a view of a string
// key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Lazy.hpp>

#include <Data/HashMap/Lazy.hpp>
#include <Data/HashMap/Strict.hpp>
#include <Data/HashSet.hpp>

#include "KernTest.hpp"
#include "support/TrieTestSupport.hpp"

namespace {

namespace HM = Data::HashMap::Internal;
namespace HS = Data::HashSet;
using trietest::WeakHashing;

// Keys 0, 3, 6, ... present with value k * 10; WeakHashing puts many of them
// in Collision nodes and deep chains, the default hashing in Full nodes.
template <class M>
M everyThird() {
  // The loop gives keys 0, 3, ..., 297, which is exactly 100 entries. checkLookups depends on that
  // count, on the bound 300 and on the value rule, so a change here has to be made there too.
  std::vector<std::pair<long, long>> ps;
  for (long k = 0; k < 300; k += 3) ps.emplace_back(k, k * 10);
  // Only the hashing policy is taken from M. Key and value are fixed as long, so M has to be a map
  // from long to long for the return to convert.
  return HM::fromList<long, long, typename M::hashing>(ps);
}

// The argument must hold what everyThird builds, since the expected answers are computed from the
// key alone.
template <class M>
void checkLookups(const M& m) {
  // The range runs past both ends of the stored keys, so absent keys are tried below 0, above 297
  // and in the gaps between multiples of three.
  for (long k = -61; k < 320; ++k) {
    // The test k >= 0 is needed because a negative multiple passes the remainder test: -3 % 3 is 0
    // in C++, yet -3 is not stored.
    const bool present = k >= 0 && k < 300 && k % 3 == 0;
    const long* p = m.find(k);
    // Pointers are compared, not values: both lookups must reach the same stored object, and both
    // must give null for an absent key.
    EXPECT_EQ(p, HM::lookupRaw(k, m)) << k;
    EXPECT_EQ(m.contains(k), present) << k;
    if (present) {
      // This is an ASSERT because the next line dereferences p; a null pointer would otherwise
      // crash the run instead of reporting the key.
      ASSERT_NE(p, nullptr) << k;
      EXPECT_EQ(*p, k * 10);
      // Equal addresses show that at returns a reference to the stored value and not to a
      // temporary copy.
      EXPECT_EQ(&m.at(k), p) << k;
    } else {
      EXPECT_EQ(p, nullptr) << k;
      // An absent key makes at raise an error where find returns null. The text does not name the
      // key, so one string serves for each absent k.
      EXPECT_EQ(KernTest::errorText([&] { (void)m.at(k); }), "Data.HashMap.Internal.(!): key not found") << k;
    }
  }
  EXPECT_EQ(m.size(), 100u);
  EXPECT_FALSE(m.empty());
}

TEST(HashMapMembers, LookupsOverPresentAndAbsentKeys) {
  checkLookups(everyThird<HM::HashMap<long, long>>());
  checkLookups(everyThird<HM::HashMap<long, long, WeakHashing>>());
  // A default-constructed map must answer every member without a root entry to look at, so
  // absent-key behaviour is checked on it separately.
  const HM::HashMap<long, long> none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.size(), 0u);
  EXPECT_EQ(none.find(0), nullptr);
  EXPECT_FALSE(none.contains(0));
  EXPECT_EQ(KernTest::errorText([&] { (void)none.at(0); }), "Data.HashMap.Internal.(!): key not found");
}

// at carries (!)'s call-site record, as the free form does.
TEST(HashMapMembers, AtRaisesTheErrorOfBang) {
  const HM::HashMap<long, long> m{{1, 2}};
  try {
    (void)m.at(5);
    FAIL() << "no error";
  } catch (const Kern::ErrorCall& e) {
    // The free form is called inside the handler so that e is still alive when f is caught, and
    // the two display texts can be compared directly.
    try {
      (void)HM::at(m, 5);
    } catch (const Kern::ErrorCall& f) {
      EXPECT_EQ(e.displayException(), f.displayException());
    }
  }
}

// A value that counts its copies: find and at hand out the stored object.
struct Counted {
  // The counter is shared by all objects of the type and is raised by the copy constructor alone;
  // moves and both assignments leave it unchanged.
  static inline int copies = 0;
  std::string text;
  explicit Counted(std::string t) : text(std::move(t)) {}
  Counted(const Counted& o) : text(o.text) { ++copies; }
  Counted(Counted&&) noexcept = default;
  Counted& operator=(const Counted&) = default;
  Counted& operator=(Counted&&) noexcept = default;
};

TEST(HashMapMembers, FindAndAtReferToTheStoredValue) {
  HM::HashMap<std::string, Counted> m;
  // Values are 40 equal letters chosen by i % 26, so host7 holds 'h', host8 holds 'i', and host26
  // starts again at 'a'.
  for (int i = 0; i < 50; ++i) m = m.insert("host" + std::to_string(i), Counted(std::string(40, char('a' + i % 26))));
  // Building the map may copy values, so the count is reset here and from now on measures the
  // lookups only.
  Counted::copies = 0;
  // The idiom that dangled with *lookup: the reference lives as the map does.
  const Counted& s = *m.find("host7");
  // Both references stay valid because m is neither reassigned nor destroyed before their last
  // use.
  const Counted& t = m.at("host8");
  EXPECT_EQ(s.text, std::string(40, 'h'));
  EXPECT_EQ(t.text, std::string(40, 'i'));
  EXPECT_EQ(Counted::copies, 0);
  // The binding is by reference, so &v is the address the iterator exposes. It must be the object
  // find returned, which shows that iteration does not hand out copies either.
  for (const auto& [k, v] : m) {
    if (k == "host7") {
      EXPECT_EQ(&v, &s);
    }
  }
}

TEST(HashMapMembers, InsertAndEraseLeaveTheOldVersion) {
  using M = HM::HashMap<long, long, WeakHashing>;
  const M m = everyThird<M>();
  // The list is a full record of entries and their order, taken before any step, for comparison
  // after each one.
  const auto before = HM::toList(m);
  struct Step {
    long key;
    bool present;
  };
  // Key 183 (61 * 3) is a stored key from the middle; 1 and 62 fall in gaps, since 62 % 3 is 2;
  // 500 lies beyond the last key.
  for (const Step st : {Step{0, true}, Step{61 * 3, true}, Step{1, false}, Step{62, false}, Step{500, false}}) {
    // Stored values are 0 or more, so reading back -1 proves that the new value was taken, also
    // where the key was already present.
    const M added = m.insert(st.key, -1);
    EXPECT_EQ(*added.find(st.key), -1) << st.key;
    // Replacing keeps the size at 100; a new key makes it 101.
    EXPECT_EQ(added.size(), m.size() + (st.present ? 0 : 1)) << st.key;
    // The erase starts from m and not from added, so for an absent key there is really nothing to
    // remove.
    const M gone = m.erase(st.key);
    EXPECT_FALSE(gone.contains(st.key)) << st.key;
    EXPECT_EQ(gone.size(), m.size() - (st.present ? 1 : 0)) << st.key;
    // An absent key gives the map itself back.
    EXPECT_EQ(Kern::ptrEq(gone, m), !st.present) << st.key;
    EXPECT_EQ(HM::toList(m), before) << st.key;
    EXPECT_EQ(m.contains(st.key), st.present) << st.key;
    if (st.present) {
      // For key 183 the old version must still give 1830, although added holds -1 under the same
      // key.
      EXPECT_EQ(*m.find(st.key), st.key * 10) << st.key;
    }
  }
}

// One type under both faces; the member insert stores a value as given, as
// the lazy face's insert does.
TEST(HashMapMembers, BothFacesShareTheMembers) {
  static_assert(std::is_same_v<Data::HashMap::Strict::HashMap<long, long>, Data::HashMap::Lazy::HashMap<long, long>>);
  using LM = Data::HashMap::Lazy::HashMap<long, Kern::Lazy<long>>;
  // The deferred value throws as soon as it is forced, so any insert or lookup below that
  // evaluated it would end the test with an exception.
  const auto boom = Kern::Lazy<long>::defer([]() -> long { throw Kern::ErrorCall("forced"); });
  const LM m = LM().insert(1, boom);
  const Kern::Lazy<long>* p = m.find(1);
  ASSERT_NE(p, nullptr);
  // Pointer equality shows that the map holds the very same deferred value, neither evaluated nor
  // wrapped again.
  EXPECT_TRUE(Kern::ptrEq(*p, boom));
  EXPECT_EQ(KernTest::errorText([&] { (void)p->force(); }), "forced");
  // The strict insert is given a map that still holds the throwing value under key 1. It must
  // evaluate the new value at most, never the ones already there.
  const auto strict = Data::HashMap::Strict::insert(2, Kern::Lazy<long>(7L), m);
  EXPECT_EQ(strict.at(2).force(), 7);
  EXPECT_EQ(strict.erase(1).size(), 1u);
}

// A key that counts how often one is built, with a policy that looks it up
// by a std::string_view: the members take the view and build none.
struct Name {
  // Construction from text and copying both raise the counter; a move does not, because it creates
  // no new text.
  static inline int built = 0;
  std::string s;
  // The constructor is explicit, so a view or literal passed to a lookup cannot turn into a Name
  // by implicit conversion.
  explicit Name(std::string_view v) : s(v) { ++built; }
  Name(const Name& o) : s(o.s) { ++built; }
  Name(Name&&) noexcept = default;
  Name& operator=(const Name&) = default;
};
struct NameHashing {
  using key_view = std::string_view;
  static HM::Hash hash(std::string_view v) { return HM::DefaultHashing<std::string>::hash(v); }
  // Hashing a Name goes through the view overload, which keeps the two in agreement. If they
  // differed, a lookup by view would search another path than the one the key was stored on.
  static HM::Hash hash(const Name& n) { return hash(std::string_view(n.s)); }
  static bool equal(std::string_view v, const Name& n) { return v == n.s; }
  static bool equal(const Name& a, const Name& b) { return a.s == b.s; }
};

TEST(HashMapMembers, ViewLookupsBuildNoKey) {
  HM::HashMap<Name, int, NameHashing> m;
  HS::HashSet<Name, NameHashing> s;
  for (int i = 0; i < 40; ++i) {
    m = m.insert(Name(std::to_string(i)), i);
    s = s.insert(Name(std::to_string(i)));
  }
  // The inserts above build many names; after this reset, any build must come from a lookup.
  Name::built = 0;
  const std::string held = "17";
  EXPECT_EQ(*m.find("3"), 3);
  EXPECT_EQ(m.at(std::string_view("39")), 39);
  EXPECT_EQ(*m.find(held), 17);
  // The stored names run from "0" to "39", so "40" is the first number past the end.
  EXPECT_FALSE(m.contains("40"));
  EXPECT_EQ(s.find("5")->s, "5");
  EXPECT_TRUE(s.contains(held));
  EXPECT_FALSE(s.contains(""));
  EXPECT_EQ(Name::built, 0);
}

// std::string keys take their view, whose hash word is the string's.
TEST(HashMapMembers, StringKeysTakeViewsAndLiterals) {
  static_assert(std::is_same_v<HM::HashMap<std::string, long>::key_arg, std::string_view>);
  static_assert(std::is_same_v<HS::HashSet<std::string>::key_arg, std::string_view>);
  // A key type without a view is passed by constant reference instead.
  static_assert(std::is_same_v<HM::HashMap<long, long>::key_arg, const long&>);
  // The lengths 0, 1, 7, 8, 9 and 17 fall on both sides of 8 and 16 bytes, and the last key holds
  // bytes above 127.
  const std::vector<std::string> keys = {"", "a", "seven77", "eight888", "nine99999", std::string(17, 'x'), "h\xc3\xa9"};
  HM::HashMap<std::string, long> m;
  HS::HashSet<std::string> s;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(HM::DefaultHashing<std::string>::hash(std::string_view(keys[i])),
              HM::DefaultHashing<std::string>::hash(keys[i]));
    m = m.insert(keys[i], static_cast<long>(i));
    s = s.insert(keys[i]);
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string_view v = keys[i];
    EXPECT_EQ(m.find(v), HM::lookupRaw(keys[i], m)) << keys[i];
    EXPECT_EQ(m.at(v), static_cast<long>(i));
    // The linear search finds the stored element independently of hashing, and its address must
    // match the one find returns.
    EXPECT_EQ(s.find(v), &*std::find(s.begin(), s.end(), keys[i]));
  }
  EXPECT_EQ(m.at("seven77"), 2);
  EXPECT_TRUE(s.contains("eight888"));
  // These absent strings are stored keys with the last character cut off, so a comparison that
  // stopped at the shorter length would wrongly match.
  EXPECT_EQ(m.find("seven7"), nullptr);
  EXPECT_FALSE(s.contains("nine9999"));
  // Character strings the same way.
  const auto cs = HM::HashMap<std::u32string, int>().insert(U"\u00e9t\u00e9", 1);
  EXPECT_EQ(cs.at(U"\u00e9t\u00e9"), 1);
  EXPECT_FALSE(cs.contains(std::u32string_view(U"\u00e9t")));
}

TEST(HashSetMembers, MembersOverPresentAndAbsentElements) {
  using S = HS::HashSet<long, WeakHashing>;
  std::vector<long> xs;
  for (long k = 0; k < 300; k += 3) xs.push_back(k);
  const S s = HS::fromList<long, WeakHashing>(xs);
  for (long k = -61; k < 320; ++k) {
    const bool present = k >= 0 && k < 300 && k % 3 == 0;
    EXPECT_EQ(s.contains(k), present) << k;
    EXPECT_EQ(s.contains(k), HS::member(k, s)) << k;
    const long* p = s.find(k);
    EXPECT_EQ(p != nullptr, present) << k;
    if (p) {
      EXPECT_EQ(*p, k);
    }
  }
  EXPECT_EQ(s.size(), 100u);
  EXPECT_TRUE(S().empty());
  const auto before = HS::toList(s);
  // Both versions start from s, so their sizes are 101 and 99 and neither sees the other's change.
  const S more = s.insert(1), fewer = s.erase(3);
  EXPECT_TRUE(more.contains(1));
  EXPECT_FALSE(fewer.contains(3));
  EXPECT_EQ(more.size(), 101u);
  EXPECT_EQ(fewer.size(), 99u);
  EXPECT_EQ(HS::toList(s), before);
  // Adding an element that is already present must change neither the contents nor their order.
  EXPECT_EQ(HS::toList(s.insert(3)), before);
  EXPECT_TRUE(Kern::ptrEq(s.erase(1), s));
}

}  // namespace

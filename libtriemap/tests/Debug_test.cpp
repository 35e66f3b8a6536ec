// The validity checker: which violation it reports, where, and its text forms.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <Kern/Lazy.hpp>
#include <Kern/Show.hpp>

#include <Data/HashMap/Internal/Debug.hpp>

namespace {

namespace HM = Data::HashMap::Internal;
namespace D = Data::HashMap::Internal::Debug;

// A key carrying its own hash word; equal when the ids are.
struct Key {
  // Chosen freely by each test, so a key can be put under a wrong subkey or in a bucket of another
  // hash word.
  std::uint64_t hash;
  int id;
  // The hash word is left out, so expected errors compare equal on the key's id alone.
  friend bool operator==(const Key& a, const Key& b) { return a.id == b.id; }
};
struct KeyHashing {
  static std::uint64_t hash(const Key& k) { return k.hash; }
  static bool equal(const Key& a, const Key& b) { return a.id == b.id; }
};
// A key that is not equal to itself.
struct NanHashing {
  static std::uint64_t hash(const Key& k) { return k.hash; }
  static bool equal(const Key&, const Key&) { return false; }
};

}  // namespace

template <>
struct Kern::Show<Key> : Kern::ShowDefaults<Key> {
  // Only the id is shown, at precedence 11, so a negative one gets its own parentheses: K (-2).
  static void showsPrec(int d, const Key& k, Kern::String& out) {
    Kern::showParen(d > 10, out, [&] {
      Kern::showString("K ", out);
      Kern::showSignedDecimal(11, k.id, out);
    });
  }
};

namespace {

using M = HM::HashMap<Key, int, KeyHashing>;
using V = D::Validity<Key>;
using LeafT = HM::Leaf<Key, int>;

// The leaf's stored word and its key's word agree here; the mismatch case has to call M::Leaf
// directly.
M leaf(std::uint64_t h, int id) { return M::Leaf(h, LeafT{Key{h, id}, id}); }
// The bitmap is passed on as given, even when its bit count and the number of children differ.
// Children go in the order of the set bits, lowest first.
M bi(std::uint64_t b, std::vector<M> cs) { return M::BitmapIndexed(b, std::span<const M>(cs)); }
M full(std::vector<M> cs) { return M::Full(std::span<const M>(cs)); }
M coll(std::uint64_t h, std::vector<LeafT> ls) { return M::Collision(h, std::span<const LeafT>(ls)); }

// ph holds the subkeys taken from the root, lowest five bits first, and len the number of bits
// they cover: five per level, 0 at the root.
V invalid(D::Error<Key> e, std::uint64_t ph, std::int64_t len) {
  return V::makeInvalid(std::move(e), D::SubHashPath{ph, len});
}

// With shift 0, leaf i has hash word i and so belongs under subkey i of a root branch, for i up to
// 31.
std::vector<M> leavesUnder(int n, int shift = 0) {
  std::vector<M> cs;
  for (int i = 0; i < n; ++i) cs.push_back(leaf(static_cast<std::uint64_t>(i) << shift, i));
  return cs;
}

TEST(Debug, MapsBuiltByTheOperationsAreValid) {
  M m;
  EXPECT_EQ(D::valid(m), V(V::Valid{}));
  // A lone root leaf: the root path carries every hash word.
  EXPECT_TRUE(D::isValid(leaf(0xdeadbeef, 1)));
  for (int i = 0; i < 300; ++i) {
    // Every third word keeps only its low 8 bits, so those keys differ only within the first two
    // subkeys; the others spread over the whole word.
    const std::uint64_t h = (static_cast<std::uint64_t>(i) * 0x9e3779b97f4a7c15ULL) & (i % 3 ? ~0ULL : 0xffULL);
    m = HM::insert(Key{h, i}, i, m);
    ASSERT_TRUE(D::isValid(m)) << i;
  }
  // Full hash collisions.
  for (int i = 0; i < 5; ++i) m = HM::insert(Key{42, 1000 + i}, i, m);
  EXPECT_TRUE(D::isValid(m));
}

TEST(Debug, ReportsTheFirstViolationAtItsNode) {
  struct Case {
    const char* what;
    M map;
    V expected;
  };
  // Each map is built by hand, and several break two rules to fix which one is reported. A
  // bitmap's bit n stands for subkey n, five hash bits per level. In the misplaced case 0x18 means
  // subkeys 3 and 4; word 0x21 has low bits 1 but sits under 3, hence word 33 at path 3, length 5.
  // In the lone Leaf case the outer branch may have a single branch as child, so the error belongs
  // to the inner one, at length 5.
  const std::vector<Case> cases = {
      {"bitmap bits above 31, the whole bitmap reported", bi((1ULL << 32) | 1, {leaf(0, 0), leaf(1, 1)}),
       invalid(D::INV2_Bitmap_unexpected_1_bits{(1ULL << 32) | 1}, 0, 0)},
      {"32 children under BitmapIndexed: size before popcount", bi(0xFFFFFFFF, leavesUnder(32)),
       invalid(D::INV3_bad_BitmapIndexed_size{32}, 0, 0)},
      {"bitmap 0x3 with one child", bi(0x3, {bi(0x3, {leaf(0, 0), leaf(32, 1)})}),
       invalid(D::INV4_bitmap_array_size_mismatch{3, 1}, 0, 0)},
      {"lone Leaf child: the branch's own path", bi(0x1, {bi(0x1, {leaf(0, 0)})}),
       invalid(D::INV5_BitmapIndexed_invalid_single_subtree{}, 0, 5)},
      {"lone BitmapIndexed child is looked into", bi(0x2, {bi(0x3, {leaf(1, 0), leaf(1 | 32, 1)})}), V(V::Valid{})},
      {"misplaced hash under subkey 3", bi(0x18, {leaf(0x21, 1), leaf(4, 2)}),
       invalid(D::INV6_misplaced_hash{33}, 3, 5)},
      {"key hash mismatch", M::Leaf(7, LeafT{Key{8, 1}, 1}),
       invalid(D::INV7_key_hash_mismatch<Key>{Key{8, 1}, 7}, 0, 0)},
      {"Full with 31 children", full(leavesUnder(31)), invalid(D::INV8_bad_Full_size{31}, 0, 0)},
      {"Collision of one leaf", coll(5, {LeafT{Key{5, 1}, 1}}), invalid(D::INV9_Collision_size{1}, 0, 0)},
      {"Collision, hash word rule before size", bi(0x3, {coll(5, {LeafT{Key{5, 1}, 1}}), leaf(1, 2)}),
       invalid(D::INV6_misplaced_hash{5}, 0, 5)},
      {"Collision key not hashing to the bucket", coll(5, {LeafT{Key{5, 1}, 1}, LeafT{Key{6, 2}, 2}}),
       invalid(D::INV7_key_hash_mismatch<Key>{Key{6, 2}, 5}, 0, 0)},
      {"Collision duplicate: the first leaf's key", coll(5, {LeafT{Key{5, 1}, 1}, LeafT{Key{5, 1}, 2}}),
       invalid(D::INV10_Collision_duplicate_key<Key>{Key{5, 1}, 5}, 0, 0)},
      {"lower subkey reported first", bi(0x3, {coll(0, {LeafT{Key{0, 1}, 1}}), full(leavesUnder(31))}),
       invalid(D::INV9_Collision_size{1}, 0, 5)},
      {"inner Empty", bi(0x3, {M(), leaf(1, 1)}), invalid(D::INV1_internal_Empty{}, 0, 5)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(D::valid(c.map), c.expected) << c.what << ": " << Kern::showUtf8(D::valid(c.map));
}

TEST(Debug, DeepPathsAccumulateSubkeys) {
  // Leaf for subkeys 1 then 2, stored under subkey 2 then 1: misplaced at {1 | 2<<5, 10}.
  const M m = bi(0x2 | 0x1, {leaf(0, 0), bi(0x4 | 0x8, {leaf(1 | (2 << 5), 1), leaf(1 | (2 << 5), 2)})});
  // The branch under root subkey 1 has subkeys 2 and 3. Both leaves have word 65 = 1 | 2 << 5, so
  // the one under 2 is in place and the one under 3 is not; its path is 1 | 3 << 5 = 97 over 10
  // bits.
  EXPECT_EQ(D::valid(m), invalid(D::INV6_misplaced_hash{1 | (2 << 5)}, 1 | (3 << 5), 10));
}

TEST(Debug, KeyUnequalToItselfIsADuplicate) {
  using MN = HM::HashMap<Key, int, NanHashing>;
  const MN m = MN::Collision(5, std::vector<LeafT>{{Key{5, 1}, 1}, {Key{5, 2}, 2}});
  // The ids differ, yet the first key is reported, since NanHashing never finds a key equal to
  // itself. The expected error still matches because it is compared with Key's own ==.
  EXPECT_EQ(D::valid(m), invalid(D::INV10_Collision_duplicate_key<Key>{Key{5, 1}, 5}, 0, 0));
}

TEST(Debug, NeverLooksAtValues) {
  using ML = HM::HashMap<Key, Kern::Lazy<int>, KeyHashing>;
  // Throws if forced, so both the inserts and the check must leave values alone. Forty keys over
  // seven hash words make buckets of five or six, covering Collision nodes too.
  const auto boom = Kern::Lazy<int>::failing(Kern::ErrorCall("value forced"));
  ML m;
  for (int i = 0; i < 40; ++i) m = HM::insert(Key{static_cast<std::uint64_t>(i % 7), i}, boom, m);
  EXPECT_TRUE(D::isValid(m));
}

TEST(Debug, TextForms) {
  struct Case {
    std::string got, want;
  };
  // Precedence 11 is that of a constructor argument and adds parentheses around anything with
  // fields; 10 and below do not.
  auto sp = [](int d, const auto& x) {
    Kern::String out;
    Kern::showsPrec(d, x, out);
    return Kern::toUtf8(out);
  };
  // A negative constructor argument is parenthesized even at precedence 0, while a record field is
  // not: lengthInBits = -5. A constructor without fields stays bare at 11.
  const std::vector<Case> cases = {
      {Kern::showUtf8(invalid(D::INV1_internal_Empty{}, 0, 0)),
       "Invalid INV1_internal_Empty (SubHashPath {partialHash = 0, lengthInBits = 0})"},
      {sp(11, D::Error<Key>(D::INV8_bad_Full_size{31})), "(INV8_bad_Full_size 31)"},
      {sp(11, D::Error<Key>(D::INV3_bad_BitmapIndexed_size{-1})), "(INV3_bad_BitmapIndexed_size (-1))"},
      {sp(0, D::Error<Key>(D::INV3_bad_BitmapIndexed_size{-1})), "INV3_bad_BitmapIndexed_size (-1)"},
      {sp(11, D::Error<Key>(D::INV5_BitmapIndexed_invalid_single_subtree{})),
       "INV5_BitmapIndexed_invalid_single_subtree"},
      {sp(0, D::Error<Key>(D::INV4_bitmap_array_size_mismatch{3, 1})), "INV4_bitmap_array_size_mismatch 3 1"},
      {sp(0, D::Error<Key>(D::INV2_Bitmap_unexpected_1_bits{0xFFFFFFFFFFFFFFFFULL})),
       "INV2_Bitmap_unexpected_1_bits 18446744073709551615"},
      {sp(0, D::Error<Key>(D::INV7_key_hash_mismatch<Key>{Key{8, -2}, 7})), "INV7_key_hash_mismatch (K (-2)) 7"},
      {sp(0, D::Error<Key>(D::INV10_Collision_duplicate_key<Key>{Key{5, 1}, 5})),
       "INV10_Collision_duplicate_key (K 1) 5"},
      {sp(11, D::SubHashPath{3, 5}), "(SubHashPath {partialHash = 3, lengthInBits = 5})"},
      {sp(10, D::SubHashPath{3, -5}), "SubHashPath {partialHash = 3, lengthInBits = -5}"},
      {sp(11, V(V::Valid{})), "Valid"},
      {sp(11, invalid(D::INV6_misplaced_hash{33}, 3, 5)),
       "(Invalid (INV6_misplaced_hash 33) (SubHashPath {partialHash = 3, lengthInBits = 5}))"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
  Kern::String list;
  // List elements are shown without outer parentheses and with no space after the comma.
  Kern::showList(std::vector<V>{V(V::Valid{}), invalid(D::INV9_Collision_size{1}, 0, 0)}, list);
  EXPECT_EQ(Kern::toUtf8(list),
            "[Valid,Invalid (INV9_Collision_size 1) (SubHashPath {partialHash = 0, lengthInBits = 0})]");
}

TEST(Debug, Equalities) {
  EXPECT_NE(D::Error<Key>(D::INV8_bad_Full_size{3}), D::Error<Key>(D::INV9_Collision_size{3}));
  EXPECT_EQ(D::Error<Key>(D::INV7_key_hash_mismatch<Key>{Key{1, 1}, 1}),
            D::Error<Key>(D::INV7_key_hash_mismatch<Key>{Key{9, 1}, 1}));  // keys by their ==
  EXPECT_NE(D::Error<Key>(D::INV7_key_hash_mismatch<Key>{Key{1, 1}, 1}),
            D::Error<Key>(D::INV7_key_hash_mismatch<Key>{Key{1, 1}, 2}));
  // The path takes part in equality: the same error at lengths 0 and 5 differs.
  EXPECT_NE(invalid(D::INV1_internal_Empty{}, 0, 0), invalid(D::INV1_internal_Empty{}, 0, 5));
  EXPECT_NE(invalid(D::INV1_internal_Empty{}, 0, 0), V(V::Valid{}));
}

TEST(Debug, CombiningStopsAtTheFirstInvalid) {
  const V bad = invalid(D::INV9_Collision_size{1}, 0, 0);
  const V good = V::Valid{};
  // Stands after the deciding element, to prove that the rest is never forced.
  const auto boom = Kern::Lazy<V>::failing(Kern::ErrorCall("forced"));
  EXPECT_EQ(D::mappend(good, bad), bad);
  EXPECT_EQ(D::mappend(bad, boom), bad);
  // A valid left side decides nothing, so the right one has to be forced and its exception comes
  // through.
  EXPECT_THROW((void)D::mappend(good, boom), Kern::ErrorCall);
  // Nothing to combine gives Valid, the identity.
  EXPECT_EQ(D::mconcat<Key>(std::vector<V>{}), good);
  EXPECT_EQ(D::mconcat<Key>(std::vector<Kern::Lazy<V>>{good, bad, boom}), bad);
  const V bad2 = invalid(D::INV8_bad_Full_size{1}, 0, 0);
  // Two invalid results follow the valid head; the earlier, bad2, wins and boom is not reached.
  EXPECT_EQ(D::sconcat(Kern::NonEmpty<Kern::Lazy<V>>{good, {bad2, bad, boom}}), bad2);
  EXPECT_EQ(D::sconcat(Kern::NonEmpty<V>{good, {good}}), good);
  EXPECT_EQ(D::stimes(3, bad), bad);
  // A count of zero is an error, not the identity.
  EXPECT_THROW((void)D::stimes(0, bad), Kern::ErrorCall);
  EXPECT_EQ(Kern::Monoid<V>::mappend(Kern::Monoid<V>::mempty(), bad), bad);
}

}  // namespace

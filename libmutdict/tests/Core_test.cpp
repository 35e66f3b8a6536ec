/*
 * Drives the hash tables and their Int-array helpers through the public calls, then reads the
 * arrays behind them to pin the exact layout: which slot a key takes, how chains link and what the
 * counters hold. An insertion puts the entry at the head of its bucket's chain, in the last freed
 * slot if there is one, otherwise in the next unused slot, growing when none is left. A deletion
 * unlinks the slot and pushes it on a free list that runs through the same next array. The
 * counters compared through Refs are count, freeList and freeCount, in that order. Keys of type
 * Probe carry an id that decides equality, a hash chosen by the test and an optional tag; a shared
 * log records their hash and equality calls, so tests clear it just before the call they measure.
 */
#include <Data/Primitive/PrimArray/Utils.hpp>
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "TableSupport.hpp"

using namespace tsupport;
namespace PU = Data::Primitive::PrimArrayUtils;

namespace {

constexpr Int kMax = std::numeric_limits<Int>::max();
constexpr Int kMin = std::numeric_limits<Int>::min();

using PTable = I::Dictionary<RealWorld, U::MVector, Probe, U::MVector, Int>;
// A request of 1 gives capacity 5, so a test that picks its own hashes can work out the bucket as
// the masked hash modulo 5.
PTable newP(Int n = 1) { return I::initialize<U::MVector, Probe, U::MVector, Int>(IO{}, n); }

using BTable = I::Dictionary<RealWorld, B::MVector, std::string, B::MVector, Kern::Lazy<Int>>;
BTable newB(Int n = 1) { return I::initialize<B::MVector, std::string, B::MVector, Kern::Lazy<Int>>(IO{}, n); }

// ---- Int-array utilities ----------------------------------------------------

TEST(PrimArrayUtils, CreateCopyGrowFreeze) {
  IO io;
  EXPECT_EQ(PU::length(PU::replicate<Int>(io, 0, 9)), 0);
  auto five = PU::replicate<Int>(io, 5, -1);
  for (Int i = 0; i < 5; ++i) EXPECT_EQ(I::readInt(five, i), -1);

  // A clone must own its cells: the 99 written to c may not show in a, which still reads 1.
  auto a = PU::replicate<Int>(io, 2, 0);
  I::writeInt(a, 0, 1);
  I::writeInt(a, 1, 2);
  auto c = PU::clone(a);
  I::writeInt(c, 0, 99);
  EXPECT_EQ(I::readInt(a, 0), 1);
  EXPECT_EQ(PU::length(PU::clone(PU::replicate<Int>(io, 0, 0))), 0);

  // Only the added cells get the filler: {1, 2} grown by 3 becomes {1, 2, 7, 7, 7}. The growth
  // works on a clone because a is used again below.
  auto g = PU::growWith(Int{7}, PU::clone(a), 3);
  ASSERT_EQ(PU::length(g), 5);
  const Int want[] = {1, 2, 7, 7, 7};
  for (Int i = 0; i < 5; ++i) EXPECT_EQ(I::readInt(g, i), want[i]);
  auto same = PU::growNoZ(PU::clone(a), 0);
  EXPECT_EQ(PU::length(same), 2);
  EXPECT_EQ(I::readInt(same, 1), 2);
  EXPECT_EQ(PU::length(PU::growNoZ(PU::clone(a), 4)), 6);

  // The order matters here. Both views are taken before a[1] is overwritten, so the copy made by
  // freeze still reads 2 while the one from unsafeFreeze reads 50 through shared storage. Thawing
  // that view shares it too, which is why the 40 written to back turns up in a.
  auto frozen = PU::freeze(a);
  auto view = PU::unsafeFreeze(a);
  I::writeInt(a, 1, 50);
  EXPECT_EQ(I::indexInt(frozen, 1), 2);
  EXPECT_EQ(I::indexInt(view, 1), 50);
  auto back = PU::unsafeThaw(io, view);
  I::writeInt(back, 0, 40);
  EXPECT_EQ(I::readInt(a, 0), 40);
}

// ---- creation, masking, copying ----------------------------------------------

TEST(Initialize, CapacityIsTheFirstPrimeAtLeastTheRequest) {
  // The candidates are the tabled primes, not all primes: a request for 12 gives 17, although 13
  // is prime. Zero and negative requests get the smallest capacity, 5.
  const struct { Int n, cap; } cases[] = {{-3, 5}, {0, 5}, {1, 5}, {5, 5}, {6, 7}, {10, 11}, {12, 17}};
  for (const auto& c : cases) {
    auto t = newU(c.n);
    EXPECT_EQ(capacity(t), c.cap) << c.n;
    const auto& d = t.read();
    EXPECT_EQ(d.hashCode.size(), c.cap);
    EXPECT_EQ(d.next.size(), c.cap);
    EXPECT_EQ(d.key.basicLength(), c.cap);
    EXPECT_EQ(d.value.basicLength(), c.cap);
    // An empty bucket holds -1, because 0 is a valid slot number. The stored codes start at 0
    // instead, which is also a valid code, so a zero there does not mean that a slot is in use;
    // count tells how many slots have been handed out.
    EXPECT_EQ(intArray<UTable>(d.buckets), std::vector<Int>(static_cast<std::size_t>(c.cap), -1));
    EXPECT_EQ(intArray<UTable>(d.hashCode), std::vector<Int>(static_cast<std::size_t>(c.cap), 0));
    EXPECT_EQ(refsOf(t), (Refs{0, -1, 0}));
    EXPECT_EQ(I::length(t), 0);
  }
}

TEST(Initialize, AbsurdRequestsRaiseBeforeAllocating) {
  // Beyond the last tabled prime, or a tabled prime whose byte count
  // overflows: the arithmetic overflow exception alike, never a short buffer.
  for (Int n : {kMax, Int{1} << 62, Int{4582061541565277261} + 1, Int{4582061541565277261}, Int{1} << 61}) {
    try {
      (void)newU(n);
      // ADD_FAILURE records the failure without leaving the test, so the remaining requests are
      // still tried.
      ADD_FAILURE() << n;
    } catch (const Kern::ArithException& e) {
      EXPECT_STREQ(e.what(), "arithmetic overflow") << n;
    }
  }
}

TEST(Masking, NegativeAndExtremeHashesBecomeNonNegativeCodes) {
  auto t = newP();
  I::insert(t, Probe{1, -1}, 10);
  I::insert(t, Probe{2, kMin}, 20);
  I::insert(t, Probe{3, kMax}, 30);
  // The mask clears just the sign bit: -1 becomes kMax, kMin becomes 0 and kMax stays as it is.
  // Slots 0 and 2 therefore hold the same code, and only key equality keeps ids 1 and 3 apart in
  // the lookups below.
  const auto hc = intArray<PTable>(t.read().hashCode);
  EXPECT_EQ(hc[0], kMax);
  EXPECT_EQ(hc[1], 0);
  EXPECT_EQ(hc[2], kMax);
  EXPECT_EQ(I::at(t, Probe{1, -1}), 10);
  EXPECT_EQ(I::at(t, Probe{2, kMin}), 20);
  EXPECT_EQ(I::at(t, Probe{3, kMax}), 30);
}

TEST(Clone, CopiesTheWholeStateAndThenEvolvesApart) {
  auto empty = newU(10);
  auto c0 = I::clone(empty);
  I::insert(c0, 1, 1);
  EXPECT_EQ(I::length(empty), 0);
  EXPECT_EQ(capacity(c0), 11);

  auto t = newU();
  for (Int k = 0; k < 4; ++k) I::insert(t, k, k);
  // Freeing slot 1 and then slot 3 leaves 3 at the head of the free list. The clone has its own
  // copy of that list, so 100 in t and 200 in c both land in slot 3 without either table seeing
  // the other's key.
  I::delete_(t, Int{1});
  I::delete_(t, Int{3});
  auto c = I::clone(t);
  EXPECT_EQ(refsOf(c), refsOf(t));
  EXPECT_EQ(intArray<UTable>(c.read().next), intArray<UTable>(t.read().next));
  I::insert(t, 100, 0);
  I::insert(c, 200, 0);
  EXPECT_EQ(I::findEntry(t, 100), I::findEntry(c, 200));
  EXPECT_EQ(I::findEntry(t, 100), 3);
  EXPECT_FALSE(I::member(t, 200));
  EXPECT_FALSE(I::member(c, 100));

  auto grown = newU();
  for (Int k = 0; k < 6; ++k) I::insert(grown, k, k);
  auto gc = I::clone(grown);
  // A grown table has a different divisor from a fresh one. The clone must take it over along with
  // the buckets, or its lookups would search the wrong chains.
  EXPECT_EQ(gc.read().remSize, grown.read().remSize);
  EXPECT_EQ(I::toList(gc), I::toList(grown));
}

// ---- lookup -----------------------------------------------------------------

TEST(Lookup, EmptyTableReportsAbsenceEveryWay) {
  auto t = newU();
  EXPECT_EQ(I::findEntry(t, 3), -1);
  EXPECT_FALSE(I::member(t, 3));
  EXPECT_EQ(I::lookup(t, 3), std::nullopt);
  EXPECT_EQ(I::atPrime(t, 3), std::nullopt);
  EXPECT_EQ(I::lookupIndex(t, 3), std::nullopt);
  EXPECT_EQ(I::findWithDefault(t, 77, 3), 77);
  EXPECT_EQ(I::atWithOrElse(
                t, 3, [](const UTable&, Int) { return 1; }, [](const UTable&) { return 2; }),
            2);
  // Both throwing lookups must raise the same error with the same recorded position, so one loop
  // checks them through pointers of the same type.
  for (auto at : {&I::at<UTable>, &I::lookupPrime<UTable>}) {
    try {
      at(t, 3);
      FAIL();
    } catch (const Kern::ErrorCall& e) {
      EXPECT_STREQ(e.what(), "KeyNotFoundException!");
      ASSERT_TRUE(e.callStack());
      ASSERT_EQ(e.callStack()->size(), 1u);
      EXPECT_EQ(e.callStack()->front().function, "error");
      EXPECT_EQ(e.callStack()->front().loc.startLine, 236);
      // The end column is one past the last character: the five letters of "error" starting at
      // column 21 end at 26.
      EXPECT_EQ(e.callStack()->front().loc.startCol, 21);
      EXPECT_EQ(e.callStack()->front().loc.endCol, 26);
    }
  }
}

TEST(Lookup, FoundKeyEveryWay) {
  auto t = newU();
  I::insert(t, 4, 40);
  I::insert(t, 9, 90);
  // findEntry and lookupIndex return the slot, not the value. Slots are handed out from 0, so the
  // second key inserted sits in slot 1.
  EXPECT_EQ(I::findEntry(t, 9), 1);
  EXPECT_EQ(I::lookupIndex(t, 9), 1);
  EXPECT_EQ(I::lookup(t, 9), 90);
  EXPECT_EQ(I::at(t, 4), 40);
  EXPECT_EQ(I::findWithDefault(t, 0, 4), 40);
  // The start value -5 is neither a slot nor the -2 of the absent branch, so the final check also
  // fails if neither callback runs.
  Int seen = -5;
  I::atWithOrElse(
      t, 9,
      [&](const UTable& h, Int i) {
        seen = i;
        EXPECT_TRUE(h == t);
      },
      [&](const UTable&) { seen = -2; });
  EXPECT_EQ(seen, 1);
}

TEST(Lookup, EqualityOnlyOnEqualHashCodesStoredKeyLeft) {
  auto t = newP(5);
  // Three keys in one bucket of capacity 5: hashes 3 and 8 differ, 13 twice.
  I::insert(t, Probe{1, 3}, 1);
  I::insert(t, Probe{2, 8}, 2);
  I::insert(t, Probe{3, 13}, 3);
  I::insert(t, Probe{4, 13}, 4);
  // The insertions searched the chain too and logged their own comparisons, for example id 4
  // against the stored id 3, so the log is emptied before the lookup.
  probeLog().clear();
  EXPECT_EQ(I::findEntry(t, Probe{3, 13}), 2);
  // The chain is newest first: slot 3 (id 4) then slot 2; slots 1 and 0 are
  // never compared.
  EXPECT_EQ(probeLog().eqs, (std::vector<std::pair<Int, Int>>{{4, 3}, {3, 3}}));
  EXPECT_EQ(probeLog().hashes, 1);
  probeLog().clear();
  EXPECT_EQ(I::findEntry(t, Probe{1, 3}), 0);
  EXPECT_EQ(probeLog().eqs, (std::vector<std::pair<Int, Int>>{{1, 1}}));
  probeLog().clear();
  // Code 18 falls in the same bucket, since 18 mod 5 is 3, but it equals none of the stored codes
  // 3, 8 and 13. The walk passes all four entries without calling equality.
  EXPECT_EQ(I::findEntry(t, Probe{9, 18}), -1);
  EXPECT_TRUE(probeLog().eqs.empty());
}

// ---- deletion ---------------------------------------------------------------

TEST(Delete, OnlyEntryOfTheTable) {
  auto t = newU();
  I::insert(t, 5, 50);
  I::delete_(t, Int{5});
  // count does not fall on a deletion, because it marks how many slots were ever handed out. The
  // length is count less freeCount, here 1 - 1 = 0. The freed slot 0 becomes the list head, and
  // its next is -1 because the list was empty before.
  EXPECT_EQ(refsOf(t), (Refs{1, 0, 1}));
  EXPECT_EQ(I::readInt(t.read().hashCode, 0), -1);
  EXPECT_EQ(I::readInt(t.read().next, 0), -1);
  EXPECT_EQ(intArray<UTable>(t.read().buckets), std::vector<Int>(5, -1));
  EXPECT_EQ(I::length(t), 0);
  EXPECT_FALSE(I::member(t, 5));
  // Unboxed slots keep their bytes.
  EXPECT_EQ(t.read().key.basicUnsafeRead(0), 5);
  EXPECT_EQ(t.read().value.basicUnsafeRead(0), 50);
}

TEST(Delete, HeadMiddleAndEndOfAChain) {
  for (Int victim = 1; victim <= 3; ++victim) {
    auto t = newP(5);
    // Hashes 5, 10 and 15 all fall in bucket 0, and ids 1 to 3 take slots 0 to 2. Victim 3 is thus
    // the chain head, whose removal changes the bucket itself, while victims 2 and 1 are unlinked
    // from the entry before them.
    for (Int id = 1; id <= 3; ++id) I::insert(t, Probe{id, 5 * id}, id);  // one bucket, chain 3,2,1
    I::delete_(t, Probe{victim, 5 * victim});
    for (Int id = 1; id <= 3; ++id) EXPECT_EQ(I::member(t, Probe{id, 5 * id}), id != victim) << victim;
    EXPECT_EQ(I::length(t), 2);
    EXPECT_EQ(refsOf(t), (Refs{3, victim - 1, 1}));
  }
}

TEST(Delete, FreeListIsAStackAndAbsentKeysChangeNothing) {
  auto t = newU();
  for (Int k = 0; k < 4; ++k) I::insert(t, k, k);
  I::delete_(t, Int{1});
  I::delete_(t, Int{3});
  EXPECT_EQ(refsOf(t), (Refs{4, 3, 2}));
  // A freed slot's next holds the previous list head: slot 3 points to slot 1, which was freed
  // first and ends the list with -1.
  EXPECT_EQ(I::readInt(t.read().next, 3), 1);
  EXPECT_EQ(I::readInt(t.read().next, 1), -1);
  const auto before = I::unsafeFreeze(t);
  const auto hc = intArray<UTable>(t.read().hashCode), nx = intArray<UTable>(t.read().next),
             bk = intArray<UTable>(t.read().buckets);
  I::delete_(t, Int{3});  // twice
  I::delete_(t, Int{42});
  const auto& d = t.read();
  // The last argument is the slot to start from. With -1 the walk ends at once, so nothing is
  // removed although key 0 is still stored in slot 0.
  I::deleteWithIndex(0, 0, d, Int{0}, -1, -1);
  EXPECT_EQ(refsOf(t), (Refs{4, 3, 2}));
  EXPECT_EQ(intArray<UTable>(t.read().hashCode), hc);
  EXPECT_EQ(intArray<UTable>(t.read().next), nx);
  EXPECT_EQ(intArray<UTable>(t.read().buckets), bk);
  EXPECT_EQ(before.count, 4);
}

TEST(Delete, CollidingKeysOnlyTheEqualOneGoes) {
  auto t = newP();
  I::insert(t, Probe{1, 7}, 1);
  I::insert(t, Probe{2, 7}, 2);
  probeLog().clear();
  I::delete_(t, Probe{1, 7});
  EXPECT_EQ(probeLog().eqs, (std::vector<std::pair<Int, Int>>{{2, 1}, {1, 1}}));
  EXPECT_FALSE(I::member(t, Probe{1, 7}));
  EXPECT_EQ(I::at(t, Probe{2, 7}), 2);
}

TEST(Delete, EqualityOnlyOnEqualHashCodesStoredKeyLeft) {
  // One bucket of capacity 5 holding codes 13, 13, 8, 3 (newest first).
  struct Case {
    Probe gone;
    std::vector<std::pair<Int, Int>> eqs;
  };
  const Case cases[] = {
      {Probe{3, 13}, {{4, 3}, {3, 3}}},
      {Probe{1, 3}, {{1, 1}}},
      {Probe{9, 18}, {}},
  };
  // Each case needs a fresh table, because a deletion shortens the chain the next one would walk.
  for (const auto& c : cases) {
    auto t = newP(5);
    I::insert(t, Probe{1, 3}, 1);
    I::insert(t, Probe{2, 8}, 2);
    I::insert(t, Probe{3, 13}, 3);
    I::insert(t, Probe{4, 13}, 4);
    probeLog().clear();
    I::delete_(t, c.gone);
    EXPECT_EQ(probeLog().eqs, c.eqs) << c.gone.id;
    EXPECT_FALSE(I::member(t, c.gone));
    EXPECT_EQ(I::length(t), c.eqs.empty() ? 4 : 3);
  }
  // Integer keys: a walk told a code the stored entry does not have removes
  // nothing, though the key is equal.
  auto u = newU();
  I::insert(u, Int{7}, 70);
  const auto& d = u.read();
  const Int h = I::readInt(d.hashCode, 0);
  // The bucket and the start slot come from the true code h, so the walk does reach the entry.
  // Only the code passed for comparison has its lowest bit flipped, which shows that the code test
  // alone holds the deletion back.
  I::deleteWithIndex(I::fastRem(h, d.remSize), h ^ 1, d, Int{7}, -1, I::readInt(d.buckets, I::fastRem(h, d.remSize)));
  EXPECT_EQ(I::at(u, Int{7}), 70);
  I::delete_(u, Int{7});
  EXPECT_FALSE(I::member(u, Int{7}));
}

TEST(Delete, BoxedSlotsGetThePlaceholder) {
  auto t = newB();
  I::insert(t, std::string("a"), Kern::Lazy<Int>(1));
  I::insert(t, std::string("b"), Kern::Lazy<Int>(2));
  I::delete_(t, std::string("a"));
  const auto& d = t.read();
  // The key slot raises when read, the deferred value when forced.
  try {
    d.key.basicUnsafeRead(0);
    FAIL();
  } catch (const Kern::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "Prelude.undefined");
    ASSERT_TRUE(e.callStack());
    EXPECT_EQ(e.callStack()->front().function, "undefined");
    EXPECT_EQ(e.callStack()->front().loc.startLine, 478);
    EXPECT_EQ(e.callStack()->front().loc.startCol, 33);
    EXPECT_EQ(e.callStack()->front().loc.endCol, 42);
  }
  // Copying the deferred value out of the slot does not raise; only forcing it with value() does.
  const Kern::Lazy<Int> v = d.value.basicUnsafeRead(0);
  EXPECT_THROW((void)v.value(), Kern::ErrorCall);
  // The table goes on working, and reuses the slot.
  EXPECT_EQ(I::at(t, std::string("b")).value(), 2);
  I::insert(t, std::string("c"), Kern::Lazy<Int>(3));
  EXPECT_EQ(I::findEntry(t, std::string("c")), 0);
  EXPECT_EQ(I::toList(t).size(), 2u);
}

// ---- growth and insertion -----------------------------------------------------

TEST(Growth, SequenceFollowsThePrimeTable) {
  auto t = newU();
  std::vector<Int> caps{capacity(t)};
  for (Int k = 0; k < 4000; ++k) {
    I::insert(t, k, k);
    if (capacity(t) != caps.back()) {
      caps.push_back(capacity(t));
      // caps[size - 2] is the capacity just left. Keys run from 0, so key k arrives when k entries
      // are stored: the step from 5 to 11 must come at k = 5, not one insertion earlier.
      EXPECT_EQ(k, caps[caps.size() - 2]) << "grows on the key after a full table";
    }
  }
  EXPECT_EQ(caps, (std::vector<Int>{5, 11, 29, 67, 163, 353, 761, 1597, 3407, 7103}));
  // Growth rebuilds the chains but moves no entry to another slot, so after nine growths key k is
  // still in slot k.
  for (Int k = 0; k < 4000; ++k) ASSERT_EQ(I::findEntry(t, k), k);

  auto ten = newU(10);
  for (Int k = 1; k <= 30; ++k) {
    I::insert(ten, k, k);
    const Int want = k <= 11 ? 11 : k <= 29 ? 29 : 67;
    EXPECT_EQ(capacity(ten), want) << k;
  }
}

TEST(Growth, SixthKeyGrowsFiveToElevenKeepingSlotsAndChainsDescend) {
  auto t = newU();
  // The copied handle refers to the same table. Growth replaces the arrays behind that shared
  // reference, so the handle must report capacity 11 although the insertion went through t.
  const auto handle = t;
  for (Int k = 0; k < 5; ++k) I::insert(t, k * 7, k);
  I::insert(t, 0, 100);  // present: no growth
  EXPECT_EQ(capacity(t), 5);
  I::insert(t, 999, 5);
  EXPECT_EQ(capacity(handle), 11);
  EXPECT_EQ(refsOf(t), (Refs{6, -1, 0}));
  EXPECT_EQ(I::findEntry(t, 999), 5);
  for (Int k = 0; k < 5; ++k) EXPECT_EQ(I::findEntry(t, k * 7), k);
  const auto& d = t.read();
  // Rebuilding links the slots in ascending order, each at the head of its chain, so the slot
  // numbers fall along a chain. This holds here because no slot was freed; reusing a low slot
  // later would put it ahead of higher ones.
  for (Int b = 0; b < 11; ++b) {
    Int prev = std::numeric_limits<Int>::max();
    for (Int i = I::readInt(d.buckets, b); i >= 0; i = I::readInt(d.next, i)) {
      EXPECT_LT(i, prev) << "bucket " << b;
      prev = i;
    }
  }
}

TEST(Growth, FreedSlotsStayFreeAndAreReusedLastFreedFirst) {
  auto t = newU(10);
  for (Int k = 0; k < 11; ++k) I::insert(t, k, k);
  I::delete_(t, Int{3});
  I::delete_(t, Int{7});
  // count equals capacity, but the free list serves first: no growth.
  I::insert(t, 100, 0);
  EXPECT_EQ(I::findEntry(t, 100), 7);
  EXPECT_EQ(capacity(t), 11);
  I::delete_(t, Int{100});
  for (Int k = 20; k < 30; ++k) I::insert(t, k, k);  // slots 7 and 3 first, then growth
  // Deleting 100 put slot 7 back on top of slot 3. Keys 20 and 21 use up the free list, and only
  // key 22 finds count equal to capacity 11, so it grows the table to 29 and takes slot 11.
  EXPECT_EQ(I::findEntry(t, 20), 7);
  EXPECT_EQ(I::findEntry(t, 21), 3);
  EXPECT_EQ(I::findEntry(t, 22), 11);
  EXPECT_EQ(capacity(t), 29);

  // A resize with freed slots keeps them on the free list, linked nowhere.
  auto u = newU();
  for (Int k = 0; k < 5; ++k) I::insert(u, k, k);
  I::delete_(u, Int{1});
  I::delete_(u, Int{2});
  const auto& d0 = u.read();
  auto grown = I::resize(d0, 5, 7, Int{55}, Int{55});
  // A freed slot's code of -1 must survive the copy, and the rebuild must leave such a slot out of
  // the chains: its next is a free-list link, here 2 to 1 to -1, and relinking it would lose the
  // list.
  EXPECT_EQ(I::readInt(grown.hashCode, 1), -1);
  EXPECT_EQ(I::readInt(grown.hashCode, 2), -1);
  EXPECT_EQ(I::readInt(grown.next, 2), 1);
  EXPECT_EQ(I::readInt(grown.next, 1), -1);
  // The grown dictionary keeps the very same counter object, so counts changed through one are
  // seen through the other.
  EXPECT_TRUE(Kern::ptrEq(grown.refs, d0.refs));
  for (Int b = 0; b < grown.remSize.frmPrime; ++b)
    for (Int i = I::readInt(grown.buckets, b); i >= 0; i = I::readInt(grown.next, i)) EXPECT_TRUE(i != 1 && i != 2);
}

TEST(Insert, OverwriteChangesOnlyTheValue) {
  auto t = newP();
  I::insert(t, Probe{1, 4}, 10);
  I::insert(t, Probe{2, 4}, 20);
  const auto hc = intArray<PTable>(t.read().hashCode), nx = intArray<PTable>(t.read().next),
             bk = intArray<PTable>(t.read().buckets);
  const Refs r = refsOf(t);
  I::insert(t, Probe{1, 4}, 11);
  EXPECT_EQ(intArray<PTable>(t.read().hashCode), hc);
  EXPECT_EQ(intArray<PTable>(t.read().next), nx);
  EXPECT_EQ(intArray<PTable>(t.read().buckets), bk);
  EXPECT_EQ(refsOf(t), r);
  EXPECT_EQ(I::at(t, Probe{1, 4}), 11);
  EXPECT_EQ(I::at(t, Probe{2, 4}), 20);
}

TEST(Insert, EqualKeysWithDifferentHashesAreSeparateEntries) {
  auto t = newP();
  probeLog().clear();
  I::insert(t, Probe{1, 1}, 1);
  I::insert(t, Probe{1, 2}, 2);
  // Codes 1 and 2 differ, so the second insertion never asks whether the keys are equal. A key
  // type whose equal keys hash differently gets one entry for each hash.
  EXPECT_TRUE(probeLog().eqs.empty());
  EXPECT_EQ(I::length(t), 2);
}

TEST(Insert, EqualButDistinguishableKeysKeepTheFirstKey) {
  auto t = newP();
  I::insert(t, Probe{1, 9, 100}, 1);
  probeLog().clear();
  I::insert(t, Probe{1, 9, 200}, 2);
  EXPECT_EQ(probeLog().eqs.size(), 1u);
  EXPECT_EQ(I::length(t), 1);
  EXPECT_EQ(I::at(t, Probe{1, 9}), 2);
  // An overwrite replaces the value but not the stored key, so the tag is still the 100 of the
  // first insertion although the value is now 2.
  EXPECT_EQ(t.read().key.basicUnsafeRead(0).tag, 100);
}

TEST(Insert, InsertStoresDeferredValuesUnforcedWhileInsertWithIndexForcesNewEntries) {
  auto t = newB();
  auto boom = Kern::Lazy<Int>::failing(Kern::ErrorCall("boom"));
  I::insert(t, std::string("x"), boom);
  EXPECT_EQ(I::length(t), 1);
  EXPECT_THROW((void)I::at(t, std::string("x")).value(), Kern::ErrorCall);

  const auto& d = t.read();
  const std::string k = "y";
  // The code and bucket are worked out by hand as the table does it, because insertWithIndex takes
  // both from its caller, together with the slot where the search starts.
  const Int h = Kern::hash(k) & I::mask;
  const Int b = I::fastRem(h, d.remSize);
  EXPECT_THROW((void)I::insertWithIndex(b, h, k, boom, t, d, -1), Kern::ErrorCall);
  // The value is forced before any slot is claimed. If count went up first, the throw would leave
  // a counted slot without an entry.
  EXPECT_EQ(refsOf(t), (Refs{1, -1, 0}));
  EXPECT_FALSE(I::member(t, k));
  // Start slot -1 adds without looking: a key present elsewhere gets a
  // second entry, and no equality is called.
  I::insertWithIndex(b, h, k, Kern::Lazy<Int>(1), t, t.read(), -1);
  EXPECT_EQ(I::length(t), 2);
}

TEST(Insert, AddAndAddOrResizeEvaluateBeforeAnyWrite) {
  using LT = I::Dictionary<RealWorld, U::MVector, Int, B::MVector, Kern::Lazy<Int>>;
  LT t = I::initialize<U::MVector, Int, B::MVector, Kern::Lazy<Int>>(IO{}, 1);
  const auto boom = Kern::Lazy<Int>::failing(Kern::ErrorCall("boom"));
  const auto& d = t.read();
  const Int h = Kern::hash(Int{1}) & I::mask;
  const Int b = I::fastRem(h, d.remSize);
  EXPECT_THROW((void)I::addOrResize(b, h, Int{1}, boom, t, d), Kern::ErrorCall);
  EXPECT_THROW((void)I::add(0, b, h, Int{1}, boom, d), Kern::ErrorCall);
  EXPECT_EQ(refsOf(t), (Refs{0, -1, 0}));
  EXPECT_EQ(intArray<LT>(t.read().buckets), std::vector<Int>(5, -1));
  // The same d, read before the two failed calls, still serves for an insertion that succeeds, and
  // the entry is visible through t because they share their arrays.
  I::addOrResize(b, h, Int{1}, Kern::Lazy<Int>(7), t, d);
  EXPECT_EQ(I::at(t, 1).value(), 7);
}

TEST(Insert, StorableVectorsServeAsUnboxedOnes) {
  using ST = I::Dictionary<RealWorld, St::MVector, Int, St::MVector, double>;
  ST t = I::initialize<St::MVector, Int, St::MVector, double>(IO{}, 1);
  for (Int k = 0; k < 20; ++k) I::insert(t, k, 0.5 * static_cast<double>(k));
  I::delete_(t, Int{3});
  EXPECT_EQ(I::length(t), 19);
  EXPECT_EQ(I::at(t, 19), 9.5);
  // Slot 3 was freed and is skipped, so the key at index 3 of the result is 4, from slot 4.
  EXPECT_EQ(I::keys(t)[3], 4);
}

// A growth that fails leaves the table as it was: no counted slot without
// an entry, and the next insertion works.
TEST(Insert, FailedGrowthLeavesCountAndTableIntact) {
  auto t = I::initialize<FailingMVector, Int, U::MVector, Int>(IO{}, 1);
  for (Int k = 0; k < 5; ++k) I::insert(t, k, k * 10);
  // Five entries fill capacity 5, so the next new key must grow the table and meets the failure.
  // The switch outlives the call and has to be turned off before the next insertion that grows;
  // EXPECT_THROW does not leave the test when it fails, so the reset below still runs.
  failGrow() = true;
  EXPECT_THROW((void)I::insert(t, 5, 50), std::bad_alloc);
  failGrow() = false;
  EXPECT_EQ(refsOf(t), (Refs{5, -1, 0}));
  EXPECT_EQ(capacity(t), 5);
  EXPECT_EQ(I::length(t), 5);
  EXPECT_EQ(I::toList(t).size(), 5u);
  I::insert(t, 5, 50);
  I::insert(t, 6, 60);
  EXPECT_EQ(capacity(t), 11);
  for (Int k = 0; k < 7; ++k) EXPECT_EQ(I::at(t, k), k * 10);
}

// Boxed keys moved into a failed growth come back.
TEST(Insert, FailedGrowthOfValuesRestoresMovedBoxedKeys) {
  using F = I::Dictionary<RealWorld, B::MVector, std::string, FailingMVector, Int>;
  F t = I::initialize<B::MVector, std::string, FailingMVector, Int>(IO{}, 1);
  for (Int k = 0; k < 5; ++k) I::insert(t, std::to_string(k) + std::string(20, 'k'), k);
  failGrow() = true;
  EXPECT_THROW((void)I::insert(t, std::string("new"), Int{9}), std::bad_alloc);
  failGrow() = false;
  // Each key is built afresh and must match the stored characters, so a key left moved-from would
  // make at throw here.
  for (Int k = 0; k < 5; ++k) EXPECT_EQ(I::at(t, std::to_string(k) + std::string(20, 'k')), k);
  EXPECT_EQ(refsOf(t), (Refs{5, -1, 0}));
}

TEST(Insert, GrowthLengthErrorCarriesTheVectorCheck) {
  for (auto [fn, line] : {std::pair{&I::resizeKeysLengthError, 442}, std::pair{&I::resizeValuesLengthError, 443}}) {
    try {
      fn(-4);
      FAIL();
    } catch (const Data::Vector::Generic::Mutable::CheckError& e) {
      EXPECT_EQ(e.kind(), Data::Vector::Generic::Mutable::Checks::Bounds);
      EXPECT_STREQ(e.what(), "negative length -4");
      ASSERT_TRUE(e.callStack());
      ASSERT_EQ(e.callStack()->size(), 4u);
      // The call stack lists the innermost call first. The two error functions differ only in the
      // line of their outermost frame, grow, which is why the loop supplies that one number.
      const char* fns[] = {"checkError", "check", "checkLength", "grow"};
      const int lines[] = {109, 135, 538, line};
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ((*e.callStack())[i].function, fns[i]);
        EXPECT_EQ((*e.callStack())[i].loc.startLine, lines[i]);
      }
      EXPECT_EQ((*e.callStack())[3].loc.file, "src/Data/Vector/Rorariruzi/Internal");
    }
  }
}

// ---- freezing and thawing ---------------------------------------------------

TEST(Freeze, SharesStorageAndCopiesCounters) {
  auto t = newU();
  auto e = I::unsafeFreeze(t);
  EXPECT_EQ(e.count, 0);
  EXPECT_EQ(e.freeList, -1);
  EXPECT_EQ(e.freeCount, 0);
  for (Int i = 0; i < 5; ++i) EXPECT_EQ(I::indexInt(e.fbuckets, i), -1);

  for (Int k = 1; k <= 4; ++k) I::insert(t, k, k * 10);
  auto f = I::unsafeFreeze(t);
  for (Int k = 1; k <= 5; ++k) EXPECT_EQ(I::findElem(f, k), I::findEntry(t, k));
  // Key 2 sits in slot 1, and overwriting it needs no growth, so t and f still share their arrays
  // and the 222 shows through f. A growth would have given t new ones.
  I::insert(t, 2, 222);
  EXPECT_EQ(I::indexVec(f.fvalue, 1), 222);

  auto th = I::unsafeThaw(IO{}, f);
  EXPECT_EQ(I::toList(th), I::toList(t));
  EXPECT_EQ(refsOf(th), refsOf(t));
  EXPECT_EQ(capacity(th), capacity(t));
  // Deleting through th marks slot 2 in the arrays shared with f and t, but each of the three has
  // its own counters. Those of f and t still say that nothing is free, so they no longer match the
  // arrays.
  I::delete_(th, Int{3});
  EXPECT_EQ(I::indexInt(f.fhashCode, 2), -1);
  EXPECT_EQ(f.freeCount, 0);
  EXPECT_EQ(refsOf(t).freeCount, 0);
}

// ---- sizes and list conversions ---------------------------------------------

TEST(Lists, OrderFollowsSlotsAndFreedSlotsAreSkipped) {
  auto t = newU();
  EXPECT_TRUE(I::null(t));
  EXPECT_EQ(I::keys(t).length(), 0);
  EXPECT_TRUE(I::toList(t).empty());
  for (Int k : {10, 20, 30}) I::insert(t, k, k + 1);
  EXPECT_EQ(I::toList(t), (std::vector<std::pair<Int, Int>>{{10, 11}, {20, 21}, {30, 31}}));
  I::delete_(t, Int{20});
  // Key 40 takes slot 1, freed by key 20, so it is listed between 10 and 30: the order is that of
  // the slots, not of insertion.
  I::insert(t, 40, 41);
  auto ks = I::keys(t);
  auto vs = I::values(t);
  ASSERT_EQ(ks.length(), 3);
  const Int wantK[] = {10, 40, 30}, wantV[] = {11, 41, 31};
  for (Int i = 0; i < 3; ++i) {
    EXPECT_EQ(ks[i], wantK[i]);
    EXPECT_EQ(vs[i], wantV[i]);
  }
  EXPECT_EQ(I::size(t), 3);
  // A snapshot: later changes do not show.
  I::delete_(t, Int{10});
  EXPECT_EQ(ks[0], 10);

  auto all = newU();
  for (Int k : {1, 2, 3}) I::insert(all, k, k);
  for (Int k : {1, 2, 3}) I::delete_(all, k);
  EXPECT_EQ(I::length(all), 0);
  EXPECT_TRUE(I::null(all));
  // All three slots remain counted although none holds an entry, so emptiness has to be judged by
  // the length and not by count.
  EXPECT_EQ(refsOf(all).count, 3);
  EXPECT_EQ(I::keys(all).length(), 0);
  EXPECT_EQ(I::values(all).length(), 0);
  EXPECT_TRUE(I::toList(all).empty());

  auto many = newU();
  // Descending keys tell slot order from sorted order, and 40 of them carry the table through
  // several growths.
  for (Int k = 0; k < 40; ++k) I::insert(many, 100 - k, k);
  const auto l = I::toList(many);
  for (Int k = 0; k < 40; ++k) EXPECT_EQ(l[static_cast<std::size_t>(k)].first, 100 - k);
}

TEST(Lists, FromListKeepsFirstSlotLastValueAndGrowsOnce) {
  using P = std::vector<std::pair<Int, Int>>;
  auto e = I::fromList<U::MVector, U::MVector>(IO{}, P{});
  EXPECT_EQ(capacity(e), 5);
  EXPECT_TRUE(I::null(e));
  auto t = I::fromList<U::MVector, U::MVector>(IO{}, P{{1, 1}, {2, 2}, {1, 3}});
  EXPECT_EQ(I::toList(t), (P{{1, 3}, {2, 2}}));
  EXPECT_EQ(I::length(t), 2);
  // Five pairs just fill the smallest capacity; the sixth pair in the next list is what brings the
  // growth to 11.
  auto six = I::fromList<U::MVector, U::MVector>(IO{}, P{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  EXPECT_EQ(capacity(six), 5);
  auto six2 = I::fromList<U::MVector, U::MVector>(IO{}, P{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}});
  EXPECT_EQ(capacity(six2), 11);

  // Equal keys that are not the same object: the first stays stored.
  using Q = std::vector<std::pair<Probe, Int>>;
  auto q = I::fromList<U::MVector, U::MVector>(IO{}, Q{{Probe{1, 5, 7}, 1}, {Probe{1, 5, 8}, 2}});
  EXPECT_EQ(I::length(q), 1);
  EXPECT_EQ(q.read().key.basicUnsafeRead(0).tag, 7);
  EXPECT_EQ(I::at(q, Probe{1, 5}), 2);
}

}  // namespace

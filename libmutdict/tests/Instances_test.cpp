/*
 * Checks the text form, equality and ordering of the remainder record and of frozen tables, and of
 * the integer arrays inside them. Most cases build a table, freeze it and then compare the result
 * or render it through showAt. A frozen table is compared by its raw storage, so capacity and
 * leftovers in freed slots count as well as the live entries. Tests that expect equality therefore
 * have to repeat the same history of inserts and deletes.
 */
#include <gtest/gtest.h>

#include "TableSupport.hpp"

using namespace tsupport;
using Kern::Ordering;

namespace {

// Renders x at precedence d and narrows the wide Kern::String unit by unit to char, which keeps
// the text intact as long as it is plain ASCII, as it is here.
std::string showAt(int d, const auto& x) {
  Kern::String out;
  Kern::showsPrec(d, x, out);
  return std::string(out.begin(), out.end());
}

TEST(FastRemInstances, TextEqualityAndOrdering) {
  const I::FastRem r11 = I::getFastRem(11);
  // The multiplier is 2^65 / 11 rounded up: 11 * 3353953467947191203 is 2^65 + 1.
  EXPECT_EQ(showAt(0, r11), "FastRem {frmPrime = 11, _frmMulHi = 3353953467947191203, _frmShift = 1}");
  // Parentheses appear from precedence 11 on; 10 still prints the bare record.
  EXPECT_EQ(showAt(10, r11), showAt(0, r11));
  EXPECT_EQ(showAt(11, r11), "(FastRem {frmPrime = 11, _frmMulHi = 3353953467947191203, _frmShift = 1})");
  // Negative fields get no parentheses of their own, even when the whole record is wrapped.
  EXPECT_EQ(showAt(11, I::FastRem{-5, -6, -7}), "(FastRem {frmPrime = -5, _frmMulHi = -6, _frmShift = -7})");
  Kern::String list;
  Kern::showList(std::vector<I::FastRem>{}, list);
  EXPECT_EQ(list, U"[]");
  list.clear();
  Kern::showList(std::vector<I::FastRem>{{1, 2, 3}, {4, 5, 6}}, list);
  EXPECT_EQ(
      list,
      U"[FastRem {frmPrime = 1, _frmMulHi = 2, _frmShift = 3},FastRem {frmPrime = 4, _frmMulHi = 5, _frmShift = 6}]");

  // The first two fields agree, so the result hangs on the last one, 1 against 2. A comparison
  // that stopped early would call these equal.
  const I::FastRem a{5, 1, 1}, b{5, 1, 2};
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b);
  EXPECT_EQ(I::compare(a, b), Ordering::LT);
  EXPECT_EQ(I::compare(b, a), Ordering::GT);
  EXPECT_TRUE(a < b && a <= b && b > a && b >= a);
  // An equal copy at another address, so that the pointer checks below can tell which argument
  // came back. On a tie max returns its second argument and min its first, both by reference.
  const I::FastRem a2 = a;
  EXPECT_EQ(&I::max(a, a2), &a2);
  EXPECT_EQ(&I::min(a, a2), &a);
  EXPECT_EQ(&I::max(a, b), &b);
  EXPECT_EQ(&I::min(b, a), &a);
}

TEST(FrozenInstances, TextOfATableListsEverySlot) {
  auto t = newU();
  I::insert(t, 3, -2);
  const auto f = I::unsafeFreeze(t);
  // The table stores the masked hash, and the bucket is that masked value modulo the capacity 5.
  // Both are computed here so the expected text does not depend on the hash function's values.
  const std::string h = std::to_string(Kern::hash(Int{3}) & I::mask);
  const Int b = I::fastRem(Kern::hash(Int{3}) & I::mask, I::getFastRem(5));
  std::string buckets = "[";
  // An empty bucket holds -1, and the bucket of key 3 holds 0, the index of the first slot handed
  // out. In fnext, -1 ends the chain of slot 0, while the zeros belong to slots not yet written.
  for (Int i = 0; i < 5; ++i) buckets += std::string(i ? "," : "") + (i == b ? "0" : "-1");
  buckets += "]";
  const std::string body = "FrozenDictionary {fhashCode = [" + h +
                           ",0,0,0,0], fnext = [-1,0,0,0,0], fbuckets = " + buckets +
                           ", count = 1, freeList = -1, freeCount = 0, fkey = [3,0,0,0,0], fvalue = [-2,0,0,0,0], "
                           "fremSize = FastRem {frmPrime = 5, _frmMulHi = 7378697629483820647, _frmShift = 1}}";
  EXPECT_EQ(showAt(0, f), body);
  EXPECT_EQ(showAt(10, f), body);
  EXPECT_EQ(showAt(11, f), "(" + body + ")");
}

// Grown slots never written are zero in the frozen form, so text and
// comparisons do not depend on what memory held before.
TEST(FrozenInstances, GrownSlotsReadAsZero) {
  // Later rounds allocate after the earlier tables are gone, so they may be handed memory with old
  // contents in it.
  for (int round = 0; round < 3; ++round) {
    auto t = newU();
    // The sixth insert outgrows capacity 5 and moves the table to 11, leaving slots 6 to 10
    // unwritten.
    for (Int k = 0; k < 6; ++k) I::insert(t, k, k);
    const auto f = I::unsafeFreeze(t);
    ASSERT_EQ(f.fhashCode.size(), 11);
    for (Int i = 6; i < 11; ++i) {
      EXPECT_EQ(I::indexInt(f.fhashCode, i), 0);
      EXPECT_EQ(I::indexInt(f.fnext, i), 0);
      EXPECT_EQ(I::indexVec(f.fkey, i), 0);
      EXPECT_EQ(I::indexVec(f.fvalue, i), 0);
    }
    auto u = newU();
    for (Int k = 0; k < 6; ++k) I::insert(u, k, k);
    EXPECT_TRUE(f == I::unsafeFreeze(u));
    EXPECT_EQ(showAt(0, f), showAt(0, I::unsafeFreeze(u)));
  }
}

TEST(FrozenInstances, StructuralEqualityAndOrdering) {
  auto t = newU();
  I::insert(t, 1, 1);
  const auto f1 = I::unsafeFreeze(t), f2 = I::unsafeFreeze(t);
  // Freezing the same table twice without a change in between hands out the same array, not a
  // copy.
  EXPECT_TRUE(Kern::ptrEq(f1.fhashCode, f2.fhashCode));
  EXPECT_TRUE(f1 == f2);
  EXPECT_EQ(I::compare(f1, f2), Ordering::EQ);
  EXPECT_EQ(&I::max(f1, f2), &f2);
  EXPECT_EQ(&I::min(f1, f2), &f1);

  // Same entries, different capacities: unequal.
  auto small = newU(), big = newU(10);
  I::insert(small, 1, 1);
  I::insert(big, 1, 1);
  const auto fs = I::unsafeFreeze(small), fb = I::unsafeFreeze(big);
  EXPECT_FALSE(fs == fb);
  EXPECT_TRUE(fs != fb);
  // Which of the two is smaller is left open. The lines after this one only require the operators
  // to agree with compare and with each other.
  EXPECT_NE(I::compare(fs, fb), Ordering::EQ);
  EXPECT_EQ(I::compare(fs, fb) == Ordering::LT, fs < fb);
  EXPECT_EQ(fs <= fb, !(fb < fs));
  EXPECT_EQ(fs > fb, fb < fs);
  EXPECT_EQ(fs >= fb, !(fs < fb));

  // Differ only in a freed slot: unequal.
  auto x = newU(), y = newU();
  for (auto* d : {&x, &y}) {
    I::insert(*d, 1, 1);
    I::insert(*d, 2, 2);
  }
  I::delete_(x, Int{2});
  I::delete_(y, Int{2});
  // Key 9 takes the slot freed by key 2 and is then deleted too. Both tables hold just key 1
  // again, but what 9 left in the freed slot keeps them apart.
  I::insert(x, 9, 0);
  I::delete_(x, Int{9});
  EXPECT_FALSE(I::unsafeFreeze(x) == I::unsafeFreeze(y));

  // A growth between two freezes gives new arrays of another size.
  auto g = newU();
  I::insert(g, 1, 1);
  const auto before = I::unsafeFreeze(g);
  // Keys 2 to 6 bring the table to six entries, past capacity 5, while the earlier frozen value
  // keeps its arrays of the old size.
  for (Int k = 2; k < 7; ++k) I::insert(g, k, k);
  EXPECT_FALSE(before == I::unsafeFreeze(g));
}

TEST(FrozenInstances, ArraysDecideBeforeVectorsAreLookedAt) {
  // Boxed key vectors whose unwritten slots raise when read: arrays that
  // differ end the comparison first.
  using BT = I::Dictionary<RealWorld, B::MVector, std::string, U::MVector, Int>;
  BT a = I::initialize<B::MVector, std::string, U::MVector, Int>(IO{}, 1);
  BT b = I::initialize<B::MVector, std::string, U::MVector, Int>(IO{}, 1);
  I::insert(a, std::string("p"), Int{1});
  I::insert(b, std::string("q"), Int{1});
  const auto fa = I::unsafeFreeze(a), fb = I::unsafeFreeze(b);
  // The hash codes of "p" and "q" differ in slot 0, which settles the result before an unwritten
  // key is read.
  EXPECT_NO_THROW(EXPECT_FALSE(fa == fb));
  EXPECT_NO_THROW((void)I::compare(fa, fb));
  // Equal arrays reach the vectors, whose unwritten slots raise.
  EXPECT_THROW((void)(fa == I::unsafeFreeze(a)), Kern::ErrorCall);
  // Rendering has no early exit: it prints all slots, so it reaches the unwritten keys.
  EXPECT_THROW((void)showAt(0, fa), Kern::ErrorCall);
}

TEST(FrozenInstances, PrefixArrayIsSmaller) {
  auto mk = [](std::initializer_list<Int> xs) {
    return Data::Primitive::primArrayFromListN<Int>(static_cast<Int>(xs.size()), xs);
  };
  EXPECT_EQ(I::detail::intArrayCompare(mk({1, 2}), mk({1, 2, 0})), Ordering::LT);
  EXPECT_FALSE(I::detail::intArrayEq(mk({1, 2}), mk({1, 2, 0})));
  // The first differing element decides, 3 against 1, although the left array is shorter. Length
  // counts only when one array is a prefix of the other, as in the LT case above.
  EXPECT_EQ(I::detail::intArrayCompare(mk({3}), mk({1, 2, 0})), Ordering::GT);
  Kern::String out;
  I::detail::showIntArray(mk({}), out);
  EXPECT_EQ(out, U"[]");
}

}  // namespace

/*
 * Runs one set of low-level vector operations over unboxed, storable and boxed storage, then tests
 * what sets each kind apart. Vectors are filled through fromValues, frozen into immutable ones and
 * compared, sliced or printed. Mutable vectors, their slices and their frozen forms are handles on
 * shared storage, so a write through one shows in the others, and a boxed vector may move its
 * elements on growth only if no other handle holds them. Boxed slots can also hold a failure in
 * place of a value, which is raised on reading.
 */
#include <Data/Vector.hpp>
#include <Data/Vector/Storable.hpp>
#include <Data/Vector/Unboxed.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ranges>
#include <sstream>
#include <string>
#include <vector>

#include "KernTest.hpp"

namespace {

using Int = std::int64_t;
struct S {};  // a state tag
namespace G = Data::Vector::Generic::Mutable;
using UM = Data::Vector::Unboxed::Mutable::MVector<S, Int>;
using SM = Data::Vector::Storable::Mutable::MVector<S, double>;
using BM = Data::Vector::Mutable::MVector<S, std::string>;
using LM = Data::Vector::Mutable::MVector<S, Kern::Lazy<int>>;

// Shown at precedence 11, where a constructor application would be bracketed; the vector forms
// expected below carry no outer brackets.
std::string shown(const auto& v) { return KernTest::showAt(11, v); }

// Fills every slot before returning, so a boxed vector made here holds no failure; tests that need
// one write it or leave a slot unwritten.
template <class MV>
MV fromValues(std::initializer_list<typename MV::value_type> xs) {
  auto v = MV::basicUnsafeNew(static_cast<Int>(xs.size()));
  Int i = 0;
  for (const auto& x : xs) v.basicUnsafeWrite(i++, x);
  return v;
}

// The operations the table relies on, for each kind.
template <class MV>
void commonContract(std::initializer_list<typename MV::value_type> xs, typename MV::value_type extra) {
  // The list needs at least two elements, since index 1 is written through a slice, and extra must
  // differ from the first element, or the check that growth left v alone could not hold.
  auto v = fromValues<MV>(xs);
  const Int n = v.basicLength();
  ASSERT_EQ(n, static_cast<Int>(xs.size()));
  // Slices share storage.
  auto tail = v.basicUnsafeSlice(1, n - 1);
  tail.basicUnsafeWrite(0, extra);
  EXPECT_EQ(v.basicUnsafeRead(1), extra);
  // Growth keeps the old elements; the old vector stays readable when the
  // storage is shared.
  auto g = v.basicUnsafeGrow(3);
  // tail is still in scope and shares v's storage, so boxed growth has to copy here. With v as the
  // sole holder the elements could be moved out, and the reads of v below would fail.
  EXPECT_EQ(g.basicLength(), n + 3);
  for (Int i = 0; i < n; ++i) EXPECT_EQ(g.basicUnsafeRead(i), v.basicUnsafeRead(i));
  g.basicUnsafeWrite(0, extra);
  EXPECT_NE(v.basicUnsafeRead(0), extra);
  // Copy is target first.
  auto c = MV::basicUnsafeNew(n);
  MV::basicUnsafeCopy(c, v);
  for (Int i = 0; i < n; ++i) EXPECT_EQ(c.basicUnsafeRead(i), v.basicUnsafeRead(i));
  // Freeze and thaw share storage both ways.
  auto f = v.basicUnsafeFreeze();
  EXPECT_EQ(f.length(), n);
  v.basicUnsafeWrite(0, extra);
  EXPECT_EQ(f.basicUnsafeIndexM(0), extra);
  auto back = MV::basicUnsafeThaw(f);
  back.basicUnsafeWrite(n - 1, extra);
  EXPECT_EQ(v.basicUnsafeRead(n - 1), extra);
  // Indexes into a slice count from its own start, so index 0 of a slice begun at 1 is index 1 of
  // the whole.
  EXPECT_EQ(f.slice(1, 1).basicUnsafeIndexM(0), f.basicUnsafeIndexM(1));
}

TEST(Vector, CommonContractOfTheThreeKinds) {
  commonContract<UM>({1, 2, 3}, 9);
  commonContract<SM>({1.5, 2.5}, -1.0);
  commonContract<BM>({"a", "bb", "ccc"}, "zz");
}

TEST(Vector, FlatKindsInitialiseToZero) {
  auto u = UM::basicUnsafeNew(4);
  u.basicInitialize();
  for (Int i = 0; i < 4; ++i) EXPECT_EQ(u.basicUnsafeRead(i), 0);
  auto s = fromValues<SM>({3.0, 4.0, 5.0});
  // Initialising a slice clears just the slice's range: 3.0 in front of it survives while 4.0 and
  // 5.0 become zero.
  s.basicUnsafeSlice(1, 2).basicInitialize();
  EXPECT_EQ(s.basicUnsafeRead(0), 3.0);
  EXPECT_EQ(s.basicUnsafeRead(1), 0.0);
  EXPECT_EQ(s.basicUnsafeRead(2), 0.0);
}

TEST(Vector, BoxedSlotsHoldBottomsUntilWritten) {
  auto b = BM::basicUnsafeNew(2);
  // For boxed storage initialising supplies no value: a slot still raises when read, until
  // something is written to it.
  b.basicInitialize();
  EXPECT_THROW(b.basicUnsafeRead(0), Kern::ErrorCall);
  b.basicUnsafeWrite(0, std::string("x"));
  // A failure may replace a value already written, and the read then raises that very exception
  // instead of the one for an unwritten slot.
  b.basicUnsafeWriteBottom(0, std::make_exception_ptr(Kern::ErrorCall("gone")));
  try {
    b.basicUnsafeRead(0);
    FAIL();
  } catch (const Kern::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "gone");
  }
  // A deferred element's bottom is a failing deferred value: reading it is
  // fine, forcing it raises.
  auto l = LM::basicUnsafeNew(1);
  l.basicUnsafeWriteBottom(0, std::make_exception_ptr(Kern::ErrorCall("later")));
  const Kern::Lazy<int> x = l.basicUnsafeRead(0);
  EXPECT_THROW(x.value(), Kern::ErrorCall);
  // Copies carry bottoms along without raising.
  auto c = BM::basicUnsafeNew(2);
  // Slot 0 of b holds the written failure and slot 1 was never written, so a copy that read its
  // elements as values would raise at once.
  EXPECT_NO_THROW(BM::basicUnsafeCopy(c, b));
  EXPECT_THROW(c.basicUnsafeRead(1), Kern::ErrorCall);
}

TEST(Vector, BoxedGrowMovesOnlyWhenItIsTheSoleHolder) {
  // Forty characters exceed the small-string buffers of the common standard libraries, so each
  // string owns heap memory and a move really takes it away.
  auto sole = fromValues<BM>({std::string(40, 'a'), std::string(40, 'b')});
  auto moved = sole.basicUnsafeGrow(1);
  EXPECT_EQ(moved.basicUnsafeRead(1), std::string(40, 'b'));
  // Target comes first, as in copying. The slice trims moved from three slots to two, to match
  // sole's length; sole's elements are not read before this line puts them back.
  BM::basicUnsafeMove(sole, moved.basicUnsafeSlice(0, 2));  // put them back
  EXPECT_EQ(sole.basicUnsafeRead(0), std::string(40, 'a'));

  auto shared = fromValues<BM>({std::string(40, 'c')});
  // The frozen vector is a second holder of the storage, so growth must copy: moving would empty a
  // vector that is meant to be immutable.
  const auto frozen = shared.basicUnsafeFreeze();
  auto copied = shared.basicUnsafeGrow(2);
  EXPECT_EQ(copied.basicUnsafeRead(0), std::string(40, 'c'));
  EXPECT_EQ(frozen.basicUnsafeIndexM(0), std::string(40, 'c'));
  // Growing one element by 2 gives slots 1 and 2, which are unwritten and raise like those of a
  // new vector.
  EXPECT_THROW(copied.basicUnsafeRead(2), Kern::ErrorCall);
  // Deferred elements are kept unforced through growth.
  auto l = fromValues<LM>({Kern::Lazy<int>::failing(Kern::ErrorCall("never"))});
  EXPECT_NO_THROW((void)l.basicUnsafeGrow(4));
}

// Slots of a plain element type are freed without a destructor call only
// while none holds a failure; a failure written, copied or grown over is
// kept and released (the leak checker sees one that is not).
TEST(Vector, BoxedFailuresOfPlainElementsAreKeptAndFreed) {
  using PM = Data::Vector::Mutable::MVector<S, Int>;
  auto p = PM::basicUnsafeNew(3);
  p.basicUnsafeWrite(0, Int{1});
  // The three slots now cover every state: a value, a written failure and an unwritten slot.
  p.basicUnsafeWriteBottom(1, std::make_exception_ptr(Kern::ErrorCall(std::string(64, 'f'))));
  auto copy = PM::basicUnsafeNew(3);
  PM::basicUnsafeCopy(copy, p);
  const auto grown = copy.basicUnsafeGrow(2);
  // copy is read again after it was grown, so growth must leave each of its slots answering as
  // before.
  for (const PM* v : std::initializer_list<const PM*>{&p, &copy, &grown}) {
    EXPECT_EQ(v->basicUnsafeRead(0), 1);
    EXPECT_THROW(v->basicUnsafeRead(1), Kern::ErrorCall);
    EXPECT_THROW(v->basicUnsafeRead(2), Kern::ErrorCall);
  }
  // Generating makes each slot once, first to last; a throwing fill frees what it made.
  std::vector<Int> order;
  const auto g = PM::basicUnsafeGenerate(3, [&order](Int i) { return order.push_back(i), i * 10; });
  EXPECT_EQ(order, (std::vector<Int>{0, 1, 2}));
  EXPECT_EQ(g.basicUnsafeRead(2), 20);
  // Two strings exist when the third call throws. They must be destroyed on the way out, though no
  // vector was ever returned to own them.
  EXPECT_THROW((void)BM::basicUnsafeGenerate(3,
                                             [](Int i) {
                                               if (i == 2) throw Kern::ErrorCall("fill");
                                               return std::string(64, 'a');
                                             }),
               Kern::ErrorCall);
}

TEST(Vector, OverflowingLengthsRaise) {
  // The count fits an Int but the size in bytes does not: 2^61 - 1 elements of 8 bytes need 2^64 -
  // 8.
  EXPECT_THROW((void)UM::basicUnsafeNew(std::numeric_limits<Int>::max() / 4), Kern::ArithException);
  EXPECT_THROW((void)UM::basicUnsafeNew(-1), std::bad_alloc);
  EXPECT_EQ(G::checkLength_msg(-3), "negative length -3");
  try {
    G::checkError({}, G::Checks::Bounds, G::checkLength_msg(-3));
    FAIL();
  } catch (const G::CheckError& e) {
    EXPECT_EQ(e.kind(), G::Checks::Bounds);
    EXPECT_STREQ(e.what(), "negative length -3");
  }
}

TEST(Vector, ImmutableEqualityOrderingAndText) {
  const auto a = fromValues<UM>({1, 2}).basicUnsafeFreeze();
  const auto b = fromValues<UM>({1, 2, 0}).basicUnsafeFreeze();
  const auto c = fromValues<UM>({1, -3}).basicUnsafeFreeze();
  EXPECT_TRUE(a == fromValues<UM>({1, 2}).basicUnsafeFreeze());
  EXPECT_FALSE(a == b);
  // A proper prefix sorts first: 1 and 2 match, then a ends while b goes on.
  EXPECT_EQ(compare(a, b), Kern::Ordering::LT);
  EXPECT_EQ(compare(c, a), Kern::Ordering::LT);
  EXPECT_EQ(compare(b, a), Kern::Ordering::GT);
  EXPECT_EQ(shown(c), "[1,-3]");
  EXPECT_EQ(shown(Data::Vector::Unboxed::Vector<Int>()), "[]");
  EXPECT_EQ(shown(fromValues<SM>({0.5}).basicUnsafeFreeze()), "[0.5]");
  EXPECT_EQ(shown(fromValues<BM>({"q", "r"}).basicUnsafeFreeze()), "[\"q\",\"r\"]");
  const auto bs = fromValues<BM>({"a", "b"}).basicUnsafeFreeze();
  EXPECT_EQ(compare(bs, fromValues<BM>({"a", "c"}).basicUnsafeFreeze()), Kern::Ordering::LT);
  // A bottom raises when the comparison reaches it, not before.
  auto withHole = BM::basicUnsafeNew(2);
  withHole.basicUnsafeWrite(0, std::string("a"));
  const auto h = withHole.basicUnsafeFreeze();
  // "a" against "b" settles the answer at index 0. Against bs the first elements match, so the
  // unwritten slot 1 is reached and raises; text needs every element and raises as well.
  EXPECT_FALSE(h == fromValues<BM>({"b", "b"}).basicUnsafeFreeze());
  EXPECT_THROW((void)(h == bs), Kern::ErrorCall);
  EXPECT_THROW(shown(h), Kern::ErrorCall);
}

// The immutable kinds are ranges in index order, ordered by <=> as by
// compare, and print their text form.
TEST(Vector, ImmutableKindsAreOrderedPrintableRanges) {
  // Contiguity is asserted for the flat kinds alone, whose elements lie side by side as plain
  // values; boxed slots may hold a failure instead.
  static_assert(std::ranges::random_access_range<Data::Vector::Vector<std::string>>);
  static_assert(std::ranges::contiguous_range<Data::Vector::Unboxed::Vector<Int>>);
  static_assert(std::ranges::contiguous_range<Data::Vector::Storable::Vector<double>>);
  const auto whole = fromValues<BM>({"a", "b", "c", "d"}).basicUnsafeFreeze();
  const auto mid = whole.slice(1, 2);
  EXPECT_EQ(std::vector<std::string>(mid.begin(), mid.end()), (std::vector<std::string>{"b", "c"}));
  std::string joined;
  for (const std::string& x : whole) joined += x;
  EXPECT_EQ(joined, "abcd");
  EXPECT_EQ(std::ranges::find(whole, "c") - whole.begin(), 2);
  EXPECT_EQ(std::ranges::distance(Data::Vector::Vector<int>()), 0);
  EXPECT_EQ(whole.size(), 4u);
  EXPECT_EQ(mid.size(), 2u);
  EXPECT_TRUE(mid.slice(1, 0).empty() && !mid.empty());
  EXPECT_TRUE(Data::Vector::Unboxed::Vector<Int>().empty());
  EXPECT_EQ(fromValues<SM>({0.5, 1.5}).basicUnsafeFreeze().size(), 2u);

  const auto a = fromValues<UM>({1, 2}).basicUnsafeFreeze();
  const auto b = fromValues<UM>({1, 2, 0}).basicUnsafeFreeze();
  EXPECT_TRUE(a < b && b > a && a <= a && !(a < a));
  // The first difference decides before length does: mid starts with "b" and whole with "a", so
  // the shorter vector is greater.
  EXPECT_TRUE(whole > mid.slice(0, 0) && mid > whole);
  EXPECT_EQ(std::ranges::max(std::vector{a, b}), b);

  std::ostringstream os;
  os << b << ' ' << mid << ' ' << fromValues<SM>({-0.5}).basicUnsafeFreeze();
  EXPECT_EQ(os.str(), "[1,2,0] [\"b\",\"c\"] [-0.5]");
}

}  // namespace

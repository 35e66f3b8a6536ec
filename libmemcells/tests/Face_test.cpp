/*
 * Checks that the arrays behave as ordinary C++ values: braces build them, ranges and algorithms
 * walk them, streams print and parse them, and comparison operators order them. The compile-time
 * checks fix which iterator category each kind offers. Two notions of sameness are kept apart: ==
 * compares elements, while ptrEq asks whether two handles name one storage. Expected values are
 * mostly built with the list builders or as plain vectors, so the C++ surface is measured against
 * the library's own functions.
 */
#include <Data/Primitive/Array.hpp>
#include <Data/Primitive/Array/Read.hpp>
#include <Data/Primitive/MVar.hpp>
#include <Data/Primitive/MutVar.hpp>
#include <Data/Primitive/PrimArray.hpp>
#include <Data/Primitive/PrimVar.hpp>
#include <Data/Primitive/SmallArray.hpp>
#include <Data/Primitive/SmallArray/Read.hpp>
#include <Kern/Lazy.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>
#include <numeric>
#include <ranges>
#include <sstream>
#include <string>
#include <vector>

using namespace Data::Primitive;
using Control::Monad::Primitive::IO;

namespace {

// The boxed kinds promise contiguous storage, so a plain pointer and a length can describe them.
// The primitive kinds below are held to random access alone.
static_assert(std::ranges::contiguous_range<Array<int>>);
static_assert(std::ranges::contiguous_range<SmallArray<std::string>>);
static_assert(std::ranges::contiguous_range<MutableArray<RealWorld, int>>);
static_assert(std::ranges::random_access_range<PrimArray<Int>>);
static_assert(std::ranges::random_access_range<MutablePrimArray<RealWorld, double>>);
static_assert(std::ranges::sized_range<PrimArray<Int>>);

// Goes through operator<< and not show, so the stream operator itself is what the tests exercise.
template <class A>
std::string printed(const A& a) {
  std::ostringstream os;
  os << a;
  return os.str();
}

TEST(ArrayFace, BracedListsBuildAsTheListBuilders) {
  const Array<int> a{1, 2, 3};
  EXPECT_EQ(a, arrayFromList({1, 2, 3}));
  const SmallArray<std::string> s{"x", "y"};
  EXPECT_EQ(s, smallArrayFromList({std::string("x"), std::string("y")}));
  const PrimArray<Int> p{4, 5};
  EXPECT_EQ(p, primArrayFromList<Int>({4, 5}));
  // The empty braces are the default: the shared empty array.
  EXPECT_TRUE(Kern::ptrEq(Array<int>{}, emptyArray<int>()));
}

// Every array kind has size() and empty() beside its count.
TEST(ArrayFace, SizeAndEmptyCountTheElements) {
  const Array<int> a{1, 2, 3};
  const SmallArray<std::string> s{"x"};
  const PrimArray<Int> p{4, 5};
  EXPECT_TRUE(!a.empty() && a.size() == 3 && !s.empty() && s.size() == 1 && !p.empty() && p.size() == 2);
  EXPECT_TRUE(Array<int>{}.empty() && SmallArray<int>{}.empty() && PrimArray<Int>{}.empty() && ByteArray{}.empty());
  // Arrays of size 0 and above are both taken from the mutable kinds, so empty() is seen to give
  // both answers.
  const auto m = newArray(IO{}, 2, 0);
  const auto mp = newPrimArray<double>(IO{}, 0);
  const auto mb = newByteArray(IO{}, 5);
  EXPECT_TRUE(!m.empty() && mp.empty() && !mb.empty() && mb.size() == 5);
  EXPECT_TRUE(unsafeFreezeByteArray(newByteArray(IO{}, 0)).empty());
}

TEST(ArrayFace, RangesAndAlgorithmsSeeTheFoldOrder) {
  const PrimArray<Int> p{3, 1, 2};
  EXPECT_EQ(std::accumulate(p.begin(), p.end(), Int{0}), 6);
  EXPECT_EQ(*std::ranges::max_element(p), 3);
  // The elements are copied out before reversing, because p is immutable and its iterators cannot
  // be written through.
  std::vector<Int> rev(p.begin(), p.end());
  std::ranges::reverse(rev);
  EXPECT_EQ(rev, (std::vector<Int>{2, 1, 3}));
  // Writes through a mutable array's iterators are writes to the array.
  auto m = newArray(IO{}, 3, 0);
  std::iota(m.begin(), m.end(), 7);
  // The freeze shares storage with m, so 7, 8, 9 prove that iota wrote into the array and not into
  // temporaries.
  EXPECT_EQ(unsafeFreezeArray(m), (Array<int>{7, 8, 9}));
  auto mp = newPrimArray<double>(IO{}, 2);
  writePrimArray(mp, 0, 1.5);
  writePrimArray(mp, 1, -2.5);
  EXPECT_EQ(std::vector<double>(mp.begin(), mp.end()), (std::vector<double>{1.5, -2.5}));
}

TEST(ArrayFace, StreamsWriteTheTextForm) {
  EXPECT_EQ(printed(Array<int>{1, 2, 3}), "[1,2,3]");
  // Strings print quoted and escaped: the newline inside the element comes out as a backslash and
  // an n.
  EXPECT_EQ(printed(SmallArray<std::string>{"a\n"}), "[\"a\\n\"]");
  EXPECT_EQ(printed(PrimArray<Int>{-1, 2}), "[-1,2]");
  EXPECT_EQ(printed(emptyArray<int>()), "[]");
  // Printing needs the value, so the deferred element is forced and shows as 4, like an ordinary
  // one.
  EXPECT_EQ(printed(Array<Kern::Lazy<int>>{Kern::Lazy<int>::defer([] { return 4; })}), "[4]");
}

TEST(ArrayFace, StreamsReadOneArrayAtATime) {
  // Holds three accepted spellings, a bare list, fromList and a parenthesised fromListN, with
  // uneven spaces between them, then one that cannot be parsed as int.
  std::istringstream in("[1,2] fromList [3]  (fromListN 1 [4]) [oops]");
  // d starts with a value of its own, so the failing read can be seen to leave its target alone.
  Array<int> a, b, c, d{9};
  in >> a >> b >> c;
  EXPECT_EQ(a, (Array<int>{1, 2}));
  EXPECT_EQ(b, (Array<int>{3}));
  EXPECT_EQ(c, (Array<int>{4}));
  // Three reads in a row succeed, so each one stopped at the end of its own array and left the
  // next text in the stream.
  EXPECT_FALSE(in.fail());
  in >> d;
  EXPECT_TRUE(in.fail());
  EXPECT_EQ(d, (Array<int>{9}));  // untouched
  std::istringstream small("[5]");
  SmallArray<int> s;
  small >> s;
  EXPECT_EQ(s, (SmallArray<int>{5}));
}

// <=> is compare: lexicographic, a proper prefix smaller. The relational
// operators keep their own rules, which differ where elements are unordered.
TEST(ArrayFace, ThreeWayComparisonIsCompare) {
  // Each row is checked on a primitive and a boxed array. {5} against {1, 9} gives greater
  // although it is shorter: the first difference decides, and length counts only when one is a
  // prefix of the other.
  const struct {
    std::vector<Int> x, y;
    std::weak_ordering want;
  } cases[] = {
      {{}, {}, std::weak_ordering::equivalent},   {{1}, {}, std::weak_ordering::greater},
      {{1, 2}, {1, 3}, std::weak_ordering::less}, {{1, 2}, {1, 2, 0}, std::weak_ordering::less},
      {{5}, {1, 9}, std::weak_ordering::greater},
  };
  for (const auto& c : cases) {
    const PrimArray<Int> px = primArrayFromList<Int>(c.x), py = primArrayFromList<Int>(c.y);
    const Array<Int> ax = arrayFromList(c.x), ay = arrayFromList(c.y);
    EXPECT_EQ(px <=> py, c.want);
    EXPECT_EQ(ax <=> ay, c.want);
    EXPECT_EQ(px <=> py, std::weak_ordering(Kern::toStd(compare(px, py))));
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const PrimArray<double> n{nan}, one{1.0};
  // With NaN as the element both n < one and one < n hold, so < is no usable order for such
  // arrays. The three-way comparison returns one definite answer, greater.
  EXPECT_TRUE(n < one);
  EXPECT_TRUE(one < n);
  EXPECT_EQ(n <=> one, std::weak_ordering::greater);
  std::vector<Array<int>> xs{{2}, {1, 5}, {}, {1}};
  // The comparator is built on <=>, which puts the empty array first and {1} before {1, 5}.
  std::ranges::sort(xs, [](const auto& a, const auto& b) { return (a <=> b) < 0; });
  EXPECT_EQ(xs, (std::vector<Array<int>>{{}, {1}, {1, 5}, {2}}));
}

TEST(ArrayFace, IdentityIsTheSameStorage) {
  const ByteArray b = byteArrayFromList<Word8>({1, 2});
  EXPECT_TRUE(Kern::ptrEq(b, ByteArray(b)));
  // Equal bytes in a separate allocation are not identical; == would have accepted them.
  EXPECT_FALSE(Kern::ptrEq(b, byteArrayFromList<Word8>({1, 2})));
  auto m = newPrimArray<Int>(IO{}, 1);
  EXPECT_TRUE(Kern::ptrEq(m, MutablePrimArray<RealWorld, Int>(m)));
  EXPECT_FALSE(Kern::ptrEq(m, newPrimArray<Int>(IO{}, 1)));
  const Array<int> a{1};
  EXPECT_TRUE(Kern::ptrEq(a, Array<int>(a)));
  EXPECT_FALSE(Kern::ptrEq(a, Array<int>{1}));
  // The variables: copies of a handle are the same variable.
  auto v = newMutVar(IO{}, 1);
  EXPECT_TRUE(Kern::ptrEq(v, decltype(v)(v)));
  EXPECT_FALSE(Kern::ptrEq(v, newMutVar(IO{}, 1)));
  auto mv = newMVar(IO{}, 1);
  EXPECT_TRUE(Kern::ptrEq(mv, decltype(mv)(mv)));
  EXPECT_FALSE(Kern::ptrEq(mv, newMVar(IO{}, 1)));
  auto pv = newPrimVar<Int>(IO{}, 1);
  EXPECT_TRUE(Kern::ptrEq(pv, decltype(pv)(pv)));
  EXPECT_FALSE(Kern::ptrEq(pv, newPrimVar<Int>(IO{}, 1)));
}

}  // namespace

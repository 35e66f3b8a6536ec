// An array moved from (by construction or assignment) is valid and empty:
// no elements, bounds that name no index, nothing to walk, and usable as
// any other array, also after the array it moved to is gone.
#include <gtest/gtest.h>

#include <Data/Array/Base.hpp>
#include <Data/Array/IO.hpp>
#include <Data/Array/Storable.hpp>
#include <Kern/Exception.hpp>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

using namespace Data::Array::Base;
using Data::Array::IO::Internals::IOUArray;
using Data::Array::Storable::StorableArray;
using I2 = std::pair<Int, Int>;
struct St {};  // a state tag

template <class I>
Bounds<I> threeIndices() {
  if constexpr (std::is_same_v<I, I2>)
    return {{0, 0}, {0, 2}};
  else
    return {1, 3};
}

// What every kind answers: elements counted, indices the bounds name,
// elements listed and walked.
struct Shape {
  Int count;
  Int span;
  std::size_t listed;
  std::size_t walked;
  bool operator==(const Shape&) const = default;
};

// An immutable kind A, thawed through the mutable kind M.
template <class A, class M>
struct Immutable {
  using T = A;
  using E = ElemOf<A>;
  static A make(E a, E b) { return listArray<A>(threeIndices<IndexOf<A>>(), {a, b, a}); }
  static Shape shape(const A& x) {
    std::size_t walked = 0;
    for (auto it = x.begin(); it != x.end(); ++it, ++walked) (void)*it;
    return {numElements(x), Kern::Ix<IndexOf<A>>::rangeSize(bounds(x)), elems(x).size(), walked};
  }
  // New arrays made from x: updated, mapped, thawed and frozen, shown.
  static std::string use(const A& x, E v) {
    std::ostringstream out;
    out << replace(x, std::vector<std::pair<IndexOf<A>, E>>{}) << ' ';
    out << amap([v](const E&) { return v; }, x) << ' ' << assocs(x).size() << indices(x).size() << ' ';
    out << freeze<A>(thaw<M>(x)) << ' ' << (x == A()) << ' ';
    if constexpr (requires { x.payload; }) {
      out << freezeSTUArray(thawSTUArray<St>(x)) << ' ';
      out << freezeSTUArray(castSTUArray<std::uint8_t>(unsafeThawSTUArray<St>(x)));
    } else {
      out << freezeIOArray(thawIOArray(x));
    }
    return out.str();
  }
};

// A mutable kind M, frozen into the immutable kind A.
template <class M, class A>
struct Mutable {
  using T = M;
  using E = ElemOf<M>;
  static M make(E a, E b) { return newListArray<M>(threeIndices<IndexOf<M>>(), {a, b, a}); }
  static Shape shape(const M& x) {
    const std::size_t listed = getElems(x).size();
    return {getNumElements(x), Kern::Ix<IndexOf<M>>::rangeSize(getBounds(x)), listed, x.size()};
  }
  static std::string use(const M& x, E v) {
    std::ostringstream out;
    out << freeze<A>(x) << ' ' << freeze<A>(mapArray([v](const E&) { return v; }, x)) << ' ';
    out << getAssocs(x).size() << ' ';
    if constexpr (requires { x.st.payload; }) {
      out << Data::Array::IO::Internals::freezeIOUArray(x) << ' '
          << Data::Array::IO::Internals::freezeIOUArray(Data::Array::IO::Internals::castIOUArray<std::uint8_t>(x));
    } else if constexpr (requires { x.payload; }) {
      out << freezeSTUArray(x) << ' ' << freezeSTUArray(castSTUArray<std::uint8_t>(x));
    } else if constexpr (requires { x.st.elems; }) {
      out << freezeIOArray(x);
    } else if constexpr (requires { x.ptr; }) {
      out << Data::Array::Storable::withStorableArray(x, [](const E* p) { return p == nullptr; });
    }
    return out.str();
  }
};

template <class K, auto A, auto B>
struct Case {
  using Kind = K;
  static auto a() { return A; }
  static auto b() { return B; }
};
template <class K>
struct StringCase {
  using Kind = K;
  static std::string a() { return "first, and long enough to live on the heap"; }
  static std::string b() { return "b"; }
};

template <class K>
struct DoubleCase {  // (no floating template arguments in every compiler)
  using Kind = K;
  static double a() { return 1.5; }
  static double b() { return 2.5; }
};

template <class I, class E>
using U = UArray<I, E>;
template <class I, class E>
using B = Array<I, E>;

using Cases = ::testing::Types<
    Case<Immutable<U<Int, Int>, STUArray<St, Int, Int>>, Int{1}, Int{2}>,
    Case<Immutable<U<Int, bool>, STUArray<St, Int, bool>>, true, false>,
    DoubleCase<Immutable<U<I2, double>, STUArray<St, I2, double>>>,
    Case<Immutable<B<Int, bool>, STArray<St, Int, bool>>, true, false>,
    StringCase<Immutable<B<Int, std::string>, STArray<St, Int, std::string>>>,
    StringCase<Immutable<B<I2, std::string>, IOArray<I2, std::string>>>,
    Case<Mutable<STUArray<St, Int, Int>, U<Int, Int>>, Int{1}, Int{2}>,
    Case<Mutable<STUArray<St, Int, bool>, U<Int, bool>>, true, false>,
    Case<Mutable<STArray<St, Int, bool>, B<Int, bool>>, true, false>,
    StringCase<Mutable<STArray<St, Int, std::string>, B<Int, std::string>>>,
    StringCase<Mutable<IOArray<Int, std::string>, B<Int, std::string>>>,
    Case<Mutable<IOUArray<Int, bool>, U<Int, bool>>, true, false>,
    Case<Mutable<IOUArray<I2, Int>, U<I2, Int>>, Int{1}, Int{2}>,
    Case<Mutable<StorableArray<Int, Int>, U<Int, Int>>, Int{1}, Int{2}>,
    DoubleCase<Mutable<StorableArray<I2, double>, U<I2, double>>>>;

template <class C>
class MovedFrom : public ::testing::Test {};
TYPED_TEST_SUITE(MovedFrom, Cases);

constexpr Shape empty{0, 0, 0, 0};
constexpr Shape three{3, 3, 3, 3};

// Empty and usable as a default array is, then given a value again.
template <class K, class T, class E>
void expectEmptyAndUsable(T& x, const E& a, const E& b) {
  EXPECT_EQ(K::shape(x), empty);
  EXPECT_EQ(K::use(x, a), K::use(T(), a));
  const T full = K::make(a, b);
  x = full;
  EXPECT_EQ(K::shape(x), three);
  EXPECT_EQ(K::use(x, b), K::use(full, b));
  T again = std::move(x);
  EXPECT_EQ(K::shape(x), empty);
  x = std::move(again);
  EXPECT_EQ(K::shape(x), three);
}

TYPED_TEST(MovedFrom, ConstructionLeavesItEmptyAndUsable) {
  using K = typename TypeParam::Kind;
  auto x = K::make(TypeParam::a(), TypeParam::b());
  ASSERT_EQ(K::shape(x), three);
  {
    auto y = std::move(x);  // dropped before x is read
    EXPECT_EQ(K::shape(y), three);
  }
  expectEmptyAndUsable<K>(x, TypeParam::a(), TypeParam::b());
}

TYPED_TEST(MovedFrom, AssignmentLeavesItEmptyAndUsable) {
  using K = typename TypeParam::Kind;
  auto x = K::make(TypeParam::a(), TypeParam::b());
  {
    auto y = K::make(TypeParam::b(), TypeParam::b());
    y = std::move(x);
    EXPECT_EQ(K::shape(y), three);
  }
  expectEmptyAndUsable<K>(x, TypeParam::a(), TypeParam::b());
  auto& self = x;
  x = std::move(self);  // moved into itself, it keeps what it holds
  EXPECT_EQ(K::shape(x), three);
}

// A default array is the same empty value.
TYPED_TEST(MovedFrom, DefaultIsTheEmptyValue) {
  using K = typename TypeParam::Kind;
  EXPECT_EQ(K::shape(typename K::T()), empty);
}

// The unit names one index whatever its bounds, so its empty array keeps
// bounds naming an index it does not hold: no element is found there.
TEST(MovedFromUnit, HoldsNothingAtTheIndexItsBoundsName) {
  using Unit = std::monostate;
  auto x = listArray<UArray<Unit, Int>>({Unit{}, Unit{}}, {7});
  auto y = newArray<STArray<St, Unit, std::string>>({Unit{}, Unit{}}, "seven");
  {
    const auto moved = std::move(x);
    const auto movedToo = std::move(y);
    EXPECT_EQ(at(moved, Unit{}), 7);
  }
  EXPECT_EQ(numElements(x), 0);
  EXPECT_EQ(Kern::Ix<Unit>::rangeSize(bounds(x)), 1);
  EXPECT_TRUE(elems(x).empty());
  EXPECT_FALSE(atMaybe(x, Unit{}).has_value());
  EXPECT_THROW((void)at(x, Unit{}), Kern::ErrorCall);
  EXPECT_EQ(getElems(thaw<STUArray<St, Unit, Int>>(x)), std::vector<Int>{0});
  EXPECT_EQ(getNumElements(y), 0);
  EXPECT_TRUE(getElems(y).empty());
  EXPECT_THROW((void)readArray(y, Unit{}), Kern::ErrorCall);
}

}  // namespace

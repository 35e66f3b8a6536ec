// A value moved from (by construction or assignment) is valid and empty, as
// a standard container is: size 0, nothing to walk, and usable again, also
// after the value it moved to is gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include <Data/ByteString.hpp>
#include <Data/ByteString/Lazy.hpp>
#include <Data/IntMap.hpp>
#include <Data/Map.hpp>
#include <Data/Sequence.hpp>
#include <Data/Set.hpp>
#include <Data/Text.hpp>
#include <Data/Vector.hpp>
#include <Data/Vector/Storable.hpp>
#include <Data/Vector/Unboxed.hpp>

namespace {

using Int = std::int64_t;
struct St {};  // a state tag

// A mutable vector kind: its length, and a value of three elements.
template <class MV>
struct MutableKind {
  using E = typename MV::value_type;
  static MV make(E a, E b) {
    auto v = MV::basicUnsafeNew(3);
    v.basicUnsafeWrite(0, a);
    v.basicUnsafeWrite(1, b);
    v.basicUnsafeWrite(2, a);
    return v;
  }
  static std::size_t size(const MV& v) { return static_cast<std::size_t>(v.basicLength()); }
  static std::size_t walk(const MV& v) { return size(v); }
  // Grown by one (which copies the old elements over) and written.
  static std::size_t use(const MV& v, E x) {
    MV g = v.basicUnsafeGrow(1);
    g.basicUnsafeWrite(g.basicLength() - 1, x);
    MV copy = MV::basicUnsafeNew(v.basicLength());
    MV::basicUnsafeCopy(copy, v);
    return size(g);
  }
};

// An immutable vector kind, frozen from its mutable one.
template <class V, class MV>
struct FrozenKind {
  using E = typename V::value_type;
  static V make(E a, E b) { return MutableKind<MV>::make(a, b).basicUnsafeFreeze(); }
  static std::size_t size(const V& v) { return v.size(); }
  static std::size_t walk(const V& v) {
    std::size_t n = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++n) (void)*it;
    return n;
  }
  static std::size_t use(const V& v, E) {
    if (!(v == V()) || !(v.slice(0, 0) == v)) return 99;
    return size(MV::basicUnsafeThaw(v).basicUnsafeGrow(1).basicUnsafeFreeze());
  }
};

// A container with begin/end and size of its own, and a way to add to it.
template <class C, class E, class Add>
struct Container {
  static C make(E a, E b) { return Add::to(Add::to(C(), a), b); }
  static std::size_t size(const C& c) { return c.size(); }
  static std::size_t walk(const C& c) {
    std::size_t n = 0;
    if constexpr (requires { c.begin(); }) {
      for (auto it = c.begin(); it != c.end(); ++it, ++n) (void)*it;
    } else {
      for (const auto& chunk : c.chunks()) n += chunk.size();  // a lazy string's chunks
    }
    return n;
  }
  static std::size_t use(const C& c, E x) { return Add::to(c, x).size(); }
};

struct Snoc {
  template <class T>
  static Data::Sequence::Seq<T> to(const Data::Sequence::Seq<T>& s, T x) {
    return s.snoc(std::move(x));
  }
};
struct Insert {
  template <class C, class E>
  static C to(const C& c, E x) {
    if constexpr (requires { c.insert(x, x); })
      return c.insert(x, x);
    else
      return c.insert(x);
  }
};
// A lazy byte string whose rest is deferred, then grown by a chunk.
struct Defer {
  using L = Data::ByteString::Lazy::ByteString;
  static L to(const L& s, std::string x) {
    return L::defer([s, x] { return L::chunk(Data::ByteString::ByteString(std::string_view(x)), s); });
  }
};
struct Append {
  static Data::ByteString::ByteString to(const Data::ByteString::ByteString& s, std::string x) {
    return Data::ByteString::append(s, Data::ByteString::ByteString(std::string_view(x)));
  }
  static Data::Text::Text to(const Data::Text::Text& s, std::string x) {
    return Data::Text::Text(std::string(s.view()) + x);
  }
};

template <class K, class E, E A, E B>
struct Case {
  using Kind = K;
  static E a() { return A; }
  static E b() { return B; }
};
template <class K>
struct StringCase {
  using Kind = K;
  static std::string a() { return "first, and long enough to live on the heap"; }
  static std::string b() { return "b"; }
};

namespace V = Data::Vector;
template <class T>
using Seq = Data::Sequence::Seq<T>;

using Cases = ::testing::Types<
    Case<Container<Seq<int>, int, Snoc>, int, 1, 2>, Case<Container<Seq<bool>, bool, Snoc>, bool, true, false>,
    StringCase<Container<Seq<std::string>, std::string, Snoc>>,
    Case<FrozenKind<V::Vector<int>, V::Mutable::MVector<St, int>>, int, 1, 2>,
    Case<FrozenKind<V::Vector<bool>, V::Mutable::MVector<St, bool>>, bool, true, false>,
    StringCase<FrozenKind<V::Vector<std::string>, V::Mutable::MVector<St, std::string>>>,
    Case<FrozenKind<V::Unboxed::Vector<Int>, V::Unboxed::Mutable::MVector<St, Int>>, Int, 1, 2>,
    Case<FrozenKind<V::Unboxed::Vector<bool>, V::Unboxed::Mutable::MVector<St, bool>>, bool, true, false>,
    Case<FrozenKind<V::Storable::Vector<Int>, V::Storable::Mutable::MVector<St, Int>>, Int, 1, 2>,
    Case<MutableKind<V::Mutable::MVector<St, int>>, int, 1, 2>,
    Case<MutableKind<V::Mutable::MVector<St, bool>>, bool, true, false>,
    StringCase<MutableKind<V::Mutable::MVector<St, std::string>>>,
    Case<MutableKind<V::Unboxed::Mutable::MVector<St, Int>>, Int, 1, 2>,
    Case<MutableKind<V::Storable::Mutable::MVector<St, Int>>, Int, 1, 2>,
    Case<Container<Data::Map::Map<int, int>, int, Insert>, int, 1, 2>,
    Case<Container<Data::Map::Map<bool, bool>, bool, Insert>, bool, true, false>,
    Case<Container<Data::IntMap::IntMap<int>, int, Insert>, int, 1, 2>,
    Case<Container<Data::Set::Set<int>, int, Insert>, int, 1, 2>,
    Case<Container<Data::Set::Set<bool>, bool, Insert>, bool, true, false>,
    StringCase<Container<Data::ByteString::ByteString, std::string, Append>>,
    StringCase<Container<Data::Text::Text, std::string, Append>>,
    StringCase<Container<Data::ByteString::Lazy::ByteString, std::string, Defer>>>;

template <class C>
class MovedFrom : public ::testing::Test {};
TYPED_TEST_SUITE(MovedFrom, Cases);

// Empty and usable: nothing to walk, a size of 0, copies and moves into it
// and out of it, and a new value made from it.
template <class K, class E, class T>
void expectEmptyAndUsable(T& x, const E& a, const E& b) {
  EXPECT_EQ(K::size(x), 0u);
  EXPECT_EQ(K::walk(x), 0u);
  EXPECT_EQ(K::use(x, a), K::use(T(), a));
  const T full = K::make(a, b);
  x = full;
  EXPECT_EQ(K::size(x), K::size(full));
  EXPECT_EQ(K::walk(x), K::size(full));
  T again = std::move(x);
  EXPECT_EQ(K::size(x), 0u);
  x = std::move(again);
  EXPECT_EQ(K::size(x), K::size(full));
}

TYPED_TEST(MovedFrom, ConstructionLeavesItEmptyAndUsable) {
  using K = typename TypeParam::Kind;
  auto x = K::make(TypeParam::a(), TypeParam::b());
  const std::size_t n = K::size(x);
  ASSERT_GT(n, 0u);
  {
    auto y = std::move(x);  // dropped before x is read
    EXPECT_EQ(K::size(y), n);
  }
  expectEmptyAndUsable<K>(x, TypeParam::a(), TypeParam::b());
}

TYPED_TEST(MovedFrom, AssignmentLeavesItEmptyAndUsable) {
  using K = typename TypeParam::Kind;
  auto x = K::make(TypeParam::a(), TypeParam::b());
  {
    auto y = K::make(TypeParam::b(), TypeParam::b());
    y = std::move(x);
    EXPECT_GT(K::size(y), 0u);
  }
  expectEmptyAndUsable<K>(x, TypeParam::a(), TypeParam::b());
  // Moved into itself, it keeps what it holds.
  auto& self = x;
  x = std::move(self);
  EXPECT_GT(K::size(x), 0u);
}

}  // namespace

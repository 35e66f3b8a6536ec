// Every operation of the boxed arrays that copies or compares elements,
// run with the n-th copy or comparison throwing, and again with the n-th
// allocation failing, for n = 1, 2, ... until it completes: immutable
// arrays given are left as they were; a mutable array edited holds, at each
// position, its old element or the new one (never a position emptied by the
// failed copy), and nothing is kept (objects or heap) or destroyed twice.
// The unboxed arrays' operations are swept over allocations alone.
#include <gtest/gtest.h>

#include <Data/Array/Base.hpp>
#include <Data/Array/IO.hpp>
#include <Data/Array/ST.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FailingAllocation.hpp"
#include "FaultInjection.hpp"

using namespace Data::Array::Base;

namespace {

namespace FI = FaultInjection;
using FI::Tricky;
using TArray = Array<Int, Tricky>;
using TIOArray = Data::Array::IO::IOArray<Int, Tricky>;
using TSTArray = STArray<RealWorld, Int, Tricky>;

struct Case {
  const char* name;
  std::function<void()> op;
};

std::vector<long> valuesOf(const std::vector<Tricky>& xs) {
  std::vector<long> out;
  for (const Tricky& x : xs) out.push_back(x.value());
  return out;
}
std::vector<long> valuesOf(const TArray& a) { return valuesOf(elems(a)); }

auto copyValue = [](const Tricky& x) { return x; };
auto keepFirst = [](const Tricky& x, const Tricky&) { return x; };
auto addUp = [](const Tricky& x, const Tricky& y) { return Tricky(x.value() + y.value()); };

TEST(FaultSweep, ImmutableArrayOperationsKeepTheirInputs) {
  const std::vector<Tricky> listed{10, 11, 12, 13, 14};
  const std::vector<std::pair<Int, Tricky>> pairs{{3, 30}, {1, 10}, {3, 31}, {2, 20}};
  const TArray a = listArray<TArray>({1, 5}, listed);
  const TArray b = listArray<TArray>({1, 3}, std::vector<Tricky>{7, 8, 9});
  const std::vector<Case> cases{
      {"listArray", [&] { (void)listArray<TArray>({0, 4}, listed); }},
      {"listArray of a short list", [&] { (void)listArray<TArray>({0, 7}, listed); }},
      {"array", [&] { (void)array<TArray>({1, 3}, pairs); }},
      {"genArray", [&] { (void)genArray<TArray>({1, 4}, [&](Int i) { return listed[std::size_t(i)]; }); }},
      {"at, atMaybe, elems, assocs", [&] {
         (void)Tricky(at(a, 2)), (void)atMaybe(a, 3), (void)elems(a), (void)assocs(a);
       }},
      {"amap", [&] { (void)amap(copyValue, a); }},
      {"ixmap", [&] { (void)ixmap<TArray>({1, 5}, [](Int i) { return 6 - i; }, a); }},
      {"//", [&] { (void)replace(a, pairs); }},
      {"accum", [&] { (void)accum(keepFirst, a, pairs); }},
      {"accum combining", [&] { (void)accum(addUp, a, pairs); }},
      {"accumArray", [&] { (void)accumArray<TArray>(addUp, Tricky(0), {1, 4}, pairs); }},
      {"== and compare", [&] { (void)(a == b), (void)compare(a, b), (void)(a == a), (void)(a < b); }},
  };
  const auto snapshot = [&] {
    std::vector<long> ps;
    for (const auto& [i, x] : pairs) ps.push_back(i * 1000 + x.value());
    return std::vector<std::vector<long>>{valuesOf(a), valuesOf(b), valuesOf(listed), ps};
  };
  for (const unsigned kinds : FI::sweptKinds)
    for (const Case& c : cases)
      EXPECT_EQ(FI::sweepStrong(c.op, snapshot, kinds), "") << c.name << FI::noteFor(kinds);
}

// The unboxed arrays' byte blocks, made by every operation that builds an
// array, come back whichever allocation fails.
TEST(FaultSweep, UnboxedArrayOperationsKeepNothingWhenAnAllocationFails) {
  using UI = UArray<Int, Int>;
  using UB = UArray<Int, bool>;
  using IOUI = Data::Array::IO::IOUArray<Int, Int>;
  const std::vector<Int> listed{10, 11, 12, 13, 14};
  const std::vector<std::pair<Int, Int>> pairs{{3, 30}, {1, 10}, {3, 31}, {2, 20}};
  const UI a = listArray<UI>({1, 5}, listed);
  const UB bits = listArray<UB>({0, 2}, std::vector<bool>{true, false, true});
  const std::vector<Case> cases{
      {"listArray", [&] { (void)listArray<UI>({0, 4}, listed); }},
      {"array", [&] { (void)array<UI>({1, 3}, pairs); }},
      {"genArray of bits", [&] { (void)genArray<UB>({1, 70}, [](Int i) { return i % 3 == 0; }); }},
      {"amap", [&] { (void)amap([](Int x) { return x + 1; }, a); }},
      {"ixmap", [&] { (void)ixmap<UI>({1, 5}, [](Int i) { return 6 - i; }, a); }},
      {"//", [&] { (void)replace(a, pairs); }},
      {"accum", [&] { (void)accum([](Int x, Int y) { return x + y; }, a, pairs); }},
      {"accumArray", [&] { (void)accumArray<UI>([](Int x, Int y) { return x + y; }, Int{0}, {1, 4}, pairs); }},
      {"thaw, write and freeze", [&] {
         const IOUI m = thaw<IOUI>(a);
         writeArray(m, 2, Int{7});
         (void)freeze<UI>(m);
       }},
      {"newArray", [&] { (void)newArray<IOUI>({0, 9}, Int{3}); }},
  };
  const auto snapshot = [&] {
    std::vector<Int> v = elems(a);
    for (bool b : elems(bits)) v.push_back(b);
    return v;
  };
  for (const Case& c : cases) EXPECT_EQ(FI::sweepStrong(c.op, snapshot, FI::Alloc), "") << c.name;
}

// The mutable operations of the I/O and state-thread arrays: m is edited
// (each position must end holding its old or its new element), the frozen
// array only read.
TEST(FaultSweep, MutableArrayOperationsKeepEveryPositionFilled) {
  std::optional<TIOArray> m;
  std::optional<TSTArray> st;
  std::optional<TArray> frozen, made;
  std::optional<TIOArray> madeIO;
  const std::vector<long> start{0, 1, 2, 3, 4, 5};
  auto setup = [&] {
    m = thaw<TIOArray>(listArray<TArray>({0, 5}, std::vector<Tricky>{0, 1, 2, 3, 4, 5}));
    st = thaw<TSTArray>(listArray<TArray>({0, 5}, std::vector<Tricky>{0, 1, 2, 3, 4, 5}));
    frozen = listArray<TArray>({0, 3}, std::vector<Tricky>{10, 11, 12, 13});
  };
  struct Expect {
    const char* name;
    std::function<void()> op;
    // The elements of m and st once op completes (before: start).
    std::vector<long> after;
  };
  const Tricky seven(7);
  std::vector<long> after;
  const char* current = "";
  auto use = [&] {
    // A position left without an element raises when read.
    auto elemsOf = [&](const auto& arr) {
      try {
        return valuesOf(getElems(arr));
      } catch (const std::exception& e) {
        ADD_FAILURE() << current << ": " << e.what();
        return start;
      }
    };
    for (const std::vector<long>& now : {elemsOf(*m), elemsOf(*st)}) {
      ASSERT_EQ(now.size(), start.size()) << current;
      for (std::size_t i = 0; i < now.size(); ++i)
        EXPECT_TRUE(now[i] == start[i] || now[i] == after[i]) << current << ": position " << i;
    }
    EXPECT_EQ(valuesOf(*frozen), (std::vector<long>{10, 11, 12, 13}));
    writeArray(*m, 0, Tricky(-1));
    modifyArrayPrime(*st, 1, copyValue);
    if (made) (void)valuesOf(*made);
    // Positions a short list left unset hold the placeholder.
    if (madeIO)
      for (Int i = 0; i < getNumElements(*madeIO); ++i) try {
          (void)MArray<TIOArray>::unsafeRead(*madeIO, i).value();
        } catch (const Kern::ErrorCall&) {
        }
  };
  auto drop = [&] { m.reset(), st.reset(), frozen.reset(), made.reset(), madeIO.reset(); };
  const std::vector<Expect> cases{
      {"writeArray", [&] { writeArray(*m, 2, seven), writeArray(*st, 2, seven); }, {0, 1, 7, 3, 4, 5}},
      {"modifyArray", [&] { modifyArray(*m, 3, copyValue), modifyArray(*st, 3, copyValue); }, start},
      {"modifyArray'", [&] { modifyArrayPrime(*m, 4, copyValue), modifyArrayPrime(*st, 4, copyValue); }, start},
      {"readArray, getElems, getAssocs", [&] { (void)readArray(*m, 1), (void)getElems(*st), (void)getAssocs(*m); }, start},
      {"newArray", [&] { madeIO = newArray<TIOArray>({1, 4}, seven); }, start},
      {"newListArray", [&] { madeIO = newListArray<TIOArray>({1, 6}, std::vector<Tricky>{1, 2, 3}); }, start},
      {"newGenArray", [&] { madeIO = newGenArray<TIOArray>({1, 4}, [&](Int) { return seven; }); }, start},
      {"mapArray", [&] { madeIO = mapArray(copyValue, *m); }, start},
      {"mapIndices", [&] { madeIO = mapIndices<TIOArray>({0, 2}, [](Int i) { return 5 - i; }, *m); }, start},
      {"freeze", [&] { made = freeze<TArray>(*m), made = freeze<TArray>(*st); }, start},
      {"thaw", [&] { madeIO = thaw<TIOArray>(*frozen); }, start},
      {"freezeIOArray and thawIOArray", [&] {
         made = Data::Array::Base::freezeIOArray(*m);
         madeIO = Data::Array::Base::thawIOArray(*frozen);
       },
       start},
  };
  for (const Expect& c : cases) {
    after = c.after;
    current = c.name;
    for (const unsigned kinds : FI::sweptKinds)
      EXPECT_EQ(FI::sweepBasic(setup, c.op, use, drop, kinds), "") << c.name << FI::noteFor(kinds);
  }
}

}  // namespace

namespace {

// An element that can be copied but not assigned: a write replaces it whole.
struct Fixed {
  const long v;
};

TEST(FaultSweep, WritesOfElementsThatCannotBeAssigned) {
  const auto m = newArray<Data::Array::IO::IOArray<Int, Fixed>>({0, 2}, Fixed{1});
  writeArray(m, 1, Fixed{5});
  std::vector<long> got;
  for (const Fixed& x : getElems(m)) got.push_back(x.v);
  EXPECT_EQ(got, (std::vector<long>{1, 5, 1}));
}

}  // namespace

// Every operation of the boxed arrays that copies or compares elements,
// run with the n-th copy or comparison throwing, and again with the n-th
// allocation failing, for n = 1, 2, ... until it completes: the immutable
// arrays given are left as they were, a mutable array edited stays
// readable, writable and destructible, and nothing made on the way is kept
// (objects or heap) or destroyed twice.
#include <Data/Primitive/Array.hpp>
#include <Data/Primitive/Array/Instances.hpp>
#include <Data/Primitive/SmallArray.hpp>
#include <Data/Primitive/SmallArray/Instances.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FailingAllocation.hpp"
#include "FaultInjection.hpp"

using namespace Data::Primitive;
using Control::Monad::Primitive::IO;

namespace {

namespace FI = FaultInjection;
using FI::Tricky;

// One operation to sweep. The name appears in the failure message; op has to be repeatable,
// because it is run again for each fault position.
struct Case {
  const char* name;
  std::function<void()> op;
};

// Reads through const references into plain longs, so no Tricky is copied and taking the values
// cannot itself set off an injected copy fault.
template <class R>
std::vector<long> valuesOf(const R& r) {
  std::vector<long> out;
  for (const Tricky& x : r) out.push_back(x.value());
  return out;
}

// These callbacks copy an element on purpose: returning it by value gives the sweep a point where
// the user's own function throws in the middle of an operation.
auto copyValue = [](const Tricky& x) { return x; };
auto keepFirst = [](const Tricky& x, const Tricky&) { return x; };
auto justCopy = [](const Tricky& x) { return std::optional<Tricky>(x); };

// The immutable operations of one array kind (Array or SmallArray), over
// what its list builder gives.
template <class Arr, class Build>
void sweepImmutable(Build build) {
  // The lengths differ so that the pairing operations differ too: liftA2 and bind make 6 * 3 = 18
  // elements, while the zips stop at 3.
  const Arr a = build(std::vector<Tricky>{1, 2, 3, 4, 5, 6});
  const Arr b = build(std::vector<Tricky>{7, 8, 9});
  // Kept outside the cases and part of the snapshot, so a builder that moved from its argument or
  // changed it would be noticed.
  const std::vector<Tricky> listed{1, 2, 3};
  // The lambdas capture the inputs by reference and throw their results away, so nothing they
  // build outlives the call. Any object or memory left after a run was therefore leaked by the
  // operation.
  const std::vector<Case> cases{
      {"list builder", [&] { (void)build(listed); }},
      {"fromListN", [&] {
         // The two kinds have differently named functions. With if constexpr the branch for the
         // other kind is dropped at instantiation, since it would not compile for this Arr.
         if constexpr (std::is_same_v<Arr, Array<Tricky>>)
           (void)arrayFromListN(3, listed);
         else
           (void)smallArrayFromListN(3, listed);
       }},
      {"unsafeFromListN'", [&] {
         // The count, 5, is larger than the three listed elements, so the filler argument comes
         // into play as well as the list.
         if constexpr (std::is_same_v<Arr, Array<Tricky>>)
           (void)unsafeArrayFromListNPrime(5, Tricky(0), listed);
         else
           (void)unsafeSmallArrayFromListNPrime(5, Tricky(0), listed);
       }},
      {"clone", [&] {
         // Takes elements 2 to 5, leaving one out at either end, so offset and length both matter.
         if constexpr (std::is_same_v<Arr, Array<Tricky>>)
           (void)cloneArray(a, 1, 4);
         else
           (void)cloneSmallArray(a, 1, 4);
       }},
      {"thaw", [&] {
         if constexpr (std::is_same_v<Arr, Array<Tricky>>)
           (void)thawArray(IO{}, a, 1, 4);
         else
           (void)thawSmallArray(IO{}, a, 1, 4);
       }},
      {"map'", [&] {
         if constexpr (std::is_same_v<Arr, Array<Tricky>>)
           (void)mapArrayPrime(copyValue, a);
         else
           (void)mapSmallArrayPrime(copyValue, a);
       }},
      {"traverseP", [&] {
         if constexpr (std::is_same_v<Arr, Array<Tricky>>)
           (void)traverseArrayP(IO{}, copyValue, a);
         else
           (void)traverseSmallArrayP(IO{}, copyValue, a);
       }},
      {"fmap", [&] { (void)Kern::fmap(copyValue, a); }},
      {"traverse", [&] { (void)Kern::traverse(justCopy, a); }},
      {"liftA2", [&] { (void)Kern::liftA2(keepFirst, a, b); }},
      {"bind", [&] { (void)Kern::bind(b, [&](const Tricky&) { return a; }); }},
      {"append", [&] { (void)append(a, b); }},
      {"mconcat", [&] { (void)mconcat(std::vector<Arr>{a, b, a}); }},
      {"sconcat", [&] { (void)sconcat(a, std::vector<Arr>{b}); }},
      {"stimes", [&] { (void)stimes(3, b); }},
      {"mzip and mzipWith", [&] { (void)mzip(a, b), (void)mzipWith(keepFirst, a, b); }},
      {"munzip", [&] { (void)munzip(mzip(a, b)); }},
      {"mapConst", [&] { (void)Kern::Functor<typename Kern::TyConOf<Arr>>::mapConst(Tricky(3), a); }},
      {"== and compare", [&] { (void)(a == b), (void)compare(a, b), (void)(a == a), (void)(a < b); }},
  };
  // Copies the values of all three inputs, not the handles. A handle would share storage with the
  // array and change along with it, hiding the damage being looked for.
  const auto snapshot = [&] {
    return std::vector<std::vector<long>>{valuesOf(a), valuesOf(b), valuesOf(listed)};
  };
  // sweepStrong reports by text, and the empty string means no complaint. The message adds the
  // case and the kind of fault, which the loops would otherwise hide.
  for (const unsigned kinds : FI::sweptKinds)
    for (const Case& c : cases)
      EXPECT_EQ(FI::sweepStrong(c.op, snapshot, kinds), "") << c.name << FI::noteFor(kinds);
}

TEST(FaultSweep, ArrayOperationsKeepTheirInputs) {
  // The wrapping lambda pins the argument to a vector of Tricky; the list builder is a template
  // and cannot be passed by its bare name.
  sweepImmutable<Array<Tricky>>([](const std::vector<Tricky>& xs) { return arrayFromList(xs); });
}
TEST(FaultSweep, SmallArrayOperationsKeepTheirInputs) {
  sweepImmutable<SmallArray<Tricky>>([](const std::vector<Tricky>& xs) { return smallArrayFromList(xs); });
}

// The mutable operations: m is edited, src and frozen only read.
TEST(FaultSweep, MutableArrayOperationsLeaveUsableArrays) {
  using MA = MutableArray<RealWorld, Tricky>;
  using SMA = SmallMutableArray<RealWorld, Tricky>;
  // The arrays live outside the operations, so a result or a half-edited array can still be
  // examined after the operation has thrown. Optionals let setup replace them and drop release
  // them within one test.
  std::optional<MA> m;
  std::optional<SMA> sm;
  std::optional<Array<Tricky>> frozen;
  std::optional<SmallArray<Tricky>> sfrozen;
  std::optional<MA> made;
  std::optional<SMA> smade;
  std::optional<Array<Tricky>> frozenMade;
  std::optional<SmallArray<Tricky>> sfrozenMade;
  // Made once and not reset by drop, so this object is alive throughout the sweep.
  const Tricky seven(7);
  // Gives the cells distinct values, 0 upwards, in place of the single value newArray filled them
  // with.
  auto fill = [](const auto& arr) {
    long i = 0;
    for (Tricky& x : arr) x = Tricky(i++);
  };
  // Assigning replaces whatever the optionals held, so a call starts again from cells 0 to 7 even
  // when an earlier operation stopped halfway through its edits.
  auto setup = [&] {
    m = newArray(IO{}, 8, Tricky(0));
    sm = newSmallArray(IO{}, 8, Tricky(0));
    fill(*m), fill(*sm);
    frozen = arrayFromList(std::vector<Tricky>{10, 11, 12, 13});
    sfrozen = smallArrayFromList(std::vector<Tricky>{10, 11, 12, 13});
  };
  // Plain longs, so this list stays out of the object bookkeeping. It must match the values that
  // setup puts into frozen and sfrozen.
  const std::vector<long> frozenBefore{10, 11, 12, 13};
  // Judges what is left after an operation. The sources must be exactly as before, but m and sm
  // are only required to work, because an interrupted edit may have changed some cells and not
  // others.
  auto use = [&] {
    EXPECT_EQ(valuesOf(*frozen), frozenBefore);
    EXPECT_EQ(valuesOf(*sfrozen), frozenBefore);
    // made is empty when the operation makes no such array, or threw before the assignment; the
    // null pointer then skips it.
    for (const MA* x : {&*m, made ? &*made : nullptr}) {
      if (!x) continue;
      (void)valuesOf(*x);
      // Overwriting a cell destroys its old value, so a cell left without a live object would be
      // found out here. Index 0 exists only when the array is not empty.
      if (x->size() > 0) writeArray(*x, 0, Tricky(-1));
      (void)freezeArray(*x, 0, x->size());
    }
    // The small arrays are also resized by two cells, so their elements must still be good enough
    // to be copied into a larger array.
    for (const SMA* x : {&*sm, smade ? &*smade : nullptr}) {
      if (!x) continue;
      (void)valuesOf(*x);
      if (x->size() > 0) writeSmallArray(*x, 0, Tricky(-1));
      (void)resizeSmallMutableArray(*x, x->size() + 2, Tricky(1));
    }
    if (frozenMade) (void)valuesOf(*frozenMade);
    if (sfrozenMade) (void)valuesOf(*sfrozenMade);
  };
  // Releases all eight holders. One left out would keep its elements alive past the end of a run
  // and look like a leak.
  auto drop = [&] { m.reset(), sm.reset(), frozen.reset(), sfrozen.reset(), made.reset(), smade.reset(), frozenMade.reset(), sfrozenMade.reset(); };
  // The overlapping boxed case copies cells 0 to 4 onto 2 to 6, then 3 to 7 onto 0 to 4, so both
  // directions are interrupted partway. The ranges end exactly at the last of the 8 cells.
  const std::vector<Case> cases{
      {"newArray", [&] { made = newArray(IO{}, 5, seven); }},
      {"newSmallArray", [&] { smade = newSmallArray(IO{}, 5, seven); }},
      {"write and read", [&] { writeArray(*m, 2, seven), (void)readArray(*m, 3); }},
      {"writeSmallArray and read", [&] { writeSmallArray(*sm, 2, seven), (void)readSmallArray(*sm, 3); }},
      {"copyArray", [&] { copyArray(*m, 1, *frozen, 0, 4); }},
      {"copyMutableArray overlapping", [&] { copyMutableArray(*m, 2, *m, 0, 5), copyMutableArray(*m, 0, *m, 3, 5); }},
      {"copySmallArray", [&] { copySmallArray(*sm, 1, *sfrozen, 0, 4); }},
      {"copySmallMutableArray overlapping", [&] { copySmallMutableArray(*sm, 2, *sm, 0, 5); }},
      {"freezeArray", [&] { frozenMade = freezeArray(*m, 1, 6); }},
      {"freezeSmallArray", [&] { sfrozenMade = freezeSmallArray(*sm, 1, 6); }},
      {"cloneMutableArray", [&] { made = cloneMutableArray(*m, 2, 5); }},
      {"cloneSmallMutableArray", [&] { smade = cloneSmallMutableArray(*sm, 2, 5); }},
      {"resizeSmallMutableArray growing", [&] { smade = resizeSmallMutableArray(*sm, 12, seven); }},
      {"resizeSmallMutableArray shrinking", [&] { smade = resizeSmallMutableArray(*sm, 3, seven); }},
      {"createArray", [&] {
         // The callback writes into the array while it is being created, so a throw here has to
         // release a block that no one outside has received yet.
         frozenMade = createArray(4, seven, [&](auto, const auto& arr) { writeArray(arr, 1, Tricky(1)); });
       }},
      {"createSmallArray", [&] {
         sfrozenMade = createSmallArray(4, seven, [&](auto, const auto& arr) { writeSmallArray(arr, 1, Tricky(1)); });
       }},
  };
  // The sweep needs all four pieces: setup prepares, the operation may throw, use inspects the
  // remains and drop lets them go. An empty string means that the run was in order.
  for (const unsigned kinds : FI::sweptKinds)
    for (const Case& c : cases)
      EXPECT_EQ(FI::sweepBasic(setup, c.op, use, drop, kinds), "") << c.name << FI::noteFor(kinds);
}

}  // namespace

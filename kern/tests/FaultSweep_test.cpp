// Every copying operation of kern's containers, run with the n-th copy or
// comparison of an element throwing, and again with the n-th allocation
// failing, for n = 1, 2, ... until it completes. The persistent ones (maps,
// sets, integer maps, sequences, immutable vectors) must leave their inputs
// as they were, keep nothing (objects, heap or pool bytes) and destroy
// nothing twice; the mutable vectors must stay readable, editable and
// destructible.
#include <Data/IntMap.hpp>
#include <Data/Map.hpp>
#include <Data/Sequence.hpp>
#include <Data/Set.hpp>
#include <Data/Vector.hpp>
#include <Data/Vector/Classes.hpp>
#include <Kern/LazyList.hpp>
#include <Kern/LazyNonEmpty.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Tree.hpp>
#include <Kern/ZipList.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FailingAllocation.hpp"
#include "FaultInjection.hpp"

namespace {

namespace FI = FaultInjection;
using FI::Tricky;
using Int = std::int64_t;

// One operation to sweep. op captures the test's inputs by reference, so a list of cases must not
// outlive them, and it is run many times, so it must work the same on each run.
struct Case {
  const char* name;
  std::function<void()> op;
};

// Each case must hold the strong guarantee over the inputs snapshot reads,
// when user code throws and when an allocation fails.
template <class Snapshot>
void expectStrong(const std::vector<Case>& cases, Snapshot snapshot) {
  // Each case is swept once for each kind of fault. sweepStrong reports a broken guarantee as
  // text, so the empty string means success, and noteFor adds the kind to the message.
  for (const unsigned kinds : FI::sweptKinds)
    for (const Case& c : cases)
      EXPECT_EQ(FI::sweepStrong(c.op, snapshot, kinds), "") << c.name << FI::noteFor(kinds);
  // Checked after the sweeps, so it covers the whole list of cases.
  EXPECT_EQ(FI::Ledger::faults(), 0);
}

using Pairs = std::vector<std::pair<long, long>>;
// The key of a map entry as a number, whatever the key type.
long keyOf(const Tricky& k) { return k.value(); }
// Overload for integer keys, so that entriesOf can serve both key types.
long keyOf(Int k) { return static_cast<long>(k); }

// Reduces any range of pairs to plain numbers. It walks by reference and keeps no Tricky, so a
// snapshot can be compared after the range has been through a failed operation.
template <class M>
Pairs entriesOf(const M& m) {
  Pairs out;
  for (const auto& [k, v] : m) out.emplace_back(keyOf(k), v.value());
  return out;
}
// The same reduction for ranges of single elements: sets, sequences, vectors and lists.
template <class R>
std::vector<long> valuesOf(const R& r) {
  std::vector<long> out;
  for (const Tricky& x : r) out.push_back(x.value());
  return out;
}

Tricky copyOf(const Tricky& x) { return x; }  // a copy the plan counts
// Returning by value copies x, which gives the sweep a place to throw inside the user's function.
auto keepFirst = [](const Tricky& x, const Tricky&) { return x; };
// The key is taken as const auto&, so one lambda serves Tricky keys and integer keys.
auto keepFirstK = [](const auto&, const Tricky& x, const Tricky&) { return x; };
auto copyValue = [](const Tricky& x) { return x; };
auto copyValueK = [](const auto&, const Tricky& x) { return x; };
// A set element k passes when k is even. The maps store k * 10, so each of their entries passes.
auto evenValue = [](const Tricky& x) { return x.value() % 2 == 0; };
// Copies x only when it is kept, so the number of copies depends on the data.
auto someEven = [](const Tricky& x) { return x.value() % 2 == 0 ? std::optional<Tricky>(x) : std::nullopt; };
auto someEvenK = [](const auto&, const Tricky& x) {
  return x.value() % 2 == 0 ? std::optional<Tricky>(x) : std::nullopt;
};
// Never yields nullopt, so a traverse with it is not cut short and has to rebuild the whole
// structure.
auto justCopy = [](const Tricky& x) { return std::optional<Tricky>(x); };

// ---- ordered maps and sets ----------------------------------------------------

using TMap = Data::Map::Map<Tricky, Tricky>;

// Keys run from from up to but not including to. mapOver(20, 60, 2) holds the 20 keys 20, 22, ...
// 58, and key k maps to k * 10.
TMap mapOver(long from, long to, long step = 1) {
  TMap m;
  for (long k = from; k < to; k += step) m = m.insert(Tricky(k), Tricky(k * 10));
  return m;
}

Pairs mapEntries(const TMap& m) {
  Pairs out;
  for (const auto& [k, v] : m) out.emplace_back(k.value(), v.value());
  return out;
}

TEST(FaultSweep, MapOperationsKeepTheirInputs) {
  // a holds 0 to 39 and b the even keys 20 to 58, so they share the ten keys 20 to 38. small holds
  // just 7 and 8, far fewer than a, for the cases that go by split.
  const TMap a = mapOver(0, 40), b = mapOver(20, 60, 2), small = mapOver(7, 9), one = mapOver(5, 6);
  // Key 10 is left out between low and high because link is given it as the middle key, and link
  // and merge need the keys of low to lie below those of high.
  const TMap low = mapOver(0, 10), high = mapOver(11, 30);
  // Out of order and with key 1 twice, so fromList has to sort and to replace an entry.
  const std::vector<std::pair<Tricky, Tricky>> listed{{3, 30}, {1, 10}, {2, 20}, {1, 11}};
  // Strictly ascending without duplicates, which fromDistinctAscList takes for granted.
  const std::vector<std::pair<Tricky, Tricky>> ascending{{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}};
  // k5 is a key of a and k100 is not, for the present and absent variants of insert and erase.
  const Tricky k5(5), k100(100), v(7);
  namespace M = Data::Map;
  // Results are thrown away with (void), so whatever is still alive after a case was kept by the
  // operation itself. The inputs are const and shared by the whole list, so damage done by one
  // case would also reach the next ones.
  const std::vector<Case> cases{
      {"fromList", [&] { (void)M::fromList<Tricky, Tricky>(listed); }},
      {"fromDistinctAscList", [&] { (void)M::fromDistinctAscList<Tricky, Tricky>(ascending); }},
      {"initializer list", [&] { (void)TMap{{Tricky(2), Tricky(1)}, {Tricky(1), Tricky(2)}}; }},
      {"singleton", [&] { (void)M::singleton<Tricky, Tricky>(k5, v); }},
      {"insert absent", [&] { (void)M::insert(k100, v, a); }},
      {"insert present", [&] { (void)M::insert(k5, v, a); }},
      {"erase present", [&] { (void)M::erase(k5, a); }},
      {"erase absent", [&] { (void)M::erase(k100, a); }},
      {"erase of a one-entry map", [&] { (void)M::erase(k5, one); }},
      {"lookup", [&] { (void)M::lookup(k5, a); }},
      {"lookupMin/Max", [&] { (void)M::lookupMin(a), (void)M::lookupMax(a); }},
      {"union_", [&] { (void)M::union_(a, b); }},
      {"union_ flipped", [&] { (void)M::union_(b, a); }},
      {"unionWith", [&] { (void)M::unionWith(keepFirst, a, b); }},
      {"unionWithKey", [&] { (void)M::unionWithKey(keepFirstK, b, a); }},
      {"intersection merged", [&] { (void)M::intersection(a, b); }},
      {"intersection by split", [&] { (void)M::intersection(a, small); }},
      {"intersectionWith merged", [&] { (void)M::intersectionWith(keepFirst, a, b); }},
      {"intersectionWithKey by split", [&] { (void)M::intersectionWithKey(keepFirstK, small, a); }},
      {"difference", [&] { (void)M::difference(a, b); }},
      {"difference of a small map", [&] { (void)M::difference(a, small); }},
      {"map", [&] { (void)M::map(copyValue, a); }},
      {"mapWithKey", [&] { (void)M::mapWithKey(copyValueK, a); }},
      {"mapMaybe", [&] { (void)M::mapMaybe(someEven, a); }},
      {"mapMaybeWithKey", [&] { (void)M::mapMaybeWithKey(someEvenK, a); }},
      {"filter", [&] { (void)M::filter(evenValue, a); }},
      {"splitLookup", [&] { (void)M::splitLookup(Tricky(17), a); }},
      {"split", [&] { (void)M::split(Tricky(17), a); }},
      {"link", [&] { (void)M::link(Tricky(10), v, low, high); }},
      {"merge", [&] { (void)M::merge(low, high); }},
      {"toList, keys, elems", [&] { (void)M::toList(a), (void)M::keys(a), (void)M::elems(a); }},
      {"foldrWithKey", [&] { (void)M::foldrWithKey([](const Tricky&, const Tricky& x, long n) { return n + copyOf(x).value(); }, 0L, a); }},
      {"fmap", [&] { (void)Kern::fmap(copyValue, a); }},
      {"traverse", [&] { (void)Kern::traverse(justCopy, a); }},
      {"mappend", [&] { (void)Kern::Monoid<TMap>::mappend(b, a); }},
      {"== and <=>", [&] { (void)(a == b), (void)(a <=> b), (void)(a == a); }},
  };
  // Reads the inputs as plain numbers for the comparison around each fault.
  expectStrong(cases, [&] {
    return std::vector<Pairs>{mapEntries(a), mapEntries(b), mapEntries(small), mapEntries(low), mapEntries(high),
                              entriesOf(listed), entriesOf(ascending)};
  });
  // The snapshots see only entries in order; valid looks at the trees themselves, after the last
  // sweep.
  EXPECT_TRUE(valid(a) && valid(b) && valid(low) && valid(high));
}

TEST(FaultSweep, SetOperationsKeepTheirInputs) {
  using TSet = Data::Set::Set<Tricky>;
  namespace St = Data::Set;
  // Works like mapOver, with keys alone: setOver(7, 9, 1) holds 7 and 8.
  auto setOver = [](long from, long to, long step) {
    TSet s;
    for (long k = from; k < to; k += step) s = s.insert(Tricky(k));
    return s;
  };
  const TSet a = setOver(0, 40, 1), b = setOver(20, 60, 2), small = setOver(7, 9, 1);
  // As with the maps, 10 is missing between the two so that link can put it there.
  const TSet low = setOver(0, 10, 1), high = setOver(11, 30, 1);
  // Holds 1 twice, so fromList must drop a duplicate.
  const std::vector<Tricky> listed{3, 1, 2, 1};
  const std::vector<Case> cases{
      {"fromList", [&] { (void)St::fromList(listed); }},
      {"initializer list", [&] { (void)TSet{Tricky(2), Tricky(1)}; }},
      {"insert absent", [&] { (void)St::insert(Tricky(100), a); }},
      {"insert present", [&] { (void)St::insert(Tricky(5), a); }},
      {"erase", [&] { (void)St::erase(Tricky(5), a); }},
      {"member", [&] { (void)St::member(Tricky(5), a); }},
      {"union_", [&] { (void)St::union_(a, b); }},
      {"intersection", [&] { (void)St::intersection(a, b), (void)St::intersection(a, small); }},
      {"difference", [&] { (void)St::difference(a, b); }},
      {"filter", [&] { (void)St::filter(evenValue, a); }},
      {"map", [&] { (void)St::map(copyValue, a); }},
      {"split and splitMember", [&] { (void)St::split(Tricky(17), a), (void)St::splitMember(Tricky(17), a); }},
      {"link", [&] { (void)St::link(Tricky(10), low, high); }},
      {"merge", [&] { (void)St::merge(low, high); }},
      {"isSubsetOf", [&] { (void)St::isSubsetOf(small, a); }},
      {"toList", [&] { (void)St::toList(a); }},
      {"== and <=>", [&] { (void)(a == b), (void)(a <=> b); }},
  };
  expectStrong(cases, [&] {
    return std::vector<std::vector<long>>{valuesOf(a), valuesOf(b), valuesOf(small), valuesOf(low),
                                          valuesOf(high), valuesOf(listed)};
  });
}

// ---- integer maps ---------------------------------------------------------------

TEST(FaultSweep, IntMapOperationsKeepTheirInputs) {
  using TIntMap = Data::IntMap::IntMap<Tricky>;
  namespace IM = Data::IntMap;
  // Half-open like mapOver. over(-10, 30, 1) and over(0, 60, 3) share the ten keys 0, 3, ... 27,
  // and over(4, 5, 1) holds only key 4.
  auto over = [](Int from, Int to, Int step) {
    TIntMap m;
    for (Int k = from; k < to; k += step) m = m.insert(k, Tricky(k * 10));
    return m;
  };
  // Negative keys put a sign-bit branch at the root.
  const TIntMap a = over(-10, 30, 1), b = over(0, 60, 3), one = over(4, 5, 1);
  // Key -1 occurs twice and is negative, so building from the list meets both a replacement and a
  // change of sign.
  const std::vector<std::pair<Int, Tricky>> listed{{3, 30}, {-1, 10}, {2, 20}, {-1, 11}};
  // one takes part in union, intersection, difference and erase, so a map of a single entry is
  // tried against a large one and is also emptied.
  const std::vector<Case> cases{
      {"fromList", [&] { (void)IM::fromList(listed); }},
      {"initializer list", [&] { (void)TIntMap{{2, Tricky(1)}, {1, Tricky(2)}}; }},
      {"insert absent", [&] { (void)IM::insert(100, Tricky(1), a); }},
      {"insert present", [&] { (void)IM::insert(5, Tricky(1), a); }},
      {"erase", [&] { (void)IM::erase(5, a), (void)IM::erase(4, one); }},
      {"lookup", [&] { (void)IM::lookup(5, a); }},
      {"union_", [&] { (void)IM::union_(a, b), (void)IM::union_(one, a); }},
      {"unionWith", [&] { (void)IM::unionWith(keepFirst, a, b); }},
      {"unionWithKey", [&] { (void)IM::unionWithKey(keepFirstK, b, a); }},
      {"intersection", [&] { (void)IM::intersection(a, b); }},
      {"intersectionWith", [&] { (void)IM::intersectionWith(keepFirst, a, b); }},
      {"intersectionWithKey", [&] { (void)IM::intersectionWithKey(keepFirstK, one, a); }},
      {"difference", [&] { (void)IM::difference(a, b), (void)IM::difference(a, one); }},
      {"map", [&] { (void)IM::map(copyValue, a); }},
      {"mapWithKey", [&] { (void)IM::mapWithKey(copyValueK, a); }},
      {"mapMaybe", [&] { (void)IM::mapMaybe(someEven, a); }},
      {"mapMaybeWithKey", [&] { (void)IM::mapMaybeWithKey(someEvenK, a); }},
      {"filter", [&] { (void)IM::filter(evenValue, a); }},
      {"toList, elems", [&] { (void)IM::toList(a), (void)IM::elems(a); }},
      {"fmap", [&] { (void)Kern::fmap(copyValue, a); }},
      {"traverse", [&] { (void)Kern::traverse(justCopy, a); }},
      {"==", [&] { (void)(a == b), (void)(a == a); }},
  };
  expectStrong(cases, [&] {
    std::vector<Pairs> out;
    // Goes through pointers because a braced list of the maps themselves would copy them.
    for (const TIntMap* m : {&a, &b, &one}) {
      Pairs p;
      for (const auto& [k, x] : *m) p.emplace_back(keyOf(k), x.value());
      out.push_back(p);
    }
    Pairs l;
    for (const auto& [k, x] : listed) l.emplace_back(keyOf(k), x.value());
    out.push_back(l);
    return out;
  });
}

// ---- sequences ---------------------------------------------------------------------

using TSeq = Data::Sequence::Seq<Tricky>;

// Built at the back: one cell in front and the rest behind, so that
// dropping the front splits the back.
TSeq snocced(long from, long to) {
  // Each snoc returns a new sequence that replaces s, so the elements stand in the order from to
  // to - 1.
  TSeq s;
  for (long x = from; x < to; ++x) s = s.snoc(Tricky(x));
  return s;
}
// The mirror image of snocced: x is lowered before its use, so consed(20, 31) adds 30 first and 20
// last and reads 20 to 30. The elements gather in front, so dropping from the back has to split
// the front.
TSeq consed(long from, long to) {
  TSeq s;
  for (long x = to; x-- > from;) s = s.cons(Tricky(x));
  return s;
}

TEST(FaultSweep, SequenceOperationsKeepTheirInputs) {
  namespace Sq = Data::Sequence;
  // The lengths differ, 12 and 11, so zip and zipWith meet the end of one input before the other.
  // one is the smallest sequence that can still be dropped from.
  const TSeq back = snocced(0, 12), front = consed(20, 31), one = snocced(5, 6);
  const std::vector<Tricky> listed{4, 5, 6};
  const Data::Sequence::Seq<std::pair<Tricky, Tricky>> pairs{{Tricky(1), Tricky(2)}, {Tricky(3), Tricky(4)}};
  // Many cases come in two forms, one for a sequence built at the back and one for a sequence
  // built in front, because the cells to be rebuilt lie on different sides.
  const std::vector<Case> cases{
      {"fromList", [&] { (void)Sq::fromList(listed); }},
      {"fromVector", [&] { (void)TSeq::fromVector(listed); }},
      {"initializer list", [&] { (void)TSeq{Tricky(1), Tricky(2), Tricky(3)}; }},
      {"iterator range", [&] { (void)TSeq(listed.begin(), listed.end()); }},
      {"snoc", [&] { (void)Sq::snoc(back, Tricky(99)), (void)Sq::snoc(one, Tricky(99)); }},
      {"cons", [&] { (void)Sq::cons(Tricky(99), front), (void)Sq::cons(Tricky(99), one); }},
      {"dropFront splitting the back", [&] { (void)back.dropFront().dropFront(); }},
      {"dropBack splitting the front", [&] { (void)front.dropBack().dropBack(); }},
      {"dropFront and dropBack of one", [&] { (void)one.dropFront(), (void)one.dropBack(); }},
      {"append", [&] { (void)Sq::append(back, front); }},
      {"splitAt, take, drop", [&] { (void)Sq::splitAt(4, back), (void)Sq::take(3, front), (void)Sq::drop(3, front); }},
      {"lookup", [&] { (void)Sq::lookup(7, back); }},
      {"reverse", [&] { (void)Sq::reverse(back); }},
      {"map", [&] { (void)Sq::map(copyValue, back); }},
      {"mapWithIndex", [&] { (void)Sq::mapWithIndex(copyValueK, front); }},
      {"zipWith and zip", [&] { (void)Sq::zipWith(keepFirst, back, front), (void)Sq::zip(back, front); }},
      {"unzip", [&] { (void)Sq::unzip(pairs); }},
      {"tails and inits", [&] { (void)Sq::tails(back), (void)Sq::inits(front); }},
      {"concatMap", [&] { (void)Sq::concatMap([&](const Tricky&) { return front; }, one); }},
      {"toList and appendTo", [&] {
         // Made inside the operation, so each run starts with an empty vector and its memory is
         // gone when the run ends.
         std::vector<Tricky> out;
         back.appendTo(out);
         front.appendReversedTo(out);
         (void)back.toList();
       }},
      {"fmap and foldr", [&] {
         (void)Kern::fmap(copyValue, front);
         (void)Kern::foldr([](const Tricky& x, long n) { return n + copyOf(x).value(); }, 0L, back);
       }},
      {"traverse", [&] { (void)Kern::traverse(justCopy, back); }},
      {"liftA2", [&] { (void)Kern::Applicative<Sq::SeqF>::liftA2(keepFirst, back, [&] { return front; }); }},
      {"== and <=>", [&] { (void)(back == front), (void)(back <=> front), (void)(back == back); }},
  };
  expectStrong(cases, [&] {
    // Packs a pair into one number, (1, 2) as 102 and (3, 4) as 304, so that it fits the common
    // snapshot type.
    std::vector<long> ps;
    for (const auto& [x, y] : pairs) ps.push_back(x.value() * 100 + y.value());
    return std::vector<std::vector<long>>{valuesOf(back), valuesOf(front), valuesOf(one), valuesOf(listed), ps};
  });
}

// An edit of a sequence it owns (an rvalue) that fails leaves that
// sequence as it was, not half rebuilt.
TEST(FaultSweep, SequenceEditOfAnOwnedSequenceFailsWhole) {
  // The source of each edit is chosen by how it was built: dropFront gets the one grown at the
  // back and dropBack the one grown in front, so both have to split.
  const TSeq back = snocced(0, 9), front = consed(20, 29);
  // edit is a plain function pointer, which works because the lambdas below capture nothing. It
  // takes an rvalue, so the overload for an owned sequence is chosen.
  struct Edit {
    const char* name;
    const TSeq* from;
    TSeq (*edit)(TSeq&&);
  };
  const std::vector<Edit> edits{
      {"dropFront", &back, [](TSeq&& s) { return std::move(s).dropFront(); }},
      {"dropBack", &front, [](TSeq&& s) { return std::move(s).dropBack(); }},
      {"snoc", &back, [](TSeq&& s) { return std::move(s).snoc(Tricky(1)); }},
      {"cons", &front, [](TSeq&& s) { return std::move(s).cons(Tricky(1)); }},
  };
  for (const unsigned kinds : FI::sweptKinds) {
    for (const Edit& e : edits) {
      // Filled afresh from the source before each run, since a run that succeeds uses it up.
      std::optional<TSeq> owned;
      const std::vector<long> before = valuesOf(*e.from);
      // Set only after the edit has returned. It tells the check whether owned was consumed or
      // must still hold its old elements.
      bool completed = false;
      // The arguments are the setup, the operation, the check of what it left behind and the
      // cleanup, in that order.
      auto broke = FI::sweepBasic([&] { owned = *e.from; }, [&] { (void)e.edit(std::move(*owned)); completed = true; },
                                  [&] {
                                    if (completed) return;  // moved from on success
                                    EXPECT_EQ(valuesOf(*owned), before) << e.name;
                                    // The size is compared apart from the elements, so a stored
                                    // count that no longer fits the cells would show.
                                    EXPECT_EQ(owned->size(), before.size()) << e.name;
                                  },
                                  [&] { owned.reset(); }, kinds);
      EXPECT_EQ(broke, "") << e.name << FI::noteFor(kinds);
    }
  }
}

// An element whose move throws when its value is negative (moves of
// Tricky never throw).
struct Brittle {
  explicit Brittle(long x) : v(x) {}
  Brittle(const Brittle&) = default;
  // The source keeps its value even when the move throws, because v is only copied. Declaring
  // noexcept(false) lets containers see at compile time that a move may fail.
  Brittle(Brittle&& o) noexcept(false) : v(o.v) {
    if (v < 0) throw FI::Injected();
  }
  Brittle& operator=(const Brittle&) = default;
  // Assignment is declared as able to throw but does not, so a failure can come only from
  // constructing an element by move.
  Brittle& operator=(Brittle&&) noexcept(false) = default;
  long v;
};

// An element that fails on its way into a cell leaves the sequence it was
// added to as it was.
TEST(FaultSweep, SequenceKeepsItsCellsWhenAnElementFailsToMoveIn) {
  using BSeq = Data::Sequence::Seq<Brittle>;
  auto numbers = [](const BSeq& s) {
    std::vector<long> out;
    for (const Brittle& x : s) out.push_back(x.v);
    return out;
  };
  BSeq s;
  // Values from 0 up move without throwing, so this loop can use the rvalue snoc.
  for (long x = 0; x < 6; ++x) s = std::move(s).snoc(Brittle(x));
  // Brittle(-1) itself is built without a move; the exception comes when it is moved towards its
  // cell. std::move(s) is only a cast, so s may be read again afterwards as long as the failed
  // edit has not taken its contents.
  EXPECT_THROW((void)std::move(s).snoc(Brittle(-1)), FI::Injected);
  EXPECT_THROW((void)std::move(s).cons(Brittle(-1)), FI::Injected);
  EXPECT_EQ(numbers(s), (std::vector<long>{0, 1, 2, 3, 4, 5}));
  // The sequence must also still take edits at both ends, not merely read back correctly.
  EXPECT_EQ(numbers(s.dropFront().dropBack()), (std::vector<long>{1, 2, 3, 4}));
  // Repeats the failure with a single element.
  BSeq one = BSeq::singleton(Brittle(7));
  EXPECT_THROW((void)std::move(one).cons(Brittle(-1)), FI::Injected);
  EXPECT_EQ(numbers(one), (std::vector<long>{7}));
}

// ---- vectors -----------------------------------------------------------------------------

struct State {};
using TMVector = Data::Vector::Mutable::MVector<State, Tricky>;
using TVector = Data::Vector::Vector<Tricky>;

// Writes each of the n slots, with i as the value of slot i, so none is left unwritten.
TMVector mvectorOf(long n) {
  auto v = TMVector::basicUnsafeNew(n);
  for (long i = 0; i < n; ++i) v.basicUnsafeWrite(i, Tricky(i));
  return v;
}

TEST(FaultSweep, ImmutableVectorOperationsKeepTheirInputs) {
  // The mutable vector is a temporary, so after the freeze no handle remains through which v could
  // be changed.
  const TVector v = mvectorOf(10).basicUnsafeFreeze();
  // Its seven elements equal the first seven of v, so compare finds no differing element and has
  // to decide by length.
  const TVector w = mvectorOf(7).basicUnsafeFreeze();
  const std::vector<Tricky> listed{1, 2, 3, 4};
  const std::vector<Case> cases{
      {"fromElements", [&] { (void)Data::Vector::fromElements(listed); }},
      {"fmap", [&] { (void)Kern::fmap(copyValue, v); }},
      {"traverse", [&] { (void)Kern::traverse(justCopy, v); }},
      {"foldr", [&] { (void)Kern::foldr([](const Tricky& x, long n) { return n + copyOf(x).value(); }, 0L, v); }},
      {"slice", [&] { (void)v.slice(2, 5); }},
      {"== and compare", [&] { (void)(v == w), (void)compare(v, w), (void)(v == v); }},
  };
  expectStrong(cases, [&] { return std::vector<std::vector<long>>{valuesOf(v), valuesOf(w), valuesOf(listed)}; });
}

TEST(FaultSweep, MutableVectorOperationsLeaveAUsableVector) {
  // Optionals, so that setup can replace the vectors before each run and drop can release them
  // after it. These operations change their vectors in place, so the inputs cannot be shared
  // between runs.
  std::optional<TMVector> mv, other;
  std::optional<TMVector> kept;  // a result the operation made
  auto setup = [&] {
    mv = mvectorOf(9);
    other = mvectorOf(4);
  };
  // Tries each vector that exists after a run in three ways: it reads the slots, writes slot 0,
  // and grows the vector and moves its contents over. The old contents are not compared, since a
  // failed operation may have changed some of them.
  auto use = [&] {
    // kept is empty unless the case has made a result, hence the null pointer that the loop skips.
    for (TMVector* x : {&*mv, &*other, kept ? &*kept : nullptr}) {
      if (!x) continue;
      for (Int i = 0; i < x->basicLength(); ++i) {
        // Only Kern::ErrorCall is accepted here; any other exception leaves use and breaks the
        // sweep.
        try {
          (void)x->basicUnsafeRead(i).value();
        } catch (const Kern::ErrorCall&) {  // a slot never written
        }
      }
      // Slot 0 exists only when the length is above zero.
      if (x->basicLength() > 0) x->basicUnsafeWrite(0, Tricky(-1));
      auto g = x->basicUnsafeGrow(2);
      TMVector::basicUnsafeMove(x->basicUnsafeSlice(0, x->basicLength()), g.basicUnsafeSlice(0, x->basicLength()));
    }
  };
  // kept is released too, so a result of one run is neither counted as a leak nor seen by the
  // next.
  auto drop = [&] { mv.reset(), other.reset(), kept.reset(); };
  const Tricky seven(7);
  // Slices that are copied or moved have equal lengths: slots 2 to 5 of mv take the four elements
  // of other. The copy within one vector goes from slots 5 to 8 to slots 0 to 3, so source and
  // target do not overlap.
  const std::vector<Case> cases{
      {"write", [&] { mv->basicUnsafeWrite(3, seven); }},
      {"write into slots never written", [&] {
         // Slot 0 is left unwritten on purpose, so use meets a vector with a gap even when the
         // operation completes.
         kept = TMVector::basicUnsafeNew(3);
         kept->basicUnsafeWrite(1, seven);
         kept->basicUnsafeWrite(2, Tricky(8));
       }},
      {"copy into slots never written", [&] {
         // Four slots, to match the length of other. A fault halfway leaves the first ones filled
         // and the others unwritten.
         kept = TMVector::basicUnsafeNew(4);
         TMVector::basicUnsafeCopy(*kept, *other);
       }},
      {"generate", [&] { kept = TMVector::basicUnsafeGenerate(6, [&](Int i) { return mv->basicUnsafeRead(i); }); }},
      {"grow of a sole vector", [&] {
         // Growing 9 slots by 5 gives 14, and only the first 9 have contents to receive.
         auto g = mv->basicUnsafeGrow(5);
         TMVector::basicUnsafeMove(mv->basicUnsafeSlice(0, 9), g.basicUnsafeSlice(0, 9));
       }},
      {"grow of a shared vector", [&] {
         // frozen holds on to the same vector while it grows, which makes it shared, unlike in the
         // case before.
         const TVector frozen = mv->basicUnsafeFreeze();
         kept = mv->basicUnsafeGrow(5);
       }},
      {"copy", [&] { TMVector::basicUnsafeCopy(mv->basicUnsafeSlice(2, 4), *other); }},
      {"copy within one vector", [&] { TMVector::basicUnsafeCopy(mv->basicUnsafeSlice(0, 4), mv->basicUnsafeSlice(5, 4)); }},
      {"freeze, read and thaw", [&] {
         // fmap builds a separate vector, so the thawed result is not the one that mv still refers
         // to.
         auto f = mv->basicUnsafeFreeze();
         kept = TMVector::basicUnsafeThaw(Kern::fmap(copyValue, f));
       }},
  };
  for (const unsigned kinds : FI::sweptKinds)
    for (const Case& c : cases)
      EXPECT_EQ(FI::sweepBasic(setup, c.op, use, drop, kinds), "") << c.name << FI::noteFor(kinds);
}

// An element whose move may throw can leave a slot empty when a write
// fails: the slot then reads as never written.
TEST(FaultSweep, MutableVectorSlotLeftEmptyReadsAsUnwritten) {
  auto mv = Data::Vector::Mutable::MVector<State, Brittle>::basicUnsafeNew(2);
  // The move into slot 0 throws, so the slot holds no element afterwards.
  EXPECT_THROW(mv.basicUnsafeWrite(0, Brittle(-1)), FI::Injected);
  EXPECT_THROW((void)mv.basicUnsafeRead(0), Kern::ErrorCall);
  // The failure is not lasting: the same slot accepts a later write and reads back normally.
  mv.basicUnsafeWrite(0, Brittle(4));
  EXPECT_EQ(mv.basicUnsafeRead(0).v, 4);
}

// ---- non-empty and lazy lists ---------------------------------------------------------------

TEST(FaultSweep, ListsCopyingElementsKeepTheirInputs) {
  const Kern::NonEmpty<Tricky> ne{Tricky(1), {Tricky(2), Tricky(3)}};
  const std::vector<Tricky> listed{4, 5, 6};
  // Two cells ended by nil, so the list is finite and toVector can walk all of it.
  const auto lazy = Kern::LazyList<Tricky>::cons(Tricky(1), Kern::LazyList<Tricky>::cons(Tricky(2), Kern::LazyList<Tricky>::nil()));
  (void)Kern::toVector(lazy);  // forced once, as its reader would
  // The cells that the snapshot walks are forced before the sweep starts, so cells filled by a
  // first walk are not taken for something an operation kept.
  const auto lne = Kern::LazyNonEmpty<Tricky>::fromVector(listed);
  (void)lne.take(3);
  // A lazy result copies its elements only as it is walked, so append, mapList and the like are
  // passed to toVector; without that the sweep would never reach those copies. take(5) asks for
  // more than the three elements there are.
  const std::vector<Case> cases{
      {"NonEmpty toList", [&] { (void)ne.toList(); }},
      {"NonEmpty fromList", [&] { (void)Kern::NonEmpty<Tricky>::fromList(listed); }},
      {"NonEmpty copy, == and <=>", [&] {
         // The copy lives only within the case, so its elements must be gone when the case ends or
         // fails.
         auto c = ne;
         (void)(c == ne), (void)(c <=> ne);
       }},
      {"LazyList take and toVector", [&] { (void)Kern::take(1, lazy), (void)Kern::toVector(lazy); }},
      {"LazyList append walked", [&] { (void)Kern::toVector(Kern::append(lazy, lazy)); }},
      {"fromVectorList walked", [&] { (void)Kern::toVector(Kern::fromVectorList(listed)); }},
      {"mapList walked", [&] { (void)Kern::toVector(Kern::mapList(copyValue, lazy)); }},
      {"ZipList fromVector walked", [&] { (void)Kern::toVector(Kern::ZipList<Tricky>::fromVector(listed).getZipList); }},
      {"LazyNonEmpty fromVector and take", [&] {
         (void)Kern::LazyNonEmpty<Tricky>::fromVector(listed).take(5);
         (void)lne.take(2);
       }},
  };
  expectStrong(cases, [&] {
    return std::vector<std::vector<long>>{valuesOf(ne.toList()), valuesOf(listed), valuesOf(Kern::toVector(lazy)),
                                          valuesOf(lne.take(3))};
  });
}

// Trees three levels deep, so that a partly built result is taken apart
// through the destructor's own list of pending subtrees.
TEST(FaultSweep, TreesCopyingElementsKeepTheirInputs) {
  using T = Kern::Tree<Tricky>;
  // 1 has the children 2 and 5; 3 hangs below 2, 4 below 3, and 6 below 5. The branches differ in
  // depth, so a fault can strike while one subtree is finished and another only begun.
  const T t{Tricky(1), {T{Tricky(2), {T{Tricky(3), {T{Tricky(4), {}}}}}}, T{Tricky(5), {T{Tricky(6), {}}}}}};
  // foldTree rebuilds the tree from the leaves up: each node copies its label and takes over the
  // finished subtrees by move, so a fault finds several finished parts waiting to be destroyed.
  const std::vector<Case> cases{
      {"copy and ==", [&] {
         const T c = t;
         (void)(c == t);
       }},
      {"fmap", [&] { (void)Kern::fmap(copyValue, t); }},
      {"flatten", [&] { (void)Kern::flatten(t); }},
      {"foldTree", [&] {
         (void)Kern::foldTree<T>([](const Tricky& x, std::vector<T> below) { return T{x, Kern::Forest<Tricky>(std::move(below))}; }, t);
       }},
  };
  // flatten lists the labels with each parent before its children, here 1 to 6 in order.
  expectStrong(cases, [&] { return valuesOf(Kern::flatten(t)); });
}

}  // namespace

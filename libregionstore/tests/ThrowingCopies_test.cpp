// Values whose copies throw, copied into regions and loaded back, and the
// same with the N-th allocation failing: whatever call fails, the exception
// reaches the caller, the region keeps what it held and takes more, and
// nothing leaks (objects, blocks or other heap) or is destroyed unbuilt or
// twice.
#include <Kern/Compact.hpp>
#include <Kern/Compact/Serialized.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FailingAllocation.hpp"
#include "FaultInjection.hpp"
#include "RegionTest.hpp"

using FaultInjection::Ledger;
using FaultInjection::Tricky;

// A Tricky is stored as its payload. Copies come from the user's code
// around it: the generic representations below copy fields both ways, and
// deferred values copy what they captured.
template <>
struct Kern::Region::Compactable<Tricky> {
  static constexpr bool defined = true;
  using Stored = std::int64_t;
  using View = ValueView<Tricky>;
  static void signature(std::string& out) { out += "Tricky"; }
  static void store(Builder&, const Tricky& x, Stored& slot) { slot = x.value(); }
  static bool check(Checker&, const Stored&) { return true; }
  static Tricky load(Loader&, const Stored& s) { return Tricky(static_cast<long>(s)); }
  static View view(const Region& r, const Stored& s) { return View(r, s); }
};

namespace {

// A record of every kind of part.
struct Rec {
  Tricky key;
  std::vector<Tricky> values;
  std::optional<Tricky> extra;
  Kern::Either<Tricky, std::string> tag;
  friend bool operator==(const Rec&, const Rec&) = default;
};

// Shared nodes.
struct Node : Kern::RefCounted {
  Node(Tricky v, std::vector<Kern::Ref<Node>> out) : t(std::move(v)), next(std::move(out)) {}
  Tricky t;
  std::vector<Kern::Ref<Node>> next;
};
using Nodes = std::vector<Kern::Ref<Node>>;

// A list whose cells are computed when the copy forces them.
struct Stream {
  Tricky head;
  std::vector<Kern::Lazy<Stream>> tail;
};

}  // namespace

template <>
struct Kern::Generic<Rec> {
  using Rep = GenericRep::Prod<GenericRep::K1<Tricky>,
                               GenericRep::Prod<GenericRep::K1<std::vector<Tricky>>,
                                                GenericRep::Prod<GenericRep::K1<std::optional<Tricky>>,
                                                                 GenericRep::K1<Kern::Either<Tricky, std::string>>>>>;
  static Rep from(const Rec& r) { return Rep{{r.key}, {{r.values}, {{r.extra}, {r.tag}}}}; }
  static Rec to(const Rep& r) {
    return {r.left.unK1, r.right.left.unK1, r.right.right.left.unK1, r.right.right.right.unK1};
  }
};

template <>
struct Kern::Generic<Node> {
  using Rep = GenericRep::Prod<GenericRep::K1<Tricky>, GenericRep::K1<Nodes>>;
  static Rep from(const Node& n) { return Rep{{n.t}, {n.next}}; }
  static Node to(const Rep& r) { return Node(r.left.unK1, r.right.unK1); }
};

template <>
struct Kern::Generic<Stream> {
  using Rep = GenericRep::Prod<GenericRep::K1<Tricky>, GenericRep::K1<std::vector<Kern::Lazy<Stream>>>>;
  static Rep from(const Stream& s) { return Rep{{s.head}, {s.tail}}; }
  static Stream to(const Rep& r) { return {r.left.unK1, r.right.unK1}; }
};

namespace {

namespace C = Kern::Compact;

// What is swept: how to build a fresh value (a Lazy that failed stays
// failed) and when two are the same.
template <class T>
struct Subject {
  const char* name;
  std::function<T()> make;
  std::function<bool(const T&, const T&)> same;
};

// The operations swept. The additions and the load work on a region that
// already holds another value, which must come back unchanged.
enum class Op { Compact, CompactWithSharing, CompactSmallBlocks, Add, AddWithSharing, Load, Import };
const std::vector<std::pair<Op, const char*>> kOps{
    {Op::Compact, "compact"},
    {Op::CompactWithSharing, "compactWithSharing"},
    {Op::CompactSmallBlocks, "compactSized over small blocks"},
    {Op::Add, "compactAdd"},
    {Op::AddWithSharing, "compactAddWithSharing"},
    {Op::Load, "getCompact loaded"},
    {Op::Import, "importCompactByteStrings of the region added to"},
};

using Base = std::vector<Tricky>;
Base baseValue() { return {1, 2, 3}; }

template <class T>
void sweepEveryOperation(const Subject<T>& s) {
  for (const unsigned kinds : {unsigned{FaultInjection::Copy}, unsigned{FaultInjection::Alloc}})
    for (const auto& entry : kOps) {
      const Op op = entry.first;
      if (op == Op::Import && kinds != FaultInjection::Alloc) continue;  // copies nothing
      SCOPED_TRACE(testing::Message() << s.name << ", " << entry.second
                                      << FaultInjection::noteFor(kinds));
      std::optional<T> x, loaded;
      std::optional<C::Compact<Base>> base, imported;
      std::optional<C::Compact<T>> made;
      const auto setup = [&] {
        x.emplace(s.make());
        if (op == Op::Add || op == Op::AddWithSharing || op == Op::Load || op == Op::Import)
          base.emplace(C::compactSized(256, false, baseValue()));
        if (op == Op::Load || op == Op::Import) made.emplace(C::compactAddWithSharing(*base, *x));
      };
      const auto run = [&] {
        switch (op) {
          case Op::Compact:
            made.emplace(C::compact(*x));
            break;
          case Op::CompactWithSharing:
            made.emplace(C::compactWithSharing(*x));
            break;
          case Op::CompactSmallBlocks:
            made.emplace(C::compactSized(200, true, *x));
            break;
          case Op::Add:
            made.emplace(C::compactAdd(*base, *x));
            break;
          case Op::AddWithSharing:
            made.emplace(C::compactAddWithSharing(*base, *x));
            break;
          case Op::Load:
            // Comparing forces what loads deferred.
            loaded.emplace(T(C::getCompact(*made)));
            (void)s.same(*loaded, *x);
            break;
          case Op::Import: {
            const auto e = RegionTest::exportBytes(*base);
            imported = C::importCompactByteStrings(e.list, e.blocks);
            break;
          }
        }
      };
      FaultInjection::Footprint start{};
      bool counted = false;
      const auto check = [&](bool threw) {
        EXPECT_EQ(Ledger::faults(), 0);
        if (!threw && op == Op::Import) {
          ASSERT_TRUE(imported);
          EXPECT_EQ(Base(C::getCompact(*imported)), baseValue());
        }
        if (!threw || op == Op::Load || op == Op::Import) {
          // What was made loads whole (again, after a failed load).
          ASSERT_TRUE(made);
          EXPECT_TRUE(s.same(T(C::getCompact(*made)), *x));
        }
        // (A deferred cell whose computation threw keeps the exception.)
        if (loaded && !threw) {
          EXPECT_TRUE(s.same(*loaded, *x));
        }
        if (base) {
          EXPECT_EQ(Base(C::getCompact(*base)), baseValue());
          // Its blocks, with whatever a failed addition left in them, export and import.
          const auto e = RegionTest::exportBytes(*base);
          const auto back = C::importCompactByteStrings(e.list, e.blocks);
          ASSERT_TRUE(back);
          EXPECT_EQ(Base(C::getCompact(*back)), baseValue());
          EXPECT_EQ(C::getCompact(C::compactAdd(*base, std::string("after"))), "after");
        }
        loaded.reset();
        imported.reset();
        made.reset();
        base.reset();
        x.reset();
        if (counted) {
          EXPECT_EQ(start.since(), "");
        }
      };
      // A run without failures first, so that what a first use makes for
      // good (the registry of blocks) is in the footprint.
      // (And the sweep's functions made before it is taken: they may take heap.)
      const std::function<void()> runF = run, setupF = setup;
      const std::function<void(bool)> checkF = check;
      setup();
      run();
      check(false);
      Ledger::reset();
      start = FaultInjection::Footprint::now();
      counted = true;
      const long runs = FaultInjection::sweep(runF, checkF, kinds, setupF);
      EXPECT_GT(runs, 1) << "nothing to fail";
    }
}

Rec rec(long k) { return {k, {k + 1, k + 2, k + 3}, Tricky(k + 4), Kern::Either<Tricky, std::string>::left(k + 5)}; }

TEST(ThrowingCopies, RecordsAndVectorsOfThem) {
  sweepEveryOperation(Subject<Rec>{"a record", [] { return rec(10); }, std::equal_to<>()});
  sweepEveryOperation(Subject<std::vector<Rec>>{"records across blocks",
                                                [] {
                                                  std::vector<Rec> v;
                                                  for (long i = 0; i < 30; ++i) v.push_back(rec(10 * i));
                                                  return v;
                                                },
                                                std::equal_to<>()});
}

// Equal values at every node, walked by recursion: the graphs are small.
bool sameNodes(const Nodes& a, const Nodes& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i]->t == b[i]->t) || !sameNodes(a[i]->next, b[i]->next)) return false;
  return true;
}

TEST(ThrowingCopies, SharedNodes) {
  sweepEveryOperation(Subject<Nodes>{"a graph of shared nodes",
                                     [] {
                                       const auto leaf = Kern::makeRef<Node>(1, Nodes{});
                                       const auto mid = Kern::makeRef<Node>(2, Nodes{leaf, leaf});
                                       Nodes top;
                                       for (long i = 0; i < 12; ++i)
                                         top.push_back(Kern::makeRef<Node>(10 + i, Nodes{mid, leaf}));
                                       return top;
                                     },
                                     sameNodes});
}

// The first n cells, or fewer where the list ends.
std::vector<long> heads(Kern::Lazy<Stream> s, int n) {
  std::vector<long> out;
  for (int i = 0; i < n; ++i) {
    const Stream& c = s.value();
    out.push_back(c.head.value());
    if (c.tail.empty()) break;
    Kern::Lazy<Stream> next = c.tail[0];
    s = std::move(next);
  }
  return out;
}

TEST(ThrowingCopies, DeferredCellsForcedWhileCopied) {
  sweepEveryOperation(Subject<Kern::Lazy<Stream>>{
      "a deferred list",
      [] {
        Kern::Lazy<Stream> rest = Stream{Tricky(9), {}};
        for (long i = 8; i >= 0; --i)
          rest = Kern::Lazy<Stream>::defer([t = Tricky(i), rest] { return Stream{t, {rest}}; });
        return rest;
      },
      [](const Kern::Lazy<Stream>& a, const Kern::Lazy<Stream>& b) { return heads(a, 20) == heads(b, 20); }});
}

}  // namespace

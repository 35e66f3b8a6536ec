/*
 * Exports regions as bytes and imports them again, unchanged, altered or in another process. Most
 * tests take the path from exportBytes through importCompactByteStrings to a loaded value. The
 * refusal tests edit a copy of the bytes through Bytes, after first importing the unedited copy to
 * show that the edit alone causes the refusal. BlockCount's counters are shared by the whole
 * program, so tests compare differences and not totals. Graphs are compared by node identity as
 * well as by value, and deep ones are walked with loops.
 */
#include <Kern/Compact/Serialized.hpp>

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "BlockCount.hpp"
#include "KernTest.hpp"
#include "RegionTest.hpp"

namespace {

namespace C = Kern::Compact;
namespace R = Kern::Region;
using Data::ByteString::ByteString;
using RegionTest::exportBytes;
using RegionTest::Knit;
using RegionTest::Link;
using RegionTest::Person;
using Links = std::vector<Kern::Ref<Link>>;

using Words = std::vector<std::string>;
// The 50000-character word outgrows the first block, so an export of these words has three blocks;
// the tests that touch a second or third block rely on that.
const Words kWords{"north", "", std::string(50000, 'e'), "west"};

// Nothing if the import refuses. Otherwise the view is loaded into an ordinary T before c ends, so
// the result does not depend on the imported region.
template <class T>
std::optional<T> reimport(const RegionTest::Exported<T>& e) {
  auto c = C::importCompactByteStrings(e.list, e.blocks);
  if (!c) return std::nullopt;
  return T(C::getCompact(*c));
}

TEST(Serialized, OneBlockListsOnePair) {
  const auto c = C::compact(std::int64_t{5});
  const auto e = exportBytes(c);
  ASSERT_EQ(e.list.serializedCompactBlockList.size(), 1u);
  // The one block is the whole region, header included, so the listed size and compactSize agree.
  EXPECT_EQ(e.list.serializedCompactBlockList[0].second, C::compactSize(c));
}

TEST(Serialized, BlocksComeBackAsAnEqualRoot) {
  const auto c = C::compact(kWords);
  const auto e = exportBytes(c);
  EXPECT_EQ(e.list.serializedCompactBlockList.size(), 3u);
  EXPECT_EQ(reimport(e), kWords);
  // An added root exports on its own, and an imported region takes additions.
  const auto p = C::compactAddWithSharing(c, Person{"Lin", 40, {"a", "b"}});
  // The blocks still hold the words, but the root and the fingerprint are those of p's type, as
  // both are set at each export from the handle given.
  const auto pe = exportBytes(p);
  auto back = C::importCompactByteStrings(pe.list, pe.blocks);
  ASSERT_TRUE(back);
  EXPECT_EQ(Person(C::getCompact(*back)), (Person{"Lin", 40, {"a", "b"}}));
  const auto more = C::compactAdd(*back, std::string("more"));
  EXPECT_EQ(C::getCompact(more), "more");
  // The string was added to the same region after the import, yet exporting *back gives the
  // Person, because the root comes from the handle and not from the latest addition.
  EXPECT_EQ(reimport(exportBytes(*back)), (Person{"Lin", 40, {"a", "b"}}));
  // Deferred links and cycles survive too.
  const auto ke = exportBytes(C::compactWithSharing(RegionTest::knot()));
  auto k = C::importCompactByteStrings(ke.list, ke.blocks);
  ASSERT_TRUE(k);
  Kern::Lazy<RegionTest::Cell> cell = C::getCompact(*k);
  // Two steps along the tail come back to the head 7, so the cycle was stored as a cycle.
  EXPECT_EQ(cell->tail.at(0)->tail.at(0)->head, 7);
}

TEST(Serialized, EmptyListGivesNothingWithoutFilling) {
  int calls = 0;
  const C::SerializedCompact<std::int64_t> empty;
  EXPECT_FALSE(C::importCompact(empty, [&](std::uint8_t*, C::Word) { ++calls; }));
  EXPECT_EQ(calls, 0);
}

TEST(Serialized, MismatchedStringsAllocateNothing) {
  const auto e = exportBytes(C::compact(kWords));
  auto oneMore = e.blocks;
  oneMore.push_back(ByteString("x"));
  auto oneFewer = e.blocks;
  oneFewer.pop_back();
  // The right number of strings, with one a byte shorter than its block: only the comparison of
  // lengths can catch this one.
  auto short1 = e.blocks;
  short1[1] = short1[1].slice(0, short1[1].size() - 1);
  for (const auto* bs : {&oneMore, &oneFewer, &short1}) {
    const long before = BlockCount::made;
    EXPECT_FALSE(C::importCompactByteStrings(e.list, *bs));
    // Counts and lengths are compared before the first allocation, so a mismatch leaves the
    // counter still.
    EXPECT_EQ(BlockCount::made, before);
  }
}

TEST(Serialized, AFillThatRaisesFreesTheBlocks) {
  const auto e = exportBytes(C::compact(kWords));
  const long made = BlockCount::made, freed = BlockCount::freed;
  int calls = 0;
  EXPECT_EQ(KernTest::errorText([&] {
              (void)C::importCompact(e.list, [&](std::uint8_t* p, C::Word n) {
                // The second block is already allocated when its fill raises, so two of the three
                // blocks exist at that point.
                if (++calls == 2) throw Kern::ErrorCall("fill failed");
                // Reached only on the first call, where n is the size of block 0.
                std::memcpy(p, e.blocks[0].data(), n);
              });
            }),
            "fill failed");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(BlockCount::made - made, 2);
  // The chain owns both blocks, the filled one and the one being filled, and frees them as the
  // error passes through importCompact.
  EXPECT_EQ(BlockCount::freed - freed, 2);
}

TEST(Serialized, RefusedBlocksAreFilledThenFreed) {
  const auto e = exportBytes(C::compact(kWords));
  const long made = BlockCount::made, freed = BlockCount::freed;
  std::size_t calls = 0;
  EXPECT_FALSE(C::importCompact(e.list, [&](std::uint8_t* p, C::Word n) {
    // The increment comes with the copy, so calls is 1 on the next line while the first block is
    // being filled.
    std::memcpy(p, e.blocks[calls++].data(), n);
    if (calls == 1) p[0] ^= 1;  // the magic number
  }));
  // The check runs after the last fill, so a bad first block does not stop the later blocks from
  // being filled.
  EXPECT_EQ(calls, e.blocks.size());
  EXPECT_EQ(BlockCount::made - made, BlockCount::freed - freed);
}

// Hostile changes to exported bytes: each import must refuse.
struct Bytes {
  // Editable copies of the exported blocks, in chain order; a case may change their bytes, their
  // lengths or their order.
  std::vector<std::vector<std::uint8_t>> blocks;
  std::uint64_t root;  // as an offset: block, position
  template <class T>
  static Bytes of(const RegionTest::Exported<T>& e) {
    Bytes b;
    for (const auto& s : e.blocks) b.blocks.emplace_back(s.begin(), s.end());
    // The root is kept as a block number and a position, the form that stored offsets have. With
    // block 1 listed at 5000 for 300 bytes, a root at 5064 becomes makeOffset(1, 64).
    const auto root = reinterpret_cast<std::uintptr_t>(e.list.serializedCompactRoot);
    for (std::size_t i = 0; i < e.list.serializedCompactBlockList.size(); ++i) {
      const auto start = reinterpret_cast<std::uintptr_t>(e.list.serializedCompactBlockList[i].first);
      if (root >= start && root < start + e.list.serializedCompactBlockList[i].second)
        b.root = R::makeOffset(static_cast<std::uint32_t>(i), root - start);
    }
    return b;
  }
  // The bytes at a stored offset, seen as an S. Nothing is checked here, so off must name a
  // present block; the cases that store a bad offset write it last and do not follow it.
  template <class S>
  S& at(std::uint64_t off) {
    return *reinterpret_cast<S*>(blocks[R::blockOf(off)].data() + R::posOf(off));
  }
  R::BlockHeader& header(std::size_t i) { return *reinterpret_cast<R::BlockHeader*>(blocks[i].data()); }
  // Imports the edited blocks under the addresses of e but with their present lengths. A shortened
  // block therefore passes the comparison of string and block lengths and reaches the check of the
  // headers.
  template <class T>
  std::optional<T> import(const RegionTest::Exported<T>& e) const {
    RegionTest::Exported<T> f = e;
    f.blocks.clear();
    f.list.serializedCompactBlockList.clear();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      f.blocks.emplace_back(std::span<const std::uint8_t>(blocks[i]));
      f.list.serializedCompactBlockList.emplace_back(e.list.serializedCompactBlockList.at(i).first, blocks[i].size());
    }
    // Turns the offset back into an address of the exporting region, as an import expects. A root
    // at makeOffset(0, 4) becomes the first block's address plus 4, inside its header.
    f.list.serializedCompactRoot = e.list.serializedCompactBlockList.at(R::blockOf(root)).first + R::posOf(root);
    return reimport(f);
  }
};

TEST(Serialized, HostileBytesAreRefused) {
  using Span = R::detail::StoredSpan;
  // Three layers of offsets: the root vector leads to two inner vectors, the inner vectors to
  // words, and the words to characters.
  const auto nested = C::compact(std::vector<Words>{kWords, {"x"}});
  const auto e = exportBytes(nested);
  const Bytes clean = Bytes::of(e);
  ASSERT_EQ(clean.import(e), (std::vector<Words>{kWords, {"x"}}));
  const std::uint64_t root = clean.root;
  // Each helper starts from the root of the copy it is given: the outer vector, then its first
  // inner vector, then that vector's first word. The returned reference writes into that copy.
  auto outer = [&](Bytes& b) -> Span& { return b.at<Span>(root); };
  auto inner0 = [&](Bytes& b) -> Span& { return b.at<Span>(outer(b).off); };
  auto word0 = [&](Bytes& b) -> Span& { return b.at<Span>(inner0(b).off); };
  // Each case breaks one rule. In the first, 2^60 entries of an offset and a length come to more
  // bytes than 64 bits can count, so a wrapped product must not pass as a small run. Two cases
  // store offsets that are in range and aligned but lead to a run already in use, so checking each
  // offset on its own is not enough.
  const std::vector<std::pair<const char*, std::function<void(Bytes&)>>> cases{
      {"huge length", [&](Bytes& b) { outer(b).n = std::uint64_t{1} << 60; }},
      {"length one past the run", [&](Bytes& b) { word0(b).n = 1 << 20; }},
      {"offset into a header", [&](Bytes& b) { outer(b).off = R::makeOffset(0, 8); }},
      {"offset past the used part", [&](Bytes& b) { outer(b).off = R::makeOffset(0, b.header(0).used); }},
      {"offset into a missing block", [&](Bytes& b) { outer(b).off = R::makeOffset(9, 64); }},
      {"misaligned offset", [&](Bytes& b) { inner0(b).off += 1; }},
      {"a vector holding itself", [&](Bytes& b) { inner0(b).off = outer(b).off; }},
      {"two vectors on one run", [&](Bytes& b) { b.at<Span>(outer(b).off + sizeof(Span)).off = inner0(b).off; }},
      {"root outside every block", [&](Bytes& b) { b.root = R::makeOffset(0, 4); }},
      {"wrong magic", [&](Bytes& b) { b.header(1).magic = 0; }},
      {"wrong version", [&](Bytes& b) { b.header(0).version = 9; }},
      {"blocks out of order", [&](Bytes& b) { std::swap(b.blocks[1], b.blocks[2]); }},
      {"used past the size", [&](Bytes& b) { b.header(0).used = b.header(0).size + 1; }},
      {"truncated block", [&](Bytes& b) { b.blocks.back().resize(b.blocks.back().size() - 8); }},
      {"block shorter than a header", [&](Bytes& b) { b.blocks.back().resize(10); }},
      {"wrong fingerprint", [&](Bytes& b) { b.header(0).rootLow ^= 1; }},
  };
  for (const auto& [name, change] : cases) {
    // A fresh copy for each case, so no change carries over to the next.
    Bytes b = clean;
    change(b);
    EXPECT_EQ(b.import(e), std::nullopt) << name;
  }
  // The same bytes read as another type.
  RegionTest::Exported<std::vector<std::int64_t>> other;
  // The addresses, the root and the bytes are unchanged; only the type asked for differs, and the
  // fingerprint in the first header tells them apart.
  other.list.serializedCompactBlockList = e.list.serializedCompactBlockList;
  other.list.serializedCompactRoot = e.list.serializedCompactRoot;
  other.blocks = e.blocks;
  EXPECT_FALSE(C::importCompactByteStrings(other.list, other.blocks));
}

TEST(Serialized, TagsAreChecked) {
  using T = std::tuple<bool, std::optional<std::int64_t>, Kern::Either<std::int64_t, std::string>>;
  const auto e = exportBytes(C::compact(T(true, 4, Kern::Either<std::int64_t, std::string>::right("r"))));
  const Bytes clean = Bytes::of(e);
  using S = R::StoredOf<T>;
  // Each tag has the meanings 0 and 1, so 2 is the smallest value to refuse. The bool is set with
  // memset because assigning 2 to a bool would store 1.
  const std::vector<std::pair<const char*, std::function<void(S&)>>> cases{
      {"bool 2", [](S& s) { std::memset(&s.head, 2, 1); }},
      {"optional tag 2", [](S& s) { s.tail.head.has = 2; }},
      {"either tag 2", [](S& s) { s.tail.tail.head.tag = 2; }},
  };
  ASSERT_EQ(clean.import(e), T(true, 4, Kern::Either<std::int64_t, std::string>::right("r")));
  for (const auto& [name, change] : cases) {
    Bytes b = clean;
    // The root is a tuple stored in place, so its tags are reached from the root's offset without
    // following another.
    change(b.at<S>(b.root));
    EXPECT_EQ(b.import(e), std::nullopt) << name;
  }
}

// A class type with no statement that any bytes make a value of it. It can be compacted, but an
// import refuses it.
struct Opaque {
  std::int64_t x;
};

TEST(Serialized, PlainBytesFromOutside) {
  // Numbers and their arrays take any bytes; a bool in an array only 0 or 1.
  using Grid = std::vector<std::array<std::int32_t, 3>>;
  EXPECT_EQ(reimport(exportBytes(C::compact(Grid{{1, 2, 3}, {4, 5, 6}}))), (Grid{{1, 2, 3}, {4, 5, 6}}));
  using Flags = std::vector<std::array<bool, 2>>;
  // The four flags lie in a row as 1, 0, 0, 1.
  const auto e = exportBytes(C::compact(Flags{{true, false}, {false, true}}));
  Bytes b = Bytes::of(e);
  ASSERT_EQ(b.import(e), (Flags{{true, false}, {false, true}}));
  // Position 3 is the second flag of the second pair; 7 is neither 0 nor 1.
  std::memset(&b.at<std::uint8_t>(b.at<R::detail::StoredSpan>(b.root).off + 3), 7, 1);
  EXPECT_EQ(b.import(e), std::nullopt);
  // Text only when it is UTF-8.
  const auto t = exportBytes(C::compact(Data::Text::Text("caf\u00e9")));
  Bytes tb = Bytes::of(t);
  ASSERT_EQ(tb.import(t), Data::Text::Text("caf\u00e9"));
  // In UTF-8 the text is five bytes, the last letter taking two. Position 4 is that letter's
  // second byte, and 0xFF occurs nowhere in UTF-8.
  std::memset(&tb.at<std::uint8_t>(tb.at<R::detail::StoredSpan>(tb.root).off + 4), 0xFF, 1);
  EXPECT_EQ(tb.import(t), std::nullopt);
  // A class type's bytes only when it says any bytes are a value.
  EXPECT_EQ(reimport(exportBytes(C::compact(Opaque{5}))), std::nullopt);
}

TEST(Serialized, TheLockIsFreeAfterwards) {
  const auto c = C::compact(std::int64_t{1});
  (void)exportBytes(c);
  // This addition takes the same lock, so it would raise or wait if the export had kept it.
  EXPECT_EQ(C::getCompact(C::compactAdd(c, std::int64_t{2})), 2);
  EXPECT_EQ(KernTest::errorText([&] {
              // The error passes out of the callback, and the lock must be given back on that way
              // too.
              C::withSerializedCompact(c, [](const auto&) -> int { throw Kern::ErrorCall("inside"); });
            }),
            "inside");
  EXPECT_EQ(C::getCompact(C::compactAdd(c, std::int64_t{3})), 3);
}

TEST(Serialized, TheLockIsNotTakenTwice) {
  const auto c = C::compact(std::int64_t{1});
  const std::string held = "Kern.Compact: the region's lock is already held by this thread";
  // On one thread, waiting for the lock here would never end, so an addition, a size and a resize
  // each raise instead.
  C::withSerializedCompact(c, [&](const auto&) {
    EXPECT_EQ(KernTest::errorText([&] { (void)C::compactAdd(c, 2); }), held);
    EXPECT_EQ(KernTest::errorText([&] { (void)C::compactSize(c); }), held);
    EXPECT_EQ(KernTest::errorText([&] { C::compactResize(c, 10); }), held);
    // Another region is free.
    EXPECT_EQ(C::getCompact(C::compactAdd(C::compact(0), 5)), 5);
  });
  // A value forced while it is copied may not add to the same region either.
  const auto sneaky = Kern::Lazy<std::int64_t>::defer([&] { return C::getCompact(C::compactAdd(c, 9)); });
  EXPECT_EQ(KernTest::errorText([&] { (void)C::compactAdd(c, sneaky); }), held);
}

TEST(Serialized, ExportsOnlyBytesTheRegionWrote) {
  // The same additions into blocks that start as zeros and as an old
  // password: what is exported must not tell the two apart. Odd lengths
  // leave padding before aligned runs, a large string chains a block, and
  // the second export follows additions made after the first.
  const auto exports = [](const std::string& fill) {
    // Blocks allocated from here on start with this pattern. It is cleared before returning so
    // that later blocks do not get it.
    BlockCount::blockFill = fill;
    const auto c = C::compactSized(2000, false, Words{"north", "sou", "e"});
    // Taken before the additions: this export zeroes the unused room, which the additions then
    // write into, and the second export has to zero what is left again.
    std::vector<RegionTest::Exported<Words>> out{exportBytes(c)};
    (void)C::compactAdd(c, std::string("abc"));
    (void)C::compactAdd(c, std::int64_t{-2});
    (void)C::compactAdd(c, std::string(3000, 'q'));
    (void)C::compactAdd(c, Person{"Eve", 3, {"x"}});
    out.push_back(exportBytes(c));
    BlockCount::blockFill.clear();
    return out;
  };
  const auto zeros = exports(std::string(1, '\0'));
  const auto secret = exports("password=hunter2");
  ASSERT_EQ(zeros.size(), secret.size());
  for (std::size_t e = 0; e < zeros.size(); ++e) {
    // The same additions give the same blocks in the same order, so the two runs can be compared
    // block by block.
    ASSERT_EQ(zeros[e].blocks.size(), secret[e].blocks.size());
    for (std::size_t i = 0; i < zeros[e].blocks.size(); ++i) {
      std::vector<std::uint8_t> a(zeros[e].blocks[i].begin(), zeros[e].blocks[i].end());
      std::vector<std::uint8_t> b(secret[e].blocks[i].begin(), secret[e].blocks[i].end());
      ASSERT_EQ(a.size(), b.size());
      // Where each block lived differs; nothing else may.
      std::fill_n(a.begin() + offsetof(R::BlockHeader, address), 8, 0);
      std::fill_n(b.begin() + offsetof(R::BlockHeader, address), 8, 0);
      // The equality below is the stronger check; this one names the leak plainly when there is
      // one.
      EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()).find("hunter2"),
                std::string_view::npos)
          << "export " << e << " block " << i;
      EXPECT_TRUE(a == b) << "export " << e << " block " << i;
    }
  }
  // The root is still that of c, so the later additions travel in the blocks but do not show in
  // the loaded value.
  EXPECT_EQ(reimport(secret[1]), (Words{"north", "sou", "e"}));
}

// A root of n chains of `length` nodes, each chain's last node linked to the
// next chain's head, and the checks of a loaded copy.
struct Chains {
  int n, length;
  // Numbers run on from chain to chain: with a length of 70, node 5 of chain 2 has 2 * 70 + 5 =
  // 145. The widening comes before the product, so it is done in 64 bits.
  [[nodiscard]] std::int64_t value(int chain, int i) const { return std::int64_t{chain} * length + i; }
  [[nodiscard]] Links make() const {
    Links heads(static_cast<std::size_t>(n));
    // Built from the last chain to the first, and each chain from its end, because a node receives
    // its links when it is made and what it links to must exist by then.
    for (int c = n - 1; c >= 0; --c) {
      Kern::Ref<Link> at = Kern::makeRef<Link>(value(c, length - 1), c + 1 < n ? Links{heads[c + 1]} : Links{});
      for (int i = length - 2; i >= 0; --i) at = Kern::makeRef<Link>(value(c, i), Links{at});
      heads[static_cast<std::size_t>(c)] = at;
    }
    return heads;
  }
  // Walks without recursion; with sharing each chain ends in the next head itself.
  void expect(const Links& heads, bool shared) const {
    ASSERT_EQ(heads.size(), static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) {
      // A bare pointer is enough, since heads keeps the first node alive and each node keeps the
      // next.
      const Link* at = heads[static_cast<std::size_t>(c)].get();
      for (int i = 0; i < length - 1; ++i) {
        ASSERT_EQ(at->n, value(c, i));
        ASSERT_EQ(at->next.size(), 1u);
        at = at->next[0].get();
      }
      ASSERT_EQ(at->n, value(c, length - 1));
      // The last chain has no next head, so its last node must have no links at all.
      if (c + 1 == n) {
        EXPECT_TRUE(at->next.empty());
      } else {
        ASSERT_EQ(at->next.size(), 1u);
        EXPECT_EQ(at->next[0]->n, value(c + 1, 0));
        // Without sharing the next head is a separate copy, so only its number can be compared;
        // with sharing it must be the very node in the root's list.
        if (shared) {
          EXPECT_EQ(at->next[0].get(), heads[static_cast<std::size_t>(c) + 1].get());
        }
      }
    }
  }
};

TEST(Serialized, DeepNodesLoadOnAnOrdinaryStack) {
  // Shared, each chain is short but the load goes through all of them; the
  // single chain is longer than any limit on nesting.
  const std::vector<std::pair<Chains, bool>> cases{{{10, 4990}, true}, {{1, 60000}, false}, {{3, 70}, true}};
  for (const auto& [chains, sharing] : cases) {
    SCOPED_TRACE(testing::Message() << chains.n << " chains of " << chains.length);
    // Runs on a stack of 8 MiB, so a copy, check or load that recursed for each node could
    // overflow it.
    KernTest::onStackOf(std::size_t{8} << 20, [&, &chains = chains, sharing = sharing] {
      const Links value = chains.make();
      const auto c = C::compactSized(static_cast<std::int64_t>(R::defaultFirstBlock), sharing, value);
      // Checked before the export too, so a failure in loading is told apart from one in the
      // import.
      chains.expect(Links(C::getCompact(c)), sharing);
      const auto e = exportBytes(c);
      const auto back = C::importCompactByteStrings(e.list, e.blocks);
      ASSERT_TRUE(back);
      chains.expect(Links(C::getCompact(*back)), sharing);
      // A view's node converts on its own too.
      const Kern::Ref<Link> head = C::getCompact(*back)[0];
      EXPECT_EQ(head->n, 0);
    });
  }
}

// Whether got has want's shape and values, with a node where want has one
// node on several paths (walked without recursion).
void expectSameGraph(const Links& want, const Links& got) {
  // Which node of got answers to each node of want. A node met again must lead to the same
  // partner.
  std::unordered_map<const Link*, const Link*> seen;
  // Pairs of link lists still to be compared, in place of recursion. The pointers go into nodes
  // that want and got keep alive.
  std::vector<std::pair<const Links*, const Links*>> todo{{&want, &got}};
  while (!todo.empty()) {
    const auto [w, g] = todo.back();
    todo.pop_back();
    ASSERT_EQ(w->size(), g->size());
    for (std::size_t i = 0; i < w->size(); ++i) {
      const Link* x = (*w)[i].get();
      const Link* y = (*g)[i].get();
      // A known node has had its links queued already, so only its partner is compared. This keeps
      // the work to the number of nodes: the lattice has 40 of them but 2^40 paths.
      if (const auto [it, fresh] = seen.emplace(x, y); !fresh) {
        EXPECT_EQ(it->second, y) << "node " << x->n << " loaded twice";
        continue;
      }
      EXPECT_EQ(x->n, y->n);
      todo.emplace_back(&x->next, &y->next);
    }
  }
}

TEST(Serialized, SharedNodesComeBack) {
  const auto leaf = Kern::makeRef<Link>(1, Links{});
  // A lattice: every level links twice to the one below, 2^40 paths.
  Kern::Ref<Link> lattice = leaf;
  // Node 40 has 2^39 paths down to the leaf, and the case below lists it twice. A copy or load
  // that followed each path would not end in useful time.
  for (int i = 2; i <= 40; ++i) lattice = Kern::makeRef<Link>(i, Links{lattice, lattice});
  // The leaf is reached from mid directly and again through node 6, so it is shared between
  // different depths.
  const auto mid = Kern::makeRef<Link>(5, Links{leaf, Kern::makeRef<Link>(6, Links{leaf})});
  Links wide;
  // Odd entries are the node mid itself; even ones are 150 new nodes that link to mid and leaf, so
  // the shared nodes are asked for from many blocks.
  for (int i = 0; i < 300; ++i) wide.push_back(i % 2 ? mid : Kern::makeRef<Link>(i, Links{mid, leaf}));
  struct Case {
    const char* name;
    Links value;
    std::int64_t blockSize;
  };
  const std::vector<Case> cases{
      {"siblings", {leaf, leaf}, 31268},
      {"a sibling and deeper", {mid, leaf, mid}, 31268},
      {"at depth", {lattice, lattice}, 31268},
      {"across blocks", wide, 200},
  };
  for (const auto& [name, value, blockSize] : cases) {
    SCOPED_TRACE(name);
    const auto e = exportBytes(C::compactSized(blockSize, true, value));
    // Only the case with blocks of 200 bytes gets here; it must really spread over many blocks to
    // test references between them.
    if (blockSize < 1000) {
      EXPECT_GT(e.blocks.size(), 10u);
    }
    const auto back = C::importCompactByteStrings(e.list, e.blocks);
    ASSERT_TRUE(back);
    expectSameGraph(value, Links(C::getCompact(*back)));
  }
  // A node both behind a deferred link and in plain sight.
  using Mixed = std::pair<Kern::Lazy<Kern::Ref<Link>>, Kern::Ref<Link>>;
  const auto m = exportBytes(C::compactWithSharing(Mixed(Kern::Lazy<Kern::Ref<Link>>(mid), mid)));
  const auto mb = C::importCompactByteStrings(m.list, m.blocks);
  ASSERT_TRUE(mb);
  const Mixed mv = C::getCompact(*mb).value();
  // Each side is compared with mid on its own; that both sides load as one node is not asked for.
  expectSameGraph(Links{mid}, Links{mv.first.value()});
  expectSameGraph(Links{mid}, Links{mv.second});
}

TEST(Serialized, NodesReachingThemselvesAreRefused) {
  // Loading a node whose content leads back to it eagerly would never end.
  const auto a = Kern::makeRef<Link>(1, Links{Kern::makeRef<Link>(3, Links{})});
  const auto b = Kern::makeRef<Link>(2, Links{a});
  const auto e = exportBytes(C::compactWithSharing(Links{b, a}));
  const Bytes clean = Bytes::of(e);
  ASSERT_TRUE(clean.import(e));
  using Span = R::detail::StoredSpan;
  using Node = R::StoredOf<Link>;
  // From the root's span to its entry i, and from that reference to the stored node.
  auto node = [&](Bytes& x, std::size_t i) -> Node& {
    return x.at<Node>(x.at<R::detail::StoredRef>(x.at<Span>(x.root).off + i * sizeof(R::detail::StoredRef)).off);
  };
  // The first reference in node i's list of links. tail.head is that list's span, and its offset
  // leads to the entries.
  auto link0 = [&](Bytes& x, std::size_t i) -> R::detail::StoredRef& {
    return x.at<R::detail::StoredRef>(node(x, i).tail.head.off);
  };
  // Both cases redirect the first link of a. The root's entry 8 bytes in is a itself, which gives
  // a cycle of one node; the entry at the start is b, which gives b to a to b. The offsets are
  // well formed, so only following the links shows the cycle.
  const std::vector<std::pair<const char*, std::function<void(Bytes&)>>> cases{
      {"a node linked to itself", [&](Bytes& x) { link0(x, 1).off = x.at<R::detail::StoredRef>(x.at<Span>(x.root).off + 8).off; }},
      {"two nodes linked to each other", [&](Bytes& x) { link0(x, 1).off = x.at<R::detail::StoredRef>(x.at<Span>(x.root).off).off; }},
  };
  for (const auto& [name, change] : cases) {
    Bytes x = clean;
    change(x);
    EXPECT_EQ(x.import(e), std::nullopt) << name;
  }
}

TEST(Serialized, CyclesThroughLazyNodesLoadingCannotFinishAreRefused) {
  const auto e = exportBytes(C::compactWithSharing(RegionTest::knitChain()));
  const Bytes clean = Bytes::of(e);
  const auto got = clean.import(e);
  ASSERT_TRUE(got);
  // The unedited chain ends by itself after 15 numbers, well under the limit of 100.
  EXPECT_EQ(RegionTest::visit(*got, 100), (std::vector<std::int64_t>{1, 2, 10, 11, 20, 3, 21, 4, 30, 31, 40, 5, 41, 50, 51}));

  // One link moved: node from's eager or lazy link is made to point at node to, and accepted says
  // whether the import may still take the bytes.
  struct Case {
    const char* name;
    std::int64_t from;
    bool eager;
    std::int64_t to;
    bool accepted;
  };
  // What decides is whether a cycle has a lazy link in it. From 4 eagerly back to 3 is refused, as
  // 3 leads on to 4 eagerly; from 3 eagerly back to 2 is accepted, as 2 leads to 3 lazily.
  const std::vector<Case> cases{
      // Every link of the cycle eager: loading it never ends.
      {"the root's lazy node linked eagerly to itself", 1, true, 1, false},
      {"eagerly back to the root's lazy node", 2, true, 1, false},
      {"a lazy node at depth linked eagerly to itself", 3, true, 3, false},
      {"eagerly back to a lazy node at depth", 4, true, 3, false},
      {"the last lazy node, past links of both kinds, linked eagerly to itself", 5, true, 5, false},
      // A lazy link on the cycle: each demand loads one layer, as a knot does.
      {"a lazy node at depth linked lazily to itself", 3, false, 3, true},
      {"lazily back to the root, links of both kinds alternating", 5, false, 1, true},
      {"eagerly back to the root, a lazy link between", 4, true, 1, true},
      {"eagerly back to a node behind a lazy link", 3, true, 2, true},
  };
  for (const auto& c : cases) {
    Bytes b = clean;
    RegionTest::moveKnitLink([&](std::uint64_t off) { return &b.at<std::uint8_t>(off); }, b.root, c.from, c.eager, c.to);
    const auto back = b.import(e);
    EXPECT_EQ(back.has_value(), c.accepted) << c.name;
    if (back && c.accepted) {
      // An accepted case has a cycle, so the visit goes on up to its limit. The unedited chain
      // gives only 15 numbers, so 40 show that the moved link is followed.
      EXPECT_EQ(RegionTest::visit(*back, 40).size(), 40u) << c.name;
    }
  }
}

// The exported bytes, the addresses they had and the root go to a second
// process through a file; that process imports them and compares.
const char* const kChildFile = "REGIONSTORE_CHILD_FILE";
// Both processes build this value for themselves, so the second can compare without being sent the
// expected answer. The 40000-character name makes the export large.
const std::vector<Person> kPeople{{"Ann", 30, {"x"}}, {"Bo", 41, {}}, {std::string(40000, 'c'), 7, {"y", "z"}}};

TEST(Serialized, ImportsInASecondProcess) {
  // The same test plays both parts: with the variable set it is the second process, which reads
  // the file, imports and returns.
  if (const char* path = std::getenv(kChildFile)) {
    std::ifstream in(path, std::ios::binary);
    std::uint64_t root = 0, n = 0;
    // The file holds the root's address and the number of blocks, then for each block its address,
    // its size and its bytes. Numbers are 8 bytes in the machine's own order, as writer and reader
    // run on one machine.
    in.read(reinterpret_cast<char*>(&root), 8).read(reinterpret_cast<char*>(&n), 8);
    RegionTest::Exported<std::vector<Person>> e;
    e.list.serializedCompactRoot = reinterpret_cast<const std::uint8_t*>(root);
    for (std::uint64_t i = 0; i < n; ++i) {
      std::uint64_t address = 0, size = 0;
      in.read(reinterpret_cast<char*>(&address), 8).read(reinterpret_cast<char*>(&size), 8);
      std::string bytes(size, '\0');
      in.read(bytes.data(), static_cast<std::streamsize>(size));
      // An address of the first process. Here it means nothing as memory and serves only to place
      // the root and the stored blocks.
      e.list.serializedCompactBlockList.emplace_back(reinterpret_cast<const std::uint8_t*>(address), size);
      e.blocks.emplace_back(bytes);
    }
    // A read that failed anywhere above leaves the stream failed, so a short file is reported as
    // such and not as a refused import.
    ASSERT_TRUE(in);
    EXPECT_EQ(reimport(e), kPeople);
    // Without this return the second process would go on to export and fork in its turn.
    return;
  }
  const auto e = exportBytes(C::compact(kPeople));
  // The process id in the name keeps test runs at the same time from writing to one file.
  const std::string path = ::testing::TempDir() + "regionstore_child_" + std::to_string(getpid());
  {
    // The enclosing block closes the stream, and so flushes it, before the second process is
    // started.
    std::ofstream out(path, std::ios::binary);
    const auto root = reinterpret_cast<std::uint64_t>(e.list.serializedCompactRoot);
    const std::uint64_t n = e.blocks.size();
    out.write(reinterpret_cast<const char*>(&root), 8).write(reinterpret_cast<const char*>(&n), 8);
    for (std::size_t i = 0; i < n; ++i) {
      const auto address = reinterpret_cast<std::uint64_t>(e.list.serializedCompactBlockList[i].first);
      const std::uint64_t size = e.blocks[i].size();
      out.write(reinterpret_cast<const char*>(&address), 8).write(reinterpret_cast<const char*>(&size), 8);
      out.write(reinterpret_cast<const char*>(e.blocks[i].data()), static_cast<std::streamsize>(size));
    }
  }
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv(kChildFile, path.c_str(), 1);
    // Runs this same program afresh, limited to this test, so the import happens in a process that
    // shares no memory with the exporter.
    execl("/proc/self/exe", "child", "--gtest_filter=Serialized.ImportsInASecondProcess", nullptr);
    // Reached only if execl fails. _exit leaves without running the exit handlers or flushing the
    // buffers copied from the parent, and 127 makes the parent's check fail.
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // Removed before the result is checked, so the file goes whether or not the second process
  // succeeded.
  std::remove(path.c_str());
  // The test program exits with 0 only when its tests passed, so the comparison made in the second
  // process is reported here. An end by a signal counts as a failure too.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace

/*
 * Copies values into regions and compares what the views and the loaded copies give with what went
 * in. The round trips cover each storable form, and Level joins several of them in one recursive
 * node to test depth. Other tests look at the region itself: which addresses belong to it, how its
 * blocks add up to its size, and how a failed or lazy value leaves it. Sharing is tested by
 * address as well as by value, since a copy without sharing is equal too. Several handles may
 * stand on one region, each with its own root.
 */
#include <Kern/Compact.hpp>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "KernTest.hpp"
#include "RegionTest.hpp"

// A node holding every kind of part: deep ones load bottom-up.
struct Level : Kern::RefCounted {
  Level(std::string n, std::optional<std::vector<bool>> f, Kern::Either<std::int64_t, std::string> t,
        std::vector<std::tuple<std::int64_t, std::vector<Kern::Ref<Level>>>> b)
      : name(std::move(n)), flags(std::move(f)), tag(std::move(t)), below(std::move(b)) {}
  std::string name;
  std::optional<std::vector<bool>> flags;
  Kern::Either<std::int64_t, std::string> tag;
  // Each entry pairs a number with a list of child nodes, so nodes are reached through a vector, a
  // tuple and another vector.
  std::vector<std::tuple<std::int64_t, std::vector<Kern::Ref<Level>>>> below;
  // Equal parts, nodes compared by what they hold.
  friend bool operator==(const Level& a, const Level& b) {
    // The sizes of below must agree before the loop, which indexes both vectors with the same i.
    if (a.name != b.name || a.flags != b.flags || !(a.tag == b.tag) || a.below.size() != b.below.size()) return false;
    for (std::size_t i = 0; i < a.below.size(); ++i) {
      const auto& [m, xs] = a.below[i];
      const auto& [n, ys] = b.below[i];
      if (m != n || xs.size() != ys.size()) return false;
      // Compares the nodes and not the references, as a loaded copy has nodes of its own. It
      // recurses once per level, so it suits only values of modest depth.
      for (std::size_t j = 0; j < xs.size(); ++j)
        if (!(*xs[j] == *ys[j])) return false;
    }
    return true;
  }
};
template <>
struct Kern::Generic<Level> {
  using Below = std::vector<std::tuple<std::int64_t, std::vector<Kern::Ref<Level>>>>;
  using Rep = GenericRep::Prod<
      GenericRep::K1<std::string>,
      GenericRep::Prod<GenericRep::K1<std::optional<std::vector<bool>>>,
                       GenericRep::Prod<GenericRep::K1<Kern::Either<std::int64_t, std::string>>, GenericRep::K1<Below>>>>;
  // The braces nest to the right as Rep does: name, then flags, then tag beside below. The
  // function to must take the parts out along the same path.
  static Rep from(const Level& l) { return Rep{{l.name}, {{l.flags}, {{l.tag}, {l.below}}}}; }
  // r is taken by value, so each part can be moved out of it, once.
  static Level to(Rep r) {
    return Level(std::move(r.left.unK1), std::move(r.right.left.unK1), std::move(r.right.right.left.unK1),
                 std::move(r.right.right.right.unK1));
  }
};

namespace {

namespace C = Kern::Compact;
using RegionTest::Cell;
using RegionTest::Leaf;
using RegionTest::Person;

// Every form comes back equal from a region, copied with and without sharing.
template <class T>
void roundTrips(const T& x) {
  const C::Compact<T> plain = C::compact(x);
  const C::Compact<T> shared = C::compactWithSharing(x);
  // The conversion to T loads an ordinary value from the view, so this tests the way out of the
  // region as well as the way in.
  EXPECT_TRUE(T(C::getCompact(plain)) == x);
  EXPECT_TRUE(T(C::getCompact(shared)) == x);
}

TEST(Compact, EveryFormComesBackEqual) {
  roundTrips(std::int64_t{-42});
  roundTrips(3.25);
  roundTrips(true);
  roundTrips(std::string("region"));
  roundTrips(std::string(100000, 'x'));  // far past the first block
  roundTrips(std::u32string(U"\u00e9t\u00e9"));
  roundTrips(std::vector<std::int64_t>{1, -2, 3});
  // Empty, short and very long strings in one vector, so that the characters of neighbouring
  // elements need very different room.
  roundTrips(std::vector<std::string>{"", "a", "bc", std::string(40000, 'y')});
  roundTrips(std::vector<bool>{true, false, true});
  // The empty inner vector stands before filled ones, where a wrong run for it would disturb what
  // follows.
  roundTrips(std::vector<std::vector<double>>{{}, {1.5}, {2.5, 3.5}});
  roundTrips(std::optional<std::string>("some"));
  roundTrips(std::optional<std::string>());
  roundTrips(Kern::Either<std::string, std::int64_t>::left("left"));
  roundTrips(Kern::Either<std::string, std::int64_t>::right(7));
  roundTrips(std::pair<std::int64_t, std::string>(1, "one"));
  roundTrips(std::tuple<std::int64_t, std::optional<std::string>, std::vector<bool>>(2, "two", {false}));
  roundTrips(Person{"Ada", 36, {"math", "engines"}});
  roundTrips(std::vector<Person>{{"A", 1, {}}, {"B", 2, {"x"}}});
  roundTrips(Kern::String("Stra\u00dfe"));
  // The bytes 0 and 255 show that the content is neither ended by a zero nor read as text.
  roundTrips(Data::ByteString::ByteString({0, 255, 10}));
  roundTrips(std::vector<Data::Text::Text>{Data::Text::Text("gr\u00fc\u00df"), Data::Text::Text("")});
}

TEST(Compact, ViewsAreTheStoredForm) {
  const std::vector<std::string> words{"alpha", "beta"};
  const auto c = C::compact(words);
  const auto view = C::getCompact(c);
  ASSERT_EQ(view.size(), 2u);
  EXPECT_EQ(view[1], "beta");
  EXPECT_TRUE(C::inCompact(c, view[0]));  // the characters lie in the region
  EXPECT_TRUE(C::isCompact(view));
  std::vector<std::string> seen;
  // Iterating gives string_views into the region; seen makes strings of its own from them.
  for (std::string_view w : view) seen.emplace_back(w);
  EXPECT_EQ(seen, words);

  const auto numbers = C::compact(std::vector<std::int64_t>{4, 5, 6});
  const std::span<const std::int64_t> span = C::getCompact(numbers).span();
  EXPECT_EQ(span[2], 6);
  // span[0] refers to the stored number itself, so the question is about an address in the region
  // and not about the value 4.
  EXPECT_TRUE(C::inCompact(numbers, span[0]));
  EXPECT_FALSE(C::inCompact(c, span[0]));  // another region
}

TEST(Compact, MembershipEndsWithTheRegion) {
  const void* inside = nullptr;
  {
    // Neither 500-character string fits a 64-byte block, so each needs a larger one chained behind
    // the first: hence at least three blocks below.
    const auto c = C::compactSized(64, false, std::vector<std::string>{std::string(500, 'a'), std::string(500, 'b')});
    // A bare address that outlives the region; after the scope it is only looked up, not read
    // through.
    inside = C::getCompact(c)[1].data();
    EXPECT_TRUE(Kern::Region::containsAny(inside));
    // The chain of blocks, first to last, is what the region counts.
    std::uint32_t blocks = 0;
    C::Word bytes = 0;
    // A null address ends the chain, both for the first block and for the next.
    for (auto b = c.region()->firstBlock(); b.first; b = c.region()->nextBlock(b.first)) {
      ++blocks;
      bytes += b.second;
    }
    EXPECT_EQ(blocks, c.region()->blockCount());
    EXPECT_GE(blocks, 3u);
    // The sizes in the chain include the headers, and compactSize counts the same whole blocks,
    // used or not.
    EXPECT_EQ(bytes, C::compactSize(c));
  }
  // c was the only handle, so its end frees the region and takes its blocks out of the lookup.
  EXPECT_FALSE(Kern::Region::containsAny(inside));
}

// Each block belongs to its region from its first byte to its last, never one
// past it; two regions' blocks never answer for each other.
TEST(Compact, MembershipCoversEachBlockToItsLastByte) {
  const auto a = C::compactSized(64, false, std::vector<std::string>{std::string(500, 'a'), std::string(500, 'b')});
  const auto b = C::compactSized(64, false, std::vector<std::string>{std::string(300, 'c')});
  const Kern::Region::Region* regions[] = {a.region().get(), b.region().get()};
  for (const Kern::Region::Region* r : regions) {
    const Kern::Region::Region* other = r == regions[0] ? regions[1] : regions[0];
    for (auto blk = r->firstBlock(); blk.first; blk = r->nextBlock(blk.first)) {
      const std::uint8_t* first = blk.first;
      // For a block of 80 bytes at address 1000, last is 1079 and past is 1080: the range includes
      // its first byte and excludes its end.
      const std::uint8_t* last = blk.first + blk.second - 1;
      EXPECT_TRUE(r->contains(first));
      EXPECT_TRUE(r->contains(last));
      EXPECT_FALSE(other->contains(first));
      EXPECT_FALSE(other->contains(last));
      // One past the end is another block's only if that block starts there.
      const std::uint8_t* past = last + 1;
      // The allocator may put two blocks side by side. Then past is the first byte of the next one
      // and must be found, so the expected answer is worked out from both chains.
      bool startsThere = false;
      for (const Kern::Region::Region* q : regions)
        for (auto n = q->firstBlock(); n.first; n = q->nextBlock(n.first)) startsThere |= n.first == past;
      EXPECT_EQ(Kern::Region::containsAny(past), startsThere);
    }
  }
}

TEST(Compact, AnAdditionKeepsTheOldRoot) {
  const auto h = C::compact(std::string("first"));
  // An addition returns a new handle with a root of its own type on the same region; h and its
  // root stay as they were.
  const auto w = C::compactAdd(h, std::vector<std::int64_t>{1, 2});
  const auto s = C::compactAddWithSharing(w, Person{"P", 3, {}});
  EXPECT_EQ(C::getCompact(h), "first");
  EXPECT_EQ(std::vector<std::int64_t>(C::getCompact(w)), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(Person(C::getCompact(s)), (Person{"P", 3, {}}));
  // h answers for a value that was added later through w, because membership belongs to the region
  // and not to the handle's root.
  EXPECT_TRUE(C::inCompact(h, C::getCompact(s)));
  EXPECT_TRUE(h.region() == s.region());
}

TEST(Compact, MembershipOfOrdinaryValues) {
  const auto c = C::compact(std::string("in"));
  const std::string outside = "out";
  EXPECT_FALSE(C::inCompact(c, outside));
  EXPECT_FALSE(C::isCompact(outside));
  EXPECT_FALSE(C::isCompact(std::int64_t{1}));
  // The value is evaluated first: a failing one raises before any test.
  const auto bad = Kern::Lazy<std::int64_t>::failing(Kern::ErrorCall("boom"));
  EXPECT_EQ(KernTest::errorText([&] { (void)C::inCompact(c, bad); }), "boom");
  EXPECT_EQ(KernTest::errorText([&] { (void)C::isCompact(bad); }), "boom");
}

TEST(Compact, AFailingValueLeavesTheRegionUsable) {
  const auto c = C::compact(std::int64_t{1});
  const auto before = C::compactSize(c);
  // The first element copies well and the second raises, so the addition stops after part of the
  // vector has been handled.
  std::vector<Kern::Lazy<std::string>> xs{std::string("ok"),
                                          Kern::Lazy<std::string>::failing(Kern::ErrorCall("not now"))};
  EXPECT_EQ(KernTest::errorText([&] { (void)C::compactAdd(c, xs); }), "not now");
  // The lock is full again and the region takes the next addition.
  const auto d = C::compactAdd(c, std::string("after"));
  EXPECT_EQ(C::getCompact(d), "after");
  // Not an equality: room taken by the failed addition or the later one may have chained a block,
  // but the region does not shrink.
  EXPECT_GE(C::compactSize(c), before);
  EXPECT_EQ(C::getCompact(c), 1);
}

TEST(Compact, LazyValuesAreForcedWhileCopied) {
  int runs = 0;
  const auto x = Kern::Lazy<std::string>::defer([&] {
    ++runs;
    return std::string("made");
  });
  const auto c = C::compact(x);
  // The copy needs the value, so compact runs the deferred function, and just once.
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(*C::getCompact(c), "made");
  EXPECT_EQ(Kern::Lazy<std::string>(C::getCompact(c)).value(), "made");
}

TEST(Compact, SizesAndResize) {
  const auto c = C::compact(std::int64_t{1});
  // A block's size is the room asked for plus its header, and the whole of it counts even when one
  // number is stored.
  EXPECT_EQ(C::compactSize(c), Kern::Region::defaultFirstBlock + Kern::Region::kHeaderBytes);
  const auto s = C::compactSized(100, false, std::int64_t{1});
  EXPECT_EQ(C::compactSize(s), 100 + Kern::Region::kHeaderBytes);
  // Blocks chained after a resize have the new room.
  C::compactResize(s, 1 << 20);
  (void)C::compactAdd(s, std::string(200, 'z'));
  // The resize leaves the first block alone. 200 characters do not fit in its 100 bytes, so a
  // block with room for 1048576 is chained, and the total has two headers.
  EXPECT_EQ(C::compactSize(s), 100 + (1 << 20) + 2 * Kern::Region::kHeaderBytes);
  // A request larger than the room gets a block of its own size.
  (void)C::compactAdd(s, std::string(3 << 20, 'w'));
  // The string alone takes 3 << 20 bytes, more than the new room of 1 << 20. Together with the
  // block before it that makes 4 << 20, and the first block and the headers push the size above
  // it.
  EXPECT_GT(C::compactSize(s), std::uint64_t{4} << 20);
}

TEST(Compact, SizesThatCannotBeMetRaise) {
  EXPECT_EQ(KernTest::errorText([] { (void)C::compactSized(-1, false, 1); }),
            "Kern.Region.compactNew: negative size -1");
  // The largest 64-bit request must raise and not wrap round to a small block when the header is
  // added.
  EXPECT_EQ(KernTest::errorText([] { (void)C::compactSized(INT64_MAX, false, 1); }), "heap overflow");
}

TEST(Compact, SharingStoresEachNodeOnce) {
  const Kern::Ref<Leaf> leaf = Kern::makeRef<Leaf>(std::string(1000, 'l'));
  // Fifty references to one node: copied plainly they take over 50000 characters, with sharing one
  // run of 1000.
  const std::vector<Kern::Ref<Leaf>> many(50, leaf);
  const auto plain = C::compact(many);
  // Asks for the default first block, so the two copies differ only in sharing and their sizes can
  // be compared.
  const auto shared = C::compactSized(static_cast<std::int64_t>(Kern::Region::defaultFirstBlock), true, many);
  const auto pv = C::getCompact(plain);
  const auto sv = C::getCompact(shared);
  // Without sharing, equal references become separate nodes, even side by side.
  EXPECT_NE(Kern::Region::addressOf(pv[0]), Kern::Region::addressOf(pv[1]));
  EXPECT_EQ(Kern::Region::addressOf(sv[0]), Kern::Region::addressOf(sv[49]));
  EXPECT_LT(C::compactSize(shared), C::compactSize(plain));
  // Loaded back, the shared form is one node again.
  const std::vector<Kern::Ref<Leaf>> back = sv;
  EXPECT_TRUE(back[0] == back[49]);
  EXPECT_EQ(back[3]->text, leaf->text);
}

TEST(Compact, CyclesNeedSharing) {
  const auto& knot = RegionTest::knot();
  // A plain copy would follow the cycle without end, so it has to notice the cycle and raise.
  EXPECT_EQ(KernTest::errorText([&] { (void)C::compact(knot); }),
            "Kern.Region.compactAdd: the value is cyclic; only a copy with sharing can hold it");
  const auto c = C::compactWithSharing(knot);
  Kern::Lazy<Cell> back = C::getCompact(c);
  // Five steps lead round the cycle more than once if the loaded value is tied back to itself, and
  // each must find the same head.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(back->head, 7);
    // Taken out first, because the tail lies inside the value that back holds, and assigning to
    // back may release it.
    Kern::Lazy<Cell> next = back->tail.at(0);
    back = std::move(next);
  }
}

TEST(Compact, DeepValuesComeBackEqual) {
  using Tag = Kern::Either<std::int64_t, std::string>;
  auto deep = Kern::makeRef<Level>("bottom", std::nullopt, Tag::left(0), Kern::Generic<Level>::Below{});
  // At d = 20 the tag is right("20"), as 20 is a multiple of 5; flags is absent, as it is a
  // multiple of 4; and the name has 20 % 7 = 6 letters. Each level holds a small leaf under d and
  // the level below under -d.
  for (std::int64_t d = 1; d <= 300; ++d) {
    const Tag tag = d % 5 ? Tag::left(d) : Tag::right(std::to_string(d));
    Kern::Generic<Level>::Below below;
    below.emplace_back(d, std::vector{Kern::makeRef<Level>("leaf", std::vector<bool>{}, tag, Kern::Generic<Level>::Below{})});
    below.emplace_back(-d, std::vector{deep});
    deep = Kern::makeRef<Level>(std::string(static_cast<std::size_t>(d % 7), 'n'),
                                d % 4 ? std::optional(std::vector<bool>{d % 2 == 0, d % 3 == 0}) : std::nullopt, tag,
                                std::move(below));
  }
  for (const bool sharing : {false, true}) {
    const auto c = C::compactSized(static_cast<std::int64_t>(Kern::Region::defaultFirstBlock), sharing, deep);
    // The comparison itself recurses, which 300 levels allow; the chain in the next test is walked
    // instead.
    EXPECT_TRUE(*Kern::Ref<Level>(C::getCompact(c)) == *deep) << sharing;
  }
}

TEST(Compact, LongChainsTakeNoStack) {
  const std::int64_t n = 200000;
  const auto c = C::compact(RegionTest::countUp(n));
  // walk gives the count and the sum: 0 + 1 + ... + 199999 = 19999900000, which needs 64 bits. A
  // copy that used a stack frame per link would be 200000 calls deep.
  EXPECT_EQ(RegionTest::walk(C::getCompact(c)), std::make_pair(n, n * (n - 1) / 2));
}

}  // namespace

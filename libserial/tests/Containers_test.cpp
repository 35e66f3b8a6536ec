// Maps, sets, sequences, non-empty lists, trees, versions and wrappers.
#include <Data/Binary/Containers.hpp>
#include <Data/Binary/Numeric.hpp>

#include "KernTest.hpp"
#include "SerialTest.hpp"

using namespace SerialTest;

namespace {
using Tr = Data::Tree::Tree<std::uint8_t>;
}  // namespace

TEST(Containers, CountThenEntriesInAscendingOrder) {
  roundTrip(std::map<std::int64_t, std::int64_t>{{1, 2}}, cat({count(1), count(1), count(2)}));
  roundTrip(std::map<std::int64_t, std::uint8_t>{{1, 0x78}, {-1, 0x79}}, cat({count(2), Bytes(8, 0xFF), {0x79}, count(1), {0x78}}));
  roundTrip(std::set<std::int64_t>{5, -3, 64}, cat({count(3), count(-3), count(5), count(64)}));
  roundTrip(Data::Sequence::Seq<std::int64_t>({1, 2, 3}), cat({count(3), count(1), count(2), count(3)}));
  roundTrip(std::map<std::int64_t, int>{}, count(0));
  roundTrip(std::set<std::uint8_t>{}, count(0));
  roundTrip(Data::Sequence::Seq<std::uint8_t>(), count(0));
  roundTrip(std::vector<std::map<std::uint8_t, std::uint8_t>>{{{1, 2}}, {}}, cat({count(2), count(1), {1, 2}, count(0)}));
  EXPECT_FALSE(everySplit<Data::Sequence::Seq<std::int64_t>>(cat({count(2), count(1)})).ok);
}

TEST(Containers, UnsortedOrRepeatedInputStillBuildsAValidContainer) {
  const Outcome<std::map<std::uint8_t, std::uint8_t>> m = everySplit<std::map<std::uint8_t, std::uint8_t>>(cat({count(3), {3, 1, 1, 2, 3, 9}}));
  EXPECT_EQ(*m.value, (std::map<std::uint8_t, std::uint8_t>{{1, 2}, {3, 9}}));  // the later of two equal keys wins
  const Outcome<std::set<std::int64_t>> s = everySplit<std::set<std::int64_t>>(cat({count(3), count(5), count(-1), count(5)}));
  EXPECT_EQ(*s.value, (std::set<std::int64_t>{-1, 5}));
}

TEST(Containers, NonEmptyAndTrees) {
  roundTrip(Kern::NonEmpty<std::uint8_t>{7, {}}, cat({count(1), {7}}));
  roundTrip(Kern::NonEmpty<std::uint8_t>{7, {8, 9}}, cat({count(3), {7, 8, 9}}));
  const Outcome<Kern::NonEmpty<std::uint8_t>> e = everySplit<Kern::NonEmpty<std::uint8_t>>(cat({count(0), {1}}));
  EXPECT_EQ(e.message, "NonEmpty is empty!");
  EXPECT_EQ(e.offset, 8);
  roundTrip(Tr{1, {}}, cat({{1}, count(0)}));
  roundTrip(Tr{1, {Tr{2, {}}, Tr{3, {Tr{4, {}}}}}}, cat({{1}, count(2), {2}, count(0), {3}, count(1), {4}, count(0)}));
}

TEST(Containers, DeepNestingFailsInsteadOfExhaustingTheStack) {
  // A chain of trees each holding one child, deeper than the limit.
  Bytes deep;
  for (int i = 0; i <= DB::maxNesting; ++i) {
    deep.push_back(1);
    const Bytes c = count(1);
    deep.insert(deep.end(), c.begin(), c.end());
  }
  const Outcome<Tr> o = fed(DB::get<Tr>(), {deep});
  EXPECT_EQ(o.message, "nesting too deep");
  // Within the limit, fed in small chunks, it reads (and the depth is counted again on resume).
  Bytes ok;
  for (int i = 0; i < 500; ++i) ok.insert(ok.end(), {1, 0, 0, 0, 0, 0, 0, 0, 1});
  ok.insert(ok.end(), {2, 0, 0, 0, 0, 0, 0, 0, 0});
  std::vector<Bytes> chunks;
  for (std::size_t i = 0; i < ok.size(); i += 7) chunks.emplace_back(ok.begin() + i, ok.begin() + std::min(ok.size(), i + 7));
  EXPECT_TRUE(fed(DB::get<Tr>(), chunks).ok);

  // Writing counts the same levels.
  auto chainOf = [](int levels) {
    Tr t{1, {}};
    for (int i = 1; i < levels; ++i) t = Tr{1, {std::move(t)}};
    return t;
  };
  const Tr atLimit = chainOf(DB::maxNesting);
  EXPECT_EQ(fed(DB::get<Tr>(), {encoded(atLimit)}).value, atLimit);
  EXPECT_EQ(KernTest::errorText([&] { (void)DB::encode(chainOf(DB::maxNesting + 1)); }),
            "Data.Binary.put: nesting too deep");
}

TEST(Containers, VersionsAndWrappers) {
  roundTrip(Data::Version::Version{{1, 2}, {}}, cat({count(2), count(1), count(2), count(0)}));
  roundTrip(Data::Version::Version{{}, {U"a"}}, cat({count(0), count(1), count(1), {0x61}}));
  roundTrip(Data::Monoid::Sum<std::uint8_t>{5}, {5});
  roundTrip(Data::Semigroup::Arg<std::uint8_t, std::uint8_t>{1, 2}, {1, 2});
  roundTrip(Data::Semigroup::First<std::uint8_t>{3}, {3});
  roundTrip(Data::Monoid::First<std::uint8_t>{3}, {1, 3});
  roundTrip(Data::Monoid::Last<std::uint8_t>{}, {0});
  roundTrip(Data::Monoid::Alt<std::optional<char32_t>>{U'x'}, {1, 0x78});
  roundTrip(Kern::Identity<char32_t>{U'A'}, {0x41});
  roundTrip(std::vector<Data::Monoid::Sum<std::uint8_t>>{{1}, {2}}, cat({count(2), {1, 2}}));
  roundTrip(Data::Monoid::All{true}, {1});
  roundTrip(Data::Monoid::Any{false}, {0});
  EXPECT_EQ(everySplit<Data::Monoid::Any>({2}).message, "Could not map value 2 to Bool");
  EXPECT_EQ(everySplit<Data::Monoid::All>({7}).message, "Could not map value 7 to Bool");
  EXPECT_EQ(everySplit<Data::Monoid::Sum<std::uint8_t>>({}).message, "not enough bytes");
}

// Decoding needs no default value of the element types: choices inside
// pairs, tuples, maps, trees and non-empty lists, packed booleans, and the
// empty type, whose reads always fail.
TEST(Containers, ElementsWithoutADefaultValue) {
  using E = Kern::Either<std::int8_t, bool>;
  const E l = Kern::Left(std::int8_t(3)), r = Kern::Right(true);
  roundTrip(std::pair<E, std::int8_t>{r, 7}, {1, 1, 7});
  roundTrip(std::tuple<std::int8_t, E, E>{1, l, r}, {1, 0, 3, 1, 1});
  roundTrip(std::map<std::int8_t, E>{{1, l}, {2, r}}, cat({count(2), {1, 0, 3, 2, 1, 1}}));
  roundTrip(Kern::NonEmpty<E>{r, {l}}, cat({count(2), {1, 1, 0, 3}}));
  roundTrip(Data::Tree::Tree<E>{l, {Data::Tree::Tree<E>{r, {}}}}, cat({{0, 3}, count(1), {1, 1}, count(0)}));
  roundTrip(std::vector<bool>{true, false, true}, cat({count(3), {1, 0, 1}}));
  roundTrip(Kern::Either<Kern::Void, std::int8_t>(Kern::Right(std::int8_t(5))), {1, 5});
  failsWith<Kern::Either<Kern::Void, std::int8_t>>({0}, 1, "Data.Binary.Get(Alternative).empty");
  failsWith<std::vector<Kern::Void>>(count(1), 8, "Data.Binary.Get(Alternative).empty");
  failsWith<std::pair<std::int8_t, Kern::Void>>({4}, 1, "Data.Binary.Get(Alternative).empty");
  EXPECT_TRUE(everySplit<std::vector<Kern::Void>>(count(0)).ok);
}

namespace {
// A byte that counts the copies made of any value of its type.
struct Counted {
  static inline int copies = 0;
  std::uint8_t v = 0;
  Counted() = default;
  explicit Counted(std::uint8_t x) : v(x) {}
  Counted(const Counted& o) : v(o.v) { ++copies; }
  Counted(Counted&&) noexcept = default;
  Counted& operator=(const Counted& o) {
    v = o.v;
    ++copies;
    return *this;
  }
  Counted& operator=(Counted&&) noexcept = default;
};
}  // namespace

template <>
struct Data::Binary::Binary<Counted> {
  static void write(BuildState& b, const Counted& x) { Binary<std::uint8_t>::write(b, x.v); }
  static bool read(detail::Cursor& c, Counted& out) {
    return detail::readThen<std::uint8_t>(c, out, [](detail::Cursor&, std::uint8_t&& x, Counted& o, bool) {
      o.v = x;
      return true;
    });
  }
};

// A decoder fed chunk after chunk, each time as an rvalue that nobody else
// holds, moves what it has read into the next state: a list or map read
// over many chunks copies none of its elements (copying them at every chunk
// made such reads quadratic in the chunks).
TEST(Containers, ReadsOverManyChunksCopyNoElement) {
  auto copiesFeeding = [](const Bytes& b, auto d) {
    Counted::copies = 0;
    for (std::size_t i = 0; i < b.size(); i += 3)
      d = DB::pushChunk(std::move(d), strict(Bytes(b.begin() + i, b.begin() + std::min(b.size(), i + 3))));
    d = DB::pushEndOfInput(std::move(d));
    EXPECT_TRUE(d.isDone());
    return std::pair(Counted::copies, std::move(d).takeValue());
  };
  Bytes list = count(600), map = count(300);
  for (int i = 0; i < 600; ++i) list.push_back(static_cast<std::uint8_t>(i));
  for (int i = 0; i < 300; ++i) map.insert(map.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i / 256)});
  const auto [listCopies, xs] = copiesFeeding(list, DB::runGetIncremental(DB::get<std::vector<Counted>>()));
  EXPECT_EQ(listCopies, 0);
  ASSERT_EQ(xs.size(), 600u);
  EXPECT_EQ(xs[599].v, 599 % 256);
  // Keys past 255 repeat: the later value wins, as when read in one chunk.
  const auto [mapCopies, m] = copiesFeeding(map, DB::runGetIncremental(DB::get<std::map<std::uint8_t, Counted>>()));
  EXPECT_EQ(mapCopies, 0);
  ASSERT_EQ(m.size(), 256u);
  EXPECT_EQ(m.at(0).v, 1);
  EXPECT_EQ(m.at(255).v, 0);
}

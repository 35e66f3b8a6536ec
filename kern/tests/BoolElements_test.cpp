// kern's containers over bool. std::vector<bool> hands out proxies, not
// references: an accessor that returns `const T&` into one returns a
// reference to a temporary. Every container and accessor template is
// instantiated here over bool, and walked, so that such a reference shows
// as a compile error (the family's -Werror for dangling references) or a
// sanitizer report.
#include <Data/Data.hpp>
#include <Data/IntMap.hpp>
#include <Data/Map.hpp>
#include <Data/Sequence.hpp>
#include <Data/Set.hpp>
#include <Data/Vector.hpp>
#include <Data/Vector/Classes.hpp>
#include <Kern/Face.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Foldable1.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Layers.hpp>
#include <Kern/LazyList.hpp>
#include <Kern/LazyNonEmpty.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>
#include <Kern/Show.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/Tree.hpp>
#include <Kern/WithIndex.hpp>
#include <Kern/ZipList.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Kern::NonEmpty;
using Bools = std::vector<bool>;

// Starts with true, ends with false and isn't a palindrome, so swapped ends or a reversed walk
// would change the results compared with it.
const Bools pattern{true, false, true, true, false};

// Every way to reach the elements of a container c that shows them in order.
template <class C>
Bools walked(const C& c) {
  Bools out;
  // push_back takes its bool by value, so nothing here keeps hold of what *it returned, be it a
  // proxy or a temporary.
  for (auto it = c.begin(); it != c.end(); ++it) out.push_back(*it);
  return out;
}

TEST(BoolElements, NonEmptyIndexesIteratesFoldsAndMaps) {
  // The C++20 concept accepts iterators whose dereference yields a value or a proxy, so it can
  // hold over packed bits, where no bool& exists.
  static_assert(std::ranges::random_access_range<NonEmpty<bool>>);
  // Head and tail are given apart and together spell pattern, so the indexes and walks below have
  // to cross from one to the other.
  const NonEmpty<bool> n{true, {false, true, true, false}};
  ASSERT_EQ(n.size(), pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) EXPECT_EQ(n[i], pattern[i]) << i;
  EXPECT_EQ(walked(n), pattern);
  EXPECT_EQ(Bools(n.begin(), n.end()), pattern);
  EXPECT_EQ(n.begin()[3], true);
  EXPECT_EQ(n.toList(), pattern);
  EXPECT_EQ(NonEmpty<bool>::fromList(pattern), n);
  EXPECT_EQ(Kern::toList(n), pattern);
  EXPECT_EQ(Kern::length(n), 5U);
  // A right fold meets the last element first: "F", then "TF", "TTF", "FTTF" and at last "TFTTF".
  // A fold from the left with this function would spell the reverse.
  EXPECT_EQ(Kern::foldr([](bool x, std::string acc) { return (x ? "T" : "F") + acc; }, std::string(), n), "TFTTF");
  // Shifts each bit in from the right: 0, 1, 2, 5, 11, 22, which is 0b10110, so the digits read in
  // element order.
  EXPECT_EQ(Kern::foldl([](int acc, bool x) { return acc * 2 + x; }, 0, n), 0b10110);
  EXPECT_TRUE(Kern::elem(false, n));
  EXPECT_EQ(Kern::head1(n), true);
  EXPECT_EQ(Kern::last1(n), false);
  EXPECT_EQ(Kern::maximum1(n), true);
  EXPECT_EQ(Kern::minimum1(n), false);
  EXPECT_EQ(Kern::toNonEmpty(n), n);
  EXPECT_EQ(Kern::fmap([](bool x) { return !x; }, n), (NonEmpty<bool>{false, {true, false, false, true}}));
  // Only the head has index 0, so it alone turns false; the tail keeps its values because its
  // indexes go on from 1 rather than starting again.
  EXPECT_EQ(Kern::imap([](std::size_t i, bool x) { return x && i > 0; }, n),
            (NonEmpty<bool>{false, {false, true, true, false}}));
  const auto t = Kern::traverse([](bool x) { return std::optional<bool>(!x); }, n);
  // Has to be an ASSERT, since the next line dereferences t, which is undefined for an empty
  // optional.
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(walked(*t), (Bools{false, true, false, false, true}));
  EXPECT_EQ(Kern::show(n), U"True :| [False,True,True,False]");
  EXPECT_EQ(Kern::read<NonEmpty<bool>>(std::string("True :| [False,True,True,False]")), n);
  EXPECT_EQ(Kern::hash(n), Kern::hash(NonEmpty<bool>{true, {false, true, true, false}}));
  EXPECT_LT((NonEmpty<bool>{false, {true}}), n);
}

TEST(BoolElements, ListsVectorsAndSequences) {
  EXPECT_EQ(Kern::toList(pattern), pattern);
  // Flips the elements at odd indexes: index 1 goes from false to true and index 3 from true to
  // false, the others stay.
  EXPECT_EQ(Kern::imap([](std::size_t i, bool x) { return x != (i % 2 == 1); }, pattern),
            (Bools{true, true, true, false, false}));
  EXPECT_EQ(*Kern::traverse([](bool x) { return std::optional<bool>(x); }, pattern), pattern);
  EXPECT_EQ(Kern::show(pattern), U"[True,False,True,True,False]");
  EXPECT_EQ(Kern::read<Bools>(std::string("[True,False,True,True,False]")), pattern);
  // The list context of the layers and of generic data: results moved out of bit vectors.
  namespace L = Kern::Layers;
  // The function runs on each element and its lists are joined in order: true gives {true, false},
  // false gives {false, true}. Nothing is computed until each() is called.
  const auto each = L::bind<Kern::VectorF>([] { return Bools{true, false}; }, [](bool x) { return Bools{x, !x}; });
  EXPECT_EQ(each(), (Bools{true, false, false, true}));
  EXPECT_EQ(Data::Data::MonadPlus<Kern::VectorF>::mplus(Bools{true}, Bools{false, true}), (Bools{true, false, true}));

  const auto lazy = Kern::fromVectorList(pattern);
  EXPECT_EQ(walked(lazy), pattern);
  EXPECT_EQ(Kern::toVector(lazy), pattern);
  EXPECT_EQ(Kern::toVector(Kern::mapList([](bool x) { return !x; }, lazy)), (Bools{false, true, false, false, true}));
  const auto lazyNe = Kern::LazyNonEmpty<bool>::fromVector(pattern);
  // Asking for more than there is gives what there is: five elements for take(10).
  EXPECT_EQ(lazyNe.take(10), pattern);
  const auto zip = Kern::ZipList<bool>::fromVector(pattern);
  EXPECT_EQ(walked(zip), pattern);
  // The pure side has to last as long as its partner: with a single true in it, zipping would stop
  // after one element instead of giving all five.
  EXPECT_EQ(Kern::toVector(Kern::liftA2([](bool a, bool b) { return a && b; }, zip, Kern::pure<Kern::ZipListF>(true))
                               .getZipList),
            pattern);

  const auto seq = Data::Sequence::fromList(pattern);
  EXPECT_EQ(walked(seq), pattern);
  EXPECT_EQ(seq.front(), true);
  EXPECT_EQ(seq.back(), false);
  EXPECT_EQ(Data::Sequence::toList(seq), pattern);
  EXPECT_EQ(Kern::toList(Kern::fmap([](bool x) { return !x; }, seq)), (Bools{false, true, false, false, true}));
  EXPECT_EQ(Kern::show(seq), U"fromList [True,False,True,True,False]");
  // Both ends emptied in turn, so that each part is rebuilt from the other.
  Data::Sequence::Seq<bool> bits;
  // snoc's result has to be assigned back, as bits has been given up to the call as an rvalue.
  for (bool x : pattern) bits = std::move(bits).snoc(x);
  // Called on an lvalue, dropFront leaves bits as it was; the last check on bits still starts from
  // all five elements.
  EXPECT_EQ(walked(bits.dropFront().dropFront()), (Bools{true, true, false}));
  EXPECT_EQ(walked(Data::Sequence::fromList(pattern).cons(false).dropBack().dropBack()), (Bools{false, true, false, true}));
  // From the five, two dropped at the back leave true, false, true, and one at the front leaves
  // false, true. bits is moved from here, so it must not be read afterwards.
  EXPECT_EQ(walked(std::move(bits).dropBack().dropBack().dropFront()), (Bools{false, true}));

  const auto vec = Data::Vector::fromElements(pattern);
  EXPECT_EQ(walked(vec), pattern);
  EXPECT_EQ(vec[3], true);
  // The arguments are a start and a length, not a start and an end: elements 1 and 2.
  EXPECT_EQ(walked(vec.slice(1, 2)), (Bools{false, true}));
  EXPECT_EQ(Kern::toList(vec), pattern);
  EXPECT_EQ(walked(Kern::fmap([](bool x) { return !x; }, vec)), (Bools{false, true, false, false, true}));
  EXPECT_EQ(Kern::show(vec), U"[True,False,True,True,False]");

  // Mutable boxed slots: written fresh, from a bool object and from a value, and read back.
  struct St {};
  // Three slots with nothing written in them yet; slot 2 stays that way for the check that reading
  // it throws.
  auto mv = Data::Vector::Mutable::MVector<St, bool>::basicUnsafeNew(3);
  const bool yes = true;
  mv.basicUnsafeWrite(0, yes);
  mv.basicUnsafeWrite(1, false);
  // Overwrites slot 0 from a temporary, so the slot must hold the value itself and end as false.
  mv.basicUnsafeWrite(0, !yes);
  EXPECT_THROW((void)mv.basicUnsafeRead(2), Kern::ErrorCall);
  // The slice stops short of slot 2, which was never written and so has no value to walk.
  EXPECT_EQ(walked(mv.basicUnsafeFreeze().slice(0, 2)), (Bools{false, false}));
}

TEST(BoolElements, TreesAndMaps) {
  using T = Kern::Tree<bool>;
  // Parent before children, left to right, this reads true, false, true, true, false, the same
  // sequence as pattern.
  const T tree{true, {{false, {{true, {}}}}, {true, {{false, {}}}}}};
  EXPECT_EQ(walked(tree), (Bools{true, false, true, true, false}));
  EXPECT_EQ(Kern::flatten(tree), (Bools{true, false, true, true, false}));
  // One list for each depth: the root, its two children, then the two grandchildren from different
  // parents side by side.
  EXPECT_EQ(Kern::levels(tree), (std::vector<Bools>{{true}, {false, true}, {true, false}}));
  EXPECT_EQ(Kern::fmap([](bool x) { return !x; }, tree), (T{false, {{true, {{false, {}}}}, {false, {{true, {}}}}}}));
  EXPECT_EQ(Kern::foldl([](int acc, bool x) { return acc * 2 + x; }, 0, tree), 0b10110);
  EXPECT_EQ(Kern::show(tree), Kern::show(T(tree)));
  EXPECT_EQ(Kern::hash(tree), Kern::hash(T(tree)));

  Data::Map::Map<int, bool> m;
  // insert returns the new map, hence the assignment. The keys are the positions, so listing the
  // elements by key gives back pattern.
  for (std::size_t i = 0; i < pattern.size(); ++i) m = m.insert(static_cast<int>(i), pattern[i]);
  EXPECT_EQ(Data::Map::elems(m), pattern);
  EXPECT_EQ(Kern::toList(m), pattern);
  EXPECT_EQ(Data::Map::elems(Kern::fmap([](bool x) { return !x; }, m)), (Bools{false, true, false, false, true}));
  Data::IntMap::IntMap<bool> im;
  for (std::size_t i = 0; i < pattern.size(); ++i) im = im.insert(static_cast<Data::IntMap::Key>(i), pattern[i]);
  EXPECT_EQ(Data::IntMap::elems(im), pattern);
  EXPECT_EQ(Kern::toList(im), pattern);
  // Five elements collapse to the two distinct values, listed in ascending order with false before
  // true.
  const auto set = Data::Set::fromList(pattern);
  EXPECT_EQ(Data::Set::toList(set), (Bools{false, true}));
}

}  // namespace

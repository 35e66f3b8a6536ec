// The indexed instances: indices and order, what each fold evaluates, and
// the lazy left fold over a long map forced without recursion.
#include <Data/Functor/WithIndex/Instances.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <Data/HashMap/Internal/Debug.hpp>

#include "ConcTest.hpp"
#include "KernTest.hpp"

using Kern::Lazy;
using I = std::int64_t;
namespace HM = Data::HashMap::Internal;

namespace {

// A cell that raises "forced" when demanded. Tests plant it where a value must stay untouched, or
// look for its text to prove that something was evaluated.
template <class T>
Lazy<T> bottom() {
  return Lazy<T>::failing(Kern::ErrorCall("forced"));
}

Data::Vector::Vector<I> vec(std::vector<I> xs) { return Data::Vector::fromElements(std::move(xs)); }

// Every key hashes to one word, so the map is one Collision node.
struct OneHash {
  static HM::Hash hash(const I&) { return 7; }
  static bool equal(const I& a, const I& b) { return a == b; }
};

// Reads the keys with forEachLeaf, the walk the left folds use, so tests compare against the map's
// own order instead of assuming ascending keys.
template <class M>
std::vector<I> trieKeys(const M& m) {
  std::vector<I> ks;
  auto each = [&](const auto& l) { ks.push_back(l.key); };
  HM::detail::forEachLeaf(m, each);
  return ks;
}

}  // namespace

TEST(VectorWithIndex, IndicesCountFromTheSliceStart) {
  // The slice covers 10, 11, 12. Indices from 0 give 10, 111, 212 below; positions in the longer
  // vector would give 510, 611, 712.
  const auto v = vec({0, 0, 0, 0, 0, 10, 11, 12}).slice(5, 3);
  const auto m = Kern::imap([](I i, I x) { return i * 100 + x; }, v);
  EXPECT_EQ(std::vector<I>(m.begin(), m.end()), (std::vector<I>{10, 111, 212}));
  // Inserting at the front undoes the right fold's direction: 212 goes in first, then 111, then
  // 10, which leaves the list in element order.
  const auto cons = [](I i, I x, std::vector<I> acc) {
    acc.insert(acc.begin(), i * 100 + x);
    return acc;
  };
  EXPECT_EQ(Kern::ifoldr(cons, std::vector<I>{}, v), (std::vector<I>{10, 111, 212}));
  EXPECT_EQ(Kern::ifoldrPrime(cons, std::vector<I>{}, v), (std::vector<I>{10, 111, 212}));
  const auto snoc = [](I i, std::vector<I> acc, I x) {
    acc.push_back(i * 100 + x);
    return acc;
  };
  EXPECT_EQ(Kern::ifoldl(snoc, std::vector<I>{}, v), (std::vector<I>{10, 111, 212}));
  EXPECT_EQ(Kern::ifoldlPrime(snoc, std::vector<I>{}, v), (std::vector<I>{10, 111, 212}));
  EXPECT_EQ(Kern::ifoldMap([](I i, I) { return std::vector<I>{i}; }, v), (std::vector<I>{0, 1, 2}));
  EXPECT_EQ(Kern::ifoldMapPrime([](I i, I) { return std::vector<I>{i}; }, v), (std::vector<I>{0, 1, 2}));
  // Adding the index gives 10 + 0, 11 + 1 and 12 + 2.
  const auto t = Kern::itraverse<Kern::MaybeF>([](I i, I x) { return std::optional<I>(i + x); }, v);
  ASSERT_TRUE(t);
  EXPECT_EQ(std::vector<I>(t->begin(), t->end()), (std::vector<I>{10, 12, 14}));
  // One nullopt, here at index 1, empties the whole traversal, so no partial vector comes back.
  EXPECT_EQ(Kern::itraverse<Kern::MaybeF>([](I i, I x) { return i == 1 ? std::nullopt : std::optional<I>(x); }, v),
            std::nullopt);
}

// A failure kept by a shared value, which a worker once sent to this
// thread by throwTo, is f's own when f meets it again: it goes in its slot.
TEST(VectorWithIndex, AKeptFailureOnceThrownToTheThreadStaysInItsElement) {
  struct Plain {};
  const Lazy<I> sent = Kern::delay([]() -> I { throw Plain{}; });
  ConcTest::failureSentHere(sent);
  // The call to sent.value() throws inside imap, whose handler rethrows asynchronous exceptions
  // and stores the rest in the slot. Building m without a throw shows that this failure counted as
  // an ordinary one.
  const auto m = Kern::imap([sent](I i, I x) { return i == 1 ? sent.value() : x; }, vec({5, 6, 7}));
  EXPECT_EQ(m[0], 5);
  EXPECT_EQ(m[2], 7);
  EXPECT_THROW((void)m[1], Plain);
}

TEST(VectorWithIndex, FailuresStayInTheirElements) {
  // A plain element whose function fails holds the failure; the others read.
  const auto m = Kern::imap([](I i, I x) -> I {
    // The element type is plain, so this throws while imap runs. The loop records it for slot 1
    // and still goes on to compute slot 2.
    if (i == 1) throw Kern::ErrorCall("bad index");
    return x;
  }, vec({5, 6, 7}));
  EXPECT_EQ(m[0], 5);
  EXPECT_EQ(m[2], 7);
  EXPECT_EQ(KernTest::errorText([&] { (void)m[1]; }), "bad index");
  // Over Lazy elements f runs when an element is demanded.
  int calls = 0;
  const auto lazy = Kern::imap([&](I i, const Lazy<I>& x) {
    ++calls;
    return i + x.value();
  }, Data::Vector::fromElements(std::vector<Lazy<I>>{Lazy<I>(1), bottom<I>()}));
  // No call yet: imap has just laid out deferred cells. Reading the cells below is what runs the
  // function.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(lazy[0].value(), 1);
  // The function demands its own element here, so the element's failure surfaces through the
  // mapped cell.
  EXPECT_EQ(KernTest::errorText([&] { (void)lazy[1].value(); }), "forced");
  // Empty vectors: mempty, and the start value (forced by ifoldlPrime only).
  const auto none = vec({});
  EXPECT_EQ(Kern::ifoldMapPrime([](I, I x) { return std::vector<I>{x}; }, none), std::vector<I>{});
  const Lazy<I> z = bottom<I>();
  // With no elements the chain takes no step and hands back its start cell. Pointer equality shows
  // that it is the same cell, neither forced nor wrapped in a new one.
  EXPECT_TRUE(Kern::ptrEq(Kern::ifoldl([](I, const Lazy<I>&, I x) { return x; }, z, none), z));
  // The strict fold settles the start value before it walks, so it fails even though the function
  // is never called.
  EXPECT_EQ(KernTest::errorText([&] { (void)Kern::ifoldlPrime([](I, const Lazy<I>&, I x) { return x; }, bottom<I>(), none); }),
            "forced");
}

TEST(HashMapWithIndex, TrieOrderAndStrictness) {
  using M = HM::HashMap<I, I>;
  M m;
  // Values are three times their keys, so results computed from key and value below reveal a
  // mismatched pair.
  for (I k = 0; k < 200; ++k) m = m.insert(k, k * 3);
  const std::vector<I> order = trieKeys(m);
  // Every fold visits the entries in trie order.
  std::vector<I> seen;
  (void)Kern::ifoldlPrime([&](I k, int acc, I) { seen.push_back(k); return acc; }, 0, m);
  EXPECT_EQ(seen, order);
  seen.clear();
  (void)Kern::ifoldl([&](I k, int acc, I) { seen.push_back(k); return acc; }, 0, m);
  EXPECT_EQ(seen, order);
  // On maps the two monoid folds take different routes, foldMapWithKey and the accumulating loop,
  // so each is checked against the same order.
  EXPECT_EQ(Kern::ifoldMap([](I k, I) { return std::vector<I>{k}; }, m), order);
  EXPECT_EQ(Kern::ifoldMapPrime([](I k, I) { return std::vector<I>{k}; }, m), order);
  EXPECT_EQ(Kern::ifoldr([](I k, I, std::vector<I> acc) { acc.insert(acc.begin(), k); return acc; }, std::vector<I>{}, m),
            order);
  seen.clear();
  (void)Kern::ifoldrPrime([&](I k, I, int acc) { seen.push_back(k); return acc; }, 0, m);
  // The strict right fold calls the function on the last entry first, so the recorded keys are the
  // trie order reversed.
  EXPECT_EQ(seen, std::vector<I>(order.rbegin(), order.rend()));
  // imap and itraverse keep the shape.
  const auto doubled = Kern::imap([](I k, I v) { return k + v; }, m);
  EXPECT_TRUE(HM::Debug::isValid(doubled));
  // Key 10 holds 30, so adding the key gives 40; the traversal below subtracts it and gives 20.
  EXPECT_EQ(*doubled.find(10), 40);
  const auto t = Kern::itraverse<Kern::MaybeF>([](I k, I v) { return std::optional<I>(v - k); }, m);
  ASSERT_TRUE(t);
  EXPECT_EQ(trieKeys(*t), order);
  EXPECT_EQ(*t->find(10), 20);
  // A one-entry map gives f k v itself.
  EXPECT_EQ(Kern::ifoldMap([](I k, I v) { return std::vector<I>{k, v}; }, M().insert(1, 2)), (std::vector<I>{1, 2}));
  // An empty map has no entry to start from, so the result is the monoid's empty value.
  EXPECT_EQ(Kern::ifoldMap([](I k, I) { return std::vector<I>{k}; }, M()), std::vector<I>{});
}

TEST(HashMapWithIndex, RightStrictFoldComputesTheLastEntryFirst) {
  using M = HM::HashMap<I, I>;
  const M m = M().insert(1, 1).insert(2, 2);
  const std::vector<I> order = trieKeys(m);
  // v1 belongs to the entry visited first in trie order and v2 to the last, whichever keys those
  // are.
  const I v1 = *m.find(order[0]), v2 = *m.find(order[1]);
  EXPECT_EQ(Kern::ifoldrPrime([](I, I v, I a) { return v - a; }, I{10}, m), v1 - (v2 - 10));
  // With key 1 before key 2 this is 1 - (2 - 10) = 9. Folding from the other end would give 2 - (1
  // - 10) = 11.
  EXPECT_EQ(Kern::ifoldrPrime([](I, I v, I a) { return v - a; }, I{10}, M().insert(1, 1).insert(2, 2)), 9);
}

TEST(HashMapWithIndex, CollisionsInArrayOrder) {
  using M = HM::HashMap<I, I, OneHash>;
  // Both keys hash to 7, but equal still tells them apart, so the second insert adds an entry
  // instead of replacing the first.
  const M m = M().insert(1, 10).insert(2, 20);
  ASSERT_EQ(m.kind(), HM::Kind::Collision);
  const std::vector<I> order = trieKeys(m);
  // Not cleared between the three folds below: the expected list is two forward passes followed by
  // one backward pass.
  std::vector<I> seen;
  const auto note = [&](I k, int acc, I) {
    seen.push_back(k);
    return acc;
  };
  (void)Kern::ifoldl(note, 0, m);
  (void)Kern::ifoldlPrime(note, 0, m);
  (void)Kern::ifoldrPrime([&](I k, I, int acc) { seen.push_back(k); return acc; }, 0, m);
  EXPECT_EQ(seen, (std::vector<I>{order[0], order[1], order[0], order[1], order[1], order[0]}));
  EXPECT_EQ(Kern::ifoldMap([](I k, I) { return std::vector<I>{k}; }, m), order);
}

TEST(HashMapWithIndex, LazyLeftFold) {
  using M = HM::HashMap<I, I>;
  const M m = M().insert(1, 1).insert(2, 2).insert(3, 3);
  const std::vector<I> order = trieKeys(m);
  // The element of the last entry; the start value is never evaluated.
  const Lazy<I> last = Kern::ifoldl([](I, const Lazy<I>&, I v) { return v; }, bottom<I>(), m);
  // Demanding the result also runs the earlier steps, but none of them reads its accumulator, so
  // the failing start value stays untouched.
  EXPECT_EQ(last.value(), *m.find(order.back()));
  EXPECT_EQ(KernTest::errorText([&] { (void)Kern::ifoldlPrime([](I, const Lazy<I>&, I v) { return v; }, bottom<I>(), m); }),
            "forced");
  // A failing step that no later step needs does not fail the fold.
  const Lazy<I> skip = Kern::ifoldl(
      [&](I k, const Lazy<I>&, I v) -> I {
        // This is the first step of the chain. Its exception is kept in its cell when the chain is
        // forced, and the later steps ignore their accumulator, so it never reaches the caller.
        if (k == order[0]) throw Kern::ErrorCall("unused");
        return v;
      },
      Lazy<I>(0), m);
  EXPECT_EQ(skip.value(), *m.find(order.back()));
}

TEST(HashMapWithIndex, LazyLeftFoldOverAMillionEntriesDoesNotRecurse) {
  using M = HM::HashMap<I, I>;
  const I n = KernTest::stackDepth(1000000, 200000);
  std::vector<std::pair<I, I>> kvs;
  kvs.reserve(static_cast<std::size_t>(n));
  // Each value is 1, so the sum must equal the number of entries, and a skipped or repeated step
  // would change it.
  for (I k = 0; k < n; ++k) kvs.emplace_back(k, 1);
  const M m = HM::fromList<I, I>(kvs);
  // Each step demands the one before it. Forcing just the last cell would nest n calls deep;
  // forcing from the first cell on means that each acc.value() finds a finished result.
  const Lazy<I> total = Kern::ifoldl([](I, const Lazy<I>& acc, I v) { return acc.value() + v; }, Lazy<I>(0), m);
  // The fold has so far built the chain without running it; the next line does the additions.
  EXPECT_FALSE(total.isEvaluated());
  EXPECT_EQ(total.value(), n);
}

TEST(TaggedWithIndex, NothingIsForced) {
  using T = Kern::Tagged<struct Tag, I>;
  const T t{1};
  EXPECT_EQ(Kern::imap([](std::monostate, I x) { return x + 1; }, t).value, 2);
  EXPECT_EQ(Kern::ifoldr([](std::monostate, I x, I z) { return x + z; }, I{10}, t), 11);
  // Subtraction fixes the argument order: element first, accumulator second, so 1 - 10 = -9.
  EXPECT_EQ(Kern::ifoldrPrime([](std::monostate, I x, I z) { return x - z; }, I{10}, t), -9);
  // The start value is passed unevaluated, by ifoldlPrime too.
  EXPECT_EQ(Kern::ifoldlPrime([](std::monostate, const Lazy<I>&, I x) { return Lazy<I>(x); }, bottom<I>(), t).value(), 1);
  // The function returns a Lazy itself and ignores the accumulator, so the failing start value
  // passes through unnoticed.
  EXPECT_EQ(Kern::ifoldl([](std::monostate, const Lazy<I>&, I x) { return Lazy<I>(x); }, bottom<I>(), t).value(), 1);
  EXPECT_EQ(Kern::ifoldMap([](std::monostate, I x) { return std::vector<I>{x}; }, t), std::vector<I>{1});
  // The strict variant combines the empty list with the element's list, which leaves the same
  // single entry.
  EXPECT_EQ(Kern::ifoldMapPrime([](std::monostate, I x) { return std::vector<I>{x}; }, t), std::vector<I>{1});
  const auto r = Kern::itraverse<Kern::MaybeF>([](std::monostate, I x) { return std::optional<I>(x * 5); }, t);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->value, 5);
}

TEST(SoloWithIndex, TheElementIsNotForced) {
  using S = Kern::Solo<Lazy<I>>;
  // The wrapper holds a failing cell, so a fold that forced the element would raise "forced".
  const S s{bottom<I>()};
  // ifoldr that returns the accumulator never looks at the element.
  EXPECT_EQ(Kern::ifoldr([](std::monostate, const Lazy<I>&, I z) { return z; }, I{0}, s), 0);
  // The strict right fold does not force the element either: the result is 0 + 1, from the
  // accumulator alone.
  EXPECT_EQ(Kern::ifoldrPrime([](std::monostate, const Lazy<I>&, I z) { return z + 1; }, I{0}, s), 1);
  // imap defers the application.
  const auto m = Kern::imap([](std::monostate, const Lazy<I>& x) { return x.value() + 1; }, s);
  // Reading m.value just reaches the deferred cell. Its value() runs the function, which demands
  // the failing element.
  EXPECT_EQ(KernTest::errorText([&] { (void)m.value.value(); }), "forced");
  const Kern::Solo<I> one = Kern::MkSolo(I{1});
  EXPECT_EQ(Kern::ifoldlPrime([](std::monostate, const Lazy<I>&, I x) { return Lazy<I>(x); }, bottom<I>(), one).value(), 1);
  // Here the accumulator comes before the element, so the result is 10 - 1 = 9, where swapped
  // arguments would give -9.
  EXPECT_EQ(Kern::ifoldl([](std::monostate, I acc, I x) { return acc - x; }, I{10}, one), 9);
  EXPECT_EQ(Kern::ifoldMap([](std::monostate, I x) { return std::vector<I>{x}; }, one), std::vector<I>{1});
  EXPECT_EQ(Kern::ifoldMapPrime([](std::monostate, I x) { return std::vector<I>{x}; }, one), std::vector<I>{1});
  const auto t = Kern::itraverse<Kern::MaybeF>([](std::monostate, I x) { return std::optional<I>(x * 3); }, one);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->value, 3);
  EXPECT_EQ(Kern::imap([](std::monostate, I x) { return x + 1; }, one).value, 2);
}

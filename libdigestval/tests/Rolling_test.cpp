/*
 * Checks that a rolling hash, built up one element at a time, equals a plain fold of combine over
 * the hashes it still holds. Each state is a value: addAndRoll takes one and returns the next, so
 * the tests thread the result back in or fork it. The window begins with a start hash derived from
 * its size, and that hash leaves like an ordinary element once the window is full. States built by
 * hand then exercise single step functions directly.
 */
#include <Data/Hash/Rolling.hpp>
#include <Kern/Exception.hpp>
#include <gtest/gtest.h>

#include "KernTest.hpp"

#include <bit>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace H = Data::Hash;
namespace R = Data::Hash::Rolling;
using H::Hash;
using RH = R::RollingHash<std::int64_t>;

// Left fold, so {a, b, c} gives combine(combine(a, b), c); an empty window makes at(0) throw.
Hash foldWindow(const std::vector<Hash>& w) {
  Hash acc = w.at(0);
  for (std::size_t i = 1; i < w.size(); ++i) acc = H::combine(acc, w[i]);
  return acc;
}

TEST(RollingHash, WindowSizeZeroIsRefusedAndOthersStartFromTheirSize) {
  EXPECT_EQ(KernTest::errorText([] { (void)R::rollingHash<std::int64_t>(0); }), "rollingHash: invalid window size 0");
  // Negative sizes, down to INT64_MIN, are accepted, kept as given and hashed into the start
  // value.
  for (std::int64_t n : {std::int64_t{1}, std::int64_t{2}, std::int64_t{-3}, INT64_MIN}) {
    const RH r = R::rollingHash<std::int64_t>(n);
    const Hash s = H::combine(H::h0, H::hashInt(n));
    EXPECT_EQ(r.currentHash, s);
    EXPECT_EQ(r.windowSize, n);
    EXPECT_EQ(R::lastHashes(r), std::vector<Hash>{s});
  }
}

// For each size, every addition is checked against a model window: the start
// hash, then the element hashes, the oldest leaving once n are held; the
// current hash must be the fold of combine over it. Sizes 64 and 65 cross the
// rotation by 0 and by 1 of the cancelling step.
TEST(RollingHash, CurrentHashIsTheFoldOfTheLastNHashes) {
  for (std::int64_t n : {1, 2, 3, 5, 63, 64, 65, 130, -3}) {
    RH r = R::rollingHash<std::int64_t>(n);
    // A size below 1 holds one hash, so -3 is modelled with a cap of 1.
    const std::size_t cap = n < 1 ? 1 : static_cast<std::size_t>(n);
    // The start hash occupies a slot: with n = 3 it is dropped by the third addition, not the
    // fourth.
    std::deque<Hash> model{r.currentHash};
    // 300 additions turn even the 130 window over twice, so cancelling is tested well after the
    // start hash has gone.
    for (std::int64_t v = 0; v < 300; ++v) {
      r = R::addAndRoll(r, v * 7919);
      model.push_back(H::hash(v * 7919));
      if (model.size() > cap) model.pop_front();
      const std::vector<Hash> want(model.begin(), model.end());
      ASSERT_EQ(R::lastHashes(r), want) << "window " << n << " after " << v;
      ASSERT_EQ(r.currentHash, foldWindow(want)) << "window " << n << " after " << v;
      ASSERT_EQ(r.windowSize, n);
    }
  }
}

TEST(RollingHash, SmallWindowsFollowTheirDefinitions) {
  const Hash a = H::hash(std::int64_t{10}), b = H::hash(std::int64_t{20}), c = H::hash(std::int64_t{30}),
             d = H::hash(std::int64_t{40});
  RH w1 = R::addAndRoll(R::addAndRoll(R::rollingHash<std::int64_t>(1), 10), 20);
  EXPECT_EQ(w1.currentHash, b);
  RH w2 = R::rollingHash<std::int64_t>(2);
  const Hash s2 = w2.currentHash;
  w2 = R::addAndRoll(w2, 10);
  EXPECT_EQ(w2.currentHash, H::combine(s2, a));
  w2 = R::addAndRoll(w2, 20);
  EXPECT_EQ(w2.currentHash, H::combine(a, b));
  w2 = R::addAndRoll(w2, 30);
  EXPECT_EQ(w2.currentHash, H::combine(b, c));
  RH w3 = R::rollingHash<std::int64_t>(3);
  for (std::int64_t v : {10, 20, 30, 40}) w3 = R::addAndRoll(w3, v);
  // The window went from {start, 10, 20} to {10, 20, 30} to {20, 30, 40}, so a no longer counts.
  EXPECT_EQ(w3.currentHash, H::combine(H::combine(b, c), d));
  EXPECT_EQ(R::lastHashes(w3), (std::vector<Hash>{b, c, d}));
}

TEST(RollingHash, BranchesOfOneStateStayApart) {
  RH base = R::rollingHash<std::int64_t>(3);
  for (std::int64_t v : {1, 2, 3}) base = R::addAndRoll(base, v);
  const std::vector<Hash> before = R::lastHashes(base);
  // Both additions start from the same full state; if they shared writable storage, one could show
  // the other's last hash or change base.
  const RH x = R::addAndRoll(base, 100), y = R::addAndRoll(base, 200);
  EXPECT_EQ(R::lastHashes(x).back(), H::hash(std::int64_t{100}));
  EXPECT_EQ(R::lastHashes(y).back(), H::hash(std::int64_t{200}));
  EXPECT_EQ(x.currentHash, foldWindow(R::lastHashes(x)));
  EXPECT_EQ(y.currentHash, foldWindow(R::lastHashes(y)));
  EXPECT_EQ(R::lastHashes(base), before);
  EXPECT_EQ(base.currentHash, foldWindow(before));
}

TEST(RollingHash, HandMadeStates) {
  // A full-phase step has no oldest hash to cancel in an empty window.
  const RH empty = R::RH<std::int64_t>(Hash{5}, 2, {}, R::AddHashImpl<std::int64_t>::accumulating(0));
  EXPECT_EQ(KernTest::errorText([&] { (void)R::addAndRoll(empty, 1); }),
            "Data.Hash.Rolling.accumulateNext: empty window");
  // A growing step needs none.
  const RH growing = R::RH<std::int64_t>(Hash{5}, 2, {}, R::AddHashImpl<std::int64_t>::accumulating(1));
  const RH next = R::addAndRoll(growing, 1);
  EXPECT_EQ(next.currentHash, H::combine(Hash{5}, H::hash(std::int64_t{1})));
  EXPECT_EQ(R::lastHashes(next), std::vector<Hash>{H::hash(std::int64_t{1})});
  // Any step function of the right type is called with the state and the hash.
  int calls = 0;
  // Passing r.addHashImpl on keeps this function installed, so the second addition calls it again;
  // calls is captured by reference and must outlive custom.
  const RH custom = R::RH<std::int64_t>(Hash{0}, 9, {}, [&calls](const RH& r, Hash h) {
    ++calls;
    return R::RH<std::int64_t>(h, r.windowSize, r.hseq, r.addHashImpl);
  });
  const RH after = R::addAndRoll(R::addAndRoll(custom, 7), 8);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(after.currentHash, H::hash(std::int64_t{8}));
}

TEST(RollingHash, TextFormShowsTheFieldsAndHidesTheFunction) {
  const RH r = R::rollingHash<std::int64_t>(1);
  // With size 1 the window holds just the start hash, so one text serves for both currentHash and
  // hseq.
  const std::string s = Kern::showUtf8(r.currentHash);
  const std::string body =
      "RH {currentHash = " + s + ", windowSize = 1, hseq = fromList [" + s + "], addHashImpl = <function>}";
  EXPECT_EQ(Kern::showUtf8(r), body);
  EXPECT_EQ(KernTest::showAt(11, r), "(" + body + ")");
  std::ostringstream os;
  os << r;
  EXPECT_EQ(os.str(), body);
  const std::string neg = Kern::showUtf8(R::rollingHash<std::int64_t>(-3));
  EXPECT_NE(neg.find(", windowSize = -3, "), std::string::npos) << neg;
}

}  // namespace

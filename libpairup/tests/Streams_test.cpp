// Alignment of streams, bundles and boxed vectors.
#include <Data/Semialign.hpp>

#include <Data/Vector/Mutable.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace S = Data::Semialign;
namespace SM = Data::Stream::Monadic;
namespace BU = Data::Vector::Fusion::Bundle;
using Data::These::These;
using I = std::int64_t;
using T = These<I, I>;

namespace {

// A stream of the given elements that answers Skip `skips` times first and
// records each step in a log: "L" or "R" and the state.
struct Logged {
  std::string* log;
  char name;
  std::vector<I> xs;
  I skips;
  SM::Box<SM::Step<I, I>> operator()(I st) const {
    *log += name;
    *log += std::to_string(st);
    using Out = SM::Step<I, I>;
    if (st < skips) return {Out(SM::Skip<I>{st + 1})};
    const auto i = static_cast<std::size_t>(st - skips);
    if (i < xs.size()) return {Out(SM::Yield<I, I>{xs[i], st + 1})};
    return {Out(SM::Done{})};
  }
};
auto logged(std::string& log, char name, std::vector<I> xs, I skips = 0) {
  return SM::makeStream<SM::BoxF>(Logged{&log, name, std::move(xs), skips}, I{0});
}
// The steps of a stream run to its end: 'Y' for a Yield, 'S' for a Skip.
template <class Str>
std::string shape(const Str& s) {
  std::string out;
  auto st = s.state;
  for (;;) {
    auto o = s.step(st).unBox;
    if (o.isDone()) return out;
    out += o.isYield() ? 'Y' : 'S';
    st = o.isYield() ? o.yield().state : o.skip().state;
  }
}
template <class Str>
std::vector<SM::ElemOf<Str>> elems(const Str& s) {
  return SM::toList(s).unBox;
}

}  // namespace

TEST(StreamAlign, TheStateMachineStepByStep) {
  std::string log;
  const auto a = S::alignStream(logged(log, 'L', {1, 2, 3}), logged(log, 'R', {7}));
  EXPECT_EQ(elems(a), (std::vector<T>{T(1, 7), T::mkThis(2), T::mkThis(3)}));
  // After the right stream ends, each left element costs one more step of
  // the right stream on its final state (R1 again), kept as the aligner's
  // contract with its inputs.
  EXPECT_EQ(log, "L0R0L1R1L2R1L3R1");
  // Stepping the aligned stream by hand runs the same steps of its inputs.
  log.clear();
  EXPECT_EQ(shape(S::alignStream(logged(log, 'L', {1, 2, 3}), logged(log, 'R', {7}))), "SYSYSYS");
  EXPECT_EQ(log, "L0R0L1R1L2R1L3R1");
  // k Skips of the first stream before its first Yield: k + 1 Skips out.
  EXPECT_EQ(shape(S::alignStream(logged(log, 'L', {1}, 3), logged(log, 'R', {5}))), "SSSSYS");
  // The second stream alone once the first has ended.
  EXPECT_EQ(elems(S::alignStream(logged(log, 'L', {}), logged(log, 'R', {4, 5}))), (std::vector<T>{T::mkThat(4), T::mkThat(5)}));
}

TEST(StreamZip, EndsWithTheFirstAndDropsAPendingElement) {
  std::string log;
  EXPECT_EQ(elems(S::zipStream(logged(log, 'L', {}), logged(log, 'R', {1}))).size(), 0u);
  EXPECT_EQ(log, "L0");
  log.clear();
  EXPECT_EQ(elems(S::zipStream(logged(log, 'L', {1, 2}), logged(log, 'R', {9}))), (std::vector<std::pair<I, I>>{{1, 9}}));
  EXPECT_EQ(log, "L0R0L1R1");
  EXPECT_EQ((elems(S::nilStream<SM::BoxF, I>()).size()), 0u);
}

TEST(BundleAlign, SizeHintsAndChunks) {
  const auto v3 = Data::Vector::fromElements(std::vector<I>{1, 2, 3});
  const auto v5 = Data::Vector::fromElements(std::vector<I>{1, 2, 3, 4, 5});
  const auto b3 = S::streamVector(v3), b5 = S::streamVector(v5);
  EXPECT_EQ(S::alignBundle(b3, b5).sSize, BU::larger(BU::Exact(3), BU::Exact(5)));
  EXPECT_EQ(S::zipBundle(b3, b5).sSize, BU::smaller(BU::Exact(3), BU::Exact(5)));
  EXPECT_EQ((S::nilBundle<SM::BoxF, I>().sSize), BU::Exact(0));
  EXPECT_EQ((elems(S::nilBundle<SM::BoxF, I>().sChunks).size()), 0u);
  // Every chunk of the aligned bundle writes one element.
  const auto chunks = elems(S::alignBundle(b3, b5).sChunks);
  ASSERT_EQ(chunks.size(), 5u);
  auto mv = Data::Vector::Mutable::MVector<void, T>::basicUnsafeNew(1);
  chunks[4].write(mv);
  EXPECT_EQ(chunks[4].count, 1);
  EXPECT_EQ(mv.basicUnsafeRead(0), T::mkThat(5));
}

TEST(VectorAlign, LengthsAndIndices) {
  using V = Data::Vector::Vector<I>;
  const V x3 = Data::Vector::fromElements(std::vector<I>{1, 2, 3}), y1 = Data::Vector::fromElements(std::vector<I>{9});
  const V none = S::nil<Data::Vector::VectorF, I>();
  EXPECT_EQ(S::align(x3, y1), Data::Vector::fromElements(std::vector<T>{T(1, 9), T::mkThis(2), T::mkThis(3)}));
  EXPECT_EQ(S::align(none, y1), Data::Vector::fromElements(std::vector<T>{T::mkThat(9)}));
  EXPECT_EQ(S::align(none, none).size(), 0u);
  const auto ix = S::ialignWith([](I i, const T&) { return i; }, y1, x3);
  EXPECT_EQ(ix, Data::Vector::fromElements(std::vector<I>{0, 1, 2}));
  EXPECT_EQ(S::izipWith([](I i, I, I) { return i; }, x3, y1), Data::Vector::fromElements(std::vector<I>{0}));
  const auto [l, r] = S::unzip(S::zip(x3, x3));
  EXPECT_EQ(l, x3);
  EXPECT_EQ(r, x3);
  // Elements are carried as they are.
  using L = Kern::Lazy<I>;
  const L bad = L::defer([]() -> I { Kern::error("element"); });
  const auto lv = Data::Vector::fromElements(std::vector<L>{bad, bad});
  EXPECT_EQ(S::align(lv, lv).size(), 2u);
  EXPECT_EQ(S::unzip(S::zip(lv, lv)).first.size(), 2u);
}

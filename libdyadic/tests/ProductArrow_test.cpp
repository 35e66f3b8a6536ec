/*
 * Checks that a Product of two function arrows acts as one arrow whose components run side by side
 * and never mix. The tests build such arrows from two functions, combine them through Category,
 * Arrow, ArrowChoice and ArrowLoop, and then apply each component by itself. The components are
 * lazy, so a failing one matters only when it is read.
 */
#include <Data/Bifunctor/ProductArrow.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

#include "KernTest.hpp"

namespace {

namespace PR = Data::Bifunctor::Product;
using Fn = Kern::FunctionArrow;
using PF = PR::ProductF<Fn, Fn>;
template <class B, class C>
using Arr = PR::Product<Fn, Fn, B, C>;
using IntFn = std::function<int(int)>;
using E = Kern::Either<int, int>;

// Each function is moved into an already evaluated Lazy, so reading a component built here cannot
// fail.
Arr<int, int> both(IntFn f, IntFn g) { return {Kern::Lazy<IntFn>(std::move(f)), Kern::Lazy<IntFn>(std::move(g))}; }
template <class B, class C>
std::pair<C, C> at(const Arr<B, C>& w, const B& b) {
  // Both components get the same b, and dereferencing them forces both. A Product with a failing
  // half therefore cannot go through at.
  return {(*w.first)(b), (*w.second)(b)};
}

const auto inc = [](int v) { return v + 1; };
const auto twice = [](int v) { return v * 2; };

TEST(ProductArrow, ComposesEachSideApart) {
  // The second argument runs first, as in function composition: 1 * 10 + 1 = 11 on one side and (1
  // + 3) * 2 = 8 on the other.
  const auto r = Kern::Category<PF>::compose<int, int, int>(both(inc, twice),
                                                            both([](int v) { return v * 10; }, [](int v) { return v + 3; }));
  EXPECT_EQ(at(r, 1), std::pair(11, 8));
  const auto w = both(inc, twice);
  EXPECT_EQ(at(Kern::Category<PF>::compose<int, int, int>(Kern::Category<PF>::id<int>(), w), 5), at(w, 5));
  EXPECT_EQ(at(Kern::Arrow<PF>::arr<int>(inc), 4), std::pair(5, 5));
}

TEST(ProductArrow, ArrowsSplitAndChooseOnEachSide) {
  const auto w = both(inc, twice);
  const auto f = Kern::Arrow<PF>::first<char, int, int>(w);
  // Only the int half goes through the arrow; the char is carried along unchanged.
  EXPECT_EQ((*f.first)({1, 'a'}), std::pair(2, 'a'));
  EXPECT_EQ((*f.second)({1, 'a'}), std::pair(2, 'a'));
  const auto s = Kern::Arrow<PF>::first<char, int, int>(both(inc, [](int v) { return v + 5; }));
  EXPECT_EQ((*s.second)({1, 'a'}), std::pair(6, 'a'));
  const auto fan = Kern::Arrow<PF>::fanout<int, int, int>(w, both(twice, inc));
  EXPECT_EQ((*fan.first)(3), std::pair(4, 6));
  EXPECT_EQ((*fan.second)(3), std::pair(6, 4));
  const auto l = Kern::ArrowChoice<PF>::left<int, int, int>(w);
  EXPECT_EQ((*l.first)(E::left(3)), E::left(4));
  EXPECT_EQ((*l.second)(E::left(3)), E::left(6));
  // A right bypasses the arrow, so 3 is not doubled.
  EXPECT_EQ((*l.second)(E::right(3)), E::right(3));
}

TEST(ProductArrow, LoopsFeedEachSideBackApart) {
  using L = Kern::Lazy<int>;
  using Step = std::function<std::pair<L, L>(std::pair<int, L>)>;
  // The output reads the fed-back d, which is the input times k.
  const auto reads = [](int k) {
    return Step([k](const std::pair<int, L>& p) {
      // Copying the Lazy does not read it. The fed-back value does not exist yet while the step
      // runs, so it may be read only inside the deferred output.
      const L d = p.second;
      return std::pair<L, L>(L::defer([d] { return *d + 1; }), L::defer([b = p.first, k] { return b * k; }));
    });
  };
  const PR::Product<Fn, Fn, std::pair<int, L>, std::pair<L, L>> w{Kern::Lazy<Step>(reads(10)),
                                                                  Kern::Lazy<Step>(reads(2))};
  const auto r = Kern::ArrowLoop<PF>::loop<int, L, L>(w);
  // With input 3 the fed-back values are 3 * 10 = 30 and 3 * 2 = 6, and each output adds one.
  EXPECT_EQ(*(*r.first)(3), 31);
  EXPECT_EQ(*(*r.second)(3), 7);
}

TEST(ProductArrow, AFailingComponentShowsOnlyWhereItIsDemanded) {
  const Kern::Lazy<IntFn> bad = Kern::Lazy<IntFn>::failing(std::runtime_error("component"));
  const Arr<int, int> half{bad, Kern::Lazy<IntFn>(IntFn(twice))};
  const auto r = Kern::Category<PF>::compose<int, int, int>(half, both(inc, inc));
  // The second side runs inc and then twice, (1 + 1) * 2 = 4, although the first side holds an
  // error.
  EXPECT_EQ((*r.second)(1), 4);
  EXPECT_EQ(KernTest::errorText([&] { (void)*r.first; }), "component");
}

}  // namespace

// Kern's layers over a base that is only a Bind (the non-empty list): the
// state runs from each left result into the right operand, outputs join
// left first, and steps that end in a pure value map the base instead.
#include <Data/Functor/Bind/OverBind.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>

namespace {

namespace C = Data::Functor::Bind::Class;
namespace L = Kern::Layers;
using NE = Kern::NonEmptyF;
using C::OverBind;
using Fn = std::function<int(int)>;

TEST(LayersOverBind, StateTThreadsEachLeftStateIntoTheRight) {
  using St = L::StateT<int, OverBind<NE>>;
  using P = std::pair<int, int>;
  auto mf = [](int s) {
    return Kern::NonEmpty<std::pair<Fn, int>>{{[](int x) { return x + 1; }, s + 1}, {{[](int x) { return x * 2; }, s + 10}}};
  };
  auto mx = [](int s) { return Kern::NonEmpty<P>{{s, s}, {{-s, s + 100}}}; };
  EXPECT_EQ(C::apF<St>(mf, mx)(0), (Kern::NonEmpty<P>{{2, 1}, {{0, 101}, {20, 10}, {-20, 110}}}));
  EXPECT_EQ(C::apRightF<St>(mx, mx)(1), (Kern::NonEmpty<P>{{1, 1}, {{-1, 101}, {101, 101}, {-101, 201}}}));
  // >>-: the continuation gets each value with the state it left.
  auto k = [](int x) { return [x](int s) { return Kern::NonEmpty<P>{{x * 1000 + s, s}, {}}; }; };
  EXPECT_EQ(C::bindF<St>(mx, k)(3), (Kern::NonEmpty<P>{{3003, 3}, {{-2897, 103}}}));
  // A step that ends in a pure value maps the structure: fmap, liftF2's
  // function applied per pair.
  EXPECT_EQ(Kern::Functor<St>::fmap([](int x) { return x + 1; }, mx)(0), (Kern::NonEmpty<P>{{1, 0}, {{1, 100}}}));
  // pure alone has no effect of the base to give.
  EXPECT_EQ(L::pure<St>(7)(0), (C::PureResult<P>{{7, 0}}));
}

TEST(LayersOverBind, WriterAndRWSTJoinOutputsLeftFirst) {
  using Wr = L::WriterT<std::string, OverBind<NE>>;
  using W = std::pair<int, std::string>;
  auto a = [] { return Kern::NonEmpty<W>{{1, "a"}, {{2, "A"}}}; };
  auto b = [] { return Kern::NonEmpty<W>{{10, "b"}, {}}; };
  EXPECT_EQ(C::liftF2<Wr>([](int x, int y) { return x + y; }, a, b)(), (Kern::NonEmpty<W>{{11, "ab"}, {{12, "Ab"}}}));
  using Rw = L::RWST<int, std::string, int, OverBind<NE>>;
  using T = std::tuple<int, int, std::string>;
  auto step = [](const int& r, int s) { return Kern::NonEmpty<T>{{r + s, s + 1, std::to_string(s)}, {}}; };
  EXPECT_EQ(C::apRightF<Rw>(step, step)(10, 0), (Kern::NonEmpty<T>{{11, 2, "01"}, {}}));
  using Cw = L::CPSWriterT<std::string, OverBind<NE>>;
  auto says = [](std::string w) { return Kern::NonEmpty<W>{{1, w + "x"}, {{2, w + "y"}}}; };
  EXPECT_EQ(C::apLeftF<Cw>(says, says)(std::string()),
            (Kern::NonEmpty<W>{{1, "xx"}, {{1, "xy"}, {2, "yx"}, {2, "yy"}}}));
}

}  // namespace

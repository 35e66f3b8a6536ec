// Extend: every row's contexts, the defaults, and the comonad transformers'
// environment, position and trace order.
#include <Data/Functor/Extend.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace X = Data::Functor::Extend;
using V = std::vector<int>;

template <class C>
int sizeOf(const C& c) {
  return static_cast<int>(c.size());
}

TEST(ExtendRows, ListsAndNonEmpty) {
  EXPECT_TRUE(X::duplicated(V{}).empty());
  EXPECT_EQ(X::duplicated(V{7}), (std::vector<V>{{7}}));
  EXPECT_EQ(X::extended(sizeOf<V>, V{1, 2, 3}), (V{3, 2, 1}));
  const Kern::NonEmpty<int> w{1, {2, 3}};
  auto len = [](const Kern::NonEmpty<int>& n) { return static_cast<int>(n.size()); };
  EXPECT_EQ(X::extended(len, w), (Kern::NonEmpty<int>{3, {2, 1}}));
  EXPECT_TRUE(X::duplicated(Kern::NonEmpty<int>{5, {}}).tail.empty());
}

TEST(ExtendRows, AbsentAndLeftComeBackWithoutACall) {
  auto never = [](const auto&) -> int { throw Kern::ErrorCall("called"); };
  EXPECT_EQ(X::extended(never, std::optional<int>()), std::nullopt);
  using E = Kern::Either<std::string, int>;
  EXPECT_EQ(X::extended(never, E::left("e")), (Kern::Either<std::string, int>::left("e")));
  EXPECT_EQ(X::extended([](const E& e) { return e.fromRight() + 1; }, E::right(1)).fromRight(), 2);
  EXPECT_EQ(X::duplicated(std::pair<char, int>{'e', 1}), (std::pair<char, std::pair<char, int>>{'e', {'e', 1}}));
  EXPECT_EQ(X::duplicated(Kern::Identity<int>{4}).value.value, 4);
}

TEST(ExtendRows, FunctionsCombineTheirArgumentOnTheLeft) {
  const std::function<std::string(std::string)> w = [](std::string s) { return "<" + s + ">"; };
  EXPECT_EQ(X::duplicated(w)("m")("n"), "<mn>");
  auto h = [](const std::function<std::string(std::string)>& g) { return g("x") + g("y"); };
  EXPECT_EQ(X::extended(h, w)("m"), "<mx><my>");
}

TEST(ExtendRows, SequencesAndTrees) {
  using S = Data::Sequence::Seq<int>;
  EXPECT_TRUE(X::duplicated(S()).empty());
  const auto d = X::duplicated(S::fromVector({1, 2, 3}));
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(Data::Sequence::lookup(2, d)->toList(), V{3});
  const Kern::Tree<int> t{1, {{2, {{3, {}}}}, {4, {}}}};
  const auto dt = X::duplicated(t);
  EXPECT_EQ(dt.rootLabel, t);
  EXPECT_EQ(dt.subForest[0], X::duplicated(t.subForest[0]));
}

TEST(ExtendRows, MaybeApply) {
  namespace C = Data::Functor::Bind::Class;
  using F = Kern::VectorF;
  auto count = [](const C::MaybeApply<F, int>& m) { return m.value.isLeft() ? static_cast<int>(m.value.fromLeft().size()) : -1; };
  EXPECT_EQ(X::extended(count, C::pureMaybeApply<F>(5)).value.fromRight(), -1);
  EXPECT_EQ(X::extended(count, C::effect<F, int>(V{1, 2, 3})).value.fromLeft(), (V{3, 2, 1}));
}

TEST(ExtendRows, ComonadTransformersKeepEnvironmentAndPosition) {
  namespace E = Control::Comonad::Trans::Env;
  namespace S = Control::Comonad::Trans::Store;
  namespace T = Control::Comonad::Trans::Traced;
  const auto env = E::env(Kern::Lazy<char>('e'), Kern::Lazy<int>(3));
  const auto ex = X::extended([](const auto& v) { return Control::Comonad::extract(v) * 2; }, env);
  EXPECT_EQ(*ex.env, 'e');
  EXPECT_EQ(Control::Comonad::extract(ex), 6);
  const auto st = S::store([](int q) { return q * 10; }, Kern::Lazy<int>(4));
  const auto sx = X::extended([](const auto& v) { return S::peek(S::pos(v) + 1, v); }, st);
  EXPECT_EQ(S::pos(sx), 4);
  EXPECT_EQ(Control::Comonad::extract(sx), 50);
  const auto tr = T::traced<std::string>([](const std::string& m) { return m; });
  const auto tx = X::extended([](const auto& v) { return T::trace(std::string("2"), v); }, tr);
  EXPECT_EQ(T::trace(std::string("1"), tx), "12");
}

}  // namespace

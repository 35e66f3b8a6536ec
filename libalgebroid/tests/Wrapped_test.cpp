// Apply, Bind, Alt and Plus of the zip list, the monad and arrow adaptors,
// the monoid First and Last, and the reification context Q: what each
// combines and what it leaves unforced.
#include <Data/Functor/Alt/Wrapped.hpp>
#include <Data/Functor/Bind/Wrapped.hpp>
#include <Data/Functor/Plus/Rows.hpp>
#include <Data/Semigroupoid/Static.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Kern/LazyList.hpp>

namespace {

namespace C = Data::Functor::Bind::Class;
namespace A = Data::Functor::Alt;
namespace P = Data::Functor::Plus;
namespace TH = Language::Lumen::TH::Syntax;
using Kern::Lazy;
using V = std::vector<int>;

template <class T>
Lazy<T> failing() {
  return Lazy<T>::failing(Kern::ErrorCall("forced"));
}

TEST(WrappedRows, ZipListCombinesInStepAsLongAsTheShorter) {
  const auto xs = Kern::ZipList<int>::fromVector({1, 2, 3});
  const auto ys = Kern::ZipList<int>::fromVector({10, 20});
  auto items = [](const auto& z) { return Kern::toVector(z.getZipList); };
  EXPECT_EQ(items(C::liftF2([](int a, int b) { return a + b; }, xs, ys)), (V{11, 22}));
  EXPECT_EQ(items(C::apRightF(xs, ys)), (V{10, 20}));
  EXPECT_EQ(items(C::apLeftF(xs, ys)), (V{1, 2}));
  // An endless operand: the result is as long as the finite one.
  const auto ones = Kern::Applicative<Kern::ZipListF>::pure(1);
  EXPECT_EQ(items(C::liftF2([](int a, int b) { return a * b; }, ones, xs)), (V{1, 2, 3}));
  // Elements are computed only when looked at.
  const Kern::ZipList<int> bad{Kern::LazyList<int>::cons(failing<int>(), Kern::LazyList<int>::nil())};
  const auto sums = C::liftF2([](int a, int b) { return a + b; }, bad, xs);
  ASSERT_FALSE(sums.getZipList.null());
  EXPECT_TRUE(sums.getZipList.tail().null());
}

TEST(WrappedRows, WrappedMonadSequencesThroughTheMonad) {
  using W = Kern::WrappedMonad<Kern::VectorF, int>;
  using WF = Kern::WrappedMonad<Kern::VectorF, std::function<int(int)>>;
  const WF fs{{[](int x) { return x + 1; }, [](int x) { return x * 10; }}};
  const W xs{{1, 2}};
  EXPECT_EQ(C::apF(fs, xs).unwrapMonad, (V{2, 3, 10, 20}));
  EXPECT_EQ(C::apRightF(xs, W{{7, 8}}).unwrapMonad, (V{7, 8, 7, 8}));
  EXPECT_EQ(C::apLeftF(xs, W{{7, 8}}).unwrapMonad, (V{1, 1, 2, 2}));
  EXPECT_EQ(C::liftF2([](int a, int b) { return a - b; }, xs, W{{1}}).unwrapMonad, (V{0, 1}));
  EXPECT_EQ(C::bindF(xs, [](int x) { return W{{x, -x}}; }).unwrapMonad, (V{1, -1, 2, -2}));
  // Over optional values: an absent first operand never looks at the second.
  using O = Kern::WrappedMonad<Kern::MaybeF, int>;
  EXPECT_FALSE(C::apRightF(O{}, failing<O>()).unwrapMonad);
  // Alt is mplus; zero is mzero; the repetitions are the defaults.
  EXPECT_EQ(A::alt(xs, W{{3}}).unwrapMonad, (V{1, 2, 3}));
  EXPECT_EQ(A::alt(O{{std::nullopt}}, O{{4}}).unwrapMonad, std::optional(4));
  EXPECT_TRUE((P::zero<Kern::WrappedMonadF<Kern::VectorF>, int>().unwrapMonad.empty()));
  EXPECT_EQ(A::many(O{}).unwrapMonad, std::optional(V{}));
  EXPECT_FALSE(A::some(O{}).unwrapMonad);
}

TEST(WrappedRows, WrappedArrowFeedsOneInputToBothArrows) {
  namespace S = Data::Semigroupoid::Static;
  using Arr = S::StaticF<Kern::MaybeF>;
  using W = Kern::WrappedArrow<Arr, int, int>;
  auto arrow = [](std::function<int(int)> f) { return W{S::Static<Kern::MaybeF, int, int>{std::optional(f)}}; };
  const W plus1 = arrow([](int x) { return x + 1; });
  const W times2 = arrow([](int x) { return x * 2; });
  auto run = [](const auto& w, int x) -> std::optional<int> {
    const auto& f = w.unwrapArrow.runStatic;
    if (!f) return std::nullopt;
    return (*f)(x);
  };
  EXPECT_EQ(run(C::liftF2([](int a, int b) { return a * 100 + b; }, plus1, times2), 5), 610);
  EXPECT_EQ(run(C::apRightF(plus1, times2), 5), 10);
  EXPECT_EQ(run(C::apLeftF(plus1, times2), 5), 6);
  // Alt is <+>, zero is zeroArrow: over optional arrows, the first present one.
  const W none = P::zero<Kern::WrappedArrowF<Arr, int>, int>();
  EXPECT_EQ(run(none, 5), std::nullopt);
  EXPECT_EQ(run(A::alt(none, times2), 5), 10);
  EXPECT_EQ(run(A::alt(plus1, times2), 5), 6);
  EXPECT_EQ(run(C::liftF2([](int a, int b) { return a + b; }, none, times2), 5), std::nullopt);
}

TEST(WrappedRows, MonoidFirstAndLastChooseAndRepeat) {
  using F = Kern::FirstMonoid<int>;
  using L = Kern::LastMonoid<int>;
  // Apply and Bind are the optional value's: an absent first stops unexamined.
  EXPECT_EQ(C::liftF2([](int a, int b) { return a + b; }, F{1}, F{2}), F{3});
  EXPECT_EQ(C::apRightF(F{}, failing<F>()), F{});
  EXPECT_EQ(C::bindF(L{4}, [](int x) { return L{x + 1}; }), L{5});
  EXPECT_EQ(C::join(Kern::LastMonoid<L>{L{7}}), L{7});
  // <!>: First keeps the first present (y unexamined after a present x);
  // Last the last present (x unexamined after a present y).
  EXPECT_EQ(A::alt(F{1}, failing<F>()), F{1});
  EXPECT_EQ(A::alt(F{}, F{2}), F{2});
  EXPECT_EQ(A::alt(failing<L>(), L{2}), L{2});
  EXPECT_EQ(A::alt(L{1}, L{}), L{1});
  EXPECT_EQ((P::zero<Kern::FirstMonoidF, int>()), F{});
  // Repetitions: Last's closed forms; First's defaults over its absent value.
  EXPECT_EQ(A::some(L{5}), Kern::LastMonoid<V>{V{5}});
  EXPECT_EQ(A::many(failing<L>()), Kern::LastMonoid<V>{V{}});
  EXPECT_EQ(A::some(L{}), Kern::LastMonoid<V>{});
  EXPECT_EQ(A::many(F{}), Kern::FirstMonoid<V>{V{}});
  EXPECT_EQ(A::some(F{}), Kern::FirstMonoid<V>{});
  EXPECT_THROW((void)A::some(F{5}), Kern::NonTermination);
}

// A Quasi that counts the names it makes.
struct Counting : TH::DecEnv {};

TEST(WrappedRows, QRunsBothComputationsUnderOneQuasi) {
  std::vector<std::string> log;
  auto step = [&log](std::string what, int v) {
    return TH::Q<int>([&log, what, v](TH::Quasi&) {
      log.push_back(what);
      return v;
    });
  };
  const TH::Q<std::function<int(int)>> f([&log](TH::Quasi&) {
    log.push_back("f");
    return std::function<int(int)>([](int x) { return x * 2; });
  });
  Counting q;
  EXPECT_EQ(C::apF(f, step("x", 21)).run(q), 42);
  EXPECT_EQ(C::apRightF(step("a", 1), step("b", 2)).run(q), 2);
  EXPECT_EQ(C::apLeftF(step("c", 1), step("d", 2)).run(q), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"f", "x", "a", "b", "c", "d"}));
  // Bind: the fresh names come from the one Quasi, in order.
  const auto two = C::bindF(TH::newName("a"), [](const TH::Name& a) {
    return TH::Q<std::pair<TH::Name, TH::Name>>([a](TH::Quasi& qq) { return std::pair(a, qq.qNewName("b")); });
  });
  const auto names = two.run(q);
  EXPECT_FALSE(names.first == names.second);
  // join runs the computation that the outer one gave, under the same Quasi.
  const TH::Q<TH::Q<int>> outer([&step](TH::Quasi&) { return step("inner", 9); });
  log.clear();
  EXPECT_EQ(C::join(outer).run(q), 9);
  EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
  // A failing first computation stops the second.
  log.clear();
  EXPECT_THROW((void)C::apRightF(TH::failQ<int>("no"), step("never", 0)).run(q), TH::QFailure);
  EXPECT_TRUE(log.empty());
}

}  // namespace

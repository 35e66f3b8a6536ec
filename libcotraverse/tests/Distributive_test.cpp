/*
 * Checks distribute, collect and their cotraversing and monadic forms against values worked out by
 * hand. The usual case builds an outer container (vector, optional or function) of structures,
 * turns it inside out, and compares the single structure that results, whose fields now hold
 * containers. Where it matters how often the mapped function runs, it counts its calls through a
 * captured reference, and the count is read after the result. Functions cannot be compared, so a
 * result that holds one is applied to an argument first. The tests share no state and can run in
 * any order.
 */
#include <Data/Distributive.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Data::Distributive;
using Kern::FunctionF;
using Kern::Identity;
using Kern::IdentityF;
using Fn = std::function<int(int)>;

TEST(Distributive, OneValueWrappersAndProxy) {
  // With no element there is no Identity to open, yet the result is still one Identity, here
  // around an empty vector.
  EXPECT_EQ(distribute<IdentityF>(std::vector<Identity<int>>{}).value, std::vector<int>{});
  EXPECT_EQ(distribute<IdentityF>(std::vector<Identity<int>>{{1}, {2}}).value, (std::vector<int>{1, 2}));
  EXPECT_EQ(collect<IdentityF>([](int a) { return Identity<int>{a * 2}; }, std::vector<int>{1, 2}).value,
            (std::vector<int>{2, 4}));
  using T = Kern::TaggedF<char>;
  EXPECT_EQ((distribute<T>(std::optional<Kern::Tagged<char, int>>(Kern::Tagged<char, int>{5})).value),
            std::optional<int>(5));
  // Proxy looks at nothing, however x is made.
  int calls = 0;
  const auto p = collect<Kern::ProxyF>(
      [&calls](int) {
        ++calls;
        return Kern::Proxy<int>{};
      },
      std::vector<int>{1, 2, 3});
  EXPECT_EQ(p, (Kern::Proxy<std::vector<int>>{}));
  // Three elements and still no call: a collect that mapped f first and then dropped the results
  // would leave 3 here.
  EXPECT_EQ(calls, 0);
  // The optional passes through both layers: an optional of IdentityT of Identity 3 becomes
  // IdentityT of Identity of an optional 3.
  EXPECT_EQ(distributeM<Kern::IdentityTF<IdentityF>>(
                std::optional<Kern::IdentityT<IdentityF, int>>(Kern::IdentityT<IdentityF, int>{{3}}))
                .runIdentityT.value,
            std::optional<int>(3));
}

TEST(Distributive, FunctionsGiveTheStructureOfTheirResults) {
  const auto d = distribute<FunctionF<int>>(std::vector<Fn>{[](int e) { return e + 1; }, [](int e) { return e * 10; }});
  // The one argument goes to both functions, and the results keep the vector's order: 3 + 1 and 3
  // * 10.
  EXPECT_EQ(d(3), (std::vector<int>{4, 30}));
  EXPECT_EQ(distribute<FunctionF<int>>(std::vector<Fn>{})(7), std::vector<int>{});
  const auto c = cotraverse<FunctionF<int>>([](const std::vector<int>& xs) { return xs.size() * 100 + xs[0]; },
                                            std::vector<Fn>{[](int e) { return e; }, [](int e) { return -e; }});
  // At 5 the inner list is {5, -5}, so the value is 2 * 100 + 5. The sum is unsigned because
  // size() is, hence 205u; xs[0] needs a list that is not empty.
  EXPECT_EQ(c(5), 205u);
  const auto m = comapM<FunctionF<int>>([](const std::optional<int>& o) { return o.value_or(-1); },
                                        std::optional<Fn>([](int e) { return e * e; }));
  // The function is present, so o holds 4 * 4; the -1 would show only for an absent one.
  EXPECT_EQ(m(4), 16);
}

TEST(Distributive, ProductMapsOnceAndComposeNests) {
  using P = Kern::ProductF<IdentityF, FunctionF<int>>;
  int calls = 0;
  const auto r = collect<P>(
      [&calls](int a) {
        ++calls;
        return Kern::Product<IdentityF, FunctionF<int>, int>{{a}, [a](int e) { return a + e; }};
      },
      std::vector<int>{1, 2, 3});
  EXPECT_EQ(r.first.value, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(r.second(10), (std::vector<int>{11, 12, 13}));
  // One call per element although two fields are filled; mapping f anew for each side would count
  // 6. The check stands after r.second(10), so a second side that called f again when applied
  // would be counted too.
  EXPECT_EQ(calls, 3);
  using C = Kern::ComposeF<IdentityF, FunctionF<int>>;
  const auto k = distribute<C>(std::vector<Kern::Compose<IdentityF, FunctionF<int>, int>>{
      {Identity<Fn>{[](int e) { return e; }}}, {Identity<Fn>{[](int e) { return 2 * e; }}}});
  // The vector moves in through the Identity and then through the function: applying the one inner
  // function to 4 gives 4 and 2 * 4.
  EXPECT_EQ(k.getCompose.value(4), (std::vector<int>{4, 8}));
}

TEST(Distributive, DistributingTwiceGivesTheValueBack) {
  // The fixed seed makes every run draw the same numbers, so a failing round can be repeated.
  std::mt19937 gen(41);
  for (int round = 0; round < 20; ++round) {
    // Values stay in 0 to 99, so a * x - y below is far from overflowing an int.
    const int a = static_cast<int>(gen() % 100), b = static_cast<int>(gen() % 100);
    // Identity of Identity.
    const Identity<Identity<int>> ii{{a}};
    EXPECT_EQ(distribute<IdentityF>(distribute<IdentityF>(ii)), ii);
    // Functions of two arguments: the arguments swap, and swap back.
    const std::function<Fn(int)> g = [a](int x) { return Fn([a, x](int y) { return a * x - y; }); };
    // With a = 2 and b = 5, g(5)(2) is 2 * 5 - 2 = 8. After one distribute the same call would
    // compute g(2)(5) = 2 * 2 - 5 = -1, so the comparison holds only if the second swap undoes the
    // first.
    const auto back = distribute<FunctionF<int>>(distribute<FunctionF<int>>(g));
    EXPECT_EQ(back(b)(a), g(b)(a));
    // Products of products.
    using P = Kern::ProductF<IdentityF, IdentityF>;
    const Kern::Product<IdentityF, IdentityF, Kern::Product<IdentityF, IdentityF, int>> pp{{{{a}, {b}}}, {{{b}, {a}}}};
    EXPECT_EQ(distribute<P>(distribute<P>(pp)), pp);
  }
}

TEST(Distributive, WrappersAndTransformers) {
  EXPECT_EQ(distribute<Kern::DualF>(std::vector<Kern::Dual<int>>{{1}, {2}}).value, (std::vector<int>{1, 2}));
  EXPECT_EQ(distribute<Kern::SumMonoidF>(std::vector<Kern::Sum<int>>{{3}}).value, std::vector<int>{3});
  EXPECT_EQ(distribute<Kern::LastF>(std::optional<Kern::Last<int>>(Kern::Last<int>{4})).value, std::optional<int>(4));
  using B = Kern::BackwardsF<IdentityF>;
  EXPECT_EQ(distribute<B>(std::vector<Kern::Backwards<IdentityF, int>>{{{1}}, {{2}}}).forwards.value,
            (std::vector<int>{1, 2}));
  using RF = Kern::ReaderTF<int, IdentityF>;
  const std::vector<Kern::ReaderT<int, IdentityF, int>> rs{{[](int e) { return Identity<int>{e + 1}; }},
                                                           {[](int e) { return Identity<int>{e * 3}; }}};
  // Both readers get the same environment: 5 + 1 and 5 * 3.
  EXPECT_EQ(distribute<RF>(rs).runReaderT(5).value, (std::vector<int>{6, 15}));
  // The wrappers' own monoids.
  EXPECT_EQ(Kern::mappend(Kern::Dual<std::string>{"ab"}, Kern::Dual<std::string>{"cd"}).value, "cdab");
  EXPECT_EQ(Kern::mappend(Kern::Sum<int>{2}, Kern::Sum<int>{5}).value, 7);
  EXPECT_EQ(Kern::sappend(Kern::Min<int>{2}, Kern::Min<int>{1}).value, 1);
  // First keeps its left operand, so 2 wins although 1 is smaller, unlike Min just above.
  EXPECT_EQ(Kern::sappend(Kern::First<int>{2}, Kern::First<int>{1}).value, 2);
  EXPECT_EQ(Kern::fmap([](int x) { return x + 1; }, Kern::Max<int>{1}).value, 2);
}

TEST(Distributive, TableSlotsReachTheInterface) {
  // Being constexpr, this also requires that the table can be built in a constant expression.
  constexpr auto t = distributiveTable<IdentityF>();
  EXPECT_EQ(t.functor.fmap([](int x) { return x + 1; }, Identity<int>{1}).value, 2);
  EXPECT_EQ(t.collect([](int a) { return Identity<int>{a}; }, std::optional<int>(2)).value, std::optional<int>(2));
  EXPECT_EQ(t.distributeM(std::vector<Identity<int>>{{1}}).value, std::vector<int>{1});
}

TEST(Distributive, ComplexProductMonoidAndWrappedMonad) {
  using C = Kern::Complex<int>;
  const std::vector<C> xs{{1, 2}, {3, 4}};
  const Kern::Complex<std::vector<int>> want{{1, 3}, {2, 4}};
  // A transpose: the first parts 1 and 3 go to one list, the second parts 2 and 4 to the other.
  EXPECT_EQ(distribute<Kern::ComplexF>(xs), want);
  // The list monad gives the same value through the wrapped monad.
  EXPECT_EQ(distributeM<Kern::ComplexF>(xs), want);
  // collect maps f once per element for both parts.
  int calls = 0;
  const auto c = collect<Kern::ComplexF>(
      [&calls](int a) {
        ++calls;
        return C{a, -a};
      },
      std::vector<int>{1, 2, 3});
  EXPECT_EQ(c, (Kern::Complex<std::vector<int>>{{1, 2, 3}, {-1, -2, -3}}));
  EXPECT_EQ(calls, 3);
  using PM = Kern::ProductMonoid<int>;
  EXPECT_EQ(distribute<Kern::ProductMonoidF>(std::vector<PM>{{2}, {5}}).value, (std::vector<int>{2, 5}));
  EXPECT_EQ((Kern::Monoid<PM>::mappend(PM{6}, PM{7}).value), 42);
  // 1 is the neutral element of multiplication; a 0 here would wipe out every product it is
  // combined with.
  EXPECT_EQ(Kern::Monoid<PM>::mempty().value, 1);
  // WrappedMonad over functions: G's own collect, wrapped again.
  using WM = Kern::WrappedMonadF<FunctionF<int>>;
  // The inner function takes a by copy because it runs at unwrapMonad(10), after the call that had
  // a as its parameter has returned.
  const auto w = collect<WM>([](int a) { return Kern::WrappedMonad<FunctionF<int>, int>{[a](int e) { return a * e; }}; },
                             std::vector<int>{1, 2});
  EXPECT_EQ(w.unwrapMonad(10), (std::vector<int>{10, 20}));
  // distributeM of a function context over the optional monad.
  const auto m = distributeM<FunctionF<int>>(std::optional<Fn>([](int e) { return e + 1; }));
  EXPECT_EQ(m(4), std::optional<int>(5));
  // Even an absent function gives a callable result; it answers with an absent optional, as there
  // is nothing to apply to 4.
  EXPECT_EQ(distributeM<FunctionF<int>>(std::optional<Fn>())(4), std::optional<int>());
}

}  // namespace

// Distributive over the generic representation pieces themselves, each
// distributed over lists (of bool too), optionals and functions.
#include <Data/Distributive.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

// Outside the unnamed namespace: a description whose name nothing reads.
struct PiecesMetaX {
  static constexpr const char* name = "X";
};

namespace {

using MetaX = PiecesMetaX;
using namespace Data::Distributive;
namespace GR = Kern::GenericRep;
using Kern::FunctionF;
using Kern::Identity;
using Kern::IdentityF;
using Fn = std::function<int(int)>;
using Bools = std::vector<bool>;

using FnF = FunctionF<int>;
using M1Par = GR::M1F<GR::Par1F, MetaX>;
using RecFn = GR::Rec1F<FnF>;
using ParFn = GR::ProdF<GR::Par1F, RecFn>;
using CompFnPar = GR::CompF<FnF, GR::Par1F>;

// A functor whose fmap fails: what never looks at x never calls it.
template <class A>
struct Boom {};
// Names Boom without its argument, so that the TyCon and Functor specialisations below can be
// keyed on it.
struct BoomF {
  template <class A>
  using apply = Boom<A>;
};

}  // namespace

template <class A>
struct Kern::TyCon<Boom<A>> {
  using type = BoomF;
  using arg = A;
};
template <>
struct Kern::Functor<BoomF> : Kern::FunctorBase<Kern::Functor<BoomF>> {
  // The return type is spelled out although nothing is returned, so that code which only needs the
  // type of a mapped Boom still compiles.
  template <class Fn, class X>
  [[noreturn]] static Boom<detail::ResultOf<Fn&, const TyConArg<X>&>> fmap(Fn&&, const X&) {
    throw Kern::ErrorCall("Boom");
  }
};

namespace {

TEST(DistributivePieces, U1AndProxyLookAtNothing) {
  int calls = 0;
  // One counter serves the U1 and Proxy cases alike, so the single check for 0 further down covers
  // all the collecting calls before it.
  const auto counting = [&calls](bool) {
    ++calls;
    return GR::U1of<bool>{};
  };
  EXPECT_EQ(collect<GR::U1F>(counting, Bools{true, false}), GR::U1of<Bools>{});
  EXPECT_EQ(collectM<GR::U1F>(counting, std::optional<bool>(true)), GR::U1of<std::optional<bool>>{});
  // Proxy's collectM, alike.
  const auto proxy = collectM<Kern::ProxyF>(
      [&calls](int) {
        ++calls;
        return Kern::Proxy<int>{};
      },
      std::vector<int>{1, 2});
  EXPECT_EQ(proxy, Kern::Proxy<std::vector<int>>{});
  EXPECT_EQ(calls, 0);
  // Passes only if distribute never maps over its argument: one fmap on Boom would throw ErrorCall
  // and fail the test.
  EXPECT_EQ(distribute<GR::U1F>(Boom<GR::U1of<int>>{}), GR::U1of<Boom<int>>{});
  EXPECT_EQ(distributeM<GR::U1F>(std::vector<GR::U1of<int>>{{}, {}}), GR::U1of<std::vector<int>>{});
  // The function is there for its result type: U1 has no place for a size, so only the type
  // changes, from int to std::size_t.
  EXPECT_EQ(cotraverse<GR::U1F>([](const std::vector<int>& v) { return v.size(); }, std::vector<GR::U1of<int>>{{}}),
            GR::U1of<std::size_t>{});
}

TEST(DistributivePieces, Par1AndM1AreTheirFieldsMapped) {
  const std::vector<GR::Par1<bool>> ps{{true}, {false}, {true}};
  // vector<bool> packs its elements and hands out proxies instead of bool references, so the bool
  // cases check that the mapping builds such a vector properly, in order.
  EXPECT_EQ(distribute<GR::Par1F>(ps), (GR::Par1<Bools>{{true, false, true}}));
  EXPECT_EQ(distribute<GR::Par1F>(std::vector<GR::Par1<int>>{}), GR::Par1<std::vector<int>>{});
  EXPECT_EQ(collect<GR::Par1F>([](int a) { return GR::Par1<bool>{a > 1}; }, std::vector<int>{1, 2}),
            (GR::Par1<Bools>{{false, true}}));
  // The whole list is handed to the function as one value, so the answer is the length 3 and not
  // one result per element.
  EXPECT_EQ(cotraverse<GR::Par1F>([](const Bools& v) { return v.size(); }, ps), GR::Par1<std::size_t>{3});
  EXPECT_EQ(distributeM<GR::Par1F>(std::optional<GR::Par1<bool>>(GR::Par1<bool>{true})),
            GR::Par1<std::optional<bool>>{true});
  // An absent optional still yields a Par1, because the function receives the empty optional
  // itself and turns it into -1.
  EXPECT_EQ(comapM<GR::Par1F>([](const std::optional<int>& o) { return o.value_or(-1); }, std::optional<GR::Par1<int>>()),
            GR::Par1<int>{-1});

  // M1 of Par1: the description adds nothing.
  using M = GR::M1of<GR::Par1F, MetaX, bool>;
  EXPECT_EQ(distribute<M1Par>(std::vector<M>{{{false}}, {{true}}}), (GR::M1of<GR::Par1F, MetaX, Bools>{{{false, true}}}));
  // 2 is even and 3 is not, which gives true and then false.
  EXPECT_EQ(collect<M1Par>([](int a) { return M{{a % 2 == 0}}; }, std::vector<int>{2, 3}),
            (GR::M1of<GR::Par1F, MetaX, Bools>{{{true, false}}}));
}

TEST(DistributivePieces, Rec1AndCompositionUseTheirFunctors) {
  // Rec1 of functions: the list of every function's result at e.
  const std::vector<GR::Rec1<FnF, int>> rs{{[](int e) { return e + 1; }}, {[](int e) { return e * 10; }}};
  const auto r = distribute<RecFn>(rs);
  // Applying the single function to 3 runs both originals: 3 + 1 and 3 * 10.
  EXPECT_EQ(r.unRec1(3), (std::vector<int>{4, 30}));
  EXPECT_EQ(distribute<RecFn>(std::vector<GR::Rec1<FnF, int>>{}).unRec1(7), std::vector<int>{});
  // The size is tested before the indexing, so v[0] and v[1] are read only when both exist.
  const auto c = cotraverse<RecFn>([](const std::vector<int>& v) { return v.size() == 2 && v[0] < v[1]; }, rs);
  EXPECT_TRUE(c.unRec1(3));
  // At -3 the list is {-2, -30}, and -2 < -30 is false; at 3 it was {4, 30}. The function
  // therefore sees the results for the argument given, not a fixed list.
  EXPECT_FALSE(c.unRec1(-3));
  const auto b = collect<GR::Rec1F<IdentityF>>([](int a) { return GR::Rec1<IdentityF, bool>{{a != 0}}; },
                                               std::vector<int>{0, 5});
  EXPECT_EQ(b.unRec1.value, (Bools{false, true}));

  // Functions :.: Par1: G's collect, then H's distribute at each position.
  using C = GR::Comp1<FnF, GR::Par1F, int>;
  const std::vector<C> cs{{[](int e) { return GR::Par1<int>{e}; }}, {[](int e) { return GR::Par1<int>{-e}; }}};
  const auto k = distribute<CompFnPar>(cs);
  // The vector ends up inside the Par1 that the function returns, not around it: at 4 the two
  // functions give 4 and -4.
  EXPECT_EQ(k.unComp1(4), (GR::Par1<std::vector<int>>{{4, -4}}));
  const auto kb = collect<CompFnPar>(
      [](int a) { return GR::Comp1<FnF, GR::Par1F, bool>{[a](int e) { return GR::Par1<bool>{e > a}; }}; },
      std::vector<int>{1, 5});
  // The thresholds 1 and 5 were captured from the elements: 3 > 1 holds and 3 > 5 does not.
  EXPECT_EQ(kb.unComp1(3), (GR::Par1<Bools>{{true, false}}));
  // Identity :.: Rec1 Identity over an optional.
  using CI = GR::CompF<IdentityF, GR::Rec1F<IdentityF>>;
  const auto o = distribute<CI>(std::optional<GR::Comp1<IdentityF, GR::Rec1F<IdentityF>, int>>({{{{7}}}}));
  EXPECT_EQ(o.unComp1.value.unRec1.value, std::optional<int>(7));
}

TEST(DistributivePieces, ProductMapsOnceAndEachSideTakesItsField) {
  using P = GR::Prod1<GR::Par1F, RecFn, bool>;
  int calls = 0;
  const auto r = collect<ParFn>(
      [&calls](int a) {
        ++calls;
        return P{{a > 1}, {[a](int e) { return e == a; }}};
      },
      std::vector<int>{1, 2, 3});
  // Three calls for three elements, though each result feeds two sides.
  EXPECT_EQ(calls, 3);
  // The left side holds a > 1 for 1, 2 and 3.
  EXPECT_EQ(r.left.unPar1, (Bools{false, true, true}));
  // The right side is one function giving a bool per element: e == a at e = 2 is true only for the
  // middle one.
  EXPECT_EQ(r.right.unRec1(2), (Bools{false, true, false}));
  EXPECT_EQ(distribute<ParFn>(std::vector<P>{}).left.unPar1, Bools{});

  // Distributing a product of products twice gives it back.
  using PP = GR::ProdF<GR::Par1F, GR::Par1F>;
  using Inner = GR::Prod1<GR::Par1F, GR::Par1F, bool>;
  const GR::Prod1<GR::Par1F, GR::Par1F, Inner> pp{{{{true}, {false}}}, {{{false}, {false}}}};
  // The outer product's two sides are themselves the container here: left gathers the left fields
  // of both inner products, true and false, and right gathers their right fields, false and false.
  const auto once = distribute<PP>(pp);
  EXPECT_EQ(once.left.unPar1, (Inner{{true}, {false}}));
  EXPECT_EQ(once.right.unPar1, (Inner{{false}, {false}}));
  EXPECT_EQ(distribute<PP>(once), pp);

  // The monadic defaults over the optional monad, absent and present.
  const auto m = distributeM<ParFn>(std::optional<GR::Prod1<GR::Par1F, RecFn, int>>());
  EXPECT_EQ(m.left.unPar1, std::optional<int>());
  // The right side is still a callable function when no product was given; it returns an absent
  // optional for the argument.
  EXPECT_EQ(m.right.unRec1(1), std::optional<int>());
  // The function runs on an optional for each position, here a present true and a present false,
  // so the product comes back unchanged.
  const auto cm = comapM<PP>([](const std::optional<bool>& o) { return o.value_or(false); },
                             std::optional<GR::Prod1<GR::Par1F, GR::Par1F, bool>>({{true}, {false}}));
  EXPECT_EQ(cm, (GR::Prod1<GR::Par1F, GR::Par1F, bool>{{true}, {false}}));
}

TEST(DistributivePieces, TablesOfThePieces) {
  constexpr auto t = distributiveTable<ParFn>();
  // The mapping applies to the value on the left, 4 being even, and is composed after the function
  // on the right: 2 + 1 = 3 is odd, hence the false below.
  const auto mapped = t.functor.fmap([](int x) { return x % 2 == 0; },
                                     GR::Prod1<GR::Par1F, RecFn, int>{{4}, {[](int e) { return e + 1; }}});
  EXPECT_TRUE(mapped.left.unPar1);
  EXPECT_FALSE(mapped.right.unRec1(2));
  EXPECT_EQ(distributiveTable<GR::U1F>().distribute(std::vector<GR::U1of<bool>>{{}}), GR::U1of<Bools>{});
  // The vector serves as the monad here, and the elements 1 and 2 end in one list inside the M1
  // and Par1 wrappers.
  EXPECT_EQ(distributiveTable<M1Par>().collectM([](int a) { return GR::M1of<GR::Par1F, MetaX, int>{{a}}; },
                                               std::vector<int>{1, 2}),
            (GR::M1of<GR::Par1F, MetaX, std::vector<int>>{{{1, 2}}}));
}

}  // namespace

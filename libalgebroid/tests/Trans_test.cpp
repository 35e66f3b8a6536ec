// BindTrans: what each layer adds around a lifted base action, and that
// lifting runs nothing.
#include <Data/Functor/Bind/Trans.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "KernTest.hpp"

namespace {

namespace T = Data::Functor::Bind::Trans;
namespace L = Kern::Layers;
using IO = L::IO;
using Kern::Lazy;

TEST(BindTrans, EachLayerKeepsItsInputsAndAddsNothing) {
  int runs = 0;
  // The counter is captured by reference, so copies of m held in the layers all add to the same
  // count.
  auto m = [&runs] { ++runs; return 7; };
  const auto st = T::liftB<L::StateT<int, IO>>(m);
  const auto wr = T::liftB<L::WriterT<std::string, IO>>(m);
  const auto rw = T::liftB<L::RWST<int, std::string, int, IO>>(m);
  const auto cw = T::liftB<L::CPSWriterT<std::string, IO>>(m);
  const auto cr = T::liftB<L::CPSRWST<int, std::string, int, IO>>(m);
  const auto ct = T::liftB<L::ContT<int, IO>>(m);
  // This has to stay ahead of the calls below, which do run m.
  EXPECT_EQ(runs, 0);  // lifting runs nothing
  EXPECT_EQ(T::liftB<L::IdentityT<IO>>(m)(), 7);
  using Rd = L::ReaderT<Lazy<int>, IO>;
  // The environment cell throws when forced, so getting 7 shows the lifted action never reads it.
  EXPECT_EQ(T::liftB<Rd>(m)(Lazy<int>::failing(Kern::ErrorCall("env"))), 7);
  EXPECT_EQ(st(3), (std::pair<int, int>(7, 3)));
  EXPECT_EQ(wr(), (std::pair<int, std::string>(7, "")));
  // The result order is value, state, output; the environment 1 leaves no trace.
  EXPECT_EQ(rw(1, 3), (std::tuple<int, int, std::string>(7, 3, "")));
  // This form takes the output so far as an argument and hands it back unchanged.
  EXPECT_EQ(cw(std::string("so far")), (std::pair<int, std::string>(7, "so far")));
  EXPECT_EQ(cr(1, 3, std::string("w")), (std::tuple<int, int, std::string>(7, 3, "w")));
  EXPECT_EQ(ct([](int x) { return x * 2; }), 14);
  // Six stored layers plus the two called in place make eight; another call above changes this
  // number.
  EXPECT_EQ(runs, 8);  // one run per call
}

TEST(BindTrans, LazyFormsLeaveTheStateAndOutputUnforced) {
  auto m = [] { return 7; };
  const auto r = T::liftB<L::LazyStateT<int, IO>>(m)(Lazy<int>::failing(Kern::ErrorCall("state")));
  EXPECT_EQ(*r.first, 7);
  // The failing state was carried through untouched and throws only now, when it is read.
  EXPECT_THROW((void)*r.second, Kern::ErrorCall);
  const auto w = T::liftB<L::LazyWriterT<std::string, IO>>(m)();
  EXPECT_EQ(*w.second, "");
  const auto t = T::liftB<L::LazyRWST<int, std::string, int, IO>>(m)(0, Lazy<int>(4));
  EXPECT_EQ(*std::get<1>(t), 4);
}

TEST(BindTrans, TheBaseDecidesWhetherThereIsAValue) {
  auto none = [] { return std::optional<int>(); };
  using St = L::StateT<int, Kern::MaybeF>;
  // An absent base value makes the whole result absent, state included.
  EXPECT_FALSE(T::liftB<St>(none)(1).has_value());
  const auto table = T::bindTransTable<St>();
  auto some = [] { return std::optional<int>(2); };
  EXPECT_EQ(table.liftB(some)(5), (std::optional<std::pair<int, int>>(std::pair(2, 5))));
  // The table's two ways of lifting must agree.
  EXPECT_EQ(table.monadTrans.lift(some)(5), (std::optional<std::pair<int, int>>(std::pair(2, 5))));
}

}  // namespace

/*
 * Runs array steps on a lazy state thread and demands their deferred results only after runLazyST
 * has returned, to show which steps a demand depends on.
 */
#include <gtest/gtest.h>

#include <Control/Monad/ST.hpp>
#include <Data/Array/Base/LazyST.hpp>
#include <Kern/Exception.hpp>

#include <tuple>
#include <utility>

using namespace Data::Array::Base;
using Control::Monad::ST::runLazyST;

namespace {

TEST(LazyThread, StepsKeepTheirOrder) {
  const auto r = runLazyST([](const auto& t) {
    using S = Control::Monad::ST::StateOf<std::remove_cvref_t<decltype(t)>>;
    using T = lazy::MArrayLazy<S, Int, int>;
    auto a = T::newArray(t, {0, 2}, 7);
    (void)lazy::writeArray(t, a, 1, 8);
    auto before = T::unsafeRead(t, a, 2);
    (void)T::unsafeWrite(t, a, 2, 9);
    return std::tuple(lazy::readArray(t, a, 1), before, T::unsafeRead(t, a, 2), T::getBounds(t, a));
  });
  // Demanded first although it was read after the write of 9; the earlier read below still gives
  // 7, the value before that write.
  EXPECT_EQ(std::get<2>(r).value(), 9);
  EXPECT_EQ(std::get<1>(r).value(), 7);
  EXPECT_EQ(std::get<0>(r).value(), 8);
  EXPECT_EQ(std::get<3>(r).value(), (Bounds<Int>{0, 2}));
}

TEST(LazyThread, AFailingStepFailsOnlyWhatNeedsIt) {
  const auto r = runLazyST([](const auto& t) {
    using S = Control::Monad::ST::StateOf<std::remove_cvref_t<decltype(t)>>;
    using T = lazy::MArrayLazy<S, Int, int>;
    auto a = T::newArray(t, {0, 1}, 1);
    // Index 5 lies outside {0, 1}, but nothing is raised until the result is demanded.
    auto bad = lazy::readArray(t, a, 5);
    auto n = T::getNumElements(t, a);
    return std::pair(bad, n);
  });
  EXPECT_THROW((void)r.first.value(), Kern::ErrorCall);
  EXPECT_THROW((void)r.second.value(), Kern::ErrorCall);  // a later step needs the earlier one
}

}  // namespace

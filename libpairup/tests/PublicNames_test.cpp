// The public module gives the names it exports: a call below fails to
// compile when a name goes.
#include <Family/pairup.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Checks small results through the umbrella header; the sizeof lines at the end run nothing and
// need only complete types.
TEST(PublicNames, TheInterfacesAndDerivedFunctionsExist) {
  namespace S = Data::Semialign;
  using I = std::int64_t;
  const std::vector<I> xs{1, 2}, ys{3};
  EXPECT_EQ(S::salign(std::vector<std::string>{"a"}, std::vector<std::string>{"b", "c"}),
            (std::vector<std::string>{"ab", "c"}));
  const auto sum = [](std::optional<I> a, std::optional<I> b) { return a.value_or(0) + b.value_or(0); };
  // The shorter list is padded with nullopt, which sum counts as 0: 1 + 3 = 4, then 2 + 0 = 2.
  EXPECT_EQ(S::padZipWith(sum, xs, ys), (std::vector<I>{4, 2}));
  // zip stops at the shorter list, so only the pair (1, 3) is left to split.
  EXPECT_EQ(S::unzipDefault(S::zip(xs, ys)).second, (std::vector<I>{3}));
  const auto back = S::unalignWith([](I x) { return Data::These::These<I, I>(x, -x); }, std::optional<I>(2));
  EXPECT_EQ(back.second, -2);
  EXPECT_EQ(S::repeat<Kern::MaybeF>(I{1}), 1);
  // The outer parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ((S::nil<Kern::MaybeF, I>()), std::nullopt);
  EXPECT_THROW(S::oops("x"), Kern::ErrorCall);
  try {
    S::oops("x");
  } catch (const Kern::ErrorCall& e) {
    // rfind from position 0 can match only at the start, so this tests the prefix and lets more
    // text follow the message.
    EXPECT_EQ(std::string(e.what()).rfind("Data.Align: internal error: x", 0), 0u);
  }
  (void)sizeof(S::Unzip<Data::Map::MapF<I>>);
  (void)sizeof(S::ZipWithIndex<Data::IntMap::IntMapF>);
  (void)sizeof(S::RepeatWithIndex<Kern::ZipListF>);
}

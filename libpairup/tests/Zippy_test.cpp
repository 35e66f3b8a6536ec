// The zipping wrapper: position-by-position combination and its text form.
#include <Data/Zip.hpp>
#include <Data/Zip/Read.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using Data::Zip::Zippy;
using I = std::int64_t;
using Kern::LazyListF;
using Kern::VectorF;
using ZV = Zippy<VectorF, std::string>;

TEST(Zippy, CombinesPositionByPosition) {
  const ZV a{{"a", "b", "c"}}, b{{"x", "y"}};
  // The result has the length of the shorter operand: "c" has no partner and is dropped.
  EXPECT_EQ(Kern::sappend(a, b).getZippy, (std::vector<std::string>{"ax", "by"}));
  // mempty of on-demand lists is endless; mappend with it keeps the other's length.
  using ZL = Zippy<LazyListF, std::string>;
  const ZL e = Kern::Monoid<ZL>::mempty();
  // take bounds the endless list; comparing or converting e whole would not end.
  EXPECT_EQ(Kern::take(1000, e.getZippy).size(), 1000u);
  const ZL one{Kern::fromVectorList(std::vector<std::string>{"p", "q"})};
  EXPECT_EQ(Kern::toVector(Kern::Monoid<ZL>::mappend(one, e).getZippy), (std::vector<std::string>{"p", "q"}));
  // pure f <*> b applies f at every position of b.
  const Zippy<LazyListF, I> xs{Kern::fromVectorList(std::vector<I>{1, 2, 3})};
  // pure repeats 7 without end, so xs alone sets the length: 7 * 10 + 1 = 71, then 72 and 73.
  const auto r = Kern::liftA2([](I x, I y) { return x * 10 + y; }, Kern::Applicative<Data::Zip::ZippyF<LazyListF>>::pure(I{7}), xs);
  EXPECT_EQ(Kern::toVector(r.getZippy), (std::vector<I>{71, 72, 73}));
  EXPECT_EQ(Kern::fmap([](I x) { return -x; }, Zippy<VectorF, I>{{1}}).getZippy, (std::vector<I>{-1}));
  EXPECT_LT((Zippy<VectorF, I>{{1}}), (Zippy<VectorF, I>{{2}}));
}

namespace {
// Gives nullopt when the text does not parse, which the tests below use for both outcomes.
std::optional<Zippy<VectorF, I>> readZ(Kern::StringView s) {
  return Kern::readMaybe<Zippy<VectorF, I>>(s);
}
}  // namespace

TEST(Zippy, TextFormReadsBack) {
  const Zippy<VectorF, I> z{{1, -2}};
  EXPECT_EQ(Kern::toUtf8(Kern::show(z)), "Zippy {getZippy = [1,-2]}");
  Kern::String at11;
  // At precedence 11, that of a function argument, the record form gets parentheses; the show
  // above has none.
  Kern::Show<Zippy<VectorF, I>>::showsPrec(11, z, at11);
  EXPECT_EQ(Kern::toUtf8(at11), "(Zippy {getZippy = [1,-2]})");
  EXPECT_EQ(readZ(Kern::StringView(at11)), z);
  // Extra spaces and nested parentheses around the value are accepted.
  EXPECT_EQ(readZ(Kern::StringView(U" ( (Zippy { getZippy = [ 1 , -2 ] }))")), z);
  // A different field name fails the parse, and so does the missing closing brace below.
  EXPECT_FALSE(readZ(Kern::StringView(U"Zippy {runZippy = [1]}")));
  EXPECT_FALSE(readZ(Kern::StringView(U"Zippy {getZippy = [1]")));
}

TEST(Zippy, StreamsPrintTheTextForm) {
  std::ostringstream os;
  os << Zippy<VectorF, I>{{3}};
  EXPECT_EQ(os.str(), "Zippy {getZippy = [3]}");
  std::istringstream is("Zippy {getZippy = [4,5]}");
  Zippy<VectorF, I> z;
  is >> z;
  EXPECT_EQ(z.getZippy, (std::vector<I>{4, 5}));
}

TEST(Zippy, ApplyPairsPositions) {
  namespace B = Data::Functor::Bind::Class;
  using ZI = Zippy<VectorF, I>;
  using Ap = B::Apply<Data::Zip::ZippyF<VectorF>>;
  // Two functions meet three values: 10 + 1 = 11, 20 * 2 = 40, and 30 is left out.
  const Zippy<VectorF, std::function<I(I)>> fs{{[](I x) { return x + 1; }, [](I x) { return x * 2; }}};
  const ZI xs{{10, 20, 30}}, ys{{1, 2}};
  EXPECT_EQ(Ap::ap(fs, xs).getZippy, (std::vector<I>{11, 40}));
  // apRight keeps the right values and apLeft the left ones, yet both are cut to the shorter
  // length, so apLeft loses 30.
  EXPECT_EQ(Ap::apRight(xs, ys).getZippy, (std::vector<I>{1, 2}));
  EXPECT_EQ(Ap::apLeft(xs, ys).getZippy, (std::vector<I>{10, 20}));
  // Subtraction shows the argument order: 10 - 1 = 9 and 20 - 2 = 18, where swapped arguments
  // would give negatives.
  EXPECT_EQ(Ap::liftF2([](I a, I b) { return a - b; }, xs, ys).getZippy, (std::vector<I>{9, 18}));
  // The table holds the five slots in their order.
  const auto table = B::applyTable<Data::Zip::ZippyF<VectorF>>();
  // A call through the table's slot pairs positions as the direct call does: 10 + 1, then 20 + 2.
  EXPECT_EQ(table.liftF2([](I a, I b) { return a + b; }, xs, ys).getZippy, (std::vector<I>{11, 22}));
}

/*
 * Checks operations lifted over containers, where the caller passes in the function that handles
 * one element: equality, ordering, showing, reading and deep evaluation. Show and read are picked
 * by a type tag such as Kern::MaybeF, and the two meet in a round trip over non-empty lists. The
 * last test covers joining semigroup values, including repetition by a count. Each test builds its
 * own inputs, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Kern/Lifted.hpp>
#include <Kern/Semigroup.hpp>

#include "KernTest.hpp"

namespace {

using Kern::Either;
using Kern::Identity;
using Kern::NonEmpty;
using Kern::Ordering;

// The element operations count their calls, to show the lifted forms reach
// the elements only where the shapes agree.
struct Counting {
  // Held by pointer so the const call operators can raise it and copies of this object share one
  // total.
  int* calls;
  bool operator()(int a, int b) const {
    ++*calls;
    return a == b;
  }
  // Ordering is tested with different element types on the two sides, so the int is widened to
  // long before comparing.
  Ordering operator()(int a, long b) const {
    ++*calls;
    return Kern::compare(static_cast<long>(a), b);
  }
};

TEST(Lifted, EqAndCompareFollowTheShapeFirst) {
  int calls = 0;
  const Counting c{&calls};
  EXPECT_TRUE(Kern::liftEq(c, std::optional<int>(), std::optional<int>()));
  EXPECT_FALSE(Kern::liftEq(c, std::optional<int>(1), std::optional<int>()));
  EXPECT_EQ(calls, 0);
  // The first elements match, but lengths 2 and 1 already settle the answer, so the count must
  // stay at 0.
  EXPECT_FALSE(Kern::liftEq(c, std::vector<int>{1, 2}, std::vector<int>{1}));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(Kern::liftEq(c, NonEmpty<int>{1, {2}}, NonEmpty<int>{1, {2}}));
  EXPECT_TRUE(Kern::liftEq(c, Identity<int>{3}, Identity<int>{3}));
  EXPECT_FALSE(Kern::liftEq(c, Either<char, int>::left('a'), Either<char, int>::right(1)));
  EXPECT_TRUE(Kern::liftEq(c, std::pair<char, int>('a', 1), std::pair<char, int>('a', 1)));
  struct Case {
    std::vector<int> a;
    std::vector<long> b;
    Ordering o;
  };
  // With an equal prefix the longer list is greater, as {1, 2} against {1}; otherwise the first
  // difference decides, here 2 against 3.
  for (const Case& k : {Case{{}, {}, Ordering::EQ}, Case{{}, {0}, Ordering::LT}, Case{{1, 2}, {1}, Ordering::GT},
                        Case{{1, 2}, {1, 3}, Ordering::LT}})
    EXPECT_EQ(Kern::liftCompare(c, k.a, k.b), k.o);
  EXPECT_EQ(Kern::liftCompare(c, std::optional<int>(), std::optional<long>(0)), Ordering::LT);
  // Right ranks above Left whatever the payloads are.
  EXPECT_EQ(Kern::liftCompare(c, Either<char, int>::right(0), Either<char, long>::left('z')), Ordering::GT);
}

TEST(Lifted, ShowAndReadWithTheElementOperationsPassedIn) {
  // Multiplying by 10 proves the passed function is used: -1 must come out as -10.
  auto sp = [](int d, int x, Kern::String& out) { Kern::showsPrec(d, x * 10, out); };
  auto sl = [](const std::vector<int>& xs, Kern::String& out) { Kern::showList(xs, out); };
  Kern::String out;
  Kern::Show1<Kern::MaybeF>::liftShowsPrec(sp, sl, 11, std::optional<int>(-1), out);
  EXPECT_EQ(KernTest::utf8(out), "(Just (-10))");
  // Showing appends to the string, so it is emptied before each reuse.
  out.clear();
  Kern::Show1<Kern::IdentityF>::liftShowsPrec(sp, sl, 0, Identity<int>{2}, out);
  EXPECT_EQ(KernTest::utf8(out), "Identity 20");

  const auto p = Kern::Read1<Kern::MaybeF>::liftReadPrec(Kern::readPrec<int>(), Kern::readListPrec<int>());
  auto got = Kern::readPrec_to_S(p, 0, U" ( Just (-3) )");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, std::optional<int>(-3));
  // At precedence 11 a bare application does not parse, and failure is an empty result list, not
  // an exception.
  EXPECT_TRUE(Kern::readPrec_to_S(p, 11, U"Just 3").empty());
  using C = Kern::Char;
  const auto e = Kern::Read1<Kern::EitherF<C>>::liftReadPrec(Kern::readPrec<int>(), Kern::readListPrec<int>());
  EXPECT_EQ(Kern::readPrec_to_S(e, 0, U"Left 'x'").at(0).first, (Either<C, int>::left(U'x')));
  const auto q = Kern::Read1<Kern::PairF<C>>::liftReadPrec(Kern::readPrec<int>(), Kern::readListPrec<int>());
  EXPECT_EQ(Kern::readPrec_to_S(q, 0, U"('a',4)").at(0).first, (std::pair<C, int>(U'a', 4)));
  // Non-empty lists read what their Show1 writes; at 6 and above only inside parentheses.
  const auto ne = Kern::Read1<Kern::NonEmptyF>::liftReadPrec(Kern::readPrec<int>(), Kern::readListPrec<int>());
  struct Case {
    int d;
    NonEmpty<int> v;
  };
  // Each value is read back at the precedence it was shown at; 5 is the highest that needs no
  // parentheses.
  for (const Case& c : {Case{0, {1, {2, 3}}}, Case{11, {-4, {}}}, Case{5, {7, {8}}}}) {
    out.clear();
    Kern::Show1<Kern::NonEmptyF>::liftShowsPrec(
        [](int d, int x, Kern::String& o) { Kern::showsPrec(d, x, o); },
        [](const std::vector<int>& xs, Kern::String& o) { Kern::showList(xs, o); }, c.d, c.v, out);
    const auto r = Kern::readPrec_to_S(ne, c.d, out);
    ASSERT_EQ(r.size(), 1u) << KernTest::utf8(out);
    EXPECT_EQ(r[0].first, c.v);
  }
  EXPECT_TRUE(Kern::readPrec_to_S(ne, 6, U"1 :| [2]").empty());
  EXPECT_TRUE(Kern::readPrec_to_S(ne, 0, U"1 :| 2").empty());
}

TEST(Lifted, DeepEvaluationVisitsEveryElement) {
  // Both calls push into this one vector, so it also pins the order: head, tail, then the
  // optional's 4.
  std::vector<int> seen;
  Kern::liftRnf([&seen](int x) { seen.push_back(x); }, NonEmpty<int>{1, {2, 3}});
  Kern::liftRnf([&seen](int x) { seen.push_back(x); }, std::optional<int>(4));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Semigroup, CombinesAndRefusesCountsBelowOne) {
  EXPECT_EQ(Kern::sappend(std::string("ab"), std::string("cd")), "abcd");
  EXPECT_EQ(Kern::sconcat(NonEmpty<std::string>{"a", {"b", "c"}}), "abc");
  EXPECT_EQ(Kern::sconcat(NonEmpty<std::string>{"a", {}}), "a");
  for (int n : {1, 2, 5, 8}) {
    std::string expected;
    for (int i = 0; i < n; ++i) expected += "xy";
    EXPECT_EQ(Kern::stimes(n, std::string("xy")), expected);
  }
  // Zero is refused too, although an empty string exists.
  for (int n : {0, -3})
    EXPECT_EQ(KernTest::errorText([&] { (void)Kern::stimes(n, std::string("x")); }),
              "stimes: positive multiplier expected");
}

}  // namespace

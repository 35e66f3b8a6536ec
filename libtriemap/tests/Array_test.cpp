/*
 * Exercises the strict and lazy array operations under the map by comparing results, visit orders
 * and call counts with fixed values. The tests share only the elems helper and a pair of call
 * counters, so they can run in any order as long as the counters are reset before use. Laziness is
 * observed through deferred cells that count, log or throw when forced, which shows when an
 * operation evaluates an element and not just what it returns. The last test covers the checked
 * variants, which throw Kern::ErrorCall for positions and sizes out of range.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <Data/HashMap/Internal/Array.hpp>
#include <Data/HashMap/Lift.hpp>
#include <Kern/DeepSeq.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Show.hpp>
#include <Language/Lumen/TH/Syntax.hpp>

namespace A = Data::HashMap::Internal::Array;

namespace {

std::vector<int> elems(const A::Array<int>& a) { return A::toList(a); }

TEST(Array, PersistentEditsLeaveTheSourceAlone) {
  const A::Array<int> a{1, 2, 3};
  struct Case {
    const char* what;
    A::Array<int> got;
    std::vector<int> want;
  };
  // Position 3 equals the length of a, so the first insert lands past the last element and must
  // agree with snoc.
  const Case cases[] = {
      {"insert at n appends", A::insert(a, 3, 9), {1, 2, 3, 9}},
      {"snoc", A::snoc(a, 9), {1, 2, 3, 9}},
      {"insert at 0 prepends", A::insert(a, 0, 9), {9, 1, 2, 3}},
      {"insert in the middle", A::insert(a, 1, 9), {1, 9, 2, 3}},
      {"delete first", A::delete_(a, 0), {2, 3}},
      {"delete last", A::delete_(a, 2), {1, 2}},
      {"update", A::update(a, 1, 7), {1, 7, 3}},
      {"delete only element", A::delete_(A::singleton(5), 0), {}},
      {"pair", A::pair(4, 5), {4, 5}},
  };
  for (const auto& c : cases) EXPECT_EQ(elems(c.got), c.want) << c.what;
  // Checked after the whole table is built, so an edit that wrote into the shared source would
  // show here.
  EXPECT_EQ(elems(a), (std::vector<int>{1, 2, 3}));
}

TEST(Array, MutableArraysFreezeWithoutCopy) {
  A::MArray<int> m = A::new_<int>(3, 0);
  A::write(m, 1, 5);
  // The cells {0, 5, 0} lose their last one, leaving {0, 5}.
  A::shrink(m, 2);
  EXPECT_EQ(A::lengthM(m), 2);
  A::Array<int> frozen = A::unsafeFreeze(m);
  EXPECT_EQ(elems(frozen), (std::vector<int>{0, 5}));
  // Equal data pointers prove that freezing hands over the same storage, so a later write through
  // m would change frozen. The thawed c below is a copy, and writing to it leaves frozen as it
  // was.
  EXPECT_EQ(frozen.data(), m.data());
  A::MArray<int> c = A::thaw(frozen, 0, 2);
  A::write(c, 0, 9);
  EXPECT_EQ(elems(frozen), (std::vector<int>{0, 5}));
  A::MArray<int> d = A::new_<int>(4, 0);
  // Arguments are source, source offset, target, target offset and count: {0, 5} lands at
  // positions 2 and 3 of four zeros.
  A::copy(frozen, 0, d, 2, 2);
  EXPECT_EQ(elems(A::unsafeFreeze(d)), (std::vector<int>{0, 0, 0, 5}));
}

TEST(Array, FoldsVisitInTheirOrder) {
  const A::Array<std::string> a{"a", "b", "c"};
  std::vector<std::string> seen;
  // The accumulator grows from the right: "cz", "bcz", "abcz". The string alone would not show the
  // call order, so seen records it as well.
  std::string r = A::foldrPrime(
      [&](const std::string& x, std::string acc) {
        seen.push_back(x);
        return x + acc;
      },
      std::string("z"), a);
  EXPECT_EQ(r, "abcz");
  EXPECT_EQ(seen, (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(A::foldlPrime([](std::string acc, const std::string& x) { return acc + x; }, std::string("z"), a), "zabc");
}

// Kept at namespace scope because memptyS and mappendS are plain functions and cannot capture
// locals. A test that reads the counts has to zero them first.
int memptyCalls = 0, mappendCalls = 0;
std::string memptyS() {
  ++memptyCalls;
  return "";
}
std::string mappendS(std::string a, std::string b) {
  ++mappendCalls;
  return "(" + a + b + ")";
}

TEST(Array, FoldMapNestsToTheRightWithoutMempty) {
  auto id = [](const std::string& x) { return x; };
  memptyCalls = mappendCalls = 0;
  EXPECT_EQ(A::foldMap(id, A::Array<std::string>{"x"}, memptyS, mappendS), "x");
  EXPECT_EQ(memptyCalls + mappendCalls, 0);
  // b and c combine first to "(bc)", then a is put in front; nesting to the left would give
  // "((ab)c)".
  EXPECT_EQ(A::foldMap(id, A::Array<std::string>{"a", "b", "c"}, memptyS, mappendS), "(a(bc))");
  EXPECT_EQ(memptyCalls, 0);
  // With no element to return, the empty array is the case that needs mempty, so the count goes
  // from 0 to 1.
  EXPECT_EQ(A::foldMap(id, A::Array<std::string>{}, memptyS, mappendS), "");
  EXPECT_EQ(memptyCalls, 1);
}

TEST(Array, SameArrayAndAllShortCut) {
  int calls = 0;
  auto eq = [&](int x, int y) {
    ++calls;
    return x == y;
  };
  EXPECT_TRUE(A::sameArray1(eq, A::Array<int>{}, A::Array<int>{}));
  EXPECT_FALSE(A::sameArray1(eq, A::Array<int>{1, 2}, A::Array<int>{1, 2, 3}));
  // Neither call reached eq: two empty arrays have no pairs, and lengths 2 and 3 differ before
  // elements matter.
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(A::sameArray1(eq, A::Array<int>{1, 2, 3}, A::Array<int>{1, 5, 3}));
  // 1 equals 1, 2 differs from 5, and the third pair is not compared.
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(A::all([](int) { return false; }, A::Array<int>{}));
  EXPECT_FALSE(A::all([](int x) { return x < 2; }, A::Array<int>{1, 2, 0}));
  const A::Array<int> a{1};
  EXPECT_TRUE(A::unsafeSameArray(a, a));
  // Equal contents are not enough here; the test is for the same array object.
  EXPECT_FALSE(A::unsafeSameArray(a, A::Array<int>{1}));
}

TEST(Array, UpdateWithEvaluatesAndAlwaysCopies) {
  const A::Array<Kern::Lazy<int>> a{Kern::Lazy<int>(1), Kern::Lazy<int>(2)};
  int calls = 0;
  // The function returns a deferred cell, so calls can reach 1 before b is read only if
  // updateWithPrime forces the result itself.
  auto b = A::updateWithPrime(a, 1, [&](const Kern::Lazy<int>& x) {
    return Kern::Lazy<int>::defer([&calls, x] {
      ++calls;
      return *x;
    });
  });
  EXPECT_EQ(calls, 1);  // evaluated before the copy, though equal to the old value
  EXPECT_FALSE(A::unsafeSameArray(a, b));
  EXPECT_EQ(*b[1], 2);
}

TEST(Array, ShortListLeavesFailingPlaceholders) {
  std::vector<Kern::Lazy<int>> xs{Kern::Lazy<int>(1), Kern::Lazy<int>(2)};
  // Two elements for a count of 3 leave position 2 holding a cell that throws when forced, so
  // building the array and reading position 1 still succeed.
  auto a = A::fromList<Kern::Lazy<int>>(3, xs);
  EXPECT_EQ(A::index(a, 1), 2);
  try {
    A::index(a, 2);
    FAIL() << "placeholder evaluated without failing";
  } catch (const Kern::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "Data.HashMap.Internal.Array: Undefined element");
    ASSERT_TRUE(e.callStack().has_value());
    ASSERT_EQ(e.callStack()->size(), 1u);
    const auto& site = e.callStack()->front();
    EXPECT_EQ(site.function, "error");
    EXPECT_EQ(site.loc.module, "Data.HashMap.Internal.Array");
    EXPECT_EQ(site.loc.file, "./Data/HashMap/Internal/Array");
    EXPECT_EQ(site.loc.startLine, 432);
    EXPECT_EQ(site.loc.startCol, 17);
    EXPECT_EQ(site.loc.endCol, 22);
  }
  // A longer list stops at the count.
  EXPECT_EQ(A::length(A::fromList<Kern::Lazy<int>>(1, xs)), 1);
}

TEST(Array, MapsAndLazyElementsStayUnevaluated) {
  const A::Array<Kern::Lazy<int>> a{Kern::Lazy<int>::failing(Kern::ErrorCall("boom")), Kern::Lazy<int>(3)};
  // Copies and edits never force an element.
  auto b = A::insert(A::delete_(A::update(a, 1, Kern::Lazy<int>(4)), 1), 0, Kern::Lazy<int>(0));
  EXPECT_EQ(A::length(b), 2);
  // The edits give {boom, 4}, then {boom}, then {0, boom}: the failing cell has moved to position
  // 1 and throws only now, when read.
  EXPECT_THROW(A::index(b, 1), Kern::ErrorCall);
  auto m = A::map([](int x) { return x * 2; }, A::Array<int>{1, 2, 3});
  EXPECT_EQ(A::toList(m), (std::vector<int>{2, 4, 6}));
  // The function merely passes the cell on; mapPrime forces that result and so meets the failure
  // at position 0.
  EXPECT_THROW((void)A::mapPrime([](const Kern::Lazy<int>& x) { return x; }, a), Kern::ErrorCall);
}

TEST(Array, DeepEvaluationGoesFromPositionZeroAndStopsAtAFailure) {
  using LI = Kern::Lazy<int>;
  std::vector<int> order;
  // Logs i when forced, not when built. i is captured by value because the deferred body runs
  // after cell has returned.
  auto cell = [&](int i) {
    return LI::defer([&order, i] {
      order.push_back(i);
      return i;
    });
  };
  // Nested deferred values are forced too, through the generic entry point.
  const A::Array<Kern::Lazy<LI>> nested{Kern::Lazy<LI>::defer([&] { return cell(0); }), Kern::Lazy<LI>(cell(1))};
  // Position 0 defers a cell that is itself deferred, so 0 is logged only if both layers are
  // forced.
  Kern::rnf(nested);
  EXPECT_EQ(order, (std::vector<int>{0, 1}));

  order.clear();
  const A::Array<LI> failing{cell(0), LI::failing(Kern::ErrorCall("boom")), cell(2)};
  EXPECT_THROW(A::rnf(failing), Kern::ErrorCall);
  // The failure at position 1 ends the walk, so cell(2) is not run.
  EXPECT_EQ(order, (std::vector<int>{0}));

  std::vector<int> seen;
  A::liftRnf([&](int x) { seen.push_back(x); }, A::Array<int>{3, 1, 2});
  EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
  A::rnfArray(A::Array<int>{});
}

TEST(Array, TraversalsCombineEffectsInPositionOrder) {
  const A::Array<int> a{1, 2, 3};
  // The pair acts as a log beside a value: the vectors are joined in position order while the
  // second parts form the new array.
  auto logged = A::traverse([](int x) { return std::pair<std::vector<int>, int>({x}, x * 10); }, a);
  EXPECT_EQ(logged.first, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(A::toList(logged.second), (std::vector<int>{10, 20, 30}));
  std::vector<int> seen;
  auto stopped = A::traverse(
      [&](int x) {
        seen.push_back(x);
        return x == 2 ? std::optional<int>() : std::optional<int>(x);
      },
      a);
  EXPECT_FALSE(stopped);
  // The empty optional for 2 stops the traversal before 3 is visited.
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  // The optional itself is full and only the cell inside it fails, which separates traverse from
  // traversePrime below.
  auto failing = [](int) { return std::optional<Kern::Lazy<int>>(Kern::Lazy<int>::failing(Kern::ErrorCall("x"))); };
  EXPECT_TRUE(A::traverse(failing, a));  // stored unevaluated
  EXPECT_THROW((void)A::traversePrime(failing, a), Kern::ErrorCall);
}

TEST(Array, TextFormIsTheListForm) {
  EXPECT_EQ(Kern::show(A::Array<int>{1, 2, 3}), U"[1,2,3]");
  EXPECT_EQ(Kern::show(A::Array<int>{}), U"[]");
  Kern::String out;
  // Precedence 11 would put parentheses around a bare -1; inside the brackets neither the list nor
  // the element gets them.
  Kern::showsPrec(11, A::Array<int>{-1}, out);
  EXPECT_EQ(out, U"[-1]");
}

TEST(Array, QuotationRebuildsThroughFromListPrime) {
  namespace S = Language::Lumen::TH::Syntax;
  const S::Exp f = S::VarE{S::mkNameG_v("libtriemap", "Data.HashMap.Internal.Array", "fromList'")};
  // Application takes one argument at a time: fromList' is applied to the length 2, then to the
  // list [7, 8].
  const S::Exp want =
      S::AppE{S::AppE{f, S::LitE{S::IntegerL(2)}}, S::ListE{{S::LitE{S::IntegerL(7)}, S::LitE{S::IntegerL(8)}}}};
  EXPECT_EQ(S::lift(A::Array<int>{7, 8}), want);
  EXPECT_EQ(S::liftTyped(A::Array<int>{7, 8}).unType(), want);
}

TEST(Array, CheckedBuildersRejectBadPositions) {
  const A::Array<int> a{1, 2};
  A::MArray<int> m = A::new_<int>(2, 0);
  struct Case {
    const char* what;
    // Holding the call in a function delays it, so the throw happens inside EXPECT_THROW and not
    // while the table is built.
    std::function<void()> run;
  };
  // Both a and m have length 2, so most cases sit just past the limit: index 2, insert at 3,
  // shrink to 3. The copy starts at 1 and takes 2 elements, which would need position 2.
  const Case cases[] = {
      {"index past end", [&] { (void)A::checked::index(a, 2); }},
      {"index negative", [&] { (void)A::checked::index(a, -1); }},
      {"insert past n", [&] { (void)A::checked::insert(a, 3, 0); }},
      {"delete past end", [&] { (void)A::checked::delete_(a, 2); }},
      {"update negative", [&] { (void)A::checked::update(a, -1, 0); }},
      {"write past end", [&] { A::checked::write(m, 2, 0); }},
      {"copy overrun", [&] { A::checked::copy(a, 1, m, 0, 2); }},
      {"shrink growing", [&] { A::checked::shrink(m, 3); }},
      {"new negative", [&] { (void)A::checked::new_<int>(-1, 0); }},
      {"fromList short",
       [&] {
         (void)A::checked::fromList<int>(3, std::vector<int>{1, 2});
       }},
  };
  for (const auto& c : cases) EXPECT_THROW(c.run(), Kern::ErrorCall) << c.what;
  // Inserting at the length itself is allowed, which is why the rejected insert above uses 3.
  EXPECT_EQ(A::toList(A::checked::insert(a, 2, 3)), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(A::toList(A::checked::fromList<int>(2, std::vector<int>{4, 5})), (std::vector<int>{4, 5}));
}

}  // namespace

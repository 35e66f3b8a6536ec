// Parentheses around composite values: every parse, and linear time for deep nesting.
#include <Kern/Read.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <Kern/Show.hpp>

#include "ReadTest.hpp"

using namespace Kern;
using KernTest::utf8;
using ReadTest::Tree;
using ReadTest::Twice;

// ---- parentheses around composite values ---------------------------------------------------

namespace {
// An infix constructor of precedence 6, as a derived reader builds it.
struct Plus {
  long l;
  long r;
  // The linear-time test compares the result of readMaybe with a Plus through this operator, so a
  // read that gives the wrong operands fails there just like one that gives nothing.
  friend bool operator==(const Plus&, const Plus&) = default;
};
}  // namespace

template <>
struct Kern::Read<Plus> : Kern::ReadDefaults<Plus> {
  static ReadPrec<Plus> readPrec() {
    // parens lets the infix form stand bare or inside any number of pairs. Bare, it needs a
    // surrounding precedence of 6 or less: "1 :+ 2" at 7 gives no parse, while "(1 :+ 2)" would,
    // because the precedence starts again inside the parentheses.
    return parens(readInfixCon(
        6, U":+", [](long l, long r) { return Plus{l, r}; }, Kern::readPrec<long>(), Kern::readPrec<long>()));
  }
};
template <>
struct Kern::Show<Plus> : Kern::ShowDefaults<Plus> {
  static void showsPrec(int d, const Plus& p, String& out) {
    showInfixConstructor(d, 6, p.l, " :+ ", p.r, out);
  }
};
template <>
struct Kern::Show<Tree> : Kern::ShowDefaults<Tree> {
  // The depth stands in for the whole tree, so "((Node ((Leaf))))" is expected as "Tree 1": one
  // Node around a Leaf, with the parentheses adding nothing to the count.
  static void showsPrec(int d, const Tree& t, String& out) { showConstructor(d, "Tree", out, t.depth); }
};
template <>
struct Kern::Show<Twice> : Kern::ShowDefaults<Twice> {
  // Showing n tells the two readings of one "x" apart: they appear as "Twice 1" and "Twice 2" in
  // the table's ambiguous row.
  static void showsPrec(int d, const Twice& t, String& out) { showConstructor(d, "Twice", out, t.n); }
};

namespace {
// Every parse at precedence d as "value|rest", then readEither's verdict.
template <class T>
std::string allParses(int d, StringView text) {
  // Two entry points run over the same text. The list part uses d and keeps parses that stop
  // early; the verdict part is not given d. So "1 :+ 2" at 7 lists nothing and still ends in "= 1
  // :+ 2", while "(1,2))" at 0 lists a parse with rest ")" and ends in the error message.
  std::string out;
  for (const auto& [x, rest] : readsPrec<T>(d, text)) out += showUtf8(x) + "|" + utf8(rest) + "; ";
  const auto whole = readEither<T>(text);
  out += whole.isRight() ? "= " + showUtf8(whole.fromRight()) : whole.fromLeft();
  return out;
}

// Opening and closing counts are equal by construction, and n = 0 gives inner unchanged.
// wrapped(2, U"1") is "((1))".
String wrapped(std::size_t n, StringView inner) {
  String s(n, U'(');
  s += inner;
  s.append(n, U')');
  return s;
}
}  // namespace

TEST(ReadPrec, ParenthesesAroundCompositeValuesTable) {
  struct Case {
    // A plain function pointer hides the type being read, so instantiations of allParses for
    // pairs, tuples, lists and the rest fit in one table.
    std::string (*run)(int, StringView);
    int d;
    const char32_t* text;
    const char* expected;
  };
  using P = std::pair<long, long>;
  using T3 = std::tuple<long, long, long>;
  // Rows with one parenthesis too few expect no parse at all, and rows with one too many expect a
  // parse that leaves ")" behind. Pairs in the wrong place matter too: "((1,2),3)" is a pair
  // inside a pair and must not be flattened into a triple.
  const Case cases[] = {
      {allParses<P>, 0, U"(1,2)", "(1,2)|; = (1,2)"},
      {allParses<P>, 11, U" ( ( 1 , 2 ) ) x", "(1,2)| x; Prelude.read: no parse"},
      {allParses<P>, 0, U"((1),((2)))", "(1,2)|; = (1,2)"},
      {allParses<P>, 0, U"(((1)),2)", "(1,2)|; = (1,2)"},
      {allParses<P>, 0, U"((-1),2)", "(-1,2)|; = (-1,2)"},
      {allParses<P>, 0, U"(-1,-2)", "(-1,-2)|; = (-1,-2)"},
      {allParses<P>, 0, U"((1,2)", "Prelude.read: no parse"},
      {allParses<P>, 0, U"(1,2))", "(1,2)|); Prelude.read: no parse"},
      {allParses<P>, 0, U"((1,2)))", "(1,2)|); Prelude.read: no parse"},
      {allParses<P>, 0, U"(((1,2),3))", "Prelude.read: no parse"},
      {allParses<P>, 0, U"(1,(2)", "Prelude.read: no parse"},
      {allParses<P>, 0, U"()", "Prelude.read: no parse"},
      {allParses<T3>, 0, U"((1,(2),3))", "(1,2,3)|; = (1,2,3)"},
      {allParses<T3>, 0, U"(((1,2,3)) )", "(1,2,3)|; = (1,2,3)"},
      {allParses<T3>, 0, U"((1,2),3)", "Prelude.read: no parse"},
      {allParses<NonEmpty<long>>, 0, U"((1 :| [2]))", "1 :| [2]|; = 1 :| [2]"},
      {allParses<NonEmpty<long>>, 0, U"(1) :| ([2])", "1 :| [2]|; = 1 :| [2]"},
      {allParses<NonEmpty<long>>, 6, U"1 :| []", "= 1 :| []"},
      {allParses<NonEmpty<long>>, 6, U"(1 :| [])", "1 :| []|; = 1 :| []"},
      {allParses<NonEmpty<long>>, 0, U"(-1) :| []", "-1 :| []|; = -1 :| []"},
      {allParses<NonEmpty<long>>, 7, U"-1 :| []", "= -1 :| []"},
      {allParses<NonEmpty<long>>, 0, U"-1 :| []", "-1 :| []|; = -1 :| []"},
      {allParses<Plus>, 0, U"((1 :+ 2))", "1 :+ 2|; = 1 :+ 2"},
      {allParses<Plus>, 0, U"(1) :+ (2)", "1 :+ 2|; = 1 :+ 2"},
      {allParses<Plus>, 7, U"1 :+ 2", "= 1 :+ 2"},
      {allParses<Plus>, 0, U"1 :+ 2 :+ 3", "1 :+ 2| :+ 3; Prelude.read: no parse"},
      {allParses<Plus>, 0, U"((1 :+ 2)", "Prelude.read: no parse"},
      {allParses<std::vector<P>>, 0, U"([((1,2)),(3,4)])", "[(1,2),(3,4)]|; = [(1,2),(3,4)]"},
      {allParses<std::optional<P>>, 0, U"Just ((1,2))", "Just (1,2)|; = Just (1,2)"},
      {allParses<std::optional<P>>, 0, U"((Just (1,2)))", "Just (1,2)|; = Just (1,2)"},
      {allParses<std::pair<Twice, long>>, 0, U"((x,(1)))", "(Twice 1,1)|; (Twice 2,1)|; Prelude.read: ambiguous parse"},
      {allParses<std::pair<Twice, long>>, 0, U"((x),1)", "Prelude.read: no parse"},
      {allParses<Tree>, 0, U"((Node ((Leaf))))", "Tree 1|; = Tree 1"},
  };
  // The text and precedence are printed on failure because the rows have no names, and EXPECT
  // rather than ASSERT lets the remaining rows run.
  for (const auto& c : cases) EXPECT_EQ(c.run(c.d, c.text), c.expected) << utf8(c.text) << " at " << c.d;
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// The answer is kept in a macro because __has_feature can be used only where the compiler defines
// it; the condition below must also work on compilers that do not.
#define READ_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(READ_TEST_SANITIZED)
constexpr std::chrono::seconds kQuickRead{30};  // sanitised, unoptimised code runs up to 30 times slower
#else
// The limit applies to each case separately. With 100000 pairs, work that grows with the square of
// the depth would be around 10^10 steps, far beyond a second, whereas a linear read has ample
// room.
constexpr std::chrono::seconds kQuickRead{1};
#endif

// The calling thread's processor time: other work on a busy machine does not count.
std::chrono::nanoseconds threadTime() {
  timespec t;
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  // The two fields are added as durations, and the sum takes the finer unit, so no fraction of a
  // second is lost.
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

TEST(ReadPrec, DeeplyParenthesisedCompositeValuesReadInLinearTime) {
  // 10^5 pairs of parentheses around a value whose components have parentheses readers of their own.
  const std::size_t n = 100000;
  struct Case {
    const char* name;
    // The comparison with the expected value happens inside the function, so a failed read (an
    // empty optional) gives false and the table needs no result type.
    bool (*reads)(const String&);
    String inner;
    std::size_t innerDepth;  // parentheses around the first component instead
  };
  const Case cases[] = {
      {"pair", [](const String& s) { return readMaybe<std::pair<long, long>>(s) == std::pair<long, long>(1, 2); },
       U"(1,2)", 0},
      {"pair, first deep",
       [](const String& s) { return readMaybe<std::pair<long, long>>(s) == std::pair<long, long>(1, 2); },
       U",2)", n},
      {"triple",
       [](const String& s) { return readMaybe<std::tuple<long, long, long>>(s) == std::tuple<long, long, long>(1, 2, 3); },
       U"(1,2,3)", 0},
      {"non-empty", [](const String& s) { return readMaybe<NonEmpty<long>>(s) == NonEmpty<long>{1, {2}}; },
       U"1 :| [2]", 0},
      {"infix constructor", [](const String& s) { return readMaybe<Plus>(s) == Plus{1, 2}; }, U"1 :+ 2", 0},
      {"list of pairs",
       [](const String& s) {
         return readMaybe<std::vector<std::pair<long, long>>>(s) == std::vector<std::pair<long, long>>{{1, 2}};
       },
       U"[(1,2)]", 0},
  };
  for (const auto& c : cases) {
    // With innerDepth set, inner holds just the text after the first component: n = 2 and U",2)"
    // would give "((" + "(" + "((1))" + ",2)" + "))". Here that makes 200001 opening parentheses,
    // in two deep groups. The text is built before the clock starts, so its cost is not measured.
    String text = wrapped(n, c.innerDepth ? U"(" + wrapped(c.innerDepth, U"1") + c.inner : c.inner);
    const auto start = threadTime();
    EXPECT_TRUE(c.reads(text)) << c.name;
    // The difference covers the read and its comparison. It is checked even when the value was
    // wrong, so one run reports both kinds of failure.
    EXPECT_LT(threadTime() - start, kQuickRead) << c.name;
  }
}

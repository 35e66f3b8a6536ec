// Deep nesting, long inputs and readers shared between threads.
#include <Kern/Read.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ReadTest.hpp"

using namespace Kern;
using ReadTest::Tree;

// ---- nesting ---------------------------------------------------------------------------

TEST(ReadPrec, DeepNestingAndLongListsDoNotExhaustTheStack) {
  const std::size_t n = 200000;
  String nested(n, U'(');
  nested += U"5";
  nested.append(n, U')');
  EXPECT_EQ(readMaybe<int>(nested), std::optional<int>(5));

  String big = U"[";
  std::vector<int> expected;
  for (int i = 0; i < 100000; ++i) {
    if (i) big += U", ";
    big += String(1, U'0' + static_cast<Char>(i % 10));
    expected.push_back(i % 10);
  }
  big += U"]";
  EXPECT_EQ(readMaybe<std::vector<int>>(big), std::optional<std::vector<int>>(expected));
}

TEST(ReadPrec, RecursiveReadersStopAtTheNestingLimit) {
  auto nodes = [](int n) {
    String s;
    for (int i = 0; i < n; ++i) s += U"Node (";
    s += U"Leaf";
    s.append(static_cast<std::size_t>(n), U')');
    return s;
  };
  EXPECT_EQ(readMaybe<Tree>(nodes(3)), std::optional<Tree>(Tree{3}));
  EXPECT_EQ(readMaybe<Tree>(nodes(maxReadNesting - 1)), std::optional<Tree>(Tree{maxReadNesting - 1}));
  // Deeper texts have no parse instead of overflowing the stack; the reader still works afterwards.
  EXPECT_EQ(readMaybe<Tree>(nodes(50000)), std::nullopt);
  EXPECT_EQ(readMaybe<Tree>(U"Node Leaf"), std::optional<Tree>(Tree{1}));
  // A left-recursive grammar ends too, with the parses its other alternative gives.
  struct Left {
    static ReadP<int> expr() {
      return delayP([] { return alt(expr().followedBy(char_(U'+')), char_(U'1').map([](Char) { return 1; })); });
    }
  };
  EXPECT_EQ(readP_to_S(Left::expr(), U"1++").size(), 3u);
}

TEST(ReadPrec, ReadersAreSharedSafelyBetweenThreads) {
  // Every thread builds and runs the same cached and delayed readers at once.
  std::vector<std::thread> threads;
  std::vector<int> ok(8, 0);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([t, &ok] {
      bool all = true;
      for (int i = 0; i < 200; ++i) {
        all = all && readMaybe<Tree>(U"Node (Node Leaf)") == std::optional<Tree>(Tree{2});
        all = all && readMaybe<std::vector<std::optional<double>>>(U"[Just 1.5, Nothing]")->size() == 2;
        all = all && readMaybe<std::pair<int, String>>(U"(1, \"x\")").has_value();
      }
      ok[static_cast<std::size_t>(t)] = all ? 1 : 0;
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(ok, std::vector<int>(8, 1));
}

// ---- what the text does not pay for --------------------------------------------------

namespace {
// A number n that asks n units of the read's budget for its text: n, or -1
// when they are refused.
ReadPrec<std::int64_t> asking() {
  return ReadPrec<std::int64_t>([](StringView in, std::size_t pos, int d, ReadResults<std::int64_t>& out) {
    ReadResults<Lexeme> ls;
    lexP().run(in, pos, d, ls);
    for (auto& [l, end] : ls) {
      if (l.kind() != Lexeme::Kind::Number) continue;
      const auto n = static_cast<std::int64_t>(*numberToWord64(l.number()));
      out.emplace_back(takeUnpaid(in, pos, end, n) ? n : -1, end);
    }
  });
}
template <class T>
ReadPrec<std::pair<T, T>> twice(ReadPrec<T> p) {
  return p.bind([p](T x) { return p.map([x](T y) { return std::pair<T, T>(x, y); }); });
}
template <class T>
std::vector<T> valuesOf(const std::vector<std::pair<T, String>>& rs) {
  std::vector<T> out;
  for (const auto& r : rs) out.push_back(r.first);
  return out;
}
}  // namespace

// A read has one budget of 2^20 units and one more per character, however
// its values nest; each read has its own, a piece of text read again takes
// once, and a read inside another takes from the outer one's.
TEST(ReadPrec, OneReadHasOneBudgetForWhatItsTextDoesNotPayFor) {
  using P = std::pair<std::int64_t, std::int64_t>;
  const auto pairs = [](const ReadPrec<std::int64_t>& p, const char32_t* text) {
    return valuesOf(readPrec_to_S(twice(p), minPrec, String(text)));
  };
  EXPECT_EQ(pairs(asking(), U"1048576 10"), std::vector<P>{P(1048576, 10)});
  EXPECT_EQ(pairs(asking(), U"1048576 11"), std::vector<P>{P(1048576, -1)});
  // Separate reads, each its own budget.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(valuesOf(readPrec_to_S(asking(), minPrec, String(U"1048576"))), std::vector<std::int64_t>{1048576});
  // Alternatives that read the same text take once.
  EXPECT_EQ(valuesOf(readPrec_to_S(alt(asking(), asking()), minPrec, String(U"1048576"))),
            (std::vector<std::int64_t>{1048576, 1048576}));
  // A read inside another, over the rest of the text, takes from the outer
  // read's budget and knows the text it took for.
  const auto inner = readS_to_Prec([](int d, const String& s) { return readPrec_to_S(asking(), d, s); });
  EXPECT_EQ(pairs(inner, U"1048576 1048576"), std::vector<P>{P(1048576, -1)});
  EXPECT_EQ(valuesOf(readPrec_to_S(alt(inner, asking()), minPrec, String(U"1048576"))),
            (std::vector<std::int64_t>{1048576, 1048576}));
  // A parser run by itself measures each request alone.
  ReadResults<P> direct;
  twice(asking()).run(U"1048576 1048576", 0, minPrec, direct);
  ASSERT_EQ(direct.size(), 1u);
  EXPECT_EQ(direct[0].first, P(1048576, 1048576));
}

// A read inside another over a text of its own (here a string literal the
// outer read decoded) takes for its pieces apart: alike texts, which sit at
// the same distances from their ends, must not share what one of them took.
TEST(ReadPrec, InnerReadsOfTextsOfTheirOwnEachTakeFromTheBudget) {
  const ReadPrec<std::int64_t> quoted([](StringView in, std::size_t pos, int d, ReadResults<std::int64_t>& out) {
    ReadResults<Lexeme> ls;
    lexP().run(in, pos, d, ls);
    for (auto& [l, end] : ls) {
      if (l.kind() != Lexeme::Kind::String) continue;
      const String inner = l.text();
      for (const auto& [n, rest] : readPrec_to_S(asking(), minPrec, inner))
        if (rest.empty()) out.emplace_back(n, end);
    }
  });
  const auto listOf = [&](const char32_t* text) { return valuesOf(readPrec_to_S(list(quoted), minPrec, String(text))); };
  using V = std::vector<std::int64_t>;
  EXPECT_EQ(listOf(U"[\"1048576\", \"1048576\"]"), (std::vector<V>{V{1048576, -1}}));
  EXPECT_EQ(listOf(U"[\"1000000\", \"10\", \"10\"]"), (std::vector<V>{V{1000000, 10, 10}}));
  // Forty alike arrays of a million unpaid positions each: one fits, the rest are refused.
  String many = U"[";
  for (int i = 0; i < 40; ++i) many += String(i ? U", " : U"") + U"\"1000000\"";
  many += U"]";
  const auto got = listOf(many.c_str());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0][0], 1000000);
  EXPECT_EQ(std::count(got[0].begin(), got[0].end(), -1), 39);
}

// A parser run by hand inside a read, over a string the element reader
// decoded and frees before the next one: the next alike string is usually
// given the same place, yet it must take from the budget again, whether the
// hand-run parser asks itself or through a read inside it.
TEST(ReadPrec, TextsRunByHandInsideAReadEachTakeFromTheBudget) {
  using Inner = std::function<void(StringView, int, ReadResults<std::int64_t>&)>;
  const auto viaRead = readS_to_Prec([](int d, const String& s) { return readPrec_to_S(asking(), d, s); });
  const std::vector<std::pair<const char*, Inner>> hands = {
      {"asking", [](StringView in, int d, ReadResults<std::int64_t>& rs) { asking().run(in, 0, d, rs); }},
      {"a read inside", [&](StringView in, int d, ReadResults<std::int64_t>& rs) { viaRead.run(in, 0, d, rs); }},
  };
  for (const auto& named : hands)
    for (const int count : {40, 400}) {
      SCOPED_TRACE(std::string(named.first) + ", " + std::to_string(count));
      const Inner& hand = named.second;
      const ReadPrec<std::int64_t> quoted(
          [&hand](StringView in, std::size_t pos, int d, ReadResults<std::int64_t>& out) {
            ReadResults<Lexeme> ls;
            lexP().run(in, pos, d, ls);
            for (auto& [l, end] : ls) {
              if (l.kind() != Lexeme::Kind::String) continue;
              const String inner = l.text();
              ReadResults<std::int64_t> rs;
              hand(inner, d, rs);
              for (const auto& [n, at] : rs)
                if (at == inner.size()) out.emplace_back(n, end);
            }
          });
      String many = U"[";
      for (int i = 0; i < count; ++i) many += String(i ? U", " : U"") + U"\"100000\"";
      many += U"]";
      // 2^20 units and one per character: ten of 10^5 fit, the rest are refused.
      const auto got = valuesOf(readPrec_to_S(list(quoted), minPrec, many));
      ASSERT_EQ(got.size(), 1u);
      ASSERT_EQ(got[0].size(), static_cast<std::size_t>(count));
      EXPECT_EQ(std::count(got[0].begin(), got[0].end(), 100000), 10);
      EXPECT_EQ(std::count(got[0].begin(), got[0].begin() + 10, 100000), 10);
    }
  // Part of the read's own text, run by hand, is that text: read again, by
  // hand or not, it takes once.
  const ReadPrec<std::int64_t> viewed([](StringView in, std::size_t pos, int d, ReadResults<std::int64_t>& out) {
    ReadResults<std::int64_t> rs;
    asking().run(in.substr(0, in.find(U' ', pos)), pos, d, rs);
    out.insert(out.end(), rs.begin(), rs.end());
  });
  using V = std::vector<std::int64_t>;
  EXPECT_EQ(valuesOf(readPrec_to_S(alt(viewed, viewed), minPrec, String(U"1048576 x"))), (V{1048576, 1048576}));
  EXPECT_EQ(valuesOf(readPrec_to_S(alt(viewed, asking()), minPrec, String(U"1048576 x"))), (V{1048576, 1048576}));
}

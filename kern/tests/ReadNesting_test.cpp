// Deep nesting, long inputs and readers shared between threads.
#include <Kern/Read.hpp>

#include <gtest/gtest.h>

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

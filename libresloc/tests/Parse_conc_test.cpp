// The shared rule constants under concurrent first use and concurrent runs:
// every thread gets the answers a single thread gets.
#include "KernTest.hpp"

#include <Network/URI.hpp>
#include <Network/URI/Scan.hpp>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Network::URI;

TEST(ParseConc, ThreadsShareTheGrammar) {
  // Zones and future literals go through the combinator rules, whose
  // constants are built on first use; start all threads before any use.
  const std::vector<std::string> texts = {"s://[fe80::1%25eth0]:80/p", "//[v7.abc]/x?y", "s://[::1%25]",
                                          "http://example.com/a/b?c#d", "//[v12.x]"};
  std::atomic<bool> go{false};
  std::atomic<int> mismatches{0};
  std::vector<std::optional<URI>> firsts(texts.size());
  std::vector<std::thread> ts;
  for (int t = 0; t < 4; ++t)
    ts.emplace_back([&] {
      while (!go.load()) std::this_thread::yield();
      std::vector<std::optional<URI>> mine;
      for (int round = 0; round < 200; ++round)
        for (std::size_t i = 0; i < texts.size(); ++i) {
          auto u = parseURIReference(std::string_view(texts[i]));
          if (round == 0) mine.push_back(u);
          else if (u != mine[i]) ++mismatches;
        }
      static std::atomic<int> seen{0};
      if (seen++ == 0) firsts = mine;
    });
  go = true;
  for (auto& t : ts) t.join();
  EXPECT_EQ(mismatches.load(), 0);
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(firsts[i], detail::parseByGrammar(Kern::fromUtf8(texts[i]), detail::Top::URIReference)) << texts[i];
  EXPECT_TRUE(firsts[0] && firsts[1] && firsts[3]);
  EXPECT_FALSE(firsts[2] || firsts[4]);
}

}  // namespace

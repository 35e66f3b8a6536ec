// The shared cell over values whose copies throw at the N-th one: a modify
// or write that fails leaves the value it found, whole, and the cell usable.
#include <System/Random/SplitMix/Shared.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <utility>

namespace R = System::Random;

namespace {

// Two words that a whole value keeps equal; its copy and assignment count
// down and throw at zero, the assignment between its two words.
struct Pair {
  static inline int left = -1;
  std::uint64_t a, b;
  Pair(std::uint64_t x, std::uint64_t y) : a(x), b(y) {}
  Pair(const Pair& o) : a(o.a), b(o.b) { tick(); }
  Pair& operator=(const Pair& o) {
    a = o.a;
    tick();
    b = o.b;
    return *this;
  }
  static void tick() {
    if (left > 0 && --left == 0) throw std::runtime_error("copy");
  }
};

TEST(Shared, AModifyOrWriteWhoseCopyThrowsLeavesTheValueWhole) {
  for (int n = 1; n <= 8; ++n)
    for (const bool modify : {true, false}) {
      R::Shared<Pair> cell(Pair{1, 1});
      Pair::left = n;
      bool threw = false;
      try {
        if (modify)
          (void)cell.modify([](const Pair& g) { return std::pair(0, Pair{g.a + 1, g.b + 1}); });
        else
          cell.write(Pair{2, 2});
      } catch (const std::runtime_error&) {
        threw = true;
      }
      Pair::left = -1;
      const Pair v = cell.read();
      EXPECT_EQ(v.a, v.b) << "copy " << n << (modify ? " of a modify" : " of a write");
      EXPECT_EQ(v.a, threw ? 1u : 2u) << "copy " << n << (modify ? " of a modify" : " of a write");
      (void)cell.modify([](const Pair& g) { return std::pair(0, Pair{g.a + 1, g.b + 1}); });
      EXPECT_EQ(cell.read().a, v.a + 1);
    }
}

TEST(Shared, OverBool) {
  R::Shared<bool> cell(false);
  EXPECT_EQ(cell.modify([](bool g) { return std::pair(g ? 1 : 2, !g); }), 2);
  EXPECT_TRUE(cell.read());
  cell.write(false);
  EXPECT_FALSE(cell.read());
}

}  // namespace

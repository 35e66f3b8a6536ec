/*
 * Checks how Kern::rnf forces nested lazies, which failure escapes it, and what it does with a
 * type's own rnf or a plain value. Thunks that count their runs show what has been forced, and
 * thunks that throw Kern::ErrorCall show where forcing stopped.
 */
#include <gtest/gtest.h>

#include <string>

#include <Kern/DeepSeq.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Identity.hpp>
#include <Kern/Ordering.hpp>

namespace {

using Kern::Lazy;

Lazy<int> failingInt(const char* text) { return Lazy<int>::failing(Kern::ErrorCall(text)); }

struct Holder {
  Lazy<int> inner;
};
// Sits in Holder's own namespace, where argument-dependent lookup can find it from within
// Kern::rnf.
void rnf(const Holder& h) { Kern::rnf(h.inner); }

TEST(DeepSeq, ForcesEveryLazyReachableThroughContainers) {
  int runs = 0;
  auto counted = [&runs](int v) {
    return Lazy<int>::defer([&runs, v] {
      ++runs;
      return v;
    });
  };
  std::vector<std::optional<std::pair<Lazy<int>, Kern::Either<int, Lazy<int>>>>> xs;
  xs.push_back(std::make_pair(counted(1), Kern::Either<int, Lazy<int>>(Kern::Right(counted(2)))));
  xs.push_back(std::nullopt);
  Lazy<std::vector<Lazy<int>>> nested = Lazy<std::vector<Lazy<int>>>::defer([&] {
    return std::vector<Lazy<int>>{counted(3), counted(4)};
  });
  Kern::rnf(xs);
  // The nullopt slot adds nothing, and nested is still unforced, so 3 and 4 have not been counted.
  EXPECT_EQ(runs, 2);
  Kern::rnf(nested);
  EXPECT_EQ(runs, 4);
  EXPECT_TRUE(nested.value()[1].isEvaluated());
}

TEST(DeepSeq, TheFirstFailureInOrderPropagates) {
  std::vector<Lazy<int>> xs{Lazy<int>(1), failingInt("first"), failingInt("second")};
  try {
    Kern::rnf(xs);
    FAIL() << "expected a failure";
  } catch (const Kern::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "first");
  }
}

TEST(DeepSeq, UsesATypesOwnRnfAndLeavesPlainValuesAlone) {
  Holder h{failingInt("inside")};
  EXPECT_THROW(Kern::rnf(h), Kern::ErrorCall);
  std::string s = "plain";
  // Equal addresses prove that force hands back its argument, not a copy.
  EXPECT_EQ(&Kern::force(s), &s);
  EXPECT_EQ(Kern::deepseq(std::vector<int>{1, 2}, 7), 7);
}

TEST(DeepSeq, TheLayersOwnTypesWithoutAnRnfAreLeftAlone) {
  // Lookup finds the generic rnf for these; it must not call itself.
  Kern::rnf(Kern::Ordering::LT);
  Kern::rnf(Kern::Identity<int>{3});
  SUCCEED();
}

}  // namespace

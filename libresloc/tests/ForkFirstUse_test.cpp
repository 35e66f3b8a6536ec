// A child forked while another thread makes the first use of a value the
// library makes lazily (the grammar's rules, which the rare hosts go
// through) makes that use too, and finishes.
#include <Network/URI.hpp>

#include <gtest/gtest.h>

#include "FirstUseFork.hpp"

namespace {

TEST(ForkFirstUse, AChildForkedAmidAnotherThreadsFirstUseFinishesIt) {
  EXPECT_EQ(KernTest::failedFirstUses({
                {"parseURI", [] { (void)Network::URI::parseURI(std::string_view("http://[v7.future]/b?c#d")); }},
                {"parseURIReference",
                 [] { (void)Network::URI::parseURIReference(Kern::StringView(U"//[fe80::1%25eth0]/x")); }},
            }),
            "");
}

}  // namespace

// A child forked while another thread makes the first use of a value the
// library makes lazily (the environment checks, the codes, the report
// readers) makes that use too, and finishes.
#include <System/Console/ANSI.hpp>
#include <System/Console/ANSI/Internal.hpp>

#include <gtest/gtest.h>

#include "FirstUseFork.hpp"

namespace {

namespace A = System::Console::ANSI;

TEST(ForkFirstUse, AChildForkedAmidAnotherThreadsFirstUseFinishesIt) {
  EXPECT_EQ(KernTest::failedFirstUses({
                {"isNotDumb", [] { (void)A::Internal::isNotDumb(); }},
                {"insideEmacs", [] { (void)A::Internal::insideEmacs(); }},
                {"clearScreenCode", [] { (void)A::clearScreenCode(); }},
                {"cursorPosition", [] { (void)A::cursorPosition(); }},
            }),
            "");
}

}  // namespace

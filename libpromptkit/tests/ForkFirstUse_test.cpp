// A child forked while another thread makes the first use of a value the
// library makes lazily (the key maps, the preferences) makes that use too, and finishes.
#include <System/Console/Promptly/Emacs.hpp>
#include <System/Console/Promptly/Prefs.hpp>
#include <System/Console/Promptly/Vi.hpp>

#include <gtest/gtest.h>

#include "FirstUseFork.hpp"

namespace {

TEST(ForkFirstUse, AChildForkedAmidAnotherThreadsFirstUseFinishesIt) {
  EXPECT_EQ(KernTest::failedFirstUses({
                {"emacsCommands", [] { (void)System::Console::Promptly::Emacs::emacsCommands(); }},
                {"viKeyCommands", [] { (void)System::Console::Promptly::Vi::viKeyCommands(); }},
                {"defaultPrefs", [] { (void)System::Console::Promptly::Prefs::defaultPrefs(); }},
            }),
            "");
}

}  // namespace

// A child forked while another thread of its parent reads the terminal
// database looks terminals up too: the database's lock is never left taken
// by a thread the child does not have.
#include <System/Console/Promptly/Backend/TermCaps.hpp>
#include <System/Console/Promptly/Backend/Terminfo.hpp>

#include <gtest/gtest.h>

#include <functional>

#include "ForkRace.hpp"

namespace {

namespace TC = System::Console::Promptly::Backend::TermCaps;
namespace TI = System::Console::Promptly::Backend::Terminfo;

TEST(ForkLocks, AChildLooksUpTerminalsWhileAnotherThreadDoes) {
  const TC::Terminal xterm = TC::setupTerm("xterm");
  const struct {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"setupTerm", [] { (void)TC::setupTerm("xterm"); }},
      {"getStr", [&] { (void)TC::getStr(xterm, "cup"); }},
      {"buildActions", [&] { (void)TI::buildActions(xterm); }},
  };
  for (const auto& c : cases) EXPECT_EQ(KernTest::childrenForkedAmidCalls(c.call, 60), "") << c.name;
}

}  // namespace

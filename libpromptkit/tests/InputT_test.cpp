/*
 * Drives the scopes around a line-input session: a history cell tied to a file, preferences read
 * from the home directory, a terminal opened and closed around an action, and the command context
 * made for each line. Real files in a temporary directory and an in-memory terminal stand in for
 * the user's setup, with HOME pointed at the directory where preferences matter. Most checks look
 * at order and lifetime: what is loaded before the action, what is written after it, and what the
 * action may still refer to once its runner returns. Histories are newest first, both in the file
 * and in memory.
 */
#include <System/Console/Promptly/InputT.hpp>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/MemoryTerm.hpp"
#include "support/TempDir.hpp"

namespace {

namespace PK = System::Console::Promptly;
using namespace PK::InputT;
using promptkit_test::MemoryTerm;
using promptkit_test::TempDir;

// Points HOME at a directory for one scope and puts the saved value back at its end. The
// environment belongs to the whole process, so two of these alive on different threads would
// overwrite each other's value.
struct HomeDir {
  std::string old;
  explicit HomeDir(const std::string& home) {
    // The value is copied into a string before setenv, which may invalidate the pointer getenv
    // gave. The null test matters because a std::string must not be built from a null pointer.
    old = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home.c_str(), 1);
  }
  ~HomeDir() { ::setenv("HOME", old.c_str(), 1); }
};

TEST(InputContexts, HistoryIsLoadedTrimmedAndWrittenBackAlsoOnException) {
  TempDir d;
  d.write("h", "5\n4\n3\n2\n1\n");
  const Kern::String path = Kern::fromUtf8(d.file("h"));
  // The limit of 3 acts at both ends: five lines load as 5, 4, 3, and after 6 is added the file
  // receives 6, 5, 4, so 3 falls off on the way out.
  runHistoryFromFile(path, 3, [](History& cell) {
    EXPECT_EQ(PK::History::historyLines(cell), (std::vector<Kern::String>{U"5", U"4", U"3"}));
    cell = PK::History::addHistory("6", cell);
    return 0;
  });
  EXPECT_EQ(d.read("h"), "6\n5\n4\n");
  // Without a limit nothing is dropped, so 7 joins the three lines already there. The write
  // happens while the exception passes through, and the exception still reaches the caller.
  EXPECT_THROW(runHistoryFromFile(path, std::nullopt,
                                  [](History& cell) -> int {
                                    cell = PK::History::addHistory("7", cell);
                                    throw std::runtime_error("app failed");
                                  }),
               std::runtime_error);
  EXPECT_EQ(d.read("h"), "7\n6\n5\n4\n");
  const Kern::String fresh = Kern::fromUtf8(d.file("new"));
  // A file that does not exist yet counts as an empty history and is created by the write, unlike
  // one that exists but cannot be read. The action here returns nothing, which the runner must
  // accept too.
  runHistoryFromFile(fresh, 3, [](History& cell) { cell = PK::History::addHistory("x", cell); });
  EXPECT_EQ(d.read("new"), "x\n");
  runHistoryFromFile(std::nullopt, 3, [](History& cell) { EXPECT_TRUE(PK::History::historyLines(cell).empty()); });
}

TEST(InputContexts, AHistoryThatCouldNotBeReadIsNotWrittenOver) {
  // A file that exists and whose read fails: the context starts empty and
  // leaves the file alone.
  int calls = 0;
  // On Linux this file can be opened, but a read at offset 0 fails because nothing is mapped at
  // address 0.
  runHistoryFromFile(Kern::String(U"/proc/self/mem"), std::nullopt, [&](History& cell) {
    ++calls;
    EXPECT_TRUE(PK::History::historyLines(cell).empty());
    cell = PK::History::addHistory("x", cell);
  });
  // The expectation inside the action proves nothing unless the action ran, so the count is
  // checked as well.
  EXPECT_EQ(calls, 1);
}

TEST(InputContexts, StartAndEndOrder) {
  TempDir d;
  HomeDir home(d.path);
  d.write(".promptly", "editmode: Vi\n");
  d.write("h", "old\n");
  MemoryTerm term;
  std::vector<std::string> order;
  Behavior b{[&] {
    order.push_back("open");
    PK::Term::RunTerm rt = term.runTerm(true);
    // Reading the file at the moment of closing records what it held by then, so the order list
    // also shows that the history was written before the terminal closed.
    rt.closeTerm = [&] { order.push_back("close:" + d.read("h")); };
    return rt;
  }};
  Settings s;
  s.historyFile = Kern::fromUtf8(d.file("h"));
  // Ending by an exception tests the harder exit: history and terminal must be finished on that
  // path as well.
  EXPECT_THROW(runInputTBehavior(b, s,
                                 [&](InputT& in) -> int {
                                   order.push_back("run");
                                   EXPECT_EQ(in.prefs().editMode, PK::Prefs::EditMode::Vi);
                                   EXPECT_TRUE(haveTerminalUI(in));
                                   putHistory(in, PK::History::addHistory("new", getHistory(in)));
                                   throw std::runtime_error("x");
                                 }),
               std::runtime_error);
  EXPECT_EQ(order, (std::vector<std::string>{"open", "run", "close:new\nold\n"}));
  // A file backend never reads the preferences.
  Behavior file{[&] { return term.runTerm(false); }};
  // HOME still names the directory whose file asks for Vi, so seeing Emacs here means the file was
  // not consulted.
  runInputTBehavior(file, Settings{}, [](InputT& in) {
    EXPECT_EQ(in.prefs().editMode, PK::Prefs::EditMode::Emacs);
    EXPECT_FALSE(haveTerminalUI(in));
  });
  PK::Prefs::Prefs given = PK::Prefs::defaultPrefs();
  given.bellStyle = PK::Prefs::BellStyle::NoBell;
  runInputTBehaviorWithPrefs(file, given, Settings{},
                             [](InputT& in) { EXPECT_EQ(in.prefs().bellStyle, PK::Prefs::BellStyle::NoBell); });
}

TEST(InputContexts, PreferencesFromHome) {
  TempDir d;
  d.write(".promptly", "bellstyle: NoBell\n");
  {
    HomeDir home(d.path + "/");  // no doubled slash
    EXPECT_EQ(readPrefsFromHome().bellStyle, PK::Prefs::BellStyle::NoBell);
  }
  {
    // An empty home directory would name ".promptly" in the current
    // directory, which may be anyone's: the defaults instead.
    HomeDir home("");
    char buf[4096];
    const std::string cwd = ::getcwd(buf, sizeof buf);
    // The current directory now holds a .promptly with NoBell, so AudibleBell below can only mean
    // that it was passed over. The old directory was saved first, because later tests share the
    // process's current directory.
    ASSERT_EQ(::chdir(d.path.c_str()), 0);
    EXPECT_EQ(readPrefsFromHome().bellStyle, PK::Prefs::BellStyle::AudibleBell);
    ASSERT_EQ(::chdir(cwd.c_str()), 0);
  }
  HomeDir none(d.file("missing"));
  EXPECT_EQ(Kern::show(readPrefsFromHome()), Kern::show(PK::Prefs::defaultPrefs()));
}

TEST(InputContexts, EachLineGetsAFreshCommandContext) {
  MemoryTerm term;
  PK::Term::RunTerm rt = term.runTerm(true);
  // Added in the order a, b, so b is the newer entry and must come first in the log below.
  History cell = PK::History::addHistory("b", PK::History::addHistory("a", History()));
  PK::Command::KillRing::KillStack ring;
  const PK::Prefs::Prefs prefs = PK::Prefs::defaultPrefs();
  const Settings s;
  InputT in(rt, cell, ring, prefs, s);
  const auto ops = std::get<PK::Term::TermOps>(rt.termOps);
  runInputCmdT(in, ops, [](InputCmd& c) {
    ASSERT_EQ(c.histLog().pastHistory.size(), 2u);
    EXPECT_EQ(PK::LineState::graphemesToString(c.histLog().pastHistory[0]), U"b");
    EXPECT_EQ(c.undo().pastUndo.size(), 1u);
    EXPECT_EQ(c.layout(), (PK::Term::Layout{80, 24}));
    // Empties the undo list of this context only. The next run must start with one entry again,
    // which fails if the two lines share their undo state.
    c.undo().pastUndo.clear();
  });
  runInputCmdT(in, ops, [](InputCmd& c) { EXPECT_EQ(c.undo().pastUndo.size(), 1u); });
  EXPECT_EQ(setComplete(PK::Completion::noCompletion, s).complete({U"x", U""}).first, U"x");
}

// Each runner owns what it hands the action; an action that answers with a
// reference into it gets a copy, taken while the referent still lives.
TEST(InputContexts, RunnersReturnValuesOfWhatTheyOwn) {
  TempDir d;
  const Kern::String path = Kern::fromUtf8(d.file("h"));
  d.write("h", "one\ntwo\n");
  // The written return type is what makes this lambda answer with a reference; left to deduction
  // it would return a copy and test nothing.
  const auto cellRef = [](History& cell) -> History& { return cell; };
  static_assert(std::is_same_v<decltype(runHistoryFromFile(path, 3, cellRef)), History>);
  EXPECT_EQ(PK::History::historyLines(runHistoryFromFile(path, 3, cellRef)),
            (std::vector<Kern::String>{U"one", U"two"}));
  MemoryTerm term;
  const Behavior b{[&] { return term.runTerm(true); }};
  Settings s;
  s.historyFile = path;
  const auto ownPrefs = [](InputT& in) -> const PK::Prefs::Prefs& { return in.prefs(); };
  static_assert(std::is_same_v<decltype(runInputTBehavior(b, s, ownPrefs)), PK::Prefs::Prefs>);
  const auto cellOf = [](InputT& in) -> const History& { return in.historyCell(); };
  // The lines are counted after the session has ended, so this works only on a copy of the cell.
  EXPECT_EQ(PK::History::historyLines(runInputTBehaviorWithPrefs(b, PK::Prefs::defaultPrefs(), s, cellOf)).size(), 2u);
  const auto sawTerm = [](PK::Term::RunTerm& rt) -> bool& {
    // Static, so that the reference stays valid after the action returns; the point here is that
    // the runner's result type drops the reference.
    static bool seen;
    seen = static_cast<bool>(rt.putStrOut);
    return seen;
  };
  static_assert(std::is_same_v<decltype(withBehavior(b, sawTerm)), bool>);
  EXPECT_TRUE(withBehavior(b, sawTerm));
  PK::Term::RunTerm rt = term.runTerm(true);
  History cell;
  PK::Command::KillRing::KillStack ring;
  const PK::Prefs::Prefs prefs = PK::Prefs::defaultPrefs();
  InputT in(rt, cell, ring, prefs, s);
  const auto ops = std::get<PK::Term::TermOps>(rt.termOps);
  const auto layoutRef = [](InputCmd& c) -> PK::Term::Layout& { return c.layout(); };
  static_assert(std::is_same_v<decltype(runInputCmdT(in, ops, layoutRef)), PK::Term::Layout>);
  EXPECT_EQ(runInputCmdT(in, ops, layoutRef), (PK::Term::Layout{80, 24}));
}

}  // namespace

namespace {

TEST(StateInterfaces, TheCommandContextAnswersByType) {
  namespace M = PK::Monads;
  PK::Command::KillRing::KillStack ring;
  const PK::Prefs::Prefs prefs = PK::Prefs::defaultPrefs();
  const Settings s;
  InputCmd c(PK::Term::Layout{80, 24}, HistLog{}, ring, prefs, s);
  EXPECT_EQ(M::ask<PK::Term::Layout>(c).width, 80);  // a state answers reads of its type
  M::put(c, PK::Term::Layout{100, 30});
  EXPECT_EQ(c.layout().width, 100);
  EXPECT_EQ(M::ask<PK::Prefs::Prefs>(c).editMode, PK::Prefs::EditMode::Emacs);
  // The function returns a pair: the first part is the answer to the caller, the second the new
  // state. So 7 comes back and the width goes from 100 to 101.
  const int seven = M::update<PK::Term::Layout>(c, [](const PK::Term::Layout& l) {
    return std::pair{7, PK::Term::Layout{l.width + 1, l.height}};
  });
  EXPECT_EQ(seven, 7);
  EXPECT_EQ(c.layout().width, 101);
  M::modify<PK::Term::Layout>(c, [](const PK::Term::Layout& l) { return l; });
  EXPECT_EQ(M::gets<PK::Term::Layout>(c, [](const PK::Term::Layout& l) { return l.height; }), 30);
  int fallbacks = 0;
  // The fallback runs only when the first step yields nothing. The counter ends at 1 after two
  // calls, since the one that yields 5 leaves it alone.
  EXPECT_EQ(M::orElse([] { return std::optional<int>(); }, [&] { return ++fallbacks; }), 1);
  EXPECT_EQ(M::orElse([] { return std::optional<int>(5); }, [&] { return ++fallbacks; }), 5);
  EXPECT_EQ(fallbacks, 1);
  // Preferences can be read through the context but not replaced, while the layout above allows
  // both.
  static_assert(!M::MonadState<PK::Prefs::Prefs, InputCmd>);
  static_assert(M::MonadReader<PK::Prefs::Prefs, InputCmd>);
}

}  // namespace

// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Family/promptkit.hpp>
#include <gtest/gtest.h>

namespace face {
namespace PK = System::Console::Promptly;
using PK::editModeMaps;
using PK::getExternalPrint;
using PK::getInputChar;
using PK::getInputLine;
using PK::getInputLineWithInitial;
using PK::getPassword;
using PK::handleInterrupt;
using PK::outputStr;
using PK::outputStrLn;
using PK::waitForAnyKey;
using PK::withInterrupt;
using PK::Command::bindKey;
using PK::Command::choiceCmd;
using PK::Command::CmdM;
using PK::Command::keyCommand;
using PK::Command::useChar;
using PK::Command::KillRing::killAll;
using PK::Command::Undo::initialUndo;
using PK::Completion::completeFilename;
using PK::Completion::Completion;
using PK::Emacs::emacsCommands;
using PK::Emacs::rotatePaste;
using PK::History::History;
using PK::History::readHistory;
using PK::History::writeHistory;
using PK::Backend::defaultRunTerm;
using PK::Backend::terminalRunTerm;
using PK::Backend::TermCaps::setupTerm;
using PK::Backend::Terminfo::buildActions;
using PK::Backend::Terminfo::runTerminfoDraw;
using PK::Backend::Terminfo::TermPos;
using PK::InputT::defaultBehavior;
using PK::InputT::defaultSettings;
using PK::InputT::preferTerm;
using PK::InputT::runInputT;
using PK::InputT::runInputTWithPrefs;
using PK::InputT::useFile;
using PK::InputT::useFileHandle;
using PK::Internal::debugTerminalKeys;
using PK::IO::initializeInput;
using PK::InputT::runInputTBehavior;
using PK::IO::closeInput;
using PK::IO::queryInput;
using PK::Key::Key;
using PK::Key::parseKey;
using PK::LineState::InsertMode;
using PK::LineState::stringToGraphemes;
using PK::Prefs::defaultPrefs;
using PK::Prefs::readPrefs;
using PK::RunCommand::runCommandLoop;
using PK::Term::keyEventLoop;
using PK::Term::RunTerm;
using PK::Vi::emptyViState;
using PK::Vi::viKeyCommands;
using PK::Vi::ViState;
}  // namespace face

namespace {

// Adds to the using-declarations above, which are settled at compile time, a few uses that need
// the definitions behind the names as well. The umbrella header is the one project header
// included, so what is used here must be declared through it.
TEST(PublicNames, TheUmbrellaReachesEveryModule) {
  // The global functions are called without a namespace; an ordinary letter takes up one column.
  EXPECT_EQ(promptly_mk_wcwidth(U'a'), 1);
  // Passing the address on requires a definition at link time, without calling the function or
  // setting up a terminal.
  EXPECT_NE(&promptly_ti_setup, nullptr);
  // Calling through face shows that the using-declaration leads to the working function: "up" is
  // the name of a key, so a value must come back.
  EXPECT_TRUE(face::parseKey(U"up").has_value());
}

}  // namespace

#include <System/Console/Promptly/Backend.hpp>
#include <gtest/gtest.h>

#include <unistd.h>

#include <System/Console/Promptly.hpp>
#include <System/Console/Promptly/IO.hpp>
#include <System/Console/Promptly/Internal.hpp>

#include "TempDir.hpp"

namespace {

namespace PK = System::Console::Promptly;
namespace IO = System::IO;
using Line = std::optional<Kern::String>;

// The tests run with standard input that is no terminal (ctest's).
TEST(BackendChoice, StandardInputThatIsNoTerminalReadsAsAFile) {
  if (IO::hIsTerminalDevice(IO::stdinHandle())) GTEST_SKIP() << "standard input is a terminal";
  EXPECT_FALSE(PK::Term::isTerminalStyle(PK::Backend::defaultRunTerm()));
  EXPECT_FALSE(PK::Backend::stdinTTY());
  bool terminal = true;
  PK::InputT::runInputT(PK::InputT::defaultSettings(),
                        [&](PK::InputT::InputT& in) { terminal = PK::InputT::haveTerminalUI(in); });
  EXPECT_FALSE(terminal);
  // The context on its own thread chooses the same way.
  const PK::IO::InputState hd = PK::IO::initializeInput(PK::InputT::defaultSettings());
  EXPECT_FALSE(PK::IO::queryInput(hd, [](PK::InputT::InputT& in) { return PK::InputT::haveTerminalUI(in); }));
  PK::IO::closeInput(hd);
  try {
    PK::Internal::debugTerminalKeys();
  } catch (const Kern::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "debugTerminalKeys: not run in terminal mode");
  }
}

TEST(BackendChoice, FilesAndHandles) {
  promptkit_test::TempDir d;
  d.write("in.txt", "one\ntwo\xff\n");
  std::vector<Line> got;
  PK::InputT::runInputTBehavior(PK::InputT::useFile(Kern::fromUtf8(d.file("in.txt"))), PK::InputT::defaultSettings(),
                                [&](PK::InputT::InputT& in) {
                                  EXPECT_FALSE(PK::InputT::haveTerminalUI(in));
                                  for (int i = 0; i < 3; ++i) got.push_back(PK::getInputLine(in, U""));
                                });
  EXPECT_EQ(got, (std::vector<Line>{U"one", U"two\uFFFD", std::nullopt}));
  EXPECT_THROW(PK::InputT::runInputTBehavior(PK::InputT::useFile(Kern::fromUtf8(d.file("missing"))),
                                             PK::InputT::defaultSettings(), [](PK::InputT::InputT&) {}),
               Kern::IOError);

  // A handle given stays open; the file useFile opened is closed after the
  // backend's own close.
  const IO::Handle h = IO::openFile(d.file("in.txt"), IO::IOMode::ReadMode);
  PK::InputT::runInputTBehavior(PK::InputT::useFileHandle(h), PK::InputT::defaultSettings(),
                                [&](PK::InputT::InputT& in) { EXPECT_EQ(PK::getInputLine(in, U""), Line(U"one")); });
  // It goes on from the line after, in its own encoding: the bytes read
  // ahead in the editor's tolerant one are decoded anew.
  EXPECT_EQ(IO::hGetContents(h), "two\xff\n");
  h.close();
  PK::Term::RunTerm rt = PK::InputT::useFile(Kern::fromUtf8(d.file("in.txt"))).open();
  const auto& ops = std::get<PK::Term::FileOps>(rt.termOps);
  rt.closeTerm();
  EXPECT_THROW((void)ops.getLocaleLine(), Kern::IOError);
}

}  // namespace

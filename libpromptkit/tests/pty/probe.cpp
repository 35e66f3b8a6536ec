// Reads lines on the controlling terminal and writes each, one a line, to the
// file named by the first argument. Words after it: "vi" for the Vi mode,
// "password" to read passwords masked with '*', "interrupt" to read inside
// withInterrupt (an interrupted line is written as "<interrupt>"). A line
// "print" makes a second thread print "from a thread" while the next line is
// read.
#include <fstream>
#include <string_view>
#include <thread>

#include <Kern/Conc.hpp>
#include <System/Console/Promptly.hpp>
#include <System/Console/Promptly/Backend/DumbTerm.hpp>
#include <System/Console/Promptly/InputT.hpp>

namespace PK = System::Console::Promptly;

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  bool password = false, interrupt = false;
  PK::Prefs::Prefs prefs = PK::Prefs::defaultPrefs();
  for (int i = 2; i < argc; ++i) {
    const std::string_view w = argv[i];
    if (w == "vi") prefs.editMode = PK::Prefs::EditMode::Vi;
    if (w == "password") password = true;
    if (w == "interrupt") interrupt = true;
  }
  const auto handles = PK::Backend::Posix::ttyHandles();
  if (!handles) return 3;
  const PK::InputT::Behavior dumb{[&] { return PK::Backend::DumbTerm::runDumbTerm(*handles, [&] { return prefs; }); }};
  std::ofstream out(argv[1]);
  std::thread printer;
  PK::InputT::runInputTBehaviorWithPrefs(dumb, prefs, PK::InputT::Settings{}, [&](const PK::InputT::InputT& in) {
    const auto read = [&]() -> std::optional<Kern::String> {
      if (password) return PK::getPassword(in, U'*', U"pw: ");
      if (!interrupt) return PK::getInputLine(in, U"> ");
      std::optional<Kern::String> line;
      PK::withInterrupt(in, [&] {
        line = PK::handleInterrupt([] { return std::optional<Kern::String>(U"<interrupt>"); },
                                   [&] { return PK::getInputLine(in, U"> "); });
      });
      return line;
    };
    while (const auto line = read()) {
      out << Kern::toUtf8(*line) << '\n' << std::flush;
      if (*line == U"print" && !printer.joinable())
        printer = std::thread([print = PK::getExternalPrint(in)] {
          Kern::Conc::threadDelay(300000);
          print(U"from a thread");
        });
    }
  });
  if (printer.joinable()) printer.join();
  return 0;
}

// Reads lines on the dumb terminal of the controlling terminal and writes
// each, one a line, to the file named by the argument.
#include <fstream>

#include <System/Console/Promptly.hpp>
#include <System/Console/Promptly/Backend/DumbTerm.hpp>
#include <System/Console/Promptly/InputT.hpp>

namespace PK = System::Console::Promptly;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const auto handles = PK::Backend::Posix::ttyHandles();
  if (!handles) return 3;
  const PK::Prefs::Prefs& prefs = PK::Prefs::defaultPrefs();
  const PK::InputT::Behavior dumb{[&] { return PK::Backend::DumbTerm::runDumbTerm(*handles, [&] { return prefs; }); }};
  std::ofstream out(argv[1]);
  PK::InputT::runInputTBehaviorWithPrefs(dumb, prefs, PK::InputT::Settings{}, [&](const PK::InputT::InputT& in) {
    while (const auto line = PK::getInputLine(in, U"> ")) out << Kern::toUtf8(*line) << '\n' << std::flush;
  });
  return 0;
}

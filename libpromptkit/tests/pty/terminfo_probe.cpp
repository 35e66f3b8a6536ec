// Reads lines through the backend that the editor chooses for standard input
// and writes each, one a line, to the file named by the first argument.
// Options: --vi (Vi keys), --password (first a password masked by '*'),
// --external (once the first line is read, another thread prints a line
// above the one being edited), --choice (writes "terminal" or "file" first),
// --home (the preferences of the home directory's file, not the probe's),
// --history FILE (the history kept in that file). Alone, --sanitized writes
// 1 on standard output for a build under the address sanitizer, else 0.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include <System/Console/Promptly.hpp>
#include <System/Console/Promptly/InputT.hpp>

namespace PK = System::Console::Promptly;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (std::string(argv[1]) == "--sanitized") {
    std::printf("%d\n", sanitized ? 1 : 0);
    return 0;
  }
  bool vi = false, password = false, external = false, choice = false, home = false;
  PK::InputT::Settings settings = PK::InputT::defaultSettings();
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    home |= a == "--home";
    if (a == "--history" && i + 1 < argc) settings.historyFile = Kern::fromUtf8(argv[++i]);
    vi |= a == "--vi";
    password |= a == "--password";
    external |= a == "--external";
    choice |= a == "--choice";
  }
  PK::Prefs::Prefs prefs = PK::Prefs::defaultPrefs();
  if (vi) prefs.editMode = PK::Prefs::EditMode::Vi;
  std::ofstream out(argv[1]);
  std::thread printer;
  const auto session = [&](PK::InputT::InputT& in) {
    if (choice) out << (PK::InputT::haveTerminalUI(in) ? "terminal" : "file") << '\n' << std::flush;
    if (password)
      if (const auto p = PK::getPassword(in, U'*', U"pw: ")) out << Kern::toUtf8(*p) << '\n' << std::flush;
    bool first = true;
    while (const auto line = PK::getInputLine(in, U"> ")) {
      out << Kern::toUtf8(*line) << '\n' << std::flush;
      if (first && external) {
        const auto print = PK::getExternalPrint(in);
        printer = std::thread([print] {
          ::usleep(300000);
          print(U"from a thread");
        });
      }
      first = false;
    }
  };
  if (home)
    PK::InputT::runInputT(settings, session);
  else
    PK::InputT::runInputTWithPrefs(prefs, settings, session);
  if (printer.joinable()) printer.join();
  return 0;
}

// An interactive line-editing session: ./run demo repl [--vi] [--history FILE]
// (an empty FILE keeps no history)
//
// Emacs keys (or Vi keys with --vi), history kept in a file across runs,
// Tab completes file names. ":later TEXT" has another thread print TEXT
// above the line two seconds later; ":password" reads a masked password;
// ":quit" or Ctrl-D ends. On a pipe the lines are read plainly.
#include <System/Console/Promptly.hpp>
#include <System/Console/Promptly/InputT.hpp>
#include <System/Environment.hpp>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace PK = System::Console::Promptly;

int main(int argc, char** argv) {
  PK::Prefs::Prefs prefs = PK::InputT::readPrefsFromHome();
  std::optional<Kern::String> history;
  if (const auto home = System::Environment::lookupEnv("HOME")) history = *home + U"/.promptkit_repl_history";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--vi") {
      prefs.editMode = PK::Prefs::EditMode::Vi;
    } else if (a == "--history" && i + 1 < argc) {
      const std::string f = argv[++i];
      history = f.empty() ? std::nullopt : std::optional<Kern::String>(Kern::fromUtf8(f));
    } else {
      std::cerr << "usage: repl [--vi] [--history FILE]\n";
      return 2;
    }
  }
  PK::InputT::Settings settings = PK::InputT::defaultSettings();
  settings.historyFile = history;
  std::vector<std::thread> later;
  PK::InputT::runInputTWithPrefs(prefs, settings, [&](PK::InputT::InputT& in) {
    if (PK::InputT::haveTerminalUI(in))
      PK::outputStrLn(in, prefs.editMode == PK::Prefs::EditMode::Vi ? U"Vi keys; :quit or Ctrl-D ends."
                                                                      : U"Emacs keys; :quit or Ctrl-D ends.");
    std::size_t n = 0;
    while (const auto line = PK::getInputLine(in, U"promptkit> ")) {
      ++n;
      const Kern::String& l = *line;
      if (l == U":quit") break;
      if (l.rfind(U":later ", 0) == 0) {
        const auto print = PK::getExternalPrint(in);
        later.emplace_back([print, text = l.substr(7)] {
          std::this_thread::sleep_for(std::chrono::seconds(2));
          print(U"(from another thread) " + text);
        });
        continue;
      }
      if (l == U":password") {
        const auto pw = PK::getPassword(in, U'*', U"password: ");
        PK::outputStrLn(in, pw ? U"read " + Kern::show(static_cast<std::int64_t>(pw->size())) + U" characters"
                               : Kern::String(U"no password"));
        continue;
      }
      PK::outputStrLn(in, U"line " + Kern::show(static_cast<std::int64_t>(n)) + U": " + l);
    }
    PK::outputStrLn(in, U"bye");
  });
  for (auto& t : later) t.join();
  return 0;
}

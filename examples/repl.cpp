// An interactive line-editing session: ./run demo repl [--vi] [--history FILE]
// (an empty FILE keeps no history)
//
// Emacs keys (or Vi keys with --vi), history kept in a file across runs,
// Tab completes file names. ":later TEXT" has another thread print TEXT
// above the line two seconds later; ":password" reads a masked password;
// ":quit" or Ctrl-D on an empty line ends, Ctrl-C drops the line being typed
// (or the password) and never ends the program while the session lasts.
// The history is written at every end, SIGTERM and SIGHUP included, and when
// the terminal goes away (closed, hung up). A SIGTERM or SIGHUP ends the
// program by that signal once the session has ended, also one that comes
// as the session ends. On a pipe the lines are read plainly.
#include <System/Console/Promptly.hpp>
#include <System/Console/Promptly/InputT.hpp>
#include <System/Environment.hpp>
#include <System/Signals.hpp>
#include <Kern/Conc.hpp>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace PK = System::Console::Promptly;

namespace {
// The last ending signal caught, noted in the signal handler itself: its
// action's throw may come only after the session has ended, and the
// signal must end the program all the same.
std::atomic<int> caughtSignal{0};
}  // namespace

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
  // A signal that ends the program ends the session first, as an exception
  // in this thread, so that the history is written and the terminal put back.
  struct Ended {
    int signal;
  };
  const Kern::Conc::ThreadId self = Kern::Conc::myThreadId();
  std::vector<std::pair<int, System::Signals::Handler>> previous;
  for (const int sig : {SIGTERM, SIGHUP})
    previous.emplace_back(
        sig, System::Signals::installHandler(
                 sig, System::Signals::Handler::catching([self, sig] { Kern::Conc::throwTo(self, Ended{sig}); },
                                                         [](int caught) noexcept { caughtSignal.store(caught); })));
  // Each read catches Ctrl-C for itself; one that comes between two reads,
  // or as the session ends, finds this one and is dropped, so that it never
  // ends the program before the history is written. Put back with the rest.
  previous.emplace_back(SIGINT, System::Signals::installHandler(SIGINT, System::Signals::Handler::catching({})));
  int endedBy = 0;
  std::optional<Kern::IOError> failed;
  try {
    PK::InputT::runInputTWithPrefs(prefs, settings, [&](PK::InputT::InputT& in) {
      if (PK::InputT::haveTerminalUI(in))
        PK::outputStrLn(in, prefs.editMode == PK::Prefs::EditMode::Vi ? U"Vi keys; :quit or Ctrl-D ends."
                                                                        : U"Emacs keys; :quit or Ctrl-D ends.");
      std::size_t n = 0;
      for (;;) {
        // Ctrl-C abandons the line being typed: a fresh prompt follows.
        bool interrupted = false;
        const std::optional<Kern::String> line = PK::handleInterrupt(
            [&] {
              interrupted = true;
              return std::optional<Kern::String>();
            },
            [&] { return PK::withInterrupt(in, [&] { return PK::getInputLine(in, U"promptkit> "); }); });
        if (interrupted) continue;
        if (!line) {
          // The input ended on the prompt's line (a file's end is not echoed).
          if (!PK::InputT::haveTerminalUI(in)) PK::outputStrLn(in, U"");
          break;
        }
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
          const auto pw = PK::handleInterrupt([] { return std::optional<Kern::String>(); }, [&] {
            return PK::withInterrupt(in, [&] { return PK::getPassword(in, U'*', U"password: "); });
          });
          PK::outputStrLn(in, pw ? U"read " + Kern::show(static_cast<std::int64_t>(pw->size())) + U" characters"
                                 : Kern::String(U"no password"));
          continue;
        }
        PK::outputStrLn(in, U"line " + Kern::show(static_cast<std::int64_t>(n)) + U": " + l);
      }
      PK::outputStrLn(in, U"bye");
    });
  } catch (const Ended& e) {
    endedBy = e.signal;
  } catch (const Kern::IOError& e) {
    // The terminal failed, or went away with a hangup whose signal may
    // follow; the session has ended all the same, its history written.
    failed = e;
  }
  // Nothing is raised from here on: an Ended still on its way stays
  // pending, and the signal it stands for, noted as it was caught, ends the
  // program as the signal does. A later signal meets the old disposition.
  const Kern::Conc::UninterruptibleScope held;
  for (auto& [sig, h] : previous) (void)System::Signals::installHandler(sig, h);
  if (endedBy == 0) endedBy = caughtSignal.load();
  for (auto& t : later) t.join();
  // Ended by a signal: end as that signal would have, now that all is saved.
  if (endedBy != 0) System::Signals::takeDefaultAction(endedBy);
  if (failed) {
    std::cerr << "repl: " << failed->what() << "\n";
    return 1;
  }
  return 0;
}

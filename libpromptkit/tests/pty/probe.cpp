// Reads lines on the controlling terminal and writes each, one a line, to the
// file named by the first argument. Words after it: "vi" for the Vi mode,
// "password" to read passwords masked with '*', "interrupt" to read inside
// withInterrupt (an interrupted line is written as "<interrupt>"), "throw"
// for Emacs keys where Ctrl-T's command and Ctrl-G's action raise (the line
// read is then written as "<thrown>"). A line "print" makes a second thread
// print "from a thread" while the next line is read.
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include <Kern/Conc.hpp>
#include <System/Console/Promptly.hpp>
#include <System/Console/Promptly/Backend/DumbTerm.hpp>
#include <System/Console/Promptly/InputT.hpp>

namespace PK = System::Console::Promptly;
namespace C = System::Console::Promptly::Command;

namespace {
using Line = std::optional<Kern::String>;
using Step = C::CmdM<PK::InputCmd, Line>;
using Cmd = C::Command<PK::InputCmd, PK::LineState::InsertMode, Line>;

// Ctrl-T fails as its command is made, Ctrl-G in an action of the context.
std::optional<C::KeyConsumed<Cmd>> throwingKey(const PK::Key::Key& k) {
  if (k == PK::Key::ctrlChar(U't'))
    return C::Consumed(Cmd([](const PK::LineState::InsertMode&) -> Step { throw std::runtime_error("command"); }));
  if (k == PK::Key::ctrlChar(U'g'))
    return C::Consumed(Cmd([](const PK::LineState::InsertMode&) {
      return Step::Act([](PK::InputCmd&) -> Step { throw std::runtime_error("action"); });
    }));
  return std::nullopt;
}

Step keepThrowingKeys(const Step& s);

// The Emacs keys with the two failing ones in front, also at every later key
// wait of the steps they lead to.
const PK::LineKeyMap& throwingKeys() {
  static const PK::LineKeyMap m{[](const PK::Key::Key& k) -> std::optional<C::KeyConsumed<Cmd>> {
    if (auto r = throwingKey(k)) return r;
    if (auto r = PK::Emacs::emacsCommands().lookupKM(k))
      return r->fmap([](const Cmd& f) { return Cmd([f](const PK::LineState::InsertMode& st) { return keepThrowingKeys(f(st)); }); });
    return std::nullopt;
  }};
  return m;
}

Step keepThrowingKeys(const Step& s) {
  switch (s.kind()) {
    case Step::Kind::GetKey:
      return Step::GetKey({[km = s.keyMap()](const PK::Key::Key& k) -> std::optional<C::KeyConsumed<Step>> {
        if (throwingKey(k)) return C::keyCommand(throwingKeys(), PK::LineState::emptyIM()).keyMap().lookupKM(k);
        if (auto r = km.lookupKM(k)) return r->fmap(keepThrowingKeys);
        return std::nullopt;
      }});
    case Step::Kind::DoEffect:
      return Step::DoEffect(s.effect(), keepThrowingKeys(s.next()));
    case Step::Kind::Act:
      return Step::Act([a = s.action()](PK::InputCmd& c) { return keepThrowingKeys(a(c)); });
    default:
      return s;
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  bool password = false, interrupt = false, throwing = false;
  PK::Prefs::Prefs prefs = PK::Prefs::defaultPrefs();
  for (int i = 2; i < argc; ++i) {
    const std::string_view w = argv[i];
    if (w == "vi") prefs.editMode = PK::Prefs::EditMode::Vi;
    if (w == "password") password = true;
    if (w == "interrupt") interrupt = true;
    if (w == "throw") throwing = true;
  }
  const auto handles = PK::Backend::Posix::ttyHandles();
  if (!handles) return 3;
  const PK::InputT::Behavior dumb{[&] { return PK::Backend::DumbTerm::runDumbTerm(*handles, [&] { return prefs; }); }};
  std::ofstream out(argv[1]);
  std::thread printer;
  PK::InputT::runInputTBehaviorWithPrefs(dumb, prefs, PK::InputT::Settings{}, [&](const PK::InputT::InputT& in) {
    const auto read = [&]() -> std::optional<Kern::String> {
      if (password) return PK::getPassword(in, U'*', U"pw: ");
      if (throwing) {
        PK::EditModeMaps maps = PK::editModeMaps();
        maps.emacs = throwingKeys;
        try {
          return PK::getInputLine(in, maps, U"> ");
        } catch (const std::runtime_error&) {
          return std::optional<Kern::String>(U"<thrown>");
        }
      }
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

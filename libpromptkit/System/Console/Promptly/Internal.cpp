/*
 * Runs a key loop that echoes each key pressed instead of editing a line. debugTerminalKeysWith
 * opens an input context, takes the terminal operations out of its backend and hands debugMap to
 * runCommandLoop. The map accepts every key, and each key's command ends by waiting for the next
 * key with the same map, so the loop has no exit of its own.
 */
#include <System/Console/Promptly/Internal.hpp>

#include <Kern/Exception.hpp>
#include <System/Console/Promptly.hpp>
#include <Kern/Once.hpp>

namespace System::Console::Promptly::Internal {

namespace {
using Step = Command::CmdM<InputT::InputCmd, std::monostate>;
using DebugMap = Command::KeyCommand<InputT::InputCmd, LineState::InsertMode, std::monostate>;

const DebugMap& debugMap() {
  static constinit Kern::Once<const DebugMap> map;
  return map.get([] {
    return DebugMap{
        [](const Key::Key& k)
            -> std::optional<
                Command::KeyConsumed<Command::Command<InputT::InputCmd, LineState::InsertMode, std::monostate>>> {
          // No key is refused, so the command can capture k and print it whatever it is.
          return Command::Consumed(Command::Command<InputT::InputCmd, LineState::InsertMode, std::monostate>(
              [k](const LineState::InsertMode&) {
                // The line is blanked before the key's text is printed, and the state then goes
                // back to the empty insert mode.
                const Step blank = Step::DoEffect(
                    Command::Effect::LineChange([](const LineState::Graphemes&) { return LineState::LineChars{}; }),
                    Step::DoEffect(Command::Effect::PrintLines({Kern::show(k)}), Step::Result({})));
                return Command::bindCmd(blank, [](std::monostate) {
                  // debugMap() is named inside the command, which runs only after a key was looked
                  // up in the finished map; calling it while the map is being built would re-enter
                  // the Once.
                  return Command::bindCmd(
                      Command::setState<InputT::InputCmd>(LineState::emptyIM()),
                      [](const LineState::InsertMode& s) { return Command::keyCommand(debugMap(), s); });
                });
              }));
        }};
  });
}
}  // namespace

void debugTerminalKeysWith(const InputT::Behavior& behavior) {
  InputT::runInputTBehavior(behavior, InputT::defaultSettings(), [](InputT::InputT& in) {
    outputStr(in, U"Press any keys to debug Promptly's input, or ctrl-c to exit:\n");
    const auto* ops = std::get_if<Term::TermOps>(&in.runTerm().termOps);
    if (!ops) throw Kern::ErrorCall("debugTerminalKeys: not run in terminal mode");
    InputT::runInputCmdT(in, *ops, [&](InputT::InputCmd& c) {
      return RunCommand::runCommandLoop(c, *ops, LineState::stringToGraphemes(U"> "), debugMap(), LineState::emptyIM());
    });
  });
  // Reached only if the loop returns, by which time the context is closed. A [[noreturn]] function
  // must not return, so this raises instead.
  throw Kern::ErrorCall("debugTerminalKeys: the key loop ended");
}

void debugTerminalKeys() { debugTerminalKeysWith(InputT::defaultBehavior()); }

}  // namespace System::Console::Promptly::Internal

// The reading operations an application calls inside an input context:
// lines, characters, passwords and key waits, each with a terminal form (keys
// interpreted by a key map in the command loop) and a file form (a plain
// stream read through the backend's file operations), chosen by the
// context's backend. End of input is a result, never an error.
//
// The line operations take the key maps of the two edit modes; the
// preference editMode picks one for each line.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <System/Console/Promptly/Command.hpp>
#include <System/Console/Promptly/Emacs.hpp>
#include <System/Console/Promptly/InputT.hpp>
#include <System/Console/Promptly/LineState.hpp>
#include <System/Console/Promptly/RunCommand.hpp>
#include <System/Console/Promptly/Vi.hpp>
#include <System/IO.hpp>

namespace System::Console::Promptly {

using InputT::InputCmd;
using LineKeyMap = Command::KeyCommand<InputCmd, LineState::InsertMode, std::optional<Kern::String>>;

// The key map of each edit mode, asked for when a line is read. The Vi map
// runs in the Vi context, made fresh for each line.
struct EditModeMaps {
  std::function<const LineKeyMap&()> emacs;
  std::function<const Vi::ViKeyMap&()> vi;
};
// The library's own edit modes.
[[nodiscard]] EditModeMaps editModeMaps();

void outputStr(const InputT::InputT& in, Kern::StringArg s);
void outputStrLn(const InputT::InputT& in, Kern::StringArg s);

// (printed part, prefix) of a terminal prompt: the split falls after the last
// lone carriage return or line feed.
[[nodiscard]] std::pair<Kern::String, LineState::Graphemes> splitPrompt(Kern::StringArg prompt);

template <class R, class TermStep, class FileStep>
R promptedInput(const InputT::InputT& in, TermStep&& termStep, FileStep&& fileStep, Kern::StringArg prompt) {
  // What the program left in a terminal's standard output shows before the
  // prompt. Any other standard output is the program's own stream, which the
  // backend does not write: its lock is not taken, so a thread blocked on it
  // does not hold up the line.
  const System::IO::Handle& stdOut = System::IO::stdoutHandle();
  if (System::IO::hIsTerminalDevice(stdOut)) System::IO::hFlush(stdOut);
  Term::RunTerm& rt = in.runTerm();
  if (auto* fops = std::get_if<Term::FileOps>(&rt.termOps)) {
    rt.putStrOut(Kern::String(prompt));
    std::optional<R> r;
    fops->wrapFileInput([&] { r.emplace(fileStep(*fops)); });
    return std::move(*r);
  }
  auto [printed, prefix] = splitPrompt(prompt);
  outputStr(in, printed);
  return termStep(std::get<Term::TermOps>(rt.termOps), prefix);
}

// The adder that historyDuplicates names, applied when the line holds a
// character that is not white space (terminal form, autoAddHistory on).
void maybeAddHistory(const InputT::InputT& in, const std::optional<Kern::String>& line);

[[nodiscard]] std::optional<Kern::String> getInputCmdLine(const InputT::InputT& in, const EditModeMaps& maps,
                                                          const LineState::InsertMode& initial,
                                                          const Term::TermOps& ops, const LineState::Graphemes& prefix);
[[nodiscard]] std::optional<Kern::String> getInputLine(const InputT::InputT& in, const EditModeMaps& maps,
                                                       Kern::StringArg prompt);
[[nodiscard]] std::optional<Kern::String> getInputLineWithInitial(const InputT::InputT& in, const EditModeMaps& maps,
                                                                  Kern::StringArg prompt,
                                                                  const std::pair<Kern::String, Kern::String>& initial);
// With the edit mode's own key map.
[[nodiscard]] std::optional<Kern::String> getInputLine(const InputT::InputT& in, Kern::StringArg prompt);
[[nodiscard]] std::optional<Kern::String> getInputLineWithInitial(const InputT::InputT& in, Kern::StringArg prompt,
                                                                  const std::pair<Kern::String, Kern::String>& initial);

using CharKeyMap = Command::KeyCommand<InputCmd, LineState::InsertMode, std::optional<Kern::Char>>;
[[nodiscard]] const CharKeyMap& acceptOneChar();
[[nodiscard]] std::optional<Kern::Char> getPrintableChar(const Term::FileOps& fops);
[[nodiscard]] std::optional<Kern::Char> getInputChar(const InputT::InputT& in, Kern::StringArg prompt);
[[nodiscard]] std::optional<Kern::String> getPassword(const InputT::InputT& in, std::optional<Kern::Char> mask,
                                                      Kern::StringArg prompt);
[[nodiscard]] bool waitForAnyKey(const InputT::InputT& in, Kern::StringArg prompt);

// Runs the action with a user interrupt raised in this thread as Interrupt,
// inside this scope and never after it.
// The result is a value: it is kept here while the handler is put back.
template <class F>
auto withInterrupt(const InputT::InputT& in, F&& action) {
  using R = std::remove_cvref_t<std::invoke_result_t<F>>;
  if constexpr (std::is_void_v<R>) {
    in.runTerm().wrapInterrupt([&] { action(); });
  } else {
    std::optional<R> r;
    in.runTerm().wrapInterrupt([&] { r.emplace(action()); });
    return R(std::move(*r));
  }
}

// The handler's result when the action raises Interrupt; other exceptions
// pass. A value, whichever of the two gave it.
template <class H, class F>
auto handleInterrupt(H&& handler, F&& action) -> std::remove_cvref_t<std::invoke_result_t<F>> {
  try {
    return std::forward<F>(action)();
  } catch (const Term::Interrupt&) {
    return std::forward<H>(handler)();
  }
}

// Prints above the line being edited; callable from any thread.
[[nodiscard]] std::function<void(const Kern::String&)> getExternalPrint(const InputT::InputT& in);

}  // namespace System::Console::Promptly

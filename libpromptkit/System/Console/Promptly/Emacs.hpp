// The Emacs edit mode: a key map over insert-mode lines. Editing keys go back
// to the whole map for the next key; Enter and control-d end the line.
//
// Every map here is a shared constant built on first use; where a map names
// itself (or the whole Emacs map) it does so through a function called when a
// key arrives, never while the map is being built.
#pragma once

#include <functional>
#include <optional>

#include <System/Console/Promptly/Command.hpp>
#include <System/Console/Promptly/InputT.hpp>
#include <System/Console/Promptly/LineState.hpp>

namespace System::Console::Promptly::Emacs {

using InputT::InputCmd;
using LineState::Graphemes;
using LineState::InsertMode;
using EmacsMap = Command::KeyCommand<InputCmd, InsertMode, std::optional<Kern::String>>;
using EditMap = Command::KeyCommand<InputCmd, InsertMode, InsertMode>;

[[nodiscard]] const EmacsMap& emacsCommands();
// Cursor, deletion, character, completion and history keys.
[[nodiscard]] const EditMap& simpleActions();
// Control and meta keys.
[[nodiscard]] const EditMap& controlActions();
// Enter, and control-d (delete, or end of input on an empty line).
[[nodiscard]] const EmacsMap& enders();
// Control-y: the top of the kill ring; each meta-y after it shows the next
// entry instead. The ring itself is left as it was.
[[nodiscard]] Command::CmdM<InputCmd, InsertMode> rotatePaste(const InsertMode& s);

// Word classes are tested on base characters.
[[nodiscard]] bool isWordAlnum(Kern::Char c) noexcept;
[[nodiscard]] InsertMode wordRight(const InsertMode& s);
[[nodiscard]] InsertMode wordLeft(const InsertMode& s);
[[nodiscard]] InsertMode bigWordLeft(const InsertMode& s);
// The next word (after any non-alphanumeric graphemes) replaced by f of it,
// the cursor after it.
[[nodiscard]] InsertMode modifyWord(const std::function<Graphemes(const Graphemes&)>& f, const InsertMode& s);
[[nodiscard]] Graphemes capitalize(const Graphemes& gs);

}  // namespace System::Console::Promptly::Emacs

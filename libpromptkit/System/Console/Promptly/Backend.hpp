// Which terminal backend an input context uses: terminfo on a terminal whose
// description can draw, else the dumb terminal on the same handles, and the
// file backend when there is no terminal to draw on.
//
// The preferences source gives the preferences at each read's start (custom
// key sequences); without one, the defaults.
#pragma once

#include <optional>

#include <System/Console/Promptly/Backend/Posix.hpp>
#include <System/Console/Promptly/Term.hpp>
#include <System/IO.hpp>

namespace System::Console::Promptly::Backend {

using Posix::PrefsSource;

// Terminfo on the handles, or the dumb terminal when that cannot be set up.
[[nodiscard]] Term::RunTerm runDraw(Posix::Handles h, PrefsSource prefs = {});
// The drawing backend on "/dev/tty"; nothing when it cannot be opened.
[[nodiscard]] std::optional<Term::RunTerm> directTTY(PrefsSource prefs = {});
// The drawing backend on standard input; nothing when it is no terminal.
[[nodiscard]] std::optional<Term::RunTerm> stdinTTY(PrefsSource prefs = {});
// Standard input's echo off: the file backend on it; else stdinTTY, or the
// file backend when standard input is no terminal.
[[nodiscard]] Term::RunTerm defaultRunTerm(PrefsSource prefs = {});
// directTTY, else the file backend on standard input.
[[nodiscard]] Term::RunTerm terminalRunTerm(PrefsSource prefs = {});
// The file backend on the handle, standard output as its output.
[[nodiscard]] Term::RunTerm fileHandleRunTerm(const System::IO::Handle& h);

}  // namespace System::Console::Promptly::Backend

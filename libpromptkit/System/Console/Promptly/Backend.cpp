/*
 * Chooses the backend for an input context. directTTY and stdinTTY give nothing when their
 * terminal handles cannot be had; defaultRunTerm and terminalRunTerm then fall back to reading
 * standard input as a file.
 */
#include <System/Console/Promptly/Backend.hpp>

#include <System/Console/Promptly/Backend/DumbTerm.hpp>
#include <System/Console/Promptly/Backend/Terminfo.hpp>

namespace System::Console::Promptly::Backend {

Term::RunTerm runDraw(Posix::Handles h, PrefsSource prefs) {
  // Neither argument is moved here, because the dumb terminal below needs both when this attempt
  // yields nothing.
  if (auto t = Terminfo::runTerminfoDraw(h, prefs)) return std::move(*t);
  return DumbTerm::runDumbTerm(std::move(h), std::move(prefs));
}

std::optional<Term::RunTerm> directTTY(PrefsSource prefs) {
  auto h = Posix::ttyHandles();
  if (!h) return std::nullopt;
  return runDraw(std::move(*h), std::move(prefs));
}

std::optional<Term::RunTerm> stdinTTY(PrefsSource prefs) {
  auto h = Posix::stdinTTYHandles();
  if (!h) return std::nullopt;
  return runDraw(std::move(*h), std::move(prefs));
}

Term::RunTerm defaultRunTerm(PrefsSource prefs) {
  const System::IO::Handle in = System::IO::stdinHandle();
  // With echo off, standard input is read as a file and no terminal is tried.
  if (!System::IO::hGetEcho(in)) return Posix::fileRunTerm(in);
  if (auto t = stdinTTY(std::move(prefs))) return std::move(*t);
  return Posix::fileRunTerm(in);
}

Term::RunTerm terminalRunTerm(PrefsSource prefs) {
  if (auto t = directTTY(std::move(prefs))) return std::move(*t);
  return Posix::fileRunTerm(System::IO::stdinHandle());
}

Term::RunTerm fileHandleRunTerm(const System::IO::Handle& h) { return Posix::fileRunTerm(h); }

}  // namespace System::Console::Promptly::Backend

// A terminal known only to return, feed a line, backspace and print: the
// line is kept on one screen row, scrolled sideways around the cursor, and
// nothing is printed in the last column.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <System/Console/Promptly/Backend/Posix.hpp>
#include <System/Console/Promptly/Term.hpp>

namespace System::Console::Promptly::Backend::DumbTerm {

// The cursor's column: the width of the visible text left of it.
struct Window {
  std::int64_t pos = 0;
};

// The drawing operations writing through printText (which writes and
// flushes) at the width that layout gives when asked; window is their state.
[[nodiscard]] Term::Term dumbTerm(std::function<void(const Kern::String&)> printText,
                                  std::function<Term::Layout()> layout, std::shared_ptr<Window> window);
// Each read starts with the cursor in column 0.
[[nodiscard]] Term::RunTerm runDumbTerm(Posix::Handles h, Posix::PrefsSource prefs);

}  // namespace System::Console::Promptly::Backend::DumbTerm

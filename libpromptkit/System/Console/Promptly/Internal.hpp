// Key debugging: shows how the backend decodes the keys pressed, one line a
// key in its textual form. It never returns normally: only an exception (the
// user's interrupt, as its greeting says) ends it.
#pragma once

#include <System/Console/Promptly/InputT.hpp>

namespace System::Console::Promptly::Internal {

// With the input context opened by the behaviour; on a file backend it prints
// its greeting and raises ErrorCall "debugTerminalKeys: not run in terminal mode".
[[noreturn]] void debugTerminalKeysWith(const InputT::Behavior& behavior);
// With defaultBehavior.
[[noreturn]] void debugTerminalKeys();

}  // namespace System::Console::Promptly::Internal

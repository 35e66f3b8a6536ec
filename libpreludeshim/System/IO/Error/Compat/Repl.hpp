// System.IO.Error.Compat.Repl: System.IO.Error.Compat for interactive sessions, which need nothing more.
#pragma once

#include <System/IO/Error/Compat.hpp>

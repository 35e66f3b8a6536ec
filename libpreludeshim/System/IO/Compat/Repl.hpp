// System.IO.Compat.Repl: System.IO.Compat for interactive sessions, which need nothing more.
#pragma once

#include <System/IO/Compat.hpp>

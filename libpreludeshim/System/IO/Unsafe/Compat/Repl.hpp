// System.IO.Unsafe.Compat.Repl: System.IO.Unsafe.Compat for interactive sessions, which need nothing more.
#pragma once

#include <System/IO/Unsafe/Compat.hpp>

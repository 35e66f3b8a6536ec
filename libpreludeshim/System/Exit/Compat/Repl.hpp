// System.Exit.Compat.Repl: System.Exit.Compat for interactive sessions, which need nothing more.
#pragma once

#include <System/Exit/Compat.hpp>

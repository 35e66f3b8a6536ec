// Debug.Trace.Compat.Repl: Debug.Trace.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Debug/Trace/Compat.hpp>

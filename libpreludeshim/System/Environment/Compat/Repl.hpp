// System.Environment.Compat.Repl: System.Environment.Compat for interactive sessions, which need nothing more.
#pragma once

#include <System/Environment/Compat.hpp>

// Data.Version.Compat.Repl: Data.Version.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Version/Compat.hpp>

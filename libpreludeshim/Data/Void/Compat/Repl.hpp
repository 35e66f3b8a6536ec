// Data.Void.Compat.Repl: Data.Void.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Void/Compat.hpp>

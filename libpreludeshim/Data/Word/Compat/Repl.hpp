// Data.Word.Compat.Repl: Data.Word.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Word/Compat.hpp>

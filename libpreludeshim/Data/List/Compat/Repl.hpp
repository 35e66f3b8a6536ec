// Data.List.Compat.Repl: Data.List.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/List/Compat.hpp>

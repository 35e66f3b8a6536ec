// Data.Bits.Compat.Repl: Data.Bits.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Bits/Compat.hpp>
